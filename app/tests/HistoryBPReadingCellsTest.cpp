// The reading cells of the blood-pressure history lists in the launched app: the compact row
// (values, indicator icons and their pop-ups, time of day at the reading's own offset, notes and
// symptoms buttons); the extended row (values, icons, the withheld pulse-wave AFib reading, the
// Quorel row, the diary and sync buttons) and its expansion of sub-readings and notes.
#include <gtest/gtest.h>

#include <cmath>

#include "base/AnalyticsEvents.h"
#include "data/DiaryEntries.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/TextCase.h"
#include "platform/ui/Button.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/ScreenAudit.h"
#include "platform/ui/Window.h"
#include "region/CloudUser.h"
#include "region/FeatureManager.h"
#include "tests/BloodPressureGraphTestSupport.h"
#include "ui/CustomInfoAlertView.h"
#include "ui/Localization.h"
#include "ui/ThemedLabels.h"
#include "vitals/bloodpressure/BloodPressureWithQuorel.h"
#include "vitals/bloodpressure/QuorelView.h"
#include "vitals/bloodpressure/dashboard/QuorelTableHeaderView.h"
#include "vitals/bloodpressure/dashboard/QuorelTableViewCell.h"
#include "vitals/bloodpressure/history/HistoryBPExtendedReadingTableViewCell.h"
#include "vitals/bloodpressure/history/HistoryBPTableViewCell.h"
#include "vitals/oxygen/HistoryGraphHelpers.h"

namespace apptest::historybpreadingcellstest {
namespace {

using vantaline::BloodPressure;
using vantaline::HistoryBPTableViewCell;
using vantaline::localized;

// Puts one compact cell on the app's window and swaps the shared analytics hook for a recorder.
// Tests change a reading, pass it through show(), then read the cell's labels, constraints and
// recognisers, or check the recorded actions after a tap.
class HistoryBPReadingCellsTest : public BloodPressureGraphAppTest {
 protected:
  void SetUp() override {
    BloodPressureGraphAppTest::SetUp();
    // The hook lives in a shared object, so the old one is kept and put back in TearDown. The
    // recorder captures this and would dangle once the fixture is destroyed.
    saved_ = vantaline::analyticsEvents().action;
    vantaline::analyticsEvents().action = [this](const std::string& a, const std::string& s) {
      // Action and screen are joined into one string, so a test compares one value, such as
      // "HISTORY_BP_MOVEMENT_ERROR_ACTION @HISTORY_BP".
      actions_.push_back(a + " @" + s);
    };
    cell_ = HistoryBPTableViewCell::create();
    // A failed assertion leaves SetUp early and skips the test body, but TearDown still runs. That
    // is why TearDown checks cell_ before using it.
    ASSERT_TRUE(cell_);
    cell_->setFrame({0, 0, 375, 90});
    app().window()->makeKeyAndVisible();
    app().window()->addSubview(cell_);
  }
  void TearDown() override {
    if (cell_)
      cell_->removeFromSuperview();
    // Clears the locale a test may have set, so that the next test does not format its times in
    // it.
    platform::Locale::setCurrent(std::nullopt);
    vantaline::analyticsEvents().action = saved_;
    BloodPressureGraphAppTest::TearDown();
  }
  // Takes seconds but stores milliseconds. The time zone is a string holding an offset in seconds,
  // here zero. The values 128/84 and 66 are the baseline that many expectations below spell out,
  // so changing them here means changing those too.
  static BloodPressure reading(int64_t seconds = kNow - kHour) {
    BloodPressure r;
    r.setStartDate(seconds * 1000);
    r.setTimeZone("0");
    r.setSystolic(128);
    r.setDiastolic(84);
    r.setPulse(66);
    return r;
  }
  // The reading has to be assigned before configureCell(), which fills the views from it. An empty
  // optional gives the placeholder row.
  void show(const std::optional<BloodPressure>& r) {
    cell_->bloodPressureReading = r;
    cell_->configureCell();
    cell_->layoutIfNeeded();
  }

