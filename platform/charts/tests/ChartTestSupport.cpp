/*
 * Renders a view to an image, writes an image out as a PNG, and searches its pixels by colour.
 * findInColumn scans downward and relies on near to absorb small colour differences.
 */
#include "ChartTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/testing/Fixtures.h"
#include "platform/ui/Snapshot.h"

namespace charttest {

Image render(platform::ui::View& view, double scale) {
  auto image = platform::ui::snapshotImage(view, scale);
  // EXPECT records the failure and carries on, since ASSERT cannot be used in a function that
  // returns a value; the caller then gets a default Image.
  EXPECT_TRUE(image.has_value());
  return image ? *image : Image();
}

void keepPicture(const Image& image, const std::string& name) {
  auto png = image.pngData();
  ASSERT_TRUE(png.has_value());
  // Beside the other test pictures, never in whatever folder the test program was started from.
  const auto folder = platform::testing::fixturesFolder().parent_path() / "gallery";
  std::filesystem::create_directories(folder);
  const std::string path = (folder / ("charts-" + name + ".png")).string();
  FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fwrite(png->bytes(), 1, png->size(), f);
  std::fclose(f);
}

bool near(const Pixel& p, const Color& c, int tolerance) {
  // Scales a 0 to 1 channel to 0 to 255 with rounding: 0.5 becomes 128, so a tolerance of 40
  // accepts 88 to 168.
  auto close = [&](int v, double want) { return std::abs(v - int(want * 255 + 0.5)) <= tolerance; };
  return close(p.red, c.red) && close(p.green, c.green) && close(p.blue, c.blue) &&
         close(p.alpha, c.alpha);
}

std::optional<int> findInColumn(const Image& image, int x, int y0, int y1, const Color& c) {
  for (int y = y0; y <= y1; ++y)
    if (auto p = image.pixel(x, y); p && near(*p, c))
      return y;
  return std::nullopt;
}

}  // namespace charttest
