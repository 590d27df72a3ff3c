/*
 * Draws the side menu's grid and closes the menu again. MenuViewController fills its MenuListModel
 * in viewDidLoad and then serves the grid as data source and delegate; MenuGridLayout asks it for
 * row insets and cell sizes, and MenuCollectionViewCell shows the entry behind an index path.
 * Layout, cells and selection share numberOfColumnsInRow and cellSize, so their index and size
 * arithmetic has to agree. A close starts in dismissMenu or selectItem, which tell the tab bar
 * before anything else, and viewDidDisappear reports the menu gone in either case.
 */
#include "tabs/MenuViewController.h"
#include "tabs/MenuViewModel.h"

#include <cmath>

#include "analytics/WQAnalytics.h"
#include "base/NotificationExtensions.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/testing/Reset.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ImageAsset.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/Window.h"
#include "tabs/DashboardTabBarRoot.h"
#include "tabs/DashboardTabBarViewController.h"
#include "tabs/EditMenuViewController.h"
#include "ui/AppHost.h"
#include "ui/ColorHelpers.h"
#include "ui/Localization.h"
#include "ui/ViewExtensions.h"
#include "ui/WQFonts.h"

namespace vantaline {

namespace sidemenu {

using platform::ui::EdgeInsets;
using platform::ui::IndexPath;
using platform::ui::Size;

constexpr const char* kSideMenuBrandBlue = "#0168B5";
platform::graphics::Color sideMenuColor(const char* text) {
  return colorFromHexString(text, 1);
}

bool sideMenuOnPad() {
  return platform::ui::Screen::main().userInterfaceIdiom() == platform::ui::UserInterfaceIdiom::pad;
}

// Gives null both for a missing tab bar and for one that is no SideMenuHost, so callers test only
// the result. The pointer owns nothing: the tab bar has to outlive its use.
SideMenuHost* sideMenuHost(const std::shared_ptr<DashboardTabBarViewController>& tabs) {
  return dynamic_cast<SideMenuHost*>(tabs.get());
}

// The app's menu view model, the model screens get unless another is installed.
class ViewModelMenuListModel : public MenuListModel {
 public:
  void prepareMenu() override { model_.prepareMenu(); }
  std::vector<Menu>& menuList() override { return model_.menuList; }
  std::vector<Menu>& tabBarItemList() override { return model_.tabBarItemList; }
  std::vector<Menu>& editedTabBarItemList() override { return model_.editedTabBarItemList; }
  bool hasEditedChanges() override { return model_.hasEditedChanges(); }
  void commitEditedOrder() override { model_.commitEditedOrder(); }
  // This override and the next belong together: showNextTutorialOverlay() takes a step from this
  // list and publishes it through that observer, so both must come from the same view model.
  std::optional<std::vector<TutorialOverlayDetailItem>>& tutorialOverlays() override {
    return model_.tutorialOverlays;
  }
  TutorialObserver<TutorialOverlayDetailItem>& tutorialOverlayObserver() override {
    return model_.tutorialOverlayObserver;
  }

