/*
 * Loads the region's help page into a web view at each appearance and keeps the reader on it. The
 * web view reports back through the navigation callbacks, which raise and lower the loading
 * overlay and decide whether a navigation may go ahead. Alerts raised here come back through the
 * button callbacks, which end in leave(), as does the back button once the page history is used
 * up.
 */
#include "settings/FAQViewController.h"

#include "analytics/WQAnalytics.h"
#include "base/Milliseconds.h"
#include "network/ErrorCodeTable.h"
#include "platform/net/NetworkReachabilityManager.h"
#include "platform/ui/ActivityIndicatorOverlay.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScrollView.h"
#include "region/RegionAppSupportConfiguration.h"
#include "settings/ContactUsViewController.h"
#include "ui/ColorHelpers.h"
#include "ui/Localization.h"
#include "ui/ShellServices.h"

namespace vantaline {

namespace faq {

bool isNetworkReachable() {
  auto monitor = platform::net::NetworkReachabilityManager::create();
  return monitor && monitor->isReachable();
}

}  // namespace faq

// Uses the same address test as the contact screen. On none, loadFAQ sends no request and shows no
// alert.
std::optional<std::string> FAQViewModel::faqUrl() const {
  std::string address = RegionAppSupportConfiguration::faqURL();
  if (!isWebAddress(address))
    return std::nullopt;
  return address;
}

FAQViewController::FAQViewController() {
  declareOutlet("faqWebView", faqWebView);
}

void FAQViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  configureWebView();
  configureNavigationBar();
}

void FAQViewController::configureWebView() {
  if (!faqWebView)
    return;
  auto self = std::static_pointer_cast<FAQViewController>(shared_from_this());
  faqWebView->setNavigationDelegate(
      std::static_pointer_cast<platform::ui::WebViewNavigationDelegate>(self));
  faqWebView->scrollView()->bounces = false;
}

void FAQViewController::configureNavigationBar() {
  setTitle(localized("help_faqs_title"));
  if (auto* navigation = navigationController())
    navigation->navigationBar()->isTranslucent = true;
  setBackButton(colorFromHexString("#7D94AB", 1));
}

void FAQViewController::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  loadFAQ();
  // Restarted at each appearance, so the time reported in viewWillDisappear covers this visit
  // alone: shown at 1000 and left at 5200, it reports "4200".
  startTime = currentTimeMilliseconds();
}

void FAQViewController::viewWillDisappear(bool animated) {
  BaseViewController::viewWillDisappear(animated);
  WQAnalytics::shared().setFAQTimeSpent(std::to_string(currentTimeMilliseconds() - startTime));
}

void FAQViewController::loadFAQ() {
  // Returns before any request is made, so no navigation starts and no loading overlay is left
  // behind the alert.
  if (!faq::isNetworkReachable()) {
    showAlert(localizedNoConnectionText());
    return;
  }
  if (auto address = viewModel.faqUrl()) {
    load(*address);
    if (faqWebView)
      faqWebView->allowsBackForwardNavigationGestures = true;
  }
}

void FAQViewController::load(const std::string& url) {
  if (!faqWebView)
    return;
  // On a repeated appearance the view may hold history from the last visit; it goes to back-list
  // item 0 before the new request. canGoBack() guards against an empty list.
  if (faqWebView->canGoBack())
    faqWebView->goToBackListItem(0);
  faqWebView->load(platform::ui::WebRequest{
      url, platform::ui::URLRequestCachePolicy::useProtocolCachePolicy, loadTimeout});
}

// Each press goes back one page while there is history; only a press with none left pops the
// screen.
void FAQViewController::backAction() {
  if (faqWebView && faqWebView->canGoBack()) {
    faqWebView->goBack();
    return;
  }
  leave();
}

void FAQViewController::leave() {
  if (auto* navigation = navigationController())
    navigation->popViewController(true);
}

void FAQViewController::showAlert(const std::string& message) {
  auto alert = CustomAlertView::create();
  alert->configure(message, localized("def_ok"), "", CustomAlertButtons::positiveOnly);
  // Set before the alert is shown, because the buttons reach this screen only through the
  // delegate.
  alert->delegate = alertDelegateOf(*this);
  platform::ui::MessagePresenter::shared().show(alert, alert->popupConfig);
}

// Returning false cancels the navigation inside the view. Only tapped links are held back; the
// request from load() is not a link activation and must pass, or the page would never appear. A
// link with an empty address is cancelled without opening anything.
bool FAQViewController::decidePolicyForNavigation(platform::ui::WebView&,
                                                  const std::string& url,
                                                  platform::ui::NavigationType type) {
  if (type != platform::ui::NavigationType::linkActivated)
    return true;
  if (!url.empty()) {
    if (faq::isNetworkReachable())
      openExternalURL(url);
    else
      showAlert(localizedNoConnectionText());
  }
  return false;
}

void FAQViewController::didStartProvisionalNavigation(platform::ui::WebView&) {
  startLoadingIndicator();
}

void FAQViewController::didFinishNavigation(platform::ui::WebView&) {
  platform::ui::ActivityIndicatorOverlay::hide(view());
}

// A failed load does not reach didFinishNavigation, so the overlay has to be taken down here too.
void FAQViewController::didFailNavigation(platform::ui::WebView&, const platform::Error&) {
  platform::ui::ActivityIndicatorOverlay::hide(view());
}

void FAQViewController::positiveButtonActionInView(CustomAlertView&) {
  leave();
}

void FAQViewController::destructiveButtonActionInView(CustomAlertView&) {
  leave();
}

void FAQViewController::closeButtonActionInView(CustomAlertView&) {
  leave();
}

}  // namespace vantaline
