// ForceUpdatePopUp: the blocking pop-up of a forced update or a forced migration. It is a
// CustomAlertView without a close button that no tap takes down (nor does a tap on its dimmed
// background, whether VoiceOver runs or not); its one button only reports
// positiveButtonActionInView to the delegate (which opens the store link carried in `data` as
// text), so the pop-up stays until the app ends. Main thread only.
#pragma once

#include "ui/CustomAlertView.h"

namespace vantaline {

class ForceUpdatePopUp : public CustomAlertView {
 public:
  void setupView() override;
  void positiveButtonAction();
};

}  // namespace vantaline
