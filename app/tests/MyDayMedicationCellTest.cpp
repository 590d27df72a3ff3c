// The my-day dose card from its nib: a taken dose is a green card with white texts and the tick,
// a skipped one a grey-bordered card with the skipped text, anything else (no status, another
// letter case) an open dose, red-bordered only once its time has passed. Every card shows its
// reminder time when it has one. The overview's medication row does not light up when touched.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "data/ReminderTime.h"
#include "medication/MedicationDetailCell.h"
#include "medication/MyDayMedicationCell.h"
#include "platform/dispatch/Clock.h"
#include "platform/dispatch/VirtualClock.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/TimeZone.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Storyboard.h"
#include "shell/CompositionRoot.h"
#include "tests/AnalyticsTestSupport.h"
#include "ui/ColorHelpers.h"
#include "ui/Localization.h"

namespace apptest::mydaymedicationcelltest {
namespace {

using platform::Dictionary;
using platform::Value;
using vantaline::colorFromHexString;
using vantaline::localized;

std::shared_ptr<vantaline::MyDayMedicationCell> card() {
  vantaline::registerApplicationClassesAndRecords();
  auto nib = platform::ui::Storyboard::nibNamed("MyDayMedicationCell");
  return nib ? std::dynamic_pointer_cast<vantaline::MyDayMedicationCell>(
                   nib->instantiateNib("MyDayMedicationCell", nullptr))
             : nullptr;
}

class MyDayMedicationCellTest : public AnalyticsAppTest {};

TEST_F(MyDayMedicationCellTest, EachStatusShowsItsCard) {
  // Noon in GMT: the 08:00 dose is late, the 20:00 one still to come.
  platform::TimeZone::setDefault(platform::TimeZone::gmt());
  struct ZoneBack {
    ~ZoneBack() { platform::TimeZone::setDefault(std::nullopt); }
  } zoneBack;
  platform::Clock::source().asVirtualClock()->setWallTime(platform::Date(1699876800.0));
  struct Case {
    std::optional<std::string> status;
    std::optional<int> hour;
    const char* border;
    bool filled;
    bool takenArea;
    bool tick;
    bool skippedText;
    const char* reminder;
  };
  const Case cases[] = {
      {"consumed", 8, "#009E6A", true, true, true, false, "8:00 AM"},
      {"skipped", 8, "#7B92AA", false, true, false, true, "8:00 AM"},
      {std::nullopt, 8, "#BF1919", false, false, false, false, "8:00 AM"},
      {"Consumed", 8, "#BF1919", false, false, false, false, "8:00 AM"},
      {"unconsumed", 20, "#E6F0F7", false, false, false, false, "8:00 PM"},
      {"unconsumed", std::nullopt, "#E6F0F7", false, false, false, false, nullptr},
      {"consumed", std::nullopt, "#009E6A", true, true, true, false, nullptr},
  };
  auto cell = card();
  ASSERT_TRUE(cell);
  ASSERT_TRUE(cell->medicationBackgroundView && cell->medicationTakenView &&
              cell->medicationTickImageView && cell->medicationSkippedLabel &&
              cell->medicineReminderTime && cell->medicineName && cell->medicineDosage);
  EXPECT_EQ(cell->medicationSkippedLabel->text(), localized("medication_skipped_label"));
  EXPECT_DOUBLE_EQ(cell->medicationBackgroundView->layer()->borderWidth, 2);
  EXPECT_DOUBLE_EQ(cell->medicationBackgroundView->layer()->cornerRadius, 3);
  // One cell for every case: each configure sets the whole card anew.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status.value_or("no status") + " at " +
                 (c.hour ? std::to_string(*c.hour) : "no time"));
    Dictionary dose{
        {"id", Value("MED_1")}, {"medicineName", Value("Aspirin")}, {"dosage", Value("100 mg")}};
    if (c.status)
      dose.set("status", Value(*c.status));
    if (c.hour)
      dose.set("reminderTime",
               Value::objectOrNull(std::make_shared<vantaline::ReminderTime>(*c.hour, 0)));
    cell->medicineModel = vantaline::MyDayMedicationCellViewModel(dose);
    cell->configure();
    EXPECT_EQ(cell->medicineName->text(), "Aspirin");
    EXPECT_EQ(cell->medicineDosage->text(), "100 mg");
    EXPECT_EQ(cell->medicationBackgroundView->layer()->borderColor,
              colorFromHexString(c.border, 1));
    EXPECT_EQ(cell->medicationBackgroundView->backgroundColor(),
              c.filled ? colorFromHexString("#009E6A", 1) : platform::graphics::Color::clear());
    EXPECT_EQ(!cell->medicationTakenView->isHidden(), c.takenArea);
    if (c.takenArea) {
      EXPECT_EQ(!cell->medicationTickImageView->isHidden(), c.tick);
      EXPECT_EQ(!cell->medicationSkippedLabel->isHidden(), c.skippedText);
    }
    // A taken or skipped dose keeps its time: two doses of one medicine stay apart.
    EXPECT_EQ(cell->medicineReminderTime->text(),
              c.reminder ? localized("def_reminders_label") + ": " + c.reminder : "");
    const auto text =
        c.filled ? platform::graphics::Color::whiteColor() : platform::graphics::Color::black();
    EXPECT_EQ(cell->medicineName->textColor(), text);
    EXPECT_EQ(cell->medicineReminderTime->textColor(), text);
    EXPECT_EQ(cell->medicineImageView->backgroundColor(), colorFromHexString("#EFF5FA", 1));
  }
}

TEST_F(MyDayMedicationCellTest, TheOverviewsMedicationRowDoesNotLightUp) {
  vantaline::registerApplicationClassesAndRecords();
  auto nib = platform::ui::Storyboard::nibNamed("MedicationDetailCell");
  ASSERT_TRUE(nib);
  auto row = std::dynamic_pointer_cast<vantaline::MedicationDetailCell>(
      nib->instantiateNib("MedicationDetailCell", nullptr));
  ASSERT_TRUE(row);
  EXPECT_TRUE(row->medicationTimeLabel && row->medicationStatusLabel &&
              row->medicationSeperatorLineView);
  EXPECT_EQ(row->selectionStyle, platform::ui::TableViewCellSelectionStyle::none);
}

}  // namespace
}  // namespace apptest::mydaymedicationcelltest
