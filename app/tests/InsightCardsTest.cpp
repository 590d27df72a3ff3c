// The insight cards and the small insight views: the cards the stored insights give by region
// (the EU's one card, none when its position holds no insight), the dashboard banner's insight,
// the fetch day, a card's page (template, personalised and escaped text, the two scripts, links
// handed to the owner), an unopenable database, the dashboard strip's two layouts on a pad, and
// the banner's dismissal by its button, its timer, a tap and learn-more. Pictures:
// build/app/gallery/InsightView-*.png and InsightBanner-*.png.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "dashboard/DashboardViewController.h"
#include "insights/InsightCollectionViewCell.h"
#include "insights/InsightView.h"
#include "insights/InsightsViewModel.h"
#include "platform/dispatch/Timer.h"
#include "platform/dispatch/VirtualClock.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/TimeZone.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Snapshot.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "region/RegionSettingsManager.h"
#include "screen/BaseNavigationController.h"
#include "screen/InsightNotificationSectionView.h"
#include "shell/AppDelegate.h"
#include "tabs/DashboardTabBarViewController.h"
#include "tests/DashboardTileSupport.h"
#include "tests/DatabaseTestSupport.h"
#include "tests/InsightTestSupport.h"
#include "tests/LanguageTestSupport.h"
#include "tests/ReminderTestSupport.h"
#include "tests/TabBarTestSupport.h"
#include "ui/Localization.h"

