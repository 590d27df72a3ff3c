// The welcome screen of a fresh install in the launched app: the carousel paging by itself every
// 3 seconds and wrapping round, the button's two states, the dots, covering the screen stopping
// the paging, the right-to-left order, and either button state making the sign-in screen the root
// without storing anything, so that a relaunch shows the welcome screen again until a sign-in.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Locale.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/testing/Fixtures.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Snapshot.h"
#include "platform/ui/Window.h"
#include "region/RegionSettingsManager.h"
#include "screen/BaseView.h"
#include "settings/WelcomeViewController.h"
#include "shell/AppDelegate.h"
#include "shell/CompositionRoot.h"
#include "tests/AnalyticsTestSupport.h"
#include "tests/AppTestSupport.h"
#include "tests/ScreenCrawl.h"
#include "ui/CarouselFlowLayout.h"
#include "ui/ColorHelpers.h"
#include "ui/CustomPageControlView.h"
#include "ui/Localization.h"

namespace apptest::welcomescreen {
namespace {

using vantaline::WelcomeViewController;

class WelcomeScreenTest : public AnalyticsAppTest {
 protected:
  void TearDown() override {
    platform::ui::View::setDefaultLayoutDirection(
        platform::ui::UserInterfaceLayoutDirection::leftToRight);
    platform::ui::Application::shared().setDelegate(nullptr);
    delegate_.reset();
    AnalyticsAppTest::TearDown();
  }
  // The app as it starts, and the welcome screen it shows (none when it shows another).
  std::shared_ptr<WelcomeViewController> launch() {
    delegate_ = vantaline::launchApplication();
    settleRunLoop(app(), 1);
    return shown();
  }
  std::shared_ptr<WelcomeViewController> shown() {
    auto navigation = std::dynamic_pointer_cast<platform::ui::NavigationController>(rootScreen());
    return navigation ? std::dynamic_pointer_cast<WelcomeViewController>(
                            navigation->viewControllers().front())
                      : nullptr;
  }
  std::shared_ptr<platform::ui::ViewController> rootScreen() {
    return delegate_ && delegate_->window() ? delegate_->window()->rootViewController() : nullptr;
  }
  // The screen's state: the centred item, the lit dot, the button's title and whether it is on
  // its green ground.
  struct State {
    int item;
    int dot;
    std::string title;
    bool green;
    bool underlined;
    friend bool operator==(const State&, const State&) = default;
  };
  static State state(WelcomeViewController& screen) {
    auto title = screen.skipButton->attributedTitleForState(platform::ui::ControlState::normal);
    const auto ground = screen.skipButton->backgroundColor();
    return {screen.welcomeCarouselView->centredItem().value_or(-1),
            screen.welcomeCarouselView->pageControl->currentPage, title ? title->string() : "",
            ground && *ground == vantaline::colorFromHexString("469C6E", 1),
            title && !title->runs().empty() && title->runs().front().attributes.underline};
  }
  std::shared_ptr<vantaline::AppDelegate> delegate_;
};

void drawWelcome(const std::string& name) {
  const auto folder = platform::testing::fixturesFolder().parent_path() / "gallery";
  std::filesystem::create_directories(folder);
  EXPECT_TRUE(platform::ui::snapshot(folder / name).has_value());
}

TEST_F(WelcomeScreenTest, TheCarouselPagesEveryThreeSecondsWrapsAndStopsWhileCovered) {
  auto screen = launch();
  ASSERT_TRUE(screen) << "a fresh install starts on the welcome screen";
  EXPECT_EQ(screen->titleLabel->text(), "Welcome to Tandry");
  EXPECT_EQ(screen->welcomeCarouselView->viewList.size(), 3u);
  const std::string skip = vantaline::localized("def_skip");
  const std::string begin = vantaline::localized("def_lets_begin");
  EXPECT_EQ(state(*screen), (State{0, 0, skip, false, true}));
  drawWelcome("Welcome-carousel.png");
  const State expected[] = {
      {1, 1, skip, false, true}, {2, 2, begin, true, false}, {0, 0, skip, false, true}};
  for (const auto& next : expected) {
    app().advance(WelcomeViewController::pagingInterval);
    app().settle();
    EXPECT_EQ(state(*screen), next) << next.item;
  }
  // A tap on the last dot goes there and turns the button at once.
  screen->welcomeCarouselView->pageControlSelectionAction(2);
  app().settle();
  EXPECT_EQ(state(*screen), (State{2, 2, begin, true, false}));

  // Covered, the carousel stands still; shown again, it starts over from the first page.
  auto cover = std::make_shared<platform::ui::ViewController>();
  screen->navigationController()->pushViewController(cover, false);
  app().settle();
  app().advance(3 * WelcomeViewController::pagingInterval);
  EXPECT_FALSE(screen->timer);
  screen->navigationController()->popViewController(false);
  app().settle();
  EXPECT_EQ(state(*screen), (State{0, 0, skip, false, true}));
  app().advance(WelcomeViewController::pagingInterval);
  app().settle();
  EXPECT_EQ(state(*screen).item, 1);
}

// The carousel and its pages take their content from the nibs named after them: the carousel the
// welcome storyboard places and each page made in code hold one content view that fills them,
// with the strip and the dots, or the card, the picture and the caption, inside it.
TEST_F(WelcomeScreenTest, TheCarouselAndItsPagesShowTheContentOfTheirNibs) {
  auto screen = launch();
  ASSERT_TRUE(screen);
  const auto onlyContent =
      [](const std::shared_ptr<platform::ui::View>& holder) -> std::shared_ptr<platform::ui::View> {
    auto base = std::dynamic_pointer_cast<vantaline::BaseView>(holder);
    EXPECT_TRUE(base) << "its content comes from its nib";
    if (!base)
      return nullptr;
    auto content = base->view.lock();
    EXPECT_TRUE(content);
    if (!content)
      return nullptr;
    EXPECT_EQ(base->subviews(), std::vector<std::shared_ptr<platform::ui::View>>{content});
    EXPECT_EQ(content->frame(), base->bounds()) << "the content fills its holder";
    return content;
  };
  auto& carousel = *screen->welcomeCarouselView;
  auto strip = onlyContent(screen->welcomeCarouselView);
  ASSERT_TRUE(strip);
  EXPECT_TRUE(carousel.collectionView->isDescendantOf(strip.get()));
  EXPECT_TRUE(carousel.pageControl->isDescendantOf(strip.get()));
  const char* keys[] = {"welcome_screen_first_message", "welcome_screen_second_message",
                        "welcome_screen_third_message"};
  ASSERT_EQ(carousel.viewList.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(keys[i]);
    auto page = std::static_pointer_cast<vantaline::WelcomeCarouselCellView>(carousel.viewList[i]);
    auto card = onlyContent(page);
    ASSERT_TRUE(card);
    for (const auto& part : std::vector<std::shared_ptr<platform::ui::View>>{
             page->backView, page->imageView, page->label})
      EXPECT_TRUE(part && part->isDescendantOf(card.get()));
    EXPECT_EQ(page->label->text(), vantaline::localized(keys[i]));
  }
  // The page in the middle reads its caption on its white card.
  EXPECT_TRUE(app().isShowingText(vantaline::localized(keys[0])));
  drawWelcome("Welcome-carousel-from-nibs.png");
}

// The cells of the strip are used again as it scrolls: each item in sight shows its own page and
// no other page is left in its cell, beneath it or over it.
TEST_F(WelcomeScreenTest, EveryItemInSightShowsItsOwnPageAsTheCellsAreUsedAgain) {
  auto screen = launch();
  ASSERT_TRUE(screen);
  auto& carousel = *screen->welcomeCarouselView;
  ASSERT_EQ(carousel.viewList.size(), 3u);
  for (int item : {2, 0, 1, 2, 0, 1, 0}) {
    carousel.pageControlSelectionAction(item);
    app().settle();
    ASSERT_EQ(carousel.centredItem(), item);
    for (int shown = 0; shown < 3; ++shown) {
      auto cell = std::dynamic_pointer_cast<vantaline::CarouselCollectionViewCell>(
          carousel.collectionView->cellForItem({0, shown}));
      if (!cell)
        continue;
      auto container = cell->containerView.lock();
      ASSERT_TRUE(container);
      std::vector<std::optional<std::string>> pages;
      for (const auto& sub : container->subviews())
        if (auto page = std::dynamic_pointer_cast<vantaline::WelcomeCarouselCellView>(sub))
          pages.push_back(page->titleString);
      const auto& own = std::static_pointer_cast<vantaline::WelcomeCarouselCellView>(
          carousel.viewList[size_t(shown)]);
      EXPECT_EQ(pages, std::vector{own->titleString})
          << "item " << shown << " after moving to " << item;
    }
  }
}

// On the phone and on the tablet's taller card alike, each page's illustration and caption stand
// together in the middle of the card, the caption under the picture.
TEST_F(WelcomeScreenTest, EachPageCentresItsPictureAndCaptionInTheCard) {
  for (const char* device : {"phone", "tablet"}) {
    SCOPED_TRACE(device);
    if (std::string(device) == "tablet")
      platform::ui::Screen::main().apply(*platform::ui::DeviceProfile::named("tablet"));
    auto screen = launch();
    ASSERT_TRUE(screen);
    auto& carousel = *screen->welcomeCarouselView;
    ASSERT_EQ(carousel.viewList.size(), 3u);
    for (int item = 0; item < 3; ++item) {
      carousel.pageControlSelectionAction(item);
      app().settle();
      auto page =
          std::static_pointer_cast<vantaline::WelcomeCarouselCellView>(carousel.viewList[item]);
      page->layoutIfNeeded();
      const auto card = page->backView->frame();
      const auto picture = page->imageView->frame();
      const auto caption = page->label->frame();
      SCOPED_TRACE(page->titleString.value_or(""));
      ASSERT_GT(picture.height(), 40);
      ASSERT_GT(caption.height(), 10);
      EXPECT_GE(caption.minY(), picture.maxY()) << "the caption under the picture";
      EXPECT_NEAR(picture.minY() - card.minY(), card.maxY() - caption.maxY(), 1)
          << "as much room above the picture as below the caption";
    }
    if (std::string(device) == "tablet") {
      carousel.pageControlSelectionAction(0);
      app().settle();
      drawWelcome("StartUp-Welcome-tablet.png");
    }
    TearDown();
    SetUp();
  }
}

// The strip sets its pages edge to edge; the white card in the middle and the card peeking beside
// it still stand apart, on the phone and on the tablet, on every page.
TEST_F(WelcomeScreenTest, TheCardBesideTheCentredOneStandsApartFromIt) {
  for (const char* device : {"phone", "tablet"}) {
    SCOPED_TRACE(device);
    if (std::string(device) == "tablet")
      platform::ui::Screen::main().apply(*platform::ui::DeviceProfile::named("tablet"));
    auto screen = launch();
    ASSERT_TRUE(screen);
    auto& carousel = *screen->welcomeCarouselView;
    ASSERT_EQ(carousel.viewList.size(), 3u);
    auto card = [&](int item) {
      auto page =
          std::static_pointer_cast<vantaline::WelcomeCarouselCellView>(carousel.viewList[item]);
      page->layoutIfNeeded();
      return page->backView->convertRectTo(page->backView->bounds(), nullptr);
    };
    for (int item = 0; item < 2; ++item) {
      carousel.pageControlSelectionAction(item);
      app().settle();
      const auto centred = card(item), next = card(item + 1);
      ASSERT_GT(centred.width(), 100);
      EXPECT_GE(next.minX() - centred.maxX(), 12) << "after page " << item;
      // Still the middle of the screen, the card as wide as most of the strip.
      EXPECT_NEAR(centred.midX(), carousel.convertRectTo(carousel.bounds(), nullptr).midX(), 1);
    }
    TearDown();
    SetUp();
  }
}

// A finger on a dot, from every other item: the strip goes there, the dot lights and the button
// follows at once. The dot of the page shown leaves everything as it is.
TEST_F(WelcomeScreenTest, ATapOnADotGoesToItsPage) {
  auto screen = launch();
  ASSERT_TRUE(screen);
  auto& carousel = *screen->welcomeCarouselView;
  const std::string skip = vantaline::localized("def_skip");
  const std::string begin = vantaline::localized("def_lets_begin");
  for (int from = 0; from < 3; ++from)
    for (int dot = 0; dot < 3; ++dot) {
      SCOPED_TRACE(::testing::Message() << "from " << from << " to " << dot);
      carousel.pageControlSelectionAction(from);
      app().settle();
      ASSERT_EQ(carousel.pageControl->views.size(), 3u);
      auto cell = carousel.pageControl->views[size_t(dot)]->superview();
      ASSERT_TRUE(cell);
      ASSERT_TRUE(app().tap(cell));
      app().settle();
      EXPECT_EQ(state(*screen), (State{dot, dot, dot == 2 ? begin : skip, dot == 2, dot != 2}));
    }
}

// A phone in Arabic: the pages run from the right. The first page stands in the middle with the
// next one peeking in from the left and the rightmost dot lit; each step brings the page on the
// left to the middle and lights the dot to the left; a tap on the rightmost dot goes back to the
// first page.
TEST_F(WelcomeScreenTest, RightToLeftThePagesAndTheDotsRunFromTheRight) {
  platform::Locale::setPreferredLanguages(std::vector<std::string>{"ar"});
  auto screen = launch();
  ASSERT_TRUE(screen);
  auto& carousel = *screen->welcomeCarouselView;
  const auto& pages = carousel.viewList;
  ASSERT_EQ(pages.size(), 3u);
  auto text = [&](size_t i) {
    return std::static_pointer_cast<vantaline::WelcomeCarouselCellView>(pages[i])->titleString;
  };
  EXPECT_EQ(text(0), vantaline::localized("welcome_screen_third_message"));
  EXPECT_EQ(text(2), vantaline::localized("welcome_screen_first_message"));
  const auto root = screen->view();
  auto middleX = [&](const std::shared_ptr<platform::ui::View>& v) {
    const auto r = v->convertRectTo(v->bounds(), root.get());
    return r.midX();
  };
  // The dots from left to right, as the indexes of the pages they stand for.
  auto dotsFromTheLeft = [&] {
    std::vector<int> order{0, 1, 2};
    std::sort(order.begin(), order.end(), [&](int a, int b) {
      return middleX(carousel.pageControl->views[size_t(a)]) <
             middleX(carousel.pageControl->views[size_t(b)]);
    });
    return order;
  };
  ASSERT_EQ(carousel.pageControl->views.size(), 3u);
  EXPECT_EQ(dotsFromTheLeft(), (std::vector<int>{2, 1, 0}));
  const std::string skip = vantaline::localized("def_skip");
  const std::string begin = vantaline::localized("def_lets_begin");
  EXPECT_EQ(state(*screen), (State{2, 0, skip, false, true})) << "page 1 lights the first dot";
  const double middle = middleX(carousel.collectionView);
  EXPECT_NEAR(middleX(pages[2]), middle, 1);
  EXPECT_LT(middleX(pages[1]), middle) << "the second page waits on the left";
  const State expected[] = {
      {1, 1, skip, false, true}, {0, 2, begin, true, false}, {2, 0, skip, false, true}};
  for (const auto& next : expected) {
    app().advance(WelcomeViewController::pagingInterval);
    app().settle();
    EXPECT_EQ(state(*screen), next) << next.item;
    if (next.item == 0) {
      EXPECT_NEAR(middleX(pages[0]), middle, 1);
      EXPECT_GT(middleX(pages[1]), middle) << "on the last page the one before is on the right";
      drawWelcome("Welcome-ar-last-page.png");
      // The rightmost dot leads back to the first page.
      auto cell = carousel.pageControl->views[size_t(dotsFromTheLeft().back())]->superview();
      ASSERT_TRUE(cell);
      ASSERT_TRUE(app().tap(cell));
      app().settle();
      EXPECT_EQ(state(*screen), (State{2, 0, skip, false, true}));
      carousel.pageControlSelectionAction(2);  // back to the last page, as the paging left it
      app().settle();
      EXPECT_EQ(state(*screen), next);
    }
  }
}

// The screen crawl meets a fresh install's welcome screen as a person first sees it: in Arabic, on
// the phone and on the tablet, the first page in the middle with the second one peeking in from
// the left, the rightmost dot lit and the button offering to skip.
TEST(WelcomeScreenCrawlTest, AFreshInstallInArabicIsMetOnTheFirstPage) {
  for (const char* name : {"fresh-phone-ar", "fresh-tablet-ar"}) {
    SCOPED_TRACE(name);
    screencrawl::Start start;
    for (const auto& each : screencrawl::allStarts())
      if (each.name == name)
        start = each;
    ASSERT_EQ(start.name, name);
    bool looked = false;
    auto visit = screencrawl::visit(start, {}, [&](platform::ui::AppHarness&) {
      auto window = platform::ui::Application::shared().keyWindow();
      auto navigation = std::dynamic_pointer_cast<platform::ui::NavigationController>(
          window ? window->rootViewController() : nullptr);
      auto screen = std::dynamic_pointer_cast<WelcomeViewController>(
          navigation ? navigation->topViewController() : nullptr);
      ASSERT_TRUE(screen);
      looked = true;
      auto& carousel = *screen->welcomeCarouselView;
      ASSERT_EQ(carousel.viewList.size(), 3u);
      ASSERT_EQ(carousel.pageControl->views.size(), 3u);
      const auto root = screen->view();
      auto middleX = [&](const std::shared_ptr<platform::ui::View>& v) {
        return v->convertRectTo(v->bounds(), root.get()).midX();
      };
      const auto first =
          std::static_pointer_cast<vantaline::WelcomeCarouselCellView>(carousel.viewList[2]);
      EXPECT_EQ(first->titleString, vantaline::localized("welcome_screen_first_message"));
      const double middle = middleX(carousel.collectionView);
      EXPECT_EQ(carousel.centredItem(), 2) << "the first page in the middle";
      EXPECT_NEAR(middleX(first), middle, 1);
      EXPECT_LT(middleX(carousel.viewList[1]), middle) << "the second page waits on the left";
      EXPECT_EQ(carousel.pageControl->currentPage, 0);
      for (size_t dot : {1u, 2u})
        EXPECT_GT(middleX(carousel.pageControl->views[0]),
                  middleX(carousel.pageControl->views[dot]))
            << "the first page's dot is the rightmost";
      auto title = screen->skipButton->attributedTitleForState(platform::ui::ControlState::normal);
      EXPECT_EQ(title ? title->string() : "", vantaline::localized("def_skip"));
    });
    EXPECT_TRUE(looked) << visit.screen;
    EXPECT_EQ(visit.screen, "WelcomeViewController");
  }
}

// A phone set to German gives the language without its country ("de"), which the shipped German
// texts answer, so a new user reads the welcome and the sign-in screen in German from the start.
TEST_F(WelcomeScreenTest, APhoneSetToGermanIsWelcomedInGerman) {
  platform::Locale::setPreferredLanguages(std::vector<std::string>{"de-DE"});
  auto screen = launch();
  ASSERT_TRUE(screen);
  const auto& pages = screen->welcomeCarouselView->viewList;
  ASSERT_EQ(pages.size(), 3u);
  EXPECT_EQ(std::static_pointer_cast<vantaline::WelcomeCarouselCellView>(pages[0])->titleString,
            "Ihre Messwerte von allen Geräten an einem Ort.");
  drawWelcome("Welcome-de.png");
  ASSERT_TRUE(app().tap(screen->skipButton));
  app().settle();
  auto navigation = std::dynamic_pointer_cast<platform::ui::NavigationController>(rootScreen());
  ASSERT_TRUE(navigation);
  ASSERT_EQ(navigation->viewControllers().front()->className(), "SignInViewController");
  EXPECT_EQ(vantaline::localized("welcome_screen_first_message"),
            "Ihre Messwerte von allen Geräten an einem Ort.")
      << "the sign-in screen's texts come from the same German table";
}

TEST_F(WelcomeScreenTest, EitherButtonStateLeadsToSignInAndNothingIsStored) {
  for (bool onLastPage : {false, true}) {
    SCOPED_TRACE(onLastPage);
    auto screen = launch();
    ASSERT_TRUE(screen);
    if (onLastPage)
      screen->welcomeCarouselView->pageControlSelectionAction(2);
    ASSERT_TRUE(app().tap(screen->skipButton));
    app().settle();
    auto navigation = std::dynamic_pointer_cast<platform::ui::NavigationController>(rootScreen());
    ASSERT_TRUE(navigation);
    EXPECT_EQ(navigation->viewControllers().front()->className(), "SignInViewController");
    EXPECT_FALSE(
        platform::UserDefaults::standard()->objectForKey("WelcomeScreenLoadedAcknowledgementKey"));
    platform::ui::Application::shared().setDelegate(nullptr);
    delegate_.reset();
  }
  // Relaunched without a sign-in: the welcome screen again; once signed in, not.
  EXPECT_TRUE(launch());
  platform::ui::Application::shared().setDelegate(nullptr);
  delegate_.reset();
  platform::UserDefaults::standard()->setBool(true, "WelcomeScreenLoadedAcknowledgementKey");
  EXPECT_FALSE(launch());
}

}  // namespace
}  // namespace apptest::welcomescreen
