/*
 * Records what a module describes while it registers, and prints the result. The collection owns
 * the effect descriptors, component descriptors and property maps it and they hand out, until it
 * is destroyed. Records move upwards by copy: a map into its component on AddProcessProc_Native, a
 * component into its effect on AddComponent, an effect into the registration on AddEffect. Each
 * child must therefore be complete before it is added, as later calls on it do not reach the copy.
 */
#include "tools/aaxhost/Description.h"

#include <cctype>
#include <cstdio>

#include "platform/aax/AAX_Errors.h"

namespace aaxhost {

namespace {

// The low 16 bits of a stem format are taken as its channel count: 0x50002 & 0xFFFF gives 2.
constexpr uint32_t kStemChannelMask = 0xFFFF;

// A std::string must not be built from a null pointer, so null is recorded as an empty text.
std::string text(const char* s) { return s ? s : ""; }

std::string hex(uint32_t v)
{
  // Room enough: "0x", at most eight digits and the terminator take 11 bytes.
  char buf[16];
  std::snprintf(buf, sizeof buf, "0x%X", v);
  return buf;
}

const char* kindName(FieldRecord::Kind kind)
{
  switch (kind)
  {
    case FieldRecord::Kind::MidiNode: return "MIDI node";
    case FieldRecord::Kind::PrivateData: return "private data";
    case FieldRecord::Kind::AudioIn: return "audio in";
    case FieldRecord::Kind::AudioOut: return "audio out";
    case FieldRecord::Kind::BufferLength: return "buffer length";
    case FieldRecord::Kind::Meters: return "meters";
    case FieldRecord::Kind::AuxOutputStem: return "aux output stem";
  }
  return "?";
}

}  // namespace

// Reads the most significant byte first: 0x41626364 becomes 'Abcd'. A single unprintable byte
// turns the whole code into hex, so 0x41620001 is printed as 0x41620001.
std::string fourCharText(uint32_t code)
{
  std::string s;
  for (int shift = 24; shift >= 0; shift -= 8)
  {
    // Kept unsigned because std::isprint is undefined for negative values other than EOF.
    const auto c = static_cast<unsigned char>((code >> shift) & 0xFF);
    if (!std::isprint(c)) return hex(code);
    s += static_cast<char>(c);
  }
  return "'" + s + "'";
}

// --- Records -----------------------------------------------------------------------------------

bool ComponentRecord::property(AAX_CPropertyID id, AAX_CPropertyValue* value) const
{
  bool found = false;
  for (const auto& p : properties)
  {
    // The scan runs on after a match, so a later entry overwrites an earlier one: 1 and then 2
    // under the same id gives 2.
    if (p.first != id) continue;
    // A null value pointer turns the call into a plain test for presence.
    if (value) *value = p.second;
    found = true;
  }
  return found;
}

// A result of 0 can also come from a format that is present but has its low 16 bits clear.
int32_t ComponentRecord::inputChannels() const
{
  AAX_CPropertyValue v = 0;
  return property(AAX_eProperty_InputStemFormat, &v)
             ? static_cast<int32_t>(static_cast<uint32_t>(v) & kStemChannelMask)
             : 0;
}

int32_t ComponentRecord::outputChannels() const
{
  AAX_CPropertyValue v = 0;
  return property(AAX_eProperty_OutputStemFormat, &v)
             ? static_cast<int32_t>(static_cast<uint32_t>(v) & kStemChannelMask)
             : 0;
}

// With a duplicate index the first field wins, unlike property(). The pointer leads into the
// vector and is lost when fields are added.
const FieldRecord* ComponentRecord::field(AAX_CFieldIndex index) const
{
  for (const auto& f : fields)
    if (f.field == index) return &f;
  return nullptr;
}

// The first entry under an id wins. A procedure registered as null cannot be told from one that
// was not registered.
AAX_CGenericProc EffectRecord::proc(AAX_CProcPtrID id) const
{
  for (const auto& p : procs)
    if (p.first == id) return p.second;
  return nullptr;
}

// Both sides must match: a component with 1 input and 2 output channels is found neither for 1 nor
// for 2.
const ComponentRecord* EffectRecord::componentFor(int32_t channels) const
{
  for (const auto& c : components)
    if (c.inputChannels() == channels && c.outputChannels() == channels) return &c;
  return nullptr;
}

// --- Descriptors -------------------------------------------------------------------------------

class Collection::PropertyMap final : public AAX_IPropertyMap
{
public:
  explicit PropertyMap(const Collection& owner) : owner_(owner) {}
  AAX_Result AddProperty(AAX_CPropertyID id, AAX_CPropertyValue value) override
  {
    // Recorded before the scripted result is looked up, so the entry is kept even when the module
    // is answered with an error. The other recording calls work the same way.
    properties.emplace_back(id, value);
    return owner_.resultOf("AddProperty");
  }
  std::vector<std::pair<AAX_CPropertyID, AAX_CPropertyValue>> properties;

private:
  const Collection& owner_;
};

class Collection::ComponentDescriptor final : public AAX_IComponentDescriptor
{
public:
  explicit ComponentDescriptor(Collection& owner) : owner_(owner) {}

