// The my-medications card: its values made from a medication or a reminder, the weekday line with
// the reminder's days highlighted (and nothing left of an earlier use), the reminder times in the
// user's clock, the smart cap's row that never shows, and the card's tap that asks to connect only
// a stored cap that is not connected.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "data/ReminderDay.h"
#include "data/ReminderTime.h"
#include "medication/MyMedicationsCells.h"
#include "medication/Reminder.h"
#include "medication/ReminderData.h"
#include "medication/ReminderTypeOptions.h"
#include "medication/SmartCapDevice.h"
#include "medication/UserMedication.h"
#include "platform/graphics/AttributedString.h"
#include "platform/ui/Button.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Label.h"
#include "platform/ui/StackView.h"
#include "tests/AnalyticsTestSupport.h"
#include "ui/ColorHelpers.h"
#include "ui/Localization.h"

namespace apptest::mymedicationscardtest {
namespace {

using vantaline::localized;
using vantaline::MyMedicationsTableCell;
using vantaline::MyMedicationsTableCellViewModel;
using vantaline::ReminderDay;
using vantaline::ReminderSkipState;
using vantaline::ReminderTime;

// Pairs of day text and enabled flag become ReminderDay values in the order given. Duplicates and
// odd capitals pass through untouched, which lets a test feed in "tuesday" twice or "Sunday" and
// see what the card makes of them.
std::vector<ReminderDay> days(const std::vector<std::pair<std::string, bool>>& list) {
  std::vector<ReminderDay> out;
  for (const auto& [day, on] : list)
    out.emplace_back(std::nullopt, day, on, ReminderSkipState::none);
  return out;
}

// Nothing is checked here, so a caller can pass an hour of -1 to get a time without a usable hour.
// Despite its name, `on` is the whole day list, disabled days included.
vantaline::ReminderData reminderTime(int hour, int minute, const std::vector<ReminderDay>& on) {
  vantaline::ReminderData time;
  time.setHour(hour);
  time.setMinute(minute);
  time.setDays(on);
  return time;
}

// The day texts of the weekday line drawn in the highlight colour, in line order.
std::vector<std::string> highlighted(const MyMedicationsTableCell& cell) {
  // Runs are matched by exact colour, so this value has to stay equal to the one the card draws
  // with. Otherwise the result is empty even when days are highlighted.
  const auto blue = vantaline::colorFromHexString("#0069B5", 1);
  std::vector<std::string> out;
  // The line is held in a named local so that the object runs() is called on outlives the loop.
  const platform::graphics::AttributedString line = cell.weekdays->attributedText();
  for (const auto& run : line.runs())
    if (run.attributes.foregroundColor == blue)
      out.push_back(run.text);
  return out;
}

class MyMedicationsCardTest : public AnalyticsAppTest {
 protected:
  // The base set-up runs before the sign-in, and each test body starts with this account signed
  // in.
  void SetUp() override {
    AnalyticsAppTest::SetUp();
    signIn("my-medications-card@example.com");
  }
};

TEST_F(MyMedicationsCardTest, AReminderCardCountsItsTimesAndKeepsOnlyTimesWithHourAndMinute) {
  vantaline::Reminder empty;
  // A type that matches no reminder option leaves the card's name empty instead of failing.
  empty.setType("no such type");
  empty.setStartDate(1234);
  const MyMedicationsTableCellViewModel none(empty);
  EXPECT_EQ(none.frequencyDay, 1) << "a reminder without times still counts one a day";
  EXPECT_EQ(none.medicineName, "");
  ASSERT_TRUE(none.reminderDays);
  EXPECT_TRUE(none.reminderDays->empty());
  // The optional itself is asserted first because set-but-empty and unset are different states: on
  // configure, an empty list of times clears the label, while an unset one leaves the label's text
  // alone.
  ASSERT_TRUE(none.reminderTimesPerDay);
  EXPECT_TRUE(none.reminderTimesPerDay->empty());
  EXPECT_FALSE(none.dosage);
  EXPECT_FALSE(none.smartCapId);
  EXPECT_EQ(none.startDate, 1234);
  EXPECT_EQ(none.endDate, 0);

  vantaline::Reminder measure;
  measure.setType("measure");
  // The three times differ so that each rule shows. All three count towards the frequency, the one
  // with hour -1 is left out of the times, and the weekdays come from the first entry alone: it
  // has two days, the others one each.
  measure.setReminderList({reminderTime(8, 0, days({{"monday", true}, {"friday", false}})),
                           reminderTime(-1, 30, days({{"sunday", true}})),
                           reminderTime(20, 30, days({{"sunday", true}}))});
  const MyMedicationsTableCellViewModel three(measure);
  EXPECT_EQ(three.frequencyDay, 3);
  // The expected title is looked up in the shared options, so it follows the option's name key and
  // not a text fixed here.
  const auto option =
      vantaline::ReminderTypeOptions::shared().option(vantaline::ReminderType::measure);
  ASSERT_TRUE(option);
  EXPECT_EQ(three.medicineName, localized(option->name));
  ASSERT_TRUE(three.reminderDays);
  ASSERT_EQ(three.reminderDays->size(), 2u) << "the first time's weekdays";
  EXPECT_EQ((*three.reminderDays)[0].day(), "monday");
  ASSERT_TRUE(three.reminderTimesPerDay);
  // Of 8:00, -1:30 and 20:30 the middle one is dropped, so index 1 is 20:30.
  ASSERT_EQ(three.reminderTimesPerDay->size(), 2u);
  EXPECT_EQ((*three.reminderTimesPerDay)[1].hour(), 20);
  EXPECT_EQ((*three.reminderTimesPerDay)[1].minute(), 30);
}

// A measurement reminder's card counts times a day; a medication's, doses.
TEST_F(MyMedicationsCardTest, AMeasurementReminderCardCountsTimesNotDoses) {
  // The expected texts are spelled out in English, not built with localized(), so the wording
  // itself is checked. Each reminder has a single time, hence the 1.
  const struct {
    const char* type;
    const char* shown;
  } cases[] = {{"weight", "Times per day: 1"},
               {"measure", "Times per day: 1"},
               {"medication", "Doses a day: 1"}};
  for (const auto& c : cases) {
    vantaline::Reminder reminder;
    reminder.setType(c.type);
    reminder.setReminderList({reminderTime(6, 30, days({{"monday", true}}))});
    // A new card for each case keeps one type's text from passing for the next one's.
    vantaline::MyMedicationsTableCell card;
    card.configure(MyMedicationsTableCellViewModel(reminder));
    EXPECT_EQ(card.frequencyLabel->text(), c.shown) << c.type;
  }
}

TEST_F(MyMedicationsCardTest, TheCardShowsTheMedicationAndHighlightsItsEnabledWeekdays) {
  vantaline::UserMedication medication;
  medication.setMedicineName("Metformin");
  medication.setDosage("500 mg");
  medication.setFrequencyDay(2);
  medication.setReminderDays(
      days({{"tuesday", true}, {"tuesday", true}, {"friday", false}, {"Sunday", true}}));
  medication.setReminderTime({ReminderTime(8, 0), ReminderTime(20, 30)});
  MyMedicationsTableCell cell;
  // The weekday line is complete, Sunday first, before any configure call; configuring changes
  // which days are highlighted.
  EXPECT_EQ(cell.weekdays->attributedText().string(),
            localized("def_su_label") + " | " + localized("def_mo_label") + " | " +
                localized("def_tu_label") + " | " + localized("def_we_label") + " | " +
                localized("def_th_label") + " | " + localized("def_fr_label") + " | " +
                localized("def_sa_label"));
  cell.configure(MyMedicationsTableCellViewModel(medication));
  EXPECT_EQ(cell.titleLabel->text(), "Metformin");
  EXPECT_EQ(cell.descriptionLabel->text(), "500 mg");
  EXPECT_EQ(cell.frequencyLabel->text(), localized("add_medication_frequency_label") + ": 2");
  // Tuesday twice is one highlight; a day that is not a lower-case weekday name lights Monday.
  EXPECT_EQ(highlighted(cell),
            (std::vector<std::string>{localized("def_mo_label"), localized("def_tu_label")}));
  // An English phone with a 12-hour clock; the times are a list, a blank after each comma.
  EXPECT_EQ(cell.reminderTimeLabel->text(),
            localized("def_reminders_label") + ": 8:00 AM, 8:30 PM");
  EXPECT_EQ(cell.endDateLabel->text(), "");
  // The row and each view in it are checked separately, so showing the row alone would not bring
  // any of them into view.
  EXPECT_TRUE(cell.capStatusAndButtonStackView->isHidden());
  EXPECT_TRUE(cell.pairCapButton->isHidden());
  EXPECT_TRUE(cell.capStatusLabel->isHidden());
  EXPECT_TRUE(cell.tapToSyncLabel->isHidden());
  EXPECT_TRUE(cell.connectionImageView->isHidden());

  // A reused cell: the new model's day only; its empty times empty the label; a model without
  // times or frequency leaves those texts.
  const size_t parts = cell.subviews().size();
  medication.setReminderDays(days({{"saturday", true}}));
  medication.setReminderTime({});
  cell.configure(MyMedicationsTableCellViewModel(medication));
  EXPECT_EQ(highlighted(cell), (std::vector<std::string>{localized("def_sa_label")}));
  EXPECT_EQ(cell.reminderTimeLabel->text(), "");
  EXPECT_EQ(cell.subviews().size(), parts) << "nothing is added again on reuse";
  // The label was just emptied, so a marker text is needed to tell "left alone" from "cleared
  // again".
  cell.reminderTimeLabel->setText("kept");
  // The model starts with values from the medication; resetting the three optionals turns them
  // from set into unset.
  MyMedicationsTableCellViewModel bare(medication);
  bare.reminderTimesPerDay.reset();
  bare.frequencyDay.reset();
  bare.reminderDays.reset();
  cell.configure(bare);
  EXPECT_EQ(cell.reminderTimeLabel->text(), "kept");
  EXPECT_EQ(cell.frequencyLabel->text(), localized("add_medication_frequency_label") + ": 2");
  // Unset days still clear the highlights, unlike unset times and frequency, whose earlier texts
  // stay.
  EXPECT_TRUE(highlighted(cell).empty());
}

TEST_F(MyMedicationsCardTest, TappingTheCardConnectsOnlyAStoredCapThatIsNotConnected) {
  for (const auto& [uuid, status] :
       std::vector<std::pair<std::string, int>>{{"cap-idle", 0}, {"cap-busy", 1}}) {
    // Both caps are stored before any card is configured, since the outcome depends on finding the
    // medication's cap id among them. They differ in connected status: 0 for the idle one, 1 for
    // the busy one.
    auto cap = vantaline::SmartCapDevice::fromPairingDictionary(platform::Dictionary{
        {"deviceLocalName", platform::Value("capwell-" + uuid)}, {"uuid", platform::Value(uuid)}});
    cap.setConnectedStatus(status);
    ASSERT_TRUE(vantaline::SmartCapDevice::save(cap));
  }
  struct Case {
    const char* capId;
    bool connects;
  };
  // Only "cap-idle" is both stored and unconnected. "cap-busy" fails on its status, "cap-unknown"
  // was never saved, and the last medication has an empty cap id.
  for (const Case& c : {Case{"cap-idle", true}, Case{"cap-busy", false}, Case{"cap-unknown", false},
                        Case{"", false}}) {
    SCOPED_TRACE(c.capId);
    vantaline::UserMedication medication;
    medication.setSmartCapId(c.capId);
    MyMedicationsTableCell cell;
    // The counters are new for each case, so an expected 1 means exactly one call for this tap.
    int connects = 0;
    int pairs = 0;
    cell.connectActionBlock = [&] { ++connects; };
    cell.pairActionBlock = [&] { ++pairs; };
    cell.configure(MyMedicationsTableCellViewModel(medication));
    // This must be an ASSERT: front() on an empty list is undefined, so the test has to stop here
    // if the card has no recognizer.
    ASSERT_FALSE(cell.backGroundView->gestureRecognizers().empty());
    // Moving the recognizer straight to recognized stands in for a touch, so the card needs no
    // window or layout.
    cell.backGroundView->gestureRecognizers().front()->setState(
        platform::ui::GestureRecognizerState::recognized);
    EXPECT_EQ(connects, c.connects ? 1 : 0);
    // No case may ask to pair, not even those whose cap is unknown or missing.
    EXPECT_EQ(pairs, 0);
  }
}

}  // namespace
}  // namespace apptest::mymedicationscardtest
