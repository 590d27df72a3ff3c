// ShopViewController: the product shop (storyboard "Shop"): a banner, up to two featured products
// and, opened from the menu, a strip of further products. Each appearance fetches the products
// under the loading overlay; a refused answer or one without products stops the overlay, keeps
// what was shown and, for a refusal, says why. Opened for the AFib detection exploration it asks
// for AFib devices only, has its own title and back button, and no strip.
#pragma once

#include <memory>
#include <vector>

#include "platform/ui/TableView.h"
#include "rewards/ShopProducts.h"
#include "screen/BaseViewController.h"

namespace vantaline {

enum class ShopScreenLandingPurpose { none, afibDetectExploration };

class ShopViewController : public BaseViewController,
                           public platform::ui::TableViewDataSource,
                           public platform::ui::TableViewDelegate {
 public:
  ShopViewController();

  std::shared_ptr<platform::ui::TableView> shopTableView;
  std::shared_ptr<ShopViewModel> viewModel = std::make_shared<ShopViewModel>();
  std::vector<ShopItemInfo> featureItems;
  std::vector<ShopItemInfo> otherItems;
  // Set by whoever opens the screen, before it loads.
  ShopScreenLandingPurpose landingPurpose = ShopScreenLandingPurpose::none;

  void viewDidLoad() override;
  void viewDidAppear(bool animated) override;
  void setupView();
  void loadProducts();
  void showProducts(const std::vector<ShopItemInfo>& products,
                    const std::optional<platform::Dictionary>& failure);

  int numberOfRowsInSection(platform::ui::TableView&, int) override;
  std::shared_ptr<platform::ui::TableViewCell> cellForRowAt(platform::ui::TableView&,
                                                            platform::ui::IndexPath) override;
  double heightForRowAt(platform::ui::TableView&, platform::ui::IndexPath) override;
};

void registerShopClasses();

}  // namespace vantaline
