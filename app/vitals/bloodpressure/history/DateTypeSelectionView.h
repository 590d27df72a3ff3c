// DateTypeSelectionView: the bar above the compact blood-pressure history's graph: the period's
// text (written by the screen), previous and next (the view model steps the period), the calendar
// button of the custom period, and the segmented control that switches the graph between blood
// pressure (first segment) and pulse. The custom period shows only the calendar button, every
// other period previous and next. Side margins: 16 points, on a tablet a third of the screen's
// width halved. Built in code as its layout file would make it; made with create(). Main thread.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/ui/View.h"
#include "ui/PlatformUiForward.h"

namespace vantaline {

class CustomSegmentedControl;
class HistoryBloodPressureViewModel;

class DateTypeSelectionView : public platform::ui::View {
 public:
  static std::shared_ptr<DateTypeSelectionView> create(
      platform::ui::Rect frame = platform::ui::Rect(0, 0, 375, 90));
  explicit DateTypeSelectionView(platform::ui::Rect frame);

  std::shared_ptr<platform::ui::Label> dateLabel;
  std::shared_ptr<platform::ui::Button> customReadingsCalendarButton;
  std::shared_ptr<platform::ui::Button> previousDateButton;
  std::shared_ptr<platform::ui::Button> nextDateButton;
  std::vector<std::shared_ptr<platform::ui::LayoutConstraint>> spaceConstraints;
  std::shared_ptr<CustomSegmentedControl> graphTypeSegmentedControl;
  std::shared_ptr<HistoryBloodPressureViewModel> viewModel;
  std::function<void(platform::ui::View*)> didSelectCustomReadingsDateAction;
  std::function<void(bool)> didChangeBloodPressurePulseSegment;

  // The buttons for the view model's period kind (kept without a view model), then the segmented
  // control rebuilt on its shown segment in "Lato-Bold" 13.
  void configureButtons();
  void updateSpacing();
  void layoutSubviews() override;

  void nextAction(platform::ui::View* sender);
  void previousAction(platform::ui::View* sender);
  // Records "HISTORY_BP_CUSTOM_TAB_CALENDAR_ACTION" on "HISTORY_BP", then the callback.
  void customReadingDateAction(platform::ui::View* sender);
  // The callback with false for the first segment, true for any other.
  void didChangeBloodPressurePulse(platform::ui::View* sender);

 private:
  void build();
};

}  // namespace vantaline
