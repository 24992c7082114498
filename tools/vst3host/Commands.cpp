/*
 * Carries out a parsed command and turns its outcome into an exit code. runCommand answers help
 * itself and settles the display setting for screenshots, then has the rest run with a call log.
 * runWithModule loads the bundle; listing walks through the module's classes, while the other
 * commands create one instance of the first audio class and pass it to their own function. Those
 * functions report failures through the shared Console and leave file handling to hostkit.
 */
#include "tools/vst3host/Commands.h"

#include <cstdio>

#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "tools/hostkit/FileCommands.h"
#if defined(ZT_VST3HOST_COCOA)
#include "tools/vst3host/CocoaHost.h"
#endif
#include "tools/vst3host/DisplayDpi.h"
#include "tools/vst3host/EditorWindow.h"
#include "tools/vst3host/Module.h"
#include "tools/vst3host/PluginInstance.h"
#include "tools/vst3host/Renderer.h"
#include "tools/vst3host/Text.h"

namespace vst3host {

using namespace Steinberg;
using hostkit::Console;
using hostkit::kExitFailure;
using hostkit::kExitOk;
using hostkit::kExitUsage;
using hostkit::number;

namespace {

constexpr std::string_view kTool = "vst3host";

// The longest result, 0xFFFFFFFF, takes 10 characters and the terminator, so the buffer has room
// for every value.
std::string hex(std::uint32_t v)
{
  char buf[16];
  std::snprintf(buf, sizeof buf, "0x%X", v);
  return buf;
}

// Joins the names of the set bits with '|'. Each named bit is cleared from rest, and what remains
// is added as one hex number, so bits without a name here still show: kCanAutomate with bit 20
// gives "CanAutomate|0x100000". No bits at all give "none".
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

// The first match in factory order wins; null when there is none. The result points into the
// caller's vector, which must outlive it and stay unchanged.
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

// Parameters are known only to a live plug-in, so each audio class is instantiated in turn and its
// instance destroyed before the next class. A class that cannot be created ends the listing with a
// failure, after the output for the earlier ones has been written.
int list(const std::shared_ptr<Module>& module, const Console& console)
{
  std::ostream& out = console.out;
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
    // Classes of other categories, such as separate edit controllers, are described by their
    // factory entry alone and not instantiated.
    if (c.category != kAudioModuleClass) continue;
    std::string error;
    auto instance = PluginInstance::create(module, c.cid, error);
    if (instance == nullptr) return console.fail(error);
    printParameters(*instance, out);
  }
  return kExitOk;
}

// processFile gets the paths, sample width and block size, and calls back with the input audio and
// the output to fill. render's result and error text pass straight through the callback.
int process(PluginInstance& instance, const Command& cmd, const Console& console)
{
  return hostkit::processFile(
      console, cmd.input, cmd.output, cmd.settings.use64, cmd.settings.blockSize,
      [&](const hostkit::AudioData& in, hostkit::AudioData& out, std::string& error) {
        return render(instance, cmd.settings, in, out, error);
      });
}

int saveState(PluginInstance& instance, const Command& cmd, const Console& console)
{
  std::string error;
  std::vector<std::uint8_t> state;
  // The state is read only after the initial values have been applied, so that it contains them.
  // Whichever step fails first leaves its message in error, and no file is written.
  if (!applyParameters(instance, cmd.settings.initial, error) || !instance.getState(state, error))
    return console.fail(error);
  return hostkit::saveStateFile(console, cmd.output, state);
}

// Loads the file through the callback into the instance, then prints each parameter's normalised
// value and its display text, which shows what the state did to the controller.
int restoreState(PluginInstance& instance, const Command& cmd, const Console& console)
{
  const int code = hostkit::restoreStateFile(
      console, cmd.input, [&](const std::vector<std::uint8_t>& state, std::string& error) {
        return instance.setState(state, error);
      });
  // After a failed restore the values would say nothing about the file, so they are not printed.
  if (code != kExitOk) return code;
  for (const auto& p : instance.parameters())
  {
    const double v = instance.getParamNormalized(p.id);
    console.out << "  id " << p.id << " \"" << p.title << "\" " << number(v) << " \""
                << instance.paramText(p.id, v) << "\"\n";
  }
  return kExitOk;
}

#if defined(_WIN32)
// Opens the editor in a host window, lets it draw everything and writes the window's client area.
int screenshot(PluginInstance& instance, const Command& cmd, const Console& console)
{
  std::string error;
  // The values reach the editor as host automation does: through a process call.
  if (!applyParameters(instance, cmd.settings.initial, error)) return console.fail(error);
  // The window is local to this function while the caller owns the instance, so the editor is
  // closed before its controller goes away, on the error paths too.
  auto window = EditorWindow::open(instance.controller(), error);
  if (!window) return console.fail(error);
  // Two ticks of the redraw timer: a changed control is drawn twice (once more after its change).
  window->tick();
  window->tick();
  // The ticks are sent straight to the window, but the repaints they ask for wait as paint
  // messages. Pumping here gets them drawn before the capture.
  EditorWindow::pump();
  hostkit::Picture picture;
  if (!window->capture(picture)) return console.fail("cannot read the editor window");
  if (!hostkit::writePng(cmd.output, picture, error)) return console.fail(error);
  console.out << "wrote " << picture.width << " x " << picture.height << " pixels at "
              << hostkit::screenDpi() << " dpi to " << cmd.output << "\n";
  return kExitOk;
}

#elif defined(ZT_VST3HOST_COCOA)
// Opens the editor of a macOS-flavour bundle in an NSView of a window (GNUstep, under an X
// display), lets its timer draw everything and writes the window's picture of it.
int screenshot(PluginInstance& instance, const Command& cmd, const Console& console)
{
  std::string error;
  // The values reach the editor as host automation does: through a process call.
  if (!applyParameters(instance, cmd.settings.initial, error)) return console.fail(error);
  // Local for the same reason as any editor window: it must close before the caller's instance and
  // its controller are destroyed.
  auto window = CocoaEditorWindow::open(instance.controller(), error);
  if (!window) return console.fail(error);
  // Several ticks of the editor's redraw timer (25 a second), and the redraws they ask for.
  constexpr double kDrawSeconds = 0.25;
  // At 25 ticks a second, 0.25 seconds covers about six timer periods.
  CocoaEditorWindow::run(kDrawSeconds);
  hostkit::Picture picture;
  if (!window->capture(picture)) return console.fail("cannot read the editor's window");
  if (!hostkit::writePng(cmd.output, picture, error)) return console.fail(error);
  console.out << "wrote " << picture.width << " x " << picture.height << " pixels of the NSView to "
              << cmd.output << "\n";
  return kExitOk;
}
#endif

// module and instance are locals declared in that order, so the instance is destroyed first and
// its code is still loaded while it shuts down.
int runWithModule(const Command& cmd, hostkit::CallLog& log, const Console& console)
{
  std::string error;
  auto module = Module::load(cmd.bundle, log, error);
  if (module == nullptr) return console.fail(error);
  // Listing comes before the search for an audio class, so it also works for a module that has
  // none.
  if (cmd.kind == Command::Kind::List) return list(module, console);

  // Kept in a local because info points into this vector and is used below to create the instance.
  const auto classes = module->classes();
  const ClassInfo* info = firstAudioClass(classes);
  if (info == nullptr)
    return console.fail(std::string("the module has no class of category \"") + kAudioModuleClass +
                        "\"");
  auto instance = PluginInstance::create(module, info->cid, error);
  if (instance == nullptr) return console.fail(error);
  switch (cmd.kind)
  {
    case Command::Kind::Process: return process(*instance, cmd, console);
    case Command::Kind::SaveState: return saveState(*instance, cmd, console);
    case Command::Kind::RestoreState: return restoreState(*instance, cmd, console);
#if defined(_WIN32) || defined(ZT_VST3HOST_COCOA)
    case Command::Kind::Screenshot: return screenshot(*instance, cmd, console);
#endif
    // Reached by no command from runCommand: help and, in builds without an editor window,
    // screenshots have returned there already, and List has returned above.
    default: return kExitUsage;
  }
}

}  // namespace

