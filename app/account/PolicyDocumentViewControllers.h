// The legal document pages shown inside the app: EULAViewController (the region's end-user
// licence agreement) and PrivacyPolicyViewController (any policy page whose link and title its
// opener passes, such as the privacy policy a term's link opens). Both load their page once, when
// the view has loaded, into a CustomWebView that fills their container: offline they show the
// no-connection alert instead; while a page loads the loading indicator covers the screen; a
// failed load shows the no-connection alert 1.0 s later unless another load starts meanwhile; a
// link tapped inside the page is never followed in the screen but opened by the system
// (openPolicyLink). Main queue only.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "account/TermsViewModel.h"
#include "platform/dispatch/Timer.h"
#include "screen/BaseViewController.h"
#include "ui/CustomWebView.h"

namespace vantaline {

class PolicyPageViewController : public BaseViewController, public CustomWebViewDelegate {
 public:
  static constexpr double errorAlertDelay = 1.0;

  std::shared_ptr<TermsViewModel> viewModel = std::make_shared<TermsViewModel>();
  std::shared_ptr<platform::ui::View> webContainerView;
  bool isMigratedUserWithPendingTermsAgreement = false;
  std::shared_ptr<CustomWebView> webView;
  std::shared_ptr<platform::Timer> errorAlertTimer;

  void viewDidLoad() override;
  // Creates the web view, then loads pageURL() when the network is reachable.
  void loadPage();
  // The address to load; none leaves the page empty without a message.
  virtual std::optional<std::string> pageURL() = 0;
  void showUrlLoadingErrorAlert();

  void didStartLoadWithWebView(CustomWebView& webView) override;
  void didFinishLoadWithWebView(CustomWebView& webView) override;
  void didFailWithErrorWithError(const platform::Error& error, CustomWebView& webView) override;
  void didClickOnUrl(const std::optional<std::string>& url) override;

 protected:
  // Back button and title, before the page loads.
  virtual void configureTitle() = 0;
};

class EULAViewController : public PolicyPageViewController {
 public:
  EULAViewController() { isMigratedUserWithPendingTermsAgreement = true; }
  std::optional<std::string> pageURL() override;

 protected:
  void configureTitle() override;
};

class PrivacyPolicyViewController : public PolicyPageViewController {
 public:
  // From the "Account" storyboard (a plain screen of this class when it has another there).
  static std::shared_ptr<PrivacyPolicyViewController> instantiate(
      bool isMigratedUserWithPendingTermsAgreement,
      const std::string& url,
      const std::string& title);

  std::shared_ptr<platform::ui::Label> viewTitle;
  // Set before the view loads.
  std::optional<std::string> url;
  std::optional<std::string> titleText;

  std::optional<std::string> pageURL() override;

 protected:
  void configureTitle() override;
};

void registerPolicyDocumentClasses();

}  // namespace vantaline
