// A gallery of the text, image and colour helpers, drawn to a PNG a person can look at:
// build/app/gallery/HelpersGallery.png.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Files.h"
#include "platform/graphics/FontRegistry.h"
#include "platform/testing/Fixtures.h"
#include "platform/ui/AppHarness.h"
#include "platform/ui/ImageAsset.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Snapshot.h"
#include "platform/ui/ViewController.h"
#include "ui/AttributedTextBuilders.h"
#include "ui/ColorHelpers.h"
#include "ui/CustomLineLabel.h"
#include "ui/ImageHelpers.h"
#include "ui/LabelTextHelpers.h"
#include "ui/WQFonts.h"

namespace apptest::helpersgallerytest {
namespace {

using namespace vantaline;
using platform::graphics::AttributedString;
using platform::graphics::Color;
using platform::graphics::Image;
using platform::graphics::Pixel;
using platform::graphics::Rect;

// Stacks captions, labels and pictures down one tablet screen, lets it settle and writes it to a
// PNG, checking some of the drawn pixels on the way. The screen's y is the running position: a
// label or caption is placed there and moves it on, while a picture goes where it is told and
// leaves it alone. A row of pictures or swatches therefore keeps y in a variable of its own, and
// after the pictures the test moves y on by hand. The snapshot comes last, once everything has
// been added and settled.
class GalleryScreen : public platform::ui::ViewController {
 public:
  double y = 16;

