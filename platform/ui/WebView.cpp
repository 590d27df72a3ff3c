/*
 * Plays page loads by script instead of through a web engine: redirects and failures come from
 * maps the owner fills. load(), loadHTMLString(), reload(), link taps and the back list all end in
 * navigate(), which posts one task to the main queue; that task asks the delegate, moves the
 * current address, records the history at the commit and chooses the text to draw. Two counters
 * guard the asynchronous steps: generation_ lets the newest navigation win, and pageGeneration_
 * keeps a late document from replacing a newer page. Drawing and link lookup share pageRect(), so
 * a tap is matched against the layout that was drawn.
 */
#include "platform/ui/WebView.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>

#include "platform/dispatch/DispatchQueue.h"
#include "platform/graphics/FontRegistry.h"
#include "platform/graphics/GraphicsContext.h"
#include "platform/net/HttpClient.h"
#include "platform/net/URL.h"
#include "platform/ui/HtmlReader.h"
#include "platform/ui/ScrollView.h"

namespace platform::ui {

namespace {

// The most of a document the view reads: a page, not a download.
constexpr size_t kLargestDocument = 2u << 20;

// The file a "file:" address names (its %-escapes decoded); none for any other address.
std::optional<std::filesystem::path> localFile(const std::string& url) {
  constexpr std::string_view scheme = "file://";
  if (url.size() < scheme.size() ||
      !std::equal(scheme.begin(), scheme.end(), url.begin(),
                  [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); }))
    return std::nullopt;
  std::string rest = url.substr(scheme.size());
  // Cut before the escapes are decoded, so that an escaped %3F or %23 stays part of the file's
  // name.
  rest = rest.substr(0, rest.find_first_of("?#"));
  // "localhost/tmp/a" becomes "/tmp/a"; the slash must stay, as the check at the end takes
  // absolute paths only and so refuses any other host.
  if (rest.rfind("localhost/", 0) == 0)
    rest.erase(0, std::string_view("localhost").size());
  std::string path;
  for (size_t i = 0; i < rest.size(); ++i) {
    // A percent sign without two hex digits after it is kept as it stands: "a%20b" gives "a b",
    // while "100%" stays "100%".
    if (rest[i] == '%' && i + 2 < rest.size() &&
        std::isxdigit(static_cast<unsigned char>(rest[i + 1])) &&
        std::isxdigit(static_cast<unsigned char>(rest[i + 2]))) {
      path += static_cast<char>(std::stoi(rest.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else {
      path += rest[i];
    }
  }
  if (path.empty() || path.front() != '/')
    return std::nullopt;
  return std::filesystem::path(path);
}

// `name` is a file's extension or a Content-Type, so ".xhtml" and "text/html; charset=utf-8" both
// match. ".htm" does not contain "html" and depends on the text itself: its first character past
// the white space must be '<'.
bool looksLikeMarkup(const std::string& text, const std::string& name) {
  std::string lowered = name;
  std::transform(lowered.begin(), lowered.end(), lowered.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (lowered.find("html") != std::string::npos)
    return true;
  const auto start = text.find_first_not_of(" \t\r\n");
  return start != std::string::npos && text[start] == '<';
}

// A document as the page draws it: HTML as the HTML reader reads it for a page, any other text
// as it is inside the browser's margin.
std::optional<HtmlPage> documentPage(const std::string& text, bool markup) {
  if (markup) {
    if (auto page = pageFromHTML(text, WebView::pageMargin); page && !page->text.empty())
      return std::move(*page);
  }
  // Markup in which the reader found no text also arrives here and is drawn as its source. With no
  // text at all there is no page, and the callers leave the one already shown.
  if (text.empty())
    return std::nullopt;
  graphics::AttributedString page(
      text, {graphics::FontRegistry::shared().systemFont(15), graphics::Color::white(0.1)});
  page.setParagraphStyle({graphics::TextAlignment::left, graphics::LineBreakMode::byWordWrapping});
  const double m = WebView::pageMargin;
  return HtmlPage{std::move(page), EdgeInsets{m, m, m, m}};
}

}  // namespace

void WebView::load(const std::string& url) {
  load(WebRequest{url});
}

void WebView::load(const WebRequest& request) {
  requests_.push_back(request);
  page_.reset();
  // A document still being fetched for the previous page now fails its generation check and is
  // dropped. Clearing htmlURL_ matters too: otherwise a load of the address an HTML string was
  // given under would count as that string's page.
  ++pageGeneration_;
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

// The scroll view is a subview in this view's own coordinates, so it starts at the origin and
// follows the size alone.
void WebView::layoutSubviews() {
  View::layoutSubviews();
  if (scrollView_)
    scrollView_->setFrame(Rect(Point(), frame().size));
}

void WebView::draw(graphics::GraphicsContext& context, const Rect& rect) {
  View::draw(context, rect);
  if (!page_ || page_->empty())
    return;
  context.drawText(*page_, pageRect());
}

void WebView::loadHTMLString(const std::string& html, const std::string& baseURL) {
  html_ = html;
  ++pageGeneration_;
  if (auto page = pageFromHTML(html, pageMargin)) {
    page_ = std::move(page->text);
    pageInsets_ = page->margin;
  } else {
    page_.reset();
  }
  setNeedsDisplay();
  // Set before navigate(), whose task compares the address with it at the commit and then keeps
  // the HTML drawn instead of putting the address page in its place.
  htmlURL_ = baseURL.empty() ? "about:blank" : baseURL;
  navigate(*htmlURL_, NavigationType::other);
}

void WebView::reload() {
  if (url_)
    navigate(*url_, NavigationType::reload);
}

// A view smaller than its margins gives an empty rectangle, not a negative one: 10 points wide
// with 8 on each side would be -6, and becomes 0.
Rect WebView::pageRect() const {
  const Rect inside = insetRect(bounds(), pageInsets_);
  return Rect(inside.origin.x, inside.origin.y, std::max(0.0, inside.size.width),
              std::max(0.0, inside.size.height));
}

std::string WebView::absoluteAddress(const std::string& href) const {
  // A colon marks a scheme only when it stands before any '/', '?' or '#': "mailto:a" is already
  // absolute, while "page?t=1:2" is relative.
  const auto scheme = href.find(':');
  if (scheme != std::string::npos && href.find_first_of("/?#") > scheme)
    return href;
  const std::string base = url_.value_or("");
  const auto schemeEnd = base.find("://");
  if (schemeEnd == std::string::npos)
    return href;
  if (href.rfind("//", 0) == 0)
    return base.substr(0, schemeEnd + 1) + href;
  const auto pathStart = base.find('/', schemeEnd + 3);
  const std::string origin = base.substr(0, pathStart);
  if (!href.empty() && href.front() == '/')
    return origin + href;
  const std::string page = base.substr(0, base.find_first_of("?#"));
  if (href.empty() || href.front() == '?' || href.front() == '#')
    return page + href;
  // Beside the current page: in the folder its path ends in.
  const auto folderEnd = page.rfind('/');
  return (folderEnd == std::string::npos || folderEnd < schemeEnd + 3
              ? page + "/"
              : page.substr(0, folderEnd + 1)) +
         href;
}

std::optional<std::string> WebView::linkAt(Point point) const {
  if (!page_)
    return std::nullopt;
  const Rect box = pageRect();
  auto index = page_->characterIndexAt({point.x - box.origin.x, point.y - box.origin.y}, box.size);
  if (!index)
    return std::nullopt;
  // The index counts through the text of all runs together, so `at` holds where the current run
  // starts. With runs of 5 and 3, index 6 is past the first and inside the second, which ends at
  // 8.
  size_t at = 0;
  for (const auto& run : page_->runs()) {
    if (*index < at + run.text.size())
      return run.attributes.link ? std::optional(absoluteAddress(*run.attributes.link))
                                 : std::nullopt;
    at += run.text.size();
  }
  return std::nullopt;
}

// Compares with the link as written, where linkAt() answers the absolute address. A run whose
// first character has no rectangle is passed over for a later run with the same link.
std::optional<Point> WebView::pointOfLink(const std::string& url) const {
  if (!page_)
    return std::nullopt;
  const Rect box = pageRect();
  size_t at = 0;
  for (const auto& run : page_->runs()) {
    if (run.attributes.link == url && !run.text.empty())
      if (auto character = page_->characterRect(at, box.size))
        return Point{box.origin.x + character->midX(), box.origin.y + character->midY()};
    at += run.text.size();
  }
  return std::nullopt;
}

std::vector<std::string> WebView::links() const {
  std::vector<std::string> found;
  if (page_)
    for (const auto& run : page_->runs())
      if (run.attributes.link &&
          std::find(found.begin(), found.end(), *run.attributes.link) == found.end())
        found.push_back(*run.attributes.link);
  return found;
}

// The answer says which link was hit, not that its page opened: the delegate decides later, in the
// queued task.
std::optional<std::string> WebView::tapAt(Point point) {
  auto link = linkAt(point);
  if (link)
    activateLink(*link);
  return link;
}

void WebView::activateLink(const std::string& url) {
  navigate(url, NavigationType::linkActivated);
}

void WebView::evaluateJavaScript(
    const std::string& script,
    std::function<void(const Value&, const std::optional<Error>&)> done) {
  // The script is kept, not run; `done` gets an empty value and no error through the main queue,
  // not inside this call.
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
  // Going back moves the position and keeps the entries ahead of it.
  if (index && *index < history_.size()) {
    current_ = *index;
    return;
  }
  // A reload stays on its entry. With an empty history, as when the first load failed before its
  // commit, it is recorded like a new page.
  if (type == NavigationType::reload && !history_.empty())
    return;
  // With a, b, c and the position back at a, a new page d leaves a, d. The check for an empty
  // history matters, as resizing to 1 would add a blank entry.
  if (!history_.empty())
    history_.resize(current_ + 1);
  history_.push_back(url);
  current_ = history_.size() - 1;
}

std::shared_ptr<WebView::URLObserver> WebView::observeURL(URLObserver observer) {
  // The view keeps only a weak reference, so the caller's token alone keeps the observer alive and
  // dropping it ends the calls.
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
  // Locking at each turn skips an observer dropped by an earlier one and keeps the called one
  // alive until it returns. One added meanwhile first hears the next change.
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
  // An address has few places to break between words, so it wraps at any character.
  page.setParagraphStyle({graphics::TextAlignment::left, graphics::LineBreakMode::byCharWrapping});
  return page;
}

void WebView::readDocument(const std::string& url) {
  // Taken after navigate() has counted the new page, so it stands for the page this document
  // belongs to. The file branch finishes within this call and needs no check; the HTTP answer
  // comes later and does.
  const uint64_t shown = pageGeneration_;
  if (auto file = localFile(url)) {
    std::ifstream in(*file, std::ios::binary);
    if (!in)
      return;
    std::string text(kLargestDocument, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // Cut to what was read: a short file leaves no trailing zero bytes, and a longer one ends at
    // the limit.
    text.resize(static_cast<size_t>(in.gcount()));
    if (auto page = documentPage(text, looksLikeMarkup(text, file->extension().string()))) {
      page_ = std::move(page->text);
      pageInsets_ = page->margin;
      setNeedsDisplay();
    }
    return;
  }
  auto address = net::URL::parse(url);
  if (!address || !address->isLoopback() ||
      (address->scheme() != "http" && address->scheme() != "https"))
    return;
  net::HttpRequest request;
  request.url = url;
  request.timeoutInterval = 30;
  request.maximumBodySize = kLargestDocument;
  std::weak_ptr<View> weak = weak_from_this();
  net::HttpClient::shared()->send(
      std::move(request), DispatchQueue::main(), [weak, shown](Result<net::HttpResponse> answer) {
        auto self = std::static_pointer_cast<WebView>(weak.lock());
        // A later page, or an HTML string, has taken its place meanwhile.
        if (!self || self->pageGeneration_ != shown || !answer || answer->statusCode != 200)
          return;
        const std::string text = answer->bodyText();
        if (auto page = documentPage(
                text, looksLikeMarkup(text, answer->value("Content-Type").value_or("")))) {
          self->page_ = std::move(page->text);
          self->pageInsets_ = page->margin;
          self->setNeedsDisplay();
        }
      });
}

void WebView::navigate(const std::string& url,
                       NavigationType type,
                       std::optional<size_t> historyIndex) {
  // Each call makes the tasks queued before it stale, and stopLoading() does the same by raising
  // the counter.
  uint64_t generation = ++generation_;
  std::weak_ptr<View> weak = weak_from_this();
  DispatchQueue::main()->async([weak, url, type, generation, historyIndex] {
    auto self = std::static_pointer_cast<WebView>(weak.lock());
    if (!self || self->generation_ != generation)
      return;
    auto d = self->delegate_.lock();
    // A refusal comes before the address, the list of loads or the delegate's start event; without
    // a delegate every navigation goes ahead.
    if (d && !d->decidePolicyForNavigation(*self, url, type))
      return;
    self->loaded_.push_back(url);
    self->setCurrentURL(url);
    self->loading_ = true;
    if (d)
      d->didStartProvisionalNavigation(*self);
    // Looked up before the failures, so an address with both is redirected. The redirecting
    // address becomes the current one for a moment but never enters the history.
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
    // A page committed from an address shows where it is, its host as a heading over the whole
    // address, as a loaded page is never a blank; a local file, and a page of this machine
    // (loopback), are read and drawn as their document instead.
    if (url != self->htmlURL_ && url != "about:blank") {
      self->page_ = addressPage(url);
      self->pageInsets_ = EdgeInsets{pageMargin, pageMargin, pageMargin, pageMargin};
      // Must precede readDocument(), which remembers this count. The address page set above stays
      // whenever no document can be read.
      ++self->pageGeneration_;
      self->setNeedsDisplay();
      self->readDocument(url);
    }
    if (d)
      d->didCommitNavigation(*self);
    // Cleared before the last event, so the delegate finds isLoading() false there, though still
    // true in didCommitNavigation. A failure left at this point is one scripted for after the
    // commit, and its page keeps its place in the history.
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
