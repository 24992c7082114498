// The committed editor images as the editor uses them: loaded through the drawing kit's PNG
// loader, cut into frames by the editor's frame rule (FrameForValue, FrameOffset) and driven
// by values that the parameters' own normalisation gives.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "IFx/Core/IFxParameter.h"
#include "IFx/Graphics/IBitmapStrip.h"
#include "platform/lice/LICE_PNG.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

std::string PathOf(const char* file) { return std::string(ZT_EDITOR_IMAGE_DIR) + "/" + file; }

// --- A loaded strip ------------------------------------------------------------------------

class Strip
{
public:
  Strip(const char* file, int frames) : mBitmap(LICE_LoadPNG(PathOf(file).c_str()))
  {
    if (!mBitmap) return;
    mRecord.bitmap = mBitmap.get();
    mRecord.width = mBitmap->getWidth();
    mRecord.height = mBitmap->getHeight();
    mRecord.frameCount = frames;
    mRecord.framesAreHorizontal = false;
  }

  bool Loaded() const { return mBitmap != nullptr; }
  const IBitmapStrip& Record() const { return mRecord; }
  int Frames() const { return mRecord.frameCount; }
  int Width() const { return mRecord.FrameWidth(); }
  int Height() const { return mRecord.FrameHeight(); }

  // Pixel (x, y) of 1-based frame f, as a control blits it: from the frame's source offset.
  LICE_pixel At(int frame, int x, int y) const
  {
    const int top = FrameOffset(mRecord, frame);
    return mBitmap->getBits()[static_cast<long>(top + y) * mBitmap->getRowSpan() + x];
  }
  // The pixel of the whole image.
  LICE_pixel Pixel(int x, int y) const
  {
    return mBitmap->getBits()[static_cast<long>(y) * mBitmap->getRowSpan() + x];
  }

  bool SamePicture(int a, int b) const
  {
    for (int y = 0; y < Height(); ++y)
      for (int x = 0; x < Width(); ++x)
        if (At(a, x, y) != At(b, x, y)) return false;
    return true;
  }

  // The frame the editor draws for a normalised value.
  int FrameFor(double normalised) const { return FrameForValue(Frames(), normalised); }

private:
  std::unique_ptr<LICE_IBitmap> mBitmap;
  IBitmapStrip mRecord;
};

double Luma(LICE_pixel p)
{
  return 0.299 * LICE_GETR(p) + 0.587 * LICE_GETG(p) + 0.114 * LICE_GETB(p);
}

// Direction of a frame's cream pointer in degrees clockwise from twelve o'clock: the
// alpha-weighted centroid of the pointer-coloured pixels within `radius` of the frame's centre.
double PointerAngle(const Strip& s, int frame, double radius)
{
  const double cx = s.Width() / 2.0, cy = s.Height() / 2.0;
  double sx = 0, sy = 0, weight = 0;
  for (int y = 0; y < s.Height(); ++y)
    for (int x = 0; x < s.Width(); ++x)
    {
      const LICE_pixel p = s.At(frame, x, y);
      const bool cream = LICE_GETR(p) >= 225 && LICE_GETG(p) >= 215 && LICE_GETB(p) >= 195;
      const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
      if (!cream || dx * dx + dy * dy > radius * radius) continue;
      sx += LICE_GETA(p) * dx;
      sy += LICE_GETA(p) * dy;
      weight += LICE_GETA(p);
    }
  if (weight == 0) return std::nan("");
  return std::atan2(sx, -sy) * 180.0 / kPi;
}

// --- The image table ------------------------------------------------------------------------

struct ImageRow
{
  const char* file;
  int frames;
  int width, height;  // the whole image
  bool opaque;        // covers its rectangle completely
};

constexpr ImageRow kImageTable[] = {
    {"bkg.png", 1, 640, 524, true},
    {"fader-handle.png", 1, 18, 38, false},
    {"lcd-shade.png", 1, 640, 64, false},
    {"button.png", 2, 24, 64, false},
    {"4-way-selector.png", 4, 48, 192, false},
    {"small-knob.png", 100, 48, 4800, false},
    {"big-knob.png", 101, 164, 16564, false},
    {"waveform-lcd.png", 4, 45, 360, true},
    {"attack-lcd.png", 14, 48, 1260, true},
    {"release-lcd.png", 14, 48, 1260, true},
    {"filter-type-lcd.png", 4, 45, 360, true},
    {"lfo-speed-lcd.png", 28, 45, 2520, true},
};

