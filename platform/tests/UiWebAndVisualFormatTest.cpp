// The visual-format reader of layout constraints, the web view's requests, redirects, late
// failures and scroll view, and the process-wide steps of alerts and image pickers.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Error.h"
#include "platform/foundation/Files.h"
#include "platform/graphics/RecordingContext.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/AppHarness.h"
#include "platform/ui/ImagePickerController.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Snapshot.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/WebVideoPlayerView.h"
#include "platform/ui/WebView.h"
#include "sim/http/LoopbackHttpServer.h"

namespace uiwebandformattest {
namespace {

using namespace platform::ui;

class Recorder : public WebViewNavigationDelegate {
 public:
  std::vector<std::string> events;
  bool decidePolicyForNavigation(WebView&, const std::string& url, NavigationType type) override {
    events.push_back("decide " + url + (type == NavigationType::other ? " other" : " link"));
    return true;
  }
  void didStartProvisionalNavigation(WebView&) override { events.push_back("start"); }
  void didCommitNavigation(WebView&) override { events.push_back("commit"); }
  void didFinishNavigation(WebView&) override { events.push_back("finish"); }
  void didFailNavigation(WebView&, const platform::Error& e) override {
    events.push_back("fail " + std::to_string(e.code()));
  }
  void didFailProvisionalNavigation(WebView&, const platform::Error& e) override {
    events.push_back("fail early " + std::to_string(e.code()));
  }
};

class Scrolls : public ScrollViewDelegate {
 public:
  int count = 0;
  void scrollViewDidScroll(ScrollView&) override { ++count; }
};

class UiWebAndVisualFormatTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = std::make_shared<ViewController>();
    app.show(root);
  }
  AppHarness app;
  std::shared_ptr<ViewController> root;
};

TEST_F(UiWebAndVisualFormatTest, VisualFormatsPlaceOneViewWithLiteralsMetricsAndPriorities) {
  struct Row {
    std::vector<std::string> formats;
    Rect frame;
  };
  // The box is 300 x 100 at the root's origin; each row lays a fresh view out in it.
  const std::vector<Row> rows = {
      {{"H:|-(m)-[view]-(m)-|", "V:|-(8@999)-[view]-(8@999)-|"}, Rect(10, 8, 280, 84)},
      {{"|-20-[view(120)]", "V:|[view(==40)]"}, Rect(20, 0, 120, 40)},
      {{"H:[view(w@750)]-|", "V:|-[view]-(m)-|"}, Rect(262, 8, 30, 82)},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.formats.front());
    auto box = std::make_shared<View>(Rect(0, 0, 300, 100));
    root->view()->addSubview(box);
    auto view = std::make_shared<View>();
    view->setTranslatesAutoresizingMaskIntoConstraints(false);
    box->addSubview(view);
    for (const auto& format : row.formats)
      for (const auto& c : LayoutConstraint::constraintsWithVisualFormat(
               format, {{"m", 10}, {"w", 30}}, {{"view", view}}))
        box->addConstraint(c);
    box->layoutIfNeeded();
    EXPECT_EQ(view->frame(), row.frame);
    box->removeFromSuperview();
  }

  auto box = std::make_shared<View>(Rect(0, 0, 300, 100));
  root->view()->addSubview(box);
  auto view = std::make_shared<View>();
  box->addSubview(view);
  auto made = LayoutConstraint::constraintsWithVisualFormat("V:|-(s@999)-[view]", {{"s", 8}},
                                                            {{"view", view}});
  ASSERT_EQ(made.size(), 1u);
  EXPECT_EQ(made[0]->priority(), 999);
  EXPECT_EQ(made[0]->firstAttribute(), LayoutAttribute::top);
  EXPECT_FALSE(made[0]->isActive());

  auto alone = std::make_shared<View>();
  for (const char* bad :
       {"H:|-(x)-[view]", "H:|-[other]", "H:[view][view]", "H:|-(8)-view", "H:[view]-8"}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(LayoutConstraint::constraintsWithVisualFormat(bad, {}, {{"view", view}}),
                 platform::Exception);
  }
  EXPECT_THROW(LayoutConstraint::constraintsWithVisualFormat("H:|[view]|", {}, {{"view", alone}}),
               platform::Exception);
}

