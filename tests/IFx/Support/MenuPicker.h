#pragma once

// Windows tests only: works the next popup menu this thread shows, as a user would. A thread
// timer, which the menu's own modal loop dispatches, waits until the menu window (class
// "#32768") is on screen, then posts the given keys to it, or ends the menu without a choice
// when there are none. It acts once; the outcome does not depend on when the timer fires.

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <utility>
#include <vector>

class MenuPicker
{
public:
  // Keys (virtual-key codes) to press in the menu; none dismisses it.
  explicit MenuPicker(std::vector<WPARAM> keys) : mKeys(std::move(keys))
  {
    Active() = this;
    mTimer = SetTimer(nullptr, 0, kPollMilliseconds, &MenuPicker::OnTimer);
  }
  ~MenuPicker()
  {
    if (mTimer) KillTimer(nullptr, mTimer);
    Active() = nullptr;
  }
  MenuPicker(const MenuPicker&) = delete;
  MenuPicker& operator=(const MenuPicker&) = delete;

  // True once the menu was found and worked.
  bool Acted() const { return mActed; }

private:
  static constexpr UINT kPollMilliseconds = 20;

  static MenuPicker*& Active()
  {
    static MenuPicker* active = nullptr;
    return active;
  }

  static void CALLBACK OnTimer(HWND, UINT, UINT_PTR, DWORD)
  {
    MenuPicker* self = Active();
    if (!self || self->mActed) return;
    HWND menu = FindWindowA("#32768", nullptr);
    if (!menu || !IsWindowVisible(menu)) return;
    self->mActed = true;
    KillTimer(nullptr, self->mTimer);
    self->mTimer = 0;
    if (self->mKeys.empty())
    {
      EndMenu();
      return;
    }
    for (WPARAM key : self->mKeys)
    {
      PostMessageA(menu, WM_KEYDOWN, key, 0);
      PostMessageA(menu, WM_KEYUP, key, 0);
    }
  }

  std::vector<WPARAM> mKeys;
  UINT_PTR mTimer = 0;
  bool mActed = false;
};
