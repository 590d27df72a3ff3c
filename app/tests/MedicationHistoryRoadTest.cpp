// The medication history through the whole app as `vantaline` starts it: the composition root,
// the app delegate and its window, the web-service stand-in on loopback, the simulated radio and
// the virtual clock; no app service is installed here. A signed-in cloud user with a medication
// three times a day; the intakes of the month lie at the stand-in only: opening the history
// downloads them and colours the calendar, a month step downloads once more, a day opens its
// intake screen, a skip posts and the day reloads from the answer, a refusal is told, and the
// bar button asks for the report. Screens are drawn to build/app/gallery/MedicationHistory-*.png.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/Milliseconds.h"
#include "data/DataManager.h"
#include "data/UserProfile.h"
#include "medication/DayMedicationViewController.h"
#include "medication/MedicationReading.h"
#include "medication/MedicationViewController.h"
#include "medication/UserMedication.h"
#include "medication/history/DayMedicationHistoryTableViewCell.h"
#include "medication/history/MedicationHistoryCalendarView.h"
#include "medication/history/MedicationHistoryCells.h"
#include "medication/history/MyMedicationHistory.h"
#include "medication/report/MedicationReportViewController.h"
#include "platform/db/Database.h"
#include "platform/dispatch/Clock.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/dispatch/VirtualClock.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/TimeZone.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/testing/Fixtures.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/ScreenAudit.h"
#include "platform/ui/Snapshot.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TableView.h"
#include "region/RegionSettingsManager.h"
#include "shell/CompositionRoot.h"
#include "sim/radio/SimulatedRadio.h"
#include "tabs/DashboardTabBarRoot.h"
#include "tabs/DashboardTabBarViewController.h"
#include "tests/AppTestSupport.h"
#include "tests/LanguageTestSupport.h"
#include "tests/PairingRoadSupport.h"
#include "tests/WeekdayColumnsTestSupport.h"
#include "ui/ColorHelpers.h"
#include "ui/CustomAlertView.h"
#include "ui/CustomSegmentedControl.h"
#include "ui/Localization.h"
#include "ui/ThemedButtons.h"

namespace apptest {
namespace medicationhistoryroad {

namespace fs = std::filesystem;
using platform::Calendar;
using platform::Dictionary;
using platform::Value;
using vantaline::localized;

constexpr const char* kEmail = "medication.history.road@example.org";
constexpr const char* kTrackPath = "/v2/sync/new-medication-track";
constexpr const char* kMedicineID = "MED_0012";

class MedicationHistoryRoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    harness_.emplace("phone");
    platform::Locale::setPreferredLanguages(std::vector<std::string>{"en-US"});
    // Wednesday 18 March 2026, ten in the morning: the month has past days on both sides.
    const Calendar calendar = Calendar::current();
    const platform::Date noon(1'773'835'200.0);
    platform::Clock::source().asVirtualClock()->setWallTime(
        calendar.dateBySettingHour(10, 0, 0, calendar.startOfDay(noon)).value_or(noon));
    standIn_ = startStandIn();
    radio_ = sim::SimulatedRadio::create();
    radio_->install();
  }
  void TearDown() override {
    platform::ui::MessagePresenter::shared().hideAll();
    platform::RunLoop::main().runUntil([] { return false; }, std::chrono::seconds(200));
    platform::ui::Application::shared().setDelegate(nullptr);
    standIn_.reset();
    harness_.reset();
  }
  platform::ui::AppHarness& app() { return *harness_; }

  static platform::Date day(int ofMarch, int hour = 0) {
    const Calendar calendar = Calendar::current();
    const platform::Date today = calendar.startOfDay(platform::Clock::now());
    const platform::Date start =
        *calendar.dateByAdding(Calendar::Component::day, ofMarch - 18, today);
    return hour == 0 ? start : *calendar.dateBySettingHour(hour, 0, 0, start);
  }
  // Three times a day at 8:00, 14:00 and 20:00 every weekday, from 1 February.
  static vantaline::UserMedication thriceDaily() {
    vantaline::UserMedication medication;
    medication.setMedicineID(kMedicineID);
    medication.setStartDate(vantaline::milliseconds(day(-27)));
    medication.setId(std::string(kMedicineID) + "_" + std::to_string(medication.startDate()));
    medication.setMedicineName("Atorvastatin");
    medication.setDosage("20 mg");
    medication.setFrequencyDay(3);
    medication.setEndDate(vantaline::milliseconds(day(30 + 31)));  // still current: 30 April
    std::vector<vantaline::ReminderDay> days;
    for (const char* weekday :
         {"sunday", "monday", "tuesday", "wednesday", "thursday", "friday", "saturday"})
      days.emplace_back(std::nullopt, weekday, true, vantaline::ReminderSkipState::none);
    medication.setReminderDays(days);
    medication.setReminderTime({vantaline::ReminderTime(8, 0), vantaline::ReminderTime(14, 0),
                                vantaline::ReminderTime(20, 0)});
    medication.setSyncTimestamp(vantaline::currentTimeMilliseconds());
    return medication;
  }
  static Dictionary cloudIntake(platform::Date at, int64_t dose, const char* status) {
    const int64_t ms = vantaline::milliseconds(at);
    return Dictionary{
        {"readingId", Value(thriceDaily().id() + "_" + std::to_string(ms))},
        {"medicineId", Value(thriceDaily().id())},
        {"consumedTime", Value(ms)},
        {"originalConsumedTime", Value(ms)},
        {"createdDate", Value(ms)},
        {"freqIndex", Value(dose)},
        {"timeZone", Value(std::to_string(platform::TimeZone::current().secondsFromGMT(at)))},
        {"status", Value(status)}};
  }

