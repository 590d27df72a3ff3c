// EKGVelmoDuetraDisclaimerCell: the disclaimer row of the combined monitor's introduction: the
// disclaimer text ending in the instruction manual's title, shown in bold and linked to the
// manual's address; a tap on the label hands that address to the delegate.
#pragma once

#include <memory>
#include <string>

#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"

namespace platform::ui {
class TapGestureRecognizer;
}

namespace vantaline {

class PulsorMobileViewModel;

class EKGVelmoDuetraDisclaimerCellDelegate {
 public:
  virtual ~EKGVelmoDuetraDisclaimerCellDelegate() = default;
  virtual void openInstructionManual(const std::string& address) = 0;
};

class EKGVelmoDuetraDisclaimerCell : public platform::ui::TableViewCell {
 public:
  EKGVelmoDuetraDisclaimerCell();
  std::shared_ptr<platform::ui::Label> disclamerLabel;
  std::weak_ptr<EKGVelmoDuetraDisclaimerCellDelegate> delegate;

  void awakeFromNib() override;
  void configure(const PulsorMobileViewModel& viewModel);
  // The label's tap: the linked address to the delegate, when the text holds the manual's title.
  void userManualTapped();
  // The recogniser's tap: the same, only when it lies on the manual's title in the label.
  void userManualTapped(const platform::ui::TapGestureRecognizer& tap);

 private:
  std::string link_;
  bool tapAdded_ = false;
};

}  // namespace vantaline
