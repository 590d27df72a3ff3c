// Swipe recognisers driven by the harness, an image view's frame animation, and a scroll view
// brought to a rect along either axis.
#include <gtest/gtest.h>

#include "platform/ui/AppHarness.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Snapshot.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"

using namespace platform::ui;

namespace {

TEST(UiSwipe, TheRecogniserOfTheDirectionFromTheViewUpTakesTheSwipe) {
  AppHarness harness;
  auto host = std::make_shared<ViewController>();
  harness.show(host);
  auto outer = std::make_shared<View>(Rect(0, 100, 300, 300));
  auto inner = std::make_shared<View>(Rect(50, 50, 100, 100));
  host->view()->addSubview(outer);
  outer->addSubview(inner);
  std::vector<std::string> seen;
  auto recogniser = [&](SwipeGestureRecognizerDirection direction, const std::string& name) {
    auto swipe = std::make_shared<SwipeGestureRecognizer>([&seen, name](GestureRecognizer& g) {
      seen.push_back(name + (g.state() == GestureRecognizerState::recognized ? "" : "?"));
    });
    swipe->direction = direction;
    return swipe;
  };
  inner->addGestureRecognizer(recogniser(SwipeGestureRecognizerDirection::up, "inner up"));
  outer->addGestureRecognizer(recogniser(SwipeGestureRecognizerDirection::down, "outer down"));

  EXPECT_TRUE(harness.swipe(inner, SwipeGestureRecognizerDirection::up));
  EXPECT_TRUE(harness.swipe(inner, SwipeGestureRecognizerDirection::down));
  EXPECT_FALSE(harness.swipe(inner, SwipeGestureRecognizerDirection::left));
  EXPECT_EQ(seen, (std::vector<std::string>{"inner up", "outer down"}));

  inner->gestureRecognizers().front()->setEnabled(false);
  EXPECT_FALSE(harness.swipe(inner, SwipeGestureRecognizerDirection::up));
  inner->setHidden(true);
  auto hidden = harness.swipe(inner, SwipeGestureRecognizerDirection::down);
  EXPECT_FALSE(hidden);
  EXPECT_EQ(seen.size(), 2u);
}

TEST(UiImageViewFrames, AnimatingNeedsFramesAndShowsTheFirst) {
  ImageView view;
  view.startAnimating();
  EXPECT_FALSE(view.isAnimating());
  view.animationImages = {Image(2, 2), Image(4, 4)};
  view.animationDuration = 0.5;
  view.startAnimating();
  EXPECT_TRUE(view.isAnimating());
  EXPECT_FALSE(view.image());
  view.stopAnimating();
  EXPECT_FALSE(view.isAnimating());
}

// A 100 x 100 window on 400 x 400 of content: the least move that shows the rect, within the
// content, horizontally as well as vertically (a bar of tiles scrolls sideways).
TEST(UiScrollView, ScrollingToARectMovesTheLeastAlongEitherAxis) {
  struct Case {
    const char* name;
    Point from;
    Rect rect;
    Point to;
  };
  for (const Case& c : {Case{"in sight", {0, 0}, Rect(10, 10, 20, 20), {0, 0}},
                        Case{"right", {0, 0}, Rect(150, 10, 30, 20), {80, 0}},
                        Case{"below", {0, 0}, Rect(10, 200, 20, 30), {0, 130}},
                        Case{"left, from the end", {300, 0}, Rect(120, 0, 40, 10), {120, 0}},
                        Case{"both", {0, 0}, Rect(250, 250, 20, 20), {170, 170}},
                        Case{"past the content", {0, 0}, Rect(390, 0, 60, 10), {300, 0}}}) {
    SCOPED_TRACE(c.name);
    auto scroll = std::make_shared<ScrollView>(Rect(0, 0, 100, 100));
    scroll->setContentSize({400, 400});
    scroll->setContentOffset(c.from);
    scroll->scrollRectToVisible(c.rect, false);
    EXPECT_EQ(scroll->contentOffset().x, c.to.x);
    EXPECT_EQ(scroll->contentOffset().y, c.to.y);
  }
}

// Content scrolled up out of a scroll view is not drawn over the bar above it: a red block
// scrolled past the top of a list below a white bar leaves the bar white, while the part still
// inside the list shows.
TEST(UiScrollView, ContentScrolledOutOfTheViewIsNotDrawnOverItsNeighbours) {
  auto page = std::make_shared<View>(Rect(0, 0, 100, 200));
  page->setBackgroundColor(platform::graphics::Color::whiteColor());
  auto list = std::make_shared<ScrollView>(Rect(0, 80, 100, 120));
  list->setContentSize({100, 400});
  auto block = std::make_shared<View>(Rect(0, 0, 100, 100));
  block->setBackgroundColor(platform::graphics::Color::rgba(1, 0, 0));
  list->addSubview(block);
  page->addSubview(list);
  list->setContentOffset({0, 60});
  auto picture = snapshotImage(*page, 1);
  ASSERT_TRUE(picture);
  const platform::graphics::Pixel white{255, 255, 255, 255};
  const platform::graphics::Pixel red{255, 0, 0, 255};
  EXPECT_EQ(*picture->pixel(50, 50), white) << "above the list, where the block was scrolled to";
  EXPECT_EQ(*picture->pixel(50, 90), red) << "the block's part still inside the list";
  EXPECT_EQ(*picture->pixel(50, 150), white) << "the list below the block";
}

}  // namespace
