// The welcome screen's carousel. WelcomeCarouselCellView: one page, a rounded white card with its
// illustration (scaled to fit, against the bottom of its area) over its text.
// WelcomeCarouselView: the pages side by side in a horizontally scrolling strip laid out by
// CarouselFlowLayout (the page in the middle whole, its neighbours lower and faint), with a row of
// page dots under it. moveToNextPage() steps to the next item (wrapping round, backwards in a
// right-to-left layout); a tap on a dot scrolls to its item. The delegate hears the item the
// carousel moved to or came to rest on (an item index, not a page number). Main thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/graphics/Color.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/View.h"
#include "screen/BaseView.h"

namespace platform::ui {
class ImageView;
class Label;
}  // namespace platform::ui

namespace vantaline {

class CarouselFlowLayout;
class CustomPageControlView;

class WelcomeCarouselViewDelegate {
 public:
  virtual ~WelcomeCarouselViewDelegate() = default;
  virtual void didMoveToItem(int item) = 0;
};

class WelcomeCarouselCellView : public BaseView {
 public:
  WelcomeCarouselCellView();
  explicit WelcomeCarouselCellView(platform::ui::Rect frame);

  std::shared_ptr<platform::ui::View> backView;
  std::shared_ptr<platform::ui::ImageView> imageView;
  std::shared_ptr<platform::ui::Label> label;
  std::optional<std::string> imageName;
  std::optional<std::string> titleString;

  // Shows imageName and titleString.
  void configure();
  void layoutSubviews() override;
  void awakeFromNib() override;

 protected:
  void configureContent() override;
};

class WelcomeCarouselView : public BaseView,
                            public platform::ui::CollectionViewDataSource,
                            public platform::ui::CollectionViewDelegate {
 public:
  static platform::graphics::Color pageIndicatorTintColor() {
    return platform::graphics::Color::white(2.0 / 3);
  }
  static platform::graphics::Color currentPageIndicatorTintColor() {
    return platform::graphics::Color::whiteColor();
  }
  static constexpr double itemAspectRatio = 1.3125;
  static constexpr double sideItemScale = 1.0;
  static constexpr double sideItemScaleY = 0.9;
  static constexpr double sideItemAlpha = 0.4;
  static constexpr double sideItemShift = 0.1;
  static constexpr double dotScale = 1.2;

  WelcomeCarouselView();
  explicit WelcomeCarouselView(platform::ui::Rect frame);

  std::shared_ptr<platform::ui::CollectionView> collectionView;
  std::shared_ptr<CustomPageControlView> pageControl;
  std::shared_ptr<CarouselFlowLayout> layout;
  std::weak_ptr<WelcomeCarouselViewDelegate> delegate;
  int numberOfitems = 3;
  std::vector<std::shared_ptr<platform::ui::View>> viewList;

  // Takes the pages (in item order), shows them and, on the next turn of the main queue, the
  // first item (the last one right to left).
  void setViews(std::vector<std::shared_ptr<platform::ui::View>> views);
  // One step of the automatic paging.
  void moveToNextPage();
  // Scrolls to the page of the dot (dot 0 the first page, whichever item holds it) and tells the
  // delegate, as a tap on the dot does.
  void pageControlSelectionAction(int dot);
  // The item under the middle of the strip, if any.
  std::optional<int> centredItem();
  // Whether the carousel reads from the right: the direction it is laid out in, the one its dots
  // follow, so that the pages and the dots run the same way.
  bool rightToLeft() const;

  int numberOfItemsInSection(platform::ui::CollectionView&, int section) override;
  std::shared_ptr<platform::ui::CollectionViewCell> cellForItemAt(platform::ui::CollectionView&,
                                                                  platform::ui::IndexPath) override;
  bool shouldSelectItemAt(platform::ui::CollectionView&, platform::ui::IndexPath) override;
  void didSelectItemAt(platform::ui::CollectionView&, platform::ui::IndexPath) override;
  void scrollViewDidScroll(platform::ui::ScrollView&) override;
  void layoutSubviews() override;
  void awakeFromNib() override;

 protected:
  void configureContent() override;

 private:
  void setUp();
  void setUpCollectionView();
  void setUpPageControl();
  void sizeItems();
  void colourDots();
  void showCentredText();
  void tellDelegate(int item);
  bool wired_ = false;
  std::optional<int> lastRestingItem_;
};

}  // namespace vantaline
