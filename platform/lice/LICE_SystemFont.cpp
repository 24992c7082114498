/*
 * Makes and frees the font handles that text is drawn with. On Windows the parameters go straight
 * to GDI and the handle is an HFONT. Elsewhere the handle is a heap record: the face name picks a
 * family from a fixed table, weight and italic pick a variant, and the first readable file of that
 * variant is stored beside the unchanged parameters. Font files are only tested for read access
 * here, not opened or parsed. A handle must go back to the delete function of the same build,
 * since one calls DeleteObject and the other delete.
 */
#include "platform/lice/LICE_SystemFont.h"

#if defined(_WIN32)

#include <windows.h>

LICE_FontHandle LICE_CreateSystemFont(int height, int width, int escapement, int orientation,
                                      int weight, bool italic, bool underline, bool strikeOut,
                                      int charSet, int outPrecision, int clipPrecision, int quality,
                                      int pitchAndFamily, const char* face)
{
  // GDI takes the character set, precisions, quality and pitch as DWORDs, hence the casts; the
  // other numbers stay signed, as the sign of the height carries meaning.
  return reinterpret_cast<LICE_FontHandle>(
      CreateFontA(height, width, escapement, orientation, weight, italic, underline, strikeOut,
                  static_cast<DWORD>(charSet), static_cast<DWORD>(outPrecision),
                  static_cast<DWORD>(clipPrecision), static_cast<DWORD>(quality),
                  static_cast<DWORD>(pitchAndFamily), face != nullptr ? face : ""));
}

void LICE_DeleteSystemFont(LICE_FontHandle font)
{
  // GDI expects the font to be selected out of every device context before this call.
  if (font != nullptr) DeleteObject(reinterpret_cast<HGDIOBJ>(font));
}

#else

#include <strings.h>
#include <unistd.h>

#include <cstring>
#include <new>