  // A signed-in cloud user of the US with the medication stored, started and settled; then the
  // month's intakes are put at the stand-in only, one per dose as the service keeps them: the
  // 17th all three taken, the 16th the first.
  void launchWithIntakesAtTheStandIn() {
    launchWith(thriceDaily());
    standIn_->storeRecords(
        kEmail, kTrackPath,
        {cloudIntake(day(17, 8), 1, "consumed"), cloudIntake(day(17, 14), 2, "consumed"),
         cloudIntake(day(17, 20), 3, "consumed"), cloudIntake(day(16, 8), 1, "consumed"),
         cloudIntake(day(16, 14), 2, "unconsumed"), cloudIntake(day(16, 20), 3, "unconsumed")});
    ASSERT_EQ(storedIntakes(), 0u) << "the intakes lie at the stand-in only";
  }
  // The signed-in cloud user with that medication stored, started and settled.
  void launchWith(vantaline::UserMedication medication) {
    signInAtStandIn(*standIn_, kEmail, "Road#Pass-12");
    markUserSignedIn(kEmail);
    markTutorialsSeen();
    platform::UserDefaults::standard()->setBool(true, "deviceSelectionSkipStatus");
    vantaline::RegionSettingsManager::shared().saveCountrySelection(std::string("US"));
    vantaline::registerApplicationClassesAndRecords();
    ASSERT_TRUE(vantaline::DataManager::shared().openDatabaseSynchronously());
    vantaline::UserProfile profile;
    profile.setEmailAddress(kEmail);
    profile.setCountry("US");
    profile.setLocale("en-US");
    profile.setCloudOpt(true);
    profile.setIsSynced(true);
    storeRecord(profile);
    storeRecord(medication);
    vantaline::launchApplication();
    settleRunLoop(app());
  }
  static size_t storedIntakes() {
    auto database = platform::db::Database::open();
    EXPECT_TRUE(database);
    if (!database)
      return 0;
    (*database)->refresh();
    return (*database)->objects<vantaline::MedicationReading>().count();
  }
  // Opens the tab (on my day, which downloads too), runs `first`, then shows the history.
  std::shared_ptr<vantaline::MedicationViewController> openHistory(
      const std::function<void()>& first = nullptr) {
    auto tabs = vantaline::dashboardTabBarRoot();
    EXPECT_TRUE(tabs);
    auto index = tabs ? tabs->tabIndex("MedicationViewController") : std::nullopt;
    EXPECT_TRUE(index);
    if (!index)
      return nullptr;
    EXPECT_TRUE(app().tap(tabs->tabItemView(*index)));
    settleRunLoop(app(), 1);
    auto screen = std::dynamic_pointer_cast<vantaline::MedicationViewController>(appTopScreen());
    EXPECT_TRUE(screen);
    if (!screen)
      return nullptr;
    if (first)
      first();
    EXPECT_TRUE(app().tap(screen->segment->buttons[2]));
    settleRunLoop(app(), 2);
    return screen;
  }
  size_t downloads() const {
    size_t count = 0;
    for (const auto& entry : standIn_->journal())
      if (entry.method == "GET" && entry.path == kTrackPath)
        ++count;
    return count;
  }
  std::vector<Dictionary> postedIntakes() const {
    std::vector<Dictionary> out;
    for (const auto& entry : standIn_->journal())
      if (entry.method == "POST" && entry.path == kTrackPath)
        if (auto body = platform::Json::parse(entry.body))
          if (const platform::Array* list = (*body)["medicationTrackList"].asArray())
            for (const Value& record : *list)
              if (const Dictionary* fields = record.asDictionary())
                out.push_back(*fields);
    return out;
  }
  // The calendar's cell of a day of March.
  static std::shared_ptr<vantaline::MedicationHistoryCalendarCollectionCell> cellOf(
      vantaline::MyMedicationHistory& history,
      int ofMarch) {
    for (const auto& cell : history.calendarView->calendarCollectionView->visibleCells())
      if (cell->gridState() && cell->gridState()->date == day(ofMarch) &&
          cell->gridState()->dateBelongsTo == platform::ui::CalendarDateOwner::thisMonth)
        return std::dynamic_pointer_cast<vantaline::MedicationHistoryCalendarCollectionCell>(cell);
    return nullptr;
  }
  static std::vector<std::shared_ptr<vantaline::DayMedicationHistoryTableViewCell>> rowsOf(
      vantaline::DayMedicationViewController& screen) {
    std::vector<std::shared_ptr<vantaline::DayMedicationHistoryTableViewCell>> out;
    for (const auto& cell : screen.dayHistoryTableView->visibleCells())
      if (auto row = std::dynamic_pointer_cast<vantaline::DayMedicationHistoryTableViewCell>(cell))
        out.push_back(row);
    return out;
  }
  // The day screen a tap on that day of the calendar opens; null when it does not open.
  std::shared_ptr<vantaline::DayMedicationViewController> openDay(
      vantaline::MedicationViewController& history,
      int ofMarch) {
    auto cell = cellOf(*history.historyView, ofMarch);
    if (!cell || !app().tap(cell))
      return nullptr;
    settleRunLoop(app(), 2);
    return std::dynamic_pointer_cast<vantaline::DayMedicationViewController>(appTopScreen());
  }
  // The pixels of the header's band, outside its title's drawn text (and 2 points around it),
  // that are not white, in a picture of `root`: what of the rows behind shows through.
  static int inkBesideTheTitle(platform::ui::View& root,
                               vantaline::MedicationHistoryHeaderView& header) {
    auto image = platform::ui::snapshotImage(root, 1);
    EXPECT_TRUE(image);
    if (!image)
      return -1;
    const auto band = header.convertRectTo(header.bounds(), &root);
    const auto& title = *header.headerLabel;
    const auto text = title.convertRectTo(title.drawnTextRect(), &root);
    int ink = 0;
    for (int y = int(band.minY()) + 1; y < int(band.maxY()) - 1; ++y)
      for (int x = int(band.minX()) + 1; x < int(band.maxX()) - 1; ++x) {
        if (x >= text.minX() - 2 && x <= text.maxX() + 2 && y >= text.minY() - 2 &&
            y <= text.maxY() + 2)
          continue;
        const auto p = image->pixel(x, y).value_or(platform::graphics::Pixel{});
        ink += p.red < 240 || p.green < 240 || p.blue < 240;
      }
    return ink;
  }
  static fs::path gallery(const std::string& name) {
    const fs::path folder = platform::testing::fixturesFolder().parent_path() / "gallery";
    fs::create_directories(folder);
    return folder / ("MedicationHistory-" + name + ".png");
  }
  static void snapshot(const std::string& name) {
    EXPECT_TRUE(platform::ui::snapshot(gallery(name)));
  }

