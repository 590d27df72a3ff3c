// BPDashboardTopView: the top row of the latest-reading tile: the date and time of the latest
// reading (of its last measurement for an averaged Quorel reading) and a row of small indicator
// icons: irregular heartbeat, positioning, body movement, AFib and cuff (each opens its
// explanatory pop-up when tapped), manual entry, and the badge of a reading taken over from the
// older app (for the selected reading, in the regions that had that app). A pulse-wave ("ppw")
// AFib reading shows its AFib icon alone, without the irregular-heartbeat and movement icons.
// Every icon has exactly one tap recogniser however often the row reloads. Without a reading it
// shows the no-readings view instead of the time. The owner sets viewModel and calls reloadView().
// Built in code; main thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/ui/View.h"
#include "ui/PlatformUiForward.h"
#include "vitals/bloodpressure/BloodPressure.h"

namespace vantaline {

class BloodPressureDashboardViewModel;
class SelectionViewDelegate;

// Shows the indicator view with a width of 35 points, touchable, with one tap recogniser running
// `action` on the owner (made at the first showing, reused after); or hides it with width 0.
void showIndicatorView(bool show,
                       platform::ui::View& view,
                       platform::ui::LayoutConstraint& widthConstraint,
                       const std::shared_ptr<platform::ui::View>& owner,
                       std::function<void(platform::ui::View&)> action);

class BPDashboardTopView : public platform::ui::View {
 public:
  static constexpr double indicatorWidth = 35;
  static constexpr double manualReadingIconWidth = 50;
  static constexpr const char* screenName = "BP_DASHBOARD_LATEST_READING_SCREEN";

  static std::shared_ptr<BPDashboardTopView> create(
      platform::ui::Rect frame = platform::ui::Rect(0, 0, 375, 44));
  explicit BPDashboardTopView(platform::ui::Rect frame);

  std::shared_ptr<platform::ui::View> ihbView;
  std::shared_ptr<platform::ui::View> movementErrorView;
  std::shared_ptr<platform::ui::View> heartZoneErrorView;
  std::shared_ptr<platform::ui::View> manualReadingView;
  std::shared_ptr<platform::ui::Label> lastReadingTime;
  std::shared_ptr<platform::ui::View> manualReadingLabel;
  std::shared_ptr<platform::ui::View> readingAppTypeView;
  std::shared_ptr<platform::ui::Label> manualReadingLabelText;
  std::shared_ptr<platform::ui::View> afibView;
  std::shared_ptr<platform::ui::View> cuffView;
  std::shared_ptr<platform::ui::LayoutConstraint> ihbViewWidth;
  std::shared_ptr<platform::ui::LayoutConstraint> heartZoneErrorWidth;
  std::shared_ptr<platform::ui::LayoutConstraint> movementErrorWidth;
  std::shared_ptr<platform::ui::LayoutConstraint> manualReadingWidth;
  std::shared_ptr<platform::ui::LayoutConstraint> readingAppTypeWidth;
  std::shared_ptr<platform::ui::LayoutConstraint> afibViewWidth;
  std::shared_ptr<platform::ui::LayoutConstraint> cuffViewWidth;
  std::shared_ptr<platform::ui::View> noReadingsView;
  // Where the latest-reading view lays its tutorial overlays.
  std::shared_ptr<platform::ui::View> ihbOverlayView;
  std::shared_ptr<platform::ui::View> movementOverlayView;
  std::shared_ptr<platform::ui::View> heartZoneErrorOverlayView;
  std::shared_ptr<platform::ui::View> afibOverlayView;
  std::shared_ptr<platform::ui::View> cuffOverlayView;
  // Kept for the owner, never called; held weakly, as the owner holds this view.
  std::weak_ptr<SelectionViewDelegate> delegate;
  std::shared_ptr<BloodPressureDashboardViewModel> viewModel;

  // Fills the row from the view model's latest reading (the badge from its selected reading).
  void reloadView();
  // Both hide the five indicators and the manual-entry label, then show the time (reading) or
  // the no-readings view.
  void showReadingState();
  void showNoReadingsState();
  // The badge of the selected reading: shown for an older-app reading in its regions.
  void updateReadingAppTypeView();
  // "<date>, <time>" of the reading in its own time zone and the app language.
  void updateLastReadingTime(const BloodPressure& reading);

  void showIrregularHeartBeatAlert();
  void showMovementErrorAlert();
  void showHeartZoneErrorAlert();
  void showAfibDetectionAlert();
  void showCuffWrapAlert();

  void layoutSubviews() override;

  // A reading of the older app ("TD") while the selected country lies in "EU", "ME", "AF" or
  // "AS".
  static bool showsTDAppBadge(const std::optional<std::string>& app);

 private:
  void resetIndicators(bool hideTime, bool hideNoReadings);
  void setUp();
};

}  // namespace vantaline