// Bit depth and colour type from the file's header chunk.
bool ReadPngHeader(const char* file, int* bitDepth, int* colourType)
{
  std::FILE* f = std::fopen(PathOf(file).c_str(), "rb");
  if (!f) return false;
  unsigned char header[26];
  const bool ok = std::fread(header, 1, sizeof header, f) == sizeof header;
  std::fclose(f);
  if (!ok || std::string(reinterpret_cast<char*>(header + 12), 4) != "IHDR") return false;
  *bitDepth = header[24];
  *colourType = header[25];
  return true;
}

TEST(EditorImages, EachHasItsSizeFrameCountAndRgbaFormat)
{
  for (const ImageRow& row : kImageTable)
  {
    SCOPED_TRACE(row.file);
    int depth = 0, colourType = 0;
    ASSERT_TRUE(ReadPngHeader(row.file, &depth, &colourType));
    EXPECT_EQ(depth, 8);
    EXPECT_EQ(colourType, 6);  // RGB with alpha
    const Strip s(row.file, row.frames);
    ASSERT_TRUE(s.Loaded());
    EXPECT_EQ(s.Record().width, row.width);
    EXPECT_EQ(s.Record().height, row.height);
    EXPECT_EQ(row.height % row.frames, 0) << "frames must tile the strip exactly";
    EXPECT_EQ(FrameOffset(s.Record(), row.frames), row.height - s.Height());

    // Opaque images cover every pixel; the others are cut out with soft, anti-aliased edges:
    // clear corners and partly transparent pixels in every frame.
    for (int f = 1; f <= row.frames; ++f)
    {
      int clear = 0, partial = 0, solid = 0;
      for (int y = 0; y < s.Height(); ++y)
        for (int x = 0; x < s.Width(); ++x)
        {
          const int a = LICE_GETA(s.At(f, x, y));
          (a == 0 ? clear : a == 255 ? solid : partial)++;
        }
      if (row.opaque)
      {
        ASSERT_EQ(clear + partial, 0) << "frame " << f;
      }
      else
      {
        ASSERT_EQ(LICE_GETA(s.At(f, 0, 0)), 0) << "frame " << f;
        ASSERT_GT(partial, 0) << "frame " << f;
      }
    }
  }
}

// --- Knobs and selectors ---------------------------------------------------------------------

TEST(EditorImages, BothKnobsSweepTheSameAngleFrameByFrame)
{
  struct KnobCase
  {
    const char* file;
    int frames;
    double pointerRadius;
  };
  constexpr KnobCase kKnobs[] = {{"big-knob.png", 101, 56.0}, {"small-knob.png", 100, 17.0}};
  constexpr double kStartDeg = -135.0, kEndDeg = 135.0, kToleranceDeg = 1.0;
  for (const KnobCase& k : kKnobs)
  {
    SCOPED_TRACE(k.file);
    const Strip s(k.file, k.frames);
    ASSERT_TRUE(s.Loaded());
    double previous = -1000.0;
    for (int f = 1; f <= k.frames; ++f)
    {
      const double angle = PointerAngle(s, f, k.pointerRadius);
      const double expected = kStartDeg + (kEndDeg - kStartDeg) * (f - 1) / (k.frames - 1);
      ASSERT_NEAR(angle, expected, kToleranceDeg) << "frame " << f;
      ASSERT_GT(angle, previous) << "frame " << f;
      previous = angle;
    }
  }
}