TEST_F(UiWebAndVisualFormatTest, TheWebViewKeepsRequestsFollowsRedirectsAndFailsLate) {
  auto web = std::make_shared<WebView>(Rect(0, 0, 375, 600));
  auto recorder = std::make_shared<Recorder>();
  web->setNavigationDelegate(recorder);
  root->view()->addSubview(web);

  web->load(WebRequest{"https://example.com/a",
                       URLRequestCachePolicy::reloadIgnoringLocalAndRemoteCacheData, 30});
  web->scriptRedirect("https://example.com/old", "https://example.com/new");
  app.settle();
  web->load("https://example.com/old");
  app.settle();
  EXPECT_EQ(recorder->events,
            (std::vector<std::string>{"decide https://example.com/a other", "start", "commit",
                                      "finish", "decide https://example.com/old other", "start",
                                      "decide https://example.com/new other", "start", "commit",
                                      "finish"}));
  ASSERT_EQ(web->requests().size(), 2u);
  EXPECT_EQ(web->requests()[0].cachePolicy,
            URLRequestCachePolicy::reloadIgnoringLocalAndRemoteCacheData);
  EXPECT_EQ(web->requests()[0].timeoutInterval, 30);
  EXPECT_EQ(web->requests()[1].cachePolicy, URLRequestCachePolicy::useProtocolCachePolicy);
  EXPECT_EQ(web->url(), "https://example.com/new");

  recorder->events.clear();
  web->scriptFailure("https://example.com/late", platform::Error("NSURLErrorDomain", -1001), true);
  web->scriptFailure("https://example.com/early", platform::Error("NSURLErrorDomain", -1009));
  web->load("https://example.com/late");
  app.settle();
  web->load("https://example.com/early");
  app.settle();
  EXPECT_EQ(recorder->events,
            (std::vector<std::string>{"decide https://example.com/late other", "start", "commit",
                                      "fail -1001", "decide https://example.com/early other",
                                      "start", "fail early -1009"}));

  auto scrolls = std::make_shared<Scrolls>();
  web->scrollView()->setScrollViewDelegate(scrolls);
  EXPECT_EQ(web->scrollView()->superview(), web);
  web->scrollView()->setContentSize(Size(375, 2000));
  web->scrollView()->setContentOffset(Point(0, 300));
  EXPECT_EQ(scrolls->count, 1);
  app.settle();
  EXPECT_EQ(web->scrollView()->frame(), Rect(0, 0, 375, 600));
  EXPECT_EQ(web->scrollView()->contentOffset(), Point(0, 300));
}

// What a web view of 200 x 80 points on white draws for a page: the box of its ink (pixels that
// are not white), the darkest ink, the reddest ink and the blue ink (how much of it each row has).
struct Ink {
  int count = 0;
  int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;
  int darkest = 255;
  bool red = false;
  int blueCount = 0;
  std::map<int, int> blueRows;
};

Ink inkOf(WebView& web) {
  Ink ink;
  auto picture = snapshotImage(web, 1);
  EXPECT_TRUE(picture);
  if (!picture)
    return ink;
  for (int y = 0; y < picture->pixelHeight(); ++y)
    for (int x = 0; x < picture->pixelWidth(); ++x) {
      auto p = *picture->pixel(x, y);
      if (p.red > 200 && p.green > 200 && p.blue > 200)
        continue;
      ++ink.count;
      ink.left = std::min(ink.left, x);
      ink.right = std::max(ink.right, x);
      ink.top = std::min(ink.top, y);
      ink.bottom = std::max(ink.bottom, y);
      ink.darkest = std::min<int>(ink.darkest, std::max({p.red, p.green, p.blue}));
      ink.red = ink.red || (p.red > 180 && p.green < 80 && p.blue < 80);
      if (p.blue > 150 && p.red < 80 && p.green < 80)
        ++ink.blueCount;
      // A thin line may be drawn lighter than the glyphs: any clearly blue pixel counts.
      if (p.blue > p.red + 60 && p.blue > p.green + 60)
        ++ink.blueRows[y];
    }
  return ink;
}

