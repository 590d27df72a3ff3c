#include "ui/CustomWebView.h"

#include "platform/ui/LayoutConstraint.h"

namespace vantaline {

void CustomWebView::load(const std::string& url) {
  WebView::load(platform::ui::WebRequest{
      url, platform::ui::URLRequestCachePolicy::reloadIgnoringLocalAndRemoteCacheData,
      requestTimeout});
  auto self = std::static_pointer_cast<CustomWebView>(shared_from_this());
  setNavigationDelegate(std::shared_ptr<platform::ui::WebViewNavigationDelegate>(self, this));
  scrollView()->setScrollViewDelegate(
      std::shared_ptr<platform::ui::ScrollViewDelegate>(self, this));
}

void CustomWebView::pinToSuperview() {
  auto parent = superview();
  if (!parent)
    return;
  setTranslatesAutoresizingMaskIntoConstraints(false);
  using platform::ui::LayoutAttribute;
  using platform::ui::LayoutConstraint;
  using platform::ui::LayoutRelation;
  auto self = shared_from_this();
  std::vector<std::shared_ptr<LayoutConstraint>> pins;
  for (LayoutAttribute edge : {LayoutAttribute::left, LayoutAttribute::right, LayoutAttribute::top,
                               LayoutAttribute::bottom})
    pins.push_back(LayoutConstraint::create(parent, edge, LayoutRelation::equal, self, edge));
  LayoutConstraint::activate(pins);
}

bool CustomWebView::decidePolicyForNavigation(platform::ui::WebView&,
                                              const std::string& url,
                                              platform::ui::NavigationType type) {
  if (type != platform::ui::NavigationType::linkActivated)
    return true;
  if (auto delegate = customWebViewDelegate.lock())
    delegate->didClickOnUrl(url.empty() ? std::nullopt : std::optional<std::string>(url));
  return false;
}

void CustomWebView::didStartProvisionalNavigation(platform::ui::WebView&) {
  if (auto delegate = customWebViewDelegate.lock())
    delegate->didStartLoadWithWebView(*this);
}

void CustomWebView::didCommitNavigation(platform::ui::WebView&) {
  isURLLoaded_ = true;
}

void CustomWebView::didFinishNavigation(platform::ui::WebView&) {
  evaluateJavaScript(disableSelectionScript);
  evaluateJavaScript(disableCalloutScript);
  isURLLoaded_ = true;
  if (auto delegate = customWebViewDelegate.lock())
    delegate->didFinishLoadWithWebView(*this);
}

void CustomWebView::didFailNavigation(platform::ui::WebView&, const platform::Error& error) {
  isURLLoaded_ = true;
  if (auto delegate = customWebViewDelegate.lock())
    delegate->didFailWithErrorWithError(error, *this);
}

void CustomWebView::didFailProvisionalNavigation(platform::ui::WebView&,
                                                 const platform::Error& error) {
  if (auto delegate = customWebViewDelegate.lock())
    delegate->didFailWithErrorWithError(error, *this);
}

void CustomWebView::scrollViewDidScroll(platform::ui::ScrollView&) {
  if (isURLLoaded_)
    setNeedsLayout();
}

}  // namespace vantaline