TEST(EditorImages, KnobFramesFollowTheirParameters)
{
  const Strip big("big-knob.png", 101);
  const Strip small("small-knob.png", 100);
  ASSERT_TRUE(big.Loaded() && small.Loaded());

  // Resonance 0..100 %: every whole percent has a frame of its own, in order.
  IFxParameter resonance;
  resonance.DefineRange("Resonance", 0, 0, 100, 1.0, "%");
  for (int v = 0; v <= 100; ++v) EXPECT_EQ(big.FrameFor(resonance.ToNormalized(v)), v + 1) << v;

  // Cutoff on its square-root travel: the default 1000 Hz, the ends.
  IFxParameter cutoff;
  cutoff.DefineRange("Cutoff", 1000, 20, 20000, 1.0, "Hz");
  cutoff.ChangeShape(2.0);
  EXPECT_EQ(big.FrameFor(cutoff.ToNormalized(20)), 1);
  EXPECT_EQ(big.FrameFor(cutoff.ToNormalized(1000)), 23);
  EXPECT_EQ(big.FrameFor(cutoff.ToNormalized(20000)), 101);
  // The knob's middle frame points straight up.
  EXPECT_NEAR(PointerAngle(big, big.FrameFor(resonance.ToNormalized(50)), 56.0), 0.0, 1.0);

  // The small knobs: attack, release and LFO rate.
  IFxParameter attack, rate;
  attack.DefineRange("Cutoff Attack", 50, 0, 100, 1.0, "%");
  rate.DefineRange("Cutoff LFO Freq", 1, 1, 10, 1.0, "Hz");
  EXPECT_EQ(small.FrameFor(attack.ToNormalized(0)), 1);
  EXPECT_EQ(small.FrameFor(attack.ToNormalized(50)), 51);
  EXPECT_EQ(small.FrameFor(attack.ToNormalized(100)), 100);
  EXPECT_EQ(small.FrameFor(rate.ToNormalized(1)), 1);
  EXPECT_EQ(small.FrameFor(rate.ToNormalized(10)), 100);
  // Neighbouring whole values never share a frame (100 frames for 101 values share exactly
  // one pair, at the middle, where the half-way rounding lands twice on frame 51).
  int shared = 0;
  for (int v = 1; v <= 100; ++v)
    shared += small.FrameFor(attack.ToNormalized(v)) == small.FrameFor(attack.ToNormalized(v - 1));
  EXPECT_EQ(shared, 1);
}

TEST(EditorImages, SelectorPointsAtItsFourOptionsInOrder)
{
  const Strip s("4-way-selector.png", 4);
  ASSERT_TRUE(s.Loaded());
  IFxParameter waveform;
  waveform.DefineChoice("Cutoff LFO waveform", 0, 4);
  double previous = -180.0;
  for (int choice = 0; choice < 4; ++choice)
  {
    const int frame = s.FrameFor(waveform.ToNormalized(choice));
    EXPECT_EQ(frame, choice + 1);
    // The option names stand to the selector's left, the first at the bottom: the pointer
    // turns clockwise through the left half as the choice rises.
    const double angle = PointerAngle(s, frame, 19.0);
    EXPECT_LT(angle, 0.0) << choice;
    EXPECT_GT(angle, previous + 15.0) << choice;
    previous = angle;
  }
}

// --- Switch and fader handle -----------------------------------------------------------------

// Vertical centre of the lever's bright metal in a switch frame, from the frame's centre
// (negative: above).
double LeverOffset(const Strip& s, int frame)
{
  double sum = 0, weight = 0;
  for (int y = 0; y < s.Height(); ++y)
    for (int x = 0; x < s.Width(); ++x)
    {
      const LICE_pixel p = s.At(frame, x, y);
      if (LICE_GETA(p) < 128 || Luma(p) < 200) continue;
      sum += y + 0.5 - s.Height() / 2.0;
      weight += 1;
    }
  return weight > 0 ? sum / weight : 0.0;
}

TEST(EditorImages, SwitchShowsOffWithTheLeverDownAndOnWithItUp)
{
  const Strip s("button.png", 2);
  ASSERT_TRUE(s.Loaded());
  IFxParameter saturation, slope;
  saturation.DefineBool("Analog saturation", true);
  slope.DefineChoice("Filter Slope", 0, 2);
  for (IFxParameter* p : {&saturation, &slope})
  {
    SCOPED_TRACE(p->Name());
    EXPECT_EQ(s.FrameFor(p->ToNormalized(0.0)), 1);
    EXPECT_EQ(s.FrameFor(p->ToNormalized(1.0)), 2);
  }
  // The panel prints "ON" and "24dB" beside the upper lever position.
  EXPECT_GT(LeverOffset(s, 1), 3.0);
  EXPECT_LT(LeverOffset(s, 2), -3.0);
}

