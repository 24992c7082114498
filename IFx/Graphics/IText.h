#pragma once

#include <cstdint>
#include <cstring>

#include "IFx/Graphics/IColor.h"
#include "IFx/Graphics/IGraphicsConfig.h"

class LICE_CachedFont;

// Size of a text style's face name field: 31 characters and a terminator.
constexpr int32_t kTextFontNameSize = 32;

#if IFX_GFX_TEXT_VALIGN
constexpr int32_t kDefaultTextSize = 12;
#else
constexpr int32_t kDefaultTextSize = 11;
#endif

enum ITextStyle : int32_t
{
  kTextStyleNormal = 0,
  kTextStyleBold = 1,
  kTextStyleItalic = 2,
};

enum ITextAlign : int32_t
{
  kAlignNear = 0,  // left
  kAlignCenter = 1,
  kAlignFar = 2,  // right (any other non-zero value too)
};

enum ITextQuality : int32_t
{
  kQualityDefault = 0,
  kQualityNonAntiAliased = 1,
  kQualityAntiAliased = 2,
  kQualityClearType = 3,
};

// A text style. Copying a style copies its cached font pointer, which stays valid until the
// module unloads (the font cache owns the fonts).
struct IText
{
  char font[kTextFontNameSize] = "Arial";  // face name, cut to 31 characters
  int32_t size = kDefaultTextSize;         // character cell height in pixels
  IColor color = IColor(255, 0, 0, 0);
  IColor entryBackground = IColor(255, 255, 255, 255);  // of a text entry opened with this style
  IColor entryForeground = IColor(255, 0, 0, 0);
  int32_t style = kTextStyleNormal;
  int32_t align = kAlignCenter;
#if IFX_GFX_TEXT_VALIGN
  int32_t verticalAlign = 0;  // 1 bottom, any other value centred
#endif
  int32_t orientation = 0;  // degrees of rotation
  int32_t quality = kQualityDefault;
  LICE_CachedFont* cachedFont = nullptr;  // found on first use

  IText() = default;

  // A style of `size` in `color` with the face `fontName` (null keeps "Arial").
  IText(int32_t textSize, const IColor& textColor, const char* fontName = nullptr,
        int32_t textStyle = kTextStyleNormal, int32_t textAlign = kAlignCenter,
        int32_t textOrientation = 0, int32_t textQuality = kQualityDefault)
    : size(textSize), color(textColor), style(textStyle), align(textAlign),
      orientation(textOrientation), quality(textQuality)
  {
    SetFont(fontName);
  }

  // Copies the face name, cut to fit; null keeps the current one.
  void SetFont(const char* fontName)
  {
    if (!fontName) return;
    std::strncpy(font, fontName, kTextFontNameSize - 1);
    font[kTextFontNameSize - 1] = '\0';
  }
};
