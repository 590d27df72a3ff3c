// The daily snapshot (the extended overview) in the launched app: the dashboard hosts it and
// reloads it through its debouncer; the reload's windows (default split, time preference,
// yesterday's windows before the morning, evening ends on the next day), the sections' heights,
// the taps on enabled, disabled, ECG and medication sections, the medication-only reload, and the
// health-store mark of today's newest temperature and oxygen.
// The snapshot with a morning average, a weight and an empty medication section is drawn to
// build/app/gallery/DailySnapshot.png.

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ActivityTestSupport.h"
#include "analytics/WQAnalytics.h"
#include "base/Milliseconds.h"
#include "dashboard/DashboardViewController.h"
#include "dashboard/overview/OverviewDashboardBaseView.h"
#include "dashboard/overview/SnapshotDetailCells.h"
#include "dashboard/overview/SnapshotSectionTitleCell.h"
#include "dashboard/overview/SnapshotView.h"
#include "data/BloodOxygen.h"
#include "data/EKGRecord.h"
#include "data/Temperature.h"
#include "data/UserGoals.h"
#include "data/Weight.h"
#include "ecg/EKGDevice.h"
#include "ecg/cardiogram/Cardiogram.h"
#include "ecg/cardiogram/CardiogramCells.h"
#include "platform/db/Database.h"
#include "platform/dispatch/Clock.h"
#include "platform/dispatch/VirtualClock.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/TextCase.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/testing/Fixtures.h"
#include "platform/ui/ActivityIndicatorOverlay.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Snapshot.h"
#include "platform/ui/Storyboard.h"
#include "region/RegionSettingsManager.h"
#include "tabs/DashboardTabBarViewController.h"
#include "tests/FixedTimeZone.h"
#include "tests/LanguageTestSupport.h"
#include "tests/VitalsTestSupport.h"
#include "ui/DateHelpers.h"
#include "ui/DisplayFormat.h"
#include "ui/Localization.h"
#include "vitals/activity/Activity.h"
#include "vitals/bloodpressure/BloodPressure.h"
#include "vitals/bloodpressure/UserTimePref.h"
#include "vitals/oxygen/OxygenReadingCells.h"
#include "vitals/temperature/TemperatureReadingCells.h"

namespace apptest::snapshotviewtest {
namespace {

using platform::Value;
using vantaline::SnapshotView;

// Goals and time preferences in these tests are stored under this one address, so what
// storePreference writes and the goals of the step tests belong to the same user.
const char* kEmail = "vitals@example.com";

// Shared stage for the tests: a virtual clock that setNow moves, records written straight to the
// database, and a snapshot made either inside the dashboard (showDashboard), on a bare screen
// (hostedSnapshot) or on no screen. The usual order is pair devices, set the clock, store records,
// show, reload, then look up a section by key. The clock comes before the records because today()
// counts from the day the clock shows.
class SnapshotViewTest : public VitalsAppTest {
 protected:
  // The dashboard as the launched app makes it, in the navigation stack its tab gives it (titled
  // as the shipped tab entry titles it); its overview is the snapshot of the shipped (extended)
  // region.
  std::shared_ptr<SnapshotView> showDashboard() {
    // Kept in the fixture because the snapshot refers to its host through a weak pointer
    // (delegate.lock()), and because several tests need the controller's view later.
    dashboard_ = platform::ui::Storyboard::named("Dashboard")
                     ->instantiate<vantaline::DashboardViewController>("DashboardViewController");
    // The title given here is what the first test looks for as the bar's title.
    app().show(vantaline::DashboardTabBarViewController::tabNavigation(
        dashboard_, vantaline::localized("Dashboard")));
    // The dashboard has to be up before the post below: a notification reaches just the observers
    // registered at that moment.
    app().settle();
    // The strip lights the first vital; the overview tile brings the snapshot to the front.
    platform::NotificationCenter::defaultCenter().post("dashboardTileSelected", Value(int64_t{99}));
    // Lets the tile change run to its end, so that overView is read after the snapshot was brought
    // to the front.
    app().settle();
    // A missing overview comes back as null instead of crashing here; callers stop at their
    // ASSERT_TRUE(snapshot).
    if (!dashboard_->overView)
      return nullptr;
    // The cast gives null when the region's overview is some other view, so a wrong region also
    // ends at the caller's assertion.
    return std::dynamic_pointer_cast<SnapshotView>(dashboard_->overView->overviewView);
  }
  // A region that shows switched-off vitals greyed instead of hiding them.
  void greyedRegion() {
    // With hiding turned off, a switched-off vital keeps its section in dailyOverviewList. The tap
    // test depends on that: it looks up the switched-off weight section and taps it.
    useRegion([](platform::Dictionary& configuration) {
      setDisplay(configuration, "HIDE_DISABLED_VITALS_FEATURE", Value(false));
    });
  }
  // A snapshot on a plain screen of its own (no dashboard).
  std::shared_ptr<SnapshotView> hostedSnapshot() {
    // The bare controller is no dashboard, so nothing here posts a tile or refreshes what the
    // paired devices offer; a test that needs device sections does that itself beforehand.
    auto screen = std::make_shared<platform::ui::ViewController>();
    app().show(screen);
    auto snapshot = SnapshotView::create(platform::ui::Rect(0, 0, 375, 600));
    screen->view()->addSubview(snapshot);
    // Only the hosting is settled here. The caller still has to call reload() before it reads
    // heights or sections.
    app().settle();
    return snapshot;
  }
  // Calls reloadView directly and so goes round the 300 ms debouncer; tests about the debouncer
  // advance the clock instead. Section numbers looked up before a reload should be looked up again
  // if the list may have changed.
  void reload(SnapshotView& snapshot) {
    snapshot.reloadView();
    // The table reloads once the medications are in; the cells' messages are measured after.
    app().settle();
    app().settle();
  }
  // Gives a moment as hours after the midnight of the day the clock shows: 7.5 is 07:30, and 24 +
  // 9 is 09:00 tomorrow. Once setNow has moved to the next day, today(8) means that next day's
  // 08:00. The hours are plain elapsed seconds, so on a day when the clocks change they differ
  // from the wall time; the Berlin test uses the calendar for that reason.
  static platform::Date today(double hours) {
    return vantaline::startOfDay(platform::Clock::now()).addingTimeInterval(hours * 3600);
  }
  // Works only while the app runs on the virtual clock, since the source is used as one without a
  // check. The argument is evaluated first, so setNow(today(14)) stays within the day shown before
  // the call.
  static void setNow(platform::Date date) {
    platform::Clock::source().asVirtualClock()->setWallTime(date);
  }
  // Stores one reading at a given instant in a zone of offset zero. The pulse is a fixed filler
  // that no test here checks.
  static void storeBloodPressure(platform::Date at, int64_t systolic, int64_t diastolic) {
    vantaline::BloodPressure reading;
    reading.setStartDate(vantaline::milliseconds(at));
    reading.setTimeZone("0");
    // Takes no argument, so it can work only from the record's own fields; start date and zone are
    // therefore set before it.
    reading.updateMeasurementLocalDate();
    reading.setSystolic(systolic);
    reading.setDiastolic(diastolic);
    reading.setPulse(64);
    store(reading);
  }
  // A weight of 0 kg with a BMI is a valid argument: the height test uses it to show that a BMI
  // alone counts as a reading.
  static void storeWeight(platform::Date at, double kilograms, double bmi) {
    vantaline::Weight weight;
    const int64_t ms = vantaline::milliseconds(at);
    weight.setStartDate(ms);
    weight.setTimeZone("0");
    // With a zone offset of zero the local date equals the start date, so the same milliseconds
    // are set directly.
    weight.setMeasurementLocalDate(ms);
    weight.setMeasurement(kilograms);
    weight.setBmi(bmi);
    store(weight);
  }
  // Varies the starts and the evening's end, and fixes the morning's end at 10. Nothing is
  // range-checked here, which lets a test store a morning start of 25 to get a window that cannot
  // be built.
  static void storePreference(int morningStart, int eveningStart, int eveningEnd, int endMinutes) {
    vantaline::UserTimePref preference;
    preference.setEmailAddress(kEmail);
    preference.setMorningStartHours(morningStart);
    preference.setMorningEndHours(10);
    preference.setEveningStartHours(eveningStart);
    preference.setEveningEndHours(eveningEnd);
    preference.setEveningEndMinutes(endMinutes);
    store(preference);
  }
  // Lists the section keys, each followed by a space, for failure messages: when a section is
  // missing, the message shows which ones the list held. An empty list gives an empty string.
  static std::string keysOf(const SnapshotView& snapshot) {
    std::string keys;
    for (int section = 0; section < static_cast<int>(snapshot.viewModel.dailyOverviewList.size());
         ++section)
      keys += snapshot.sectionKey(section) + " ";
    return keys;
  }
  // Empties one record type so that a loop's next case starts from nothing. The assertions inside
  // leave just this function on failure; the calling test is marked failed but runs on.
  template <class Record>
  static void clearRecords() {
    auto database = platform::db::Database::open();
    ASSERT_TRUE(database) << database.error().description();
    // The removal runs inside a write block, and its result is checked so that a failed removal
    // does not pass as an empty table.
    auto written = (*database)->write([&] { (*database)->removeAll(Record::schema()->name()); });
    ASSERT_TRUE(written) << written.error().description();
  }
  // Returns the index of the first section with this key, or -1. It reads the view model's list,
  // while the cells come from the table, so the number fits the table only when the table was
  // reloaded after the list last changed.
  static int sectionOf(const SnapshotView& snapshot, const std::string& key) {
    for (int section = 0; section < static_cast<int>(snapshot.viewModel.dailyOverviewList.size());
         ++section)
      if (snapshot.sectionKey(section) == key)
        return section;
    return -1;
  }
  // Starts a fresh collection of selected tiles. Results are read from tiles_, which the observer
  // fills as notifications arrive; the returned copy dates from the call itself. A second call
  // needs the earlier token removed first, or both observers record and each tile appears twice.
  std::vector<int64_t> observeTiles() {
    tiles_.clear();
    tileObserver_ = platform::NotificationCenter::defaultCenter().addObserver(
        "dashboardTileSelected", [this](const platform::Notification& note) {
          // The notification's object is the tile number, the same kind of value showDashboard
          // posts as 99.
          tiles_.push_back(note.object.longLongValue());
        });
    return tiles_;
  }
  // Undoes what would outlive the test in shared objects (language, screen profile, notification
  // observer) before the base class takes the app down.
  void TearDown() override {
    // A test in Arabic or German leaves the next one in English on a phone, also when it stops
    // at a failed assertion.
    speakArabic(false);
    // The last test switches to a small phone, and the screen is shared, so the usual profile is
    // put back for whichever test runs next.
    platform::ui::Screen::main().apply(*platform::ui::DeviceProfile::named("phone"));
    // The observer's block captures this fixture and must be gone before the fixture is. The line
    // also runs for tests that never observed, with a default token.
    platform::NotificationCenter::defaultCenter().removeObserver(tileObserver_);
    VitalsAppTest::TearDown();
  }

