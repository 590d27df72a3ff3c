/*
 * Lays out a carousel in which an item in the middle is full size and its neighbours fade and
 * shrink with distance. prepare() derives insets and line spacing from the collection view's size
 * and keeps that size and the direction in state, so later passes skip the work. Attribute queries
 * then run the flow layout's results through applySideItemEffect(), which reads the current
 * content offset. Snapping and finding the centred item use those adjusted attributes, while
 * scrollToItem() relies on the spacing prepare() has set.
 */
#include "ui/CarouselFlowLayout.h"

#include <cmath>
#include <limits>

namespace vantaline {

using platform::ui::CollectionViewLayoutAttributes;
using platform::ui::Point;
using platform::ui::ScrollDirection;

namespace carousel {

// The integer part (towards zero) of a finite value; 0 for anything else.
int truncatedZIndex(double value) {
  // Casting a double outside the range of int is undefined behaviour, so NaN, infinities and
  // oversized values stop here.
  if (!std::isfinite(value) || std::fabs(value) > std::numeric_limits<int>::max())
    return 0;
  return static_cast<int>(std::trunc(value));
}

}  // namespace carousel

CarouselFlowLayout::CarouselFlowLayout(std::string from) : from(std::move(from)) {}

std::shared_ptr<CarouselFlowLayout> CarouselFlowLayout::fromInterfaceFile(
    const platform::Value& node) {
  auto layout = std::make_shared<CarouselFlowLayout>("");
  layout->applyInterfaceValues(node);
  return layout;
}

// Distance between the starts of two neighbouring items. The spacing may be negative: 200 wide
// items spaced at -20 give 180.
double CarouselFlowLayout::pageLength() const {
  double along = scrollDirection == ScrollDirection::horizontal ? itemSize.width : itemSize.height;
  return along + minimumLineSpacing;
}

void CarouselFlowLayout::prepare() {
  CollectionViewFlowLayout::prepare();
  auto* cv = collectionView();
  if (!cv)
    return;
  // Only size and direction are compared, so a new spacingMode, animationMode or itemSize alone
  // does not bring new insets and spacing.
  LayoutState current{cv->bounds().size, scrollDirection};
  if (current == state)
    return;
  if (cv->decelerationRate != platform::ui::ScrollView::decelerationRateFast)
    cv->decelerationRate = platform::ui::ScrollView::decelerationRateFast;
  updateInsetsAndSpacing();
  state = current;
  // The flow layout's places follow the new insets and spacing.
  CollectionViewFlowLayout::prepare();
}

void CarouselFlowLayout::updateInsetsAndSpacing() {
  auto* cv = collectionView();
  platform::ui::Size s = cv->bounds().size;
  bool horizontal = scrollDirection == ScrollDirection::horizontal;
  double vertical = (s.height - itemSize.height) * 0.5;
  double sideways = (s.width - itemSize.width) * 0.5;
  sectionInset = {vertical, sideways, vertical, sideways};
  double side = horizontal ? itemSize.width : itemSize.height;
  // A fully turned side item narrows along the axis as a fully shrunk one does.
  double scale = animationMode.kind == CarouselFlowLayoutAnimation::Kind::rotation
                     ? std::fabs(std::cos(animationMode.sideItemAngle))
                 : horizontal ? animationMode.sideItemScaleX
                              : animationMode.sideItemScaleY;
  // Scaling keeps the centre, so each edge draws in by half the loss: 200 wide at 0.7 gives 30. A
  // fixed gap of 10 then needs a spacing of -20. An overlap of 20 with 50 free at the side gives
  // 50 - (30 + 20) = 0, which leaves 20 points of the neighbour in view.
  double shrink = (side - side * scale) * 0.5;
  if (spacingMode.kind == CarouselFlowLayoutSpacingMode::Kind::fixed)
    minimumLineSpacing = spacingMode.value - shrink;
  else
    minimumLineSpacing = (horizontal ? sideways : vertical) - (shrink + spacingMode.value);
}

std::vector<CollectionViewLayoutAttributes> CarouselFlowLayout::layoutAttributesForElementsInRect(
    const platform::ui::Rect& rect) {
  // The effect goes on this call's own vector, so the shift added to a frame does not build up
  // over scroll steps.
  auto copies = CollectionViewFlowLayout::layoutAttributesForElementsInRect(rect);
  for (auto& attributes : copies)
    applySideItemEffect(attributes);
  return copies;
}

void CarouselFlowLayout::applySideItemEffect(CollectionViewLayoutAttributes& a) const {
  auto* cv = collectionView();
  if (!cv)
    return;
  bool horizontal = scrollDirection == ScrollDirection::horizontal;
  const auto& m = animationMode;
  double maxDistance = (horizontal ? itemSize.width : itemSize.height) + minimumLineSpacing;
  double middle = (horizontal ? cv->frame().size.width : cv->frame().size.height) * 0.5;
  Point center{a.frame.midX(), a.frame.midY()};
  Point offset = cv->contentOffset();
  double position = horizontal ? center.x - offset.x : center.y - offset.y;
  double distance = std::fabs(middle - position);
  // 1 at the middle, falling to 0 at one page or further. With a page of 200, an item 100 away
  // gets 0.5, so the default opacity 0.6 becomes 0.8 and the scale 0.7 becomes 0.85.
  double ratio;
  if (maxDistance > 0)
    ratio = (maxDistance - std::min(distance, maxDistance)) / maxDistance;
  else
    // No room between items: only an item right at the middle counts as centred.
    ratio = distance == 0 ? 1 : 0;
  double alpha = ratio * (1 - m.sideItemAlpha) + m.sideItemAlpha;
  double scaleX = m.sideItemScaleX + (1 - m.sideItemScaleX) * ratio;
  double scaleY = m.sideItemScaleY + (1 - m.sideItemScaleY) * ratio;
  if (m.kind == CarouselFlowLayoutAnimation::Kind::rotation) {
    // Turned about the axis across the scroll direction and seen flat: narrower along the axis.
    const double turned = std::fabs(std::cos((1 - ratio) * m.sideItemAngle));
    scaleX = horizontal ? turned : 1;
    scaleY = horizontal ? 1 : turned;
  }
  a.alpha = alpha;
  // The stand-in's transforms are flat: the scale in depth (1) has nothing to act on.
  a.transform = platform::ui::AffineTransform::scale(scaleX, scaleY);
  // Items nearer the middle lie on top: with the default opacity, 10 in the centre against 6 a
  // page away. When sideItemAlpha is 1 opacity cannot tell items apart, so the scale along the
  // axis orders them.
  a.zIndex = carousel::truncatedZIndex(m.sideItemAlpha == 1 ? (horizontal ? scaleX : scaleY) * 10
                                                            : alpha * 10);
  // Moves across the scroll axis only, so the centres that targetContentOffset() compares are
  // unchanged.
  double shift = (1 - ratio) * m.sideItemShift;
  if (horizontal)
    a.frame.origin.y += shift;
  else
    a.frame.origin.x += shift;
}

Point CarouselFlowLayout::targetContentOffset(Point proposed, Point velocity) {
  auto* cv = collectionView();
  if (!cv || cv->isPagingEnabled)
    return CollectionViewFlowLayout::targetContentOffset(proposed, velocity);
  // Only items in the current bounds are candidates, however far away the proposed offset lies.
  auto attributes = layoutAttributesForElementsInRect(cv->bounds());
  if (attributes.empty())
    return CollectionViewFlowLayout::targetContentOffset(proposed, velocity);
  bool horizontal = scrollDirection == ScrollDirection::horizontal;
  double half = (horizontal ? cv->bounds().size.width : cv->bounds().size.height) * 0.5;
  // The content point that the proposed offset would put in the middle. With half 150 and a
  // proposal of 130 it is 280; of centres 150 and 350 the second is nearer, so the offset becomes
  // 200.
  double goal = (horizontal ? proposed.x : proposed.y) + half;
  const CollectionViewLayoutAttributes* nearest = nullptr;
  double nearestDistance = 0;
  for (auto& a : attributes) {
    double c = horizontal ? a.frame.midX() : a.frame.midY();
    double d = std::fabs(c - goal);
    if (!nearest || d < nearestDistance) {
      nearest = &a;
      nearestDistance = d;
    }
  }
  double c = horizontal ? nearest->frame.midX() : nearest->frame.midY();
  if (horizontal)
    return {std::floor(c - half), proposed.y};
  return {proposed.x, std::floor(c - half)};
}

std::optional<platform::ui::IndexPath> CarouselFlowLayout::centeredIndexPath() {
  auto* cv = collectionView();
  if (!cv)
    return std::nullopt;
  Point offset = cv->contentOffset();
  platform::ui::Size size = cv->bounds().size;
  Point point{offset.x + size.width * 0.5, offset.y + size.height * 0.5};
  // The small rectangle can touch an item that does not hold the point, hence the test; a gap
  // between items gives none.
  for (auto& a : layoutAttributesForElementsInRect(platform::ui::Rect(point.x, point.y, 1, 1)))
    if (a.frame.contains(point))
      return a.indexPath;
  return std::nullopt;
}

std::optional<int> CarouselFlowLayout::centeredItemIndex() {
  auto path = centeredIndexPath();
  if (!path)
    return std::nullopt;
  return path->item();
}

void CarouselFlowLayout::scrollToItem(int index, bool animated) {
  auto* cv = collectionView();
  if (!cv)
    return;
  Point offset = cv->contentOffset();
  if (scrollDirection == ScrollDirection::horizontal) {
    // The section inset centres item 0 at offset 0, so with a page of 180 item 2 is at 360, less
    // the content inset. A move of one point or less is not animated.
    double x = pageLength() * index - cv->contentInset.left;
    cv->setContentOffset({x, offset.y}, animated && std::fabs(x - offset.x) > 1);
  } else {
    double y = pageLength() * index - cv->contentInset.top;
    cv->setContentOffset({offset.x, y}, animated && std::fabs(y - offset.y) > 1);
  }
}

bool CarouselFlowLayout::flipsHorizontallyInOppositeLayoutDirection() const {
  return from == "WelcomeViewController" &&
         platform::ui::View::defaultLayoutDirection() ==
             platform::ui::UserInterfaceLayoutDirection::rightToLeft;
}

platform::ui::UserInterfaceLayoutDirection CarouselFlowLayout::developmentLayoutDirection() const {
  if (from == "WelcomeViewController")
    return platform::ui::View::defaultLayoutDirection();
  return platform::ui::UserInterfaceLayoutDirection::leftToRight;
}

CarouselCollectionViewCell::CarouselCollectionViewCell() {
  container_ = std::make_shared<platform::ui::View>(contentView()->bounds());
  // The holder follows the content view when the cell is resized after construction.
  container_->setAutoresizingMask(platform::ui::flexibleWidth | platform::ui::flexibleHeight);
  contentView()->addSubview(container_);
  containerView = container_;
}

}  // namespace vantaline