 private:
  MenuViewModel model_;
};

MenuListModel::Factory& menuListFactory() {
  // The factory object is made once and never deleted, which keeps the pointer held by the reset
  // callback valid. A reset empties the function instead of removing it, and make() then falls
  // back to the view model.
  static MenuListModel::Factory* factory = [] {
    auto* made = new MenuListModel::Factory();
    platform::testing::registerReset("vantaline.MenuListModel", [made] { *made = nullptr; });
    return made;
  }();
  return *factory;
}

// The side menu's grid: one section per row of square cells, each row moved in from its leading
// edge by its section's inset; right to left the rows are mirrored, as the platform's flow layout
// mirrors them. The content is as high as the rows.
class MenuGridLayout : public platform::ui::CollectionViewFlowLayout {
 public:
  MenuGridLayout() {
    minimumInteritemSpacing = 0;
    minimumLineSpacing = 0;
  }
  void prepare() override {
    attributes_.clear();
    auto* grid = collectionView();
    if (!grid)
      return;
    // The row insets belong to the controller, which is reached through the grid's data source.
    // With a data source of another type the cast gives null and the rows start at the leading
    // edge.
    auto owner = std::dynamic_pointer_cast<MenuViewController>(grid->dataSource());
    double y = 0;
    double width = grid->bounds().width();
    const bool rightToLeft = grid->effectiveUserInterfaceLayoutDirection() ==
                             platform::ui::UserInterfaceLayoutDirection::rightToLeft;
    for (int section = 0; section < grid->numberOfSections(); ++section) {
      EdgeInsets insets = owner ? owner->sectionInsets(section) : EdgeInsets{};
      double x = insets.left;
      double rowHeight = 0;
      y += insets.top;
      for (int item = 0; item < grid->numberOfItemsInSection(section); ++item) {
        IndexPath ip{section, item};
        Size size = itemSize;
        if (auto delegate = grid->delegate()) {
          // A negative width means the delegate has no size to offer, as sizeForItemAt answers for
          // a layout that is not a flow layout; the layout's own itemSize then stands.
          Size asked = delegate->sizeForItemAt(*grid, ip);
          if (asked.width >= 0)
            size = asked;
        }
        platform::ui::CollectionViewLayoutAttributes a;
        a.indexPath = ip;
        a.frame = platform::ui::Rect(x, y, size.width, size.height);
        attributes_.push_back(a);
        x += size.width + minimumInteritemSpacing;
        rowHeight = std::max(rowHeight, size.height);
      }
      // Cells are whole points wide, so four of them fall short of the grid's width by up to 3
      // points: the trailing cell of a row that reaches the trailing edge takes that rest, and its
      // divider ends at the screen's edge like the row's.
      const double rest = width - insets.right - (x - minimumInteritemSpacing);
      // In a grid 390 points wide four cells of 97 fill 388, so rest is 2 and the last cell
      // becomes 99 wide. The test of insets.right leaves the centred short rows alone, and the
      // item count makes sure that attributes_.back() belongs to this row and not to the one
      // before.
      if (!attributes_.empty() && insets.right == 0 && rest > 0 && rest < 4 &&
          grid->numberOfItemsInSection(section) > 0)
        attributes_.back().frame.size.width += rest;
      // Mirroring comes after the widening because it needs the final right edges. In the
      // 390-point grid the last cell, from 291 to 390, moves to x = 0, and the first, from 0 to
      // 97, moves to 293.
      if (rightToLeft)
        for (auto& a : attributes_)
          if (a.indexPath.section == section)
            a.frame.origin.x = width - a.frame.maxX();
      y += rowHeight + insets.bottom;
    }
    contentSize_ = Size(width, y);
  }
  Size collectionViewContentSize() override { return contentSize_; }
  std::vector<platform::ui::CollectionViewLayoutAttributes> layoutAttributesForElementsInRect(
      const platform::ui::Rect& rect) override {
    std::vector<platform::ui::CollectionViewLayoutAttributes> inside;
    for (const auto& a : attributes_)
      if (a.frame.intersection(rect).width() > 0)
        inside.push_back(a);
    return inside;
  }
  std::optional<platform::ui::CollectionViewLayoutAttributes> layoutAttributesForItem(
      IndexPath ip) override {
    for (const auto& a : attributes_)
      if (a.indexPath == ip)
        return a;
    return std::nullopt;
  }

