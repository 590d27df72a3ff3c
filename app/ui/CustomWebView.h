// CustomWebView: the web view of the app's pages (licence, privacy policy, maintenance notice,
// education pages). It always loads fresh from the network (no cache, 30-second time-out), turns
// off text selection and the long-press callout on every page it finishes, never follows a tapped
// link but hands it to its delegate, and reports the start, end and failure of loading. Redirects
// and script navigations are followed. Main thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/ScrollView.h"
#include "platform/ui/WebView.h"

namespace vantaline {

class CustomWebView;

// The owner of a CustomWebView; every report goes to it only while it is there.
class CustomWebViewDelegate {
 public:
  virtual ~CustomWebViewDelegate() = default;
  virtual void didStartLoadWithWebView(CustomWebView& webView) = 0;
  // After the page scripts were started.
  virtual void didFinishLoadWithWebView(CustomWebView& webView) = 0;
  // Before or after the commit.
  virtual void didFailWithErrorWithError(const platform::Error& error, CustomWebView& webView) = 0;
  // The absolute text of a tapped link's address; the page stays.
  virtual void didClickOnUrl(const std::optional<std::string>& url) = 0;
};

class CustomWebView : public platform::ui::WebView,
                      public platform::ui::WebViewNavigationDelegate,
                      public platform::ui::ScrollViewDelegate {
 public:
  static constexpr double requestTimeout = 30;
  static constexpr const char* disableSelectionScript =
      "document.documentElement.style.webkitUserSelect='none'";
  static constexpr const char* disableCalloutScript =
      "document.documentElement.style.webkitTouchCallout='none'";

  using WebView::WebView;

  std::weak_ptr<CustomWebViewDelegate> customWebViewDelegate;
  // True once a navigation committed, finished or failed after committing; never false again.
  bool isURLLoaded() const { return isURLLoaded_; }

  // Loads the address ignoring local and remote caches, with a 30-second time-out, and makes the
  // view its own navigation delegate and its scroll view's delegate.
  void load(const std::string& url);
  // Pins the view to its superview's four edges; nothing without a superview.
  void pinToSuperview();

  // Navigation delegate.
  bool decidePolicyForNavigation(platform::ui::WebView& webView,
                                 const std::string& url,
                                 platform::ui::NavigationType type) override;
  void didStartProvisionalNavigation(platform::ui::WebView& webView) override;
  void didCommitNavigation(platform::ui::WebView& webView) override;
  void didFinishNavigation(platform::ui::WebView& webView) override;
  void didFailNavigation(platform::ui::WebView& webView, const platform::Error& error) override;
  void didFailProvisionalNavigation(platform::ui::WebView& webView,
                                    const platform::Error& error) override;

  // Scroll delegate: once loaded, every scroll asks for a layout pass.
  void scrollViewDidScroll(platform::ui::ScrollView& scrollView) override;

 private:
  bool isURLLoaded_ = false;
};

}  // namespace vantaline
