#include "platform/ui/PageViewController.h"

#include <algorithm>
#include <cmath>

#include "platform/dispatch/DispatchQueue.h"
#include "platform/ui/Screen.h"

namespace platform::ui {

PageViewController::PageViewController() = default;

void PageViewController::loadView() {
  auto root = std::make_shared<View>(Screen::main().bounds());
  scroll_ = std::make_shared<ScrollView>(root->bounds());
  scroll_->isPagingEnabled = true;
  scroll_->showsHorizontalScrollIndicator = false;
  drag_ = std::make_shared<PanGestureRecognizer>();
  std::weak_ptr<PageViewController> weak =
      std::static_pointer_cast<PageViewController>(shared_from_this());
  drag_->addTarget([weak](GestureRecognizer& pan) {
    if (auto self = weak.lock())
      self->dragged(pan);
  });
  scroll_->addGestureRecognizer(drag_);
  root->addSubview(scroll_);
  setView(root);
}

double PageViewController::pageWidth() const {
  return scroll_ ? scroll_->bounds().width() : 0;
}

void PageViewController::viewDidLayoutSubviews() {
  ViewController::viewDidLayoutSubviews();
  if (!scroll_)
    return;
  const Rect bounds = view()->bounds();
  scroll_->setFrame(Rect(0, 0, bounds.width(), bounds.height()));
  scroll_->setContentSize({bounds.width() * 3, bounds.height()});
  scroll_->setContentOffset({bounds.width(), 0});
  for (const auto& page : pages_)
    if (page->isViewLoaded())
      page->view()->setFrame(Rect(bounds.width(), 0, bounds.width(), bounds.height()));
}

void PageViewController::place(const std::shared_ptr<ViewController>& page) {
  view();
  // While the pager is on screen the page leaving disappears and the one arriving appears.
  const bool shown = appearState() == AppearState::appeared;
  for (const auto& old : pages_) {
    if (old == page)
      continue;
    const bool leaving = shown && old->appearState() == AppearState::appeared;
    if (leaving)
      old->beginAppearanceTransition(false, false);
    if (old->isViewLoaded())
      old->view()->removeFromSuperview();
    old->removeFromParent();
    if (leaving)
      old->endAppearanceTransition();
  }
  const bool arriving =
      shown && page && std::find(pages_.begin(), pages_.end(), page) == pages_.end();
  pages_.clear();
  if (!page)
    return;
  pages_.push_back(page);
  addChild(page);
  if (arriving)
    page->beginAppearanceTransition(true, false);
  const double width = pageWidth();
  page->view()->setFrame(Rect(width, 0, width, scroll_->bounds().height()));
  if (page->view()->superview().get() != scroll_.get())
    scroll_->addSubview(page->view());
  scroll_->setContentOffset({width, 0});
  if (arriving)
    page->endAppearanceTransition();
}

void PageViewController::setViewControllers(
    const std::vector<std::shared_ptr<ViewController>>& pages,
    PageViewControllerNavigationDirection /*direction*/,
    bool /*animated*/,
    std::function<void(bool)> completion) {
  place(pages.empty() ? nullptr : pages.front());
  if (completion)
    DispatchQueue::main()->async([completion] { completion(true); });
}

void PageViewController::dragged(GestureRecognizer& recogniser) {
  auto& pan = static_cast<PanGestureRecognizer&>(recogniser);
  const double width = pageWidth();
  const auto moved = pan.translationInView(scroll_.get()).x;
  auto told = scroll_->scrollViewDelegate();
  switch (pan.state()) {
    case GestureRecognizerState::began:
      dragStart_ = scroll_->contentOffset().x;
      break;
    case GestureRecognizerState::changed:
      scroll_->setContentOffset({dragStart_ - moved, 0});
      if (told)
        told->scrollViewDidScroll(*scroll_);
      break;
    case GestureRecognizerState::ended: {
      Point target{std::round((dragStart_ - moved) / std::max(width, 1.0)) * width, 0};
      target.x = std::clamp(target.x, 0.0, 2 * width);
      if (told)
        told->scrollViewWillEndDragging(*scroll_, {0, 0}, target);
      auto source = dataSource.lock();
      std::shared_ptr<ViewController> next;
      if (source && !pages_.empty() && width > 0) {
        if (target.x >= 1.5 * width)
          next = source->viewControllerAfter(*this, *pages_.front());
        else if (target.x <= 0.5 * width)
          next = source->viewControllerBefore(*this, *pages_.front());
      }
      const auto previous = pages_;
      if (next)
        place(next);
      else
        scroll_->setContentOffset({width, 0});
      if (next)
        if (auto d = delegate.lock())
          d->didFinishAnimating(*this, true, previous, true);
      break;
    }
    default:
      break;
  }
}

}  // namespace platform::ui
