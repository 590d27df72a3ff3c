// The dashboard's latest-reading tile in the started app, hosted by a plain screen in a navigation
// controller that records the tile's delegate calls as the dashboard will: the empty state, the
// AFib placeholder of a consent region and its trend link, the night-time and AFib rows, the AFib
// pop-up after a new pulse-wave reading, the reminder settled once for one without AFib, the
// partner-app reminder 2 s after a reload that loaded readings, a delegate held weakly and a
// database that cannot be opened. Pictures go to build/app/gallery/BPDashboard-*.png.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "InstructionStepsSupport.h"
#include "ecg/cardiogram/SivaroManager.h"
#include "platform/db/Configuration.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/TextCase.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "shell/AppRecords.h"
#include "tests/BloodPressureDashboardTestSupport.h"
#include "ui/Localization.h"
#include "ui/ThemedButtons.h"
#include "ui/ThemedLabels.h"
#include "vitals/bloodpressure/BloodPressureWithQuorel.h"
#include "vitals/bloodpressure/QuorelView.h"
#include "vitals/bloodpressure/afib/AfibView.h"
#include "vitals/bloodpressure/dashboard/BPDashBoardQuorelView.h"
#include "vitals/bloodpressure/dashboard/BPDashboardLatestReadingView.h"
#include "vitals/bloodpressure/dashboard/BPDashboardNocturnalReadingView.h"
#include "vitals/bloodpressure/dashboard/BPDashboardTopView.h"
#include "vitals/bloodpressure/dashboard/BloodPressureDashboardViewModel.h"
#include "vitals/bloodpressure/dashboard/QuorelTableHeaderView.h"
#include "vitals/bloodpressure/dashboard/QuorelTableViewCell.h"
#include "vitals/bloodpressure/history/HistoryEKGAndBPCellViewModel.h"
#include "vitals/sleep/DuskletUsageInstructionsTableViewCell.h"

namespace apptest::bplatestreading {
namespace {

using vantaline::BloodPressure;
using vantaline::BPDashboardLatestReadingView;
using vantaline::localized;

// The plain screen standing in for the dashboard: it implements the tile's delegate.
class RecordingHost : public platform::ui::ViewController,
                      public vantaline::BloodPressureLatestReadingViewDelegate {
 public:
  std::vector<std::string> calls;
  void showAddReading() override { calls.push_back("addReading"); }
  void openDiary(const BloodPressure&) override { calls.push_back("diary"); }
  void showUnderstandReadings() override { calls.push_back("understand"); }
  void showMorningEveningPopUp() override { calls.push_back("windows"); }
  void showIrregularHeartbeatAlert() override { calls.push_back("ihbAlert"); }
  void bloodPressureTileDidReload() override { calls.push_back("reloaded"); }
  size_t count(const std::string& call) const {
    return static_cast<size_t>(std::count(calls.begin(), calls.end(), call));
  }
};

class BPDashboardLatestReadingViewTest : public BPDashboardAppTest {
 protected:
  void SetUp() override {
    BPDashboardAppTest::SetUp();
    vantaline::SivaroManager::shared().isSivaroPromotionShown = false;
    platform::UserDefaults::standard()->removeObjectForKey(vantaline::SivaroManager::lastSkipKey);
    platform::ui::Application::shared().setOpenableSchemes({});
    cancels_ = platform::NotificationCenter::defaultCenter().addObserver(
        "reminderSyncActionCancel", [this](const platform::Notification&) { ++cancelPosts_; });
  }
  void TearDown() override {
    platform::NotificationCenter::defaultCenter().removeObserver(cancels_);
    platform::ui::MessagePresenter::shared().hideAll();
    view_.reset();
    recorder_.reset();
    navigation_.reset();
    platform::ui::Application::shared().setOpenableSchemes({});
    BPDashboardAppTest::TearDown();
  }
  // The app started with a navigation controller around the recording host as the window's root.
  // The tile stands alone in the window: the dashboard's own header above it is not drawn, nor an
  // empty bar in its place.
  void start(const std::string& country = "US") {
    launch(country);
    recorder_ = std::make_shared<RecordingHost>();
    navigation_ = platform::ui::NavigationController::create(recorder_);
    navigation_->setNavigationBarHidden(true, false);
    delegate_->window()->setRootViewController(navigation_);
    app().settle();
  }
  // A region of the shipped resources that asks for consent before pulse-wave AFib results show.
  void requireConsent() {
    const auto folder = shippedResourcesWithRegion("bp-latest", [](platform::Dictionary& c) {
      c.set("IS_PPW_CONSENT_REQUIRED", platform::Value(true));
    });
    platform::Bundle::setResourceRoot(folder);
    vantaline::RegionSettingsManager::shared().loadRegionSettings("US");
  }
  // A reading stored as the fixture stores one, then changed and stored again.
  static BloodPressure store(double start, const std::function<void(BloodPressure&)>& change) {
    BloodPressure reading(storeReading(start).detachedCopy());
    change(reading);
    storeRecord(reading);
    return reading;
  }
  static void removeReadings() {
    auto database = platform::db::Database::open();
    ASSERT_TRUE(database);
    ASSERT_TRUE(
        (*database)->write([&] { (*database)->remove((*database)->objects<BloodPressure>()); }));
  }
  static void ppw(BloodPressure& reading, int64_t afib) {
    reading.setDeviceSeries("ppw");
    reading.setAtrialFibrillationDetection(afib);
  }
  void show(bool newPPWReading = false) {
    view_ = BPDashboardLatestReadingView::create(recorder_->view()->bounds());
    view_->delegate = recorder_;
    view_->showPPWAlertForNewReading = newPPWReading;
    recorder_->view()->addSubview(view_);
    view_->reloadView(newPPWReading);
    view_->layoutIfNeeded();
    app().settle();
  }
  std::shared_ptr<vantaline::AfibView> shownAfibPopup() const {
    return std::dynamic_pointer_cast<vantaline::AfibView>(
        platform::ui::MessagePresenter::shared().current());
  }

