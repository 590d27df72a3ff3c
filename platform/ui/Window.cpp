/*
 * Swaps the controller at the root of a window, moves the focus between views and registers shown
 * windows with the shared Application. Replacing a root takes the old screens through their
 * disappearance calls before the new view goes in; the new screen appears at once if the window is
 * showing, otherwise makeKeyAndVisible runs its appearance later. Focus changes end in
 * updateKeyboard, which compares the first responder with keyboardShown_ and posts a notification
 * when the two differ. Showing a window or making it key calls shared_from_this, so a shared_ptr
 * must already own it.
 */
#include "platform/ui/Window.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Application.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "platform/ui/ViewController.h"

namespace platform::ui {

Window::Window() : Window(Screen::main().bounds()) {}

Window::Window(Rect frame) : View(frame) {
  // A window starts hidden and reaches Application through setHidden(false), by which time a
  // shared_ptr owns it; none does during construction.
  View::setHidden(true);
}

Window::~Window() = default;

void Window::setRootViewController(std::shared_ptr<ViewController> root) {
  if (root == root_)
    return;
  // The local copy keeps the old controller alive until the method returns, even if a callback
  // during the teardown changes root_.
  auto old = root_;
  bool shown = !isHidden();
  if (old) {
    // Screens the old root presented go first, then the old root.
    if (old->presented_) {
      // Holding the chain here keeps each screen alive while the links between them are cut. If
      // the old root presented B and B presented C, the chain is B, C: the appearance calls run C
      // then B, so the topmost screen is told first.
      std::vector<std::shared_ptr<ViewController>> chain;
      for (auto c = old->presented_; c; c = c->presented_)
        chain.push_back(c);
      for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        (*it)->beginAppearanceTransition(false, false);
      for (auto& c : chain) {
        if (c->view_)
          c->view_->removeFromSuperview();
        c->presenting_.reset();
      }
      for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        (*it)->endAppearanceTransition();
        (*it)->presented_.reset();
      }
      old->presented_.reset();
    }
    old->beginAppearanceTransition(false, false);
    if (old->view_)
      old->view_->removeFromSuperview();
    old->endAppearanceTransition();
  }
  root_ = std::move(root);
  if (!root_)
    return;
  auto view = root_->view();
  view->setFrame(bounds());
  view->setNeedsLayout();
  // Index 0 puts the root's view before any subviews the window already has.
  insertSubview(view, 0);
  if (shown) {
    root_->beginAppearanceTransition(true, false);
    // Layout runs between the two calls, so the window is laid out before the screen is told that
    // its appearance has ended.
    layoutIfNeeded();
    root_->endAppearanceTransition();
  }
}

void Window::makeKeyAndVisible() {
  setHidden(false);
  makeKey();
  // A root that has already appeared is left alone, so calling this again does not make it appear
  // twice.
  if (root_ && root_->appearState() == AppearState::disappeared) {
    root_->beginAppearanceTransition(true, false);
    root_->view()->setNeedsLayout();
    layoutIfNeeded();
    root_->endAppearanceTransition();
  }
}

void Window::makeKey() {
  Application::shared().setKeyWindow(std::static_pointer_cast<Window>(shared_from_this()));
}

bool Window::isKeyWindow() const {
  return Application::shared().keyWindow().get() == this;
}

void Window::setHidden(bool hidden) {
  View::setHidden(hidden);
  // Runs on each call that shows the window, even if it was visible already, so addWindow can be
  // given the same window more than once.
  if (!hidden)
    Application::shared().addWindow(std::static_pointer_cast<Window>(shared_from_this()));
}

namespace {

bool isTextInput(const View* view) {
  return dynamic_cast<const TextView*>(view) || dynamic_cast<const TextField*>(view);
}

}  // namespace

// The frame sits on the bottom edge at full width: with a screen 800 high and a keyboardHeight of
// 300, y would be 500.
Rect keyboardEndFrame() {
  const Rect screen = Screen::main().bounds();
  return Rect(0, screen.size.height - keyboardHeight, screen.size.width, keyboardHeight);
}

void Window::updateKeyboard() {
  // With no first responder, or one that has been destroyed, the pointer is null, both casts give
  // null and no keyboard is wanted.
  const bool wanted = isTextInput(firstResponder().get());
  if (wanted == keyboardShown_)
    return;
  // The flag changes before the post, so an observer that moves the focus in response is compared
  // with the new state.
  keyboardShown_ = wanted;
  if (wanted) {
    const Rect frame = keyboardEndFrame();
    NotificationCenter::defaultCenter().post(
        keyboardWillShowNotification, Value(),
        Value(Dictionary{{keyboardFrameEndUserInfoKey,
                          Value{Value(frame.origin.x), Value(frame.origin.y),
                                Value(frame.size.width), Value(frame.size.height)}}}));
  } else {
    NotificationCenter::defaultCenter().post(keyboardWillHideNotification);
  }
}

bool Window::makeFirstResponder(const std::shared_ptr<View>& view) {
  auto current = firstResponder();
  if (current == view)
    return true;
  if (current) {
    // The keyboard stays up while focus moves from one text input to another.
    const bool moving = isTextInput(view.get());
    // Should resigning lead to clearFirstResponder, updateKeyboard finds no text input and a false
    // flag, and posts no hide. Putting the flag back afterwards lets the final updateKeyboard see
    // no change either.
    const bool shown = keyboardShown_;
    if (moving)
      keyboardShown_ = false;
    current->resignFirstResponder();
    if (moving)
      keyboardShown_ = shown;
    // A refusal is recognised by the old view still being the first responder, not by what
    // resignFirstResponder returns.
    if (firstResponder() == current)
      return false;
  }
  // A null view is accepted and leaves the window without a first responder. The reference is
  // weak, so focus does not keep a view alive.
  firstResponder_ = view;
  updateKeyboard();
  return true;
}

void Window::clearFirstResponder() {
  firstResponder_.reset();
  updateKeyboard();
}

EdgeInsets Window::safeAreaInsetsOfScreen() const {
  return Screen::main().safeAreaInsets();
}

std::shared_ptr<ViewController> Window::topViewController() const {
  auto top = root_;
  while (top && top->presentedViewController())
    top = top->presentedViewController();
  return top;
}

// Subviews without an owning controller keep their own frames. The comparison avoids setting a
// frame that already matches.
void Window::layoutSubviews() {
  // Screens fill the window.
  for (auto& s : subviews())
    if (auto vc = s->owningViewController(); vc && !(s->frame() == bounds()))
      s->setFrame(bounds());
  View::layoutSubviews();
}

}  // namespace platform::ui
