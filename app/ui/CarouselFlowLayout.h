// CarouselFlowLayout: a flow layout that shows one item at a time in the middle of its collection
// view, the neighbours smaller, fainter and shifted across the scroll axis by their distance from
// the middle, and brings a flick to rest with an item centred. It scrolls either way. The insets
// and spacing are worked out again only when the collection view's size or the scroll direction
// changes; every scroll step recomputes the visible items' look (the layout is invalidated on
// every bounds change). Only the welcome screen's carousel mirrors under right-to-left.
// CarouselCollectionViewCell: the plain cell such a carousel shows, a holder for one page view.
#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/ui/CollectionView.h"

namespace vantaline {

struct LayoutState {
  platform::ui::Size size;
  platform::ui::ScrollDirection direction = platform::ui::ScrollDirection::horizontal;
  friend bool operator==(const LayoutState&, const LayoutState&) = default;
};

// fixed: the gap between a fully shrunk side item and the centred item's edge. overlap: the fully
// shrunk side items are pulled in so that visibleOffset points of each stay inside the edge.
struct CarouselFlowLayoutSpacingMode {
  enum class Kind { fixed, overlap };
  Kind kind = Kind::fixed;
  double value = 0;
  static CarouselFlowLayoutSpacingMode fixed(double spacing) { return {Kind::fixed, spacing}; }
  static CarouselFlowLayoutSpacingMode overlap(double visibleOffset) {
    return {Kind::overlap, visibleOffset};
  }
};

// How the side items are drawn. scale: their scale across their width and height, their opacity
// and their shift across the scroll axis. rotation: instead of a scale, an item one page or more
// from the middle is turned by sideItemAngle (radians) about the axis across the scroll direction,
// nearer ones by a part of it in proportion to their distance; the turned item is drawn flat, so
// it narrows along the scroll axis by the cosine of its turn (the spacing counts a fully turned
// item as a fully shrunk one). Opacity and shift as for scale.
struct CarouselFlowLayoutAnimation {
  enum class Kind { scale, rotation };
  Kind kind = Kind::scale;
  double sideItemScaleX = 0.7;
  double sideItemScaleY = 0.7;
  double sideItemAlpha = 0.6;
  double sideItemShift = 0;
  double sideItemAngle = 0;
  static CarouselFlowLayoutAnimation scale(double x, double y, double alpha, double shift) {
    return {Kind::scale, x, y, alpha, shift, 0};
  }
  static CarouselFlowLayoutAnimation rotation(double angle, double alpha, double shift) {
    return {Kind::rotation, 1, 1, alpha, shift, angle};
  }
};

class CarouselFlowLayout : public platform::ui::CollectionViewFlowLayout {
 public:
  // `from` is the owning screen's type name.
  explicit CarouselFlowLayout(std::string from);
  // The layout an interface file makes: the defaults with `from` empty (so it never mirrors),
  // then the file's own flow values (`node`, CollectionViewFlowLayout::applyInterfaceValues).
  // Registered under "CarouselFlowLayout" for the files' collection views.
  static std::shared_ptr<CarouselFlowLayout> fromInterfaceFile(
      const platform::Value& node = platform::Value());

  std::string from;
  LayoutState state;
  CarouselFlowLayoutSpacingMode spacingMode = CarouselFlowLayoutSpacingMode::fixed(0);
  CarouselFlowLayoutAnimation animationMode;

  double pageLength() const;
  std::optional<platform::ui::IndexPath> centeredIndexPath();
  std::optional<int> centeredItemIndex();
  void scrollToItem(int index, bool animated);

  void prepare() override;
  bool shouldInvalidateLayoutForBoundsChange(const platform::ui::Rect&) override { return true; }
  std::vector<platform::ui::CollectionViewLayoutAttributes> layoutAttributesForElementsInRect(
      const platform::ui::Rect& rect) override;
  platform::ui::Point targetContentOffset(platform::ui::Point proposed,
                                          platform::ui::Point velocity) override;
  bool flipsHorizontallyInOppositeLayoutDirection() const;
  platform::ui::UserInterfaceLayoutDirection developmentLayoutDirection() const;

  // The side-item effect on one item's attributes (nothing without a collection view).
  void applySideItemEffect(platform::ui::CollectionViewLayoutAttributes& attributes) const;

 private:
  void updateInsetsAndSpacing();
};

class CarouselCollectionViewCell : public platform::ui::CollectionViewCell {
 public:
  CarouselCollectionViewCell();
  // The holder, across the cell's content.
  std::weak_ptr<platform::ui::View> containerView;
  std::shared_ptr<platform::ui::View> mainContentView;

 private:
  std::shared_ptr<platform::ui::View> container_;
};

}  // namespace vantaline
