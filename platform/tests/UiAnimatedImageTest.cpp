// Animated images authored as frames: the description read from the bundle, the first frame
// drawn, the view's animation flag and cache level; a description without frames gives none.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Files.h"
#include "platform/graphics/Image.h"
#include "platform/ui/AnimatedImageView.h"

namespace {

using namespace platform;
using namespace platform::ui;

class UiAnimatedImageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = files::makeTemporaryDirectory("animated");
    std::filesystem::create_directories(folder_ / "Images");
    for (auto [name, width] : {std::pair{"Frame1", 4}, std::pair{"Frame2", 6}}) {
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

}  // namespace
