// FAQViewController: the region's frequently-asked-questions page in a web view (storyboard
// "Help"). The page is loaded again at each appearance from its first page (60 s time-out); a
// link the person taps never navigates the view but opens outside the app; the back button walks
// the page's history before it leaves. Offline, an alert tells so and its button leaves the screen.
// A load that fails takes the loading overlay down; back still leaves. Each visit reports the
// milliseconds spent on the page. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/WebView.h"
#include "screen/BaseViewController.h"
#include "ui/CustomAlertView.h"

namespace vantaline {

class FAQViewModel {
 public:
  // The region's page address (evaluated at each read); none when it is not a web address.
  std::optional<std::string> faqUrl() const;
};

class FAQViewController : public BaseViewController,
                          public platform::ui::WebViewNavigationDelegate,
                          public CustomAlertViewActionDelegate {
 public:
  static constexpr double loadTimeout = 60;

  FAQViewController();

  std::shared_ptr<platform::ui::WebView> faqWebView;
  FAQViewModel viewModel;
  int64_t startTime = 0;

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  void backAction() override;

  void configureWebView();
  void configureNavigationBar();
  void loadFAQ();
  void load(const std::string& url);
  using BaseViewController::showAlert;
  // A "def_ok" alert whose every button leaves the screen.
  void showAlert(const std::string& message) override;

  bool decidePolicyForNavigation(platform::ui::WebView& webView,
                                 const std::string& url,
                                 platform::ui::NavigationType type) override;
  void didStartProvisionalNavigation(platform::ui::WebView& webView) override;
  void didFinishNavigation(platform::ui::WebView& webView) override;
  void didFailNavigation(platform::ui::WebView& webView, const platform::Error& error) override;

  void positiveButtonActionInView(CustomAlertView& view) override;
  void destructiveButtonActionInView(CustomAlertView& view) override;
  void closeButtonActionInView(CustomAlertView& view) override;

 private:
  void leave();
};

}  // namespace vantaline
