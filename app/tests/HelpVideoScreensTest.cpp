// The help-video list and player in the app as `vantaline` starts it, the video service played by
// the web-service stand-in: the titles and screen names of both kinds, the primary and secondary
// play lists with their failures and empty answers, a refresh that never doubles a video, the
// escaped key kept out of the logs, a reused row that shows only its own thumbnail, the pairing
// FAQ link, and the player with its variables, its error alert and its cancel button.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Log.h"
#include "platform/testing/Fixtures.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/RefreshControl.h"
#include "platform/ui/Snapshot.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/Window.h"
#include "region/YoutubeConfiguration.h"
#include "screen/BaseViewController.h"
#include "settings/VideoPlayListViewController.h"
#include "settings/YouTubeSettingsManager.h"
#include "shell/AppDelegate.h"
#include "shell/CompositionRoot.h"
#include "tests/HelpScreensTestSupport.h"
#include "ui/Localization.h"

namespace apptest {
namespace {

using platform::Array;
using platform::Dictionary;
using platform::Value;
using vantaline::localized;
using vantaline::VideoPlayerViewController;
using vantaline::VideoPlayListViewController;
using vantaline::VideoTableViewCell;
using vantaline::VideoViewType;

constexpr const char* kKey = "k&y=1";
constexpr const char* kPrimary = "help list";
constexpr const char* kSecondary = "more";

// A play-list item of the video service's answer.
Value playlistItem(const std::string& videoId,
                   const std::string& title,
                   const std::string& thumbnail = "",
                   const std::string& description = "") {
  Dictionary snippet{{"title", Value(title)},
                     {"description", Value(description.empty() ? "About " + title : description)},
                     {"resourceId", Value(Dictionary{{"videoId", Value(videoId)}})}};
  if (!thumbnail.empty())
    snippet.set("thumbnails",
                Value(Dictionary{{"default", Value(Dictionary{{"url", Value(thumbnail)}})}}));
  return Value(Dictionary{{"snippet", Value(snippet)}});
}
Value playlistItems(std::vector<Value> list) {
  return Value(Dictionary{{"items", Value(Array(list.begin(), list.end()))}});
}
Value playlistFailure(const std::string& code) {
  return Value(Dictionary{{"success", Value(false)}, {"errorCode", Value(code)}});
}

class RecordingSink : public platform::LogSink {
 public:
  void write(const platform::LogRecord& record) override {
    std::lock_guard lock(mutex);
    lines.push_back(record.tag + " " + record.message);
  }
  std::mutex mutex;
  std::vector<std::string> lines;
};

class HelpVideoScreensTest : public HelpScreensTest {
 protected:
  void TearDown() override {
    vantaline::YouTubeSettingsManager::shared().setConfiguration(nullptr);
    HelpScreensTest::TearDown();
  }
  // The region's video file, its address at the stand-in; a secondary list and a pairing video
  // when asked.
  void useVideos(bool secondary, bool pairingVideo) {
    Dictionary videos{
        {"URL", Value(standIn_->baseURL() + sim::WebServiceStandIn::playlistItemsPath +
                      "?part=snippet&playlistId=PLAYLIST_ID&key=API_KEY")},
        {"IOS", Value(Dictionary{{"API_KEY", Value(kKey)}})},
        {"PLAYLIST_ID", Value(kPrimary)},
        {"EKG_VIDEO_ID", Value(Dictionary{{"FALLBACK", Value("ecg")}})},
        {"KORVANE_VIDEO_ID", Value(Dictionary{{"FALLBACK", Value("watch")}})},
        {"DUETRA_VIDEO_ID", Value(Dictionary{{"FALLBACK", Value("combined")}})}};
    if (secondary)
      videos.set("SECONDARY_PLAYLIST_ID", Value(Dictionary{{"IOS", Value(kSecondary)}}));
    if (pairingVideo)
      videos.set("DEVICE_PAIRING_VIDEO_ID",
                 Value(Dictionary{{"IOS", Value(Dictionary{{"FALLBACK", Value("pairing")}})}}));
    folder_ = shippedResourcesWithRegion("videos", [](Dictionary& region) {
      region.set("YOUTUBE_CONFIGURATION", Value("RoadVideos"));
    });
    ASSERT_TRUE(platform::files::writeTextAtomically(folder_ / "RoadVideos.json",
                                                     *platform::Json::serialize(Value(videos))));
    platform::Bundle::setResourceRoot(folder_);
  }
  // The started app with a signed-in user of `country`; the list pushed on its navigation.
  std::shared_ptr<VideoPlayListViewController> open(VideoViewType type = VideoViewType::HelpVideo,
                                                    const std::string& country = "US") {
    launchSignedIn(country, "videos@example.com");
    vantaline::YouTubeSettingsManager::shared().setConfiguration(
        vantaline::YoutubeConfiguration::load("RoadVideos"));
    auto screen =
        platform::ui::Storyboard::named("Videos")->instantiate<VideoPlayListViewController>(
            "VideoPlayListViewController");
    EXPECT_TRUE(screen);
    if (!screen)
      return nullptr;
    screen->viewType = type;
    show(screen, 2);
    return screen;
  }
  static std::vector<std::string> ids(const VideoPlayListViewController& screen) {
    std::vector<std::string> shown;
    for (const auto& video : screen.viewModel.youtubeVideos)
      shown.push_back(video.videoId);
    return shown;
  }
  size_t playlistRequests() const {
    size_t count = 0;
    for (const auto& entry : standIn_->journal())
      count += entry.path == sim::WebServiceStandIn::playlistItemsPath;
    return count;
  }
  // The points of the thumbnail's rim (three points in from its edges, its rounded corners left
  // out) that show something other than the still's pale ground: the product drawn out to, or past,
  // the thumbnail's edge.
  static int inkOnTheRim(platform::ui::View& thumbnail) {
    auto picture = platform::ui::snapshotImage(thumbnail, 1);
    EXPECT_TRUE(picture);
    if (!picture)
      return -1;
    const int width = picture->pixelWidth();
    const int height = picture->pixelHeight();
    const platform::graphics::Pixel ground{0xD6, 0xE6, 0xF4, 0xFF};
    int ink = 0;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        const bool rim = y < 3 || y >= height - 3 || x < 3 || x >= width - 3;
        const bool corner = (y < 6 || y >= height - 6) && (x < 6 || x >= width - 6);
        if (!rim || corner)
          continue;
        const auto p = picture->pixel(x, y);
        if (!p || std::abs(p->red - ground.red) > 40 || std::abs(p->green - ground.green) > 40 ||
            std::abs(p->blue - ground.blue) > 40)
          ++ink;
      }
    return ink;
  }
  static std::shared_ptr<VideoTableViewCell> row(VideoPlayListViewController& screen, int index) {
    return std::dynamic_pointer_cast<VideoTableViewCell>(
        screen.videoListTableView->cellForRow(platform::ui::IndexPath{0, index}));
  }
};

TEST_F(HelpVideoScreensTest, TheListShowsTheAllowedVideosWithItsTitleAndTheEscapedKey) {
  useVideos(false, false);
  // Every video the service lists has a still of its own for its thumbnail.
  const std::string stills = standIn_->baseURL() + "/images/";
  standIn_->setPlaylist(
      kKey, kPrimary,
      playlistItems(
          {playlistItem("ecg", "Recording an ECG", stills + "video-mobile-ekg.png",
                        "Rest your fingers on the electrodes and hold still for 30 seconds."),
           playlistItem("other", "Not ours"), playlistItem("", "No id"),
           playlistItem("combined", "The combined monitor", stills + "video-monitor-ekg.png",
                        "Take your blood pressure and an ECG in one go.")}));
  auto sink = std::make_shared<RecordingSink>();
  platform::Log::addSink(sink);
  auto screen = open();
  platform::Log::removeSink(sink);
  ASSERT_TRUE(screen);
  EXPECT_EQ(screen->navigationItem().title, localized("def_video_title"));
  EXPECT_EQ(ids(*screen), (std::vector<std::string>{"ecg", "combined"}));
  EXPECT_FALSE(shownAlert());
  const auto names = eventNames();
  EXPECT_NE(std::find(names.begin(), names.end(), "BP_VIDEO_TUTORIALS"), names.end());

  ASSERT_EQ(playlistRequests(), 1u);
  sim::WebServiceStandIn::JournalEntry request;
  for (const auto& entry : standIn_->journal())
    if (entry.path == sim::WebServiceStandIn::playlistItemsPath)
      request = entry;
  EXPECT_EQ(request.queryItems["key"], Value(kKey)) << "the key arrives whole, escaped";
  EXPECT_EQ(request.queryItems["playlistId"], Value(kPrimary));
  EXPECT_EQ(request.header("X-Ios-Bundle-Identifier"), platform::Bundle::main().bundleIdentifier());
  for (const auto& line : sink->lines)
    EXPECT_EQ(line.find("k%26y"), std::string::npos) << line;

  auto first = row(*screen, 0);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->videoTitleLabel->text(), "Recording an ECG");
  EXPECT_EQ(first->videoDescriptionLabel->text(),
            "Rest your fingers on the electrodes and hold still for 30 seconds.");
  auto second = row(*screen, 1);
  ASSERT_TRUE(second);
  EXPECT_EQ(second->videoTitleLabel->text(), "The combined monitor");
  settleRunLoop(app(), 2);
  // Each row shows its own video's still, not an empty box.
  const auto firstStill = first->videoThubmnailImageView->image();
  const auto secondStill = second->videoThubmnailImageView->image();
  ASSERT_TRUE(firstStill) << "the first thumbnail was downloaded";
  ASSERT_TRUE(secondStill) << "the second thumbnail was downloaded";
  EXPECT_TRUE(firstStill->pngData().value() != secondStill->pngData().value())
      << "two videos, two stills";
  // Each still's drawing stands inside its thumbnail with a margin: the ECG recorder's spike does
  // not run off the top, the combined monitor does not sit on the bottom edge.
  EXPECT_EQ(inkOnTheRim(*first->videoThubmnailImageView), 0) << "Recording an ECG";
  EXPECT_EQ(inkOnTheRim(*second->videoThubmnailImageView), 0) << "The combined monitor";
  // North-American users get the pairing FAQ link under the list.
  EXPECT_FALSE(screen->gotoFAQButton->isHidden());
  EXPECT_EQ(screen->gotoFAQButton->currentTitle(), localized("go_to_pairing_faqs_title"));
  EXPECT_EQ(screen->faqDisclaimerButton->currentTitle(),
            " " + localized("pairing_error_message_faq"));
  EXPECT_TRUE(platform::ui::snapshot(gallery("HelpVideos-List")));
}