  AAX_Result AddMIDINode(AAX_CFieldIndex field, AAX_EMIDINodeType type, const char* name,
                         uint32_t channelMask) override
  {
    FieldRecord f;
    f.kind = FieldRecord::Kind::MidiNode;
    f.field = field;
    f.nodeType = type;
    f.name = text(name);
    f.mask = channelMask;
    return add(f, "AddMIDINode");
  }
  AAX_Result AddPrivateData(AAX_CFieldIndex field, int32_t sizeBytes, int32_t options) override
  {
    FieldRecord f;
    f.kind = FieldRecord::Kind::PrivateData;
    f.field = field;
    f.size = sizeBytes;
    f.options = options;
    return add(f, "AddPrivateData");
  }
  AAX_Result AddAudioIn(AAX_CFieldIndex field) override
  {
    return add(plain(FieldRecord::Kind::AudioIn, field), "AddAudioIn");
  }
  AAX_Result AddAudioOut(AAX_CFieldIndex field) override
  {
    return add(plain(FieldRecord::Kind::AudioOut, field), "AddAudioOut");
  }
  AAX_Result AddAudioBufferLength(AAX_CFieldIndex field) override
  {
    return add(plain(FieldRecord::Kind::BufferLength, field), "AddAudioBufferLength");
  }
  AAX_Result AddMeters(AAX_CFieldIndex field, const uint32_t* meterIds, int32_t meterCount) override
  {
    FieldRecord f = plain(FieldRecord::Kind::Meters, field);
    // A null array records the field without meters, whatever the count says; a negative count
    // adds none either.
    if (meterIds)
      for (int32_t i = 0; i < meterCount; ++i) f.meterIds.push_back(meterIds[i]);
    return add(f, "AddMeters");
  }
  AAX_Result AddAuxOutputStem(AAX_CFieldIndex field, uint32_t stemFormat, const char* name) override
  {
    FieldRecord f = plain(FieldRecord::Kind::AuxOutputStem, field);
    f.stemFormat = stemFormat;
    f.name = text(name);
    return add(f, "AddAuxOutputStem");
  }
  AAX_IPropertyMap* NewPropertyMap() override
  {
    // Held by pointer, so the address given to the module stays valid when the vector grows. The
    // list belongs to the collection, so a map may be used with a component other than the one
    // that made it.
    owner_.propertyMaps_.push_back(std::make_unique<PropertyMap>(owner_));
    return owner_.propertyMaps_.back().get();
  }
  AAX_Result AddProcessProc_Native(AAX_CProcessProc proc, AAX_IPropertyMap* properties,
                                   int32_t reserved1, int32_t reserved2, int32_t reserved3) override
  {
    // One record holds one procedure: a second call replaces it. The properties are replaced only
    // when the map is one of the collection's own; a null or foreign map leaves the earlier ones
    // in place.
    record.processProc = proc;
    record.reserved[0] = reserved1;
    record.reserved[1] = reserved2;
    record.reserved[2] = reserved3;
    // Only maps made by this host can be read.
    for (const auto& map : owner_.propertyMaps_)
      if (map.get() == properties) record.properties = map->properties;
    return owner_.resultOf("AddProcessProc_Native");
  }

  ComponentRecord record;

private:
  static FieldRecord plain(FieldRecord::Kind kind, AAX_CFieldIndex field)
  {
    FieldRecord f;
    f.kind = kind;
    f.field = field;
    return f;
  }
  AAX_Result add(const FieldRecord& f, const char* call)
  {
    record.fields.push_back(f);
    return owner_.resultOf(call);
  }

  Collection& owner_;
};

class Collection::EffectDescriptor final : public AAX_IEffectDescriptor
{
public:
  explicit EffectDescriptor(Collection& owner) : owner_(owner) {}

  AAX_Result AddName(const char* name) override
  {
    record.names.push_back(text(name));
    return owner_.resultOf("AddName");
  }
  AAX_Result AddCategory(uint32_t category) override
  {
    record.categories.push_back(category);
    return owner_.resultOf("AddCategory");
  }
  AAX_Result AddProcPtr(AAX_CGenericProc proc, AAX_CProcPtrID id) override
  {
    record.procs.emplace_back(id, proc);
    return owner_.resultOf("AddProcPtr");
  }
  AAX_IComponentDescriptor* NewComponentDescriptor() override
  {
    owner_.components_.push_back(std::make_unique<ComponentDescriptor>(owner_));
    return owner_.components_.back().get();
  }
  AAX_Result AddComponent(AAX_IComponentDescriptor* component) override
  {
    // Matched by address, so a foreign pointer is never dereferenced; it adds nothing, yet the
    // call still gives its scripted result. Adding the same component twice records it twice.
    for (const auto& c : owner_.components_)
      if (c.get() == component) record.components.push_back(c->record);
    return owner_.resultOf("AddComponent");
  }