  std::shared_ptr<RecordingHost> recorder_;
  std::shared_ptr<platform::ui::NavigationController> navigation_;
  std::shared_ptr<BPDashboardLatestReadingView> view_;
  platform::NotificationCenter::Token cancels_;
  int cancelPosts_ = 0;
};

TEST_F(BPDashboardLatestReadingViewTest, WithoutReadingsTheCardShowsItsInstructions) {
  start();
  show();
  auto& card = *view_->bpDashboardReadingView;
  EXPECT_FALSE(card.isHidden());
  EXPECT_FALSE(card.noReadingDisplayView->isHidden());
  ASSERT_TRUE(card.instructionHeightConstraint);
  EXPECT_TRUE(card.instructionHeightConstraint->isActive());
  EXPECT_EQ(card.instructionHeightConstraint->constant(), 530);
  EXPECT_TRUE(view_->readingTopView->isHidden());
  EXPECT_TRUE(view_->myDiaryButton->isHidden());
  EXPECT_TRUE(view_->afibModeReadingView->isHidden());
  EXPECT_TRUE(view_->bpAfibNoReadingView->isHidden());
  EXPECT_EQ(view_->quorelViewHeightConstraint->constant(), 0);
  EXPECT_TRUE(view_->quorelView->quorelView->isHidden())
      << "no individual-readings button without a reading";
  EXPECT_EQ(view_->manualReadingButton->currentTitle(), localized("bp_manual_reading"));
  EXPECT_EQ(recorder_->count("reloaded"), 1u) << "the set-up's reload runs before the hand-over";
  // The line pointing at the add button follows the last step, and the button follows the line,
  // both in sight without scrolling.
  const auto inTile = [&](const platform::ui::View& shown) {
    return shown.superview()->convertRectTo(shown.frame(), view_.get());
  };
  const auto steps = inTile(*card.instructionsTableView);
  const auto line = inTile(*card.tapOnButtonBelowLabel);
  const auto button = inTile(*view_->manualReadingButton);
  EXPECT_EQ(card.instructionsTableView->numberOfRowsInSection(0), 5);
  EXPECT_GE(steps.height(), 5 * card.instructionsTableView->rowHeight) << "every step shows";
  EXPECT_NEAR(line.minY(), steps.maxY(), 24);
  EXPECT_NEAR(button.minY(), line.maxY(), 32);
  EXPECT_LE(button.maxY(), view_->bounds().height()) << "the add button is on screen";
  // Each number reads on the line its step starts with, beside a step of one line or of two.
  for (int row = 0; row < 5; ++row) {
    auto shown = std::dynamic_pointer_cast<vantaline::DuskletUsageInstructionsTableViewCell>(
        card.instructionsTableView->cellForRow({0, row}));
    ASSERT_TRUE(shown) << row;
    const auto& number = *shown->instructionNumberLabel;
    const auto& words = *shown->instructionTitleLabel;
    ASSERT_TRUE(number.firstBaseline() && words.firstBaseline()) << row;
    EXPECT_NEAR(number.frame().minY() + *number.firstBaseline(),
                words.frame().minY() + *words.firstBaseline(), 0.5)
        << "step " << number.text() << ": " << words.text();
  }
  // The steps stand equally apart, those of one line as those that wrap.
  const auto gaps = vantaline::instructionsteps::gapsBetweenSteps(*card.instructionsTableView);
  ASSERT_EQ(gaps.size(), 4u);
  for (size_t gap = 0; gap < gaps.size(); ++gap)
    EXPECT_NEAR(gaps[gap], gaps.front(), 1) << "before step " << gap + 2;
  EXPECT_GE(gaps.front(), 12);
  // The tile's first line is the first thing in the picture: no empty bar above it.
  EXPECT_EQ(view_->convertRectTo(view_->bounds(), nullptr).minY(), 0);
  draw("ReadingViewNoReading");
  // On a tile too short for the steps (a small phone, the pad's half), the add button, scrolled
  // into sight, reaches the host; the diary has no reading to open.
  view_->setFrame({0, 0, view_->bounds().width(), 300});
  view_->layoutIfNeeded();
  view_->scrollToBottom();
  app().settle();
  auto tapped = app().tap(view_->manualReadingButton);
  ASSERT_TRUE(tapped) << tapped.error().description();
  view_->myDiaryButtonAction();
  EXPECT_EQ(recorder_->count("addReading"), 1u);
  EXPECT_EQ(recorder_->count("diary"), 0u);
  const auto names = eventNames();
  EXPECT_NE(std::find(names.begin(), names.end(), "BP_MY_DIARY_ACTION"), names.end());
  // A walk-through whose step scrolled the tile down to the add button ends: the tile is back
  // at its top, the heading of the first-reading steps in sight.
  ASSERT_GT(view_->bloodPressureScrollView->contentOffset().y, 0);
  view_->viewModel->tutorialOverlayObserver.publish(std::nullopt);
  app().settle();
  EXPECT_EQ(view_->bloodPressureScrollView->contentOffset().y, 0);
}

// With a latest reading the screen reader goes through the reading from its time to the two
// buttons, in reading order; without one it has nothing of the reading to read.
TEST_F(BPDashboardLatestReadingViewTest, TheScreenReaderReadsTheReadingInOrder) {
  start();
  show();
  EXPECT_TRUE(view_->accessibilityElements.empty());
  view_->removeFromSuperview();
  store(kNow - 600, [](BloodPressure& r) { r.setIsManual(true); });
  show();
  const auto& top = *view_->readingTopView;
  const auto& card = *view_->bpDashboardReadingView;
  const std::vector<std::shared_ptr<platform::ui::View>> expected = {top.lastReadingTime,
                                                                     top.manualReadingLabelText,
                                                                     card.morningView,
                                                                     card.eveningView,
                                                                     card.morningEveningEditButton,
                                                                     card.bpLevelBackgroundView,
                                                                     card.guidelinesDisplayLabel,
                                                                     card.backgroundImageView,
                                                                     card.systolicLabel,
                                                                     card.systolicValueLabel,
                                                                     card.systolicUnitLabel,
                                                                     card.diastolicLabel,
                                                                     card.diastolicValueLabel,
                                                                     card.diastolicUnitLabel,
                                                                     card.pulseLabel,
                                                                     card.pulseValueLabel,
                                                                     card.pulseUnitLabel,
                                                                     view_->manualReadingButton,
                                                                     view_->myDiaryButton};
  ASSERT_EQ(view_->accessibilityElements.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    ASSERT_TRUE(expected[i]) << i;
    EXPECT_EQ(view_->accessibilityElements[i].lock(), expected[i]) << i;
  }
  EXPECT_TRUE(view_->myDiaryButton->isAccessibilityElement);
}

TEST_F(BPDashboardLatestReadingViewTest, AHiddenPulseWaveAfibResultShowsThePlaceholder) {
  start();
  requireConsent();
  store(kNow - 600, [](BloodPressure& r) { ppw(r, 1); });
  show();
  EXPECT_TRUE(view_->dontShowAfibReading);
  EXPECT_TRUE(view_->bpDashboardReadingView->isHidden());
  EXPECT_FALSE(view_->bpAfibNoReadingView->isHidden());
  EXPECT_FALSE(view_->readingTopView->isHidden());
  EXPECT_FALSE(view_->readingTopView->lastReadingTime->isHidden());
  EXPECT_TRUE(view_->readingTopView->noReadingsView->isHidden());
  EXPECT_TRUE(view_->readingTopView->afibView->isHidden()) << "only the time shows";
  EXPECT_EQ(view_->bpAfibNoReadingViewHeightConstraint->constant(), 260);
  EXPECT_EQ(view_->bpAfibNoReadingViewHeightConstraint->priority(), 1000);
  EXPECT_EQ(view_->afibModeReadingViewTopConstraint->constant(), 60);
  EXPECT_EQ(view_->noAfibReadingViewTitle->text(), localized("no_afib_reading_view_title"));
  EXPECT_EQ(view_->noAfibReadingViewMessage->text(), localized("no_afib_reading_view_message"));
  // The trend link's arrow follows its words, and the two stand centred in the placeholder.
  view_->layoutIfNeeded();
  auto& link = *view_->seeMyTrendButton;
  link.layoutIfNeeded();
  const auto placeholder = view_->bpAfibNoReadingView->bounds();
  const auto words = link.titleLabel()->convertRectTo(link.titleLabel()->bounds(),
                                                      view_->bpAfibNoReadingView.get());
  const auto arrow = view_->arrowImageView->frame();
  EXPECT_FALSE(link.titleLabel()->text().empty() && link.currentTitle().empty());
  EXPECT_GE(arrow.minX(), words.maxX() - 0.5) << "the arrow after the words";
  EXPECT_LE(arrow.minX() - words.maxX(), 8) << "the arrow next to the words";
  EXPECT_NEAR(words.minX() - placeholder.minX(), placeholder.maxX() - arrow.maxX(), 1)
      << "the link with its arrow centred";
  // The headline, the message and the link's words read as one block: no band of blank
  // between them, and each text whole.
  const auto drawnIn = [&](const platform::ui::Label& label) {
    return label.convertRectTo(label.drawnTextRect(), view_->bpAfibNoReadingView.get());
  };
  const auto headline = drawnIn(*view_->noAfibReadingViewTitle);
  const auto message = drawnIn(*view_->noAfibReadingViewMessage);
  const auto linkWords = drawnIn(*link.titleLabel());
  EXPECT_FALSE(view_->noAfibReadingViewTitle->textIsCut());
  EXPECT_FALSE(view_->noAfibReadingViewMessage->textIsCut());
  EXPECT_GE(message.minY(), headline.maxY()) << "the message under the headline";
  EXPECT_LE(message.minY() - headline.maxY(), 16) << "the message right under the headline";
  EXPECT_GE(linkWords.minY(), message.maxY()) << "the link under the message";
  EXPECT_LE(linkWords.minY() - message.maxY(), 24) << "the link right under the message";
  // The AFib strip stands under the reading's time and the placeholder under the strip: the
  // "possible AFib" link is not left alone below the placeholder's blank foot.
  ASSERT_FALSE(view_->afibModeReadingView->isHidden());
  const auto time = view_->readingTopView->frame();
  const auto strip = view_->afibModeReadingView->frame();
  EXPECT_GE(strip.minY(), time.maxY()) << "the strip under the time";
  EXPECT_LE(strip.minY() - time.maxY(), 60) << "the strip right under the time";
  EXPECT_LE(strip.maxY(), view_->bpAfibNoReadingView->frame().minY())
      << "the placeholder under the strip";
  draw("LatestReading-AfibPlaceholder");
  ASSERT_EQ(navigation_->viewControllers().size(), 1u);
  auto tapped = app().tap(view_->seeMyTrendButton);
  ASSERT_TRUE(tapped) << tapped.error().description();
  app().settle();
  ASSERT_EQ(navigation_->viewControllers().size(), 2u);
  EXPECT_EQ(navigation_->topViewController()->storyboardIdentifier(),
            "HistoryBPExtendedViewController");
  const auto names = eventNames();
  EXPECT_NE(
      std::find(names.begin(), names.end(), "BLOOD_PRESSURE_HISTORY_TAP_FROM_DASHBOARD_ACTION"),
      names.end());
}

TEST_F(BPDashboardLatestReadingViewTest, RowsFollowTheLatestReading) {
  struct Case {
    const char* name;
    std::function<void(BloodPressure&)> change;
    bool nocturnal, afibStrip;
    double nocturnalHeight, afibHeight, quorelHeight;
  };
  const std::vector<Case> cases = {
      {"night-time mode 3", [](BloodPressure& r) { r.setMeasurementMode(3); }, true, false, 35, 35,
       0},
      {"AFib mode", [](BloodPressure& r) { r.setAtrialFibrillationMode(1); }, false, true, 35, 35,
       0},
      {"ordinary", [](BloodPressure&) {}, false, false, 0, 0, 0},
      {"ppw with AFib, no consent", [](BloodPressure& r) { ppw(r, 1); }, false, true, 35, 35, 0},
      {"Quorel",
       [](BloodPressure& r) {
         std::vector<vantaline::BloodPressureWithQuorel> subs(3);
         for (size_t i = 0; i < subs.size(); ++i) {
           subs[i].setConsecutiveMeasurement(static_cast<int64_t>(i + 1));
           // Taken a minute apart from the averaged reading's start, as a monitor takes them.
           subs[i].setStartDate(r.startDate() + static_cast<int64_t>(i) * 60000);
         }
         r.setQuorel(subs);
       },
       false, false, 0, 0, 35},
  };
  start();
  double at = kNow - 3600;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    at += 60;
    store(at, c.change);
    show();
    EXPECT_EQ(view_->nocturnalReadingView->isHidden(), !c.nocturnal);
    EXPECT_EQ(view_->afibModeReadingView->isHidden(), !c.afibStrip);
    EXPECT_EQ(view_->nocturnalReadingViewHeightConstraint->constant(), c.nocturnalHeight);
    EXPECT_EQ(view_->afibModeViewHeightConstraint->constant(), c.afibHeight);
    EXPECT_EQ(view_->quorelViewHeightConstraint->constant(), c.quorelHeight);
    EXPECT_FALSE(view_->bpDashboardReadingView->isHidden());
    EXPECT_FALSE(view_->myDiaryButton->isHidden());
    if (std::string(c.name) == "Quorel") {
      EXPECT_FALSE(view_->quorelView->quorelView->isHidden());
      // The card dates the reading by its last measurement.
      EXPECT_NE(view_->readingTopView->lastReadingTime->text().find("2023"), std::string::npos)
          << view_->readingTopView->lastReadingTime->text();
      // The two links under the reading in the app's link blue, as the readings link above.
      for (const auto& link : {view_->manualReadingButton, view_->myDiaryButton})
        EXPECT_EQ(link->titleLabel()->textColor(), *platform::graphics::Color::fromHex("#0168B5"))
            << link->currentTitle();
      draw("LatestReading-Quorel");
    }
    {
      // The first row under the reading follows the values closely: no blank band where the
      // window block stands in other regions.
      const auto& card = *view_->bpDashboardReadingView;
      const double valuesBottom = card.frame().minY() + card.bpDetailsStackView->frame().maxY();
      const double nextTop = c.afibStrip          ? view_->afibModeReadingView->frame().minY()
                             : c.nocturnal        ? view_->nocturnalReadingView->frame().minY()
                             : c.quorelHeight > 0 ? view_->quorelView->frame().minY()
                                                  : view_->manualReadingButton->frame().minY();
      EXPECT_GE(nextTop, valuesBottom);
      EXPECT_LE(nextTop - valuesBottom, 60) << "room between the values and the row under them";
    }
    if (std::string(c.name) == "ppw with AFib, no consent")
      draw("LatestReading-AfibStrip");
    view_->removeFromSuperview();
  }
  EXPECT_EQ(view_->nocturnalReadingView->nocturnalReadingLabel->text(),
            vantaline::capitalizedWords(localized("def_nocturnal_reading")));
}

// The pulse's three texts stand on the heart in one colour: white on the dark heart of a
// night-time reading, dark blue on the pale heart of any other, so the value can be read on both.
TEST_F(BPDashboardLatestReadingViewTest, ThePulseValueReadsOnTheHeartOfEveryMode) {
  const auto white = platform::graphics::Color::whiteColor();
  const auto navy = *platform::graphics::Color::fromHex("#0A1F44");
  const struct {
    int64_t mode;
    bool night;
  } cases[] = {{0, false}, {1, false}, {2, true}, {3, true}, {4, true}, {5, false}};
  start();
  double at = kNow - 3600;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    at += 60;
    store(at, [&](BloodPressure& r) {
      r.setMeasurementMode(c.mode);
      r.setPulse(71 + c.mode);
    });
    show();
    const auto& card = *view_->bpDashboardReadingView;
    EXPECT_EQ(card.pulseValueLabel->text(), std::to_string(71 + c.mode));
    EXPECT_FALSE(card.pulseValueLabel->isHidden());
    for (const auto* label :
         {card.pulseLabel.get(), card.pulseValueLabel.get(), card.pulseUnitLabel.get()})
      EXPECT_EQ(label->textColor(), c.night ? white : navy) << label->text();
    if (c.mode == 3)
      draw("LatestReading-NightTimePulse");
    view_->removeFromSuperview();
  }
}