  std::optional<platform::ui::AppHarness> harness_;
  std::unique_ptr<sim::WebServiceStandIn> standIn_;
  std::shared_ptr<sim::SimulatedRadio> radio_;
};

// Opening the history downloads the month from the stand-in: the 17th all taken is green, the
// 16th partly yellow, the 15th (nothing taken) red, today uncoloured; a month step downloads
// once, a reload on the same month not at all; the details face lists the medication.
TEST_F(MedicationHistoryRoadTest, AMonthDownloadedFromTheStandInColoursTheCalendar) {
  launchWithIntakesAtTheStandIn();
  auto screen = openHistory();
  ASSERT_TRUE(screen);
  auto& history = *screen->historyView;
  ASSERT_FALSE(history.isHidden());
  EXPECT_EQ(storedIntakes(), 6u) << "the history downloaded the intakes";
  struct Case {
    int ofMarch;
    const char* background;
  };
  for (const Case& c :
       {Case{17, "#009E6A"}, Case{16, "#DBBF1F"}, Case{15, "#BF1919"}, Case{18, nullptr}}) {
    auto cell = cellOf(history, c.ofMarch);
    ASSERT_TRUE(cell) << c.ofMarch;
    EXPECT_EQ(cell->dateLabel->backgroundColor(),
              c.background ? vantaline::colorFromHexString(c.background, 1)
                           : platform::graphics::Color::clear())
        << c.ofMarch;
  }
  EXPECT_TRUE(app().isShowingText(localized("medication_history_legend_all_taken")));
  EXPECT_TRUE(app().isShowingText(localized("medication_history_legend_none_taken")));
  // The partly-taken yellow square and its legend chip read clearly: their text at 4.5:1 or more
  // on the yellow, their edge at 3:1 or more on the white page; white stays on the green and the
  // red.
  const auto white = platform::graphics::Color::whiteColor();
  EXPECT_EQ(history.adherenceHalfPercentLabel->text(),
            localized("medication_history_legend_some_taken"));
  for (const auto& mark : {cellOf(history, 16)->dateLabel, history.adherenceHalfPercentLabel}) {
    SCOPED_TRACE(mark->text());
    const auto fill = mark->backgroundColor().value_or(white);
    EXPECT_GE(platform::ui::contrastRatio(mark->textColor(), fill), 4.5);
    EXPECT_GE(platform::ui::contrastRatio(mark->layer()->borderColor.value_or(white), white), 3);
    EXPECT_GT(mark->layer()->borderWidth, 0);
  }
  EXPECT_EQ(cellOf(history, 17)->dateLabel->textColor(), white);
  EXPECT_EQ(cellOf(history, 15)->dateLabel->textColor(), white);
  EXPECT_EQ(history.adherenceHundredPercentLabel->textColor(), white);
  EXPECT_EQ(history.adherenceZeroPercentLabel->textColor(), white);
  snapshot("Calendar");

  const size_t before = downloads();
  ASSERT_TRUE(app().tap(history.calendarView->previousMonthButton));
  settleRunLoop(app(), 2);
  EXPECT_EQ(downloads(), before + 1) << "one download per month step";
  history.refresh(false);
  settleRunLoop(app(), 2);
  EXPECT_EQ(downloads(), before + 1) << "the same month again downloads nothing";
  EXPECT_EQ(history.calendarView->monthLabel->text(), "February 2026");

  // A medication that ended in February is listed as discontinued, its dates after their captions.
  vantaline::UserMedication ended = thriceDaily();
  ended.setMedicineID("MED_0034");
  ended.setMedicineName("Ramipril");
  ended.setStartDate(vantaline::milliseconds(day(-40)));
  ended.setEndDate(vantaline::milliseconds(day(-10)));
  ended.setId("MED_0034_" + std::to_string(ended.startDate()));
  storeRecord(ended);
  ASSERT_TRUE(app().tap(history.segmentControl->buttons[1]));
  settleRunLoop(app(), 1);
  EXPECT_TRUE(history.calendarView->isHidden());
  ASSERT_FALSE(history.medicationView->isHidden());
  EXPECT_TRUE(app().isShowingText("Atorvastatin"));
  EXPECT_TRUE(app().isShowingText("Ramipril"));
  EXPECT_TRUE(app().isShowingText(localized("share_report_start_date") + ": Jan 19, 2026"));
  EXPECT_TRUE(app().isShowingText(localized("share_report_end_date") + ": Feb 18, 2026"));
  EXPECT_TRUE(app().isShowingText(localized("medication_history_current_medication")));
  EXPECT_TRUE(app().isShowingText(localized("share_report_end_date") + ": Apr 30, 2026"));
  {
    // The card grows for its end-date line: the line sits inside it, clear of its border by
    // as much as the name is clear of the top.
    auto& table = *history.medicationView->medicationTableView;
    table.layoutIfNeeded();
    auto card =
        std::dynamic_pointer_cast<vantaline::MyMedicationsTableCell>(table.cellForRow({0, 0}));
    ASSERT_TRUE(card);
    card->layoutIfNeeded();
    const auto frame = card->backGroundView->bounds();
    const auto line = card->endDateLabel->frame();
    const auto name = card->titleLabel->frame();
    EXPECT_GE(frame.maxY() - line.maxY(), name.origin.y)
        << "card ends at " << frame.maxY() << ", the end date at " << line.maxY();
  }
  snapshot("Details");
}

// The history's calendar opened in English and in Arabic: the letter over each column is the
// weekday of the days of March below it, the grid running left to right in every language.
TEST_F(MedicationHistoryRoadTest, EachWeekdayLetterStandsOverItsDaysInEnglishAndArabic) {
  for (bool arabic : {false, true}) {
    SCOPED_TRACE(arabic ? "ar" : "en");
    if (arabic) {
      TearDown();
      SetUp();
    }
    launchWithIntakesAtTheStandIn();
    speakArabicLaidOut(arabic);
    auto screen = openHistory();
    ASSERT_TRUE(screen);
    auto& calendar = *screen->historyView->calendarView;
    ASSERT_FALSE(calendar.isHidden());
    calendar.layoutIfNeeded();
    EXPECT_EQ(expectEachWeekdayOverItsDays(*calendar.calendarCollectionView,
                                           calendar.weekDaysLabels, calendar, arabic),
              31);
    if (arabic)
      snapshot("Calendar-Weekdays-ar");
  }
  speakArabicLaidOut(false);
}

// At any count of intakes at the stand-in, opening the history downloads every one of them (the
// service answers 100 at a time) and the calendar, stepped back month by month to the month of
// the oldest, shows each day of it taken: a medication once a day at 8:00, started on the day
// of the oldest intake, taken every day up to yesterday; the days before its start and today
// (nothing taken yet) stay uncoloured.
class MedicationHistoryCountTest : public MedicationHistoryRoadTest,
                                   public ::testing::WithParamInterface<int> {};

TEST_P(MedicationHistoryCountTest, EveryIntakeIsDownloadedAndTheOldestMonthShowsIt) {
  const int count = GetParam();
  vantaline::UserMedication daily = thriceDaily();
  daily.setMedicineID("MED_0056");
  daily.setMedicineName("Metformin");
  daily.setStartDate(vantaline::milliseconds(day(18 - count)));
  daily.setId("MED_0056_" + std::to_string(daily.startDate()));
  daily.setFrequencyDay(1);
  daily.setReminderTime({vantaline::ReminderTime(8, 0)});
  daily.setEndDate(0);
  launchWith(daily);
  std::vector<Dictionary> intakes;
  for (int back = 1; back <= count; ++back) {
    const int64_t ms = vantaline::milliseconds(day(18 - back, 8));
    intakes.push_back(Dictionary{
        {"readingId", Value(daily.id() + "_" + std::to_string(ms))},
        {"medicineId", Value(daily.id())},
        {"consumedTime", Value(ms)},
        {"originalConsumedTime", Value(ms)},
        {"createdDate", Value(ms)},
        {"freqIndex", Value(int64_t{1})},
        {"timeZone", Value(std::to_string(platform::TimeZone::current().secondsFromGMT()))},
        {"status", Value("consumed")}});
  }
  standIn_->storeRecords(kEmail, kTrackPath, intakes);

  auto screen = openHistory();
  ASSERT_TRUE(screen);
  auto& history = *screen->historyView;
  auto& calendar = *history.calendarView;
  {
    auto database = platform::db::Database::open();
    ASSERT_TRUE(database);
    (*database)->refresh();
    size_t ofDaily = 0;
    for (const auto& reading : (*database)->objects<vantaline::MedicationReading>())
      ofDaily += reading.medicationId() == daily.id();
    EXPECT_EQ(ofDaily, static_cast<size_t>(count)) << "every intake came down";
  }
  const Calendar cal = Calendar::current();
  const platform::Date start = day(18 - count);
  const platform::Date today = day(18);
  for (int steps = 0;; ++steps) {
    ASSERT_LT(steps, 12 * 10) << "the calendar never reached the month of the oldest intake";
    // The days of the month shown.
    int checked = 0;
    bool holdsStart = false;
    for (const auto& shown : calendar.calendarCollectionView->visibleCells()) {
      auto cell =
          std::dynamic_pointer_cast<vantaline::MedicationHistoryCalendarCollectionCell>(shown);
      if (!cell || !cell->gridState() ||
          cell->gridState()->dateBelongsTo != platform::ui::CalendarDateOwner::thisMonth)
        continue;
      const platform::Date date = cell->gridState()->date;
      if (date > today)
        continue;
      ++checked;
      holdsStart = holdsStart || date == start;
      const bool taken = date >= start && date < today;
      EXPECT_EQ(
          cell->dateLabel->backgroundColor(),
          taken ? vantaline::colorFromHexString("#009E6A", 1) : platform::graphics::Color::clear())
          << calendar.monthLabel->text() << " day "
          << cal.component(Calendar::Component::day, date);
    }
    EXPECT_GT(checked, 0) << calendar.monthLabel->text();
    if (holdsStart)
      break;
    ASSERT_TRUE(app().tap(calendar.previousMonthButton));
    settleRunLoop(app(), 2);
  }
}

// None, one, a page of the service's answer (100) with one less and one more, twice a page and
// one, and six years of daily intakes.
INSTANTIATE_TEST_SUITE_P(Counts,
                         MedicationHistoryCountTest,
                         ::testing::Values(0, 1, 99, 100, 101, 201, 6 * 365));

// At any count of medications the details face lists every current and every discontinued one,
// each section by start, the oldest first; scrolled to its end the list shows the last
// discontinued medication.
TEST_F(MedicationHistoryRoadTest, EveryCountOfMedicationsIsListedAndTheEndShowsTheLast) {
  launchWith(thriceDaily());
  auto screen = openHistory();
  ASSERT_TRUE(screen);
  auto& history = *screen->historyView;
  ASSERT_TRUE(app().tap(history.segmentControl->buttons[1]));
  settleRunLoop(app(), 1);
  auto& table = *history.medicationView->medicationTableView;
  auto name = [](const char* kind, int place) {
    return std::string(kind) + " " + std::to_string(1000 + place).substr(1);
  };
  int stored = 0;
  for (const int count : {0, 1, 9, 10, 11, 21, 300}) {
    SCOPED_TRACE(count);
    // Current ones started a day apart from a year ago, discontinued ones ended last month.
    for (; stored < count; ++stored) {
      for (const bool current : {true, false}) {
        vantaline::UserMedication medication = thriceDaily();
        medication.setMedicineID(std::string(current ? "MED_C" : "MED_D") + std::to_string(stored));
        medication.setMedicineName(name(current ? "Current" : "Ended", stored));
        medication.setStartDate(vantaline::milliseconds(day(18 - 365 + stored)) +
                                (current ? 0 : -1));
        medication.setEndDate(current ? 0 : vantaline::milliseconds(day(-10)));
        medication.setId(medication.medicineID() + "_" + std::to_string(medication.startDate()));
        storeRecord(medication);
      }
    }
    // The details face chosen again reloads it.
    ASSERT_TRUE(app().tap(history.segmentControl->buttons[0]));
    ASSERT_TRUE(app().tap(history.segmentControl->buttons[1]));
    settleRunLoop(app(), 1);
    ASSERT_EQ(table.numberOfSections(), 2);
    // The fixture's medication, started 1 February, is the newest current one.
    ASSERT_EQ(table.numberOfRowsInSection(0), count + 1);
    ASSERT_EQ(table.numberOfRowsInSection(1), count);
    const auto& model = history.medicationView->viewModel;
    for (int i = 0; i < count; ++i) {
      EXPECT_EQ(model.currentMedications[i].medicineName(), name("Current", i));
      EXPECT_EQ(model.discontinuedMedications[i].medicineName(), name("Ended", i));
    }
    EXPECT_EQ(model.currentMedications.back().medicineName(), "Atorvastatin");
    table.setContentOffset({0, 0});
    app().settle();
    auto first =
        std::dynamic_pointer_cast<vantaline::MyMedicationsTableCell>(table.cellForRow({0, 0}));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->titleLabel->text(), count == 0 ? "Atorvastatin" : name("Current", 0));
    const auto visible = scrollTableToItsEnd(app(), table);
    ASSERT_FALSE(visible.empty());
    if (count == 0) {
      EXPECT_EQ(visible.back(), (platform::ui::IndexPath{0, 0}));
      continue;
    }
    EXPECT_EQ(visible.back(), (platform::ui::IndexPath{1, count - 1}));
    auto last = std::dynamic_pointer_cast<vantaline::DiscontinuedMedicationTableViewCell>(
        table.cellForRow({1, count - 1}));
    ASSERT_TRUE(last);
    EXPECT_EQ(last->titleLabel->text(), name("Ended", count - 1));
    // The last row lies whole above the list's bottom edge.
    const auto frame = table.rectForRow({1, count - 1});
    EXPECT_LE(frame.maxY(), table.contentOffset().y + table.bounds().size.height + 0.5);
    if (count == 21) {
      // Once the discontinued rows fill more than the list, their header stays at its top and
      // the rows pass under it: the header's band shows its title alone, no row's ink beside it.
      auto header = std::dynamic_pointer_cast<vantaline::MedicationHistoryHeaderView>(
          table.headerViewForSection(1));
      ASSERT_TRUE(header);
      EXPECT_NEAR(header->frame().minY(), table.contentOffset().y, 0.5) << "pinned at the top";
      EXPECT_EQ(inkBesideTheTitle(*history.medicationView, *header), 0)
          << "rows show through the header";
      snapshot("Details-21-End");
    }
  }
}

