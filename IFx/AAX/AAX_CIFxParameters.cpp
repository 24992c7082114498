#include "IFx/AAX/AAX_CIFxParameters.h"

#include "IFx/AAX/AAX_SIFxPrivateData.h"
#include "platform/HostBoundary.h"
#include "platform/aax/AAX_CHostServices.h"

AAX_Result AAX_CIFxParameters::InitContextField(AAX_CFieldIndex field, void* iData,
                                                int32_t iDataSize)
{
  return CallAtHostBoundary(AAX_ERROR_PLUGIN_FAILURE, [&]() -> AAX_Result {
    if (field != kIFxAAXFieldPrivateData)
      return AAX_CEffectParameters::InitContextField(field, iData, iDataSize);
    if (!(iDataSize == sizeof(AAX_SIFxPrivateData)))
    {
      AAX_CHostServices::HandleAssertFailure(kSourceFile, kPrivateDataCheckLine,
                                             "iDataSize == sizeof(AAX_SIFxPrivateData)",
                                             AAX_CHostServices::kAssertFlags);
      return AAX_SUCCESS;
    }
    if (iData) static_cast<AAX_SIFxPrivateData*>(iData)->mInstance = this;
    return AAX_SUCCESS;
  });
}
