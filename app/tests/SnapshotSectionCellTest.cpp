// The daily snapshot's section cell and its rows, the snapshot's tutorial steps over the
// dashboard, and the overview's reposition strip, in the launched app with a signed-in user:
// headers, colours and rows per vital, medicine headers and their one tap recogniser, the date
// and sync steps (seen marks, skip, right-to-left, one overlay on screen, the first step without
// animation), and the strip's stored switch. The date step's overlay is drawn to
// build/app/gallery/DailySnapshotTutorial.png.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "analytics/WQAnalytics.h"
#include "base/Milliseconds.h"
#include "dashboard/DashboardViewController.h"
#include "dashboard/overview/DailyOverviewDashboardTutorialManager.h"
#include "dashboard/overview/Overview.h"
#include "dashboard/overview/OverviewDashboardBaseView.h"
#include "dashboard/overview/OverviewRepositionMeasurementsView.h"
#include "dashboard/overview/SnapshotDetailCells.h"
#include "dashboard/overview/SnapshotSectionTitleCell.h"
#include "dashboard/overview/SnapshotView.h"
#include "medication/MyDayMedicationCellViewModel.h"
#include "platform/dispatch/Clock.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/TextCase.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/testing/Fixtures.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Snapshot.h"
#include "platform/ui/Storyboard.h"
#include "screen/BaseNavigationController.h"
#include "settings/TutorialOverlayView.h"
#include "tests/DashboardTileSupport.h"
#include "tests/VitalsTestSupport.h"
#include "ui/ColorHelpers.h"
#include "ui/DateHelpers.h"
#include "ui/Localization.h"
#include "vitals/bloodpressure/BloodPressure.h"
#include "vitals/oxygen/OxygenReadingCells.h"

namespace apptest::snapshotsectioncelltest {
namespace {

using platform::Value;
using platform::ui::IndexPath;
using vantaline::SnapshotSectionTitleCell;

class SettingsRequests : public vantaline::SnapshotSectionDelegate {
 public:
  void openVitalSettings() override { ++requests; }
  int requests = 0;
};

class SnapshotSectionCellTest : public VitalsAppTest {
 protected:
  // A first use: no step of any tutorial was seen.
  void SetUp() override {
    VitalsAppTest::SetUp();
    markTutorialsUnseen();
  }
  void TearDown() override {
    platform::ui::View::setDefaultSemanticContentAttribute(
        platform::ui::SemanticContentAttribute::unspecified);
    platform::ui::Screen::main().apply(*platform::ui::DeviceProfile::named("phone"));
    VitalsAppTest::TearDown();
  }
  // A section cell from its nib on a screen of its own, tall enough for every row.
  std::shared_ptr<SnapshotSectionTitleCell> makeCell() {
    if (!screen_) {
      screen_ = std::make_shared<platform::ui::ViewController>();
      app().show(screen_);
    }
    auto cell = SnapshotSectionTitleCell::fromNib();
    cell->setFrame(platform::ui::Rect(0, 0, 375, 600));
    screen_->view()->addSubview(cell);
    return cell;
  }
  void configure(SnapshotSectionTitleCell& cell, const std::string& key, bool enabled) {
    cell.configure(key, enabled);
    app().settle();
  }
  template <class T = platform::ui::TableViewCell>
  static std::shared_ptr<T> row(const SnapshotSectionTitleCell& cell, int section, int row) {
    return std::dynamic_pointer_cast<T>(cell.cellTableView->cellForRow(IndexPath(section, row)));
  }
  static std::string messageOf(const SnapshotSectionTitleCell& cell, int index) {
    auto message = row<vantaline::SnapshotDisableCell>(cell, 0, index);
    return message ? message->titleLabel->text() : "<not a message>";
  }
  static platform::Dictionary intake(std::optional<std::string> status, bool withTime) {
    platform::Dictionary fields{{"medicineName", Value("any")}};
    if (status)
      fields.set("status", Value(*status));
    if (withTime)
      fields.set("reminderTime", Value(std::make_shared<vantaline::ReminderTime>(8, 30)));
    return fields;
  }
  std::shared_ptr<vantaline::SnapshotView> showDashboardSnapshot() {
    dashboard_ = platform::ui::Storyboard::named("Dashboard")
                     ->instantiate<vantaline::DashboardViewController>("DashboardViewController");
    showDashboardAsItsTab(app(), dashboard_);
    return std::dynamic_pointer_cast<vantaline::SnapshotView>(dashboard_->overView->overviewView);
  }
  static std::shared_ptr<vantaline::TutorialOverlayView> overlayOnWindow() {
    std::shared_ptr<vantaline::TutorialOverlayView> found;
    int count = 0;
    for (const auto& view : platform::ui::Application::shared().keyWindow()->subviews())
      if (auto overlay = std::dynamic_pointer_cast<vantaline::TutorialOverlayView>(view)) {
        found = overlay;
        ++count;
      }
    EXPECT_LE(count, 1);
    return found;
  }

