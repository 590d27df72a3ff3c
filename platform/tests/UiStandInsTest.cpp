// Switches, pickers, progress, the web view's scripted engine, and the stand-ins of third-party
// views: message presenter, loading overlay, mail composer, document preview and pickers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Calendar.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/TimeZone.h"

#include "platform/dispatch/DispatchQueue.h"
#include "platform/graphics/FontRegistry.h"
#include "platform/ui/ActivityIndicatorOverlay.h"
#include "platform/ui/AppHarness.h"
#include "platform/ui/Button.h"
#include "platform/ui/CalendarMonthView.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/ImagePickerController.h"
#include "platform/ui/Label.h"
#include "platform/ui/MailComposeViewController.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/ProgressView.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Snapshot.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TextView.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/WebView.h"
#include "platform/ui/Window.h"

using namespace platform::ui;

namespace {

// Plays both roles of a picker that has one component. The names are public so that a test can
// shorten the list behind the picker's back and then reload it.
class Units : public PickerViewDataSource, public PickerViewDelegate {
 public:
  std::vector<std::string> names{"kg", "lb", "st"};
  // Filled from didSelectRow alone, so an empty list after selectRow() shows that a selection made
  // in code is not reported.
  std::vector<int> picked;
  int numberOfComponents(PickerView&) override { return 1; }
  int numberOfRowsInComponent(PickerView&, int) override { return static_cast<int>(names.size()); }
  // at() throws for a row outside the list, so a picker that asks for a stale row after the names
  // shrink fails the test instead of reading past the end.
  std::string titleForRow(PickerView&, int row, int) override { return names.at(row); }
  void didSelectRow(PickerView&, int row, int) override { picked.push_back(row); }
};

// Writes the policy question and the loading callbacks into one list, so a test can compare their
// order across different callbacks and not just their number.
class Navigation : public WebViewNavigationDelegate {
 public:
  std::vector<std::string> events;
  // Governs activated links alone. A navigation of another type, such as the one load() starts,
  // goes ahead even when this is false.
  bool allowLinks = true;
  bool decidePolicyForNavigation(WebView&, const std::string& url, NavigationType type) override {
    // Recorded before the answer is given, so a refused navigation still leaves its "decide"
    // entry.
    events.push_back("decide " + url);
    return type != NavigationType::linkActivated || allowLinks;
  }
  void didStartProvisionalNavigation(WebView&) override { events.push_back("start"); }
  void didCommitNavigation(WebView&) override { events.push_back("commit"); }
  void didFinishNavigation(WebView&) override { events.push_back("finish"); }
  void didFailNavigation(WebView&, const platform::Error& e) override {
    events.push_back("fail " + std::to_string(e.code()));
  }
};

// Keeps the results in the order they arrive and ignores the error argument.
class Mail : public MailComposeDelegate {
 public:
  std::vector<MailComposeResult> results;
  void mailComposeControllerDidFinish(MailComposeViewController&,
                                      MailComposeResult r,
                                      const std::optional<platform::Error>&) override {
    results.push_back(r);
  }
};

// Keeps the number of images per callback. A cancelled picker reports through the same callback
// with an empty list, so it shows up here as a 0.
class Photos : public PhotoPickerDelegate {
 public:
  std::vector<size_t> counts;
  void didFinishPicking(PhotoPickerViewController&, const std::vector<Image>& images) override {
    counts.push_back(images.size());
  }
};

// Builds a message with a label as tall as itself. The width is left at zero, since the tests look
// at a message's height and vertical place, not its width. The default height of 60 serves tests
// that don't measure it.
std::shared_ptr<MessageView> message(const std::string& text, double height = 60) {
  auto m = std::make_shared<MessageView>(Rect(0, 0, 0, height));
  auto label = std::make_shared<Label>(Rect(10, 0, 300, height));
  label->setText(text);
  m->addSubview(label);
  m->setBackgroundColor(Color::white(0.2));
  return m;
}

}  // namespace

// GoogleTest makes a new fixture object for each test, so the harness and the root controller
// start afresh. SetUp shows the root before the body runs, which lets tests add views straight to
// root->view() and tap them.
class UiStandInsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = std::make_shared<ViewController>();
    app.show(root);
  }
  AppHarness app;
  std::shared_ptr<ViewController> root;
};

TEST_F(UiStandInsTest, ASwitchFlipsOnATapOnly) {
  auto sw = std::make_shared<Switch>();
  sw->setFrame(Rect(20, 100, 51, 31));
  root->view()->addSubview(sw);
  std::vector<bool> changes;
  // The cast holds because the handler is attached to a Switch. It reads isOn() inside the
  // callback, so the recorded values also prove that the switch has flipped before it tells its
  // targets.
  sw->addTarget(ControlEvent::valueChanged,
                [&](Control& c) { changes.push_back(static_cast<Switch&>(c).isOn()); });
  // Setting the value in code changes the switch without an event. The two taps then go from on to
  // off and back, which gives false, true.
  sw->setOn(true);
  EXPECT_TRUE(changes.empty());
  ASSERT_TRUE(app.tap(sw));
  ASSERT_TRUE(app.tap(sw));
  EXPECT_EQ(changes, (std::vector<bool>{false, true}));
  // A disabled control refuses the tap, which the harness reports as false, and the value stays as
  // the second tap left it.
  sw->setEnabled(false);
  EXPECT_FALSE(app.tap(sw));
  EXPECT_TRUE(sw->isOn());
}