// A past day lists one row for each medication's dose at any count of medications, in the order
// they were last changed; scrolled to its end the list shows the last.
TEST_F(MedicationHistoryRoadTest, ADayListsEveryDoseAtAnyCountOfMedications) {
  auto once = [](int place) {
    vantaline::UserMedication medication = thriceDaily();
    medication.setMedicineID("MED_N" + std::to_string(place));
    medication.setMedicineName("Dose " + std::to_string(1000 + place).substr(1));
    medication.setFrequencyDay(1);
    medication.setReminderTime({vantaline::ReminderTime(8, 0)});
    medication.setUpdatedTimestamp(1'700'000'000'000 + place);
    medication.setId(medication.medicineID() + "_" + std::to_string(medication.startDate()));
    return medication;
  };
  launchWith(once(0));
  auto screen = openHistory();
  ASSERT_TRUE(screen);
  int stored = 1;
  for (const int count : {1, 9, 10, 11, 21, 200}) {
    SCOPED_TRACE(count);
    for (; stored < count; ++stored) {
      auto medication = once(stored);
      storeRecord(medication);
    }
    auto dayScreen = openDay(*screen, 16);
    ASSERT_TRUE(dayScreen) << "the 16th opens";
    auto& table = *dayScreen->dayHistoryTableView;
    ASSERT_EQ(table.numberOfRowsInSection(0), count);
    const auto visible = scrollTableToItsEnd(app(), table);
    ASSERT_FALSE(visible.empty());
    EXPECT_EQ(visible.back().row, count - 1);
    auto last = std::dynamic_pointer_cast<vantaline::DayMedicationHistoryTableViewCell>(
        table.cellForRow({0, count - 1}));
    ASSERT_TRUE(last);
    EXPECT_EQ(last->medicineNameLabel->text(),
              "Dose " + std::to_string(1000 + count - 1).substr(1));
    EXPECT_EQ(last->viewModel->status, "unconsumed");
    if (count == 21)
      snapshot("Day-21-End");
    dayScreen->navigationController()->popViewController(false);
    settleRunLoop(app(), 1);
  }
}

