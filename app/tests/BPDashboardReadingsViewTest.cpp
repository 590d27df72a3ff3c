// The latest-readings block of the blood-pressure tile in the started app, hosted by a plain
// screen that records the delegate calls: the empty state, a manual newest reading, the alert
// icons and their single recognisers, the date line's whole seconds, the tag row by day, the
// spacing on a tablet, the information pop-ups and the buttons.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScreenAudit.h"
#include "tests/BloodPressureDashboardTestSupport.h"
#include "ui/CustomInfoAlertView.h"
#include "ui/Localization.h"
#include "vitals/bloodpressure/dashboard/BloodPressureDashboardViewModel.h"
#include "vitals/bloodpressure/dashboard/ReadingsView.h"
#include "vitals/bloodpressure/dashboard/SystolicDiastolicLabel.h"

namespace apptest::bpreadingsview {
namespace {

using vantaline::BloodPressure;
using vantaline::localized;
using vantaline::ReadingsView;

// Drives the latest-readings block inside a launched app and checks what it shows and which calls
// it passes on. The fixture shares one view model with the view: a test puts a reading into the
// model's selection, asks the view to refresh, lets the app settle, then reads labels, constraints
// and icons. Calls that leave the view end up as strings in a recording delegate, in the order
// they were made. The app has to be launched before model and view are built, and the view
// refreshed after a change of model or screen.
class RecordingDashboard : public vantaline::ReadingsViewDelegate {
 public:
  std::vector<std::string> calls;
  void showTellUsAboutYourDay() override { calls.push_back("tag"); }
  void showUnderstandYourReading() override { calls.push_back("understand"); }
  void showVideos() override { calls.push_back("videos"); }
  void showAddReading() override { calls.push_back("add"); }
  void showAddNotes(const BloodPressure& reading) override {
    // The notes become part of the entry so that a test can tell which reading was handed over: a
    // reading noted "walk" is recorded as "notes walk".
    calls.push_back("notes " + reading.notes());
  }
};

class BPDashboardReadingsViewTest : public BPDashboardAppTest {
 protected:
  void SetUp() override {
    BPDashboardAppTest::SetUp();
    // The region is fixed here because the expectations depend on it: the first test relies on its
    // help-videos flag hiding the video button.
    launch("GB");
    model_ = std::make_shared<vantaline::BloodPressureDashboardViewModel>();
    view_ = ReadingsView::create(model_, platform::ui::Rect(0, 40, 375, 190));
    dashboard_ = std::make_shared<RecordingDashboard>();
    // The fixture keeps its own pointer to the recorder, so the calls can be read after the view
    // has made them.
    view_->delegate = dashboard_;
    host_->view()->addSubview(view_);
    app().settle();
  }
  void TearDown() override {
    // The presenter is shared by the whole process, so a pop-up opened by a tap would otherwise
    // still be current when the next test starts.
    platform::ui::MessagePresenter::shared().hideAll();
    // The view and its model are let go while the app of the base fixture is still up.
    view_.reset();
    model_.reset();
    BPDashboardAppTest::TearDown();
  }
  // The selection has to be in the model before the two updates, which refresh the view from it.
  // Passing nullopt gives the empty state.
  void select(const std::optional<BloodPressure>& reading) {
    model_->selectedReading = reading;
    view_->updateTagYourDay();
    view_->updateReading();
    app().settle();
  }
  // A stored reading, selected.
  BloodPressure selectStored(double startSeconds,
                             const std::function<void(BloodPressure&)>& tweak) {
    // The tweak is applied before the detached copy is stored, so the record in the database and
    // the selected reading carry the same values. That matters where the view compares the
    // selection with the stored readings, as it does for the "last reading" prefix.
    BloodPressure reading = storeReading(startSeconds);
    tweak(reading);
    BloodPressure stored(reading.detachedCopy());
    storeRecord(stored);
    select(reading);
    return reading;
  }

