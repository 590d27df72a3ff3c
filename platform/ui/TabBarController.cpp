#include "platform/ui/TabBarController.h"

#include "platform/ui/ContainerView.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

namespace platform::ui {

void TabBarController::setViewControllers(std::vector<std::shared_ptr<ViewController>> vcs, bool) {
  auto old = selectedViewController();
  bool shown = appearState() == AppearState::appeared;
  if (shown && old)
    old->beginAppearanceTransition(false, false);
  if (old && old->isViewLoaded())
    old->view()->removeFromSuperview();
  if (shown && old)
    old->endAppearanceTransition();
  for (auto& t : tabs_)
    t->removeFromParent();
  tabs_ = std::move(vcs);
  for (auto& t : tabs_)
    addChild(t);
  selected_ = 0;
  if (!tabs_.empty() && isViewLoaded()) {
    auto now = tabs_[0];
    if (shown)
      now->beginAppearanceTransition(true, false);
    view()->insertSubview(now->view(), 0);
    view()->setNeedsLayout();
    view()->layoutIfNeeded();
    if (shown)
      now->endAppearanceTransition();
  }
}

std::shared_ptr<ViewController> TabBarController::selectedViewController() const {
  return selected_ < tabs_.size() ? tabs_[selected_] : nullptr;
}

std::vector<std::shared_ptr<ViewController>> TabBarController::moreViewControllers() const {
  if (!hasMoreTab())
    return {};
  return {tabs_.begin() + (maximumVisibleTabs - 1), tabs_.end()};
}

void TabBarController::setSelectedIndex(size_t index) {
  if (index >= tabs_.size() || index == selected_)
    return;
  show(index);
}

void TabBarController::show(size_t index) {
  auto keep = shared_from_this();
  auto old = selectedViewController();
  auto now = tabs_[index];
  bool shown = appearState() == AppearState::appeared;
  if (!isViewLoaded()) {
    selected_ = index;
    return;
  }
  if (shown && old)
    old->beginAppearanceTransition(false, false);
  if (shown)
    now->beginAppearanceTransition(true, false);
  if (old && old->isViewLoaded())
    old->view()->removeFromSuperview();
  selected_ = index;
  view()->insertSubview(now->view(), 0);
  view()->setNeedsLayout();
  if (Window* w = window())
    w->layoutIfNeeded();
  if (shown && old)
    old->endAppearanceTransition();
  if (shown)
    now->endAppearanceTransition();
}

bool TabBarController::userSelectTab(size_t index) {
  if (index >= tabs_.size() || (hasMoreTab() && index >= maximumVisibleTabs))
    return false;
  auto& target = tabs_[index];
  if (!target->tabBarItem().isEnabled)
    return false;
  if (auto d = delegate_.lock(); d && !d->shouldSelect(*this, *target))
    return false;
  setSelectedIndex(index);
  if (auto d = delegate_.lock())
    d->didSelect(*this, *target);
  return true;
}

void TabBarController::loadView() {
  std::weak_ptr<ViewController> weak = weak_from_this();
  auto v = std::make_shared<ContainerView>(Screen::main().bounds(), [weak] {
    if (auto self = weak.lock())
      static_cast<TabBarController*>(self.get())->layoutContainer();
  });
  setView(v);
  if (auto s = selectedViewController())
    v->addSubview(s->view());
}

void TabBarController::layoutContainer() {
  auto s = selectedViewController();
  if (!s || !s->isViewLoaded())
    return;
  Rect b = view()->bounds();
  double bar = isTabBarHidden ? 0 : tabBarHeight + Screen::main().safeAreaInsets().bottom;
  Rect f(0, 0, b.size.width, b.size.height - bar);
  if (!(s->view()->frame() == f))
    s->view()->setFrame(f);
}

std::vector<std::shared_ptr<ViewController>> TabBarController::appearanceChildren() const {
  if (auto s = selectedViewController())
    return {s};
  return {};
}

}  // namespace platform::ui