TEST_F(BPDashboardLatestReadingViewTest, ANewPulseWaveAfibReadingShowsThePopUp) {
  struct Case {
    const char* name;
    bool consent;
    int afibReadings;
    bool popUp;
    bool multiple;
  };
  const std::vector<Case> cases = {
      {"one, shown region", false, 1, true, false},
      {"two, shown region", false, 2, true, true},
      {"one, hidden result", true, 1, false, false},
      {"two, hidden result", true, 2, true, true},
  };
  start();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    removeReadings();
    if (c.consent) {
      requireConsent();
    } else {
      platform::Bundle::setResourceRoot({});
      vantaline::RegionSettingsManager::shared().loadRegionSettings("US");
    }
    for (int i = 0; i < c.afibReadings; ++i)
      store(kNow - 600 + i * 60, [](BloodPressure& r) { ppw(r, 1); });
    show(true);
    auto popup = shownAfibPopup();
    ASSERT_EQ(popup != nullptr, c.popUp);
    if (popup) {
      EXPECT_TRUE(popup->isAfibDetected);
      EXPECT_TRUE(popup->isNewReading);
      EXPECT_EQ(popup->hasMultipleAfibReadings, c.multiple);
      EXPECT_EQ(popup->dontShowAfibReadingToUser, c.consent);
      EXPECT_FALSE(view_->showPPWAlertForNewReading);
      if (c.multiple && !c.consent)
        draw("LatestReading-AfibPopUp");
    }
    EXPECT_EQ(cancelPosts_, 0);
    platform::ui::MessagePresenter::shared().hideAll();
    view_->removeFromSuperview();
    app().settle();
  }
}

