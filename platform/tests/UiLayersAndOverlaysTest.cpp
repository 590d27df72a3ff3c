// Layer geometry and drawing (gradient and text layers), template images on buttons, the in-app
// browser screen, the progress overlay and the process-wide navigation-bar appearance.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <vector>

#include "platform/graphics/FontRegistry.h"
#include "platform/graphics/RecordingContext.h"
#include "platform/testing/Reset.h"
#include "platform/ui/AppHarness.h"
#include "platform/ui/Application.h"
#include "platform/ui/BrowserViewController.h"
#include "platform/ui/Button.h"
#include "platform/ui/Layer.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressHud.h"
#include "platform/ui/Snapshot.h"
#include "platform/ui/ViewController.h"

using namespace platform::ui;
using platform::graphics::AffineTransform;
using platform::graphics::OperationKind;
using platform::graphics::RecordingContext;

namespace {

// Resetting on both sides keeps process-wide state, such as the shared bar appearance and the
// application's status bar style, from leaking in from an earlier test or out to a later one, even
// when a test stops early at a failed ASSERT.
class UiLayersAndOverlaysTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::testing::resetAll(); }
  void TearDown() override { platform::testing::resetAll(); }
};

TEST_F(UiLayersAndOverlaysTest, LayerBoundsPositionAndAnchorPoint) {
  Layer l;
  l.frame = Rect(10, 20, 100, 50);
  // The position is the frame's point under the anchor, which starts at the middle: 10 + 100 / 2 =
  // 60 and 20 + 50 / 2 = 45.
  EXPECT_EQ(l.position(), (Point{60, 45}));
  l.setAnchorPoint({0, 0});  // the position stays, the frame moves
  EXPECT_EQ(l.position(), (Point{60, 45}));
  // With the anchor at the top left corner the frame's origin equals the position, so the frame
  // moves there and keeps its size.
  EXPECT_EQ(l.frame, Rect(60, 45, 100, 50));
  // Only the size of the bounds reaches the frame. The origin (3, 4) is the layer's inner
  // coordinate origin and must not shift the frame, which here grows from its fixed corner.
  l.setBounds(Rect(3, 4, 20, 10));
  EXPECT_EQ(l.frame, Rect(60, 45, 20, 10));
  EXPECT_EQ(l.bounds(), Rect(3, 4, 20, 10));
  l.setPosition({0, 0});
  EXPECT_EQ(l.frame.origin, (Point{0, 0}));
}

// Renders one small layer tree three times into a recording context: as it is, turned a quarter,
// and fully transparent. The recorded operations are checked instead of pixels.
TEST_F(UiLayersAndOverlaysTest, LayersRenderTransformedWithSublayersAndBorder) {
  auto parent = std::make_shared<Layer>();
  parent->frame = Rect(10, 10, 40, 20);
  parent->borderWidth = 2;
  parent->borderColor = Color::black();
  auto gradient = std::make_shared<GradientLayer>();
  gradient->frame = Rect(0, 0, 40, 20);
  gradient->colors = {Color::black(), Color::whiteColor()};
  parent->addSublayer(gradient);
  auto text = std::make_shared<TextLayer>();
  text->frame = Rect(0, 0, 40, 20);
  text->string = "6L";
  text->fontSize = 14;
  parent->addSublayer(text);

  RecordingContext ctx({100, 100});
  parent->render(ctx);
  auto gradients = ctx.operations(OperationKind::drawLinearGradient);
  ASSERT_EQ(gradients.size(), 1u);
  // The gradient sits at (0, 0) in its parent, so the whole translation comes from the parent's
  // frame.
  EXPECT_EQ(gradients[0].transform, AffineTransform::translation(10, 10));
  auto texts = ctx.operations(OperationKind::drawText);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].text, "6L");
  // The sublayers have no border width set, so the single stroke is the parent's border.
  EXPECT_EQ(ctx.operations(OperationKind::stroke).size(), 1u);

  // The context keeps adding to its record, so it is emptied before each new render; otherwise the
  // counts below would include the earlier pass.
  ctx.clear();
  parent->transform = AffineTransform::rotation(3.141592653589793 / 2);
  parent->render(ctx);
  auto turned = ctx.operations(OperationKind::drawLinearGradient);
  ASSERT_EQ(turned.size(), 1u);
  // The b entry of a rotation is the sine of its angle, 1 for a quarter turn; the tolerance
  // absorbs floating-point rounding.
  EXPECT_NEAR(turned[0].transform.b, 1, 1e-12);  // turned about the position (30, 20)
  // Zero opacity on the parent silences its sublayers as well: not one operation may be recorded.
  parent->opacity = 0;
  ctx.clear();
  parent->render(ctx);
  EXPECT_TRUE(ctx.operations().empty());
}

