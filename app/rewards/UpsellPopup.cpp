/*
 * Decides whether the device promotion is due, reads its products and shows them, and records the
 * promotion once the user closes or uses it. UpsellPopup makes the screen and hands itself over,
 * so that endPromotion can save the date shouldShow later compares. The screen does not fetch
 * anything itself: it shows what its viewModel holds, and both ways out pass through endPromotion
 * before the screen is dismissed.
 */
#include "rewards/UpsellPopup.h"

#include "analytics/WQAnalytics.h"
#include "network/ContentRequestTypes.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layer.h"
#include "platform/ui/Storyboard.h"
#include "region/RegionAppDisplaySettingsConfiguration.h"
#include "rewards/RewardsRequests.h"
#include "ui/ColorHelpers.h"
#include "ui/Localization.h"
#include "ui/WQFonts.h"
#include "user/UserProfileManager.h"

namespace vantaline {

namespace upsellpopup {

constexpr const char* kScreen = "DEVICE_UPGRADE_PROMOTION_SCREEN";
constexpr double kRowHeight = 112;

}  // namespace upsellpopup

// --- The entry

UpsellPopup::UpsellPopup(std::function<bool()> hasRegisteredDevice)
    : hasRegisteredDevice_(std::move(hasRegisteredDevice)) {}

// The address is read on each call, so the key follows whoever is signed in at that moment, and
// each account on a device has its own six months.
std::string UpsellPopup::userKey() {
  return "shopPopupShowKey_" + UserProfileManager::currentUserEmail();
}

// A null result means there is nothing to present, either because the promotion is not due or
// because the storyboard gave no such screen. The screen keeps a strong reference to this entry,
// which it needs when it ends the promotion.
std::shared_ptr<platform::ui::ViewController> UpsellPopup::makeViewController() {
  if (!shouldShow())
    return nullptr;
  auto screen = UpsellPopupViewController::instantiate();
  if (screen)
    screen->upsellPopup = shared_from_this();
  return screen;
}

// The first test that fails decides: the daily limit, then the region, then the registered device,
// then the user's own last date. The time is taken once so that both date tests compare against
// the same moment.
bool UpsellPopup::shouldShow() const {
  const platform::Date now = platform::Date::now();
  const auto& calendar = platform::Calendar::current();
  // Compares calendar days, not a span of 24 hours: a pop-up shown at 23:50 no longer blocks this
  // one at 00:10.
  if (auto shown = PopupManager::popupShownDate(); shown && calendar.isDate(*shown, now))
    return false;
  // Without the region's settings the user is signed out and the defaults apply.
  auto display = RegionAppDisplaySettingsConfiguration::selected();
  if (!display || !display->activeUpsellFeatureAvailability)
    return false;
  // An empty function counts as no device; calling it would throw.
  if (!hasRegisteredDevice_ || !hasRegisteredDevice_())
    return false;
  // Without a saved date the promotion has not yet been closed or used under this key, so it is
  // due.
  auto last = lastShownDate();
  if (!last)
    return true;
  auto sixMonthsAgo = calendar.dateByAdding(platform::Calendar::Component::month, -6, now);
  if (!sixMonthsAgo)
    return false;
  // Strictly earlier than the same day and time six months back. If it is now 15 September 10:00,
  // the limit is 15 March 10:00: a last date of 14 March shows the promotion, one of 20 March does
  // not.
  return *sixMonthsAgo > *last;
}

std::optional<platform::Date> UpsellPopup::lastShownDate() const {
  return platform::UserDefaults::standard()->objectForKey(userKey()).asDate();
}

// Stores the present moment under the current user's key, which restarts the six months counted in
// shouldShow.
void UpsellPopup::saveShownDate() const {
  auto defaults = platform::UserDefaults::standard();
  defaults->setObject(platform::Value(platform::Date::now()), userKey());
  defaults->synchronize();
}

// --- The view model

void UpsellPopupViewModel::fetchRecommendedUpsellProducts(Completion completion) {
  // The completion is moved into shared storage, so copies of the answer handler refer to one
  // completion instead of each copying what it captured.
  auto done = std::make_shared<Completion>(std::move(completion));
  sendRewardsRequest(
      std::make_shared<const ShopProductsRequestType>(
          ShopProductsRequestType::Case::getRecommendedUpsellProducts,
          platform::Dictionary{{"country", "us"}}),
      [weak = weak_from_this(), done](const platform::Dictionary& answer) {
        // If the view model is gone by the time the answer arrives, the completion does not run at
        // all.
        if (auto self = weak.lock())
          self->parseProducts(answer, *done);
      },
      performer);
}

void UpsellPopupViewModel::parseProducts(const platform::Dictionary& answer,
                                         const Completion& completion) {
  // Without a completion the answer is not even decoded, so upsellProducts stays as it was.
  if (!completion)
    return;
  const platform::Value* success = answer.find("success");
  // The type is tested before the value is read, so a "success" holding the text "true" counts as
  // a refusal, just like a missing one.
  if (answer.empty() || !success || !success->isBool() || !success->boolValue()) {
    const platform::Value* message = answer.find("message");
    return completion(std::nullopt, message && message->isString() ? message->stringValue()
                                                                   : std::string("error"));
  }
  // Decoding finishes before upsellProducts is touched, so an answer that fails to decode leaves
  // the earlier products in place.
  auto decoded = UpsellProductResponseModel::decode(answer);
  if (!decoded)
    return completion(std::nullopt, std::string("error"));
  // A missing or null "data" becomes an empty list and still reports "success"; it replaces
  // whatever was kept before.
  upsellProducts = decoded->upsellProducts.value_or(std::vector<UpsellProductModel>{});
  completion(std::string("success"), std::nullopt);
}

// --- The header and the cell

UpsellPopupHeaderView::UpsellPopupHeaderView() {
  declareOutlet("titleLabel", titleLabel);
  declareOutlet("descriptionLabel", descriptionLabel);
}

UpsellPopupCell::UpsellPopupCell() {
  declareOutlet("containerView", containerView);
  declareOutlet("productImageView", productImageView);
  declareOutlet("activityIndicator", activityIndicator);
  declareOutlet("productTitleLabel", productTitleLabel);
  declareOutlet("shopNowButton", shopNowButton);
  declareAction("shopNowButtonAction:", [this](platform::Object*) { shopNowButtonAction(); });
}

// Cells are reused, so each part that depends on the product is set again for every product,
// including the ones it lacks: a missing name becomes empty text and a missing picture clears the
// image view.
void UpsellPopupCell::configure(const UpsellProductModel& product) {
  model = product;
  containerView->setClipsToBounds(true);
  containerView->layer()->cornerRadius = 8;
  containerView->layer()->borderWidth = 0;
  productTitleLabel->setTextColor(colorFromHexString("#ffffff", 1));
  shopNowButton->setTitle(localized("shop_now"));
  shopNowButton->titleLabel()->setFont(fontNamed("Lato-Bold", 15));
  // Cleared here and not left to loadPicture, which is not called for an address that cannot be
  // loaded; otherwise a reused cell would keep the former product's picture.
  productImageView->setImage(std::nullopt);
  productImageView->setContentMode(platform::ui::ContentMode::scaleAspectFit);
  const std::string address = product.imageUrl.value_or("");
  if (shopproducts::isWebAddress(address)) {
    activityIndicator->setHidden(false);
    activityIndicator->startAnimating();
    // The download can outlast the cell. Held weakly, the spinner is not kept alive by it, and a
    // late end simply finds nothing to stop.
    std::weak_ptr<platform::ui::ActivityIndicatorView> spinner = activityIndicator;
    shopproducts::loadPicture(productImageView, address, [spinner](bool) {
      if (auto shown = spinner.lock()) {
        shown->stopAnimating();
        shown->setHidden(true);
      }
    });
  } else {
    // A reused cell may still be spinning for its former product.
    activityIndicator->stopAnimating();
    activityIndicator->setHidden(true);
  }
  productTitleLabel->setText(product.productName.value_or(""));
}

// Passes on the product stored by the last configure. Before that, model is empty, which the
// screen's handler ignores.
void UpsellPopupCell::shopNowButtonAction() {
  if (auto told = delegate.lock())
    told->upsellPopupCellDidTapShopNow(model);
}

// --- The screen

UpsellPopupViewController::UpsellPopupViewController() {
  declareOutlet("titleLabel", titleLabel);
  declareOutlet("cancelButton", cancelButton);
  declareOutlet("shopTableView", shopTableView);
  declareAction("cancelButtonAction:", [this](platform::Object*) { cancelButtonAction(); });
}

std::shared_ptr<UpsellPopupViewController> UpsellPopupViewController::instantiate() {
  return platform::ui::Storyboard::named("Shop")->instantiate<UpsellPopupViewController>(
      "UpsellPopupViewController");
}

void UpsellPopupViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  setupView();
}

