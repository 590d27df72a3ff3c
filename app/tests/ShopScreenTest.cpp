// The product shop as the started app shows it: from the side menu's Shop entry, and from the
// dashboard's AFib detection exploration; the products and their pictures come from the
// web-service stand-in. Also a refused answer, the store page opened from a product, and the
// reading of the two product answers (the shop's, key by key; the promotion's, strictly).
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/ActivityIndicatorOverlay.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/TableView.h"
#include "rewards/ShopCells.h"
#include "rewards/ShopProducts.h"
#include "rewards/ShopViewController.h"
#include "tests/RewardsContentAppTest.h"
#include "ui/Localization.h"

namespace apptest::shopscreen {
namespace {

using vantaline::ShopItemInfo;
using vantaline::ShopItemTableViewCell;
using vantaline::ShopOtherItemCollectionViewCell;
using vantaline::ShopOtherProductTableViewCell;
using vantaline::ShopViewController;

class ShopScreenTest : public RewardsContentAppTest {
 protected:
  // Settling the run loop lets the answer arrive before the screen is looked at. Another screen on
  // top records a failure and gives null, so callers assert the result before using it.
  std::shared_ptr<ShopViewController> openShop() {
    chooseInMenu("Shop");
    settleRunLoop(app());
    auto shop = std::dynamic_pointer_cast<ShopViewController>(topScreen());
    EXPECT_TRUE(shop) << "Shop opens the shop, not "
                      << (topScreen() ? topScreen()->className() : "nothing");
    return shop;
  }
  // Null means either no cell at that index or a cell of another class, so a non-null result also
  // proves which kind of row stands there.
  template <class Cell>
  static std::shared_ptr<Cell> row(ShopViewController& shop, int index) {
    return std::dynamic_pointer_cast<Cell>(shop.shopTableView->cellForRow({0, index}));
  }
  // One event has to match on name, screen, id and product together. The "?" fallback keeps a
  // missing property from passing as an expected empty text.
  static bool eventWith(const std::string& name,
                        const std::string& id,
                        const std::string& product) {
    for (const auto& event : vantaline::WQAnalytics::shared().trackedEvents())
      if (event.name == name && event.properties["Screen Name"].stringOr("") == "SHOP_SCREEN" &&
          event.properties["upsellProductId"].stringOr("?") == id &&
          event.properties["upsellProduct"].stringOr("?") == product)
        return true;
    return false;
  }
};

TEST_F(ShopScreenTest, TheMenuShopShowsTheBannerTwoFeaturedProductsAndAStripOfTheRest) {
  launch();
  auto shop = openShop();
  ASSERT_TRUE(shop);
  auto asked = sent("/shop/products");
  // Exactly one request: a second would mean the screen fetched twice, and none would leave
  // front() without an element.
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked.front().query, "country=us");
  EXPECT_EQ(shop->navigationItem().title, vantaline::localized("products_you_may_like_title"));
  EXPECT_FALSE(platform::ui::ActivityIndicatorOverlay::overlayOn(shop->view()));
  // Banner, two featured products and the strip.
  EXPECT_EQ(shop->shopTableView->numberOfRowsInSection(0), 4);
  ASSERT_TRUE(row<vantaline::ShopBannerTableViewCell>(*shop, 0));
  auto first = row<ShopItemTableViewCell>(*shop, 1);
  auto second = row<ShopItemTableViewCell>(*shop, 2);
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->productTitleLabel->text(), "Upper arm monitor 7");
  EXPECT_EQ(second->productTitleLabel->text(), "Monitor with ECG");
  EXPECT_TRUE(first->productImageView->image())
      << "the picture comes from the stand-in; asked " << sent("/images/monitor-7.png").size();
  // The strip is the last row, so it is scrolled into view, without animation, and laid out before
  // its cell is asked for.
  shop->shopTableView->scrollToRow({0, 3}, platform::ui::TableViewScrollPosition::bottom, false);
  app().settle();
  auto strip = row<ShopOtherProductTableViewCell>(*shop, 3);
  ASSERT_TRUE(strip);
  ASSERT_EQ(strip->shopItems.size(), 3u);
  EXPECT_EQ(strip->shopItems.front().productId, "wrist-3");
  EXPECT_EQ(strip->productCollectionView->numberOfItemsInSection(0), 3);
  EXPECT_EQ(strip->otherProductLabel->text(), vantaline::localized("other_products_you_may_like"));
  picture("shop-menu.png");
  {
    // The strip runs to the screen's edges: its first card's picture and title start at the
    // caption's margin, as the featured cards above do, and the next card runs off the right edge
    // of the screen instead of being cut at the margin.
    auto& collection = *strip->productCollectionView;
    // The strip, caption and cards sit in different parent views, so their edges are compared in
    // window coordinates.
    const auto stripInWindow = collection.convertRectTo(collection.bounds(), nullptr);
    const double screenWidth = shop->view()->window()->bounds().width();
    EXPECT_NEAR(stripInWindow.minX(), 0, 0.5);
    EXPECT_NEAR(stripInWindow.maxX(), screenWidth, 0.5);
    auto firstCard = collection.cellForItem({0, 0});
    auto nextCard = collection.cellForItem({0, 1});
    ASSERT_TRUE(firstCard && nextCard);
    const auto caption =
        strip->otherProductLabel->convertRectTo(strip->otherProductLabel->bounds(), nullptr);
    auto card = std::dynamic_pointer_cast<ShopOtherItemCollectionViewCell>(firstCard);
    ASSERT_TRUE(card);
    auto inWindow = [](platform::ui::View& view) {
      return view.convertRectTo(view.bounds(), nullptr);
    };
    EXPECT_NEAR(inWindow(*card->productImageView).minX(), caption.minX(), 0.5);
    EXPECT_NEAR(inWindow(*card->productTitleLabel).minX(), caption.minX(), 0.5);
    auto featured = row<ShopItemTableViewCell>(*shop, 2);
    ASSERT_TRUE(featured);
    EXPECT_NEAR(inWindow(*featured->productTitleLabel).minX(), caption.minX(), 0.5);
    EXPECT_GT(nextCard->convertRectTo(nextCard->bounds(), nullptr).maxX(), screenWidth);
    // A third of the strip plus 80 points: a 390-point strip gives cards of 210, and two of them
    // need 420, which is why the second runs past the edge.
    EXPECT_DOUBLE_EQ(firstCard->frame().size.width, collection.frame().size.width / 3 + 80);
  }
  // A fixed frame makes the numbers independent of the phone: 300 / 3 + 80 = 180 wide, and the
  // full 150 high. It follows the position checks because it upsets the real layout.
  strip->productCollectionView->setFrame({0, 0, 300, 150});
  const auto size = strip->sizeForItemAt(*strip->productCollectionView, {0, 0});
  EXPECT_DOUBLE_EQ(size.width, 180);
  EXPECT_DOUBLE_EQ(size.height, 150);

