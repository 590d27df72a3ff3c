// The shop screen's rows: the banner, a featured product, and the strip of further products with
// its small product cells. A product cell's shop-now button opens the product's store page in the
// browser and records the action, for a web address only.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/ui/CollectionView.h"
#include "platform/ui/TableView.h"
#include "rewards/ShopProducts.h"

namespace platform::ui {
class Button;
class ImageView;
class Label;
}  // namespace platform::ui

namespace vantaline {

class ShopBannerTableViewCell : public platform::ui::TableViewCell {
 public:
  static constexpr const char* reuseIdentifier = "ShopBannerTableViewCell";
  ShopBannerTableViewCell();
  std::shared_ptr<platform::ui::View> bannerView;
  std::shared_ptr<platform::ui::Label> bannerTitleLabel;
  std::shared_ptr<platform::ui::Label> bannerTitleMessageLabel;
  void awakeFromNib() override;
  void configureView();
};

class ShopItemTableViewCell : public platform::ui::TableViewCell {
 public:
  static constexpr const char* reuseIdentifier = "ShopItemTableViewCell";
  ShopItemTableViewCell();
  std::shared_ptr<platform::ui::ImageView> productImageView;
  std::shared_ptr<platform::ui::Label> productTitleLabel;
  std::shared_ptr<platform::ui::Button> shopNowButton;
  std::optional<ShopItemInfo> item;
  void awakeFromNib() override;
  void configure(const ShopItemInfo& product);
  void openShoppingPage();
};

class ShopOtherItemCollectionViewCell : public platform::ui::CollectionViewCell {
 public:
  static constexpr const char* reuseIdentifier = "ShopOtherItemCollectionViewCell";
  ShopOtherItemCollectionViewCell();
  std::shared_ptr<platform::ui::Button> shopNowButton;
  std::shared_ptr<platform::ui::Label> productTitleLabel;
  std::shared_ptr<platform::ui::ImageView> productImageView;
  std::optional<ShopItemInfo> item;
  void awakeFromNib() override;
  void setupView();
  void configure(const ShopItemInfo& product);
  void openShoppingPage();
};

class ShopOtherProductTableViewCell : public platform::ui::TableViewCell,
                                      public platform::ui::CollectionViewDataSource,
                                      public platform::ui::CollectionViewDelegate {
 public:
  static constexpr const char* reuseIdentifier = "ShopOtherProductTableViewCell";
  ShopOtherProductTableViewCell();
  std::shared_ptr<platform::ui::CollectionView> productCollectionView;
  std::shared_ptr<platform::ui::Label> otherProductLabel;
  std::vector<ShopItemInfo> shopItems;
  void awakeFromNib() override;
  void registerProductCells();
  void configure(const std::vector<ShopItemInfo>& products);

  int numberOfItemsInSection(platform::ui::CollectionView&, int) override;
  std::shared_ptr<platform::ui::CollectionViewCell> cellForItemAt(platform::ui::CollectionView&,
                                                                  platform::ui::IndexPath) override;
  // A third of the strip's width plus 80, the strip's height.
  platform::ui::Size sizeForItemAt(platform::ui::CollectionView&, platform::ui::IndexPath) override;
};

void registerShopCells();

}  // namespace vantaline
