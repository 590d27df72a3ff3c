// The watch line's introduction in the launched app: the pager of four video pages (its bottom
// bar, the skip control hidden on the last page, next, a video's end and a swipe turning the page,
// the content held at the first and the last page, sign-in pushed at the end) and the video
// screen (the loading overlay until the player answers, none without a video, the player's
// options, its touches once playing, the resume when the host comes back, the end told to the
// owner, an error closing it, the screen view of every appearance).
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "analytics/AnalyticsClient.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/testing/Fixtures.h"
#include "platform/ui/ActivityIndicatorOverlay.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/Snapshot.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/Window.h"
#include "region/RegionSettingsManager.h"
#include "region/YoutubeConfiguration.h"
#include "screen/BaseNavigationController.h"
#include "settings/ProductIntroViewController.h"
#include "settings/YouTubeSettingsManager.h"
#include "shell/AppDelegate.h"
#include "shell/CompositionRoot.h"
#include "tests/AnalyticsTestSupport.h"
#include "tests/AppTestSupport.h"
#include "ui/ColorHelpers.h"
#include "ui/Localization.h"

namespace apptest::productintro {
namespace {

using platform::ui::WebVideoPlayerState;
using vantaline::ProductIntroVideoViewController;
using vantaline::ProductIntroViewController;

// Counts the calls instead of noting a flag, so that an end reported twice would be noticed.
class Owner : public vantaline::ProductIntroVideoViewControllerProtocol {
 public:
  void videoDidFinish() override { ++finished; }
  int finished = 0;
};

// Both tests run inside the launched app, with a real window and navigation, and act on the player
// by reporting its states by hand. The shared managers and the application delegate outlive a
// test, so the teardown order matters.
class ProductIntroScreensTest : public AnalyticsAppTest {
 protected:
  void SetUp() override {
    AnalyticsAppTest::SetUp();
    // The country is chosen before the launch, so the app starts with a region already in place.
    selectCountry("US");
    delegate_ = vantaline::launchApplication();
    settleRunLoop(app(), 1);
    optIn();
    vantaline::AnalyticsClient::shared().initialize("product-intro", false, 60);
  }
  void TearDown() override {
    // Just the last part of the pager test replaces the resources. The root is reset before its
    // directory is deleted.
    platform::Bundle::setResourceRoot({});
    if (!resources_.empty())
      std::filesystem::remove_all(resources_);
    // The application gives up the delegate before the fixture drops its own reference, and the
    // base class cleans up after both.
    platform::ui::Application::shared().setDelegate(nullptr);
    delegate_.reset();
    AnalyticsAppTest::TearDown();
  }
  // The screen on the app's window inside a navigation controller, as a screen of the signed-out
  // start would show it.
  std::shared_ptr<platform::ui::NavigationController> show(
      const std::shared_ptr<platform::ui::ViewController>& screen) {
    auto navigation = vantaline::BaseNavigationController::make(screen);
    // The new root replaces whatever the window showed before, so each call starts with a fresh
    // navigation stack holding this one screen.
    delegate_->window()->setRootViewController(navigation);
    // The screen's appearance has to run its course before a test looks at overlays, frames or
    // screen views.
    app().settle();
    return navigation;
  }
  // The id is stored under FALLBACK alone, so that is the one the pages can find. The manager is
  // shared, so the setting stays until it is replaced, and it must be made before the pager is
  // shown.
  static void useVideo(const std::string& id) {
    vantaline::YouTubeSettingsManager::shared().setConfiguration(
        std::make_shared<vantaline::YoutubeConfiguration>(platform::Dictionary{
            {"IOS", platform::Value(platform::Dictionary{{"API_KEY", platform::Value("key")}})},
            {"KORVANE_VIDEO_ID",
             platform::Value(platform::Dictionary{{"FALLBACK", platform::Value(id)}})}}));
  }
  size_t screenViews(const std::string& name) const {
    size_t n = 0;
    // The comparison adds 1 for each event whose name matches exactly. The first test compares
    // with a count taken earlier, because appearances before that point may have left events of
    // the same name.
    for (const auto& event : events())
      n += event.name == name;
    return n;
  }
  std::shared_ptr<vantaline::AppDelegate> delegate_;
  std::filesystem::path resources_;
};

TEST_F(ProductIntroScreensTest, TheVideoScreenWaitsForThePlayerAndTellsItsOwner) {
  // Without a video the overlay goes at once: nothing would ever answer.
  {
    auto video =
        platform::ui::Storyboard::named("ProductIntro")
            ->instantiate<ProductIntroVideoViewController>("ProductIntroVideoViewController");
    ASSERT_TRUE(video);
    show(video);
    EXPECT_FALSE(platform::ui::ActivityIndicatorOverlay::overlayOn(video->view()));
    EXPECT_FALSE(video->videoPlayer->loadedVideoId());
    EXPECT_TRUE(video->videoPlayer->isHidden()) << "the page stays empty";
  }

  auto video =
      platform::ui::Storyboard::named("ProductIntro")
          ->instantiate<ProductIntroVideoViewController>("ProductIntroVideoViewController");
  ASSERT_TRUE(video);
  // The video screen refers to its owner weakly, so this variable has to stay alive for the end of
  // the video to be heard.
  auto owner = std::make_shared<Owner>();
  video->delegate = owner;
  // The id must be there before the screen is shown. The block above shows what happens otherwise:
  // the overlay goes, nothing is loaded and the player stays hidden.
  video->selectedVideoId = "vid-42";
  // Taken after the first block, whose screen has already appeared once, so just the appearances
  // that follow are counted.
  const size_t views = screenViews("PRODUCT_INTRO_VIDEO_SCREEN");
  auto navigation = show(video);
  EXPECT_EQ(screenViews("PRODUCT_INTRO_VIDEO_SCREEN"), views + 1) << "the screen view";
  EXPECT_TRUE(navigation->isNavigationBarHidden());
  EXPECT_TRUE(platform::ui::ActivityIndicatorOverlay::overlayOn(video->view()));
  auto& player = *video->videoPlayer;
  EXPECT_EQ(player.loadedVideoId(), std::optional<std::string>("vid-42"));
  EXPECT_EQ(player.playerVars(), ProductIntroVideoViewController::playerOptions());
  EXPECT_EQ(player.playerVars().get("controls"), platform::Value(int64_t{0}));
  EXPECT_EQ(player.playerVars().get("autohide"), platform::Value(int64_t{1}));
  EXPECT_EQ(player.playerVars().get("modestbranding"), platform::Value(int64_t{0}));
  EXPECT_EQ(player.playerVars().get("playsinline"), platform::Value(int64_t{1}));
  // The player stays hidden under the overlay until it reports that it is ready.
  EXPECT_TRUE(player.isHidden());

  // One report from the player starts the playback, removes the overlay and reveals the player.
  // Touches remain enabled until playback gets going.
  player.reportReady();
  EXPECT_EQ(player.commands(), std::vector<std::string>{"play"});
  EXPECT_FALSE(platform::ui::ActivityIndicatorOverlay::overlayOn(video->view()));
  EXPECT_FALSE(player.isHidden());
  EXPECT_TRUE(player.isUserInteractionEnabled());

  // Paused before it played: the host's return changes nothing.
  player.reportState(WebVideoPlayerState::paused);
  platform::NotificationCenter::defaultCenter().post(
      ProductIntroVideoViewController::hostDidBecomeActiveNotification);
  // Still the one command from the ready report: a pause before any playback is not something to
  // resume.
  EXPECT_EQ(player.commands().size(), 1u);
  // Buffering already counts as having started. From here on the player takes no touches, and a
  // later pause is one the host's return will undo.
  player.reportState(WebVideoPlayerState::buffering);
  EXPECT_FALSE(player.isUserInteractionEnabled()) << "taps on the player do nothing";
  // The same pause and the same notification as before now lead to a second play command, so the
  // difference lies in the buffering reported in between.
  player.reportState(WebVideoPlayerState::paused);
  platform::NotificationCenter::defaultCenter().post(
      ProductIntroVideoViewController::hostDidBecomeActiveNotification);
  EXPECT_EQ(player.commands(), (std::vector<std::string>{"play", "play"})) << "it plays on";
  // Pauses and resumes are not an end; the owner hears nothing until the ended state arrives.
  EXPECT_EQ(owner->finished, 0);
  player.reportState(WebVideoPlayerState::ended);
  EXPECT_EQ(owner->finished, 1);
  EXPECT_EQ(video->videoState, WebVideoPlayerState::ended);

  // Another appearance, another screen view; an error closes the screen's navigation.
  auto cover = std::make_shared<vantaline::BaseViewController>();
  // Covering the screen and uncovering it makes it disappear and appear again without being
  // created anew. That checks both that the navigation bar returns for the next screen and that
  // the second appearance is counted.
  navigation->pushViewController(cover, false);
  app().settle();
  EXPECT_FALSE(navigation->isNavigationBarHidden()) << "shown again once the video is gone";
  navigation->popViewController(false);
  app().settle();
  EXPECT_EQ(screenViews("PRODUCT_INTRO_VIDEO_SCREEN"), views + 2);

  // The failing video is presented over another controller, so that its closing can be seen: the
  // presenter is left with nothing presented.
  auto presenter = std::make_shared<vantaline::BaseViewController>();
  delegate_->window()->setRootViewController(presenter);
  app().settle();
  auto failing =
      platform::ui::Storyboard::named("ProductIntro")
          ->instantiate<ProductIntroVideoViewController>("ProductIntroVideoViewController");
  failing->selectedVideoId = "vid-7";
  auto flow = vantaline::BaseNavigationController::make(failing);
  presenter->present(flow, false);
  app().settle();
  // Without this check the later one could pass for a screen that was not presented in the first
  // place.
  ASSERT_EQ(presenter->presentedViewController(), flow);
  // The error comes before any ready report, while the loading overlay would still be waiting, so
  // the error path has to remove the overlay itself.
  failing->videoPlayer->reportError(platform::ui::WebVideoPlayerError::videoNotFound);
  app().settle();
  EXPECT_FALSE(presenter->presentedViewController()) << "the player's error closes the video";
  // The test still holds the screen after it was dismissed, which is why its view can be inspected
  // here.
  EXPECT_FALSE(platform::ui::ActivityIndicatorOverlay::overlayOn(failing->view()));
}

TEST_F(ProductIntroScreensTest, ThePagerTurnsItsFourVideosAndEndsInSignIn) {
  // The setting goes in before the pager exists, and the four pages share this one id.
  useVideo("intro-9");
  auto pager = std::make_shared<ProductIntroViewController>();
  auto navigation = show(pager);
  app().settle();
  ASSERT_EQ(pager->pages().size(), 4u);
  for (const auto& page : pager->pages()) {
    EXPECT_EQ(page->selectedVideoId, std::optional<std::string>("intro-9"));
    // The cast turns the pager into the same interface type before the addresses are compared,
    // since a base class part may lie at a different address than the whole object.
    EXPECT_EQ(page->delegate.lock().get(),
              static_cast<vantaline::ProductIntroVideoViewControllerProtocol*>(pager.get()));
  }
  EXPECT_TRUE(navigation->isNavigationBarHidden());

  // The bottom bar by its tags.
  auto bar = pager->view()->viewWithTag(ProductIntroViewController::containerTag);
  ASSERT_TRUE(bar);
  EXPECT_GE(bar->frame().height(), 80);
  // The bar ends exactly at the lower edge of the pager's view, whatever height it has above the
  // minimum.
  EXPECT_EQ(bar->frame().maxY(), pager->view()->bounds().maxY());
  auto dots = std::dynamic_pointer_cast<platform::ui::PageControl>(
      bar->viewWithTag(ProductIntroViewController::pageControlTag));
  ASSERT_TRUE(dots);
  EXPECT_EQ(dots->numberOfPages(), 4);
  EXPECT_FALSE(dots->isEnabled()) << "the dots take no touches";
  EXPECT_EQ(dots->currentPageIndicatorTintColor, vantaline::colorFromHexString("#0168B5", 1));
  auto skipText = std::dynamic_pointer_cast<platform::ui::Label>(
      bar->viewWithTag(ProductIntroViewController::skipLabelTag));
  ASSERT_TRUE(skipText);
  EXPECT_EQ(skipText->text(), vantaline::localized("def_skip"));
  auto next = std::dynamic_pointer_cast<platform::ui::Button>(
      bar->viewWithTag(ProductIntroViewController::nextButtonTag));
  ASSERT_TRUE(next);
  EXPECT_EQ(next->accessibilityIdentifier, "nextButton");
  EXPECT_TRUE(bar->viewWithTag(ProductIntroViewController::nextImageTag));
  EXPECT_EQ(bar->viewWithTag(ProductIntroViewController::skipButtonTag)->accessibilityIdentifier,
            "skipButton");
  // What the first page shows once its video has loaded: the video playing, the bar over the
  // page's foot with skip and the page dots.
  auto& first = *pager->pages().front();
  // The ready report goes to the first page alone. The others get none, as each page has a player
  // of its own.
  first.videoPlayer->reportReady();
  app().settle();
  EXPECT_FALSE(platform::ui::ActivityIndicatorOverlay::overlayOn(first.view()));
  EXPECT_FALSE(first.videoPlayer->isHidden()) << "the page shows its video";
  EXPECT_TRUE(app().isShowingText(vantaline::localized("def_skip")));
  // The picture goes into a folder next to the fixtures. Creating a folder that already exists is
  // not an error, so repeated runs work.
  const auto gallery = platform::testing::fixturesFolder().parent_path() / "gallery";
  std::filesystem::create_directories(gallery);
  EXPECT_TRUE(platform::ui::snapshot(gallery / "ProductIntroPager.png"));

  // Looks up the controller the pager really shows in its list of pages and gives the index, or -1
  // if there is none or it is unknown. This is independent of currentPage and the dots, so the
  // three can be checked against each other.
  auto shownPage = [&] {
    return pager->viewControllers().empty() ? -1 : [&] {
      for (size_t i = 0; i < pager->pages().size(); ++i)
        if (pager->pages()[i] == pager->viewControllers().front())
          return static_cast<int>(i);
      return -1;
    }();
  };
  const double width = pager->scrollView()->bounds().width();
  // A positive distance moves the finger to the right and asks for the page before, a negative one
  // asks for the next. At 0.8 of the width the drag is well past half a page. A failed assertion
  // leaves this lambda alone, and the checks of the step then report the wrong page.
  auto swipe = [&](double by) {
    ASSERT_TRUE(app().drag(pager->scrollView(), {width / 2, 200}, {by, 0}, 4));
    app().settle();
  };
  struct Step {
    const char* name;
    std::function<void()> act;
    int page;
    bool skipShown;
  };
  // The steps build on each other: each starts on the page the one before left, giving 0, 0, 1, 2,
  // 3, 3. Moving or removing one changes the expected page of those after it, and the video's end
  // is reported on page 1 because that is the page shown by then.
  const Step steps[] = {
      {"page 0", [] {}, 0, true},
      {"swiping back does not move", [&] { swipe(width * 0.8); }, 0, true},
      {"next", [&] { ASSERT_TRUE(app().tap(next)); }, 1, true},
      {"the video's end",
       [&] { pager->pages()[1]->videoPlayer->reportState(WebVideoPlayerState::ended); }, 2, true},
      {"a swipe on", [&] { swipe(-width * 0.8); }, 3, false},
      {"swiping on from the last does not move", [&] { swipe(-width * 0.8); }, 3, false},
  };
  for (const auto& step : steps) {
    // Names the step in any failure below, as the same checks run for each of them.
    SCOPED_TRACE(step.name);
    step.act();
    app().settle();
    EXPECT_EQ(shownPage(), step.page);
    EXPECT_EQ(pager->currentPage, step.page);
    EXPECT_EQ(dots->currentPage(), step.page);
    // Skip disappears on page 3 and is still there on page 2.
    EXPECT_EQ(!skipText->isHidden(), step.skipShown);
    // The offset rests at one width on every page, not at the page number times the width: on page
    // 3 it is still one width and not three. Held swipes at either end must come back to it as
    // well.
    EXPECT_EQ(pager->scrollView()->contentOffset().x, width) << "the content stays on its page";
  }
  EXPECT_FALSE(next->isHidden()) << "next shows on every page";

  // The last page's video ends: the sign-in screen is pushed over the pager.
  pager->pages()[3]->videoPlayer->reportState(WebVideoPlayerState::ended);
  app().settle();
  // Exactly two controllers: the pager stays in the stack with sign-in above it.
  ASSERT_EQ(navigation->viewControllers().size(), 2u);
  EXPECT_EQ(navigation->viewControllers().front(), pager);
  EXPECT_EQ(navigation->topViewController()->className(), "SignInViewController");

  // Skip on an earlier page, and next on the last, push it too.
  auto again = std::make_shared<ProductIntroViewController>();
  // A new pager in a new navigation starts again on its first page, so sign-in here comes from
  // skip and not from the video that ended above.
  auto second = show(again);
  app().settle();
  auto skip = again->view()->viewWithTag(ProductIntroViewController::skipButtonTag);
  ASSERT_TRUE(skip);
  ASSERT_TRUE(app().tap(skip));
  app().settle();
  EXPECT_EQ(second->topViewController()->className(), "SignInViewController");

  // Without the video settings the pages stay empty, with no overlay turning over them, and next
  // still leads on (a configuration made from no settings would end the app).
  resources_ = shippedResourcesWithRegion(
      "no-videos", [](platform::Dictionary& c) { c.erase("YOUTUBE_CONFIGURATION"); });
  platform::Bundle::setResourceRoot(resources_);
  // SetUp has already chosen this country. Clearing the choice first makes the next line a real
  // change, made while the reduced resources are in place.
  vantaline::RegionSettingsManager::shared().setSelectedCountry(std::nullopt);
  selectCountry("US");
  // The configuration from useVideo would otherwise still be in the shared manager and give the
  // pages their id.
  vantaline::YouTubeSettingsManager::shared().setConfiguration(nullptr);
  // Confirms that asking for the configuration does not produce one from the region again, which
  // the rest of the test depends on.
  ASSERT_FALSE(vantaline::YouTubeSettingsManager::shared().configuration());
  auto empty = std::make_shared<ProductIntroViewController>();
  show(empty);
  app().settle();
  for (const auto& page : empty->pages())
    EXPECT_FALSE(page->selectedVideoId);
  // The first page is the one on show. With no id to load, no player would report anything that
  // could remove an overlay.
  EXPECT_FALSE(platform::ui::ActivityIndicatorOverlay::overlayOn(empty->pages()[0]->view()));
  ASSERT_TRUE(app().tap(empty->view()->viewWithTag(ProductIntroViewController::nextButtonTag)));
  app().settle();
  // Turning the page does not depend on a video having been loaded or played.
  EXPECT_EQ(empty->currentPage, 1);
}

}  // namespace
}  // namespace apptest::productintro