// A border lies inside its view: a view laid out with no height (a message box that is closed)
// draws no line, and an open one draws its border on its own edges only.
TEST_F(UiLayersAndOverlaysTest, ABorderStaysInsideItsViewAndAnEmptyViewShowsNone) {
  // The zero height is the closed box, which must leave no red pixel at all; the height of 20
  // shows that the same border is otherwise drawn.
  struct Case {
    double height;
    bool lineSeen;
  } cases[] = {{0, false}, {20, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.height);
    auto page = std::make_shared<View>(Rect(0, 0, 100, 60));
    page->setBackgroundColor(Color::whiteColor());
    auto box = std::make_shared<View>(Rect(10, 30, 80, c.height));
    box->layer()->borderWidth = 1;
    box->layer()->borderColor = Color::rgba(1, 0, 0);
    page->addSubview(box);
    auto picture = snapshotImage(*page, 1);
    ASSERT_TRUE(picture);
    int red = 0, outside = 0;
    for (int y = 0; y < picture->pixelHeight(); ++y)
      for (int x = 0; x < picture->pixelWidth(); ++x) {
        auto p = picture->pixel(x, y);
        // The white page has a red value of 255 too, so the low green value is what tells the
        // border from the page.
        if (p->red > 200 && p->green < 120) {
          ++red;
          // For the box with no height the two tests on y cover every row between them, so a stray
          // line would be counted as outside wherever it fell.
          if (y < 30 || y >= 30 + c.height || x < 10 || x >= 90)
            ++outside;
        }
      }
    EXPECT_EQ(red > 0, c.lineSeen) << red << " red pixels";
    EXPECT_EQ(outside, 0);
  }
}

// A card's shadow fades out over its radius beyond the card's offset edge, as a blur does; a
// radius of zero keeps the hard edge.
TEST_F(UiLayersAndOverlaysTest, AShadowFadesOverItsRadius) {
  // The second number is the least count of different shades darker than white along the sampled
  // row: one flat shade for a hard edge, at least six for a blur.
  struct Case {
    double radius;
    int minLevels;
  } cases[] = {{0, 1}, {8, 6}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "radius " << c.radius);
    auto page = std::make_shared<View>(Rect(0, 0, 100, 60));
    page->setBackgroundColor(Color::whiteColor());
    auto card = std::make_shared<View>(Rect(10, 10, 50, 40));
    card->setBackgroundColor(Color::whiteColor());
    card->layer()->shadowColor = Color::black();
    card->layer()->shadowOpacity = 0.4;
    card->layer()->shadowRadius = c.radius;
    card->layer()->shadowOffset = {4, 4};
    page->addSubview(card);
    auto picture = snapshotImage(*page, 1);
    ASSERT_TRUE(picture);
    // Along the card's middle, right of the card: the shadow's edge lies at x = 64.
    std::vector<int> row;
    // The card ends at x = 10 + 50 = 60, and the offset of 4 puts the shadow's edge at 64. Row 30
    // is far from the shadow's top and bottom, so only the right edge's fade is seen, and the
    // samples run to 83, well past the radius of 8.
    for (int x = 60; x < 84; ++x)
      row.push_back(picture->pixel(x, 30)->red);
    // Equal neighbours count as sorted, so the flat steps of the hard edge pass as well as a
    // gradual fade.
    EXPECT_TRUE(std::is_sorted(row.begin(), row.end())) << "lighter away from the card";
    // Black at an opacity of 0.4 over white leaves 0.6 of the brightness: 255 * 0.6 = 153.
    const int plain = static_cast<int>(std::lround(255 * 0.6));
    if (c.radius == 0) {
      EXPECT_NEAR(row[64 - 60 - 1], plain, 2);
      EXPECT_EQ(row[64 - 60], 255);
    } else {
      // A blur is at half strength on the edge itself: (153 + 255) / 2 = 204. The pixel's centre
      // lies half a point beyond the edge, which is part of why the tolerance is wide.
      EXPECT_NEAR(row[64 - 60], (plain + 255) / 2, 12) << "half the darkness at the edge";
      EXPECT_GT(row[64 - 60 + 3], row[64 - 60]) << "still a trace a few points out";
      EXPECT_LT(row[64 - 60 + 3], 255);
      EXPECT_EQ(row.back(), 255) << "nothing beyond the radius";
    }
    // One is taken off for white. With no radius the row holds 153 and 255, which leaves one
    // level.
    EXPECT_GE(std::set<int>(row.begin(), row.end()).size() - 1, static_cast<size_t>(c.minLevels));
  }
}

