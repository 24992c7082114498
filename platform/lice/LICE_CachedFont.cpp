#include "platform/lice/LICE_CachedFont.h"

struct LICE_CachedFont::Impl
{
  LICE_FontHandle font = nullptr;
  int flags = 0;
  LICE_pixel color = 0;
};

LICE_CachedFont::LICE_CachedFont() : mImpl(new Impl) {}
LICE_CachedFont::~LICE_CachedFont() { delete mImpl; }
void LICE_CachedFont::SetFromSystemFont(LICE_FontHandle font, int flags)
{
  mImpl->font = font;
  mImpl->flags = flags;
}
LICE_FontHandle LICE_CachedFont::GetSystemFont() const { return mImpl->font; }
void LICE_CachedFont::SetTextColor(LICE_pixel color) { mImpl->color = color; }
LICE_pixel LICE_CachedFont::GetTextColor() const { return mImpl->color; }
int LICE_CachedFont::DrawText(LICE_IBitmap*, const char*, int, IRECT*, int) { return 0; }
