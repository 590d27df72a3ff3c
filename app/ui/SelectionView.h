// SelectionView: the day selector above the blood-pressure dashboard graph: the day's title
// between previous-day and next-day buttons, and a segmented control that switches the graph.
// Its content is the nib "SelectionView". The day lives in the dashboard's view model; the
// delegate (the dashboard view) reloads after a day change and switches the graph. On a tablet
// the spacing constraints become 0.165 of the main screen's width.
// Made with create() (which loads the nib); a nib without the date label, or a tablet layout
// without spacing constraints, is a programming error.
#pragma once

#include <memory>
#include <vector>

#include "platform/ui/View.h"
#include "ui/DaySelectionModel.h"
#include "ui/PlatformUiForward.h"

namespace vantaline {

class CustomSegmentedControl;

class SelectionViewDelegate {
 public:
  virtual ~SelectionViewDelegate() = default;
  virtual void reloadView(bool isUpdate) = 0;
  virtual void segmentedControlDidChange(CustomSegmentedControl& control) = 0;
};

class SelectionView : public platform::ui::View {
 public:
  // Declares the outlets and actions; create() also loads the content.
  SelectionView();
  static std::shared_ptr<SelectionView> create(platform::ui::Rect frame);

  std::shared_ptr<platform::ui::Label> dateLabel;
  std::vector<std::shared_ptr<platform::ui::LayoutConstraint>> spaceConstraints;
  std::shared_ptr<CustomSegmentedControl> segmentControl;
  std::weak_ptr<SelectionViewDelegate> delegate;
  std::shared_ptr<DaySelectionModel> viewModel;

  // Loads the nib content, shows the day and applies the spacing.
  void setUp();
  void layoutSubviews() override;
  void updateSpacing();
  void previousDateAction();
  void nextDateAction();
  void changeSegmentedControlAction(platform::Object* sender);

 private:
  void showDay();
};

}  // namespace vantaline
