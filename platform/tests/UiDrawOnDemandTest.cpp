// Drawing on demand: the display link on the main run loop, dirty rectangles of views and layers
// with the retained backing store, pattern colours from an image, and taps that a moved touch
// does not give.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "platform/graphics/BitmapContext.h"
#include "platform/testing/Reset.h"
#include "platform/ui/AppHarness.h"
#include "platform/ui/DisplayLink.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layer.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextField.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"

using namespace platform::ui;
using platform::graphics::BitmapContext;
using platform::graphics::GraphicsContext;
using platform::graphics::Image;
using platform::graphics::Pixel;

namespace {

// The reset runs on both sides of each test. TearDown also runs after a failed ASSERT has ended a
// test early, so such a test still gets its reset.
class UiDrawOnDemandTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::testing::resetAll(); }
  void TearDown() override { platform::testing::resetAll(); }
};

// Fills what it is asked to draw with its current colour and remembers the rectangles.
class PaintingView : public View {
 public:
  using View::View;
  Color ink = Color::black();
  // One entry per draw call, so the size counts the draws and the last entry is the latest
  // rectangle asked for.
  std::vector<Rect> asked;
  void draw(GraphicsContext& ctx, const Rect& rect) override {
    asked.push_back(rect);
    ctx.setFillColor(ink);
    ctx.fillRect(bounds());  // more than asked: the clip keeps the rest
  }
};

// Each call draws into a new bitmap of the view's current size. Only the view itself lasts from
// one call to the next, so pixels that appear without a draw call must come from its retained
// store.
Image render(View& view) {
  auto bitmap = BitmapContext::create(view.frame().size);
  view.drawHierarchy(**bitmap);
  return (*bitmap)->image();
}

TEST_F(UiDrawOnDemandTest, DisplayLinkFiresSixtyTimesASecondUntilInvalidated) {
  AppHarness harness;
  int fires = 0;
  auto link = DisplayLink::create([&](DisplayLink&) { ++fires; });
  harness.advance(0.5);
  EXPECT_EQ(fires, 0);  // not added yet
  link->addToMainRunLoop();
  // Adding the link a second time must not make it fire twice per frame: the count below stays
  // near 60, not 120.
  link->addToMainRunLoop();
  harness.advance(1.0);
  EXPECT_NEAR(fires, 60, 1);
  DisplayLink::setMainRunLoopTracking(true);  // a touch is being tracked: no fires
  // Fires are compared with a count taken just before each phase, since the total keeps growing
  // whenever the link runs.
  int before = fires;
  harness.advance(0.5);
  EXPECT_EQ(fires, before);
  DisplayLink::setMainRunLoopTracking(false);
  harness.advance(0.5);
  EXPECT_GT(fires, before);
  link->invalidate();
  // Taken again after invalidate(), because the link fired once more when tracking ended.
  before = fires;
  harness.advance(1.0);
  EXPECT_EQ(fires, before);
  EXPECT_FALSE(link->isRunning());
  link->addToMainRunLoop();  // an invalidated link stays stopped
  harness.advance(0.5);
  EXPECT_EQ(fires, before);
}

TEST_F(UiDrawOnDemandTest, RenderPassDrawsOnlyTheDirtyRectangleAndKeepsTheRest) {
  PaintingView view(Rect(0, 0, 100, 40));
  view.setNeedsDisplay();
  Image first = render(view);
  ASSERT_EQ(view.asked.size(), 1u);
  EXPECT_EQ(view.asked[0], Rect(0, 0, 100, 40));
  EXPECT_EQ(first.pixel(90, 20)->alpha, 255);

  view.ink = Color::rgba(1, 0, 0, 1);
  // Two separate marks merge into one bounding rectangle: 10 to 30 and 40 to 50 become 10 to 50,
  // including the unmarked gap between them. That is why a single draw call with a width of 40 is
  // expected.
  view.setNeedsDisplayInRect(Rect(10, 0, 20, 40));
  view.setNeedsDisplayInRect(Rect(40, 0, 10, 40));
  EXPECT_EQ(view.dirtyRect(), Rect(10, 0, 40, 40));
  Image second = render(view);
  ASSERT_EQ(view.asked.size(), 2u);
  EXPECT_EQ(view.asked[1], Rect(10, 0, 40, 40));
  // Column 20 lies inside the merged rectangle and column 80 outside it. The view fills its whole
  // bounds, so only the clip keeps column 80 from turning red.
  EXPECT_EQ(second.pixel(20, 20)->red, 255);  // redrawn red
  EXPECT_EQ(second.pixel(80, 20)->red, 0);    // kept black from before
  EXPECT_EQ(second.pixel(80, 20)->alpha, 255);
  render(view);
  EXPECT_EQ(view.asked.size(), 2u);  // nothing dirty, nothing drawn
  EXPECT_EQ(view.displayCount(), 2u);

  view.setFrame(Rect(0, 0, 60, 40));  // a new size redraws all of it
  render(view);
  ASSERT_EQ(view.asked.size(), 3u);
  EXPECT_EQ(view.asked[2], Rect(0, 0, 60, 40));
}

