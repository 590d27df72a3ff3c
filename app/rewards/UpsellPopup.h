// The device promotion: an entry of the dashboard's pop-up list for users who own a registered
// device, offered at most once every six calendar months (per user, "shopPopupShowKey_<e-mail>",
// the date the user last closed or used it) and within the list's daily limit, where the region
// allows it; its view model, the recommended products of "/upsell/products"; and its screen, the
// products with a shop-now button each and a cancel button. Closing or using the promotion saves
// both dates and empties the pop-up list for the rest of the run.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Date.h"
#include "platform/ui/TableView.h"
#include "rewards/ShopProducts.h"
#include "screen/BaseViewController.h"
#include "screen/PopupManager.h"

namespace platform::ui {
class ActivityIndicatorView;
class Button;
class ImageView;
class Label;
}  // namespace platform::ui

namespace vantaline {

class UpsellPopup : public PopupShowable, public std::enable_shared_from_this<UpsellPopup> {
 public:
  // `hasRegisteredDevice`: whether the user has a device of this app registered, whatever its
  // automatic transfer.
  explicit UpsellPopup(std::function<bool()> hasRegisteredDevice);

  bool ignoresDailyLimit() const override { return false; }
  bool isUpsellPromotion() const override { return true; }
  // A new promotion screen holding this entry when shouldShow(); none otherwise.
  std::shared_ptr<platform::ui::ViewController> makeViewController() override;
  bool shouldShow() const;
  std::optional<platform::Date> lastShownDate() const;
  void saveShownDate() const;
  // "shopPopupShowKey_" and the signed-in user's e-mail address.
  static std::string userKey();

 private:
  std::function<bool()> hasRegisteredDevice_;
};

class UpsellPopupViewModel : public std::enable_shared_from_this<UpsellPopupViewModel> {
 public:
  std::vector<UpsellProductModel> upsellProducts;
  // Sends the requests (WebService::create() when none is set).
  std::shared_ptr<RequestPerformer> performer;

  using Completion =
      std::function<void(std::optional<std::string> status, std::optional<std::string> message)>;
  // Asks "/upsell/products" for the products of "us" and reads the answer (main queue).
  void fetchRecommendedUpsellProducts(Completion completion);
  // Calls the completion once: ("success", none) when the answer decoded (the products, possibly
  // none, kept); (none, "error") for an answer that does not decode; (none, its "message" or
  // "error") for a refusal.
  void parseProducts(const platform::Dictionary& answer, const Completion& completion);
};

class UpsellPopupCell;

class UpsellPopupCellDelegate {
 public:
  virtual ~UpsellPopupCellDelegate() = default;
  virtual void upsellPopupCellDidTapShopNow(const std::optional<UpsellProductModel>& product) = 0;
};

class UpsellPopupHeaderView : public platform::ui::TableViewHeaderFooterView {
 public:
  static constexpr const char* reuseIdentifier = "UpsellPopupHeaderView";
  UpsellPopupHeaderView();
  std::shared_ptr<platform::ui::Label> titleLabel;
  std::shared_ptr<platform::ui::Label> descriptionLabel;
};

class UpsellPopupCell : public platform::ui::TableViewCell {
 public:
  static constexpr const char* reuseIdentifier = "UpsellPopupCell";
  UpsellPopupCell();
  std::shared_ptr<platform::ui::View> containerView;
  std::shared_ptr<platform::ui::ImageView> productImageView;
  std::shared_ptr<platform::ui::ActivityIndicatorView> activityIndicator;
  std::shared_ptr<platform::ui::Label> productTitleLabel;
  std::shared_ptr<platform::ui::Button> shopNowButton;
  std::weak_ptr<UpsellPopupCellDelegate> delegate;
  std::shared_ptr<UpsellPopupViewModel> viewModel;
  std::optional<UpsellProductModel> model;
  void configure(const UpsellProductModel& product);
  void shopNowButtonAction();
};

class UpsellPopupViewController : public BaseViewController,
                                  public PopupDismissalReporting,
                                  public UpsellPopupCellDelegate,
                                  public platform::ui::TableViewDataSource,
                                  public platform::ui::TableViewDelegate {
 public:
  UpsellPopupViewController();
  std::shared_ptr<platform::ui::Label> titleLabel;
  std::shared_ptr<platform::ui::Button> cancelButton;
  std::shared_ptr<platform::ui::TableView> shopTableView;
  std::shared_ptr<UpsellPopupViewModel> viewModel;
  std::shared_ptr<UpsellPopup> upsellPopup;

  // The screen of the storyboard "Shop"; none when the storyboard gives another class.
  static std::shared_ptr<UpsellPopupViewController> instantiate();
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void setupView();
  void cancelButtonAction();
  // Saves both dates, empties the pop-up list, then closes and reports the dismissal.
  void closePopup();
  // A web store address: recorded, both dates saved, the list emptied, the page opened in the
  // browser and the screen closed without the report; anything else does nothing.
  void upsellPopupCellDidTapShopNow(const std::optional<UpsellProductModel>& product) override;

  int numberOfRowsInSection(platform::ui::TableView&, int) override;
  std::shared_ptr<platform::ui::TableViewCell> cellForRowAt(platform::ui::TableView&,
                                                            platform::ui::IndexPath) override;
  double heightForRowAt(platform::ui::TableView&, platform::ui::IndexPath) override;
  std::shared_ptr<platform::ui::View> viewForHeaderInSection(platform::ui::TableView&,
                                                             int) override;
  double heightForHeaderInSection(platform::ui::TableView&, int) override;

 private:
  void endPromotion();
};

void registerUpsellPopupClasses();

}  // namespace vantaline
