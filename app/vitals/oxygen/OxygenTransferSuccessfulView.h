// OxygenTransferSuccessfulView: the pop-up the blood-oxygen card shows after a pulse-oximeter
// transfer: a title, a message, a "don't show again" check box, Done and a close button. Done
// with the box ticked stores true under "showTransferSuccessPopUpOnOxygenDashboard", which keeps
// the pop-up from showing again; the close button stores nothing. Built in code; main thread.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/ui/MessagePresenter.h"
#include "ui/PlatformUiForward.h"

namespace vantaline {

class OxygenTransferSuccessfulView : public platform::ui::MessageView {
 public:
  static constexpr const char* dontShowAgainKey = "showTransferSuccessPopUpOnOxygenDashboard";

  static std::shared_ptr<OxygenTransferSuccessfulView> create();
  OxygenTransferSuccessfulView();

  std::shared_ptr<platform::ui::Label> tileLabel;
  std::shared_ptr<platform::ui::Label> messageLabel;
  std::shared_ptr<platform::ui::Label> dontShowMessageLabel;
  std::shared_ptr<platform::ui::Button> cancelButton;
  std::shared_ptr<platform::ui::Button> doneButton;
  std::shared_ptr<platform::ui::Button> checkBoxButton;
  std::optional<std::vector<std::shared_ptr<platform::ui::LayoutConstraint>>> spaceConstraints;
  platform::ui::MessageConfig popupConfig;

  void closeButtonAction();
  void checkBoxButtonAction();
  void doneButtonAction();
  void layoutSubviews() override;
  // The screen's width less the side margins, 300 points high.
  platform::ui::Size sizeThatFits(platform::ui::Size size) const override;

 private:
  void build();
};

}  // namespace vantaline
