// The daily snapshot's section cell and its rows, the snapshot's tutorial steps over the
// dashboard, and the overview's reposition strip, in the launched app with a signed-in user:
// headers, colours and rows per vital, medicine headers and their one tap recogniser, the sync
// and date steps the app's dashboard starts on the overview tile (their order, seen marks, Skip
// in the first use and in the help button's replay, right-to-left, one overlay on screen), and
// the strip's stored switch. The two steps are drawn into build/app/gallery/:
// DailySnapshotTutorialSync.png and DailySnapshotTutorial.png (the date).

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
#include "tests/DashboardReadingSupport.h"
#include "tests/DashboardTileSupport.h"
#include "tests/LanguageTestSupport.h"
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

// Checks the snapshot by what its views show once layout has settled. Section cells are filled by
// hand and configured alone on a plain screen, while tutorial and strip tests mostly run inside a
// whole dashboard, built from its storyboard or put up by the app's own sign-in route. A cell's
// figures must be set before configure, which builds the rows from them. Tutorial progress and the
// strip's switch live in user defaults, while language, layout direction and screen size are
// shared by the process, so the fixture resets what a test may have changed. SettingsRequests
// stands in for the cell's owner and counts how often the settings are asked for.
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
    // Comes after the base set-up, so a step marked as seen during it is cleared too.
    markTutorialsUnseen();
  }
  void TearDown() override {
    // A test in Arabic leaves the next one in English.
    speakArabic(false);
    // The default direction and the main screen's profile belong to the whole process. The
    // right-to-left test changes the first and the tablet test the second; left alone, they would
    // alter the layout of whichever test runs next.
    platform::ui::View::setDefaultSemanticContentAttribute(
        platform::ui::SemanticContentAttribute::unspecified);
    platform::ui::Screen::main().apply(*platform::ui::DeviceProfile::named("phone"));
    VitalsAppTest::TearDown();
  }
  // A section cell from its nib on a screen of its own, tall enough for every row.
  std::shared_ptr<SnapshotSectionTitleCell> makeCell() {
    // The screen is made once per test, and later cells are added to it at the same place.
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
    // The rows are laid out when the app settles; reading them before that could find none.
    app().settle();
  }
  template <class T = platform::ui::TableViewCell>
  static std::shared_ptr<T> row(const SnapshotSectionTitleCell& cell, int section, int row) {
    // Gives null both when the table has no cell at that place and when the cell is of another
    // class, so a caller's assertion on the result checks the kind of row as well.
    return std::dynamic_pointer_cast<T>(cell.cellTableView->cellForRow(IndexPath(section, row)));
  }
  static std::string messageOf(const SnapshotSectionTitleCell& cell, int index) {
    auto message = row<vantaline::SnapshotDisableCell>(cell, 0, index);
    // The placeholder text makes a row of the wrong kind fail as a readable comparison instead of
    // a null access.
    return message ? message->titleLabel->text() : "<not a message>";
  }
  // A missing status or time leaves its key out altogether, which is the case the cell shows as
  // "--". The name "any" has no effect on the headers; those come from the names in
  // medicineListData.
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
    // Null when the region's overview is of another class, such as the card collection, so callers
    // assert on it before use.
    return std::dynamic_pointer_cast<vantaline::SnapshotView>(dashboard_->overView->overviewView);
  }
  // The app's own dashboard, put up as a finished sign-in puts it up, and the user's tap on this
  // region's daily overview tile: the dashboard's next layout starts the overview's first-use
  // tutorial. The user tracks sleep and none of the vitals whose tiles have steps of their own, so
  // the tile the dashboard opens on shows none first.
  std::shared_ptr<vantaline::DashboardViewController> showAppDashboardOverview() {
    using vantaline::DashboardViewController;
    saveSwitches({{"bp", false},
                  {"ekg", false},
                  {"activity", false},
                  {"weight", false},
                  {"musclefat", false},
                  {"temperature", false},
                  {"sleep", true}});
    vantaline::BaseViewController::showDashboardAsRoot();
    settleRunLoop(app(), 2);
    auto dashboard = appDashboard();
    if (!dashboard) {
      // A fatal assertion can only be used in a function returning void, so the failure is
      // recorded and null is returned; the callers stop on that.
      ADD_FAILURE() << "the dashboard tab";
      return nullptr;
    }
    EXPECT_TRUE(tapDashboardTile(app(), *dashboard, DashboardViewController::extendedOverviewTile));
    // The clock moves on first so that timed work of the tile change can finish, then the run loop
    // gets its turn for the layout that starts the tutorial.
    app().advance(1);
    settleRunLoop(app(), 2);
    EXPECT_EQ(dashboard->currentTileIndex, DashboardViewController::extendedOverviewTile);
    return dashboard;
  }
  static std::shared_ptr<vantaline::SnapshotView> overviewOf(
      const vantaline::DashboardViewController& dashboard) {
    // Null covers two cases, a dashboard without an overview and an overview of another class.
    return dashboard.overView ? std::dynamic_pointer_cast<vantaline::SnapshotView>(
                                    dashboard.overView->overviewView)
                              : nullptr;
  }
  static bool marked(const std::string& step) {
    // A key that was never stored reads as false, so a step not yet seen and a mark that was
    // removed look the same.
    return platform::UserDefaults::standard()->boolForKey(step);
  }
  // Finds the overlay among the direct subviews of the key window. None is a valid answer and
  // gives null, which the tests use to show that a tutorial has ended; more than one is reported
  // as a failure at each call.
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

  // Kept in the fixture so that the screens live on after the helper that made them returns.
  std::shared_ptr<platform::ui::ViewController> screen_;
  std::shared_ptr<vantaline::DashboardViewController> dashboard_;
};

