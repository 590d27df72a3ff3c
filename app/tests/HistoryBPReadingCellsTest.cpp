// The reading cells of the blood-pressure history lists in the launched app: the compact row
// (values, indicator icons and their pop-ups, time of day at the reading's own offset, notes and
// symptoms buttons).
#include <gtest/gtest.h>

#include "base/AnalyticsEvents.h"
#include "platform/foundation/Locale.h"
#include "platform/ui/Button.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/Window.h"
#include "tests/BloodPressureGraphTestSupport.h"
#include "ui/CustomInfoAlertView.h"
#include "ui/Localization.h"
#include "vitals/bloodpressure/history/HistoryBPTableViewCell.h"

namespace apptest::historybpreadingcellstest {
namespace {

using vantaline::BloodPressure;
using vantaline::HistoryBPTableViewCell;
using vantaline::localized;

class HistoryBPReadingCellsTest : public BloodPressureGraphAppTest {
 protected:
  void SetUp() override {
    BloodPressureGraphAppTest::SetUp();
    saved_ = vantaline::analyticsEvents().action;
    vantaline::analyticsEvents().action = [this](const std::string& a, const std::string& s) {
      actions_.push_back(a + " @" + s);
    };
    cell_ = HistoryBPTableViewCell::create();
    ASSERT_TRUE(cell_);
    cell_->setFrame({0, 0, 375, 90});
    app().window()->makeKeyAndVisible();
    app().window()->addSubview(cell_);
  }
  void TearDown() override {
    if (cell_)
      cell_->removeFromSuperview();
    platform::Locale::setCurrent(std::nullopt);
    vantaline::analyticsEvents().action = saved_;
    BloodPressureGraphAppTest::TearDown();
  }
  static BloodPressure reading(int64_t seconds = kNow - kHour) {
    BloodPressure r;
    r.setStartDate(seconds * 1000);
    r.setTimeZone("0");
    r.setSystolic(128);
    r.setDiastolic(84);
    r.setPulse(66);
    return r;
  }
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
  EXPECT_EQ(cell_->systolicValueLabel->attributedText().string(),
            "--  " + localized("def_mm_hg"));
  EXPECT_EQ(cell_->diastolicValueLabel->attributedText().string(),
            "--  " + localized("def_mm_hg"));
  EXPECT_EQ(cell_->pulseValueLabel->attributedText().string(),
            "--  " + localized("def_pulse_unit"));
  EXPECT_TRUE(cell_->ihbErrorImageView->isHidden());
  EXPECT_TRUE(cell_->movementErrorImageView->isHidden());
  EXPECT_TRUE(cell_->notesImageView->isHidden());
  EXPECT_TRUE(cell_->manualReadingLabel->isHidden());
  EXPECT_TRUE(cell_->readingAppTypeLabel->isHidden());
  for (const auto& width :
       {cell_->ihbErrorWidthConstraint, cell_->movementErrorWidthConstraint,
        cell_->heartZoneErrorViewWidthConstraint, cell_->editNotesViewWidthConstraint})
    EXPECT_EQ(width->constant(), 0);
  EXPECT_EQ(cell_->timeLabel->text(), "");
}

TEST_F(HistoryBPReadingCellsTest, TheCompactRowsIconsFollowTheReadingsFlags) {
  struct Case {
    const char* name;
    int64_t irregularFlag, countIrregularHeartBeat, countIrregularHB, movementFlag;
    int64_t positioningIndicator, positionDetection;
    const char* notes;
    double ihbWidth, movementWidth, heartZoneWidth, notesWidth;
  };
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
  r.setStartDate((kNow + 2 * kHour + 30 * 60) * 1000 + 999);
  r.setTimeZone(std::to_string(9 * kHour));
  platform::Locale::setCurrent(platform::Locale("en_GB"));
  show(r);
  EXPECT_EQ(cell_->timeLabel->text(), "23:30");
  platform::Locale::setCurrent(platform::Locale("en_US"));
  show(r);
  EXPECT_EQ(cell_->timeLabel->text(), "11:30 PM");
  // An offset that does not read as a number counts as GMT.
  r.setTimeZone("east");
  show(r);
  EXPECT_EQ(cell_->timeLabel->text(), "2:30 PM");
}

TEST_F(HistoryBPReadingCellsTest, AReusedCellKeepsOneRecogniserPerIconEnabledByItsCondition) {
  BloodPressure flagged = reading();
  flagged.setIrregularFlag(1);
  flagged.setMovementFlag(1);
  flagged.setPositioningIndicator(2);
  BloodPressure plain = reading();
  for (int i = 0; i < 100; ++i)
    show(i % 2 == 0 ? flagged : plain);
  // The last configuration (99) is the plain reading: the icons take no taps.
  for (const auto& icon : {std::static_pointer_cast<platform::ui::View>(cell_->ihbErrorImageView),
                           std::static_pointer_cast<platform::ui::View>(
                               cell_->movementErrorImageView),
                           cell_->heartZoneErrorView}) {
    ASSERT_EQ(icon->gestureRecognizers().size(), 1u);
    EXPECT_FALSE(icon->gestureRecognizers().front()->isEnabled());
  }
  show(flagged);
  struct Tap {
    std::shared_ptr<platform::ui::View> icon;
    const char* title;
    const char* action;
  };
  for (const Tap& t : {Tap{cell_->ihbErrorImageView, "bp_irregular_heartbeat",
                           "HISTORY_BP_IRREGULAR_HEARTBEAT_ACTION"},
                       Tap{cell_->movementErrorImageView, "bp_movement_error",
                           "HISTORY_BP_MOVEMENT_ERROR_ACTION"},
                       Tap{cell_->heartZoneErrorView, "bp_heart_zone_error_title",
                           "HISTORY_BP_HEART_ZONE_ERROR_ACTION"}}) {
    SCOPED_TRACE(t.title);
    ASSERT_EQ(t.icon->gestureRecognizers().size(), 1u);
    EXPECT_TRUE(t.icon->gestureRecognizers().front()->isEnabled());
    auto tapped = app().tap(t.icon);
    ASSERT_TRUE(tapped) << tapped.error().description();
    app().settle();
    auto alert = std::dynamic_pointer_cast<vantaline::CustomInfoAlertView>(
        platform::ui::MessagePresenter::shared().current());
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->titleTextLabel->text(), localized(t.title));
    ASSERT_FALSE(actions_.empty());
    EXPECT_EQ(actions_.back(), std::string(t.action) + " @HISTORY_BP");
    alert->closeButtonAction();
    app().settle();
  }
}

TEST_F(HistoryBPReadingCellsTest, TheNotesIconHandsOverTheReadingOnlyWhenItShows) {
  std::vector<int64_t> handed;
  cell_->didPressNotesIcon = [&](const BloodPressure& r) { handed.push_back(r.startDate()); };
  BloodPressure noted = reading();
  noted.setNotes("after the walk");
  show(noted);
  ASSERT_TRUE(cell_->notesImageView->image());
  cell_->didPressNoteIcon();
  EXPECT_EQ(handed, std::vector<int64_t>{noted.startDate()});
  show(reading());
  cell_->didPressNoteIcon();
  EXPECT_EQ(handed.size(), 1u);
  // Without symptoms the button does nothing and stays disabled.
  EXPECT_FALSE(cell_->symptomsButton->isEnabled());
  EXPECT_TRUE(cell_->symptomsView->isHidden());
  cell_->didPressSymptonsButton();
}

}  // namespace
}  // namespace apptest::historybpreadingcellstest
