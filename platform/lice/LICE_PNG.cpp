#include "platform/lice/LICE_PNG.h"

LICE_IBitmap* LICE_LoadPNG(const char* path)
{
  (void)path;
  return nullptr;  // decoder follows
}