  std::shared_ptr<vantaline::BloodPressureDashboardViewModel> model_;
  std::shared_ptr<ReadingsView> view_;
  std::shared_ptr<RecordingDashboard> dashboard_;
};

TEST_F(BPDashboardReadingsViewTest, WithoutASelectionEverythingReadsEmpty) {
  select(std::nullopt);
  EXPECT_EQ(view_->systolicLabel->attributedText().string(), "-- " + localized("def_mm_hg"));
  EXPECT_EQ(view_->diastolicLabel->attributedText().string(), "-- " + localized("def_mm_hg"));
  EXPECT_EQ(view_->pulseLabel->attributedText().string(), "-- " + localized("def_pulse_unit"));
  EXPECT_EQ(view_->readingDateTimeLabel->text(), localized("def_last_reading") + ": --");
  for (const auto& icon : {view_->notesView, view_->ihbView, view_->movementErrorView})
    EXPECT_TRUE(icon->isHidden());
  EXPECT_TRUE(view_->readingAppTypeLabel->isHidden());
  // A hidden heart-zone icon also gives up its width, so no gap is left in the row.
  EXPECT_EQ(view_->heartZoneViewWidthConstraint->constant(), 0);
  // 86 is the plain height on a phone; the later tests expect 100 for a manual reading and for a
  // tablet in landscape.
  EXPECT_EQ(view_->readingViewHeightConstraint->constant(), 86);
  EXPECT_TRUE(view_->videoButton->isHidden()) << "the region's help-videos flag hides the button";
}

TEST_F(BPDashboardReadingsViewTest, ANewestManualReadingIsMarkedAndNamedTheLastReading) {
  // An older reading is stored first, so the reading at 600 s before kNow is the newest of two
  // rather than the sole one.
  storeReading(kNow - 7200);
  const auto reading = selectStored(kNow - 600, [](BloodPressure& r) {
    r.setIsManual(true);
    r.setNotes("after coffee");
  });
  EXPECT_FALSE(view_->manualReadingLabel->isHidden());
  EXPECT_EQ(view_->manualReadingLabel->text(), localized("def_manual"));
  const std::string line = view_->readingDateTimeLabel->text();
  // Searching backwards from position 0 can match at position 0 alone, so this asks whether the
  // line starts with the prefix.
  EXPECT_EQ(line.rfind(localized("def_last_reading") + ": ", 0), 0u) << line;
  // The reading lies 600 s, ten minutes, before kNow, which the line shows as 9:50.
  EXPECT_NE(line.find("9:50"), std::string::npos) << line;
  EXPECT_EQ(view_->readingViewHeightConstraint->constant(), 100);
  EXPECT_FALSE(view_->notesView->isHidden());
  EXPECT_EQ(view_->systolicLabel->colorValue, reading.classificationColor());
  // Each value and its unit stand a blank apart.
  const std::string mmHg = " " + localized("def_mm_hg");
  EXPECT_EQ(view_->systolicLabel->attributedText().string(),
            std::to_string(reading.systolic()) + mmHg);
  EXPECT_EQ(view_->diastolicLabel->attributedText().string(),
            std::to_string(reading.diastolic()) + mmHg);
  EXPECT_EQ(view_->pulseLabel->attributedText().string(),
            std::to_string(reading.pulse()) + " " + localized("def_pulse_unit"));
  // The manual mark and the notes icon end at the block's content edge, one above the other.
  view_->layoutIfNeeded();
  // The content edge is the view's right edge less its second spacing constraint. Both sides of
  // the comparisons below are converted to the same nullptr target, so positions from different
  // parents can be compared.
  const double edge = view_->convertRectTo(view_->bounds(), nullptr).maxX() -
                      view_->spaceConstraints[1]->constant();
  const auto& mark = *view_->manualReadingLabel;
  // The drawn text is measured, not the label's frame, because a label may be wider than its text.
  // One point of tolerance allows for rounding.
  EXPECT_NEAR(mark.convertRectTo(mark.drawnTextRect(), nullptr).maxX(), edge, 1);
  const auto& note = *view_->notesImageView;
  EXPECT_NEAR(note.convertRectTo(note.bounds(), nullptr).maxX(), edge, 1);
  draw("LatestReadings");
  // The row of buttons shows every title whole, whichever of them the region hides.
  for (const auto& finding : platform::ui::auditViews({view_}))
    EXPECT_NE(finding.kind, platform::ui::AuditKind::clippedText)
        << finding.view << ": " << finding.detail;
  // An older reading: no prefix, no marker.
  selectStored(kNow - 7200, [](BloodPressure&) {});
  // The newer reading from the first half of the test is still stored, which is what makes this
  // selection an older one. The prefix is looked for anywhere in the line, not just at its start.
  EXPECT_EQ(view_->readingDateTimeLabel->text().find(localized("def_last_reading")),
            std::string::npos);
  EXPECT_TRUE(view_->manualReadingLabel->isHidden());
  EXPECT_EQ(view_->readingViewHeightConstraint->constant(), 86);
}

TEST_F(BPDashboardReadingsViewTest, AlertIconsFollowTheirFlags) {
  // The last two fields are the expected widths; a heartbeat width of 0 also means that the icon
  // must be hidden.
  struct Case {
    int64_t countIrregularHB;
    int64_t positioningIndicator;
    int64_t positionDetection;
    double heartbeatWidth;
    double heartZoneWidth;
  };
  // The first case stays at the values that raise nothing: one irregular beat and positioning
  // indicator 1. At 2 and 2 both icons take 35. The third shows that a detected position is enough
  // for the heart-zone icon with an indicator of 0.
  for (const Case& c : {Case{1, 1, 0, 0, 0}, Case{2, 2, 0, 35, 35}, Case{0, 0, 1, 0, 35}}) {
    BloodPressure reading = storeReading(kNow - 600);
    reading.setCountIrregularHB(c.countIrregularHB);
    reading.setPositioningIndicator(c.positioningIndicator);
    reading.setPositionDetection(c.positionDetection);
    select(reading);
    EXPECT_EQ(view_->ihbWidthConstraint->constant(), c.heartbeatWidth) << c.countIrregularHB;
    EXPECT_EQ(view_->ihbView->isHidden(), c.heartbeatWidth == 0);
    EXPECT_EQ(view_->heartZoneViewWidthConstraint->constant(), c.heartZoneWidth)
        << c.positioningIndicator << "/" << c.positionDetection;
  }
  // Three refreshes leave one recogniser on each icon.
  BloodPressure flagged = storeReading(kNow - 600);
  // Both flags are set so that both icons are visible and set up for tapping on each refresh.
  flagged.setIrregularFlag(1);
  flagged.setMovementFlag(1);
  for (int i = 0; i < 3; ++i)
    select(flagged);
  EXPECT_EQ(view_->ihbView->gestureRecognizers().size(), 1u);
  EXPECT_EQ(view_->movementErrorView->gestureRecognizers().size(), 1u);

  // A tap opens the information pop-up once.
  auto tapped = app().tap(view_->ihbView);
  // The assertion stops the test here, since a tap that did not land leaves no pop-up to look at.
  ASSERT_TRUE(tapped) << tapped.error().description();
  app().settle();
  auto alert = std::dynamic_pointer_cast<vantaline::CustomInfoAlertView>(
      platform::ui::MessagePresenter::shared().current());
  // The cast gives null when nothing is shown or when another kind of message is current; both end
  // the test here.
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->titleTextLabel->text(), localized("bp_irregular_heartbeat"));
  EXPECT_EQ(alert->messageLabel->text(), localized("bp_irregular_heartbeat_message"));
  // One tap must present one message, so none may be queued behind the one on screen.
  EXPECT_EQ(platform::ui::MessagePresenter::shared().waiting(), 0u);
  EXPECT_EQ(eventNames().back(), "DASHBOARD_BP_HEART_ACTION");
}

TEST_F(BPDashboardReadingsViewTest, TheDateLineDropsTheFractionOfTheSecond) {
  // 59.999 s into a minute stays in that minute.
  BloodPressure late = storeReading(1'700'000'039.999);
  // 1,700,000,039 is 59 s into its minute, since 1,699,999,980 is a multiple of 60, and
  // 1,700,000,040 starts the next. Rounding 39.999 up would therefore move the line on by a
  // minute, while dropping the fraction keeps it equal to that of the whole second.
  BloodPressure whole = storeReading(1'700'000'039);
  BloodPressure next = storeReading(1'700'000'040);
  // All three readings are stored before the first line is read, so the late and the whole second
  // are compared against the same set of stored readings.
  select(late);
  const std::string shown = view_->readingDateTimeLabel->text();
  select(whole);
  EXPECT_EQ(view_->readingDateTimeLabel->text(), shown);
  select(next);
  EXPECT_NE(view_->readingDateTimeLabel->text(), shown);
  // 1,700,000,000,999 ms reads as the second 1,700,000,000.
  BloodPressure fraction = storeReading(1'700'000'000.999);
  BloodPressure second = storeReading(1'700'000'000);
  select(fraction);
  const std::string fractionLine = view_->readingDateTimeLabel->text();
  select(second);
  EXPECT_EQ(view_->readingDateTimeLabel->text(), fractionLine);
}

TEST_F(BPDashboardReadingsViewTest, TheTagRowShowsOnlyForToday) {
  view_->updateTagYourDay();
  EXPECT_FALSE(view_->tagYourDayView->isHidden());
  // The row's button is 33 high today; on another day its height goes to 0 together with the row
  // being hidden, so that it takes no space.
  EXPECT_EQ(view_->tellUsYourDayButtonHeightConstraint->constant(), 33);
  model_->showPreviousDay();
  // Moving the model to another day is followed by an explicit refresh, as select does after
  // changing the selection.
  view_->updateTagYourDay();
  EXPECT_TRUE(view_->tagYourDayView->isHidden());
  EXPECT_EQ(view_->tellUsYourDayButtonHeightConstraint->constant(), 0);
}

TEST_F(BPDashboardReadingsViewTest, ATabletInPortraitWidensTheSides) {
  auto& screen = platform::ui::Screen::main();
  // The screen is shared with the other tests, so the phone profile is kept and applied again at
  // the end.
  const auto phone = screen.profile();
  screen.apply(*platform::ui::DeviceProfile::named("tablet"));
  // Neither a new profile nor a new orientation is followed here by a rebuild of the view, so the
  // spacing is recomputed by hand after each.
  view_->updateSpacing();
  for (const auto& spacing : view_->spaceConstraints)
    EXPECT_DOUBLE_EQ(spacing->constant(), 126.72);
  screen.setOrientation(platform::ui::InterfaceOrientation::landscapeLeft);
  view_->updateSpacing();
  for (const auto& spacing : view_->spaceConstraints)
    EXPECT_EQ(spacing->constant(), 16);
  select(std::nullopt);
  // With no selection the phone height would be 86; the larger height here comes from the screen
  // alone.
  EXPECT_EQ(view_->readingViewHeightConstraint->constant(), 100) << "a tablet in landscape";
  screen.apply(phone);
}

TEST_F(BPDashboardReadingsViewTest, TheButtonsGoToTheDashboard) {
  selectStored(kNow - 600, [](BloodPressure& r) { r.setNotes("walk"); });
  for (const auto& button : {view_->addReadingButton, view_->understandYourReadingButton,
                             view_->tellUsAboutYourDayButton}) {
    // EXPECT rather than ASSERT lets the remaining buttons be tried after a failed tap. The error
    // is read just on failure, because gtest evaluates the streamed message only then.
    auto tapped = app().tap(button);
    EXPECT_TRUE(tapped) << tapped.error().description();
  }
  // The video button is hidden in this region and cannot be tapped, so its action is called
  // directly, as is that of the notes icon.
  view_->videoAction();
  view_->notesAction();
  // The list follows the order of the loop and then of the two direct calls, so a swapped pair of
  // targets would show up.
  EXPECT_EQ(dashboard_->calls,
            (std::vector<std::string>{"add", "understand", "tag", "videos", "notes walk"}));
  // The first event belongs to the first tap, the one on the add button.
  EXPECT_EQ(eventNames().front(), "DASHBOARD_ADD_READINGS_ACTION");
}

}  // namespace
}  // namespace apptest::bpreadingsview