// --- The section cell

TEST_F(SnapshotSectionCellTest, HeaderAndRowsFollowTheVitalAndItsData) {
  // fill may be null, for a section tested with nothing set; rows is the count expected in the
  // table's first section.
  struct Case {
    const char* name;
    const char* key;
    bool enabled;
    std::function<void(SnapshotSectionTitleCell&)> fill;
    const char* icon;
    const char* color;
    int rows;
  };
  // A section without data still has one row, its message: steps of "--" count as none. Weight has
  // two rows although only the evening is filled in, as the morning keeps its place. Oxygen has a
  // level row and a pulse row, muscle and fat three rows. Medication is the exception among the
  // headers, keeping its own picture and colour while switched off.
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
    // The figures go in first, because configure picks the rows from them.
    if (c.fill)
      c.fill(*cell);
    configure(*cell, c.key, c.enabled);
    EXPECT_EQ(cell->sectionKey, c.key);
    EXPECT_EQ(cell->sectionImageView->accessibilityIdentifier, c.icon);
    EXPECT_EQ(cell->imageBackView->backgroundColor(), vantaline::colorFromHexString(c.color, 1));
    // The title strip repeats the picture's colour at 0.3 opacity, so the two cannot drift apart
    // unnoticed.
    EXPECT_EQ(cell->titleBackView->backgroundColor(),
              vantaline::colorFromHexString(c.color, 1).withAlpha(0.3));
    EXPECT_EQ(cell->cellTableView->numberOfRowsInSection(0), c.rows);
  }
}

