// Interface ids whose definitions Debian's SDK copy leaves out: the view interfaces and the Linux
// run-loop interfaces. The SDK's CPluginView (base of the edit controller's EditorView) refers to
// IPlugView::iid, so every controller needs at least that one.
// Compiled into zt_vst3sdk so that the SDK's own objects find them in the same library.
#include "pluginterfaces/base/funknown.h"
#include "pluginterfaces/gui/iplugview.h"
#include "pluginterfaces/gui/iplugviewcontentscalesupport.h"

namespace Steinberg {
DEF_CLASS_IID(IPlugView)
DEF_CLASS_IID(IPlugFrame)
DEF_CLASS_IID(IPlugViewContentScaleSupport)

#if SMTG_OS_LINUX
namespace Linux {
DEF_CLASS_IID(IEventHandler)
DEF_CLASS_IID(ITimerHandler)
DEF_CLASS_IID(IRunLoop)
}  // namespace Linux
#endif
}  // namespace Steinberg