TEST_F(UiWebAndVisualFormatTest, AnHtmlPageIsDrawnInTheViewsWidthInsideItsMargin) {
  auto web = std::make_shared<WebView>(Rect(0, 0, 200, 80));
  web->setBackgroundColor(platform::graphics::Color::whiteColor());
  root->view()->addSubview(web);

  web->loadHTMLString("<b>Hi</b> there");
  const Ink bold = inkOf(*web);
  EXPECT_LT(bold.darkest, 60) << "the text is drawn dark";
  EXPECT_GE(bold.left, WebView::pageMargin);
  EXPECT_GE(bold.top, WebView::pageMargin);
  EXPECT_LT(bold.bottom, 24) << "one line at the top";

  web->loadHTMLString("Hi there");
  const Ink plain = inkOf(*web);
  EXPECT_GT(bold.count, plain.count) << "bold draws heavier strokes";

  web->loadHTMLString("<span style=\"color: #FF0000\">Hi</span>");
  EXPECT_TRUE(inkOf(*web).red);

  // A long text wraps inside the margin; a line break starts a new line.
  web->loadHTMLString("one two three four five six seven eight nine ten eleven twelve");
  const Ink wrapped = inkOf(*web);
  EXPECT_LE(wrapped.right, 200 - WebView::pageMargin);
  EXPECT_GT(wrapped.bottom, plain.bottom + 10);
  web->loadHTMLString("one<br>two");
  EXPECT_GT(inkOf(*web).bottom, plain.bottom + 10);

  // An empty page draws nothing; so does a page from an address until it is committed.
  web->loadHTMLString("");
  EXPECT_EQ(inkOf(*web).count, 0);
  web->loadHTMLString("Hi");
  web->load("https://example.com/page");
  EXPECT_EQ(inkOf(*web).count, 0);
}

// A page set for a phone keeps the margin its body's styles give (a rule or the body's own
// style), and a link in it reads as a link: in the browser's blue and underlined, unless the
// page colours it itself.
TEST_F(UiWebAndVisualFormatTest, APageKeepsItsBodysMarginAndDrawsItsLinksAsLinks) {
  auto web = std::make_shared<WebView>(Rect(0, 0, 200, 80));
  web->setBackgroundColor(platform::graphics::Color::whiteColor());
  root->view()->addSubview(web);

  const struct {
    const char* html;
    int left, top;
  } margins[] = {
      {"<html><body>Hi</body></html>", 8, 8},
      {"<html><body style=\"margin: 16px\">Hi</body></html>", 16, 16},
      {"<style>body { margin: 4px 20px }</style><body>Hi</body>", 20, 4},
      {"<body style=\"margin: 0; margin-left: 24px\">Hi</body>", 24, 0},
      {"<body style=\"margin: auto\">Hi</body>", 8, 8},
  };
  for (const auto& page : margins) {
    web->loadHTMLString(page.html);
    const Ink ink = inkOf(*web);
    EXPECT_GE(ink.left, page.left) << page.html;
    EXPECT_LE(ink.left, page.left + 3) << page.html;
    EXPECT_GE(ink.top, page.top) << page.html;
    EXPECT_LE(ink.top, page.top + 6) << page.html;
  }

  web->loadHTMLString("call us or use our <a href=\"https://example.com/form\">form</a>");
  const Ink link = inkOf(*web);
  EXPECT_GT(link.blueCount, 20) << "the link is drawn blue";
  web->loadHTMLString("call us or use our form");
  const Ink plain = inkOf(*web);
  EXPECT_EQ(plain.blueCount, 0);
  // The underline: a blue line along the word below where the text's ink ends.
  int underline = 0;
  for (const auto& [y, count] : link.blueRows)
    if (y > plain.bottom)
      underline = std::max(underline, count);
  EXPECT_GT(underline, 15) << "the link is underlined";

  web->loadHTMLString("<a href=\"https://example.com/form\" style=\"color: #FF0000\">form</a>");
  const Ink red = inkOf(*web);
  EXPECT_TRUE(red.red);
  EXPECT_EQ(red.blueCount, 0) << "the page's own colour for the link";
}