void UpsellPopupViewController::setupView() {
  titleLabel->setText(localized("products_you_may_like_title"));
  titleLabel->setTextColor(platform::graphics::Color::whiteColor());
  cancelButton->setTitle(localized("def_cancel"));
  cancelButton->setTitleColor(platform::graphics::Color::whiteColor());
  WQAnalytics::shared().trackScreen(upsellpopup::kScreen);
  // The header and the cell are each built from a nib that bears the reuse identifier's name; if
  // the cast fails, the factory returns null and the table methods below deal with it.
  shopTableView->registerHeaderFooter(UpsellPopupHeaderView::reuseIdentifier, [] {
    return std::dynamic_pointer_cast<platform::ui::TableViewHeaderFooterView>(
        platform::ui::Storyboard::nibNamed(UpsellPopupHeaderView::reuseIdentifier)
            ->instantiateNib(UpsellPopupHeaderView::reuseIdentifier, nullptr));
  });
  shopTableView->registerCell(UpsellPopupCell::reuseIdentifier, [] {
    return std::dynamic_pointer_cast<UpsellPopupCell>(
        platform::ui::Storyboard::nibNamed(UpsellPopupCell::reuseIdentifier)
            ->instantiateNib(UpsellPopupCell::reuseIdentifier, nullptr));
  });
  // Only the shop-now button acts on a product; tapping the rest of the row does nothing.
  shopTableView->allowsSelection = false;
  auto self = std::static_pointer_cast<UpsellPopupViewController>(shared_from_this());
  shopTableView->setDataSource(std::static_pointer_cast<platform::ui::TableViewDataSource>(self));
  shopTableView->setDelegate(std::static_pointer_cast<platform::ui::TableViewDelegate>(self));
}