  std::shared_ptr<HistoryBPTableViewCell> cell_;
  std::function<void(const std::string&, const std::string&)> saved_;
  std::vector<std::string> actions_;
};

TEST_F(HistoryBPReadingCellsTest, ThePlaceholderRowShowsDashesAndNoIcons) {
  show(std::nullopt);
  // The placeholder has two spaces between the dashes and the unit, while a real value such as
  // "128 " has one.
  EXPECT_EQ(cell_->systolicValueLabel->attributedText().string(), "--  " + localized("def_mm_hg"));
  EXPECT_EQ(cell_->diastolicValueLabel->attributedText().string(), "--  " + localized("def_mm_hg"));
  EXPECT_EQ(cell_->pulseValueLabel->attributedText().string(),
            "--  " + localized("def_pulse_unit"));
  EXPECT_TRUE(cell_->ihbErrorImageView->isHidden());
  EXPECT_TRUE(cell_->movementErrorImageView->isHidden());
  EXPECT_TRUE(cell_->notesImageView->isHidden());
  EXPECT_TRUE(cell_->manualReadingLabel->isHidden());
  EXPECT_TRUE(cell_->readingAppTypeLabel->isHidden());
  // A hidden icon must also give up its space, so its width constraint has to be 0 and not merely
  // its view hidden. A shown icon has width 35.
  for (const auto& width :
       {cell_->ihbErrorWidthConstraint, cell_->movementErrorWidthConstraint,
        cell_->heartZoneErrorViewWidthConstraint, cell_->editNotesViewWidthConstraint})
    EXPECT_EQ(width->constant(), 0);
  EXPECT_EQ(cell_->timeLabel->text(), "");
}

// Each case starts from a plain reading and sets only the fields named in its row, but all cases
// share one cell. An icon left over from the case before would therefore fail the next one.
TEST_F(HistoryBPReadingCellsTest, TheCompactRowsIconsFollowTheReadingsFlags) {
  struct Case {
    const char* name;
    int64_t irregularFlag, countIrregularHeartBeat, countIrregularHB, movementFlag;
    int64_t positioningIndicator, positionDetection;
    const char* notes;
    double ihbWidth, movementWidth, heartZoneWidth, notesWidth;
  };
  // The irregular heartbeat icon needs the flag or a count of two: a count of 1 gives width 0, a
  // countIrregularHB of 2 gives 35. The heart zone icon likewise ignores a positioning indicator
  // of 1 but appears for 2, or for a position detection of 1.
  for (const Case& c : {
           Case{"nothing", 0, 0, 0, 0, 0, 0, "", 0, 0, 0, 0},
           Case{"one irregular beat counted", 0, 1, 0, 0, 0, 0, "", 0, 0, 0, 0},
           Case{"two irregular beats", 0, 1, 2, 0, 0, 0, "", 35, 0, 0, 0},
           Case{"irregular flag", 1, 0, 0, 0, 0, 0, "", 35, 0, 0, 0},
           Case{"movement", 0, 0, 0, 1, 0, 0, "", 0, 35, 0, 0},
           Case{"positioning 1", 0, 0, 0, 0, 1, 0, "", 0, 0, 0, 0},
           Case{"positioning 2", 0, 0, 0, 0, 2, 0, "", 0, 0, 35, 0},
           Case{"position detected", 0, 0, 0, 0, 0, 1, "", 0, 0, 35, 0},
           Case{"notes", 0, 0, 0, 0, 0, 0, "after coffee", 0, 0, 0, 35},
       }) {
    SCOPED_TRACE(c.name);
    BloodPressure r = reading();
    r.setIrregularFlag(c.irregularFlag);
    r.setCountIrregularHeartBeat(c.countIrregularHeartBeat);
    r.setCountIrregularHB(c.countIrregularHB);
    r.setMovementFlag(c.movementFlag);
    r.setPositioningIndicator(c.positioningIndicator);
    r.setPositionDetection(c.positionDetection);
    r.setNotes(c.notes);
    show(r);
    EXPECT_EQ(cell_->ihbErrorWidthConstraint->constant(), c.ihbWidth);
    EXPECT_EQ(cell_->ihbErrorImageView->isHidden(), c.ihbWidth == 0);
    EXPECT_EQ(cell_->movementErrorWidthConstraint->constant(), c.movementWidth);
    EXPECT_EQ(cell_->movementErrorImageView->isHidden(), c.movementWidth == 0);
    EXPECT_EQ(cell_->heartZoneErrorViewWidthConstraint->constant(), c.heartZoneWidth);
    EXPECT_EQ(cell_->editNotesViewWidthConstraint->constant(), c.notesWidth);
    EXPECT_EQ(cell_->notesImageView->isHidden(), c.notesWidth == 0);
    // The values must stay the same whichever icons are shown, so they are checked again in every
    // case.
    EXPECT_EQ(cell_->systolicValueLabel->attributedText().string(),
              "128 " + localized("def_mm_hg"));
    EXPECT_EQ(cell_->pulseValueLabel->attributedText().string(),
              "66 " + localized("def_pulse_unit"));
  }
}

TEST_F(HistoryBPReadingCellsTest, TheTimeIsShownAtTheReadingsOwnOffset) {
  // 23:30 at +9 h is 14:30 UTC; the phone is in New York.
  platform::TimeZone::setDefault(platform::TimeZone::create("America/New_York"));
  BloodPressure r = reading();
  // The 999 milliseconds check that a fraction of a second does not disturb the displayed minute.
  r.setStartDate((kNow + 2 * kHour + 30 * 60) * 1000 + 999);
  // The offset is stored as text in seconds, so nine hours becomes "32400".
  r.setTimeZone(std::to_string(9 * kHour));
  platform::Locale::setCurrent(platform::Locale("en_GB"));
  show(r);
  EXPECT_EQ(cell_->timeLabel->text(), "23:30");
  platform::Locale::setCurrent(platform::Locale("en_US"));
  // The time text is made while the cell is configured, so a new locale only takes effect after
  // another show().
  show(r);
  EXPECT_EQ(cell_->timeLabel->text(), "11:30 PM");
  // An offset that does not read as a number counts as GMT.
  r.setTimeZone("east");
  show(r);
  // Falling back to GMT gives 14:30. The phone's own New York zone would give a morning hour, so
  // this also shows that the default zone is not the fallback.
  EXPECT_EQ(cell_->timeLabel->text(), "2:30 PM");
}

// Cells are configured again and again as they are reused. If each pass added a recogniser, a
// single tap would fire several times, so the cell must keep one per icon and only switch it on or
// off.
TEST_F(HistoryBPReadingCellsTest, AReusedCellKeepsOneRecogniserPerIconEnabledByItsCondition) {
  BloodPressure flagged = reading();
  flagged.setIrregularFlag(1);
  flagged.setMovementFlag(1);
  flagged.setPositioningIndicator(2);
  BloodPressure plain = reading();
  for (int i = 0; i < 100; ++i)
    show(i % 2 == 0 ? flagged : plain);
  // The last configuration (99) is the plain reading: the icons take no taps.
  for (const auto& icon :
       {std::static_pointer_cast<platform::ui::View>(cell_->ihbErrorImageView),
        std::static_pointer_cast<platform::ui::View>(cell_->movementErrorImageView),
        cell_->heartZoneErrorView}) {
    // This has to be an assertion that stops the test, because front() on an empty list is
    // undefined.
    ASSERT_EQ(icon->gestureRecognizers().size(), 1u);
    EXPECT_FALSE(icon->gestureRecognizers().front()->isEnabled());
  }
  // Showing a flagged reading again must switch the same recognisers back on, which the loop below
  // proves by tapping each icon.
  show(flagged);
  struct Tap {
    std::shared_ptr<platform::ui::View> icon;
    const char* title;
    const char* action;
  };
  for (const Tap& t :
       {Tap{cell_->ihbErrorImageView, "bp_irregular_heartbeat",
            "HISTORY_BP_IRREGULAR_HEARTBEAT_ACTION"},
        Tap{cell_->movementErrorImageView, "bp_movement_error", "HISTORY_BP_MOVEMENT_ERROR_ACTION"},
        Tap{cell_->heartZoneErrorView, "bp_heart_zone_error_title",
            "HISTORY_BP_HEART_ZONE_ERROR_ACTION"}}) {
    SCOPED_TRACE(t.title);
    ASSERT_EQ(t.icon->gestureRecognizers().size(), 1u);
    EXPECT_TRUE(t.icon->gestureRecognizers().front()->isEnabled());
    // The tap goes through the app and not straight to a handler, so it also proves that the icon
    // can be reached on screen. Settling afterwards lets the alert appear before the presenter is
    // asked for it.
    auto tapped = app().tap(t.icon);
    ASSERT_TRUE(tapped) << tapped.error().description();
    app().settle();
    auto alert = std::dynamic_pointer_cast<vantaline::CustomInfoAlertView>(
        platform::ui::MessagePresenter::shared().current());
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->titleTextLabel->text(), localized(t.title));
    ASSERT_FALSE(actions_.empty());
    // Only the last record is compared, since the list keeps growing over the three taps.
    EXPECT_EQ(actions_.back(), std::string(t.action) + " @HISTORY_BP");
    // The alert is closed before the next round, so that the next icon is tapped with nothing in
    // front of it and current() cannot return this alert again.
    alert->closeButtonAction();
    app().settle();
  }
}

TEST_F(HistoryBPReadingCellsTest, TheNotesIconHandsOverTheReadingOnlyWhenItShows) {
  std::vector<int64_t> handed;
  // The start date identifies the reading handed over, which saves comparing whole readings.
  cell_->didPressNotesIcon = [&](const BloodPressure& r) { handed.push_back(r.startDate()); };
  BloodPressure noted = reading();
  noted.setNotes("after the walk");
  show(noted);
  ASSERT_TRUE(cell_->notesImageView->image());
  cell_->didPressNoteIcon();
  EXPECT_EQ(handed, std::vector<int64_t>{noted.startDate()});
  show(reading());
  // The handler is called directly, past any disabled control, so it has to check for notes
  // itself. The count staying at 1 shows that it did.
  cell_->didPressNoteIcon();
  EXPECT_EQ(handed.size(), 1u);
  // Without symptoms the button does nothing and stays disabled.
  EXPECT_FALSE(cell_->symptomsButton->isEnabled());
  EXPECT_TRUE(cell_->symptomsView->isHidden());
  // Calls the handler even though its button is disabled. Nothing is checked afterwards: the call
  // just has to return without a symptom to show.
  cell_->didPressSymptonsButton();
}

// Adds an extended cell and its view model to the compact fixture, so cell_ and the recorded
// actions are available here too. The model holds which row is expanded. The cell only reports
// taps, and the tests play the part of the list by writing the result back to the model.
class HistoryBPExtendedCellTest : public HistoryBPReadingCellsTest {
 protected:
  void SetUp() override {
    HistoryBPReadingCellsTest::SetUp();
    ext_ = vantaline::HistoryBPExtendedReadingTableViewCell::create();
    ASSERT_TRUE(ext_);
    ext_->setFrame({0, 0, 375, 170});
    app().window()->addSubview(ext_);
    model_ = vantaline::HistoryBloodPressureViewModel::create();
  }
  void TearDown() override {
    if (ext_)
      ext_->removeFromSuperview();
    HistoryBPReadingCellsTest::TearDown();
  }
  // Repeats what a list does for a row: model and reading first, then configureReading(), then the
  // expansion state, then settling so that frames can be read. A row is expanded if its path
  // equals the model's expanded path, and its notes are open if its path is in notesOpen. With the
  // defaults both are closed.
  void showExtended(const std::optional<BloodPressure>& r,
                    platform::ui::IndexPath path = {0, 0},
                    std::vector<platform::ui::IndexPath> notesOpen = {}) {
    ext_->historyBloodPressureViewModel = model_;
    ext_->bloodPressureReading = r;
    ext_->configureReading();
    ext_->applyExpansionState(path, model_->expandedCellIndexPath, notesOpen);
    app().settle();
  }
  static void setCloudUser(bool cloud) {
    auto feature = std::dynamic_pointer_cast<vantaline::CloudUser>(
        vantaline::FeatureManager::shared().feature<vantaline::CloudUser>());
    // A failure here returns from this helper only, and the calling test carries on.
    ASSERT_TRUE(feature);
    // The feature object comes from a shared manager, so the setting lasts beyond the call until
    // it is set again.
    feature->isRegionCloudCapable = cloud;
    feature->cloudUserFromProfile = cloud;
  }
  // Builds a reading whose sub-readings are stored out of order. For a count of 3 the stored
  // numbers are 1, 3, 2 and the steps are -2, 0, +2, giving 126/82, 128/84 and 130/86. Code that
  // trusts the stored order therefore shows wrong rows and a wrong time.
  static BloodPressure withQuorel(int count) {
    BloodPressure r = reading();
    std::vector<vantaline::BloodPressureWithQuorel> subs;
    for (int i = 0; i < count; ++i) {
      vantaline::BloodPressureWithQuorel sub;
      // Stored out of order: the last measurement is the second one (numbers 1, count, 2, ...).
      const int order = i == 0 ? 1 : i == 1 ? count : i;
      sub.setConsecutiveMeasurement(order);
      // The time follows the measurement number and not the position in the list: number 3 lies
      // 180,000 ms after the reading's start.
      sub.setStartDate(r.startDate() + order * 60'000);
      // Spread evenly around the reading's own values, which are their averages.
      const int step = 2 * i - (count - 1);
      // The steps add up to zero, so the reading's own values stay the exact averages. For a count
      // of 2 they are -1 and +1, giving 127 and 129 around 128.
      sub.setSystolic(r.systolic() + step);
      sub.setDiastolic(r.diastolic() + step);
      sub.setPulse(r.pulse() + step);
      subs.push_back(sub);
    }
    r.setQuorel(subs);
    return r;
  }

  std::shared_ptr<vantaline::HistoryBPExtendedReadingTableViewCell> ext_;
  std::shared_ptr<vantaline::HistoryBloodPressureViewModel> model_;
};

TEST_F(HistoryBPExtendedCellTest, TheExtendedRowsViewsFollowTheReading) {
  // Each case pairs a change to a fresh reading with a check of the cell. The cell itself is
  // shared, so every case also checks that the one before left nothing behind.
  struct Case {
    const char* name;
    std::function<void(BloodPressure&)> change;
    std::function<void(vantaline::HistoryBPExtendedReadingTableViewCell&)> check;
  };
  using Cell = vantaline::HistoryBPExtendedReadingTableViewCell;
  const std::vector<Case> cases = {
      {"zero and -1 values show dashes",
       [](BloodPressure& r) {
         // Both 0 and -1 count as no value, so the two are mixed here.
         r.setSystolic(0);
         r.setDiastolic(-1);
         r.setPulse(0);
       },
       [](Cell& c) {
         EXPECT_EQ(c.systolicDiastolicValueLabel->attributedText().string(), "--/--");
         EXPECT_EQ(c.pulseValueLabel->attributedText().string(), "--");
       }},
      {"values", [](BloodPressure&) {},
       [](Cell& c) {
         EXPECT_EQ(c.systolicDiastolicValueLabel->attributedText().string(), "128/84");
         EXPECT_EQ(c.pulseValueLabel->attributedText().string(), "66");
         EXPECT_TRUE(c.afibDetectionImageView->isHidden());
         EXPECT_TRUE(c.cuffWrapImageView->isHidden()) << "stored readings start with both set";
         EXPECT_TRUE(c.quorelStackView->isHidden());
         EXPECT_TRUE(c.ekgReadingButton->isHidden());
         EXPECT_TRUE(c.modelIconButton->isHidden());
       }},
      {"one irregular beat counted", [](BloodPressure& r) { r.setCountIrregularHB(1); },
       [](Cell& c) { EXPECT_TRUE(c.ihbErrorImageView->isHidden()); }},
      {"two irregular beats", [](BloodPressure& r) { r.setCountIrregularHB(2); },
       [](Cell& c) { EXPECT_FALSE(c.ihbErrorImageView->isHidden()); }},
      {"positioning 1", [](BloodPressure& r) { r.setPositioningIndicator(1); },
       [](Cell& c) { EXPECT_TRUE(c.heartZoneErrorImageView->isHidden()); }},
      {"positioning 2", [](BloodPressure& r) { r.setPositioningIndicator(2); },
       [](Cell& c) { EXPECT_FALSE(c.heartZoneErrorImageView->isHidden()); }},
      {"cuff wrap and flag both 0",
       [](BloodPressure& r) {
         // The cuff icon appears only when both fields are 0. The next two cases set one field
         // each to 1, and either is enough to hide it.
         r.setCuffWrapDetection(0);
         r.setCuffFlag(0);
       },
       [](Cell& c) { EXPECT_FALSE(c.cuffWrapImageView->isHidden()); }},
      {"cuff wrap detected",
       [](BloodPressure& r) {
         r.setCuffWrapDetection(1);
         r.setCuffFlag(0);
       },
       [](Cell& c) { EXPECT_TRUE(c.cuffWrapImageView->isHidden()); }},
      {"cuff flag",
       [](BloodPressure& r) {
         r.setCuffWrapDetection(0);
         r.setCuffFlag(1);
       },
       [](Cell& c) { EXPECT_TRUE(c.cuffWrapImageView->isHidden()); }},
      {"measurement mode 1", [](BloodPressure& r) { r.setMeasurementMode(1); },
       [](Cell& c) { EXPECT_TRUE(c.nocturnalReadingLabel->isHidden()); }},
      {"measurement mode 3", [](BloodPressure& r) { r.setMeasurementMode(3); },
       [](Cell& c) { EXPECT_FALSE(c.nocturnalReadingLabel->isHidden()); }},
      {"measurement mode 5", [](BloodPressure& r) { r.setMeasurementMode(5); },
       [](Cell& c) { EXPECT_TRUE(c.nocturnalReadingLabel->isHidden()); }},
      {"an ECG that is not stored", [](BloodPressure& r) { r.setEkgID("no-such-ecg"); },
       [](Cell& c) { EXPECT_TRUE(c.ekgReadingButton->isHidden()); }},
      {"ppw AFib without the consent rule",
       [](BloodPressure& r) {
         // Without the consent rule the values stay visible, but the AFib icon replaces the
         // irregular heartbeat and movement icons. Both flags are set to 1 here so that hiding
         // those icons means something.
         r.setDeviceSeries("ppw");
         r.setAtrialFibrillationDetection(1);
         r.setIrregularFlag(1);
         r.setMovementFlag(1);
       },
       [](Cell& c) {
         EXPECT_FALSE(c.systolicDiastolicValueLabel->isHidden());
         EXPECT_TRUE(c.ihbErrorImageView->isHidden());
         EXPECT_TRUE(c.movementErrorImageView->isHidden());
         EXPECT_FALSE(c.afibDetectionImageView->isHidden());
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    BloodPressure r = reading();
    c.change(r);
    showExtended(r);
    c.check(*ext_);
  }
}

// The height of the symptoms view depends on which buttons show: 1 with none, 22 with the consumed
// button alone, and 32 as soon as the sync button shows, with or without the consumed one.
TEST_F(HistoryBPExtendedCellTest, DiaryAndSyncButtonsSetTheRowHeight) {
  setCloudUser(true);
  struct Case {
    const char* name;
    int64_t syncTimestamp, updatedTimestamp;
    bool consumed;
    double symptomsWidth, consumedWidth, height;
    bool sync;
  };
  // The sync button appears when the two timestamps differ, as 5 and 9 do. A sync timestamp of -1
  // is an exception: it differs from 9 as well, yet the button stays hidden.
  for (const Case& c : {Case{"nothing", -1, 9, false, 0, 0, 1, false},
                        Case{"consumed only", -1, 9, true, 0, 76, 22, false},
                        Case{"out of step", 5, 9, false, 0, 0, 32, true},
                        Case{"out of step with consumed", 5, 9, true, 0, 76, 32, true},
                        Case{"in step", 9, 9, false, 0, 0, 1, false}}) {
    SCOPED_TRACE(c.name);
    BloodPressure r = reading();
    r.setSyncTimestamp(c.syncTimestamp);
    r.setUpdatedTimestamp(c.updatedTimestamp);
    if (c.consumed) {
      vantaline::NormalConsumed item;
      item.setIsSelected(true);
      r.setNormalConsumed({item});
    }
    showExtended(r);
    EXPECT_EQ(ext_->symptomsWidthConstraints->constant(), c.symptomsWidth);
    EXPECT_EQ(ext_->consumedWidthConstraints->constant(), c.consumedWidth);
    EXPECT_EQ(ext_->symptomsViewHeightConstraints->constant(), c.height);
    EXPECT_EQ(ext_->syncBtnView->isHidden(), !c.sync);
    // The row ends a margin under its last line: the sync line, else the notes link.
    const double height = ext_->fittingHeight(375);
    const auto last = c.sync ? ext_->syncBtnView->frame() : ext_->notesButton->frame();
    EXPECT_EQ(height, last.maxY() + 8);
    // Holds in every case, so a hidden sync view may not move up over the notes link either.
    EXPECT_GE(ext_->syncBtnView->frame().minY(), ext_->notesButton->frame().maxY());
  }
  setCloudUser(false);
  // Uses the timestamps of the "out of step" case, which showed the button above, so only the
  // cloud setting can be what hides it.
  BloodPressure r = reading();
  r.setSyncTimestamp(5);
  r.setUpdatedTimestamp(9);
  showExtended(r);
  EXPECT_TRUE(ext_->syncBtnView->isHidden()) << "not a cloud user";
}

TEST_F(HistoryBPExtendedCellTest, AWithheldPulseWaveReadingShowsOnlyItsTimeAndAfibIcon) {
  // The region rule must be in place before the cell is configured, because that is when the cell
  // decides whether to withhold the reading.
  useRegion(
      [&](platform::Dictionary& c) { c.set("IS_PPW_CONSENT_REQUIRED", platform::Value(true)); });
  // Sub-readings and the manual flag are set so that the row would otherwise have a Quorel list
  // and a manual label to show. Their absence below then proves the withholding.
  BloodPressure r = withQuorel(2);
  r.setDeviceSeries("ppw");
  r.setAtrialFibrillationDetection(1);
  r.setIsManual(true);
  // A shown reading first, so the reused cell has something to leave behind.
  showExtended(reading());
  showExtended(r);
  EXPECT_EQ(ext_->readingsNotDisplayedLabel->text(), localized("no_reading_display_afib"));
  EXPECT_FALSE(ext_->timeLabel->text().empty());
  EXPECT_FALSE(ext_->afibDetectionImageView->isHidden());
  EXPECT_FALSE(ext_->notesButton->isHidden());
  for (const auto& hidden : std::vector<std::shared_ptr<platform::ui::View>>{
           ext_->systolicDiastolicValueLabel, ext_->pulseValueLabel, ext_->ihbErrorImageView,
           ext_->movementErrorImageView, ext_->heartZoneErrorImageView, ext_->cuffWrapImageView,
           ext_->manualReadingLabel, ext_->ekgReadingButton, ext_->quorelStackView,
           ext_->nocturnalReadingLabel, ext_->afibModeLabel, ext_->ahaLabel, ext_->noReadingLabel})
    EXPECT_TRUE(hidden->isHidden());
  // The cell has been configured twice by now, and the tap target must still have a single
  // recogniser.
  ASSERT_EQ(ext_->afibDetectionImageView->gestureRecognizers().size(), 1u);
  auto tapped = app().tap(ext_->afibDetectionImageView);
  ASSERT_TRUE(tapped) << tapped.error().description();
  app().settle();
  auto alert = std::dynamic_pointer_cast<vantaline::CustomInfoAlertView>(
      platform::ui::MessagePresenter::shared().current());
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->titleTextLabel->text(), localized("bp_afib_Indicator_ppw"));
  alert->closeButtonAction();
  app().settle();
}

TEST_F(HistoryBPExtendedCellTest, AQuorelRowShowsTheLastMeasurementsTime) {
  BloodPressure r = withQuorel(3);
  showExtended(r);
  EXPECT_FALSE(ext_->quorelStackView->isHidden());
  // Number 3 is stored second, so its time is three minutes after the start. Taking the last
  // stored entry would give two minutes instead.
  EXPECT_EQ(ext_->timeLabel->text(), vantaline::readingDateTimeText(0, r.startDate() + 3 * 60'000));
  ASSERT_TRUE(ext_->quorelView->quorelReadingTableView);
  // The table already has its three rows while the row is still collapsed.
  EXPECT_EQ(ext_->quorelView->quorelReadingTableView->numberOfRowsInSection(0), 3);
  // Expanded with its notes open, for a person to look at.
  r.setNotes("after the morning walk");
  r.setIrregularFlag(1);
  model_->expandedCellIndexPath = platform::ui::IndexPath{0, 0};
  showExtended(r, {0, 0}, {{0, 0}});
  // The frame from SetUp is too rigid for an open row, so the cell first takes its fitting height
  // and is laid out again. The frames below are only meaningful after that.
  ext_->setFrame({0, 0, 375, ext_->fittingHeight(375)});
  ext_->layoutIfNeeded();
  // The row ends under its open list, the last line it shows.
  const auto list = ext_->quorelView->frame();
  EXPECT_EQ(list.height(), ext_->quorelViewHeightConstraint->constant());
  EXPECT_GE(list.minY(), ext_->notesLabel->frame().maxY());
  EXPECT_LE(list.maxY(), ext_->bounds().height());
  EXPECT_LE(ext_->bounds().height() - list.maxY(), 8);
  // The inner table needs its own layout pass before it is pictured and measured.
  ext_->quorelView->layoutIfNeeded();
  picture(*ext_, "ExtendedReadingCell");
  {
    // The list stands in the middle of the row, its first column at the texts' column, and
    // ends with room under its last row.
    auto inCell = [&](const platform::ui::View& v) {
      return v.convertRectTo(v.bounds(), ext_.get());
    };
    // The table is nested inside the Quorel view, so its frame has to be converted to the cell's
    // coordinates before it can be compared with the time label's.
    const auto list = inCell(*ext_->quorelView->quorelReadingTableView);
    const double textColumn = inCell(*ext_->timeLabel).minX();
    EXPECT_DOUBLE_EQ(list.minX(), textColumn);
    // The same margin left and right is what centres the list in the row.
    EXPECT_DOUBLE_EQ(ext_->bounds().width() - list.maxX(), textColumn);
    EXPECT_LE(list.maxY() + 8, inCell(*ext_->quorelView).maxY()) << "room under the last row";
  }
  {
    // The single measurements under their column titles (the pulse's in beats per minute), in
    // the order they were taken, their values spread around the reading's own.
    auto& table = *ext_->quorelView->quorelReadingTableView;
    auto header =
        std::dynamic_pointer_cast<vantaline::QuorelTableHeaderView>(table.headerViewForSection(0));
    ASSERT_TRUE(header);
    EXPECT_FALSE(header->bpmLabel->text().empty());
    EXPECT_EQ(header->bpmLabel->text(), platform::uppercased(localized("def_bpm_title")));
    std::vector<std::string> rows;
    for (int i = 0; i < 3; ++i) {
      auto cell =
          std::dynamic_pointer_cast<vantaline::QuorelTableViewCell>(table.cellForRow({0, i}));
      ASSERT_TRUE(cell);
      rows.push_back(cell->systolicLabel->text() + "/" + cell->diastolicLabel->text() + " " +
                     cell->pulseLabel->text());
    }
    // The rows follow the measurement numbers 1, 2, 3 and not the stored order 1, 3, 2, so 130/86
    // comes before 128/84.
    EXPECT_EQ(rows, (std::vector<std::string>{"126/82 64", "130/86 68", "128/84 66"}));
  }
  // The links start at the texts' column, the Quorel arrow right after its title, and "Edit
  // note" ends at the row's right end.
  auto inCell = [&](const std::shared_ptr<platform::ui::View>& v) {
    return v->convertRectTo(v->bounds(), ext_.get());
  };
  const double column = inCell(ext_->timeLabel).minX();
  // The title labels are compared and not the buttons, since the text inside a button need not
  // start at the button's edge.
  EXPECT_DOUBLE_EQ(inCell(ext_->quorelButton->titleLabel()).minX(), column);
  EXPECT_DOUBLE_EQ(inCell(ext_->notesButton->titleLabel()).minX(), column);
  EXPECT_DOUBLE_EQ(inCell(ext_->notesLabel).minX(), column);
  const double gap =
      inCell(ext_->quorelArrowImageView).minX() - inCell(ext_->quorelButton->titleLabel()).maxX();
  EXPECT_GE(gap, 0);
  EXPECT_LE(gap, 8);
  EXPECT_DOUBLE_EQ(inCell(ext_->editNotesButton->titleLabel()).maxX(),
                   inCell(ext_->editNotesButton).maxX());
  // Every icon the row shows has its picture.
  for (const auto& finding : platform::ui::auditViews({ext_}))
    EXPECT_NE(finding.kind, platform::ui::AuditKind::emptyImage)
        << finding.view << ": " << finding.detail;
  // The same reading, now with notes and an irregular heartbeat, goes into the compact cell for
  // its picture.
  cell_->bloodPressureReading = r;
  cell_->configureCell();
  picture(*cell_, "CompactReadingCell");
}

// Follows a row's path from the cell to the callback, into the model and back to the cell, first
// for the Quorel list and then for the notes.
TEST_F(HistoryBPExtendedCellTest, ARowsIndexPathTravelsWholeThroughTheExpansion) {
  std::vector<std::optional<platform::ui::IndexPath>> reported;
  std::vector<platform::ui::IndexPath> notesToggled;
  ext_->collapseClickActionBlock = [&](std::optional<platform::ui::IndexPath> p) {
    reported.push_back(p);
  };
  ext_->collapseNotesClickActionBlock = [&](platform::ui::IndexPath p) {
    notesToggled.push_back(p);
  };
  const BloodPressure r = withQuorel(2);
  // The two paths are chosen for the button's tag, section * 100 + row. Path {2, 5} gives 205, but
  // {0, 105} gives 105, which would read back as section 1, row 5. The reported path must
  // therefore not be rebuilt from the tag.
  for (const platform::ui::IndexPath path :
       {platform::ui::IndexPath{2, 5}, platform::ui::IndexPath{0, 105}}) {
    SCOPED_TRACE(path.row);
    reported.clear();
    // Each path has to start collapsed, or the first press would report a collapse.
    model_->expandedCellIndexPath.reset();
    showExtended(r, path);
    EXPECT_EQ(ext_->quorelButton->tag(), path.section * 100 + path.row);
    ext_->actionQuorelCollapse();
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported[0], path) << "expanded as the same row";
    // The cell does not expand itself. The reported path is stored in the model and the row shown
    // again, as the list would do.
    model_->expandedCellIndexPath = reported[0];
    showExtended(r, path);
    EXPECT_FALSE(ext_->quorelView->isHidden());
    EXPECT_EQ(ext_->quorelViewHeightConstraint->constant(),
              ext_->quorelView->quorelViewHeightConstraint->constant());
    // The arrow's angle is recovered from its transform matrix. At 0.999 π, about 3.138, it looks
    // like a half turn but stays short of π, where atan2 may jump to -π.
    EXPECT_NEAR(std::atan2(ext_->quorelArrowImageView->transform().b,
                           ext_->quorelArrowImageView->transform().a),
                0.999 * M_PI, 1e-9);
    ext_->actionQuorelCollapse();
    ASSERT_EQ(reported.size(), 2u);
    // Pressing an expanded row reports no path at all, which means that no row is expanded any
    // more.
    EXPECT_EQ(reported[1], std::nullopt);
    // The actions are not cleared between the two paths, so the last two are read from the end of
    // the list.
    EXPECT_EQ(actions_[actions_.size() - 2], "QUOREL_EXPAND_ACTION @HISTORY_BP");
    EXPECT_EQ(actions_.back(), "QUOREL_COLLAPSE_ACTION @HISTORY_BP");
  }
  // Another row stays collapsed with an upright arrow.
  model_->expandedCellIndexPath = platform::ui::IndexPath{0, 1};
  showExtended(r, {0, 2});
  EXPECT_TRUE(ext_->quorelView->isHidden());
  EXPECT_EQ(ext_->quorelViewHeightConstraint->constant(), 0);
  // The b entry is the sine of the rotation, so 0 goes with an arrow that is not turned.
  EXPECT_EQ(ext_->quorelArrowImageView->transform().b, 0);

  // Notes titles, and the notes toggle reports the row's index path.
  std::vector<int64_t> editorOpened;
  ext_->didPressNotesIcon = [&](const BloodPressure& b) { editorOpened.push_back(b.startDate()); };
  BloodPressure noted = reading();
  noted.setNotes("after the walk");
  showExtended(noted, {3, 7});
  EXPECT_EQ(ext_->notesButton->currentTitle(), localized("bp_history_item_view_note_text"));
  EXPECT_EQ(ext_->notesLabel->text(), "");
  showExtended(noted, {3, 7}, {{3, 7}});
  EXPECT_EQ(ext_->notesButton->currentTitle(), localized("bp_history_item_hide_note_text"));
  EXPECT_EQ(ext_->notesLabel->text(), "after the walk");
  EXPECT_FALSE(ext_->editNotesButton->isHidden());
  // A row with a note only reports the toggle; the editor must stay closed.
  ext_->actionNotesCollapse();
  EXPECT_TRUE(editorOpened.empty());
  // The path is in the open list, but without a note there is nothing to unfold, so the link keeps
  // its "add" title.
  showExtended(reading(), {3, 7}, {{3, 7}});
  EXPECT_EQ(ext_->notesButton->currentTitle(), localized("add_notes_events"));
  EXPECT_EQ(ext_->notesLabel->text(), "");
  ext_->actionNotesCollapse();
  EXPECT_EQ(editorOpened.size(), 1u) << "a note-less row asks for the editor";
  // Both presses report the toggle, whether the row has a note or not. Only the press without a
  // note also asked for the editor.
  EXPECT_EQ(notesToggled, (std::vector<platform::ui::IndexPath>{{3, 7}, {3, 7}}));
}

TEST_F(HistoryBPExtendedCellTest, AReusedRowKeepsOneRecogniserPerIcon) {
  BloodPressure flagged = reading();
  flagged.setIrregularFlag(1);
  flagged.setMovementFlag(1);
  flagged.setPositioningIndicator(2);
  flagged.setAtrialFibrillationDetection(1);
  BloodPressure plain = reading();
  // Neither reading shows the cuff icon: the flagged one keeps the starting values and this one
  // sets the flag to 1.
  plain.setCuffFlag(1);
  for (int i = 0; i < 100; ++i)
    showExtended(i % 2 == 0 ? flagged : plain, {0, i});
  for (const auto& icon : std::vector<std::shared_ptr<platform::ui::View>>{
           ext_->ihbErrorImageView, ext_->movementErrorImageView, ext_->heartZoneErrorImageView,
           ext_->afibDetectionImageView}) {
    ASSERT_EQ(icon->gestureRecognizers().size(), 1u);
    // The last pass, 99, is odd and so showed the plain reading, which must leave every recogniser
    // switched off.
    EXPECT_FALSE(icon->gestureRecognizers().front()->isEnabled());
  }
  // The cuff icon was not shown in any pass, so it may have no recogniser yet. The limit only
  // rules out that they pile up.
  EXPECT_LE(ext_->cuffWrapImageView->gestureRecognizers().size(), 1u);
  // An empty row after a reading: dashes, nothing tappable, no sync or device button.
  showExtended(std::nullopt);
  EXPECT_EQ(ext_->noReadingLabel->attributedText().string(), "--");
  EXPECT_TRUE(ext_->syncBtnView->isHidden());
  EXPECT_TRUE(ext_->modelIconButton->isHidden());
  EXPECT_EQ(ext_->timeLabel->text(), "");
}

}  // namespace
}  // namespace apptest::historybpreadingcellstest