namespace apptest {
namespace {

using platform::Dictionary;
using platform::Value;
using vantaline::InsightCollectionViewCell;
using vantaline::InsightsViewModel;

// 2026-03-10 17:30 and 09:00 UTC.
constexpr double kEvening = 1773163800;
constexpr double kMorning = 1773133200;

class InsightCardsTest : public InsightAppTest {
 protected:
  void SetUp() override {
    InsightAppTest::SetUp();
    platform::TimeZone::setDefault(*platform::TimeZone::create("UTC"));
  }
  static void at(double seconds) {
    platform::Clock::source().asVirtualClock()->setWallTime(platform::Date(seconds));
  }
  static std::vector<int64_t> cardTypes(const InsightsViewModel& model) {
    std::vector<int64_t> types;
    for (const auto& card : model.cellModels)
      types.push_back(card.type.value_or(-1));
    return types;
  }
  // A card configured in a window-sized container, its page loaded.
  std::shared_ptr<InsightCollectionViewCell> card(const vantaline::InsightCellViewModel& model) {
    auto cell = std::make_shared<InsightCollectionViewCell>();
    cell->setFrame(platform::ui::Rect(0, 0, 335, 400));
    cell->layoutIfNeeded();
    cell->configure(model);
    app().settle();
    return cell;
  }
};

TEST_F(InsightCardsTest, TheStoredInsightsGiveTheCardsByRegion) {
  struct Case {
    const char* name;
    const char* country;
    std::vector<int64_t> stored;
    std::vector<int64_t> cards;
  };
  const std::vector<Case> cases = {
      {"nothing stored", "US", {}, {}},
      {"sorted by type", "US", {133, 0, 132}, {0, 132, 133}},
      {"EU: the second only", "DE", {133, 0, 132}, {132}},
      // The position holds no insight: no card rather than a read past the end.
      {"EU with one insight", "DE", {133}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    clearInsights();
    selectCountry(c.country);
    for (int64_t type : c.stored)
      storeInsight(insight(type, "insight " + std::to_string(type)));
    InsightsViewModel model;
    EXPECT_EQ(cardTypes(model), c.cards);
    EXPECT_EQ(model.viewType, vantaline::InsightsViewType::present);
    EXPECT_EQ(model.activityInsightIndex, 1);
  }
}

TEST_F(InsightCardsTest, TheBannerInsightIsTheDatedUserInsightOfTypeZero) {
  struct Case {
    const char* name;
    std::vector<Dictionary> stored;
    bool banner;
  };
  const std::string builtIn = vantaline::UserInsight::builtInMessageIds().front();
  const std::vector<Case> cases = {
      {"nothing stored", {}, false},
      {"a dated insight of type 0", {insight(0, "new"), insight(132, "bp")}, true},
      {"a default one", {insight(0, "shipped", 1700000000000, builtIn)}, false},
      {"no creation date", {insight(0, "undated", 0)}, false},
      {"a negative creation date", {insight(0, "odd", -5)}, false},
      {"other types only", {insight(132, "bp"), insight(133, "steps")}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    clearInsights();
    for (const auto& entry : c.stored)
      storeInsight(entry);
    auto picked = InsightsViewModel::shared()->latestBannerInsight();
    ASSERT_EQ(picked.has_value(), c.banner);
    if (picked) {
      EXPECT_EQ(picked->type(), 0);
    }
  }
}

TEST_F(InsightCardsTest, OnlyASuccessfulFetchMarksTodayAndStoresTheAnswer) {
  at(kMorning);
  seedRemote({insight(0, "fresh"), insight(132, "bp"), insight(133, "steps")});
  standIn_->addFault("/insight", sim::WebServiceStandIn::Fault::withErrorCode("PROCESSING_ERROR"));
  auto model = std::make_shared<InsightsViewModel>();
  int answers = 0;
  model->fetchInsights([&](const Dictionary&) { ++answers; });
  settleRunLoop(app(), 2);
  EXPECT_EQ(answers, 1) << "a failure still answers";
  EXPECT_FALSE(InsightsViewModel::isInsightsFetchedToday());
  EXPECT_TRUE(model->cellModels.empty()) << "nothing stored";

  standIn_->clearFaults();
  model->fetchInsights([&](const Dictionary&) { ++answers; });
  settleRunLoop(app(), 2);
  EXPECT_EQ(answers, 2);
  EXPECT_TRUE(InsightsViewModel::isInsightsFetchedToday());
  EXPECT_EQ(cardTypes(*model), (std::vector<int64_t>{0, 132, 133})) << "stored, then reloaded";
  EXPECT_EQ(platform::UserDefaults::standard()->stringForKey("UserInsightsFetchLastTimeStamp"),
            std::string("1773100800000"))
      << "local midnight in milliseconds";

  at(kMorning + 86400);
  EXPECT_FALSE(InsightsViewModel::isInsightsFetchedToday()) << "the next day";
}

TEST_F(InsightCardsTest, AMessageIsPersonalisedAndTheNameIsShownAsText) {
  profileName("<b>Ann</b>");
  struct Case {
    const char* name;
    double time;
    int64_t unit;
    std::string message;
    std::string shown;
  };
  const std::vector<Case> cases = {
      {"miles, name, evening", kEvening, 1, "Good Morning %username%, you walked 3 km today",
       "Good Evening &lt;b&gt;Ann&lt;/b&gt;, you walked 3 miles today"},
      {"kilometres in the morning", kMorning, 0, "Morning %username%: 2 miles",
       "Morning &lt;b&gt;Ann&lt;/b&gt;: 2 km"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    at(c.time);
    watchUnit(c.unit);
    EXPECT_EQ(InsightCollectionViewCell::personalizedText(c.message), c.shown);
  }

  // The page: the template with the font three times, its size, then the text; the service's own
  // markup still renders.
  at(kEvening);
  const std::string& page = InsightCollectionViewCell::htmlTemplate();
  EXPECT_EQ(page.size(), 201u);
  vantaline::InsightCellViewModel model;
  model.message = "<i>Hi</i> %username%";
  auto cell = card(model);
  ASSERT_TRUE(cell->insightDetails);
  const std::string html = cell->insightDetails->lastHTML();
  EXPECT_NE(html.find("font-family: 'Lato-Bold';\n    src: url(Lato-Bold.ttf);"), std::string::npos)
      << html;
  EXPECT_NE(html.find("font-size: 15.000000; color: #FFFFFF\"><i>Hi</i> &lt;b&gt;Ann&lt;/b&gt;"
                      "</span>"),
            std::string::npos)
      << html;
  EXPECT_EQ(html.find("<b>Ann</b>"), std::string::npos);
  ASSERT_FALSE(cell->insightDetails->loadedURLs().empty());
  EXPECT_EQ(cell->insightDetails->loadedURLs().back().rfind("file://", 0), 0u)
      << "the bundle's address finds the font";
}

TEST_F(InsightCardsTest, ACardRunsItsScriptsAndHandsEveryLinkToItsOwner) {
  vantaline::InsightCellViewModel model;
  model.message = R"(See <a href="https://example.org/a">this</a>)";
  model.image = "up_arrow";
  auto cell = card(model);
  EXPECT_EQ(cell->insightDetails->evaluatedScripts(),
            (std::vector<std::string>{"document.documentElement.style.webkitUserSelect='none'",
                                      "document.documentElement.style.webkitTouchCallout='none'"}));
  std::vector<std::optional<std::string>> handed;
  cell->openInsights = [&](const std::optional<std::string>& url) { handed.push_back(url); };
  const auto loads = cell->insightDetails->loadedURLs().size();
  cell->insightDetails->activateLink("https://example.org/a");
  app().settle();
  cell->insightDetails->activateLink("");
  app().settle();
  EXPECT_EQ(handed,
            (std::vector<std::optional<std::string>>{"https://example.org/a", std::nullopt}));
  EXPECT_EQ(cell->insightDetails->loadedURLs().size(), loads) << "the card keeps its insight";

  // Without a message: an empty page, the icon still set; a reused card holds one page.
  vantaline::InsightCellViewModel empty;
  empty.image = "up_arrow";
  auto first = cell->insightDetails;
  cell->prepareForReuse();
  cell->configure(empty);
  app().settle();
  EXPECT_EQ(cell->insightDetails->lastHTML(), "");
  EXPECT_TRUE(cell->insightIconImageView->image());
  EXPECT_FALSE(first->superview());
  EXPECT_EQ(cell->insightsDetailWebContainerView->subviews().size(), 1u);
}

TEST_F(InsightCardsTest, AnUnopenableDatabaseGivesNoCardNoBannerAndKeepsTheWords) {
  storeInsight(insight(0, "new"));
  watchUnit(1);
  at(kMorning);
  withUnopenableDatabase([&] {
    InsightsViewModel model;
    EXPECT_TRUE(model.cellModels.empty());
    EXPECT_FALSE(model.latestBannerInsight());
    EXPECT_EQ(InsightCollectionViewCell::personalizedText("3 km %username%"), "3 km %username%");
  });
}

// --- The dashboard strip on a pad ---

class InsightViewPadTest : public InsightAppTest {
 protected:
  InsightViewPadTest() { deviceProfile = "tablet"; }
  void TearDown() override {
    platform::ui::View::setDefaultSemanticContentAttribute(
        platform::ui::SemanticContentAttribute::unspecified);
    vantaline::RegionSettingsManager::shared().setAppLanguage("en-US");
    InsightAppTest::TearDown();
  }
  // The dashboard as the app opens it, on its tab under the title "Dashboard", its strip
  // showing the blood-pressure tile's insight.
  std::shared_ptr<vantaline::InsightView> stripOnTheDashboard() {
    dashboard_ = std::dynamic_pointer_cast<vantaline::DashboardViewController>(
        platform::ui::Storyboard::named("Dashboard")
            ->instantiateViewController("DashboardViewController"));
    if (!dashboard_)
      return nullptr;
    navigation_ = showDashboardAsItsTab(app(), dashboard_);
    platform::ui::MessagePresenter::shared().hideAll();
    dashboard_->showInsight(1);
    app().settle();
    return dashboard_->insightsView;
  }
  // Whether the arrow's tip, the middle of its middle row, is in its right half.
  static bool pointsRight(const platform::graphics::Image& arrow) {
    const int row = arrow.pixelHeight() / 2;
    double sum = 0, count = 0;
    for (int x = 0; x < arrow.pixelWidth(); ++x)
      if (auto p = arrow.pixel(x, row); p && p->alpha > 128) {
        sum += x;
        ++count;
      }
    EXPECT_GT(count, 0) << "an arrow to see";
    return count > 0 && sum / count > arrow.pixelWidth() / 2.0;
  }
};

TEST_F(InsightViewPadTest, PortraitShowsTitleMessageAndArrowLandscapeTheOneLine) {
  auto strip = stripOnTheDashboard();
  ASSERT_TRUE(strip);
  ASSERT_FALSE(strip->isHidden());
  const std::string message = strip->insightTextLabel->text();
  ASSERT_FALSE(message.empty());
  EXPECT_DOUBLE_EQ(strip->bounds().height(),
                   vantaline::DashboardViewController::insightStripHeight);
  EXPECT_DOUBLE_EQ(strip->bounds().width(), platform::ui::Screen::main().bounds().width());
  EXPECT_FALSE(strip->todaysInsightLabel->isHidden());
  EXPECT_FALSE(strip->insightTextLabel->isHidden());
  EXPECT_FALSE(strip->arrowImageView->isHidden());
  EXPECT_TRUE(strip->iPadInsightView->isHidden());
  EXPECT_EQ(strip->todaysInsightLabel->text(), vantaline::localized("insight_label"));
  EXPECT_TRUE(app().isShowingText(vantaline::localized("insight_label")));
  EXPECT_TRUE(app().isShowingText(message));
  ASSERT_TRUE(strip->arrowImageView->image());
  EXPECT_TRUE(pointsRight(*strip->arrowImageView->image()));

  app().rotate(platform::ui::InterfaceOrientation::landscapeLeft);
  app().settle();
  EXPECT_DOUBLE_EQ(strip->bounds().width(), platform::ui::Screen::main().bounds().width());
  EXPECT_TRUE(strip->todaysInsightLabel->isHidden());
  EXPECT_TRUE(strip->insightTextLabel->isHidden());
  EXPECT_TRUE(strip->arrowImageView->isHidden());
  EXPECT_FALSE(strip->iPadInsightView->isHidden());
  EXPECT_EQ(strip->iPadInsightTextLabel->attributedText().string(),
            vantaline::localized("insight_label") + "      " + message);
  EXPECT_TRUE(app().isShowingText(vantaline::localized("insight_label") + "      " + message));
  expectDashboardTitle(*dashboard_);
  EXPECT_TRUE(platform::ui::snapshot(gallery("InsightView-PadLandscape")));
}

// In Arabic the strip reads from the right: the texts lead at the right edge, the arrow stands
// at the left and points left, both as far in as the English ones.
TEST_F(InsightViewPadTest, InArabicTheStripsArrowStandsAtTheLeft) {
  const double width = platform::ui::Screen::main().bounds().width();
  double englishIn = 0;
  for (bool arabic : {false, true}) {
    SCOPED_TRACE(arabic ? "ar" : "en-US");
    apptest::speakArabic(arabic);
    auto strip = stripOnTheDashboard();
    ASSERT_TRUE(strip);
    ASSERT_FALSE(strip->isHidden());
    EXPECT_EQ(strip->todaysInsightLabel->text(), vantaline::localized("insight_label"));
    EXPECT_TRUE(app().isShowingText(vantaline::localized("insight_label")));
    EXPECT_FALSE(strip->insightTextLabel->text().empty());
    const auto arrow = strip->arrowImageView->frame();
    const auto title = strip->todaysInsightLabel->frame();
    const auto text = strip->insightTextLabel->frame();
    EXPECT_EQ(arrow.minX() < title.minX(), arabic) << "the arrow at the trailing side";
    ASSERT_TRUE(strip->arrowImageView->image());
    EXPECT_EQ(pointsRight(*strip->arrowImageView->image()), !arabic);
    EXPECT_DOUBLE_EQ(arabic ? width - title.maxX() : title.minX(),
                     arabic ? arrow.minX() : width - arrow.maxX())
        << "texts and arrow equally far in";
    if (arabic)
      EXPECT_DOUBLE_EQ(arrow.minX(), englishIn);
    else
      englishIn = width - arrow.maxX();
    EXPECT_DOUBLE_EQ(text.minX(), title.minX());
    EXPECT_FALSE(strip->insightTextLabel->textIsCut()) << "both lines of the message";
    expectDashboardTitle(*dashboard_);
    if (arabic) {
      EXPECT_TRUE(platform::ui::snapshot(gallery("InsightView-PadPortrait-ar")));
    }
  }
}

// On a phone the strip's title and its message stand in the strip's middle, clear of its edges:
// in English a message of two lines; in Arabic, whose lines stand taller, the same message set
// smaller until the strip holds it.
class InsightViewPhoneTest : public InsightViewPadTest {
 protected:
  InsightViewPhoneTest() { deviceProfile = "phone"; }
};

TEST_F(InsightViewPhoneTest, TheTitleAndTwoLinesStandClearOfTheStripsEdges) {
  for (bool arabic : {false, true}) {
    SCOPED_TRACE(arabic ? "ar" : "en-US");
    apptest::speakArabic(arabic);
    auto strip = stripOnTheDashboard();
    ASSERT_TRUE(strip);
    ASSERT_FALSE(strip->isHidden());
    const auto drawn = [&](const platform::ui::Label& label) {
      return label.convertRectTo(label.drawnTextRect(), strip.get());
    };
    const auto title = drawn(*strip->todaysInsightLabel);
    const auto message = drawn(*strip->insightTextLabel);
    if (!arabic) {
      EXPECT_GT(message.height(), 1.5 * title.height()) << "a message of two lines";
    }
    EXPECT_FALSE(strip->insightTextLabel->textIsCut());
    EXPECT_GE(message.minY(), title.maxY()) << "the message under the title";
    const double above = title.minY();
    const double below = strip->bounds().height() - message.maxY();
    EXPECT_NEAR(above, below, 1);
    EXPECT_GE(above, 3.5) << "the lines clear of the strip's edges";
    if (arabic)
      EXPECT_TRUE(platform::ui::snapshot(gallery("InsightView-Phone-ar")));
    else
      EXPECT_TRUE(platform::ui::snapshot(gallery("InsightView-Phone")));
  }
}

// The tiles over the strip keep their bordered boxes whole on screen: under each tile's bottom
// edge the screen's white shows before the strip's blue begins, for the selected tile (blue
// itself) as for the others (a blue border).
TEST_F(InsightViewPhoneTest, EveryTileKeepsItsBottomEdgeAboveTheStrip) {
  auto strip = stripOnTheDashboard();
  ASSERT_TRUE(strip);
  ASSERT_FALSE(strip->isHidden());
  ASSERT_TRUE(dashboard_->dashBoardTilesView);
  auto screen = platform::ui::snapshotImage();
  ASSERT_TRUE(screen);
  const double scale = screen->scale();
  const double screenWidth = screen->pixelWidth() / scale;
  const double stripTop = strip->convertRectTo(strip->bounds(), nullptr).minY();
  size_t onScreen = 0;
  double tilesTop = stripTop;
  for (const auto& tile : dashboard_->dashBoardTilesView->tiles) {
    const auto box = tile->convertRectTo(tile->bounds(), nullptr);
    if (box.maxX() <= 0 || box.minX() >= screenWidth)
      continue;
    ++onScreen;
    tilesTop = std::min(tilesTop, box.minY());
    SCOPED_TRACE(tile->title());
    EXPECT_LT(box.maxY(), stripTop) << "the strip starts on the tile's bottom edge";
    const double x = (std::max(box.minX(), 0.0) + std::min(box.maxX(), screenWidth)) / 2;
    const auto under =
        screen->pixel(static_cast<int>(x * scale), static_cast<int>(std::ceil(box.maxY() * scale)));
    ASSERT_TRUE(under);
    EXPECT_TRUE(under->red > 200 && under->green > 200 && under->blue > 200)
        << "under the tile: " << int(under->red) << "," << int(under->green) << ","
        << int(under->blue);
  }
  EXPECT_GE(onScreen, 3u) << "the tiles the phone shows";
  // The picture is the band of the tiles and the strip under them, 8 points either side.
  const double stripBottom = strip->convertRectTo(strip->bounds(), nullptr).maxY();
  const int top = static_cast<int>(std::max(0.0, tilesTop - 8) * scale);
  const auto band = screen->cropped(0, top, screen->pixelWidth(),
                                    static_cast<int>((stripBottom + 8) * scale) - top);
  ASSERT_TRUE(band);
  const auto png = band->pngData();
  ASSERT_TRUE(png);
  EXPECT_TRUE(
      platform::files::writeFileAtomically(gallery("DashboardTilesOverTheInsightStrip"), *png));
}

// The strip's arrow as the screen draws it points to where the line ends: right in English, left
// in Arabic, where a ">" would read as "back".
TEST_F(InsightViewPhoneTest, TheDrawnArrowPointsTowardsTheLinesEnd) {
  for (bool arabic : {false, true}) {
    SCOPED_TRACE(arabic ? "ar" : "en-US");
    apptest::speakArabic(arabic);
    auto strip = stripOnTheDashboard();
    ASSERT_TRUE(strip);
    auto screen = platform::ui::snapshotImage();
    ASSERT_TRUE(screen);
    const double scale = screen->scale();
    const auto box = strip->arrowImageView->convertRectTo(strip->arrowImageView->bounds(), nullptr);
    // The white ink of the arrow's middle row: its mean stands at the arrow's tip.
    const int row = static_cast<int>(box.midY() * scale);
    double sum = 0, count = 0;
    for (int x = static_cast<int>(box.minX() * scale); x < static_cast<int>(box.maxX() * scale);
         ++x)
      if (auto p = screen->pixel(x, row); p && p->red > 200 && p->green > 200 && p->blue > 200) {
        sum += x;
        ++count;
      }
    ASSERT_GT(count, 0) << "a white arrow drawn";
    EXPECT_EQ(sum / count > box.midX() * scale, !arabic) << "the tip in the right half";
  }
}

// --- The banner ---

class RecordingSectionDelegate : public vantaline::InsightNotificationSectionViewDelegate {
 public:
  std::vector<std::string> heard;
  void notificationSectionDidDismiss() override { heard.push_back("dismiss"); }
  void notificationSectionDidTap() override { heard.push_back("tap"); }
  void notificationSectionDidTapLearnMore() override { heard.push_back("learnMore"); }
  void notificationSectionDidDismissPairingUnmatched() override {
    heard.push_back("pairingUnmatched");
  }
};

class InsightBannerTest : public InsightAppTest {
 protected:
  void SetUp() override {
    InsightAppTest::SetUp();
    // The dashboard raises its new-insight banner only under the extended insight layout, which
    // has no insight strip under the tiles.
    useRegion([](platform::Dictionary& region) {
      setDisplay(region, "INSIGHT_FEATURE", platform::Value("EXTENDED"));
    });
    // A weekly summary comes to a user who took readings that week: the home behind the banner
    // shows the latest of them, not the first-reading steps.
    for (int day = 2; day <= 4; ++day)
      storeBloodPressureReading(platform::Date::now().milliseconds() - day * 86'400'000, 116, 76);
    openHome();
  }
  void TearDown() override {
    platform::ui::Application::shared().setDelegate(nullptr);
    home_.reset();
    appDelegate_.reset();
    InsightAppTest::TearDown();
  }
  // The signed-in home, as the app's window shows it: the tab bar with the dashboard's tab
  // selected, the tabs labelled as the app labels them.
  void openHome() {
    appDelegate_ = std::make_shared<vantaline::AppDelegate>();
    platform::ui::Application::shared().setDelegate(appDelegate_);
    appDelegate_->setWindow(app().window());
    dashboard_ = std::dynamic_pointer_cast<vantaline::DashboardViewController>(
        platform::ui::Storyboard::named("Dashboard")
            ->instantiateViewController("DashboardViewController"));
    ASSERT_TRUE(dashboard_);
    std::vector<std::shared_ptr<platform::ui::ViewController>> tabs{
        vantaline::BaseNavigationController::make(dashboard_)};
    for (int i = 0; i < 3; ++i)
      tabs.push_back(vantaline::BaseNavigationController::make(
          std::make_shared<vantaline::BaseViewController>()));
    home_ = std::make_shared<vantaline::DashboardTabBarViewController>();
    home_->setViewControllers(tabs, false);
    labelTabsAsShipped(*home_);
    app().show(home_);
    app().settle();
    platform::ui::MessagePresenter::shared().hideAll();
  }
  // A banner with its 8-second timer, presented by the dashboard as it presents its insight
  // banner: below the status bar, the tab bar's content pushed down under it.
  std::shared_ptr<vantaline::InsightNotificationSectionView> showBanner() {
    const auto inset = dashboard_->notificationBannerTopInset();
    EXPECT_TRUE(inset) << "the home is in the key window";
    topInset_ = inset.value_or(0);
    const double width = platform::ui::Screen::main().bounds().width();
    auto banner = vantaline::InsightNotificationSectionView::create(
        platform::ui::Rect(0, topInset_ - vantaline::InsightNotificationSectionView::bannerHeight,
                           width, vantaline::InsightNotificationSectionView::bannerHeight));
    banner->titleLabel->setText("New insight");
    banner->descriptionLabel->setText("Your weekly summary is ready.");
    banner->learnMoreButton->setHidden(true);
    banner->delegate = delegate_;
    std::weak_ptr<vantaline::InsightNotificationSectionView> weak = banner;
    banner->insightTimer = platform::Timer::scheduledTimer(8.0, false, [weak](platform::Timer&) {
      if (auto shown = weak.lock())
        shown->dismissAction();
    });
    dashboard_->presentNotificationBanner(banner, topInset_);
    app().settle();
    return banner;
  }
  std::shared_ptr<RecordingSectionDelegate> delegate_ =
      std::make_shared<RecordingSectionDelegate>();
  std::shared_ptr<vantaline::AppDelegate> appDelegate_;
  std::shared_ptr<vantaline::DashboardTabBarViewController> home_;
  double topInset_ = 0;
};

TEST_F(InsightBannerTest, TheBannerStandsOverTheHomeWhoseContentMovesBelowIt) {
  auto banner = showBanner();
  EXPECT_TRUE(platform::ui::snapshot(gallery("InsightBanner-Shown")));
  // The banner is the one insight on screen: the dashboard shows no strip of its own.
  EXPECT_TRUE(dashboard_->insightsView->isHidden() ||
              dashboard_->insightViewHeight->constant() == 0);
  EXPECT_EQ(banner->frame(),
            platform::ui::Rect(0, topInset_, platform::ui::Screen::main().bounds().width(),
                               vantaline::InsightNotificationSectionView::bannerHeight));
  // The dashboard's bar is drawn whole below the banner, not under it.
  auto bar = dashboard_->navigationController()->navigationBar();
  const auto barAt = bar->convertRectTo(bar->bounds(), nullptr);
  EXPECT_GE(barAt.minY(), banner->frame().maxY());
  EXPECT_FALSE(bar->isHidden());
  banner->removeFromSuperview();
}

TEST_F(InsightBannerTest, DismissedAtTwoSecondsItTellsOnceAndTheTimerStaysSilent) {
  for (bool pairingPending : {false, true}) {
    SCOPED_TRACE(pairingPending);
    delegate_->heard.clear();
    platform::UserDefaults::standard()->setBool(pairingPending, "pairingUnmatchedNotificationSent");
    auto banner = showBanner();
    app().advance(2);
    ASSERT_TRUE(app().tap(banner->dismissButton));
    app().advance(0.7);
    EXPECT_EQ(banner->frame().origin.y, -vantaline::InsightNotificationSectionView::bannerHeight);
    app().advance(10);
    EXPECT_EQ(delegate_->heard, pairingPending
                                    ? (std::vector<std::string>{"dismiss", "pairingUnmatched"})
                                    : (std::vector<std::string>{"dismiss"}));
    banner->removeFromSuperview();
  }
}

TEST_F(InsightBannerTest, ATapIsHeardBeforeTheDismissalAndLearnMoreKeepsTheBanner) {
  auto banner = showBanner();
  banner->learnMoreButton->setTitle("LEARN MORE");
  banner->learnMoreButton->setHidden(false);
  app().settle();
  ASSERT_TRUE(app().tap(banner->learnMoreButton));
  app().advance(1);
  EXPECT_EQ(delegate_->heard, std::vector<std::string>{"learnMore"});
  EXPECT_FALSE(banner->isDismissing());
  EXPECT_EQ(banner->frame().origin.y, topInset_);

  banner->tapGestureRecogniser();
  EXPECT_EQ(delegate_->heard, (std::vector<std::string>{"learnMore", "tap"}))
      << "the dismissal waits for the next turn";
  app().advance(0.1);
  EXPECT_EQ(delegate_->heard, (std::vector<std::string>{"learnMore", "tap", "dismiss"}));
  app().advance(10);
  EXPECT_EQ(delegate_->heard.size(), 3u) << "the timer was stopped";
  banner->removeFromSuperview();
}

}  // namespace
}  // namespace apptest
