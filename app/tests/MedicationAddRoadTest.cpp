// A new medicine added through the whole app as `vantaline` starts it (the composition root, the
// app delegate and its window, the web-service stand-in on loopback, the simulated radio, the
// virtual clock; no app service installed here), tapped as a user would: from the medication tab
// with nothing due, through the search, the add screen, my day, the history and the report, and
// out of the tab again. Screens are drawn to build/app/gallery/MedicationAdd-*.png.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "data/DataManager.h"
#include "data/UserProfile.h"
#include "medication/MedicationManager.h"
#include "medication/MedicationReading.h"
#include "medication/MedicationTableCells.h"
#include "medication/MedicationViewController.h"
#include "medication/MyDayMedicationCell.h"
#include "medication/MyDayView.h"
#include "medication/MyMedicationsView.h"
#include "medication/SearchMedicationViewController.h"
#include "medication/UserMedication.h"
#include "medication/add/AddMedicineRows.h"
#include "medication/add/AddMedicineViewController.h"
#include "medication/add/FrequencyView.h"
#include "medication/add/SearchMedicationViewModel.h"
#include "medication/history/MedicationHistoryCells.h"
#include "medication/history/MyMedicationHistory.h"
#include "medication/report/MedicationReportCell.h"
#include "medication/report/MedicationReportViewController.h"
#include "platform/db/Database.h"
#include "platform/dispatch/Clock.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/dispatch/VirtualClock.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/TimeZone.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/testing/Fixtures.h"
#include "platform/ui/Application.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/Label.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/Snapshot.h"
#include "platform/ui/TableView.h"
#include "region/RegionSettingsManager.h"
#include "shell/AppDelegate.h"
#include "shell/CompositionRoot.h"
#include "sim/radio/SimulatedRadio.h"
#include "tabs/DashboardTabBarRoot.h"
#include "tabs/DashboardTabBarViewController.h"
#include "tests/AppTestSupport.h"
#include "tests/PairingRoadSupport.h"
#include "ui/ColorHelpers.h"
#include "ui/CustomAlertView.h"
#include "ui/CustomMessageOverlay.h"
#include "ui/CustomSegmentedControl.h"
#include "ui/Localization.h"
#include "ui/ShellServices.h"
#include "ui/ThemedButtons.h"
#include "ui/ThemedViewSupport.h"
#include "vitals/bloodpressure/dashboard/CustomTimeSelectionView.h"

namespace apptest {
namespace medicationadd {

using platform::Dictionary;
using platform::Value;
using vantaline::localized;

constexpr const char* kEmail = "medication.add@example.org";
// Both paths are compared whole with the journal entries in bodiesPosted, so a prefix or a changed
// version segment would count as no request.
constexpr const char* kMedicationPath = "/sync/usermedication";
constexpr const char* kTrackPath = "/v2/sync/new-medication-track";
// Milliseconds, as the records keep them. SetUp fixes the zone to UTC, so this is also the local
// start of the day, and 20:00 is this plus 20 * 3'600'000 = 1'699'905'600'000.
constexpr int64_t kMondayStart = 1'699'833'600'000;  // Monday 2023-11-13 00:00 UTC
constexpr int64_t kHour = 3'600'000;

class MedicationAddRoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The harness comes first and goes nearly last in TearDown: everything set up after it is used
    // together with it.
    harness_.emplace();
    platform::Locale::setPreferredLanguages(std::vector<std::string>{"en-US"});
    platform::TimeZone::setDefault(platform::TimeZone::create("UTC"));
    // 07:00, ahead of both doses the test is going to plan, so neither can be late when the day is
    // first drawn.
    setTime(kMondayStart + 7 * kHour);
    // The manager is one shared object for the whole process; it is reset here and again in
    // TearDown so that no medicine list or schedule state passes between tests.
    vantaline::MedicationManager::shared().resetForTesting();
    standIn_ = startStandIn();
    radio_ = sim::SimulatedRadio::create();
    radio_->install();
  }
  void TearDown() override {
    // Messages are hidden and the main loop is run dry while the harness still exists; work left
    // in the loop would otherwise run against an app that is being taken apart.
    platform::ui::MessagePresenter::shared().hideAll();
    platform::RunLoop::main().runUntilIdle();
    platform::ui::Application::shared().setDelegate(nullptr);
    // Released before the harness, the reverse of the order in which SetUp created them.
    standIn_.reset();
    harness_.reset();
    // Takes back the fixed UTC zone, which is set for the process and not for this fixture.
    platform::TimeZone::setDefault(std::nullopt);
    vantaline::MedicationManager::shared().resetForTesting();
  }
  platform::ui::AppHarness& app() { return *harness_; }
  static void setTime(int64_t at) {
    // The virtual clock takes seconds while the constants here are milliseconds: 07:00 is
    // 1'699'858'800'000 ms and becomes 1'699'858'800.0 s. The clock source has to be a virtual one
    // by the time this runs.
    platform::Clock::source().asVirtualClock()->setWallTime(
        platform::Date(static_cast<double>(at) / 1000.0));
  }

