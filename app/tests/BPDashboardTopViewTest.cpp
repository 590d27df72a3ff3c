// The top row of the dashboard's latest-reading tile in the started app, over the app's database:
// which indicator icons a reading shows, one tap recogniser per icon however often the row
// reloads, the pop-ups, the older-app badge per region and the time of an averaged reading.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/MessagePresenter.h"
#include "tests/BloodPressureDashboardTestSupport.h"
#include "ui/CustomInfoAlertView.h"
#include "ui/Localization.h"
#include "vitals/bloodpressure/BloodPressureWithQuorel.h"
#include "vitals/bloodpressure/dashboard/BPDashboardTopView.h"
#include "vitals/bloodpressure/dashboard/BloodPressureDashboardViewModel.h"

namespace apptest::bptopview {
namespace {

using vantaline::BloodPressure;
using vantaline::BPDashboardTopView;
using vantaline::localized;

// Checks which indicators the top row shows for a reading, and what their taps open. A test
// launches the app for a region, stores a reading and has the fixture build the row over a new
// view model; most tests then change a copy of the reading in the model and reload. The visible
// icons are read back as one string of names and widths, which can be compared whole. The row
// itself is kept for the length of a test, so anything that piles up over repeated reloads would
// be seen.
class BPDashboardTopViewTest : public BPDashboardAppTest {
 protected:
  void TearDown() override {
    view_.reset();
    BPDashboardAppTest::TearDown();
  }
  // The row over a fresh view model of the app's readings, as the latest-reading view reloads it.
  void show() {
    // The row is built on first use and then reused, because the test of the recognisers needs
    // many reloads of the same view. It has to come after launch, which each test calls with its
    // own region.
    if (!view_) {
      view_ = BPDashboardTopView::create(platform::ui::Rect(0, 20, 375, 44));
      host_->view()->addSubview(view_);
    }
    // A new model takes up the readings as they are stored now, so a test must store them before
    // it calls this.
    view_->viewModel = std::make_shared<vantaline::BloodPressureDashboardViewModel>();
    view_->reloadView();
    app().settle();
  }
  // The same row with the latest reading changed as `change` says.
  void showLatest(const std::function<void(BloodPressure&)>& change) {
    // Starting from show() throws away the change of the previous call: the new model holds the
    // stored reading again, so the cases do not add up.
    show();
    // A failed ASSERT in a helper leaves just the helper, not the test that called it.
    ASSERT_TRUE(view_->viewModel->latestReading);
    // The change is made to a detached copy and stays in the view model; nothing here writes it to
    // the database.
    BloodPressure reading(view_->viewModel->latestReading->detachedCopy());
    change(reading);
    view_->viewModel->latestReading = reading;
    // The first reload in show() drew the stored reading, so a second one is needed to bring the
    // changed one into the row.
    view_->reloadView();
    app().settle();
  }
  // The icons shown, in their order, each with its width.
  std::string shown() const {
    // The result looks like "ihb/35 move/35 afib/35", and is empty when no icon shows. The order
    // is that of the table below, not that of the flags set.
    std::string out;
    const std::pair<const char*, std::pair<std::shared_ptr<platform::ui::View>,
                                           std::shared_ptr<platform::ui::LayoutConstraint>>>
        icons[] = {{"ihb", {view_->ihbView, view_->ihbViewWidth}},
                   {"zone", {view_->heartZoneErrorView, view_->heartZoneErrorWidth}},
                   {"move", {view_->movementErrorView, view_->movementErrorWidth}},
                   {"afib", {view_->afibView, view_->afibViewWidth}},
                   {"cuff", {view_->cuffView, view_->cuffViewWidth}},
                   {"manual", {view_->manualReadingView, view_->manualReadingWidth}},
                   {"TD", {view_->readingAppTypeView, view_->readingAppTypeWidth}}};
    for (const auto& [name, icon] : icons) {
      const auto& [view, width] = icon;
      if (view->isHidden()) {
        // A hidden icon must have given up its width too, so each comparison of the string also
        // checks that hidden icons leave no gap.
        EXPECT_EQ(width->constant(), 0) << name;
        continue;
      }
      // The cast drops a fraction of the width, so the string has whole numbers.
      out += (out.empty() ? "" : " ") + std::string(name) + "/" +
             std::to_string(static_cast<int>(width->constant()));
    }
    return out;
  }
  static std::shared_ptr<vantaline::CustomInfoAlertView> popUp() {
    // Null comes back when no message is current or when it is of another kind, so callers assert
    // before they use it.
    return std::dynamic_pointer_cast<vantaline::CustomInfoAlertView>(
        platform::ui::MessagePresenter::shared().current());
  }