// A rounded button with a border in the page's colour (a red swipe button with its white edge)
// shows its fill only inside the line: no sliver of the fill peeks out round the corners.
TEST_F(UiLayersAndOverlaysTest, ARoundedBorderCoversTheFillUpToItsCorners) {
  // The last case has a corner radius smaller than its line, so the line's inner edge has square
  // corners.
  struct Case {
    double radius, width;
  } cases[] = {{4, 2}, {8, 2}, {1, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "radius " << c.radius << ", line " << c.width);
    auto page = std::make_shared<View>(Rect(0, 0, 60, 100));
    page->setBackgroundColor(Color::whiteColor());
    auto button = std::make_shared<View>(Rect(5, 10, 50, 80));
    button->setBackgroundColor(Color::rgba(0.75, 0.1, 0.1));
    button->layer()->cornerRadius = c.radius;
    button->layer()->borderWidth = c.width;
    button->layer()->borderColor = Color::whiteColor();
    page->addSubview(button);
    // Four pixels to a point make the quarter-point margins below exactly one pixel wide.
    const double scale = 4;
    auto picture = snapshotImage(*page, scale);
    ASSERT_TRUE(picture);
    // Inside the rounded rectangle `inset` points in from the button's edges.
    const auto within = [&](double x, double y, double inset) {
      const Rect box = button->frame().insetBy(inset, inset);
      // The corner radius shrinks with the inset and stops at zero; a negative inset enlarges both
      // the box and the radius.
      const double r = std::max(0.0, c.radius - inset);
      if (!box.contains({x, y}))
        return false;
      // The nearest corner centre, or the point's own coordinate along a straight side. With
      // radius 4 and no inset, the point (5.5, 10.5) clamps to (9, 14), a distance of about 4.95,
      // so it lies outside the rounded corner.
      const double cx = std::clamp(x, box.minX() + r, box.maxX() - r);
      const double cy = std::clamp(y, box.minY() + r, box.maxY() - r);
      return std::hypot(x - cx, y - cy) <= r;
    };
    int peeking = 0, inside = 0;
    for (int py = 0; py < picture->pixelHeight(); ++py)
      for (int px = 0; px < picture->pixelWidth(); ++px) {
        // The pixel's centre in points: column 20 gives 20.5 / 4 = 5.125, just inside the button's
        // left edge at 5.
        const double x = (px + 0.5) / scale, y = (py + 0.5) / scale;
        // The fill's green is about 26 against white's 255, so a pixel counts as red once roughly
        // a quarter of it is fill.
        const bool red = picture->pixel(px, py)->green < 200;
        // A quarter point clear of the line's edges, for the edges' smoothing.
        const bool outside = !within(x, y, -0.25);
        const bool onTheLine = within(x, y, 0.25) && !within(x, y, c.width - 0.25);
        if ((outside || onTheLine) && red)
          ++peeking;
        if (within(x, y, c.width + 0.25) && red)
          ++inside;
      }
    EXPECT_EQ(peeking, 0) << "fill pixels outside the line";
    // Without this a picture with no button in it would pass the check above.
    EXPECT_GT(inside, 0) << "the fill shows inside the line";
  }
}

