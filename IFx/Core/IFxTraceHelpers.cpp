#include "IFx/Core/IFxTraceHelpers.h"

#include <cmath>
#include <cstring>
#include <ctime>

namespace {
constexpr int32_t kStampDateLength = 7;    // "[" and the first six characters of the date
constexpr int32_t kStampDroppedIndex = 4;  // the space between month and day in "[Dec 15"
constexpr int32_t kStampLength = 12;       // "[Dec15 04:23"
constexpr int32_t kLogNameGranularity = 128;

uint32_t ClockTicks() { return static_cast<uint32_t>(std::clock()); }
}  // namespace

uint32_t StartTraceTimer(uint32_t* store)
{
  const uint32_t now = ClockTicks();
  if (store) *store = now;
  return now;
}

bool TraceTimerElapsed(uint32_t* store, double seconds)
{
  return TraceTimerElapsed(store, seconds, ClockTicks());
}

bool TraceTimerElapsed(uint32_t* store, double seconds, uint32_t now)
{
  if (!store || std::isnan(seconds)) return false;
  // Unsigned subtraction: the difference modulo 2^32, right across a wrap of the counter.
  const uint32_t elapsed = now - *store;
  if (!(static_cast<double>(elapsed) > seconds * kTraceClockTicksPerSecond)) return false;
  *store = now;
  return true;
}

void FormatTraceStamp(const char* first, const char* second, IGrowString& out)
{
  out.Set("[");
  out.Append(first ? first : "");
  out.SetLength(kStampDateLength);
  if (out.Length() > kStampDroppedIndex)
  {
    // Close the gap: the text behind the dropped character moves down one place.
    const int32_t tail = out.Length() - kStampDroppedIndex - 1;
    if (tail == 0)
      out.SetLength(kStampDroppedIndex);
    else
      out.Set(kStampDroppedIndex, out.Get() + kStampDroppedIndex + 1, tail);
  }
  out.Append(" ");
  out.Append(second ? second : "");
  out.SetLength(kStampLength);
  out.Append("]");
}

const char* TraceLogName(const char* first, const char* second, const char* base)
{
  static IGrowString name(kLogNameGranularity);
  IGrowString stamp;
  FormatTraceStamp(first, second, stamp);
  name.Set(base ? base : "");
  name.Append(" ");
  name.Append(stamp.Get());
  return name.Get();
}

void ClearTraceMessage(ITraceMessage* message)
{
  if (message) std::memset(message->mBytes, 0, sizeof(message->mBytes));
}

void ReleaseTraceMessage(ITraceMessage*) {}
