#include "platform/lice/LICE_SystemFont.h"

LICE_FontHandle LICE_CreateSystemFont(int, int, int, int, int, bool, bool, bool, int, int, int,
                                      int, int, const char*)
{
  return nullptr;  // font lookup follows
}

void LICE_DeleteSystemFont(LICE_FontHandle) {}
