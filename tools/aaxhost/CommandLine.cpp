#include "tools/aaxhost/CommandLine.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace aaxhost {

namespace {

bool parseDouble(const std::string& text, double& value)
{
  if (text.empty()) return false;
  char* end = nullptr;
  errno = 0;
  value = std::strtod(text.c_str(), &end);
  return errno == 0 && end == text.c_str() + text.size() && std::isfinite(value);
}

bool parseInt(const std::string& text, long long& value)
{
  if (text.empty()) return false;
  char* end = nullptr;
  errno = 0;
  value = std::strtoll(text.c_str(), &end, 10);
  return errno == 0 && end == text.c_str() + text.size();
}

// ID=VALUE, the identifier as the plug-in names it ("1".."20", the master bypass's).
bool parseSetting(const std::string& text, ParamSetting& p)
{
  const auto eq = text.find('=');
  if (eq == std::string::npos || eq == 0) return false;
  p.id = text.substr(0, eq);
  return parseDouble(text.substr(eq + 1), p.value);
}

}  // namespace

std::string usageText()
{
  return "usage:\n"
         "  aaxhost describe BUNDLE\n"
         "  aaxhost process BUNDLE in.wav out.wav [--param ID=VALUE ...] [--tempo BPM] "
         "[--playing]\n"
         "                  [--song-pos QN] [--block N]\n"
         "  aaxhost save-state BUNDLE out.bin [--param ID=VALUE ...]\n"
         "  aaxhost restore-state BUNDLE in.bin\n"
         "BUNDLE is the .aaxplugin folder. IDs are the AAX parameter identifiers (see describe);\n"
         "values are normalised (0..1). process writes a 32-bit float WAV with the input's "
         "length.\n";
}

bool parseCommandLine(const std::vector<std::string>& args, Command& cmd, std::string& error)
{
  cmd = Command{};
  if (args.empty() || args[0] == "help" || args[0] == "--help" || args[0] == "-h")
  {
    cmd.kind = Command::Kind::Help;
    return true;
  }
  const std::string& name = args[0];
  std::size_t positional = 0;
  if (name == "describe")
  {
    cmd.kind = Command::Kind::Describe;
    positional = 1;
  }
  else if (name == "process")
  {
    cmd.kind = Command::Kind::Process;
    positional = 3;
  }
  else if (name == "save-state")
  {
    cmd.kind = Command::Kind::SaveState;
    positional = 2;
  }
  else if (name == "restore-state")
  {
    cmd.kind = Command::Kind::RestoreState;
    positional = 2;
  }
  else
  {
    error = "unknown command '" + name + "'";
    return false;
  }

  std::vector<std::string> values;
  const bool processing = cmd.kind == Command::Kind::Process;
  const bool takesParams = processing || cmd.kind == Command::Kind::SaveState;
  for (std::size_t i = 1; i < args.size(); ++i)
  {
    const std::string& a = args[i];
    if (a.size() < 2 || a.compare(0, 2, "--") != 0)
    {
      values.push_back(a);
      continue;
    }
    const bool needsValue = a == "--param" || a == "--tempo" || a == "--song-pos" || a == "--block";
    const bool known = needsValue || a == "--playing";
    if (!known || (!processing && !(a == "--param" && takesParams)))
    {
      error = "'" + a + "' is not an option of " + name;
      return false;
    }
    if (needsValue && i + 1 >= args.size())
    {
      error = a + " needs a value";
      return false;
    }
    const std::string v = needsValue ? args[++i] : std::string();
    RenderSettings& s = cmd.settings;
    bool ok = true;
    if (a == "--param")
    {
      ParamSetting p;
      ok = parseSetting(v, p);
      if (ok) s.initial.push_back(p);
    }
    else if (a == "--tempo")
    {
      ok = parseDouble(v, s.transport.tempo) && s.transport.tempo > 0.0;
    }
    else if (a == "--song-pos")
    {
      ok = parseDouble(v, s.transport.songPosition);
    }
    else if (a == "--block")
    {
      long long n = 0;
      ok = parseInt(v, n) && n >= 1 && n <= std::numeric_limits<int32_t>::max();
      if (ok) s.blockSize = static_cast<int32_t>(n);
    }
    else if (a == "--playing")
    {
      s.transport.playing = true;
    }
    if (!ok)
    {
      error = "bad value '" + v + "' for " + a;
      return false;
    }
  }
  if (values.size() != positional)
  {
    error = name + " takes " + std::to_string(positional) + " argument(s), got " +
            std::to_string(values.size());
    return false;
  }
  cmd.bundle = values[0];
  switch (cmd.kind)
  {
    case Command::Kind::Process:
      cmd.input = values[1];
      cmd.output = values[2];
      break;
    case Command::Kind::SaveState: cmd.output = values[1]; break;
    case Command::Kind::RestoreState: cmd.input = values[1]; break;
    default: break;
  }
  return true;
}

}  // namespace aaxhost