TEST_F(SnapshotSectionCellTest, EveryVitalShowsAPictureSwitchedOnAndOff) {
  // Ten keys, each on and off, make twenty cells. A picture name that the catalogue lacks leaves
  // the image empty, and the identifier in the message tells which name it was.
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
  // Ten minutes ago (600,000 ms). The start and the zone are set before the local date is updated,
  // so that the date is worked out from them.
  reading.setStartDate(vantaline::milliseconds(platform::Clock::now()) - 600000);
  reading.setTimeZone("0");
  reading.updateMeasurementLocalDate();
  reading.setSystolic(128);
  reading.setDiastolic(82);
  reading.setPulse(64);
  // Has to be in the database before configure, so that the cell can find it while it builds the
  // rows.
  store(reading);
  auto bp = makeCell();
  // The averages are handed to the cell directly; they are not worked out from the stored reading.
  bp->cellSystolicMorningAverage = 128;
  bp->cellDiastolicMorningAverage = 82;
  configure(*bp, "bp", true);
  auto morning = row<vantaline::BloodPressureDetailCell>(*bp, 0, 0);
  auto evening = row<vantaline::BloodPressureDetailCell>(*bp, 0, 1);
  ASSERT_TRUE(morning && evening);
  EXPECT_FALSE(morning->morningEveningEditButton->isHidden());
  EXPECT_DOUBLE_EQ(morning->morningEveningEditButtonTralingConstraint->constant(), 20);
  EXPECT_TRUE(evening->morningEveningEditButton->isHidden());
  // The expected title comes from the cell's own view model, so the check holds whatever the
  // wording. Blood pressure passes true as the second argument, weight further down passes false.
  EXPECT_EQ(morning->titleLabel->text(), bp->cellViewModel.averageTitle(0, true));

  // Steps below the goal: the steps line.
  auto activity = makeCell();
  activity->stepsWalked = "5,432";
  configure(*activity, "activity", true);
  auto steps = row<vantaline::ActivityDetailCell>(*activity, 0, 0);
  ASSERT_TRUE(steps);
  // The cell takes the step count as finished text, grouping comma included, and adds the
  // localized words in lower case.
  EXPECT_EQ(steps->stepsWalkedLabel->text(),
            "5,432 " + platform::lowercased(vantaline::localized("overview_steps_walked")));

  // An evening weight only: the morning row shows the missing value, the evening row the weight.
  auto weight = makeCell();
  weight->cellWeightEveningReading = 71.2;
  // Marks the evening value alone as coming from Apple Health, so the marker must show in the
  // second row and stay hidden in the first.
  weight->cellViewModel.isEveningWeightAHReading = true;
  configure(*weight, "weight", true);
  auto first = row<vantaline::BloodPressureDetailCell>(*weight, 0, 0);
  auto second = row<vantaline::BloodPressureDetailCell>(*weight, 0, 1);
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->titleLabel->text(), weight->cellViewModel.averageTitle(0, false));
  // Only the characters are compared, not their fonts or colours.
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
    // Index 2 is the last of the three rows, so the lines under 0 and 1 stay visible.
    EXPECT_EQ(line->muscleFatSeparatorLineView->isHidden(), index == 2);
  }

  // Oxygen: the Apple Health marker on the oxygen row only, no separator under the pulse.
  auto oxygen = makeCell();
  oxygen->cellViewModel.cellOxygenReading = "97";
  oxygen->cellViewModel.isOxygenAHReading = true;
  configure(*oxygen, "oxygen", true);
  auto level = row<vantaline::OverviewOxygenCollectionCell>(*oxygen, 0, 0);
  // No pulse was set, yet its row is there: a level alone brings both rows.
  auto pulse = row<vantaline::OverviewOxygenCollectionCell>(*oxygen, 0, 1);
  ASSERT_TRUE(level && pulse);
  EXPECT_FALSE(level->appleHealthDataView->isHidden());
  EXPECT_TRUE(pulse->appleHealthDataView->isHidden());
  EXPECT_TRUE(pulse->oxygenSeperatorLineView->isHidden());
}

