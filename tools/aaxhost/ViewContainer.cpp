/*
 * Answers the editor from fields the host can set, and records its requests in call order.
 */
#include "tools/aaxhost/ViewContainer.h"

#include "platform/aax/AAX_Errors.h"

namespace aaxhost {

int32_t ViewContainer::GetModifiers(uint32_t* modifiers)
{
  if (!modifiers) return AAX_ERROR_NULL_OBJECT;
  *modifiers = hostModifiers;
  return AAX_SUCCESS;
}

int32_t ViewContainer::HandleParameterMouseDown(const char* paramId, uint32_t modifiers)
{
  // A null identifier is recorded as empty, so modifiers 2 gives " 2".
  offers.push_back(std::string(paramId ? paramId : "") + " " + std::to_string(modifiers));
  return pressAnswer;
}

int32_t ViewContainer::SetViewSize(const AAX_Point& size)
{
  sizes.push_back(size);
  return AAX_SUCCESS;
}

}  // namespace aaxhost