TEST_F(HelpVideoScreensTest, ThePrimaryAndSecondaryListsAnswerAsConfigured) {
  struct Case {
    const char* what;
    bool secondary;
    bool pairingVideo;
    Value primary;
    Value more;
    std::vector<std::string> shown;
    size_t requests;
    std::optional<std::string> alert;
  };
  const std::vector<Case> cases = {
      {"a failed primary list, then the secondary one",
       true,
       true,
       playlistFailure("PROCESSING_ERROR"),
       playlistItems({playlistItem("s1", "One more")}),
       {"s1"},
       2,
       std::nullopt},
      {"both lists: the primary's allowed videos, then the secondary's",
       true,
       true,
       playlistItems({playlistItem("watch", "Watch"), playlistItem("x", "X")}),
       playlistItems({playlistItem("s1", "S")}),
       {"watch", "s1"},
       2,
       std::nullopt},
      {"a secondary list but no pairing video: only the primary, its empty answer reported",
       true,
       false,
       playlistItems({}),
       playlistItems({playlistItem("s1", "S")}),
       {},
       1,
       localized("def_error_loading_videos")},
      {"no secondary list: a failure with its code's text",
       false,
       false,
       playlistFailure("NO_INTERNET_CONNECTION"),
       Value(),
       {},
       1,
       std::string("code")},
      {"both lists fail: reported once, for the secondary",
       true,
       true,
       playlistFailure("X"),
       playlistFailure("PROCESSING_ERROR"),
       {},
       2,
       std::string("code")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    useVideos(c.secondary, c.pairingVideo);
    standIn_->setPlaylist(kKey, kPrimary, c.primary);
    standIn_->setPlaylist(kKey, kSecondary, c.more);
    const size_t before = playlistRequests();
    auto screen = open();
    ASSERT_TRUE(screen);
    EXPECT_EQ(ids(*screen), c.shown);
    EXPECT_EQ(playlistRequests() - before, c.requests);
    if (!c.alert)
      EXPECT_FALSE(shownAlert());
    else if (*c.alert == "code")
      EXPECT_NE(alertMessage(), std::optional(localized("def_error_loading_videos")))
          << "the error code's own text";
    else
      EXPECT_EQ(alertMessage(), c.alert);
    if (c.alert) {
      EXPECT_TRUE(tapPopUpButton(app(), localized("def_cancel"), 1));
      EXPECT_NE(navigation_->topViewController(), screen) << "cancel leaves the list";
    }
    TearDown();
    SetUp();
  }
}

TEST_F(HelpVideoScreensTest, RefreshingTwiceShowsEachVideoOnceAndTryAgainFetchesAgain) {
  useVideos(false, false);
  standIn_->setPlaylist(
      kKey, kPrimary, playlistItems({playlistItem("ecg", "ECG"), playlistItem("watch", "Watch")}));
  auto screen = open();
  ASSERT_TRUE(screen);
  for (int pull = 0; pull < 2; ++pull) {
    screen->refreshControl()->pull();
    settleRunLoop(app(), 2);
    EXPECT_FALSE(screen->refreshControl()->isRefreshing());
  }
  EXPECT_EQ(ids(*screen), (std::vector<std::string>{"ecg", "watch"}));
  EXPECT_EQ(screen->videoListTableView->numberOfRowsInSection(0), 2);
  EXPECT_EQ(playlistRequests(), 3u);

  // A failure keeps the list; try again asks once more and shows the new answer.
  standIn_->setPlaylist(kKey, kPrimary, playlistFailure("PROCESSING_ERROR"));
  screen->refreshControl()->pull();
  settleRunLoop(app(), 2);
  EXPECT_EQ(ids(*screen), (std::vector<std::string>{"ecg", "watch"}));
  standIn_->setPlaylist(kKey, kPrimary, playlistItems({playlistItem("combined", "Combined")}));
  ASSERT_TRUE(tapPopUpButton(app(), localized("def_try_again"), 2));
  EXPECT_EQ(ids(*screen), (std::vector<std::string>{"combined"}));
  EXPECT_EQ(navigation_->topViewController(), screen);
}

TEST_F(HelpVideoScreensTest, AReusedRowShowsOnlyItsOwnVideosThumbnail) {
  useVideos(false, false);
  auto screen = open();
  ASSERT_TRUE(screen);
  auto cell = std::make_shared<VideoTableViewCell>();
  cell->configure({"ecg", "ECG", standIn_->baseURL() + "/images/monitor-7.png", ""});
  // Given another video (without a picture) before the first picture arrives.
  cell->configure({"watch", "Watch", "", ""});
  settleRunLoop(app(), 2);
  EXPECT_FALSE(cell->videoThubmnailImageView->image()) << "the late picture was dropped";
  cell->configure({"ecg", "ECG", standIn_->baseURL() + "/images/monitor-7.png", ""});
  settleRunLoop(app(), 2);
  ASSERT_TRUE(cell->videoThubmnailImageView->image());
  cell->configure({"watch", "Watch", "", ""});
  EXPECT_FALSE(cell->videoThubmnailImageView->image()) << "no picture of the previous video";
}

TEST_F(HelpVideoScreensTest, PlayingAVideoOpensThePlayerWhichRetriesAndCloses) {
  useVideos(false, false);
  standIn_->setPlaylist(kKey, kPrimary, playlistItems({playlistItem("ecg", "ECG")}));
  auto screen = open(VideoViewType::EKGVideo);
  ASSERT_TRUE(screen);
  EXPECT_EQ(screen->navigationItem().title, localized("ekg_videos_title"));
  ASSERT_EQ(ids(*screen), (std::vector<std::string>{"ecg"}));
  ASSERT_TRUE(row(*screen, 0));
  ASSERT_TRUE(app().tap(row(*screen, 0)));
  settleRunLoop(app(), 1);
  const auto names = eventNames();
  EXPECT_NE(std::find(names.begin(), names.end(), "EKG_VIDEO_LIST_SCREEN"), names.end());
  EXPECT_NE(std::find(names.begin(), names.end(), "PLAY_VIDEO_ACTION_ecg"), names.end());
  auto presented = std::dynamic_pointer_cast<platform::ui::NavigationController>(
      navigation_->presentedViewController());
  ASSERT_TRUE(presented);
  auto player =
      std::dynamic_pointer_cast<VideoPlayerViewController>(presented->topViewController());
  ASSERT_TRUE(player && player->videoPlayer);
  EXPECT_EQ(player->navigationItem().title, localized("ekg_videos_title"));
  EXPECT_EQ(player->videoPlayer->loadedVideoId(), std::optional<std::string>("ecg"));
  // The player shows the chosen video's title over its first frame.
  EXPECT_EQ(player->videoPlayer->title, "ECG");
  EXPECT_EQ(player->videoPlayer->playerVars(), (Dictionary{{"modestbranding", Value(1)},
                                                           {"controls", Value(1)},
                                                           {"playsinline", Value(1)},
                                                           {"autohide", Value(1)}}));

  player->videoPlayer->reportError(platform::ui::WebVideoPlayerError::videoNotFound);
  app().settle();
  EXPECT_EQ(alertMessage(), std::optional(localized("error_playing_youtube_videos")));
  ASSERT_TRUE(tapPopUpButton(app(), localized("def_try_again"), 1));
  EXPECT_EQ(player->videoPlayer->commands().size(), 0u);
  EXPECT_EQ(player->videoPlayer->loadedVideoId(), std::optional<std::string>("ecg"));

  ASSERT_TRUE(player->navigationItem().leftBarButtonItem());
  player->navigationItem().leftBarButtonItem()->action(
      *player->navigationItem().leftBarButtonItem());
  settleRunLoop(app(), 1);
  EXPECT_EQ(player->videoPlayer->commands(), (std::vector<std::string>{"stop"}));
  EXPECT_FALSE(navigation_->presentedViewController());
  const auto after = eventNames();
  EXPECT_NE(std::find(after.begin(), after.end(), "VIDEO_CANCEL_ACTION"), after.end());
}

TEST_F(HelpVideoScreensTest, UsersOutsideNorthAmericaGetNoFAQLink) {
  useVideos(false, false);
  standIn_->setPlaylist(kKey, kPrimary, playlistItems({playlistItem("ecg", "ECG")}));
  auto screen = open(VideoViewType::HelpVideo, "DE");
  ASSERT_TRUE(screen);
  EXPECT_TRUE(screen->gotoFAQButton->isHidden());
  EXPECT_TRUE(screen->faqDisclaimerButton->isHidden());
  EXPECT_EQ(screen->videoListTableView->frame().height(), screen->view()->bounds().size.height);
}

}  // namespace
}  // namespace apptest