TEST_F(SnapshotSectionCellTest, MessagesReplaceRowsWithoutData) {
  // Three different reasons for a message: the vital is switched off, it is on but has no steps,
  // and it is on but its medicine list was never filled.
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
  // Each medicine becomes a section in list order, with a row per intake. The second Amlodipine
  // intake has neither status nor time.
  cell->medicineListData = {
      {"Amlodipine", {intake("consumed", true), intake(std::nullopt, false)}},
      {"Bisoprolol", {intake("skipped", true)}},
  };
  auto delegate = std::make_shared<SettingsRequests>();
  cell->delegate = delegate;
  // Configuring the same cell repeatedly is what a reused cell goes through; a recogniser added on
  // each pass would show up in the count further down.
  for (int reload = 0; reload < 3; ++reload)
    configure(*cell, "medication", true);
  ASSERT_EQ(cell->cellTableView->numberOfSections(), 2);
  // Two intakes and one intake make three rows; the headers are not among them.
  EXPECT_EQ(
      cell->cellTableView->numberOfRowsInSection(0) + cell->cellTableView->numberOfRowsInSection(1),
      3);
  for (int section = 0; section < 2; ++section) {
    EXPECT_DOUBLE_EQ(cell->heightForHeaderInSection(*cell->cellTableView, section), 45);
    auto header = std::dynamic_pointer_cast<vantaline::SnapshotDisableCell>(
        cell->cellTableView->headerViewForSection(section));
    ASSERT_TRUE(header);
    // The tab that indents the name is part of the label's text, so it has to be in the expected
    // text too.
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
  // Formatted by the cell's view model, so that the expected time follows the clock format in use.
  const std::string morning =
      cell->snapshotViewModel.reminderTimeText(vantaline::ReminderTime(8, 30));
  // Only the very last row drops its line. IndexPath(0, 1) ends its section but keeps the line,
  // because another medicine follows below it.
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
    // Starts at index 1 to leave out the tab: of the 11 characters in "\tAmlodipine" only the 10
    // of the name are measured. With the tab included, the rectangle would begin at the label's
    // edge and hide a name set too far in.
    const auto nameRects = name.textRangeRects(1, name.text().size() - 1);
    ASSERT_FALSE(nameRects.empty());
    const auto nameAt = name.convertRectTo(nameRects[0], table);
    const auto& time = *line->medicationTimeLabel;
    const auto timeAt = time.convertRectTo(time.drawnTextRect(), table);
    // Half a point of slack absorbs rounding in the layout.
    EXPECT_LE(nameAt.minX(), timeAt.minX() + 0.5)
        << "name " << nameAt.minX() << ", time " << timeAt.minX();
    const auto& under = *header->bottomSeperatorView;
    const auto& between = *line->medicationSeperatorLineView;
    const auto underAt = under.convertRectTo(under.bounds(), table);
    const auto betweenAt = between.convertRectTo(between.bounds(), table);
    // Both ends are checked, so the header's line must lie within the row's line and not merely be
    // as short.
    EXPECT_GE(underAt.minX(), betweenAt.minX() - 0.5);
    EXPECT_LE(underAt.maxX(), betweenAt.maxX() + 0.5);
  }
  // Three reloads, one recogniser; a tap on a header acts once.
  int recognizers = 0;
  // Comparing the pointers gives 0 or 1, so the sum is how often this one recogniser is attached.
  for (const auto& gesture : cell->gestureRecognizers())
    recognizers += gesture == cell->headerTapRecognizer();
  EXPECT_EQ(recognizers, 1);
  // Analytics must be configured and opted in before the first count, so that the tap's event is
  // recorded and can be counted.
  vantaline::WQAnalytics::configure();
  optIn();
  const size_t before = eventNames().size();
  // Setting the state fires the recogniser's action without a touch. If each of the three reloads
  // had added the action again, more than one event would follow.
  cell->headerTapRecognizer()->setState(platform::ui::GestureRecognizerState::recognized);
  EXPECT_EQ(eventNames().size(), before + 1);
  // The section is switched on, so a tap is recorded but does not ask for the settings.
  EXPECT_EQ(delegate->requests, 0);
}

TEST_F(SnapshotSectionCellTest, ASwitchedOffSectionRecordsItsActionThenAsksForTheSettings) {
  vantaline::WQAnalytics::configure();
  optIn();
  auto cell = makeCell();
  auto delegate = std::make_shared<SettingsRequests>();
  cell->delegate = delegate;
  configure(*cell, "sleep", false);
  // Calls the handler directly, which tests the action by itself, apart from the recogniser
  // checked above.
  cell->tappedOnHeaderView();
  EXPECT_EQ(eventNames().back(), "DAILY_OVERVIEW_SLEEP_ACTION");
  EXPECT_EQ(delegate->requests, 1);
  // The partner's cardiograms record no action.
  const size_t before = eventNames().size();
  // The same cell takes on another key. The count of requests goes on to 2 while the events stand
  // still, so the request does not depend on an event being recorded.
  configure(*cell, "cardiogram", false);
  cell->tappedOnHeaderView();
  EXPECT_EQ(eventNames().size(), before);
  EXPECT_EQ(delegate->requests, 2);
}

// --- The tutorial steps