// The calendar moves on with the days: at midnight while it is shown, and when the medication tab
// is shown again three days later, the days that passed take their colour (nothing was taken:
// red) and the new today opens.
struct MedicationHistoryNewDayCase {
  const char* name;
  bool leaveTheTab;
  double seconds;  // from 10:00 on the 18th
  std::vector<int> passed;
  int today;
};
void PrintTo(const MedicationHistoryNewDayCase& c, std::ostream* os) {
  *os << c.name;
}

class MedicationHistoryNewDayTest
    : public MedicationHistoryRoadTest,
      public ::testing::WithParamInterface<MedicationHistoryNewDayCase> {};

TEST_P(MedicationHistoryNewDayTest, TheCalendarMovesToTheNewDay) {
  const MedicationHistoryNewDayCase& c = GetParam();
  launchWithIntakesAtTheStandIn();
  auto screen = openHistory();
  ASSERT_TRUE(screen);
  // The days of March as they were when the test began (day() follows the clock).
  const platform::Date march18 = day(18);
  auto cellOn = [&](int ofMarch) {
    const platform::Date date =
        *Calendar::current().dateByAdding(Calendar::Component::day, ofMarch - 18, march18);
    for (const auto& cell :
         screen->historyView->calendarView->calendarCollectionView->visibleCells())
      if (cell->gridState() && cell->gridState()->date == date &&
          cell->gridState()->dateBelongsTo == platform::ui::CalendarDateOwner::thisMonth)
        return std::dynamic_pointer_cast<vantaline::MedicationHistoryCalendarCollectionCell>(cell);
    return std::shared_ptr<vantaline::MedicationHistoryCalendarCollectionCell>();
  };
  auto before = cellOn(c.today);
  ASSERT_TRUE(before);
  EXPECT_FALSE(before->isUserInteractionEnabled()) << "a day to come does not open";
  auto tabs = vantaline::dashboardTabBarRoot();
  ASSERT_TRUE(tabs);
  if (c.leaveTheTab) {
    ASSERT_TRUE(app().tap(tabs->tabItemView(0)));
  }
  settleRunLoop(app(), c.seconds);
  if (c.leaveTheTab) {
    screen = openHistory();
    ASSERT_TRUE(screen);
  }
  for (int passed : c.passed) {
    auto cell = cellOn(passed);
    ASSERT_TRUE(cell) << passed;
    EXPECT_EQ(cell->dateLabel->backgroundColor(), vantaline::colorFromHexString("#BF1919", 1))
        << passed;
  }
  auto today = cellOn(c.today);
  ASSERT_TRUE(today);
  EXPECT_TRUE(today->isUserInteractionEnabled()) << "today opens";
  EXPECT_EQ(today->dateLabel->backgroundColor(), platform::graphics::Color::clear());
  snapshot(std::string("NewDay-") + (c.leaveTheTab ? "ShownAgain" : "Midnight"));
}

