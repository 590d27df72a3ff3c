// The my-day dose card from its nib: a taken dose is a green card with white texts and the tick,
// a skipped one a grey-bordered card with the skipped text, anything else (no status, another
// letter case) an open dose with a red border and its reminder time when it has one. The
// overview's medication row does not light up when touched.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "data/ReminderTime.h"
#include "medication/MedicationDetailCell.h"
#include "medication/MyDayMedicationCell.h"
#include "platform/foundation/Object.h"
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
  struct Case {
    std::optional<std::string> status;
    bool withReminder;
    const char* border;
    bool filled;
    bool takenArea;
    bool tick;
    bool skippedText;
    bool reminderText;
  };
  const Case cases[] = {
      {"consumed", true, "#009E6A", true, true, true, false, false},
      {"skipped", true, "#7B92AA", false, true, false, true, false},
      {std::nullopt, true, "#BF1919", false, false, false, false, true},
      {"Consumed", true, "#BF1919", false, false, false, false, true},
      {"unconsumed", false, "#BF1919", false, false, false, false, false},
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
    SCOPED_TRACE(c.status.value_or("no status") + (c.withReminder ? " with time" : ""));
    Dictionary dose{
        {"id", Value("MED_1")}, {"medicineName", Value("Aspirin")}, {"dosage", Value("100 mg")}};
    if (c.status)
      dose.set("status", Value(*c.status));
    if (c.withReminder)
      dose.set("reminderTime",
               Value::objectOrNull(std::make_shared<vantaline::ReminderTime>(8, 0)));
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
    EXPECT_EQ(cell->medicineReminderTime->text(),
              c.reminderText ? localized("def_reminders_label") + ": 8:00 AM" : "");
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
