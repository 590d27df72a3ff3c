/*
 * Shows a web page and keeps the back button in step with the page's address. Loading the view
 * prepares the web view and starts observing its address; each appearance then loads the view
 * model's page and remembers it as mainURL. Address changes are compared with mainURL to decide
 * whether the button shows, and the back action looks at it before stepping through the web
 * history.
 */
#include "insights/HeartEducationViewController.h"

#include "analytics/WQAnalytics.h"
#include "logging/CrashReporter.h"
#include "network/ErrorCodeTable.h"
#include "platform/net/NetworkReachabilityManager.h"
#include "platform/net/URL.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "ui/ColorHelpers.h"
#include "ui/ControlActions.h"
#include "ui/Localization.h"

namespace vantaline {
namespace hearteducationscreen {

// A monitor that could not be created counts as no connection.
bool isNetworkReachable() {
  auto monitor = platform::net::NetworkReachabilityManager::create();
  return monitor && monitor->isReachable();
}

bool isWebAddress(const platform::net::URL& url) {
  return url.scheme() == "http" || url.scheme() == "https";
}

}  // namespace hearteducationscreen

namespace hs = hearteducationscreen;

void HeartEducationViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  WQAnalytics::shared().trackScreen(screenName);
  // A web view that is already set is kept. The steps below use the pointer untested, so this has
  // to come first.
  if (!heartEduWebView) {
    heartEduWebView = std::make_shared<CustomWebView>(view()->bounds());
    view()->addSubview(heartEduWebView);
    heartEduWebView->pinToSuperview();
  }
  configureWebView();
  configureNavigationBar();
  // Observing starts before viewWillAppear loads the page, so the first address is seen too. The
  // weak capture keeps the callback from owning the screen.
  observation = heartEduWebView->observeURL([weak = weakOf(*this)](const std::string& url) {
    if (auto screen = weak.lock())
      screen->updateBackButton(url);
  });
}

void HeartEducationViewController::configureWebView() {
  heartEduWebView->customWebViewDelegate =
      std::static_pointer_cast<CustomWebViewDelegate>(sharedOf(*this));
  // The page view keeps the scroll delegate it sets itself; the platform's scroll view has no
  // zoom to turn off.
  heartEduWebView->scrollView()->bounces = false;
}

void HeartEducationViewController::configureNavigationBar() {
  setTitle(localized("help_options_heart_education_title"));
  if (auto* navigation = navigationController())
    navigation->navigationBar()->isTranslucent = true;
}

void HeartEducationViewController::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  // Coming back to the screen loads the main page again, not the page last read.
  loadHeartEducationPage();
}

void HeartEducationViewController::loadHeartEducationPage() {
  // Offline, the method returns before mainURL is set, so other methods must test it for a value.
  if (!hs::isNetworkReachable()) {
    showAlert(localizedNoConnectionText());
    return;
  }
  auto address = viewModel.pageURL();
  if (!address)
    return;
  // Set before the load, because address changes are compared with it; otherwise the main page
  // could be taken for an inner one.
  mainURL = *address;
  load(*address);
}

// Going back to the first history entry before loading lets the new page replace the entries that
// followed it, so earlier visits do not pile up.
void HeartEducationViewController::load(const std::string& url) {
  if (heartEduWebView->canGoBack())
    heartEduWebView->goToBackListItem(0);
  heartEduWebView->CustomWebView::load(url);
}

void HeartEducationViewController::hideBackButton() {
  // Removing the left item alone would let the navigation bar show its standard back button, hence
  // the flag as well.
  navigationItem().setLeftBarButtonItem(nullptr);
  navigationItem().hidesBackButton = true;
  refreshNavigationBar();
}

// The address can change while another screen is on top, and that screen's bar must be left alone.
void HeartEducationViewController::refreshNavigationBar() {
  if (auto* navigation = navigationController();
      navigation && navigation->topViewController().get() == this)
    navigation->updateNavigationBar();
}

void HeartEducationViewController::updateBackButton(const std::string& url) {
  // The alert does not end the method: the button is still updated for the new address.
  if (!hs::isNetworkReachable())
    showAlert(localizedNoConnectionText());
  if (mainURL && url == *mainURL) {
    hideBackButton();
    return;
  }
  const std::string configured = HeartEducationViewModel::configuredAddress();
  // Covers a configured address that ends in a bare "?" when the web view reports it without one:
  // "page?" equals "page" plus "?".
  if (!configured.empty() && configured == url + "?") {
    hideBackButton();
    return;
  }
  if (url.find("favorite") != std::string::npos) {
    hideBackButton();
    return;
  }
  setBackButton(colorFromHexString("#7D94AB", 1));
  refreshNavigationBar();
}

void HeartEducationViewController::backAction() {
  if (!heartEduWebView->canGoBack()) {
    hideBackButton();
    return;
  }
  const auto backList = heartEduWebView->backList();
  // The last back entry is where goBack() will land, so it is read before the move. With history
  // main, A and B on show, the first step lands on A and keeps the button; the second lands on
  // main and hides it.
  if (mainURL && backList.back() == *mainURL)
    hideBackButton();
  heartEduWebView->goBack();
}

void HeartEducationViewController::openClickedURL(const std::optional<std::string>& url) {
  if (!url)
    return;
  if (!hs::isNetworkReachable()) {
    showAlert(localizedNoConnectionText());
    return;
  }
  auto parsed = platform::net::URL::parse(*url);
  if (!parsed) {
    // The address is left out of the report: links may carry what the page put in them.
    CrashReporter::shared().recordError(platform::Error(
        "HeartEducationLink", 0,
        platform::Value(
            platform::Dictionary{{"reason", platform::Value("link is no valid address")}})));
    return;
  }
  // Links with other schemes, such as mailto, are dropped without an alert.
  if (!hs::isWebAddress(*parsed))
    return;
  // Unlike load(), this does not rewind the history, so the back button can return to the page
  // that held the link.
  heartEduWebView->platform::ui::WebView::load(platform::ui::WebRequest{parsed->absoluteString()});
}

}  // namespace vantaline