namespace {
constexpr int kBoldFromWeight = 600;  // Windows draws weights from semi-bold on as bold
// Taken from the field itself, so the copy limit follows if the record's array changes size.
constexpr size_t kFaceBytes = sizeof(LICE_SystemFont::face);

// The values index Family::files, so their order must match the order of the rows in the tables
// below: regular, bold, italic, bold italic. A new variant goes before kVariantCount, which sizes
// the array, and needs a row in each family.
enum Variant
{
  kRegular,
  kBold,
  kItalic,
  kBoldItalic,
  kVariantCount
};
// Paths tried per variant. A row with fewer paths is filled up with null, which FirstReadable
// skips.
constexpr int kCandidates = 3;

// One family: its font files by variant, best first, from Debian's font packages
// (fonts-liberation, fonts-liberation2, fonts-dejavu-core), or on a Mac the system's own fonts
// (macOS 10.15 and later keep them in Supplemental/, earlier ones in /Library/Fonts/).
struct Family
{
  // Unused slots are null and are skipped by the search, so at most four names fit.
  const char* faces[4];  // the Windows face names it stands in for
  const char* files[kVariantCount][kCandidates];
};

#if defined(__APPLE__)
#define ZT_SUP "/System/Library/Fonts/Supplemental/"
#define ZT_LIBF "/Library/Fonts/"
constexpr Family kFamilies[] = {
    {{"Arial", "Helvetica", "Liberation Sans", nullptr},
     {{ZT_SUP "Arial.ttf", ZT_LIBF "Arial.ttf", nullptr},
      {ZT_SUP "Arial Bold.ttf", ZT_LIBF "Arial Bold.ttf", nullptr},
      {ZT_SUP "Arial Italic.ttf", ZT_LIBF "Arial Italic.ttf", nullptr},
      {ZT_SUP "Arial Bold Italic.ttf", ZT_LIBF "Arial Bold Italic.ttf", nullptr}}},
    {{"Times New Roman", "Times", "Liberation Serif", nullptr},
     {{ZT_SUP "Times New Roman.ttf", ZT_LIBF "Times New Roman.ttf", nullptr},
      {ZT_SUP "Times New Roman Bold.ttf", ZT_LIBF "Times New Roman Bold.ttf", nullptr},
      {ZT_SUP "Times New Roman Italic.ttf", ZT_LIBF "Times New Roman Italic.ttf", nullptr},
      {ZT_SUP "Times New Roman Bold Italic.ttf", ZT_LIBF "Times New Roman Bold Italic.ttf",
       nullptr}}},
    {{"Courier New", "Courier", "Liberation Mono", nullptr},
     {{ZT_SUP "Courier New.ttf", ZT_LIBF "Courier New.ttf", nullptr},
      {ZT_SUP "Courier New Bold.ttf", ZT_LIBF "Courier New Bold.ttf", nullptr},
      {ZT_SUP "Courier New Italic.ttf", ZT_LIBF "Courier New Italic.ttf", nullptr},
      {ZT_SUP "Courier New Bold Italic.ttf", ZT_LIBF "Courier New Bold Italic.ttf", nullptr}}},
};
#undef ZT_SUP
#undef ZT_LIBF
#else
// These directory prefixes join the file names as adjacent string literals, so each table entry is
// one constant path and nothing is built at run time. They are undefined again after the table.
#define ZT_LIB "/usr/share/fonts/truetype/liberation/"
#define ZT_LIB2 "/usr/share/fonts/truetype/liberation2/"
#define ZT_DJV "/usr/share/fonts/truetype/dejavu/"
// The order of the families matters: the first one serves unknown faces and is the last resort
// when another family has no readable file. Within a row the two Liberation directories come
// before DejaVu, so DejaVu is used only when neither holds a readable file.
constexpr Family kFamilies[] = {
    {{"Arial", "Helvetica", "Liberation Sans", nullptr},
     {{ZT_LIB "LiberationSans-Regular.ttf", ZT_LIB2 "LiberationSans-Regular.ttf",
       ZT_DJV "DejaVuSans.ttf"},
      {ZT_LIB "LiberationSans-Bold.ttf", ZT_LIB2 "LiberationSans-Bold.ttf",
       ZT_DJV "DejaVuSans-Bold.ttf"},
      {ZT_LIB "LiberationSans-Italic.ttf", ZT_LIB2 "LiberationSans-Italic.ttf",
       ZT_DJV "DejaVuSans-Oblique.ttf"},
      {ZT_LIB "LiberationSans-BoldItalic.ttf", ZT_LIB2 "LiberationSans-BoldItalic.ttf",
       ZT_DJV "DejaVuSans-BoldOblique.ttf"}}},
    {{"Times New Roman", "Times", "Liberation Serif", nullptr},
     {{ZT_LIB "LiberationSerif-Regular.ttf", ZT_LIB2 "LiberationSerif-Regular.ttf",
       ZT_DJV "DejaVuSerif.ttf"},
      {ZT_LIB "LiberationSerif-Bold.ttf", ZT_LIB2 "LiberationSerif-Bold.ttf",
       ZT_DJV "DejaVuSerif-Bold.ttf"},
      {ZT_LIB "LiberationSerif-Italic.ttf", ZT_LIB2 "LiberationSerif-Italic.ttf",
       ZT_DJV "DejaVuSerif-Italic.ttf"},
      {ZT_LIB "LiberationSerif-BoldItalic.ttf", ZT_LIB2 "LiberationSerif-BoldItalic.ttf",
       ZT_DJV "DejaVuSerif-BoldItalic.ttf"}}},
    {{"Courier New", "Courier", "Liberation Mono", nullptr},
     {{ZT_LIB "LiberationMono-Regular.ttf", ZT_LIB2 "LiberationMono-Regular.ttf",
       ZT_DJV "DejaVuSansMono.ttf"},
      {ZT_LIB "LiberationMono-Bold.ttf", ZT_LIB2 "LiberationMono-Bold.ttf",
       ZT_DJV "DejaVuSansMono-Bold.ttf"},
      {ZT_LIB "LiberationMono-Italic.ttf", ZT_LIB2 "LiberationMono-Italic.ttf",
       ZT_DJV "DejaVuSansMono-Oblique.ttf"},
      {ZT_LIB "LiberationMono-BoldItalic.ttf", ZT_LIB2 "LiberationMono-BoldItalic.ttf",
       ZT_DJV "DejaVuSansMono-BoldOblique.ttf"}}},
};
#undef ZT_LIB
#undef ZT_LIB2
#undef ZT_DJV
#endif

// The family standing in for `face` (Windows face names ignore case); unknown faces get the
// first, as Windows substitutes a default face.
const Family& FamilyFor(const char* face)
{
  // The whole name has to match apart from case: "ARIAL" finds the first family, while "Arial
  // Black" matches no entry and reaches the default below.
  for (const Family& family : kFamilies)
    for (const char* name : family.faces)
      if (name != nullptr && strcasecmp(name, face) == 0) return family;
  return kFamilies[0];
}

const char* FirstReadable(const char* const (&candidates)[kCandidates])
{
  // The check runs on every call and nothing is cached, so a font installed while the program runs
  // is found by the next font created.
  for (const char* path : candidates)
    if (path != nullptr && access(path, R_OK) == 0) return path;
  return nullptr;
}

// The family's file for the variant; else its regular file; else the default family's
// regular file; null when none is installed.
const char* FontFileFor(const char* face, Variant variant)
{
  const Family& family = FamilyFor(face);
  // The family outranks the style: if Courier New is asked for in bold italic and only its regular
  // file is readable, that file is used, not a bold italic of the default family. The last step
  // gives up both the family and the style.
  if (const char* path = FirstReadable(family.files[variant])) return path;
  if (const char* path = FirstReadable(family.files[kRegular])) return path;
  return FirstReadable(kFamilies[0].files[kRegular]);
}
}  // namespace