TEST_F(BPDashboardLatestReadingViewTest, ANewPulseWaveReadingWithoutAfibSettlesTheReminderOnce) {
  start();
  platform::UserDefaults::standard()->setBool(true,
                                              vantaline::AfibView::showReminderOnDashboardKey);
  store(kNow - 600, [](BloodPressure& r) { ppw(r, 0); });
  show(true);
  apptest::settleRunLoop(app(), 2);
  EXPECT_FALSE(shownAfibPopup());
  EXPECT_EQ(cancelPosts_, 1);
  EXPECT_FALSE(view_->showPPWAlertForNewReading);
  EXPECT_FALSE(platform::UserDefaults::standard()->boolForKey(
      vantaline::AfibView::showReminderOnDashboardKey));
  // The next reload finds the flag cleared: nothing more is posted.
  view_->reloadView(true);
  apptest::settleRunLoop(app(), 2);
  EXPECT_EQ(cancelPosts_, 1);
}

TEST_F(BPDashboardLatestReadingViewTest, ThePartnerReminderComesTwoSecondsAfterALoadingReload) {
  start();
  platform::ui::Application::shared().setOpenableSchemes({"sivaro"});
  store(kNow - 600, [](BloodPressure& r) { r.setIrregularFlag(1); });
  show(false);
  settleRunLoop(app(), 5);
  EXPECT_EQ(recorder_->count("ihbAlert"), 0u) << "a reload that loaded nothing schedules none";

  view_->reloadView(true);
  settleRunLoop(app(), 1.9);
  EXPECT_EQ(recorder_->count("ihbAlert"), 0u);
  settleRunLoop(app(), 0.2);
  EXPECT_EQ(recorder_->count("ihbAlert"), 1u);
  EXPECT_TRUE(vantaline::SivaroManager::shared().isSivaroPromotionShown);

  // A later reload cancels a pending promotion before scheduling again.
  vantaline::SivaroManager::shared().isSivaroPromotionShown = false;
  view_->reloadView(true);
  settleRunLoop(app(), 1);
  view_->reloadView(true);
  settleRunLoop(app(), 3);
  EXPECT_EQ(recorder_->count("ihbAlert"), 2u);
}

