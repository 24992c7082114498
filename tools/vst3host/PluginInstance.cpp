/*
 * Takes one VST 3 plug-in object from creation to release, recording the protocol calls it makes.
 * create runs init, which finds the controller through initController and reads its parameters;
 * after that stage_ gates the calls, moving forward through set-up, activation and processing and
 * back again on the way down. Parameter writes made here reach the controller alone, while the
 * processor gets its values through the data passed to process. The flags single_,
 * controllerInitialized_ and connected_ remember which creation steps took place, so terminate can
 * undo a creation that stopped half way. Plug-in answers that break the protocol are logged as
 * violations, in several places without failing the call.
 */
#include "tools/vst3host/PluginInstance.h"

#include <bitset>
#include <cmath>
#include <set>

#include "pluginterfaces/vst/ivstmessage.h"
#include "pluginterfaces/vst/vstspeaker.h"
#include "tools/vst3host/MemoryStream.h"
#include "tools/vst3host/Text.h"

namespace vst3host {

using namespace Steinberg;

namespace {

// A successful queryInterface adds a reference, so a non-null result belongs to the caller, who
// gives it back with releaseRef or release.
template <typename Interface>
Interface* query(FUnknown* object)
{
  if (object == nullptr) return nullptr;
  void* obj = nullptr;
  if (object->queryInterface(Interface::iid, &obj) != kResultOk) return nullptr;
  return static_cast<Interface*>(obj);
}

// Clearing the caller's pointer makes a second release of the same variable do nothing.
template <typename Interface>
void releaseRef(Interface*& p)
{
  if (p != nullptr) p->release();
  p = nullptr;
}

const char* stageName(PluginInstance::Stage s)
{
  switch (s)
  {
    case PluginInstance::Stage::Initialized: return "initialized";
    case PluginInstance::Stage::SetUp: return "set up";
    case PluginInstance::Stage::Active: return "active";
    case PluginInstance::Stage::Processing: return "processing";
    case PluginInstance::Stage::Terminated: return "terminated";
  }
  return "?";
}

// A speaker arrangement is a bit mask with one bit for each speaker, so counting the set bits
// gives the channels: kStereo has two bits set and gives 2, kMono has one and gives 1, an empty
// arrangement gives 0.
std::int32_t channelCount(Vst::SpeakerArrangement arr)
{
  return static_cast<std::int32_t>(std::bitset<64>(arr).count());
}

}  // namespace

// The parameter is empty after the move, so the log is taken from module_, which is ready by then
// because members are initialized in declaration order and module_ is declared first.
PluginInstance::PluginInstance(std::shared_ptr<Module> module)
  : module_(std::move(module)), context_(module_->log()), handler_(module_->log())
{
}

std::unique_ptr<PluginInstance> PluginInstance::create(std::shared_ptr<Module> module,
                                                       const ClassId& cid, std::string& error)
{
  if (module == nullptr || module->factory() == nullptr)
  {
    error = "no module loaded";
    return nullptr;
  }
  // The constructor is private, which rules out std::make_unique here.
  std::unique_ptr<PluginInstance> instance(new PluginInstance(std::move(module)));
  if (!instance->init(cid, error)) return nullptr;  // the destructor cleans up
  return instance;
}

// The order matters for cleaning up: each step sets its member or flag once it has succeeded, and
// the destructor reads those to decide what to terminate and release. A false return therefore
// needs no unwinding by the caller.
bool PluginInstance::init(const ClassId& cid, std::string& error)
{
  void* obj = nullptr;
  log().record("factory.createInstance(component)");
  if (module_->factory()->createInstance(cid.data(), Vst::IComponent::iid, &obj) != kResultOk ||
      obj == nullptr)
  {
    error = "the factory cannot create class " + idBytesHex(cid.data()) + " as IComponent";
    return false;
  }
  component_ = static_cast<Vst::IComponent*>(obj);
  log().record("component.initialize");
  if (component_->initialize(&context_) != kResultOk)
  {
    error = "component initialize failed";
    // stage_ is still Terminated here, so the destructor will not call terminate on a component
    // that never initialized; dropping the reference is all that is left to do.
    releaseRef(component_);
    return false;
  }
  // From here on a failure must also terminate the component, and leaving the Terminated stage is
  // what makes terminate do so.
  stage_ = Stage::Initialized;
  processor_ = query<Vst::IAudioProcessor>(component_);
  if (processor_ == nullptr)
  {
    error = "the component is not an IAudioProcessor";
    return false;
  }
  if (!initController(error)) return false;
  log().record("controller.setComponentHandler");
  // A refusal is recorded but does not stop creation, so the instance stays usable for the checks
  // that follow.
  if (controller_->setComponentHandler(&handler_) != kResultOk)
    log().violation("setComponentHandler refused the host's handler");
  scanParameters();
  return true;
}

bool PluginInstance::initController(std::string& error)
{
  // Single component: the component itself answers IEditController.
  controller_ = query<Vst::IEditController>(component_);
  if (controller_ != nullptr)
  {
    // controller_ now holds a second reference to the component's own object.
    // controllerInitialized_ stays false, because that object has already been initialized and
    // must be terminated once, through component_.
    single_ = true;
    return true;
  }
  TUID controllerCid{};
  log().record("component.getControllerClassId");
  if (component_->getControllerClassId(controllerCid) != kResultOk)
  {
    error = "the component has no edit controller";
    return false;
  }
  void* obj = nullptr;
  log().record("factory.createInstance(controller)");
  if (module_->factory()->createInstance(controllerCid, Vst::IEditController::iid, &obj) !=
          kResultOk ||
      obj == nullptr)
  {
    error = "the factory cannot create the edit controller " + idBytesHex(controllerCid);
    return false;
  }
  controller_ = static_cast<Vst::IEditController*>(obj);
  log().record("controller.initialize");
  if (controller_->initialize(&context_) != kResultOk)
  {
    error = "controller initialize failed";
    return false;
  }
  // Set after initialize has succeeded, so a controller that failed it is released without being
  // terminated.
  controllerInitialized_ = true;
  // Separate component and controller talk through their connection points.
  auto* cpComponent = query<Vst::IConnectionPoint>(component_);
  auto* cpController = query<Vst::IConnectionPoint>(controller_);
  // Both sides must offer a connection point, since each is handed the other's. With one missing,
  // connected_ stays false and terminate skips the disconnect.
  if (cpComponent != nullptr && cpController != nullptr)
  {
    log().record("connect");
    cpComponent->connect(cpController);
    cpController->connect(cpComponent);
    connected_ = true;
  }
  // These references were needed for the calls alone; terminate queries the connection points
  // afresh.
  releaseRef(cpComponent);
  releaseRef(cpController);
  // The controller starts from the component's state, as after loading a project.
  MemoryStream stream;
  log().record("component.getState");
  // Failing here is not an error: a component without a readable state leaves the controller at
  // its own defaults.
  if (component_->getState(&stream) == kResultOk)
  {
    // Writing left the stream position at the end, so without the rewind the controller would find
    // nothing to read.
    stream.rewind();
    log().record("controller.setComponentState");
    controller_->setComponentState(&stream);
  }
  return true;
}

// Builds the parameter list in the controller's index order and gives the handler the ids it
// should recognize. A failing index is logged and skipped, so a position in parameters_ may differ
// from the plug-in's index.
void PluginInstance::scanParameters()
{
  parameters_.clear();
  const int32 count = controller_->getParameterCount();
  std::set<Vst::ParamID> seen;
  std::vector<Vst::ParamID> ids;
  for (int32 i = 0; i < count; ++i)
  {
    Vst::ParameterInfo info{};
    if (controller_->getParameterInfo(i, info) != kResultOk)
    {
      log().violation("getParameterInfo(" + std::to_string(i) + ") failed below getParameterCount");
      continue;
    }
    // A repeated id is logged but still listed; findParameter then returns the first entry with
    // that id.
    if (!seen.insert(info.id).second)
      log().violation("parameter id " + std::to_string(info.id) + " reported twice");
    ParameterDesc d;
    d.id = info.id;
    d.title = toUtf8(info.title, 128);
    d.shortTitle = toUtf8(info.shortTitle, 128);
    d.units = toUtf8(info.units, 128);
    d.stepCount = info.stepCount;
    d.defaultNormalized = info.defaultNormalizedValue;
    d.unitId = info.unitId;
    d.flags = info.flags;
    parameters_.push_back(std::move(d));
    ids.push_back(info.id);
  }
  handler_.setKnownParameters(std::move(ids));
}

// The gate in front of stage-bound calls. A refusal fills error and logs the same text:
// setActive(true) on an active instance gives "setActive(true) is not allowed while the plug-in is
// active". The plug-in itself is not called.
bool PluginInstance::allowed(bool condition, const char* call, std::string& error)
{
  if (condition) return true;
  error = std::string(call) + " is not allowed while the plug-in is " + stageName(stage_);
  log().violation(error);
  return false;
}

// setBusArrangements takes the arrangements of all audio buses at once, so the current ones are
// collected first and just bus 0 of each direction is replaced. For a stereo effect with a mono
// side-chain, asking for 1 channel sends mono, mono as inputs and mono as output. channels_
// changes after every check has passed.
bool PluginInstance::setMainChannels(std::int32_t channels, std::string& error)
{
  if (!allowed(stage_ == Stage::Initialized || stage_ == Stage::SetUp, "setBusArrangements", error))
    return false;
  Vst::SpeakerArrangement wanted = 0;
  if (channels == 1)
  {
    wanted = Vst::SpeakerArr::kMono;
  }
  else if (channels == 2)
  {
    wanted = Vst::SpeakerArr::kStereo;
  }
  else
  {
    error =
        "only mono and stereo audio are supported, not " + std::to_string(channels) + " channels";
    return false;
  }
  // Indexed by bus direction, where kInput is 0 and kOutput is 1.
  std::vector<Vst::SpeakerArrangement> arr[2];
  for (Vst::BusDirection dir : {Vst::kInput, Vst::kOutput})
  {
    const int32 n = component_->getBusCount(Vst::kAudio, dir);
    for (int32 i = 0; i < n; ++i)
    {
      Vst::SpeakerArrangement a = 0;
      processor_->getBusArrangement(dir, i, a);
      arr[dir].push_back(i == 0 ? wanted : a);
    }
  }
  // An output is required but an input is not: an instrument without audio inputs passes with an
  // empty input list.
  if (arr[Vst::kOutput].empty())
  {
    error = "the plug-in has no audio output bus";
    return false;
  }
  log().record("processor.setBusArrangements");
  if (processor_->setBusArrangements(
          arr[Vst::kInput].data(), static_cast<int32>(arr[Vst::kInput].size()),
          arr[Vst::kOutput].data(), static_cast<int32>(arr[Vst::kOutput].size())) != kResultOk)
  {
    error = "the plug-in refuses " + std::to_string(channels) + "-channel audio";
    return false;
  }
  for (Vst::BusDirection dir : {Vst::kInput, Vst::kOutput})
  {
    if (arr[dir].empty()) continue;
    Vst::SpeakerArrangement now = 0;
    // The plug-in's answer is read back, because buffers are later sized from what it reports and
    // a silent mismatch would give it the wrong number of channels.
    if (processor_->getBusArrangement(dir, 0, now) != kResultOk || now != wanted)
    {
      error = "the plug-in accepted the arrangement but reports another one";
      log().violation(error);
      return false;
    }
    log().record("component.activateBus");
    component_->activateBus(Vst::kAudio, dir, 0, true);
  }
  channels_ = channels;
  return true;
}

std::vector<std::int32_t> PluginInstance::busChannels(Vst::BusDirection dir)
{
  std::vector<std::int32_t> out;
  const int32 n = component_->getBusCount(Vst::kAudio, dir);
  for (int32 i = 0; i < n; ++i)
  {
    Vst::SpeakerArrangement a = 0;
    processor_->getBusArrangement(dir, i, a);
    out.push_back(channelCount(a));
  }
  return out;
}

// kResultTrue has the same value as kResultOk, so any other result, including kNotImplemented,
// counts as no.
bool PluginInstance::canProcessSampleSize(std::int32_t size)
{
  log().record("processor.canProcessSampleSize");
  return processor_->canProcessSampleSize(size) == kResultTrue;
}

bool PluginInstance::setupProcessing(double sampleRate, std::int32_t maxBlock, std::int32_t size,
                                     std::string& error)
{
  if (!allowed(stage_ == Stage::Initialized || stage_ == Stage::SetUp, "setupProcessing", error))
    return false;
  // Written as !(sampleRate > 0.0) so that NaN, for which every comparison is false, is refused
  // together with zero and negative rates; isfinite then catches infinity.
  if (!(sampleRate > 0.0) || !std::isfinite(sampleRate) || maxBlock <= 0)
  {
    error = "invalid processing set-up";
    return false;
  }
  Vst::ProcessSetup setup{Vst::kRealtime, size, maxBlock, sampleRate};
  log().record("processor.setupProcessing");
  if (processor_->setupProcessing(setup) != kResultOk)
  {
    error = "setupProcessing failed";
    return false;
  }
  // Stored after the plug-in has accepted it, since process compares each block with these values.
  // Setting up again from SetUp replaces them.
  setup_ = setup;
  stage_ = Stage::SetUp;
  return true;
}

bool PluginInstance::setActive(bool active, std::string& error)
{
  if (!allowed(active ? stage_ == Stage::SetUp : stage_ == Stage::Active,
               active ? "setActive(true)" : "setActive(false)", error))
    return false;
  log().record(active ? "component.setActive(1)" : "component.setActive(0)");
  // A failure counts when switching on. When switching off, the stage goes back to SetUp whatever
  // the answer, so that terminate can carry on.
  if (component_->setActive(active) != kResultOk && active)
  {
    error = "setActive(true) failed";
    return false;
  }
  stage_ = active ? Stage::Active : Stage::SetUp;
  return true;
}

bool PluginInstance::setProcessing(bool processing, std::string& error)
{
  if (!allowed(processing ? stage_ == Stage::Active : stage_ == Stage::Processing,
               processing ? "setProcessing(true)" : "setProcessing(false)", error))
    return false;
  log().record(processing ? "processor.setProcessing(1)" : "processor.setProcessing(0)");
  const tresult r = processor_->setProcessing(processing);
  // kNotImplemented is an accepted answer: the call is only a hint for some plug-ins.
  if (processing && r != kResultOk && r != kNotImplemented)
  {
    error = "setProcessing(true) failed";
    return false;
  }
  stage_ = processing ? Stage::Processing : Stage::Active;
  return true;
}

// Refused blocks return kResultFalse without reaching the plug-in. Blocks shorter than the maximum
// are fine, and so is a block of 0 samples, which carries parameter changes without audio.
tresult PluginInstance::process(Vst::ProcessData& data)
{
  std::string error;
  if (!allowed(stage_ == Stage::Processing, "process", error)) return kResultFalse;
  if (data.symbolicSampleSize != setup_.symbolicSampleSize ||
      data.processMode != setup_.processMode)
  {
    log().violation("process with a sample size or mode other than set up");
    return kResultFalse;
  }
  if (data.numSamples < 0 || data.numSamples > setup_.maxSamplesPerBlock)
  {
    log().violation("process with " + std::to_string(data.numSamples) +
                    " samples, set up for at most " + std::to_string(setup_.maxSamplesPerBlock));
    return kResultFalse;
  }
  log().record("processor.process");
  const tresult r = processor_->process(data);
  if (r != kResultOk) log().violation("process returned " + std::to_string(r));
  return r;
}

bool PluginInstance::getState(std::vector<std::uint8_t>& out, std::string& error)
{
  if (!allowed(stage_ != Stage::Terminated, "getState", error)) return false;
  MemoryStream stream;
  log().record("component.getState");
  const tresult r = component_->getState(&stream);
  // The stream lives on this stack frame, so a reference the plug-in still holds would dangle
  // after the return; the count is checked while the stream exists.
  if (stream.outstandingReferences() != 0)
    log().violation("getState kept a reference to the stream");
  if (r != kResultOk)
  {
    error = "getState failed";
    return false;
  }
  // Filled on success alone, so a failed call leaves the caller's bytes as they were.
  out = stream.bytes();
  return true;
}

bool PluginInstance::setState(const std::vector<std::uint8_t>& in, std::string& error)
{
  if (!allowed(stage_ != Stage::Terminated, "setState", error)) return false;
  MemoryStream stream(in);
  log().record("component.setState");
  const tresult r = component_->setState(&stream);
  if (r != kResultOk)
  {
    error = "setState refused the state";
    return false;
  }
  // A single component already took the state as the component. A separate controller reads the
  // same bytes from the start, hence the rewind after the component has moved the position.
  if (!single_)
  {
    stream.rewind();
    log().record("controller.setComponentState");
    if (controller_->setComponentState(&stream) != kResultOk)
    {
      error = "setComponentState refused the state";
      return false;
    }
  }
  if (stream.outstandingReferences() != 0)
    log().violation("setState kept a reference to the stream");
  return true;
}

const ParameterDesc* PluginInstance::findParameter(Vst::ParamID id) const
{
  for (const auto& p : parameters_)
    if (p.id == id) return &p;
  return nullptr;
}

double PluginInstance::getParamNormalized(Vst::ParamID id)
{
  return controller_ != nullptr ? controller_->getParamNormalized(id) : 0.0;
}

// Updates what the controller shows; the sound changes once the same value arrives in the input
// parameter changes of a process call.
bool PluginInstance::setParamNormalized(Vst::ParamID id, double value)
{
  log().record("controller.setParamNormalized");
  return controller_ != nullptr && controller_->setParamNormalized(id, value) == kResultOk;
}

// Returns an empty string when the controller cannot format the value.
std::string PluginInstance::paramText(Vst::ParamID id, double normalized)
{
  Vst::String128 text{};
  if (controller_ == nullptr ||
      controller_->getParamStringByValue(id, normalized, text) != kResultOk)
    return std::string();
  return toUtf8(text, 128);
}

std::uint32_t PluginInstance::processContextRequirements()
{
  auto* req = query<Vst::IProcessContextRequirements>(processor_);
  if (req == nullptr) return 0;
  log().record("processor.getProcessContextRequirements");
  const std::uint32_t flags = req->getProcessContextRequirements();
  req->release();
  return flags;
}

// Undoes creation in reverse: processing and activation first, then the handler, the connection,
// the controller and last the component. Clearing the flags and setting the stage keeps a second
// call from terminating anything twice.
void PluginInstance::terminate()
{
  std::string ignored;
  if (stage_ == Stage::Processing) setProcessing(false, ignored);
  if (stage_ == Stage::Active) setActive(false, ignored);
  if (controller_ != nullptr)
  {
    log().record("controller.setComponentHandler(null)");
    controller_->setComponentHandler(nullptr);
  }
  // Disconnecting comes before either terminate, so neither side is left holding a peer that has
  // already shut down.
  if (connected_)
  {
    auto* cpComponent = query<Vst::IConnectionPoint>(component_);
    auto* cpController = query<Vst::IConnectionPoint>(controller_);
    if (cpComponent != nullptr && cpController != nullptr)
    {
      log().record("disconnect");
      cpComponent->disconnect(cpController);
      cpController->disconnect(cpComponent);
    }
    releaseRef(cpComponent);
    releaseRef(cpController);
    connected_ = false;
  }
  if (controllerInitialized_)
  {
    log().record("controller.terminate");
    controller_->terminate();
    controllerInitialized_ = false;
  }
  // For a single component this one call ends both roles.
  if (stage_ != Stage::Terminated && component_ != nullptr)
  {
    log().record("component.terminate");
    if (component_->terminate() != kResultOk) log().violation("component terminate failed");
  }
  stage_ = Stage::Terminated;
  handler_.checkNoOpenEdits();
}

// Runs after terminate. The counts are read once the plug-in's own interfaces have been given
// back, because an object may hold the host context or handler until its last release; a count
// above zero then means a reference was kept.
void PluginInstance::release()
{
  releaseRef(controller_);
  releaseRef(processor_);
  if (component_ != nullptr) log().record("component.release");
  releaseRef(component_);
  if (context_.outstandingReferences() != 0)
    log().violation("the plug-in kept " + std::to_string(context_.outstandingReferences()) +
                    " reference(s) to the host context");
  if (handler_.outstandingReferences() != 0)
    log().violation("the plug-in kept " + std::to_string(handler_.outstandingReferences()) +
                    " reference(s) to the component handler");
}

PluginInstance::~PluginInstance()
{
  // Members are destroyed after this body, so the host context, the handler and the module still
  // exist while the plug-in lets go of them.
  terminate();
  release();
}

}  // namespace vst3host