TEST_F(SnapshotSectionCellTest, TheDashboardShowsTheSyncStepThenTheDateStepAndRemembersThem) {
  auto dashboard = showAppDashboardOverview();
  ASSERT_TRUE(dashboard);
  auto snapshot = overviewOf(*dashboard);
  ASSERT_TRUE(snapshot);
  auto window = platform::ui::Application::shared().keyWindow();

  // First the dashboard's sync button, with Skip: more steps follow.
  auto overlay = overlayOnWindow();
  // The step is held in two places, the overlay on the window and the item in the snapshot; both
  // have to be there.
  ASSERT_TRUE(overlay && snapshot->currentTutorialOverlayItem);
  EXPECT_EQ(snapshot->currentTutorialOverlayItem->name, "TUTORIAL_OVERLAY_SYNC");
  auto sync = dashboard->navigationItem().rightBarButtonItem();
  ASSERT_TRUE(sync && sync->customView);
  const auto& button = *sync->customView;
  // The overlay works in window coordinates, so the button's bounds are converted before the
  // comparison. An exact match means that the cut-out lies on the button itself.
  EXPECT_EQ(overlay->visibleFrame, button.convertRectTo(button.bounds(), window.get()));
  EXPECT_EQ(overlay->arrowDirection, vantaline::ArrowDirection::topCenter);
  ASSERT_TRUE(overlay->skipButton) << "the sync step is not the last";
  EXPECT_FALSE(overlay->skipButton->isHidden());
  const auto skipAt = overlay->skipTitleBand();
  // A button that exists and is not hidden could still be placed outside the overlay, so the
  // middle of its title is checked too.
  EXPECT_TRUE(overlay->bounds().contains({skipAt.midX(), skipAt.midY()})) << "Skip on screen";
  // The sync step is marked only when it is dismissed; the date step, the last one, is marked as
  // soon as it is up.
  EXPECT_FALSE(marked("TUTORIAL_OVERLAY_SYNC"));
  auto folder = platform::testing::fixturesFolder().parent_path() / "gallery";
  std::filesystem::create_directories(folder);
  // The picture has to be taken before the tap, while the sync step is still on the window.
  EXPECT_TRUE(platform::ui::snapshot(*window, folder / "DailySnapshotTutorialSync.png"));

  // Tapped away: remembered, and the date step follows; it counts as seen once it is up.
  ASSERT_TRUE(app().tapAt(overlay, {4, overlay->bounds().maxY() - 4}));
  app().advance(1);
  app().settle();
  EXPECT_TRUE(marked("TUTORIAL_OVERLAY_SYNC"));
  EXPECT_TRUE(marked("TUTORIAL_OVERLAY_DATE"));
  overlay = overlayOnWindow();
  ASSERT_TRUE(overlay && snapshot->currentTutorialOverlayItem);
  EXPECT_EQ(snapshot->currentTutorialOverlayItem->name, "TUTORIAL_OVERLAY_DATE");
  EXPECT_EQ(overlay->arrowDirection, vantaline::ArrowDirection::topMiddle);
  // The cut-out lays bare the date itself, drawn on screen.
  const auto& date = snapshot->dateTitleLabel;
  EXPECT_EQ(overlay->visibleFrame, date->convertRectTo(date->bounds(), window.get()));
  // A view's own hidden flag says nothing about its parents, so the whole chain up to the window
  // is walked; one hidden ancestor would leave the cut-out empty.
  for (platform::ui::View* v = date.get(); v; v = v->superview().get())
    EXPECT_FALSE(v->isHidden() || v->alpha() == 0)
        << "a view around the date is hidden: " << v->className();
  // The last step: no Skip, and none of the entrance animation of the ones before.
  EXPECT_FALSE(overlay->skipButton);
  EXPECT_FALSE(overlay->isAnimated);
  EXPECT_TRUE(platform::ui::snapshot(*window, folder / "DailySnapshotTutorial.png"));
  apptest::expectDashboardTitle(*dashboard);

  // A layout pass of the overview and of the dashboard: still the one date step on the window.
  snapshot->setNeedsLayout();
  dashboard->view()->setNeedsLayout();
  app().settle();
  app().advance(1);
  EXPECT_TRUE(overlayOnWindow());
  ASSERT_TRUE(snapshot->currentTutorialOverlayItem);
  EXPECT_EQ(snapshot->currentTutorialOverlayItem->name, "TUTORIAL_OVERLAY_DATE");

  // Tapped away: the tutorial is over, and the dashboard's next layout starts none again.
  overlay = overlayOnWindow();
  ASSERT_TRUE(overlay);
  auto tapped = app().tapAt(overlay, {4, overlay->bounds().maxY() - 4});
  ASSERT_TRUE(tapped) << tapped.error().description();
  app().advance(1);
  app().settle();
  // The end has to show in all three places: the window, the snapshot's current item and the view
  // model's observed value. A value left over in one of them would make the tutorial seem to be
  // still running.
  EXPECT_FALSE(overlayOnWindow());
  EXPECT_FALSE(snapshot->currentTutorialOverlayItem);
  EXPECT_FALSE(snapshot->viewModel.tutorialOverlayObserver.value);
  // Both marks are stored by now, so this layout finds no step left to show.
  dashboard->view()->setNeedsLayout();
  app().settle();
  EXPECT_FALSE(overlayOnWindow());
}

