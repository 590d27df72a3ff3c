#include "platform/ui/Window.h"

#include "platform/ui/Application.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ViewController.h"

namespace platform::ui {

Window::Window() : Window(Screen::main().bounds()) {}

Window::Window(Rect frame) : View(frame) {
  View::setHidden(true);
}

Window::~Window() = default;

void Window::setRootViewController(std::shared_ptr<ViewController> root) {
  if (root == root_)
    return;
  auto old = root_;
  bool shown = !isHidden();
  if (old) {
    // Screens the old root presented go first, then the old root.
    if (old->presented_) {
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
  insertSubview(view, 0);
  if (shown) {
    root_->beginAppearanceTransition(true, false);
    layoutIfNeeded();
    root_->endAppearanceTransition();
  }
}

void Window::makeKeyAndVisible() {
  setHidden(false);
  makeKey();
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
  if (!hidden)
    Application::shared().addWindow(std::static_pointer_cast<Window>(shared_from_this()));
}

bool Window::makeFirstResponder(const std::shared_ptr<View>& view) {
  auto current = firstResponder();
  if (current == view)
    return true;
  if (current) {
    current->resignFirstResponder();
    if (firstResponder() == current)
      return false;
  }
  firstResponder_ = view;
  return true;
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

void Window::layoutSubviews() {
  // Screens fill the window.
  for (auto& s : subviews())
    if (auto vc = s->owningViewController(); vc && !(s->frame() == bounds()))
      s->setFrame(bounds());
  View::layoutSubviews();
}

}  // namespace platform::ui