INSTANTIATE_TEST_SUITE_P(
    Days,
    MedicationHistoryNewDayTest,
    ::testing::Values(
        MedicationHistoryNewDayCase{"MidnightWhileShown", false, 14 * 3600 + 300, {18}, 19},
        MedicationHistoryNewDayCase{"ShownAgainThreeDaysLater", true, 3 * 86400, {18, 19, 20}, 21}),
    [](const auto& info) { return std::string(info.param.name); });

// A past day opens its intake screen; skipping an open dose posts its stored intake skipped at
// the present hour and minute on that day and the row comes back skipped from the answer; a
// refused skip shows its text and leaves the dose open. The bar button asks for the report scene.
TEST_F(MedicationHistoryRoadTest, ASkipPostsAndTheDayReloadsFromTheAnswer) {
  launchWithIntakesAtTheStandIn();
  auto screen = openHistory();
  ASSERT_TRUE(screen);
  auto dayScreen = openDay(*screen, 16);
  ASSERT_TRUE(dayScreen) << "the 16th opens";
  auto rows = rowsOf(*dayScreen);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0]->viewModel->status, "consumed");
  EXPECT_EQ(rows[1]->viewModel->status, "unconsumed");

  standIn_->clearJournal();
  ASSERT_TRUE(app().tap(rows[1]->medicationSkippedButton));
  settleRunLoop(app(), 2);
  auto sent = postedIntakes();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].get("status"), Value("skipped"));
  EXPECT_EQ(sent[0].get("readingId"), cloudIntake(day(16, 14), 2, "").get("readingId"));
  EXPECT_EQ(sent[0].get("originalConsumedTime"), Value(vantaline::milliseconds(day(16, 14))));
  EXPECT_EQ(sent[0].get("consumedTime"), Value(vantaline::milliseconds(day(16, 10))));
  EXPECT_EQ(sent[0].get("transferTime"), Value(int64_t{0}));
  EXPECT_EQ(sent[0].get("timeZone"),
            Value(std::to_string(platform::TimeZone::current().secondsFromGMT(day(16)))));
  // The answer's order: the intakes by their last change.
  auto rowIn = [&](const std::string& status) {
    for (const auto& row : rowsOf(*dayScreen))
      if (row->viewModel->status == status)
        return row;
    return std::shared_ptr<vantaline::DayMedicationHistoryTableViewCell>();
  };
  ASSERT_EQ(rowsOf(*dayScreen).size(), 3u);
  auto skipped = rowIn("skipped");
  ASSERT_TRUE(skipped) << "the day reloads from the answer";
  EXPECT_FALSE(skipped->medicationSkippedLabel->isHidden());
  EXPECT_TRUE(skipped->medicationPictureView->isHidden());
  auto open = rowIn("unconsumed");
  ASSERT_TRUE(open);
  EXPECT_TRUE(app().isShowingText(localized("medication_consumed_at_label") + " 8:00 AM"));
  snapshot("DayRows");

  standIn_->addFault(kTrackPath, sim::WebServiceStandIn::Fault::withErrorCode("PROCESSING_ERROR"));
  ASSERT_TRUE(app().tap(open->medicationSkippedButton));
  settleRunLoop(app(), 2);
  auto alert = std::dynamic_pointer_cast<vantaline::CustomAlertView>(
      platform::ui::MessagePresenter::shared().current());
  ASSERT_TRUE(alert) << "the refusal is told";
  EXPECT_FALSE(alert->messageLabel->text().empty());
  EXPECT_TRUE(rowIn("unconsumed")) << "the refused dose stays open";
  platform::ui::MessagePresenter::shared().hideAll();
  dayScreen->navigationController()->popViewController(false);
  settleRunLoop(app(), 1);

  ASSERT_EQ(appTopScreen(), screen);
  // The report starts at the month the calendar shows: February, to 30 days after its first.
  ASSERT_TRUE(app().tap(screen->historyView->calendarView->previousMonthButton));
  settleRunLoop(app(), 2);
  const auto& items = screen->navigationItem().rightBarButtonItems;
  ASSERT_EQ(items.size(), 1u) << "the history's create-report button";
  auto reportButton = std::dynamic_pointer_cast<platform::ui::Button>(items[0]->customView);
  ASSERT_TRUE(reportButton);
  EXPECT_EQ(reportButton->currentTitle(), localized("def_create_report_label"));
  ASSERT_TRUE(app().tap(reportButton));
  settleRunLoop(app(), 2);
  auto report =
      std::dynamic_pointer_cast<vantaline::MedicationReportViewController>(appTopScreen());
  ASSERT_TRUE(report) << "the report is on top";
  EXPECT_EQ(report->storyboardIdentifier(), "MedicationReportViewController");
  const platform::Date february = day(1 - 28);
  EXPECT_EQ(report->medicationHistorySelectedDate, february);
  EXPECT_EQ(report->viewModel.readingStartDate, february);
  EXPECT_EQ(Calendar::current().startOfDay(report->viewModel.readingEndDate), day(3));
}

