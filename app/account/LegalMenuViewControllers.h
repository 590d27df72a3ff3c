// The legal section of the help menu. HelpTermsAndConditionsViewController lists the legal
// documents: the privacy policy, the EULA, the California privacy notice, the notice of financial
// incentives, the do-not-sell request page and the cookie policy. Five entries open a page in the
// system browser after a reachability test (offline: the no-connection alert, nothing opened,
// the analytics still recorded); the notice of financial incentives is shown in the app on
// FinancialIncentivesViewController, built as HTML from its localised text. Which entries show is
// decided once, when the view loads, from the region configuration, the profile's country and the
// selected country. RegulatoryViewController shows the medical-device labelling, reduced for
// profiles of the United States and the other North-American countries except Canada. Main queue
// only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "legal/TermsCells.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/WebView.h"
#include "screen/BaseViewController.h"

namespace vantaline {

class HelpTermsAndConditionsViewController : public BaseViewController {
 public:
  static constexpr const char* screenName = "HELP_TERMS";
  static constexpr const char* financialIncentivesSegue = "FinancialIncentivesViewController";

  HelpTermsAndConditionsViewController();

  std::shared_ptr<TermsAndConditionButton> privacyPolicyButton;
  std::shared_ptr<TermsAndConditionButton> EULAButton;
  std::shared_ptr<TermsAndConditionButton> CCPAButton;
  std::shared_ptr<TermsAndConditionButton> financialIncentivesButton;
  std::shared_ptr<TermsAndConditionButton> doNotSellButton;
  std::shared_ptr<TermsAndConditionButton> cookiePolicyButton;
  std::vector<std::shared_ptr<platform::ui::LayoutConstraint>> spaceConstraints;

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  void viewDidLayoutSubviews() override;
  platform::ui::StatusBarStyle preferredStatusBarStyle() override;
  void prepareForSegue(platform::ui::StoryboardSegue& segue, platform::Object* sender) override;

  void privacyPolicyButtonAction();
  void termsAndConditionsButtonAction();
  void ccpaButtonAction();
  void financialIncentivesButtonAction();
  void doNotSellButtonAction();
  void cookiePolicyButtonAction();

 private:
  // Opens the address in the system browser when the network is reachable; else the
  // no-connection alert.
  void openOrExplain(const std::string& address);
};

class FinancialIncentivesViewModel {
 public:
  // The notice text before it becomes HTML; set by the legal menu.
  std::string stringContents;
  // The notice as HTML: the text in the page's font, the rewards-programme keyword's first
  // occurrence in bold, line feeds as <br>, the customer phone number styled where the system
  // styles it, and the consent-form text linked to the form's address (quoted and escaped).
  std::string html() const;
};

class FinancialIncentivesViewController : public BaseViewController,
                                          public platform::ui::WebViewNavigationDelegate {
 public:
  static constexpr const char* userSelectScript =
      "document.documentElement.style.webkitUserSelect='none'";
  static constexpr const char* touchCalloutScript =
      "document.documentElement.style.webkitTouchCallout='none'";

  FinancialIncentivesViewController();

  std::shared_ptr<platform::ui::WebView> webView;
  std::shared_ptr<FinancialIncentivesViewModel> viewModel =
      std::make_shared<FinancialIncentivesViewModel>();

  void viewDidLoad() override;

  void didFinishNavigation(platform::ui::WebView& webView) override;
  // A tapped link is opened in the system browser and the page stays; everything else loads.
  bool decidePolicyForNavigation(platform::ui::WebView& webView,
                                 const std::string& url,
                                 platform::ui::NavigationType type) override;
};

class RegulatoryViewController : public BaseViewController {
 public:
  static constexpr const char* ecgSoftwareVersion = "0.7.17";
  static constexpr const char* dateOfManufacture = "2023-02-23";
  static constexpr const char* modelDesignation = "Tandry";

  RegulatoryViewController();

  std::shared_ptr<platform::ui::Label> appNameLabel;
  std::shared_ptr<platform::ui::Label> appNameREFLabel;
  std::shared_ptr<platform::ui::Label> versionLabel;
  std::shared_ptr<platform::ui::Label> primaryAddressLabel;
  std::shared_ptr<platform::ui::View> CEView;
  std::shared_ptr<platform::ui::View> secondaryAddressView;
  std::shared_ptr<platform::ui::Label> secondaryAddressLabel;
  std::shared_ptr<platform::ui::Label> modelNumberLabel;
  std::shared_ptr<platform::ui::View> ukcaView;
  std::shared_ptr<platform::ui::View> infoLogoView;
  std::shared_ptr<platform::ui::View> dateOfManufactureView;
  std::shared_ptr<platform::ui::View> ecgVersionView;
  std::shared_ptr<platform::ui::Label> dateOfManufactureLabel;
  std::shared_ptr<platform::ui::Label> importerEULabel;
  std::shared_ptr<platform::ui::View> healthcareAddressView;
  std::shared_ptr<platform::ui::Label> importerUKLabel;
  std::shared_ptr<platform::ui::Label> velmoHealthcareTitleLabel;
  std::shared_ptr<platform::ui::Label> healthCareAddressLabel;
  std::shared_ptr<platform::ui::Label> udiNumberLabel;
  std::shared_ptr<platform::ui::View> udiNumberView;
  std::shared_ptr<platform::ui::View> modelNumberView;
  // The side margins of the labelling's column: on a tablet its middle column, as the other forms.
  std::vector<std::shared_ptr<platform::ui::LayoutConstraint>> spaceConstraints;

  void viewDidLoad() override;
  void viewDidLayoutSubviews() override;

  // "(01)" + GTIN + "(8012)" + the ECG software version.
  static std::string udiText();
  // True for a profile of "US" or of another North-American country than Canada.
  static bool showsReducedScreen();
  // The four address fragments as HTML (setting texts escaped).
  static std::string primaryAddressHTML();
  static std::string secondaryAddressHTML();
  static std::string healthCareAddressHTML();
  static std::string healthCareTitleHTML();
};

void registerLegalMenuClasses();

}  // namespace vantaline
