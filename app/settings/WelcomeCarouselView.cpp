/*
 * Shows a row of cards that scrolls sideways, with dots below it that follow the centred card. The
 * owner hands the cards to setViews(), cellForItemAt() mounts them in reusable cells, and
 * layoutSubviews() gives the strip and its items their sizes. Each scroll event updates the dots
 * and the captions from the layout's centred item, and the delegate hears of a new item through
 * tellDelegate(). Item indexes and dot numbers run in opposite directions when the interface is
 * right to left, so every step between them converts.
 */
#include "settings/WelcomeCarouselView.h"

#include <algorithm>

#include "platform/dispatch/DispatchQueue.h"
#include "platform/ui/Application.h"
#include "platform/ui/ImageAsset.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layer.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "ui/CarouselFlowLayout.h"
#include "ui/ColorHelpers.h"
#include "ui/CustomPageControlView.h"
#include "ui/WQFonts.h"

namespace vantaline {

using platform::graphics::Color;
using platform::ui::Rect;

namespace welcomecarousel {

// Registration and dequeuing both use this one string and have to agree on it.
constexpr const char* kCellIdentifier = "CarouselCollectionViewCell";
constexpr double kDotsHeight = 24;
constexpr double kDotsWidth = 120;
constexpr double kCardPadding = 20;
// The strip sets its pages edge to edge: each page keeps this much clear room on either side of
// its card, so the card in the middle and the one peeking beside it stand apart.
constexpr double kCardSideMargin = 8;

}  // namespace welcomecarousel

// --- One page

WelcomeCarouselCellView::WelcomeCarouselCellView() : WelcomeCarouselCellView(Rect()) {}

WelcomeCarouselCellView::WelcomeCarouselCellView(Rect frame) : BaseView(frame) {
  declareOutlet("backView", backView);
  declareOutlet("imageView", imageView);
  declareOutlet("label", label);
  setAutoresizingMask(platform::ui::flexibleWidth | platform::ui::flexibleHeight);
}

void WelcomeCarouselCellView::awakeFromNib() {
  BaseView::awakeFromNib();
  // Content is set up only while no view is held, so it is not built a second time.
  if (!view.lock())
    setUpContent();
}

void WelcomeCarouselCellView::configureContent() {
  configure();
}

// Does nothing until all three outlets are connected. layoutSubviews() derives the frames from the
// picture and the caption set here, so a new layout is requested at the end.
void WelcomeCarouselCellView::configure() {
  if (!backView || !imageView || !label)
    return;
  layer()->cornerRadius = 10;
  backView->layer()->cornerRadius = 10;
  setClipsToBounds(true);
  imageView->setContentMode(platform::ui::ContentMode::scaleAspectFit);
  imageView->setImage(platform::ui::imageNamed(imageName.value_or("")));
  label->setText(titleString.value_or(""));
  setNeedsLayout();
}

void WelcomeCarouselCellView::layoutSubviews() {
  BaseView::layoutSubviews();
  if (!backView || !imageView || !label)
    return;
  using welcomecarousel::kCardPadding;
  // The margin shrinks on very narrow pages so that the card keeps at least half the width: a page
  // 300 wide gives margins of 8 and a card of 284, a page 20 wide gives margins of 5 and a card of
  // 10.
  const double side = std::min(welcomecarousel::kCardSideMargin, bounds().width() / 4);
  const auto b = Rect(side, 0, std::max(0.0, bounds().width() - 2 * side), bounds().height());
  backView->setFrame(b);
  const double inner = std::max(0.0, b.width() - 2 * kCardPadding);
  // The caption is measured first because the illustration gets what remains. At a height of 400
  // with 60 of text, three paddings of 20 (above the picture, between the two, below the caption)
  // leave it 280.
  const double textHeight = label->sizeThatFits({inner, b.height()}).height;
  // The room the illustration may take: above the text, the card's padding around it.
  const Rect area(b.minX() + kCardPadding, kCardPadding, inner,
                  std::max(0.0, b.height() - 3 * kCardPadding - textHeight));
  const auto image = imageView->image();
  // A missing or zero-sized picture has no usable proportions and would make the scale below
  // divide by zero, so the image view simply takes the whole area.
  if (!image || image->size().width <= 0 || image->size().height <= 0) {
    imageView->setFrame(area);
    label->setFrame({area.minX(), area.maxY() + kCardPadding, inner, textHeight});
    return;
  }
  // Never drawn larger than the picture is made (it would blur). The illustration and its caption
  // stand together in the middle of the card, so a card taller than they need (on the tablet)
  // keeps its room above and below them.
  const double scale =
      std::min({1.0, area.width() / image->size().width, area.height() / image->size().height});
  // In an area of 244 by 280, a picture of 488 by 280 gets the scale 0.5 and is drawn 244 by 140.
  // Its top is then 20 + 70 = 90, and a caption of 60 runs from 250 to 310, which leaves 90 below
  // it in a card 400 high.
  const double w = image->size().width * scale, h = image->size().height * scale;
  const double top = kCardPadding + (area.height() - h) / 2;
  imageView->setFrame({area.midX() - w / 2, top, w, h});
  label->setFrame({area.minX(), top + h + kCardPadding, inner, textHeight});
}

// --- The carousel

WelcomeCarouselView::WelcomeCarouselView() : WelcomeCarouselView(Rect()) {}

WelcomeCarouselView::WelcomeCarouselView(Rect frame) : BaseView(frame) {
  declareOutlet("collectionView", collectionView);
  declareOutlet("pageControl", pageControl);
  setBackgroundColor(Color::clear());
  // The layout is made together with the view because configureContent() installs it, and sizing,
  // centring and scrolling all go through it.
  layout = std::make_shared<CarouselFlowLayout>("WelcomeViewController");
  layout->scrollDirection = platform::ui::ScrollDirection::horizontal;
}

void WelcomeCarouselView::awakeFromNib() {
  BaseView::awakeFromNib();
  if (!view.lock())
    setUpContent();
}

void WelcomeCarouselView::configureContent() {
  collectionView->setCollectionViewLayout(layout);
  collectionView->setBackgroundColor(Color::clear());
  collectionView->showsHorizontalScrollIndicator = false;
  collectionView->registerCellClass(welcomecarousel::kCellIdentifier,
                                    welcomecarousel::kCellIdentifier);
}

bool WelcomeCarouselView::rightToLeft() const {
  return effectiveUserInterfaceLayoutDirection() ==
         platform::ui::UserInterfaceLayoutDirection::rightToLeft;
}

void WelcomeCarouselView::setUp() {
  // Both layoutSubviews() and setViews() call this, whichever comes first. The flag is set only
  // when both outlets exist, so an early call does no harm and a later one completes the wiring.
  if (wired_ || !collectionView || !pageControl)
    return;
  wired_ = true;
  setUpCollectionView();
  setUpPageControl();
}

void WelcomeCarouselView::setUpCollectionView() {
  // shared_from_this() needs a shared_ptr that already owns the view, so this cannot move into the
  // constructor.
  auto self = std::dynamic_pointer_cast<WelcomeCarouselView>(shared_from_this());
  collectionView->setDataSource(
      std::static_pointer_cast<platform::ui::CollectionViewDataSource>(self));
  collectionView->setDelegate(std::static_pointer_cast<platform::ui::CollectionViewDelegate>(self));
  layout->animationMode = CarouselFlowLayoutAnimation::scale(sideItemScale, sideItemScaleY,
                                                             sideItemAlpha, sideItemShift);
  sizeItems();
}

void WelcomeCarouselView::sizeItems() {
  auto window = platform::ui::Application::shared().keyWindow();
  const double inset = window ? window->safeAreaInsetsOfScreen().bottom : 0;
  const bool pad =
      platform::ui::Screen::main().userInterfaceIdiom() == platform::ui::UserInterfaceIdiom::pad;
  // A bottom safe-area inset is tested first, so a tablet that has one gets 0.87 and not 0.99. A
  // strip 400 wide then gives pages 348 wide. With an aspect ratio of 1.5 they would be 522 high,
  // and in a strip 450 high they are cut back to 300 by 450. A strip that has no height yet is
  // left out of the rule, as it would shrink the width to zero.
  const double factor = inset > 0 ? 0.87 : pad ? 0.99 : 0.8;
  double width = collectionView->bounds().width() * factor;
  // A page never stands taller than the strip (the strip is shorter than the rule asks on some
  // screens).
  const double tallest = collectionView->bounds().height();
  if (width * itemAspectRatio > tallest && tallest > 0)
    width = tallest / itemAspectRatio;
  layout->itemSize = {width, width * itemAspectRatio};
  layout->invalidateLayout();
}

void WelcomeCarouselView::setUpPageControl() {
  pageControl->pageIndicatorTintColor = pageIndicatorTintColor();
  pageControl->currentPageIndicatorTintColor = currentPageIndicatorTintColor();
  // The number of dots comes from numberOfitems and not from viewList. It is read at wiring, so it
  // has to be set by then and match the pages given to setViews().
  pageControl->numberOfPages = numberOfitems;
  pageControl->reloadPages();
  colourDots();
  // The page control sits inside this view and stores the closure, so a strong reference here
  // could keep the two alive through each other.
  std::weak_ptr<WelcomeCarouselView> weak =
      std::dynamic_pointer_cast<WelcomeCarouselView>(shared_from_this());
  pageControl->tapEvent = [weak](int index) {
    if (auto self = weak.lock())
      self->pageControlSelectionAction(index);
  };
  for (const auto& dot : pageControl->subviews())
    dot->setTransform(platform::graphics::AffineTransform::scale(dotScale, dotScale));
}

void WelcomeCarouselView::colourDots() {
  // The colours follow pageControl->currentPage, so a caller that changes the page sets that value
  // first.
  for (size_t i = 0; i < pageControl->views.size(); ++i) {
    const bool current = static_cast<int>(i) == pageControl->currentPage;
    pageControl->views[i]->setBackgroundColor(current ? pageControl->currentPageIndicatorTintColor
                                                      : pageControl->pageIndicatorTintColor);
    // The lit dot is where the carousel already is: only the others take a tap.
    if (auto cell = pageControl->views[i]->superview())
      cell->setUserInteractionEnabled(!current);
  }
}

void WelcomeCarouselView::showCentredText() {
  // A side page is drawn faint: its text, too faint to read, is left off until it comes to the
  // middle.
  const auto centred = centredItem();
  // While no item is centred, every caption is hidden.
  for (size_t i = 0; i < viewList.size(); ++i)
    if (auto page = std::dynamic_pointer_cast<WelcomeCarouselCellView>(viewList[i]))
      page->label->setHidden(!centred || *centred != static_cast<int>(i));
}

// An empty centred item differs from any index, so the tap is let through, and didSelectItemAt()
// returns without scrolling if the layout has no centred path.
bool WelcomeCarouselView::shouldSelectItemAt(platform::ui::CollectionView&,
                                             platform::ui::IndexPath path) {
  // The page in the middle is where the carousel is; a tap on it has nothing to do.
  return centredItem() != path.item();
}

void WelcomeCarouselView::layoutSubviews() {
  BaseView::layoutSubviews();
  if (!collectionView || !pageControl)
    return;
  const auto b = bounds();
  using welcomecarousel::kDotsHeight;
  const Rect strip(0, 0, b.width(), std::max(0.0, b.height() - kDotsHeight - 8));
  // The old size has to be compared before the new frame is set. Pages are sized again only after
  // a real change, so ordinary layout passes do not invalidate the collection layout.
  const bool resized = collectionView->frame().size != strip.size;
  collectionView->setFrame(strip);
  pageControl->setFrame({b.midX() - welcomecarousel::kDotsWidth / 2, b.height() - kDotsHeight,
                         welcomecarousel::kDotsWidth, kDotsHeight});
  // Wiring comes after the frames because sizeItems() reads the strip's bounds.
  setUp();
  if (resized)
    sizeItems();
}

void WelcomeCarouselView::setViews(std::vector<std::shared_ptr<platform::ui::View>> views) {
  // The data source must be in place before reloadData() asks it for the new pages.
  setUp();
  viewList = std::move(views);
  collectionView->reloadData();
  std::weak_ptr<WelcomeCarouselView> weak =
      std::dynamic_pointer_cast<WelcomeCarouselView>(shared_from_this());
  // The first scroll waits for a later turn of the main queue, and layoutIfNeeded() then lays out
  // the reloaded items before one is scrolled to. By that time the view may be gone or its list
  // emptied, so both are checked again. Right to left, the first of 4 pages is item 3.
  platform::DispatchQueue::main()->async([weak] {
    auto self = weak.lock();
    if (!self || self->viewList.empty())
      return;
    const int item = self->rightToLeft() ? static_cast<int>(self->viewList.size()) - 1 : 0;
    self->collectionView->layoutIfNeeded();
    self->layout->scrollToItem(item, false);
    self->setNeedsLayout();
    self->showCentredText();
  });
}

std::optional<int> WelcomeCarouselView::centredItem() {
  return layout->centeredItemIndex();
}

void WelcomeCarouselView::moveToNextPage() {
  auto current = centredItem();
  if (!current)
    return;
  const int i = *current;
  const int n = static_cast<int>(viewList.size());
  // The step wraps at the end of the reading direction: with 4 pages the items go 0, 1, 2, 3, 0
  // from left to right, and 3, 2, 1, 0, 3 from right to left.
  const int next = rightToLeft() ? (i <= 0 ? n - 1 : i - 1) : (i < n - 1 ? i + 1 : 0);
  layout->scrollToItem(next, true);
  tellDelegate(next);
}

void WelcomeCarouselView::pageControlSelectionAction(int dot) {
  // The dots count the pages; right to left the items hold them from the end.
  const int n = static_cast<int>(viewList.size());
  // With 4 pages, dot 0 stands for item 3 and dot 3 for item 0.
  const int item = rightToLeft() && n > 0 ? n - 1 - dot : dot;
  layout->scrollToItem(item, true);
  tellDelegate(item);
}

void WelcomeCarouselView::tellDelegate(int item) {
  // The item is noted before the owner is called, so that scrollViewDidScroll() does not report it
  // again when the strip settles there. The owner receives the item index, not the dot number.
  lastRestingItem_ = item;
  if (auto owner = delegate.lock())
    owner->didMoveToItem(item);
}

int WelcomeCarouselView::numberOfItemsInSection(platform::ui::CollectionView&, int) {
  return static_cast<int>(viewList.size());
}

std::shared_ptr<platform::ui::CollectionViewCell> WelcomeCarouselView::cellForItemAt(
    platform::ui::CollectionView& view,
    platform::ui::IndexPath path) {
  auto cell = std::dynamic_pointer_cast<CarouselCollectionViewCell>(
      view.dequeueReusableCell(welcomecarousel::kCellIdentifier, path));
  if (!cell)
    return view.dequeueReusableCell(welcomecarousel::kCellIdentifier, path);
  cell->setBackgroundColor(Color::clear());
  auto container = cell->containerView.lock();
  if (container)
    container->setBackgroundColor(Color::clear());
  const size_t row = static_cast<size_t>(path.item());
  cell->mainContentView = row < viewList.size() ? viewList[row] : nullptr;
  // A page already inside this container is left where it is.
  if (container && cell->mainContentView &&
      cell->mainContentView->superview().get() != container.get()) {
    // A cell used again still holds the page of the item it showed before.
    const auto held = container->subviews();
    for (const auto& earlier : held)
      if (std::dynamic_pointer_cast<WelcomeCarouselCellView>(earlier))
        earlier->removeFromSuperview();
    // The page takes the container's present size, and the mask lets it follow later changes.
    cell->mainContentView->setFrame(container->bounds());
    cell->mainContentView->setAutoresizingMask(platform::ui::flexibleWidth |
                                               platform::ui::flexibleHeight);
    container->addSubview(cell->mainContentView);
  }
  return cell;
}

void WelcomeCarouselView::didSelectItemAt(platform::ui::CollectionView&,
                                          platform::ui::IndexPath path) {
  // The delegate is not called here, unlike after a tap on a dot; it hears of the item from
  // scrollViewDidScroll() once the strip rests there.
  auto current = layout->centeredIndexPath();
  if (!current)
    return;
  if (current->item() != path.item())
    layout->scrollToItem(path.item(), true);
}

void WelcomeCarouselView::scrollViewDidScroll(platform::ui::ScrollView& view) {
  const int n = static_cast<int>(viewList.size());
  // Without pages, the right-to-left conversion below would give page -1.
  if (n == 0)
    return;
  int page = centredItem().value_or(0);
  if (rightToLeft())
    page = n - page - 1;
  pageControl->currentPage = page;
  colourDots();
  showCentredText();
  // Come to rest on an item (a flick, a drag or a scroll let go): the owner hears which.
  const double length = layout->pageLength();
  if (length <= 0)
    return;
  // Adding the left inset makes the offset count from the first page's resting place. With a page
  // length of 300, an offset of 600.3 is 0.3 from page 2 and counts as at rest, while 450 is 150
  // away and does not.
  const double offset = view.contentOffset().x + collectionView->contentInset.left;
  const double nearest = std::round(offset / length);
  if (std::fabs(offset - nearest * length) < 0.5) {
    const int item = centredItem().value_or(0);
    // Several scroll events can fall within the half-point tolerance, and this comparison keeps
    // them from reporting the same item repeatedly.
    if (item != lastRestingItem_)
      tellDelegate(item);
  }
}

}  // namespace vantaline
