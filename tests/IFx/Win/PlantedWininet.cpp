// A wininet.dll of the kind a DLL-planting attack leaves beside a host program: its one function
// marks the flags it is handed, so a test can tell whether it was loaded in place of the
// system's.

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include "PlantedWininet.h"

extern "C" __declspec(dllexport) BOOL WINAPI InternetGetConnectedState(LPDWORD flags, DWORD)
{
  if (flags) *flags = kPlantedWininetMark;
  return TRUE;
}