  // Shop now: the store page opens outside the app and the product is recorded.
  shop->shopTableView->scrollToRow({0, 1}, platform::ui::TableViewScrollPosition::top, false);
  app().settle();
  // Fetched again, since after scrolling away and back the row may be shown by another cell than
  // the one held earlier.
  first = row<ShopItemTableViewCell>(*shop, 1);
  ASSERT_TRUE(first);
  ASSERT_TRUE(app().tap(first->shopNowButton));
  app().settle();
  const auto& opened = platform::ui::Application::shared().openedURLs();
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened.back(), "https://store.example.com/products/monitor-7");
  // The event carries the product's id and its name, not just the action.
  EXPECT_TRUE(eventWith("SHOP_NOW_ACTION", "monitor-7", "Upper arm monitor 7"));
}

// The first product has no store address at all and the second has one of another scheme. Both
// buttons can be tapped, yet neither tap opens a page or records an event.
TEST_F(ShopScreenTest, AProductWithoutAWebStoreAddressOpensNothing) {
  launch();
  standIn().setShopProducts(Array{Value(Dictionary{{"productName", "X"}}),
                                  Value(Dictionary{{"productId", "js"},
                                                   {"shoppingUrl", "javascript:alert(1)"},
                                                   {"imageUrl", "file:///etc/passwd"}})});
  auto shop = openShop();
  ASSERT_TRUE(shop);
  for (int index : {1, 2}) {
    auto product = row<ShopItemTableViewCell>(*shop, index);
    ASSERT_TRUE(product) << index;
    // The first picture address falls back to "--" and the second is a file address; neither is a
    // web address, so no picture is loaded.
    EXPECT_FALSE(product->productImageView->image()) << index;
    shop->shopTableView->scrollToRow({0, index}, platform::ui::TableViewScrollPosition::top, false);
    app().settle();
    auto tapped = app().tap(product->shopNowButton);
    // The tap itself has to succeed, otherwise the empty list of opened pages below would prove
    // nothing.
    ASSERT_TRUE(tapped) << index << tapped.error().description();
  }
  EXPECT_TRUE(platform::ui::Application::shared().openedURLs().empty());
  EXPECT_EQ(tracked("SHOP_NOW_ACTION"), 0u);
  EXPECT_EQ(row<ShopItemTableViewCell>(*shop, 1)->item->productId, "__");
}

