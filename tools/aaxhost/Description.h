#pragma once
// The test host's side of registration: a collection, effect and component descriptors and
// property maps that record everything a module describes, in the order it was described. A
// test can script a result code for any description call (by its name, e.g. "AddName") and make
// the collection give no descriptor.

#include <cstdint>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "platform/aax/AAX_ICollection.h"
#include "platform/aax/AAX_IComponentDescriptor.h"
#include "platform/aax/AAX_IEffectDescriptor.h"
#include "platform/aax/AAX_IPropertyMap.h"

namespace aaxhost {

// One field of a component's render context, as registered.
struct FieldRecord
{
  enum class Kind
  {
    MidiNode,
    PrivateData,
    AudioIn,
    AudioOut,
    BufferLength,
    Meters,
    AuxOutputStem
  };
  Kind kind = Kind::PrivateData;
  AAX_CFieldIndex field = 0;
  int32_t size = 0;                // private data: bytes
  int32_t options = 0;             // private data
  AAX_EMIDINodeType nodeType{};    // MIDI node
  std::string name;                // MIDI node, auxiliary stem
  uint32_t mask = 0;               // MIDI node
  uint32_t stemFormat = 0;         // auxiliary stem
  std::vector<uint32_t> meterIds;  // meters
};

struct ComponentRecord
{
  std::vector<FieldRecord> fields;                                         // in registration order
  std::vector<std::pair<AAX_CPropertyID, AAX_CPropertyValue>> properties;  // in order added
  AAX_CProcessProc processProc = nullptr;
  int32_t reserved[3] = {};  // the three further arguments of the process procedure

  // The value of a property (the last one added under that id); false when absent.
  bool property(AAX_CPropertyID id, AAX_CPropertyValue* value) const;
  // Channel counts of the input and output stems (properties 51 and 52); 0 when absent.
  int32_t inputChannels() const;
  int32_t outputChannels() const;
  // The field registered at that index, or null.
  const FieldRecord* field(AAX_CFieldIndex index) const;
};

struct EffectRecord
{
  std::string id;  // as added to the collection
  std::vector<std::string> names;
  std::vector<uint32_t> categories;
  std::vector<std::pair<AAX_CProcPtrID, AAX_CGenericProc>> procs;  // in registration order
  std::vector<ComponentRecord> components;                         // in order added

  // The procedure registered under that id, null when none.
  AAX_CGenericProc proc(AAX_CProcPtrID id) const;
  // The first component whose input and output stems have `channels` channels, or null.
  const ComponentRecord* componentFor(int32_t channels) const;
};

// What a module registered: the effects added to the collection and the package information.
struct Registration
{
  std::vector<EffectRecord> effects;
  std::vector<std::string> packageNames;
  std::vector<std::string> manufacturerNames;
  uint32_t packageVersion = 0;
  bool packageVersionSet = false;
  int32_t descriptorsMade = 0;  // effect descriptors the module asked for
};

class Collection final : public AAX_ICollection
{
public:
  Collection();
  ~Collection() override;

  // [set-up, not processing] Scripted answers: the result code for a call by name, and whether
  // NewDescriptor gives null.
  std::map<std::string, AAX_Result> scriptedResults;
  bool giveNoDescriptor = false;

  const Registration& registration() const { return registration_; }

  AAX_IEffectDescriptor* NewDescriptor() override;
  AAX_Result AddEffect(const char* effectId, AAX_IEffectDescriptor* descriptor) override;
  AAX_Result AddManufacturerName(const char* name) override;
  AAX_Result AddPackageName(const char* name) override;
  AAX_Result SetPackageVersion(uint32_t version) override;

  // The scripted result of a call (AAX_SUCCESS when none).
  AAX_Result resultOf(const char* call) const;

private:
  class EffectDescriptor;
  class ComponentDescriptor;
  class PropertyMap;

  Registration registration_;
  std::vector<std::unique_ptr<EffectDescriptor>> effects_;
  std::vector<std::unique_ptr<ComponentDescriptor>> components_;
  std::vector<std::unique_ptr<PropertyMap>> propertyMaps_;
};

// The registration as `aaxhost describe` prints it.
void printRegistration(const Registration& registration, std::ostream& out);
// A four-character code as 'Abcd' when printable, else as 0x hex.
std::string fourCharText(uint32_t code);

}  // namespace aaxhost
