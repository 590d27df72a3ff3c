// Animated images authored as frames: the description read from the bundle, the first frame
// drawn, the view's animation flag and cache level; a description without frames gives none.
// The frames play in turn on the clock while the view is shown in a window.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Files.h"
#include "platform/graphics/Image.h"
#include "platform/testing/VirtualClockScope.h"
#include "platform/ui/AnimatedImageView.h"
#include "platform/ui/Window.h"

namespace {

using namespace platform;
using namespace platform::ui;

class UiAnimatedImageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = files::makeTemporaryDirectory("animated");
    std::filesystem::create_directories(folder_ / "Images");
    for (auto [name, width] :
         {std::pair{"Frame1", 4}, std::pair{"Frame2", 6}, std::pair{"Frame3", 8}}) {
      graphics::Image image(width, 2);
      ASSERT_TRUE(files::writeFileAtomically(folder_ / "Images" / (std::string(name) + ".png"),
                                             *image.pngData()));
    }
    Bundle::setResourceRoot(folder_);
  }
  void TearDown() override { Bundle::setResourceRoot({}); }
  void describe(const std::string& name, const std::string& json) {
    ASSERT_TRUE(files::writeTextAtomically(folder_ / (name + ".json"), json));
  }
  std::filesystem::path folder_;
};

TEST_F(UiAnimatedImageTest, TheFirstAuthoredFrameIsDrawn) {
  describe("Spin.gif", R"({"frames": ["Frame1", "Missing", "Frame2"], "frameDuration": 0.2})");
  auto animation = AnimatedImage::named("Spin.gif");
  ASSERT_TRUE(animation);
  EXPECT_EQ(animation->frames().size(), 2u) << "a frame that is not found is left out";
  EXPECT_DOUBLE_EQ(animation->frameDuration(), 0.2);
  EXPECT_EQ(animation->loopCount(), 0);

  AnimatedImageView view;
  view.setFrameCacheLevel(1.7);
  EXPECT_DOUBLE_EQ(view.frameCacheLevel(), 1.0);
  view.setFrameCacheLevel(0.8);
  view.setAnimatedImage(animation);
  ASSERT_TRUE(view.image());
  EXPECT_EQ(view.image()->pixelWidth(), 4);
  EXPECT_TRUE(view.isAnimating());
  view.setAnimatedImage(nullptr);
  EXPECT_FALSE(view.image());
  EXPECT_FALSE(view.isAnimating());

  describe("Empty.gif", R"({"frames": ["Missing"]})");
  EXPECT_FALSE(AnimatedImage::named("Empty.gif"));
  EXPECT_FALSE(AnimatedImage::named("Absent.gif"));
}

// Frames are told apart by their widths: 4, 6 and 8 pixels.
TEST_F(UiAnimatedImageTest, TheFramesPlayInTurnWhileTheViewIsShownInAWindow) {
  platform::testing::VirtualClockScope clock;
  describe("Spin.gif", R"({"frames": ["Frame1", "Frame2", "Frame3"], "frameDuration": 0.25})");
  describe("Once.gif",
           R"({"frames": ["Frame1", "Frame2", "Frame3"], "frameDuration": 0.25, "loopCount": 1})");
  auto window = std::make_shared<Window>(Rect(0, 0, 100, 100));
  auto view = std::make_shared<AnimatedImageView>();
  const auto shownWidth = [&] { return view->image() ? view->image()->pixelWidth() : 0; };
  view->setAnimatedImage(AnimatedImage::named("Spin.gif"));

  clock->runFor(1.0);
  EXPECT_EQ(shownWidth(), 4) << "out of a window the first frame stays";

  window->addSubview(view);
  std::vector<int> widths;
  for (int step = 0; step < 4; ++step) {
    clock->runFor(0.25);
    widths.push_back(shownWidth());
  }
  EXPECT_EQ(widths, (std::vector<int>{6, 8, 4, 6})) << "each frame for 0.25 s, then round again";

  view->setHidden(true);
  clock->runFor(1.0);
  EXPECT_EQ(shownWidth(), 6) << "hidden, it holds its frame";
  view->setHidden(false);
  clock->runFor(0.25);
  EXPECT_EQ(shownWidth(), 8) << "shown again, it goes on from there";

  view->stopAnimating();
  clock->runFor(1.0);
  EXPECT_EQ(shownWidth(), 8);
  view->startAnimating();
  clock->runFor(0.25);
  EXPECT_EQ(shownWidth(), 4);

  // The runs: the image's own count, or the view's when it sets one; the last frame stays.
  struct Case {
    const char* image;
    int viewRuns;
    double seconds;
  };
  for (const Case& c : {Case{"Once.gif", 0, 0.75}, Case{"Spin.gif", 2, 1.5}}) {
    SCOPED_TRACE(c.image);
    view->runLoopCount = c.viewRuns;
    view->setAnimatedImage(AnimatedImage::named(c.image));
    clock->runFor(c.seconds - 0.25);
    EXPECT_TRUE(view->isAnimating());
    clock->runFor(0.25);
    EXPECT_FALSE(view->isAnimating());
    clock->runFor(1.0);
    EXPECT_EQ(shownWidth(), 8);
  }

  view->runLoopCount = 0;
  view->setAnimatedImage(AnimatedImage::named("Spin.gif"));
  view->removeFromSuperview();
  EXPECT_TRUE(clock->runUntilIdle()) << "out of the window no clock is left running";
}

}  // namespace
