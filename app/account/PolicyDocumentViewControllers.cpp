/*
 * Shows a policy page in a web view, with one shared base for loading and errors and two
 * subclasses that supply the address and the title. viewDidLoad calls configureTitle and then
 * loadPage, which asks pageURL for the address. A failed load starts a timer instead of alerting
 * at once, and the start of another load cancels it. At the end of the file, the policy document
 * screen is installed as the page that the terms list's links open.
 */
#include "account/PolicyDocumentViewControllers.h"

#include "account/TermsAndConditionsViewController.h"
#include "account/TermsPage.h"
#include "platform/ui/Accessibility.h"
#include "platform/ui/ActivityIndicatorOverlay.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/Label.h"
#include "platform/ui/Storyboard.h"
#include "region/RegionSettings.h"
#include "region/RegionSettingsManager.h"
#include "ui/Localization.h"

namespace vantaline {

void PolicyPageViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  // A container that is already set is kept with its own layout.
  if (!webContainerView) {
    // The page fills the screen, whatever width the screen is laid out at.
    webContainerView = std::make_shared<platform::ui::View>(view()->bounds());
    webContainerView->setAutoresizingMask(platform::ui::flexibleWidth |
                                          platform::ui::flexibleHeight);
    view()->addSubview(webContainerView);
  }
  setBackButton();
  configureTitle();
  loadPage();
}

void PolicyPageViewController::loadPage() {
  webView = std::make_shared<CustomWebView>(webContainerView->bounds());
  webContainerView->addSubview(webView);
  webView->pinToSuperview();
  // Offline, the method ends before a delegate is set or a load begins, leaving an empty web view
  // beneath the alert.
  if (!isNetworkReachable()) {
    showAlert(noInternetConnectionText());
    return;
  }
  // No loading indicator needs hiding on this return, since it starts only in
  // didStartLoadWithWebView.
  auto address = pageURL();
  if (!address || !platform::net::URL::parse(*address))
    return;
  // The dynamic cast goes from the type shared_from_this returns to the delegate interface. It
  // comes before load so that the start call, which shows the indicator, is not missed.
  webView->customWebViewDelegate =
      std::dynamic_pointer_cast<CustomWebViewDelegate>(shared_from_this());
  webView->load(*address);
}

void PolicyPageViewController::didStartLoadWithWebView(CustomWebView&) {
  startLoadingIndicator();
  // A new load makes the earlier failure obsolete: if it starts within errorAlertDelay, the user
  // sees no alert for it.
  if (errorAlertTimer) {
    errorAlertTimer->invalidate();
    errorAlertTimer = nullptr;
  }
}

void PolicyPageViewController::didFinishLoadWithWebView(CustomWebView&) {
  platform::ui::ActivityIndicatorOverlay::hide(view());
  // Tells assistive technology that the screen's content has changed.
  platform::ui::Accessibility::postLayoutChanged(nullptr);
}

void PolicyPageViewController::didFailWithErrorWithError(const platform::Error&, CustomWebView&) {
  platform::ui::ActivityIndicatorOverlay::hide(view());
  // A later failure replaces the pending alert of an earlier one, so the page shows one alert.
  if (errorAlertTimer)
    errorAlertTimer->invalidate();
  // The screen holds the timer and the timer holds the block, so a strong capture would keep the
  // screen alive until the timer fires.
  std::weak_ptr<PolicyPageViewController> weak =
      std::static_pointer_cast<PolicyPageViewController>(shared_from_this());
  errorAlertTimer =
      platform::Timer::scheduledTimer(errorAlertDelay, false, [weak](platform::Timer&) {
        if (auto screen = weak.lock())
          screen->showUrlLoadingErrorAlert();
      });
}

void PolicyPageViewController::showUrlLoadingErrorAlert() {
  // The timer has fired, so the pointer is cleared; a non-null errorAlertTimer means that an alert
  // is still pending.
  errorAlertTimer = nullptr;
  showAlert(noInternetConnectionText());
}

void PolicyPageViewController::didClickOnUrl(const std::optional<std::string>& url) {
  openPolicyLink(url);
}

// --- EULA

std::optional<std::string> EULAViewController::pageURL() {
  // Without a selected region or its support configuration there is no address, and loadPage
  // stops.
  auto settings = RegionSettingsManager::shared().selectedRegionSettings();
  if (!settings || !settings->appSupportConfiguration)
    return std::nullopt;
  return settings->appSupportConfiguration->eulaPageURL(false);
}

void EULAViewController::configureTitle() {
  setTitle(localized("terms_eula"));
}

// --- Policy document

std::shared_ptr<PrivacyPolicyViewController> PrivacyPolicyViewController::instantiate(
    bool isMigratedUserWithPendingTermsAgreement,
    const std::string& url,
    const std::string& title) {
  auto storyboard = platform::ui::Storyboard::named("Account");
  std::shared_ptr<PrivacyPolicyViewController> screen;
  if (storyboard->contains("PrivacyPolicyViewController"))
    screen = storyboard->instantiate<PrivacyPolicyViewController>("PrivacyPolicyViewController");
  // Covers both a storyboard without this screen and an instantiation that returned null.
  if (!screen)
    screen = std::make_shared<PrivacyPolicyViewController>();
  // Set before the screen is returned, because viewDidLoad reads the address and the title once
  // the view loads.
  screen->isMigratedUserWithPendingTermsAgreement = isMigratedUserWithPendingTermsAgreement;
  screen->url = url;
  screen->titleText = title;
  return screen;
}

std::optional<std::string> PrivacyPolicyViewController::pageURL() {
  // A missing url is passed as an empty string, leaving termsPageURL to decide whether there is an
  // address.
  auto address = termsPageURL(url.value_or(""), false, RegionSettingsManager::shared());
  if (!address)
    return std::nullopt;
  return address->absoluteString();
}

void PrivacyPolicyViewController::configureTitle() {
  setTitle(titleText.value_or(""));
  // The label is created once and stays hidden; repeated calls only refresh its text, which
  // matches the navigation title.
  if (!viewTitle) {
    viewTitle = std::make_shared<platform::ui::Label>(platform::ui::Rect(16, 0, 343, 0));
    viewTitle->setHidden(true);
    view()->addSubview(viewTitle);
  }
  viewTitle->setText(titleText.value_or(""));
}

void registerPolicyDocumentClasses() {
  auto& registry = platform::ui::ClassRegistry::shared();
  registry.registerClass<EULAViewController>("EULAViewController");
  registry.registerClass<PrivacyPolicyViewController>("PrivacyPolicyViewController");
}

// The terms list's links open the policy document screen.
const bool policyPageOpenerInstalled = [] {
  // Runs during static initialisation, as the constant's initialiser; the returned true only gives
  // it a value. The terms list can thus open this screen through the factory without naming its
  // class.
  termsLinkPageFactory() = [](bool isMigrated, const std::string& url, const std::string& title) {
    return std::static_pointer_cast<platform::ui::ViewController>(
        PrivacyPolicyViewController::instantiate(isMigrated, url, title));
  };
  return true;
}();

}  // namespace vantaline