TEST_F(UiStandInsTest, PickersSelectWithinRangeAndTellTheirDelegate) {
  auto units = std::make_shared<Units>();
  auto picker = std::make_shared<PickerView>(Rect(0, 400, 375, 216));
  picker->setDataSource(units);
  picker->setDelegate(units);
  root->view()->addSubview(picker);
  // Rows run from 0 to 2, so 9 is pulled back to 2. The delegate hears nothing, because the
  // selection came from code.
  picker->selectRow(9, 0);
  EXPECT_EQ(picker->selectedRowInComponent(0), 2) << "kept in range";
  EXPECT_TRUE(units->picked.empty());
  // pickRow() plays the user's part: it reaches the delegate, and it refuses a row or component
  // that doesn't exist where selectRow() would move it into range. Row 3 is one past the last, and
  // component 1 is missing since the picker has just component 0.
  ASSERT_TRUE(app.pickRow(picker, 1));
  EXPECT_EQ(units->picked, std::vector<int>{1});
  EXPECT_FALSE(app.pickRow(picker, 3));
  EXPECT_FALSE(app.pickRow(picker, 0, 1));
  // Row 1 is selected at this point and no longer exists once one name is left. The reload has to
  // bring the selection back to row 0.
  units->names.resize(1);
  picker->reloadAllComponents();
  EXPECT_EQ(picker->selectedRowInComponent(0), 0);

  auto date = std::make_shared<DatePicker>();
  date->setFrame(Rect(0, 100, 375, 216));
  date->minimumDate = platform::Date(1000);
  date->maximumDate = platform::Date(2000);
  root->view()->addSubview(date);
  int changed = 0;
  date->addTarget(ControlEvent::valueChanged, [&](Control&) { ++changed; });
  // 5000 lies past the maximum and becomes 2000 without an event. The user's pick of 10 below
  // becomes 1000 and does send one, so the count ends at 1.
  date->setDate(platform::Date(5000));
  EXPECT_EQ(date->date(), platform::Date(2000));
  ASSERT_TRUE(app.pickDate(date, platform::Date(10)));
  EXPECT_EQ(date->date(), platform::Date(1000));
  EXPECT_EQ(changed, 1);

  auto bar = std::make_shared<ProgressView>();
  // One bar takes the values in turn: below the range, inside it, above it and not a number. NaN
  // needs its own handling in the bar, since comparisons with it are false; a stored NaN would
  // fail both expectations.
  for (double p : {-1.0, 0.25, 7.0, std::nan("")}) {
    bar->setProgress(p);
    EXPECT_GE(bar->progress(), 0);
    EXPECT_LE(bar->progress(), 1);
  }
}

TEST_F(UiStandInsTest, TheWebViewPlaysItsScriptedEvents) {
  auto web = std::make_shared<WebView>(root->view()->bounds());
  auto nav = std::make_shared<Navigation>();
  web->setNavigationDelegate(nav);
  root->view()->addSubview(web);
  web->load("https://example.com/terms");
  // The load is played out while the app settles, so the events are complete only after this call.
  app.settle();
  EXPECT_EQ(nav->events, (std::vector<std::string>{"decide https://example.com/terms", "start",
                                                   "commit", "finish"}));
  nav->events.clear();
  // The failure is tied to its address and has to be scripted before the link is followed. The
  // navigation then starts and fails without a commit.
  web->scriptFailure("https://example.com/down", platform::Error("NSURLErrorDomain", -1009));
  web->activateLink("https://example.com/down");
  app.settle();
  EXPECT_EQ(nav->events,
            (std::vector<std::string>{"decide https://example.com/down", "start", "fail -1009"}));
  nav->events.clear();
  // With links refused, the policy question is the last thing that happens: no start follows, and
  // the address joins neither loadedURLs() nor url(). The failed address does count in both,
  // because it passed the policy and began to load.
  nav->allowLinks = false;
  web->activateLink("https://elsewhere.example.org/");
  app.settle();
  EXPECT_EQ(nav->events, std::vector<std::string>{"decide https://elsewhere.example.org/"});
  EXPECT_EQ(web->loadedURLs(),
            (std::vector<std::string>{"https://example.com/terms", "https://example.com/down"}));
  EXPECT_EQ(web->url(), "https://example.com/down");
  EXPECT_FALSE(web->isLoading());
}

TEST_F(UiStandInsTest, MessagesShowOneAtATimeInTheirOwnWindow) {
  auto button = std::make_shared<Button>(Rect(100, 300, 100, 44));
  root->view()->addSubview(button);
  auto& presenter = MessagePresenter::shared();
  std::vector<std::string> hidden;
  MessageConfig forever;
  // No duration means no timeout, so the message stays until a tap or a call hides it. The minute
  // that passes further down checks this.
  forever.duration = std::nullopt;
  forever.position = MessagePosition::center;
  forever.dimBackground = true;
  forever.didHide = [&] { hidden.push_back("first"); };
  auto first = message("Reading saved", 200);
  presenter.show(first, forever);
  // The first message is still up, so this one waits its turn: current() stays with the first and
  // waiting() becomes 1.
  auto second = message("Synced");
  MessageConfig brief;
  brief.didHide = [&] { hidden.push_back("second"); };
  presenter.show(second, brief);
  EXPECT_EQ(presenter.current(), first);
  EXPECT_EQ(presenter.waiting(), 1u);
  EXPECT_GT(presenter.window()->windowLevel(), app.window()->windowLevel());
  EXPECT_FALSE(app.tap(button)) << "the dimmed background covers the screen";
  app.advance(60);
  EXPECT_EQ(presenter.current(), first) << "shown until hidden";

  // Hiding the first message runs its didHide and brings up the waiting one before the tap
  // returns; no clock time has to pass for the change.
  ASSERT_TRUE(app.tap(first)) << "a tap on the message hides it";
  EXPECT_EQ(hidden, std::vector<std::string>{"first"});
  EXPECT_EQ(presenter.current(), second);
  EXPECT_TRUE(app.tap(button)) << "no dimmed background: the rest of the screen takes touches";
  // This third message waits behind the second when hideAll() empties the queue. It shares the
  // config that would add "second", yet that word appears once in the list: a message dropped
  // before it was shown doesn't call didHide.
  presenter.show(message("Later"), brief);
  presenter.hideAll();
  EXPECT_EQ(presenter.current(), nullptr);
  EXPECT_EQ(presenter.waiting(), 0u);
  EXPECT_EQ(hidden, (std::vector<std::string>{"first", "second"}));
}

// A message that finds its height only once laid out keeps the place it was shown at, as one
// held by constraints does: a centred one stays centred, one at the bottom keeps its bottom edge.
TEST_F(UiStandInsTest, AMessageThatGrowsAfterItIsShownKeepsItsPlace) {
  auto& presenter = MessagePresenter::shared();
  const double screen = Screen::main().bounds().height();
  const double bottomInset = Screen::main().safeAreaInsets().bottom;
  // The anchor picks the coordinate that must not move, and expected says where it belongs on the
  // screen, so one loop can check both positions.
  struct Case {
    MessagePosition position;
    std::function<double(Rect)> anchor;
    double expected;
  };
  const Case cases[] = {
      {MessagePosition::center, [](Rect f) { return f.midY(); }, screen / 2},
      {MessagePosition::bottom, [](Rect f) { return f.maxY(); }, screen - bottomInset},
  };
  for (const auto& c : cases) {
    auto grows = message("Changes", 200);
    MessageConfig config;
    // Without a timeout, nothing but the hideAll() at the end of the round can take the message
    // down while its frame is measured.
    config.duration = std::nullopt;
    config.position = c.position;
    presenter.show(grows, config);
    // Growing from 200 to 360 adds 160 points. A centred message has to move its top up by 80 and
    // one at the bottom by the full 160; if the top stayed put, the anchor would slide down by
    // those amounts.
    grows->setHeightKeepingPlace(360);
    EXPECT_DOUBLE_EQ(grows->frame().height(), 360);
    EXPECT_DOUBLE_EQ(c.anchor(grows->frame()), c.expected) << static_cast<int>(c.position);
    // Clears the presenter for the next case. A message without a duration would otherwise stay
    // current and leave the next one waiting, not yet placed.
    presenter.hideAll();
  }
}

