/*
 * Drives the product shop from loading to display. viewDidLoad wires the table once; each
 * viewDidAppear then checks for a network and asks the view model for products, and showProducts
 * splits the result into featureItems and otherItems before reloading the table. The row count,
 * cells and heights are all worked out from featureItems and landingPurpose, so the three table
 * methods must agree on one layout: the banner in row 0, the featured products from row 1, the
 * strip last.
 */
#include "rewards/ShopViewController.h"

#include <algorithm>

#include "analytics/WQAnalytics.h"
#include "network/ErrorCodeTable.h"
#include "platform/net/NetworkReachabilityManager.h"
#include "platform/ui/ActivityIndicatorOverlay.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Storyboard.h"
#include "rewards/ShopCells.h"
#include "rewards/UpsellPopup.h"
#include "ui/Localization.h"

namespace vantaline {

namespace shopscreen {

constexpr double kBannerHeight = 128;
constexpr double kFeaturedHeight = 300;
constexpr double kStripHeight = 232;

// The cell's reuse identifier doubles as the nib's name and the name of the object inside it, so
// all three have to stay equal. A nib that yields another class makes the cast null, which
// cellForRowAt has to cope with.
template <class Cell>
void registerNibCell(platform::ui::TableView& table) {
  table.registerCell(Cell::reuseIdentifier, [] {
    return std::dynamic_pointer_cast<Cell>(platform::ui::Storyboard::nibNamed(Cell::reuseIdentifier)
                                               ->instantiateNib(Cell::reuseIdentifier, nullptr));
  });
}

}  // namespace shopscreen

ShopViewController::ShopViewController() {
  declareOutlet("shopTableView", shopTableView);
}

void ShopViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  setupView();
}

// Reads landingPurpose for the title and the back button, so the purpose has to be set before the
// view loads. A later change would still alter the request and the row count, but not the title.
void ShopViewController::setupView() {
  const bool afib = landingPurpose == ShopScreenLandingPurpose::afibDetectExploration;
  navigationItem().title = localized(afib ? "our_ekg_devices" : "products_you_may_like_title");
  WQAnalytics::shared().trackScreen("SHOP_SCREEN");
  auto self = std::static_pointer_cast<ShopViewController>(shared_from_this());
  shopTableView->setDataSource(std::static_pointer_cast<platform::ui::TableViewDataSource>(self));
  shopTableView->setDelegate(std::static_pointer_cast<platform::ui::TableViewDelegate>(self));
  shopscreen::registerNibCell<ShopItemTableViewCell>(*shopTableView);
  shopscreen::registerNibCell<ShopOtherProductTableViewCell>(*shopTableView);
  shopscreen::registerNibCell<ShopBannerTableViewCell>(*shopTableView);
  // The cells' own buttons open the store; a row takes no selection.
  shopTableView->allowsSelection = false;
  if (afib)
    setBackButton();
}

void ShopViewController::viewDidAppear(bool animated) {
  BaseViewController::viewDidAppear(animated);
  loadProducts();
}

void ShopViewController::loadProducts() {
  auto monitor = platform::net::NetworkReachabilityManager::create();
  // No monitor counts as no network. The method leaves before the loading overlay starts, so this
  // path has nothing to hide again.
  if (!monitor || !monitor->isReachable()) {
    const auto codes = loadErrorCodeTable();
    auto key = codes.find("NO_INTERNET_CONNECTION");
    showAlert(localized(key == codes.end() ? std::string() : key->second));
    return;
  }
  startLoadingIndicator();
  // The request holds the screen only weakly: if the screen is gone when the answer comes, the
  // answer is dropped.
  std::weak_ptr<platform::ui::ViewController> weak = shared_from_this();
  viewModel->fetchProducts(
      landingPurpose == ShopScreenLandingPurpose::afibDetectExploration,
      [weak](const std::vector<ShopItemInfo>& products,
             const std::optional<platform::Dictionary>& failure) {
        if (auto self = std::static_pointer_cast<ShopViewController>(weak.lock()))
          self->showProducts(products, failure);
      });
}