 private:
  std::vector<platform::ui::CollectionViewLayoutAttributes> attributes_;
  Size contentSize_;
};

}  // namespace sidemenu

void MenuListModel::setFactory(Factory factory) {
  sidemenu::menuListFactory() = std::move(factory);
}

// An empty factory and a factory that returns null both end at the view model, so the result is
// never null. MenuViewController relies on this and uses its model without a test.
std::shared_ptr<MenuListModel> MenuListModel::make() {
  if (auto& factory = sidemenu::menuListFactory())
    if (auto made = factory())
      return made;
  return std::make_shared<sidemenu::ViewModelMenuListModel>();
}

// --- MenuCollectionViewCell ---

MenuCollectionViewCell::MenuCollectionViewCell() {
  // The methods test each outlet before using it, so a nib may leave some of them unconnected.
  declareOutlet("badgesCountLabel", badgesCountLabel);
  declareOutlet("menuLabel", menuLabel);
  declareOutlet("menuImage", menuImage);
  declareOutlet("menuImageTopSpacingConstant", menuImageTopSpacingConstant);
  declareOutlet("leftSpacingImageView", leftSpacingImageView);
  declareOutlet("bottomSpacingImageView", bottomSpacingImageView);
  declareOutlet("rightSpacingImageView", rightSpacingImageView);
}

void MenuCollectionViewCell::awakeFromNib() {
  CollectionViewCell::awakeFromNib();
  if (badgesCountLabel) {
    // Half the height as radius gives the badge round ends: a label 20 points high gets 10. The
    // height is the one the label has when the nib is loaded, and clipping cuts the background to
    // the rounded shape.
    badgesCountLabel->layer()->cornerRadius = badgesCountLabel->frame().height() / 2;
    badgesCountLabel->setClipsToBounds(true);
  }
}

// Cells are reused and arrive with the previous entry's content. Both the empty and the filled
// path therefore set image, title, accessibility label and badge; a new outlet needs the same
// treatment in both.
void MenuCollectionViewCell::configure(platform::ui::IndexPath indexPath,
                                       MenuListModel& viewModel,
                                       int columns) {
  const auto& list = viewModel.menuList();
  // With four columns, section 1 and item 2 give 1 * 4 + 2 = 6. The sum is kept signed so that a
  // negative index is caught before the cast to size_t would turn it into a huge one.
  long index = static_cast<long>(indexPath.section) * columns + indexPath.item();
  if (index < 0 || static_cast<size_t>(index) >= list.size()) {
    // A stale index (the list changed under the grid): nothing to show.
    if (menuImage)
      menuImage->setImage(std::nullopt);
    if (menuLabel) {
      menuLabel->setText("");
      menuLabel->accessibilityLabel = "";
    }
    if (badgesCountLabel)
      badgesCountLabel->setHidden(true);
    return;
  }
  const Menu& entry = list[static_cast<size_t>(index)];
  if (menuImage) {
    menuImage->setImage(platform::ui::imageNamed(entry.menuImage));
    // A template image is painted in the view's tint colour, which updateBadge() sets at the end
    // of this method.
    menuImage->isTemplate = true;
  }
  if (menuLabel) {
    std::string title = localized(entry.name);
    menuLabel->setText(title);
    // The spoken label is the title directly followed by the "def_button" text; a gap between the
    // two has to come from that localized text.
    menuLabel->accessibilityLabel = title + localized("def_button");
  }
  updateBadge(entry);
}

// Hides the badge first, so a reused cell loses the one it had, and shows it again only when each
// test below passes. The app icon's number merely opens the way: with 3 on the icon and "2" from
// the tab bar, the cell shows "2".
void MenuCollectionViewCell::updateBadge(const Menu& entry) {
  if (badgesCountLabel)
    badgesCountLabel->setHidden(true);
  if (menuImage)
    menuImage->setTintColor(sidemenu::sideMenuColor(sidemenu::kSideMenuBrandBlue));
  if (entry.id != "MEDICATION" || !badgesCountLabel)
    return;
  if (platform::ui::Application::shared().applicationIconBadgeNumber() <= 0)
    return;
  auto* host = sidemenu::sideMenuHost(dashboardTabBarRoot());
  if (!host)
    return;
  if (auto text = host->sideMenuMedicationBadgeText()) {
    badgesCountLabel->setText(*text);
    badgesCountLabel->setHidden(false);
  }
}

// --- MenuViewController ---

MenuViewController::MenuViewController() : viewModel(MenuListModel::make()) {
  declareOutlet("menuCollectionView", menuCollectionView);
  declareOutlet("collectionViewHeightConstant", collectionViewHeightConstant);
  declareOutlet("moreButtonWidthConstraint", moreButtonWidthConstraint);
  declareOutlet("moreButtonHeightConstraint", moreButtonHeightConstraint);
  declareOutlet("moreButton", moreButton);
  declareOutletCollection("spaceConstraints", spaceConstraints);
  declareOutlet("backgroundView", backgroundView);
}

void MenuViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  view()->setBackgroundColor(platform::graphics::Color::clear());
  // The lists are filled before the grid gets its data source, because the row counts and the
  // cells are read from menuList().
  viewModel->prepareMenu();
  for (auto& constraint : spaceConstraints)
    constraint->setConstant(padHorizontalMargin(spacingRatio, 0));
  view()->layoutIfNeeded();

