// CapwellVerifyAddressController: the step of the smart cap's order that lists candidate shipping
// addresses (the view model's addressList) under a confirm button. Confirming checks the network;
// no confirmation request exists, so a confirmation ends at once as not placed (the indicator
// stops, "def_something_went_wrong"). Leaving empties the candidates. Made from the storyboard
// "Medication"; views built in code. Main thread only.
//
// VerificationAddressCell: one candidate's row: its label and select button, whose tap runs
// rowSelectionClicked.
#pragma once

#include <functional>
#include <memory>

#include "platform/ui/TableView.h"
#include "screen/BaseViewController.h"

namespace platform::ui {
class Button;
class Label;
}  // namespace platform::ui

namespace vantaline {

class DayGreenNightBlueButton;
class ShippingAddressViewModel;

class VerificationAddressCell : public platform::ui::TableViewCell {
 public:
  VerificationAddressCell();
  std::shared_ptr<platform::ui::Label> addressLabel;
  std::shared_ptr<platform::ui::Button> selectAddressButton;
  std::function<void()> rowSelectionClicked;
  void selectAddressButtonAction();
  void layoutSubviews() override;
};

class CapwellVerifyAddressController : public BaseViewController,
                                       public platform::ui::TableViewDataSource {
 public:
  std::shared_ptr<platform::ui::TableView> tableView;
  std::shared_ptr<DayGreenNightBlueButton> confirmAddressButton;
  std::shared_ptr<ShippingAddressViewModel> viewModel;

  void viewDidLoad() override;
  void viewWillDisappear(bool animated) override;
  void viewDidLayoutSubviews() override;
  void confirmAddressButtonAction();

  int numberOfRowsInSection(platform::ui::TableView&, int section) override;
  std::shared_ptr<platform::ui::TableViewCell> cellForRowAt(
      platform::ui::TableView& table,
      platform::ui::IndexPath indexPath) override;
};

}  // namespace vantaline