LICE_FontHandle LICE_CreateSystemFont(int height, int width, int escapement, int orientation,
                                      int weight, bool italic, bool underline, bool strikeOut,
                                      int charSet, int outPrecision, int clipPrecision, int quality,
                                      int pitchAndFamily, const char* face)
{
  // The face is compared and copied as a string below, so null has to be replaced first.
  if (face == nullptr) face = "";
  const bool bold = weight >= kBoldFromWeight;
  // For example, weight 700 with italic gives kBoldItalic, and weight 599 without italic gives
  // kRegular.
  const Variant variant = bold ? (italic ? kBoldItalic : kBold) : (italic ? kItalic : kRegular);
  const char* file = FontFileFor(face, variant);
  // Checked before the allocation, so this exit has nothing to free.
  if (file == nullptr) return nullptr;

  LICE_SystemFont* font = new (std::nothrow) LICE_SystemFont();
  if (font == nullptr) return nullptr;
  // strncpy adds no terminator when the name fills the limit, so the last byte is set separately:
  // a 40-byte name keeps its first 31 bytes. The file was already chosen from the full name, so
  // the cut does not affect the match.
  std::strncpy(font->face, face, kFaceBytes - 1);
  font->face[kFaceBytes - 1] = '\0';
  font->height = height;
  font->width = width;
  font->escapement = escapement;
  font->orientation = orientation;
  // The requested weight is kept as given, even when the fallback chose a regular file, so the
  // record does not tell which variant was found.
  font->weight = weight;
  font->italic = italic;
  font->underline = underline;
  font->strikeOut = strikeOut;
  font->charSet = charSet;
  font->outPrecision = outPrecision;
  font->clipPrecision = clipPrecision;
  font->quality = quality;
  font->pitchAndFamily = pitchAndFamily;
  // Points at a string literal of the table, which lives as long as the program; the record does
  // not own it and it must not be freed.
  font->file = file;
  return font;
}

// Deleting the record is enough, as it owns no other memory.
void LICE_DeleteSystemFont(LICE_FontHandle font) { delete font; }

#endif