  // The height is the caller's and does not grow with the text; y then moves on by that height and
  // a gap of 8. The first caption, 18 high at 16, leaves y at 42. Font and colour are defaults
  // that a caller may replace on the returned label.
  std::shared_ptr<platform::ui::Label> addLabel(double height) {
    auto label = std::make_shared<platform::ui::Label>(Rect(16, y, 736, height));
    label->setNumberOfLines(0);
    label->setFont(fontNamed("Lato-Regular", 17));
    label->setTextColor(colorFromHexString("#0A1F44", 1));
    view()->addSubview(label);
    y += height + 8;
    return label;
  }
  void addCaption(const std::string& text) {
    auto caption = addLabel(18);
    caption->setFont(fontNamed("Lato-Bold", 12));
    caption->setTextColor(colorFromHexString("#8A8A8A", 1));
    caption->setText(text);
  }
  // The image centred in a box of that width, as high as the row's other pictures (40).
  void addImage(const Image& image, double x, double top, double width) {
    auto view = std::make_shared<platform::ui::ImageView>(Rect(x, top, width, 40));
    view->setImage(image);
    // Drawn at its own size, not stretched to the box, so the pictures' true proportions can be
    // judged.
    view->setContentMode(platform::ui::ContentMode::center);
    // The local variable view hides the controller's method of that name, hence this->.
    this->view()->addSubview(view);
  }
};

TEST(HelpersGalleryTest, EveryHelperDrawsIntoOneScene) {
  platform::ui::AppHarness harness("tablet");
  auto screen = std::make_shared<GalleryScreen>();
  harness.show(screen);
  screen->view()->setBackgroundColor(Color::whiteColor());
  Color blue = colorFromHexString("#0168B5", 1);

  screen->addCaption("linkAttributedString");
  screen->addLabel(24)->setAttributedText(
      linkAttributedString("Read the [terms of use] before you go on.", "[", "]", blue, 17));
  screen->addCaption("boldAttributedString");
  screen->addLabel(24)->setAttributedText(
      boldAttributedString("Take [two] readings, one minute apart, [at rest].", "[", "]", 17));
  screen->addCaption("twoLineAttributedString");
  screen->addLabel(50)->setAttributedText(twoLineAttributedString(
      "Blood Pressure", "\n", fontNamed("Lato-Bold", 20), fontNamed("Lato-Regular", 14)));
  screen->addCaption("imageAttributedString, bluetoothLogoAttributedString, iconAttributedString");
  // The two lists run in parallel: the first text goes with AfibTextIcon, the second with
  // SyncIcon.
  screen->addLabel(36)->setAttributedText(imageAttributedString(
      "An PLACEHOLDER_AFIB_ICON_TEXT was found; press Sync to send it.",
      {"PLACEHOLDER_AFIB_ICON_TEXT", "Sync"}, {"AfibTextIcon", "SyncIcon"}, true, 0, {}, true));
  screen->addLabel(40)->setAttributedText(bluetoothLogoAttributedString(
      "Turn PLACEHOLDER_BLUETOOTH on and keep the monitor close.", "PLACEHOLDER_BLUETOOTH"));
  screen->addLabel(24)->setAttributedText(iconAttributedString(
      "Set the PLACEHOLDER_CLOCK on the monitor first.", "PLACEHOLDER_CLOCK", "ClockIcon"));
  screen->addCaption("htmlAttributedString, setHTMLText, attributedString(appending:)");
  auto html = htmlAttributedString(
      "<p>An <b>HTML</b> text in <i>its own</i> <span style=\"font-size:20px\">sizes</span>.</p>",
      colorFromHexString("#0A1F44", 1));
  ASSERT_TRUE(html);
  screen->addLabel(28)->setAttributedText(*html);
  // This helper writes into the label it is given, so nothing is assigned here; the scene is
  // searched for its text without the tags further down.
  auto htmlLabel = screen->addLabel(24);
  auto link = setHTMLText(*htmlLabel, "<p>Read <a href=\"https://x.test/t\">terms</a> here.</p>");
  ASSERT_TRUE(link);
  screen->addLabel(24)->setAttributedText(attributedString("--", " no reading yet", blue));

  screen->addCaption(
      "circularImage, tinted, overlaid + triangle, drawingText, dark pixels to white");
  // The row's top is kept because addImage does not move y.
  double row = screen->y;
  // A 7-point white picture at the screen's two pixels per point, so that its ring is drawn sharp.
  Image white(14, 14, 2);
  for (int py = 0; py < 14; ++py)
    for (int px = 0; px < 14; ++px)
      white.setPixel(px, py, {255, 255, 255, 255});
  auto marker = circularImage(white, colorFromHexString("#D0021B", 1), 4);
  ASSERT_TRUE(marker);
  screen->addImage(*marker, 16, row, 40);
  auto sync = platform::ui::imageNamed("SyncIcon");
  ASSERT_TRUE(sync);
  // Boxes 40 wide start at 16, 70 and 124, which leaves 14 points between them. The stamp, 60 wide
  // at 178, ends at 238, and the markers go on from 252 with the same gap.
  screen->addImage(tinted(*sync, colorFromHexString("#2E9F3E", 1)), 70, row, 40);
  Image badge = overlaid(triangle(Color::whiteColor(), 8),
                         tinted(*platform::ui::imageNamed("BluetoothLogo"), blue));
  screen->addImage(badge, 124, row, 40);
  // The helper writes black on a white ground, as the pairing instructions put the model's name
  // on the white panel of their picture: the stamp is such a panel, white inside a grey frame.
  Image stamp(60, 30);
  for (int py = 0; py < 30; ++py)
    for (int px = 0; px < 60; ++px) {
      // The frame is one pixel wide: columns 0 and 59, rows 0 and 29.
      const bool frame = px == 0 || py == 0 || px == 59 || py == 29;
      stamp.setPixel(px, py, frame ? Pixel{138, 138, 138, 255} : Pixel{255, 255, 255, 255});
    }
  // The reading stands in the middle of its stamp, drawn in the helper's own font.
  const auto textSize =
      AttributedString("120/80", platform::graphics::TextAttributes(
                                     platform::graphics::FontRegistry::shared().systemFont(
                                         12, platform::graphics::SystemFontWeight::medium)))
          .size();
  // Half of the space left over on each axis, rounded to a whole point: a text 37 wide would start
  // at 11.5, rounded to 12.
  const platform::graphics::Point textAt{std::round((60 - textSize.width) / 2),
                                         std::round((30 - textSize.height) / 2)};
  const Image stamped = drawingText(stamp, "120/80", textAt);
  {
    // The text's ground is the panel's own white: no box of another colour shows round it.
    const double scale = stamped.scale();
    // Positions are in points and pixels are read by index, hence the scale. Point (3, 15) lies
    // inside the frame and left of the text; the second sample is the corner where the text's box
    // begins.
    const auto panel = stamped.pixel(int(3 * scale), int(15 * scale));
    const auto ground = stamped.pixel(int(textAt.x * scale), int(textAt.y * scale));
    ASSERT_TRUE(panel && ground);
    EXPECT_EQ(*ground, *panel);
  }
  screen->addImage(stamped, 178, row, 60);
  // The step on the pictures the blood-pressure chart feeds it, its AFib markers: each keeps its
  // red badge and white sign, and no dark pixel turns into a cyan fringe.
  double markerX = 252;
  for (const char* name : {"AfibDetectionFilledToolTipIcon", "AfibDetectionToolTipIcon"}) {
    // Names the icon in a failure message, as both go through the same checks.
    SCOPED_TRACE(name);
    const auto source = platform::ui::imageNamed(name);
    ASSERT_TRUE(source);
    const auto marker = replacingDarkPixelsWithWhite(*source);
    ASSERT_TRUE(marker);
    int red = 0, cyan = 0, pixels = marker->pixelWidth() * marker->pixelHeight();
    for (int py = 0; py < marker->pixelHeight(); ++py)
      for (int px = 0; px < marker->pixelWidth(); ++px) {
        const auto p = marker->pixel(px, py);
        ASSERT_TRUE(p);
        // Each comparison adds 0 or 1. The red #D0021B, that is 208, 2, 27, counts here when fully
        // opaque; a pixel of 0, 200, 200 counts as cyan, and white counts as neither.
        red += p->red > 150 && p->green < 60 && p->blue < 80 && p->alpha == 255;
        cyan += p->red < 100 && p->green > 150 && p->blue > 150;
      }
    EXPECT_EQ(cyan, 0);
    // The share is of all the picture's pixels, transparent ones included: a picture of 40 by 40
    // needs more than 533 red ones.
    EXPECT_GT(red, pixels / 3);
    screen->addImage(*marker, markerX, row, 40);
    markerX += 48;
  }
  // The pictures' height of 40 and a gap of 12.
  screen->y = row + 52;

  screen->addCaption("colorFromHexString swatches, gradientColor, CustomLineLabel");
  row = screen->y;
  // The last one is in the short form of three digits, beside the six-digit ones.
  const char* swatches[] = {"#0168B5", "#0A1F44", "#D0021B", "#2E9F3E", "#F5A623", "#FFF"};
  for (size_t i = 0; i < std::size(swatches); ++i) {
    // A swatch every 56 points, 48 wide: the sixth starts at 296 and ends at 344, clear of the
    // gradient at 360.
    auto swatch = std::make_shared<platform::ui::View>(Rect(16 + 56 * i, row, 48, 48));
    swatch->setBackgroundColor(colorFromHexString(swatches[i], 1));
    screen->view()->addSubview(swatch);
  }
  Rect gradientFrame(360, row, 200, 48);
  auto gradient = std::make_shared<platform::ui::View>(gradientFrame);
  gradient->setBackgroundColor(gradientColor(
      {colorFromHexString("#0168B5", 1), colorFromHexString("#FFFFFF", 1)}, gradientFrame));
  screen->view()->addSubview(gradient);
  // Starts 12 points below the swatches and is 3 high, so the sample taken at row + 61 falls
  // inside it.
  auto line = std::make_shared<CustomLineLabel>(Rect(16, row + 60, 736, 3));
  // Day and night colours are far apart, so the pixel read at the end tells which one was drawn.
  line->setDayColor(colorFromHexString("#D0021B", 1));
  line->setNightColor(colorFromHexString("#000000", 1));
  screen->view()->addSubview(line);
  harness.settle();

  EXPECT_TRUE(harness.isShowingText("Read terms here."));
  auto folder = platform::testing::fixturesFolder().parent_path() / "gallery";
  ASSERT_TRUE(platform::files::createDirectories(folder));
  auto written = platform::ui::snapshot(folder / "HelpersGallery.png");
  ASSERT_TRUE(written) << written.error();
  auto image = platform::ui::snapshotImage();
  ASSERT_TRUE(image);
  // The line label's day colour is drawn across the scene.
  auto red = image->pixel(int(400 * image->scale()), int((row + 61) * image->scale()));
  ASSERT_TRUE(red);
  // The day colour has red 208 and green 2. The black night colour would fail this check, and the
  // white background would fail the next one.
  EXPECT_GT(red->red, 200);
  EXPECT_LT(red->green, 30);
}

}  // namespace
}  // namespace apptest::helpersgallerytest