// A field that keeps its drawing (a subclass drew a unit beside the text and asked for a redraw)
// shows every later text: set in code, typed, deleted or cleared. A field never marked still
// draws afresh each time.
TEST_F(UiDrawOnDemandTest, AKeptTextFieldDrawingFollowsEveryChangeOfItsText) {
  // Counts columns holding at least one visible pixel; the break makes a column count once however
  // much of it is inked.
  auto inkedColumns = [](const Image& image) {
    int count = 0;
    for (int x = 0; x < image.pixelWidth(); ++x)
      for (int y = 0; y < image.pixelHeight(); ++y)
        if (image.pixel(x, y)->alpha > 0) {
          ++count;
          break;
        }
    return count;
  };
  AppHarness harness;
  auto field = std::make_shared<TextField>(Rect(0, 0, 200, 40));
  field->clearButtonMode = TextFieldViewMode::always;
  field->setText("99999");
  // This mark switches the field to keeping its drawing. Without it the field would draw afresh
  // each time and the steps below would not test the kept drawing.
  field->setNeedsDisplay();
  const int wide = inkedColumns(render(*field));
  ASSERT_GT(wide, 0);
  struct Step {
    const char* name;
    // Returns void, which ASSERT_TRUE requires of the function it is used in; such a failure
    // leaves only the step, not the test.
    std::function<void()> change;
    bool empty;
  };
  // The order matters, as each step starts from the text the one before it left: "99999", "1",
  // "170", empty, "99999", empty. The ranges are a position and a length, so {1, 0} replaces
  // nothing and inserts "70" after the "1".
  const Step steps[] = {
      {"set in code", [&] { field->setText("1"); }, false},
      {"typed",
       [&] {
         field->replaceCharacters({1, 0}, "70");
       },
       false},
      {"deleted",
       [&] {
         field->replaceCharacters({0, field->text().size()}, "");
       },
       true},
      {"typed again",
       [&] {
         field->replaceCharacters({0, 0}, "99999");
       },
       false},
      {"cleared", [&] { ASSERT_TRUE(field->pressClearButton()); }, true},
  };
  int previous = wide;
  for (const auto& step : steps) {
    SCOPED_TRACE(step.name);
    // Read before the change so that the comparison below shows a new draw, not just a different
    // picture.
    const auto drawn = field->displayCount();
    step.change();
    const int now = inkedColumns(render(*field));
    EXPECT_GT(field->displayCount(), drawn) << "the new text is drawn";
    // An empty field must leave no ink at all. Otherwise the column count must differ from the
    // previous step's, so neighbouring steps need texts of clearly different width.
    if (step.empty)
      EXPECT_EQ(now, 0) << "nothing is left of the old text";
    else
      EXPECT_NE(now, previous) << "the drawing shows the new text";
    previous = now;
  }

  // Setting text alone must not record a dirty rectangle, or an unmarked field would start keeping
  // its drawing.
  TextField plain(Rect(0, 0, 200, 40));
  plain.setText("170");
  EXPECT_FALSE(plain.dirtyRect()) << "a field never marked keeps drawing afresh";
}

TEST_F(UiDrawOnDemandTest, AKeptLabelDrawingFollowsEveryChangeOfHowItsTextLooks) {
  // Counts every visible pixel, adding each comparison as 0 or 1, so changes in glyph size show as
  // well as changes in extent.
  auto inked = [](const Image& image) {
    int count = 0;
    for (int x = 0; x < image.pixelWidth(); ++x)
      for (int y = 0; y < image.pixelHeight(); ++y)
        count += image.pixel(x, y)->alpha > 0;
    return count;
  };
  AppHarness harness;
  Label label(Rect(0, 0, 200, 40));
  label.setText("aVR");
  label.setTextColor(Color::black());
  label.setNeedsDisplay();
  const int shown = inked(render(label));
  ASSERT_GT(shown, 0);
  struct Step {
    const char* name;
    std::function<void()> change;
    bool empty;
  };
  // Steps build on one another. After the clear colour the previous count is 0, so bringing black
  // back only has to show something. Removing the text comes last because it leaves nothing for a
  // further step to alter.
  const Step steps[] = {
      {"colour cleared", [&] { label.setTextColor(Color::clear()); }, true},
      {"colour back", [&] { label.setTextColor(Color::black()); }, false},
      {"right aligned", [&] { label.setTextAlignment(TextAlignment::right); }, false},
      {"larger font", [&] { label.setFont(label.font().withSize(30)); }, false},
      {"no text", [&] { label.setAttributedText(std::nullopt); }, true},
  };
  int previous = shown;
  for (const auto& step : steps) {
    SCOPED_TRACE(step.name);
    step.change();
    const int now = inked(render(label));
    if (step.empty)
      EXPECT_EQ(now, 0) << "nothing is left of the old drawing";
    else
      EXPECT_NE(now, previous) << "the drawing shows the change";
    previous = now;
  }
}

