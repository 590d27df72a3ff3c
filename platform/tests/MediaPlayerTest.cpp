// The media stand-in: file information read with libavformat, the player's time line and its
// end-of-item notification on the virtual clock, and the player layer's picture geometry and
// drawing.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/dispatch/RunLoop.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/graphics/BitmapContext.h"
#include "platform/media/Player.h"
#include "platform/media/PlayerLayer.h"
#include "platform/testing/TestVideo.h"
#include "platform/tests/DispatchTestSupport.h"

namespace {

using namespace platform::media;
using platform::testing::TestVideoSpec;
using platform::testing::writeTestVideo;

// Gives each test a folder of its own and a virtual clock from the base class. The base is set up
// first and torn down last, so the folder comes and goes while the clock is in place.
class MediaTest : public dispatchtest::VirtualClockTest {
 protected:
  void SetUp() override {
    VirtualClockTest::SetUp();
    folder = platform::files::makeTemporaryDirectory("media");
  }
  void TearDown() override {
    std::filesystem::remove_all(folder);
    VirtualClockTest::TearDown();
  }
  // A 2-second 16 x 8 video unless told otherwise.
  std::filesystem::path video(const std::string& name, TestVideoSpec spec = {}) {
    auto path = folder / name;
    EXPECT_TRUE(writeTestVideo(path, spec).has_value());
    return path;
  }
  // Records the virtual milliseconds of each end-of-item post for `item`.
  void watchEnds(const std::shared_ptr<PlayerItem>& item) {
    // Observes posts for this one item. Watching another item replaces the token, and its posts go
    // into the same trace.
    token = platform::NotificationCenter::defaultCenter().addObserver(
        PlayerItemDidPlayToEndTimeNotification, platform::Value(item), nullptr,
        [this](const platform::Notification&) { ends.add(dispatchtest::vms()); });
  }
  // Takes virtual seconds, so even the hour used below costs no waiting.
  void run(double seconds) { clock->runFor(seconds); }

