// The tile grid of the historic insight screen: a full-width tile first when the count is odd,
// the others in two columns with a 20-point gap, inset on both sides; and the height of the row
// that holds the grid. Values in points.
#pragma once

#include "platform/graphics/Geometry.h"

namespace vantaline {

inline constexpr double historicInsightWideTileHeight = 170.0;
inline constexpr double historicInsightTileHeight = 200.0;
inline constexpr double historicInsightTileSideInset = 16.0;
inline constexpr double historicInsightTilesRowFixedHeight = 111.0;
inline constexpr double historicInsightTilesRowMargin = 32.0;

// The size of tile `index` of `count` on a screen `screenWidth` points wide.
platform::graphics::Size historicInsightTileSize(int index, int count, double screenWidth);
// The height of the tiles row holding `count` tiles.
double historicInsightTilesRowHeight(int count);

}  // namespace vantaline
