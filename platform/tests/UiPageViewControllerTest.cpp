// The page view controller: pages set by code, turned by a drag of its scroll view past half a
// page towards a page its data source offers (the delegate told), kept otherwise, and the scroll
// view's delegate able to hold the drag's target.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/ui/AppHarness.h"
#include "platform/ui/PageViewController.h"

using namespace platform::ui;

namespace {

// Drives a pager in the app harness by simulated drags and by code, and checks the page shown, the
// scroll offset, the turns reported and the appearance states. Pages serves as both data source
// and delegate: the pager asks it for neighbours and reports back to it, and it logs the index of
// the page each completed turn ends on. Pinned replaces the scroll view's target when a drag ends.
// The tests settle the harness after a drag or an animated change before they look at the result.
class Pages : public PageViewControllerDataSource, public PageViewControllerDelegate {
 public:
  Pages() {
    for (int i = 0; i < 3; ++i)
      pages.push_back(std::make_shared<ViewController>());
  }
  int indexOf(ViewController& page) const {
    for (size_t i = 0; i < pages.size(); ++i)
      if (pages[i].get() == &page)
        return static_cast<int>(i);
    return -1;
  }
  std::shared_ptr<ViewController> viewControllerBefore(PageViewController&,
                                                       ViewController& page) override {
    const int i = indexOf(page);
    // Null means no page on that side. The test i > 0 covers both the first page and an unknown
    // one, for which indexOf gives -1.
    return i > 0 ? pages[static_cast<size_t>(i - 1)] : nullptr;
  }
  std::shared_ptr<ViewController> viewControllerAfter(PageViewController&,
                                                      ViewController& page) override {
    const int i = indexOf(page);
    // Without i >= 0 an unknown page, at -1, would pass the upper check and be offered page 0 as
    // its neighbour.
    return i >= 0 && i + 1 < static_cast<int>(pages.size()) ? pages[static_cast<size_t>(i + 1)]
                                                            : nullptr;
  }
  void didFinishAnimating(PageViewController& pager,
                          bool,
                          const std::vector<std::shared_ptr<ViewController>>&,
                          bool completed) override {
    // The index comes from the pager's current page, so the log shows where a turn ended, not
    // where it began.
    if (completed)
      finished.push_back(indexOf(*pager.viewControllers().front()));
  }
  std::vector<std::shared_ptr<ViewController>> pages;
  std::vector<int> finished;
};

// Holds every drag at the page shown.
class Pinned : public ScrollViewDelegate {
 public:
  void scrollViewWillEndDragging(ScrollView& scroll, Point, Point& target) override {
    // One page width is the offset at which the shown page rests, so this target brings the scroll
    // view back to it however far the finger went.
    target = {scroll.bounds().width(), 0};
  }
};

TEST(UiPageViewController, ADragPastHalfAPageTurnsToTheOfferedPageAndNoFurther) {
  AppHarness app;
  auto pager = std::make_shared<PageViewController>();
  auto pages = std::make_shared<Pages>();
  pager->dataSource = pages;
  pager->delegate = pages;
  app.show(pager);
  bool placed = false;
  pager->setViewControllers({pages->pages[0]}, PageViewControllerNavigationDirection::forward, true,
                            [&](bool done) { placed = done; });
  app.settle();
  EXPECT_TRUE(placed) << "the completion runs";
  ASSERT_EQ(pager->viewControllers().size(), 1u);
  EXPECT_EQ(pager->viewControllers().front(), pages->pages[0]);
  ASSERT_EQ(pager->view()->subviews().front(), pager->scrollView()) << "the first subview";
  const double width = pager->scrollView()->bounds().width();
  // Even page 0, with nothing before it, rests one width in, so the offset alone does not tell
  // which page is shown.
  EXPECT_EQ(pager->scrollView()->contentOffset().x, width);

  struct Case {
    const char* name;
    double drag;  // the finger's move: negative towards the next page
    int shown;
  };
  // The drags run in order on one pager, each starting from the page the last one left: 0, 1, 0,
  // 0, 1, 2, 2. Reordering the cases changes the expected pages.
  for (const Case& c :
       {Case{"a short drag stays", -width * 0.3, 0},
        Case{"past half a page turns", -width * 0.7, 1}, Case{"back to the first", width * 0.8, 0},
        Case{"nothing before the first", width * 0.9, 0}, Case{"on to the second", -width * 0.9, 1},
        Case{"and the last", -width * 0.9, 2}, Case{"nothing after the last", -width * 0.9, 2}}) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(app.drag(pager->scrollView(), {width / 2, 100}, {c.drag, 0}, 4));
    app.settle();
    EXPECT_EQ(pages->indexOf(*pager->viewControllers().front()), c.shown);
    EXPECT_EQ(pager->scrollView()->contentOffset().x, width) << "the page shown rests mid-way";
  }
  // Seven drags give four entries, since the short one and the two at the ends turn nothing. Page
  // 0 placed by code at the start is not logged either, or the list would begin with 0.
  EXPECT_EQ(pages->finished, (std::vector<int>{1, 0, 1, 2})) << "each turn told once";

