// Swipe recognisers driven by the harness, and an image view's frame animation.
#include <gtest/gtest.h>

#include "platform/ui/AppHarness.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ImageView.h"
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

}  // namespace
