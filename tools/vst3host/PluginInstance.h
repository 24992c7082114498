#pragma once
// One plug-in instance driven the way a DAW drives it: create the component, find the edit
// controller (the same object for a single-component effect, else the class the component
// names), initialize both with a host context, give the controller a component handler, set
// bus arrangements, setupProcessing, setActive, setProcessing, process, getState/setState,
// terminate, release.
//
// The instance keeps the protocol state and refuses (as a recorded violation) any call the
// protocol does not allow in that state, so a test host that misbehaves fails its test.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivstcomponent.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"
#include "tools/hostkit/CallLog.h"
#include "tools/vst3host/ComponentHandler.h"
#include "tools/vst3host/HostApplication.h"
#include "tools/vst3host/Module.h"

namespace vst3host {

struct ParameterDesc
{
  Steinberg::Vst::ParamID id = 0;
  std::string title, shortTitle, units;
  std::int32_t stepCount = 0;
  double defaultNormalized = 0.0;
  std::int32_t unitId = 0;
  std::int32_t flags = 0;
};

class PluginInstance
{
public:
  enum class Stage
  {
    Initialized,
    SetUp,
    Active,
    Processing,
    Terminated
  };

  // [main thread] Creates and initializes the class with id cid. Null with error on failure.
  static std::unique_ptr<PluginInstance> create(std::shared_ptr<Module> module, const ClassId& cid,
                                                std::string& error);
  // Stops processing, deactivates, terminates and releases whatever is still live.
  ~PluginInstance();
  PluginInstance(const PluginInstance&) = delete;
  PluginInstance& operator=(const PluginInstance&) = delete;

  // [main thread] Set up. Each returns false with error (and records a violation when the
  // call is not allowed in the current stage).
  // Main input and output bus get this channel count (1 mono, 2 stereo); other buses keep
  // theirs. The main buses are activated.
  bool setMainChannels(std::int32_t channels, std::string& error);
  bool canProcessSampleSize(std::int32_t symbolicSampleSize);
  bool setupProcessing(double sampleRate, std::int32_t maxBlock, std::int32_t symbolicSampleSize,
                       std::string& error);
  bool setActive(bool active, std::string& error);
  bool setProcessing(bool processing, std::string& error);

  // [audio thread: the caller's processing loop] Checks the stage, sample size and block
  // size against the set-up, then calls process.
  Steinberg::tresult process(Steinberg::Vst::ProcessData& data);

  // [main thread] Component state (what the host saves for the instance). For a separate
  // controller, setState also hands the state to the controller (setComponentState).
  bool getState(std::vector<std::uint8_t>& out, std::string& error);
  bool setState(const std::vector<std::uint8_t>& in, std::string& error);

  // [main thread] Controller side.
  const std::vector<ParameterDesc>& parameters() const { return parameters_; }
  const ParameterDesc* findParameter(Steinberg::Vst::ParamID id) const;
  double getParamNormalized(Steinberg::Vst::ParamID id);
  bool setParamNormalized(Steinberg::Vst::ParamID id, double value);
  std::string paramText(Steinberg::Vst::ParamID id, double normalized);
  // The processor's IProcessContextRequirements flags, 0 when it does not answer it.
  std::uint32_t processContextRequirements();

  // [main thread] Terminates (stopping processing and deactivating first). Idempotent.
  void terminate();

  Stage stage() const { return stage_; }
  bool singleComponent() const { return single_; }
  std::int32_t channels() const { return channels_; }
  std::int32_t maxBlock() const { return setup_.maxSamplesPerBlock; }
  double sampleRate() const { return setup_.sampleRate; }
  std::int32_t sampleSize() const { return setup_.symbolicSampleSize; }
  // Channel counts of every audio bus as arranged (for building process buffers).
  std::vector<std::int32_t> busChannels(Steinberg::Vst::BusDirection dir);

  Steinberg::Vst::IComponent* component() const { return component_; }
  Steinberg::Vst::IAudioProcessor* processor() const { return processor_; }
  Steinberg::Vst::IEditController* controller() const { return controller_; }
  ComponentHandler& handler() { return handler_; }
  hostkit::CallLog& log() const { return module_->log(); }

private:
  explicit PluginInstance(std::shared_ptr<Module> module);
  bool init(const ClassId& cid, std::string& error);
  bool initController(std::string& error);
  void scanParameters();
  bool allowed(bool condition, const char* call, std::string& error);
  void release();

  std::shared_ptr<Module> module_;  // first member: outlives every interface pointer below
  HostApplication context_;
  ComponentHandler handler_;
  Steinberg::Vst::IComponent* component_ = nullptr;
  Steinberg::Vst::IAudioProcessor* processor_ = nullptr;
  Steinberg::Vst::IEditController* controller_ = nullptr;
  bool single_ = false;
  bool controllerInitialized_ = false;
  bool connected_ = false;
  Stage stage_ = Stage::Terminated;
  bool setUpOnce_ = false;
  std::int32_t channels_ = 0;
  Steinberg::Vst::ProcessSetup setup_{Steinberg::Vst::kRealtime, Steinberg::Vst::kSample32, 0, 0.0};
  std::vector<ParameterDesc> parameters_;
};

}  // namespace vst3host
