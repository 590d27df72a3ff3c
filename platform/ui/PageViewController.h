// PageViewController: a screen that shows one page (a child screen) at a time and turns to the
// page before or after it, by code (setViewControllers) or by a horizontal drag of its internal
// scroll view, the first subview of its view. The scroll view's content is three pages wide and
// rests at one page width, the shown page in the middle; a drag moves the offset, and where the
// drag ends (after the scroll view's delegate may have changed the target) decides: past half a
// page towards a page the data source offers, the pager turns to it, else it stays. A finished
// turn by drag is told to the delegate. While the pager is on screen, a page it turns away from
// gets the disappearance calls and the page it turns to the appearance calls. Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/ui/ScrollView.h"
#include "platform/ui/ViewController.h"

namespace platform::ui {

class PageViewController;

enum class PageViewControllerNavigationDirection { forward, reverse };

class PageViewControllerDataSource {
 public:
  virtual ~PageViewControllerDataSource() = default;
  virtual std::shared_ptr<ViewController> viewControllerBefore(PageViewController&,
                                                               ViewController& page) = 0;
  virtual std::shared_ptr<ViewController> viewControllerAfter(PageViewController&,
                                                              ViewController& page) = 0;
};

class PageViewControllerDelegate {
 public:
  virtual ~PageViewControllerDelegate() = default;
  virtual void didFinishAnimating(PageViewController&,
                                  bool /*finished*/,
                                  const std::vector<std::shared_ptr<ViewController>>& /*previous*/,
                                  bool /*completed*/) {}
};

class PageViewController : public ViewController, public ScrollViewDelegate {
 public:
  PageViewController();

  std::weak_ptr<PageViewControllerDataSource> dataSource;
  std::weak_ptr<PageViewControllerDelegate> delegate;

  // The page shown (one at most).
  const std::vector<std::shared_ptr<ViewController>>& viewControllers() const { return pages_; }
  // Shows the first of `pages` in place of the page shown; the completion runs on the main queue
  // once the page is in place (with true), animated or not.
  void setViewControllers(const std::vector<std::shared_ptr<ViewController>>& pages,
                          PageViewControllerNavigationDirection direction,
                          bool animated,
                          std::function<void(bool)> completion = nullptr);
  // The internal scroll view (also the first subview of the view).
  const std::shared_ptr<ScrollView>& scrollView() const { return scroll_; }

  void loadView() override;
  void viewDidLayoutSubviews() override;

 private:
  void place(const std::shared_ptr<ViewController>& page);
  void dragged(GestureRecognizer& pan);
  double pageWidth() const;

  std::vector<std::shared_ptr<ViewController>> pages_;
  std::shared_ptr<ScrollView> scroll_;
  std::shared_ptr<PanGestureRecognizer> drag_;
  double dragStart_ = 0;
};

}  // namespace platform::ui