// A finger on a link follows it as the page writes it, made absolute against the page's address
// as a browser makes it; a tap beside the link, or on plain text, follows nothing.
TEST_F(UiWebAndVisualFormatTest, ATapOnALinkFollowsItFromThePagesAddress) {
  auto web = std::make_shared<WebView>(Rect(0, 0, 300, 120));
  root->view()->addSubview(web);
  auto recorder = std::make_shared<Recorder>();
  web->setNavigationDelegate(recorder);
  const struct {
    const char* href;
    const char* followed;
  } links[] = {
      {"https://other.example/a", "https://other.example/a"},
      {"mailto:care@help.example.org", "mailto:care@help.example.org"},
      {"//cdn.example/b", "https://cdn.example/b"},
      {"/articles/1", "https://help.example.org/articles/1"},
      {"next", "https://help.example.org/guide/next"},
      {"?page=2", "https://help.example.org/guide/start?page=2"},
      {"#top", "https://help.example.org/guide/start#top"},
  };
  for (const auto& link : links) {
    web->loadHTMLString(std::string("Read <a href=\"") + link.href + "\">this article</a> now",
                        "https://help.example.org/guide/start?token=t");
    app.settle();
    EXPECT_EQ(web->links(), std::vector<std::string>{link.href});
    const auto at = web->pointOfLink(link.href);
    ASSERT_TRUE(at) << link.href;
    recorder->events.clear();
    ASSERT_TRUE(app.tapAt(web, *at));
    EXPECT_EQ(recorder->events.empty() ? "" : recorder->events.front(),
              std::string("decide ") + link.followed + " link")
        << link.href;
  }
  web->loadHTMLString("Read <a href=\"/a\">this</a> now", "https://help.example.org/");
  app.settle();
  recorder->events.clear();
  EXPECT_FALSE(web->tapAt({WebView::pageMargin + 2, WebView::pageMargin + 6})) << "on \"Read\"";
  EXPECT_FALSE(web->tapAt({250, 100})) << "below the text";
  app.settle();
  EXPECT_TRUE(recorder->events.empty());
  EXPECT_EQ(web->pointOfLink("/b"), std::nullopt);
}

// Nothing is fetched, but a page loaded from an address is never a blank once it has come: it
// shows its host as a heading over its address (without the query, which may hold a sign-in's
// tokens), inside the margin; a failed load shows
// nothing (the screen tells its error), and an HTML string keeps its own text.
TEST_F(UiWebAndVisualFormatTest, APageFromAnAddressShowsWhereItIsOnceCommitted) {
  auto web = std::make_shared<WebView>(Rect(0, 0, 200, 80));
  web->setBackgroundColor(platform::graphics::Color::whiteColor());
  root->view()->addSubview(web);
  web->load("https://help.example.org/faq?lang=en&accessToken=a_b-c#top");
  app.settle();
  platform::graphics::RecordingContext ctx({200, 80});
  web->draw(ctx, web->bounds());
  auto texts = ctx.operations(platform::graphics::OperationKind::drawText);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].text, "help.example.org\nhttps://help.example.org/faq");
  EXPECT_EQ(texts[0].lineCount >= 2, true);
  const Ink shown = inkOf(*web);
  EXPECT_GT(shown.count, 0);
  EXPECT_GE(shown.left, WebView::pageMargin);
  EXPECT_LE(shown.right, 200 - WebView::pageMargin);

  web->scriptFailure("https://help.example.org/down", platform::Error("NSURLErrorDomain", -1009));
  web->load("https://help.example.org/down");
  app.settle();
  EXPECT_EQ(inkOf(*web).count, 0);

  web->loadHTMLString("Hi", "https://help.example.org/");
  app.settle();
  platform::graphics::RecordingContext html({200, 80});
  web->draw(html, web->bounds());
  auto htmlTexts = html.operations(platform::graphics::OperationKind::drawText);
  ASSERT_EQ(htmlTexts.size(), 1u);
  EXPECT_EQ(htmlTexts[0].text, "Hi");
}