  EffectRecord record;

private:
  Collection& owner_;
};

// --- Collection --------------------------------------------------------------------------------

Collection::Collection() = default;
// Defined here because destroying the unique_ptr members needs the complete descriptor classes,
// which the header only declares.
Collection::~Collection() = default;

AAX_Result Collection::resultOf(const char* call) const
{
  // Looked up by the exact name of the call, so a misspelled key has no effect and the call
  // succeeds.
  const auto found = scriptedResults.find(call);
  return found == scriptedResults.end() ? AAX_SUCCESS : found->second;
}

AAX_IEffectDescriptor* Collection::NewDescriptor()
{
  // Counted before the refusal below, so a request answered with null counts too.
  ++registration_.descriptorsMade;
  if (giveNoDescriptor) return nullptr;
  effects_.push_back(std::make_unique<EffectDescriptor>(*this));
  return effects_.back().get();
}

AAX_Result Collection::AddEffect(const char* effectId, AAX_IEffectDescriptor* descriptor)
{
  for (const auto& e : effects_)
  {
    if (e.get() != descriptor) continue;
    // The id goes into a copy, so one descriptor added under two ids gives two effects, each with
    // its own id.
    EffectRecord record = e->record;
    record.id = text(effectId);
    registration_.effects.push_back(record);
  }
  return resultOf("AddEffect");
}

AAX_Result Collection::AddManufacturerName(const char* name)
{
  registration_.manufacturerNames.push_back(text(name));
  return resultOf("AddManufacturerName");
}

AAX_Result Collection::AddPackageName(const char* name)
{
  registration_.packageNames.push_back(text(name));
  return resultOf("AddPackageName");
}

AAX_Result Collection::SetPackageVersion(uint32_t version)
{
  registration_.packageVersion = version;
  // Tells a version set to 0 from one that was not set.
  registration_.packageVersionSet = true;
  return resultOf("SetPackageVersion");
}

// --- Printing ----------------------------------------------------------------------------------

void printRegistration(const Registration& r, std::ostream& out)
{
  // Each item is quoted and all but the first get a comma before it: A and B become "A", "B". An
  // empty list gives an empty text.
  auto list = [&](const std::vector<std::string>& items) {
    std::string s;
    for (const auto& i : items) s += (s.empty() ? "\"" : ", \"") + i + "\"";
    return s;
  };
  out << "package names: " << list(r.packageNames) << "\n";
  out << "manufacturer names: " << list(r.manufacturerNames) << "\n";
  out << "package version: " << hex(r.packageVersion) << "\n";
  out << "effects: " << r.effects.size() << "\n";
  for (const auto& e : r.effects)
  {
    out << "effect \"" << e.id << "\"\n";
    out << "  names: " << list(e.names) << "\n";
    out << "  categories:";
    for (uint32_t c : e.categories) out << " " << c;
    out << "\n  procedures:";
    for (const auto& p : e.procs) out << " " << p.first;
    out << "\n  components: " << e.components.size() << "\n";
    for (size_t i = 0; i < e.components.size(); ++i)
    {
      const ComponentRecord& c = e.components[i];
      out << "  component " << i << ": " << c.inputChannels() << " in, " << c.outputChannels()
          << " out\n";
      for (const auto& f : c.fields)
      {
        out << "    field " << f.field << ": " << kindName(f.kind);
        if (f.kind == FieldRecord::Kind::PrivateData) out << " " << f.size << " bytes";
        if (f.kind == FieldRecord::Kind::MidiNode)
          out << " type " << static_cast<int32_t>(f.nodeType) << " \"" << f.name << "\" mask "
              << hex(f.mask);
        if (f.kind == FieldRecord::Kind::AuxOutputStem)
          out << " " << hex(f.stemFormat) << " \"" << f.name << "\"";
        out << "\n";
      }
      out << "    properties:";
      for (const auto& p : c.properties)
      {
        out << " " << p.first << "=";
        // The id decides how a value is shown: these four as character codes, stem formats as hex,
        // the rest as plain numbers.
        const bool code = p.first == AAX_eProperty_ManufacturerID ||
                          p.first == AAX_eProperty_ProductID ||
                          p.first == AAX_eProperty_PlugInID_Native ||
                          p.first == AAX_eProperty_PlugInID_AudioSuite;
        const bool stem =
            p.first == AAX_eProperty_InputStemFormat || p.first == AAX_eProperty_OutputStemFormat;
        if (code)
          out << fourCharText(static_cast<uint32_t>(p.second));
        else if (stem)
          out << hex(static_cast<uint32_t>(p.second));
        else
          out << p.second;
      }
      out << "\n    native process procedure: " << (c.processProc ? "yes" : "none") << "\n";
    }
  }
}

}  // namespace aaxhost