TEST_F(SnapshotSectionCellTest, SkipMarksEveryStepOnlyInTheFirstUseTutorial) {
  // The first-use tutorial the dashboard starts on the overview tile, then the help button's
  // replay of every step.
  auto dashboard = showAppDashboardOverview();
  ASSERT_TRUE(dashboard);
  auto snapshot = overviewOf(*dashboard);
  ASSERT_TRUE(snapshot);
  std::shared_ptr<platform::ui::View> help;
  // The bar holds more than one button, and the accessibility label is what tells the help button
  // from the sync button.
  for (const auto& item : dashboard->navigationItem().rightBarButtonItems)
    if (item->customView &&
        item->customView->accessibilityLabel == vantaline::localized("help_screen_title"))
      help = item->customView;
  ASSERT_TRUE(help) << "the dashboard's help button";
  // Used for the first-use tutorial and for the replay, as both open on the sync step. An
  // assertion that fails in here leaves only the lambda, and the test goes on after the call.
  auto skipTheSyncStep = [&] {
    auto overlay = overlayOnWindow();
    ASSERT_TRUE(overlay && snapshot->currentTutorialOverlayItem);
    EXPECT_EQ(snapshot->currentTutorialOverlayItem->name, "TUTORIAL_OVERLAY_SYNC");
    ASSERT_TRUE(overlay->skipButton);
    auto tapped = app().tap(overlay->skipButton);
    ASSERT_TRUE(tapped) << tapped.error().description();
    app().advance(1);
    app().settle();
  };

  // The first use: no further step, and the date step, never shown, is marked too.
  skipTheSyncStep();
  // Skip closes the whole tutorial, unlike a tap on the overlay, which moves on to the next step.
  EXPECT_FALSE(overlayOnWindow()) << "no further step";
  EXPECT_FALSE(snapshot->currentTutorialOverlayItem);
  EXPECT_FALSE(snapshot->viewModel.tutorialOverlayObserver.value);
  EXPECT_TRUE(marked("TUTORIAL_OVERLAY_SYNC"));
  EXPECT_TRUE(marked("TUTORIAL_OVERLAY_DATE"));
  dashboard->view()->setNeedsLayout();
  app().settle();
  EXPECT_FALSE(overlayOnWindow()) << "every step counts as seen";

  // The help button replays both; its Skip stores nothing (the marks taken away while its first
  // step is up), so the dashboard's next layout starts the first-use tutorial again.
  auto tapped = app().tap(help);
  ASSERT_TRUE(tapped) << tapped.error().description();
  app().advance(1);
  app().settle();
  // The fetch type tells a replay from a first use, and it decides whether Skip stores the marks.
  EXPECT_EQ(snapshot->tutorialFetchType, vantaline::TutorialFetchType::help);
  // The first Skip stored both marks, and with them in place nobody could tell whether the
  // replay's Skip writes any. They go only once the replay is up: removed earlier, they would let
  // a layout start the first-use tutorial instead.
  for (const char* step : {"TUTORIAL_OVERLAY_SYNC", "TUTORIAL_OVERLAY_DATE"})
    platform::UserDefaults::standard()->removeObjectForKey(step);
  skipTheSyncStep();
  EXPECT_FALSE(marked("TUTORIAL_OVERLAY_SYNC"));
  EXPECT_FALSE(marked("TUTORIAL_OVERLAY_DATE"));
  // When the replay ends, the type falls back to data. As no marks are stored, the layout that
  // runs inside the helper starts the first use over, and the sync step is up again.
  EXPECT_EQ(snapshot->tutorialFetchType, vantaline::TutorialFetchType::data);
  ASSERT_TRUE(overlayOnWindow() && snapshot->currentTutorialOverlayItem);
  EXPECT_EQ(snapshot->currentTutorialOverlayItem->name, "TUTORIAL_OVERLAY_SYNC");
}