void ShopViewController::showProducts(const std::vector<ShopItemInfo>& products,
                                      const std::optional<platform::Dictionary>& failure) {
  // Comes before the failure test so that both outcomes take down the overlay started in
  // loadProducts.
  platform::ui::ActivityIndicatorOverlay::hide(view());
  if (failure) {
    // A list that is there but empty is no failure to tell; the rows stay as they were.
    const platform::Value* success = failure->find("success");
    // Each type is tested before the value is read. An answer with "success" true and "data" []
    // stays silent, while one with "success" true and no "data" shows the alert.
    const bool emptyList = success && success->isBool() && success->boolValue() &&
                           (*failure)["data"].isArray() && (*failure)["data"].asArray()->empty();
    if (!emptyList)
      showAlert(
          localizedServiceErrorMessage(*failure).value_or(localized("def_something_went_wrong")));
    return;
  }
  // The min keeps the end iterator inside the list: 1 product gives 1 featured and no others, 5
  // products give 2 featured and 3 others.
  featureItems.assign(products.begin(), products.begin() + std::min<size_t>(2, products.size()));
  otherItems.clear();
  if (products.size() > 2)
    otherItems.assign(products.begin() + 2, products.end());
  shopTableView->reloadData();
}

int ShopViewController::numberOfRowsInSection(platform::ui::TableView&, int) {
  const int featured = static_cast<int>(featureItems.size());
  if (featured == 0)
    return 1;
  // One extra row is the banner, the second is the strip. With two featured products the menu's
  // shop has 4 rows and the AFib one 3.
  return landingPurpose == ShopScreenLandingPurpose::afibDetectExploration ? featured + 1
                                                                           : featured + 2;
}

std::shared_ptr<platform::ui::TableViewCell> ShopViewController::cellForRowAt(
    platform::ui::TableView& table,
    platform::ui::IndexPath indexPath) {
  const int featured = static_cast<int>(featureItems.size());
  std::shared_ptr<platform::ui::TableViewCell> cell;
  // With no featured products the banner is the only row, so the index need not be looked at.
  if (indexPath.row == 0 || featured == 0) {
    cell = std::dynamic_pointer_cast<ShopBannerTableViewCell>(
        table.dequeueReusableCell(ShopBannerTableViewCell::reuseIdentifier, indexPath));
  } else if (indexPath.row <= featured) {
    auto product = std::dynamic_pointer_cast<ShopItemTableViewCell>(
        table.dequeueReusableCell(ShopItemTableViewCell::reuseIdentifier, indexPath));
    // Row 0 is the banner, so rows 1 to featured map to the indexes 0 to featured - 1.
    if (product)
      product->configure(featureItems[indexPath.row - 1]);
    cell = product;
  } else {
    auto strip = std::dynamic_pointer_cast<ShopOtherProductTableViewCell>(
        table.dequeueReusableCell(ShopOtherProductTableViewCell::reuseIdentifier, indexPath));
    if (strip)
      strip->configure(otherItems);
    cell = strip;
  }
  // A failed dequeue or cast leaves the pointer null; a plain cell stands in so that the table
  // still gets one.
  if (!cell)
    cell = std::make_shared<platform::ui::TableViewCell>();
  cell->selectionStyle = platform::ui::TableViewCellSelectionStyle::none;
  return cell;
}

double ShopViewController::heightForRowAt(platform::ui::TableView&,
                                          platform::ui::IndexPath indexPath) {
  const int featured = static_cast<int>(featureItems.size());
  if (indexPath.row == 0 || featured == 0)
    return shopscreen::kBannerHeight;
  // Uses the same row boundaries as cellForRowAt; a change to the layout there has to be made here
  // too.
  return indexPath.row <= featured ? shopscreen::kFeaturedHeight : shopscreen::kStripHeight;
}

// Also registers the shop's cells and the promotion's classes, so this one call covers all of
// them.
void registerShopClasses() {
  platform::ui::ClassRegistry::shared().registerClass<ShopViewController>("ShopViewController");
  registerShopCells();
  registerUpsellPopupClasses();
}

}  // namespace vantaline