  // A signed-in US cloud user without medications; the service offers a medicine list with
  // Aspirin.
  void launchSignedIn() {
    // The service has to know the account, its settings and its medicine list before
    // launchApplication, because the started app may ask for them at once.
    signInAtStandIn(*standIn_, kEmail, "Add#Road-181");
    standIn_->setApplicationSettings(Dictionary{{"policyVersion", Value("v1")},
                                                {"showStudyPolicy", Value(false)},
                                                {"medicationListVersion", Value("2")}});
    // The second medicine is there for the search: "asp" occurs in "Aspirin 100 mg" and not in
    // "Amlodipine", so a result of one row shows that the text really filters.
    standIn_->setMedicineList("2", R"([{"medicineID":"MED_0100","medicineName":"Aspirin 100 mg"},)"
                                   R"({"medicineID":"MED_0002","medicineName":"Amlodipine"}])");
    markUserSignedIn(kEmail);
    markTutorialsSeen();
    // This flag and the saved country belong to the state before the launch, like the tutorials
    // marked as seen: tapTab needs the dashboard tab bar to be up as soon as the launch has
    // settled.
    platform::UserDefaults::standard()->setBool(true, "deviceSelectionSkipStatus");
    vantaline::RegionSettingsManager::shared().saveCountrySelection(std::string("US"));
    // Registration comes before the database is opened and before the first record is stored in
    // it.
    vantaline::registerApplicationClassesAndRecords();
    ASSERT_TRUE(vantaline::DataManager::shared().openDatabaseSynchronously());
    // The profile agrees with the rest of the set-up: the address of the sign-in and the country
    // of the region selection. The cloud option is on because the test later counts what is sent
    // to the service.
    vantaline::UserProfile profile;
    profile.setEmailAddress(kEmail);
    profile.setCountry(std::string("US"));
    profile.setLocale("en-US");
    profile.setCloudOpt(true);
    profile.setIsSynced(true);
    storeRecord(profile);
    vantaline::launchApplication();
    settleRunLoop(app());
  }
  // Looks the tab up by the class name of its screen, so the test does not depend on where the tab
  // stands. A name without a tab fails here and is printed.
  void tapTab(const std::string& screenClass) {
    auto tabs = vantaline::dashboardTabBarRoot();
    ASSERT_TRUE(tabs);
    auto index = tabs->tabIndex(screenClass);
    ASSERT_TRUE(index) << screenClass;
    ASSERT_TRUE(app().tap(tabs->tabItemView(*index)));
    settleRunLoop(app(), 2);
  }
  // Leaves by tapping the first tab, which therefore must not be the medication tab. The end of
  // the test relies on this step, since leaving is what sends waiting records.
  void leaveTab() {
    auto tabs = vantaline::dashboardTabBarRoot();
    ASSERT_TRUE(tabs);
    ASSERT_TRUE(app().tap(tabs->tabItemView(0)));
    settleRunLoop(app(), 2);
  }
  // `button` is a position in the segment's `buttons`: 0 opens my day and 2 the history. The
  // selectedSegmentIndex checked at the start is 2 while my medications are shown, so the two
  // numberings must not be mixed.
  void tapSegment(vantaline::MedicationViewController& screen, size_t button) {
    ASSERT_TRUE(app().tap(screen.segment->buttons[button]));
    settleRunLoop(app(), 1);
  }
  // Keeps the bodies in the order of the journal. The count covers everything since the last
  // clearJournal, which is why the test clears it right before the steps it measures.
  std::vector<std::string> bodiesPosted(const std::string& path) const {
    std::vector<std::string> bodies;
    for (const auto& entry : standIn_->journal())
      if (entry.method == "POST" && entry.path == path)
        bodies.push_back(entry.body);
    return bodies;
  }
  // Opens the pop-up of the add screen's row, turns its wheel and taps Set.
  void pickFrequency(vantaline::AddMedicineViewController& editor, int count) {
    ASSERT_TRUE(app().tap(propertyRow(editor, 3)->dropDownButton));
    settleRunLoop(app(), 1);
    // The pop-up is found as the message now showing and told apart by its class: with no message,
    // or with one of another kind, the cast gives null and the check stops before the wheel is
    // touched.
    auto popup = std::dynamic_pointer_cast<vantaline::FrequencyView>(
        vantaline::SwiftCustomMessage::current());
    ASSERT_TRUE(popup) << "the frequency pop-up";
    // The wheel's rows count from 0 and the doses from 1, so two doses a day are row 1.
    ASSERT_TRUE(app().pickRow(popup->FrequencyPicker, count - 1));
    ASSERT_TRUE(app().tap(popup->setButton));
    settleRunLoop(app(), 1);
  }
  // Uses row 4, the "ADD" row, for every time: the times added so far follow below it in rows 5
  // and 6, so a second call adds another time and does not edit the first.
  void pickTime(vantaline::AddMedicineViewController& editor, int hour) {
    ASSERT_TRUE(app().tap(propertyRow(editor, 4)->dropDownButton));
    settleRunLoop(app(), 1);
    auto popup = std::dynamic_pointer_cast<vantaline::CustomTimeSelectionView>(
        vantaline::SwiftCustomMessage::current());
    ASSERT_TRUE(popup) << "the time pop-up";
    // The picker takes a whole date, so the hour is laid on Monday's midnight: hour 8 gives
    // 1'699'862'400 s, which is 08:00 in the fixed UTC zone.
    ASSERT_TRUE(
        app().pickDate(popup->timePicker,
                       platform::Date(static_cast<double>(kMondayStart + hour * kHour) / 1000.0)));
    ASSERT_TRUE(app().tap(popup->setButton));
    settleRunLoop(app(), 1);
  }
  // Returns the cell of a row of the add screen as a property row. It checks with EXPECT because a
  // fatal check cannot stand in a function that returns a value; callers use the result directly,
  // so the index must name a row of this kind.
  static std::shared_ptr<vantaline::AddMedicationPropertiesTableViewCell> propertyRow(
      vantaline::AddMedicineViewController& editor,
      int index) {
    auto row = std::dynamic_pointer_cast<vantaline::AddMedicationPropertiesTableViewCell>(
        editor.addMedicationTableView->cellForRow({0, index}));
    EXPECT_TRUE(row) << "row " << index;
    return row;
  }
  // Gathers the seven separate buttons, Monday first, so that choosing the days and checking them
  // can be plain loops.
  static std::vector<std::shared_ptr<platform::ui::Button>> weekdays(
      const vantaline::AddMedicationWeekDaySectionTableViewCell& days) {
    return {days.mondayButton, days.tuesdayButton,  days.wednesdayButton, days.thursdayButton,
            days.fridayButton, days.saturdayButton, days.sundayButton};
  }
  // Collects the dose cards among the visible cells and passes over cells of other kinds. The
  // order is that of the table, and the test relies on it: card 0 is the morning dose and card 1
  // the evening one.
  static std::vector<std::shared_ptr<vantaline::MyDayMedicationCell>> doseCards(
      const vantaline::MyDayView& page) {
    std::vector<std::shared_ptr<vantaline::MyDayMedicationCell>> out;
    for (const auto& cell : page.medicationTableView->visibleCells())
      if (auto card = std::dynamic_pointer_cast<vantaline::MyDayMedicationCell>(cell))
        out.push_back(card);
    return out;
  }
  // The gallery lies beside the fixtures folder and is created when it is missing. A picture that
  // cannot be drawn is reported but does not stop the walk through the app.
  static void picture(const std::string& name) {
    const auto folder = platform::testing::fixturesFolder().parent_path() / "gallery";
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(platform::ui::snapshot(folder / ("MedicationAdd-" + name + ".png"))) << name;
  }

