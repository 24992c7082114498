#include "engine/Dsp/CpuFeatures.h"

#if !defined(__APPLE__) && (defined(__x86_64__) || defined(__i386__))
#include <cpuid.h>
#define ZT_HAVE_CPUID 1
#endif

static_assert(sizeof(bool) == 1, "the processor flag is one byte");

bool gCpuHasSse3 = false;

void DetectCpuFeatures()
{
#if defined(ZT_HAVE_CPUID)
  // Leaf 0 reports the highest basic leaf; leaf 1 ECX bit 0 is SSE3.
  const unsigned int maxLeaf = __get_cpuid_max(0, nullptr);
  if (maxLeaf >= 1)
  {
    unsigned int eax = 0;
    unsigned int ebx = 0;
    unsigned int ecx = 0;
    unsigned int edx = 0;
    if (__get_cpuid(1, &eax, &ebx, &ecx, &edx) != 0)
    {
      gCpuHasSse3 = (ecx & 1u) != 0;
    }
  }
#endif
}

#if defined(ZT_HAVE_CPUID)
namespace {
// Probe once at module load, before any filter runs. Lives in the same file as the flag so
// that every user of the flag links this initialiser in.
const bool kCpuFeaturesProbed = (DetectCpuFeatures(), true);
}  // namespace
#endif
