/*
 * Shows a web page about atrial fibrillation and handles the links tapped in it. Each appearance
 * sets the web view's delegate and loads the main address, which is remembered in mainURL. Tapped
 * links come back through the delegate to openLink and load in the same web view, leaving mainURL
 * as it was so that backAction can recognise the main page. Both kinds of load check the network
 * first and show an alert instead when it is unreachable.
 */
#include "vitals/bloodpressure/education/AfibLearnMoreViewController.h"

#include "logging/CrashReporter.h"
#include "platform/net/NetworkReachabilityManager.h"
#include "platform/net/URL.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"
#include "ui/ColorHelpers.h"
#include "ui/Localization.h"
#include "vitals/bloodpressure/history/HistoryBPReadingServices.h"

namespace vantaline {
namespace {

// A monitor that cannot be created counts as no network.
bool isNetworkReachable() {
  auto monitor = platform::net::NetworkReachabilityManager::create();
  return monitor && monitor->isReachable();
}

}  // namespace

void AfibLearnMoreViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  // A web view that is already set is kept. After this step the pointer is set, which
  // viewWillAppear relies on when it uses it unchecked.
  if (!afibLearnMoreWebView) {
    afibLearnMoreWebView = std::make_shared<CustomWebView>(view()->bounds());
    view()->addSubview(afibLearnMoreWebView);
    afibLearnMoreWebView->pinToSuperview();
  }
  setTitle(localized("learn_more_atrial_fibrillation"));
  setBackButton(colorFromHexString("#7D94AB", 1));
}

void AfibLearnMoreViewController::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  if (auto* tabs = tabBarController())
    tabs->isTabBarHidden = true;
  afibLearnMoreWebView->customWebViewDelegate =
      std::dynamic_pointer_cast<AfibLearnMoreViewController>(shared_from_this());
  // The page keeps its own scroll delegate; the platform's scroll view has no zoom to turn off.
  afibLearnMoreWebView->scrollView()->bounces = false;
  loadLearnMorePage();
}

void AfibLearnMoreViewController::loadLearnMorePage() {
  if (!isNetworkReachable()) {
    showOfflineAlert();
    return;
  }
  mainURL = viewModel.learnMoreURL();
  loadMainPage(*mainURL);
}

void AfibLearnMoreViewController::loadMainPage(const std::string& url) {
  // Index 0 is the oldest page in the history and exists only if there is something to go back to,
  // hence the check.
  if (afibLearnMoreWebView->canGoBack())
    afibLearnMoreWebView->goToBackListItem(0);
  afibLearnMoreWebView->load(url);
}

void AfibLearnMoreViewController::backAction() {
  // With no earlier page, or no web view, Back leaves the screen. Past this check the back list
  // has at least one entry, which back() below needs; that last entry is the page goBack() will
  // show.
  if (!afibLearnMoreWebView || !afibLearnMoreWebView->canGoBack()) {
    if (auto* navigation = navigationController())
      navigation->popViewController(true);
    return;
  }
  const auto backList = afibLearnMoreWebView->backList();
  if (mainURL && backList.back() == *mainURL)
    navigationItem().hidesBackButton = false;
  afibLearnMoreWebView->goBack();
}

void AfibLearnMoreViewController::openLink(const std::optional<std::string>& url) {
  if (!url)
    return;
  if (!isNetworkReachable()) {
    showOfflineAlert();
    return;
  }
  auto parsed = platform::net::URL::parse(*url);
  if (!parsed) {
    // The address is left out of the report: links may carry what the page put in them.
    CrashReporter::shared().recordError(platform::Error(
        "AfibLearnMoreLink", 0,
        platform::Value(
            platform::Dictionary{{"reason", platform::Value("link is no valid address")}})));
    return;
  }
  // The qualified call uses the base class's load with a request, not the CustomWebView load that
  // loadMainPage uses.
  afibLearnMoreWebView->platform::ui::WebView::load(
      platform::ui::WebRequest{parsed->absoluteString()});
}

void AfibLearnMoreViewController::showOfflineAlert() {
  const std::string key = HistoryBPReadingServices::shared()->errorMessageKey(
      "NO_INTERNET_CONNECTION_NOT_LOGGEDIN_USER");
  showAlert(key.empty() ? std::string() : localized(key));
}

}  // namespace vantaline