TEST_F(SnapshotSectionCellTest, TheSyncStepPointsRightInARightToLeftApp) {
  auto snapshot = showDashboardSnapshot();
  ASSERT_TRUE(snapshot);
  // The test puts in a sync button of its own with a known size, so the step does not depend on
  // which buttons the region offers.
  auto sync = std::make_shared<platform::ui::BarButtonItem>();
  sync->customView = std::make_shared<platform::ui::View>(platform::ui::Rect(0, 0, 36, 36));
  dashboard_->navigationItem().setRightBarButtonItem(sync);
  // The bar has to place the new button before the step is shown, because the overlay takes its
  // position from it.
  dashboard_->navigationController()->updateNavigationBar();
  app().settle();
  // Set after the dashboard is laid out, and in time for the overlay, which is created later and
  // has to react to it.
  platform::ui::View::setDefaultSemanticContentAttribute(
      platform::ui::SemanticContentAttribute::forceRightToLeft);
  // Readies the shared manager, since the step is shown directly here and not through the
  // dashboard's usual start.
  vantaline::DailyOverviewDashboardTutorialManager::shared().prepareOverlays(false);
  vantaline::TutorialOverlayDetailItem step;
  // Only the name is filled in. The centred alignment checked at the end is therefore supplied
  // while the step is being shown.
  step.name = "TUTORIAL_OVERLAY_SYNC";
  snapshot->showTutorialOverlay(step);
  auto overlay = overlayOnWindow();
  ASSERT_TRUE(overlay);
  EXPECT_EQ(overlay->arrowDirection, vantaline::ArrowDirection::right);
  // The overlay itself stays left to right although the app is right to left; only the choice of
  // arrow follows the app's direction.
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
  // Setting the switch in code is not a tap, so its action is called by hand.
  strip->switchAction();
  EXPECT_EQ(eventNames().back(), "DASHBOARD_OVERVIEW_REPOSITION_ACTION");
  // Asks for the stored object because boolForKey would answer false both for a missing value and
  // for a stored false.
  EXPECT_FALSE(defaults->objectForKey("repositionStatus").isBool());

  // Supplies an overview, the part the strip lacked until now; the strip passes the switch's state
  // on to it through the delegate.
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
  // The switch is still on from before, so this second call has true to store, and the only
  // difference is the delegate.
  strip->switchAction();
  EXPECT_TRUE(defaults->boolForKey("repositionStatus"));
  EXPECT_TRUE(host->overview->isMeasurementReposition);
  // The next strip shows the stored state.
  EXPECT_TRUE(OverviewRepositionMeasurementsView::create(platform::ui::Rect(0, 0, 375, 80))
                  ->repositionMeasurementSwitch->isOn());
}

TEST_F(SnapshotSectionCellTest, TheDashboardsCardCollectionTakesTheStripsSwitch) {
  // The region has to be changed before the dashboard is built, which then chooses the card
  // collection over the snapshot; the cast to Overview below confirms it.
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
  // The cards begin at or below the strip's lower edge, so the strip does not cover any of them.
  EXPECT_GE(dashboard_->overView->frame().minY(), strip->frame().maxY());
  // A real tap goes the whole way: the switch flips, its action stores the status, and the
  // dashboard, as delegate, passes it on to the grid.
  ASSERT_TRUE(app().tap(strip->repositionMeasurementSwitch));
  EXPECT_TRUE(platform::UserDefaults::standard()->boolForKey("repositionStatus"));
  EXPECT_TRUE(grid->isMeasurementReposition);
}

