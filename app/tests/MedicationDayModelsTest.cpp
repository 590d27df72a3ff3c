// The day models behind the medication pages: the adherence of a day, my day's doses and the
// intake record it sends, the day screen's record, and where a medication picture comes from.
#include <gtest/gtest.h>

#include <algorithm>

#include "base/Milliseconds.h"
#include "devices/connectivity/ConnectedDevice.h"
#include "logging/CrashReporter.h"
#include "medication/MedicationManager.h"
#include "medication/MedicationPicture.h"
#include "medication/MedicationReading.h"
#include "medication/MedicationTableCells.h"
#include "medication/MyDayViewModel.h"
#include "medication/MyMedicationsCells.h"
#include "medication/UserMedication.h"
#include "medication/history/DayMedicationHistoryViewModel.h"
#include "medication/history/MedicationHistoryCalendarView.h"
#include "medication/history/MedicationHistoryCells.h"
#include "medication/history/MedicationHistoryView.h"
#include "platform/db/Database.h"
#include "platform/dispatch/Clock.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/dispatch/VirtualClock.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/TimeZone.h"
#include "platform/notifications/UserNotificationCenter.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageAsset.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Storyboard.h"
#include "tests/AnalyticsTestSupport.h"
#include "tests/DatabaseTestSupport.h"
#include "ui/Localization.h"
#include "user/UserProfileManager.h"