// A day without doses says so under the day links, in the tense of the day: an earlier day
// before the medication started, and today once the medication has ended; a day with doses
// shows its rows and no such text.
TEST_F(MedicationHistoryRoadTest, ADayWithoutDosesSaysSoUnderTheDayLinks) {
  launchWithIntakesAtTheStandIn();
  auto screen = openHistory();
  ASSERT_TRUE(screen);
  auto withDoses = openDay(*screen, 16);
  ASSERT_TRUE(withDoses) << "the 16th opens";
  EXPECT_EQ(rowsOf(*withDoses).size(), 3u);
  EXPECT_TRUE(withDoses->noDosesLabel->isHidden());
  EXPECT_FALSE(app().isShowingText(localized("medication_report_no_reports_label")));
  withDoses->navigationController()->popViewController(false);
  settleRunLoop(app(), 1);

  auto showsEmpty = [&](platform::Date shown, const char* key, const std::string& picture) {
    SCOPED_TRACE(key);
    screen->openDay(shown);
    settleRunLoop(app(), 2);
    auto dayScreen =
        std::dynamic_pointer_cast<vantaline::DayMedicationViewController>(appTopScreen());
    ASSERT_TRUE(dayScreen);
    EXPECT_TRUE(rowsOf(*dayScreen).empty());
    EXPECT_TRUE(app().isShowingText(localized(key)));
    const auto label = dayScreen->noDosesLabel->frame();
    EXPECT_GT(label.minY(), dayScreen->previousDayButton->frame().maxY());
    EXPECT_LT(label.maxY(), dayScreen->view()->bounds().midY());
    EXPECT_GE(label.minX(), 0);
    EXPECT_LE(label.maxX(), dayScreen->view()->bounds().maxX());
    snapshot(picture);
    dayScreen->navigationController()->popViewController(false);
    settleRunLoop(app(), 1);
  };
  showsEmpty(day(-28), "medication_report_no_reports_label", "DayWithoutDoses");
  // 5 May: the medication ended on 30 April.
  const platform::Date fifthOfMay = day(31 + 30 + 5);
  platform::Clock::source().asVirtualClock()->setWallTime(day(31 + 30 + 5, 10));
  showsEmpty(fifthOfMay, "medication_today_empty_view_title", "TodayWithoutDoses");
}