TEST_F(BPDashboardLatestReadingViewTest, TheTileHoldsItsDelegateWeakly) {
  start();
  store(kNow - 600, [](BloodPressure&) {});
  show();
  std::weak_ptr<RecordingHost> host = recorder_;
  view_->removeFromSuperview();
  navigation_.reset();
  delegate_->window()->setRootViewController(host_);
  recorder_.reset();
  app().settle();
  EXPECT_TRUE(host.expired());
  // Without a delegate the buttons record and navigate nowhere.
  view_->addManualReadingAction();
  view_->reloadView(true);
  app().settle();
  const auto names = eventNames();
  EXPECT_NE(std::find(names.begin(), names.end(), "BP_ADD_MANUAL_READING_ACTION"), names.end());
}

TEST_F(BPDashboardLatestReadingViewTest, ADatabaseThatCannotBeOpenedGivesNoLatestReading) {
  start();
  platform::ui::Application::shared().setOpenableSchemes({"sivaro"});
  vantaline::SivaroManager::shared().isSivaroPromotionShown = true;
  platform::db::Configuration configuration = platform::db::Configuration::defaultConfiguration();
  configuration.fileURL = configuration.fileURL.parent_path() / "keyed-latest.db";
  configuration.registry = vantaline::appRecordRegistry();
  configuration.encryptionKey = platform::Data(std::vector<uint8_t>(64, 0x11));
  platform::db::Configuration::setDefaultConfiguration(configuration);
  storeReading(kNow - 600);
  configuration.encryptionKey = platform::Data(std::vector<uint8_t>(64, 0x22));
  platform::db::Configuration::setDefaultConfiguration(configuration);
  ASSERT_FALSE(platform::db::Database::open());
  show(true);
  settleRunLoop(app(), 3);
  EXPECT_FALSE(view_->viewModel->latestReading);
  EXPECT_FALSE(view_->bpDashboardReadingView->noReadingDisplayView->isHidden());
  EXPECT_EQ(recorder_->count("ihbAlert"), 0u);
}

