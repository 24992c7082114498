#pragma once

// The system calls through which the Windows editor reaches outside the plug-in: opening a
// document or address with the shell, asking for the Internet connection, and the message box.
// They go through this table so that a test can put recording stand-ins in their place and no
// test ever opens a real link or waits for a person to answer a box.

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

struct IWinSystemCalls
{
  // ShellExecuteA: owner, verb, file, parameters, directory, show command.
  using ShellExecuteFn = HINSTANCE(WINAPI*)(HWND, LPCSTR, LPCSTR, LPCSTR, LPCSTR, INT);
  // InternetGetConnectedState: out flags, reserved.
  using ConnectedStateFn = BOOL(WINAPI*)(LPDWORD, DWORD);
  // MessageBoxA: owner, text, caption, style flags.
  using MessageBoxFn = int(WINAPI*)(HWND, LPCSTR, LPCSTR, UINT);

  ShellExecuteFn shellExecute;
  ConnectedStateFn internetGetConnectedState;
  MessageBoxFn messageBox;

  // The system's own functions. InternetGetConnectedState is looked up in wininet.dll at its
  // first use (the module does not import wininet), loaded from the system folder only; without
  // it there is no connection.
  static IWinSystemCalls Defaults();

  // [UI thread] The table every editor of the module uses; a test may replace its entries and
  // must put Defaults() back.
  static IWinSystemCalls& Current();
};