TEST_F(ShopScreenTest, TheAfibExplorationOpensTheShopOfEkgDevicesWithoutTheStrip) {
  launch();
  platform::NotificationCenter::defaultCenter().post("afibDetectExploration");
  // The two steps straddle the delay: at 0.5 s the shop must not be there yet, and at 0.7 s it
  // must.
  app().advance(0.5);
  EXPECT_FALSE(std::dynamic_pointer_cast<ShopViewController>(topScreen())) << "not before 0.6 s";
  app().advance(0.2);
  settleRunLoop(app());
  auto shop = std::dynamic_pointer_cast<ShopViewController>(topScreen());
  ASSERT_TRUE(shop);
  EXPECT_EQ(shop->landingPurpose, vantaline::ShopScreenLandingPurpose::afibDetectExploration);
  EXPECT_EQ(shop->navigationItem().title, vantaline::localized("our_ekg_devices"));
  auto asked = sent("/shop/products");
  ASSERT_EQ(asked.size(), 1u);
  // The filter is what sets this request apart from the menu's, which sends the country alone.
  EXPECT_EQ(asked.front().query, "country=us&filterType=afib");
  EXPECT_EQ(shop->shopTableView->numberOfRowsInSection(0), 3) << "banner and two products";
  EXPECT_EQ(row<ShopItemTableViewCell>(*shop, 2)->productTitleLabel->text(), "Mobile ECG");
  EXPECT_TRUE(shop->navigationItem().leftBarButtonItem()) << "the back button";
  picture("shop-afib.png");
}

TEST_F(ShopScreenTest, ARefusedAnswerStopsTheOverlayAndSaysWhyAndOneProductIsOneRow) {
  launch();
  // Set before the shop opens, because opening it sends the request that is to be refused.
  standIn().addFault("/shop/products", WebServiceStandIn::Fault::withErrorCode("SERVER_BUSY", 500));
  auto shop = openShop();
  ASSERT_TRUE(shop);
  EXPECT_FALSE(platform::ui::ActivityIndicatorOverlay::overlayOn(shop->view()));
  auto message = alertMessage();
  ASSERT_TRUE(message);
  EXPECT_FALSE(message->empty());
  // After a refusal the strip's row is missing too, unlike an answer with one product, which keeps
  // an empty strip.
  EXPECT_EQ(shop->shopTableView->numberOfRowsInSection(0), 1) << "the banner alone";
  ASSERT_TRUE(tapPopUpButton(app(), vantaline::localized("def_ok")));

  // The next appearance fetches again: one product, one featured row and an empty strip.
  standIn().setShopProducts(Array{Value(Dictionary{{"productId", "p"}, {"productName", "P"}})});
  // Plays a disappearance and then an appearance by hand; the first argument says whether the
  // screen is appearing, and each begin needs its end before the next begin.
  shop->beginAppearanceTransition(false, false);
  shop->endAppearanceTransition();
  shop->beginAppearanceTransition(true, false);
  shop->endAppearanceTransition();
  settleRunLoop(app());
  // Counts from the launch: the refused request and the one from this second appearance.
  EXPECT_EQ(sent("/shop/products").size(), 2u);
  EXPECT_FALSE(platform::ui::ActivityIndicatorOverlay::overlayOn(shop->view()));
  EXPECT_EQ(shop->shopTableView->numberOfRowsInSection(0), 3);
  // With one featured product the strip moves up to row 2.
  auto strip = row<ShopOtherProductTableViewCell>(*shop, 2);
  ASSERT_TRUE(strip);
  EXPECT_TRUE(strip->shopItems.empty());
}

