/*
 * Runs one parsed command and returns its exit code. Help is answered at once; the other kinds go
 * through hostkit::runLogged, whose call log is handed to Module::load, and then to one function
 * per kind. Describe, save-state and restore-state each create a single stereo instance of the
 * loaded module, while process passes the module itself to render. A step that fails leaves its
 * reason in an error string, which becomes the console message.
 */
#include "tools/aaxhost/Commands.h"

#include "platform/aax/AAX_IParameter.h"
#include "tools/aaxhost/Module.h"
#include "tools/aaxhost/PluginInstance.h"
#include "tools/aaxhost/Renderer.h"
#include "tools/hostkit/FileCommands.h"

namespace aaxhost {

using hostkit::Console;
using hostkit::kExitOk;
using hostkit::kExitUsage;
using hostkit::number;

namespace {

constexpr std::string_view kTool = "aaxhost";
constexpr int32_t kTextSize = 64;
// describe and the state commands show the stereo component's instance.
constexpr int32_t kDescribedChannels = 2;
constexpr double kDescribeSampleRate = 44100.0;

std::string valueText(const AAX_IParameter& p, double normalized)
{
  // Zeroed so that a call that writes nothing yields an empty text instead of stray bytes; the
  // result code is not looked at.
  char text[kTextSize] = {};
  p.GetValueString(normalized, text, kTextSize);
  return text;
}

int describe(const std::shared_ptr<Module>& module, const Console& console)
{
  std::ostream& out = console.out;
  out << "module: " << module->binaryPath() << "\n";
  printRegistration(module->registration(), out);
  std::string error;
  auto instance = PluginInstance::create(module, kDescribedChannels, kDescribeSampleRate, error);
  if (!instance) return console.fail(error);
  printParameters(*instance, out);
  std::vector<uint8_t> chunk;
  // A chunk that cannot be saved does not fail describe: the reason takes the place of the size
  // and the exit code stays kExitOk.
  if (instance->saveChunk(chunk, error))
    out << "chunk: " << fourCharText(instance->chunkId()) << " " << chunk.size() << " bytes\n";
  else
    out << "chunk: " << error << "\n";
  // Destroyed before the reports are read, so that checks failing during the instance's
  // destruction are listed too.
  instance.reset();
  const auto reports = module->services().reports();
  out << "assertions: " << reports.size() << "\n";
  for (const auto& r : reports)
    out << "  " << r.file << ":" << r.line << " \"" << r.expression << "\" flags " << r.flags
        << "\n";
  return kExitOk;
}

int process(const std::shared_ptr<Module>& module, const Command& cmd, const Console& console)
{
  return hostkit::processFile(
      console, cmd.input, cmd.output, false, cmd.settings.blockSize,
      [&](const hostkit::AudioData& in, hostkit::AudioData& out, std::string& error) {
        return render(module, cmd.settings, in, out, error);
      });
}

int saveState(const std::shared_ptr<Module>& module, const Command& cmd, const Console& console)
{
  std::string error;
  auto instance = PluginInstance::create(module, kDescribedChannels, kDescribeSampleRate, error);
  std::vector<uint8_t> state;
  // The whole list is checked before the first value is set. A null instance makes ok false, which
  // also keeps the loop below from dereferencing it.
  bool ok = instance && checkParameterValues(*instance, cmd.settings.initial, error);
  for (const auto& p : cmd.settings.initial)
    if (ok && instance->setParameter(p.id, p.value) != 0)
    {
      // The first refusal ends the setting: if the second of three values is refused, the third is
      // skipped and no state is saved.
      error = "the plug-in refused parameter \"" + p.id + "\"";
      ok = false;
    }
  ok = ok && instance->saveChunk(state, error);
  if (!ok) return console.fail(error);
  return hostkit::saveStateFile(console, cmd.output, state);
}

int restoreState(const std::shared_ptr<Module>& module, const Command& cmd, const Console& console)
{
  // Declared outside the callback so that the restored instance is still alive for the printing
  // below.
  std::unique_ptr<PluginInstance> instance;
  const int code = hostkit::restoreStateFile(
      console, cmd.input, [&](const std::vector<uint8_t>& state, std::string& error) {
        instance = PluginInstance::create(module, kDescribedChannels, kDescribeSampleRate, error);
        return instance && instance->restoreChunk(state, error);
      });
  if (code != kExitOk) return code;
  AAX_IEffectParameters* effect = instance->effect();
  for (int32_t i = 0; i < effect->NumberOfParameters(); ++i)
  {
    const AAX_IParameter* p = effect->ParameterAt(i);
    const double v = p->GetNormalizedValue();
    console.out << "  \"" << p->Identifier() << "\" \"" << p->Name() << "\" " << number(v) << " \""
                << valueText(*p, v) << "\"\n";
  }
  return kExitOk;
}

int runWithModule(const Command& cmd, hostkit::CallLog& log, const Console& console)
{
  std::string error;
  // Local to this function, so the unload calls made on its destruction reach the log before the
  // callback of runLogged returns.
  auto module = Module::load(cmd.bundle, log, error);
  if (!module) return console.fail(error);
  switch (cmd.kind)
  {
    case Command::Kind::Describe: return describe(module, console);
    case Command::Kind::Process: return process(module, cmd, console);
    case Command::Kind::SaveState: return saveState(module, cmd, console);
    case Command::Kind::RestoreState: return restoreState(module, cmd, console);
    default: return kExitUsage;
  }
}

}  // namespace

void printParameters(PluginInstance& instance, std::ostream& out)
{
  AAX_IEffectParameters* effect = instance.effect();
  out << "parameters: " << effect->NumberOfParameters() << "\n";
  for (int32_t i = 0; i < effect->NumberOfParameters(); ++i)
  {
    const AAX_IParameter* p = effect->ParameterAt(i);
    // Values are normalized, so 0.0 and 1.0 below give the texts of the two ends of the range,
    // whatever unit the parameter shows.
    const double d = p->GetNormalizedDefaultValue();
    out << "  \"" << p->Identifier() << "\" \"" << p->Name() << "\" "
        << (p->GetType() == AAX_eParameterType_Discrete ? "discrete" : "continuous") << " steps "
        << p->GetNumberOfSteps() << " default " << number(d) << " \"" << valueText(*p, d)
        << "\" range \"" << valueText(*p, 0.0) << "\" .. \"" << valueText(*p, 1.0) << "\""
        << (p->Automatable() ? " automatable" : "") << "\n";
  }
}

int runCommand(const Command& cmd, std::ostream& out, std::ostream& err)
{
  if (cmd.kind == Command::Kind::Help)
  {
    out << usageText();
    return kExitOk;
  }
  const Console console{kTool, out, err};
  return hostkit::runLogged(
      console, [&](hostkit::CallLog& log) { return runWithModule(cmd, log, console); });
}

}  // namespace aaxhost
