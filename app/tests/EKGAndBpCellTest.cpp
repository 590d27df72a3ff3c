// The dashboard card of the combined blood-pressure and ECG monitor in the launched app: which of
// the reading and the recording it shows (linked, recording only or a reading of the model
// literal, reading newer than the recording), the recording's result and heart rate beside its
// trace, the irregular-heartbeat icon and its pop-up, the
// guideline label, the trace height on a tablet and a phone, and one history push per tap after
// repeated configuration. Cards A and B are drawn to build/app/gallery/EKGAndBpCell*.png.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "RitmovaKitLite.h"
#include "dashboard/EKGAndBpCell.h"
#include "data/EKGRecord.h"
#include "ecg/EKGDevice.h"
#include "ecg/EKGRecordParts.h"
#include "platform/db/Database.h"
#include "platform/testing/Fixtures.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScreenAudit.h"
#include "platform/ui/Snapshot.h"
#include "region/RegionSettingsManager.h"
#include "screen/BaseNavigationController.h"
#include "screen/BaseViewController.h"
#include "sim/ecg/SyntheticEcg.h"
#include "tests/VitalsTestSupport.h"
#include "ui/ColorHelpers.h"
#include "ui/CustomInfoAlertView.h"
#include "ui/Localization.h"
#include "vitals/bloodpressure/BloodPressure.h"

namespace apptest::ekgandbpcelltest {
namespace {

using platform::Dictionary;
using platform::Value;
using vantaline::BloodPressure;
using vantaline::EKGAndBpCell;
using vantaline::EKGRecord;
using vantaline::localized;

// Stores blood-pressure readings and ECG recordings, builds the dashboard card over them and reads
// back its labels, frames and pixels. Data flows one way: storeRecording and storeReading write to
// the database, then showCell puts a new card in a new navigation and configures it from
// bpViewModel_, so a test stores its data before calling showCell. Times are offsets from now_,
// which decides whether the reading or the recording is newer, and a reading is linked by carrying
// the recording's uuid as its ekgID. Table tests that store new data per case clear both types
// first.
class EKGAndBpCellTest : public VitalsAppTest {
 protected:
  void SetUp() override {
    VitalsAppTest::SetUp();
    pair(kPairedDuetra337);
    // Milliseconds, one hour ago. The cast drops the fraction before multiplying: 1700000000.9
    // seconds becomes 1700000000000, less 3600000 is 1699996400000. The hour keeps a reading
    // stamped now_ + 60000 in the past.
    now_ = static_cast<int64_t>(platform::Date::now().timeIntervalSince1970) * 1000 - 3600000;
  }

