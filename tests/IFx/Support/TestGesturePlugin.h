#pragma once

// A test plug-in for the editor's input tests: the core's TestBinding (which records what the
// base asks of the host) plus the host's side of edit gestures, checked as a strict host would:
// an end without a begin, a second begin while an edit is open, or a gesture left open is an
// error; with strictEdits, so is a reported value outside an edit of its parameter. It also
// records the host context menus it is asked to open and can pose as either plug-in format.

#include <initializer_list>
#include <set>
#include <string>
#include <vector>

#include "IFx/Core/IFxApiKind.h"
#include "TestBinding.h"

struct HostMenuCall
{
  int32_t paramIdx = -1;
  int32_t x = 0;
  int32_t y = 0;
};

class TestGesturePlugin : public TestBinding
{
public:
  explicit TestGesturePlugin(IFxApiKind api = kApiVST3) { mPlugApi = api; }

  // The plug-in format the instance reports (GetPluginApi).
  void SetApi(IFxApiKind api) { mPlugApi = api; }

  void BeginInformHostOfParamChange(int32_t paramIdx) override
  {
    if (!mOpen.insert(paramIdx).second)
      errors.push_back("begin while open: " + std::to_string(paramIdx));
    TestBinding::BeginInformHostOfParamChange(paramIdx);
  }
  void InformHostOfParamChange(int32_t paramIdx, double value) override
  {
    if (strictEdits && !IsOpen(paramIdx))
      errors.push_back("value outside an edit: " + std::to_string(paramIdx));
    TestBinding::InformHostOfParamChange(paramIdx, value);
  }
  void EndInformHostOfParamChange(int32_t paramIdx) override
  {
    if (mOpen.erase(paramIdx) == 0)
      errors.push_back("end without begin: " + std::to_string(paramIdx));
    TestBinding::EndInformHostOfParamChange(paramIdx);
  }
  void ShowHostParamMenu(int32_t paramIdx, int32_t x, int32_t y) override
  {
    hostMenus.push_back({paramIdx, x, y});
  }

  // Gestures still open.
  int32_t OpenGestures() const { return static_cast<int32_t>(mOpen.size()); }
  bool IsOpen(int32_t paramIdx) const { return mOpen.count(paramIdx) != 0; }

  // The recorded calls of one kind, as "what:index" texts in order, e.g. {"begin:3", "end:3"}.
  std::vector<std::string> Trace(std::initializer_list<const char*> kinds) const
  {
    std::vector<std::string> out;
    for (const BindingCall& c : calls)
      for (const char* k : kinds)
        if (c.what == k) out.push_back(c.what + ":" + std::to_string(c.index));
    return out;
  }

  void ClearCalls()
  {
    calls.clear();
    hostMenus.clear();
  }

  std::vector<HostMenuCall> hostMenus;
  std::vector<std::string> errors;  // host-protocol violations; tests expect none
  // Values reported outside an edit are errors too (the editor's own gestures are under test;
  // controls driven directly report without one).
  bool strictEdits = false;

private:
  std::set<int32_t> mOpen;
};
