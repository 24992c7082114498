/*
 * Turns an editor blend into the kit's mode word and weight by starting from the no-blend default
 * and overriding it.
 */
#include "IFx/Graphics/IKitBlend.h"

#include "platform/lice/LICE_Blit.h"
#include "platform/lice/LICE_TransformBlit.h"

IKitBlend KitBlendOf(const IBlend* blend, bool filtered)
{
  IKitBlend kit = {LICE_BLIT_USE_ALPHA | LICE_BLIT_MODE_COPY, 1.0f};
  if (blend)
  {
    kit.alpha = blend->alpha;
    switch (blend->kind)
    {
      case kBlendReplace: kit.mode = LICE_BLIT_MODE_COPY; break;
      case kBlendAdditive: kit.mode = LICE_BLIT_USE_ALPHA | LICE_BLIT_MODE_ADD; break;
      case kBlendDodge: kit.mode = LICE_BLIT_USE_ALPHA | LICE_BLIT_MODE_DODGE; break;
      default: break;  // Normal and unknown kinds: weighted by the source alpha
    }
  }
  // Added last, because the cases above assign the whole mode word and would wipe the bit.
  if (filtered) kit.mode |= LICE_BLIT_FILTER_BILINEAR;
  return kit;
}
