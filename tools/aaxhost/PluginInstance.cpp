/*
 * Takes one effect component through its life as a host would. start has the effect's creation
 * procedure make the object, initialises it with the host's services and lays out slots_, the
 * render context, once; render then refreshes only the audio pointers and the frame count before
 * it calls the process procedure. Parameter and chunk calls go straight to effect_, so they need a
 * successful start and must come before releaseEffect. The editor container is made on first need,
 * and teardown runs backwards: view, container, effect object.
 */
#include "tools/aaxhost/PluginInstance.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/aax/AAX_Errors.h"
#include "platform/aax/AAX_IParameter.h"
#include "tools/aaxhost/ChunkRecord.h"
#include "tools/aaxhost/Module.h"
#include "tools/aaxhost/ViewContainer.h"

namespace aaxhost {

PluginInstance::PluginInstance(const EffectRecord& effect, const ComponentRecord& component,
                               double sampleRate, hostkit::CallLog& log)
  : effectRecord_(effect), component_(component), log_(log),
    controller_(static_cast<float>(sampleRate), 0, 0), automation_(log)
{
  // One variable serves both lookups; when a stem format is not found, the controller keeps its
  // own value.
  AAX_CPropertyValue stem = 0;
  if (component.property(AAX_eProperty_InputStemFormat, &stem))
    controller_.inputStem = static_cast<uint32_t>(stem);
  if (component.property(AAX_eProperty_OutputStemFormat, &stem))
    controller_.outputStem = static_cast<uint32_t>(stem);
}

std::unique_ptr<PluginInstance> PluginInstance::create(const std::shared_ptr<Module>& module,
                                                       int32_t channels, double sampleRate,
                                                       std::string& error)
{
  // A null module, a module without effects and an effect without a matching component all end in
  // the same error.
  const EffectRecord* effect = module ? module->effect() : nullptr;
  const ComponentRecord* component = effect ? effect->componentFor(channels) : nullptr;
  if (!component)
  {
    error = "the effect has no component for " + std::to_string(channels) + " channel(s)";
    return nullptr;
  }
  // The module goes along as `keep`, so the code behind the procedures stays loaded as long as the
  // instance lives.
  return create(*effect, *component, sampleRate, module->log(), error, module);
}

std::unique_ptr<PluginInstance> PluginInstance::create(const EffectRecord& effect,
                                                       const ComponentRecord& component,
                                                       double sampleRate, hostkit::CallLog& log,
                                                       std::string& error,
                                                       std::shared_ptr<Module> keep)
{
  // The constructor is private, so std::make_unique cannot reach it. When start fails, the
  // unique_ptr runs the destructor, which releases whatever start had already made.
  std::unique_ptr<PluginInstance> instance(new PluginInstance(effect, component, sampleRate, log));
  instance->module_ = std::move(keep);
  if (!instance->start(error)) return nullptr;
  return instance;
}

bool PluginInstance::start(std::string& error)
{
  const auto create = reinterpret_cast<AAX_CCreateEffectParametersProc>(
      effectRecord_.proc(AAX_eProcPtrID_Create_EffectParameters));
  // Both procedures are checked before anything is created, so this failure leaves nothing to
  // release.
  if (!create || !component_.processProc)
  {
    error = "the effect has no effect-parameters creation procedure or no process procedure";
    return false;
  }
  log_.record("create effect parameters");
  effect_ = create();
  if (!effect_)
  {
    error = "the creation procedure made no object";
    return false;
  }
  log_.record("Initialize");
  // On failure effect_ stays set, and the destructor still uninitialises and releases it.
  const AAX_Result result = effect_->Initialize(&controller_, &automation_, &transport_);
  if (result != AAX_SUCCESS)
  {
    error = "Initialize failed with " + std::to_string(result);
    return false;
  }

  // The render context: one slot per field index up to the highest registered.
  AAX_CFieldIndex last = -1;
  // Starting from -1, a component without fields gets an empty table. Fields 0, 1 and 4 give last
  // = 4 and five slots, of which 2 and 3 stay null.
  for (const FieldRecord& f : component_.fields) last = std::max(last, f.field);
  slots_.assign(static_cast<size_t>(last + 1), nullptr);
  blocks_.reserve(component_.fields.size());
  for (const FieldRecord& f : component_.fields)
  {
    // Converted to size_t, -1 would become the largest index there is, far outside slots_.
    if (f.field < 0) continue;
    void*& slot = slots_[static_cast<size_t>(f.field)];
    switch (f.kind)
    {
      case FieldRecord::Kind::PrivateData:
        // The block starts zero-filled, and a negative size counts as 0 instead of turning into a
        // huge allocation. The slot points at the inner vector's own storage, which blocks_ keeps
        // alive.
        blocks_.emplace_back(f.field,
                             std::vector<uint8_t>(static_cast<size_t>(std::max(f.size, 0))));
        slot = blocks_.back().second.data();
        break;
      // The slot holds the address of frames_, so render changes the block length by writing the
      // member and leaves the slot alone.
      case FieldRecord::Kind::BufferLength: slot = &frames_; break;
      case FieldRecord::Kind::MidiNode:
        // The slot is a void*, so the node must be converted to the interface first: the address
        // stored has to be that of the AAX_IMIDINode part. The casts also give both branches one
        // type.
        slot = f.nodeType == AAX_eMIDINodeType_Transport
                   ? static_cast<AAX_IMIDINode*>(&transportNode_)
                   : static_cast<AAX_IMIDINode*>(&midi_);
        break;
      case FieldRecord::Kind::Meters:
        // One float per meter, starting at 0; render does not reset them between blocks.
        meters_.assign(f.meterIds.size(), 0.0f);
        slot = meters_.data();
        break;
      default: break;  // audio pointers are set per render call; no auxiliary stems here
    }
  }
  // Every private data block of the component, once, before the first render call. An instance
  // that refuses one cannot be rendered: the host does not use it.
  for (auto& block : blocks_)
  {
    log_.record("InitContextField " + std::to_string(block.first));
    // The address is the one already stored in the slot, so what the effect writes here is what
    // the process procedure finds.
    const AAX_Result result = effect_->InitContextField(block.first, block.second.data(),
                                                        static_cast<int32_t>(block.second.size()));
    if (result != AAX_SUCCESS)
    {
      error = "InitContextField " + std::to_string(block.first) + " failed with " +
              std::to_string(result);
      return false;
    }
  }
  return true;
}

PluginInstance::~PluginInstance()
{
  // The container was initialised with effect_, so it goes first. Each of the three calls does
  // nothing when its part is already gone, which lets a host release in its own order beforehand.
  closeEditor();
  releaseGui();
  releaseEffect();
}

void PluginInstance::releaseGui()
{
  if (!gui_) return;
  gui_->Uninitialize();
  const uint32_t left = gui_->Release();
  // The pointer is dropped even when references are left, so a later call cannot release a second
  // time.
  gui_ = nullptr;
  attached_ = false;
  if (left != 0) log_.violation("the editor container outlived its last release");
}

uint32_t PluginInstance::releaseEffect()
{
  if (!effect_) return 0;
  effect_->Uninitialize();
  const uint32_t left = effect_->Release();
  // Cleared before returning, so the destructor's own call after an explicit release finds nothing
  // and returns 0.
  effect_ = nullptr;
  // A living editor container may still hold the instance; otherwise this was the last release.
  if (left != 0 && !gui_) log_.violation("the instance outlived its last release");
  return left;
}

// Null when the component has no private data field of that index. Callers may change the bytes
// but not resize the vector: a reallocation would leave the slot pointing at freed memory.
std::vector<uint8_t>* PluginInstance::privateBlock(AAX_CFieldIndex field)
{
  for (auto& block : blocks_)
    if (block.first == field) return &block.second;
  return nullptr;
}

void PluginInstance::render(float* const* inputs, float* const* outputs, int32_t frames)
{
  // Must be set before the process call, which reads the length through its slot.
  frames_ = frames;
  // The tables belong to the caller and are stored, not copied, so they must stay valid until the
  // process procedure returns.
  for (const FieldRecord& f : component_.fields)
  {
    if (f.kind == FieldRecord::Kind::AudioIn)
      slots_[static_cast<size_t>(f.field)] = const_cast<float**>(inputs);
    if (f.kind == FieldRecord::Kind::AudioOut)
      slots_[static_cast<size_t>(f.field)] = const_cast<float**>(outputs);
  }
  // The procedure takes a range of context pointers, first and one past the last; a single
  // instance is a range of one.
  void* context = slots_.data();
  component_.processProc(&context, &context + 1);
}

AAX_Result PluginInstance::setParameter(const std::string& id, double normalized)
{
  // Nothing is looked up or clamped here: the effect gets any identifier and value as given, and
  // its result comes back unchanged.
  return effect_->SetParameterFromHost(id.c_str(), normalized);
}

double PluginInstance::parameterValue(const std::string& id) const
{
  const AAX_IParameter* p = effect_->ParameterWithIdentifier(id.c_str());
  // NaN compares unequal even to itself, so callers have to test for it with std::isnan.
  return p ? p->GetNormalizedValue() : std::numeric_limits<double>::quiet_NaN();
}

int32_t PluginInstance::changeCount() const
{
  // -1 is what the caller sees if the effect writes no count.
  int32_t changes = -1;
  effect_->GetNumberOfChanges(&changes);
  return changes;
}

AAX_CTypeID PluginInstance::chunkId() const
{
  AAX_CTypeID id = 0;
  effect_->ChunkIdentifierAt(0, &id);
  return id;
}

bool PluginInstance::saveChunk(std::vector<uint8_t>& data, std::string& error)
{
  const AAX_CTypeID id = chunkId();
  int32_t size = 0;
  // The size comes first because the record has to be allocated before the effect can fill it.
  AAX_Result result = effect_->ChunkSize(id, &size);
  if (result != AAX_SUCCESS || size < 0)
  {
    error = "ChunkSize failed with " + std::to_string(result);
    return false;
  }
  ChunkRecord record(id, size);
  result = effect_->FillChunk(id, record.get());
  if (result != AAX_SUCCESS)
  {
    error = "FillChunk failed with " + std::to_string(result);
    return false;
  }
  // A differing size is only logged as a violation; the save still succeeds and hands out the
  // record's bytes.
  if (record.get()->fSize != size)
    log_.violation("FillChunk wrote another size than ChunkSize gave");
  data = record.data();
  return true;
}

bool PluginInstance::restoreChunk(const std::vector<uint8_t>& data, std::string& error)
{
  // The record is built with the identifier the effect reports now, the same one ApplyChunk is
  // called with.
  ChunkRecord record(chunkId(), data);
  const AAX_Result result = effect_->ApplyChunk(chunkId(), record.get());
  if (result != AAX_SUCCESS)
  {
    error = "ApplyChunk failed with " + std::to_string(result);
    return false;
  }
  return true;
}

bool PluginInstance::compareChunk(const std::vector<uint8_t>& data, bool& equal, std::string& error)
{
  ChunkRecord record(chunkId(), data);
  // The return value tells only whether the comparison ran; its outcome is in `equal`.
  const AAX_Result result = effect_->CompareChunk(record.get(), &equal);
  if (result != AAX_SUCCESS)
  {
    error = "CompareChunk failed with " + std::to_string(result);
    return false;
  }
  return true;
}

bool PluginInstance::makeGui(std::string& error)
{
  if (gui_) return true;
  const auto create = reinterpret_cast<AAX_CCreateEffectGUIProc>(
      effectRecord_.proc(AAX_eProcPtrID_Create_EffectGUI));
  if (!create)
  {
    error = "the effect has no editor creation procedure";
    return false;
  }
  log_.record("create editor container");
  gui_ = create();
  if (!gui_)
  {
    error = "the editor creation procedure made no object";
    return false;
  }
  const AAX_Result result = gui_->Initialize(&controller_, effect_, &transport_);
  if (result != AAX_SUCCESS)
  {
    error = "the editor container's Initialize failed with " + std::to_string(result);
    return false;
  }
  return true;
}

bool PluginInstance::openEditor(ViewContainer& container, std::string& error)
{
  if (!makeGui(error)) return false;
  log_.record("SetViewContainer");
  const AAX_Result result = gui_->SetViewContainer(&container);
  if (result != AAX_SUCCESS)
  {
    error = "SetViewContainer failed with " + std::to_string(result);
    return false;
  }
  // Set only after success, so closeEditor never detaches a view that was not attached.
  attached_ = true;
  return true;
}

AAX_Point PluginInstance::viewSize()
{
  AAX_Point size;
  std::string ignored;
  // Asking for the size may create the container, but attaches nothing. If that fails, the
  // default-constructed size is returned and the message is dropped.
  if (makeGui(ignored)) gui_->ViewSize(&size);
  return size;
}

void PluginInstance::closeEditor()
{
  // Only the view is detached; the container stays and serves the next openEditor.
  if (!gui_ || !attached_) return;
  log_.record("SetViewContainer(null)");
  gui_->SetViewContainer(nullptr);
  attached_ = false;
}

}  // namespace aaxhost
