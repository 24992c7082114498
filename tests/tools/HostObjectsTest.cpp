// The host-side COM objects on their own: the memory stream behaves like a DAW's, the
// component handler catches edit-protocol faults, the parameter lists keep their points
// ordered without growing, and the command line is parsed strictly.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "tools/hostkit/CallLog.h"
#include "tools/vst3host/CommandLine.h"
#include "tools/vst3host/ComponentHandler.h"
#include "tools/vst3host/HostApplication.h"
#include "tools/vst3host/MemoryStream.h"
#include "tools/vst3host/ParameterChanges.h"
#include "tools/vst3host/Renderer.h"
#include "tools/vst3host/Text.h"

using namespace Steinberg;
using namespace hostkit;
using namespace vst3host;

namespace {

// ---- MemoryStream ------------------------------------------------------------------------

TEST(MemoryStream, SeekLandsInsideAndReadAtEndSucceedsEmpty)
{
  struct Case
  {
    const char* name;
    int64 pos;
    int32 mode;
    int64 expected;  // position after the seek
    // The smaller of 4 and the bytes left: 2 at position 8, 1 at position 9. At 10 and at 15
    // nothing is left, so the count is 0.
    int32 readable;  // bytes a read of 4 then delivers
  };
  // The stream holds 10 bytes and stands at 6 before each seek.
  static constexpr Case kCases[] = {
      {"set inside", 3, IBStream::kIBSeekSet, 3, 4},
      {"set before start lands on start", -5, IBStream::kIBSeekSet, 0, 4},
      {"cur back past start lands on start", -100, IBStream::kIBSeekCur, 0, 4},
      {"cur forward", 2, IBStream::kIBSeekCur, 8, 2},
      {"end", 0, IBStream::kIBSeekEnd, 10, 0},
      {"end minus one", -1, IBStream::kIBSeekEnd, 9, 1},
      {"past end", 5, IBStream::kIBSeekEnd, 15, 0},
  };
  for (const auto& c : kCases)
  {
    SCOPED_TRACE(c.name);
    // Each byte equals its own index, so the bytes read tell where the read began: after a seek to
    // 8 they are 8 and 9.
    MemoryStream s(std::vector<std::uint8_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
    int64 at = -1;
    // Starting at 6 keeps the seek modes apart: moving by 2 from here gives 8, while the same 2
    // taken from the start would give 2.
    ASSERT_EQ(s.seek(6, IBStream::kIBSeekSet, &at), kResultOk);
    int64 result = -1;
    // Only the start is a hard limit. A target below 0 is moved to 0, while 5 past the end stays
    // at 15, and both count as success.
    ASSERT_EQ(s.seek(c.pos, c.mode, &result), kResultOk);
    EXPECT_EQ(result, c.expected);
    // 0xEE does not occur in the stream, so a byte that the read should have left alone can be
    // recognised.
    std::uint8_t buf[4] = {0xEE, 0xEE, 0xEE, 0xEE};
    int32 got = -1;
    // Running out of data is not an error: the result stays kResultOk, and only the count tells
    // the caller that fewer than 4 bytes came.
    EXPECT_EQ(s.read(buf, 4, &got), kResultOk);
    EXPECT_EQ(got, c.readable);
    for (int32 i = 0; i < got; ++i) EXPECT_EQ(buf[i], c.expected + i);
    for (int32 i = got; i < 4; ++i) EXPECT_EQ(buf[i], 0xEE) << "bytes beyond the data were touched";
  }
}

TEST(MemoryStream, WritePastEndFillsGapWithZerosAndBadArgumentsAreRefused)
{
  MemoryStream s;
  std::uint8_t data[2] = {7, 9};
  int64 result = 0;
  // Position 3 lies past the end of the empty stream. The two bytes written there make it 3 + 2 =
  // 5 long, with zeros at 0 to 2, and leave the position at 5.
  ASSERT_EQ(s.seek(3, IBStream::kIBSeekSet, &result), kResultOk);
  int32 written = 0;
  ASSERT_EQ(s.write(data, 2, &written), kResultOk);
  EXPECT_EQ(written, 2);
  EXPECT_EQ(s.bytes(), (std::vector<std::uint8_t>{0, 0, 0, 7, 9}));
  int64 pos = 0;
  EXPECT_EQ(s.tell(&pos), kResultOk);
  EXPECT_EQ(pos, 5);

  // The three valid modes have the values 0 to 2, so 3 is the first unknown one.
  EXPECT_EQ(s.seek(0, 3, &result), kInvalidArgument) << "unknown seek mode";
  EXPECT_EQ(s.write(data, -1, &written), kInvalidArgument);
  EXPECT_EQ(s.read(nullptr, 1, nullptr), kInvalidArgument);
  EXPECT_EQ(s.tell(nullptr), kInvalidArgument);
  EXPECT_EQ(s.bytes().size(), 5u) << "refused calls must not change the stream";

  void* obj = nullptr;
  ASSERT_EQ(s.queryInterface(ISizeableStream::iid, &obj), kResultOk);
  int64 size = 0;
  static_cast<ISizeableStream*>(obj)->getStreamSize(size);
  // Gives back the reference that queryInterface took. The stream is a local object that does not
  // live by its count, but without this call outstandingReferences() below would not be 0.
  static_cast<ISizeableStream*>(obj)->release();
  EXPECT_EQ(size, 5);
  EXPECT_EQ(s.outstandingReferences(), 0);
}

// ---- ComponentHandler ----------------------------------------------------------------------

enum class Edit
{
  Begin,
  Perform,
  End
};

TEST(ComponentHandler, EditProtocolFaultsAreViolations)
{
  struct Step
  {
    Edit edit;
    Vst::ParamID id;
  };
  struct Case
  {
    const char* name;
    std::vector<Step> steps;
    // The result of the last step alone; a fault in an earlier step shows only in the violation
    // count. In the case with two begins, the single end succeeds and closes the edit, so one
    // violation remains.
    tresult lastResult;
    std::size_t violations;  // after checkNoOpenEdits
  };
  const std::vector<Case> cases = {
      {"well formed",
       {{Edit::Begin, 1}, {Edit::Perform, 1}, {Edit::Perform, 1}, {Edit::End, 1}},
       kResultOk,
       0},
      {"interleaved ids",
       {{Edit::Begin, 1}, {Edit::Begin, 2}, {Edit::End, 1}, {Edit::End, 2}},
       kResultOk,
       0},
      {"endEdit without beginEdit", {{Edit::End, 1}}, kResultFalse, 1},
      {"endEdit of another id",
       {{Edit::Begin, 1}, {Edit::End, 2}},
       kResultFalse,
       2},  // + 1 left open
      {"performEdit without beginEdit", {{Edit::Perform, 2}}, kResultFalse, 1},
      {"endEdit twice", {{Edit::Begin, 1}, {Edit::End, 1}, {Edit::End, 1}}, kResultFalse, 1},
      {"beginEdit twice", {{Edit::Begin, 1}, {Edit::Begin, 1}, {Edit::End, 1}}, kResultOk, 1},
      {"unknown id", {{Edit::Begin, 9}}, kInvalidArgument, 1},
      {"left open at terminate", {{Edit::Begin, 2}}, kResultOk, 1},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.name);
    CallLog log;
    ComponentHandler handler(log);
    // Ids 1 and 2 are known, which makes 9 the unknown one.
    handler.setKnownParameters({1, 2});
    tresult r = kResultOk;
    for (const auto& s : c.steps)
    {
      switch (s.edit)
      {
        case Edit::Begin: r = handler.beginEdit(s.id); break;
        // The value is within 0..1, so only the id or the order can be the reason for a refusal.
        case Edit::Perform: r = handler.performEdit(s.id, 0.25); break;
        case Edit::End: r = handler.endEdit(s.id); break;
      }
    }
    EXPECT_EQ(r, c.lastResult);
    // Reports edits that were begun and never ended, so it must run before the count is read. The
    // case that leaves id 2 open gets its only violation here.
    handler.checkNoOpenEdits();
    // A refused beginEdit opens nothing: id 9 ends with one violation, not with a second one for
    // an edit left open.
    EXPECT_EQ(log.violations().size(), c.violations);
  }
}

// ---- HostApplication -----------------------------------------------------------------------

TEST(HostApplication, AnswersItsNameAndCreatesNothing)
{
  CallLog log;
  HostApplication host(log);
  FUnknown* context = &host;  // what initialize receives
  void* obj = nullptr;
  ASSERT_EQ(context->queryInterface(Vst::IHostApplication::iid, &obj), kResultOk);
  auto* app = static_cast<Vst::IHostApplication*>(obj);
  Vst::String128 name;
  // Filled with a value other than zero, so the terminator found at name[8], right after the 8
  // characters of the name, must have been written by getName.
  std::fill(std::begin(name), std::end(name), char16_t{0x7777});
  EXPECT_EQ(app->getName(name), kResultOk);
  EXPECT_EQ(toUtf8(name, 128), "vst3host");
  EXPECT_EQ(name[8], 0) << "zero-terminated";
  TUID cid{}, iid{};
  // Starts as a non-null pointer, so the null check afterwards shows that the refused call cleared
  // it.
  void* created = &host;
  EXPECT_EQ(app->createInstance(cid, iid, &created), kNoInterface);
  EXPECT_EQ(created, nullptr);
  // Balances the successful queryInterface above; the reference check at the end relies on it.
  app->release();
  // Made non-null again for the same reason: a failed queryInterface must clear the pointer, or a
  // caller could go on using a stale one.
  obj = &host;
  EXPECT_EQ(context->queryInterface(Vst::IComponentHandler::iid, &obj), kNoInterface);
  EXPECT_EQ(obj, nullptr);
  EXPECT_EQ(host.outstandingReferences(), 0);
}

// ---- ParameterChanges ----------------------------------------------------------------------

TEST(ParameterChanges, PointsStayOrderedAndCapacityIsNeverExceeded)
{
  // Room for two queues of three points each. The test fills both limits and expects refusals
  // beyond them instead of growth.
  ParameterChanges changes(2, 3);
  int32 index = -1;
  auto* q = changes.addParameterData(5, index);
  ASSERT_NE(q, nullptr);
  EXPECT_EQ(index, 0);
  EXPECT_EQ(changes.addParameterData(5, index), q) << "one queue per id";
  struct Add
  {
    int32 offset;
    double value;
    tresult result;
    // The place in the sorted queue at the moment of adding; a later point with a smaller offset
    // moves it up.
    int32 index;
  };
  // Offsets in the queue after each step: 40, then 10 40, then 10 40 with the new value 0.9 at
  // index 1, then 10 20 40. With three points the queue is full, so 30 is refused, and a negative
  // offset is invalid in any case.
  static constexpr Add kAdds[] = {
      {40, 0.4, kResultOk, 0},         {10, 0.1, kResultOk, 0},
      {40, 0.9, kResultOk, 1},                                       // same offset replaces
      {20, 0.2, kResultOk, 1},         {30, 0.3, kResultFalse, -1},  // full
      {-1, 0.5, kInvalidArgument, -1},
  };
  for (const auto& a : kAdds)
  {
    SCOPED_TRACE(a.offset);
    int32 at = -1;
    EXPECT_EQ(q->addPoint(a.offset, a.value, at), a.result);
    if (a.result == kResultOk)
    {
      EXPECT_EQ(at, a.index);
    }
  }
  const std::vector<std::pair<int32, double>> expected = {{10, 0.1}, {20, 0.2}, {40, 0.9}};
  ASSERT_EQ(q->getPointCount(), 3);
  for (int32 i = 0; i < 3; ++i)
  {
    int32 offset = 0;
    Vst::ParamValue value = 0;
    ASSERT_EQ(q->getPoint(i, offset, value), kResultOk);
    EXPECT_EQ(offset, expected[static_cast<std::size_t>(i)].first);
    EXPECT_EQ(value, expected[static_cast<std::size_t>(i)].second);
  }
  int32 offset = 0;
  Vst::ParamValue value = 0;
  // Just past the last point, and then below the first. Both give kResultFalse and not the
  // kInvalidArgument used for a negative offset in addPoint.
  EXPECT_EQ(q->getPoint(3, offset, value), kResultFalse);
  EXPECT_EQ(q->getPoint(-1, offset, value), kResultFalse);

  // Id 5 already holds the first queue, so id 6 takes the second and last one.
  EXPECT_NE(changes.addParameterData(6, index), nullptr);
  EXPECT_EQ(changes.addParameterData(7, index), nullptr) << "only two queues were reserved";
  EXPECT_EQ(changes.getParameterData(2), nullptr);
  changes.clear();
  EXPECT_EQ(changes.getParameterCount(), 0);
  // Id 7 was refused before clear(), so getting a queue now shows that clear() makes the reserved
  // queues available to other ids. The result is used without a null check, so this call has to
  // succeed.
  EXPECT_EQ(changes.addParameterData(7, index)->getPointCount(), 0)
      << "a reused queue starts empty";
}

// ---- Process context -----------------------------------------------------------------------

TEST(ProcessContext, TransportAdvancesPerBlockOnlyWhilePlaying)
{
  struct Case
  {
    const char* name;
    Transport transport;
    double sampleRate;
    std::int64_t elapsed;
    // In quarter notes: the song position plus, while playing, the time elapsed. 24000 samples at
    // 48000 Hz are 0.5 s, which is one quarter at 120 BPM, so 8 becomes 9.
    double music;          // projectTimeMusic
    // The start of the bar that holds the music position. A bar is numerator * 4 / denominator
    // quarters, so 3/4 and 6/8 both have 3: 4.5 gives 3 and 7.5 gives 6. Rounding goes down, not
    // towards zero, so -1 in 4/4 gives -4.
    double bar;            // barPositionMusic
    // The song position converted to samples, plus the elapsed samples while playing. 8 quarters
    // at 120 BPM are 4 s, or 192000 samples at 48000 Hz, and 24000 more make 216000. Before the
    // song start the value is negative.
    std::int64_t samples;  // projectTimeSamples
  };
  static const Case kCases[] = {
      {"stopped stays at the song position",
       {120.0, 4, 4, false, 8.0},
       44100.0,
       44100,
       8.0,
       8.0,
       176400},
      {"playing one second at 120 BPM", {120.0, 4, 4, true, 8.0}, 48000.0, 24000, 9.0, 8.0, 216000},
      {"3/4 bars of three quarters",
       {90.0, 3, 4, true, 0.0},
       44100.0,
       44100 * 3,
       4.5,
       3.0,
       44100 * 3},
      {"3/4 on a bar line", {90.0, 3, 4, true, 0.0}, 44100.0, 44100 * 4, 6.0, 6.0, 44100 * 4},
      {"6/8 bars of three quarters", {100.0, 6, 8, false, 7.5}, 44100.0, 0, 7.5, 6.0, 198450},
      {"pre-roll before the song start", {120.0, 4, 4, true, -1.0}, 44100.0, 0, -1.0, -4.0, -22050},
  };
  for (const auto& c : kCases)
  {
    SCOPED_TRACE(c.name);
    const Vst::ProcessContext ctx = makeProcessContext(c.transport, c.sampleRate, c.elapsed);
    // Compared without a tolerance, so the numbers of a new case should come out without rounding.
    EXPECT_EQ(ctx.projectTimeMusic, c.music);
    EXPECT_EQ(ctx.barPositionMusic, c.bar);
    EXPECT_EQ(ctx.projectTimeSamples, c.samples);
    // This counter runs on while the transport is stopped: the first case expects 44100 here
    // although its music position stays at 8.
    EXPECT_EQ(ctx.continousTimeSamples, c.elapsed);
    EXPECT_EQ(ctx.sampleRate, c.sampleRate);
    EXPECT_EQ(ctx.tempo, c.transport.tempo);
    EXPECT_EQ(ctx.timeSigNumerator, c.transport.timeSigNumerator);
    EXPECT_EQ(ctx.timeSigDenominator, c.transport.timeSigDenominator);
    const uint32 valid = Vst::ProcessContext::kTempoValid | Vst::ProcessContext::kTimeSigValid |
                         Vst::ProcessContext::kProjectTimeMusicValid |
                         Vst::ProcessContext::kBarPositionValid |
                         Vst::ProcessContext::kContTimeValid;
    // The whole flag word is compared, so an unexpected extra flag fails as well as a missing one.
    // Only the playing flag depends on the transport.
    EXPECT_EQ(ctx.state,
              valid | (c.transport.playing ? uint32{Vst::ProcessContext::kPlaying} : 0u));
  }
}

// ---- Text ----------------------------------------------------------------------------------

TEST(Text, Utf16RoundTripKeepsPairsWholeAndTruncatesSafely)
{
  const std::string text = "Gain \xC3\xA9 \xF0\x9F\x8E\xB5";  // "Gain é 🎵"
  char16_t wide[16];
  toUtf16(text, wide, 16);
  EXPECT_EQ(toUtf8(wide, 16), text);
  char16_t small[9];  // room for "Gain é " + terminator, not for the pair
  // The text before the pair takes 7 units and the terminator 1, so one of the 9 is left over. The
  // pair needs two, and half of it must not be written into the free unit.
  toUtf16(text, small, 9);
  EXPECT_EQ(toUtf8(small, 9), "Gain \xC3\xA9 ");
  // 0xD800 is the first half of a pair with no second half after it. It must become the
  // replacement character U+FFFD, EF BF BD in UTF-8, and the b behind it must survive.
  const char16_t lone[] = {u'a', 0xD800, u'b', 0};
  // The literal is split because a b straight after \xBD would be read as another digit of that
  // hex escape.
  EXPECT_EQ(toUtf8(lone, 4),
            "a\xEF\xBF\xBD"
            "b");
  const char16_t unterminated[] = {u'x', u'y', u'z'};
  // The length ends the conversion when no terminator comes first: of three units only two may be
  // read.
  EXPECT_EQ(toUtf8(unterminated, 2), "xy");
}

// ---- CommandLine ---------------------------------------------------------------------------

TEST(CommandLine, ParsesEveryOptionOfProcess)
{
  Command cmd;
  std::string error;
  // The list begins with the command, without a program name. Options may come in any order after
  // the positionals, and --param appears twice to show that repeats are collected.
  ASSERT_TRUE(parseCommandLine({"process", "B.vst3", "in.wav", "out.wav", "--param", "0=0.25",
                                "--automate", "0x1@4410=1", "--tempo", "98.5", "--playing",
                                "--song-pos", "16", "--block", "100", "--64bit", "--param", "1=0"},
                               cmd, error))
      << error;
  EXPECT_EQ(cmd.kind, Command::Kind::Process);
  EXPECT_EQ(cmd.bundle, "B.vst3");
  EXPECT_EQ(cmd.input, "in.wav");
  EXPECT_EQ(cmd.output, "out.wav");
  const RenderSettings& s = cmd.settings;
  // Repeated --param options are appended in the order given: id 0 first, then id 1.
  ASSERT_EQ(s.initial.size(), 2u);
  EXPECT_EQ(s.initial[0].id, 0u);
  EXPECT_EQ(s.initial[0].value, 0.25);
  EXPECT_EQ(s.initial[1].id, 1u);
  ASSERT_EQ(s.automation.size(), 1u);
  // The id was written as 0x1, so hexadecimal ids are accepted as well as decimal ones. The form
  // is id@sample=value.
  EXPECT_EQ(s.automation[0].id, 1u);
  EXPECT_EQ(s.automation[0].sample, 4410);
  EXPECT_EQ(s.automation[0].value, 1.0);
  EXPECT_EQ(s.transport.tempo, 98.5);
  // --playing and --64bit take no value, so the argument after them must be read as the next
  // option and not be swallowed.
  EXPECT_TRUE(s.transport.playing);
  EXPECT_EQ(s.transport.songPosition, 16.0);
  EXPECT_EQ(s.blockSize, 100);
  EXPECT_TRUE(s.use64);
}

TEST(CommandLine, ParsesScreenshot)
{
  Command cmd;
  std::string error;
  ASSERT_TRUE(parseCommandLine(
      {"screenshot", "B.vst3", "out.png", "--param", "8=0.5", "--dpi", "120"}, cmd, error))
      << error;
  EXPECT_EQ(cmd.kind, Command::Kind::Screenshot);
  EXPECT_EQ(cmd.bundle, "B.vst3");
  EXPECT_EQ(cmd.output, "out.png");
  ASSERT_EQ(cmd.settings.initial.size(), 1u);
  EXPECT_EQ(cmd.settings.initial[0].id, 8u);
  EXPECT_EQ(cmd.dpi, 120);
  // cmd still holds the 120 from the first parse, so the 0 expected below also shows that parsing
  // resets what an earlier command left behind.
  ASSERT_TRUE(parseCommandLine({"screenshot", "B.vst3", "out.png"}, cmd, error)) << error;
  EXPECT_EQ(cmd.dpi, 0) << "the display as it is";
}

TEST(CommandLine, RejectsMalformedInput)
{
  struct Case
  {
    const char* name;
    // Each list is meant to have a single fault. The file names are only placeholders, because
    // parsing does not need the files to exist.
    std::vector<std::string> args;
  };
  // Several cases guard against lenient number parsing: 64k, 120dpi and the sample 1.5 begin with
  // valid digits, so the whole text must be consumed. Common parsers accept inf and nan as
  // doubles, so these need a check of their own, and 4294967296 is 2^32, one more than a 32-bit id
  // can hold.
  const std::vector<Case> cases = {
      {"unknown command", {"render", "B"}},
      {"missing positional", {"process", "B", "in.wav"}},
      {"extra positional", {"list", "B", "C"}},
      {"unknown option", {"process", "B", "i", "o", "--gain", "2"}},
      {"option of another command", {"restore-state", "B", "s.bin", "--param", "0=1"}},
      {"save-state takes no tempo", {"save-state", "B", "s.bin", "--tempo", "120"}},
      {"option without value", {"process", "B", "i", "o", "--block"}},
      {"block zero", {"process", "B", "i", "o", "--block", "0"}},
      {"block not a number", {"process", "B", "i", "o", "--block", "64k"}},
      {"tempo zero", {"process", "B", "i", "o", "--tempo", "0"}},
      {"tempo not finite", {"process", "B", "i", "o", "--tempo", "inf"}},
      {"param without value", {"process", "B", "i", "o", "--param", "0"}},
      {"param negative id", {"process", "B", "i", "o", "--param", "-1=0.5"}},
      {"param id too large", {"process", "B", "i", "o", "--param", "4294967296=0.5"}},
      {"param value nan", {"process", "B", "i", "o", "--param", "0=nan"}},
      {"automation without sample", {"process", "B", "i", "o", "--automate", "0=0.5"}},
      {"automation bad sample", {"process", "B", "i", "o", "--automate", "0@1.5=0.5"}},
      {"screenshot without file", {"screenshot", "B"}},
      {"screenshot takes no tempo", {"screenshot", "B", "o.png", "--tempo", "120"}},
      {"dpi of another command", {"process", "B", "i", "o", "--dpi", "120"}},
      {"dpi too small", {"screenshot", "B", "o.png", "--dpi", "47"}},
      {"dpi too large", {"screenshot", "B", "o.png", "--dpi", "481"}},
      {"dpi not a number", {"screenshot", "B", "o.png", "--dpi", "120dpi"}},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.name);
    Command cmd;
    std::string error;
    EXPECT_FALSE(parseCommandLine(c.args, cmd, error));
    // A refusal without a message would leave the user with nothing but an exit code.
    EXPECT_FALSE(error.empty());
  }
}

}  // namespace