// A number, a null and a missing key are treated alike: the field keeps its default. The defaults
// differ by field: "__" for the id, "--" for picture and description, and an empty text for the
// store address.
TEST(ShopProductAnswers, AShopEntryTakesOnlyTextsAndOtherwiseItsDefaults) {
  const ShopItemInfo item = ShopItemInfo::fromDictionary(
      Dictionary{{"productName", "X"}, {"productId", 12}, {"imageUrl", Value()}});
  EXPECT_EQ(item.productId, "__");
  EXPECT_EQ(item.imageUrl, "--");
  EXPECT_EQ(item.itemDescription, "--");
  EXPECT_EQ(item.shoppingUrl, "");
  EXPECT_EQ(item.productName, "X");
}

// Unlike the shop's entries, a wrong type here rejects the whole answer: a numeric id in one
// product is enough. The success flag is required and must be a boolean, while data may be missing
// or null.
TEST(ShopProductAnswers, ThePromotionsAnswerDecodesStrictly) {
  struct Case {
    std::string name;
    Dictionary answer;
    bool decodes;
    // No value means the answer held no list, which is kept apart from 0, an empty list.
    std::optional<size_t> products;
  };
  const std::vector<Case> cases{
      {"no data", Dictionary{{"success", true}}, true, std::nullopt},
      {"null data", Dictionary{{"success", true}, {"data", Value()}}, true, std::nullopt},
      {"empty data", Dictionary{{"success", true}, {"data", Array{}}}, true, 0},
      {"a null field",
       Dictionary{{"success", true},
                  {"data", Array{Value(Dictionary{{"productName", "X"}, {"imageUrl", Value()}})}}},
       true, 1},
      {"a number id",
       Dictionary{{"success", true}, {"data", Array{Value(Dictionary{{"productId", 12}})}}}, false,
       std::nullopt},
      {"no success", Dictionary{{"data", Array{}}}, false, std::nullopt},
      {"success as text", Dictionary{{"success", "true"}}, false, std::nullopt},
      {"a message number", Dictionary{{"success", false}, {"message", 3}}, false, std::nullopt},
      {"an entry that is no object", Dictionary{{"success", true}, {"data", Array{Value(1)}}},
       false, std::nullopt},
  };
  for (const Case& c : cases) {
    auto decoded = vantaline::UpsellProductResponseModel::decode(c.answer);
    EXPECT_EQ(decoded.has_value(), c.decodes) << c.name;
    // A rejected answer has no products to compare, so its case ends here.
    if (!decoded)
      continue;
    // Presence is compared first, since the sizes can be compared just when both sides have a
    // list.
    EXPECT_EQ(decoded->upsellProducts.has_value(), c.products.has_value()) << c.name;
    if (decoded->upsellProducts && c.products) {
      EXPECT_EQ(decoded->upsellProducts->size(), *c.products) << c.name;
    }
  }
  auto one = vantaline::UpsellProductResponseModel::decode(
      Dictionary{{"success", true},
                 {"data", Array{Value(Dictionary{{"productName", "X"}, {"imageUrl", Value()}})}}});
  ASSERT_TRUE(one && one->upsellProducts);
  const auto& product = one->upsellProducts->front();
  EXPECT_EQ(product.productName, "X");
  // A null field (the picture) and missing ones (the other three) both decode to an empty
  // optional, with no default text put in.
  EXPECT_FALSE(product.imageUrl || product.description || product.shoppingUrl || product.productId);
}

TEST(ShopProductAnswers, OnlyWebAddressesAreOpenedOrLoaded) {
  struct Case {
    std::string address;
    bool web;
  };
  for (const Case& c : std::vector<Case>{{"https://store.example.com/p", true},
                                         {"HTTP://store.example.com", true},
                                         {"http://", false},
                                         {"--", false},
                                         {"", false},
                                         {"javascript:alert(1)", false},
                                         {"file:///etc/passwd", false},
                                         {"ftp://store.example.com", false},
                                         {"https://bad host/", false}})
    EXPECT_EQ(vantaline::shopproducts::isWebAddress(c.address), c.web) << c.address;
}

}  // namespace
}  // namespace apptest::shopscreen
