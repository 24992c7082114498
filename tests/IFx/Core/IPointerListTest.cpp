#include "IFx/Core/IPointerList.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Records its destruction so ownership mistakes (double delete, leak, wrong order) show.
struct Tracked
{
  explicit Tracked(int id, std::vector<int>* log) : mId(id), mLog(log) {}
  ~Tracked() { mLog->push_back(mId); }
  int mId;
  std::vector<int>* mLog;
};

std::vector<int> Ids(const IPointerList<Tracked>& list)
{
  std::vector<int> ids;
  for (int32_t i = 0; i < list.Count(); ++i) ids.push_back(list.Get(i)->mId);
  return ids;
}

class IPointerListTest : public testing::Test
{
protected:
  void SetUp() override
  {
    for (int id = 1; id <= 3; ++id) ASSERT_NE(mList.Add(new Tracked(id, &mDeleted)), nullptr);
  }
  void TearDown() override { mList.DeleteAll(true); }

  std::vector<int> mDeleted;
  IPointerList<Tracked> mList;
};

TEST_F(IPointerListTest, InsertAtClampsTheIndex)
{
  struct Case
  {
    int32_t index;
    std::vector<int> expected;
  };
  const Case kCases[] = {
      {-5, {9, 1, 2, 3}}, {0, {9, 1, 2, 3}},  {1, {1, 9, 2, 3}},
      {3, {1, 2, 3, 9}},  {99, {1, 2, 3, 9}},
  };
  for (const Case& c : kCases)
  {
    SCOPED_TRACE(c.index);
    IPointerList<Tracked> list;
    std::vector<int> deleted;
    for (int id = 1; id <= 3; ++id) list.Add(new Tracked(id, &deleted));
    Tracked* item = new Tracked(9, &deleted);
    EXPECT_EQ(list.InsertAt(c.index, item), item);
    EXPECT_EQ(Ids(list), c.expected);
    list.DeleteAll(true);
  }
}

TEST_F(IPointerListTest, GetOutsideTheListIsNull)
{
  EXPECT_EQ(mList.Get(-1), nullptr);
  EXPECT_EQ(mList.Get(3), nullptr);
  EXPECT_EQ(mList.Get(2)->mId, 3);
}

TEST_F(IPointerListTest, DeleteAtRemovesOnePlaceAndDeletesOnlyOwnedElements)
{
  Tracked* second = mList.Get(1);
  mList.DeleteAt(1, false);  // not owned: removed, not deleted
  EXPECT_EQ(Ids(mList), (std::vector<int>{1, 3}));
  EXPECT_TRUE(mDeleted.empty());
  delete second;

  mDeleted.clear();
  mList.DeleteAt(0, true);
  EXPECT_EQ(mDeleted, (std::vector<int>{1}));
  EXPECT_EQ(Ids(mList), (std::vector<int>{3}));

  for (int32_t bad : {-1, 1, 5}) mList.DeleteAt(bad, true);
  EXPECT_EQ(Ids(mList), (std::vector<int>{3}));
  EXPECT_EQ(mDeleted, (std::vector<int>{1}));
}

TEST_F(IPointerListTest, DeleteAllDeletesFromLastToFirstAndKeepsTheAllocation)
{
  mList.DeleteAll(true);
  EXPECT_EQ(mDeleted, (std::vector<int>{3, 2, 1}));
  EXPECT_EQ(mList.Count(), 0);
  EXPECT_EQ(mList.Get(0), nullptr);

  // Reused after emptying.
  mList.Add(new Tracked(7, &mDeleted));
  EXPECT_EQ(Ids(mList), (std::vector<int>{7}));
}

// A list that does not own its elements is released without touching them.
TEST(IPointerList, DestructorLeavesElementsAlone)
{
  std::vector<int> deleted;
  Tracked item(1, &deleted);
  {
    IPointerList<Tracked> list;
    list.Add(&item);
    list.Add(&item);
  }
  EXPECT_TRUE(deleted.empty());
}

}  // namespace
