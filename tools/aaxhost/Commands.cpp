#include "tools/aaxhost/Commands.h"

#include <cstdio>
#include <fstream>

#include "platform/aax/AAX_IParameter.h"
#include "tools/aaxhost/Module.h"
#include "tools/aaxhost/PluginInstance.h"
#include "tools/aaxhost/Renderer.h"
#include "tools/vst3host/AudioFile.h"

namespace aaxhost {

namespace {

// State files are a few hundred bytes; anything this large is not one.
constexpr std::streamoff kMaxStateFileBytes = 64 << 20;
constexpr int32_t kTextSize = 64;
// describe and the state commands show the stereo component's instance.
constexpr int32_t kDescribedChannels = 2;
constexpr double kDescribeSampleRate = 44100.0;

std::string number(double v)
{
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.17g", v);
  return buf;
}

std::string valueText(const AAX_IParameter& p, double normalized)
{
  char text[kTextSize] = {};
  p.GetValueString(normalized, text, kTextSize);
  return text;
}

int describe(const std::shared_ptr<Module>& module, std::ostream& out, std::ostream& err)
{
  out << "module: " << module->binaryPath() << "\n";
  printRegistration(module->registration(), out);
  std::string error;
  auto instance = PluginInstance::create(module, kDescribedChannels, kDescribeSampleRate, error);
  if (!instance)
  {
    err << "aaxhost: " << error << "\n";
    return kExitFailure;
  }
  printParameters(*instance, out);
  std::vector<uint8_t> chunk;
  if (instance->saveChunk(chunk, error))
    out << "chunk: " << fourCharText(instance->chunkId()) << " " << chunk.size() << " bytes\n";
  else
    out << "chunk: " << error << "\n";
  instance.reset();
  const auto reports = module->services().reports();
  out << "assertions: " << reports.size() << "\n";
  for (const auto& r : reports)
    out << "  " << r.file << ":" << r.line << " \"" << r.expression << "\" flags " << r.flags
        << "\n";
  return kExitOk;
}

int process(const std::shared_ptr<Module>& module, const Command& cmd, std::ostream& out,
            std::ostream& err)
{
  std::string error;
  vst3host::AudioData in, result;
  if (!vst3host::readAudioFile(cmd.input, in, error) ||
      !render(module, cmd.settings, in, result, error) ||
      !vst3host::writeWavFile(cmd.output, result, false, error))
  {
    err << "aaxhost: " << error << "\n";
    return kExitFailure;
  }
  out << "processed " << result.frames() << " frames, " << result.channels.size() << " channel(s), "
      << number(result.sampleRate) << " Hz, 32-bit, blocks of " << cmd.settings.blockSize << "\n";
  return kExitOk;
}

int saveState(const std::shared_ptr<Module>& module, const Command& cmd, std::ostream& out,
              std::ostream& err)
{
  std::string error;
  auto instance = PluginInstance::create(module, kDescribedChannels, kDescribeSampleRate, error);
  std::vector<uint8_t> state;
  bool ok = instance && checkParameterValues(*instance, cmd.settings.initial, error);
  for (const auto& p : cmd.settings.initial)
    if (ok && instance->setParameter(p.id, p.value) != 0)
    {
      error = "the plug-in refused parameter \"" + p.id + "\"";
      ok = false;
    }
  ok = ok && instance->saveChunk(state, error);
  if (!ok)
  {
    err << "aaxhost: " << error << "\n";
    return kExitFailure;
  }
  std::ofstream file(cmd.output, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(state.data()),
             static_cast<std::streamsize>(state.size()));
  file.close();
  if (!file)
  {
    err << "aaxhost: cannot write " << cmd.output << "\n";
    return kExitFailure;
  }
  out << "saved " << state.size() << " bytes\n";
  return kExitOk;
}

int restoreState(const std::shared_ptr<Module>& module, const Command& cmd, std::ostream& out,
                 std::ostream& err)
{
  std::ifstream file(cmd.input, std::ios::binary | std::ios::ate);
  const std::streamoff size = file ? static_cast<std::streamoff>(file.tellg()) : -1;
  if (size < 0 || size > kMaxStateFileBytes)
  {
    err << "aaxhost: cannot read " << cmd.input << (size > 0 ? " (too large for a state)" : "")
        << "\n";
    return kExitFailure;
  }
  std::vector<uint8_t> state(static_cast<size_t>(size));
  file.seekg(0);
  file.read(reinterpret_cast<char*>(state.data()), static_cast<std::streamsize>(size));
  if (!file)
  {
    err << "aaxhost: cannot read " << cmd.input << "\n";
    return kExitFailure;
  }
  std::string error;
  auto instance = PluginInstance::create(module, kDescribedChannels, kDescribeSampleRate, error);
  if (!instance || !instance->restoreChunk(state, error))
  {
    err << "aaxhost: " << error << "\n";
    return kExitFailure;
  }
  out << "restored " << state.size() << " bytes\n";
  AAX_IEffectParameters* effect = instance->effect();
  for (int32_t i = 0; i < effect->NumberOfParameters(); ++i)
  {
    const AAX_IParameter* p = effect->ParameterAt(i);
    const double v = p->GetNormalizedValue();
    out << "  \"" << p->Identifier() << "\" \"" << p->Name() << "\" " << number(v) << " \""
        << valueText(*p, v) << "\"\n";
  }
  return kExitOk;
}

int runWithModule(const Command& cmd, vst3host::CallLog& log, std::ostream& out, std::ostream& err)
{
  std::string error;
  auto module = Module::load(cmd.bundle, log, error);
  if (!module)
  {
    err << "aaxhost: " << error << "\n";
    return kExitFailure;
  }
  switch (cmd.kind)
  {
    case Command::Kind::Describe: return describe(module, out, err);
    case Command::Kind::Process: return process(module, cmd, out, err);
    case Command::Kind::SaveState: return saveState(module, cmd, out, err);
    case Command::Kind::RestoreState: return restoreState(module, cmd, out, err);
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
  vst3host::CallLog log;
  int code = runWithModule(cmd, log, out, err);  // instance and module are gone afterwards
  for (const auto& v : log.violations()) err << "aaxhost: protocol violation: " << v << "\n";
  if (code == kExitOk && !log.clean()) code = kExitViolation;
  return code;
}

}  // namespace aaxhost