  if (menuCollectionView) {
    auto self = std::dynamic_pointer_cast<MenuViewController>(shared_from_this());
    // When the nib's object is not a collection view cell, the cast makes this factory return
    // null.
    menuCollectionView->registerCell(MenuCollectionViewCell::reuseIdentifier, [] {
      auto cell = platform::ui::Storyboard::nibNamed("MenuCollectionViewCell")
                      ->instantiateNib("MenuCollectionViewCell", nullptr);
      return std::dynamic_pointer_cast<platform::ui::CollectionViewCell>(cell);
    });
    menuCollectionView->setDataSource(
        std::static_pointer_cast<platform::ui::CollectionViewDataSource>(self));
    menuCollectionView->setDelegate(
        std::static_pointer_cast<platform::ui::CollectionViewDelegate>(self));
  }
  // The "More" button drawn over the tab bar's own closes the menu again, as that one does.
  if (moreButton) {
    // The screen holds the button and the button holds this closure, so a strong capture would
    // form a cycle and keep the closed menu alive. Once the screen is gone, lock() gives null and
    // a tap does nothing. The background's tap recognizer below follows the same rule.
    std::weak_ptr<platform::ui::ViewController> weak = weak_from_this();
    moreButton->addTarget(
        platform::ui::ControlEvent::touchUpInside, [weak](platform::ui::Control&) {
          if (auto self = std::dynamic_pointer_cast<MenuViewController>(weak.lock()))
            self->dismissMenu();
        });
  }
  if (backgroundView) {
    std::weak_ptr<platform::ui::ViewController> weak = weak_from_this();
    backgroundView->addGestureRecognizer(std::make_shared<platform::ui::TapGestureRecognizer>(
        [weak](platform::ui::GestureRecognizer&) {
          if (auto self = std::dynamic_pointer_cast<MenuViewController>(weak.lock()))
            self->tappedOnView();
        }));
  }
  // A phone is held in portrait while the menu is up. viewWillDisappear sets the lock once more:
  // portrait again on a phone, every orientation on a tablet.
  if (!sidemenu::sideMenuOnPad())
    if (auto appDelegate = AppHost::current())
      appDelegate->setOrientationLock(platform::ui::InterfaceOrientationMask::portrait);
  WQAnalytics::shared().trackScreen("MENU_SCREEN");
}

void MenuViewController::viewWillLayoutSubviews() {
  BaseViewController::viewWillLayoutSubviews();
  // The grid is rebuilt when its width changed: rebuilding it on every pass deals the cells out
  // anew each time, so the cell under a finger could show another entry by the time it is tapped.
  if (menuCollectionView && menuCollectionView->bounds().width() != laidOutGridWidth_) {
    // The field starts at -1, a width no grid has, so the first pass always loads the grid. The
    // new width is stored before the reload: if the reload changes the height constraint and
    // brings on another pass, that pass finds the width unchanged and stops here.
    laidOutGridWidth_ = menuCollectionView->bounds().width();
    menuCollectionView->collectionViewLayout()->invalidateLayout();
    menuCollectionView->reloadData();
  }
  // Runs on every pass, since the tab bar's size and the slot under the button can change without
  // a change of the grid's width.
  configureMoreButton();
}

void MenuViewController::viewWillDisappear(bool animated) {
  BaseViewController::viewWillDisappear(animated);
  if (auto appDelegate = AppHost::current())
    appDelegate->setOrientationLock(sidemenu::sideMenuOnPad()
                                        ? platform::ui::InterfaceOrientationMask::all
                                        : platform::ui::InterfaceOrientationMask::portrait);
}

// This also runs after dismissMenu and after a choice, so the host can hear twice about one
// closing and has to accept the second call.
void MenuViewController::viewDidDisappear(bool animated) {
  BaseViewController::viewDidDisappear(animated);
  if (auto* host = sidemenu::sideMenuHost(dashboardTabBarRoot()))
    host->sideMenuDisappeared();
}

void MenuViewController::tappedOnView() {
  dismissMenu();
}