// A document the phone has (a local or bundled file) or a page served on this machine is drawn
// as its page once committed: HTML as read, other text as it is; a file that cannot be read, a
// page that does not come and a remote address show where they are.
TEST_F(UiWebAndVisualFormatTest, ALocalFileOrALoopbackPageIsDrawnAsItsDocument) {
  auto web = std::make_shared<WebView>(Rect(0, 0, 240, 160));
  web->setBackgroundColor(platform::graphics::Color::whiteColor());
  root->view()->addSubview(web);
  auto drawn = [&] {
    app.settle();
    platform::graphics::RecordingContext ctx({240, 160});
    web->draw(ctx, web->bounds());
    std::string text;
    for (const auto& op : ctx.operations(platform::graphics::OperationKind::drawText))
      text += op.text;
    return text;
  };
  const auto folder = platform::files::makeTemporaryDirectory("webview-documents");
  ASSERT_TRUE(platform::files::writeTextAtomically(
      (folder / "End user terms.html").string(),
      "<html><body><b>End user terms</b><br>Read these terms.</body></html>"));
  ASSERT_TRUE(platform::files::writeTextAtomically((folder / "notes.txt").string(),
                                                   "Plain notes < not markup"));

  web->load("file://" + (folder / "End%20user%20terms.html").string());
  EXPECT_EQ(drawn(), "End user terms\nRead these terms.");
  EXPECT_GT(inkOf(*web).count, 0);
  EXPECT_GE(inkOf(*web).left, WebView::pageMargin);
  web->load("file://" + (folder / "notes.txt").string());
  EXPECT_EQ(drawn(), "Plain notes < not markup");
  web->load("file://" + (folder / "missing.html").string());
  EXPECT_NE(drawn().find("missing.html"), std::string::npos) << "where it is";

  sim::LoopbackHttpServer server;
  sim::ScriptedResponse page;
  page.body = "<p>Privacy <i>notice</i></p>";
  page.contentType = "text/html";
  server.enqueue(page);
  server.enqueue(sim::ScriptedResponse::withStatus(404, "gone"));
  web->load(server.baseURL() + "/legal/privacy.html");
  EXPECT_EQ(drawn(), "Privacy notice");
  ASSERT_EQ(server.requests().size(), 1u);
  EXPECT_EQ(server.requests()[0].path, "/legal/privacy.html");
  web->load(server.baseURL() + "/legal/gone.html");
  EXPECT_EQ(drawn(), "127.0.0.1:" + std::to_string(server.port()) + "\n" + server.baseURL() +
                         "/legal/gone.html");

  // A page of another machine is not fetched.
  web->load("https://www.example.org/eula.html");
  EXPECT_EQ(drawn(), "www.example.org\nhttps://www.example.org/eula.html");
  EXPECT_EQ(server.requests().size(), 2u);
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
}

TEST_F(UiWebAndVisualFormatTest, TheAddressObserverHearsEachChangeWhileItsTokenLives) {
  auto web = std::make_shared<WebView>(Rect(0, 0, 375, 600));
  root->view()->addSubview(web);
  std::vector<std::string> heard;
  auto token = web->observeURL([&](const std::string& url) { heard.push_back(url); });
  web->load("https://example.com/a");
  app.settle();
  web->reload();
  app.settle();
  web->activateLink("https://example.com/b");
  app.settle();
  web->goBack();
  app.settle();
  EXPECT_EQ(heard, (std::vector<std::string>{"https://example.com/a", "https://example.com/b",
                                             "https://example.com/a"}))
      << "a reload of the same page is no change";
  token.reset();
  web->load("https://example.com/c");
  app.settle();
  EXPECT_EQ(heard.size(), 3u) << "a released observation hears nothing";
}

TEST_F(UiWebAndVisualFormatTest, AlertsAndPickersFollowTheStepsSetForTheProcess) {
  auto alert = AlertController::create("Title", "Message", AlertControllerStyle::alert);
  EXPECT_EQ(alert->supportedInterfaceOrientations(),
            ViewController().supportedInterfaceOrientations());
  AlertController::setRotationRule(
      {[] { return false; }, [] { return InterfaceOrientationMask::all; }});
  EXPECT_FALSE(alert->shouldAutorotate());
  EXPECT_EQ(alert->supportedInterfaceOrientations(), InterfaceOrientationMask::all);

  auto picker = std::make_shared<ImagePickerController>();
  int steps = 0;
  ImagePickerController::setWillLayoutSubviewsStep([&](ImagePickerController& p) {
    ++steps;
    EXPECT_EQ(&p, picker.get());
  });
  picker->viewWillLayoutSubviews();
  EXPECT_EQ(steps, 1);
}

}  // namespace
}  // namespace uiwebandformattest

