#include "tools/vst3host/Commands.h"

#include <cstdio>
#include <fstream>
#include <iterator>

#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "tools/vst3host/AudioFile.h"
#if defined(ZT_VST3HOST_COCOA)
#include "tools/vst3host/CocoaHost.h"
#endif
#include "tools/vst3host/DisplayDpi.h"
#include "tools/vst3host/EditorWindow.h"
#include "tools/vst3host/Module.h"
#include "tools/vst3host/Picture.h"
#include "tools/vst3host/PluginInstance.h"
#include "tools/vst3host/Renderer.h"
#include "tools/vst3host/Text.h"

namespace vst3host {

using namespace Steinberg;

namespace {

// State files are a few hundred bytes; anything this large is not one.
constexpr std::streamoff kMaxStateFileBytes = 64 << 20;

std::string number(double v)
{
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.17g", v);
  return buf;
}

std::string hex(std::uint32_t v)
{
  char buf[16];
  std::snprintf(buf, sizeof buf, "0x%X", v);
  return buf;
}

std::string flagNames(std::int32_t flags)
{
  static constexpr struct
  {
    std::int32_t bit;
    const char* name;
  } kNames[] = {
      {Vst::ParameterInfo::kCanAutomate, "CanAutomate"},
      {Vst::ParameterInfo::kIsReadOnly, "IsReadOnly"},
      {Vst::ParameterInfo::kIsWrapAround, "IsWrapAround"},
      {Vst::ParameterInfo::kIsList, "IsList"},
      {Vst::ParameterInfo::kIsHidden, "IsHidden"},
      {Vst::ParameterInfo::kIsProgramChange, "IsProgramChange"},
      {Vst::ParameterInfo::kIsBypass, "IsBypass"},
  };
  std::string out;
  std::int32_t rest = flags;
  for (const auto& n : kNames)
  {
    if ((flags & n.bit) == 0) continue;
    out += (out.empty() ? "" : "|") + std::string(n.name);
    rest &= ~n.bit;
  }
  if (rest != 0) out += (out.empty() ? "" : "|") + hex(static_cast<std::uint32_t>(rest));
  return out.empty() ? "none" : out;
}

constexpr const char* kAudioModuleClass = "Audio Module Class";

const ClassInfo* firstAudioClass(const std::vector<ClassInfo>& classes)
{
  for (const auto& c : classes)
    if (c.category == kAudioModuleClass) return &c;
  return nullptr;
}

void printParameters(PluginInstance& instance, std::ostream& out)
{
  out << "  parameters: " << instance.parameters().size() << "\n";
  for (const auto& p : instance.parameters())
  {
    out << "    id " << p.id << " title \"" << p.title << "\" short \"" << p.shortTitle
        << "\" units \"" << p.units << "\" steps " << p.stepCount << " default "
        << number(p.defaultNormalized) << " unit " << p.unitId << " flags " << flagNames(p.flags)
        << "\n";
  }
}

int list(const std::shared_ptr<Module>& module, std::ostream& out, std::ostream& err)
{
  const FactoryInfo f = module->factoryInfo();
  out << "module: " << module->binaryPath() << "\n";
  out << "factory: vendor \"" << f.vendor << "\" url \"" << f.url << "\" email \"" << f.email
      << "\" flags " << hex(static_cast<std::uint32_t>(f.flags)) << "\n";
  const auto classes = module->classes();
  out << "classes: " << classes.size() << "\n";
  for (const auto& c : classes)
  {
    out << "class " << c.index << ": \"" << c.name << "\"\n"
        << "  category: " << c.category << "\n"
        << "  sub-categories: " << c.subCategories << "\n"
        << "  vendor: " << c.vendor << "\n"
        << "  version: " << c.version << "\n"
        << "  sdk version: " << c.sdkVersion << "\n"
        << "  class id bytes: " << idBytesHex(c.cid.data()) << "\n"
        << "  cardinality: " << c.cardinality << "\n"
        << "  class flags: " << hex(c.classFlags) << "\n";
    if (c.category != kAudioModuleClass) continue;
    std::string error;
    auto instance = PluginInstance::create(module, c.cid, error);
    if (instance == nullptr)
    {
      err << "vst3host: " << error << "\n";
      return kExitFailure;
    }
    printParameters(*instance, out);
  }
  return kExitOk;
}

int process(PluginInstance& instance, const Command& cmd, std::ostream& out, std::ostream& err)
{
  std::string error;
  AudioData in, result;
  if (!readAudioFile(cmd.input, in, error) || !render(instance, cmd.settings, in, result, error) ||
      !writeWavFile(cmd.output, result, cmd.settings.use64, error))
  {
    err << "vst3host: " << error << "\n";
    return kExitFailure;
  }
  out << "processed " << result.frames() << " frames, " << result.channels.size() << " channel(s), "
      << number(result.sampleRate) << " Hz, " << (cmd.settings.use64 ? 64 : 32)
      << "-bit, blocks of " << cmd.settings.blockSize << "\n";
  return kExitOk;
}

int saveState(PluginInstance& instance, const Command& cmd, std::ostream& out, std::ostream& err)
{
  std::string error;
  std::vector<std::uint8_t> state;
  if (!applyParameters(instance, cmd.settings.initial, error) || !instance.getState(state, error))
  {
    err << "vst3host: " << error << "\n";
    return kExitFailure;
  }
  std::ofstream file(cmd.output, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(state.data()),
             static_cast<std::streamsize>(state.size()));
  file.close();
  if (!file)
  {
    err << "vst3host: cannot write " << cmd.output << "\n";
    return kExitFailure;
  }
  out << "saved " << state.size() << " bytes\n";
  return kExitOk;
}

int restoreState(PluginInstance& instance, const Command& cmd, std::ostream& out, std::ostream& err)
{
  std::ifstream file(cmd.input, std::ios::binary | std::ios::ate);
  const std::streamoff size = file ? static_cast<std::streamoff>(file.tellg()) : -1;
  if (size < 0 || size > kMaxStateFileBytes)
  {
    err << "vst3host: cannot read " << cmd.input << (size > 0 ? " (too large for a state)" : "")
        << "\n";
    return kExitFailure;
  }
  std::vector<std::uint8_t> state(static_cast<std::size_t>(size));
  file.seekg(0);
  file.read(reinterpret_cast<char*>(state.data()), static_cast<std::streamsize>(size));
  if (!file)
  {
    err << "vst3host: cannot read " << cmd.input << "\n";
    return kExitFailure;
  }
  std::string error;
  if (!instance.setState(state, error))
  {
    err << "vst3host: " << error << "\n";
    return kExitFailure;
  }
  out << "restored " << state.size() << " bytes\n";
  for (const auto& p : instance.parameters())
  {
    const double v = instance.getParamNormalized(p.id);
    out << "  id " << p.id << " \"" << p.title << "\" " << number(v) << " \""
        << instance.paramText(p.id, v) << "\"\n";
  }
  return kExitOk;
}

#if defined(_WIN32)
// Opens the editor in a host window, lets it draw everything and writes the window's client area.
int screenshot(PluginInstance& instance, const Command& cmd, std::ostream& out, std::ostream& err)
{
  std::string error;
  // The values reach the editor as host automation does: through a process call.
  if (!applyParameters(instance, cmd.settings.initial, error))
  {
    err << "vst3host: " << error << "\n";
    return kExitFailure;
  }
  auto window = EditorWindow::open(instance.controller(), error);
  if (!window)
  {
    err << "vst3host: " << error << "\n";
    return kExitFailure;
  }
  // Two ticks of the redraw timer: a changed control is drawn twice (once more after its change).
  window->tick();
  window->tick();
  EditorWindow::pump();
  Picture picture;
  if (!window->capture(picture))
  {
    err << "vst3host: cannot read the editor window\n";
    return kExitFailure;
  }
  if (!writePng(cmd.output, picture, error))
  {
    err << "vst3host: " << error << "\n";
    return kExitFailure;
  }
  out << "wrote " << picture.width << " x " << picture.height << " pixels at " << screenDpi()
      << " dpi to " << cmd.output << "\n";
  return kExitOk;
}

#elif defined(ZT_VST3HOST_COCOA)
// Opens the editor of a macOS-flavour bundle in an NSView of a window (GNUstep, under an X
// display), lets its timer draw everything and writes the window's picture of it.
int screenshot(PluginInstance& instance, const Command& cmd, std::ostream& out, std::ostream& err)
{
  std::string error;
  // The values reach the editor as host automation does: through a process call.
  if (!applyParameters(instance, cmd.settings.initial, error))
  {
    err << "vst3host: " << error << "\n";
    return kExitFailure;
  }
  auto window = CocoaEditorWindow::open(instance.controller(), error);
  if (!window)
  {
    err << "vst3host: " << error << "\n";
    return kExitFailure;
  }
  // Several ticks of the editor's redraw timer (25 a second), and the redraws they ask for.
  constexpr double kDrawSeconds = 0.25;
  CocoaEditorWindow::run(kDrawSeconds);
  Picture picture;
  if (!window->capture(picture))
  {
    err << "vst3host: cannot read the editor's window\n";
    return kExitFailure;
  }
  if (!writePng(cmd.output, picture, error))
  {
    err << "vst3host: " << error << "\n";
    return kExitFailure;
  }
  out << "wrote " << picture.width << " x " << picture.height << " pixels of the NSView to "
      << cmd.output << "\n";
  return kExitOk;
}
#endif

int runWithModule(const Command& cmd, CallLog& log, std::ostream& out, std::ostream& err)
{
  std::string error;
  auto module = Module::load(cmd.bundle, log, error);
  if (module == nullptr)
  {
    err << "vst3host: " << error << "\n";
    return kExitFailure;
  }
  if (cmd.kind == Command::Kind::List) return list(module, out, err);

  const auto classes = module->classes();
  const ClassInfo* info = firstAudioClass(classes);
  if (info == nullptr)
  {
    err << "vst3host: the module has no class of category \"" << kAudioModuleClass << "\"\n";
    return kExitFailure;
  }
  auto instance = PluginInstance::create(module, info->cid, error);
  if (instance == nullptr)
  {
    err << "vst3host: " << error << "\n";
    return kExitFailure;
  }
  switch (cmd.kind)
  {
    case Command::Kind::Process: return process(*instance, cmd, out, err);
    case Command::Kind::SaveState: return saveState(*instance, cmd, out, err);
    case Command::Kind::RestoreState: return restoreState(*instance, cmd, out, err);
#if defined(_WIN32) || defined(ZT_VST3HOST_COCOA)
    case Command::Kind::Screenshot: return screenshot(*instance, cmd, out, err);
#endif
    default: return kExitUsage;
  }
}

}  // namespace

int runCommand(const Command& cmd, std::ostream& out, std::ostream& err)
{
  if (cmd.kind == Command::Kind::Help)
  {
    out << usageText();
    return kExitOk;
  }
  if (cmd.kind == Command::Kind::Screenshot)
  {
#if defined(_WIN32)
    becomeDpiAware();
    if (cmd.dpi > 0 && screenDpi() != cmd.dpi)
    {
      int code = kExitFailure;
      std::string error;
      if (!runAtDpi(cmd.dpi, code, error))
      {
        err << "vst3host: " << error << "\n";
        return kExitFailure;
      }
      return code;
    }
#elif !defined(ZT_VST3HOST_COCOA)
    err << "vst3host: editor screenshots need the Windows build of vst3host and a Windows bundle "
           "(under Wine on Linux)\n";
    return kExitFailure;
#endif
  }
#if defined(ZT_VST3HOST_COCOA)
  installCocoaHost();  // modules of the macOS flavour, for every command
#endif
  CallLog log;
  int code = runWithModule(cmd, log, out, err);  // instance and module are gone afterwards
  for (const auto& v : log.violations()) err << "vst3host: protocol violation: " << v << "\n";
  if (code == kExitOk && !log.clean()) code = kExitViolation;
  return code;
}

}  // namespace vst3host
