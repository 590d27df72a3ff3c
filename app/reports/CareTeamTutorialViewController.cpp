/*
 * Shows the tutorial as a paged, horizontally scrolling row of pictures with one title label and
 * one page indicator shared by all pages. The pages come from `careTeamTutorialViewModel`, which
 * is filled before the view loads. Each scroll step looks up the item under the centre of the
 * visible area, records it in `currentIndex` and passes its number to showPage, which updates the
 * indicator and the title. After a size change the recorded index is used to bring the same page
 * back into place, so it has to be kept up to date while scrolling.
 */
#include "reports/CareTeamTutorialViewController.h"

#include "platform/ui/Button.h"
#include "platform/ui/ImageAsset.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TransitionCoordinator.h"
#include "ui/ColorHelpers.h"
#include "ui/ControlActions.h"
#include "ui/Localization.h"
#include "ui/ThemedViewSupport.h"
#include "ui/ViewExtensions.h"

namespace vantaline {

CareTeamTutorialCollectionViewCell::CareTeamTutorialCollectionViewCell() {
  declareOutlet("tutorialImage", tutorialImage);
}

CareTeamTutorialViewController::CareTeamTutorialViewController() {
  declareOutlet("pageControl", pageControl);
  declareOutlet("tutorialTitleLabel", tutorialTitleLabel);
  declareOutlet("titleLabel", titleLabel);
  declareOutlet("cancelButton", cancelButton);
  declareAction("cancelButtonAction:", [this](platform::Object*) { cancelButtonAction(); });
}

void CareTeamTutorialViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  if (auto* navigation = navigationController())
    navigation->setNavigationBarHidden(true, false);
  // Under right-to-left the title stands at the right and Cancel at the left, its text against
  // the screen's left side.
  mirrorSubviewsForLayoutDirection(*view());
  // Only a right-aligned text is turned to the left; a button with any other alignment keeps it.
  if (cancelButton && themedviews::appearanceIsRightToLeft() &&
      cancelButton->contentHorizontalAlignment == platform::ui::ContentHorizontalAlignment::right)
    cancelButton->contentHorizontalAlignment = platform::ui::ContentHorizontalAlignment::left;
  auto layout = std::make_shared<platform::ui::CollectionViewFlowLayout>();
  layout->scrollDirection = platform::ui::ScrollDirection::horizontal;
  // Without gaps, page n starts at n times the page width, which is where paging comes to rest: at
  // a width of 400, page 2 starts at 800. Any spacing would push later pages further and further
  // off those stops.
  layout->minimumLineSpacing = 0;
  layout->minimumInteritemSpacing = 0;
  collectionView = std::make_shared<platform::ui::CollectionView>(view()->bounds(), layout);
  collectionView->isPagingEnabled = true;
  // Flexible width and height.
  collectionView->setAutoresizingMask(18);
  collectionView->accessibilityIdentifier = "careTeamTutorialPages";
  view()->insertSubview(collectionView, 0);
  // The identifier serves both as the reuse key and as the name of the nib, so the two have to
  // stay the same.
  collectionView->registerCell(CareTeamTutorialCollectionViewCell::reuseIdentifier, [] {
    return std::dynamic_pointer_cast<platform::ui::CollectionViewCell>(
        platform::ui::Storyboard::nibNamed(CareTeamTutorialCollectionViewCell::reuseIdentifier)
            ->instantiateNib(CareTeamTutorialCollectionViewCell::reuseIdentifier, nullptr));
  });
  collectionView->setDataSource(
      std::static_pointer_cast<platform::ui::CollectionViewDataSource>(sharedOf(*this)));
  collectionView->setDelegate(
      std::static_pointer_cast<platform::ui::CollectionViewDelegate>(sharedOf(*this)));
  if (pageControl) {
    pageControl->setNumberOfPages(
        static_cast<int>(careTeamTutorialViewModel.screenListData.size()));
    pageControl->pageIndicatorTintColor = colorFromHexString("#C5D0DB", 1);
    pageControl->currentPageIndicatorTintColor = colorFromHexString("#0168B5", 1);
    pageControl->setTransform(
        platform::graphics::AffineTransform::scale(pageIndicatorScale, pageIndicatorScale));
  }
  // Fills in the first title and indicator position without waiting for a scroll. It does not set
  // `currentIndex`, which is left to updateCurrentPage.
  showPage(0);
  if (cancelButton)
    cancelButton->setTitle(localized("def_cancel"));
  if (titleLabel)
    titleLabel->setText(localized("care_team_title"));
}

