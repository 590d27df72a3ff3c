/*
 * Sizing arithmetic without state: tile size and row height take the same count, and an odd count
 * costs one wide tile in both.
 */
#include "insights/HistoricInsightTileLayout.h"

namespace vantaline {

namespace {

constexpr double columnGap = 20;

}  // namespace

platform::graphics::Size historicInsightTileSize(int index, int count, double screenWidth) {
  if (count % 2 == 1 && index == 0)
    return {screenWidth - 2 * historicInsightTileSideInset, historicInsightWideTileHeight};
  // 375 points wide: (375 - 52) * 0.5 = 161.5.
  return {(screenWidth - (2 * historicInsightTileSideInset + columnGap)) * 0.5,
          historicInsightTileHeight};
}

double historicInsightTilesRowHeight(int count) {
  const int pairs = count / 2;
  // Three tiles: 200 + 170 + 32 + 111 = 513.
  return historicInsightTileHeight * pairs + historicInsightWideTileHeight * (count - 2 * pairs) +
         historicInsightTilesRowMargin + historicInsightTilesRowFixedHeight;
}

}  // namespace vantaline
