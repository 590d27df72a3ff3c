/*
 * Drives screens in tests by hit-testing windows and feeding touches and text straight to
 * recognisers, controls and fields on virtual time. The constructor resets global state, builds
 * the clock, sandbox, screen, window and notification observer in that order, then runs the
 * registered set-up steps; the destructor takes this down and resets again. Touch drivers settle,
 * check that the view can be touched, act and settle again, so a probe made next reads laid-out
 * views. Failures come back as Result errors whose message gives the reason. Touches and bar
 * buttons search the windows topmost first, typing starts at the key window, and probes such as
 * presentedAlert read only the harness's own window.
 */
#include "platform/ui/AppHarness.h"

#include <algorithm>
#include <mutex>
#include <utility>

#include "platform/dispatch/RunLoop.h"
#include "platform/foundation/Files.h"
#include "platform/testing/Reset.h"
#include "platform/testing/VirtualClockScope.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/Control.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "platform/ui/WebView.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowScene.h"

namespace platform::ui {

namespace {
constexpr const char* kDomain = "AppHarness";

// Harness errors share one domain and the code 1, so only the message tells one failure from
// another.
Unexpected harnessError(const std::string& what) {
  return fail(kDomain, 1, what);
}

// Visible windows, highest level first; within a level the key window leads and the others keep
// the application's order. Levels 0, 0 (key) and 1 come out as 1, key 0, other 0. It sorts the
// copy that windows() returns, so the application's own list stays as it was.
std::vector<std::shared_ptr<Window>> windowsTopFirst() {
  auto windows = Application::shared().windows();
  auto key = Application::shared().keyWindow();
  std::stable_sort(windows.begin(), windows.end(), [&](auto& a, auto& b) {
    if (a->windowLevel() != b->windowLevel())
      return a->windowLevel() > b->windowLevel();
    // The second half makes the key window compare false against itself, as the sort's strict
    // ordering requires.
    return a == key && b != key;
  });
  windows.erase(
      std::remove_if(windows.begin(), windows.end(), [](auto& w) { return w->isHidden(); }),
      windows.end());
  return windows;
}

// The field being edited: the key window's first responder, else that of the highest visible
// window (a pop-up's field is edited in the message window, which does not become key).
std::shared_ptr<TextField> editingField() {
  auto key = Application::shared().keyWindow();
  // Casting null gives null, so no key window, no responder and a responder of another type all
  // fall through to the search below.
  if (auto field = std::dynamic_pointer_cast<TextField>(key ? key->firstResponder() : nullptr))
    return field;
  for (auto& window : windowsTopFirst())
    if (auto field = std::dynamic_pointer_cast<TextField>(window->firstResponder()))
      return field;
  return nullptr;
}

// Follows navigation and tab containers down to the screen inside them: a tab bar whose selected
// tab is a navigation controller showing A gives A. An empty container is returned itself, and
// null gives null.
std::shared_ptr<ViewController> innermost(std::shared_ptr<ViewController> vc) {
  while (vc) {
    if (auto nav = std::dynamic_pointer_cast<NavigationController>(vc)) {
      auto top = nav->topViewController();
      if (!top)
        return vc;
      vc = top;
    } else if (auto tab = std::dynamic_pointer_cast<TabBarController>(vc)) {
      auto s = tab->selectedViewController();
      if (!s)
        return vc;
      vc = s;
    } else {
      return vc;
    }
  }
  return vc;
}
}  // namespace

namespace {

struct SetUpSteps {
  std::mutex mutex;
  // A vector and not a map, because steps run in the order in which they were first registered.
  std::vector<std::pair<std::string, std::function<void()>>> steps;
};

SetUpSteps& setUpSteps() {
  // Allocated once and never deleted, so the registry can still be used while other static objects
  // are being built or destroyed.
  static auto* steps = new SetUpSteps();
  return *steps;
}

}  // namespace

// Owned jointly by the harness and its observer's callback, so a post that overlaps the end of the
// harness still has a live list and mutex to write to.
struct AppHarness::PostedNames {
  mutable std::mutex mutex;
  std::vector<std::string> names;
};

// The reset has to come first: it clears what an earlier test left, and run later it would also
// wipe what is set up here. The window is made after the screen has its profile.
AppHarness::AppHarness(const std::string& deviceProfile)
    : posted_(std::make_shared<PostedNames>()) {
  platform::testing::resetAll();
  clock_ = std::make_unique<platform::testing::VirtualClockScope>();
  sandbox_ = files::makeTemporaryDirectory("vantaline-ui");
  Sandbox::setRoot(sandbox_);
  // An unknown profile name is no error; the screen then stays as the reset left it.
  if (auto* p = DeviceProfile::named(deviceProfile))
    Screen::main().apply(*p);
  window_ = std::make_shared<Window>();
  auto posted = posted_;
  // The callback captures the shared list and not the harness, so it never reads a harness that is
  // gone.
  observer_ = NotificationCenter::defaultCenter().addObserver("", [posted](const Notification& n) {
    std::lock_guard lock(posted->mutex);
    posted->names.push_back(n.name);
  });
  // The steps are copied under the lock and run outside it. A step that itself calls addSetUpStep
  // would otherwise block on the mutex its own thread holds. What it adds runs from the next
  // harness on.
  std::vector<std::pair<std::string, std::function<void()>>> steps;
  {
    auto& registered = setUpSteps();
    std::lock_guard lock(registered.mutex);
    steps = registered.steps;
  }
  for (const auto& step : steps)
    step.second();
}

void AppHarness::addSetUpStep(const std::string& name, std::function<void()> step) {
  auto& registered = setUpSteps();
  std::lock_guard lock(registered.mutex);
  auto& steps = registered.steps;
  for (auto& entry : steps)
    if (entry.first == name) {
      // The new step takes the old one's place: registering a, b and then a again runs the new a
      // before b.
      entry.second = std::move(step);
      return;
    }
  steps.emplace_back(name, std::move(step));
}

// The observer goes first, so posts made during the teardown are not recorded. The root is
// released while the virtual clock is still installed, and the global reset follows once the
// window and clock are gone.
AppHarness::~AppHarness() {
  NotificationCenter::defaultCenter().removeObserver(observer_);
  if (window_)
    window_->setRootViewController(nullptr);
  window_.reset();
  clock_.reset();
  platform::testing::resetAll();
  std::error_code ec;
  // With ec a failed deletion is reported there and ignored; the other overload would throw, and
  // an exception leaving a destructor ends the program.
  std::filesystem::remove_all(sandbox_, ec);
}

void AppHarness::show(const std::shared_ptr<ViewController>& root) {
  window_->setRootViewController(root);
  window_->makeKeyAndVisible();
  settle();
}

void AppHarness::settle() {
  // What is ready runs; time does not move (a tap must not fire a timer due later).
  RunLoop::main().runFor(Duration(0));
  // windows() returns a new list of owning pointers, so layout code may add or drop windows
  // without upsetting the loop.
  for (auto& w : Application::shared().windows())
    w->layoutIfNeeded();
}

void AppHarness::advance(double seconds) {
  // Layout is forced once, after the whole span has run, not after each timer that fires within
  // it.
  RunLoop::main().runFor(seconds);
  for (auto& w : Application::shared().windows())
    w->layoutIfNeeded();
}

// Looks at the view and its ancestors only; whether something else lies on top is found by the hit
// test in tapAt. Null is answered as well, so callers may pass an unchecked pointer and use it
// once nullopt comes back.
std::optional<std::string> AppHarness::untappableReason(const std::shared_ptr<View>& view) const {
  if (!view)
    return "no view";
  Window* w = view->window();
  if (!w)
    return view->description() + " is not in a window";
  if (w->isHidden())
    return view->description() + " is in a hidden window";
  // The walk starts at the view itself. Each alpha is compared alone, not multiplied down the
  // chain.
  for (View* v = view.get(); v; v = v->superview().get()) {
    if (v->isHidden() || v->alpha() < 0.01)
      return view->description() + " is hidden";
    // The view's own flag is left out because tapAt accepts a touch that lands on a view around
    // it. An ancestor that takes no touches shuts out everything inside it.
    if (!v->isUserInteractionEnabled() && v != view.get())
      return view->description() + " is inside a view that takes no touches";
  }
  if (auto c = std::dynamic_pointer_cast<Control>(view); c && !c->isEnabled())
    return view->description() + " is disabled";
  return std::nullopt;
}

Result<void> AppHarness::tap(const std::shared_ptr<View>& view) {
  // Checked here as well as in tapAt, because the bounds are read before tapAt is entered.
  if (!view)
    return harnessError("no view");
  return tapAt(view, {view->bounds().midX(), view->bounds().midY()});
}

Result<void> AppHarness::tapText(const std::shared_ptr<TextView>& textView,
                                 const std::string& text) {
  if (!textView)
    return harnessError("no text view");
  size_t at = textView->text().find(text);
  // An empty string is found at offset 0 of any text, so it is refused by name; otherwise it would
  // count as a match at the first character.
  if (at == std::string::npos || text.empty())
    return harnessError("the text view does not show \"" + text + "\"");
  auto point = textView->pointOfCharacter(at);
  if (!point)
    return harnessError("\"" + text + "\" is not drawn");
  return tapAt(textView, *point);
}

// Finds the view under the finger, then climbs from it through the superviews until something
// takes the tap. At each level the recognisers come before the view's own handling, and inner
// views before outer ones, so a button in a cell gets the tap and the cell does not.
Result<void> AppHarness::tapAt(const std::shared_ptr<View>& view, Point local) {
  settle();
  if (auto why = untappableReason(view))
    return harnessError(*why);
  // The point asked for, whatever the name says, in the space that windows are placed in. Each
  // window below turns it into its own coordinates.
  Point centre = view->convertPointTo(local, nullptr);
  std::shared_ptr<View> hit;
  for (auto& w : windowsTopFirst()) {
    // A window that finds nothing at the point lets the touch through to the next one down.
    hit = w->hitTest(w->pointFromSuperview(centre));
    if (hit)
      break;
  }
  // The finger lands on the view, something inside it, or (for a view that takes no touches of
  // its own, like a label in a button) a view around it; anything else covers it.
  if (!hit || (!hit->isDescendantOf(view.get()) && !view->isDescendantOf(hit.get())))
    return harnessError(view->description() + " is covered by " +
                        (hit ? hit->description() : std::string("nothing that takes touches")));
  auto keep = hit;
  // Gesture recognisers from the view under the finger up; one that takes the tap ends it
  // unless it lets touches through.
  bool delivered = false;
  for (auto v = hit; v; v = v->superview()) {
    // Iterates over a copy, since a recogniser's action may add or remove recognisers on this
    // view.
    for (auto& g : std::vector<std::shared_ptr<GestureRecognizer>>(v->gestureRecognizers())) {
      auto tapG = std::dynamic_pointer_cast<TapGestureRecognizer>(g);
      if (!tapG || !tapG->accepts(centre))
        continue;
      tapG->setState(GestureRecognizerState::recognized);
      delivered = true;
      if (tapG->cancelsTouchesInView()) {
        settle();
        return {};
      }
    }
    if (auto c = std::dynamic_pointer_cast<Control>(v)) {
      // untappableReason tests only the view it is given. This catches a disabled control around
      // it, such as the button that holds a tapped label.
      if (!c->isEnabled())
        return harnessError(c->description() + " is disabled");
      c->sendActions(ControlEvent::touchDown);
      // A text field starts editing where other controls run their tap action; both have been sent
      // touchDown first.
      if (auto f = std::dynamic_pointer_cast<TextField>(c))
        f->becomeFirstResponder();
      else
        c->tapped();
      settle();
      return {};
    }
    if (auto tv = std::dynamic_pointer_cast<TextView>(v)) {
      // Converted afresh for this view, since it need not be the one that `local` was measured in.
      tv->tapAt(tv->convertPointFrom(centre, nullptr));
      if (tv->isEditable)
        tv->becomeFirstResponder();
      settle();
      return {};
    }
    if (auto web = std::dynamic_pointer_cast<WebView>(v)) {
      web->tapAt(web->convertPointFrom(centre, nullptr));
      settle();
      return {};
    }
    if (auto cell = std::dynamic_pointer_cast<CollectionViewCell>(v)) {
      // A cell that belongs to no collection view does not end the walk. One that does ends it
      // even if it has no index path, in which case nothing is selected.
      if (auto* cv = cell->collectionView()) {
        if (auto ip = cv->indexPathForCell(*cell))
          cv->userSelectItem(*ip);
        settle();
        return {};
      }
    }
    // Table cells follow the same rules as collection view cells.
    if (auto cell = std::dynamic_pointer_cast<TableViewCell>(v)) {
      if (auto* table = cell->tableView()) {
        if (auto ip = table->indexPathForCell(*cell))
          table->userSelectRow(*ip);
        settle();
        return {};
      }
    }
  }
  // Reached when nothing ended the walk. That is still success: the result says that the finger
  // landed on the view, not that something reacted.
  settle();
  (void)delivered;
  return {};
}

Result<void> AppHarness::longPress(const std::shared_ptr<View>& view) {
  settle();
  if (auto why = untappableReason(view))
    return harnessError(*why);
  Point centre = view->convertPointTo({view->bounds().midX(), view->bounds().midY()}, nullptr);
  // Starts at the view itself and makes no hit test, so what lies on top of the view plays no part
  // here.
  for (auto v = view; v; v = v->superview())
    for (auto& g : std::vector<std::shared_ptr<GestureRecognizer>>(v->gestureRecognizers())) {
      auto lp = std::dynamic_pointer_cast<LongPressGestureRecognizer>(g);
      if (!lp || !lp->accepts(centre))
        continue;
      lp->setState(GestureRecognizerState::began);
      // Virtual time passes between began and ended, so timers due within the press fire while the
      // finger is still down.
      advance(lp->minimumPressDuration);
      lp->setState(GestureRecognizerState::ended);
      settle();
      return {};
    }
  return harnessError("no long-press recogniser takes a touch on " + view->description());
}

Result<void> AppHarness::swipe(const std::shared_ptr<View>& view,
                               SwipeGestureRecognizerDirection direction) {
  settle();
  if (auto why = untappableReason(view))
    return harnessError(*why);
  Point centre = view->convertPointTo({view->bounds().midX(), view->bounds().midY()}, nullptr);
  for (auto v = view; v; v = v->superview())
    for (auto& g : std::vector<std::shared_ptr<GestureRecognizer>>(v->gestureRecognizers())) {
      auto swipe = std::dynamic_pointer_cast<SwipeGestureRecognizer>(g);
      // A recogniser for another direction is passed over and the search goes on outwards.
      if (!swipe || swipe->direction != direction || !swipe->accepts(centre))
        continue;
      swipe->setState(GestureRecognizerState::recognized);
      settle();
      return {};
    }
  return harnessError("no swipe recogniser takes a swipe on " + view->description());
}

Result<void> AppHarness::drag(const std::shared_ptr<View>& view,
                              Point local,
                              Point translation,
                              int steps) {
  settle();
  if (auto why = untappableReason(view))
    return harnessError(*why);
  Point start = view->convertPointTo(local, nullptr);
  // Zero or a negative count becomes one move, which also keeps the division below from dividing
  // by zero.
  steps = std::max(1, steps);
  for (auto v = view; v; v = v->superview())
    for (auto& g : std::vector<std::shared_ptr<GestureRecognizer>>(v->gestureRecognizers())) {
      auto pan = std::dynamic_pointer_cast<PanGestureRecognizer>(g);
      if (!pan || !pan->accepts(start))
        continue;
      // Cleared before began, so a handler that reads the translation there does not see the end
      // of an earlier drag.
      pan->setTranslation({});
      pan->setState(GestureRecognizerState::began);
      for (int i = 1; i <= steps; ++i) {
        // Each position is worked out from the start and not added to the last one, so rounding
        // does not build up. A translation of 100 in 4 steps gives 25, 50, 75 and 100.
        Point moved{translation.x * i / steps, translation.y * i / steps};
        pan->setTranslation(moved);
        pan->setLocation({start.x + moved.x, start.y + moved.y});
        pan->setState(GestureRecognizerState::changed);
        // Settling after each move lets the views follow the finger before the next one.
        settle();
      }
      pan->setState(GestureRecognizerState::ended);
      settle();
      return {};
    }
  return harnessError("no pan recogniser takes a drag on " + view->description());
}

Result<void> AppHarness::type(const std::string& text) {
  // Looked up once, so all the characters go to this field even if a change moves the focus
  // elsewhere.
  auto field = editingField();
  if (!field)
    return harnessError("no text field is being edited");
  size_t i = 0;
  while (i < text.size()) {
    size_t len = 1;
    unsigned char c = static_cast<unsigned char>(text[i]);
    // The first byte of a UTF-8 character gives its length: 0xC3 means 2 bytes, 0xE2 means 3, 0xF0
    // means 4, and anything below 0xC0 is taken alone. An é (C3 A9) thus arrives as one change.
    if (c >= 0xF0)
      len = 4;
    else if (c >= 0xE0)
      len = 3;
    else if (c >= 0xC0)
      len = 2;
    // substr stops at the end of the string, so a character cut short there is passed as it is,
    // and the loop then ends.
    std::string ch = text.substr(i, len);
    // The selection is read again for each character, because every replacement can move the
    // caret.
    field->replaceCharacters(field->selectedRange(), ch);
    i += len;
  }
  settle();
  return {};
}

Result<void> AppHarness::paste(const std::string& text) {
  auto field = editingField();
  if (!field)
    return harnessError("no text field is being edited");
  field->replaceCharacters(field->selectedRange(), text);
  settle();
  return {};
}

Result<void> AppHarness::deleteBackward() {
  auto field = editingField();
  if (!field)
    return harnessError("no text field is being edited");
  TextRange range = field->selectedRange();
  if (range.length == 0) {
    // With the caret at the start there is nothing to delete, and that counts as success.
    if (range.location == 0)
      return {};
    // Back over one UTF-8 character.
    size_t start = range.location - 1;
    // Bytes of the form 10xxxxxx continue a character. For "aé" (61 C3 A9) with the caret at 3,
    // start goes from 2 (A9) to 1 (C3), and the range becomes {1, 2}.
    while (start > 0 && (static_cast<unsigned char>(field->text()[start]) & 0xC0) == 0x80)
      --start;
    range = {start, range.location - start};
  }
  field->replaceCharacters(range, "");
  settle();
  return {};
}

Result<void> AppHarness::type(const std::shared_ptr<View>& field, const std::string& text) {
  if (auto r = tap(field); !r)
    return r;
  // A tap can succeed on a view that does not take the focus. Without this check the text would go
  // to whichever field was being edited before.
  if (!field->isFirstResponder())
    return harnessError(field->description() + " did not start editing");
  return type(text);
}

Result<void> AppHarness::pressReturn() {
  auto field = editingField();
  if (!field)
    return harnessError("no text field is being edited");
  field->pressReturn();
  settle();
  return {};
}

Result<void> AppHarness::selectRow(const std::shared_ptr<TableView>& table, IndexPath ip) {
  settle();
  if (!table)
    return harnessError("no table");
  // The section is checked first, so the table is not asked for the rows of a section that it
  // lacks.
  if (ip.section < 0 || ip.section >= table->numberOfSections() || ip.row < 0 ||
      ip.row >= table->numberOfRowsInSection(ip.section))
    return harnessError("the table has no such row");
  // Not animated, so the row is in place when its cell is fetched just below.
  table->scrollToRow(ip, TableViewScrollPosition::none, false);
  auto cell = table->cellForRow(ip);
  if (!cell)
    return harnessError("the row has no cell in sight");
  return tap(cell);
}

Result<void> AppHarness::tapAlertButton(const std::string& title) {
  auto alert = presentedAlert();
  if (!alert)
    return harnessError("no alert is shown");
  // With equal titles the first action wins.
  for (auto& a : alert->actions())
    if (a->title() == title)
      return tap(alert->buttonForAction(a.get()));
  return harnessError("the alert has no button \"" + title + "\"");
}

Result<void> AppHarness::tapBarButton(const std::string& title) {
  const auto shown = shownNavigationControllers();
  if (shown.empty())
    return harnessError("no navigation bar is shown");
  for (auto& nav : shown) {
    auto bar = nav->navigationBar();
    // "Back" means the bar's own back button if it has one; if not, it is looked up like any other
    // title.
    if (title == "Back" && bar->backButton())
      return tap(bar->backButton());
    // Left buttons are searched before right ones, and either the visible title or the
    // accessibility label may match.
    for (auto& list : {bar->leftButtons(), bar->rightButtons()})
      for (auto& b : list)
        if (b->currentTitle() == title || b->accessibilityLabel == title)
          return tap(b);
  }
  return harnessError("the navigation bar has no button \"" + title + "\"");
}

std::vector<std::shared_ptr<NavigationController>> AppHarness::shownNavigationControllers() const {
  std::vector<std::shared_ptr<NavigationController>> out;
  auto windows = windowsTopFirst();
  // The harness's window is searched even when hidden or not yet shown, but after the visible
  // ones.
  if (std::find(windows.begin(), windows.end(), window_) == windows.end())
    windows.push_back(window_);
  for (auto& window : windows) {
    std::vector<std::shared_ptr<NavigationController>> chain;
    for (auto vc = window->topViewController(); vc;) {
      std::shared_ptr<ViewController> inner;
      if (auto nav = std::dynamic_pointer_cast<NavigationController>(vc)) {
        // A hidden bar is left out, yet the walk still goes on to what the controller contains.
        if (!nav->isNavigationBarHidden())
          chain.push_back(nav);
        inner = nav->topViewController();
      } else if (auto tab = std::dynamic_pointer_cast<TabBarController>(vc)) {
        inner = tab->selectedViewController();
      }
      // Guards against a container that names itself as its content, which would loop for ever.
      if (inner == vc)
        break;
      vc = inner;
    }
    // The chain was gathered from the outside in and is appended reversed: navigation A holding a
    // tab bar holding navigation B gives B, A.
    out.insert(out.end(), chain.rbegin(), chain.rend());
  }
  return out;
}

Result<void> AppHarness::tapTab(size_t index) {
  auto top = window_->topViewController();
  std::shared_ptr<TabBarController> tab;
  // Looks through navigation controllers only, and stops at the first tab bar or at any other kind
  // of screen.
  for (auto vc = top; vc && !tab;) {
    tab = std::dynamic_pointer_cast<TabBarController>(vc);
    if (auto nav = std::dynamic_pointer_cast<NavigationController>(vc))
      vc = nav->topViewController();
    else
      break;
  }
  if (!tab)
    return harnessError("no tab bar is shown");
  if (!tab->userSelectTab(index))
    return harnessError("the tab could not be selected");
  settle();
  return {};
}

Result<void> AppHarness::pickRow(const std::shared_ptr<PickerView>& picker,
                                 int row,
                                 int component) {
  settle();
  if (auto why = untappableReason(picker))
    return harnessError(*why);
  if (!picker->userSelectRow(row, component))
    return harnessError("the picker has no such row");
  settle();
  return {};
}

Result<void> AppHarness::pickDate(const std::shared_ptr<DatePicker>& picker, Date date) {
  settle();
  if (auto why = untappableReason(picker))
    return harnessError(*why);
  // Success means that the picker could be touched; which date it settled on has to be read from
  // the picker.
  picker->userSetDate(date);
  settle();
  return {};
}

Result<void> AppHarness::swipe(const std::shared_ptr<SwipeTableViewCell>& cell,
                               SwipeDirection direction) {
  settle();
  if (auto why = untappableReason(cell))
    return harnessError(*why);
  if (!cell->swipe(direction))
    return harnessError("the cell did not open");
  settle();
  return {};
}

Result<void> AppHarness::swipeBack() {
  auto nav = topNavigationController();
  if (!nav)
    return harnessError("no navigation controller is shown");
  auto& g = nav->interactivePopGestureRecognizer();
  // From the leading edge (the right in a right-to-left layout) across the whole screen.
  const auto edge = std::dynamic_pointer_cast<ScreenEdgePanGestureRecognizer>(g);
  // 1 when the finger moves right from the left edge, -1 when it moves left from the right edge.
  const double inward = edge ? edge->inward() : 1;
  const Rect edges = nav->view()->convertRectTo(nav->view()->bounds(), nullptr);
  // Starts one point inside the edge. With edges from 0 to 390, the finger starts at 1 and travels
  // 390, or starts at 389 and travels -390.
  const Point start{inward > 0 ? edges.minX() + 1 : edges.maxX() - 1, edges.midY()};
  if (!g->accepts(start))
    return harnessError("the swipe-back gesture did not begin");
  g->setTranslation({});
  g->setState(GestureRecognizerState::began);
  // The full width is set in one jump, with no changed state between began and ended.
  g->setTranslation({inward * edges.width(), 0});
  g->setState(GestureRecognizerState::ended);
  settle();
  return {};
}

// Turns the interface without asking any screen, unlike turnDevice. The orientation is set first
// because the new window frames are read from the screen's bounds.
void AppHarness::rotate(InterfaceOrientation orientation) {
  Screen::main().setOrientation(orientation);
  for (auto& w : Application::shared().windows()) {
    w->setFrame(Screen::main().bounds());
    w->setNeedsLayout();
  }
  settle();
}

bool AppHarness::turnDevice(InterfaceOrientation orientation) {
  settle();
  // Portrait is also what any orientation not listed below maps to.
  InterfaceOrientationMask wanted = InterfaceOrientationMask::portrait;
  switch (orientation) {
    case InterfaceOrientation::portraitUpsideDown:
      wanted = InterfaceOrientationMask::portraitUpsideDown;
      break;
    case InterfaceOrientation::landscapeLeft:
      wanted = InterfaceOrientationMask::landscapeLeft;
      break;
    case InterfaceOrientation::landscapeRight:
      wanted = InterfaceOrientationMask::landscapeRight;
      break;
    default:
      break;
  }
  // The screen a person sees in the key window (the app's own window once it has one).
  auto key = Application::shared().keyWindow();
  auto seen = innermost(key ? key->topViewController() : window_->topViewController());
  // With no screen to ask, the turn is allowed. Otherwise the screen must both autorotate and have
  // the wanted bit in its mask.
  const bool allowed =
      !seen || (seen->shouldAutorotate() &&
                (unsigned(seen->supportedInterfaceOrientations()) & unsigned(wanted)));
  if (allowed && Screen::main().orientation() != orientation)
    WindowScene::firstConnected()->requestGeometryUpdate(wanted, nullptr);
  settle();
  // Read back from the screen, because a request that was made may still not have turned it.
  // Already being in the orientation also gives true.
  return Screen::main().orientation() == orientation;
}

std::shared_ptr<ViewController> AppHarness::presented() const {
  auto root = window_->rootViewController();
  auto top = window_->topViewController();
  // The window's top screen is its root when nothing is presented over it.
  return top == root ? nullptr : top;
}

std::shared_ptr<AlertController> AppHarness::presentedAlert() const {
  // Null also when some other screen is presented over the alert.
  return std::dynamic_pointer_cast<AlertController>(window_->topViewController());
}

std::shared_ptr<ViewController> AppHarness::topViewController() const {
  return innermost(window_->topViewController());
}

// Stops at the outermost navigation controller, passing only through tab bars, whereas
// topViewController goes on to the innermost screen.
std::shared_ptr<NavigationController> AppHarness::topNavigationController() const {
  auto vc = window_->topViewController();
  while (vc) {
    if (auto nav = std::dynamic_pointer_cast<NavigationController>(vc))
      return nav;
    if (auto tab = std::dynamic_pointer_cast<TabBarController>(vc))
      vc = tab->selectedViewController();
    else
      return nullptr;
  }
  return nullptr;
}

std::vector<std::shared_ptr<ViewController>> AppHarness::navigationStack() const {
  auto nav = topNavigationController();
  return nav ? nav->viewControllers() : std::vector<std::shared_ptr<ViewController>>{};
}

std::vector<std::string> AppHarness::textsShown() const {
  std::vector<std::string> out;
  auto key = Application::shared().keyWindow();
  if (!key)
    return out;
  std::function<void(const std::shared_ptr<View>&)> walk = [&](const std::shared_ptr<View>& v) {
    // Skips the whole subtree, so a visible label inside a hidden view is not listed.
    if (v->isHidden() || v->alpha() < 0.01)
      return;
    if (auto l = std::dynamic_pointer_cast<Label>(v); l && !l->text().empty())
      out.push_back(l->text());
    // An empty field counts as showing its placeholder.
    if (auto f = std::dynamic_pointer_cast<TextField>(v))
      out.push_back(f->text().empty() ? f->placeholder() : f->text());
    for (auto& s : v->subviews())
      walk(s);
  };
  walk(key);
  return out;
}

bool AppHarness::isShowingText(const std::string& text) const {
  auto texts = textsShown();
  // Compares whole texts: "Save" is not found in "Save all".
  return std::find(texts.begin(), texts.end(), text) != texts.end();
}

std::vector<std::string> AppHarness::notificationsPosted() const {
  // The copy is made under the lock, because other threads may be posting at the same time.
  std::lock_guard lock(posted_->mutex);
  return posted_->names;
}

}  // namespace platform::ui