TEST_F(BPDashboardLatestReadingViewTest, TutorialStepsFollowTheViewModelAndASkipEndsQuietly) {
  start();
  store(kNow - 600, [](BloodPressure&) {});
  show();
  int ended = 0;
  auto token = platform::NotificationCenter::defaultCenter().addObserver(
      "overlayEnded", [&](const platform::Notification&) { ++ended; });
  // A page shorter than its content, as under the dashboard's tiles and banner.
  view_->setFrame({0, 0, view_->frame().width(), 300});
  view_->layoutIfNeeded();
  const std::string manual = "TUTORIAL_OVERLAY_BLOOD_PRESSURE_MANUALLLY_READING";
  vantaline::TutorialOverlayDetailItem first, second;
  first.name = "TUTORIAL_OVERLAY_BLOOD_PRESSURE_GUIDELINES_STATUS";
  second.name = manual;
  view_->viewModel->bloodPressureTutorialOverlays =
      std::vector<vantaline::TutorialOverlayDetailItem>{first, second};
  auto* defaults = platform::UserDefaults::standard().get();
  defaults->removeObjectForKey(manual);
  view_->getNextTutorialOverlay(false);
  app().settle();
  ASSERT_TRUE(view_->currentTutorialOverlayItem);
  EXPECT_EQ(view_->currentTutorialOverlayItem->name, manual);
  EXPECT_TRUE(view_->bpDashboardReadingView->isTutorialShown);
  // The host is not the dashboard screen: no overlay is put up.
  EXPECT_FALSE(view_->tutorialOverlayView);

  view_->didDismissOverlay();
  app().settle();
  EXPECT_TRUE(defaults->boolForKey(manual));
  ASSERT_TRUE(view_->currentTutorialOverlayItem);
  EXPECT_EQ(view_->currentTutorialOverlayItem->name, first.name);

  // A step scrolls the page down to what it points at (the manual-reading button); the tour's
  // end brings the page back to its top, the window block under the page's tabs again.
  view_->scrollToBottom();
  ASSERT_GT(view_->bloodPressureScrollView->contentOffset().y, 0);
  view_->didDismissOverlayOnSkipTutorialButton();
  settleRunLoop(app(), 1);
  EXPECT_EQ(view_->bloodPressureScrollView->contentOffset().y, 0);
  EXPECT_FALSE(view_->currentTutorialOverlayItem);
  EXPECT_FALSE(view_->viewModel->tutorialOverlayObserver.value);
  EXPECT_EQ(ended, 0);
  platform::NotificationCenter::defaultCenter().removeObserver(token);
}

