/*
 * Measures rendered views and pictures so that tests can judge how they look. Two recursive walks
 * go over a view tree and return one line of text per offending picture, while other helpers scan
 * pixels for contrast, blue ink or a line under a rectangle. The expect functions and the gallery
 * writer report through GoogleTest, whose ASSERT macros leave only the current function, so a
 * caller carries on after a fatal failure. Ink heights and positions are read from snapshots taken
 * at scale 1, where a pixel index is also a coordinate in points.
 */
#include "tests/ImageTestSupport.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <sstream>

#include <gtest/gtest.h>

#include "platform/foundation/Files.h"
#include "platform/graphics/BitmapContext.h"
#include "platform/testing/Fixtures.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageAsset.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Snapshot.h"
#include "platform/ui/View.h"
#include "ui/Localization.h"

namespace apptest {

namespace {

// Compares the pixels a picture has with the screen pixels it is drawn over. A 200 pixel wide
// picture drawn 120 points wide at screen scale 2 covers 240 pixels and is reported; drawn 102
// points wide it covers 204, within the 3 %, and passes.
void collect(const platform::ui::View& view, std::vector<std::string>& found) {
  // Returning here skips the subviews too, so nothing below a hidden or fully transparent view is
  // reported.
  if (view.isHidden() || view.alpha() == 0)
    return;
  auto* imageView = dynamic_cast<const platform::ui::ImageView*>(&view);
  if (imageView && imageView->image() && !imageView->image()->isEmpty()) {
    const auto& image = *imageView->image();
    const auto bounds = view.bounds().size;
    const auto size = image.size();
    // Starts from the picture's own size in points, which stays in force for the content modes
    // that do not scale.
    double width = size.width, height = size.height;
    using Mode = platform::ui::ContentMode;
    switch (view.contentMode()) {
      case Mode::scaleToFill:
        width = bounds.width;
        height = bounds.height;
        break;
      case Mode::scaleAspectFit:
      case Mode::scaleAspectFill: {
        // Fit takes the smaller ratio and fill the larger: a 100x100 picture in a 120x150 slot is
        // drawn at 120x120 or at 150x150.
        const double fit = std::min(bounds.width / size.width, bounds.height / size.height);
        const double fill = std::max(bounds.width / size.width, bounds.height / size.height);
        const double factor = view.contentMode() == Mode::scaleAspectFit ? fit : fill;
        width = size.width * factor;
        height = size.height * factor;
        break;
      }
      default:
        break;
    }
    const double scale = platform::ui::Screen::main().scale();
    // A pixel of slack for rounding, and 3 % for a picture fitted into a slot a little larger
    // than itself, which does not show.
    const auto tooFew = [](double pixels, double drawn) {
      // Both slacks must be exceeded. The single pixel decides for small pictures, the percentage
      // for those above about 33 pixels.
      return pixels + 1 < drawn && pixels * 1.03 < drawn;
    };
    if (tooFew(image.pixelWidth(), width * scale) || tooFew(image.pixelHeight(), height * scale)) {
      std::ostringstream line;
      line << (view.accessibilityIdentifier.empty() ? view.className()
                                                    : view.accessibilityIdentifier)
           << ": " << image.pixelWidth() << "x" << image.pixelHeight() << " pixels drawn in "
           << width * scale << "x" << height * scale;
      found.push_back(line.str());
    }
  }
  for (const auto& sub : view.subviews())
    collect(*sub, found);
}

// Only scaleToFill can change a picture's proportions, so other modes are passed over, though
// their subviews are still visited.
void collectStretched(const platform::ui::View& view, std::vector<std::string>& found) {
  if (view.isHidden() || view.alpha() == 0)
    return;
  auto* imageView = dynamic_cast<const platform::ui::ImageView*>(&view);
  if (imageView && imageView->image() && !imageView->image()->isEmpty() &&
      view.contentMode() == platform::ui::ContentMode::scaleToFill) {
    const auto bounds = view.bounds().size;
    const auto size = imageView->image()->size();
    // Keeps the divisions below away from zero, for instance before a view has been laid out.
    if (bounds.width > 0 && bounds.height > 0 && size.width > 0 && size.height > 0) {
      const double drawn = bounds.width / bounds.height;
      const double own = size.width / size.height;
      // Compares proportions, not sizes: a 40x20 picture filling 80x40 passes, while filling 44x20
      // gives 2.2 / 2, which is 10 % off.
      if (std::abs(drawn / own - 1) > 0.02) {
        std::ostringstream line;
        line << (view.accessibilityIdentifier.empty() ? view.className()
                                                      : view.accessibilityIdentifier)
             << ": a " << size.width << "x" << size.height << " picture filling " << bounds.width
             << "x" << bounds.height;
        found.push_back(line.str());
      }
    }
  }
  for (const auto& sub : view.subviews())
    collectStretched(*sub, found);
}

// Relative luminance as WCAG defines it, from sRGB components between 0 and 1. Each channel is
// made linear before weighting; the weights add up to 1, so white gives 1 and black 0.
double luminance(double r, double g, double b) {
  auto channel = [](double c) {
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(r) + 0.7152 * channel(g) + 0.0722 * channel(b);
}

}  // namespace

// Contrast ratio from 1 to 21 between the average colour of the nearly opaque pixels and the
// colour behind. Colours are averaged before luminance is taken, so a half black, half white
// picture counts as mid grey, roughly 4 against white.
double pictureContrast(const platform::graphics::Image& picture,
                       const platform::graphics::Color& behind) {
  double r = 0, g = 0, b = 0;
  int count = 0;
  for (int y = 0; y < picture.pixelHeight(); ++y)
    for (int x = 0; x < picture.pixelWidth(); ++x)
      if (auto p = picture.pixel(x, y); p && p->alpha >= 200) {
        r += p->red / 255.0;
        g += p->green / 255.0;
        b += p->blue / 255.0;
        ++count;
      }
  // With no solid pixel there is nothing to see, and 1 is the ratio of two equal colours; this
  // also avoids dividing by zero.
  if (count == 0)
    return 1;
  const double front = luminance(r / count, g / count, b / count);
  const double back = luminance(behind.red, behind.green, behind.blue);
  return (std::max(front, back) + 0.05) / (std::min(front, back) + 0.05);
}

// Counts rows from the first to the last holding blue ink, gaps included: ink in rows 3 and 10
// alone gives 8. No ink gives 0.
int blueInkHeight(const platform::graphics::Image& picture) {
  int first = -1, last = -1;
  for (int y = 0; y < picture.pixelHeight(); ++y)
    for (int x = 0; x < picture.pixelWidth(); ++x)
      if (auto p = picture.pixel(x, y); p && p->alpha > 128 && p->blue > p->red + 60) {
        if (first < 0)
          first = y;
        last = y;
        // One blue pixel settles the row.
        break;
      }
  return first < 0 ? 0 : last - first + 1;
}

// Compares encoded bytes, so separate image objects with the same content match. A missing image
// or failed encoding on either side gives false.
bool showsImageNamed(const platform::ui::Button& button, const char* name) {
  const auto shown = button.currentImage();
  const auto wanted = platform::ui::imageNamed(name);
  return shown && wanted && shown->pngData() && wanted->pngData() &&
         *shown->pngData() == *wanted->pngData();
}

void expectPeriodCarets(platform::ui::Button& previous, platform::ui::Button& next) {
  for (auto* caret : {&previous, &next}) {
    const bool isNext = caret == &next;
    SCOPED_TRACE(isNext ? "next" : "previous");
    EXPECT_FALSE(caret->isHidden());
    EXPECT_EQ(caret->accessibilityLabel,
              vantaline::localized(isNext ? "def_next" : "def_previous"));
    auto picture = platform::ui::snapshotImage(*caret, 1);
    ASSERT_TRUE(picture);
    EXPECT_GE(blueInkHeight(*picture), 14) << "a chevron of the row, not a small text caret";
  }
}

void expectGoalLinkEndsOverExpandPicture(platform::ui::View& root,
                                         const platform::ui::View& link,
                                         const platform::ui::View& expand) {
  auto picture = platform::ui::snapshotImage(root, 1);
  ASSERT_TRUE(picture);
  // Rightmost blue pixel inside the view's box, in root coordinates, or -1 if there is none.
  // Anything drawn within that box counts, whichever view drew it.
  const auto inkEnd = [&](const platform::ui::View& view) {
    const auto box = view.convertRectTo(view.bounds(), &root);
    int end = -1;
    for (int y = std::max(0, int(box.minY())); y < int(box.maxY()); ++y)
      for (int x = std::max(0, int(box.minX())); x < int(box.maxX()); ++x)
        if (auto p = picture->pixel(x, y); p && p->alpha > 128 && p->blue > p->red + 60)
          end = std::max(end, x);
    return end;
  };
  const int pictureEnd = inkEnd(expand);
  ASSERT_GT(pictureEnd, 0) << "the expand picture is drawn";
  const int linkEnd = inkEnd(link);
  ASSERT_GT(linkEnd, 0) << "the goal link is drawn";
  EXPECT_NEAR(linkEnd, pictureEnd, 2)
      << "the link ends " << pictureEnd - linkEnd << " points before the expand picture";
}

// An empty result means nothing was found. The root itself is examined, but not its ancestors.
std::vector<std::string> stretchedImages(const platform::ui::View& root) {
  std::vector<std::string> found;
  collectStretched(root, found);
  return found;
}

std::vector<std::string> upscaledImages(const platform::ui::View& root) {
  std::vector<std::string> found;
  collect(root, found);
  return found;
}

// Looks for a row near the bottom edge that differs from the pixel 4 points above that edge,
// column by column, so the line's colour need not be known. With the edge at 40 and scale 2, rows
// 78 to 84 are compared with row 72.
bool showsLineUnder(const platform::graphics::Image& picture,
                    const platform::graphics::Rect& rect) {
  const double scale = picture.scale();
  const int from = static_cast<int>(std::lround((rect.minX() + 4) * scale));
  const int to = static_cast<int>(std::lround((rect.maxX() - 4) * scale));
  const int above = static_cast<int>(std::lround((rect.maxY() - 4) * scale));
  // Without this, a rectangle of 8 points or less would have no columns and meet the nine tenths
  // test below with zero matches.
  if (to <= from)
    return false;
  auto apart = [](const platform::graphics::Pixel& a, const platform::graphics::Pixel& b) {
    return std::abs(a.red - b.red) + std::abs(a.green - b.green) + std::abs(a.blue - b.blue) > 60;
  };
  const int first = static_cast<int>(std::floor((rect.maxY() - 1) * scale));
  const int last = static_cast<int>(std::ceil((rect.maxY() + 2) * scale));
  for (int y = first; y <= last; ++y) {
    int setOff = 0;
    for (int x = from; x < to; ++x) {
      const auto here = picture.pixel(x, y);
      const auto inside = picture.pixel(x, above);
      if (here && inside && apart(*here, *inside))
        ++setOff;
    }
    // Nine tenths in whole numbers: of 184 columns, 166 must stand out. Columns with no readable
    // pixel count against the line.
    if (setOff * 10 >= (to - from) * 9)
      return true;
  }
  return false;
}

// White goes down first, so transparent parts of the picture show as white. If no context can be
// created, the picture comes back unchanged.
platform::graphics::Image onWhitePage(const platform::graphics::Image& picture) {
  auto page = platform::graphics::BitmapContext::create(picture.size(), picture.scale(), true);
  if (!page)
    return picture;
  const platform::graphics::Rect whole(0, 0, picture.size().width, picture.size().height);
  (*page)->setFillColor(platform::graphics::Color::whiteColor());
  (*page)->fillRect(whole);
  (*page)->drawImage(picture, whole);
  return (*page)->image();
}

std::filesystem::path galleryFolder() {
  const auto folder = platform::testing::fixturesFolder().parent_path() / "gallery";
  // Does nothing if the folder exists, and throws if it cannot be created.
  std::filesystem::create_directories(folder);
  return folder;
}

void writeGalleryPicture(platform::ui::View& view, const std::string& file, double scale) {
  // Layout must be current before the snapshot, or the picture could show old frames.
  view.layoutIfNeeded();
  auto image = platform::ui::snapshotImage(view, scale);
  ASSERT_TRUE(image) << file << ": " << image.error().description();
  auto png = onWhitePage(*image).pngData();
  ASSERT_TRUE(png) << file;
  EXPECT_TRUE(platform::files::writeFileAtomically(galleryFolder() / file, *png)) << file;
}

}  // namespace apptest
