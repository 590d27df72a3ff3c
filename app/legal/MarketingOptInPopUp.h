// MarketingOptInPopUp: the pop-up of the marketing opt-in question, a CustomAlertView whose two
// answers are stacked at equal size (the destructive answer last, drawn white with dark text) and
// which has no close button. Callers configure and show it like a CustomAlertView.
#pragma once

#include "ui/CustomAlertView.h"

namespace vantaline {

class MarketingOptInPopUp : public CustomAlertView {
 public:
  void setupView() override;
  // The buttons stand one above the other.
  bool buttonsStackedVertically() const { return buttonsStackedVertically_; }
};

}  // namespace vantaline
