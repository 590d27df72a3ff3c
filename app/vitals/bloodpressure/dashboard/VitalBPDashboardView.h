// VitalBPDashboardView: the blood-pressure tile of a region that offers symptoms: a segmented
// control between the latest-reading page (segment 1) and the symptoms page (segment 2), and the
// start and removal of the visible page's tutorial. It holds no state of its own: the page shown
// is whichever view is not hidden, and every reload selects its segment. Tutorials start only in
// a region with the symptom feature; an automatic one only once per page ("showForBPDashboard",
// "showForSymptomsView"). Built in code as its nib makes it; main thread.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/ui/View.h"
#include "settings/TutorialOverlayManager.h"
#include "ui/PlatformUiForward.h"

namespace vantaline {

class BPDashboardLatestReadingView;
class CustomSegmentedControl;
class SymptomsView;

class VitalBPDashboardView : public platform::ui::View {
 public:
  static constexpr const char* screenName = "BP_DASHBOARD_LATEST_READING_SCREEN";
  static constexpr double segmentHeight = 40;

  // The tile with its pages built (the set-up needs the view shared).
  static std::shared_ptr<VitalBPDashboardView> create(
      platform::ui::Rect frame = platform::ui::Rect(0, 0, 375, 700));
  explicit VitalBPDashboardView(platform::ui::Rect frame);

  std::shared_ptr<BPDashboardLatestReadingView> bpDashboardView;
  std::shared_ptr<SymptomsView> symptomsView;
  std::shared_ptr<CustomSegmentedControl> segmentedControl;
  std::optional<std::vector<std::shared_ptr<platform::ui::LayoutConstraint>>>
      segmentedControlSpaceConstraints;

  // The pages, the control's titles and fonts; the latest reading shown.
  void setUp();
  // Selects the visible page's segment, then reloads the latest-reading page and, when it shows,
  // the symptoms page (which also reloads whenever its segment is chosen).
  void reloadView(bool isUpdate);
  void segmentControlValueChanged(CustomSegmentedControl& control);
  void showTutorial(TutorialFetchType fetchType);
  // The latest-reading page's card drops its tutorial overlay.
  void removeTutorialOverlay();
  // The control's side spaces (a tablet keeps 67 % of its width, else 20), then the layout.
  void updateSegmentSpacing();
  // The symptoms the page reports as changed go up with POST; the flag is cleared.
  void uploadChangedSymptoms();
  void layoutSubviews() override;

 private:
  void showLatestReading(bool latest);
};

}  // namespace vantaline
