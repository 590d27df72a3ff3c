// Beat series and sample intervals of the core: ordering, refusal of a taken offset or start,
// merging in interval sets, the search helpers and the printed forms.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "recording/core/Ostrel.h"

namespace ritmova::testing::beatsintervals {
namespace {

using namespace ritmova::zq;
using ::testing::ElementsAre;

// Checks the ordered containers of the core and the Interval type that two of them store.
// BeatSeries, IntervalSeries and IntervalSet sort by offset or start whatever the insertion order,
// but differ when entries clash: the two series refuse a taken key, while the set folds
// overlapping intervals into one. An interval includes its end value, so intervals that share one
// value already overlap. Several checks compare the streamed text from printed(), which shows
// order and content at once.
template <typename T>
std::string printed(const T& value) {
  std::ostringstream os;
  os << value;
  return os.str();
}

TEST(EcgBeatSeries, KeepsOneBeatPerOffsetInOffsetOrder) {
  BeatSeries series;
  EXPECT_EQ(printed(series), "BeatSeries({})");
  EXPECT_TRUE(series.Insert(360, BeatType::v));
  EXPECT_TRUE(series.Insert(BeatAnnotation{120, BeatType::n}));
  EXPECT_FALSE(series.Insert(120, BeatType::v));
  EXPECT_TRUE(series.Insert(4000000000u, BeatType::n));  // unsigned order
  // Read as a signed 32-bit number, 4000000000 would be -294967296 and come first.
  EXPECT_THAT(series.BeatOffsets(), ElementsAre(120u, 360u, 4000000000u));
  // The beat at 120 is still n, so the refused insert did not overwrite it.
  EXPECT_THAT(series.BeatTypes(), ElementsAre(BeatType::n, BeatType::v, BeatType::n));
  series.Clear();
  series.Insert(120, BeatType::n);
  series.Insert(360, BeatType::v);
  EXPECT_EQ(printed(series), "BeatSeries({{120, n}, {360, v}})");
}

TEST(EcgBeatSeries, CountsAndSelectsByType) {
  BeatSeries series;
  series.Insert(10, BeatType::n);
  series.Insert(20, BeatType::v);
  series.Insert(30, BeatType::n);
  series.Insert(40, BeatType::a);
  EXPECT_EQ(series.CountOfType(BeatType::n), 2);
  EXPECT_EQ(series.CountOfType(BeatType::x), 0);
  EXPECT_EQ(series.CountOfTypes({BeatType::v, BeatType::a}), 2);
  EXPECT_THAT(series.BeatsOfType(BeatType::n).BeatOffsets(), ElementsAre(10u, 30u));
  EXPECT_THAT(series.BeatsOfTypes({BeatType::n, BeatType::a}).BeatOffsets(),
              ElementsAre(10u, 30u, 40u));
  EXPECT_EQ(series.size(), 4u);  // the source is unchanged
}

TEST(EcgInterval, MeasuresContainsOverlapsAndUnites) {
  // The second argument is a length, not an end: 10 + 15 = 25.
  Interval interval(10, 15);
  EXPECT_EQ(interval.end(), 25u);
  // The exact middle is 17.5; the integer result is rounded down.
  EXPECT_EQ(interval.midpoint(), 17u);
  EXPECT_TRUE(interval.Contains(10));
  EXPECT_TRUE(interval.Contains(25));
  EXPECT_FALSE(interval.Contains(26));
  EXPECT_FALSE(interval.Contains(9));
  EXPECT_EQ(printed(interval), "[10, 25]");

  Interval touching(25, 5);
  EXPECT_TRUE(interval.Overlaps(touching));
  EXPECT_TRUE(touching.Overlaps(interval));
  // The union runs from the smaller start, 10, to the larger end, 30, which gives a length of 20.
  EXPECT_EQ(interval.Union(touching), Interval(10, 20));
  EXPECT_FALSE(interval.Overlaps(Interval(26, 5)));
  // One inside the other overlaps both ways.
  EXPECT_TRUE(Interval(0, 100).Overlaps(Interval(40, 2)));
  EXPECT_TRUE(Interval(40, 2).Overlaps(Interval(0, 100)));
  EXPECT_NE(Interval(1, 2), Interval(1, 3));
}

TEST(EcgIntervalSeries, KeepsTheFirstIntervalOfAStartAndNeverMerges) {
  IntervalSeries series = {Interval(0, 10), Interval(0, 20)};
  ASSERT_EQ(series.size(), 1u);
  EXPECT_EQ(series[0], Interval(0, 10));
  // [5, 25] overlaps [0, 10], yet both stay: in a series only an equal start is a clash.
  auto [position, added] = series.AddInterval(5, 20);
  EXPECT_TRUE(added);
  EXPECT_EQ(*position, Interval(5, 20));
  auto refused = series.AddInterval(0, 30);
  EXPECT_FALSE(refused.second);
  // On refusal the iterator points to the entry that already holds the start, so the caller can
  // see what blocked the insert.
  EXPECT_EQ(*refused.first, Interval(0, 10));
  EXPECT_EQ(series.size(), 2u);
  EXPECT_EQ(printed(IntervalSeries{Interval(20, 10), Interval(0, 10)}), "[[0, 10], [20, 30]]");
}

TEST(EcgIntervalSet, MergesOverlappingAndTouchingIntervals) {
  IntervalSet set = {Interval(0, 10), Interval(20, 5)};
  EXPECT_EQ(printed(set), "{[0, 10], [20, 25]}");
  // [10, 20] touches [0, 10] at 10 and [20, 25] at 20, so all three become one, and the returned
  // iterator points to the merged interval.
  auto [position, added] = set.AddInterval(10, 10);
  EXPECT_TRUE(added);
  EXPECT_EQ(*position, Interval(0, 25));
  ASSERT_EQ(set.size(), 1u);
  EXPECT_EQ(set[0], Interval(0, 25));
  EXPECT_TRUE(set.Contains(25));
  EXPECT_FALSE(set.Contains(26));

  // An interval that swallows several merges them all; one inside another leaves it unchanged.
  IntervalSet many = {Interval(10, 2), Interval(20, 2), Interval(30, 2), Interval(50, 2)};
  // [5, 35] covers the entries at 10, 20 and 30; the one at 50 starts beyond its end and stays.
  many.AddInterval(5, 30);
  EXPECT_EQ(printed(many), "{[5, 35], [50, 52]}");
  many.AddInterval(6, 1);
  EXPECT_EQ(printed(many), "{[5, 35], [50, 52]}");
  // Merging with an interval that starts later.
  IntervalSet later = {Interval(10, 5)};
  // [2, 10] meets [10, 15] at 10, so the stored start has to move down to 2.
  later.AddInterval(2, 8);
  EXPECT_EQ(printed(later), "{[2, 15]}");
}

TEST(EcgIntervalSet, FindsTheNeighboursOfAValue) {
  IntervalSet empty;
  EXPECT_EQ(empty.GreatestKeyBelow(5), empty.end());
  EXPECT_FALSE(empty.Contains(0));

  IntervalSet one = {Interval(10, 5)};
  // No start lies at or below 5, and the search answers with the first entry instead of end().
  // Only an empty set gives end() here.
  auto below = one.GreatestKeyBelow(5);
  ASSERT_NE(below, one.end());
  EXPECT_EQ(*below, Interval(10, 5));  // starts above 5: the caller compares the start
  EXPECT_FALSE(one.Contains(5));

  IntervalSet set = {Interval(0, 2), Interval(10, 2), Interval(20, 2)};
  // An equal start counts for GreatestKeyBelow, whereas LeastKeyAbove is strict and moves on from
  // 10 to 20.
  EXPECT_EQ(*set.GreatestKeyBelow(10), Interval(10, 2));
  EXPECT_EQ(*set.GreatestKeyBelow(15), Interval(10, 2));
  EXPECT_EQ(*set.LeastKeyAbove(10), Interval(20, 2));
  EXPECT_EQ(set.LeastKeyAbove(20), set.end());
  const IntervalSet& constant = set;
  EXPECT_EQ(*constant.GreatestKeyBelow(25), Interval(20, 2));
  EXPECT_EQ(*constant.LeastKeyAbove(0), Interval(10, 2));
}

}  // namespace
}  // namespace ritmova::testing::beatsintervals