// The strip over the dashboard's overview cards reads from its side in both directions: the
// switch at the trailing end of its label's line (the right in English, the left in Arabic), the
// label's text whole at the leading side, neither on the other.
TEST_F(SnapshotSectionCellTest, TheStripsSwitchStandsAtTheEndOfItsLineInBothDirections) {
  useRegion([](platform::Dictionary& configuration) {
    platform::Dictionary features{{"OVERVIEW", Value("STANDARD")}};
    setDisplay(configuration, "DASHBOARD_FEATURE", Value(features));
  });
  for (const bool arabic : {false, true}) {
    SCOPED_TRACE(arabic ? "Arabic" : "English");
    // The language is set before the dashboard is built, so that its texts and its direction both
    // follow it. Each round builds a new dashboard in place of the last one.
    speakArabic(arabic);
    dashboard_ = platform::ui::Storyboard::named("Dashboard")
                     ->instantiate<vantaline::DashboardViewController>("DashboardViewController");
    app().show(vantaline::BaseNavigationController::make(dashboard_));
    app().settle();
    platform::NotificationCenter::defaultCenter().post("dashboardTileSelected",
                                                       platform::Value(int64_t{100}));
    app().settle();
    auto strip = dashboard_->overViewRepositionMeasurementView;
    ASSERT_TRUE(strip);
    // Finishes any layout still pending, so the rectangles read below are the final ones.
    strip->layoutIfNeeded();
    auto& line = *strip->overViewTopSectionView;
    // Measured in the coordinates of the line that holds switch and label, so 0 is its left end
    // and its width the right end.
    const auto toggle = strip->repositionMeasurementSwitch->convertRectTo(
        strip->repositionMeasurementSwitch->bounds(), &line);
    auto& label = *strip->repositionMeasurementLabel;
    // The rectangle of the drawn text is used and not the label's bounds, since a label can be
    // wider than its text and would then hide on which side the text stands.
    const auto text = label.convertRectTo(label.drawnTextRect(), &line);
    EXPECT_FALSE(label.textIsCut());
    // The switch must lie within the line at both ends; the checks for each language then tell
    // which end it touches.
    EXPECT_GE(toggle.minX(), -0.5);
    EXPECT_LE(toggle.maxX(), line.bounds().width() + 0.5);
    // The two branches mirror each other: the switch touches one end, the text the other, and the
    // strict comparison between them rules out any overlap.
    if (arabic) {
      EXPECT_NEAR(toggle.minX(), 0, 0.5) << "the switch at the left end";
      EXPECT_GT(text.minX(), toggle.maxX());
      EXPECT_NEAR(text.maxX(), line.bounds().width(), 1) << "the label from the right";
    } else {
      EXPECT_NEAR(toggle.maxX(), line.bounds().width(), 0.5) << "the switch at the right end";
      EXPECT_LT(text.maxX(), toggle.minX());
      EXPECT_NEAR(text.minX(), 0, 1) << "the label from the left";
    }
    auto folder = platform::testing::fixturesFolder().parent_path() / "gallery";
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(platform::ui::snapshot(
        *app().window(),
        folder / (std::string("OverviewRepositionStrip") + (arabic ? "-ar" : "") + ".png")));
  }
}

TEST_F(SnapshotSectionCellTest, TheStripIsHalfTheScreenWideOnATablet) {
  using vantaline::OverviewRepositionMeasurementsView;
  for (const char* device : {"phone", "tablet"}) {
    SCOPED_TRACE(device);
    // The profile must be in force before the strip is created, because the width is settled then
    // from the kind of device.
    platform::ui::Screen::main().apply(*platform::ui::DeviceProfile::named(device));
    const double width = platform::ui::Screen::main().bounds().width();
    auto strip = OverviewRepositionMeasurementsView::create(platform::ui::Rect(0, 0, width, 80));
    // The 30 points of margin come off after halving. A screen 768 points wide would give 768 / 2
    // - 30 = 354 on a tablet, and a phone 375 points wide 375 - 30 = 345.
    EXPECT_DOUBLE_EQ(strip->stackViewWidthConstarint->constant(),
                     std::string(device) == "tablet" ? width / 2 - 30 : width - 30);
  }
}

}  // namespace
}  // namespace apptest::snapshotsectioncelltest
