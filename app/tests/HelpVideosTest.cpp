// The help videos: the region's video configuration read once, the ids of each list, the pairing
// videos opened in the video app or on the watch page, and the play-list answers read into the
// list the video screen shows.
#include <gtest/gtest.h>

#include <filesystem>

#include "devices/connectivity/ConnectedDevice.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Application.h"
#include "settings/VideoPlayListViewModel.h"
#include "settings/YouTubeSettingsManager.h"
#include "tests/AnalyticsTestSupport.h"

namespace apptest {
namespace {

using platform::Array;
using platform::Dictionary;
using platform::Value;
using vantaline::VideoPlayListViewModel;
using vantaline::VideoViewType;
using vantaline::YoutubeConfiguration;
using vantaline::YouTubeSettingsManager;
using vantaline::YoutubeVideo;

// Puts the shared video settings manager and the play-list view model through configurations built
// in place or read from a region, and compares what comes out: the URLs opened, the ids listed,
// the videos parsed. The manager, the application, the resource bundle and the region settings are
// shared objects, so a test first sets the state it depends on. The helpers below build that
// state, and the free functions item, answer and ids build play-list answers and reduce the parsed
// result to its ids.
class HelpVideosTest : public AnalyticsAppTest {
 protected:
  static YouTubeSettingsManager& videos() { return YouTubeSettingsManager::shared(); }
  // The API key entry goes into each configuration, so useVideos({}) gives a configuration that
  // exists but names no videos. That is a different case from setConfiguration(nullptr), and the
  // pairing test tries both.
  static void useVideos(const Dictionary& settings) {
    Dictionary all{{"IOS", Value(Dictionary{{"API_KEY", Value("k")}})}};
    all.merge(settings);
    videos().setConfiguration(std::make_shared<YoutubeConfiguration>(all));
  }
  // A pairing id sits one level deeper than the ids of the lists: under IOS and then FALLBACK,
  // where EKG_VIDEO_ID and its like have FALLBACK directly.
  static Value pairingIds(const std::string& id) {
    return Value(Dictionary{{"IOS", Value(Dictionary{{"FALLBACK", Value(id)}})}});
  }
  // Stores the record of an active device whose app is "TDM"; after this the help list for a
  // Canadian user gains its watch video.
  static void pairWatch() {
    vantaline::ConnectedDevice watch;
    watch.setDeviceLocalName("watch_00000050_c");
    watch.setUuid("uuid-watch");
    watch.setIsActive(1);
    watch.setApp("TDM");
    storeRecord(watch);
  }
  // The application's record grows as a test goes on, so later checks look at its last entry or
  // its size, not at the whole list.
  static std::vector<std::string> opened() {
    return platform::ui::Application::shared().openedURLs();
  }
};

TEST_F(HelpVideosTest, ThePairingVideoOpensInTheVideoAppOrOnTheWatchPageWithItsIdEscaped) {
  // Both ids hold a character that a URL cannot carry as it is: "&" must come out as %26 and the
  // space as %20. Left as it is, the "&" would end the v parameter of the watch page and cut the
  // id to "a".
  useVideos({{"DEVICE_PAIRING_VIDEO_ID", pairingIds("a&b")},
             {"NEW_USER_DEVICE_PAIRING_VIDEO_ID", pairingIds("first video")}});
  // With both schemes openable the video app is preferred; the web form is used once only https is
  // left.
  platform::ui::Application::shared().setOpenableSchemes({"youtube", "https"});
  videos().openDevicePairingVideo();
  videos().openNewUserPairingVideo();
  EXPECT_EQ(opened(), (std::vector<std::string>{"youtube://a%26b", "youtube://first%20video"}));

  platform::ui::Application::shared().setOpenableSchemes({"https"});
  videos().openDevicePairingVideo();
  EXPECT_EQ(opened().back(), "https://www.youtube.com/watch?v=a%26b");

  // Counted rather than compared, since the three URLs opened above are still in the record.
  const auto before = opened().size();
  useVideos({});  // no pairing videos: nothing to open
  videos().openDevicePairingVideo();
  videos().openNewUserPairingVideo();
  videos().setConfiguration(nullptr);
  videos().openDevicePairingVideo();
  EXPECT_EQ(opened().size(), before);
}

TEST_F(HelpVideosTest, TheHelpListLeavesTheWatchVideoOutForCanadiansWithoutAnActiveWatch) {
  selectCountry("US");
  // The region stays US, which is why the ids below still end in en-US; the country that leaves
  // the watch video out is the one in the user's profile, here in lower case.
  signIn("ca@example.com", "0a1b", [](vantaline::UserProfile& p) { p.setCountry("ca"); });
  // The flag changes the order, not the members: true puts the ecg video before the combined one,
  // false after it.
  EXPECT_EQ(videos().videoIds(true),
            (std::vector<std::string>{"na-ecg-en-US", "na-combined-en-US"}));
  EXPECT_EQ(videos().videoIds(false),
            (std::vector<std::string>{"na-combined-en-US", "na-ecg-en-US"}));
  // Nothing is reloaded between the calls, so the ids have to be worked out afresh each time for
  // the new watch to show.
  pairWatch();
  EXPECT_EQ(videos().videoIds(true),
            (std::vector<std::string>{"na-watch-en-US", "na-ecg-en-US", "na-combined-en-US"}));
}

TEST_F(HelpVideosTest, APairingVideoIsOfferedOnlyForMonitorsWhenTheRegionSwitchesItOn) {
  selectCountry("US");  // the region's display settings switch the pairing video on
  useVideos({{"DEVICE_PAIRING_VIDEO_ID", pairingIds("p")}});
  EXPECT_TRUE(videos().isPairingVideoAvailable(0)) << "the pairing video alone suffices";
  EXPECT_FALSE(videos().isPairingVideoAvailable(1));
  // The region's switch is still on here, so the missing id alone makes the answer false.
  useVideos({});
  EXPECT_FALSE(videos().isPairingVideoAvailable(0));

  // The display settings are copied out, changed and put back whole: changing the copy alone would
  // leave the configuration as it was, and the other display settings have to survive.
  auto folder = shippedResourcesWithRegion("videos-off", [](Dictionary& configuration) {
    Dictionary display = *configuration.get("DISPLAY_CONFIGURATION").asDictionary();
    display.set("DEVICE_PAIRING_VIDEO_FEATURE", Value(false));
    configuration.set("DISPLAY_CONFIGURATION", Value(display));
  });
  platform::Bundle::setResourceRoot(folder);
  // Loaded after the resource root has moved, as the switched-off setting is in the copied folder.
  // The pairing id is then set again, so that only the switch can refuse the video.
  vantaline::RegionSettingsManager::shared().loadRegionSettings("US");
  useVideos({{"DEVICE_PAIRING_VIDEO_ID", pairingIds("p")}});
  EXPECT_FALSE(videos().isPairingVideoAvailable(0));
  platform::Bundle::setResourceRoot({});
  std::filesystem::remove_all(folder);
}

TEST_F(HelpVideosTest, WithoutARegionTheVideosStayAbsentAndTheUserIsSignedOut) {
  signIn("none@example.com");
  vantaline::RegionSettingsManager::shared().setSelectedRegionSettings(nullptr);
  std::vector<std::string> posted;
  auto token = platform::NotificationCenter::defaultCenter().addObserver(
      "forceLogoutUser", [&](const platform::Notification& n) { posted.push_back(n.name); });
  EXPECT_FALSE(videos().configuration());
  EXPECT_TRUE(videos().videoIds(true).empty());
  EXPECT_FALSE(videos().isPairingVideoAvailable(0));
  // Lets the work waiting on the main run loop finish, so that a sign-out announced from there has
  // reached the observer before the check.
  platform::RunLoop::main().runUntilIdle();
  EXPECT_FALSE(posted.empty()) << "a signed-in user without a region is signed out";

  vantaline::RegionSettingsManager::shared().loadRegionSettings("US");
  ASSERT_TRUE(vantaline::RegionSettingsManager::shared().selectedRegionSettings());
  // a region chosen later does not reload the videos
  EXPECT_FALSE(videos().configuration());
  platform::NotificationCenter::defaultCenter().removeObserver(token);
}

TEST_F(HelpVideosTest, TheRegionsVideoFileIsReadOnceAndKeptAcrossARegionChange) {
  selectCountry("US");
  auto first = videos().configuration();
  ASSERT_TRUE(first);
  EXPECT_EQ(first->playlistId, "na-help");
  selectCountry("DE");
  // Shared pointers compare by address, so this asks for the very same object, not for one with
  // equal contents.
  EXPECT_EQ(videos().configuration(), first) << "a region change alone keeps the videos";
}

TEST_F(HelpVideosTest, AJsonResourceReadsAsItsTopLevelObjectOrAsNothing) {
  const auto folder = std::filesystem::temp_directory_path() / "vid180-json";
  std::filesystem::create_directories(folder);
  platform::files::writeTextAtomically(folder / "List.json", "[{\"a\": 1}]");
  platform::files::writeTextAtomically(folder / "Broken.json", "{\"a\": ");
  platform::files::writeTextAtomically(folder / "Object.json", "{\"a\": 1}");
  platform::Bundle::setResourceRoot(folder);
  // An array at the top level is valid JSON and still reads as empty, just like the text cut off
  // after its colon and the file that was never written. A caller cannot tell these cases apart by
  // the result.
  EXPECT_TRUE(vantaline::loadJSONDictionary("List").empty());
  EXPECT_TRUE(vantaline::loadJSONDictionary("Broken").empty());
  EXPECT_TRUE(vantaline::loadJSONDictionary("Missing").empty());
  EXPECT_EQ(vantaline::loadJSONDictionary("Object"), (Dictionary{{"a", Value(1)}}));
  platform::Bundle::setResourceRoot({});
  std::filesystem::remove_all(folder);
}

// --- The play-list answers

Value item(const std::string& id, const std::string& title = "") {
  // The description is derived from the title and the picture from the id: item("ecg", "Scale") is
  // described as "Scale described" and has the picture "ecg.jpg".
  return Value(Dictionary{
      {"snippet",
       Value(Dictionary{
           {"resourceId", Value(Dictionary{{"videoId", Value(id)}})},
           {"title", Value(title)},
           {"description", Value(title + " described")},
           {"thumbnails",
            Value(Dictionary{{"default", Value(Dictionary{{"url", Value(id + ".jpg")}})}})}})}});
}

Dictionary answer(std::vector<Value> items) {
  return Dictionary{{"items", Value(Array(std::move(items)))}};
}

std::vector<std::string> ids(const std::vector<YoutubeVideo>& videos) {
  std::vector<std::string> result;
  for (const auto& video : videos)
    result.push_back(video.videoId);
  return result;
}

TEST(FilterVideos, KeepsTheVideosOwnOrderAndDuplicates) {
  const std::vector<YoutubeVideo> videos{{"A"}, {"B"}, {"C"}, {"A"}};
  // The videos are walked in their own order and the wanted ids serve only as a set: A stays, B
  // goes, C and the second A stay, although C is asked for first.
  EXPECT_EQ(ids(vantaline::filterVideos(videos, {"C", "A"})),
            (std::vector<std::string>{"A", "C", "A"}));
  // No wanted ids means no videos, not an unfiltered list.
  EXPECT_TRUE(vantaline::filterVideos(videos, {}).empty());
}

TEST_F(HelpVideosTest, APrimaryAnswerKeepsTheListsVideosAndStartsANewList) {
  useVideos({{"PLAYLIST_ID", Value("p")},
             {"EKG_VIDEO_ID", Value(Dictionary{{"FALLBACK", Value("ecg")}})},
             {"DUETRA_VIDEO_ID", Value(Dictionary{{"FALLBACK", Value("combined")}})},
             {"KORVANE_VIDEO_ID", Value(Dictionary{{"FALLBACK", Value("watch")}})}});
  VideoPlayListViewModel model;
  const auto primary =
      answer({item("watch"), item("other"), item("ecg", "Scale\u2122 set-up"), item("combined")});
  // "other" matches no configured id and "watch" is not among those of this list, so two of the
  // four items are left.
  model.parsePlaylist(primary, VideoViewType::EKGVideo, false);
  EXPECT_EQ(ids(model.youtubeVideos), (std::vector<std::string>{"ecg", "combined"}));
  model.parsePlaylist(primary, VideoViewType::HelpVideo, false);
  EXPECT_EQ(ids(model.youtubeVideos), (std::vector<std::string>{"watch", "ecg", "combined"}))
      << "a refresh without a secondary list shows the same list";
  EXPECT_EQ(model.youtubeVideos[1].title, "Scale\u2122 set-up") << "kept outside EMEA";
  EXPECT_EQ(model.youtubeVideos[1].imageURL, "ecg.jpg");

  // The secondary list's videos are added unfiltered; the next primary answer starts anew.
  model.parsePlaylist(answer({item("extra")}), VideoViewType::HelpVideo, true);
  EXPECT_EQ(ids(model.youtubeVideos),
            (std::vector<std::string>{"watch", "ecg", "combined", "extra"}));
  model.parsePlaylist(primary, VideoViewType::HelpVideo, false);
  EXPECT_EQ(model.youtubeVideos.size(), 3u);
  model.parsePlaylist(Dictionary{{"error", Value("quota")}}, VideoViewType::HelpVideo, false);
  EXPECT_TRUE(model.youtubeVideos.empty()) << "an answer without items empties the list";
}

TEST_F(HelpVideosTest, ItemsOfAnotherShapeAreSkippedAndTradeMarksGoInEMEA) {
  selectCountry("DE");
  useVideos({{"EKG_VIDEO_ID", Value(Dictionary{{"FALLBACK", Value("ecg")}})},
             {"DUETRA_VIDEO_ID", Value(Dictionary{{"FALLBACK", Value("combined")}})}});
  VideoPlayListViewModel model;
  // The video id is good text, but the number beside it in resourceId is enough to have the whole
  // item skipped.
  Value nonTextId = Dictionary{
      {"snippet", Value(Dictionary{{"resourceId", Value(Dictionary{{"videoId", Value("ecg")},
                                                                   {"kind", Value(7)}})}})}};
  // Only the id is there; such an item is kept, with its title and picture empty.
  Value bare = Dictionary{
      {"snippet",
       Value(Dictionary{{"resourceId", Value(Dictionary{{"videoId", Value("combined")}})}})}};
  model.parsePlaylist(answer({nonTextId, item(""), bare, item("ecg", "Scale\u2122")}),
                      VideoViewType::EKGVideo, false);
  // Of four items the first falls to its number and the second to its empty id. The other two keep
  // the answer's order, so the ecg video here is the last item, the one with a title.
  ASSERT_EQ(ids(model.youtubeVideos), (std::vector<std::string>{"combined", "ecg"}));
  EXPECT_EQ(model.youtubeVideos[0].title, "");
  EXPECT_EQ(model.youtubeVideos[0].imageURL, "");
  EXPECT_EQ(model.youtubeVideos[1].title, "Scale");
  EXPECT_EQ(model.youtubeVideos[1].description, "Scale described");
}

TEST_F(HelpVideosTest, WithoutAConfigurationTheModelHoldsAnEmptyOne) {
  videos().setConfiguration(nullptr);
  VideoPlayListViewModel model;
  // The model puts an empty configuration in place of the null one, so its fields can be read
  // without a check.
  ASSERT_TRUE(model.youtubeConfiguration);
  EXPECT_EQ(model.youtubeConfiguration->url, "");
  EXPECT_EQ(model.youtubeConfiguration->key, "");
}

}  // namespace
}  // namespace apptest
