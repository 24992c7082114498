#pragma once

// The buttons and keys held during a mouse event; the platform window fills it.
struct IMouseModifiers
{
  bool left = false;
  bool right = false;
  bool shift = false;
  bool control = false;
  bool alt = false;

  constexpr IMouseModifiers() = default;
  constexpr IMouseModifiers(bool l, bool r, bool s, bool c, bool a)
    : left(l), right(r), shift(s), control(c), alt(a)
  {
  }
};

static_assert(sizeof(IMouseModifiers) == 5, "one byte per flag, in order");
