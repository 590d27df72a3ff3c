// The lines a label draws, read from its picture, and the check that each of them starts on the
// side its language starts a line.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/Label.h"
#include "platform/ui/Snapshot.h"

namespace apptest {

// The lines a label draws, as the picture of the label shows them: for each band of rows with
// ink (dark, opaque pixels), its leftmost and rightmost inked column in points. Bands a few
// points wide are the dots and tails of letters standing clear of their line, not lines.
inline std::vector<std::pair<double, double>> inkedLines(platform::ui::Label& label) {
  std::vector<std::pair<double, double>> lines;
  auto picture = platform::ui::snapshotImage(label, 2);
  if (!picture)
    return lines;
  const double scale = picture->scale();
  std::optional<std::pair<int, int>> band;
  for (int y = 0; y <= picture->pixelHeight(); ++y) {
    std::optional<std::pair<int, int>> row;
    for (int x = 0; y < picture->pixelHeight() && x < picture->pixelWidth(); ++x) {
      auto pixel = picture->pixel(x, y);
      if (!pixel || pixel->alpha < 128 || pixel->red + pixel->green + pixel->blue > 300)
        continue;
      row = row ? std::pair{row->first, x} : std::pair{x, x};
    }
    if (row) {
      band = band
                 ? std::pair{std::min(band->first, row->first), std::max(band->second, row->second)}
                 : *row;
    } else if (band) {
      if ((band->second + 1 - band->first) / scale > 10)
        lines.emplace_back(band->first / scale, (band->second + 1) / scale);
      band.reset();
    }
  }
  return lines;
}

// Every drawn line of the label starts where the widest does, within 4 points: at the right when
// the language reads right to left, at the left otherwise. The label draws at least minimumLines.
inline void expectLinesStartOnLeadingSide(platform::ui::Label& label,
                                          bool rightToLeft,
                                          size_t minimumLines) {
  const auto lines = inkedLines(label);
  ASSERT_GE(lines.size(), minimumLines) << label.text();
  double left = lines.front().first, right = lines.front().second;
  for (const auto& [from, to] : lines) {
    left = std::min(left, from);
    right = std::max(right, to);
  }
  for (size_t i = 0; i < lines.size(); ++i) {
    if (rightToLeft)
      EXPECT_GE(lines[i].second, right - 4) << "line " << i << " of " << label.text();
    else
      EXPECT_LE(lines[i].first, left + 4) << "line " << i << " of " << label.text();
  }
}

}  // namespace apptest