void CareTeamTutorialViewController::viewWillTransition(
    platform::ui::Size size,
    platform::ui::TransitionCoordinator& coordinator) {
  BaseViewController::viewWillTransition(size, coordinator);
  if (!collectionView)
    return;
  // Page sizes depend on the screen and view sizes, so the layout worked out for the old size has
  // to be dropped.
  if (std::dynamic_pointer_cast<platform::ui::CollectionViewFlowLayout>(
          collectionView->collectionViewLayout()))
    collectionView->collectionViewLayout()->invalidateLayout();
  // The offset is corrected in the completion block, once the new size is in effect. Page 2 starts
  // at 800 when pages are 400 wide but at 1600 when they are 800 wide, so the old offset of 800
  // would show page 1.
  coordinator.animateAlongsideTransition(nullptr, [weak = weakOf(*this)] {
    auto screen = weak.lock();
    if (!screen || !screen->collectionView)
      return;
    // Has to come before the offset is computed, because targetContentOffset reads the item's
    // frame from the layout.
    screen->collectionView->layoutIfNeeded();
    screen->collectionView->setContentOffset(
        screen->targetContentOffset(screen->collectionView->contentOffset()));
  });
}

void CareTeamTutorialViewController::cancelButtonAction() {
  auto* navigation = navigationController();
  // Inside a navigation controller it is the controller that gets dismissed, which takes this
  // screen with it.
  if (navigation)
    navigation->dismiss(true);
  else
    dismiss(true);
}

void CareTeamTutorialViewController::showPage(int page) {
  // Pages count from 0, so with three pages 2 is the last one accepted, and an empty list accepts
  // none.
  const auto& pages = careTeamTutorialViewModel.screenListData;
  if (page < 0 || static_cast<size_t>(page) >= pages.size())
    return;
  if (pageControl)
    pageControl->setCurrentPage(page);
  if (tutorialTitleLabel)
    tutorialTitleLabel->setText(pages[static_cast<size_t>(page)].title);
}

void CareTeamTutorialViewController::updateCurrentPage() {
  if (!collectionView)
    return;
  // Taking the content offset as origin puts the rectangle in the same coordinates as the item
  // frames. At a page width of 400 and an offset of 250 the centre lies at 450, inside page 1 (400
  // to 800), so the title changes about halfway through a swipe.
  const platform::ui::Rect visible(collectionView->contentOffset(), collectionView->bounds().size);
  const platform::ui::Point centre{visible.origin.x + visible.size.width / 2,
                                   visible.origin.y + visible.size.height / 2};
  for (const auto& item :
       collectionView->collectionViewLayout()->layoutAttributesForElementsInRect(visible))
    if (item.frame.contains(centre)) {
      // When no item holds the centre, as with an empty list, this is not reached and the previous
      // page stays current.
      currentIndex = item.indexPath;
      showPage(item.indexPath.item());
      return;
    }
}

platform::ui::Point CareTeamTutorialViewController::targetContentOffset(
    platform::ui::Point proposed) {
  if (!collectionView || !currentIndex)
    return proposed;
  auto frame = collectionView->collectionViewLayout()->layoutAttributesForItem(*currentIndex);
  // The layout may have no attributes for the recorded index, in which case the offset is left as
  // proposed.
  return frame ? frame->frame.origin : proposed;
}

int CareTeamTutorialViewController::numberOfItemsInSection(platform::ui::CollectionView&, int) {
  return static_cast<int>(careTeamTutorialViewModel.screenListData.size());
}

std::shared_ptr<platform::ui::CollectionViewCell> CareTeamTutorialViewController::cellForItemAt(
    platform::ui::CollectionView& view,
    platform::ui::IndexPath path) {
  auto cell = std::dynamic_pointer_cast<CareTeamTutorialCollectionViewCell>(
      view.dequeueReusableCell(CareTeamTutorialCollectionViewCell::reuseIdentifier, path));
  const auto& pages = careTeamTutorialViewModel.screenListData;
  // The index is checked against the page list before use, and a page without a picture name sets
  // no image.
  if (cell && cell->tutorialImage && path.item() >= 0 &&
      static_cast<size_t>(path.item()) < pages.size())
    if (const auto& image = pages[static_cast<size_t>(path.item())].image)
      cell->tutorialImage->setImage(platform::ui::imageNamed(*image));
  if (cell)
    return cell;
  // A plain cell stands in when the dequeued one has another type, so the collection view is not
  // given null.
  return std::make_shared<platform::ui::CollectionViewCell>();
}

platform::ui::Size CareTeamTutorialViewController::sizeForItemAt(platform::ui::CollectionView& view,
                                                                 platform::ui::IndexPath) {
  // Paging moves by the collection view's own width while pages take the screen's, so the stops
  // line up only as long as the view spans the full screen width.
  return {platform::ui::Screen::main().bounds().size.width, view.frame().size.height};
}

}  // namespace vantaline
