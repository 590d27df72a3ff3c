// The products the shop screen and the device promotion list: the shop's product record read key
// by key from "/shop/products", the promotion's answer of "/upsell/products" decoded strictly, the
// shop's view model, and the shared helpers of their cells: which addresses may be opened or
// loaded (web addresses only) and the downloader of the product pictures.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "network/RequestPerformer.h"
#include "platform/foundation/Value.h"

namespace platform::net {
class ImageDownloader;
}
namespace platform::ui {
class ImageView;
}

namespace vantaline {

struct ShopItemInfo {
  std::string productId;
  std::string imageUrl;
  std::string itemDescription;
  std::string shoppingUrl;
  std::string productName;

  // One entry of the answer: each key only when it is text, else "__" for the id, "--" for the
  // picture, the description and the name, and the empty text for the store page.
  static ShopItemInfo fromDictionary(const platform::Dictionary& entry);
};

struct UpsellProductModel {
  std::optional<std::string> imageUrl;
  std::optional<std::string> description;
  std::optional<std::string> shoppingUrl;
  std::optional<std::string> productName;
  std::optional<std::string> productId;
};

struct UpsellProductResponseModel {
  bool success = false;
  std::optional<std::string> message;
  std::optional<std::vector<UpsellProductModel>> upsellProducts;

  // Keyed decoding: "success" a Bool (required); "message" text and "data" a list of product
  // objects, each when present and not null; a product's five keys text when present and not
  // null. Any other type anywhere fails the whole answer.
  static std::optional<UpsellProductResponseModel> decode(const platform::Dictionary& answer);
};

// The products of one shop screen.
class ShopViewModel : public std::enable_shared_from_this<ShopViewModel> {
 public:
  std::vector<ShopItemInfo> products;
  // Sends the requests (WebService::create() when none is set).
  std::shared_ptr<RequestPerformer> performer;

  // Asks for the products of "us" (with "filterType" "afib" when asked); the completion runs once
  // on the main queue: with the products read, or, when the answer was refused or held no usable
  // list, with no products and the answer.
  using Completion = std::function<void(const std::vector<ShopItemInfo>& products,
                                        const std::optional<platform::Dictionary>& failure)>;
  void fetchProducts(bool afibOnly, Completion completion);
  // Reads an answer: "success" the Bool true and "data" a non-empty list of objects replace
  // `products`; anything else leaves them and reports the answer as the failure.
  void parseProducts(const platform::Dictionary& answer, const Completion& completion);
};

namespace shopproducts {

// An address that may be opened in the browser or loaded: "http://" or "https://" and a host.
bool isWebAddress(const std::string& address);
// The downloader of the product pictures (4 at a time, 100 MB cached).
const std::shared_ptr<platform::net::ImageDownloader>& pictureDownloader();
// Clears the image view, then, for a web address, loads the picture into it; `finished` runs
// (main queue) once the download ends, whether it worked or not, and at once for an address that
// is not loaded (with false).
void loadPicture(const std::shared_ptr<platform::ui::ImageView>& imageView,
                 const std::string& address,
                 std::function<void(bool started)> finished = nullptr);

}  // namespace shopproducts

}  // namespace vantaline