  static std::shared_ptr<platform::db::Database> database() {
    auto opened = platform::db::Database::open();
    EXPECT_TRUE(opened);
    return *opened;
  }
  // Each case of a table starts without blood-pressure readings or ECG recordings.
  static bool clearReadingsAndRecordings() {
    auto db = database();
    // Both removals share one write, so the returned value answers for the two together and
    // callers can assert it.
    return static_cast<bool>(db->write([&] {
      db->removeAll("BloodPressure");
      db->removeAll("EKGRecord");
    }));
  }
  // Ten seconds of synthesised sinus rhythm at 300 Hz, lead I.
  std::string writeRecordingFile(const std::string& uuid) {
    sim::ecg::SyntheticEcgSpec rhythm;
    rhythm.durationSeconds = 10;
    rhythm.sampleRateHz = 300;
    rhythm.heartRateBpm = 72;
    // Ten seconds at 300 Hz asks for 3000 samples.
    const std::vector<int16_t> units = sim::ecg::synthesizeEcg(rhythm).fileUnits();
    // Named by uuid, so two recordings with different ids don't share a file.
    const auto path = (app().sandbox() / (uuid + ".jkw")).string();
    ritmova::JKWWriter writer(path);
    writer.writeHeader("2026-01-01T10:00:00+0000", uuid, "", "model", "sw", "hw", "", 0, 2, 0);
    // The 300 here must stay equal to rhythm.sampleRateHz, or the signal would be written with a
    // different time scale from the one it was made with.
    writer.writeSamples(*ritmova::ECGSignal::createWithJKWSamples(units.data(), units.size(), 300),
                        1);
    // Closed before the path is handed out, so the card reads a finished file.
    writer.close();
    return path;
  }
  // A recording's evaluation of the given result and a heart rate of 71.6.
  static vantaline::EKGEvaluation evaluated(const char* result) {
    // 71.6 lies between two whole numbers on purpose for the label checks: rounding gives the
    // expected 72, while cutting off the fraction would give 71.
    vantaline::EKGEvaluation evaluation;
    evaluation.setPaiVersion("1");
    evaluation.setPaiResult(result);
    evaluation.setAverageHeartRate(71.6f);
    return evaluation;
  }
  // File and evaluation are left unset on the record unless asked for, which lets a test have a
  // recording with no trace data or no result. Returns void because it asserts the write.
  void storeRecording(const std::string& uuid,
                      int64_t at,
                      bool withFile = false,
                      std::optional<vantaline::EKGEvaluation> evaluation = std::nullopt) {
    EKGRecord record;
    if (evaluation)
      record.setEvaluationResult(*evaluation);
    record.setUuid(uuid);
    if (withFile)
      record.setOriginalPath(writeRecordingFile(uuid));
    record.setMeasurementDate(at);
    record.setMeasurementLocalDate(at);
    vantaline::EKGDevice device;
    device.setDeviceType(vantaline::KVQDeviceTypeTessaroOne);
    record.setDevice(device);
    auto db = database();
    ASSERT_TRUE(db->write([&] { db->add(record); }));
  }
  // Tests fill this by position, so the order of the fields matters: {now_, std::nullopt, "", 2}
  // means two irregular beats, and {now_, std::nullopt, "", 0, 150, 95} means 150 over 95. A new
  // field belongs at the end, with a default.
  struct Reading {
    int64_t at;
    // The uuid of the recording taken with this reading, or nullopt for a reading that isn't
    // linked.
    std::optional<std::string> ekgID;
    // Empty means the reading is stored under the paired device's local name instead.
    std::string model = "";
    int64_t countIrregularHB = 0;
    int64_t systolic = 128;
    int64_t diastolic = 82;
  };
  void storeReading(const Reading& r) {
    BloodPressure reading;
    reading.setStartDate(r.at);
    reading.setTimeZone("0");
    reading.setMeasurementLocalDate(r.at);
    reading.setSystolic(r.systolic);
    reading.setDiastolic(r.diastolic);
    reading.setEkgID(r.ekgID);
    // The same for every reading; the irregular-beat test expects the cuff icon hidden with this
    // value.
    reading.setCuffWrapDetection(1);
    reading.setCountIrregularHB(r.countIrregularHB);
    // One of the two is set, never both: a model literal when the case gives one, otherwise the
    // local name of the device that SetUp paired.
    if (!r.model.empty())
      reading.setDeviceModel(r.model);
    else
      reading.setDeviceLocalName(kPairedDuetra337);
    auto db = database();
    ASSERT_TRUE(db->write([&] { db->add(reading); }));
  }

  // The card on a screen of a navigation, configured once.
  std::shared_ptr<EKGAndBpCell> showCell() {
    // Each call replaces the previous screen and navigation, so cards of successive cases don't
    // share a stack. The members keep the current ones for tests that inspect the navigation.
    screen_ = std::make_shared<vantaline::BaseViewController>();
    navigation_ = vantaline::BaseNavigationController::make(screen_);
    app().show(navigation_);
    auto cell = EKGAndBpCell::create(platform::ui::Rect(0, 80, 375, 420));
    screen_->view()->addSubview(cell);
    // Hands over the address of a fixture member, so all cards of one test are configured from the
    // same view model.
    cell->configure(&bpViewModel_);
    app().settle();
    return cell;
  }
  static void snapshot(const std::string& name) {
    auto folder = platform::testing::fixturesFolder().parent_path() / "gallery";
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(platform::ui::snapshot(folder / name));
  }

