// WebView: shows web pages. Nothing is fetched: the view records what it was asked to load (with
// the request's cache policy and time-out), and a scripted engine plays each load's events on the
// main queue: the navigation delegate decides (link activated, or other), then start, commit and
// finish, or fail with the error scripted for that address, before or after the commit. A redirect
// scripted for an address is a further navigation of kind other that the delegate decides. A
// person's tap on a drawn link (tapAt) follows it as activateLink() does. The page scrolls in
// scrollView(), a subview made on first use whose delegate the owner may set. Finished and
// committed pages are kept in a history: backList() holds the pages behind the current one (oldest
// first), goBack() and goToBackListItem() return to one of them as a back-forward navigation, and a
// new page drops whatever lay ahead of the current one. A page given as an HTML string is drawn as
// the HTML reader reads a page (text, bold, italics, line breaks, colour, links in the browser's
// look), laid out in the view's width inside the body's margin: the page's own where its styles set
// one, else the browser's 8 points; a page loaded from an address, once committed, draws where it
// is: its host as a heading over the whole address. Only a local file ("file:" address) and a page
// served on this machine (a loopback http or https address, fetched once committed) are read: each
// is drawn as its document, HTML as above and any other text as it is; nothing else is fetched.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Error.h"
#include "platform/graphics/AttributedString.h"
#include "platform/ui/View.h"

namespace platform::ui {

class WebView;
class ScrollView;

enum class URLRequestCachePolicy {
  useProtocolCachePolicy = 0,
  reloadIgnoringLocalCacheData = 1,
  returnCacheDataElseLoad = 2,
  returnCacheDataDontLoad = 3,
  reloadIgnoringLocalAndRemoteCacheData = 4,
  reloadRevalidatingCacheData = 5,
};

// What a load asks for: the address, how caches may serve it and its time-out in seconds.
struct WebRequest {
  std::string url;
  URLRequestCachePolicy cachePolicy = URLRequestCachePolicy::useProtocolCachePolicy;
  double timeoutInterval = 60;
};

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
  // A failure after the commit.
  virtual void didFailNavigation(WebView&, const Error&) {}
  // A failure before the commit; the default reports it as didFailNavigation.
  virtual void didFailProvisionalNavigation(WebView& webView, const Error& error) {
    didFailNavigation(webView, error);
  }
};

class WebView : public View {
 public:
  using View::View;
  void setNavigationDelegate(std::weak_ptr<WebViewNavigationDelegate> d) {
    delegate_ = std::move(d);
  }

  void load(const std::string& url);
  void load(const WebRequest& request);
  void loadHTMLString(const std::string& html, const std::string& baseURL = "");
  void reload();
  void stopLoading() {
    ++generation_;
    loading_ = false;
  }
  // A person follows a link in the page.
  void activateLink(const std::string& url);
  // The address of the link drawn at `point` (view coordinates), made absolute against the
  // current page's address as a browser does; nullopt where no link is drawn.
  std::optional<std::string> linkAt(Point point) const;
  // Where the link to `url` (as the page writes it) is drawn: the middle of its first character,
  // for a finger to tap; nullopt when the page draws no such link.
  std::optional<Point> pointOfLink(const std::string& url) const;
  // The addresses the page's links are written with, in the page's order, once each.
  std::vector<std::string> links() const;
  // A person's tap at `point`: a link drawn there is followed as activateLink() follows it;
  // answers the address followed, or nullopt.
  std::optional<std::string> tapAt(Point point);
  void evaluateJavaScript(
      const std::string& script,
      std::function<void(const Value&, const std::optional<Error>&)> done = nullptr);

  // What was loaded, in order (HTML strings appear as their base address, or "about:blank").
  const std::vector<std::string>& loadedURLs() const { return loaded_; }
  // The requests given to load(), in order.
  const std::vector<WebRequest>& requests() const { return requests_; }
  const std::string& lastHTML() const { return html_; }
  // The text the page draws now; empty while it draws none.
  std::string shownText() const { return page_ ? page_->string() : std::string(); }
  const std::vector<std::string>& evaluatedScripts() const { return scripts_; }
  std::optional<std::string> url() const { return url_; }
  // Calls `observer` with each new current address (a change only, never the one it starts
  // with) for as long as the returned token lives.
  using URLObserver = std::function<void(const std::string&)>;
  [[nodiscard]] std::shared_ptr<URLObserver> observeURL(URLObserver observer);
  // Whether a person's swipe may go back and forward in the history (kept, not played).
  bool allowsBackForwardNavigationGestures = false;
  bool isLoading() const { return loading_; }

  // The engine's script: loads of `url` fail with `error`, before the commit or after it.
  void scriptFailure(const std::string& url, Error error, bool afterCommit = false) {
    failures_[url] = ScriptedFailure{std::move(error), afterCommit};
  }
  // The engine's script: a load of `from` is redirected to `to` once it started.
  void scriptRedirect(const std::string& from, const std::string& to) { redirects_[from] = to; }

  // The history behind the current page, oldest first.
  std::vector<std::string> backList() const;
  bool canGoBack() const { return current_ > 0; }
  void goBack();
  // Goes back to the entry at `index` of backList(); nothing when there is none.
  void goToBackListItem(size_t index);

  const std::shared_ptr<ScrollView>& scrollView();
  void layoutSubviews() override;
  void draw(graphics::GraphicsContext& context, const Rect& rect) override;
  // The browser's margin on every side of a page whose styles set none, in points.
  static constexpr double pageMargin = 8;

 private:
  struct ScriptedFailure {
    Error error;
    bool afterCommit = false;
  };
  // A back-forward navigation carries the history index it returns to.
  void navigate(const std::string& url,
                NavigationType type,
                std::optional<size_t> historyIndex = std::nullopt);
  static graphics::AttributedString addressPage(const std::string& url);
  // Where the page's text is drawn inside the view.
  Rect pageRect() const;
  // A link's address as the page writes it, made absolute against the current page's address.
  std::string absoluteAddress(const std::string& href) const;
  // Reads the document of a local file or a loopback page into the page drawn.
  void readDocument(const std::string& url);
  void recordInHistory(const std::string& url, NavigationType type, std::optional<size_t> index);
  void setCurrentURL(const std::string& url);

  std::weak_ptr<WebViewNavigationDelegate> delegate_;
  std::vector<std::string> loaded_;
  std::vector<std::string> scripts_;
  std::string html_;
  // The text drawn: the last HTML string read, none after a load from an address.
  std::optional<graphics::AttributedString> page_;
  // Where the page's text stands inside the view.
  EdgeInsets pageInsets_{pageMargin, pageMargin, pageMargin, pageMargin};
  std::optional<std::string> url_;
  // The address the last HTML string was given under: its page keeps the HTML.
  std::optional<std::string> htmlURL_;
  bool loading_ = false;
  uint64_t generation_ = 0;
  // Counts the pages shown: a document read late replaces only the page it was read for.
  uint64_t pageGeneration_ = 0;
  std::map<std::string, ScriptedFailure> failures_;
  std::map<std::string, std::string> redirects_;
  std::vector<WebRequest> requests_;
  std::vector<std::weak_ptr<URLObserver>> urlObservers_;
  std::shared_ptr<ScrollView> scrollView_;
  std::vector<std::string> history_;
  size_t current_ = 0;
};

}  // namespace platform::ui
