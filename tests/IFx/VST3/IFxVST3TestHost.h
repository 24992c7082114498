#pragma once

// Host-side objects for driving IFxVST3 through its VST3 interfaces in-process: a state stream
// that behaves like a host's, parameter changes, a component handler and a host application.
// They live on the test's stack: reference counting is answered but never frees them.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "pluginterfaces/base/ibstream.h"
#include "pluginterfaces/vst/ivstcontextmenu.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"
#include "pluginterfaces/vst/ivstevents.h"
#include "pluginterfaces/vst/ivsthostapplication.h"
#include "pluginterfaces/vst/ivstparameterchanges.h"

namespace ifxvst3test {

using namespace Steinberg;
using namespace Steinberg::Vst;

// queryInterface / addRef / release for an object implementing one interface I.
#define IFXVST3TEST_FUNKNOWN(I)                                                                  \
  tresult PLUGIN_API queryInterface(const TUID iid, void** obj) override                         \
  {                                                                                              \
    if (FUnknownPrivate::iidEqual(iid, I::iid) || FUnknownPrivate::iidEqual(iid, FUnknown::iid)) \
    {                                                                                            \
      *obj = static_cast<I*>(this);                                                              \
      return kResultOk;                                                                          \
    }                                                                                            \
    *obj = nullptr;                                                                              \
    return kNoInterface;                                                                         \
  }                                                                                              \
  uint32 PLUGIN_API addRef() override { return 1; }                                              \
  uint32 PLUGIN_API release() override { return 1; }

// A byte stream as hosts give them: seeking before the start lands on the start, beyond the
// end on the end; reading at the end delivers 0 bytes with success. Faults can be switched on.
class Stream : public IBStream
{
public:
  Stream() = default;
  explicit Stream(std::vector<uint8_t> content) : bytes(std::move(content)) {}

  std::vector<uint8_t> bytes;
  int64 pos = 0;
  int64 writeLimit = -1;   // total bytes accepted before writes fail (-1: no limit)
  bool endless = false;    // reads never run out (every byte 0x01)
  bool readsFail = false;  // reads report kResultFalse but still deliver their bytes
  int64 bytesRead = 0;     // total delivered by read

  tresult PLUGIN_API read(void* buffer, int32 numBytes, int32* numBytesRead) override
  {
    int32 n = 0;
    if (endless)
    {
      n = std::max(numBytes, 0);
      std::memset(buffer, 0x01, static_cast<size_t>(n));
    }
    else
    {
      n = static_cast<int32>(
          std::clamp<int64>(static_cast<int64>(bytes.size()) - pos, 0, std::max(numBytes, 0)));
      if (n > 0) std::memcpy(buffer, bytes.data() + pos, static_cast<size_t>(n));
      pos += n;
    }
    bytesRead += n;
    if (numBytesRead) *numBytesRead = n;
    return readsFail ? kResultFalse : kResultOk;
  }

  tresult PLUGIN_API write(void* buffer, int32 numBytes, int32* numBytesWritten) override
  {
    int64 n = std::max(numBytes, 0);
    if (writeLimit >= 0) n = std::min<int64>(n, writeLimit - static_cast<int64>(bytes.size()));
    if (numBytesWritten) *numBytesWritten = static_cast<int32>(std::max<int64>(n, 0));
    if (n <= 0 && numBytes > 0) return kResultFalse;
    const auto* b = static_cast<const uint8_t*>(buffer);
    bytes.resize(static_cast<size_t>(pos));
    bytes.insert(bytes.end(), b, b + n);
    pos += n;
    return kResultOk;
  }

  tresult PLUGIN_API seek(int64 offset, int32 mode, int64* result) override
  {
    const int64 base = mode == kIBSeekCur ? pos : mode == kIBSeekEnd ? size() : 0;
    pos = std::clamp<int64>(base + offset, 0, size());
    if (result) *result = pos;
    return kResultOk;
  }

  tresult PLUGIN_API tell(int64* position) override
  {
    if (position) *position = pos;
    return kResultOk;
  }

  IFXVST3TEST_FUNKNOWN(IBStream)

private:
  int64 size() const { return static_cast<int64>(bytes.size()); }
};

// One parameter queue: points in order; getPoint can be made to fail.
class Queue : public IParamValueQueue
{
public:
  Queue(ParamID id, std::vector<double> values, bool pointsFail = false)
    : mId(id), mValues(std::move(values)), mPointsFail(pointsFail)
  {
  }

  ParamID PLUGIN_API getParameterId() override { return mId; }
  int32 PLUGIN_API getPointCount() override { return static_cast<int32>(mValues.size()); }
  tresult PLUGIN_API getPoint(int32 index, int32& sampleOffset, ParamValue& value) override
  {
    if (mPointsFail || index < 0 || index >= getPointCount()) return kResultFalse;
    sampleOffset = index;
    value = mValues[static_cast<size_t>(index)];
    return kResultOk;
  }
  tresult PLUGIN_API addPoint(int32, ParamValue, int32&) override { return kResultFalse; }

  IFXVST3TEST_FUNKNOWN(IParamValueQueue)

private:
  ParamID mId;
  std::vector<double> mValues;
  bool mPointsFail;
};

class Changes : public IParameterChanges
{
public:
  std::vector<Queue> queues;

  Changes& Add(ParamID id, std::vector<double> values, bool pointsFail = false)
  {
    queues.emplace_back(id, std::move(values), pointsFail);
    return *this;
  }

