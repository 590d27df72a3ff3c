#include "platform/ui/WebView.h"

#include "platform/dispatch/DispatchQueue.h"
#include "platform/graphics/FontRegistry.h"
#include "platform/graphics/GraphicsContext.h"
#include "platform/ui/HtmlReader.h"
#include "platform/ui/ScrollView.h"

namespace platform::ui {

void WebView::load(const std::string& url) {
  load(WebRequest{url});
}

void WebView::load(const WebRequest& request) {
  requests_.push_back(request);
  page_.reset();
  htmlURL_.reset();
  setNeedsDisplay();
  navigate(request.url, NavigationType::other);
}

const std::shared_ptr<ScrollView>& WebView::scrollView() {
  if (!scrollView_) {
    scrollView_ = std::make_shared<ScrollView>(Rect(Point(), frame().size));
    addSubview(scrollView_);
  }
  return scrollView_;
}

void WebView::layoutSubviews() {
  View::layoutSubviews();
  if (scrollView_)
    scrollView_->setFrame(Rect(Point(), frame().size));
}

void WebView::draw(graphics::GraphicsContext& context, const Rect& rect) {
  View::draw(context, rect);
  if (!page_ || page_->empty())
    return;
  const Size size = bounds().size;
  context.drawText(*page_, Rect(pageMargin, pageMargin, std::max(0.0, size.width - 2 * pageMargin),
                                std::max(0.0, size.height - 2 * pageMargin)));
}

void WebView::loadHTMLString(const std::string& html, const std::string& baseURL) {
  html_ = html;
  auto page = attributedStringFromHTML(html);
  page_ = page ? std::optional(std::move(*page)) : std::nullopt;
  setNeedsDisplay();
  htmlURL_ = baseURL.empty() ? "about:blank" : baseURL;
  navigate(*htmlURL_, NavigationType::other);
}

void WebView::reload() {
  if (url_)
    navigate(*url_, NavigationType::reload);
}

void WebView::activateLink(const std::string& url) {
  navigate(url, NavigationType::linkActivated);
}

void WebView::evaluateJavaScript(
    const std::string& script,
    std::function<void(const Value&, const std::optional<Error>&)> done) {
  scripts_.push_back(script);
  if (done)
    DispatchQueue::main()->async([done] { done(Value(), std::nullopt); });
}

std::vector<std::string> WebView::backList() const {
  if (history_.empty())
    return {};
  return {history_.begin(), history_.begin() + static_cast<std::ptrdiff_t>(current_)};
}

void WebView::goBack() {
  if (canGoBack())
    goToBackListItem(current_ - 1);
}

void WebView::goToBackListItem(size_t index) {
  if (index >= current_)
    return;
  // The history moves at once, as a load asked for right after starts from this entry.
  current_ = index;
  navigate(history_[index], NavigationType::backForward, index);
}

void WebView::recordInHistory(const std::string& url,
                              NavigationType type,
                              std::optional<size_t> index) {
  if (index && *index < history_.size()) {
    current_ = *index;
    return;
  }
  if (type == NavigationType::reload && !history_.empty())
    return;
  if (!history_.empty())
    history_.resize(current_ + 1);
  history_.push_back(url);
  current_ = history_.size() - 1;
}

std::shared_ptr<WebView::URLObserver> WebView::observeURL(URLObserver observer) {
  auto token = std::make_shared<URLObserver>(std::move(observer));
  urlObservers_.push_back(token);
  return token;
}

void WebView::setCurrentURL(const std::string& url) {
  if (url_ == url)
    return;
  url_ = url;
  std::erase_if(urlObservers_, [](const auto& observer) { return observer.expired(); });
  // A copy: an observer may add or drop observers.
  const auto observers = urlObservers_;
  for (const auto& weakObserver : observers)
    if (auto observer = weakObserver.lock())
      (*observer)(url);
}

graphics::AttributedString WebView::addressPage(const std::string& url) {
  std::string host = url;
  if (auto scheme = host.find("://"); scheme != std::string::npos)
    host.erase(0, scheme + 3);
  host = host.substr(0, host.find_first_of("/?#"));
  auto& fonts = graphics::FontRegistry::shared();
  graphics::AttributedString page(
      host.empty() ? url : host,
      {fonts.systemFont(17, graphics::SystemFontWeight::semibold), graphics::Color::white(0.1)});
  // The address without its query and fragment: those carry what the page was asked with (a
  // sign-in's tokens among it), which a page never shows.
  const std::string address = url.substr(0, url.find_first_of("?#"));
  page.append("\n" + address, {fonts.systemFont(13), graphics::Color::white(0.4)});
  page.setParagraphStyle({graphics::TextAlignment::left, graphics::LineBreakMode::byCharWrapping});
  return page;
}

void WebView::navigate(const std::string& url,
                       NavigationType type,
                       std::optional<size_t> historyIndex) {
  uint64_t generation = ++generation_;
  std::weak_ptr<View> weak = weak_from_this();
  DispatchQueue::main()->async([weak, url, type, generation, historyIndex] {
    auto self = std::static_pointer_cast<WebView>(weak.lock());
    if (!self || self->generation_ != generation)
      return;
    auto d = self->delegate_.lock();
    if (d && !d->decidePolicyForNavigation(*self, url, type))
      return;
    self->loaded_.push_back(url);
    self->setCurrentURL(url);
    self->loading_ = true;
    if (d)
      d->didStartProvisionalNavigation(*self);
    auto redirect = self->redirects_.find(url);
    if (redirect != self->redirects_.end()) {
      self->loading_ = false;
      self->navigate(redirect->second, NavigationType::other);
      return;
    }
    auto failure = self->failures_.find(url);
    if (failure != self->failures_.end() && !failure->second.afterCommit) {
      self->loading_ = false;
      if (d)
        d->didFailProvisionalNavigation(*self, failure->second.error);
      return;
    }
    self->recordInHistory(url, type, historyIndex);
    // Nothing is fetched: a page committed from an address shows where it is, its host as a
    // heading over the whole address, as a loaded page is never a blank.
    if (url != self->htmlURL_ && url != "about:blank") {
      self->page_ = addressPage(url);
      self->setNeedsDisplay();
    }
    if (d)
      d->didCommitNavigation(*self);
    self->loading_ = false;
    if (failure != self->failures_.end()) {
      if (d)
        d->didFailNavigation(*self, failure->second.error);
      return;
    }
    if (d)
      d->didFinishNavigation(*self);
  });
}

}  // namespace platform::ui
