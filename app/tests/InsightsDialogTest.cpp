// The insights screen: presented (fetch every time, a failure's text, got-it closes the stack)
// and pushed from the dashboard's strip (at most one fetch a day, silent failures, the refresh
// alert offline), the page indicator, the EU's one insight, the page kept through a rotation, a
// row without width, and the links a card hands over (web addresses only, the no-internet text
// offline). Pictures: build/app/gallery/InsightsDialog-*.png.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "insights/InsightCollectionViewCell.h"
#include "insights/InsightsNavigation.h"
#include "platform/net/NetworkReachabilityManager.h"
#include "platform/ui/ActivityIndicatorOverlay.h"
#include "platform/ui/Application.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/Label.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/ScreenAudit.h"
#include "platform/ui/Snapshot.h"
#include "platform/ui/Storyboard.h"
#include "tests/InsightTestSupport.h"
#include "ui/CustomAlertView.h"
#include "ui/Localization.h"

namespace apptest {
namespace {

using platform::Dictionary;
using platform::net::NetworkReachabilityManager;
using vantaline::InsightsViewController;
using vantaline::InsightsViewType;
using vantaline::localized;

class InsightsDialogTest : public InsightAppTest {
 protected:
  void SetUp() override {
    InsightAppTest::SetUp();
    open();
    // "javascript" and "tel" are declared openable on purpose: when such a link is not opened, the
    // refusal comes from the app's own check and not from the platform lacking a handler.
    platform::ui::Application::shared().setOpenableSchemes({"http", "https", "javascript", "tel"});
  }
  // The overrides are undone before the base class takes the app down, so no later test starts
  // offline.
  void TearDown() override {
    NetworkReachabilityManager::setTestingStatus(std::nullopt);
    platform::ui::Application::shared().setOpenableSchemes({});
    InsightAppTest::TearDown();
  }
  // Passing false removes the override rather than forcing a reachable status.
  static void offline(bool off) {
    NetworkReachabilityManager::setTestingStatus(
        off ? std::optional(NetworkReachabilityManager::Status::notReachable) : std::nullopt);
  }
  static std::shared_ptr<InsightsViewController> make(InsightsViewType type, int index = 0) {
    auto screen = platform::ui::Storyboard::named("Insights")
                      ->instantiate<InsightsViewController>("InsightsViewController");
    if (screen) {
      // Set before the screen is presented or pushed, because the way it opens, fetches and
      // scrolls depends on both values. A failed instantiation is passed on as null.
      screen->viewModel->viewType = type;
      screen->viewModel->selectedIndex = index;
    }
    return screen;
  }
  // Presented full screen in its own navigation controller, as the opener does.
  std::shared_ptr<InsightsViewController> present() {
    auto screen = make(InsightsViewType::present);
    auto stack = vantaline::BaseNavigationController::make(screen);
    stack->modalPresentationStyle = platform::ui::ModalPresentationStyle::fullScreen;
    navigation_->present(stack, false);
    settleRunLoop(app(), 2);
    return screen;
  }
  // Opens on the card at `index`. Unlike present(), it leaves the screen on the dashboard's own
  // stack.
  std::shared_ptr<InsightsViewController> push(int index = 0) {
    auto screen = make(InsightsViewType::normal, index);
    navigation_->pushViewController(screen, false);
    settleRunLoop(app(), 2);
    return screen;
  }
  // Returns to the dashboard from either kind of opening: a presented stack is dismissed first,
  // then the pushed screens are popped and any alert is hidden.
  void back() {
    if (navigation_->presentedViewController())
      navigation_->dismiss(false);
    navigation_->popToRootViewController(false);
    platform::ui::MessagePresenter::shared().hideAll();
    app().settle();
  }
  // Gives nullopt both when nothing is shown and when the message on screen is of another kind
  // than CustomAlertView.
  static std::optional<std::string> alertText() {
    auto alert = std::dynamic_pointer_cast<vantaline::CustomAlertView>(
        platform::ui::MessagePresenter::shared().current());
    if (!alert)
      return std::nullopt;
    return alert->messageLabel->text();
  }
  // Three cards with the tips the app ships, each under the type the app ships it with (132
  // blood pressure, 133 activity), as a user who has had them would see; the dated insight of
  // type 0 carries no picture.
  static std::string tip(int64_t type) {
    // Type 0 falls to the default branch and gets the sleep text, so the three cards carry three
    // different messages.
    switch (type) {
      case 132:
        return localized("insight_builtin_blood_pressure_message");
      case 133:
        return localized("insight_builtin_activity_message");
      default:
        return localized("insight_builtin_sleep_message");
    }
  }
  void storeThree() {
    for (int64_t type : {0, 132, 133})
      storeInsight(insight(type, tip(type)));
  }
};

TEST_F(InsightsDialogTest, HowEachOpeningFetchesAndWhatItShows) {
  struct Case {
    const char* name;
    InsightsViewType type;
    bool offline;
    bool fetchedToday;
    bool failing;
    size_t requests;                   // GET "/insight"
    std::optional<std::string> alert;  // the alert shown, none for none
    bool gotIt;
  };
  // Looked up once, since a failure's text is expected for the presented screen and not for the
  // pushed one.
  const std::string failure = localized("def_something_went_wrong");
  const std::vector<Case> cases = {
      {"presented", InsightsViewType::present, false, false, false, 1, std::nullopt, true},
      {"presented, fetched today", InsightsViewType::present, false, true, false, 1, std::nullopt,
       true},
      {"presented, failing", InsightsViewType::present, false, false, true, 1, failure, true},
      {"pushed", InsightsViewType::normal, false, false, false, 1, std::nullopt, false},
      {"pushed, fetched today", InsightsViewType::normal, false, true, false, 0, std::nullopt,
       false},
      {"pushed, failing", InsightsViewType::normal, false, false, true, 1, std::nullopt, false},
      {"pushed offline", InsightsViewType::normal, true, false, false, 0,
       localized("refresh_insight_message"), false},
      {"pushed offline, fetched today", InsightsViewType::normal, true, true, false, 0,
       std::nullopt, false},
  };
  // Types 0 and 132, neither of them the locally stored 133, so a successful fetch adds two cards
  // and overwrites none. The document serves every case.
  seedRemote({insight(0, "one"), insight(132, "two")});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from one stored insight; those fetched by the case before would raise the
    // card count.
    clearInsights();
    storeInsight(insight(133, "stored"));
    // A fetch in an earlier case may have left its day behind, which would keep a pushed screen
    // from asking.
    platform::UserDefaults::standard()->removeObjectForKey("UserInsightsFetchLastTimeStamp");
    if (c.fetchedToday)
      vantaline::InsightsViewModel::saveInsightsFetchDay();
    if (c.failing)
      standIn_->addFault("/insight", sim::WebServiceStandIn::Fault::withStatus(500));
    offline(c.offline);
    // Cleared right before opening, so the count covers the opening alone.
    standIn_->clearJournal();
    auto screen = c.type == InsightsViewType::present ? present() : push();
    ASSERT_TRUE(screen);
    EXPECT_EQ(requests("GET", "/insight"), c.requests);
    EXPECT_EQ(alertText(), c.alert);
    EXPECT_FALSE(platform::ui::ActivityIndicatorOverlay::overlayOn(screen->view()));
    // The got-it button belongs to the presented screen. When hidden its height is 0 as well, so
    // it leaves no gap.
    EXPECT_EQ(screen->gotItButton->isHidden(), !c.gotIt);
    EXPECT_EQ(screen->gotItButtonHeight, c.gotIt ? 40 : 0);
    const size_t cards = c.requests == 1 && !c.failing && !c.offline ? 3 : 1;
    EXPECT_EQ(screen->insightsCollectionView->numberOfItemsInSection(0), static_cast<int>(cards));
    EXPECT_EQ(screen->pageControl->isHidden(), cards < 2);
    EXPECT_EQ(screen->pageControl->numberOfPages(), static_cast<int>(cards));
    EXPECT_TRUE(app().isShowingText(localized("consult_doctor_disclaimer_label_text")));
    EXPECT_EQ(screen->title(), localized("insight_label"));
    // Both the fault and the offline state would otherwise reach into the next case.
    standIn_->clearFaults();
    offline(false);
    back();
  }
}

TEST_F(InsightsDialogTest, GotItClosesThePresentedStackAndPopsThePushedScreen) {
  storeThree();
  auto presented = present();
  ASSERT_TRUE(navigation_->presentedViewController());
  ASSERT_TRUE(app().tap(presented->gotItButton));
  settleRunLoop(app(), 1);
  EXPECT_FALSE(navigation_->presentedViewController());

  auto pushed = push();
  ASSERT_EQ(navigation_->viewControllers().size(), 2u);
  // Called directly, as the button is hidden on a pushed screen and could not be tapped.
  pushed->gotItAction();
  settleRunLoop(app(), 1);
  EXPECT_EQ(navigation_->viewControllers().size(), 1u);
}

TEST_F(InsightsDialogTest, PagesFollowTheScrollSurviveARotationAndNeedAWidth) {
  storeThree();
  // With today marked as fetched the pushed screen shows just the three stored cards.
  vantaline::InsightsViewModel::saveInsightsFetchDay();
  auto screen = push(1);
  auto row = screen->insightsCollectionView;
  // One card fills the row's width, so card n begins at n * width; opened at index 1, the offset
  // must be one width.
  const double width = row->bounds().width();
  ASSERT_GT(width, 0);
  EXPECT_EQ(row->contentOffset().x, width) << "opened on the card tapped";
  EXPECT_EQ(screen->pageControl->currentPage(), 1);
  EXPECT_TRUE(platform::ui::snapshot(gallery("InsightsDialog-Card2")));
  {
    // The card's message is drawn in white inside the card's text area, on screen.
    auto cell = std::dynamic_pointer_cast<vantaline::InsightCollectionViewCell>(
        row->cellForItem(platform::ui::IndexPath(0, 1)));
    ASSERT_TRUE(cell && cell->insightDetails);
    EXPECT_NE(cell->insightDetails->lastHTML().find(tip(132)), std::string::npos);
    // The blood-pressure tip under the blood-pressure picture.
    ASSERT_TRUE(cell->cellModel);
    EXPECT_EQ(cell->cellModel->image, std::optional<std::string>("BP"));
    // Audits the whole screen for raw text, so any finding of that kind fails the test, not just
    // one in this card.
    for (const auto& finding : platform::ui::auditScreen())
      EXPECT_NE(finding.kind, platform::ui::AuditKind::rawText)
          << "the card reads as a tip, not a stand-in: " << finding.view << " " << finding.detail;
    // Converted with no target view, giving the area in the coordinates the picture uses; taken at
    // scale 1, the picture has one pixel per unit.
    const auto area = cell->insightDetails->convertRectTo(cell->insightDetails->bounds(), nullptr);
    auto picture = platform::ui::snapshotImage(1);
    ASSERT_TRUE(picture);
    ASSERT_GT(area.width(), 0);
    int white = 0;
    // Counts nearly white pixels, above 230 in each channel so that smoothed glyph edges matter
    // little. x is kept within the picture, and a y outside it is caught by the empty pixel
    // result.
    for (int y = int(area.minY()); y < int(area.maxY()); ++y)
      for (int x = std::max(0, int(area.minX()));
           x < std::min(picture->pixelWidth(), int(area.maxX())); ++x)
        if (auto p = picture->pixel(x, y); p && p->red > 230 && p->green > 230 && p->blue > 230)
          ++white;
    EXPECT_GT(white, 100) << "the message is readable where the card shows it";
  }

  // Puts the row where a swipe to the third card would end and reports the end of the scroll by
  // hand: 2 * width / width gives page 2.
  row->setContentOffset({2 * width, 0});
  screen->scrollViewDidEndDecelerating(*row);
  EXPECT_EQ(screen->viewModel->selectedIndex, 2);
  // Turning changes the row's width, so the old offset would fall between cards; it must become
  // twice the new width.
  app().rotate(platform::ui::InterfaceOrientation::landscapeLeft);
  app().settle();
  EXPECT_EQ(row->contentOffset().x, 2 * row->bounds().width()) << "the third card stays";
  app().rotate(platform::ui::InterfaceOrientation::portrait);
  app().settle();

  // A row without width gives the first page, not a division by zero.
  row->setFrame(platform::ui::Rect(0, 0, 0, 100));
  screen->scrollViewDidEndDecelerating(*row);
  EXPECT_EQ(screen->viewModel->selectedIndex, 0);
  EXPECT_EQ(screen->pageControl->currentPage(), 0);
}

TEST_F(InsightsDialogTest, InTheEUTheOneCardIsTheInsightAtItsPosition) {
  selectCountry("DE");
  storeThree();
  vantaline::InsightsViewModel::saveInsightsFetchDay();
  auto screen = push();
  // Three insights are stored, yet the EU region shows a single card.
  ASSERT_EQ(screen->insightsCollectionView->numberOfItemsInSection(0), 1);
  auto cell = std::dynamic_pointer_cast<vantaline::InsightCollectionViewCell>(
      screen->insightsCollectionView->cellForItem({0, 0}));
  ASSERT_TRUE(cell && cell->cellModel);
  // Type 0 would come first by type, so the card is not simply the first stored insight.
  EXPECT_EQ(cell->cellModel->type, 132);
}

TEST_F(InsightsDialogTest, ALinkOpensOnlyAWebAddressAndOfflineTellsWhy) {
  storeThree();
  vantaline::InsightsViewModel::saveInsightsFetchDay();
  auto screen = push();
  auto cell = std::dynamic_pointer_cast<vantaline::InsightCollectionViewCell>(
      screen->insightsCollectionView->cellForItem({0, 0}));
  ASSERT_TRUE(cell && cell->insightDetails);
  auto& application = platform::ui::Application::shared();
  struct Case {
    const char* link;
    bool offline;
    std::optional<std::string> opened;
    std::optional<std::string> alert;
  };
  // Online, the two web addresses open and the others are dropped without an alert. Offline, even
  // a valid web address stays closed and the alert gives the reason.
  const std::vector<Case> cases = {
      {"https://example.org/heart", false, "https://example.org/heart", std::nullopt},
      {"http://example.org/plain", false, "http://example.org/plain", std::nullopt},
      {"javascript:alert(1)", false, std::nullopt, std::nullopt},
      {"tel:5550100", false, std::nullopt, std::nullopt},
      {"", false, std::nullopt, std::nullopt},
      {"https://example.org/offline", true, std::nullopt, localized("def_error_no_internet")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.link);
    offline(c.offline);
    // The list of opened addresses grows over the cases, so each one is judged by the change in
    // its length.
    const size_t before = application.openedURLs().size();
    cell->insightDetails->activateLink(c.link);
    app().settle();
    if (c.opened) {
      ASSERT_EQ(application.openedURLs().size(), before + 1);
      EXPECT_EQ(application.openedURLs().back(), *c.opened);
    } else {
      EXPECT_EQ(application.openedURLs().size(), before);
    }
    EXPECT_EQ(alertText(), c.alert);
    // An alert left standing would be read as the next case's result.
    platform::ui::MessagePresenter::shared().hideAll();
    app().settle();
  }
}

}  // namespace
}  // namespace apptest