TEST_F(UiDrawOnDemandTest, TheStoreKeepsThePixelsOfTheScreen) {
  // Creating the harness with this device sets the main screen's scale, so it has to come before
  // the view draws. The assertion after it guards the premise of the pixel checks.
  AppHarness app("phone-notch");
  ASSERT_EQ(Screen::main().scale(), 3);
  class Stripe : public View {
   public:
    using View::View;
    // At three pixels per point, 1/3 to 2/3 of a point is exactly pixel column 1. A store kept at
    // one pixel per point could not hold the line, and it would spread into columns 0 and 2.
    void draw(GraphicsContext& ctx, const Rect&) override {
      ctx.setFillColor(Color::black());
      ctx.fillRect(Rect(1.0 / 3, 0, 1.0 / 3, 10));  // one pixel wide on the screen
    }
  } view(Rect(0, 0, 10, 10));
  view.setNeedsDisplay();
  // The target has the same scale of 3, so stored pixels map one to one. Row 15 is y = 5, halfway
  // down the stripe.
  auto bitmap = BitmapContext::create(view.frame().size, 3);
  view.drawHierarchy(**bitmap);
  Image image = (*bitmap)->image();
  EXPECT_EQ(image.pixel(0, 15)->alpha, 0);
  EXPECT_EQ(image.pixel(1, 15)->alpha, 255);
  EXPECT_EQ(image.pixel(2, 15)->alpha, 0);
}

TEST_F(UiDrawOnDemandTest, DirtyRectangleIsErasedBeforeDrawing) {
  class Nothing : public View {
   public:
    using View::View;
    // Turned off after the first render, so that the second draw call adds nothing and whatever
    // remains comes from the store.
    bool paint = true;
    void draw(GraphicsContext& ctx, const Rect&) override {
      if (paint)
        ctx.fillRect(bounds());
    }
  } view(Rect(0, 0, 50, 20));
  view.setNeedsDisplay();
  render(view);
  view.paint = false;
  // Only x from 0 to 10 is marked: pixel 5 must be erased, while pixel 30 keeps the first render's
  // fill.
  view.setNeedsDisplayInRect(Rect(0, 0, 10, 20));
  Image image = render(view);
  EXPECT_EQ(image.pixel(5, 10)->alpha, 0);  // cleared, not drawn again
  EXPECT_EQ(image.pixel(30, 10)->alpha, 255);
}

TEST_F(UiDrawOnDemandTest, LayersRecordDirtyRectanglesAndDrawInTheirSubclass) {
  struct Counting : Layer {
    // Mutable because drawInContext is const, yet the count has to change inside it.
    mutable int draws = 0;
    void drawInContext(GraphicsContext&) const override { ++draws; }
  };
  auto layer = std::make_shared<Counting>();
  layer->frame = Rect(0, 0, 60, 30);
  // Giving the layer a frame does not mark it; only an explicit request does.
  EXPECT_FALSE(layer->needsDisplay());
  layer->setNeedsDisplayInRect(Rect(0, 0, 10, 10));
  layer->setNeedsDisplayInRect(Rect(20, 0, 10, 10));
  // The marks 0 to 10 and 20 to 30 are joined into 0 to 30, gap included.
  EXPECT_EQ(layer->dirtyRect(), Rect(0, 0, 30, 10));
  auto bitmap = BitmapContext::create({60, 30});
  layer->render(**bitmap);
  // Rendering uses up the dirty rectangle, and the two marks cost one draw, not two.
  EXPECT_FALSE(layer->needsDisplay());
  EXPECT_EQ(layer->displayCount(), 1u);
  EXPECT_EQ(layer->draws, 1);
}

TEST_F(UiDrawOnDemandTest, PatternColourTilesTheImage) {
  Image tile(4, 4);
  for (int x = 0; x < 4; ++x)
    tile.setPixel(x, 0, Pixel{0, 0, 255, 255});  // a blue line on every fourth row
  View view(Rect(0, 0, 16, 16));
  view.setBackgroundColor(Color::patternImage(tile));
  Image out = render(view);
  // Row 8 is 8 mod 4 = 0, the tile's blue row, and row 9 is its transparent row 1. Column 5 falls
  // in the second tile across, so the check covers repetition both ways.
  EXPECT_EQ(out.pixel(5, 8)->blue, 255);
  EXPECT_EQ(out.pixel(5, 9)->alpha, 0);
}

TEST_F(UiDrawOnDemandTest, TapRecogniserFiresOnATapButNotOnAMovedTouch) {
  AppHarness harness;
  auto screen = std::make_shared<ViewController>();
  harness.show(screen);
  auto view = std::make_shared<View>(Rect(0, 100, 200, 100));
  screen->view()->addSubview(view);
  int taps = 0;
  view->addGestureRecognizer(
      std::make_shared<TapGestureRecognizer>([&](GestureRecognizer&) { ++taps; }));
  // The plain tap comes first to prove that the recogniser is attached and fires; otherwise its
  // silence during the drag would mean nothing.
  ASSERT_TRUE(harness.tap(view));
  EXPECT_EQ(taps, 1);
  EXPECT_FALSE(harness.drag(view, {50, 50}, {30, 0}));  // nothing takes a moving touch
  // Still one: the drag's touch ended without being counted as a second tap.
  EXPECT_EQ(taps, 1);
}

}  // namespace