  int64_t now_ = 0;
  // Declared before screen_ and navigation_, and so destroyed after them, since members go in
  // reverse order. The cards under that screen were given its address, so keep this order.
  vantaline::BloodPressureDashboardViewModel bpViewModel_;
  std::shared_ptr<vantaline::BaseViewController> screen_;
  std::shared_ptr<vantaline::BaseNavigationController> navigation_;
};

TEST_F(EKGAndBpCellTest, ALinkedReadingShowsTheRecordingDateAndTheClassifiedValues) {
  // The shared id "ecg-a" is what links this recording to the reading stored next.
  storeRecording("ecg-a", now_, true, evaluated("normal"));
  storeReading({now_, std::string("ecg-a")});
  auto cell = showCell();
  EXPECT_FALSE(cell->isOnlyEkgReadingShown);
  EXPECT_FALSE(cell->ekgGraphContainerView->isHidden());
  EXPECT_TRUE(cell->instructionBPAndEKGLabel->isHidden());
  EXPECT_EQ(cell->readingDateTimeLabel->text(),
            vantaline::EKGViewModel::ekgDateTimeText(cell->ekgViewModel.latestEKGReading));
  EXPECT_EQ(cell->systolicValueLabel->text(), "128");
  EXPECT_EQ(cell->diastolicValueLabel->text(), "82");
  // Read after showCell, and asserted because the next line dereferences it.
  ASSERT_TRUE(bpViewModel_.latestReading);
  // The expected colour is worked out from the reading itself, so the test holds no colour of its
  // own; the pill and the digits must both match it.
  const auto colour = BloodPressure(*bpViewModel_.latestReading).classificationColor();
  EXPECT_EQ(cell->bpLevelBackgroundView->backgroundColor(), std::optional(colour));
  EXPECT_EQ(cell->systolicValueLabel->textColor(), colour);
  EXPECT_FALSE(cell->bpLevelBackgroundView->isHidden());
  EXPECT_TRUE(cell->noReadingView->isHidden());
  EXPECT_TRUE(cell->heartBeatIcon->isHidden());
  // Each icon has its picture, shown or not.
  for (const auto& icon : {cell->movementErrorImageView, cell->heartBeatIcon,
                           cell->cuffWrapImageView, cell->pulseImage})
    EXPECT_TRUE(icon->image());
  // The strip draws the recording's file.
  ASSERT_FALSE(cell->ekgFileView->subviews().empty());
  // Takes the last subview of the strip, hence the check for an empty list before back(). The cast
  // gives null if that view is of another type.
  auto trace =
      std::dynamic_pointer_cast<ritmova::KVQEcgFileView>(cell->ekgFileView->subviews().back());
  ASSERT_TRUE(trace);
  EXPECT_TRUE(trace->dataSource());
  // A view alone would prove little; a sample count above zero shows that the recording's data
  // reached it.
  EXPECT_GT(trace->totalSamples(), 0u);
  EXPECT_EQ(cell->bpmLabel->attributedText().string(), "72 " + localized("def_bpm_title"));
  EXPECT_FALSE(cell->pulseImage->isHidden());
  snapshot("EKGAndBpCellA.png");
  // The strip keeps the card's side margins, as the texts above it do.
  const double cardWidth = cell->bounds().size.width;
  // Measured in the card's coordinates, because the strip's own frame is relative to its parent.
  // On the card's 375 points the strip should run from 16 to 359.
  const auto stripFrame = cell->ekgFileView->convertRectTo(cell->ekgFileView->bounds(), cell.get());
  EXPECT_NEAR(stripFrame.minX(), 16, 0.5);
  EXPECT_NEAR(stripFrame.maxX(), cardWidth - 16, 0.5);
  // The R waves stand whole inside the strip: no trace ink on its top or bottom row of pixels.
  auto strip = platform::ui::snapshotImage(*cell->ekgFileView, 2);
  ASSERT_TRUE(strip);
  // The colour is 1, 104, 181 in 0 to 255 terms. With a tolerance below 40 per channel, red up to
  // 40, green 65 to 143 and blue 142 to 220 count as trace, which takes in slightly blended edge
  // pixels.
  const auto traceColor = vantaline::colorFromHexString("#0168B5", 1);
  const auto isTrace = [&](int x, int y) {
    // A pixel that can't be read counts as no trace.
    const auto p = strip->pixel(x, y);
    return p && std::abs(p->red - traceColor.red * 255) < 40 &&
           std::abs(p->green - traceColor.green * 255) < 40 &&
           std::abs(p->blue - traceColor.blue * 255) < 40;
  };
  int traceRows = 0;
  for (int y = 0; y < strip->pixelHeight(); ++y) {
    bool inked = false;
    // The scan of a row stops at its first trace pixel; a row counts once, however much of it is
    // inked.
    for (int x = 0; x < strip->pixelWidth() && !inked; ++x)
      inked = isTrace(x, y);
    traceRows += inked;
    if (y == 0 || y == strip->pixelHeight() - 1) {
      EXPECT_FALSE(inked) << "the trace reaches the strip's edge at row " << y;
    }
  }
  // Without this an empty strip would pass the edge check above. In a strip 200 pixels high at
  // least 51 rows must carry ink.
  EXPECT_GT(traceRows, strip->pixelHeight() / 4) << "the trace is drawn";
}

// In Arabic the card reads from the right: the category pill and the systolic value against the
// right edge with the diastolic one left of it, the heart rate at the right over the trace, the
// how-to link at the right and the quick tip at the left; each as far in as in English.
TEST_F(EKGAndBpCellTest, InArabicTheCardReadsFromTheRight) {
  // The Arabic card is an Arabic account's: the app in Arabic, a profile of a country whose
  // region speaks it.
  vantaline::RegionSettingsManager::shared().setAppLanguage("ar");
  // Country and locale are set on the profile during sign-in, ahead of selectCountry, so account
  // and region agree before the card is built.
  signIn("vitals@example.com", "0a1b-2c3d-4e5f", [](vantaline::UserProfile& profile) {
    profile.setCountry(std::string("SA"));
    profile.setLocale("ar");
  });
  selectCountry("SA");
  app().settle();
  storeRecording("ecg-a", now_, true, evaluated("normal"));
  storeReading({now_, std::string("ecg-a")});
  platform::ui::View::setDefaultSemanticContentAttribute(
      platform::ui::SemanticContentAttribute::forceRightToLeft);
  auto cell = showCell();
  // Laid out while the direction is still forced, because the setting is undone a few lines on and
  // the frames compared later must be the mirrored ones.
  cell->layoutIfNeeded();
  snapshot("EKGAndBpCell-RightToLeft.png");
  platform::ui::View::setDefaultSemanticContentAttribute(
      platform::ui::SemanticContentAttribute::unspecified);
  // The mirrored card speaks Arabic: its titles, unit and date are not the English ones.
  const std::string systolic = cell->systolicLabel->text(), unit = cell->systolicUnitLabel->text(),
                    howTo = cell->howToRecordEKGBtn->currentTitle(),
                    date = cell->readingDateTimeLabel->text();
  // Back to English after the Arabic texts were copied, so that localized() in the comparisons
  // below gives the English wording to differ from.
  vantaline::RegionSettingsManager::shared().setAppLanguage("en-US");
  EXPECT_NE(systolic, localized("def_systolic"));
  EXPECT_NE(unit, localized("def_mm_hg"));
  // In UTF-8 the characters U+0600 to U+06FF, the Arabic block, start with one of these four
  // bytes, so finding any of them shows Arabic script in the title.
  EXPECT_NE(howTo.find_first_of("\xD8\xD9\xDA\xDB"), std::string::npos) << howTo;
  EXPECT_EQ(date.find("Nov"), std::string::npos) << date;
  const double width = cell->contentView()->bounds().size.width;
  // Puts every view into the content view's coordinates, so views with different parents can be
  // compared.
  const auto in = [&](const std::shared_ptr<platform::ui::View>& view) {
    return view->convertRectTo(view->bounds(), cell->contentView().get());
  };
  // The same 16 points as on the left in English: with a content width of 375 the pill ends at
  // 359.
  EXPECT_DOUBLE_EQ(in(cell->bpLevelBackgroundView).maxX(), width - 16);
  EXPECT_LT(in(cell->guidelineDisplayLabel).maxX(), in(cell->bpLevelBackgroundView).minX());
  EXPECT_DOUBLE_EQ(in(cell->systolicValueLabel).maxX(), width - 16);
  EXPECT_LT(in(cell->diastolicValueLabel).maxX(), in(cell->systolicValueLabel).minX());
  EXPECT_DOUBLE_EQ(in(cell->cuffWrapImageView).minX(), 16);
  EXPECT_DOUBLE_EQ(in(cell->pulseImage).maxX(), width - 16);
  EXPECT_LT(in(cell->bpmLabel).maxX(), in(cell->pulseImage).minX());
  EXPECT_DOUBLE_EQ(in(cell->howToRecordEKGBtn).maxX(), width - 16);
  EXPECT_DOUBLE_EQ(in(cell->quickTipButton).minX(), 16);
  // The longer Arabic titles of the two links show whole, the links side by side.
  for (const auto& link : {cell->howToRecordEKGBtn, cell->quickTipButton})
    EXPECT_FALSE(link->titleLabel()->textIsCut()) << link->currentTitle();
  EXPECT_LT(in(cell->quickTipButton).maxX(), in(cell->howToRecordEKGBtn).minX());
}

TEST_F(EKGAndBpCellTest, TheTraceComesWithTheRecordingsResultAndHeartRate) {
  struct Case {
    const char* name;
    std::optional<vantaline::EKGEvaluation> evaluation;
    std::string bpm;
  };
  // The "too short" case stores the same 71.6 as the normal one yet expects dashes, so the result
  // decides whether the rate is shown, not the presence of a number.
  const Case cases[] = {
      {"normal", evaluated("normal"), "72 " + localized("def_bpm_title")},
      {"too short", evaluated("too_short"), "--- " + localized("def_bpm_title")},
      {"no evaluation", std::nullopt, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears the previous case's rows, which lets every case reuse the id "ecg-e".
    ASSERT_TRUE(clearReadingsAndRecordings());
    storeRecording("ecg-e", now_, true, c.evaluation);
    storeReading({now_, std::string("ecg-e")});
    auto cell = showCell();
    ASSERT_FALSE(cell->ekgGraphContainerView->isHidden());
    ASSERT_TRUE(cell->ekgViewModel.latestEKGReading);
    if (c.evaluation) {
      const std::string result =
          cell->ekgViewModel.determinationText(*cell->ekgViewModel.latestEKGReading).string();
      // rfind with position 0 can match only at the very start, so this checks that the text
      // begins with the title.
      EXPECT_EQ(result.rfind(localized("def_ekg"), 0), 0u) << result;
      // More than two characters must follow the title, so a title with just a short separator and
      // no result would fail.
      EXPECT_GT(result.size(), localized("def_ekg").size() + 2) << result;
      EXPECT_EQ(cell->ekgLabel->attributedText().string(), result);
    } else {
      EXPECT_EQ(cell->ekgLabel->attributedText().string(), "");
    }
    EXPECT_EQ(cell->bpmLabel->attributedText().string(), c.bpm);
    // Hidden exactly when there is no evaluation; for "too short" the heart still stands, beside
    // the dashes.
    EXPECT_EQ(cell->pulseImage->isHidden(), !c.evaluation) << "the heart stands by its rate";
  }
}

TEST_F(EKGAndBpCellTest, BARecordingWithoutItsReadingOrWithAModelReadingShowsTheMessage) {
  struct Case {
    const char* name;
    std::optional<Reading> reading;
  };
  // The last two cases do store a reading, one a minute newer and one at the same instant, and the
  // card must still act as if it had the recording only.
  const Case cases[] = {
      {"no reading", std::nullopt},
      {"model literal, newer, not linked", Reading{now_ + 60000, std::nullopt, "RQ-4410T_E3"}},
      {"taken at the same instant, not linked", Reading{now_, std::nullopt}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(clearReadingsAndRecordings());
    storeRecording("ecg-b", now_, true, evaluated("normal"));
    if (c.reading)
      storeReading(*c.reading);
    auto cell = showCell();
    EXPECT_TRUE(cell->isOnlyEkgReadingShown);
    EXPECT_FALSE(cell->instructionBPAndEKGLabel->isHidden());
    EXPECT_EQ(cell->instructionBPAndEKGLabel->text(), localized("ekg_bp_dash_no_bp_message"));
    // Narrowed to cut text in the view holding the message; other findings of the audit don't
    // count in this test.
    for (const auto& finding : platform::ui::auditViews({cell}))
      EXPECT_FALSE(finding.kind == platform::ui::AuditKind::clippedText &&
                   finding.view.find("No blood pressure") != std::string::npos)
          << finding.view << ": " << finding.detail;
    EXPECT_FALSE(cell->ekgGraphContainerView->isHidden());
    // The message is a paragraph of its own: clear of the "mmHg" line above it, ending above
    // the trace.
    const auto message = cell->instructionBPAndEKGLabel->frame();
    for (const auto& unit : {cell->systolicUnitLabel, cell->diastolicUnitLabel})
      EXPECT_GE(message.minY() - unit->frame().maxY(), 8);
    EXPECT_LE(message.maxY(), cell->ekgGraphContainerView->frame().minY());
    EXPECT_EQ(cell->readingDateTimeLabel->text(),
              vantaline::EKGViewModel::ekgDateTimeText(cell->ekgViewModel.latestEKGReading));
    // Dashes are expected even where a reading is stored: its 128 over 82 must not appear beside a
    // recording it isn't linked to.
    EXPECT_EQ(cell->systolicValueLabel->text(), "--");
    EXPECT_EQ(cell->diastolicValueLabel->text(), "--");
    EXPECT_TRUE(cell->bpLevelBackgroundView->isHidden());
    EXPECT_TRUE(cell->guidelineDisplayLabel->isHidden());
    EXPECT_TRUE(cell->noReadingView->isHidden());
    // Drawn for the first case only, so the later ones don't write over the picture.
    if (!c.reading)
      snapshot("EKGAndBpCellB.png");
  }
}

TEST_F(EKGAndBpCellTest, CAReadingNewerThanTheRecordingShowsNoTraceAndItsOwnDate) {
  // A minute older than the reading, and without file or evaluation, as no trace is expected.
  storeRecording("ecg-c", now_ - 60000);
  storeReading({now_, std::nullopt, "", 0, 150, 95});
  auto cell = showCell();
  EXPECT_FALSE(cell->isOnlyEkgReadingShown);
  EXPECT_TRUE(cell->ekgGraphContainerView->isHidden());
  // Hiding alone would leave a blank area; a height of 0 gives the room up as well.
  EXPECT_EQ(cell->graphContainerViewHeightConstraint, 0);
  ASSERT_TRUE(cell->ekgViewModel.bpLatestReading);
  EXPECT_EQ(cell->readingDateTimeLabel->text(),
            vantaline::EKGViewModel::dateTimeText(*cell->ekgViewModel.bpLatestReading));
  // Guards the check above: the two dates are a minute apart, so their texts must differ for the
  // match to tell which one is shown.
  EXPECT_NE(cell->readingDateTimeLabel->text(),
            vantaline::EKGViewModel::ekgDateTimeText(cell->ekgViewModel.latestEKGReading));
  EXPECT_EQ(cell->systolicValueLabel->text(), "150");
  EXPECT_EQ(cell->diastolicValueLabel->text(), "95");
  EXPECT_FALSE(cell->bpLevelLabel->text().empty());
}

TEST_F(EKGAndBpCellTest, TwoIrregularBeatsShowTheIconWhoseTapOpensThePopUp) {
  // The fourth value is the count of irregular beats; no recording is stored, so the icon depends
  // on the reading alone.
  storeReading({now_, std::nullopt, "", 2});
  auto cell = showCell();
  ASSERT_FALSE(cell->heartBeatIcon->isHidden());
  EXPECT_TRUE(cell->movementErrorImageView->isHidden());
  EXPECT_TRUE(cell->cuffWrapImageView->isHidden());
  ASSERT_TRUE(app().tap(cell->heartBeatIcon));
  // The pop-up is looked up in the shared presenter, not in the card. The cast gives null when
  // nothing or another kind of message is up.
  auto alert = std::dynamic_pointer_cast<vantaline::CustomInfoAlertView>(
      platform::ui::MessagePresenter::shared().current());
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->titleTextLabel->text(), localized("bp_irregular_heartbeat"));
  EXPECT_EQ(alert->messageLabel->text(), localized("bp_irregular_heartbeat_message"));
}

TEST_F(EKGAndBpCellTest, TheGuidelineLabelNamesTheGuidelineThatClassifiedTheReading) {
  // Stored once for all three guidelines, so only the region's configuration changes between the
  // cases.
  storeReading({now_, std::nullopt});
  for (const auto& [guideline, key] :
       {std::pair<std::string, std::string>{"ESH", "bp_guideline_eu"},
        {"JSH", "bp_guideline_jp"},
        {"AHA", "bp_guideline_us"}}) {
    SCOPED_TRACE(guideline);
    // Changed before showCell, so each new card is configured under the guideline it is checked
    // for.
    useRegion([&](Dictionary& configuration) {
      Dictionary bp;
      bp.set("BP_GUIDELINES", Value(guideline));
      configuration.set("BP_CONFIGURATION", bp);
    });
    auto cell = showCell();
    EXPECT_EQ(cell->guidelineDisplayLabel->text(), localized(key));
    EXPECT_FALSE(cell->guidelineDisplayLabel->isHidden());
    // The category's pill and the guideline after it show their texts whole.
    EXPECT_GE(cell->guidelineDisplayLabel->frame().minX(),
              cell->bpLevelBackgroundView->frame().maxX());
    // Stricter than the audit in the recording-only test: cut text anywhere in the card fails
    // here.
    for (const auto& finding : platform::ui::auditViews({cell}))
      EXPECT_NE(finding.kind, platform::ui::AuditKind::clippedText)
          << finding.view << ": " << finding.detail;
  }
}

TEST_F(EKGAndBpCellTest, TheTraceIsASeventhOfTheScreenHeightWithADeviceMinimum) {
  // A recording alone keeps the trace area open; with a newer unlinked reading its height would be
  // 0.
  storeRecording("ecg-h", now_);
  struct Case {
    platform::ui::DeviceProfile profile;
    double height;
  };
  // 844 / 7 is about 120.57. The tablet's 200 is a fixed height, more than a seventh of any screen
  // less than 1400 points high.
  const Case cases[] = {
      {*platform::ui::DeviceProfile::named("tablet"), 200},
      {{"phone-844",
        {390, 844},
        3,
        {47, 0, 34, 0},
        platform::ui::UserInterfaceIdiom::phone,
        "iPhone"},
       844.0 / 7},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.profile.name);
    // Applied before the card is made, so the card is configured against the new screen height.
    platform::ui::Screen::main().apply(c.profile);
    auto cell = showCell();
    EXPECT_NEAR(cell->graphContainerViewHeightConstraint, c.height, 1e-9);
  }
  EXPECT_NEAR(844.0 / 7, 120.6, 0.05);
}

TEST_F(EKGAndBpCellTest, ConfiguringTwiceStillPushesTheHistoryOncePerTap) {
  storeRecording("ecg-p", now_);
  storeReading({now_, std::string("ecg-p")});
  auto cell = showCell();
  // showCell has configured the card once already; this second call is the one under test.
  cell->configure(&bpViewModel_);
  app().settle();
  // One recogniser per view after two configurations. A second one on the same view would answer
  // the same tap again.
  EXPECT_EQ(cell->backgroundImageView->gestureRecognizers().size(), 1u);
  EXPECT_EQ(cell->ekgFileView->gestureRecognizers().size(), 1u);
  ASSERT_TRUE(app().tap(cell->backgroundImageView));
  app().advance(1);
  // The root and one history screen make two; a doubled push would give three. Asserted before the
  // top screen is read.
  ASSERT_EQ(navigation_->viewControllers().size(), 2u);
  EXPECT_EQ(navigation_->topViewController()->storyboardIdentifier(), "HistoryEKGViewController");
}

}  // namespace
}  // namespace apptest::ekgandbpcelltest
