#pragma once

// The framework's trace hook. It does nothing and logs nowhere; the calls stay in the code with
// their function names and formats so a debugging build can route them somewhere.
// [any thread] Never blocks.
inline void TraceCall(const char* /*function*/, int /*line*/, const char* /*format*/, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 3, 4)))
#endif
    ;

inline void TraceCall(const char*, int, const char*, ...) {}