  // Replaced at each showDashboard call, so a test that loops over languages holds only the latest
  // dashboard.
  std::shared_ptr<vantaline::DashboardViewController> dashboard_;
  // Tile numbers in the order they were posted since the last observeTiles call.
  std::vector<int64_t> tiles_;
  // Token of the latest observer only; an earlier one cannot be removed once this is overwritten.
  platform::NotificationCenter::Token tileObserver_;
};

// Takes the whole path a user sees: device, records, dashboard, debounced reload, view model,
// table and drawn picture. Unlike most tests here it does not call reload(), so a dashboard that
// failed to ask for one would leave the table empty.
TEST_F(SnapshotViewTest, TheLaunchedDashboardShowsTodaysSnapshot) {
  pair(kPairedMonitor);
  // At 14:00 the morning readings below lie in the past, and the day they belong to is fixed
  // before they are stored.
  setNow(today(14));
  storeBloodPressure(today(8), 126, 80);
  storeBloodPressure(today(9), 130, 84);
  storeWeight(today(7.5), 72.4, 23.1);
  auto snapshot = showDashboard();
  ASSERT_TRUE(snapshot);
  // The dashboard is the snapshot's host, and its appearance asked for a debounced reload.
  EXPECT_EQ(snapshot->delegate.lock().get(),
            static_cast<vantaline::SnapshotDelegate*>(dashboard_.get()));
  // 0.35 s is just past the debouncer's 300 ms, so the reload asked for on appearance has run
  // after this line.
  app().advance(0.35);
  ASSERT_GT(snapshot->tableViewSnapshot->numberOfSections(), 0);
  EXPECT_EQ(snapshot->dateTitleLabel->text(), snapshot->viewModel.overviewTitleText());
  // The mean of the two morning readings: (126 + 130) / 2 = 128, and for the diastolic value (80 +
  // 84) / 2 = 82.
  EXPECT_EQ(snapshot->viewModel.systolicMorningAverage, 128);
  EXPECT_EQ(snapshot->viewModel.diastolicMorningAverage, 82);
  EXPECT_DOUBLE_EQ(snapshot->viewModel.weightMorningReading, 72.4);
  const int bp = sectionOf(*snapshot, "bp");
  const int medication = sectionOf(*snapshot, "medication");
  ASSERT_GE(bp, 0);
  ASSERT_GE(medication, 0);
  // 185 is the height with readings, for a morning and an evening line; without data the same
  // section is 91 high.
  EXPECT_DOUBLE_EQ(snapshot->sectionHeight(bp), 185);
  // Each section has one outer row, a card whose own inner table holds the detail lines. Detail
  // rows are therefore reached in two steps: outer cell first, then its cellTableView.
  auto cell = std::dynamic_pointer_cast<vantaline::SnapshotSectionTitleCell>(
      snapshot->tableViewSnapshot->cellForRow(platform::ui::IndexPath(bp, 0)));
  ASSERT_TRUE(cell);
  // Both lines are there although no evening reading was stored.
  EXPECT_EQ(cell->cellTableView->numberOfRowsInSection(0), 2);
  // The medication section shows its title without a single medication in the list.
  EXPECT_TRUE(app().isShowingText(vantaline::localized("menu_medication_title")));
  EXPECT_TRUE(app().isShowingText(vantaline::localized("Dashboard"))) << "the bar's title";

  // The gallery lies beside the fixtures folder. The folder is created first because the picture
  // may be the first file in it.
  auto folder = platform::testing::fixturesFolder().parent_path() / "gallery";
  std::filesystem::create_directories(folder);
  EXPECT_TRUE(platform::ui::snapshot(*app().window(), folder / "DailySnapshot.png"));
}

// The pencil on the morning line of the blood-pressure section opens the morning and evening
// windows pop-up over the whole screen; the line itself does not light up when touched.
TEST_F(SnapshotViewTest, TheBloodPressurePencilOpensTheMorningAndEveningPopUp) {
  // The monitor has to be paired and a morning reading stored so that the section shows its two
  // lines rather than a message.
  pair(kPairedMonitor);
  setNow(today(14));
  storeBloodPressure(today(8), 126, 80);
  // The onboarding a first reading opens would lie over the dashboard.
  platform::UserDefaults::standard()->setBool(true, "visitedBPMesurmentOnboardingFlow");
  auto snapshot = showDashboard();
  ASSERT_TRUE(snapshot);
  // Waits past the 300 ms debouncer, so the lines are built by the dashboard's own reload.
  app().advance(0.35);
  const int bp = sectionOf(*snapshot, "bp");
  ASSERT_GE(bp, 0);
  auto section = std::dynamic_pointer_cast<vantaline::SnapshotSectionTitleCell>(
      snapshot->tableViewSnapshot->cellForRow(platform::ui::IndexPath(bp, 0)));
  ASSERT_TRUE(section);
  // Inner row 0 is the morning line and row 1 the evening line; the same order holds in the later
  // tests.
  auto morning = std::dynamic_pointer_cast<vantaline::BloodPressureDetailCell>(
      section->cellTableView->cellForRow(platform::ui::IndexPath(0, 0)));
  ASSERT_TRUE(morning);
  EXPECT_EQ(morning->selectionStyle, platform::ui::TableViewCellSelectionStyle::none);
  // Fatal on purpose: a tap on a hidden button would tell nothing about the pop-up.
  ASSERT_FALSE(morning->morningEveningEditButton->isHidden());
  // The tap goes through the app as a touch would, so it also fails when something lies over the
  // button.
  auto tapped = app().tap(morning->morningEveningEditButton);
  ASSERT_TRUE(tapped) << tapped.error().description();
  app().settle();
  auto popUp = app().presented();
  ASSERT_TRUE(popUp) << "the pencil opens a pop-up";
  EXPECT_EQ(popUp->className(), "MorningEveningPopUpViewController");
  // This style leaves the dashboard in place beneath the pop-up, where an ordinary full-screen
  // style may take it away.
  EXPECT_EQ(popUp->modalPresentationStyle, platform::ui::ModalPresentationStyle::overFullScreen);
}

TEST_F(SnapshotViewTest, RequestsCloserThan300MillisecondsMakeOneReload) {
  auto snapshot = showDashboard();
  ASSERT_TRUE(snapshot);
  // Lets the reload that the dashboard's appearance asked for pass, so that it is not counted in
  // the first case.
  app().advance(1);
  struct Case {
    const char* name;
    double gap;
    int reloads;
  };
  for (const Case& c : {Case{"100 ms apart", 0.1, 1}, Case{"400 ms apart", 0.4, 2}}) {
    SCOPED_TRACE(c.name);
    int reloads = 0;
    // Counts by a trace: a reload writes the date title, so a title that is no longer empty means
    // one has run. The title is emptied again for the next step. Two reloads within a single step
    // would count as one, which is why the clock moves in small steps with a count after each.
    auto count = [&] {
      if (!snapshot->dateTitleLabel->text().empty())
        ++reloads;
      snapshot->dateTitleLabel->setText("");
    };
    // Empties the title before the first request; otherwise the old date would count as a reload.
    snapshot->dateTitleLabel->setText("");
    snapshot->refreshOverviewDebouncer();
    // With a gap of 0.1 s nothing has fired yet; with 0.4 s the first request fired at 0.3 s and
    // is counted on the next line.
    app().advance(c.gap);
    count();
    snapshot->refreshOverviewDebouncer();
    // Not before 300 ms after the last request.
    app().advance(0.29);
    count();
    // Brings the time since the last request to 0.31 s, just over the limit: 0.41 s in the first
    // case and 0.71 s in the second.
    app().advance(0.02);
    count();
    // A further second shows whether a leftover request still fires.
    app().advance(1);
    count();
    EXPECT_EQ(reloads, c.reloads);
  }
}

// Checks the mark at both ends: the flag in the section's view model and the visibility of the
// mark on the row built from it. Each pass stores two readings per vital with differing origins,
// so picking the 08:00 reading instead of the 09:00 one would fail in both passes.
TEST_F(SnapshotViewTest, TodaysHealthStoreOxygenAndTemperatureCarryTheHealthStoreMark) {
  pair(kPairedThermometer);
  pair(kPairedOximeter);
  setNow(today(14));
  // The section cell of a key, brought on screen, and the first row of its inner table.
  auto firstRow =
      [&](SnapshotView& snapshot,
          const std::string& key) -> std::pair<std::shared_ptr<vantaline::SnapshotSectionTitleCell>,
                                               std::shared_ptr<platform::ui::TableViewCell>> {
    const int section = sectionOf(snapshot, key);
    // An empty pair leads to the caller's ASSERT_TRUE, whose message lists the keys that were
    // there.
    if (section < 0)
      return {};
    const platform::ui::IndexPath at(section, 0);
    // The section is scrolled to the top and settled before its cell is asked for, since lower
    // sections can lie outside the visible part of the table.
    snapshot.tableViewSnapshot->scrollToRow(at, platform::ui::TableViewScrollPosition::top, false);
    app().settle();
    auto cell = std::dynamic_pointer_cast<vantaline::SnapshotSectionTitleCell>(
        snapshot.tableViewSnapshot->cellForRow(at));
    if (!cell)
      return {};
    return {cell, cell->cellTableView->cellForRow(platform::ui::IndexPath(0, 0))};
  };
  for (const char* origin : {"AH", ""}) {
    SCOPED_TRACE(std::string("origin '") + origin + "'");
    // The readings of the previous pass carry the same times, so they have to go before this pass
    // stores its own.
    clearRecords<vantaline::Temperature>();
    clearRecords<vantaline::BloodOxygen>();
    // An older reading of the other origin: only today's newest one counts.
    for (const auto& [at, mark] : {std::pair<double, std::string>{8, origin[0] ? "" : "AH"},
                                   std::pair<double, std::string>{9, origin}}) {
      vantaline::Temperature temperature;
      temperature.setStartDate(vantaline::milliseconds(today(at)));
      temperature.setTimeZone("0");
      temperature.updateMeasurementLocalDate();
      temperature.setTemperatureInCelsius(36.8);
      temperature.setAppData(mark);
      store(temperature);
      vantaline::BloodOxygen oxygen;
      oxygen.setStartDate(vantaline::milliseconds(today(at)));
      oxygen.setTimeZone("0");
      oxygen.updateMeasurementLocalDate();
      oxygen.setOxygenLevel(97);
      oxygen.setPulse(66);
      oxygen.setAppData(mark);
      store(oxygen);
    }
    // A fresh dashboard per pass, so a mark shown in the first pass cannot be left over in a
    // reused row.
    auto snapshot = showDashboard();
    ASSERT_TRUE(snapshot);
    reload(*snapshot);
    const bool fromHealthStore = origin[0] != '\0';
    auto [temperatureCell, temperatureRow] = firstRow(*snapshot, "temperature");
    ASSERT_TRUE(temperatureCell) << keysOf(*snapshot);
    // The view model's flag comes first: if it is wrong the fault lies in choosing the reading, if
    // just the row is wrong it lies in drawing it.
    EXPECT_EQ(temperatureCell->cellViewModel.isTemperatureAHReading, fromHealthStore);
    auto temperature =
        std::dynamic_pointer_cast<vantaline::OverviewTemperatureCollectionCell>(temperatureRow);
    ASSERT_TRUE(temperature);
    EXPECT_EQ(temperature->appleHealthDataView->isHidden(), !fromHealthStore);
    auto [oxygenCell, oxygenRow] = firstRow(*snapshot, "oxygen");
    ASSERT_TRUE(oxygenCell) << keysOf(*snapshot);
    EXPECT_EQ(oxygenCell->cellViewModel.isOxygenAHReading, fromHealthStore);
    auto oxygen = std::dynamic_pointer_cast<vantaline::OverviewOxygenCollectionCell>(oxygenRow);
    ASSERT_TRUE(oxygen);
    EXPECT_EQ(oxygen->appleHealthDataView->isHidden(), !fromHealthStore);
  }
}

// The section list comes from a region file, here replaced by one with an empty array. The view
// must cope with zero sections and still write its date title.
TEST_F(SnapshotViewTest, AnEmptyListShowsNoSectionsButTheDate) {
  useRegion(
      [](platform::Dictionary&) {},
      {{"DailyOverViewItems.plist",
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><array/></plist>\n"}});
  // The region is changed before the view is made and reloaded, so the list is built from the
  // replaced file. The view is on no screen here; a reload does not need one.
  auto snapshot = SnapshotView::create(platform::ui::Rect(0, 0, 375, 600));
  // Made, it holds no data until the first reload.
  EXPECT_EQ(snapshot->tableViewSnapshot->numberOfSections(), 0);
  reload(*snapshot);
  EXPECT_TRUE(snapshot->viewModel.dailyOverviewList.empty());
  EXPECT_EQ(snapshot->tableViewSnapshot->numberOfSections(), 0);
  EXPECT_FALSE(snapshot->dateTitleLabel->text().empty());
}

// Each case stores readings, perhaps a time preference, and a clock time, then compares the four
// averages after one reload. A window without readings averages to 0.
TEST_F(SnapshotViewTest, AveragesFollowTheDaysSplitOrTheUsersWindows) {
  pair(kPairedMonitor);
  struct Case {
    const char* name;
    // Morning start, evening start, evening end (hour, minute); none: no preference.
    std::optional<std::array<int, 4>> preference;
    double now;  // hours after the start of today
    // Hours relative to today's midnight with systolic and diastolic values. Negative hours lie on
    // the day before: -16 is 08:00 yesterday, -5 is 19:00 and -3 is 21:00.
    std::vector<std::pair<double, std::array<int64_t, 2>>> readings;
    std::array<int64_t, 4> averages;  // morning sys/dia, evening sys/dia
  };
  // Case 1: 110 and 130 before the split give 120, 150 and 160 after it give 155; the 23:54
  // reading counts although the clock shows 20:00. Case 2: at 05:00 yesterday's 08:00 and 19:00
  // readings fill the two windows, and today's 04:30 reading of 180/120 falls in neither. Case 3:
  // at 00:48 the evening runs from 20:00 to 01:30, so 21:00 and 00:30 average to 140/90. Case 4:
  // ending at 23:30 it drops the 00:30 reading, leaving 150/95.
  const std::vector<Case> cases = {
      {"no preference: split at 11:59:59",
       std::nullopt,
       20,
       {{0, {110, 70}}, {11.5, {130, 90}}, {12.1, {150, 100}}, {23.9, {160, 110}}},
       {120, 80, 155, 105}},
      {"before a 07:00 morning: yesterday's windows",
       std::array<int, 4>{7, 18, 22, 0},
       5,
       {{-16, {140, 90}}, {-5, {150, 96}}, {4.5, {180, 120}}},
       {140, 90, 150, 96}},
      {"an evening end of 01:30 lies on the next day",
       std::array<int, 4>{7, 20, 1, 30},
       0.8,
       {{-3, {150, 95}}, {0.5, {130, 85}}},
       {0, 0, 140, 90}},
      {"an evening end of 23:30 lies on the same day",
       std::array<int, 4>{7, 20, 23, 30},
       0.8,
       {{-3, {150, 95}}, {0.5, {130, 85}}},
       {0, 0, 150, 95}},
  };
  // Taken once, before the loop moves the clock, so that readings and clock times in each case
  // count from the same midnight.
  const platform::Date midnight = today(0);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    clearRecords<vantaline::BloodPressure>();
    // A preference left from the case before would replace the default split; the first case
    // depends on there being none.
    clearRecords<vantaline::UserTimePref>();
    if (c.preference)
      storePreference((*c.preference)[0], (*c.preference)[1], (*c.preference)[2],
                      (*c.preference)[3]);
    for (const auto& [hours, values] : c.readings)
      storeBloodPressure(midnight.addingTimeInterval(hours * 3600), values[0], values[1]);
    // Set after the readings, which do not depend on it, and before the reload, which chooses
    // today's or yesterday's windows by it.
    setNow(midnight.addingTimeInterval(c.now * 3600));
    // A new view for each case, because averages can survive a reload in an old one, as the next
    // test shows.
    auto snapshot = SnapshotView::create(platform::ui::Rect(0, 0, 375, 600));
    reload(*snapshot);
    const auto& model = snapshot->viewModel;
    // The extra parentheses keep the macro from taking the commas inside the braces as separate
    // arguments.
    EXPECT_EQ((std::array<int64_t, 4>{model.systolicMorningAverage, model.diastolicMorningAverage,
                                      model.systolicEveningAverage, model.diastolicEveningAverage}),
              c.averages);
  }
}

// A preference that gives no valid window must leave the averages as they were, neither clearing
// them nor falling back to the default split. The same view is reloaded twice, since the earlier
// values live in its view model.
TEST_F(SnapshotViewTest, AWindowThatCannotBeBuiltKeepsTheEarlierAverages) {
  pair(kPairedMonitor);
  setNow(today(20));
  storeBloodPressure(today(8), 120, 80);
  auto snapshot = SnapshotView::create(platform::ui::Rect(0, 0, 375, 600));
  reload(*snapshot);
  // Confirms the starting value with the default split, before there is a preference.
  EXPECT_EQ(snapshot->viewModel.systolicMorningAverage, 120);
  // Hour 25 does not exist, so no morning start can be made from it.
  storePreference(25, 18, 22, 0);
  // Makes the outcomes distinguishable: a fallback to the default split would average 120 and 140
  // to 130, and 80 and 90 to 85. The expected 120 and 80 mean that nothing was recomputed.
  storeBloodPressure(today(9), 140, 90);
  reload(*snapshot);
  EXPECT_EQ(snapshot->viewModel.systolicMorningAverage, 120);
  EXPECT_EQ(snapshot->viewModel.diastolicMorningAverage, 80);
}

// The preference starts the evening at 15:00, so under the user's windows the 12:06 weight would
// belong to no evening. It is still expected as the evening's, which shows that weights ignore the
// preference.
TEST_F(SnapshotViewTest, WeightsSplitAtMiddayWhateverThePreference) {
  pair(kPairedMonitor);
  storePreference(5, 15, 22, 0);
  setNow(today(20));
  // 11.9 hours is 11:54 and 12.1 is 12:06, one weight on either side of the split.
  storeWeight(today(11.9), 71, 22.5);
  storeWeight(today(12.1), 73, 23.5);
  auto snapshot = SnapshotView::create(platform::ui::Rect(0, 0, 375, 600));
  reload(*snapshot);
  EXPECT_DOUBLE_EQ(snapshot->viewModel.weightMorningReading, 71);
  EXPECT_DOUBLE_EQ(snapshot->viewModel.weightEveningReading, 73);
}

// On the spring day local noon comes 11 elapsed hours after midnight, on the autumn day 13. A
// split built by adding 12 hours to midnight would put one of the two weights in the wrong half;
// the ordinary day is the control.
TEST_F(SnapshotViewTest, WeightsSplitAtElevenFiftyNineOnDaysOfTwentyThreeAndTwentyFiveHours) {
  // Berlin's clocks go forward on 31 March 2024 and back on 27 October 2024.
  struct DayCase {
    const char* name;
    // Seconds since 1970 of 12:00 UTC on that day, an instant that lies on the same date in
    // Berlin.
    double noonUtc;
  };
  const DayCase days[] = {{"an ordinary day", 1711368000.0},  // 25 March 12:00 UTC
                          {"the spring night's day", 1711886400.0},
                          {"the autumn night's day", 1730030400.0}};
  pair(kPairedMonitor);
  // Set before the calendar is taken and before the clock's day is used, since both the records'
  // local times and the start of the day follow the zone.
  vantaline::testing::useTimeZone("Europe/Berlin");
  const platform::Calendar calendar = platform::Calendar::current();
  for (const DayCase& day : days) {
    SCOPED_TRACE(day.name);
    clearRecords<vantaline::Weight>();
    // 20:00 UTC, which is 21:00 or 22:00 in Berlin: still the same local day, and after both
    // weights.
    setNow(platform::Date(day.noonUtc + 8 * 3600));
    const platform::Date now = platform::Clock::now();
    // Minutes after midnight on the wall clock: 11 * 60 + 50 = 710 splits back into hour 11 and
    // minute 50, and 730 into 12 and 10.
    for (const auto& [minutes, kilograms] : {std::pair{11 * 60 + 50, 71.0}, {12 * 60 + 10, 73.0}}) {
      // The calendar sets the wall time itself. Adding 11 h 50 min to midnight would give 12:50 on
      // the spring day and 10:50 on the autumn day.
      const platform::Date at = *calendar.dateBySettingHour(minutes / 60, minutes % 60, 0, now);
      vantaline::Weight weight;
      weight.setStartDate(vantaline::milliseconds(at));
      // The zone is stored as seconds from GMT in text and is asked for at the reading's own
      // instant: 7200 on 31 March after the change, 3600 on the other two days.
      weight.setTimeZone(std::to_string(platform::TimeZone::current().secondsFromGMT(at)));
      // Derives the local date, so it follows the zone; here the offset is not zero and the start
      // date cannot simply be copied.
      weight.updateMeasurementLocalDate();
      weight.setMeasurement(kilograms);
      store(weight);
    }
    auto snapshot = SnapshotView::create(platform::ui::Rect(0, 0, 375, 600));
    reload(*snapshot);
    EXPECT_DOUBLE_EQ(snapshot->viewModel.weightMorningReading, 71) << "11:50 is the morning's";
    EXPECT_DOUBLE_EQ(snapshot->viewModel.weightEveningReading, 73) << "12:10 is the evening's";
  }
}

// Asks sectionHeight for the same sections before and after data arrives. The section numbers are
// looked up once and stay valid, since neither the paired devices nor the switches change during
// the test.
TEST_F(SnapshotViewTest, SectionHeightsFollowTodaysData) {
  pair(kPairedWatch336);
  pair(kPairedMonitor);
  // The dashboard's tiles refresh what the paired devices offer; here without a dashboard.
  vitals().refreshAvailability(false);
  setNow(today(18));
  // The goal of 5000 is what the 4000 and 6000 steps below are measured against.
  vantaline::UserGoals goals;
  goals.setEmailAddress(kEmail);
  goals.setSteps(5000);
  store(goals);
  auto snapshot = hostedSnapshot();
  reload(*snapshot);
  const int sleep = sectionOf(*snapshot, "sleep");
  const int bp = sectionOf(*snapshot, "bp");
  const int weight = sectionOf(*snapshot, "weight");
  const int activity = sectionOf(*snapshot, "activity");
  const int medication = sectionOf(*snapshot, "medication");
  // One fatal check for all five, because an index of -1 would make the heights below meaningless.
  ASSERT_TRUE(sleep >= 0 && bp >= 0 && weight >= 0 && activity >= 0 && medication >= 0)
      << keysOf(*snapshot);
  // Sections without data share the term of the message measured last: one line is 91.
  EXPECT_DOUBLE_EQ(snapshot->lineCount, 1);
  // No data means 90 plus the message's line count, so one line gives 91.
  EXPECT_DOUBLE_EQ(snapshot->sectionHeight(sleep), 91);
  EXPECT_DOUBLE_EQ(snapshot->sectionHeight(bp), 91);
  EXPECT_DOUBLE_EQ(snapshot->sectionHeight(medication), 91);

  // 0 kg with a BMI of 22.8, a reading whose only value is the body-mass index.
  storeWeight(today(15), 0, 22.8);
  // Both calls store a record that starts at the same midnight, so the second total is for the
  // same day as the first.
  auto storeSteps = [](double steps) {
    vantaline::Activity day;
    day.setStartDate(vantaline::milliseconds(today(0)));
    day.setTimeZone("0");
    day.setSteps(
        vantaline::testing::activityMeasure<vantaline::ActivitySteps>(day.startDate(), steps));
    store(day);
  };
  storeSteps(4000);
  reload(*snapshot);
  // A BMI alone counts as a weight; steps below the goal need the progress row.
  EXPECT_DOUBLE_EQ(snapshot->sectionHeight(weight), 185);
  // 4000 of 5000 steps: the progress row is shown and needs 145.
  EXPECT_DOUBLE_EQ(snapshot->sectionHeight(activity), 145);
  storeSteps(6000);
  reload(*snapshot);
  // 6000 steps pass the goal, and the short message that replaces the progress row needs 90.
  EXPECT_DOUBLE_EQ(snapshot->sectionHeight(activity), 90);
  // Three medicines of one intake each: 60 x 3 + 60 + 42 x 3.
  auto intake = [](const char* name) {
    return platform::Dictionary{{"medicineName", Value(name)}, {"status", Value("unconsumed")}};
  };
  // Put straight into the view model and not followed by a reload, which would build the data
  // anew. The height is computed from the groups, so groupMedications has to run after each change
  // of the list.
  snapshot->viewModel.medicationList = {intake("A"), intake("B"), intake("C")};
  snapshot->viewModel.groupMedications();
  EXPECT_DOUBLE_EQ(snapshot->sectionHeight(medication), 240 + 126);
  // Sleep keeps the default height.
  EXPECT_DOUBLE_EQ(snapshot->sectionHeight(sleep), snapshot->lineCount + 90);
}

// The step goal the user sets (here, or on another phone whose profile came down) reaches the
// activity section at the next reload of the dashboard's overview, as it reaches the section's
// height: the section's own cell is made once and reused for every reload.
TEST_F(SnapshotViewTest, TheActivitySectionFollowsAStepGoalChangedWhileTheDashboardIsOpen) {
  // Each case goes from one goal to another on the same open dashboard, so the activity cell has
  // already been filled with the old goal when the new one arrives.
  struct Case {
    const char* what;
    int64_t goalBefore;  // 0: no goals record
    int64_t goalAfter;
    bool reachedAfter;
  };
  // Today's steps stay at 6000 throughout, and just the goal moves from one side of that number to
  // the other or comes into being.
  const Case cases[] = {
      {"goal raised above today's steps", 5000, 10000, false},
      {"goal lowered below today's steps", 10000, 5000, true},
      {"first goal set, below today's steps", 0, 5000, true},
      {"first goal set, above today's steps", 0, 8000, false},
  };
  pair(kPairedWatch336);
  setNow(today(18));
  vantaline::Activity day;
  day.setStartDate(vantaline::milliseconds(today(0)));
  day.setTimeZone("0");
  day.setSteps(
      vantaline::testing::activityMeasure<vantaline::ActivitySteps>(day.startDate(), 6000));
  store(day);
  // Made once, outside the loop: a new dashboard per case would build new cells and hide a cell
  // that keeps its old goal.
  auto snapshot = showDashboard();
  ASSERT_TRUE(snapshot);
  // A goal of 0 stands for having no goals record at all, so it removes the records instead of
  // storing a zero.
  auto setGoal = [](int64_t steps) {
    if (steps == 0) {
      clearRecords<vantaline::UserGoals>();
      return;
    }
    vantaline::UserGoals goals;
    goals.setEmailAddress(kEmail);
    goals.setSteps(steps);
    store(goals);
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    setGoal(c.goalBefore);
    // This first reload fills the cell with the old goal; without it the case would test a fresh
    // cell.
    reload(*snapshot);
    setGoal(c.goalAfter);
    reload(*snapshot);
    const int activity = sectionOf(*snapshot, "activity");
    ASSERT_GE(activity, 0) << keysOf(*snapshot);
    // The height and the row's kind are decided in different places, so both are checked: a height
    // of 90 with a progress row would cut the row.
    EXPECT_DOUBLE_EQ(snapshot->sectionHeight(activity), c.reachedAfter ? 90 : 145);
    auto cell = std::dynamic_pointer_cast<vantaline::SnapshotSectionTitleCell>(
        snapshot->tableViewSnapshot->cellForRow(platform::ui::IndexPath(activity, 0)));
    ASSERT_TRUE(cell);
    // Reached or not, there is one row; what changes is its class, so the row is cast to the class
    // expected for the case.
    ASSERT_EQ(cell->cellTableView->numberOfRowsInSection(0), 1);
    auto row = cell->cellTableView->cellForRow(platform::ui::IndexPath(0, 0));
    if (c.reachedAfter) {
      auto message = std::dynamic_pointer_cast<vantaline::SnapshotDisableCell>(row);
      ASSERT_TRUE(message) << "the goal reached shows its message";
      EXPECT_EQ(message->titleLabel->text(),
                vantaline::localized("activity_snapshot_goal_complete"));
    } else {
      auto steps = std::dynamic_pointer_cast<vantaline::ActivityDetailCell>(row);
      ASSERT_TRUE(steps) << "steps below the goal show the progress row";
      // The steps still missing: 10000 - 6000 = 4000 in the first case and 8000 - 6000 = 2000 in
      // the last.
      EXPECT_EQ(steps->stepsAwayLabel->text(),
                vantaline::countText(c.goalAfter - 6000) + " " +
                    vantaline::localized("activity_snapshot_steps_away"));
      // Gives the row a little clock time before the bar's progress is read.
      app().advance(0.05);
      // The bar shows the share of the goal walked, 6000 / 10000 = 0.6 or 6000 / 8000 = 0.75.
      EXPECT_NEAR(steps->progressView->progress(), 6000.0 / static_cast<double>(c.goalAfter),
                  0.001);
    }
  }
}

// Today's temperature and oxygen as the overview's rows show them, left to right and right to
// left: every label on the row, whole, with its text; the title at the reading side and the value
// at the far side; the health-store mark drawn inside the row at the far side.
TEST_F(SnapshotViewTest, TodaysTemperatureAndOxygenRowsShowTheirReadings) {
  // Both devices are paired so that the temperature and the oxygen section are in the list.
  pair(kPairedThermometer);
  pair(kPairedOximeter);
  setNow(today(14));
  vantaline::Temperature temperature;
  temperature.setStartDate(vantaline::milliseconds(today(9)));
  temperature.setTimeZone("0");
  temperature.updateMeasurementLocalDate();
  temperature.setTemperatureInCelsius(36.8);
  temperature.setAppData("AH");
  store(temperature);
  vantaline::BloodOxygen oxygen;
  oxygen.setStartDate(vantaline::milliseconds(today(9)));
  oxygen.setTimeZone("0");
  oxygen.updateMeasurementLocalDate();
  oxygen.setOxygenLevel(97);
  oxygen.setPulse(66);
  oxygen.setAppData("AH");
  store(oxygen);
  for (const bool arabic : {false, true}) {
    SCOPED_TRACE(arabic ? "Arabic" : "English");
    // The language is switched before the dashboard is made, so its texts and its direction are
    // built for that language.
    speakArabic(arabic);
    auto snapshot = showDashboard();
    ASSERT_TRUE(snapshot);
    reload(*snapshot);
    // Fetches an inner row of a section: scrolls the section up, takes the outer cell, then the
    // row in its inner table. A missing section, cell or row comes back as null and ends at the
    // caller's assertion.
    auto row = [&](const std::string& key, int at) -> std::shared_ptr<platform::ui::TableViewCell> {
      const int section = sectionOf(*snapshot, key);
      if (section < 0)
        return nullptr;
      snapshot->tableViewSnapshot->scrollToRow(platform::ui::IndexPath(section, 0),
                                               platform::ui::TableViewScrollPosition::top, false);
      app().settle();
      auto cell = std::dynamic_pointer_cast<vantaline::SnapshotSectionTitleCell>(
          snapshot->tableViewSnapshot->cellForRow(platform::ui::IndexPath(section, 0)));
      if (!cell)
        return nullptr;
      auto found = cell->cellTableView->cellForRow(platform::ui::IndexPath(0, at));
      // Positions are compared below, so the row is laid out before a frame is read from it.
      if (found)
        found->layoutIfNeeded();
      return found;
    };
    // The label lies on the row, is not cut and reads `text`.
    auto expectShown = [](const platform::ui::Label& label, const platform::ui::View& on,
                          const std::string& text, const char* what) {
      SCOPED_TRACE(what);
      EXPECT_EQ(label.text(), text);
      EXPECT_FALSE(label.isHidden());
      // Converts the label's frame into the row's coordinates, since the label may sit in nested
      // views with origins of their own.
      const auto at = label.convertRectTo(label.bounds(), &on);
      EXPECT_GT(at.width(), 0);
      EXPECT_GT(at.height(), 0);
      EXPECT_GE(at.minX(), 0);
      // Half a point of tolerance absorbs rounding in the layout.
      EXPECT_LE(at.maxX(), on.bounds().width() + 0.5);
      EXPECT_GE(at.minY(), 0);
      EXPECT_LE(at.maxY(), on.bounds().height() + 0.5);
      EXPECT_FALSE(label.textIsCut());
    };
    // The health-store mark: a picture on the row, on the far side of the title.
    auto expectMark = [&](const platform::ui::View& mark, const platform::ui::Label& title,
                          const platform::ui::View& on) {
      SCOPED_TRACE("health-store mark");
      EXPECT_FALSE(mark.isHidden());
      // The mark is declared as a plain view, so the cast tests that it really is an image view,
      // and the second half that it has an image; an empty image view would be visible yet show
      // nothing.
      auto image = dynamic_cast<const platform::ui::ImageView*>(&mark);
      ASSERT_TRUE(image && image->image()) << "the mark is a picture";
      const auto at = mark.convertRectTo(mark.bounds(), &on);
      EXPECT_GE(at.width(), 10);
      EXPECT_GE(at.minX(), 0);
      EXPECT_LE(at.maxX(), on.bounds().width() + 0.5);
      // Measures the text as drawn, not the label's frame: a label can be much wider than its
      // text, and the mark may stand in that empty part.
      const auto text = title.convertRectTo(title.drawnTextRect(), &on);
      // The far side is the left in Arabic and the right in English, so the comparison turns round
      // with the direction.
      if (arabic)
        EXPECT_LE(at.maxX(), text.minX());
      else
        EXPECT_GE(at.minX(), text.maxX());
    };
    auto temperatureRow = std::dynamic_pointer_cast<vantaline::OverviewTemperatureCollectionCell>(
        row("temperature", 0));
    ASSERT_TRUE(temperatureRow) << keysOf(*snapshot);
    // The expected text is put together from the localized words and the view model's own
    // formatted value, so it follows the language and the unit.
    expectShown(*temperatureRow->titleLabel, *temperatureRow,
                vantaline::localized("def_last_reading") + ": " +
                    snapshot->viewModel.latestTemperatureText(),
                "temperature");
    expectMark(*temperatureRow->appleHealthDataView, *temperatureRow->titleLabel, *temperatureRow);
    // The oxygen section has two rows of one class: row 0 is the oxygen level, row 1 the pulse.
    for (int at : {0, 1}) {
      SCOPED_TRACE(at == 0 ? "oxygen row" : "pulse row");
      auto oxygenRow =
          std::dynamic_pointer_cast<vantaline::OverviewOxygenCollectionCell>(row("oxygen", at));
      ASSERT_TRUE(oxygenRow) << keysOf(*snapshot);
      expectShown(*oxygenRow->oxygenTitleLabel, *oxygenRow,
                  vantaline::localized(at == 0 ? "def_spo2" : "def_pulse"), "title");
      expectShown(
          *oxygenRow->oxygeVvalueLabel, *oxygenRow,
          at == 0 ? "97%" : "66" + platform::lowercased(vantaline::localized("def_bpm_title")),
          "value");
      // The drawn text is compared here as well, so the order of title and value is judged by what
      // the reader sees.
      const auto title = oxygenRow->oxygenTitleLabel->convertRectTo(
          oxygenRow->oxygenTitleLabel->drawnTextRect(), oxygenRow.get());
      const auto value = oxygenRow->oxygeVvalueLabel->convertRectTo(
          oxygenRow->oxygeVvalueLabel->drawnTextRect(), oxygenRow.get());
      if (arabic)
        EXPECT_LT(value.maxX(), title.minX()) << "the title reads first, from the right";
      else
        EXPECT_GT(value.minX(), title.maxX()) << "the title reads first, from the left";
      // The mark belongs to the oxygen row alone; the pulse row, the last one, is checked for
      // having no separator line instead.
      if (at == 0)
        expectMark(*oxygenRow->appleHealthDataView, *oxygenRow->oxygenTitleLabel, *oxygenRow);
      else
        EXPECT_TRUE(oxygenRow->oxygenSeperatorLineView->isHidden());
    }
    auto folder = platform::testing::fixturesFolder().parent_path() / "gallery";
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(platform::ui::snapshot(
        *app().window(),
        folder / (std::string("DailySnapshotOxygen") + (arabic ? "-ar" : "") + ".png")));
  }
}

// The morning and evening lines of blood pressure and weight are read whole in the longer
// languages: the window title, the edit button's title and both values of each line.
TEST_F(SnapshotViewTest, MorningAndEveningLinesShowWholeInEveryLanguage) {
  // The readings of 126/80 and 136/88 and the two weights fall on either side of midday, so both
  // lines of both sections carry values.
  pair(kPairedMonitor);
  setNow(today(14));
  storeBloodPressure(today(8), 126, 80);
  storeBloodPressure(today(13), 136, 88);
  storeWeight(today(7.5), 72.4, 23.1);
  storeWeight(today(12.5), 172.4, 33.1);
  for (const char* language : {"en-US", "de", "ar"}) {
    SCOPED_TRACE(language);
    const bool arabic = std::string(language) == "ar";
    // speakArabic knows only Arabic or not, so the exact language is set after it; in the other
    // order German would be lost.
    speakArabic(arabic);
    vantaline::RegionSettingsManager::shared().setAppLanguage(language);
    auto snapshot = showDashboard();
    ASSERT_TRUE(snapshot);
    reload(*snapshot);
    for (const char* key : {"bp", "weight"}) {
      SCOPED_TRACE(key);
      const int section = sectionOf(*snapshot, key);
      ASSERT_GE(section, 0) << keysOf(*snapshot);
      snapshot->tableViewSnapshot->scrollToRow(platform::ui::IndexPath(section, 0),
                                               platform::ui::TableViewScrollPosition::top, false);
      app().settle();
      auto cell = std::dynamic_pointer_cast<vantaline::SnapshotSectionTitleCell>(
          snapshot->tableViewSnapshot->cellForRow(platform::ui::IndexPath(section, 0)));
      ASSERT_TRUE(cell);
      // Two rows are needed before the loop reads rows 0 and 1.
      ASSERT_EQ(cell->cellTableView->numberOfRowsInSection(0), 2);
      for (int row = 0; row < 2; ++row) {
        SCOPED_TRACE(row == 0 ? "morning" : "evening");
        auto line = std::dynamic_pointer_cast<vantaline::BloodPressureDetailCell>(
            cell->cellTableView->cellForRow(platform::ui::IndexPath(0, row)));
        ASSERT_TRUE(line);
        // Whether a text is cut depends on the label's width, which is known only after layout.
        line->layoutIfNeeded();
        EXPECT_FALSE(line->titleLabel->textIsCut()) << line->titleLabel->text();
        EXPECT_FALSE(line->readingLabel->textIsCut()) << line->readingLabel->text();
        // One label holds both values of a line, so each is searched for in its text rather than
        // compared with the whole, whose wording and units vary by language.
        const std::string reading = line->readingLabel->text();
        for (const char* value : std::string(key) == "bp"
                                     ? (row == 0 ? std::vector<const char*>{"126", "80"}
                                                 : std::vector<const char*>{"136", "88"})
                                     : (row == 0 ? std::vector<const char*>{"72.4", "23.1"}
                                                 : std::vector<const char*>{"172.4", "33.1"}))
          EXPECT_NE(reading.find(value), std::string::npos) << value << " in " << reading;
        auto& edit = *line->morningEveningEditButton;
        // Not each line has a visible edit button, so the button's checks apply just where one is
        // shown.
        if (!edit.isHidden()) {
          edit.layoutIfNeeded();
          EXPECT_EQ(edit.titleLabel()->text(), vantaline::localized("def_edit"));
          EXPECT_FALSE(edit.titleLabel()->textIsCut()) << edit.titleLabel()->text();
          // The button stays clear of the window's title.
          const auto title =
              line->titleLabel->convertRectTo(line->titleLabel->drawnTextRect(), line.get());
          const auto button =
              edit.titleLabel()->convertRectTo(edit.titleLabel()->drawnTextRect(), line.get());
          // Title and button text are both converted to the line's coordinates; an empty
          // intersection means they do not touch, whichever side each stands on.
          EXPECT_TRUE(title.intersection(button).isEmpty());
        }
      }
    }
    auto folder = platform::testing::fixturesFolder().parent_path() / "gallery";
    std::filesystem::create_directories(folder);
    const int bp = sectionOf(*snapshot, "bp");
    // The loop ended with the weight section at the top; the picture is to show the blood-pressure
    // lines, so the table goes back to them.
    snapshot->tableViewSnapshot->scrollToRow(platform::ui::IndexPath(bp, 0),
                                             platform::ui::TableViewScrollPosition::top, false);
    app().settle();
    EXPECT_TRUE(platform::ui::snapshot(
        *app().window(), folder / (std::string("DailySnapshotLines-") + language + ".png")));
  }
  // Puts English back after the loop, since the language manager is shared beyond this test.
  vantaline::RegionSettingsManager::shared().setAppLanguage("en-US");
}

// The steps line of the activity section reads from its side in both directions: the steps
// picture stands before the steps walked, at the left in English and at the right in Arabic.
TEST_F(SnapshotViewTest, TheStepsLineKeepsItsPictureBeforeItsTextInBothDirections) {
  // The activity section needs the watch paired, and a goal above the steps walked so that the
  // progress row with its picture is shown.
  pair(kPairedWatch336);
  setNow(today(14));
  vantaline::Activity day;
  day.setStartDate(vantaline::milliseconds(today(0)));
  day.setTimeZone("0");
  day.setSteps(
      vantaline::testing::activityMeasure<vantaline::ActivitySteps>(day.startDate(), 4321));
  store(day);
  vantaline::UserGoals goals;
  goals.setEmailAddress(kEmail);
  // 8000 lies above the 4321 steps; with the goal reached the row would be a message and the cast
  // to ActivityDetailCell below would fail.
  goals.setSteps(8000);
  store(goals);
  for (const bool arabic : {false, true}) {
    SCOPED_TRACE(arabic ? "Arabic" : "English");
    speakArabic(arabic);
    auto snapshot = showDashboard();
    ASSERT_TRUE(snapshot);
    reload(*snapshot);
    const int section = sectionOf(*snapshot, "activity");
    ASSERT_GE(section, 0) << keysOf(*snapshot);
    snapshot->tableViewSnapshot->scrollToRow(platform::ui::IndexPath(section, 0),
                                             platform::ui::TableViewScrollPosition::top, false);
    app().settle();
    auto cell = std::dynamic_pointer_cast<vantaline::SnapshotSectionTitleCell>(
        snapshot->tableViewSnapshot->cellForRow(platform::ui::IndexPath(section, 0)));
    ASSERT_TRUE(cell);
    auto row = std::dynamic_pointer_cast<vantaline::ActivityDetailCell>(
        cell->cellTableView->cellForRow(platform::ui::IndexPath(0, 0)));
    ASSERT_TRUE(row);
    row->layoutIfNeeded();
    // The first five characters are the number with its separator; the words after it depend on
    // the language. The same digits are expected in Arabic.
    EXPECT_EQ(row->stepsWalkedLabel->text().substr(0, 5), "4,321");
    const auto picture =
        row->stepsImageView->convertRectTo(row->stepsImageView->bounds(), row.get());
    // The drawn text is used because the label's frame can reach past the text, which would
    // falsify the gap measured below.
    const auto text =
        row->stepsWalkedLabel->convertRectTo(row->stepsWalkedLabel->drawnTextRect(), row.get());
    EXPECT_GE(picture.minX(), 0);
    EXPECT_LE(picture.maxX(), row->bounds().width());
    if (arabic) {
      EXPECT_GE(picture.minX(), text.maxX());
      // Order alone would also pass with the picture at the far edge, so the gap is limited to 16
      // points.
      EXPECT_LE(picture.minX() - text.maxX(), 16) << "the picture stands next to its text";
    } else {
      EXPECT_LE(picture.maxX(), text.minX());
      EXPECT_LE(text.minX() - picture.maxX(), 16) << "the picture stands next to its text";
    }
    auto folder = platform::testing::fixturesFolder().parent_path() / "gallery";
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(platform::ui::snapshot(
        *app().window(),
        folder / (std::string("DailySnapshotSteps") + (arabic ? "-ar" : "") + ".png")));
  }
}

// A section's heading reads from its side in both directions: the vital's picture at the
// leading edge of the card (the left in English, the right in Arabic), its title right after it.
TEST_F(SnapshotViewTest, SectionHeadingsStartAtTheReadingSide) {
  pair(kPairedMonitor);
  setNow(today(14));
  for (const bool arabic : {false, true}) {
    SCOPED_TRACE(arabic ? "Arabic" : "English");
    speakArabic(arabic);
    auto snapshot = showDashboard();
    ASSERT_TRUE(snapshot);
    reload(*snapshot);
    // Three sections with different content, since the heading comes from the one cell class they
    // share.
    for (const char* key : {"bp", "medication", "weight"}) {
      SCOPED_TRACE(key);
      const int section = sectionOf(*snapshot, key);
      ASSERT_GE(section, 0) << keysOf(*snapshot);
      snapshot->tableViewSnapshot->scrollToRow(platform::ui::IndexPath(section, 0),
                                               platform::ui::TableViewScrollPosition::top, false);
      app().settle();
      auto cell = std::dynamic_pointer_cast<vantaline::SnapshotSectionTitleCell>(
          snapshot->tableViewSnapshot->cellForRow(platform::ui::IndexPath(section, 0)));
      ASSERT_TRUE(cell);
      cell->layoutIfNeeded();
      // The measurements below are all made in the card's coordinates, so its edges are simply 0
      // and its width.
      auto& card = *cell->cellMainView;
      const auto picture = cell->imageBackView->convertRectTo(cell->imageBackView->bounds(), &card);
      const auto title = cell->titleLabel->convertRectTo(cell->titleLabel->drawnTextRect(), &card);
      // The strip behind the title has to begin exactly where the picture ends; a gap or an
      // overlap would show on the card.
      const auto strip = cell->titleBackView->convertRectTo(cell->titleBackView->bounds(), &card);
      EXPECT_FALSE(cell->titleLabel->textIsCut());
      if (arabic) {
        // In Arabic the picture ends at the card's right edge, and title and strip follow to its
        // left.
        EXPECT_NEAR(picture.maxX(), card.bounds().width(), 0.5);
        EXPECT_LE(title.maxX(), picture.minX());
        EXPECT_LE(picture.minX() - title.maxX(), 24) << "the title stands next to the picture";
        EXPECT_NEAR(strip.maxX(), picture.minX(), 0.5);
      } else {
        // In English it is the mirror image: the picture starts at 0, and title and strip follow
        // to its right.
        EXPECT_NEAR(picture.minX(), 0, 0.5);
        EXPECT_GE(title.minX(), picture.maxX());
        EXPECT_LE(title.minX() - picture.maxX(), 24) << "the title stands next to the picture";
        EXPECT_NEAR(strip.minX(), picture.maxX(), 0.5);
      }
    }
    auto folder = platform::testing::fixturesFolder().parent_path() / "gallery";
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(platform::ui::snapshot(
        *app().window(),
        folder / (std::string("DailySnapshotHeadings") + (arabic ? "-ar" : "") + ".png")));
  }
}

// The two-part rows of the body-composition and medication sections read from their side in
// both directions: the name (or the intake's time) at the leading side, the figure (or the
// intake's status) at the trailing side, each whole on the row.
TEST_F(SnapshotViewTest, BodyCompositionAndIntakeRowsReadFromTheirSide) {
  // The test needs the musclefat section, which is looked up further down and must be in the list
  // with this device paired.
  pair("Nodarvix_00010110S1");
  setNow(today(14));
  vantaline::Weight weight;
  const int64_t ms = vantaline::milliseconds(today(8));
  weight.setStartDate(ms);
  weight.setTimeZone("0");
  weight.setMeasurementLocalDate(ms);
  weight.setMeasurement(72.4);
  weight.setBmi(23.1);
  // These three values make up the three rows expected in the body-composition section.
  weight.setBodyFatPercentage(22.5);
  weight.setSkeletalMusclePercentage(35.1);
  weight.setVisceralFatLevel(7);
  store(weight);
  for (const bool arabic : {false, true}) {
    SCOPED_TRACE(arabic ? "Arabic" : "English");
    speakArabic(arabic);
    auto snapshot = showDashboard();
    ASSERT_TRUE(snapshot);
    reload(*snapshot);
    // Builds one intake of the same medicine each time, so that the two intakes differ in status
    // alone.
    auto intake = [](const char* status) {
      return platform::Dictionary{{"medicineName", Value("Amlodipine")}, {"status", Value(status)}};
    };
    // Filled after reload(), since a reload loads the medications itself. The grouping then has to
    // run before the table asks for rows.
    snapshot->viewModel.medicationList = {intake("consumed"), intake("unconsumed")};
    snapshot->viewModel.groupMedications();
    // Just the table is rebuilt here; a call of reloadView would load the medications again
    // instead of showing these two.
    snapshot->tableViewSnapshot->reloadData();
    app().settle();
    // The leading label's text stands before the trailing one's in the reading direction, and
    // both lie whole on the row.
    auto expectOrder = [&](platform::ui::TableViewCell& row, platform::ui::Label& leading,
                           platform::ui::Label& trailing) {
      // Layout has to come first, because both the drawn rectangles and the cut check depend on
      // the final frames.
      row.layoutIfNeeded();
      const auto first = leading.convertRectTo(leading.drawnTextRect(), &row);
      const auto second = trailing.convertRectTo(trailing.drawnTextRect(), &row);
      EXPECT_FALSE(leading.textIsCut()) << leading.text();
      EXPECT_FALSE(trailing.textIsCut()) << trailing.text();
      // Both texts are held against the row's edges as well: two texts in the right order could
      // still run off the row.
      for (const auto& at : {first, second}) {
        EXPECT_GE(at.minX(), 0);
        EXPECT_LE(at.maxX(), row.bounds().width());
      }
      if (arabic)
        EXPECT_LT(second.maxX(), first.minX()) << leading.text() << " | " << trailing.text();
      else
        EXPECT_GT(second.minX(), first.maxX()) << leading.text() << " | " << trailing.text();
    };
    // Returns a section's inner table, or null when the section or its cell is missing, which the
    // caller's assertion reports.
    auto innerOf = [&](const std::string& key) -> std::shared_ptr<platform::ui::TableView> {
      const int section = sectionOf(*snapshot, key);
      if (section < 0)
        return nullptr;
      snapshot->tableViewSnapshot->scrollToRow(platform::ui::IndexPath(section, 0),
                                               platform::ui::TableViewScrollPosition::top, false);
      app().settle();
      auto cell = std::dynamic_pointer_cast<vantaline::SnapshotSectionTitleCell>(
          snapshot->tableViewSnapshot->cellForRow(platform::ui::IndexPath(section, 0)));
      return cell ? cell->cellTableView : nullptr;
    };
    auto muscleFat = innerOf("musclefat");
    ASSERT_TRUE(muscleFat) << keysOf(*snapshot);
    ASSERT_EQ(muscleFat->numberOfRowsInSection(0), 3);
    for (int at = 0; at < 3; ++at) {
      SCOPED_TRACE("body composition row " + std::to_string(at));
      auto row = std::dynamic_pointer_cast<vantaline::MuscleAndFatDetailCell>(
          muscleFat->cellForRow(platform::ui::IndexPath(0, at)));
      ASSERT_TRUE(row);
      expectOrder(*row, *row->muscleFatTitleLabel, *row->muscleFatPercentageLabel);
    }
    auto medication = innerOf("medication");
    ASSERT_TRUE(medication) << keysOf(*snapshot);
    // Two intakes of one medicine still give two rows.
    ASSERT_EQ(medication->numberOfRowsInSection(0), 2);
    for (int at = 0; at < 2; ++at) {
      SCOPED_TRACE("intake row " + std::to_string(at));
      auto row = std::dynamic_pointer_cast<vantaline::MedicationDetailCell>(
          medication->cellForRow(platform::ui::IndexPath(0, at)));
      ASSERT_TRUE(row);
      expectOrder(*row, *row->medicationTimeLabel, *row->medicationStatusLabel);
    }
    auto folder = platform::testing::fixturesFolder().parent_path() / "gallery";
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(platform::ui::snapshot(
        *app().window(),
        folder / (std::string("DailySnapshotIntakes") + (arabic ? "-ar" : "") + ".png")));
  }
}

// The cardiogram section shows today's newest cardiogram at every reload of the open dashboard:
// one taken since the last reload, and on the next day that day's first, not the one its row
// showed when it was first made.
TEST_F(SnapshotViewTest, TheCardiogramSectionFollowsTodaysNewestCardiogram) {
  // Builds the cardiogram from nested dictionaries, through the same fromDictionary entry for each
  // one. The measurement lasts 30000 ms, and the rate is passed as text, so the label can be
  // compared with the same string.
  auto storeCardiogram = [](const std::string& id, platform::Date at, const std::string& hr) {
    const int64_t ms = vantaline::milliseconds(at);
    platform::Dictionary measurement{{"startTime", Value(ms)},
                                     {"endTime", Value(ms + 30000)},
                                     {"timeZone", Value("0")},
                                     {"measurementId", Value(id)}};
    platform::Dictionary analysis{{"afib", Value("false")},
                                  {"hr", Value(hr)},
                                  {"hrv", Value("41.5")},
                                  {"respirationRate", Value("14")}};
    auto cardiogram = vantaline::Cardiogram::fromDictionary(platform::Dictionary{
        {"measurement", Value(measurement)}, {"afibAnalysis", Value(analysis)}});
    store(cardiogram);
  };
  // The clock stands after the first cardiogram at 08:00, and later moves past each new one before
  // it is expected.
  setNow(today(9));
  storeCardiogram("morning", today(8), "90");
  auto snapshot = showDashboard();
  ASSERT_TRUE(snapshot);
  // Reloads and reads the rate the row shows. On failure it returns a sentence instead of a
  // number, so the comparison's message names the step that went wrong.
  auto shownRate = [&]() -> std::string {
    reload(*snapshot);
    const int section = sectionOf(*snapshot, "cardiogram");
    if (section < 0)
      return "no section: " + keysOf(*snapshot);
    snapshot->tableViewSnapshot->scrollToRow(platform::ui::IndexPath(section, 0),
                                             platform::ui::TableViewScrollPosition::top, false);
    // The row is read after the scroll has settled, so it is the one on screen.
    app().settle();
    auto cell = std::dynamic_pointer_cast<vantaline::SnapshotSectionTitleCell>(
        snapshot->tableViewSnapshot->cellForRow(platform::ui::IndexPath(section, 0)));
    if (!cell)
      return "no cell";
    auto row = std::dynamic_pointer_cast<vantaline::OverviewCardiogramCollectionCell>(
        cell->cellTableView->cellForRow(platform::ui::IndexPath(0, 0)));
    return row ? row->heartRateValueLabel->text() : "no cardiogram row";
  };
  EXPECT_EQ(shownRate(), "90");
  setNow(today(15));
  // 14.5 is 14:30, later than the morning's 08:00 on the same day, so the rate must change from 90
  // to 70.
  storeCardiogram("afternoon", today(14.5), "70");
  EXPECT_EQ(shownRate(), "70") << "the afternoon's cardiogram";
  // Moves to 09:00 of the next day. From here on today(8) is that day's 08:00, and yesterday's two
  // cardiograms no longer count as today's.
  setNow(today(24 + 9));
  storeCardiogram("next morning", today(8), "64");
  EXPECT_EQ(shownRate(), "64") << "the next day's first cardiogram";
}

// A goals record without a step goal (the user set only a sleep or weight goal) is no step goal
// reached: today's steps show with the invitation to set one, whatever their number.
TEST_F(SnapshotViewTest, GoalsWithoutAStepGoalNeverShowTheStepGoalReached) {
  struct Case {
    const char* what;
    // Tells a missing record from a record whose step goal is 0; both must lead to the same
    // invitation.
    bool record;
    int64_t steps;  // the record's step goal
    bool reached;
  };
  // 6000 steps are at least 0, so a plain comparison of steps with goal would call the second case
  // reached. The two cases with a real goal show that the message still appears when it should.
  const Case cases[] = {
      {"no goals record", false, 0, false},
      {"only a sleep goal", true, 0, false},
      {"a goal below today's steps", true, 5000, true},
      {"a goal above today's steps", true, 8000, false},
  };
  pair(kPairedWatch336);
  setNow(today(18));
  vantaline::Activity day;
  day.setStartDate(vantaline::milliseconds(today(0)));
  day.setTimeZone("0");
  day.setSteps(
      vantaline::testing::activityMeasure<vantaline::ActivitySteps>(day.startDate(), 6000));
  store(day);
  auto snapshot = showDashboard();
  ASSERT_TRUE(snapshot);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears the record of the case before, so that the first case truly has none and the others
    // have exactly one.
    clearRecords<vantaline::UserGoals>();
    if (c.record) {
      vantaline::UserGoals goals;
      goals.setEmailAddress(kEmail);
      goals.setSteps(c.steps);
      // Gives the record some content besides steps, which makes the second case a record with
      // only a sleep goal.
      goals.setSleepGoal(480);
      store(goals);
    }
    reload(*snapshot);
    const int activity = sectionOf(*snapshot, "activity");
    ASSERT_GE(activity, 0) << keysOf(*snapshot);
    // An unset goal takes the tall progress row of 145, like a goal not yet reached.
    EXPECT_DOUBLE_EQ(snapshot->sectionHeight(activity), c.reached ? 90 : 145);
    auto cell = std::dynamic_pointer_cast<vantaline::SnapshotSectionTitleCell>(
        snapshot->tableViewSnapshot->cellForRow(platform::ui::IndexPath(activity, 0)));
    ASSERT_TRUE(cell);
    auto row = cell->cellTableView->cellForRow(platform::ui::IndexPath(0, 0));
    if (c.reached) {
      auto message = std::dynamic_pointer_cast<vantaline::SnapshotDisableCell>(row);
      ASSERT_TRUE(message);
      EXPECT_EQ(message->titleLabel->text(),
                vantaline::localized("activity_snapshot_goal_complete"));
      // The message row has no step labels, so the checks below do not apply to it.
      continue;
    }
    auto steps = std::dynamic_pointer_cast<vantaline::ActivityDetailCell>(row);
    ASSERT_TRUE(steps) << "today's steps show";
    EXPECT_EQ(steps->stepsWalkedLabel->text().substr(0, 5), "6,000");
    // With a goal of 8000 the label gives 8000 - 6000 = 2000 steps to go; without a step goal it
    // invites the user to set one.
    EXPECT_EQ(steps->stepsAwayLabel->text(),
              c.steps > 0 ? vantaline::countText(c.steps - 6000) + " " +
                                vantaline::localized("activity_snapshot_steps_away")
                          : vantaline::localized("dashboard_goal_label"));
  }
}

// The health-store mark of a weight line follows that line's reading of today: a line without a
// reading today shows none, also when the day before it showed a weight read from the health
// store and the dashboard stayed open over midnight.
TEST_F(SnapshotViewTest, AWeightLineWithoutAReadingTodayShowsNoHealthStoreMark) {
  // Like storeWeight, but with the origin that decides the mark.
  auto storeWeightFrom = [](platform::Date at, double kilograms, const char* origin) {
    vantaline::Weight weight;
    const int64_t ms = vantaline::milliseconds(at);
    weight.setStartDate(ms);
    weight.setTimeZone("0");
    weight.setMeasurementLocalDate(ms);
    weight.setMeasurement(kilograms);
    weight.setBmi(23.1);
    weight.setAppData(origin);
    store(weight);
  };
  pair(kPairedMonitor);
  setNow(today(20));
  // One weight before midday and one after, so both lines start with a mark that a later reload
  // has to take away.
  storeWeightFrom(today(8), 72.4, "AH");
  storeWeightFrom(today(18), 72.9, "AH");
  auto snapshot = showDashboard();
  ASSERT_TRUE(snapshot);
  // The marks of the lines as shown: morning, evening.
  auto marks = [&]() -> std::vector<bool> {
    // Each call reloads the same open dashboard, so the rows are reused and a mark that is not
    // reset would still be visible.
    reload(*snapshot);
    const int section = sectionOf(*snapshot, "weight");
    if (section < 0)
      return {};
    snapshot->tableViewSnapshot->scrollToRow(platform::ui::IndexPath(section, 0),
                                             platform::ui::TableViewScrollPosition::top, false);
    app().settle();
    auto cell = std::dynamic_pointer_cast<vantaline::SnapshotSectionTitleCell>(
        snapshot->tableViewSnapshot->cellForRow(platform::ui::IndexPath(section, 0)));
    // An empty result never equals the two expected marks, so a missing section or line fails at
    // the caller's comparison.
    if (!cell || cell->cellTableView->numberOfRowsInSection(0) != 2)
      return {};
    std::vector<bool> shown;
    for (int row = 0; row < 2; ++row) {
      auto line = std::dynamic_pointer_cast<vantaline::BloodPressureDetailCell>(
          cell->cellTableView->cellForRow(platform::ui::IndexPath(0, row)));
      if (!line)
        return {};
      // Recorded as shown or not, morning first, because inner row 0 is the morning line.
      shown.push_back(!line->appleHealthDataView->isHidden());
      // The mark is the health store's own picture, as on the dashboard's cards.
      const auto picture =
          std::dynamic_pointer_cast<platform::ui::ImageView>(line->appleHealthDataView);
      EXPECT_TRUE(picture && picture->image()) << "the mark is a picture";
    }
    return shown;
  };
  EXPECT_EQ(marks(), (std::vector<bool>{true, true})) << "both weights from the health store";
  // The next evening: one weight of this phone's scale, none in the morning.
  setNow(today(24 + 20));
  storeWeightFrom(today(18), 73.1, "");
  // The morning line has no reading and the evening's does not come from the health store, so both
  // marks from the day before must be gone.
  EXPECT_EQ(marks(), (std::vector<bool>{false, false}));
  // The day after, a morning weight from the health store only.
  setNow(today(24 + 10));
  storeWeightFrom(today(8), 73.0, "AH");
  // Now the morning's mark comes back while the evening line, without a reading, stays unmarked.
  EXPECT_EQ(marks(), (std::vector<bool>{true, false}));
}

TEST_F(SnapshotViewTest, TapsOpenTheTileTheSettingsOrTheMedicationTab) {
  pair(kPairedMonitor);
  pair(kPairedWatch336);
  // Analytics is configured and opted into before the taps, since the test reads the recorded
  // event names.
  vantaline::WQAnalytics::configure();
  optIn();
  // The switched-off weight section must stay in the list, greyed, or there would be nothing to
  // tap.
  greyedRegion();
  saveSwitches({{"weight", false}});
  auto snapshot = showDashboard();
  ASSERT_TRUE(snapshot);
  reload(*snapshot);
  // Started after showDashboard, which posts tile 99 itself; an earlier observer would have
  // recorded that one too.
  observeTiles();
  // Calls the table's selection handler directly with the section's index. The assertion inside
  // leaves just this lambda.
  auto tap = [&](const std::string& key) {
    const int section = sectionOf(*snapshot, key);
    ASSERT_GE(section, 0) << key;
    snapshot->didSelectRowAt(*snapshot->tableViewSnapshot, platform::ui::IndexPath(section, 0));
    app().settle();
  };
  // Gives an empty string while nothing is recorded, so back() is not called on an empty list.
  auto lastEvent = [&] { return eventNames().empty() ? std::string() : eventNames().back(); };
  tap("bp");
  // Exactly one tile, 101, was selected by the tap.
  EXPECT_EQ(tiles_, std::vector<int64_t>{101});
  EXPECT_EQ(lastEvent(), "DAILY_OVERVIEW_BP_ACTION");
  // A switched-off vital: its action, then the settings through the dashboard's panel.
  tap("weight");
  // Still one entry: a switched-off section opens the settings and selects no tile.
  EXPECT_EQ(tiles_.size(), 1u);
  EXPECT_EQ(lastEvent(), "DAILY_OVERVIEW_WEIGHT_ACTION");
  EXPECT_TRUE(platform::UserDefaults::standard()->boolForKey("canMoveToAppSettings"));
  // Medication on the dashboard (a base screen): the today page is asked for.
  tap("medication");
  EXPECT_EQ(lastEvent(), "DAILY_OVERVIEW_MEDICATION_ACTION");
  EXPECT_TRUE(platform::UserDefaults::standard()->boolForKey("showMedicationTodayTab"));
  // The medication tap selects no tile either; it leaves a flag for the medication tab.
  EXPECT_EQ(tiles_.size(), 1u);
}

// Calls the action directly while a plain controller is on screen. The event is recorded in any
// case, while the request for the today page depends on the screen in front.
TEST_F(SnapshotViewTest, MedicationOnAnotherScreenOnlyRecordsTheAction) {
  vantaline::WQAnalytics::configure();
  optIn();
  app().show(std::make_shared<platform::ui::ViewController>());
  app().settle();
  // The model matters for the ekg section alone, so an empty one will do here.
  vantaline::EKGViewModel none;
  vantaline::performSnapshotSectionAction("medication", true, none, nullptr);
  EXPECT_EQ(eventNames().back(), "DAILY_OVERVIEW_MEDICATION_ACTION");
  // Asks for the stored object and not its boolean: boolForKey would give false both for a stored
  // false and for no value, while this shows that nothing was written.
  EXPECT_FALSE(platform::UserDefaults::standard()->objectForKey("showMedicationTodayTab").isBool());
}

// The tile depends on the device of today's newest recording: the combined monitor's leads to 102,
// another recorder's to 103, and so does having none.
TEST_F(SnapshotViewTest, AnECGTapOpensTheCombinedMonitorsTileOnlyForItsRecording) {
  setNow(today(12));
  auto record = [](const std::string& deviceType) {
    vantaline::EKGRecord ekg;
    // The device type makes the identifier differ from case to case.
    ekg.setUuid("ekg-" + deviceType);
    const int64_t at = vantaline::milliseconds(today(9));
    ekg.setMeasurementDate(at);
    ekg.setMeasurementLocalDate(at);
    vantaline::EKGDevice device;
    device.setDeviceType(deviceType);
    ekg.setDevice(device);
    return ekg;
  };
  struct Case {
    const char* name;
    std::optional<std::string> deviceType;
    int64_t tile;
  };
  for (const Case& c : {Case{"combined monitor", "KVQDeviceTypeTessaroOne", 102},
                        Case{"another recorder", "KVQDeviceTypeKorvane", 103},
                        Case{"no recording today", std::nullopt, 103}}) {
    SCOPED_TRACE(c.name);
    clearRecords<vantaline::EKGRecord>();
    if (c.deviceType) {
      auto ekg = record(*c.deviceType);
      store(ekg);
    }
    vantaline::EKGViewModel model;
    // Loaded after the record is stored, because the action reads the recording from the model and
    // not from the database.
    model.loadLatestEKGReadingForCurrentDate();
    // Confirms the starting point, so that a wrong tile cannot be put down to a recording that was
    // not found.
    EXPECT_EQ(model.latestEKGReadingForCurrentDate.has_value(), c.deviceType.has_value());
    observeTiles();
    vantaline::performSnapshotSectionAction("ekg", true, model, nullptr);
    EXPECT_EQ(tiles_, std::vector<int64_t>{c.tile});
    // Removed within the loop because the next pass registers a new observer; with both alive each
    // tile would be recorded twice.
    platform::NotificationCenter::defaultCenter().removeObserver(tileObserver_);
  }
}

TEST_F(SnapshotViewTest, TheMedicationReloadFindsItsSectionWhenTheLoadCompletes) {
  auto snapshot = showDashboard();
  ASSERT_TRUE(snapshot);
  reload(*snapshot);
  ASSERT_GE(sectionOf(*snapshot, "medication"), 0);
  // Deliberately not settled: the load's completion is still queued, and the checks below look at
  // the time in between.
  snapshot->reloadViewMedication();
  // The loading indicator of the dashboard is up until the queued completion ran.
  EXPECT_TRUE(platform::ui::ActivityIndicatorOverlay::overlayOn(dashboard_->view()));
  // A rebuild in between that drops the section: the completion finds none and reloads nothing.
  snapshot->viewModel.dailyOverviewList.clear();
  // Brings the table in line with the emptied list before the completion runs.
  snapshot->tableViewSnapshot->reloadData();
  // Runs the queued completion. It must look its section up now, since the number it had at the
  // start no longer exists.
  app().settle();
  EXPECT_FALSE(platform::ui::ActivityIndicatorOverlay::overlayOn(dashboard_->view()));
  EXPECT_EQ(snapshot->tableViewSnapshot->numberOfSections(), 0);
  // Without a medication section nothing happens at all.
  snapshot->reloadViewMedication();
  // Checked without settling: had the call started a load, the indicator would already be up.
  EXPECT_FALSE(platform::ui::ActivityIndicatorOverlay::overlayOn(dashboard_->view()));
}

// The morning and evening lines of the blood-pressure and weight sections in each language the
// app ships, on a phone and on the smallest one: the whole line is drawn, down to the diastolic
// value and the body-mass index, however long the language's words for them, and so are the lines'
// titles and the morning line's Edit. The German and Arabic snapshots are drawn to
// build/app/gallery/DailySnapshot-de-DE.png and DailySnapshot-ar.png.
TEST_F(SnapshotViewTest, EveryLanguageShowsTheWholeAverageAndWeightLines) {
  pair(kPairedMonitor);
  setNow(today(20));
  // Three-digit values for both numbers, and weights with two decimals, make the lines about as
  // long as they get.
  storeBloodPressure(today(8), 186, 112);
  storeBloodPressure(today(19), 178, 108);
  storeWeight(today(7.5), 172.35, 43.46);
  storeWeight(today(18), 171.85, 43.34);
  // The first reading's onboarding would lie over the dashboard.
  platform::UserDefaults::standard()->setBool(true, "visitedBPMesurmentOnboardingFlow");
  // The small phone repeats German, where long words meet the narrowest line.
  for (const auto& [language, device] : std::vector<std::pair<std::string, std::string>>{
           {"en-US", "phone"}, {"de-DE", "phone"}, {"ar", "phone"}, {"de-DE", "phone-small"}}) {
    SCOPED_TRACE(language + " on " + device);
    const bool arabic = language == "ar";
    // Applied before the dashboard is made, so the whole view is laid out for this screen;
    // TearDown puts the usual phone back.
    platform::ui::Screen::main().apply(*platform::ui::DeviceProfile::named(device));
    speakArabic(arabic);
    // For Arabic speakArabic has already chosen the language; the others need their exact code
    // after it.
    if (!arabic)
      vantaline::RegionSettingsManager::shared().setAppLanguage(language);
    auto snapshot = showDashboard();
    ASSERT_TRUE(snapshot);
    // Past the debouncer's 300 ms, so the dashboard's own reload has filled the table.
    app().advance(0.35);
    // Makes the table 2000 points tall, so the sections lie inside it together and their cells can
    // be read without scrolling. The width stays the screen's, since that decides whether a line
    // is cut.
    snapshot->tableViewSnapshot->setFrame(
        platform::ui::Rect(0, 0, platform::ui::Screen::main().bounds().width(), 2000));
    app().settle();
    for (const auto& [key, values] : std::vector<std::pair<std::string, std::vector<std::string>>>{
             {"bp", {"112", "108"}}, {"weight", {"43.46", "43.34"}}}) {
      const int section = sectionOf(*snapshot, key);
      ASSERT_GE(section, 0) << key;
      auto title = std::dynamic_pointer_cast<vantaline::SnapshotSectionTitleCell>(
          snapshot->tableViewSnapshot->cellForRow(platform::ui::IndexPath(section, 0)));
      ASSERT_TRUE(title) << key;
      for (int row = 0; row < 2; ++row) {
        auto line = std::dynamic_pointer_cast<vantaline::BloodPressureDetailCell>(
            title->cellTableView->cellForRow(platform::ui::IndexPath(0, row)));
        ASSERT_TRUE(line) << key << " row " << row;
        const auto& reading = *line->readingLabel;
        // The diastolic value and the BMI stand last in their lines and would be the first to be
        // lost.
        EXPECT_NE(reading.text().find(values[static_cast<size_t>(row)]), std::string::npos)
            << key << " row " << row << " reads " << reading.text();
        EXPECT_FALSE(reading.textIsCut())
            << key << " row " << row << " is cut off: " << reading.text();
        EXPECT_FALSE(line->titleLabel->textIsCut()) << line->titleLabel->text();
        // The morning blood-pressure line's Edit reads whole ("Bearbeiten" in German).
        if (key == "bp" && row == 0) {
          // Inspected on the morning blood-pressure line, the one line this test requires to have
          // the button.
          const auto& edit = line->morningEveningEditButton;
          ASSERT_TRUE(edit && !edit->isHidden());
          EXPECT_FALSE(edit->titleLabel()->textIsCut()) << edit->currentTitle();
        }
      }
    }
    // The small phone is left out because its picture would have the same name as the German one
    // from the ordinary phone and overwrite it.
    if (language != "en-US" && device == "phone") {
      // Gives the table its normal frame back, so the picture shows the snapshot as a user sees it
      // and not the 2000-point table.
      snapshot->tableViewSnapshot->setFrame(snapshot->bounds());
      app().settle();
      auto folder = platform::testing::fixturesFolder().parent_path() / "gallery";
      std::filesystem::create_directories(folder);
      EXPECT_TRUE(
          platform::ui::snapshot(*app().window(), folder / ("DailySnapshot-" + language + ".png")));
    }
  }
}

}  // namespace
}  // namespace apptest::snapshotviewtest
