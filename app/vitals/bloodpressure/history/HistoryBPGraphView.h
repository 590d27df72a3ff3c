// HistoryBPGraphView: the graph panel of the STANDARD blood-pressure history screen. It wraps the
// blood-pressure graph and adds under it an understand-your-reading control (the screen's callback
// opens the guideline explanation) and a switch between goal and average lines, which offers the
// other mode in its caption. Both are laid out for phone and tablet, the switch is hidden in pulse
// mode, while expanded and without readings, and both controls hide while a phone is in
// landscape or the graph's expand button reports it is selected ("bloodPressureGraphExpand" with
// the button; other objects change nothing). Built in code; main thread.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/View.h"
#include "ui/PlatformUiForward.h"

namespace vantaline {

class BloodPressureGraphView;
class DefaultLabel;
class HistoryBloodPressureViewModel;

class HistoryBPGraphView : public platform::ui::View {
 public:
  static constexpr double kSpacing = 16;

  // The panel with its content and its expand observer.
  static std::shared_ptr<HistoryBPGraphView> create(platform::ui::Rect frame);
  explicit HistoryBPGraphView(platform::ui::Rect frame);
  ~HistoryBPGraphView() override;

  std::function<void(platform::Object* sender)> didSelectUnderstandReadingsAction;
  std::shared_ptr<BloodPressureGraphView> bloodPressureGraphView;
  std::shared_ptr<platform::ui::View> understandYourReadingView;
  std::shared_ptr<platform::ui::View> showGoalsView;
  std::vector<std::shared_ptr<platform::ui::LayoutConstraint>> spaceConstraints;
  std::shared_ptr<DefaultLabel> understandYourReadingLabel;
  std::shared_ptr<platform::ui::Label> showGoalsLabel;
  std::shared_ptr<platform::ui::LayoutConstraint> showGoalsViewWidthConstraint;
  std::shared_ptr<platform::ui::LayoutConstraint> understandYourReadingViewLeadingConstraint;
  std::shared_ptr<platform::ui::LayoutConstraint> showGoalsViewHeightConstraint;
  std::shared_ptr<HistoryBloodPressureViewModel> viewModel;
  bool isGraphExpanded = false;

  void layoutSubviews() override;
  void refreshGraph();
  void understandReadingsAction(platform::Object* sender);
  void showGoalsAction(platform::Object* sender);
  void toggleGoals();
  void expandView(const platform::Notification& notification);

 private:
  void setUp();
  // Removes the reading pop-up and redraws the graph.
  void redrawGraph();
  platform::NotificationCenter::Token expandObserver_;
};

}  // namespace vantaline
