// Suites that load the macOS deliverable built against GNUstep: the test host's Cocoa layer makes
// the bundle reference its bundleEntry takes. Installed before any test runs.

#include "tools/vst3host/CocoaHost.h"

namespace {
[[maybe_unused]] const bool kCocoaHostInstalled = (vst3host::installCocoaHost(), true);
}  // namespace