  // Optional so that SetUp can build it in place and TearDown can end it at a chosen moment, not
  // whenever the fixture object is destroyed.
  std::optional<platform::ui::AppHarness> harness_;
  std::unique_ptr<sim::WebServiceStandIn> standIn_;
  std::shared_ptr<sim::SimulatedRadio> radio_;
};

// One long test on purpose of its state: the medicine chosen in the search is the one saved, drawn
// as doses, taken, counted in the history and the report and finally used for the unsent intake. A
// step moved or left out changes what the later ones find.
TEST_F(MedicationAddRoadTest, FromTheTabEntryThroughTheSearchMyDayHistoryReportAndOut) {
  launchSignedIn();
  tapTab("MedicationViewController");
  auto screen = std::dynamic_pointer_cast<vantaline::MedicationViewController>(appTopScreen());
  ASSERT_TRUE(screen) << "the tab entry opens the medication screen";
  EXPECT_EQ(screen->segment->selectedSegmentIndex, 2) << "nothing due: my medications first";
  auto& mine = *screen->myMedicationsView;
  ASSERT_FALSE(mine.isHidden());
  ASSERT_FALSE(mine.addMedicationView->isHidden()) << "a region with a list offers its search";
  picture("TabBeforeAdding");

  // The search: "asp" lists Aspirin, choosing it opens the add screen with its name.
  ASSERT_TRUE(app().tap(mine.addMedicationView->searchButton));
  settleRunLoop(app(), 1);
  auto search =
      std::dynamic_pointer_cast<vantaline::SearchMedicationViewController>(appTopScreen());
  ASSERT_TRUE(search);
  ASSERT_TRUE(app().type(search->searchTextField, "asp"));
  settleRunLoop(app(), 1);
  auto found = std::dynamic_pointer_cast<vantaline::SearchMedicationTableViewCell>(
      search->medicationListTableView->cellForRow({0, 0}));
  ASSERT_TRUE(found);
  EXPECT_EQ(found->medicationTitleLabel->text(), "Aspirin 100 mg");
  EXPECT_EQ(search->searchViewModel.medicationList.size(), 1u);
  picture("Search");
  ASSERT_TRUE(app().selectRow(search->medicationListTableView, {0, 0}));
  settleRunLoop(app(), 1);
  auto editor = std::dynamic_pointer_cast<vantaline::AddMedicineViewController>(appTopScreen());
  ASSERT_TRUE(editor);
  EXPECT_EQ(editor->viewModel.medicineName, "Aspirin 100 mg");

  // One tablet a dose.
  auto dosage = std::dynamic_pointer_cast<vantaline::AddMedicationDosageTableViewCell>(
      editor->addMedicationTableView->cellForRow({0, 1}));
  ASSERT_TRUE(dosage);
  ASSERT_TRUE(app().type(dosage->dosageTextfield, "1 tablet"));
  settleRunLoop(app(), 0.5);

  // Daily, at 08:00 and 20:00.
  auto days = std::dynamic_pointer_cast<vantaline::AddMedicationWeekDaySectionTableViewCell>(
      editor->addMedicationTableView->cellForRow({0, 2}));
  ASSERT_TRUE(days);
  // The weekday buttons are read by their background, so this colour stands for a chosen day. If
  // the screen's colour changes, this value has to follow.
  const auto chosen = vantaline::colorFromHexString("#0168B5", 1);
  // Days already drawn as chosen are left alone, so the loop ends with all seven chosen whichever
  // of them the screen starts with; tapping a chosen one could turn it off again.
  for (const auto& day : weekdays(*days))
    if (day->backgroundColor() != chosen) {
      ASSERT_TRUE(app().tap(day));
      settleRunLoop(app(), 0.5);
    }
  for (const auto& day : weekdays(*days))
    EXPECT_EQ(day->backgroundColor(), chosen) << "every weekday chosen";
  // The count is set first and two times follow, so count and times agree when the medicine is
  // saved.
  pickFrequency(*editor, 2);
  pickTime(*editor, 8);
  pickTime(*editor, 20);
  ASSERT_EQ(editor->remindersPerDay.size(), 2u);
  picture("Editor");
  // The right column lines up: the count stands before its arrow, and "ADD" and each time's
  // "Edit" end where that arrow ends.
  {
    const auto row = [&](int r) {
      auto cell = std::dynamic_pointer_cast<vantaline::AddMedicationPropertiesTableViewCell>(
          editor->addMedicationTableView->cellForRow({0, r}));
      EXPECT_TRUE(cell) << r;
      return cell;
    };
    // Turns a view's own bounds into coordinates outside its cell; without that, edges taken from
    // different rows could not be compared.
    const auto onScreen = [](platform::ui::View& v) {
      return v.convertRectTo(v.bounds(), nullptr);
    };
    auto count = row(3);
    ASSERT_TRUE(count);
    const auto arrow = onScreen(*count->dropDownImageButton);
    EXPECT_LE(onScreen(*count->propertiesValueLabel).maxX(), arrow.minX());
    // Row 4 is "ADD", rows 5 and 6 are the two times. Their right edges may differ from the
    // arrow's by up to 4.5 either way: an arrow ending at 340 accepts 335.5 to 344.5.
    for (int r : {4, 5, 6}) {
      SCOPED_TRACE(r);
      auto cell = row(r);
      ASSERT_TRUE(cell);
      EXPECT_NEAR(onScreen(*cell->propertiesValueLabel).maxX(), arrow.maxX(), 4.5);
    }
  }

  standIn_->clearJournal();
  ASSERT_TRUE(editor->footerView);
  auto& table = *editor->addMedicationTableView;
  // Laid out first so that the content height is current. The offset is content height less
  // visible height, 900 - 600 = 300 for example, and never below 0 for a table that fits. This
  // brings the footer's button into view for the tap.
  table.layoutIfNeeded();
  table.setContentOffset(
      {0, std::max(0.0, table.contentSize().height - table.bounds().size.height)});
  settleRunLoop(app(), 1);
  ASSERT_TRUE(app().tap(editor->footerView->addToMylistButton));
  settleRunLoop(app(), 3);
  const auto sent = bodiesPosted(kMedicationPath);
  // Exactly one request: saving must neither skip the service nor send the medicine twice.
  ASSERT_EQ(sent.size(), 1u);
  auto body = platform::Json::parse(sent[0]);
  ASSERT_TRUE(body);
  const Value& record = (*(*body)["medicationDetailsList"].asArray())[0];
  EXPECT_EQ(record["medicineName"].stringOr(""), "Aspirin 100 mg");
  EXPECT_EQ(record["frequencyDay"].integerValue(), 2);
  EXPECT_EQ(record["dosage"].stringOr(""), "1 tablet");

  // Stored as the service answered: synced, with both times.
  auto database = platform::db::Database::open();
  // This handle stays in use to the end of the test, where the unsent intake is written through
  // it.
  ASSERT_TRUE(database) << database.error().description();
  (*database)->refresh();
  auto stored = (*database)->objects<vantaline::UserMedication>().toVector();
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0].medicineName(), "Aspirin 100 mg");
  // The default "?" keeps a missing key from passing as a match.
  EXPECT_EQ(stored[0].medicineID(), record["medicineId"].stringOr("?"));
  EXPECT_EQ(stored[0].reminderTime().size(), 2u);
  EXPECT_GT(stored[0].syncTimestamp(), 0) << "the answer marks it sent";
  // The same object as before, not merely another medication screen, so the references taken from
  // it earlier still hold.
  EXPECT_EQ(appTopScreen(), screen) << "back at the tab";
  auto saved = shownAlert();
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->messageLabel->text(), localized("medication_saved_message"));
  picture("Saved");
  // The alert is closed before the test goes on to the segments of the screen beneath it.
  ASSERT_TRUE(app().tap(saved->positiveButton));
  settleRunLoop(app(), 1);

  // My day: two open doses; the 08:00 one taken at 08:10 is sent and its card turns green.
  tapSegment(*screen, 0);
  screen->allDayView->medicationTableView->layoutIfNeeded();
  auto cards = doseCards(*screen->allDayView);
  ASSERT_EQ(cards.size(), 2u);
  for (const auto& card : cards) {
    EXPECT_EQ(card->medicineModel->status, "unconsumed");
    EXPECT_FALSE(card->medicationConsumedButton->isHidden());
  }
  picture("MyDayOpen");
  // The clock moves from 07:00 to 08:10 before the tap, so the intake must carry the moment of the
  // tap, 1'699'863'000'000, and not the planned 08:00.
  setTime(kMondayStart + 8 * kHour + 10 * 60'000);
  standIn_->clearJournal();
  ASSERT_TRUE(app().tap(cards[0]->medicationConsumedButton));
  settleRunLoop(app(), 2);
  const auto tracks = bodiesPosted(kTrackPath);
  ASSERT_EQ(tracks.size(), 1u);
  auto track = platform::Json::parse(tracks[0]);
  ASSERT_TRUE(track);
  const Value& intake = (*(*track)["medicationTrackList"].asArray())[0];
  EXPECT_EQ(intake["status"].stringOr(""), "consumed");
  EXPECT_EQ(intake["consumedTime"].integerValue(), kMondayStart + 8 * kHour + 10 * 60'000);
  // The day lists the taken dose as answered, green, and the evening dose still open.
  screen->allDayView->medicationTableView->layoutIfNeeded();
  // The cards are collected again because the list may show other cells after the intake; the old
  // pointers would prove nothing about what is on screen now.
  cards = doseCards(*screen->allDayView);
  ASSERT_EQ(cards.size(), 2u);
  EXPECT_EQ(cards[1]->medicineModel->status, "unconsumed");
  EXPECT_EQ(cards[0]->medicineModel->status, "consumed");
  EXPECT_EQ(cards[0]->medicationBackgroundView->backgroundColor(),
            vantaline::colorFromHexString("#009E6A", 1));
  // The taken card keeps its time, and the evening dose is not marked late in the morning.
  EXPECT_EQ(cards[0]->medicineReminderTime->text(), "Reminders: 8:00 AM");
  EXPECT_EQ(cards[0]->medicineDosage->text(), "1 tablet");
  EXPECT_EQ(cards[1]->medicineReminderTime->text(), "Reminders: 8:00 PM");
  // #BF1919 is the border of a late dose. At 08:10 the evening dose is still 11 hours and 50
  // minutes ahead.
  EXPECT_NE(cards[1]->medicationBackgroundView->layer()->borderColor,
            vantaline::colorFromHexString("#BF1919", 1));
  // Its one button undoes the intake and says so: it does not read as the dose's state.
  ASSERT_FALSE(cards[0]->medicationUnConsumedButton->isHidden());
  auto& undo = *cards[0]->medicationUnConsumedButton;
  EXPECT_EQ(undo.currentTitle(), "Mark as not consumed") << "in the words of its Consumed button";
  // As wide as its ring and title with its extra width, not the width it was drawn with first.
  ASSERT_TRUE(undo.currentImage());
  // The expected width is the sum of image, title in the button's own font and extra width. The
  // title is measured as it now reads, so a width kept from an earlier title would miss by more
  // than 0.5.
  EXPECT_NEAR(
      undo.frame().width(),
      undo.currentImage()->size().width +
          vantaline::themedviews::textWidth(undo.currentTitle(), undo.titleLabel()->font()) +
          undo.offsetWidth,
      0.5);
  picture("MyDayTaken");

  // History: one of today's two doses taken.
  tapSegment(*screen, 2);
  auto& history = *screen->historyView;
  ASSERT_FALSE(history.isHidden());
  std::shared_ptr<vantaline::MedicationHistoryCalendarCollectionCell> today;
  // The calendar's grid can hold days of neighbouring months, so a cell has to match Monday's
  // midnight and also belong to the month shown.
  for (const auto& cell : history.calendarView->calendarCollectionView->visibleCells())
    if (cell->gridState() &&
        cell->gridState()->date == platform::Date(static_cast<double>(kMondayStart) / 1000.0) &&
        cell->gridState()->dateBelongsTo == platform::ui::CalendarDateOwner::thisMonth)
      today = std::dynamic_pointer_cast<vantaline::MedicationHistoryCalendarCollectionCell>(cell);
  ASSERT_TRUE(today);
  // One of two doses taken is neither an empty nor a complete day.
  EXPECT_EQ(today->dayState, vantaline::DayState::halfComplete);
  picture("History");

  // The report: one of the two due doses taken.
  const auto& items = screen->navigationItem().rightBarButtonItems;
  ASSERT_EQ(items.size(), 1u);
  ASSERT_TRUE(app().tap(items[0]->customView));
  settleRunLoop(app(), 4);
  auto report =
      std::dynamic_pointer_cast<vantaline::MedicationReportViewController>(appTopScreen());
  ASSERT_TRUE(report);
  std::shared_ptr<vantaline::MedicationReportCell> line;
  // With a single medicine stored there is one report line to find; with more, the loop would end
  // on the last visible one.
  for (const auto& cell : report->reportsTableView->visibleCells())
    if (auto shown = std::dynamic_pointer_cast<vantaline::MedicationReportCell>(cell))
      line = shown;
  ASSERT_TRUE(line);
  EXPECT_EQ(line->medicineNameLabel->text(), "Aspirin 100 mg");
  // The report splits its figures over labels: "1/" and "2" read as one of two taken, and the
  // remaining "1/" is 2 - 1. The percentage is 1 / 2.
  EXPECT_EQ(line->dosesConsumedLabel->text(), "1/");
  EXPECT_EQ(line->totalDosesUnderConsumeLabel->text(), "2");
  EXPECT_EQ(line->dosesRemainingLabel->text(), "1/");
  EXPECT_EQ(line->medicationProgressPercentageLabel->text(), "50%");
  picture("Report");
  // Goes back by calling the screen's action directly, without a tap on a button.
  report->backAction();
  settleRunLoop(app(), 1);
  ASSERT_EQ(appTopScreen(), screen);

  // Leaving with everything sent starts no sync; with an intake unsent, the sync sends it.
  standIn_->clearJournal();
  // The medicine was sent on saving and the intake on tapping, so nothing waits and both lists
  // must be empty.
  leaveTab();
  EXPECT_TRUE(bodiesPosted(kMedicationPath).empty());
  EXPECT_TRUE(bodiesPosted(kTrackPath).empty());
  tapTab("MedicationViewController");
  ASSERT_EQ(appTopScreen(), screen);
  // 08:20, ten minutes after the intake taken by tap. The time is part of the reading's key, so
  // this becomes a second record and does not overwrite the first.
  const int64_t at = kMondayStart + 8 * kHour + 20 * 60'000;
  // Built and saved past the screens, so no request goes out for it. No sync time is set on it,
  // which leaves it waiting for the next sync.
  vantaline::MedicationReading unsent;
  unsent.setMedicationId(stored[0].id());
  unsent.setConsumedTime(at);
  unsent.setOriginalConsumedTime(at);
  unsent.setReadingId(stored[0].id() + "_" + std::to_string(at));
  unsent.setStatus("consumed");
  ASSERT_TRUE(vantaline::MedicationReading::save(unsent, **database));
  standIn_->clearJournal();
  leaveTab();
  EXPECT_TRUE(bodiesPosted(kMedicationPath).empty()) << "the medication was sent already";
  const auto waiting = bodiesPosted(kTrackPath);
  ASSERT_EQ(waiting.size(), 1u);
  // The body is searched as text for the reading's id, which holds both the medication and the
  // time and so cannot be mistaken for the 08:10 intake.
  EXPECT_NE(waiting[0].find(unsent.readingId()), std::string::npos) << waiting[0];
}

}  // namespace medicationadd
}  // namespace apptest