  std::filesystem::path folder;
  dispatchtest::Trace ends;
  platform::NotificationCenter::Token token;
};

TEST_F(MediaTest, FileInformationComesFromTheFileOrIsAbsent) {
  auto twoSeconds = PlayerItem::itemWithPath(video("a.y4m"));
  ASSERT_TRUE(twoSeconds->duration());
  EXPECT_DOUBLE_EQ(*twoSeconds->duration(), 2.0);
  ASSERT_TRUE(twoSeconds->presentationSize());
  EXPECT_EQ(*twoSeconds->presentationSize(), (platform::graphics::Size{16, 8}));

  // 15 frames at 10 per second last 1.5 s. Pixels twice as wide as high turn 16 stored columns
  // into a width of 32, while the height stays 8.
  TestVideoSpec wide{.width = 16,
                     .height = 8,
                     .framesPerSecond = 10,
                     .frames = 15,
                     .pixelAspectWidth = 2,
                     .pixelAspectHeight = 1};
  auto anamorphic = PlayerItem::itemWithPath(video("b.y4m", wide));
  // The fallback of -1 turns a missing duration into a failed comparison instead of a read from an
  // empty optional.
  EXPECT_DOUBLE_EQ(anamorphic->duration().value_or(-1), 1.5);
  EXPECT_EQ(anamorphic->presentationSize().value_or(platform::graphics::Size{}),
            (platform::graphics::Size{32, 8}));

  // Four ways of having no video: text, an empty file, a folder with a file's name and no file at
  // all. Each still yields an item, only without duration and size.
  std::ofstream(folder / "text.mp4") << "not a video at all\n";
  std::ofstream(folder / "empty.mp4");
  std::filesystem::create_directory(folder / "folder.mp4");
  for (auto name : {"text.mp4", "empty.mp4", "folder.mp4", "missing.mp4"}) {
    SCOPED_TRACE(name);
    auto item = PlayerItem::itemWithPath(folder / name);
    EXPECT_FALSE(item->duration());
    EXPECT_FALSE(item->presentationSize());
  }
}

TEST_F(MediaTest, ItemsForFileURLsAndBundleResources) {
  auto path = video("with space.y4m");
  // The %20 has to be decoded, or the path would name a file that does not exist.
  auto item = PlayerItem::itemWithURL("file://" + folder.string() + "/with%20space.y4m");
  EXPECT_EQ(item->path(), path);
  EXPECT_TRUE(item->duration());
  // The localhost part of a file URL is dropped, and in the next check a plain path without a
  // scheme is taken as it is.
  EXPECT_EQ(PlayerItem::itemWithURL("file://localhost" + path.string())->path(), path);
  EXPECT_EQ(PlayerItem::itemWithURL(path.string())->path(), path);

  auto bundle = platform::Bundle::open(folder);
  ASSERT_TRUE(bundle);
  auto fromBundle = PlayerItem::itemWithBundleResource(*bundle, "with space", "y4m");
  ASSERT_TRUE(fromBundle);
  EXPECT_TRUE(fromBundle->duration());
  // A missing resource gives no item, unlike a missing path, which gives an item without
  // information.
  EXPECT_FALSE(PlayerItem::itemWithBundleResource(*bundle, "absent", "mp4"));
}

TEST_F(MediaTest, PlayingPostsTheEndAfterTheDurationAndStopsThere) {
  auto item = PlayerItem::itemWithPath(video("a.y4m"));
  auto player = Player::playerWithItem(item);
  watchEnds(item);
  player->play();
  EXPECT_EQ(player->timeControlStatus(), PlayerTimeControlStatus::playing);
  run(1.5);
  EXPECT_DOUBLE_EQ(player->currentTime(), 1.5);
  EXPECT_EQ(ends.str(), "");
  // Runs far past the end, to 11.5 s, to show that the post comes at exactly 2000 ms and only
  // once, and that the position stops at the duration.
  run(10);
  EXPECT_EQ(ends.str(), "2000");
  EXPECT_EQ(player->rate(), 0);
  EXPECT_DOUBLE_EQ(player->currentTime(), 2.0);
  EXPECT_EQ(player->endCount(), 1);

  // Playing at the end stays at the end; seeking back lets it play to the end again.
  player->play();
  run(5);
  EXPECT_EQ(ends.str(), "2000");
  player->seek(0);
  player->play();
  // Time stood at 16.5 s when play was called from the start, so 2 s of video end at 18500 ms.
  run(5);
  EXPECT_EQ(ends.str(), "2000 18500");
  // The play at the end is listed although it had no effect, while the player's own stop at the
  // end is not.
  EXPECT_EQ(player->calls(), (std::vector<std::string>{"play", "play", "seek 0", "play"}));
}

TEST_F(MediaTest, PauseAndSeekMoveTheEnd) {
  auto item = PlayerItem::itemWithPath(video("a.y4m"));
  auto player = Player::playerWithItem(item);
  watchEnds(item);
  player->play();
  run(0.5);
  player->pause();
  // Paused time does not count: after these 3 s the position is still 0.5 and the clock shows 3.5
  // s.
  run(3);
  EXPECT_EQ(ends.str(), "");
  EXPECT_DOUBLE_EQ(player->currentTime(), 0.5);
  player->play();  // 1.5 s left: the end comes at 5.0 s.
  run(1);
  // At 4.5 s the position is 1.5. The seek must cancel the end planned for 5.0 s as well as plan
  // the new one, and the single entry below shows that it does.
  player->seek(1.75);  // while playing: 0.25 s left, at 4.75 s.
  run(1);
  EXPECT_EQ(ends.str(), "4750");
  // Targets outside the video are held to its range, so -3 becomes 0 and 99 becomes 2.0.
  player->seek(-3);
  EXPECT_DOUBLE_EQ(player->currentTime(), 0);
  player->seek(99);
  EXPECT_DOUBLE_EQ(player->currentTime(), 2.0);
}

TEST_F(MediaTest, NoEndWithoutADurationOrAfterThePlayerWent) {
  std::ofstream(folder / "broken.mp4") << "garbage";
  auto broken = PlayerItem::itemWithPath(folder / "broken.mp4");
  auto stuck = Player::playerWithItem(broken);
  watchEnds(broken);
  stuck->play();
  // Without a duration there is nothing to stop at, so the position just follows the clock.
  run(3600);
  EXPECT_EQ(ends.str(), "");
  EXPECT_DOUBLE_EQ(stuck->currentTime(), 3600);

  auto item = PlayerItem::itemWithPath(video("a.y4m"));
  watchEnds(item);
  auto gone = Player::playerWithItem(item);
  gone->play();
  // Releases the last reference during play. The item is still alive and watched, but its planned
  // end must go with the player.
  gone.reset();
  run(10);
  EXPECT_EQ(ends.str(), "");

  // A replaced item ends on its own time line; the old one is never reported.
  auto first = PlayerItem::itemWithPath(video("b.y4m"));
  auto player = Player::playerWithItem(first);
  int firstEnds = 0;
  auto firstToken = platform::NotificationCenter::defaultCenter().addObserver(
      PlayerItemDidPlayToEndTimeNotification, platform::Value(first), nullptr,
      [&](const platform::Notification&) { ++firstEnds; });
  player->play();
  run(1);
  // The player keeps playing and starts the new item at 0. The clock is at 3611 s after 3600, 10
  // and 1, so the end comes at 3613000 ms. The old item would have ended a second earlier.
  player->replaceCurrentItem(item);
  run(10);
  EXPECT_EQ(firstEnds, 0);
  EXPECT_EQ(ends.str(), "3613000");
  // The block refers to a local counter, so it has to be removed before the test returns.
  platform::NotificationCenter::defaultCenter().removeObserver(firstToken);
}

TEST_F(MediaTest, LoopingByRestartingOnTheEndNotification) {
  auto item = PlayerItem::itemWithPath(video("a.y4m"));
  auto player = Player::playerWithItem(item);
  // The block owns a reference to the player, which keeps it alive until the observer is removed
  // at the end.
  auto loop = platform::NotificationCenter::defaultCenter().addObserver(
      PlayerItemDidPlayToEndTimeNotification, platform::Value(item), nullptr,
      [player](const platform::Notification&) {
        // Restarts from inside the notification, at the very moment of the end, so the loops
        // follow each other without a gap.
        player->pause();
        player->seek(0);
        player->play();
      });
  player->play();
  // Ends fall at 2, 4 and 6 s, which makes three and leaves 1 s of the fourth round played.
  run(7);
  EXPECT_EQ(player->endCount(), 3);
  EXPECT_DOUBLE_EQ(player->currentTime(), 1.0);
  // A test may post the end itself: the same restart follows.
  item->postDidPlayToEndTime();
  EXPECT_DOUBLE_EQ(player->currentTime(), 0);
  EXPECT_EQ(player->calls().back(), "play");
  platform::NotificationCenter::defaultCenter().removeObserver(loop);
}

TEST_F(MediaTest, LayerPlacesThePictureByItsGravity) {
  auto player = Player::playerWithItem(PlayerItem::itemWithPath(video("a.y4m")));
  auto layer = PlayerLayer::playerLayerWithPlayer(player);
  // The offset of 10, 20 does not appear in the expected rectangles: the picture is placed in the
  // layer's own coordinates.
  layer->frame = platform::ui::Rect(10, 20, 100, 100);
  struct Case {
    LayerVideoGravity gravity;
    platform::ui::Rect expected;
  };
  // The video is twice as wide as high. Fitted into 100 x 100 it is 100 x 50, with 25 left above
  // and below. Filling takes 200 x 100, so 50 stick out on each side. Plain resize ignores the
  // proportions.
  for (auto [gravity, expected] : {Case{LayerVideoGravity::resizeAspect, {0, 25, 100, 50}},
                                   Case{LayerVideoGravity::resizeAspectFill, {-50, 0, 200, 100}},
                                   Case{LayerVideoGravity::resize, {0, 0, 100, 100}}}) {
    layer->videoGravity = gravity;
    EXPECT_EQ(layer->videoRect(), expected);
  }
  layer->player = nullptr;
  layer->videoGravity = LayerVideoGravity::resizeAspect;
  // Without a player there are no proportions to keep, so the whole layer is used even with an
  // aspect gravity.
  EXPECT_EQ(layer->videoRect(), (platform::ui::Rect{0, 0, 100, 100}));
}

TEST_F(MediaTest, LayerDrawsANeutralFrameInsideItsBackground) {
  auto player = Player::playerWithItem(PlayerItem::itemWithPath(video("a.y4m")));
  auto layer = PlayerLayer::playerLayerWithPlayer(player);
  layer->frame = platform::ui::Rect(10, 20, 100, 100);
  layer->backgroundColor = platform::graphics::Color::rgba(1, 0, 0);
  // Larger than the layer, which ends at 110, 120, so there are pixels outside it to look at.
  auto bitmap = platform::graphics::BitmapContext::create({120, 140});
  ASSERT_TRUE(bitmap.has_value());
  layer->render(**bitmap);
  auto image = (*bitmap)->image();
  auto at = [&](int x, int y) { return image.pixel(x, y).value(); };
  // This is 50, 10 inside the layer, above the picture, which starts at 25, so the red background
  // shows.
  EXPECT_EQ(at(60, 30), (platform::graphics::Pixel{255, 0, 0, 255}));  // letter box
  auto picture = at(60, 70);
  // Equal channels mean grey, and the lower bound of 100 rules out plain black. The exact shade is
  // left open.
  EXPECT_EQ(picture.red, picture.green);
  EXPECT_EQ(picture.green, picture.blue);
  EXPECT_GT(picture.red, 100);
  EXPECT_EQ(at(5, 70).alpha, 0);  // outside the layer

  layer->videoGravity = LayerVideoGravity::resizeAspectFill;
  // Drawn into a fresh bitmap, so nothing from the first rendering can pass for the second.
  auto filled = platform::graphics::BitmapContext::create({120, 140});
  layer->render(**filled);
  auto fillImage = (*filled)->image();
  EXPECT_EQ(fillImage.pixel(60, 30)->red, picture.red);  // the picture covers the layer
  // The filled picture begins 50 left of the layer, at -40 in the bitmap, so without clipping it
  // would cover x = 5.
  EXPECT_EQ(fillImage.pixel(5, 70)->alpha, 0);           // and is clipped to it
}

}  // namespace