  int32 PLUGIN_API getParameterCount() override { return static_cast<int32>(queues.size()); }
  IParamValueQueue* PLUGIN_API getParameterData(int32 index) override
  {
    if (index < 0 || index >= getParameterCount()) return nullptr;
    return &queues[static_cast<size_t>(index)];
  }
  IParamValueQueue* PLUGIN_API addParameterData(const ParamID&, int32&) override { return nullptr; }

  IFXVST3TEST_FUNKNOWN(IParameterChanges)
};

// A list of input events.
class Events : public IEventList
{
public:
  std::vector<Event> events;

  int32 PLUGIN_API getEventCount() override { return static_cast<int32>(events.size()); }
  tresult PLUGIN_API getEvent(int32 index, Event& e) override
  {
    if (index < 0 || index >= getEventCount()) return kInvalidArgument;
    e = events[static_cast<size_t>(index)];
    return kResultOk;
  }
  tresult PLUGIN_API addEvent(Event& e) override
  {
    events.push_back(e);
    return kResultOk;
  }

  IFXVST3TEST_FUNKNOWN(IEventList)
};

// Records every call the plug-in makes on the host's component handler.
class ComponentHandler : public IComponentHandler
{
public:
  struct Call
  {
    std::string what;
    ParamID id;
    double value;
    bool operator==(const Call& o) const
    {
      return what == o.what && id == o.id && value == o.value;
    }
  };
  std::vector<Call> calls;

  tresult PLUGIN_API beginEdit(ParamID id) override { return Record("begin", id, 0.0); }
  tresult PLUGIN_API performEdit(ParamID id, ParamValue value) override
  {
    return Record("perform", id, value);
  }
  tresult PLUGIN_API endEdit(ParamID id) override { return Record("end", id, 0.0); }
  tresult PLUGIN_API restartComponent(int32 flags) override
  {
    return Record("restart", 0, static_cast<double>(flags));
  }

  IFXVST3TEST_FUNKNOWN(IComponentHandler)

private:
  tresult Record(const char* what, ParamID id, double value)
  {
    calls.push_back({what, id, value});
    return kResultOk;
  }
};

// A host's context menu: records where it popped up and counts its references.
class ContextMenu : public IContextMenu
{
public:
  int32 refs = 1;
  std::vector<std::pair<UCoord, UCoord>> popups;

  int32 PLUGIN_API getItemCount() override { return 0; }
  tresult PLUGIN_API getItem(int32, Item&, IContextMenuTarget**) override { return kResultFalse; }
  tresult PLUGIN_API addItem(const Item&, IContextMenuTarget*) override { return kResultOk; }
  tresult PLUGIN_API removeItem(const Item&, IContextMenuTarget*) override { return kResultOk; }
  tresult PLUGIN_API popup(UCoord x, UCoord y) override
  {
    popups.emplace_back(x, y);
    return kResultOk;
  }

  tresult PLUGIN_API queryInterface(const TUID, void** obj) override
  {
    *obj = nullptr;
    return kNoInterface;
  }
  uint32 PLUGIN_API addRef() override { return static_cast<uint32>(++refs); }
  uint32 PLUGIN_API release() override { return static_cast<uint32>(--refs); }
};

// A component handler that also offers context menus; counts its own references.
class MenuHandler : public ComponentHandler, public IComponentHandler3
{
public:
  int32 refs = 1;
  ContextMenu menu;
  IPlugView* menuView = nullptr;
  ParamID menuParam = kNoParamId;

  IContextMenu* PLUGIN_API createContextMenu(IPlugView* view, const ParamID* param) override
  {
    menuView = view;
    menuParam = param ? *param : kNoParamId;
    return &menu;  // the caller owns the reference the menu starts with
  }

  tresult PLUGIN_API queryInterface(const TUID iid, void** obj) override
  {
    if (FUnknownPrivate::iidEqual(iid, IComponentHandler3::iid))
    {
      *obj = static_cast<IComponentHandler3*>(this);
      ++refs;
      return kResultOk;
    }
    return ComponentHandler::queryInterface(iid, obj);
  }
  uint32 PLUGIN_API addRef() override { return static_cast<uint32>(++refs); }
  uint32 PLUGIN_API release() override { return static_cast<uint32>(--refs); }
};

// A host application that reports a name.
class HostApplication : public IHostApplication
{
public:
  explicit HostApplication(const char* name) : mName(name) {}

  tresult PLUGIN_API getName(String128 name) override
  {
    size_t i = 0;
    for (; i < mName.size() && i < 127; ++i) name[i] = static_cast<char16>(mName[i]);
    name[i] = 0;
    return kResultOk;
  }
  tresult PLUGIN_API createInstance(TUID, TUID, void** obj) override
  {
    *obj = nullptr;
    return kNotImplemented;
  }

  IFXVST3TEST_FUNKNOWN(IHostApplication)

private:
  std::string mName;
};

// UTF-16 text of a String128 as 8-bit text (the tests use ASCII only).
inline std::string Narrow(const char16* text)
{
  std::string s;
  for (; text && *text; ++text) s.push_back(static_cast<char>(*text));
  return s;
}

inline std::basic_string<char16> Wide(const char* text)
{
  std::basic_string<char16> s;
  for (; text && *text; ++text) s.push_back(static_cast<char16>(*text));
  return s;
}

}  // namespace ifxvst3test