int runCommand(const Command& cmd, std::ostream& out, std::ostream& err)
{
  const Console console{kTool, out, err};
  if (cmd.kind == Command::Kind::Help)
  {
    out << usageText();
    return kExitOk;
  }
  if (cmd.kind == Command::Kind::Screenshot)
  {
#if defined(_WIN32)
    // This comes before screenDpi, because Windows reports 96 dpi to a process that is not DPI
    // aware, whatever the real setting.
    hostkit::becomeDpiAware();
    // With no --dpi, or with the display already at the wanted setting, the screenshot is taken in
    // this process. Otherwise a second run of the program takes it. That run finds the setting
    // changed, passes this test and goes on below.
    if (cmd.dpi > 0 && hostkit::screenDpi() != cmd.dpi)
    {
      // A failure until runAtDpi replaces it with the exit code of the second run, which has done
      // the whole command, so there is nothing left to do here.
      int code = kExitFailure;
      std::string error;
      if (!runAtDpi(cmd.dpi, code, error)) return console.fail(error);
      return code;
    }
#elif !defined(ZT_VST3HOST_COCOA)
    // Refused before the module is loaded, so no plug-in code runs for a command this build cannot
    // finish.
    return console.fail(
        "editor screenshots need the Windows build of vst3host and a Windows bundle (under Wine "
        "on Linux)");
#endif
  }
#if defined(ZT_VST3HOST_COCOA)
  installCocoaHost();  // modules of the macOS flavour, for every command
#endif
  // runWithModule receives the log from runLogged and passes it to Module::load. Its exit code
  // goes back through runLogged.
  return hostkit::runLogged(
      console, [&](hostkit::CallLog& log) { return runWithModule(cmd, log, console); });
}

}  // namespace vst3host