// A Quorel reading of three single measurements 120/80/60, 122/81/61, 124/82/62, whose own values
// are their average 122/81/61, as the monitor sends it.
void threeSubReadings(BloodPressure& reading) {
  std::vector<vantaline::BloodPressureWithQuorel> subs(3);
  for (size_t i = 0; i < subs.size(); ++i) {
    subs[i].setConsecutiveMeasurement(static_cast<int64_t>(i + 1));
    subs[i].setSystolic(120 + 2 * static_cast<int64_t>(i));
    subs[i].setDiastolic(80 + static_cast<int64_t>(i));
    subs[i].setPulse(60 + static_cast<int64_t>(i));
    subs[i].setStartDate(reading.startDate() + static_cast<int64_t>(i) * 60000);
  }
  reading.setQuorel(subs);
  reading.setSystolic(122);
  reading.setDiastolic(81);
  reading.setPulse(61);
}

TEST_F(BPDashboardLatestReadingViewTest, TheQuorelPopUpListsTheSingleMeasurements) {
  struct Case {
    const char* name;
    const char* device;
    bool history;
    double body, header, sideMargin;
    bool closeShown, lastSeparatorShown;
  };
  const std::vector<Case> cases = {
      {"dashboard", "phone", false, 260, 80, 16, true, true},
      {"history", "phone", true, 200, 60, 0, false, false},
      {"1136-pixel screen", "phone-small", false, 260, 80, 0, true, true},
  };
  start();
  store(kNow - 600, threeSubReadings);
  show();
  EXPECT_EQ(view_->quorelViewHeightConstraint->constant(), 35);
  EXPECT_EQ(view_->quorelView->quorelButton->currentTitle(),
            localized("bp_quorel_individual_readings_title") + " (3)");
  // The tile shows the average of the single measurements the pop-up lists.
  const auto& card = *view_->bpDashboardReadingView;
  EXPECT_EQ(card.systolicValueLabel->text(), "122");
  EXPECT_EQ(card.diastolicValueLabel->text(), "81");
  EXPECT_EQ(card.pulseValueLabel->text(), "61");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    platform::ui::Screen::main().apply(*platform::ui::DeviceProfile::named(c.device));
    std::shared_ptr<vantaline::QuorelView> popup;
    if (c.history) {
      popup = std::make_shared<vantaline::QuorelView>();
      popup->isViewForHistory = true;
      popup->configure(*view_->viewModel->latestReading);
      popup->applyHistoryLayout();
      platform::ui::MessagePresenter::shared().show(popup, popup->popupConfig);
    } else {
      auto tapped = app().tap(view_->quorelView->quorelButton);
      ASSERT_TRUE(tapped) << tapped.error().description();
      popup = std::dynamic_pointer_cast<vantaline::QuorelView>(
          platform::ui::MessagePresenter::shared().current());
    }
    app().settle();
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->quorelViewHeightConstraint->constant(), c.body);
    EXPECT_EQ(popup->tableViewLeadingConstaint->constant(), c.sideMargin);
    EXPECT_EQ(popup->tableViewTrailingConstaint->constant(), c.sideMargin);
    EXPECT_EQ(popup->cancelButton->isHidden(), !c.closeShown);
    EXPECT_EQ(popup->titleLabel->text(), localized("bp_quorel_individual_readings_title"));
    EXPECT_FALSE(popup->popupConfig.dimTapHides);
    EXPECT_FALSE(popup->popupConfig.duration.has_value());
    auto& table = *popup->quorelReadingTableView;
    table.layoutIfNeeded();
    ASSERT_EQ(table.numberOfRowsInSection(0), 3);
    // The titles' band is as tall as its titles need (at most the header's room), each title
    // centred in it from top to bottom, the first one clear of the band's left edge.
    const double band = popup->heightForHeaderInSection(table, 0);
    EXPECT_LE(band, c.header);
    EXPECT_LE(band, 48);
    auto header =
        std::dynamic_pointer_cast<vantaline::QuorelTableHeaderView>(table.headerViewForSection(0));
    ASSERT_TRUE(header);
    EXPECT_DOUBLE_EQ(header->bounds().height(), band);
    for (const auto& title : {header->recordingLabel, header->sysWithUnitLabel,
                              header->diaWithUnitLabel, header->bpmLabel}) {
      const auto inHeader = title->convertRectTo(title->bounds(), header.get());
      EXPECT_NEAR(inHeader.midY(), band / 2, 1) << title->text();
      EXPECT_GE(inHeader.minY(), 4) << title->text();
    }
    EXPECT_GE(header->recordingLabel->convertRectTo(header->recordingLabel->bounds(), header.get())
                  .minX(),
              8);
    // Under the last row the dialog keeps a margin.
    const auto lastRow = table.rectForRow({0, 2});
    const auto lastInPopup = table.convertRectTo(lastRow, popup.get());
    EXPECT_LE(lastInPopup.maxY() + 8, popup->bounds().height()) << "room under the last row";
    EXPECT_EQ(header->bpmLabel->text(), platform::uppercased(localized("def_bpm_title")));
    const std::vector<std::string> numbers = {"1st", "2nd", "3rd"};
    for (int row = 0; row < 3; ++row) {
      auto cell = std::dynamic_pointer_cast<vantaline::QuorelTableViewCell>(
          popup->cellForRowAt(table, {0, row}));
      ASSERT_TRUE(cell);
      EXPECT_EQ(cell->recordingNumberLabel->text(), numbers[static_cast<size_t>(row)]);
      EXPECT_EQ(cell->systolicLabel->text(), std::to_string(120 + 2 * row));
      EXPECT_EQ(cell->diastolicLabel->text(), std::to_string(80 + row));
      EXPECT_EQ(cell->pulseLabel->text(), std::to_string(60 + row));
      EXPECT_EQ(cell->selectionStyle, platform::ui::TableViewCellSelectionStyle::none);
      EXPECT_EQ(cell->separatorView->isHidden(), row == 2 && !c.lastSeparatorShown);
    }
    // Each column's title stands whole over its values, clear of the titles beside it.
    auto first =
        std::dynamic_pointer_cast<vantaline::QuorelTableViewCell>(table.cellForRow({0, 0}));
    ASSERT_TRUE(first);
    const std::vector<
        std::pair<std::shared_ptr<platform::ui::Label>, std::shared_ptr<platform::ui::Label>>>
        columns = {{header->sysWithUnitLabel, first->systolicLabel},
                   {header->diaWithUnitLabel, first->diastolicLabel},
                   {header->bpmLabel, first->pulseLabel}};
    double previousEnd = 0;
    for (const auto& [title, value] : columns) {
      const auto fits = title->sizeThatFits({title->frame().width(), 0});
      EXPECT_LE(fits.width, title->frame().width()) << title->text();
      EXPECT_LE(fits.height, title->frame().height()) << title->text();
      EXPECT_DOUBLE_EQ(title->frame().midX(), value->frame().midX()) << title->text();
      const double start = title->frame().midX() - fits.width / 2;
      EXPECT_GE(start - previousEnd, 8) << title->text();
      previousEnd = title->frame().midX() + fits.width / 2;
    }
    if (std::string(c.name) == "dashboard") {
      draw("QuorelPopUp");
      ASSERT_TRUE(app().tap(popup->cancelButton));
      app().settle();
      EXPECT_FALSE(platform::ui::MessagePresenter::shared().current());
      const auto names = eventNames();
      for (const char* action : {"QUOREL_SHOW_POPUP_ACTION", "QUOREL_HIDE_POPUP_ACTION"})
        EXPECT_NE(std::find(names.begin(), names.end(), action), names.end()) << action;
    }
    platform::ui::MessagePresenter::shared().hideAll();
    app().settle();
  }
  platform::ui::Screen::main().apply(*platform::ui::DeviceProfile::named("phone"));
}

TEST_F(BPDashboardLatestReadingViewTest, ASingleReadingHidesTheQuorelRow) {
  start();
  store(kNow - 600, [](BloodPressure&) {});
  show();
  EXPECT_TRUE(view_->quorelView->quorelView->isHidden());
  EXPECT_EQ(view_->quorelView->quorelButton->currentTitle(),
            localized("bp_quorel_individual_readings_title") + " (0)");
  EXPECT_EQ(view_->quorelViewHeightConstraint->constant(), 0);
  EXPECT_EQ(view_->quorelTopConstraint->constant(), 0);
  // The pop-up of a history row without single measurements collapses.
  auto popup = std::make_shared<vantaline::QuorelView>();
  popup->isViewForHistory = true;
  popup->configure(*view_->viewModel->latestReading);
  EXPECT_EQ(popup->quorelViewHeightConstraint->constant(), 0);
  EXPECT_EQ(popup->numberOfRowsInSection(*popup->quorelReadingTableView, 0), 0);
}

}  // namespace
}  // namespace apptest::bplatestreading
