// DuskletUsageInstructionsViewController: how to take a night-time measurement: five numbered
// steps and an information text. After pairing, the screen that closed the pairing pushes it
// without a back button and the user leaves with Done, which tells that screen (held weakly);
// from the user manual it has the standard back button and no Done (nor room for it). On a
// tablet the content stands in a column of two thirds of the screen, elsewhere 25 points in.
// Built in code as its nib would make it; main thread only.
#pragma once

#include <memory>
#include <vector>

#include "platform/ui/TableView.h"
#include "screen/BaseViewController.h"
#include "vitals/oxygen/DuskletUsageInstructionsViewModel.h"

namespace vantaline {

// What the instructions tell the screen that showed them.
class DuskletUsageInstructionsViewControllerDelegate {
 public:
  virtual ~DuskletUsageInstructionsViewControllerDelegate() = default;
  virtual void doneButtonClicked() = 0;
};

class DuskletUsageInstructionsViewController : public BaseViewController,
                                               public platform::ui::TableViewDataSource,
                                               public platform::ui::TableViewDelegate {
 public:
  std::shared_ptr<platform::ui::TableView> instructionsTableView;
  std::vector<std::shared_ptr<platform::ui::LayoutConstraint>> spaceConstraints;
  std::shared_ptr<platform::ui::Label> titleLabel;
  std::shared_ptr<platform::ui::Label> deviceInstructionLabel;
  std::shared_ptr<platform::ui::Button> doneButton;
  double doneButtonHeight = 50;
  double sideMargin = 25;
  std::weak_ptr<DuskletUsageInstructionsViewControllerDelegate> delegate;
  DuskletUsageInstructionsViewModel viewModel;

  void viewDidLoad() override;
  void viewDidLayoutSubviews() override;
  void setUpView();
  void doneButtonClicked();

  int numberOfRowsInSection(platform::ui::TableView&, int section) override;
  std::shared_ptr<platform::ui::TableViewCell> cellForRowAt(
      platform::ui::TableView& table,
      platform::ui::IndexPath indexPath) override;
  // Each step's row fits its text with the same room above and below, so the steps stand evenly
  // apart however many lines each one takes.
  double heightForRowAt(platform::ui::TableView& table, platform::ui::IndexPath indexPath) override;
};

}  // namespace vantaline
