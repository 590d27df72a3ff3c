// Data sets and data: lookups by x that the highlights and the culling rely on, ranges, and
// entry equality.
#include <gtest/gtest.h>

#include "ChartTestSupport.h"

using namespace charttest;

namespace {

// Builds a line data set from (x, y) pairs, keeping their order. The tests list the points by
// ascending x, as the lookups by x expect. An empty list gives a set without entries.
std::shared_ptr<LineDataSet> setAt(std::vector<std::pair<double, double>> points) {
  std::vector<EntryPtr> e;
  for (auto [x, y] : points)
    e.push_back(std::make_shared<ChartEntry>(x, y));
  return std::make_shared<LineDataSet>(e);
}

TEST(ChartDataTest, EntryLookupByXRoundsAsAsked) {
  auto set = setAt({{0, 1}, {2, 5}, {2, 9}, {5, 3}});
  struct Case {
    double x, closestToY;
    Rounding rounding;
    int expected;
  };
  // Entries 1 and 2 share x 2. Without a y to compare (NAN) the first of them is expected; with y
  // 8, the entry at 9 is nearer than the one at 5. From x 3, closest goes back to 2 (distance 1
  // against 2), but up goes on to 5. Beyond the ends, down from -1 and up from 6 find nothing and
  // give -1, while closest stays on the end entry.
  for (Case c : {Case{2, NAN, Rounding::closest, 1}, Case{2, 8, Rounding::closest, 2},
                 Case{3, NAN, Rounding::closest, 1}, Case{4, NAN, Rounding::closest, 3},
                 Case{3, NAN, Rounding::up, 3}, Case{3, NAN, Rounding::down, 1},
                 Case{-1, NAN, Rounding::down, -1}, Case{6, NAN, Rounding::up, -1},
                 Case{6, NAN, Rounding::closest, 3}, Case{-9, NAN, Rounding::closest, 0}})
    EXPECT_EQ(set->entryIndex(c.x, c.closestToY, c.rounding), c.expected)
        << c.x << " " << int(c.rounding);
  EXPECT_EQ(setAt({})->entryIndex(1, NAN, Rounding::closest), -1);
  EXPECT_EQ(set->entriesForXValue(2).size(), 2u);
}

TEST(ChartDataTest, IndexRangeCoversTheWindowAndItsNeighbours) {
  auto set = setAt({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}});
  auto r = set->indexRange(1.5, 3.5);
  ASSERT_TRUE(r);
  // Both indices are inclusive: x 2 and 3 lie in the window.
  EXPECT_EQ(*r, std::make_pair(size_t(2), size_t(3)));
  r = set->indexRange(1.5, 3.5, 1);
  EXPECT_EQ(*r, std::make_pair(size_t(1), size_t(4)));
  r = set->indexRange(-5, 0.5, 1);
  // The window holds just index 0, so the neighbour is added on the right alone.
  EXPECT_EQ(*r, std::make_pair(size_t(0), size_t(1)));
  // Between two entries the neighbours still join the line across the window.
  r = set->indexRange(2.2, 2.8, 1);
  EXPECT_EQ(*r, std::make_pair(size_t(2), size_t(3)));
  EXPECT_FALSE(set->indexRange(2.2, 2.8));
  EXPECT_FALSE(set->indexRange(9, 10));
}

TEST(ChartDataTest, DataRangesFollowTheSetsAndTheirAxes) {
  auto left = setAt({{0, 10}, {4, 30}});
  auto right = setAt({{2, -5}, {9, 500}});
  right->axisDependency = AxisDependency::right;
  LineData data({left, right});
  EXPECT_DOUBLE_EQ(data.xMin(), 0);
  EXPECT_DOUBLE_EQ(data.xMax(), 9);
  EXPECT_DOUBLE_EQ(data.yMin(AxisDependency::left), 10);
  EXPECT_DOUBLE_EQ(data.yMax(AxisDependency::right), 500);

  // The new x 1 lands between 0 and 4, which moves the entry (4, 30) from index 1 to index 2; the
  // highlight lookup below relies on that.
  left->addEntry(std::make_shared<ChartEntry>(1, 99));
  EXPECT_EQ(left->entryForIndex(1)->y, 99);  // kept in x order
  data.notifyDataChanged();
  EXPECT_DOUBLE_EQ(data.yMax(AxisDependency::left), 99);

  data.setDrawValues(false);
  EXPECT_FALSE(left->drawValuesEnabled);
  EXPECT_FALSE(right->drawValuesEnabled);
  EXPECT_EQ(data.entryCount(), 5u);
  EXPECT_EQ(data.entryForHighlight({4, 30, 0}), left->entryForIndex(2));
  // Index 7 names no data set, so the lookup gives null.
  EXPECT_EQ(data.entryForHighlight({4, 30, 7}), nullptr);
}

TEST(ChartDataTest, EntriesAreEqualByValueAndAttachedData) {
  ChartEntry a(1, 2, ChartEntry::Data(std::string("120/80")));
  ChartEntry b(1, 2, ChartEntry::Data(std::string("120/80")));
  ChartEntry c(1, 2, ChartEntry::Data(std::string("121/80")));
  ChartEntry d(1, 2);
  EXPECT_EQ(a, b);
  EXPECT_FALSE(a == c);
  EXPECT_FALSE(a == d);
  ChartEntry list(1, 2, ChartEntry::Data(ChartEntry::DataList{std::string("x"), 3}));
  EXPECT_EQ(list.dataList()->size(), 2u);
  EXPECT_EQ(a.dataText()[0], "120/80");
  EXPECT_EQ(d.dataText(), nullptr);
}

}  // namespace