// The spinner shows on the overlay it is drawn on: white on the app's dark overlay, grey on the
// light default one, and a colour the screen gives it stays.
TEST_F(UiStandInsTest, TheLoadingSpinnerStandsOutFromItsOverlay) {
  // An empty background keeps the overlay's default, and an empty told leaves the choice of colour
  // to the spinner. seen is the colour expected once the overlay has been drawn.
  struct Case {
    const char* name;
    std::optional<Color> background;
    std::optional<Color> told;
    Color seen;
  };
  const std::vector<Case> cases{
      {"dark", Color::rgba(0x21 / 255.0, 0x22 / 255.0, 0x3A / 255.0, 0.7), std::nullopt,
       Color::whiteColor()},
      {"light default", std::nullopt, std::nullopt, Color::white(0.4)},
      {"told", Color::rgba(0x21 / 255.0, 0x22 / 255.0, 0x3A / 255.0, 0.7),
       Color::rgba(0, 0.41, 0.71), Color::rgba(0, 0.41, 0.71)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto host = std::make_shared<View>(Rect(0, 0, 200, 200));
    // The dark overlay is 70 percent opaque, so the host behind it affects the pixels. Over white,
    // its red channel comes to about 33 * 0.7 + 255 * 0.3 = 100.
    host->setBackgroundColor(Color::whiteColor());
    auto overlay = ActivityIndicatorOverlay::show(host, {50, 24});
    // The background is set after show(), so the spinner has to follow the overlay's later colour
    // and cannot settle on one when it is created.
    if (c.background)
      overlay->setBackgroundColor(c.background);
    if (c.told)
      overlay->indicator()->color = c.told;
    // At scale 1 a point is one pixel, so the coordinates below can be read as points of the 200
    // by 200 host.
    auto picture = snapshotImage(*host, 1);
    ASSERT_TRUE(picture);
    // The brightest and darkest drawn points of the spinner's box against the overlay's own.
    const auto behind = *picture->pixel(5, 5);
    // Holds the largest difference found, summed over the three colour channels, so a tint that
    // changes mainly one channel still counts. The blue of the "told" case, about (0, 105, 181),
    // lies near 168 from the dark overlay's (100, 100, 117), not far above the limit of 150.
    int far = 0;
    // A 50 by 24 box centred in 200 by 200 starts at (200 - 50) / 2 = 75 and (200 - 24) / 2 = 88.
    // The loops cover exactly that box; the comparison pixel at (5, 5) lies well outside it.
    for (int y = 88; y < 112; ++y)
      for (int x = 75; x < 125; ++x) {
        const auto p = *picture->pixel(x, y);
        far = std::max(far, std::abs(int(p.red) - int(behind.red)) +
                                std::abs(int(p.green) - int(behind.green)) +
                                std::abs(int(p.blue) - int(behind.blue)));
      }
    EXPECT_GT(far, 150) << "the spinner hardly differs from its overlay";
    EXPECT_EQ(overlay->indicator()->color, c.seen);
  }
}

TEST_F(UiStandInsTest, TheLoadingOverlayCoversItsHostOnce) {
  auto button = std::make_shared<Button>(Rect(100, 300, 100, 44));
  root->view()->addSubview(button);
  auto overlay = ActivityIndicatorOverlay::show(root->view(), {50, 24});
  // Asking again for the same host returns the overlay already there instead of stacking a second
  // one. The call gives no size, and the spinner keeps the 50 by 24 of the first call, as checked
  // below.
  EXPECT_EQ(ActivityIndicatorOverlay::show(root->view()), overlay);
  EXPECT_TRUE(overlay->indicator()->isAnimating());
  EXPECT_FALSE(app.tap(button));
  EXPECT_EQ(overlay->indicator()->frame().size, (Size{50, 24}));
  // One hide undoes both show() calls, because they share an overlay; nothing counts them. The
  // second hide finds no overlay and returns false, and the button can be tapped again.
  EXPECT_TRUE(ActivityIndicatorOverlay::hide(root->view()));
  EXPECT_FALSE(ActivityIndicatorOverlay::hide(root->view()));
  EXPECT_TRUE(app.tap(button));
}

TEST_F(UiStandInsTest, ComposerAndPickersRecordWhatTheyWereGiven) {
  // Sending mail is off until a test turns it on, so code that asks canSendMail() first takes its
  // "cannot send" path by default.
  EXPECT_FALSE(MailComposeViewController::canSendMail());
  MailComposeViewController::setCanSendMail(true);
  auto mail = std::make_shared<MailComposeViewController>();
  auto delegate = std::make_shared<Mail>();
  mail->setMailComposeDelegate(delegate);
  mail->setToRecipients({"support@example.com"});
  mail->setSubject("Help");
  mail->setMessageBody("<p>Hi</p>", true);
  mail->addAttachmentData(platform::Data{1, 2, 3}, "text/plain", "log.txt");
  root->present(mail, true);
  EXPECT_EQ(app.presented(), mail);
  // Plays the user's choice. The delegate has the result as soon as the call returns, with no
  // settling in between.
  mail->finish(MailComposeResult::sent);
  EXPECT_EQ(delegate->results, std::vector<MailComposeResult>{MailComposeResult::sent});
  EXPECT_EQ(mail->attachments.at(0).fileName, "log.txt");

  auto photos = std::make_shared<PhotoPickerViewController>();
  auto got = std::make_shared<Photos>();
  photos->setDelegate(got);
  // Two images are offered and one is delivered: with its default settings the picker hands over a
  // single image. The cancel that follows reports an empty list, hence the counts 1 and 0.
  photos->pick({Image(1, 1), Image(1, 1)});
  photos->cancel();
  EXPECT_EQ(got->counts, (std::vector<size_t>{1, 0}));
  EXPECT_FALSE(ImagePickerController::isSourceTypeAvailable(ImagePickerSourceType::camera));
  EXPECT_TRUE(ImagePickerController::isSourceTypeAvailable(ImagePickerSourceType::photoLibrary));
}

namespace {

// Serves one kind of tile to the grids below. The count is public, so a test sets the number of
// items before the grid asks for it.
class Tiles : public CollectionViewDataSource, public CollectionViewDelegate {
 public:
  int count = 200;
  std::vector<IndexPath> selected;
  int numberOfItemsInSection(CollectionView&, int) override { return count; }
  std::shared_ptr<CollectionViewCell> cellForItemAt(CollectionView& cv, IndexPath ip) override {
    auto cell = cv.dequeueReusableCell("Tile", ip);
    // Set at every request, because a reused cell still carries the tag of the item it showed
    // before. The scrolling test relies on this to recognise item 150.
    cell->setTag(ip.item());
    return cell;
  }
  void didSelectItemAt(CollectionView&, IndexPath ip) override { selected.push_back(ip); }
};

// Pages of one item the collection's width, as a carousel lays them out.
class PagingLayout : public CollectionViewLayout {
 public:
  // The layout must belong to a collection view when this is called. The width is one page per
  // item, so four items in a 300-point collection give 1200.
  Size collectionViewContentSize() override {
    auto* cv = collectionView();
    return {cv->bounds().size.width * cv->numberOfItemsInSection(0), cv->bounds().size.height};
  }
  std::vector<CollectionViewLayoutAttributes> layoutAttributesForElementsInRect(
      const Rect& rect) override {
    std::vector<CollectionViewLayoutAttributes> out;
    auto* cv = collectionView();
    double w = cv->bounds().size.width;
    for (int i = 0; i < cv->numberOfItemsInSection(0); ++i) {
      CollectionViewLayoutAttributes a;
      a.indexPath = {0, i};
      a.frame = Rect(i * w, 0, w, cv->bounds().size.height);
      // Strict comparisons leave out a page that merely touches the rectangle. For x from 600 to
      // 900 with 300-point pages, page 1 ends at 600 and page 3 begins at 900, so page 2 alone is
      // returned. Heights need no test, since a page is as tall as the collection.
      if (a.frame.maxX() > rect.minX() && a.frame.minX() < rect.maxX())
        out.push_back(a);
    }
    return out;
  }
  // Snaps to the nearest page and ignores the velocity: 420 / 300 = 1.4 rounds to 1 and gives 300,
  // while 450 would round up to 600. The division needs a collection whose width is not zero.
  Point targetContentOffset(Point proposed, Point) override {
    double w = collectionView()->bounds().size.width;
    return {std::round(proposed.x / w) * w, proposed.y};
  }
};

}  // namespace

TEST_F(UiStandInsTest, AFlowLayoutFillsLinesAndReusesCells) {
  auto layout = std::make_shared<CollectionViewFlowLayout>();
  layout->itemSize = {100, 100};
  layout->minimumInteritemSpacing = 10;
  layout->minimumLineSpacing = 20;
  layout->sectionInset = {10, 20, 10, 20};
  auto grid = std::make_shared<CollectionView>(Rect(0, 64, 375, 603), layout);
  grid->registerCell("Tile", [] { return std::make_shared<CollectionViewCell>(); });
  auto tiles = std::make_shared<Tiles>();
  grid->setDataSource(tiles);
  grid->setDelegate(tiles);
  root->view()->addSubview(grid);
  app.settle();
  // 335 points of line hold three 100-point items at least 10 apart: the line spreads them from
  // edge to edge, the 15 points left over going between them.
  auto frame = [&](int item) {
    return grid->collectionViewLayout()->layoutAttributesForItem({0, item})->frame;
  };
  // The line is 375 - 2 * 20 = 335 points wide. Three tiles leave 35, so the two gaps are 17.5
  // each and the columns start at 20, 137.5 and 255. Rows are 100 + 20 = 120 apart, which puts
  // item 3 at 130.
  EXPECT_EQ(frame(0), Rect(20, 10, 100, 100));
  EXPECT_EQ(frame(1), Rect(137.5, 10, 100, 100));
  EXPECT_EQ(frame(2), Rect(255, 10, 100, 100));
  EXPECT_EQ(frame(3), Rect(20, 130, 100, 100));
  // The tiles are all one size, so the last line keeps the columns of the lines above: its two
  // items stand under the first and the second column, with no hole between them.
  EXPECT_EQ(frame(198), Rect(20, 10 + 66 * 120, 100, 100));
  EXPECT_EQ(frame(199), Rect(137.5, 10 + 66 * 120, 100, 100));
  // 200 items make 66 full rows and one of two, so 67 rows with 66 gaps between them, plus the top
  // and bottom insets: 8040 points.
  EXPECT_EQ(grid->contentSize().height, 10 + 67 * 100 + 66 * 20 + 10);
  size_t first = grid->cellsCreated();
  // Rows start at 10, 130, 250, 370 and 490 within the 603 visible points, and the next would
  // start at 610. Five rows of three make 15 cells.
  EXPECT_EQ(first, 15u);
  for (double y = 0; y < grid->contentSize().height; y += 250) {
    grid->setContentOffset({0, y});
    grid->layoutIfNeeded();
  }
  // While scrolling, a sixth row can be partly in view, because tiles 100 high and 120 apart fit
  // at most six rows into 603 points. That allows three more cells; a higher number would mean
  // that cells are not reused.
  EXPECT_LE(grid->cellsCreated(), first + 3);
  // Without animation the jump takes effect at once, so the cell can be fetched and tapped without
  // advancing the clock.
  grid->scrollToItem({0, 150}, false);
  auto cell = grid->cellForItem({0, 150});
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(cell->tag(), 150);
  ASSERT_TRUE(app.tap(cell));
  EXPECT_EQ(tiles->selected, (std::vector<IndexPath>{IndexPath{0, 150}}));
  EXPECT_THROW(grid->dequeueReusableCell("Unregistered", {0, 0}), platform::Exception);
}

// A grid of equal tiles keeps its columns to the end: a short last row under full rows starts at
// the leading column, and a grid of one column centres every tile; a section of one short row
// spreads its tiles as every row above a last one does.
TEST_F(UiStandInsTest, AFlowLayoutStandsAShortLastRowOfEqualTilesOnTheLeadingColumns) {
  // lastRowX lists the left edges of the last row from its first tile on. Its length also tells
  // the test how many tiles that row holds, so it must not exceed count.
  struct Case {
    const char* name;
    double tileWidth;
    int count;
    std::vector<double> lastRowX;
  };
  // 335 points of line: three 100-point tiles a row with 17.5 between, or one 200-point tile.
  const std::vector<Case> cases = {
      {"a lone tile under three", 100, 4, {20}},
      {"two tiles under three", 100, 5, {20, 137.5}},
      {"a full last row", 100, 6, {20, 137.5, 255}},
      {"a single short row", 100, 2, {20, 255}},
      {"one column", 200, 2, {87.5}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto layout = std::make_shared<CollectionViewFlowLayout>();
    layout->itemSize = {c.tileWidth, 100};
    layout->minimumInteritemSpacing = 10;
    layout->minimumLineSpacing = 20;
    layout->sectionInset = {10, 20, 10, 20};
    auto grid = std::make_shared<CollectionView>(Rect(0, 64, 375, 603), layout);
    grid->registerCell("Tile", [] { return std::make_shared<CollectionViewCell>(); });
    auto tiles = std::make_shared<Tiles>();
    tiles->count = c.count;
    grid->setDataSource(tiles);
    grid->setDelegate(tiles);
    root->view()->addSubview(grid);
    app.settle();
    // The index of the last row's first item: five tiles with two in the last row give 5 - 2 = 3,
    // so items 3 and 4 are checked.
    const auto first = static_cast<int>(c.count - c.lastRowX.size());
    for (size_t k = 0; k < c.lastRowX.size(); ++k) {
      const int item = first + static_cast<int>(k);
      // A single row of two puts all its spare room between the tiles: 335 - 200 = 135, so the
      // second starts at 20 + 100 + 135 = 255. A 200-point tile has no room for a neighbour and is
      // centred at 20 + (335 - 200) / 2 = 87.5.
      EXPECT_EQ(grid->collectionViewLayout()->layoutAttributesForItem({0, item})->frame.minX(),
                c.lastRowX[k])
          << "item " << item;
    }
    // The grids share one frame, so the old one leaves before the next case adds its own.
    grid->removeFromSuperview();
  }
}

TEST_F(UiStandInsTest, AFlowLayoutCentresALoneItemAndShortItemsInTheirLine) {
  // Sized tiles: a line of a 200 and a 100 by 50 point item, one 300 points wide alone, and the
  // last line.
  class SizedTiles : public Tiles {
   public:
    // The delegate's size takes the place of a fixed itemSize. The table has four entries and the
    // index is not checked, so the item count of this test must not go above 4.
    Size sizeForItemAt(CollectionView&, IndexPath ip) override {
      static const Size sizes[] = {{200, 100}, {100, 50}, {300, 80}, {100, 100}};
      return sizes[ip.item()];
    }
  };
  auto layout = std::make_shared<CollectionViewFlowLayout>();
  layout->minimumInteritemSpacing = 10;
  layout->minimumLineSpacing = 20;
  layout->sectionInset = {0, 0, 0, 0};
  auto grid = std::make_shared<CollectionView>(Rect(0, 64, 375, 603), layout);
  grid->registerCell("Tile", [] { return std::make_shared<CollectionViewCell>(); });
  auto tiles = std::make_shared<SizedTiles>();
  tiles->count = 4;
  grid->setDataSource(tiles);
  grid->setDelegate(tiles);
  root->view()->addSubview(grid);
  app.settle();
  auto frame = [&](int item) {
    return grid->collectionViewLayout()->layoutAttributesForItem({0, item})->frame;
  };
  EXPECT_EQ(frame(0), Rect(0, 0, 200, 100));
  EXPECT_EQ(frame(1), Rect(275, 25, 100, 50));
  // A neighbour would need 300 + 10 + 100 = 410 points, so this item stands alone and is centred
  // at (375 - 300) / 2 = 37.5. Its line starts at 100 + 20 = 120 and is 80 high, which puts the
  // last line at 220, where a lone item keeps to the leading edge.
  EXPECT_EQ(frame(2), Rect(37.5, 120, 300, 80));
  EXPECT_EQ(frame(3), Rect(0, 220, 100, 100));
}

// In a right-to-left interface a vertical grid fills each row from the right, its insets swapping
// sides too; a grid forced left to right (a calendar's days) keeps the English order.
TEST_F(UiStandInsTest, AFlowLayoutFillsRowsFromTheLeadingSide) {
  // The frames are listed in item order, not from left to right. Mirroring turns x into 375 - x -
  // 100, so 20 becomes 255 and the middle column stays at 137.5.
  struct Case {
    SemanticContentAttribute grid;
    std::vector<Rect> frames;
  };
  const std::vector<Case> cases = {
      {SemanticContentAttribute::forceRightToLeft,
       {Rect(255, 10, 100, 100), Rect(137.5, 10, 100, 100), Rect(20, 10, 100, 100),
        Rect(255, 130, 100, 100), Rect(137.5, 130, 100, 100)}},
      // Unspecified: the grid follows the view it stands in.
      {SemanticContentAttribute::unspecified,
       {Rect(255, 10, 100, 100), Rect(137.5, 10, 100, 100), Rect(20, 10, 100, 100),
        Rect(255, 130, 100, 100), Rect(137.5, 130, 100, 100)}},
      {SemanticContentAttribute::forceLeftToRight,
       {Rect(20, 10, 100, 100), Rect(137.5, 10, 100, 100), Rect(255, 10, 100, 100),
        Rect(20, 130, 100, 100), Rect(137.5, 130, 100, 100)}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.grid));
    auto layout = std::make_shared<CollectionViewFlowLayout>();
    layout->itemSize = {100, 100};
    layout->minimumInteritemSpacing = 10;
    layout->minimumLineSpacing = 20;
    layout->sectionInset = {10, 20, 10, 20};
    auto holder = std::make_shared<View>(Rect(0, 64, 375, 603));
    // The holder gives the grid a direction to inherit. The unspecified case mirrors because of
    // it, and the forced left-to-right case proves that the grid's own setting wins over it.
    holder->setSemanticContentAttribute(SemanticContentAttribute::forceRightToLeft);
    auto grid = std::make_shared<CollectionView>(Rect(0, 0, 375, 603), layout);
    grid->setSemanticContentAttribute(c.grid);
    grid->registerCell("Tile", [] { return std::make_shared<CollectionViewCell>(); });
    auto tiles = std::make_shared<Tiles>();
    tiles->count = 5;
    grid->setDataSource(tiles);
    grid->setDelegate(tiles);
    holder->addSubview(grid);
    root->view()->addSubview(holder);
    app.settle();
    for (int item = 0; item < 5; ++item) {
      EXPECT_EQ(grid->collectionViewLayout()->layoutAttributesForItem({0, item})->frame,
                c.frames[item])
          << "item " << item;
      // Checks the live cell besides the layout's answer, since a frame mirrored twice or not at
      // all on the way to the cell would go unnoticed otherwise.
      auto cell = grid->cellForItem({0, item});
      ASSERT_NE(cell, nullptr);
      EXPECT_EQ(cell->frame(), c.frames[item]) << "item " << item;
    }
    holder->removeFromSuperview();
  }
}

TEST_F(UiStandInsTest, ACustomLayoutPlacesItemsAndPages) {
  auto layout = std::make_shared<PagingLayout>();
  auto carousel = std::make_shared<CollectionView>(Rect(0, 100, 300, 200), layout);
  carousel->registerCell("Tile", [] { return std::make_shared<CollectionViewCell>(); });
  auto tiles = std::make_shared<Tiles>();
  tiles->count = 4;
  carousel->setDataSource(tiles);
  root->view()->addSubview(carousel);
  app.settle();
  EXPECT_EQ(carousel->contentSize(), (Size{1200, 200}));
  // Page 1 begins at x = 300, exactly where the visible part ends, so it doesn't count as visible.
  EXPECT_EQ(carousel->indexPathsForVisibleItems(), (std::vector<IndexPath>{IndexPath{0, 0}}));
  EXPECT_EQ(layout->targetContentOffset({420, 0}, {1, 0}).x, 300);
  // Moves two pages on. The visible items follow the new offset at once, with no settling in
  // between.
  carousel->setContentOffset({600, 0});
  EXPECT_EQ(carousel->indexPathsForVisibleItems(), (std::vector<IndexPath>{IndexPath{0, 2}}));
}

namespace {
// Notes the address before answering, so refused links are counted as well. The open flag decides
// for the links tapped from then on.
class LinkWatcher : public TextViewDelegate {
 public:
  std::vector<std::string> asked;
  bool open = true;
  bool shouldInteractWithURL(TextView&, const std::string& url, TextRange) override {
    asked.push_back(url);
    return open;
  }
};
}  // namespace

TEST_F(UiStandInsTest, TappingALinkInWrappedTextFindsItsCharacter) {
  auto text = std::make_shared<TextView>(Rect(20, 100, 160, 200));
  std::string body = "Please read the terms of use and the privacy policy before you go on.";
  text->setText(body);
  size_t at = body.find("privacy policy");
  // The range is a start and a length; "privacy policy" has 14 characters.
  text->addLink({at, 14}, "https://example.com/privacy");
  auto watcher = std::make_shared<LinkWatcher>();
  text->setDelegate(watcher);
  root->view()->addSubview(text);

  auto first = text->pointOfCharacter(0);
  // Aims three characters into the link, at the "v", so that the point lies inside the range and
  // not on its edge.
  auto link = text->pointOfCharacter(at + 3);
  ASSERT_TRUE(first && link);
  EXPECT_GT(link->y, first->y) << "the link is on a later line of the wrapped text";
  EXPECT_EQ(text->characterIndexAt(*link), at + 3);
  ASSERT_TRUE(app.tapText(text, "privacy"));
  EXPECT_EQ(text->openedURLs(), std::vector<std::string>{"https://example.com/privacy"});
  // tapAt() returns the address it opened, or nothing when the point has no link or the delegate
  // refuses it.
  EXPECT_EQ(text->tapAt(*link), "https://example.com/privacy");
  EXPECT_EQ(text->tapAt(*first), std::nullopt);
  watcher->open = false;
  EXPECT_EQ(text->tapAt(*link), std::nullopt);
  // Three taps hit the link: the one through the app and two through tapAt(), the last of them
  // refused. The tap on the first character has no link, so the delegate isn't asked. Two
  // addresses were opened.
  EXPECT_EQ(watcher->asked.size(), 3u);
  EXPECT_EQ(text->openedURLs().size(), 2u);
  // The point is inside the 160 by 200 view but under the last line, so no character is returned,
  // not even the nearest one.
  EXPECT_EQ(text->characterIndexAt({150, 190}), std::nullopt) << "below the text";
  // Every character of the text is found where it is drawn.
  for (size_t i : {size_t(0), body.find("terms"), body.find("before"), body.size() - 1}) {
    // Goes from index to point and back to the index, which must agree on wrapped lines and for
    // the last character, at size() - 1.
    auto p = text->pointOfCharacter(i);
    ASSERT_TRUE(p) << i;
    EXPECT_EQ(text->characterIndexAt(*p), i);
  }
}

TEST_F(UiStandInsTest, ALabelGivesTheRectanglesItDrawsAWrappedRangeIn) {
  auto label = std::make_shared<Label>(Rect(20, 100, 160, 120));
  // Zero lifts the limit on lines, which the wrapping checked below depends on.
  label->setNumberOfLines(0);
  const std::string body = "Please read the terms of use and the privacy policy before you go on.";
  AttributedString text(body, platform::graphics::TextAttributes(
                                  platform::graphics::FontRegistry::shared().systemFont(15)));
  const size_t at = body.find("privacy policy");
  text.modifyAttributes(at, 14, [](platform::graphics::TextAttributes& a) { a.underline = true; });
  label->setAttributedText(text);
  root->view()->addSubview(label);

  // A range that wraps needs a rectangle per line, so the result is a list and the checks below
  // don't assume how many there are.
  const auto words = label->textRangeRects(at, 14);
  ASSERT_FALSE(words.empty());
  // Each rectangle holds characters of the range only, where the label draws them.
  for (const auto& rect : words) {
    EXPECT_TRUE(label->bounds().contains({rect.midX(), rect.midY()}));
    // The middle of each rectangle is turned back into a character index, which has to fall in the
    // half-open range from at to at + 14.
    const auto index = label->characterIndexAt({rect.midX(), rect.midY()});
    ASSERT_TRUE(index);
    EXPECT_GE(*index, at);
    EXPECT_LT(*index, at + 14);
  }
  // The whole text covers more lines than the words, from the label's first line down.
  const auto all = label->textRangeRects(0, body.size());
  EXPECT_GT(all.size(), 1u);
  EXPECT_LE(all.front().minY(), words.front().minY());
  EXPECT_LE(words.front().minX() + 1, all.front().maxX());
  // A range that starts at the end of the text, or one of zero length, gives an empty list and no
  // error.
  EXPECT_TRUE(label->textRangeRects(body.size(), 5).empty()) << "past the text";
  EXPECT_TRUE(label->textRangeRects(at, 0).empty());
}

namespace {
// Writes selections and page changes into one list to show their order. The calendar here must be
// the one the view uses, or a midnight in another time zone would be read as a different day.
class DayWatcher : public CalendarMonthViewDelegate {
 public:
  std::vector<std::string> events;
  platform::Calendar cal;
  bool shouldSelect(CalendarMonthView&, platform::Date d) override {
    // Refuses the 13th of any month, which gives the test a day that is inside the bounds and
    // still can't be selected.
    return cal.component(platform::Calendar::Component::day, d) != 13;
  }
  void didSelect(CalendarMonthView&, platform::Date d) override {
    events.push_back("select " +
                     std::to_string(cal.component(platform::Calendar::Component::day, d)));
  }
  void didDeselect(CalendarMonthView&, platform::Date d) override {
    events.push_back("deselect " +
                     std::to_string(cal.component(platform::Calendar::Component::day, d)));
  }
  void currentPageDidChange(CalendarMonthView& v) override {
    events.push_back("page " + std::to_string(cal.component(platform::Calendar::Component::month,
                                                            v.currentPage())));
  }
};
}  // namespace

TEST_F(UiStandInsTest, TheCalendarPagesWithinItsBoundsAndSelectsDays) {
  platform::Calendar cal(platform::TimeZone::gmt(), platform::Locale("en_US"));
  cal.setFirstWeekday(2);  // Monday
  // Builds a moment at three in the afternoon on purpose: the view has to reduce it to the start
  // of the day, which the comparisons with startOfDay() check.
  auto day = [&](int y, int m, int d) {
    platform::DateComponents c;
    c.year = y;
    c.month = m;
    c.day = d;
    c.hour = 15;
    return *cal.date(c);
  };
  auto month = std::make_shared<CalendarMonthView>();
  month->calendar = cal;
  auto watcher = std::make_shared<DayWatcher>();
  watcher->cal = cal;
  month->setDelegate(watcher);
  month->minimumDate = day(2024, 1, 10);
  month->maximumDate = day(2024, 3, 5);
  month->setCurrentPage(day(2024, 2, 20));
  EXPECT_EQ(month->currentPage(), cal.startOfDay(day(2024, 2, 1)));
  // February 2024 starts on a Thursday and has 29 days: five Monday weeks from 29 January.
  auto days = month->visibleDays();
  // Three days of January, 29 of February and three of March fill the five weeks: 35 days.
  ASSERT_EQ(days.size(), 35u);
  EXPECT_EQ(days.front(), cal.startOfDay(day(2024, 1, 29)));
  EXPECT_EQ(days.back(), cal.startOfDay(day(2024, 3, 3)));
  // The maximum of 5 March doesn't close the March page, as part of that month is allowed. Going
  // back ends at January in the same way, because the minimum is the 10th.
  EXPECT_TRUE(month->nextPage());
  EXPECT_FALSE(month->nextPage()) << "March holds the maximum";
  EXPECT_TRUE(month->previousPage());
  EXPECT_TRUE(month->previousPage());
  EXPECT_FALSE(month->previousPage());

  EXPECT_FALSE(month->userSelect(day(2024, 1, 9))) << "before the minimum";
  EXPECT_FALSE(month->userSelect(day(2024, 1, 13))) << "the delegate refuses";
  EXPECT_TRUE(month->userSelect(day(2024, 1, 20)));
  // January is showing when this February day is chosen. The earlier selection is dropped first,
  // then the new day is reported, and the page turns last. The two refused days above leave no
  // event.
  EXPECT_TRUE(month->userSelect(day(2024, 2, 2)));
  EXPECT_EQ(month->selectedDates(), std::vector<platform::Date>{cal.startOfDay(day(2024, 2, 2))});
  // The first "page 2" comes from setCurrentPage(), so a page set in code is reported too. The
  // refused page turns add nothing.
  EXPECT_EQ(watcher->events,
            (std::vector<std::string>{"page 2", "page 3", "page 2", "page 1", "select 20",
                                      "deselect 20", "select 2", "page 2"}));
}

namespace {
// Configures a calendar and supplies its day cells. It counts the cells it is asked for and
// records taps and finished scrolls.
class GridSource : public CalendarMonthViewDataSource, public CalendarMonthViewDelegate {
 public:
  platform::Calendar cal;
  std::vector<std::string> events;
  int asked = 0;
  // Built from cal at each call, so a test can replace cal and reload to move the view to another
  // time zone.
  std::optional<CalendarConfiguration> configureCalendar(CalendarMonthView&) override {
    CalendarConfiguration configuration;
    configuration.calendar = cal;
    configuration.firstDayOfWeek = 1;
    configuration.startDate = platform::Date(1704067200);  // 1 January 2024
    configuration.endDate = platform::Date(1735603200);    // 31 December 2024
    return configuration;
  }
  std::shared_ptr<CalendarDayCell> cellForDate(CalendarMonthView& view,
                                               platform::Date,
                                               const CalendarCellState&) override {
    ++asked;
    // Relies on a cell registered under "day" before the view asks for one. The cell is returned
    // as it comes; the view itself supplies the frame and the day's state.
    return view.dequeueReusableCell("day");
  }
  void didSelectDay(CalendarMonthView&, platform::Date d, const CalendarCellState& state) override {
    // The suffix tells a day of the shown month from a neighbouring month's day in the same grid,
    // since the number alone could belong to either.
    events.push_back("day " + std::to_string(cal.component(platform::Calendar::Component::day, d)) +
                     (state.dateBelongsTo == CalendarDateOwner::thisMonth ? " own" : " other"));
  }
  void didScrollToDateSegment(CalendarMonthView&, const CalendarVisibleDates& visible) override {
    // Counts the days of the month itself and not the 42 of the grid, so February 2024 gives 29.
    events.push_back("scrolled " + std::to_string(visible.monthDates.size()));
  }
};
}  // namespace

TEST_F(UiStandInsTest, AConfiguredCalendarShowsSixRowsOfCellsAndScrollsWithCompletion) {
  auto source = std::make_shared<GridSource>();
  source->cal = platform::Calendar(platform::TimeZone::gmt(), platform::Locale("en_US"));
  auto month = std::make_shared<CalendarMonthView>(Rect(0, 100, 350, 240));
  // Lets a neighbouring month's day be tapped without leaving the page. The tap on 28 January
  // below depends on it.
  month->turnsPageToNeighbouringDays = false;
  int made = 0;
  // Counts the cells that are really built, to tell them from those that are reused.
  month->registerCellClass("day", [&made] {
    ++made;
    return std::make_shared<CalendarDayCell>(Rect(0, 0, 50, 40));
  });
  month->setDataSource(source);
  month->setDelegate(source);
  root->view()->addSubview(month);
  month->reloadData();
  month->scrollToDate(platform::Date(1706745600), true, false);  // 1 February 2024
  app.settle();
  // February 2024 in a Sunday-first grid of six rows: 28 January to 9 March.
  ASSERT_EQ(month->visibleCells().size(), 42u);
  EXPECT_EQ(month->visibleDates().monthDates.size(), 29u);
  // 1 February 2024 is a Thursday, so with Sunday first four January days come before it and its
  // place in the grid is 4. With 29 days of February, nine of March are left to fill the 42.
  EXPECT_EQ(month->visibleDates().monthDates.front().item, 4);
  EXPECT_EQ(source->events, std::vector<std::string>{"scrolled 29"});
  auto first = month->visibleCells().front();
  EXPECT_EQ(first->frame().origin.x, 0);
  ASSERT_TRUE(app.tap(first));
  EXPECT_EQ(source->events.back(), "day 28 other");
  EXPECT_EQ(month->currentPage(), platform::Date(1706745600)) << "no page turn";

  bool done = false;
  // An animated scroll ends on the app's clock: right after the call it is under way and the
  // completion hasn't run. The second of clock time below finishes it, while the captured flag is
  // still alive.
  month->scrollToSegment(CalendarMonthView::SegmentDestination::next, true, true,
                         [&done] { done = true; });
  EXPECT_TRUE(month->isScrolling());
  EXPECT_FALSE(done);
  app.advance(1);
  EXPECT_TRUE(done);
  EXPECT_EQ(source->events.back(), "scrolled 31");
  // March needs 42 cells as well and takes those of February, so the count of built cells hasn't
  // grown.
  EXPECT_EQ(made, 42) << "cells are reused from page to page";
}

// As in a collection view, a reload or a page change asks for the day cells at the next layout
// pass, so what the owner sets after reloading (a chosen day) reaches the cells it shows.
TEST_F(UiStandInsTest, ACalendarAsksForItsCellsAtTheNextLayoutPass) {
  auto source = std::make_shared<GridSource>();
  source->cal = platform::Calendar(platform::TimeZone::gmt(), platform::Locale("en_US"));
  auto month = std::make_shared<CalendarMonthView>(Rect(0, 100, 350, 240));
  month->registerCellClass("day", [] { return std::make_shared<CalendarDayCell>(); });
  month->setDataSource(source);
  month->setDelegate(source);
  root->view()->addSubview(month);
  month->reloadData();
  month->scrollToDate(platform::Date(1706745600), false, false);  // 1 February 2024
  EXPECT_EQ(source->asked, 0) << "nothing asked before the layout pass";
  root->view()->layoutIfNeeded();
  // The reload and the scroll before it both call for new cells, yet a single layout pass serves
  // them together: 42 requests, not 84.
  EXPECT_EQ(source->asked, 42) << "one grid of six weeks, asked once";
  EXPECT_EQ(month->visibleCells().size(), 42u);
  // Index 10 is the second row's fourth column: 3 * 50 = 150 and 1 * 40 = 40. The registered cells
  // have no size of their own here, so the frame comes from the view's 350 by 240 divided into 7
  // columns and 6 rows.
  EXPECT_EQ(month->visibleCells()[10]->frame(), Rect(150, 40, 50, 40));
  month->reloadData();
  // visibleCells() doesn't wait for the layout pass after a reload. It asks for the 42 cells
  // itself, which brings the total to 84.
  ASSERT_EQ(month->visibleCells().size(), 42u) << "asking for the cells makes them at once";
  EXPECT_EQ(source->asked, 84);
}

// A calendar shows a month of the calendar, not a moment: Berlin's 1 March is still 29 February in
// New York, and a reload after the flight shows March there too.
TEST_F(UiStandInsTest, ACalendarKeepsItsMonthWhenItsZoneChanges) {
  auto source = std::make_shared<GridSource>();
  source->cal = platform::Calendar(platform::TimeZone::create("Europe/Berlin").value(),
                                   platform::Locale("en_US"));
  auto month = std::make_shared<CalendarMonthView>(Rect(0, 100, 350, 240));
  month->registerCellClass("day", [] { return std::make_shared<CalendarDayCell>(); });
  month->setDataSource(source);
  month->setDelegate(source);
  root->view()->addSubview(month);
  month->reloadData();
  // Midnight in Berlin is 23:00 GMT on 29 February, and 18:00 that day in New York.
  month->scrollToDate(platform::Date(1709247600), false, false);  // 1 March 2024, Berlin
  ASSERT_EQ(month->visibleDates().monthDates.size(), 31u);

  source->cal = platform::Calendar(platform::TimeZone::create("America/New_York").value(),
                                   platform::Locale("en_US"));
  month->reloadData();
  // Midnight in New York comes six hours after Berlin's: 1709247600 + 21600 = 1709269200. Had the
  // view kept the old moment, it would now show February.
  EXPECT_EQ(month->currentPage(), platform::Date(1709269200)) << "1 March, New York";
  const auto shown = month->visibleDates().monthDates;
  ASSERT_EQ(shown.size(), 31u) << "the days of March";
  EXPECT_EQ(shown.front().date, platform::Date(1709269200));
  EXPECT_EQ(shown.front().item, 5) << "1 March 2024 is a Friday";
  int ofTheMonth = 0;
  for (const auto& cell : month->visibleCells())
    ofTheMonth += cell->gridState()->dateBelongsTo == CalendarDateOwner::thisMonth;
  EXPECT_EQ(ofTheMonth, 31);
}

TEST_F(UiStandInsTest, AMessageHidesAfterItsDurationOnTheClock) {
  bool engine = false;
  // Checks first that the app's clock drives delayed work on the main queue. If it didn't, a
  // message that stays up would point at the wrong cause.
  platform::DispatchQueue::main()->asyncAfter(0.1, [&] { engine = true; });
  app.advance(0.2);
  ASSERT_TRUE(engine) << "delayed work on the main queue did not run";
  auto& presenter = MessagePresenter::shared();
  MessageConfig config;
  config.duration = 3;
  int hidden = 0;
  config.didHide = [&] { ++hidden; };
  presenter.show(message("Saved"), config);
  // Stops just short of the three seconds; the next step reaches 3.1 and passes them.
  app.advance(2.9);
  EXPECT_NE(presenter.current(), nullptr);
  app.advance(0.2);
  EXPECT_EQ(presenter.current(), nullptr);
  EXPECT_EQ(hidden, 1);
  // A message hidden early is not hidden again when its time comes.
  auto next = message("Again");
  // Its three seconds start here, but it is hidden before any time passes. The five seconds
  // further down run beyond that moment while another message is up.
  presenter.show(next, config);
  presenter.hide();
  auto third = message("Third");
  MessageConfig forever;
  forever.duration = std::nullopt;
  presenter.show(third, forever);
  app.advance(5);
  // Had the earlier message's timeout hidden whatever was current, the third would be gone by now.
  // A timeout must affect just the message it was started for.
  EXPECT_EQ(presenter.current(), third);
}
