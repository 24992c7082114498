/*
 * Takes apart image names, paths, type lists, version texts and addresses purely as text, without
 * asking the system anything. The functions share no state, and the public ones accept null.
 * Results go into the caller's string or are returned, and looking up a resource or opening an
 * address is left to the caller.
 */
#include "IFx/Mac/MacBundle.h"

#include <cstdlib>
#include <cstring>

namespace {
char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// `prefix` must be lower case, since only `text` is folded. A `text` shorter than the prefix fails
// at its terminating zero, so nothing beyond it is read.
bool StartsWithIgnoringCase(const char* text, const char* prefix)
{
  for (; *prefix; ++text, ++prefix)
    if (Lower(*text) != *prefix) return false;
  return true;
}
}  // namespace

bool MacIsPngName(const char* name)
{
  if (!name) return false;
  const char* dot = std::strrchr(name, '.');
  const char* extension = dot ? dot + 1 : name;
  // The length test turns the prefix match into equality, so "a.pngx" is refused.
  return std::strlen(extension) == 3 && StartsWithIgnoringCase(extension, "png");
}

void MacBundleResourceName(const char* name, IGrowString& out)
{
  if (!name) name = "";
  const char* slash = std::strrchr(name, '/');
  const char* component = slash ? slash + 1 : name;
  const char* dot = std::strrchr(component, '.');
  // A leading dot (".png") is part of the name, as for any hidden file.
  const int32_t length =
      static_cast<int32_t>(dot && dot != component ? dot - component : std::strlen(component));
  out.Set("");
  out.Set(0, component, length);
}

void MacParentFolder(const char* path, IGrowString& out)
{
  if (!path) path = "";
  const char* slash = std::strrchr(path, '/');
  out.Set("");
  // A path without a slash skips this and ends up as "/" alone.
  if (slash) out.Set(0, path, static_cast<int32_t>(slash - path));
  out.Append("/");
}

std::vector<std::string> MacSplitFileTypes(const char* types)
{
  std::vector<std::string> words;
  if (!types) return words;
  const char* p = types;
  while (*p)
  {
    const char* end = std::strchr(p, ' ');
    if (!end) end = p + std::strlen(p);
    if (end > p) words.emplace_back(p, end);
    // Steps past the blank but stays on a terminating zero, so the loop ends there.
    p = *end ? end + 1 : end;
  }
  return words;
}

uint32_t MacParseOSVersion(const char* productVersion)
{
  if (!productVersion) return 0;
  std::string text = productVersion;
  size_t dots = 0;
  for (char c : text) dots += c == '.' ? 1 : 0;
  constexpr size_t kFullComponentDots = 2;  // major.minor.patch
  if (dots < kFullComponentDots) text += ".0";
  std::string digits;
  for (char c : text)
    if (c != '.') digits += c;
  constexpr int kHexadecimal = 16;
  // Each decimal digit becomes one hexadecimal digit, so results compare directly with constants
  // such as 0x1070: "10.10.5" gives 0x10105, which is larger.
  return static_cast<uint32_t>(std::strtoul(digits.c_str(), nullptr, kHexadecimal));
}

bool MacIsWebAddress(const char* target)
{
  if (!target) return false;
  size_t schemeLength = 0;
  if (StartsWithIgnoringCase(target, "http://"))
    schemeLength = std::strlen("http://");
  else if (StartsWithIgnoringCase(target, "https://"))
    schemeLength = std::strlen("https://");
  else
    return false;
  if (!target[schemeLength]) return false;
  for (const char* p = target; *p; ++p)
  {
    // Unsigned, because bytes from 0x80 up would be negative where char is signed and would then
    // be refused as control characters.
    const auto c = static_cast<unsigned char>(*p);
    constexpr unsigned char kDelete = 0x7f;
    if (c <= ' ' || c == kDelete) return false;
  }
  return true;
}