void UpsellPopupViewController::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  view()->setBackgroundColor(colorFromHexString("#002F50", 1));
}

void UpsellPopupViewController::cancelButtonAction() {
  closePopup();
}

// Shared by the cancel button and the shop-now button. A screen made without an UpsellPopup skips
// the user's six-month date, but the daily date is still saved and the list still emptied.
void UpsellPopupViewController::endPromotion() {
  if (upsellPopup)
    upsellPopup->saveShownDate();
  PopupManager::savePopupShownDate();
  PopupManager::shared().showablePopups.clear();
}

void UpsellPopupViewController::closePopup() {
  // Runs before the dismissal so that the dates are saved and the list is empty by the time
  // dismissalHandler is called.
  endPromotion();
  // The completion holds the screen weakly, so it does not prolong the screen's life; if the
  // screen is already gone, no dismissal is reported.
  std::weak_ptr<platform::ui::ViewController> weak = shared_from_this();
  dismiss(true, [weak] {
    auto self = std::static_pointer_cast<UpsellPopupViewController>(weak.lock());
    if (self && self->dismissalHandler)
      self->dismissalHandler();
  });
}

void UpsellPopupViewController::upsellPopupCellDidTapShopNow(
    const std::optional<UpsellProductModel>& product) {
  // This check comes first so that a product without a usable address leaves the promotion open,
  // with nothing tracked and no date saved.
  if (!product || !product->shoppingUrl || !shopproducts::isWebAddress(*product->shoppingUrl))
    return;
  WQAnalytics::shared().trackAction(
      "SHOP_NOW_ACTION", upsellpopup::kScreen,
      {platform::Dictionary{{"upsellProductId", product->productId.value_or("")}},
       platform::Dictionary{{"upsellProduct", product->productName.value_or("")}}});
  // The dates are saved before the address is opened, because opening it can send the app to the
  // background.
  endPromotion();
  platform::ui::Application::shared().openURL(*product->shoppingUrl);
  dismiss(true);
}