// A refused refresh tells its text on the screen's banner and colours nothing from the stand-in;
// a day tapped under the banner puts the banner away and opens 0.2 s later.
// The day's previous and next links read in the screen's direction: the previous day at the
// leading side, the left in English and the right in Arabic.
TEST_F(MedicationHistoryRoadTest, TheDayLinksFollowTheReadingDirection) {
  launchWithIntakesAtTheStandIn();
  auto screen = openHistory();
  ASSERT_TRUE(screen);
  auto day = openDay(*screen, 16);
  ASSERT_TRUE(day) << "the 16th opens";
  for (const bool rightToLeft : {false, true}) {
    SCOPED_TRACE(rightToLeft ? "right to left" : "left to right");
    platform::ui::View::setDefaultSemanticContentAttribute(
        rightToLeft ? platform::ui::SemanticContentAttribute::forceRightToLeft
                    : platform::ui::SemanticContentAttribute::unspecified);
    day->view()->setNeedsLayout();
    day->view()->layoutIfNeeded();
    const auto previous = day->previousDayButton->frame();
    const auto next = day->nextDayButton->frame();
    if (rightToLeft) {
      EXPECT_GT(previous.minX(), next.maxX());
    } else {
      EXPECT_LT(previous.maxX(), next.minX());
    }
  }
  platform::ui::View::setDefaultSemanticContentAttribute(
      platform::ui::SemanticContentAttribute::unspecified);
}

TEST_F(MedicationHistoryRoadTest, ARefusedRefreshShowsTheBannerAndADayOpensAfterItLeaves) {
  launchWithIntakesAtTheStandIn();
  auto screen = openHistory([&] {
    platform::ui::MessagePresenter::shared().hideAll();
    standIn_->addFault(kTrackPath,
                       sim::WebServiceStandIn::Fault::withErrorCode("PROCESSING_ERROR"));
  });
  ASSERT_TRUE(screen);
  ASSERT_TRUE(screen->notificationBannerView) << "the refusal is told on the banner";
  EXPECT_TRUE(app().isShowingText(localized("no_network_error_title")));
  EXPECT_EQ(storedIntakes(), 0u);
  auto cell = cellOf(*screen->historyView, 17);
  ASSERT_TRUE(cell);
  EXPECT_EQ(cell->dateLabel->backgroundColor(), vantaline::colorFromHexString("#BF1919", 1))
      << "nothing taken that the phone knows of";

  ASSERT_TRUE(app().tap(cell));
  app().advance(0.1);
  EXPECT_EQ(appTopScreen(), screen) << "the day waits for the banner to leave";
  app().advance(0.2);
  settleRunLoop(app(), 1);
  EXPECT_FALSE(screen->notificationBannerView);
  auto dayScreen =
      std::dynamic_pointer_cast<vantaline::DayMedicationViewController>(appTopScreen());
  ASSERT_TRUE(dayScreen);
  EXPECT_EQ(dayScreen->selectedDate, day(17));
}

}  // namespace medicationhistoryroad
}  // namespace apptest