TEST(EditorImages, FaderHandleMarksItsCentre)
{
  const Strip s("fader-handle.png", 1);
  ASSERT_TRUE(s.Loaded());
  // The fader places the handle's centre on the value (its travel runs between the handle
  // centres at the track's ends); the cream index line must sit on the two middle rows.
  std::set<int> indexRows;
  for (int y = 0; y < s.Height(); ++y)
    for (int x = 0; x < s.Width(); ++x)
    {
      const LICE_pixel p = s.At(1, x, y);
      if (LICE_GETA(p) == 255 && LICE_GETR(p) >= 225 && LICE_GETG(p) >= 215) indexRows.insert(y);
    }
  EXPECT_EQ(indexRows, (std::set<int>{s.Height() / 2 - 1, s.Height() / 2}));
}

// --- Displays --------------------------------------------------------------------------------

struct DisplayCase
{
  const char* name;
  const char* file;
  int frames;
  void (*define)(IFxParameter& p);
  std::vector<std::pair<double, int>> boundaries;  // plain value -> frame
};

void DefineEnvelopeTime(IFxParameter& p) { p.DefineRange("Cutoff Attack", 50, 0, 100, 1.0, "%"); }
void DefineWaveform(IFxParameter& p)
{
  static const char* const kTexts[4] = {"Sine", "Triangle", "Square", "Saw"};
  p.DefineChoice("Cutoff LFO waveform", 0, 4);
  for (int i = 0; i < 4; ++i) p.AddDisplayText(i, kTexts[i]);
}
void DefineFilterType(IFxParameter& p)
{
  static const char* const kTexts[4] = {"Low pass", "High pass", "Band pass", "Band stop"};
  p.DefineChoice("Filter Type", 0, 4);
  for (int i = 0; i < 4; ++i) p.AddDisplayText(i, kTexts[i]);
}
void DefineLfoRate(IFxParameter& p) { p.DefineRange("Cutoff LFO Freq", 1, 1, 10, 1.0, "Hz"); }

const DisplayCase kDisplays[] = {
    {"attack",
     "attack-lcd.png",
     14,
     DefineEnvelopeTime,
     {{0, 1}, {3, 1}, {4, 2}, {50, 8}, {96, 13}, {97, 14}, {100, 14}}},
    {"release",
     "release-lcd.png",
     14,
     DefineEnvelopeTime,
     {{0, 1}, {3, 1}, {4, 2}, {50, 8}, {96, 13}, {97, 14}, {100, 14}}},
    {"waveform", "waveform-lcd.png", 4, DefineWaveform, {{0, 1}, {1, 2}, {2, 3}, {3, 4}}},
    {"filter type", "filter-type-lcd.png", 4, DefineFilterType, {{0, 1}, {1, 2}, {2, 3}, {3, 4}}},
    {"LFO speed",
     "lfo-speed-lcd.png",
     28,
     DefineLfoRate,
     {{1, 1}, {2, 4}, {3, 7}, {5, 13}, {9, 25}, {10, 28}}},
};

void PrintTo(const DisplayCase& c, std::ostream* os) { *os << c.name; }

class DisplayStrip : public ::testing::TestWithParam<DisplayCase>
{
};

TEST_P(DisplayStrip, ShowsEachValueOnTheFrameTheRuleGives)
{
  const DisplayCase& c = GetParam();
  const Strip s(c.file, c.frames);
  ASSERT_TRUE(s.Loaded());
  IFxParameter p;
  c.define(p);

  for (const auto& [value, frame] : c.boundaries)
    EXPECT_EQ(s.FrameFor(p.ToNormalized(value)), frame) << "value " << value;

  // Whole values that differ show different pictures, and together they reach the first and
  // the last frame.
  std::vector<int> frames;
  for (double v = p.Min(); v <= p.Max(); v += 1.0) frames.push_back(s.FrameFor(p.ToNormalized(v)));
  EXPECT_EQ(frames.front(), 1);
  EXPECT_EQ(frames.back(), c.frames);
  for (size_t i = 0; i < frames.size(); ++i)
    for (size_t j = i + 1; j < frames.size(); ++j)
    {
      if (frames[i] == frames[j]) continue;
      EXPECT_FALSE(s.SamePicture(frames[i], frames[j]))
          << "frames " << frames[i] << " and " << frames[j] << " look alike";
    }
}

