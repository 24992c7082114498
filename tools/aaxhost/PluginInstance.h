#pragma once
// One instance of an effect's processing component, driven as an AAX host drives it: created
// through the effect's creation procedure 0, initialised with the host's controller (sample
// rate, the component's stems), automation and transport, its private data blocks handed to
// InitContextField, rendered through the component's native process procedure with a render
// context laid out by the component's fields; parameters, chunks and the editor (created through
// procedure 1 and attached to a view container).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/aax/AAX_IEffectGUI.h"
#include "platform/aax/AAX_IEffectParameters.h"
#include "tools/aaxhost/AutomationRecorder.h"
#include "tools/aaxhost/Controller.h"
#include "tools/aaxhost/Description.h"
#include "tools/aaxhost/Transport.h"
#include "tools/hostkit/CallLog.h"

namespace aaxhost {

class Module;
class ViewContainer;

class PluginInstance
{
public:
  // [main thread] The component of the module's first effect whose stems have `channels`
  // channels. Null with a message on failure.
  static std::unique_ptr<PluginInstance> create(const std::shared_ptr<Module>& module,
                                                int32_t channels, double sampleRate,
                                                std::string& error);
  // [main thread] Any effect and component (the records must outlive the instance); `keep`
  // holds the module the procedures live in.
  static std::unique_ptr<PluginInstance> create(const EffectRecord& effect,
                                                const ComponentRecord& component, double sampleRate,
                                                hostkit::CallLog& log, std::string& error,
                                                std::shared_ptr<Module> keep = nullptr);

  // Closes the editor, uninitialises and releases the editor container, then the instance (a
  // reference left over is a protocol violation).
  ~PluginInstance();
  PluginInstance(const PluginInstance&) = delete;
  PluginInstance& operator=(const PluginInstance&) = delete;

  AAX_IEffectParameters* effect() const { return effect_; }
  const ComponentRecord& component() const { return component_; }
  int32_t inputChannels() const { return component_.inputChannels(); }
  int32_t outputChannels() const { return component_.outputChannels(); }
  Controller& controller() { return controller_; }
  AutomationRecorder& automation() { return automation_; }
  Transport& transport() { return transport_; }
  MidiNode& midi() { return midi_; }

  // [audio thread] One block through the native process procedure: as many input and output
  // channel pointers as the component's stems have channels.
  void render(float* const* inputs, float* const* outputs, int32_t frames);
  // The render context's slots (one per field index) and a private data block, for tests that
  // look at or damage them.
  std::vector<void*>& contextSlots() { return slots_; }
  std::vector<uint8_t>* privateBlock(AAX_CFieldIndex field);

  // [UI thread] Parameters by identifier; the host's result code.
  AAX_Result setParameter(const std::string& id, double normalized);
  double parameterValue(const std::string& id) const;  // NaN for an unknown identifier
  int32_t changeCount() const;

  // [UI thread] The chunk of index 0: its bytes, restoring and comparing them.
  bool saveChunk(std::vector<uint8_t>& data, std::string& error);
  bool restoreChunk(const std::vector<uint8_t>& data, std::string& error);
  bool compareChunk(const std::vector<uint8_t>& data, bool& equal, std::string& error);
  AAX_CTypeID chunkId() const;

  // [UI thread] The editor: created and initialised on first use, attached to the container;
  // its view size; removed from the container.
  bool openEditor(ViewContainer& container, std::string& error);
  AAX_Point viewSize();
  void closeEditor();
  AAX_IEffectGUI* gui() const { return gui_; }

  // [UI thread] The two releases, in the order a host chooses (the destructor releases what is
  // left, the container first). Uninitialises and releases the editor container.
  void releaseGui();
  // Uninitialises and releases the instance (effect-parameters object); the references left,
  // which a living editor container may hold. Afterwards only the editor calls may be used.
  uint32_t releaseEffect();

private:
  PluginInstance(const EffectRecord& effect, const ComponentRecord& component, double sampleRate,
                 hostkit::CallLog& log);
  bool start(std::string& error);
  bool makeGui(std::string& error);

  std::shared_ptr<Module> module_;
  const EffectRecord& effectRecord_;
  const ComponentRecord& component_;
  hostkit::CallLog& log_;
  Controller controller_;
  AutomationRecorder automation_;
  Transport transport_;
  TransportNode transportNode_{transport_};
  MidiNode midi_;
  AAX_IEffectParameters* effect_ = nullptr;
  AAX_IEffectGUI* gui_ = nullptr;
  bool attached_ = false;
  int32_t frames_ = 0;
  std::vector<void*> slots_;
  std::vector<std::pair<AAX_CFieldIndex, std::vector<uint8_t>>> blocks_;
  std::vector<float> meters_;
};

}  // namespace aaxhost
