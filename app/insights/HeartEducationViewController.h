// HeartEducationViewController: the heart-education articles in the in-app web view, signed in
// with the user's tokens (HeartEducationViewModel). Every appearance online starts over on the
// main page (the oldest page of the history, then the page address afresh); offline it shows the
// no-connection alert and loads nothing. The back button is hidden on the main page, on the page
// whose address followed by "?" is the region's configured address, and on pages whose address
// contains "favorite"; it walks the web history back and hides itself on the way back to the main
// page. A tapped link loads in this web view only when it is an http or https address (the page
// carries the user's sign-in); any other link is dropped, and a link that is no address is
// reported to the crash reporter without its text. Main thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "insights/HeartEducationViewModel.h"
#include "screen/BaseViewController.h"
#include "ui/CustomWebView.h"

namespace vantaline {

class HeartEducationViewController : public BaseViewController, public CustomWebViewDelegate {
 public:
  static constexpr const char* screenName = "HEART_EDUCATION_SCREEN";

  std::shared_ptr<CustomWebView> heartEduWebView;
  HeartEducationViewModel viewModel;
  // The address of the last main-page load.
  std::optional<std::string> mainURL;
  // Watches the web view's current address while the screen lives.
  std::shared_ptr<platform::ui::WebView::URLObserver> observation;

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void backAction() override;

  void configureWebView();
  void configureNavigationBar();
  void loadHeartEducationPage();
  void load(const std::string& url);
  void updateBackButton(const std::string& url);
  void openClickedURL(const std::optional<std::string>& url);

  void didStartLoadWithWebView(CustomWebView&) override {}
  void didFinishLoadWithWebView(CustomWebView&) override {}
  void didFailWithErrorWithError(const platform::Error&, CustomWebView&) override {}
  void didClickOnUrl(const std::optional<std::string>& url) override { openClickedURL(url); }

 private:
  void hideBackButton();
  // The bar shows the item's buttons as they are now.
  void refreshNavigationBar();
};

}  // namespace vantaline