namespace apptest {
namespace medicationdays {

using platform::Value;
using vantaline::DayState;
using vantaline::MedicationReading;
using vantaline::MedicationReadingStatus;
using vantaline::UserMedication;

constexpr int64_t kHour = 3'600'000;
constexpr int64_t kDay = 24 * kHour;
constexpr int64_t kMondayStart = 1'699'833'600'000;  // Monday 2023-11-13 00:00 UTC
constexpr int64_t kMondayNoon = kMondayStart + 12 * kHour;

class MedicationDayModelsTest : public AnalyticsAppTest {
 protected:
  void SetUp() override {
    AnalyticsAppTest::SetUp();
    platform::TimeZone::setDefault(platform::TimeZone::create("UTC"));
    platform::Clock::source().asVirtualClock()->setWallTime(platform::Date(kMondayNoon / 1000.0));
    signIn("medication.days@example.com");
    vantaline::MedicationManager::shared().resetForTesting();
  }
  void TearDown() override {
    vantaline::MedicationManager::shared().resetForTesting();
    platform::TimeZone::setDefault(std::nullopt);
    AnalyticsAppTest::TearDown();
  }
  static std::shared_ptr<platform::db::Database> database() {
    auto opened = platform::db::Database::open();
    EXPECT_TRUE(opened);
    return opened ? *opened : nullptr;
  }
  // Started a week before Monday, `frequency` doses a day at 8:00 and 20:00, on the weekdays.
  static UserMedication store(const std::string& id,
                              int64_t frequency,
                              std::vector<std::string> weekdays = {"sunday", "monday", "tuesday",
                                                                   "wednesday", "thursday",
                                                                   "friday", "saturday"}) {
    UserMedication medication;
    medication.setMedicineID(id);
    medication.setStartDate(kMondayStart - 7 * kDay);
    medication.setId(id + "_" + std::to_string(medication.startDate()));
    medication.setMedicineName(id);
    medication.setFrequencyDay(frequency);
    std::vector<vantaline::ReminderDay> days;
    for (const auto& day : weekdays)
      days.emplace_back(std::nullopt, day, true, vantaline::ReminderSkipState::none);
    medication.setReminderDays(days);
    medication.setReminderTime({vantaline::ReminderTime(8, 0), vantaline::ReminderTime(20, 0)});
    auto db = database();
    EXPECT_TRUE(db->write([&] { db->add(medication, platform::db::UpdatePolicy::all); }));
    return medication;
  }
  static MedicationReading intake(const UserMedication& medication,
                                  int64_t at,
                                  const std::string& status,
                                  int64_t transfer = 0) {
    MedicationReading reading;
    reading.setMedicationId(medication.id());
    reading.setConsumedTime(at);
    reading.setOriginalConsumedTime(at);
    reading.setTransferTime(transfer);
    reading.setCreatedDate(at);
    reading.setReadingId(medication.id() + "_" + std::to_string(at));
    reading.setStatus(status);
    auto db = database();
    EXPECT_TRUE(MedicationReading::save(reading, *db));
    return reading;
  }
};

// Taken over expected: the entries of the day (or the planned doses without any), "consumed"
// only counting; nothing taken is incomplete on a day that is over and Default today.
TEST_F(MedicationDayModelsTest, TheDayStateWeighsTakenDosesAgainstTheDosesDue) {
  auto thrice = store("thrice", 3);
  const int64_t sunday = kMondayStart - kDay;
  const int64_t saturday = sunday - kDay;
  const int64_t friday = saturday - kDay;
  intake(thrice, sunday + 8 * kHour, "consumed");
  intake(thrice, sunday + 9 * kHour, "skipped");
  intake(thrice, sunday + 10 * kHour, "unconsumed");
  for (int64_t h : {8, 9, 10})
    intake(thrice, saturday + h * kHour, "consumed");
  intake(thrice, friday + 8 * kHour, "Consumed");
  struct Case {
    int64_t day;
    DayState state;
    const char* why;
  };
  for (const Case& c : {Case{sunday, DayState::halfComplete, "one of three taken"},
                        Case{saturday, DayState::complete, "all three taken"},
                        Case{friday, DayState::incomplete, "another status text is not taken"},
                        Case{friday - kDay, DayState::incomplete, "three planned, none taken"},
                        Case{kMondayStart, DayState::Default, "today, nothing taken yet"},
                        Case{kMondayStart - 30 * kDay, DayState::Default, "nothing due"}})
    EXPECT_EQ(vantaline::adherenceDayState(platform::Date(c.day / 1000.0)), c.state) << c.why;
}

// Two planned doses number 1 and 2; a disabled weekday gives none and no title; an intake stored
// in the very moment the day is read is shown (its answer's reload comes at once).
TEST_F(MedicationDayModelsTest, MyDayListsTheIntakesAndTheDosesStillOpenOnlyOnEnabledWeekdays) {
  auto twice = store("twice", 2);
  store("weekends", 1, {"saturday", "sunday"});
  vantaline::MyDayViewModel model;
  ASSERT_EQ(model.medicineList.size(), 2u);
  for (size_t i = 0; i < 2; ++i)
    EXPECT_EQ(model.medicineList[i].asDictionary()->get("freqIndex"), Value(int64_t(i + 1)));
  EXPECT_TRUE(model.dayTitle());

  intake(twice, kMondayNoon, "consumed");
  model.fetchData(false);
  ASSERT_EQ(model.medicineList.size(), 2u) << "the intake and the dose still open";
  EXPECT_EQ(model.medicineList[0].asDictionary()->get("status"), Value("consumed"));
  EXPECT_EQ(model.medicineList[1].asDictionary()->get("freqIndex"), Value(int64_t{2}));

  auto db = database();
  ASSERT_TRUE(db->write([&] {
    for (auto& medication : db->objects<UserMedication>().toVector())
      db->remove(medication);
  }));
  model.fetchData(false);
  EXPECT_TRUE(model.medicineList.empty());
  EXPECT_FALSE(model.dayTitle()) << "the page shows its placeholder";
}

// The record sent: a dose without intake carries its number and, skipped, the start of today; an
// undo of a stored intake keeps its times and identity; taking it again sends now, transfer 0.
TEST_F(MedicationDayModelsTest, TheIntakeRecordKeepsAStoredIntakesIdentity) {
  auto twice = store("twice", 2);
  vantaline::MyDayViewModel model;
  model.selectedMedicine = *model.medicineList[1].asDictionary();
  auto skipped = model.intakeRecord(MedicationReadingStatus::skipped);
  EXPECT_EQ(skipped.get("medicineId"), Value(twice.id()));
  EXPECT_EQ(skipped.get("originalConsumedTime"), Value(kMondayStart));
  EXPECT_EQ(skipped.get("consumedTime"), Value(kMondayNoon));
  EXPECT_EQ(skipped.get("freqIndex"), Value(int64_t{2}));
  EXPECT_EQ(skipped.get("platform"), Value("ios"));
  EXPECT_TRUE(skipped.get("readingId").isAbsent());
  EXPECT_EQ(model.intakeRecord(MedicationReadingStatus::consumed).get("originalConsumedTime"),
            Value(kMondayNoon));

  const auto stored = intake(twice, kMondayStart + 8 * kHour, "consumed", 77);
  model.fetchData(false);
  ASSERT_EQ(model.medicineList.size(), 2u);
  model.selectedMedicine = *model.medicineList[0].asDictionary();
  auto undo = model.intakeRecord(MedicationReadingStatus::unconsumed);
  EXPECT_EQ(undo.get("readingId"), Value(stored.readingId()));
  EXPECT_EQ(undo.get("consumedTime"), Value(stored.consumedTime()));
  EXPECT_EQ(undo.get("transferTime"), Value(int64_t{77}));
  EXPECT_EQ(undo.get("originalConsumedTime"), Value(stored.originalConsumedTime()));
  EXPECT_EQ(undo.get("status"), Value("unconsumed"));
  auto again = model.intakeRecord(MedicationReadingStatus::consumed);
  EXPECT_EQ(again.get("consumedTime"), Value(kMondayNoon));
  EXPECT_EQ(again.get("transferTime"), Value(int64_t{0}));

  // The day screen puts the chosen hour and minute on the day it shows.
  vantaline::DayMedicationHistoryViewModel day;
  day.selectedDate = platform::Date((kMondayStart - 2 * kDay) / 1000.0);
  day.loadMedications(false, nullptr);
  ASSERT_EQ(day.medicationList.size(), 2u);
  day.selectedMedicine = *day.medicationList[0].asDictionary();
  auto record = day.intakeRecord(MedicationReadingStatus::consumed,
                                 platform::Date((kMondayStart + 9 * kHour + 30 * 60000) / 1000.0));
  EXPECT_EQ(record.get("consumedTime"), Value(kMondayStart - 2 * kDay + 9 * kHour + 30 * 60000));
}

// A picture is downloaded only from a web address; any other text is a stored file's name, and
// only a plain one: a path shows the placeholder.
TEST_F(MedicationDayModelsTest, OnlyWebAddressesAreDownloadedAndOnlyPlainFileNamesRead) {
  using vantaline::MedicationPictureSource;
  struct Case {
    const char* text;
    MedicationPictureSource source;
  };
  for (const Case& c :
       {Case{"https://pictures.example.org/pill.png", MedicationPictureSource::webAddress},
        Case{"HTTP://pictures.example.org/pill.png", MedicationPictureSource::webAddress},
        Case{"pill_123.jpg", MedicationPictureSource::storedFile},
        Case{"../x", MedicationPictureSource::none}, Case{"..", MedicationPictureSource::none},
        Case{"folder/pill.jpg", MedicationPictureSource::none},
        Case{"file:///etc/hosts", MedicationPictureSource::none},
        Case{"tel:123", MedicationPictureSource::storedFile},
        Case{"", MedicationPictureSource::none}})
    EXPECT_EQ(vantaline::medicationPictureSource(std::string(c.text)), c.source) << c.text;
  EXPECT_EQ(vantaline::medicationPictureSource(std::nullopt), MedicationPictureSource::none);

  auto view = std::make_shared<platform::ui::ImageView>();
  vantaline::showMedicationPicture(view, std::string("../x"));
  ASSERT_TRUE(view->image());
  auto placeholder = platform::ui::imageNamed("MedicationPlaceholder");
  ASSERT_TRUE(placeholder);
  EXPECT_EQ(view->image()->size(), placeholder->size());
}

// The add-medicine screen's property row from its nib: the optional parts start hidden, a button
// without its closure does nothing, and add-time and set-time reach the one closure with their own
// button. The discontinued row shows only the dates it has.
TEST_F(MedicationDayModelsTest, MedicationRowsCallTheirHostsClosuresAndShowOnlyTheDatesTheyHave) {
  vantaline::registerMedicationTableCells();
  vantaline::registerMyMedicationsCells();
  auto nib = platform::ui::Storyboard::nibNamed("AddMedicationPropertiesTableViewCell");
  ASSERT_TRUE(nib);
  auto cell = std::dynamic_pointer_cast<vantaline::AddMedicationPropertiesTableViewCell>(
      nib->instantiateNib("AddMedicationPropertiesTableViewCell", nullptr));
  ASSERT_TRUE(cell);
  ASSERT_TRUE(cell->addTimeButton && cell->setTimeButton && cell->dropDownButton);
  EXPECT_TRUE(cell->editReminderView->isHidden());
  EXPECT_TRUE(cell->addTimeButtonView->isHidden());
  EXPECT_TRUE(cell->propertyTitleLabelButton->isHidden());
  cell->addTimeButton->sendActions(platform::ui::ControlEvent::touchUpInside);  // no closure yet
  std::vector<platform::ui::Button*> pressed;
  cell->setTimeActionBlock = [&](vantaline::AddMedicationPropertiesTableViewCell&,
                                 platform::ui::Button& button) { pressed.push_back(&button); };
  cell->addTimeButton->sendActions(platform::ui::ControlEvent::touchUpInside);
  cell->setTimeButton->sendActions(platform::ui::ControlEvent::touchUpInside);
  cell->dropDownButton->sendActions(platform::ui::ControlEvent::touchUpInside);
  EXPECT_EQ(pressed, (std::vector<platform::ui::Button*>{cell->addTimeButton.get(),
                                                         cell->setTimeButton.get()}));

  auto rowNib = platform::ui::Storyboard::nibNamed("DiscontinuedMedicationTableViewCell");
  ASSERT_TRUE(rowNib);
  auto row = std::dynamic_pointer_cast<vantaline::DiscontinuedMedicationTableViewCell>(
      rowNib->instantiateNib("DiscontinuedMedicationTableViewCell", nullptr));
  ASSERT_TRUE(row);
  UserMedication medication;
  medication.setMedicineName("Ended");
  row->configure(vantaline::MyMedicationsTableCellViewModel(medication));
  EXPECT_EQ(row->titleLabel->text(), "Ended");
  EXPECT_EQ(row->startDateLabel->text(), "");
  EXPECT_EQ(row->endDateLabel->text(), "");
  medication.setStartDate(kMondayStart);
  medication.setEndDate(kMondayStart + kDay);
  row->configure(vantaline::MyMedicationsTableCellViewModel(medication));
  // Both dates stand after their caption with a colon, never run into it.
  EXPECT_EQ(row->startDateLabel->text(),
            vantaline::localized("share_report_start_date") + ": Nov 13, 2023");
  EXPECT_EQ(row->endDateLabel->text(),
            vantaline::localized("share_report_end_date") + ": Nov 14, 2023");
}

// A medication's card reads in the screen's direction: in English the name at the left and Edit
// and Delete at the right, in Arabic the name at the right and the two buttons at the left.
TEST_F(MedicationDayModelsTest, TheMedicationCardPutsItsNameAtTheLeadingSide) {
  UserMedication medication;
  medication.setMedicineName("Lisinopril 10 mg");
  for (const bool rightToLeft : {false, true}) {
    SCOPED_TRACE(rightToLeft ? "right to left" : "left to right");
    platform::ui::View::setDefaultSemanticContentAttribute(
        rightToLeft ? platform::ui::SemanticContentAttribute::forceRightToLeft
                    : platform::ui::SemanticContentAttribute::unspecified);
    auto card = std::make_shared<vantaline::MyMedicationsTableCell>();
    card->configure(vantaline::MyMedicationsTableCellViewModel(medication));
    card->setFrame({0, 0, 768, vantaline::MyMedicationsTableCell::kHeight});
    card->layoutIfNeeded();
    const auto name = card->titleLabel->frame();
    const auto edit = card->editButton->frame();
    const auto remove = card->deleteButton->frame();
    const double cardWidth = card->backGroundView->frame().size.width;
    if (rightToLeft) {
      EXPECT_DOUBLE_EQ(name.maxX(), cardWidth - 16);
      EXPECT_LT(edit.maxX(), name.minX());
      EXPECT_LT(remove.maxX(), edit.minX());
    } else {
      EXPECT_DOUBLE_EQ(name.minX(), 16);
      EXPECT_GT(edit.minX(), name.maxX());
      EXPECT_GT(remove.minX(), edit.maxX());
    }
  }
  platform::ui::View::setDefaultSemanticContentAttribute(
      platform::ui::SemanticContentAttribute::unspecified);
}

// The history's list: current medications (the my-medications card) and those ended or deleted
// (the compact card), each by start date under its header; one not started yet is in neither.
TEST_F(MedicationDayModelsTest, TheHistoryListsCurrentAndDiscontinuedMedicationsUnderTheirHeaders) {
  vantaline::registerMyMedicationsCells();
  UserMedication later(store("LATER", 1).detachedCopy());
  later.setEndDate(kMondayStart + 30 * kDay);  // still current: it ends next month
  UserMedication earlier(store("EARLIER", 1).detachedCopy());
  earlier.setStartDate(earlier.startDate() - kDay);
  UserMedication ended(store("ENDED", 1).detachedCopy());
  ended.setEndDate(kMondayStart);
  UserMedication deleted(store("DELETED", 1).detachedCopy());
  deleted.setEndDate(kMondayStart + 30 * kDay);
  deleted.setIsDeleted(true);
  UserMedication upcoming(store("UPCOMING", 1).detachedCopy());
  upcoming.setStartDate(kMondayStart + 2 * kDay);
  auto db = database();
  ASSERT_TRUE(db->write([&] {
    for (auto* changed : {&later, &earlier, &ended, &deleted, &upcoming})
      db->add(*changed, platform::db::UpdatePolicy::all);
  }));

  auto view =
      std::make_shared<vantaline::MedicationHistoryView>(platform::ui::Rect(0, 0, 375, 600));
  view->reloadMedications();
  view->layoutIfNeeded();
  auto names = [](const std::vector<UserMedication>& list) {
    std::vector<std::string> out;
    for (const auto& medication : list)
      out.push_back(medication.medicineName());
    return out;
  };
  EXPECT_EQ(names(view->viewModel.currentMedications),
            (std::vector<std::string>{"EARLIER", "LATER"}));
  EXPECT_EQ(names(view->viewModel.discontinuedMedications),
            (std::vector<std::string>{"ENDED", "DELETED"}));
  auto& table = *view->medicationTableView;
  ASSERT_EQ(table.numberOfSections(), 2);
  for (int section : {0, 1}) {
    auto header = std::dynamic_pointer_cast<vantaline::MedicationHistoryHeaderView>(
        table.headerViewForSection(section));
    ASSERT_TRUE(header) << section;
    EXPECT_EQ(header->headerLabel->text(),
              vantaline::localized(section == 0 ? "medication_history_current_medication"
                                                : "medication_history_discontinued_medication"));
  }
  // A current card shows its end date only when it has one, and has the card's height.
  auto open =
      std::dynamic_pointer_cast<vantaline::MyMedicationsTableCell>(table.cellForRow({0, 0}));
  auto ending =
      std::dynamic_pointer_cast<vantaline::MyMedicationsTableCell>(table.cellForRow({0, 1}));
  ASSERT_TRUE(open && ending);
  EXPECT_EQ(open->endDateLabel->text(), "");
  EXPECT_EQ(ending->endDateLabel->text(),
            vantaline::localized("share_report_end_date") + ": Dec 13, 2023");
  EXPECT_FALSE(ending->endDateLabel->isHidden());
  EXPECT_GT(ending->endDateLabel->frame().size.width, 0);
  // Neither has a dosage: a line less than a full card, and the end date's line more.
  EXPECT_EQ(
      table.rectForRow({0, 0}).size.height,
      vantaline::MyMedicationsTableCell::kHeight - vantaline::MyMedicationsTableCell::kDosageLine);
  EXPECT_EQ(table.rectForRow({0, 1}).size.height,
            vantaline::MyMedicationsTableCell::kHeightWithEndDate -
                vantaline::MyMedicationsTableCell::kDosageLine);
  auto discontinued = std::dynamic_pointer_cast<vantaline::DiscontinuedMedicationTableViewCell>(
      table.cellForRow({1, 0}));
  ASSERT_TRUE(discontinued);
  EXPECT_EQ(discontinued->titleLabel->text(), "ENDED");
  EXPECT_FALSE(discontinued->endDateLabel->text().empty());
}

// The weekday initials above the history calendar start on the weekday its grid starts on, in
// every region: Monday in Europe, Sunday elsewhere (the Middle East and Africa included).
TEST_F(MedicationDayModelsTest, TheCalendarGridStartsOnTheWeekdayItsLabelsStartOn) {
  struct Case {
    const char* country;
    const char* firstDayKey;
  };
  for (const Case& c : {Case{"US", "def_sunday_label"}, Case{"DE", "def_monday_label"},
                        Case{"SA", "def_sunday_label"}, Case{"ZA", "def_sunday_label"}}) {
    SCOPED_TRACE(c.country);
    selectCountry(c.country);
    auto view = std::make_shared<vantaline::MedicationHistoryCalendarView>(
        platform::ui::Rect{0, 0, 375, 380});
    view->reloadCalendar();
    view->layoutIfNeeded();
    platform::RunLoop::main().runUntilIdle();
    ASSERT_EQ(view->weekDaysLabels.size(), 7u);
    const std::string initial = vantaline::localized(c.firstDayKey).substr(0, 1);
    EXPECT_EQ(view->weekDaysLabels[0]->text(), initial);
    std::optional<platform::Date> first;
    for (const auto& cell : view->calendarCollectionView->visibleCells())
      if (cell->gridState() && (!first || cell->gridState()->date < *first))
        first = cell->gridState()->date;
    ASSERT_TRUE(first) << "the grid shows its days";
    const int weekday =
        platform::Calendar::current().component(platform::Calendar::Component::weekday, *first);
    EXPECT_EQ(weekday, std::string(c.firstDayKey) == "def_monday_label" ? 2 : 1);
  }
}

// A dose taken before its time withdraws today's ring only, whatever day the time was set on:
// a medication with an end date loses today's one-off request, one without loses the repeating
// request it was filed under (daily, or weekly on today's weekday) and rings once on each of the
// following days instead; a dose taken early on one of those days withdraws that day's. An undo
// files today's again as the scheduler does, within the medication's dates, the repeating one in
// place of the one-off ones, and leaves a time the paired watch delivers to the watch.
TEST_F(MedicationDayModelsTest, ADoseTakenEarlyWithdrawsOnlyTodaysRingAndItsUndoFilesItAgain) {
  const std::vector<std::string> everyDay = {"sunday",   "monday", "tuesday", "wednesday",
                                             "thursday", "friday", "saturday"};
  struct Case {
    const char* name;
    std::vector<std::string> weekdays;
    int64_t endDate;         // 0: none
    int64_t timeSetDaysAgo;  // the day the 20:00 reminder time was set
    bool watch;              // a paired watch delivers the time
    const char* today;       // the tail of today's request's identifier; none filed: nullptr
    size_t laterOnes;        // other requests of the medication filed by the scheduler
    const char* next;        // the tail of the next ring's request after the dose; none: nullptr
  };
  const int64_t thursdayEnd = kMondayStart + 4 * kDay - 1000;
  const int64_t tenDaysOn = kMondayStart + 10 * kDay;
  const char* oneOff = "_2023_11_2_13_20_0";
  const char* tuesday = "_2023_11_3_14_20_0";
  const char* nextMonday = "_2023_11_2_20_20_0";
  const Case cases[] = {
      {"every day, no end", everyDay, 0, 7, false, "_20_0", 0, tuesday},
      {"Mondays, no end", {"monday"}, 0, 7, false, "_2_20_0", 0, nextMonday},
      {"every day, ending on Thursday", everyDay, thursdayEnd, 7, false, oneOff, 3, tuesday},
      {"Mondays, ending in ten days", {"monday"}, tenDaysOn, 7, false, oneOff, 1, nextMonday},
      {"a time set today", {"monday"}, 0, 0, false, "_2_20_0", 0, nextMonday},
      {"the watch's time", {"monday"}, 0, 0, true, nullptr, 0, nullptr},
  };
  auto& center = platform::UserNotificationCenter::current();
  auto runQueues = [] {
    platform::Clock::virtualClock()->runUntilIdle();
    platform::RunLoop::main().runUntilIdle();
  };
  // Whether a request rings at 20:00 on the day of the month given (a Monday or a Tuesday).
  auto ringsOn = [](const platform::NotificationRequest& request, int64_t day) {
    const platform::Dictionary* at = request.calendarComponents.asDictionary();
    if (!at || at->get("hour") != Value(20) || at->get("minute") != Value(0))
      return false;
    if (!request.repeats)
      return at->get("year") == Value(2023) && at->get("month") == Value(11) &&
             at->get("day") == Value(day);
    const int64_t weekday = day == 13 ? 2 : 3;
    return at->get("weekday").isAbsent() || at->get("weekday") == Value(weekday);
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform::Clock::source().asVirtualClock()->setWallTime(platform::Date(kMondayNoon / 1000.0));
    auto db = database();
    ASSERT_TRUE(db->write([&] {
      db->removeAll("UserMedication");
      db->removeAll("MedicationReading");
    }));
    center.removeAllPendingNotificationRequests();
    if (c.watch) {
      vantaline::ConnectedDevice watch;
      watch.setDeviceLocalName("watch_00000050_c");
      watch.setUuid("uuid-watch");
      watch.setIsActive(1);
      watch.setApp("TDM");
      AnalyticsAppTest::store(watch);
      ASSERT_TRUE(vantaline::UserProfileManager::hasPairedKorvaneWatch(true));
    }
    UserMedication medication;
    medication.setMedicineID("evening");
    medication.setStartDate(kMondayStart - 14 * kDay);
    medication.setEndDate(c.endDate);
    medication.setId("evening_" + std::to_string(medication.startDate()));
    medication.setFrequencyDay(1);
    std::vector<vantaline::ReminderDay> days;
    for (const auto& day : c.weekdays)
      days.emplace_back(std::nullopt, day, true, vantaline::ReminderSkipState::none);
    medication.setReminderDays(days);
    vantaline::ReminderTime evening(20, 0);
    evening.setDate(kMondayStart - c.timeSetDaysAgo * kDay + 20 * kHour);
    evening.setIsEnabled(c.watch);
    medication.setReminderTime({evening});
    ASSERT_TRUE(db->write([&] { db->add(medication, platform::db::UpdatePolicy::all); }));
    vantaline::MedicationManager::shared().checkPendingReminders();
    runQueues();
    const std::string prefix = "reminder_" + medication.id();
    auto filed = [&] {
      std::vector<platform::NotificationRequest> out;
      for (const auto& request : center.pendingRequests())
        if (request.identifier.rfind(prefix, 0) == 0)
          out.push_back(request);
      return out;
    };
    auto isFiled = [&](const std::string& tail) {
      for (const auto& request : filed())
        if (request.identifier == prefix + tail)
          return true;
      return false;
    };
    auto ringing = [&](int64_t day) {
      std::vector<std::string> out;
      for (const auto& request : filed())
        if (ringsOn(request, day))
          out.push_back(request.identifier);
      return out;
    };
    const size_t before = filed().size();
    ASSERT_EQ(before, (c.today ? 1u : 0u) + c.laterOnes);
    if (c.today) {
      ASSERT_TRUE(isFiled(c.today));
      ASSERT_EQ(ringing(13).size(), 1u);
    }

    intake(medication, kMondayNoon, "consumed");
    vantaline::MyDayViewModel model;
    runQueues();
    ASSERT_EQ(model.medicineList.size(), 1u);
    EXPECT_TRUE(ringing(13).empty()) << "today's ring goes";
    if (c.next) {
      EXPECT_TRUE(isFiled(c.next)) << "the next ring stays";
    } else {
      EXPECT_TRUE(filed().empty());
    }
    if (c.endDate != 0) {
      EXPECT_EQ(filed().size(), c.laterOnes) << "only today's request goes";
    }

    // The accepted undo: its answer's intake is stored before the reminder is filed again.
    intake(medication, kMondayNoon, "unconsumed");
    vantaline::MyDayViewModel::rescheduleReminder(*model.medicineList[0].asDictionary());
    runQueues();
    EXPECT_EQ(filed().size(), before);
    if (c.today) {
      EXPECT_TRUE(isFiled(c.today));
      EXPECT_EQ(ringing(13).size(), 1u);
    }
    for (const auto& request : filed())
      if (c.endDate != 0) {
        EXPECT_FALSE(request.repeats) << request.identifier << " rings past the end date";
      }

    // Taken early again, then on Tuesday before its time: Tuesday's ring goes, the next stays.
    if (std::string(c.name) == "every day, no end") {
      // The undone intake taken again (the same reading), then on Tuesday before its time.
      intake(medication, kMondayNoon, "consumed");
      vantaline::MyDayViewModel monday;
      runQueues();
      ASSERT_TRUE(isFiled(tuesday));
      platform::Clock::source().asVirtualClock()->setWallTime(
          platform::Date((kMondayNoon + kDay) / 1000.0));
      intake(medication, kMondayNoon + kDay, "consumed");
      vantaline::MyDayViewModel tuesdayModel;
      runQueues();
      ASSERT_EQ(tuesdayModel.medicineList.size(), 1u);
      EXPECT_TRUE(ringing(14).empty()) << "Tuesday's ring goes";
      EXPECT_TRUE(isFiled("_2023_11_4_15_20_0")) << "Wednesday's stays";
    }
  }
}

// A database that does not open gives my day and my medications nothing to list, logged, and
// stops nothing.
TEST_F(MedicationDayModelsTest, AnUnopenableDatabaseGivesEmptyListsWithALog) {
  store("twice", 2);
  vantaline::MyDayViewModel model;
  ASSERT_EQ(model.medicineList.size(), 2u);
  ASSERT_EQ(UserMedication::activeMedications(true).size(), 1u);
  withUnopenableDatabase(app().sandbox(), [&] {
    const size_t before = vantaline::CrashReporter::shared().recordedErrors().size();
    model.fetchData(false);
    EXPECT_TRUE(model.medicineList.empty());
    EXPECT_FALSE(model.dayTitle());
    EXPECT_TRUE(UserMedication::activeMedications(true).empty());
    EXPECT_GE(vantaline::CrashReporter::shared().recordedErrors().size(), before + 2);
  });
}

}  // namespace medicationdays
}  // namespace apptest