// A rounded layer with an opaque border in the page's colour (the chosen half of a two-choice
// pill: a green lozenge in a white ring) shows its fill inside the ring only: no faint ring of
// the fill's colour round the border's outer edge, whether the fill is a colour or a gradient.
TEST_F(UiLayersAndOverlaysTest, ALayersOpaqueBorderHidesItsFillRightToItsOuterEdge) {
  const Color teal = *Color::fromHex("00CFAF");
  // A radius of 20 is half the height of 40, which makes the ends full half circles; the last case
  // keeps straight sides.
  struct Case {
    const char* name;
    bool gradient;
    double radius, width;
  } cases[] = {{"gradient pill", true, 20, 4},
               {"coloured pill", false, 20, 4},
               {"gradient with small corners", true, 6, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto page = std::make_shared<View>(Rect(0, 0, 100, 60));
    page->setBackgroundColor(Color::whiteColor());
    std::shared_ptr<Layer> lozenge;
    if (c.gradient) {
      auto g = std::make_shared<GradientLayer>();
      g->colors = {teal, *Color::fromHex("2EA087")};
      lozenge = g;
    } else {
      lozenge = std::make_shared<Layer>();
      lozenge->backgroundColor = teal;
    }
    lozenge->frame = Rect(10, 10, 80, 40);
    lozenge->masksToBounds = true;
    lozenge->cornerRadius = c.radius;
    lozenge->borderWidth = c.width;
    lozenge->borderColor = Color::whiteColor();
    // Added straight to the page's layer, not as a subview, so the layer's own drawing of fill and
    // border is what gets tested.
    page->layer()->addSublayer(lozenge);
    const double scale = 2;
    auto picture = snapshotImage(*page, scale);
    ASSERT_TRUE(picture);
    const auto within = [&](double x, double y, double inset) {
      const Rect box = lozenge->frame.insetBy(inset, inset);
      const double r = std::max(0.0, c.radius - inset);
      if (!box.contains({x, y}))
        return false;
      const double cx = std::clamp(x, box.minX() + r, box.maxX() - r);
      // For the pill the lower and upper limits meet at y = 30 for the insets used here, so the
      // corner centres lie on one horizontal line.
      const double cy = std::clamp(y, box.minY() + r, box.maxY() - r);
      return std::hypot(x - cx, y - cy) <= r;
    };
    // The limit for tinted pixels is strict: teal has no red, so a blend of little more than 2
    // percent already falls below 250.
    int tinted = 0, filled = 0;
    for (int py = 0; py < picture->pixelHeight(); ++py)
      for (int px = 0; px < picture->pixelWidth(); ++px) {
        const double x = (px + 0.5) / scale, y = (py + 0.5) / scale;
        const auto p = picture->pixel(px, py);
        // Half a point clear of the line's inner edge, for that edge's smoothing.
        if (!within(x, y, c.width - 0.5) && p->red < 250)
          ++tinted;
        // Both gradient colours pass this limit, with red values of 0 and 46, so the whole fill
        // counts.
        if (within(x, y, c.width + 0.5) && p->red < 100)
          ++filled;
      }
    EXPECT_EQ(tinted, 0) << "pixels on or outside the white ring tinted by the fill";
    EXPECT_GT(filled, 1000) << "the fill shows inside the ring";
  }
}

// A template image lends only its shape: the black pixels must come out in the tint colour. The
// second half checks how highlighting changes the image's alpha.
TEST_F(UiLayersAndOverlaysTest, TemplateImagesTakeTheTintAndHighlightingIsOverridable) {
  class Watching : public Button {
   public:
    int changes = 0;
    // The base call must stay, since it does the dimming tested below; the counter only shows that
    // the override was reached.
    void setHighlighted(bool on) override {
      Button::setHighlighted(on);
      ++changes;
    }
  };
  auto button = std::make_shared<Watching>();
  platform::graphics::Image shape(4, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x)
      shape.setPixel(x, y, {0, 0, 0, 255});
  button->setImage(shape.withRenderingMode(platform::graphics::ImageRenderingMode::alwaysTemplate));
  button->imageView()->setTintColor(Color::rgba(1, 0, 0));
  EXPECT_TRUE(button->imageView()->drawsTemplate());
  button->setFrame(Rect(0, 0, 4, 4));
  button->layoutIfNeeded();
  auto image = snapshotImage(*button->imageView(), 1);
  ASSERT_TRUE(image);
  EXPECT_EQ(*image->pixel(1, 1), (platform::graphics::Pixel{255, 0, 0, 255}));

  // Calling through the base type proves that the setter is virtual; otherwise the count would
  // stay at zero.
  Control& control = *button;
  control.setHighlighted(true);
  EXPECT_EQ(button->changes, 1);
  EXPECT_EQ(button->imageView()->alpha(), 0.5);  // adjusts the image while highlighted
  button->adjustsImageWhenHighlighted = false;
  // The button is already highlighted, so the setter must work out the alpha again even when its
  // value does not change.
  control.setHighlighted(true);
  EXPECT_EQ(button->imageView()->alpha(), 1);
  // The image was given for the normal state only, and dimming it must not register one for the
  // highlighted state.
  EXPECT_FALSE(button->imageSetForState(ControlState::highlighted));
}

class FinishRecorder : public BrowserViewControllerDelegate {
 public:
  int finished = 0;
  void browserViewControllerDidFinish(BrowserViewController&) override { ++finished; }
};

TEST_F(UiLayersAndOverlaysTest, BrowserRecordsItsUrlAndTellsItsDelegateWhenClosed) {
  AppHarness harness;
  auto home = std::make_shared<ViewController>();
  harness.show(home);
  auto browser = std::make_shared<BrowserViewController>("https://example.invalid/help");
  auto recorder = std::make_shared<FinishRecorder>();
  browser->setDelegate(recorder);
  browser->preferredControlTintColor = Color::black();
  EXPECT_FALSE(browser->appearedAnimated());
  home->present(browser, false);
  harness.settle();
  EXPECT_EQ(browser->appearedAnimated(), false);
  EXPECT_TRUE(harness.isShowingText("https://example.invalid/help"));
  // Closing does two things, both checked after settling: it tells the delegate exactly once and
  // removes the browser from its presenter.
  browser->done();
  harness.settle();
  EXPECT_EQ(recorder->finished, 1);
  EXPECT_FALSE(home->presentedViewController());
}

// The button behind the overlay serves as a probe for whether touches get through.
TEST_F(UiLayersAndOverlaysTest, ProgressHudShowsPassesTouchesAndGoesAwayOnHide) {
  AppHarness harness;
  auto home = std::make_shared<ViewController>();
  harness.show(home);
  auto host = home->view();
  auto behind = std::make_shared<Button>(Rect(10, 100, 100, 40));
  int taps = 0;
  behind->addTarget(ControlEvent::touchUpInside, [&taps](Control&) { ++taps; });
  host->addSubview(behind);

  auto hud = ProgressHud::showHUDAddedTo(host);
  hud->label()->setText("Connecting");
  hud->detailsLabel()->setText("Hold the device");
  hud->contentColor = Color::whiteColor();
  harness.settle();
  EXPECT_EQ(ProgressHud::hudForView(host), hud);
  EXPECT_TRUE(hud->indicator()->isAnimating());
  EXPECT_TRUE(harness.isShowingText("Connecting"));
  EXPECT_EQ(hud->label()->textColor(), Color::whiteColor());
  EXPECT_TRUE(hud->areDefaultMotionEffectsEnabled());
  EXPECT_FALSE(harness.tap(behind));  // the overlay takes the touch
  hud->passesTouchesThrough = true;
  EXPECT_TRUE(harness.tap(behind));
  // The count covers both taps, so it also shows that the blocked one never ran the action.
  EXPECT_EQ(taps, 1);

  hud->setMode(ProgressHudMode::customView);
  hud->setCustomView(std::make_shared<View>(Rect(0, 0, 30, 30)));
  harness.settle();
  EXPECT_TRUE(hud->customView()->isDescendantOf(hud.get()));
  EXPECT_TRUE(hud->indicator()->isHidden());
  EXPECT_TRUE(ProgressHud::hideHUDForView(host));
  EXPECT_FALSE(ProgressHud::hudForView(host));
  // A second hide finds no overlay and reports false, with no settling needed in between.
  EXPECT_FALSE(ProgressHud::hideHUDForView(host));
}

TEST_F(UiLayersAndOverlaysTest, BarAppearanceReachesLaterBarsOnlyAndIsReset) {
  // This bar is built before the appearance changes and the other one after, because a bar takes
  // the shared values when it is created.
  NavigationBar before;
  auto& appearance = NavigationBarGlobalAppearance::shared();
  appearance.tintColor = Color::rgba(0, 1, 0);
  appearance.titleTextAttributes =
      platform::graphics::TextAttributes(std::nullopt, Color::rgba(0, 0, 1));
  appearance.barItemTitleTextAttributes[ControlState::normal] = {std::nullopt,
                                                                 Color::rgba(1, 0, 0)};
  NavigationBar after;
  EXPECT_EQ(after.tintColor(), Color::rgba(0, 1, 0));
  EXPECT_EQ(after.titleTextAttributes.foregroundColor, Color::rgba(0, 0, 1));
  EXPECT_NE(before.tintColor(), Color::rgba(0, 1, 0));
  NavigationItem item;
  item.setRightBarButtonItem(std::make_shared<BarButtonItem>("Edit", nullptr));
  // The bar's buttons are looked up after the item is shown, and carry the item colour set in the
  // shared appearance.
  after.show(item, std::nullopt, nullptr);
  ASSERT_EQ(after.rightButtons().size(), 1u);
  EXPECT_EQ(after.rightButtons()[0]->titleColorForState(ControlState::normal),
            Color::rgba(1, 0, 0));

  Application::shared().statusBarStyle = StatusBarStyle::lightContent;
  // Reset here within the test, so that its effect on the appearance and the status bar style can
  // be checked directly.
  platform::testing::resetAll();
  EXPECT_FALSE(NavigationBarGlobalAppearance::shared().tintColor);
  EXPECT_EQ(Application::shared().statusBarStyle, StatusBarStyle::default_);
}

}  // namespace