INSTANTIATE_TEST_SUITE_P(EditorImages, DisplayStrip, ::testing::ValuesIn(kDisplays),
                         [](const ::testing::TestParamInfo<DisplayCase>& info) {
                           std::string name = info.param.name;
                           for (char& ch : name)
                             if (ch == ' ') ch = '_';
                           return name;
                         });

// The speed display has 28 frames for the ten whole rates, so most frames lie between two
// values: each shows the rate that the parameter snaps to there (a knob between 1 and 2 Hz sets
// whichever is nearer), right up to every frame boundary.
TEST(EditorImages, SpeedFramesBetweenWholeRatesShowTheRateTheParameterTakes)
{
  const Strip s("lfo-speed-lcd.png", 28);
  ASSERT_TRUE(s.Loaded());
  IFxParameter rate;
  DefineLfoRate(rate);
  std::vector<double> xs;
  constexpr int kSteps = 2000;
  for (int i = 0; i <= kSteps; ++i) xs.push_back(static_cast<double>(i) / kSteps);
  for (int k = 1; k < s.Frames(); ++k)
    for (double d : {-1e-9, 0.0, 1e-9}) xs.push_back((k - 0.5) / (s.Frames() - 1) + d);
  for (double x : xs)
  {
    if (x < 0 || x > 1) continue;
    const int shown = s.FrameFor(x);
    const int snapped = s.FrameFor(rate.ToNormalized(rate.FromNormalized(x)));
    ASSERT_TRUE(shown == snapped || s.SamePicture(shown, snapped))
        << "x " << x << ": frame " << shown << " differs from frame " << snapped << " of "
        << rate.FromNormalized(x) << " Hz";
  }
}

// --- Background and shade --------------------------------------------------------------------

struct Area
{
  const char* name;
  int left, top, right, bottom;
};

TEST(EditorImages, BackgroundLeavesTheRuntimeTextsPlainAndLight)
{
  const Strip bkg("bkg.png", 1);
  ASSERT_TRUE(bkg.Loaded());
  // Where the editor prints its grey (64, 64, 64) texts: the knob value texts, the sync
  // captions (5 pixels high, the text centred on them and taller) and the version label.
  const Area kAreas[] = {
      {"cutoff value", 39, 210, 203, 226}, {"resonance value", 438, 210, 602, 226},
      {"cutoff sync", 212, 351, 260, 365}, {"resonance sync", 558, 351, 604, 365},
      {"version", 27, 502, 127, 515},
  };
  constexpr double kTextLuma = 64.0;
  constexpr double kMinContrast = 100.0;  // luma steps between text and plate
  constexpr double kMaxSpread = 40.0;     // a plain area: no print, no edges
  for (const Area& a : kAreas)
  {
    SCOPED_TRACE(a.name);
    double lo = 255, hi = 0;
    for (int y = a.top; y < a.bottom; ++y)
      for (int x = a.left; x < a.right; ++x)
      {
        lo = std::min(lo, Luma(bkg.Pixel(x, y)));
        hi = std::max(hi, Luma(bkg.Pixel(x, y)));
      }
    EXPECT_GE(lo - kTextLuma, kMinContrast);
    EXPECT_LE(hi - lo, kMaxSpread);
  }
}

