#include "IFx/Core/IGrowString.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(IGrowString, SetFollowsPositionAndLengthRules)
{
  struct Case
  {
    const char* name;
    const char* start;  // null: never set
    int32_t position;
    const char* text;  // null: no Set call
    int32_t length;
    bool written;
    const char* expected;
    int32_t usedSize;
  };
  constexpr Case kCases[] = {
      {"fresh string reads empty", nullptr, 0, nullptr, 0, false, "", 0},
      {"length 0 at 0 empties", "abc", 0, "", 0, true, "", 1},
      {"length 0 at 0 on a fresh string", nullptr, 0, "", 0, true, "", 1},
      {"overwrite the tail", "abcdef", 2, "XY", 2, true, "abXY", 5},
      {"extend past the end", "abc", 3, "defg", 4, true, "abcdefg", 8},
      {"only length bytes are taken", "", 0, "hello", 3, true, "hel", 4},
      {"negative position changes nothing", "abc", -1, "x", 1, false, "abc", 4},
      {"negative length changes nothing", "abc", 0, "x", -1, false, "abc", 4},
      {"length 0 elsewhere changes nothing", "abc", 2, "", 0, false, "abc", 4},
      {"position beyond the end appends", "abc", 10, "d", 1, true, "abcd", 5},
  };
  for (const Case& c : kCases)
  {
    SCOPED_TRACE(c.name);
    IGrowString s;
    if (c.start)
    {
      ASSERT_TRUE(s.Set(c.start));
    }
    if (c.text)
    {
      EXPECT_EQ(s.Set(c.position, c.text, c.length), c.written);
    }
    EXPECT_STREQ(s.Get(), c.expected);
    EXPECT_EQ(s.Buffer().Size(), c.usedSize);
  }
}

TEST(IGrowString, ShorterTextKeepsTheAllocation)
{
  IGrowString s;
  s.Set("abcdef");
  EXPECT_EQ(s.Buffer().Allocated(), 135);  // 7 + granularity 128
  s.Set("ab");
  EXPECT_STREQ(s.Get(), "ab");
  EXPECT_EQ(s.Buffer().Size(), 3);
  EXPECT_EQ(s.Buffer().Allocated(), 135);
}

// The source may be our own text, and the block may move while it grows.
TEST(IGrowString, CopiesFromItsOwnBlockAcrossReallocation)
{
  IGrowString s(1);
  std::string expected = "0123456789";
  s.Set(expected.c_str());
  for (int i = 0; i < 6; ++i)
  {
    ASSERT_TRUE(s.Append(s.Get()));
    expected += expected;
    ASSERT_EQ(s.Get(), expected);
  }
  ASSERT_TRUE(s.Set(0, s.Get() + 5, 5));  // overlapping move within the block
  EXPECT_STREQ(s.Get(), "56789");
}

TEST(IGrowString, SetLengthCutsLongerTextsOnly)
{
  struct Case
  {
    const char* text;
    int32_t length;
    const char* expected;
  };
  constexpr Case kCases[] = {
      {"abcdef", 3, "abc"}, {"abcdef", 0, ""},  {"abc", 10, "abc"},
      {"abc", 3, "abc"},    {"abc", -1, "abc"},
  };
  for (const Case& c : kCases)
  {
    SCOPED_TRACE(testing::Message() << c.text << " to " << c.length);
    IGrowString s;
    s.Set(c.text);
    s.SetLength(c.length);
    EXPECT_STREQ(s.Get(), c.expected);
    EXPECT_EQ(s.Length(), static_cast<int32_t>(std::string(c.expected).size()));
  }
}

TEST(FormatIntoString, CutsTheResultToTheMaximumLength)
{
  struct Case
  {
    int32_t maxLength;
    int value;
    const char* expected;
  };
  constexpr Case kCases[] = {
      {3, 12345, "123"}, {5, 12345, "12345"}, {32, 12345, "12345"}, {0, 12345, ""}, {4, -7, "-7"},
  };
  for (const Case& c : kCases)
  {
    SCOPED_TRACE(testing::Message() << c.maxLength << " " << c.value);
    IGrowString s;
    s.Set("previous text that is long");
    FormatIntoString(s, c.maxLength, "%i", c.value);
    EXPECT_STREQ(s.Get(), c.expected);
    EXPECT_EQ(s.Length(), static_cast<int32_t>(std::string(c.expected).size()));
  }

  IGrowString s;
  s.Set("keep");
  FormatIntoString(s, -1, "%s", "x");
  EXPECT_STREQ(s.Get(), "keep");
  FormatIntoString(s, INT32_MAX, "%s", "x");  // maxLength + 1 does not fit an int32
  EXPECT_STREQ(s.Get(), "keep");
}

}  // namespace