  std::shared_ptr<platform::ui::ViewController> screen_;
  std::shared_ptr<vantaline::DashboardViewController> dashboard_;
};

// --- The section cell

TEST_F(SnapshotSectionCellTest, HeaderAndRowsFollowTheVitalAndItsData) {
  struct Case {
    const char* name;
    const char* key;
    bool enabled;
    std::function<void(SnapshotSectionTitleCell&)> fill;
    const char* icon;
    const char* color;
    int rows;
  };
  const std::vector<Case> cases = {
      {"bp off", "bp", false, nullptr, "BPUnselected", "#BFC9D4", 1},
      {"activity without steps", "activity", true,
       [](SnapshotSectionTitleCell& c) { c.stepsWalked = "--"; }, "ActivityWhiteRunning", "#80C029",
       1},
      {"weight in the evening only", "weight", true,
       [](SnapshotSectionTitleCell& c) {
         c.cellWeightEveningReading = 71.2;
         c.cellBMIEveningReading = 22.4;
       },
       "WeightDeselected", "#70B1AC", 2},
      {"muscle and fat with a reading", "musclefat", true,
       [](SnapshotSectionTitleCell& c) {
         c.muscleFatViewModel.readingAvailableForCurrentDate = true;
       },
       "MuscleFatDeselected", "#E75300", 3},
      {"oxygen with a reading", "oxygen", true,
       [](SnapshotSectionTitleCell& c) {
         c.cellViewModel.cellOxygenReading = "97";
         c.cellViewModel.cellOxygenBPPulseReading = "64";
         c.cellViewModel.isOxygenAHReading = true;
       },
       "OxygenDeselected", "#14DBDB", 2},
      {"medication off still looks on", "medication", false, nullptr, "MedicationWhite", "#191970",
       1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto cell = makeCell();
    if (c.fill)
      c.fill(*cell);
    configure(*cell, c.key, c.enabled);
    EXPECT_EQ(cell->sectionKey, c.key);
    EXPECT_EQ(cell->sectionImageView->accessibilityIdentifier, c.icon);
    EXPECT_EQ(cell->imageBackView->backgroundColor(), vantaline::colorFromHexString(c.color, 1));
    EXPECT_EQ(cell->titleBackView->backgroundColor(),
              vantaline::colorFromHexString(c.color, 1).withAlpha(0.3));
    EXPECT_EQ(cell->cellTableView->numberOfRowsInSection(0), c.rows);
  }
}

TEST_F(SnapshotSectionCellTest, EveryVitalShowsAPictureSwitchedOnAndOff) {
  const char* keys[] = {"bp",  "activity",  "medication",  "sleep",  "weight",
                        "ekg", "musclefat", "temperature", "oxygen", "cardiogram"};
  for (const char* key : keys)
    for (bool enabled : {true, false}) {
      SCOPED_TRACE(std::string(key) + (enabled ? " on" : " off"));
      auto cell = makeCell();
      configure(*cell, key, enabled);
      EXPECT_TRUE(cell->sectionImageView->image())
          << cell->sectionImageView->accessibilityIdentifier << " is not in the catalogue";
    }
}

TEST_F(SnapshotSectionCellTest, RowsShowTheSectionsFigures) {
  // Blood pressure on with a reading today: morning with the edit button, then evening.
  vantaline::BloodPressure reading;
  reading.setStartDate(vantaline::milliseconds(platform::Clock::now()) - 600000);
  reading.setTimeZone("0");
  reading.updateMeasurementLocalDate();
  reading.setSystolic(128);
  reading.setDiastolic(82);
  reading.setPulse(64);
  store(reading);
  auto bp = makeCell();
  bp->cellSystolicMorningAverage = 128;
  bp->cellDiastolicMorningAverage = 82;
  configure(*bp, "bp", true);
  auto morning = row<vantaline::BloodPressureDetailCell>(*bp, 0, 0);
  auto evening = row<vantaline::BloodPressureDetailCell>(*bp, 0, 1);
  ASSERT_TRUE(morning && evening);
  EXPECT_FALSE(morning->morningEveningEditButton->isHidden());
  EXPECT_DOUBLE_EQ(morning->morningEveningEditButtonTralingConstraint->constant(), 20);
  EXPECT_TRUE(evening->morningEveningEditButton->isHidden());
  EXPECT_EQ(morning->titleLabel->text(), bp->cellViewModel.averageTitle(0, true));

  // Steps below the goal: the steps line.
  auto activity = makeCell();
  activity->stepsWalked = "5,432";
  configure(*activity, "activity", true);
  auto steps = row<vantaline::ActivityDetailCell>(*activity, 0, 0);
  ASSERT_TRUE(steps);
  EXPECT_EQ(steps->stepsWalkedLabel->text(),
            "5,432 " + platform::lowercased(vantaline::localized("overview_steps_walked")));

  // An evening weight only: the morning row shows the missing value, the evening row the weight.
  auto weight = makeCell();
  weight->cellWeightEveningReading = 71.2;
  weight->cellViewModel.isEveningWeightAHReading = true;
  configure(*weight, "weight", true);
  auto first = row<vantaline::BloodPressureDetailCell>(*weight, 0, 0);
  auto second = row<vantaline::BloodPressureDetailCell>(*weight, 0, 1);
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->titleLabel->text(), weight->cellViewModel.averageTitle(0, false));
  EXPECT_EQ(first->readingLabel->attributedText().string(),
            weight->cellViewModel.weightText(0).string());
  EXPECT_TRUE(first->appleHealthDataView->isHidden());
  EXPECT_FALSE(second->appleHealthDataView->isHidden());
  EXPECT_TRUE(first->morningEveningEditButton->isHidden());

  // Muscle and fat: no separator under the third row.
  auto muscle = makeCell();
  muscle->muscleFatViewModel.readingAvailableForCurrentDate = true;
  configure(*muscle, "musclefat", true);
  for (int index = 0; index < 3; ++index) {
    auto line = row<vantaline::MuscleAndFatDetailCell>(*muscle, 0, index);
    ASSERT_TRUE(line);
    EXPECT_EQ(line->muscleFatSeparatorLineView->isHidden(), index == 2);
  }

  // Oxygen: the Apple Health marker on the oxygen row only, no separator under the pulse.
  auto oxygen = makeCell();
  oxygen->cellViewModel.cellOxygenReading = "97";
  oxygen->cellViewModel.isOxygenAHReading = true;
  configure(*oxygen, "oxygen", true);
  auto level = row<vantaline::OverviewOxygenCollectionCell>(*oxygen, 0, 0);
  auto pulse = row<vantaline::OverviewOxygenCollectionCell>(*oxygen, 0, 1);
  ASSERT_TRUE(level && pulse);
  EXPECT_FALSE(level->appleHealthDataView->isHidden());
  EXPECT_TRUE(pulse->appleHealthDataView->isHidden());
  EXPECT_TRUE(pulse->oxygenSeperatorLineView->isHidden());
}

TEST_F(SnapshotSectionCellTest, MessagesReplaceRowsWithoutData) {
  auto bp = makeCell();
  configure(*bp, "bp", false);
  EXPECT_EQ(messageOf(*bp, 0), bp->cellViewModel.noReadingsMessage("bp"));
  auto activity = makeCell();
  activity->stepsWalked = "--";
  configure(*activity, "activity", true);
  EXPECT_EQ(messageOf(*activity, 0), activity->cellViewModel.activityMessageText());
  auto medication = makeCell();
  configure(*medication, "medication", true);
  EXPECT_EQ(messageOf(*medication, 0), vantaline::localized("medication_snapshot_no_data"));
}

TEST_F(SnapshotSectionCellTest, MedicinesHaveHeadersOverTheirIntakes) {
  auto cell = makeCell();
  cell->medicineListData = {
      {"Amlodipine", {intake("consumed", true), intake(std::nullopt, false)}},
      {"Bisoprolol", {intake("skipped", true)}},
  };
  auto delegate = std::make_shared<SettingsRequests>();
  cell->delegate = delegate;
  for (int reload = 0; reload < 3; ++reload)
    configure(*cell, "medication", true);
  ASSERT_EQ(cell->cellTableView->numberOfSections(), 2);
  EXPECT_EQ(
      cell->cellTableView->numberOfRowsInSection(0) + cell->cellTableView->numberOfRowsInSection(1),
      3);
  for (int section = 0; section < 2; ++section) {
    EXPECT_DOUBLE_EQ(cell->heightForHeaderInSection(*cell->cellTableView, section), 45);
    auto header = std::dynamic_pointer_cast<vantaline::SnapshotDisableCell>(
        cell->cellTableView->headerViewForSection(section));
    ASSERT_TRUE(header);
    EXPECT_EQ(header->titleLabel->text(),
              std::string("\t") + (section ? "Bisoprolol" : "Amlodipine"));
    EXPECT_FALSE(header->bottomSeperatorView->isHidden());
  }
  struct Expected {
    IndexPath at;
    std::string time;
    std::string status;
    bool separatorHidden;
  };
  const std::string morning =
      cell->snapshotViewModel.reminderTimeText(vantaline::ReminderTime(8, 30));
  for (const auto& e : {Expected{IndexPath(0, 0), morning, "consumed", false},
                        Expected{IndexPath(0, 1), "--", "--", false},
                        Expected{IndexPath(1, 0), morning, "skipped", true}}) {
    auto line = row<vantaline::MedicationDetailCell>(*cell, e.at.section, e.at.row);
    ASSERT_TRUE(line);
    EXPECT_EQ(line->medicationTimeLabel->text(), e.time);
    EXPECT_EQ(line->medicationStatusLabel->text(),
              vantaline::SnapshotSectionTitleCellViewModel::medicationStatusTitle(e.status));
    EXPECT_EQ(line->medicationSeperatorLineView->isHidden(), e.separatorHidden);
  }
  // Each name heads its doses: it starts no further in than their times, and its line under it
  // spans no wider than theirs.
  const platform::ui::View* table = cell->cellTableView.get();
  for (int section = 0; section < 2; ++section) {
    SCOPED_TRACE(section);
    auto header = std::dynamic_pointer_cast<vantaline::SnapshotDisableCell>(
        cell->cellTableView->headerViewForSection(section));
    auto line = row<vantaline::MedicationDetailCell>(*cell, section, 0);
    ASSERT_TRUE(header && line);
    const auto& name = *header->titleLabel;
    const auto nameRects = name.textRangeRects(1, name.text().size() - 1);
    ASSERT_FALSE(nameRects.empty());
    const auto nameAt = name.convertRectTo(nameRects[0], table);
    const auto& time = *line->medicationTimeLabel;
    const auto timeAt = time.convertRectTo(time.drawnTextRect(), table);
    EXPECT_LE(nameAt.minX(), timeAt.minX() + 0.5)
        << "name " << nameAt.minX() << ", time " << timeAt.minX();
    const auto& under = *header->bottomSeperatorView;
    const auto& between = *line->medicationSeperatorLineView;
    const auto underAt = under.convertRectTo(under.bounds(), table);
    const auto betweenAt = between.convertRectTo(between.bounds(), table);
    EXPECT_GE(underAt.minX(), betweenAt.minX() - 0.5);
    EXPECT_LE(underAt.maxX(), betweenAt.maxX() + 0.5);
  }
  // Three reloads, one recogniser; a tap on a header acts once.
  int recognizers = 0;
  for (const auto& gesture : cell->gestureRecognizers())
    recognizers += gesture == cell->headerTapRecognizer();
  EXPECT_EQ(recognizers, 1);
  vantaline::WQAnalytics::configure();
  optIn();
  const size_t before = eventNames().size();
  cell->headerTapRecognizer()->setState(platform::ui::GestureRecognizerState::recognized);
  EXPECT_EQ(eventNames().size(), before + 1);
  EXPECT_EQ(delegate->requests, 0);
}

TEST_F(SnapshotSectionCellTest, ASwitchedOffSectionRecordsItsActionThenAsksForTheSettings) {
  vantaline::WQAnalytics::configure();
  optIn();
  auto cell = makeCell();
  auto delegate = std::make_shared<SettingsRequests>();
  cell->delegate = delegate;
  configure(*cell, "sleep", false);
  cell->tappedOnHeaderView();
  EXPECT_EQ(eventNames().back(), "DAILY_OVERVIEW_SLEEP_ACTION");
  EXPECT_EQ(delegate->requests, 1);
  // The partner's cardiograms record no action.
  const size_t before = eventNames().size();
  configure(*cell, "cardiogram", false);
  cell->tappedOnHeaderView();
  EXPECT_EQ(eventNames().size(), before);
  EXPECT_EQ(delegate->requests, 2);
}

// --- The tutorial steps

TEST_F(SnapshotSectionCellTest, TheDateStepIsShownOverTheDashboardAndRememberedWhenDismissed) {
  auto snapshot = showDashboardSnapshot();
  ASSERT_TRUE(snapshot);
  // The overview's steps are shown while its tile is the one on screen.
  platform::NotificationCenter::defaultCenter().post(
      "dashboardTileSelected",
      platform::Value(int64_t(vantaline::DashboardViewController::extendedOverviewTile)));
  app().settle();
  snapshot->startTutorial(vantaline::TutorialFetchType::data);
  app().settle();
  ASSERT_TRUE(snapshot->currentTutorialOverlayItem);
  EXPECT_EQ(snapshot->currentTutorialOverlayItem->name, "TUTORIAL_OVERLAY_DATE");
  auto overlay = overlayOnWindow();
  ASSERT_TRUE(overlay);
  EXPECT_EQ(overlay->arrowDirection, vantaline::ArrowDirection::topMiddle);
  // The cut-out lays bare the date itself, drawn on screen.
  const auto& date = snapshot->dateTitleLabel;
  EXPECT_EQ(overlay->visibleFrame, date->convertRectTo(date->bounds(), app().window().get()));
  for (platform::ui::View* v = date.get(); v; v = v->superview().get())
    EXPECT_FALSE(v->isHidden() || v->alpha() == 0)
        << "a view around the date is hidden: " << v->className();
  // The first step of the list comes without the entrance animation.
  EXPECT_FALSE(overlay->isAnimated);
  app().advance(0.6);
  auto folder = platform::testing::fixturesFolder().parent_path() / "gallery";
  std::filesystem::create_directories(folder);
  EXPECT_TRUE(platform::ui::snapshot(*app().window(), folder / "DailySnapshotTutorial.png"));
  apptest::expectDashboardTitle(*dashboard_);

  // A layout pass shows the step again: still one overlay on the window.
  snapshot->setNeedsLayout();
  app().settle();
  EXPECT_TRUE(overlayOnWindow());

  // Dismissed in the first-use tutorial: remembered, and the next step is asked for.
  snapshot->didDismissOverlay();
  app().settle();
  EXPECT_TRUE(platform::UserDefaults::standard()->boolForKey("TUTORIAL_OVERLAY_DATE"));
  ASSERT_TRUE(snapshot->viewModel.tutorialOverlayObserver.value);
  EXPECT_EQ(snapshot->viewModel.tutorialOverlayObserver.value->name, "TUTORIAL_OVERLAY_SYNC");
}

TEST_F(SnapshotSectionCellTest, SkippingMarksEveryStepOnlyInTheFirstUseTutorial) {
  auto snapshot = showDashboardSnapshot();
  ASSERT_TRUE(snapshot);
  for (auto fetchType : {vantaline::TutorialFetchType::help, vantaline::TutorialFetchType::data}) {
    const bool data = fetchType == vantaline::TutorialFetchType::data;
    SCOPED_TRACE(data ? "data" : "help");
    snapshot->startTutorial(fetchType);
    app().settle();
    snapshot->didDismissOverlayOnSkipTutorialButton();
    EXPECT_FALSE(snapshot->currentTutorialOverlayItem);
    EXPECT_FALSE(snapshot->viewModel.tutorialOverlayObserver.value);
    // The sync step was never shown and is marked too.
    EXPECT_EQ(platform::UserDefaults::standard()->boolForKey("TUTORIAL_OVERLAY_DATE"), data);
    EXPECT_EQ(platform::UserDefaults::standard()->boolForKey("TUTORIAL_OVERLAY_SYNC"), data);
  }
}

TEST_F(SnapshotSectionCellTest, TheSyncStepPointsRightInARightToLeftApp) {
  auto snapshot = showDashboardSnapshot();
  ASSERT_TRUE(snapshot);
  auto sync = std::make_shared<platform::ui::BarButtonItem>();
  sync->customView = std::make_shared<platform::ui::View>(platform::ui::Rect(0, 0, 36, 36));
  dashboard_->navigationItem().setRightBarButtonItem(sync);
  dashboard_->navigationController()->updateNavigationBar();
  app().settle();
  platform::ui::View::setDefaultSemanticContentAttribute(
      platform::ui::SemanticContentAttribute::forceRightToLeft);
  vantaline::DailyOverviewDashboardTutorialManager::shared().prepareOverlays(false);
  vantaline::TutorialOverlayDetailItem step;
  step.name = "TUTORIAL_OVERLAY_SYNC";
  snapshot->showTutorialOverlay(step);
  auto overlay = overlayOnWindow();
  ASSERT_TRUE(overlay);
  EXPECT_EQ(overlay->arrowDirection, vantaline::ArrowDirection::right);
  EXPECT_EQ(overlay->semanticContentAttribute(),
            platform::ui::SemanticContentAttribute::forceLeftToRight);
  EXPECT_TRUE(overlay->isAnimated);
  EXPECT_EQ(snapshot->currentTutorialOverlayItem->alignment,
            vantaline::OverlayTextAlignment::center);
}

// --- The reposition strip

TEST_F(SnapshotSectionCellTest, TheRepositionSwitchIsStoredOnlyWithADashboard) {
  using vantaline::OverviewRepositionMeasurementsView;
  vantaline::WQAnalytics::configure();
  optIn();
  auto defaults = platform::UserDefaults::standard();
  // No stored status: the nib's state.
  auto strip = OverviewRepositionMeasurementsView::create(platform::ui::Rect(0, 0, 375, 80));
  EXPECT_FALSE(strip->repositionMeasurementSwitch->isOn());
  // No delegate: recorded for analytics only.
  strip->repositionMeasurementSwitch->setOn(true);
  strip->switchAction();
  EXPECT_EQ(eventNames().back(), "DASHBOARD_OVERVIEW_REPOSITION_ACTION");
  EXPECT_FALSE(defaults->objectForKey("repositionStatus").isBool());

  class Host : public vantaline::RepositionMeasurementDelegate {
   public:
    std::shared_ptr<vantaline::OverviewDashboardBaseView> repositionOverview() override {
      return overview;
    }
    std::shared_ptr<vantaline::OverviewDashboardBaseView> overview =
        vantaline::OverviewDashboardBaseView::create(platform::ui::Rect(0, 0, 375, 400));
  };
  auto host = std::make_shared<Host>();
  strip->repositionDelegate = host;
  strip->switchAction();
  EXPECT_TRUE(defaults->boolForKey("repositionStatus"));
  EXPECT_TRUE(host->overview->isMeasurementReposition);
  // The next strip shows the stored state.
  EXPECT_TRUE(OverviewRepositionMeasurementsView::create(platform::ui::Rect(0, 0, 375, 80))
                  ->repositionMeasurementSwitch->isOn());
}

TEST_F(SnapshotSectionCellTest, TheDashboardsCardCollectionTakesTheStripsSwitch) {
  useRegion([](platform::Dictionary& configuration) {
    platform::Dictionary features{{"OVERVIEW", Value("STANDARD")}};
    setDisplay(configuration, "DASHBOARD_FEATURE", Value(features));
  });
  dashboard_ = platform::ui::Storyboard::named("Dashboard")
                   ->instantiate<vantaline::DashboardViewController>("DashboardViewController");
  app().show(vantaline::BaseNavigationController::make(dashboard_));
  app().settle();
  // The strip lights the first vital; the overview tile brings the overview to the front.
  platform::NotificationCenter::defaultCenter().post("dashboardTileSelected",
                                                     platform::Value(int64_t{100}));
  app().settle();
  auto strip = dashboard_->overViewRepositionMeasurementView;
  ASSERT_TRUE(strip);
  auto grid = std::dynamic_pointer_cast<vantaline::Overview>(dashboard_->overView->overviewView);
  ASSERT_TRUE(grid);
  EXPECT_GE(dashboard_->overView->frame().minY(), strip->frame().maxY());
  ASSERT_TRUE(app().tap(strip->repositionMeasurementSwitch));
  EXPECT_TRUE(platform::UserDefaults::standard()->boolForKey("repositionStatus"));
  EXPECT_TRUE(grid->isMeasurementReposition);
}

TEST_F(SnapshotSectionCellTest, TheStripIsHalfTheScreenWideOnATablet) {
  using vantaline::OverviewRepositionMeasurementsView;
  for (const char* device : {"phone", "tablet"}) {
    SCOPED_TRACE(device);
    platform::ui::Screen::main().apply(*platform::ui::DeviceProfile::named(device));
    const double width = platform::ui::Screen::main().bounds().width();
    auto strip = OverviewRepositionMeasurementsView::create(platform::ui::Rect(0, 0, width, 80));
    EXPECT_DOUBLE_EQ(strip->stackViewWidthConstarint->constant(),
                     std::string(device) == "tablet" ? width / 2 - 30 : width - 30);
  }
}

}  // namespace
}  // namespace apptest::snapshotsectioncelltest
