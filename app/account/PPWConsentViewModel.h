// PPWConsentViewModel: the view model of the pulse-wave consent screen of the pairing flow:
// whether the consent is given, and the consent text above the screen's check box.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "account/TermsViewModel.h"

namespace vantaline {

// What the consent screen offers the view model: its text handler.
class PPWConsentTextReceiver {
 public:
  virtual ~PPWConsentTextReceiver() = default;
  virtual void showConsentText(const std::string& text) = 0;
};

class PPWConsentViewModel {
 public:
  PPWConsentViewModel();

  std::shared_ptr<TermsViewModel> termsViewModel;

  // From the consent service where it handles the pulse-wave consent (region requires it, uses
  // the service, and the server switch is on); else whether any stored monitor of the user
  // belongs to the pulse-wave series.
  static bool isPPWConsentAccepted();
  // The text reaches the screen on the main queue.
  void loadConsentText(std::weak_ptr<PPWConsentTextReceiver> screen);
  // The title of the first pulse-wave option, else "i_read_the_before_use_directions"; at once.
  static void consentText(const TermsViewModel::TermsInfoList& options,
                          const std::function<void(const std::string&)>& completion);
};

}  // namespace vantaline
