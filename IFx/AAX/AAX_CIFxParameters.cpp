#include "IFx/AAX/AAX_CIFxParameters.h"

#include <cstring>

#include "IFx/AAX/AAX_SIFxPrivateData.h"
#include "platform/HostBoundary.h"
#include "platform/aax/AAX_CHostServices.h"

AAX_Result AAX_CIFxParameters::InitContextField(AAX_CFieldIndex field, void* iData,
                                                int32_t iDataSize)
{
  return CallAtHostBoundary(AAX_ERROR_PLUGIN_FAILURE, [&]() -> AAX_Result {
    if (field != kIFxAAXFieldPrivateData)
      return AAX_CEffectParameters::InitContextField(field, iData, iDataSize);
    mPrivateDataAccepted = false;
    if (!(iDataSize == sizeof(AAX_SIFxPrivateData)))
    {
      AAX_CHostServices::HandleAssertFailure(kSourceFile, kPrivateDataCheckLine,
                                             "iDataSize == sizeof(AAX_SIFxPrivateData)",
                                             AAX_CHostServices::kAssertFlags);
      // Whatever the host left in the block would be followed as an instance pointer by the
      // render callback: the bytes it gives are cleared, and no more.
      if (iData && iDataSize > 0) std::memset(iData, 0, static_cast<size_t>(iDataSize));
      return AAX_ERROR_INVALID_ARGUMENT;
    }
    if (!iData) return AAX_ERROR_NULL_OBJECT;
    static_cast<AAX_SIFxPrivateData*>(iData)->mInstance = this;
    mPrivateDataAccepted = true;
    return AAX_SUCCESS;
  });
}