  // The scroll view's delegate holds the drag where it began.
  auto pinned = std::make_shared<Pinned>();
  pager->scrollView()->setScrollViewDelegate(pinned);
  // From page 2 a drag of this length to the right would otherwise turn back to page 1, as the
  // table's similar drags do.
  ASSERT_TRUE(app.drag(pager->scrollView(), {width / 2, 100}, {width * 0.9, 0}, 4));
  app.settle();
  EXPECT_EQ(pages->indexOf(*pager->viewControllers().front()), 2);
  EXPECT_EQ(pages->finished.size(), 4u);

  // Set by code, the page replaces the shown one, which leaves the pager.
  pager->setViewControllers({pages->pages[0]}, PageViewControllerNavigationDirection::reverse,
                            false);
  app.settle();
  EXPECT_EQ(pager->viewControllers().front(), pages->pages[0]);
  EXPECT_FALSE(pages->pages[2]->parent());
  EXPECT_FALSE(pages->pages[2]->view()->superview());
}

}  // namespace

TEST(UiPageViewController, PagesTurnedToWhileShownAppearAndThoseLeftDisappear) {
  AppHarness app;
  auto pager = std::make_shared<PageViewController>();
  auto pages = std::make_shared<Pages>();
  pager->dataSource = pages;
  pager->delegate = pages;
  // Set before the pager is shown, so page 0 can only appear along with it.
  pager->setViewControllers({pages->pages[0]}, PageViewControllerNavigationDirection::forward,
                            false);
  app.show(pager);
  app.settle();
  EXPECT_EQ(pages->pages[0]->appearState(), AppearState::appeared) << "it appears with the pager";
  for (auto direction : {PageViewControllerNavigationDirection::forward,
                         PageViewControllerNavigationDirection::reverse}) {
    // Forward goes from page 0 to 1 and reverse from 1 back to 0, so each page is checked both
    // arriving and leaving.
    const size_t to = direction == PageViewControllerNavigationDirection::forward ? 1 : 0;
    const size_t from = 1 - to;
    pager->setViewControllers({pages->pages[to]}, direction, true);
    app.settle();
    EXPECT_EQ(pages->pages[to]->appearState(), AppearState::appeared) << to;
    EXPECT_EQ(pages->pages[from]->appearState(), AppearState::disappeared) << from;
  }
  // The page shown again is not told twice.
  pager->setViewControllers({pages->pages[0]}, PageViewControllerNavigationDirection::forward,
                            false);
  EXPECT_EQ(pages->pages[0]->appearState(), AppearState::appeared);
  // A page set before the pager is shown waits for the pager's own appearance.
  auto hidden = std::make_shared<PageViewController>();
  // This second pager is never handed to the harness, so page 2 must still be in the disappeared
  // state although it is set.
  hidden->setViewControllers({pages->pages[2]}, PageViewControllerNavigationDirection::forward,
                             false);
  EXPECT_EQ(pages->pages[2]->appearState(), AppearState::disappeared);
}
