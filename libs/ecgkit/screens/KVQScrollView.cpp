/*
 * Shows a window onto a wide trace by sliding the file view along with the scroll position.
 * Layout, scrolling and a changed lead-in end in calculateEcgScrollOffset, which reads the content
 * offset and places the file view there. Without a file view the inner scroll view is still laid
 * out, but nothing follows its offset.
 */
#include "screens/KVQScrollView.h"

namespace ritmova {

std::shared_ptr<KVQScrollView> KVQScrollView::create(std::shared_ptr<KVQEcgFileView> fileView) {
  auto view = std::shared_ptr<KVQScrollView>(new KVQScrollView());
  view->scrollView_ = std::make_shared<platform::ui::ScrollView>();
  view->scrollView_->setClipsToBounds(true);
  view->scrollView_->setScrollViewDelegate(
      std::static_pointer_cast<platform::ui::ScrollViewDelegate>(view));
  view->addSubview(view->scrollView_);
  view->fileView_ = std::move(fileView);
  if (view->fileView_) {
    view->scrollView_->addSubview(view->fileView_);
    view->scrollView_->setContentSize({double(view->fileView_->pixelLength()), 0});
  }
  view->scrollView_->isScrollEnabled = false;
  return view;
}

void KVQScrollView::setLeadIn(double width) {
  double old = scrollView_->contentInset.left;
  if (width == old)
    return;
  scrollView_->contentInset.left = width;
  platform::ui::Point offset = scrollView_->contentOffset();
  // Half a point off the start still counts as at rest. Going from a lead-in of 0 to 90, an offset
  // of 0 becomes -90, while a scrolled 40 stays 40.
  if (offset.x <= -old + 0.5)
    offset.x = -width;
  scrollView_->setContentOffset(offset);
  calculateEcgScrollOffset();
}

void KVQScrollView::layoutSubviews() {
  View::layoutSubviews();
  scrollView_->setFrame(bounds());
  calculateEcgScrollOffset();
}

void KVQScrollView::calculateEcgScrollOffset() {
  if (!fileView_)
    return;
  platform::ui::Point offset = scrollView_->contentOffset();
  fileView_->setScrollOffset(offset.x);
  fileView_->setFrame(platform::ui::Rect(offset.x, 0, bounds().size.width, bounds().size.height));
  fileView_->setNeedsDisplay();
}

}  // namespace ritmova
