// The rows of the combined ECG and blood-pressure history in the launched app: the row model of a
// stored recording (its time, analysis texts, paired reading, report row) through the ECG
// services the composition root installs, and the row cell of a reading without a recording.
#include <gtest/gtest.h>

#include "base/AnalyticsEvents.h"
#include "data/EKGRecord.h"
#include "ecg/EKGFileObject.h"
#include "ecg/EKGRecordParts.h"
#include "platform/dispatch/Clock.h"
#include "platform/dispatch/VirtualClock.h"
#include "platform/foundation/TimeZone.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layer.h"
#include "tests/VitalsTestSupport.h"
#include "ui/ColorHelpers.h"
#include "ui/Localization.h"
#include "vitals/bloodpressure/BloodPressureDataManager.h"
#include "vitals/bloodpressure/history/HistoryEKGAndBPCellViewModel.h"
#include "vitals/bloodpressure/history/HistoryEkgBPTableViewCell.h"

namespace apptest::historyekgandbprowtest {
namespace {

using vantaline::BloodPressure;
using vantaline::EKGRecord;
using vantaline::HistoryEKGAndBPCellViewModel;
using vantaline::HistoryEkgBPTableViewCell;

// Fixture for both tests: it pins what a row's text depends on, namely the default time zone and
// the wall time, and captures analytics calls in actions_ as "action @screen" strings. One test
// builds row models from recordings, the other drives a cell by hand. Since the zone and the
// analytics hook are shared by the whole process, TearDown undoes them in the reverse order of
// SetUp.
class HistoryEKGAndBPRowTest : public VitalsAppTest {
 protected:
  void SetUp() override {
    platform::TimeZone::setDefault(platform::TimeZone::gmt());
    VitalsAppTest::SetUp();
    // In seconds: 12:00 GMT on 8 January 2025. Measurement dates below are in milliseconds, so
    // 1'736'330'000'000 lies a little over two hours earlier, at 09:53:20 GMT.
    platform::Clock::source().asVirtualClock()->setWallTime(platform::Date(1'736'337'600));
    saved_ = vantaline::analyticsEvents().action;
    // The hook captures this, so it must not outlive the fixture; TearDown puts the saved one back
    // before the object is destroyed.
    vantaline::analyticsEvents().action = [this](const std::string& a, const std::string& s) {
      actions_.push_back(a + " @" + s);
    };
  }
  void TearDown() override {
    vantaline::analyticsEvents().action = saved_;
    VitalsAppTest::TearDown();
    platform::TimeZone::setDefault(std::nullopt);
  }
  // Builds a recording dated in milliseconds. Without an evaluation the record gets no evaluation
  // result at all, which the row treats differently from a result it cannot use.
  static EKGRecord recording(const std::string& uuid,
                             int64_t measurementDate,
                             std::optional<std::pair<std::string, float>> evaluation) {
    EKGRecord record;
    record.setUuid(uuid);
    record.setMeasurementDate(measurementDate);
    // The zone is an offset in seconds held as text. One hour ahead of the GMT default, it shows
    // whether the row uses the recording's own zone.
    record.setTimeZone("3600");
    record.setNotes("after the walk");
    if (evaluation) {
      vantaline::EKGEvaluation result;
      result.setPaiResult(evaluation->first);
      result.setAverageHeartRate(evaluation->second);
      record.setEvaluationResult(result);
    }
    return record;
  }

  std::function<void(const std::string&, const std::string&)> saved_;
  std::vector<std::string> actions_;
};

TEST_F(HistoryEKGAndBPRowTest, ARecordingsRowReadsItsTimeAnalysisAndPairedReading) {
  // Three outcomes for the pulse text: a rounded rate (72.5 becomes "73", where rounding half to
  // even would give "72"), "---" when an evaluation exists but its result or a zero rate rules the
  // number out, and an empty string when there is no evaluation. The type text is filled whenever
  // an evaluation exists.
  struct Case {
    std::optional<std::pair<std::string, float>> evaluation;
    const char* pulseRate;
    bool hasType;
  };
  for (const Case& c : {Case{std::pair<std::string, float>{"normal", 72.5f}, "73", true},
                        Case{std::pair<std::string, float>{"too_short", 80.f}, "---", true},
                        Case{std::pair<std::string, float>{"unreadable", 64.f}, "---", true},
                        Case{std::pair<std::string, float>{"normal", 0.f}, "---", true},
                        Case{std::nullopt, "", false}}) {
    SCOPED_TRACE(c.pulseRate);
    auto model = HistoryEKGAndBPCellViewModel::make(recording("ecg-1", 1'500, c.evaluation));
    EXPECT_EQ(model->pulseRate, c.pulseRate);
    EXPECT_EQ(!model->ekgType.empty(), c.hasType);
    EXPECT_EQ(model->uuid, "ecg-1");
    EXPECT_EQ(model->date, platform::Date(1)) << "whole seconds";
    // 1'500 ms is cut to second 1 of the epoch, and the 3600 s offset moves the shown time from
    // 12:00 to 1:00 AM.
    EXPECT_EQ(model->dateText, "Jan 01, 1970, 1:00 AM");
    EXPECT_EQ(model->notes, "after the walk");
    EXPECT_EQ(model->analysisReportsViewHeight, 0);
    EXPECT_FALSE(model->associatedBPValue);
  }
  auto normal = HistoryEKGAndBPCellViewModel::make(
      recording("ecg-1", 1'500, std::pair<std::string, float>{"normal", 72.5f}));
  // Comparing the text with its own capitalized form checks the casing without fixing the wording.
  EXPECT_EQ(normal->ekgType, vantaline::capitalizedWords(normal->ekgType));
  EXPECT_NE(normal->ekgTypeLabelColor, platform::graphics::Color::black())
      << "the kit's result colour";

  // Over-reads, an audio file and the reading taken with the recording.
  BloodPressure paired;
  paired.setStartDate(1'736'330'000'000);
  // Matches the uuid of the recording built below; this id is what pairs the two.
  paired.setEkgID(std::string("ecg-2"));
  paired.setNotes("with ECG");
  paired.updateMeasurementLocalDate();
  // Stored before the model is made, because the model is expected to hold its paired reading as
  // soon as make returns.
  store(paired);
  EKGRecord record = recording("ecg-2", 1'736'330'000'000, std::nullopt);
  record.setOverReads({vantaline::EKGOverReads()});
  vantaline::EKGFileObject audio;
  audio.setUrl("https://files.example.com/ecg-2.m4a");
  record.setAudioFile(audio);
  auto model = HistoryEKGAndBPCellViewModel::make(record);
  EXPECT_EQ(model->analysisReportsViewHeight, 30);
  EXPECT_EQ(model->audioFileURL, "https://files.example.com/ecg-2.m4a");
  ASSERT_TRUE(model->associatedBPValue);
  EXPECT_EQ(model->bpNotes, "with ECG");
  // 09:53 GMT plus the recording's one-hour offset.
  EXPECT_EQ(model->dateText, "Jan 08, 2025, 10:53 AM");
  // A measurement date of 0 counts as no time: the text stays empty, while the date falls back to
  // the current time of the virtual clock.
  auto fresh = HistoryEKGAndBPCellViewModel::make(recording("ecg-3", 0, std::nullopt));
  EXPECT_EQ(fresh->dateText, "") << "no time, no text";
  EXPECT_EQ(fresh->date, platform::Clock::now());
}

TEST_F(HistoryEKGAndBPRowTest, TheReadingRowShowsItsValuesAndReportsTheDeviceTap) {
  auto cell = HistoryEkgBPTableViewCell::create();
  ASSERT_TRUE(cell);
  EXPECT_TRUE(cell->viewModel) << "a fresh model from the start";
  // A null model is accepted and gives the placeholder state: "--" in black for the category and
  // an empty systolic value.
  cell->configure(nullptr);
  EXPECT_EQ(cell->bloodPressureCategoryLabel->text(), "--");
  EXPECT_EQ(cell->bloodPressureCategoryLabel->textColor(), platform::graphics::Color::black());
  EXPECT_EQ(cell->systolicValueLabel->text(), "");
  EXPECT_EQ(cell->borderView->layer()->borderWidth, 1);
  EXPECT_EQ(cell->borderView->layer()->cornerRadius, 4);
  EXPECT_EQ(cell->borderView->layer()->borderColor, vantaline::colorFromHexString("#B2BECB", 1));
  EXPECT_EQ(cell->lblNoEKGReading->text(), vantaline::localized("ekg_history_no_reading"));
  EXPECT_EQ(cell->bloodPressureLabel->text(), vantaline::localized("def_blood_pressure") + ":");
  // Fatal on a mismatch, since front() and back() on an empty list would be undefined. The entries
  // are weak references, hence the lock() calls.
  ASSERT_EQ(cell->accessibilityElements.size(), 15u);
  EXPECT_EQ(cell->accessibilityElements.front().lock(), cell->rootContainer);
  EXPECT_EQ(cell->accessibilityElements.back().lock(), cell->diastolicUnitLabel);
  // The cell must not be an element itself, or assistive technology would see one item in place of
  // the listed children.
  EXPECT_FALSE(cell->isAccessibilityElement);

  BloodPressure reading;
  reading.setStartDate(1'736'330'000'000);
  reading.setTimeZone("3600");
  reading.setSystolic(152);
  reading.setDiastolic(96);
  auto model = std::make_shared<HistoryEKGAndBPCellViewModel>();
  model->bpReading = reading;
  // Set separately from the configure call. The tap at the end still delivers 152 after an empty
  // model has been passed to configure, so that call does not replace the reading handed to the
  // callback.
  cell->viewModel = model;
  cell->configure(model);
  EXPECT_EQ(cell->systolicValueLabel->text(), "152");
  EXPECT_EQ(cell->diastolicValueLabel->text(), "96");
  EXPECT_EQ(cell->systolicValueLabel->textColor(), reading.classificationColor());
  // Colour and category are compared with what the reading and the shared manager compute, so the
  // classification limits are not repeated here.
  EXPECT_EQ(cell->bloodPressureCategoryLabel->text(),
            vantaline::BloodPressureDataManager::shared().categoryText(reading));
  EXPECT_EQ(cell->dateLabel->text(), "Jan 08, 2025, 10:53 AM");

  // A model without a reading leaves the values and the date as they were.
  cell->configure(std::make_shared<HistoryEKGAndBPCellViewModel>());
  EXPECT_EQ(cell->systolicValueLabel->text(), "152");
  // Unlike the values, the category does go back to its placeholder.
  EXPECT_EQ(cell->bloodPressureCategoryLabel->text(), "--");

  std::vector<int64_t> tapped;
  cell->deviceModelPressIcon = [&](const BloodPressure& r) { tapped.push_back(r.systolic()); };
  // The handler is called directly, so it has to check the button's hidden state itself before
  // invoking the callback.
  cell->modelIconButton->setHidden(true);
  cell->didPressDeviceModelIcon();
  EXPECT_TRUE(tapped.empty()) << "hidden: recorded, nothing called";
  cell->modelIconButton->setHidden(false);
  cell->didPressDeviceModelIcon();
  EXPECT_EQ(tapped, std::vector<int64_t>{152});
  // One entry for each press, hidden or visible. The exact match also shows that creating and
  // configuring the cell sent no action through the hook.
  EXPECT_EQ(actions_, (std::vector<std::string>(
                          2, "HISTORY_BP_DEVICE_ICON_TAP_ACTION @HISTORY_BP_EKG_SCREEN")));
}

}  // namespace
}  // namespace apptest::historyekgandbprowtest
