// AppHarness: drives screens in tests as a person would. It installs the virtual clock, a fresh
// sandbox and a device profile, makes the key window, and offers drivers and probes:
//  - tap(view) hit-tests the centre of the view through every visible window, highest level
//    first, and fails (an error saying why) when the view is not in a window, is hidden (or an
//    ancestor is), is a disabled control, or something else is on top at that point; otherwise
//    the touch goes to the gesture recognisers and controls from the view under the finger up;
//  - type(text) types into the first responder (of the key window, else of the highest visible
//    window: a pop-up's field) one character at a time through its delegate, over its selection;
//    paste(text) puts the whole text there in one change; deleteBackward() is the delete key;
//  - selectRow, pickRow, pickDate, tapTab, tapAlertButton, tapBarButton, swipeBack, rotate, advance
//  (virtual time);
//  - topViewController, navigationStack, presented, textsShown, notificationsPosted.
// Everything is reset when the harness goes away.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Date.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/SwipeTableViewCell.h"
#include "platform/ui/TableView.h"
#include "platform/ui/UiTypes.h"

namespace platform::testing {
class VirtualClockScope;
}

namespace platform::ui {

class View;
class ViewController;
class Window;
class AlertController;
class NavigationController;
class PickerView;
class TextView;
class DatePicker;

class AppHarness {
 public:
  explicit AppHarness(const std::string& deviceProfile = "phone");
  ~AppHarness();
  // A step every harness made from now on runs once its clock, sandbox and window are in place: a
  // test program's common state of the phone (what its user has already seen, say). Steps run in
  // registration order; registering a name again replaces its step.
  static void addSetUpStep(const std::string& name, std::function<void()> step);
  AppHarness(const AppHarness&) = delete;
  AppHarness& operator=(const AppHarness&) = delete;

  const std::shared_ptr<Window>& window() const { return window_; }
  // Makes the screen the window's root and shows the window.
  void show(const std::shared_ptr<ViewController>& root);
  const std::filesystem::path& sandbox() const { return sandbox_; }

  // Drivers.
  Result<void> tap(const std::shared_ptr<View>& view);
  // Taps a point of the view (its own coordinates), with the same checks.
  Result<void> tapAt(const std::shared_ptr<View>& view, Point local);
  // Taps the first character of `text` in the text view (a link there opens).
  Result<void> tapText(const std::shared_ptr<TextView>& textView, const std::string& text);
  Result<void> longPress(const std::shared_ptr<View>& view);
  // Puts a finger on a point of the view (its own coordinates) and moves it by `translation` in
  // `steps` equal moves: the first pan recogniser from the view up that takes the touch sees
  // began, changed after each move (with the translation so far and the finger's location) and
  // ended. Fails like longPress when the view cannot be touched or nothing takes the drag.
  Result<void> drag(const std::shared_ptr<View>& view,
                    Point local,
                    Point translation,
                    int steps = 1);
  Result<void> type(const std::string& text);
  // Taps the field, then types.
  Result<void> type(const std::shared_ptr<View>& field, const std::string& text);
  // Pastes the text over the selection of the field being edited, as one change.
  Result<void> paste(const std::string& text);
  // The delete key: removes the selection, or the character before the caret.
  Result<void> deleteBackward();
  Result<void> pressReturn();
  // Scrolls the row into sight and taps its cell.
  Result<void> selectRow(const std::shared_ptr<TableView>& table, IndexPath ip);
  Result<void> tapAlertButton(const std::string& title);
  // A bar button (or the back button, title "Back") of a navigation bar on screen: the innermost
  // shown bar of the top screen of the visible windows (the app's own window included), topmost
  // window first.
  Result<void> tapBarButton(const std::string& title);
  Result<void> tapTab(size_t index);
  Result<void> pickRow(const std::shared_ptr<PickerView>& picker, int row, int component = 0);
  Result<void> pickDate(const std::shared_ptr<DatePicker>& picker, Date date);
  Result<void> swipeBack();
  // Swipes a swipe cell open in the direction.
  Result<void> swipe(const std::shared_ptr<SwipeTableViewCell>& cell, SwipeDirection direction);
  // Swipes a finger across the view in the direction: the first swipe recogniser of that
  // direction from the view up that takes the touch at the view's centre recognises it. Fails like
  // longPress when the view cannot be touched or nothing takes the swipe.
  Result<void> swipe(const std::shared_ptr<View>& view, SwipeGestureRecognizerDirection direction);
  void rotate(InterfaceOrientation orientation);
  // A person turns the device: the interface follows, through the window scene (the screens are
  // told of the turn), only when the screen a person sees in the key window lets it turn
  // (shouldAutorotate and its supported orientations) and the application's delegate supports the
  // orientation. True when the interface is in that orientation afterwards.
  bool turnDevice(InterfaceOrientation orientation);
  // Runs the main queue and the clock for `seconds` of virtual time.
  void advance(double seconds);
  // Runs what is ready without moving time, and lays out. Every driver settles before and
  // after it acts.
  void settle();

  // Probes.
  // The screen a person sees: the top presented screen, inside navigation and tab containers.
  std::shared_ptr<ViewController> topViewController() const;
  std::shared_ptr<NavigationController> topNavigationController() const;
  // The navigation controllers whose bars are shown, as tapBarButton looks through them.
  std::vector<std::shared_ptr<NavigationController>> shownNavigationControllers() const;
  std::vector<std::shared_ptr<ViewController>> navigationStack() const;
  std::shared_ptr<ViewController> presented() const;
  std::shared_ptr<AlertController> presentedAlert() const;
  // Texts of the visible labels, buttons and fields of the key window, in drawing order.
  std::vector<std::string> textsShown() const;
  bool isShowingText(const std::string& text) const;
  // Names of the notifications posted on the default centre since the harness started.
  std::vector<std::string> notificationsPosted() const;

  // Why a view cannot be tapped, or nullopt when it can.
  std::optional<std::string> untappableReason(const std::shared_ptr<View>& view) const;

 private:
  std::unique_ptr<platform::testing::VirtualClockScope> clock_;
  std::filesystem::path sandbox_;
  std::shared_ptr<Window> window_;
  NotificationCenter::Token observer_;
  // Filled from whatever thread posts.
  struct PostedNames;
  std::shared_ptr<PostedNames> posted_;
};

}  // namespace platform::ui