// The tab bar is put back before the animated dismissal starts, and the button drawn over it is
// hidden at once, so the bar's own button is already visible while the menu goes. The notification
// waits for the completion handler, so its observers do not run during the animation.
void MenuViewController::dismissMenu() {
  if (auto* host = sidemenu::sideMenuHost(dashboardTabBarRoot()))
    host->sideMenuClosedWithoutChoice();
  if (moreButton)
    moreButton->setHidden(true);
  if (showBlueNavigationBarOnDismiss)
    setNavigationBarColored(true);
  dismiss(true, [] {
    platform::NotificationCenter::defaultCenter().post(notificationname::menuDismissed());
  });
}

// Unlike dismissMenu, this neither dismisses the screen nor posts the notification; what follows
// the choice is left to the delegate. Without a main tab bar the tap has no effect at all, and
// indexValue stays as it was.
void MenuViewController::selectItem(platform::ui::IndexPath indexPath) {
  auto tabs = dashboardTabBarRoot();
  if (!tabs)
    return;
  // The host hears of the choice before the delegate does, so the tab bar has left its menu state
  // by the time the entry is opened.
  if (auto* host = sidemenu::sideMenuHost(tabs))
    host->sideMenuClosedWithChoice();
  indexValue = indexPath.section * numberOfColumnsInRow + indexPath.item();
  if (moreButton)
    moreButton->setHidden(true);
  if (showBlueNavigationBarOnDismiss)
    setNavigationBarColored(true);
  if (auto receiver = delegate.lock())
    receiver->didSelectMenuItem(static_cast<size_t>(*indexValue));
}

int MenuViewController::numberOfRows() const {
  auto count = static_cast<int>(viewModel->menuList().size());
  // Rounds up: 9 entries give (9 + 3) / 4 = 3 rows, 8 give 11 / 4 = 2, and an empty list gives 3 /
  // 4 = 0.
  return (count + numberOfColumnsInRow - 1) / numberOfColumnsInRow;
}

int MenuViewController::numberOfItems(int section) const {
  auto count = static_cast<int>(viewModel->menuList().size());
  int remainder = count % numberOfColumnsInRow;
  // Only the last row can be short. With 10 entries the remainder is 2, so section 2 has two cells
  // and sections 0 and 1 have four; with 8 the remainder is 0 and the last row is full. The
  // section itself is not range-checked.
  if (section == numberOfRows() - 1 && remainder != 0)
    return remainder;
  return numberOfColumnsInRow;
}

platform::ui::EdgeInsets MenuViewController::sectionInsets(int section) const {
  int items = numberOfItems(section);
  if (items >= numberOfColumnsInRow)
    return {};
  // Half the width of the missing cells goes to each side. With a cellSize of 97 and three entries
  // that is floor(97 * 1 / 2) = 48, so the cells run from 48 to 339. cellSize is the value left by
  // the latest itemSize() call.
  double side = std::floor(cellSize * (numberOfColumnsInRow - items) / 2.0);
  return {0, side, 0, side};
}

// More than a query: it stores cellSize, which sectionInsets and cellForItemAt read, and it sets
// the grid's height. A grid 390 points wide without spacing gives floor(97.5) = 97, and 10 entries
// in three rows give a height of 291. The insets subtracted here are the layout's own, not the
// ones that centre a short row.
platform::ui::Size MenuViewController::itemSize(
    const platform::ui::CollectionView& collectionView,
    const platform::ui::CollectionViewFlowLayout& layout) {
  double used = layout.sectionInset.left + layout.sectionInset.right +
                (numberOfColumnsInRow - 1) * layout.minimumInteritemSpacing;
  cellSize =
      static_cast<int>(std::floor((collectionView.bounds().width() - used) / numberOfColumnsInRow));
  // Only a change lays the screen out again (each pass reloads the grid).
  double height = static_cast<double>(cellSize) * numberOfRows();
  if (collectionViewHeightConstant && collectionViewHeightConstant->constant() != height)
    collectionViewHeightConstant->setConstant(height);
  return {static_cast<double>(cellSize), static_cast<double>(cellSize)};
}

platform::ui::Size MenuViewController::sizeForItemAt(platform::ui::CollectionView& collectionView,
                                                     platform::ui::IndexPath) {
  auto* flow = dynamic_cast<platform::ui::CollectionViewFlowLayout*>(
      collectionView.collectionViewLayout().get());
  if (!flow)
    return {-1, -1};
  return itemSize(collectionView, *flow);
}

