#pragma once

#include <cstdint>

#include "IFx/Core/IGrowString.h"

// Timing and stamp helpers for tracing in the macOS build's framework. The framework's trace
// calls are empty hooks (IFxTrace.h); nothing in this plug-in calls these either.

// The C clock's ticks per second on macOS (and on Linux): what the trace timer counts in.
constexpr double kTraceClockTicksPerSecond = 1000000.0;

// [any thread] Stores the process's processor-time clock (clock()), cut to 32 bits, in
// `store` and returns it. Nothing is stored for a null store.
uint32_t StartTraceTimer(uint32_t* store);

// [any thread] True once more than `seconds` have passed on the processor-time clock since the
// tick in `store`: the store then restarts at the current tick. The 32-bit ticks wrap (after
// about 72 minutes of processor time): the elapsed time is their difference modulo 2^32. False
// (store unchanged) otherwise and for a null store or NaN seconds.
bool TraceTimerElapsed(uint32_t* store, double seconds);
// The same with the current tick given: the rule TraceTimerElapsed applies to clock().
bool TraceTimerElapsed(uint32_t* store, double seconds, uint32_t now);

// [any thread] `out` becomes "[" + `first`, cut to 7 characters in all, without its character
// at index 4 when it has one, then " " + `second`, cut to 12 characters in all, then "]": for
// "Dec 15 2026" and "04:23:47", "[Dec15 04:23]". Null texts are taken as "".
void FormatTraceStamp(const char* first, const char* second, IGrowString& out);

// [one thread at a time: one text for the whole process, no lock] `base` + " " +
// FormatTraceStamp(first, second) in a process-wide text, valid until the next call.
const char* TraceLogName(const char* first, const char* second, const char* base);

// A trace message record: 16 bytes that the message functions below act on.
struct ITraceMessage
{
  uint8_t mBytes[16];
};
static_assert(sizeof(ITraceMessage) == 16, "a trace message record is 16 bytes");

// [any thread] Sets every byte of the record to zero (nothing for null).
void ClearTraceMessage(ITraceMessage* message);
// [any thread] Does nothing: records hold no resources.
void ReleaseTraceMessage(ITraceMessage* message);