  std::shared_ptr<BPDashboardTopView> view_;
};

TEST_F(BPDashboardTopViewTest, EachReadingShowsTheIconsOfItsConditions) {
  launch("US");
  // One stored reading serves all the cases below, each of which alters its own copy.
  storeReading(kNow - 600);
  struct Case {
    const char* name;
    std::function<void(BloodPressure&)> change;
    const char* icons;
  };
  // The same three flags are used for two device series. For "ppw" the irregular-beat and movement
  // icons give way to the AFib icon; for "bpm" all three show.
  const auto ppwAFib = [](BloodPressure& r) {
    r.setDeviceSeries("ppw");
    r.setAtrialFibrillationDetection(1);
    r.setIrregularFlag(1);
    r.setMovementFlag(1);
  };
  const Case cases[] = {
      {"nothing to report (the cuff fitted)", [](BloodPressure&) {}, ""},
      {"ppw AFib with irregular beats and movement", ppwAFib, "afib/35"},
      {"the same from another series",
       [&](BloodPressure& r) {
         // The shared setup writes the series "ppw", so the other series has to be set after it.
         ppwAFib(r);
         r.setDeviceSeries("bpm");
       },
       "ihb/35 move/35 afib/35"},
      {"one irregular beat counted", [](BloodPressure& r) { r.setCountIrregularHB(1); }, ""},
      {"two irregular beats counted", [](BloodPressure& r) { r.setCountIrregularHeartBeat(2); },
       "ihb/35"},
      {"positioning indicator 1", [](BloodPressure& r) { r.setPositioningIndicator(1); }, ""},
      {"positioning indicator 2",
       [](BloodPressure& r) {
         r.setPositioningIndicator(2);
         // Detection is set to 0 so that the indicator alone accounts for the icon; the next case
         // does it the other way round.
         r.setPositionDetection(0);
       },
       "zone/35"},
      {"position detected", [](BloodPressure& r) { r.setPositionDetection(1); }, "zone/35"},
      {"cuff neither detected nor flagged",
       [](BloodPressure& r) {
         // The cuff icon needs both values at 0. The two cases that follow clear one each and
         // expect no icon.
         r.setCuffWrapDetection(0);
         r.setCuffFlag(0);
       },
       "cuff/35"},
      {"cuff flagged only", [](BloodPressure& r) { r.setCuffWrapDetection(0); }, ""},
      {"cuff detected only", [](BloodPressure& r) { r.setCuffFlag(0); }, ""},
      {"manual entry", [](BloodPressure& r) { r.setIsManual(true); }, "manual/50"},
  };
  for (const Case& c : cases) {
    // The trace puts the case's name into any failure below, including those raised inside
    // shown().
    SCOPED_TRACE(c.name);
    showLatest(c.change);
    EXPECT_EQ(shown(), c.icons);
    EXPECT_FALSE(view_->lastReadingTime->isHidden());
    EXPECT_TRUE(view_->noReadingsView->isHidden());
  }
  // The last case of the table is the manual entry, so the row still holds its label here.
  EXPECT_EQ(view_->manualReadingLabelText->text(), localized("def_manual"));
  // A reading entered by hand carries no monitor's flags: the row with several icons is that of a
  // monitor's reading, without the manual label.
  showLatest([](BloodPressure& r) {
    r.setDeviceSeries("bpm");
    r.setIrregularFlag(1);
    r.setPositionDetection(1);
    r.setAtrialFibrillationDetection(1);
  });
  EXPECT_EQ(shown(), "ihb/35 zone/35 afib/35");
  EXPECT_TRUE(view_->manualReadingView->isHidden());
  draw("TopView-Indicators");
}

TEST_F(BPDashboardTopViewTest, AnIconKeepsOneTapRecogniserAndOpensItsPopUp) {
  launch("US");
  storeReading(kNow - 600);
  const auto flagged = [](BloodPressure& r) {
    r.setIrregularFlag(1);
    r.setMovementFlag(1);
  };
  // Each round shows the icons and hides them again, and the call after the loop shows them once
  // more. With two reloads in each showLatest that makes 14 reloads of one row, after which each
  // icon must still have a single recogniser.
  for (int i = 0; i < 3; ++i) {
    showLatest(flagged);
    showLatest([](BloodPressure&) {});
  }
  showLatest(flagged);
  EXPECT_EQ(view_->ihbView->gestureRecognizers().size(), 1u);
  EXPECT_EQ(view_->movementErrorView->gestureRecognizers().size(), 1u);

  auto tapped = app().tap(view_->ihbView);
  ASSERT_TRUE(tapped) << tapped.error().description();
  auto alert = popUp();
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->titleTextLabel->text(), localized("bp_irregular_heartbeat"));
  EXPECT_EQ(alert->messageLabel->text(), localized("bp_irregular_heartbeat_message"));
  // A second recogniser could present the message twice; the copy would be waiting behind the
  // first.
  EXPECT_EQ(platform::ui::MessagePresenter::shared().waiting(), 0u);
  EXPECT_EQ(eventNames().back(), "DASHBOARD_BP_HEART_ACTION");
}

TEST_F(BPDashboardTopViewTest, ThePulseWaveAFibPopUpTellsWhatWasDetected) {
  launch("US");
  storeReading(kNow - 600);
  showLatest([](BloodPressure& r) {
    r.setDeviceSeries("ppw");
    r.setAtrialFibrillationDetection(1);
  });
  auto tapped = app().tap(view_->afibView);
  ASSERT_TRUE(tapped) << tapped.error().description();
  auto alert = popUp();
  ASSERT_TRUE(alert);
  // The "ppw" series has a title of its own, and its message is two texts joined by a blank.
  EXPECT_EQ(alert->titleTextLabel->text(), localized("bp_afib_Indicator_ppw"));
  EXPECT_EQ(alert->messageLabel->text(),
            localized("bp_dashboard_afib_detected_dialog_message") + " " +
                localized("bp_dashboard_afib_detected_dialog_second_message"));
}

// The older app was used in Europe: its readings carry the badge there, not in North America.
TEST_F(BPDashboardTopViewTest, TheOlderAppBadgeIsShownOnlyInItsRegions) {
  launch("GB");
  storeReading(kNow - 600);
  show();
  // The match must be on the whole name: "TDM" begins with "TD" and still gets no badge. Inside
  // the loop the name app hides the fixture's app(), so the application cannot be reached there.
  for (const auto& [app, badge] : {std::pair{"TD", true}, std::pair{"TDM", false}}) {
    SCOPED_TRACE(app);
    // The badge follows the selected reading, whereas the other icons are tested through the
    // latest one, so the change goes into selectedReading.
    BloodPressure selected(view_->viewModel->selectedReading->detachedCopy());
    selected.setApp(std::string(app));
    view_->viewModel->selectedReading = selected;
    // Only the badge is refreshed; a full reload is not needed for it.
    view_->updateReadingAppTypeView();
    EXPECT_EQ(!view_->readingAppTypeView->isHidden(), badge);
    EXPECT_EQ(view_->readingAppTypeWidth->constant(), badge ? 35 : 0);
  }
  EXPECT_TRUE(BPDashboardTopView::showsTDAppBadge(std::string("TD")));
}

TEST_F(BPDashboardTopViewTest, NorthAmericaShowsNoOlderAppBadge) {
  launch("US");
  // The same name gives true after a launch for GB, so the answer depends on the region. No row is
  // built here, and the reset in TearDown then works on a null pointer.
  EXPECT_FALSE(BPDashboardTopView::showsTDAppBadge(std::string("TD")));
}

TEST_F(BPDashboardTopViewTest, AnAveragedReadingShowsTheTimeOfItsLastMeasurement) {
  launch("US");
  // 09:40 in Berlin; its last measurement two minutes later.
  BloodPressure reading = storeReading(kNow - 1200);
  std::vector<vantaline::BloodPressureWithQuorel> measurements;
  for (int i = 0; i < 2; ++i) {
    vantaline::BloodPressureWithQuorel measurement;
    measurement.setConsecutiveMeasurement(i + 1);
    // Start dates are in milliseconds: the first measurement keeps the reading's 09:40 and the
    // second comes 120,000 ms later, at 09:42.
    measurement.setStartDate(reading.startDate() + i * 120'000);
    measurements.push_back(measurement);
  }
  reading.setQuorel(measurements);
  // The measurements must be in the stored record before show(), because the new view model takes
  // its reading from the database.
  BloodPressure stored(reading.detachedCopy());
  storeRecord(stored);
  show();
  const std::string text = view_->lastReadingTime->text();
  // 9:42 can come from the second measurement only; the reading's own start would give 9:40.
  EXPECT_NE(text.find("9:42"), std::string::npos) << text;
  EXPECT_NE(text.find(", "), std::string::npos) << text;
}

TEST_F(BPDashboardTopViewTest, WithoutAReadingOnlyTheNoReadingsViewShows) {
  launch("US");
  show();
  EXPECT_TRUE(view_->lastReadingTime->isHidden());
  // The reload already hides the time when there is no reading; this call adds the view that says
  // so.
  view_->showNoReadingsState();
  EXPECT_FALSE(view_->noReadingsView->isHidden());
  EXPECT_TRUE(view_->lastReadingTime->isHidden());
  // An empty string also means that each of the seven widths was found to be 0.
  EXPECT_EQ(shown(), "");
  // Nothing has been stored in between: the two state methods swap the visible views whether or
  // not a reading exists.
  view_->showReadingState();
  EXPECT_TRUE(view_->noReadingsView->isHidden());
  EXPECT_FALSE(view_->lastReadingTime->isHidden());
}

}  // namespace
}  // namespace apptest::bptopview
