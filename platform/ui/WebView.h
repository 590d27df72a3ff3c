// WebView: shows web pages. Nothing is fetched: the view records what it was asked to load, and a
// scripted engine plays each load's events on the main queue: the navigation delegate decides
// (link activated, or other), then start, commit and finish, or fail with the error scripted for
// that address. A person's tap on a link is activateLink().
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Error.h"
#include "platform/ui/View.h"

namespace platform::ui {

class WebView;

enum class NavigationType {
  linkActivated = 0,
  formSubmitted = 1,
  backForward = 2,
  reload = 3,
  formResubmitted = 4,
  other = -1,
};

class WebViewNavigationDelegate {
 public:
  virtual ~WebViewNavigationDelegate() = default;
  // False cancels the navigation.
  virtual bool decidePolicyForNavigation(WebView&, const std::string& /*url*/, NavigationType) {
    return true;
  }
  virtual void didStartProvisionalNavigation(WebView&) {}
  virtual void didCommitNavigation(WebView&) {}
  virtual void didFinishNavigation(WebView&) {}
  virtual void didFailNavigation(WebView&, const Error&) {}
};

class WebView : public View {
 public:
  using View::View;
  void setNavigationDelegate(std::weak_ptr<WebViewNavigationDelegate> d) {
    delegate_ = std::move(d);
  }

  void load(const std::string& url);
  void loadHTMLString(const std::string& html, const std::string& baseURL = "");
  void reload();
  void stopLoading() {
    ++generation_;
    loading_ = false;
  }
  // A person follows a link in the page.
  void activateLink(const std::string& url);
  void evaluateJavaScript(
      const std::string& script,
      std::function<void(const Value&, const std::optional<Error>&)> done = nullptr);

  // What was loaded, in order (HTML strings appear as their base address, or "about:blank").
  const std::vector<std::string>& loadedURLs() const { return loaded_; }
  const std::string& lastHTML() const { return html_; }
  const std::vector<std::string>& evaluatedScripts() const { return scripts_; }
  std::optional<std::string> url() const { return url_; }
  bool isLoading() const { return loading_; }

  // The engine's script: loads of `url` fail with `error`.
  void scriptFailure(const std::string& url, Error error) { failures_[url] = std::move(error); }

 private:
  void navigate(const std::string& url, NavigationType type);

  std::weak_ptr<WebViewNavigationDelegate> delegate_;
  std::vector<std::string> loaded_;
  std::vector<std::string> scripts_;
  std::string html_;
  std::optional<std::string> url_;
  bool loading_ = false;
  uint64_t generation_ = 0;
  std::map<std::string, Error> failures_;
};

}  // namespace platform::ui
