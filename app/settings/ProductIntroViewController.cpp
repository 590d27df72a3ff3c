/*
 * Runs a pager over video pages that are made once and kept, so a page's index in that list is its
 * place in the sequence. The page control holds the current position: a swipe and the next control
 * both set it and then call updateSkipVisibility, which copies it into currentPage. The two scroll
 * callbacks read currentPage to hold the content at either end. viewDidLoad builds the bottom bar
 * and shows the first page; each later layout pass places the bar.
 */
#include "settings/ProductIntroViewController.h"

#include <cstdlib>

#include "platform/foundation/Log.h"
#include "platform/ui/ImageAsset.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Storyboard.h"
#include "settings/YouTubeSettingsManager.h"
#include "ui/ColorHelpers.h"
#include "ui/ControlActions.h"
#include "ui/Localization.h"
#include "ui/ThemedViewSupport.h"
#include "ui/ViewExtensions.h"
#include "ui/WQFonts.h"

namespace vantaline {

using platform::ui::Rect;

// The first call builds the pages with this pager as their delegate; later calls return the same
// objects. indexOf compares addresses, so a page swapped out of this list would no longer be
// found.
const std::vector<std::shared_ptr<ProductIntroVideoViewController>>&
ProductIntroViewController::pages() {
  if (pages_.empty())
    for (int i = 0; i < pageCount; ++i)
      pages_.push_back(makePage());
  return pages_;
}

std::shared_ptr<ProductIntroVideoViewController> ProductIntroViewController::makePage() {
  auto scene =
      platform::ui::Storyboard::named("ProductIntro")->instantiateViewController("ProductIntroVC");
  auto page = std::dynamic_pointer_cast<ProductIntroVideoViewController>(scene);
  // The cast gives null for a scene of another class and also for no scene at all. The lines below
  // dereference the page, so the run ends here with a log entry.
  if (!page) {
    platform::Log::write(platform::LogLevel::Error, "ProductIntro",
                         "the scene \"ProductIntroVC\" is not a ProductIntroVideoViewController");
    std::abort();
  }
  page->delegate =
      std::static_pointer_cast<ProductIntroVideoViewControllerProtocol>(sharedOf(*this));
  // Without the video settings the page stays empty; next and skip still lead on.
  page->selectedVideoId = YouTubeSettingsManager::shared().korvaneVideoId();
  return page;
}

bool ProductIntroViewController::shouldAutorotate() {
  return platform::ui::Screen::main().userInterfaceIdiom() == platform::ui::UserInterfaceIdiom::pad;
}

void ProductIntroViewController::viewDidLoad() {
  PageViewController::viewDidLoad();
  if (auto* navigation = navigationController())
    navigation->setNavigationBarHidden(true, false);
  dataSource =
      std::static_pointer_cast<platform::ui::PageViewControllerDataSource>(sharedOf(*this));
  delegate = std::static_pointer_cast<platform::ui::PageViewControllerDelegate>(sharedOf(*this));
  view()->setBackgroundColor(platform::graphics::Color::clear());
  setUpViews();
}

void ProductIntroViewController::setUpViews() {
  container = std::make_shared<platform::ui::View>();
  container->setTag(containerTag);
  container->setBackgroundColor(platform::graphics::Color::clear());

  // The header's initialisers already made a page control, a skip label and a skip button. The
  // ones made here replace them, so a pointer taken before viewDidLoad is not the view on screen.
  pageControl = std::make_shared<platform::ui::PageControl>();
  pageControl->setTag(pageControlTag);
  pageControl->setEnabled(false);
  pageControl->setUserInteractionEnabled(false);
  pageControl->setNumberOfPages(static_cast<int>(pages().size()));
  pageControl->setCurrentPage(0);
  pageControl->pageIndicatorTintColor = platform::graphics::Color::whiteColor();
  pageControl->currentPageIndicatorTintColor = colorFromHexString("#0168B5", 1);

  skipLabel = std::make_shared<platform::ui::Label>();
  skipLabel->setTag(skipLabelTag);
  skipLabel->setFont(fontNamed("Lato-Regular", 15));
  skipLabel->setTextColor(platform::graphics::Color::whiteColor());
  skipLabel->setText(localized("def_skip"));

  // The pager owns the buttons and the buttons own their handlers, so a strong pointer captured
  // there would form a cycle and keep the pager alive.
  std::weak_ptr<ProductIntroViewController> weak = sharedOf(*this);
  skipButton = std::make_shared<platform::ui::Button>();
  skipButton->setTag(skipButtonTag);
  skipButton->accessibilityIdentifier = "skipButton";
  skipButton->addTarget(platform::ui::ControlEvent::touchUpInside, [weak](platform::ui::Control&) {
    if (auto pager = weak.lock())
      pager->showSignIn();
  });

  nextButton = std::make_shared<platform::ui::Button>();
  nextButton->setTag(nextButtonTag);
  nextButton->accessibilityIdentifier = "nextButton";
  nextButton->addTarget(platform::ui::ControlEvent::touchUpInside, [weak](platform::ui::Control&) {
    if (auto pager = weak.lock())
      pager->showNextPage();
  });

  nextImage = std::make_shared<platform::ui::ImageView>();
  nextImage->setTag(nextImageTag);
  nextImage->setImage(themedviews::nextChevron());

  // Later subviews lie on top, so each button comes after the label or image it covers and
  // receives the touches over it.
  for (const auto& part : std::vector<std::shared_ptr<platform::ui::View>>{
           pageControl, skipLabel, skipButton, nextImage, nextButton})
    container->addSubview(part);
  view()->addSubview(container);

  setViewControllers({pages().front()},
                     platform::ui::PageViewControllerNavigationDirection::forward, true,
                     [weak](bool) {
                       if (auto pager = weak.lock())
                         pager->updateSkipVisibility();
                     });
  // The pager's own scroll view is looked up among the direct subviews. The end stops in
  // scrollViewDidScroll and scrollViewWillEndDragging depend on this delegate being set.
  for (const auto& sub : view()->subviews())
    if (auto scroll = std::dynamic_pointer_cast<platform::ui::ScrollView>(sub)) {
      scroll->setScrollViewDelegate(
          std::static_pointer_cast<platform::ui::ScrollViewDelegate>(sharedOf(*this)));
      break;
    }
}

void ProductIntroViewController::viewDidLayoutSubviews() {
  PageViewController::viewDidLayoutSubviews();
  // A layout pass can come before setUpViews has made the container, and the bar is placed only
  // while it hangs directly in this view.
  if (!container || container->superview() != view())
    return;
  // The bottom bar: the whole width, 80 high, on the bottom edge.
  const Rect b = view()->bounds();
  const double height = 80;
  // In a view 400 wide and 800 high the bar starts at y 720. Frames below are in the bar's own
  // coordinates, so mid is 40 and the next button spans x 300 to 400 before any mirroring.
  container->setFrame(Rect(0, b.height() - height, b.width(), height));
  const double mid = height / 2;
  const auto dots = pageControl->intrinsicContentSize();
  pageControl->setFrame(
      Rect(b.width() / 2 - dots.width / 2, mid - dots.height / 2, dots.width, dots.height));
  // Skip at the leading end, next at the trailing one: right to left, skip stands on the right.
  const auto place = [&](platform::ui::View& part, const Rect& frame) {
    part.setFrame(mirroredForLayoutDirection(frame, b.width()));
  };
  const auto skip = skipLabel->intrinsicContentSize();
  place(*skipLabel, Rect(20, mid - skip.height / 2, skip.width, skip.height));
  place(*skipButton, Rect(0, 0, 100, height));
  place(*nextButton, Rect(b.width() - 100, 0, 100, height));
  const auto arrow = nextImage->intrinsicContentSize();
  place(*nextImage,
        Rect(b.width() - 20 - arrow.width, mid - arrow.height / 2, arrow.width, arrow.height));
  // Repeated on each layout pass so that page content does not end up over the bar.
  view()->bringSubviewToFront(container.get());
}

// Finds a page by identity and gives -1 for a controller that is not one of the pages; callers
// must check for that before indexing.
int ProductIntroViewController::indexOf(const platform::ui::ViewController& page) {
  const auto& all = pages();
  for (size_t i = 0; i < all.size(); ++i)
    if (all[i].get() == &page)
      return static_cast<int>(i);
  return -1;
}

// Reads the position from the page control, so callers set the dots first. With four pages,
// position 3 gives 3 + 1 == 4 and hides both the skip label and its button.
void ProductIntroViewController::updateSkipVisibility() {
  currentPage = pageControl->currentPage();
  const bool last = currentPage + 1 == static_cast<int>(pages().size());
  skipLabel->setHidden(last);
  skipButton->setHidden(last);
}

// Serves the next button and the end of a page's video. From position 3 of four pages, next is 4,
// which is past the end, so sign-in opens instead.
void ProductIntroViewController::showNextPage() {
  const int next = pageControl->currentPage() + 1;
  if (next >= static_cast<int>(pages().size())) {
    showSignIn();
    return;
  }
  std::weak_ptr<ProductIntroViewController> weak = sharedOf(*this);
  setViewControllers({pages()[static_cast<size_t>(next)]},
                     platform::ui::PageViewControllerNavigationDirection::forward, true,
                     [weak, next](bool) {
                       if (auto pager = weak.lock()) {
                         // The dots move only once the transition ends; until then another call
                         // computes the same next page.
                         pager->pageControl->setCurrentPage(next);
                         pager->updateSkipVisibility();
                       }
                     });
}

// Does nothing when the pager is not inside a navigation controller or the storyboard yields no
// scene.
void ProductIntroViewController::showSignIn() {
  auto* navigation = navigationController();
  if (!navigation)
    return;
  auto signIn =
      platform::ui::Storyboard::named("Account")->instantiateViewController("SignInViewController");
  if (signIn)
    navigation->pushViewController(signIn, true);
}

std::shared_ptr<platform::ui::ViewController> ProductIntroViewController::viewControllerBefore(
    platform::ui::PageViewController&,
    platform::ui::ViewController& page) {
  const int i = indexOf(page);
  return i > 0 ? pages()[static_cast<size_t>(i - 1)] : nullptr;
}

std::shared_ptr<platform::ui::ViewController> ProductIntroViewController::viewControllerAfter(
    platform::ui::PageViewController&,
    platform::ui::ViewController& page) {
  // The i >= 0 test matters: for an unknown page, -1 + 1 is 0 and would otherwise return the first
  // page.
  const int i = indexOf(page);
  return i >= 0 && i + 1 < static_cast<int>(pages().size()) ? pages()[static_cast<size_t>(i + 1)]
                                                            : nullptr;
}

void ProductIntroViewController::didFinishAnimating(
    platform::ui::PageViewController&,
    bool,
    const std::vector<std::shared_ptr<platform::ui::ViewController>>&,
    bool) {
  if (viewControllers().empty())
    return;
  // The index comes from the page now showing, not from the callback's arguments, so a swipe that
  // was let go halfway sets the same position again.
  const int i = indexOf(*viewControllers().front());
  if (i < 0)
    return;
  pageControl->setCurrentPage(i);
  updateSkipVisibility();
}

void ProductIntroViewController::scrollViewDidScroll(platform::ui::ScrollView& scroll) {
  const double width = scroll.bounds().width();
  const double x = scroll.contentOffset().x;
  const int last = static_cast<int>(pages().size()) - 1;
  // The shown page rests at an offset of one width, with its neighbours on either side. At width
  // 400 on the first page, an offset of 350 is put back to 400. The comparisons are strict, so the
  // corrected offset does not trigger another correction.
  if ((currentPage == 0 && x < width) || (currentPage == last && x > width))
    scroll.setContentOffset({width, 0});
}

void ProductIntroViewController::scrollViewWillEndDragging(platform::ui::ScrollView& scroll,
                                                           platform::ui::Point,
                                                           platform::ui::Point& target) {
  const double width = scroll.bounds().width();
  const int last = static_cast<int>(pages().size()) - 1;
  // Changes where the scroll will come to rest: on the first page at width 400, a target of 0
  // becomes 400, so a flick cannot carry past the end.
  if ((currentPage == 0 && target.x <= width) || (currentPage == last && target.x >= width))
    target = {width, 0};
}

}  // namespace vantaline
