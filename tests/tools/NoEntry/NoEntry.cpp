// A loadable module that is not a VST3 module: it exports none of the entry points, so the
// test host must refuse it before calling anything.

#if defined(_WIN32)
#define NOENTRY_EXPORT extern "C" __declspec(dllexport)
#else
#define NOENTRY_EXPORT extern "C" __attribute__((visibility("default")))
#endif

NOENTRY_EXPORT int vst3hostNoEntryMarker() { return 1; }
