#include "tools/vst3host/CommandLine.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace vst3host {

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

// Decimal or 0x-prefixed hexadecimal, as ids are printed by `list`.
bool parseId(const std::string& text, Steinberg::Vst::ParamID& id)
{
  if (text.empty() || text[0] == '-' || text[0] == '+' || text[0] == ' ') return false;
  char* end = nullptr;
  errno = 0;
  const unsigned long long v = std::strtoull(text.c_str(), &end, 0);
  if (errno != 0 || end != text.c_str() + text.size() ||
      v > std::numeric_limits<std::uint32_t>::max())
    return false;
  id = static_cast<Steinberg::Vst::ParamID>(v);
  return true;
}

// ID=VALUE
bool parseSetting(const std::string& text, ParamSetting& p)
{
  const auto eq = text.find('=');
  return eq != std::string::npos && parseId(text.substr(0, eq), p.id) &&
         parseDouble(text.substr(eq + 1), p.value);
}

// ID@SAMPLE=VALUE
bool parseAutomation(const std::string& text, AutomationPoint& p)
{
  const auto at = text.find('@');
  const auto eq = text.find('=', at == std::string::npos ? 0 : at);
  if (at == std::string::npos || eq == std::string::npos) return false;
  long long sample = 0;
  if (!parseId(text.substr(0, at), p.id) || !parseInt(text.substr(at + 1, eq - at - 1), sample) ||
      !parseDouble(text.substr(eq + 1), p.value))
    return false;
  p.sample = sample;
  return true;
}

}  // namespace

std::string usageText()
{
  return "usage:\n"
         "  vst3host list BUNDLE\n"
         "  vst3host process BUNDLE in.wav out.wav [--param ID=VALUE ...] [--automate "
         "ID@SAMPLE=VALUE ...]\n"
         "                   [--tempo BPM] [--playing] [--song-pos QN] [--block N] [--64bit]\n"
         "  vst3host save-state BUNDLE out.bin [--param ID=VALUE ...]\n"
         "  vst3host restore-state BUNDLE in.bin\n"
         "  vst3host screenshot BUNDLE out.png [--param ID=VALUE ...] [--dpi N]\n"
         "BUNDLE is the .vst3 folder. Parameter values are normalised (0..1); IDs are decimal or "
         "0x-hex.\n"
         "process writes a 32-bit float WAV (64-bit float with --64bit) with the input's length.\n"
         "screenshot opens the editor in a window (Windows build of vst3host, Windows bundle; "
         "under\n"
         "Wine too) and writes its client area as a PNG; --dpi shows it at that display setting\n"
         "(under Wine the prefix's setting is switched for the run). A GNUstep build of "
         "vst3host\n"
         "shows a macOS bundle's editor in an NSView instead (under an X display).\n";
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
  if (name == "list")
  {
    cmd.kind = Command::Kind::List;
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
  else if (name == "screenshot")
  {
    cmd.kind = Command::Kind::Screenshot;
    positional = 2;
  }
  else
  {
    error = "unknown command '" + name + "'";
    return false;
  }

  std::vector<std::string> values;
  const bool processing = cmd.kind == Command::Kind::Process;
  const bool screenshot = cmd.kind == Command::Kind::Screenshot;
  const bool takesParams = processing || cmd.kind == Command::Kind::SaveState || screenshot;
  for (std::size_t i = 1; i < args.size(); ++i)
  {
    const std::string& a = args[i];
    if (a.size() < 2 || a.compare(0, 2, "--") != 0)
    {
      values.push_back(a);
      continue;
    }
    const bool needsValue = a == "--param" || a == "--automate" || a == "--tempo" ||
                            a == "--song-pos" || a == "--block" || a == "--dpi";
    const bool known = needsValue || a == "--playing" || a == "--64bit";
    const bool allowed = a == "--dpi" ? screenshot : processing || (a == "--param" && takesParams);
    if (!known || !allowed)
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
    else if (a == "--automate")
    {
      AutomationPoint p;
      ok = parseAutomation(v, p);
      if (ok) s.automation.push_back(p);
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
      ok = parseInt(v, n) && n >= 1 && n <= std::numeric_limits<std::int32_t>::max();
      if (ok) s.blockSize = static_cast<std::int32_t>(n);
    }
    else if (a == "--playing")
    {
      s.transport.playing = true;
    }
    else if (a == "--64bit")
    {
      s.use64 = true;
    }
    else if (a == "--dpi")
    {
      // From half the standard 96 dpi (screens below 96 show the editor at its own size) to
      // 480 (500 %, the largest Windows setting).
      constexpr long long kMinDpi = 48, kMaxDpi = 480;
      long long n = 0;
      ok = parseInt(v, n) && n >= kMinDpi && n <= kMaxDpi;
      if (ok) cmd.dpi = static_cast<int>(n);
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
    case Command::Kind::SaveState:
    case Command::Kind::Screenshot: cmd.output = values[1]; break;
    case Command::Kind::RestoreState: cmd.input = values[1]; break;
    default: break;
  }
  return true;
}

}  // namespace vst3host
