/*
 * Keeps parameters in a list and finds them by a linear search over their identifiers. Name lookup
 * and both packet flag calls go through IndexOf, whose -1 covers null and unknown identifiers
 * alike. Nothing here locks, so adding must be finished before other threads search; after that
 * only the flags change.
 */
#include "platform/aax/AAX_CParameterManager.h"

#include <cstring>

#include "platform/aax/AAX_IParameter.h"

AAX_CParameterManager::~AAX_CParameterManager()
{
  for (Entry& entry : mEntries) delete entry.parameter;
}

AAX_IParameter* AAX_CParameterManager::AddParameter(AAX_IParameter* parameter)
{
  if (!parameter) return nullptr;
  // Searching before the append keeps identifiers unique. On a duplicate the caller's pointer is
  // dead after the null return.
  if (IndexOf(parameter->Identifier()) >= 0)
  {
    delete parameter;
    return nullptr;
  }
  try
  {
    mEntries.emplace_back(parameter);
  }
  catch (...)
  {
    delete parameter;  // the list could not grow
    return nullptr;
  }
  return parameter;
}

int32_t AAX_CParameterManager::IndexOf(const char* identifier) const
{
  if (!identifier) return -1;
  for (size_t i = 0; i < mEntries.size(); ++i)
    if (std::strcmp(mEntries[i].parameter->Identifier(), identifier) == 0)
      return static_cast<int32_t>(i);
  return -1;
}

AAX_IParameter* AAX_CParameterManager::GetParameterByID(const char* identifier) const
{
  const int32_t index = IndexOf(identifier);
  return index >= 0 ? mEntries[static_cast<size_t>(index)].parameter : nullptr;
}

AAX_IParameter* AAX_CParameterManager::GetParameter(int32_t index) const
{
  // Tested before the cast, which would turn -1 into a huge index.
  if (index < 0 || index >= NumParameters()) return nullptr;
  return mEntries[static_cast<size_t>(index)].parameter;
}

void AAX_CParameterManager::SetPacketDirty(const char* identifier)
{
  const int32_t index = IndexOf(identifier);
  // No method clears the flag again, so it stays set as long as the entry lives.
  if (index >= 0) mEntries[static_cast<size_t>(index)].packetDirty = true;
}

bool AAX_CParameterManager::IsPacketDirty(const char* identifier) const
{
  const int32_t index = IndexOf(identifier);
  return index >= 0 && mEntries[static_cast<size_t>(index)].packetDirty;
}
