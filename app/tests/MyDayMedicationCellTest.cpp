// The my-day dose card from its nib: a taken dose is a green card with white texts and the tick,
// a skipped one a grey-bordered card with the skipped text, anything else (no status, another
// letter case) an open dose, red-bordered only once its time has passed. Every card shows its
// reminder time when it has one. The overview's medication row does not light up when touched.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "data/ReminderTime.h"
#include "medication/MedicationDetailCell.h"
#include "medication/MyDayMedicationCell.h"
#include "medication/history/DayMedicationHistoryTableViewCell.h"
#include "platform/dispatch/Clock.h"
#include "platform/dispatch/VirtualClock.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/TimeZone.h"
#include "platform/testing/Fixtures.h"
#include "platform/ui/ImageAsset.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Snapshot.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/View.h"
#include "region/RegionSettingsManager.h"
#include "shell/CompositionRoot.h"
#include "tests/AnalyticsTestSupport.h"
#include "tests/LanguageTestSupport.h"
#include "ui/ColorHelpers.h"
#include "ui/Localization.h"
#include "ui/ThemedButtons.h"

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

// Both dose rows read in the language's order: the picture and the name on the leading side,
// Consumed before Skip and a taken dose's undo button where Consumed stands, the left in English
// and the right in Arabic, each as far in from its edge.
TEST_F(MyDayMedicationCellTest, TheDoseRowsReadInTheLanguagesOrder) {
  vantaline::registerApplicationClassesAndRecords();
  struct Row {
    std::shared_ptr<platform::ui::View> cell, card, picture, name;
    std::shared_ptr<vantaline::DayGreenNightBlueButton> consumed, skip, unconsumed;
  };
  // The dosage is what the user typed, in their own language (as the field's hint shows).
  auto typedDosage = [](bool arabic) { return arabic ? "10 \u0645\u0644\u063A" : "10 mg"; };
  auto myDay = [&typedDosage](bool arabic) {
    auto cell = card();
    if (!cell)
      return Row{};
    cell->medicineModel = vantaline::MyDayMedicationCellViewModel(Dictionary{
        {"id", Value("MED_1")},
        {"medicineName", Value("Lisinopril")},
        {"dosage", Value(typedDosage(arabic))},
        {"reminderTime", Value::objectOrNull(std::make_shared<vantaline::ReminderTime>(20, 0))}});
    cell->configure();
    return Row{cell,
               cell->medicationBackgroundView,
               cell->medicineImageView,
               cell->medicineName,
               cell->medicationConsumedButton,
               cell->medicationSkippedButton,
               cell->medicationUnConsumedButton};
  };
  auto dayHistory = [](bool) {
    auto cell = std::dynamic_pointer_cast<vantaline::DayMedicationHistoryTableViewCell>(
        platform::ui::Storyboard::nibNamed("DayMedicationHistoryTableViewCell")
            ->instantiateNib("DayMedicationHistoryTableViewCell", nullptr));
    if (!cell)
      return Row{};
    cell->viewModel.emplace(
        Dictionary{{"medicineName", Value("Lisinopril")}, {"status", Value("unconsumed")}});
    cell->configure();
    return Row{cell,
               cell->medicineNameLabel ? cell->medicineNameLabel->superview() : nullptr,
               cell->medicationPictureView,
               cell->medicineNameLabel,
               cell->medicationConsumedButton,
               cell->medicationSkippedButton,
               cell->medicationUnConsumedButton};
  };
  const std::vector<std::pair<const char*, std::function<Row(bool)>>> rows{
      {"MyDayMedicationCell", myDay}, {"DayMedicationHistoryTableViewCell", dayHistory}};
  for (const auto& [nib, make] : rows) {
    SCOPED_TRACE(nib);
    std::vector<double> inFromLeft;
    for (const bool arabic : {false, true}) {
      SCOPED_TRACE(arabic ? "Arabic" : "English");
      apptest::speakArabic(arabic);
      const Row row = make(arabic);
      ASSERT_TRUE(row.cell && row.card && row.picture && row.name && row.consumed && row.skip &&
                  row.unconsumed);
      // The reminder's time is written in the app's language ("8:00 م", not "PM 8:00").
      if (auto myDayCell = std::dynamic_pointer_cast<vantaline::MyDayMedicationCell>(row.cell)) {
        const std::string shown = myDayCell->medicineReminderTime->text();
        EXPECT_EQ(shown.find("PM") == std::string::npos, arabic) << shown;
        EXPECT_EQ(shown.find("\u0645") != std::string::npos, arabic) << shown;
        // The card shows the dosage as typed: no Latin unit on the Arabic card.
        const std::string dosage = myDayCell->medicineDosage->text();
        EXPECT_EQ(dosage, typedDosage(arabic));
        if (arabic) {
          EXPECT_TRUE(std::none_of(dosage.begin(), dosage.end(), [](unsigned char c) {
            return std::isalpha(c) != 0;
          })) << dosage;
        }
      }
      row.consumed->configure(localized("medication_consumed_label"), false, std::nullopt,
                              colorFromHexString("#009E6A", 1), nullptr);
      row.skip->configure(localized("def_skip"), false, std::nullopt,
                          colorFromHexString("#7B92AA", 1), nullptr);
      // A taken dose's undo button, as wide as its ring and title, stands where Consumed does.
      row.unconsumed->configure(localized("def_mark_unconsumed"), true,
                                platform::ui::imageNamed("Unconsumed"),
                                colorFromHexString("#BF1919", 1), nullptr);
      row.cell->layoutIfNeeded();
      const double width = row.card->bounds().width();
      const std::vector<platform::ui::Rect> parts{row.picture->frame(), row.name->frame(),
                                                  row.consumed->frame(), row.skip->frame(),
                                                  row.unconsumed->frame()};
      EXPECT_DOUBLE_EQ(parts[4].minY(), parts[2].minY());
      EXPECT_DOUBLE_EQ(parts[2].minY(), parts[3].minY());
      // The day's intake mark stands level with the name it marks.
      if (std::string(nib) == "DayMedicationHistoryTableViewCell") {
        const auto name = std::dynamic_pointer_cast<platform::ui::Label>(row.name);
        ASSERT_TRUE(name);
        const auto text = name->convertRectTo(name->drawnTextRect(), row.card.get());
        EXPECT_NEAR(parts[0].midY(), text.midY(), 1);
      }
      if (!arabic) {
        EXPECT_GE(parts[1].minX(), parts[0].maxX());
        EXPECT_GE(parts[3].minX(), parts[2].maxX());
        for (const auto& part : parts)
          inFromLeft.push_back(part.minX());
        continue;
      }
      EXPECT_GE(parts[0].minX(), parts[1].maxX());
      EXPECT_GE(parts[2].minX(), parts[3].maxX());
      for (size_t i = 0; i < parts.size(); ++i)
        EXPECT_DOUBLE_EQ(width - parts[i].maxX(), inFromLeft[i]) << i;
      const auto folder = platform::testing::fixturesFolder().parent_path() / "gallery";
      std::filesystem::create_directories(folder);
      auto image = platform::ui::snapshotImage(*row.cell, 2);
      ASSERT_TRUE(image);
      auto png = image->pngData();
      ASSERT_TRUE(png);
      std::ofstream(folder / (std::string(nib) + "-ar.png"), std::ios::binary)
          .write(reinterpret_cast<const char*>(png->bytes()), std::streamsize(png->length()));
    }
  }
  platform::ui::View::setDefaultSemanticContentAttribute(
      platform::ui::SemanticContentAttribute::unspecified);
  vantaline::RegionSettingsManager::shared().setAppLanguage("en-US");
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