namespace uiwebvideoplayertest {
namespace {

using namespace platform::ui;

class PlayerListener : public WebVideoPlayerViewDelegate {
 public:
  std::vector<std::string> heard;
  void playerViewDidBecomeReady(WebVideoPlayerView&) override { heard.push_back("ready"); }
  void playerViewDidChangeToState(WebVideoPlayerView&, WebVideoPlayerState state) override {
    heard.push_back("state " + std::to_string(static_cast<int>(state)));
  }
  void playerViewReceivedError(WebVideoPlayerView&, WebVideoPlayerError error) override {
    heard.push_back("error " + std::to_string(static_cast<int>(error)));
  }
};

TEST(WebVideoPlayerView, KeepsTheVideoAndCommandsAndPassesThePlayersReportsOn) {
  WebVideoPlayerView player;
  EXPECT_FALSE(player.loadWithVideoId("", {}));
  EXPECT_FALSE(player.loadedVideoId());
  ASSERT_TRUE(player.loadWithVideoId("abc123", platform::Dictionary{{"controls", int64_t{0}}}));
  EXPECT_EQ(player.loadedVideoId(), std::optional<std::string>("abc123"));
  EXPECT_EQ(player.playerVars()["controls"], platform::Value(int64_t{0}));
  player.playVideo();
  player.pauseVideo();
  player.seekToSeconds(1, false);
  player.seekToSeconds(2.5, true);
  player.stopVideo();
  EXPECT_EQ(player.commands(),
            (std::vector<std::string>{"play", "pause", "seek 1", "seek-ahead 2.500000", "stop"}));

  player.reportReady();  // nobody listens: nothing happens
  auto listener = std::make_shared<PlayerListener>();
  player.delegate = listener;
  player.reportReady();
  player.reportState(WebVideoPlayerState::ended);
  player.reportError(WebVideoPlayerError::videoNotFound);
  EXPECT_EQ(listener->heard, (std::vector<std::string>{"ready", "state 1", "error 2"}));
}

// A ready video keeps its shape in a player of any other: a phone's full-screen player shows it in
// a band across the middle with black above and below, a wide one with black at its sides; a
// player of nearly the video's shape shows it whole, with no seam of black along an edge.
TEST(WebVideoPlayerView, AReadyVideoStandsFittedInTheMiddleWithBlackAroundIt) {
  struct Case {
    const char* name;
    Size player;
    Rect video;  // where the video's picture stands
  };
  const Case cases[] = {
      {"a full-screen phone", {375, 667}, {0, 228, 375, 211}},
      {"a wide strip", {600, 200}, {122, 0, 356, 200}},
      {"the video's own shape", {320, 180}, {0, 0, 320, 180}},
      {"within half a point of it", {375, 211}, {0, 0, 375, 211}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto player = std::make_shared<WebVideoPlayerView>(Rect(0, 0, c.player.width, c.player.height));
    ASSERT_TRUE(player->loadWithVideoId("abc123", {}));
    player->reportReady();
    player->playVideo();
    const Rect v = player->videoFrame();
    EXPECT_NEAR(v.minX(), c.video.minX(), 0.01);
    EXPECT_NEAR(v.minY(), c.video.minY(), 0.01);
    EXPECT_NEAR(v.width(), c.video.width(), 0.01);
    EXPECT_NEAR(v.height(), c.video.height(), 0.01);
    // Drawn as a phone of two pixels a point shows it; the checks below are in points.
    auto picture = snapshotImage(*player, 2);
    ASSERT_TRUE(picture);
    auto at = [&](double x, double y) {
      return picture->pixel(static_cast<int>(x * 2), static_cast<int>(y * 2));
    };
    auto black = [&](double x, double y) {
      const auto p = at(x, y);
      return p && p->alpha == 255 && p->red <= 5 && p->green <= 5 && p->blue <= 5;
    };
    // The video's picture reaches each of its edges: the outermost pixels of its corners are
    // the colours just inside them, with no seam of black along an edge.
    const double last = 0.5;  // the last pixel inside an edge, in points
    for (const auto& [x, y, inX, inY] :
         {std::array{v.minX(), v.minY(), v.minX() + 3, v.minY() + 3},
          {v.maxX() - last, v.minY(), v.maxX() - 3, v.minY() + 3},
          {v.minX(), v.maxY() - last, v.minX() + 3, v.maxY() - 3},
          {v.maxX() - last, v.maxY() - last, v.maxX() - 3, v.maxY() - 3}}) {
      EXPECT_FALSE(black(inX, inY)) << "the video at " << inX << ", " << inY;
      EXPECT_EQ(at(x, y), at(inX, inY)) << "the video's corner at " << x << ", " << y;
    }
    const double sideBand = v.minX(), topBand = v.minY();
    if (topBand >= 2) {
      EXPECT_TRUE(black(v.midX(), topBand / 2)) << "black above the video";
      EXPECT_TRUE(black(v.midX(), c.player.height - topBand / 2)) << "black below the video";
    }
    if (sideBand >= 2) {
      EXPECT_TRUE(black(sideBand / 2, v.midY())) << "black left of the video";
      EXPECT_TRUE(black(c.player.width - sideBand / 2, v.midY())) << "black right of the video";
    }
  }
}

}  // namespace
}  // namespace uiwebvideoplayertest
