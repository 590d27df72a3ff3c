#include "shell/ForceUpdatePopUp.h"

#include "platform/ui/Button.h"

namespace vantaline {

void ForceUpdatePopUp::setupView() {
  CustomAlertView::setupView();
  closeButton->setHidden(true);
  // Nothing takes it down, a tap on the dimmed background under VoiceOver included.
  popupConfig.dimTapHides = false;
  // The inherited action hides the pop-up before it reports; this one only reports.
  positiveButton->removeTarget("positiveButtonAction:");
  std::weak_ptr<ForceUpdatePopUp> weakSelf =
      std::static_pointer_cast<ForceUpdatePopUp>(shared_from_this());
  positiveButton->addTarget(
      platform::ui::ControlEvent::touchUpInside,
      [weakSelf](platform::ui::Control&) {
        if (auto self = weakSelf.lock())
          self->positiveButtonAction();
      },
      "positiveButtonAction:");
}

void ForceUpdatePopUp::positiveButtonAction() {
  auto self = shared_from_this();
  if (delegate)
    delegate->positiveButtonActionInView(*this);
}

}  // namespace vantaline
