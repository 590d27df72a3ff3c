// MenuViewController: the side menu, a grid of the menu entries that are not tabs, four per row,
// laid over the whole screen by the main tab bar. A full row fills the grid; a short last row is
// centred by equal side insets. A tap on the background closes it (and posts "menuDismissed" once
// it is down); a tap on an entry hands its index to the delegate. The tab-bar steps of both are
// skipped when the app's root is not the main tab bar (or it is not a SideMenuHost).
// MenuCollectionViewCell: one entry: its template image tinted "#0168B5", its title and, for
// "MEDICATION" while the app icon has a badge, the tab bar's medication badge. An index past the
// menu list gives an empty cell. Main thread only.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/ui/CollectionView.h"
#include "screen/BaseViewController.h"
#include "tabs/MenuScreenModel.h"

namespace platform::ui {
class Button;
class ImageView;
class Label;
class LayoutConstraint;
}  // namespace platform::ui

namespace vantaline {

class MenuCollectionViewCell : public platform::ui::CollectionViewCell {
 public:
  static constexpr const char* reuseIdentifier = "MenuCollectionViewCell";

  MenuCollectionViewCell();
  std::shared_ptr<platform::ui::Label> badgesCountLabel;
  std::shared_ptr<platform::ui::Label> menuLabel;
  std::shared_ptr<platform::ui::ImageView> menuImage;
  std::shared_ptr<platform::ui::LayoutConstraint> menuImageTopSpacingConstant;
  std::shared_ptr<platform::ui::View> leftSpacingImageView;
  std::shared_ptr<platform::ui::View> bottomSpacingImageView;
  std::shared_ptr<platform::ui::View> rightSpacingImageView;

  void awakeFromNib() override;
  // Shows the entry at section * columns + item of the model's menu list; clears the cell when
  // there is none.
  void configure(platform::ui::IndexPath indexPath, MenuListModel& viewModel, int columns);
  void updateBadge(const Menu& entry);
};

class MenuViewController : public BaseViewController,
                           public platform::ui::CollectionViewDataSource,
                           public platform::ui::CollectionViewDelegate {
 public:
  static constexpr const char* storyboardName = "MenuStoryBoard";

  MenuViewController();

  std::shared_ptr<platform::ui::CollectionView> menuCollectionView;
  std::shared_ptr<platform::ui::LayoutConstraint> collectionViewHeightConstant;
  std::shared_ptr<platform::ui::LayoutConstraint> moreButtonWidthConstraint;
  std::shared_ptr<platform::ui::LayoutConstraint> moreButtonHeightConstraint;
  std::shared_ptr<platform::ui::Button> moreButton;
  std::vector<std::shared_ptr<platform::ui::LayoutConstraint>> spaceConstraints;
  std::shared_ptr<platform::ui::View> backgroundView;

  std::shared_ptr<MenuListModel> viewModel;
  std::weak_ptr<SelectedMenuOptionDelegate> delegate;
  int numberOfColumnsInRow = 4;
  double minimumSpacing = 0;
  double spacingRatio = 0.67;
  bool showBlueNavigationBarOnDismiss = false;
  std::optional<int> indexValue;
  int cellSize = 0;

  void viewDidLoad() override;
  void viewWillLayoutSubviews() override;
  void viewWillDisappear(bool animated) override;
  void viewDidDisappear(bool animated) override;

  // The background tap.
  void tappedOnView();
  void dismissMenu();
  void configureMoreButton();
  void selectItem(platform::ui::IndexPath indexPath);
  // The square cell's edge for the grid's width; sets the grid's height for its rows.
  platform::ui::Size itemSize(const platform::ui::CollectionView& collectionView,
                              const platform::ui::CollectionViewFlowLayout& layout);
  int numberOfRows() const;
  int numberOfItems(int section) const;
  platform::ui::EdgeInsets sectionInsets(int section) const;
  // Puts the more button's image above its title.
  static void alignMoreButtonContent(platform::ui::Button& button);

  // Collection view.
  int numberOfSections(platform::ui::CollectionView&) override { return numberOfRows(); }
  int numberOfItemsInSection(platform::ui::CollectionView&, int section) override {
    return numberOfItems(section);
  }
  std::shared_ptr<platform::ui::CollectionViewCell> cellForItemAt(
      platform::ui::CollectionView& collectionView,
      platform::ui::IndexPath indexPath) override;
  void didSelectItemAt(platform::ui::CollectionView&, platform::ui::IndexPath indexPath) override {
    selectItem(indexPath);
  }
  platform::ui::Size sizeForItemAt(platform::ui::CollectionView& collectionView,
                                   platform::ui::IndexPath indexPath) override;

 private:
  double laidOutGridWidth_ = -1;
};

// The side menu's and the edit-menu screen's classes, for their storyboard.
void registerMenuScreenClasses();

}  // namespace vantaline
