// SnapshotView: the daily overview panel of the dashboard for regions whose overview layout is
// EXTENDED: a title with today's date and time, and a table with one section per offered vital
// (and the medication list) in the order the view model builds, each a SnapshotSectionTitleCell
// showing today's figures or a one-line message. Every figure is computed for the moment of the
// reload: no other day can be chosen. Reloads come at once (reloadView) or debounced
// (refreshOverviewDebouncer: requests closer than 300 ms collapse into one reload 300 ms after
// the last, on the main queue); a change of medications reloads the medication section only. A
// tap on a section opens the vital's tile, the medication tab's today page, or, for a switched-off
// vital, the settings through the dashboard's disabled-vital panel; each tap is recorded for
// analytics. The view also shows the overview's two tutorial steps (the date title and the
// dashboard's sync button) over the key window. Content from the nib "SnapshotView". Main thread.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "dashboard/overview/SnapshotSectionTitleCell.h"
#include "dashboard/overview/SnapshotViewModel.h"
#include "data/UserGoals.h"
#include "ecg/EKGViewModel.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/TableView.h"
#include "platform/ui/View.h"
#include "settings/TutorialOverlayManager.h"
#include "settings/TutorialOverlayView.h"
#include "vitals/activity/DashboardActivityViewModel.h"
#include "vitals/weight/DashboardMuscleFatView.h"

namespace vantaline {

class DisabledView;
class SleepDetailsViewModel;

// The screen that hosts the snapshot (the dashboard): it owns the panel of a switched-off vital.
class SnapshotDelegate {
 public:
  virtual ~SnapshotDelegate() = default;
  virtual std::shared_ptr<DisabledView> disabledView() = 0;
};

class SnapshotView : public platform::ui::View,
                     public platform::ui::TableViewDataSource,
                     public platform::ui::TableViewDelegate,
                     public SnapshotSectionDelegate,
                     public TutorialOverlayDelegate {
 public:
  static constexpr double debounceInterval = 0.3;
  static constexpr double footerHeight = 12;
  // The day's weights and default windows split at 11:59:59 on the clock; this many seconds
  // after the day's start is the split when the calendar cannot set that time.
  static constexpr double middaySplit = 43199;

  // Declares the outlets; create() also runs the set-up.
  SnapshotView();
  static std::shared_ptr<SnapshotView> create(platform::ui::Rect frame);
  // Loads the nib, registers the section cell and makes the debouncer; loads no data.
  void setUp();

  std::shared_ptr<platform::ui::TableView> tableViewSnapshot;
  std::vector<std::shared_ptr<platform::ui::LayoutConstraint>> spaceConstraints;
  std::shared_ptr<platform::ui::Label> dateTitleLabel;
  std::weak_ptr<SnapshotDelegate> delegate;
  std::function<void()> refreshOverviewDebouncer;
  std::optional<TutorialOverlayDetailItem> currentTutorialOverlayItem;
  std::shared_ptr<TutorialOverlayView> tutorialOverlayView;
  TutorialFetchType tutorialFetchType = TutorialFetchType::data;
  SnapshotViewModel viewModel;
  DashboardMuscleFatViewModel muscleFatViewModel;
  EKGViewModel ekgViewModel;
  std::shared_ptr<SleepDetailsViewModel> sleepDetailsViewModel;
  DashboardActivityViewModel dashboardActivityViewModel;
  // The goals the activity section measures today's steps against.
  std::optional<UserGoals> activityUserGoals;
  // The height term of the message measured last; one value for every section.
  double lineCount = 0;

  // Reloads every figure for now; the table reloads once today's medications are loaded.
  void reloadView();
  // Reloads the medication section only, behind the top base screen's loading indicator; nothing
  // without a medication section.
  void reloadViewMedication();
  void layoutSubviews() override;

  // The section key of a section ("" for an item without a text key).
  std::string sectionKey(int section) const;
  // The height of a section's row (see the heights table in the .cpp).
  double sectionHeight(int section);

  // Tutorial: shows a step over the key window; dismiss, skip and next.
  void showTutorialOverlay(const TutorialOverlayDetailItem& item);
  void didDismissOverlay() override;
  void didDismissOverlayOnSkipTutorialButton() override;
  void getNextTutorialOverlay(bool isDismissed);
  // Installs the view model's tutorial listener (shows what it publishes).
  void bindTutorialObserver();

  // The dashboard's disabled-vital panel opens the settings.
  void openVitalSettings() override;

  // Table data source and delegate.
  int numberOfSections(platform::ui::TableView&) override;
  int numberOfRowsInSection(platform::ui::TableView&, int) override { return 1; }
  std::shared_ptr<platform::ui::TableViewCell> cellForRowAt(
      platform::ui::TableView& tableView,
      platform::ui::IndexPath indexPath) override;
  double heightForRowAt(platform::ui::TableView&, platform::ui::IndexPath indexPath) override;
  double heightForFooterInSection(platform::ui::TableView&, int) override { return footerHeight; }
  std::shared_ptr<platform::ui::View> viewForFooterInSection(platform::ui::TableView&,
                                                             int) override;
  void didSelectRowAt(platform::ui::TableView&, platform::ui::IndexPath indexPath) override;

 private:
  void loadBloodPressureAverages(platform::Date now, platform::Date split);
  void loadWeights(platform::Date split);
  // Configures the cell for the section's key and returns the message to measure.
  std::optional<std::string> fill(SnapshotSectionTitleCell& cell, const std::string& key);
  void measureMessage(const std::string& text);
  // The first use re-shows the step on screen; later uses do nothing.
  void reloadOverlay();
  bool overlayReloaded_ = false;
};

}  // namespace vantaline