std::shared_ptr<platform::ui::CollectionViewCell> MenuViewController::cellForItemAt(
    platform::ui::CollectionView& collectionView,
    platform::ui::IndexPath indexPath) {
  auto cell = std::dynamic_pointer_cast<MenuCollectionViewCell>(
      collectionView.dequeueReusableCell(MenuCollectionViewCell::reuseIdentifier, indexPath));
  // The grid still gets a cell, though a blank one, when the dequeued object is of another type.
  if (!cell)
    return std::make_shared<platform::ui::CollectionViewCell>();
  cell->configure(indexPath, *viewModel, numberOfColumnsInRow);

  const auto& screen = platform::ui::Screen::main();
  if (cell->menuImageTopSpacingConstant) {
    double top;
    if (sidemenu::sideMenuOnPad())
      top = cellSize / 4 + (screen.isLandscape() ? 16 : 4);
    else
      top = std::lround(screen.nativeBounds().height()) == 1136 ? cellSize / 9 : cellSize / 4;
    if (cell->menuImageTopSpacingConstant->constant() != top)
      cell->menuImageTopSpacingConstant->setConstant(top);
  }
  bool fullRow = numberOfItems(indexPath.section) == numberOfColumnsInRow;
  // Neighbouring cells share one vertical line, drawn by the cell on the left. A full row has
  // lines below its cells and none at its outer edges. A short row has no line below but is closed
  // at both ends: two entries show the left and right lines of item 0 and the right line of item
  // 1, and a single entry shows both of its own.
  if (cell->leftSpacingImageView && cell->bottomSpacingImageView && cell->rightSpacingImageView) {
    if (fullRow) {
      cell->leftSpacingImageView->setHidden(true);
      cell->bottomSpacingImageView->setHidden(false);
      cell->rightSpacingImageView->setHidden(indexPath.item() == numberOfColumnsInRow - 1);
    } else {
      cell->bottomSpacingImageView->setHidden(true);
      cell->rightSpacingImageView->setHidden(false);
      bool several = numberOfItems(indexPath.section) >= 2;
      cell->leftSpacingImageView->setHidden(several && indexPath.item() != 0);
    }
  }
  return cell;
}

// Makes the overlaid button match the tab bar's last visible slot in size and position, so that it
// covers the bar's own button.
void MenuViewController::configureMoreButton() {
  if (!moreButton)
    return;
  auto tabs = dashboardTabBarRoot();
  auto* host = sidemenu::sideMenuHost(tabs);
  double fontSize = host ? host->sideMenuTitleFontSize() : 0;
  moreButton->setBackgroundColor(sidemenu::sideMenuColor(sidemenu::kSideMenuBrandBlue));
  moreButton->titleLabel()->setFont(fontNamed("Lato-Bold", fontSize));
  moreButton->setTintColor(platform::graphics::Color::clear());
  moreButton->setImage(platform::ui::imageNamed("MoreSelected"));
  moreButton->setTitle(localized("help_faq_more"));
  moreButton->setTitleColor(sidemenu::sideMenuColor("#ffffff"));
  // Comes after the font, image and title are set, because the insets are worked out from the
  // frames of the image view and the title label.
  alignMoreButtonContent(*moreButton);

  double width = 0, height = 0;
  size_t items = 0;
  if (tabs) {
    width = std::round(tabs->view()->frame().width());
    // The bar as laid out (its items' slots start at its top).
    height = tabs->tabBarView() ? tabs->tabBarView()->frame().height()
                                : platform::ui::TabBarController::tabBarHeight;
    // The bar shows no more than maximumVisibleTabs slots, so further controllers must not make
    // the share smaller. A bar 390 points wide with five slots gives 78 each. Without a tab bar,
    // items stays 0 and the division below is skipped.
    items = std::min(tabs->viewControllers().size(),
                     platform::ui::TabBarController::maximumVisibleTabs);
  }
  double perItem = items ? width / static_cast<double>(items) : 0;
  bool pad = sidemenu::sideMenuOnPad();
  // As wide as the bar's slot it covers, on a tablet too (the bar's slots are equal there).
  double buttonWidth = perItem;
  double buttonHeight = pad ? height + 2 : height;
  // Constraints are written only when the value differs, since this method runs inside a layout
  // pass and a needless write could ask for another one.
  if (moreButtonWidthConstraint && moreButtonWidthConstraint->constant() != buttonWidth)
    moreButtonWidthConstraint->setConstant(buttonWidth);
  if (moreButtonHeightConstraint && moreButtonHeightConstraint->constant() != buttonHeight)
    moreButtonHeightConstraint->setConstant(buttonHeight);
  // Its picture and title lie on the lines of the bar's slot it covers, as the bar's own.
  if (auto slot = tabs && items ? tabs->tabItemView(items - 1) : nullptr)
    moreButton->setTabBarItemSlot(slot, slot->bounds());
}