TEST(EditorImages, BackgroundNamesEveryControlWhereItSits)
{
  const Strip bkg("bkg.png", 1);
  ASSERT_TRUE(bkg.Loaded());
  // Dark print on the plate (or light print on the display bridge) inside each area.
  struct Legend
  {
    Area area;
    bool lightOnDark;
  };
  std::vector<Legend> legends = {
      {{"cutoff title", 80, 10, 162, 26}, false},
      {{"resonance title", 470, 10, 570, 26}, false},
      {{"bridge headings", 10, 232, 630, 244}, true},
      {{"slope legends", 322, 378, 352, 408}, false},
      {{"saturation caption", 330, 488, 430, 503}, false},
      {{"hiss caption", 484, 488, 548, 503}, false},
  };
  const int kFaderX[4] = {209, 245, 380, 416};
  for (int x : kFaderX) legends.push_back({{"fader source", x - 3, 42, x + 21, 54}, false});
  // The row of small knobs and selectors: a name under each, option names left of selectors.
  const int kRowX[9] = {20, 81, 161, 222, 296, 367, 428, 506, 567};
  const bool kSelector[9] = {false, false, true, false, true, false, false, true, false};
  for (int i = 0; i < 9; ++i)
  {
    legends.push_back({{"row name", kRowX[i], 460, kRowX[i] + 48, 474}, false});
    if (kSelector[i])
      legends.push_back({{"option names", kRowX[i] - 26, 410, kRowX[i], 456}, false});
  }
  constexpr int kMinInk = 15;  // pixels: a few letters' worth
  for (const Legend& l : legends)
  {
    SCOPED_TRACE(l.area.name + std::string(" at x ") + std::to_string(l.area.left));
    int ink = 0;
    for (int y = l.area.top; y < l.area.bottom; ++y)
      for (int x = l.area.left; x < l.area.right; ++x)
      {
        const double luma = Luma(bkg.Pixel(x, y));
        ink += l.lightOnDark ? luma > 150 : luma < 110;
      }
    EXPECT_GE(ink, kMinInk);
  }
}

TEST(EditorImages, HiddenSpeedDisplaysLeaveAnEmptyDarkWindow)
{
  const Strip bkg("bkg.png", 1);
  const Strip speed("lfo-speed-lcd.png", 28);
  ASSERT_TRUE(bkg.Loaded() && speed.Loaded());
  const Area kWindows[] = {{"cutoff speed", 222, 248, 267, 338},
                           {"resonance speed", 567, 248, 612, 338}};
  for (const Area& a : kWindows)
  {
    SCOPED_TRACE(a.name);
    double sum = 0, brightest = 0;
    int matching = 0, pixels = 0;
    for (int y = a.top; y < a.bottom; ++y)
      for (int x = a.left; x < a.right; ++x)
      {
        const double l = Luma(bkg.Pixel(x, y));
        sum += l;
        brightest = std::max(brightest, l);
        // The empty window is the displays' own glass with nothing lit.
        const LICE_pixel glass = speed.At(1, x - a.left, y - a.top);
        matching += std::abs(l - Luma(glass)) < 2.0;
        ++pixels;
      }
    EXPECT_LT(sum / pixels, 40.0);
    EXPECT_LT(brightest, 60.0) << "something is lit in the empty window";
    EXPECT_GT(matching, pixels / 2) << "the window does not look like a display's glass";
  }
}

TEST(EditorImages, ShadeCoversOnlyTheDisplayWindowsAndLightly)
{
  const Strip shade("lcd-shade.png", 1);
  ASSERT_TRUE(shade.Loaded());
  struct Window
  {
    int left, width;
  };
  const Window kWindows[] = {{21, 48},  {83, 48},  {162, 45}, {222, 45}, {297, 45},
                             {369, 48}, {428, 48}, {507, 45}, {567, 45}};
  int maxAlphaInside = 0;
  for (int x = 0; x < shade.Width(); ++x)
  {
    bool inside = false;
    for (const Window& w : kWindows) inside = inside || (x >= w.left && x < w.left + w.width);
    for (int y = 0; y < shade.Height(); ++y)
    {
      const int a = LICE_GETA(shade.Pixel(x, y));
      if (!inside)
      {
        ASSERT_EQ(a, 0) << "shade over the panel at x " << x << ", y " << y;
      }
      maxAlphaInside = std::max(maxAlphaInside, a);
    }
  }
  EXPECT_GT(maxAlphaInside, 0);
  EXPECT_LT(maxAlphaInside, 48) << "the glass must not hide the read-outs";
}

}  // namespace