int UpsellPopupViewController::numberOfRowsInSection(platform::ui::TableView&, int) {
  // Zero rows without a view model is what lets cellForRowAt use viewModel without a null check.
  return viewModel ? static_cast<int>(viewModel->upsellProducts.size()) : 0;
}

std::shared_ptr<platform::ui::TableViewCell> UpsellPopupViewController::cellForRowAt(
    platform::ui::TableView& table,
    platform::ui::IndexPath indexPath) {
  auto cell = std::dynamic_pointer_cast<UpsellPopupCell>(
      table.dequeueReusableCell(UpsellPopupCell::reuseIdentifier, indexPath));
  if (!cell)
    return std::make_shared<platform::ui::TableViewCell>();
  // Two steps are needed: shared_from_this gives a pointer to a base class unrelated to the
  // delegate interface, so it is first cast down to this class and then up to the interface. The
  // cell keeps the result weakly and so does not keep the screen alive.
  cell->delegate = std::static_pointer_cast<UpsellPopupCellDelegate>(
      std::static_pointer_cast<UpsellPopupViewController>(shared_from_this()));
  cell->viewModel = viewModel;
  cell->selectionStyle = platform::ui::TableViewCellSelectionStyle::none;
  // The index is valid as long as the table's row count was taken from this same list.
  cell->configure(viewModel->upsellProducts[indexPath.row]);
  return cell;
}

double UpsellPopupViewController::heightForRowAt(platform::ui::TableView&,
                                                 platform::ui::IndexPath) {
  return upsellpopup::kRowHeight;
}

std::shared_ptr<platform::ui::View> UpsellPopupViewController::viewForHeaderInSection(
    platform::ui::TableView& table,
    int) {
  auto header = std::dynamic_pointer_cast<UpsellPopupHeaderView>(
      table.dequeueReusableHeaderFooterView(UpsellPopupHeaderView::reuseIdentifier));
  // A header that cannot be built is left out; its labels must not be touched then.
  if (!header)
    return nullptr;
  header->titleLabel->setText(localized("get_our_latest_devices"));
  header->descriptionLabel->setText(localized("we_have_some_new_devices"));
  return header;
}

double UpsellPopupViewController::heightForHeaderInSection(platform::ui::TableView&, int) {
  return 96;
}

// The names have to match those used elsewhere: the screen's is the one instantiate asks the
// storyboard for, and the other two are the reuse identifiers.
void registerUpsellPopupClasses() {
  auto& registry = platform::ui::ClassRegistry::shared();
  registry.registerClass<UpsellPopupViewController>("UpsellPopupViewController");
  registry.registerClass<UpsellPopupHeaderView>(UpsellPopupHeaderView::reuseIdentifier);
  registry.registerClass<UpsellPopupCell>(UpsellPopupCell::reuseIdentifier);
}

}  // namespace vantaline