// Chooses the insets by overwriting: a later matching case replaces an earlier one, so the order
// of the tests matters. With a bottom safe area a right-to-left tablet ends with the tablet
// values; without one, the last case, for a tablet and right to left together, wins.
void MenuViewController::alignMoreButtonContent(platform::ui::Button& button) {
  double iw = 0, ih = 0, th = 0;
  if (auto image = button.imageView()) {
    iw = image->frame().width();
    ih = image->frame().height();
  }
  if (auto title = button.titleLabel())
    th = title->frame().height();
  bool rtl = platform::ui::View::defaultSemanticContentAttribute() ==
             platform::ui::SemanticContentAttribute::forceRightToLeft;
  bool pad = sidemenu::sideMenuOnPad();
  double bottomInset = 0;
  // Without a key window the inset stays 0 and the second set of values applies.
  if (auto key = platform::ui::Application::shared().keyWindow())
    bottomInset = key->safeAreaInsets().bottom;
  using platform::ui::EdgeInsets;
  EdgeInsets title, image;
  if (bottomInset > 0) {
    title = {-14, -iw, -(ih + 5), 0};
    image = {-34, iw + 5, 0, 0};
    if (rtl) {
      title = {-10, iw + 5, -(ih + 5), -15};
      image = {-30, 0, 0, 0};
    }
    if (pad) {
      title = {10, -(iw + 20), -(ih + 5), 0};
      image = {-th, iw + 5, 0, 0};
    }
  } else {
    // The values stand in the order top, left, bottom, right, and negative ones push the content
    // past that edge. With an image of 24 by 24 and a title 17 high, the title gets {10, -24, -29,
    // 0}, which moves it left and down, and the image gets {-17, 29, 0, 0}, which moves it up and
    // right.
    title = {10, -iw, -(ih + 5), 0};
    image = {-th, iw + 5, 0, 0};
    if (rtl) {
      title = {8, iw + 15, -(ih + 5), -5};
      image = {-(th + 5), 0, 0, 0};
    }
    if (pad) {
      title = {10, -iw, -(ih + 5), 0};
      image = {-th, iw + 5, 0, 0};
    }
    if (pad && rtl) {
      title = {-5, iw - 12, -(ih + 5), 0};
      image = {th * 0.5, iw + 8, 0, 0};
    }
  }
  button.titleEdgeInsets = title;
  button.imageEdgeInsets = image;
}

void registerMenuScreenClasses() {
  auto& registry = platform::ui::ClassRegistry::shared();
  registry.registerClass<MenuViewController>("MenuViewController");
  registry.registerClass<MenuCollectionViewCell>("MenuCollectionViewCell");
  registry.registerClass<EditMenuViewController>("EditMenuViewController");
  registry.registerClass<EditMenuTableCell>("EditMenuTableCell");
  // The grid is an ordinary CollectionView that has to be built with a MenuGridLayout, so it is
  // added under a name of its own with a function that makes it. The second function tests whether
  // an object fits that name, and it accepts a collection view with another layout too.
  registry.add(
      "MenuGridCollectionView", typeid(platform::ui::CollectionView),
      [] {
        return std::static_pointer_cast<platform::Object>(
            std::make_shared<platform::ui::CollectionView>(
                platform::ui::Rect(), std::make_shared<sidemenu::MenuGridLayout>()));
      },
      [](const platform::Object& object) {
        return dynamic_cast<const platform::ui::CollectionView*>(&object) != nullptr;
      });
}

}  // namespace vantaline
