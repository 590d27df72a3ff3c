#include "rewards/ShopProducts.h"

#include <algorithm>
#include <cctype>

#include "network/ContentRequestTypes.h"
#include "platform/net/ImageDownloader.h"
#include "platform/ui/ImageView.h"
#include "rewards/RewardsRequests.h"

namespace vantaline {

namespace shopproducts {

std::string textOr(const platform::Dictionary& entry, const char* key, const char* fallback) {
  const platform::Value* value = entry.find(key);
  return value && value->isString() ? value->stringValue() : std::string(fallback);
}

// The optional text of a key: none when missing or null; false when of another type.
bool optionalText(const platform::Dictionary& entry,
                  const char* key,
                  std::optional<std::string>& out) {
  const platform::Value* value = entry.find(key);
  if (!value || value->isNull())
    return true;
  if (!value->isString())
    return false;
  out = value->stringValue();
  return true;
}

bool isWebAddress(const std::string& address) {
  std::string lower = address;
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  for (const std::string scheme : {"http://", "https://"})
    if (lower.rfind(scheme, 0) == 0) {
      const std::string rest = address.substr(scheme.size());
      const auto host = rest.substr(0, rest.find_first_of("/?#"));
      return !host.empty() && std::none_of(host.begin(), host.end(),
                                           [](unsigned char c) { return std::isspace(c); });
    }
  return false;
}

const std::shared_ptr<platform::net::ImageDownloader>& pictureDownloader() {
  static const auto downloader = platform::net::ImageDownloader::create();
  return downloader;
}

void loadPicture(const std::shared_ptr<platform::ui::ImageView>& imageView,
                 const std::string& address,
                 std::function<void(bool started)> finished) {
  if (!imageView)
    return;
  imageView->setImage(std::nullopt);
  if (!isWebAddress(address)) {
    if (finished)
      finished(false);
    return;
  }
  std::weak_ptr<platform::ui::ImageView> weak = imageView;
  const std::string receipt = std::to_string(reinterpret_cast<uintptr_t>(imageView.get()));
  pictureDownloader()->download(
      address, receipt,
      [weak, finished = std::move(finished)](const platform::Result<platform::graphics::Image>& r) {
        if (auto view = weak.lock(); view && r)
          view->setImage(*r);
        if (finished)
          finished(true);
      });
}

}  // namespace shopproducts

ShopItemInfo ShopItemInfo::fromDictionary(const platform::Dictionary& entry) {
  using shopproducts::textOr;
  return ShopItemInfo{textOr(entry, "productId", "__"), textOr(entry, "imageUrl", "--"),
                      textOr(entry, "description", "--"), textOr(entry, "shoppingUrl", ""),
                      textOr(entry, "productName", "--")};
}

std::optional<UpsellProductResponseModel> UpsellProductResponseModel::decode(
    const platform::Dictionary& answer) {
  using shopproducts::optionalText;
  UpsellProductResponseModel model;
  const platform::Value* success = answer.find("success");
  if (!success || !success->isBool())
    return std::nullopt;
  model.success = success->boolValue();
  if (!optionalText(answer, "message", model.message))
    return std::nullopt;
  const platform::Value* data = answer.find("data");
  if (data && !data->isNull()) {
    const platform::Array* list = data->asArray();
    if (!list)
      return std::nullopt;
    std::vector<UpsellProductModel> products;
    for (const platform::Value& element : *list) {
      const platform::Dictionary* entry = element.asDictionary();
      UpsellProductModel product;
      if (!entry || !optionalText(*entry, "imageUrl", product.imageUrl) ||
          !optionalText(*entry, "description", product.description) ||
          !optionalText(*entry, "shoppingUrl", product.shoppingUrl) ||
          !optionalText(*entry, "productName", product.productName) ||
          !optionalText(*entry, "productId", product.productId))
        return std::nullopt;
      products.push_back(std::move(product));
    }
    model.upsellProducts = std::move(products);
  }
  return model;
}

void ShopViewModel::fetchProducts(bool afibOnly, Completion completion) {
  platform::Dictionary parameters{{"country", "us"}};
  if (afibOnly)
    parameters.set("filterType", "afib");
  auto done = std::make_shared<Completion>(std::move(completion));
  sendRewardsRequest(
      std::make_shared<const ShopProductsRequestType>(
          ShopProductsRequestType::Case::getShopProducts, std::move(parameters)),
      [weak = weak_from_this(), done](const platform::Dictionary& answer) {
        if (auto self = weak.lock())
          self->parseProducts(answer, *done);
      },
      performer);
}

void ShopViewModel::parseProducts(const platform::Dictionary& answer,
                                  const Completion& completion) {
  auto fail = [&] {
    if (completion)
      completion({}, answer);
  };
  const platform::Value* success = answer.find("success");
  if (answer.empty() || !success || !success->isBool() || !success->boolValue())
    return fail();
  const platform::Array* list = answer["data"].asArray();
  if (!list || list->empty() ||
      !std::all_of(list->begin(), list->end(), [](const auto& v) { return v.isDictionary(); }))
    return fail();
  products.clear();
  for (const platform::Value& entry : *list)
    products.push_back(ShopItemInfo::fromDictionary(*entry.asDictionary()));
  if (completion)
    completion(products, std::nullopt);
}

}  // namespace vantaline
