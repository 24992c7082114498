#pragma once

#include <cstddef>
#include <cstring>

// Copies `text` into a fixed field of `fieldSize` bytes, cut to fieldSize - 1 characters and
// always terminated within the field. Null is taken as "". Use it for every fixed text field
// (32-byte parameter texts, 128-byte names, 256-byte preset names).
inline void CopyFixedText(char* field, size_t fieldSize, const char* text)
{
  if (!field || fieldSize == 0) return;
  size_t n = 0;
  if (text)
    while (n + 1 < fieldSize && text[n]) ++n;
  if (n) std::memmove(field, text, n);
  field[n] = '\0';
}

template <size_t N>
void CopyFixedText(char (&field)[N], const char* text)
{
  CopyFixedText(field, N, text);
}
