// The historic insight tile grid: item sizes on a phone-wide screen and the tiles row's height by
// tile count.
#include <gtest/gtest.h>

#include "insights/HistoricInsightTileLayout.h"

namespace apptest {
namespace {

using platform::graphics::Size;

TEST(HistoricInsightTileLayout, AnOddCountLeadsWithAWideTileTheRestTakeTwoColumns) {
  struct Case {
    int count;
    std::vector<Size> sizes;
  } cases[] = {
      {1, {{343, 170}}},
      {3, {{343, 170}, {161.5, 200}, {161.5, 200}}},
      {4, {{161.5, 200}, {161.5, 200}, {161.5, 200}, {161.5, 200}}},
  };
  for (const auto& c : cases)
    for (int i = 0; i < c.count; ++i)
      EXPECT_EQ(vantaline::historicInsightTileSize(i, c.count, 375), c.sizes[i])
          << c.count << " tiles, item " << i;
}

TEST(HistoricInsightTileLayout, TheRowHoldsEveryPairAndTheWideTileWithItsMargins) {
  struct Case {
    int count;
    double height;
  } cases[] = {{0, 143}, {1, 313}, {2, 343}, {4, 543}, {5, 713}};
  for (const auto& c : cases)
    EXPECT_DOUBLE_EQ(vantaline::historicInsightTilesRowHeight(c.count), c.height) << c.count;
}

}  // namespace
}  // namespace apptest
