#include "rewards/ShopCells.h"

#include "analytics/WQAnalytics.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Storyboard.h"
#include "ui/ColorHelpers.h"
#include "ui/Localization.h"

namespace vantaline {

namespace shopcells {

void openShoppingPage(const std::optional<ShopItemInfo>& item) {
  if (!item || !shopproducts::isWebAddress(item->shoppingUrl))
    return;
  WQAnalytics::shared().trackAction("SHOP_NOW_ACTION", "SHOP_SCREEN",
                                    {platform::Dictionary{{"upsellProductId", item->productId}},
                                     platform::Dictionary{{"upsellProduct", item->productName}}});
  platform::ui::Application::shared().openURL(item->shoppingUrl);
}

}  // namespace shopcells

ShopBannerTableViewCell::ShopBannerTableViewCell() {
  declareOutlet("bannerView", bannerView);
  declareOutlet("bannerTitleLabel", bannerTitleLabel);
  declareOutlet("bannerTitleMessageLabel", bannerTitleMessageLabel);
}

void ShopBannerTableViewCell::awakeFromNib() {
  platform::ui::TableViewCell::awakeFromNib();
  configureView();
}

void ShopBannerTableViewCell::configureView() {
  bannerTitleLabel->setText(localized("some_new_velmo_devices"));
  bannerTitleMessageLabel->setText(localized("our_next_gen_devices"));
  bannerView->setBackgroundColor(colorFromHexString("#E5EFF7", 1));
  bannerTitleLabel->setTextColor(colorFromHexString("#0168B5", 1));
}

ShopItemTableViewCell::ShopItemTableViewCell() {
  declareOutlet("productImageView", productImageView);
  declareOutlet("productTitleLabel", productTitleLabel);
  declareOutlet("shopNowButton", shopNowButton);
  declareAction("shopNowButtonClicked:", [this](platform::Object*) { openShoppingPage(); });
}

void ShopItemTableViewCell::awakeFromNib() {
  platform::ui::TableViewCell::awakeFromNib();
  shopNowButton->setBackgroundColor(colorFromHexString("#0168B5", 1));
}

void ShopItemTableViewCell::configure(const ShopItemInfo& product) {
  item = product;
  shopproducts::loadPicture(productImageView, product.imageUrl);
  productTitleLabel->setText(product.productName);
  shopNowButton->setTitle(localized("shop_now"));
}

void ShopItemTableViewCell::openShoppingPage() {
  shopcells::openShoppingPage(item);
}

ShopOtherItemCollectionViewCell::ShopOtherItemCollectionViewCell() {
  declareOutlet("shopNowButton", shopNowButton);
  declareOutlet("productTitleLabel", productTitleLabel);
  declareOutlet("productImageView", productImageView);
  declareAction("shopNowButtonClicked:", [this](platform::Object*) { openShoppingPage(); });
}

void ShopOtherItemCollectionViewCell::awakeFromNib() {
  platform::ui::CollectionViewCell::awakeFromNib();
  setupView();
}

void ShopOtherItemCollectionViewCell::setupView() {
  shopNowButton->setBackgroundColor(colorFromHexString("#0168B5", 1));
  shopNowButton->setTitle(localized("shop_now"));
}

void ShopOtherItemCollectionViewCell::configure(const ShopItemInfo& product) {
  item = product;
  productImageView->setImage(std::nullopt);
  productImageView->setContentMode(platform::ui::ContentMode::scaleAspectFit);
  shopproducts::loadPicture(productImageView, product.imageUrl);
  productTitleLabel->setText(product.productName);
}

void ShopOtherItemCollectionViewCell::openShoppingPage() {
  shopcells::openShoppingPage(item);
}

ShopOtherProductTableViewCell::ShopOtherProductTableViewCell() {
  declareOutlet("productCollectionView", productCollectionView);
  declareOutlet("otherProductLabel", otherProductLabel);
}

void ShopOtherProductTableViewCell::awakeFromNib() {
  platform::ui::TableViewCell::awakeFromNib();
  registerProductCells();
}

void ShopOtherProductTableViewCell::registerProductCells() {
  productCollectionView->registerCell(ShopOtherItemCollectionViewCell::reuseIdentifier, [] {
    auto nib = platform::ui::Storyboard::nibNamed(ShopOtherItemCollectionViewCell::reuseIdentifier);
    return std::dynamic_pointer_cast<platform::ui::CollectionViewCell>(
        nib->instantiateNib(ShopOtherItemCollectionViewCell::reuseIdentifier, nullptr));
  });
  auto self = std::static_pointer_cast<ShopOtherProductTableViewCell>(shared_from_this());
  productCollectionView->setDataSource(
      std::static_pointer_cast<platform::ui::CollectionViewDataSource>(self));
  productCollectionView->setDelegate(
      std::static_pointer_cast<platform::ui::CollectionViewDelegate>(self));
}

void ShopOtherProductTableViewCell::configure(const std::vector<ShopItemInfo>& products) {
  shopItems = products;
  productCollectionView->reloadData();
  otherProductLabel->setText(localized("other_products_you_may_like"));
}

int ShopOtherProductTableViewCell::numberOfItemsInSection(platform::ui::CollectionView&, int) {
  return static_cast<int>(shopItems.size());
}

std::shared_ptr<platform::ui::CollectionViewCell> ShopOtherProductTableViewCell::cellForItemAt(
    platform::ui::CollectionView& collection,
    platform::ui::IndexPath indexPath) {
  auto cell = std::dynamic_pointer_cast<ShopOtherItemCollectionViewCell>(
      collection.dequeueReusableCell(ShopOtherItemCollectionViewCell::reuseIdentifier, indexPath));
  if (!cell)
    return std::make_shared<platform::ui::CollectionViewCell>();
  cell->configure(shopItems[indexPath.row]);
  return cell;
}

platform::ui::Size ShopOtherProductTableViewCell::sizeForItemAt(platform::ui::CollectionView& c,
                                                                platform::ui::IndexPath) {
  return {c.frame().size.width / 3 + 80, c.bounds().size.height};
}

void registerShopCells() {
  auto& registry = platform::ui::ClassRegistry::shared();
  registry.registerClass<ShopBannerTableViewCell>(ShopBannerTableViewCell::reuseIdentifier);
  registry.registerClass<ShopItemTableViewCell>(ShopItemTableViewCell::reuseIdentifier);
  registry.registerClass<ShopOtherProductTableViewCell>(
      ShopOtherProductTableViewCell::reuseIdentifier);
  registry.registerClass<ShopOtherItemCollectionViewCell>(
      ShopOtherItemCollectionViewCell::reuseIdentifier);
  registry.add(
      "ShopProductCollectionView", typeid(platform::ui::CollectionView),
      [] {
        auto flow = std::make_shared<platform::ui::CollectionViewFlowLayout>();
        flow->scrollDirection = platform::ui::ScrollDirection::horizontal;
        flow->minimumInteritemSpacing = 0;
        flow->minimumLineSpacing = 0;
        // The strip scrolls from one screen edge to the other; its cards start and end at the
        // content margin, so the next card is seen running off the edge. A card's picture and
        // title stand 4 points inside its cell (8 points between two cards): the cells start 4
        // points before the margin, so the first card lines up with the caption above it.
        flow->sectionInset = {0, 12, 0, 12};
        return std::static_pointer_cast<platform::Object>(
            std::make_shared<platform::ui::CollectionView>(platform::ui::Rect(), flow));
      },
      [](const platform::Object& object) {
        return dynamic_cast<const platform::ui::CollectionView*>(&object) != nullptr;
      });
}

}  // namespace vantaline
