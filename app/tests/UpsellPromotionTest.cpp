// The device promotion as the started app offers it: a North-American user with a registered
// device sees it over the dashboard with the stand-in's recommended products; cancelling or
// shopping ends it for the run and starts its six-month pause. Also who never sees it (no device,
// a region without it), an answer without products (the next pop-up instead), and the pause to
// the second.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "devices/connectivity/ConnectedDevice.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/Json.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "region/RegionSettingsManager.h"
#include "rewards/UpsellPopup.h"
#include "screen/PopupManager.h"
#include "sim/webservice/RewardsContentDocuments.h"
#include "tests/RewardsContentAppTest.h"
#include "ui/Localization.h"
#include "user/UserProfileManager.h"
#include "vitals/bloodpressure/IntroHeartEduPopup.h"

namespace apptest::upsellpromotion {
namespace {

using vantaline::PopupManager;
using vantaline::UpsellPopup;
using vantaline::UpsellPopupCell;
using vantaline::UpsellPopupViewController;

class UpsellPromotionTest : public RewardsContentAppTest {
 protected:
  // The user's monitor, registered without automatic transfer.
  static void registerDevice() {
    vantaline::ConnectedDevice device;
    device.setDeviceLocalName(vantaline::ConnectedDevice::lowercasedLocalName("BLEsmart_0000011F"));
    device.setUuid("UUID-monitor");
    device.setSerialId("SN-monitor");
    device.setApp("TDM");
    device.setIsActive(1);
    device.setAutoSync(0);
    storeRecord(device);
  }
  // The order matters: the resource root, the products and the hook that stores the device must
  // all be in place before launch(), since the started app reads them on its way to the dashboard.
  // The final settle lets the product request and the pop-up finish, so callers can check at once.
  void launchWith(bool device, bool regionOffers = true) {
    if (!regionOffers) {
      // display is a copy of the nested dictionary, so it has to be set back into configuration;
      // changing the copy alone would leave the feature on.
      auto folder = shippedResourcesWithRegion("upsell-resources", [](Dictionary& configuration) {
        Dictionary display = *configuration.get("DISPLAY_CONFIGURATION").asDictionary();
        display.set("ACTIVE_UPSELL_FEATURE", false);
        configuration.set("DISPLAY_CONFIGURATION", display);
      });
      platform::Bundle::setResourceRoot(folder);
    }
    // Without this check the catalogue's three products would overwrite what the test passed to
    // offer.
    if (!offered_)
      standIn().setUpsellProducts(sim::rewardscontent::upsellProducts(standIn().baseURL()));
    // device is captured by value because the hook stays in a member after this function has
    // returned.
    beforeLaunch_ = [device] {
      if (device)
        registerDevice();
    };
    launch();
    settleRunLoop(app());
  }
  // Gives null both when nothing is on top and when the top screen is of another class, so one
  // check covers either case.
  static std::shared_ptr<UpsellPopupViewController> shownPromotion() {
    return std::dynamic_pointer_cast<UpsellPopupViewController>(topScreen());
  }
  // Products a test offers itself (else the three of the stand-in's catalogue).
  void offer(Array products) {
    // The flag, not the content, records that the test made a choice. That way an empty array is
    // still an offer and is not replaced by the catalogue.
    standIn().setUpsellProducts(std::move(products));
    offered_ = true;
  }
  bool offered_ = false;
  // A missing key and a value that is not a date both count as no date.
  static bool hasDate(const std::string& key) {
    return platform::UserDefaults::standard()->objectForKey(key).asDate().has_value();
  }
};

TEST_F(UpsellPromotionTest, AUserWithADeviceSeesThreeProductsAndCancelEndsThePromotion) {
  launchWith(true);
  auto asked = sent("/upsell/products");
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked.front().method, "POST");
  EXPECT_EQ(asked.front().header("Checksum"), WebServiceStandIn::checksumOf(asked.front().body));
  // The whole body is compared, so the country is the only thing the request may carry.
  EXPECT_EQ(platform::Json::parse(asked.front().body), Value(Dictionary{{"country", "us"}}));
  auto promotion = shownPromotion();
  ASSERT_TRUE(promotion) << "the promotion is shown over the dashboard, not "
                         << (topScreen() ? topScreen()->className() : "nothing");
  EXPECT_EQ(promotion->shopTableView->numberOfRowsInSection(0), 3);
  auto cell =
      std::dynamic_pointer_cast<UpsellPopupCell>(promotion->shopTableView->cellForRow({0, 0}));
  ASSERT_TRUE(cell);
  EXPECT_EQ(cell->productTitleLabel->text(), "Upper arm monitor 7");
  EXPECT_TRUE(cell->productImageView->image()) << "the picture is loaded";
  EXPECT_TRUE(cell->activityIndicator->isHidden());
  picture("upsell-promotion.png");

  bool reported = false;
  // The dashboard's own handler is kept and called from the wrapper. Replacing it outright would
  // record the dismissal but leave the dashboard unaware that the promotion has gone.
  auto original = promotion->dismissalHandler;
  ASSERT_TRUE(original) << "the dashboard asks to hear of the dismissal";
  promotion->dismissalHandler = [&] {
    reported = true;
    original();
  };
  ASSERT_TRUE(app().tap(promotion->cancelButton));
  settleRunLoop(app());
  EXPECT_TRUE(reported);
  EXPECT_NE(topScreen(), promotion);
  // Two dates are written: the promotion's own, which starts the long pause, and the general one
  // for the current user, which holds back pop-ups for the rest of the day.
  EXPECT_TRUE(hasDate(UpsellPopup::userKey()));
  EXPECT_TRUE(hasDate("popupShownKey_" + vantaline::UserProfileManager::currentUserEmail()));
  // Cancelling also empties the list, so no other pop-up follows in this run.
  EXPECT_TRUE(PopupManager::shared().showablePopups.empty());
}

TEST_F(UpsellPromotionTest, ShopNowOpensTheStorePageAndEndsThePromotionWithoutTheReport) {
  // The first product has no shoppingUrl, so its button has nowhere to lead; the second can be
  // opened. Neither has a picture, which the spinner check below relies on.
  offer(Array{
      Value(Dictionary{{"productName", "No store"}}),
      Value(Dictionary{{"productName", "Scale"}, {"shoppingUrl", "https://store.example.com/s"}})});
  launchWith(true);
  auto promotion = shownPromotion();
  ASSERT_TRUE(promotion);
  bool reported = false;
  // Here the handler is replaced, not wrapped, because the shopping path is expected never to call
  // it.
  promotion->dismissalHandler = [&] { reported = true; };
  auto row = [&](int index) {
    return std::dynamic_pointer_cast<UpsellPopupCell>(
        promotion->shopTableView->cellForRow({0, index}));
  };
  // Stops the test before a missing row would be dereferenced below.
  ASSERT_TRUE(row(0) && row(1));
  EXPECT_TRUE(row(0)->activityIndicator->isHidden()) << "no picture, no spinner";
  ASSERT_TRUE(app().tap(row(0)->shopNowButton));
  settleRunLoop(app(), 1);
  // A tap that opens nothing must leave no trace: same screen object, no pause date and no tracked
  // event.
  EXPECT_EQ(shownPromotion(), promotion) << "without a store page the promotion stays";
  EXPECT_FALSE(hasDate(UpsellPopup::userKey()));
  EXPECT_EQ(tracked("SHOP_NOW_ACTION"), 0u);

  ASSERT_TRUE(app().tap(row(1)->shopNowButton));
  settleRunLoop(app());
  // The full list is compared, which also shows that the earlier tap on the row without a store
  // page opened nothing.
  EXPECT_EQ(platform::ui::Application::shared().openedURLs(),
            (std::vector<std::string>{"https://store.example.com/s"}));
  bool recorded = false;
  // The fallback for the product properties is "?" and not an empty text, so a property missing
  // from the event fails the check. For a product without an id the event must therefore carry
  // upsellProductId as an empty text.
  for (const auto& event : vantaline::WQAnalytics::shared().trackedEvents())
    if (event.name == "SHOP_NOW_ACTION")
      recorded =
          event.properties["Screen Name"].stringOr("") == "DEVICE_UPGRADE_PROMOTION_SCREEN" &&
          event.properties["upsellProductId"].stringOr("?") == "" &&
          event.properties["upsellProduct"].stringOr("?") == "Scale";
  EXPECT_TRUE(recorded);
  EXPECT_NE(topScreen(), promotion);
  EXPECT_FALSE(reported);
  EXPECT_TRUE(hasDate(UpsellPopup::userKey()));
  EXPECT_TRUE(PopupManager::shared().showablePopups.empty());
}

TEST_F(UpsellPromotionTest, NoDeviceOrARegionWithoutItNeverShowsIt) {
  struct Case {
    std::string name;
    bool device;
    bool region;
  };
  // The fixture comes with an app already started, as the other tests launch without calling
  // start. It is stopped here so that each case can start afresh.
  stop();
  // Each case takes away one condition and keeps the other, so either alone has to be enough to
  // suppress the promotion.
  for (const Case& c : std::vector<Case>{{"no device", false, true}, {"region off", true, false}}) {
    SCOPED_TRACE(c.name);
    start("phone");
    launchWith(c.device, c.region);
    // The products are not even requested; the decision falls before the web service is involved.
    EXPECT_TRUE(sent("/upsell/products").empty());
    EXPECT_FALSE(shownPromotion());
    stop();
  }
  // The loop ends stopped, so the app is started again to leave the fixture in the state it was in
  // when the test began.
  start("phone");
}

TEST_F(UpsellPromotionTest, AnAnswerWithoutProductsTakesItOffTheListAndTheNextPopupComes) {
  offer(Array{});
  launchWith(true);
  // The request does go out, so it is the empty answer that removes the promotion, not an earlier
  // condition.
  EXPECT_EQ(sent("/upsell/products").size(), 1u);
  EXPECT_FALSE(shownPromotion());
  const auto& popups = PopupManager::shared().showablePopups;
  EXPECT_TRUE(std::none_of(popups.begin(), popups.end(),
                           [](const auto& popup) { return popup->isUpsellPromotion(); }));
  EXPECT_TRUE(std::any_of(popups.begin(), popups.end(), [](const auto& popup) {
    return std::dynamic_pointer_cast<vantaline::IntroHeartEduPopup>(popup) != nullptr;
  })) << "the heart education is asked for next";
}

TEST_F(UpsellPromotionTest, ThePauseIsSixCalendarMonthsToTheSecond) {
  launchWith(true);
  auto popup = std::make_shared<UpsellPopup>([] { return true; });
  auto defaults = platform::UserDefaults::standard();
  // Both dates are cleared first, since either one left over from the launch could pause the
  // promotion and hide the never-shown case.
  defaults->removeObjectForKey("popupShownKey_" +
                               vantaline::UserProfileManager::currentUserEmail());
  defaults->removeObjectForKey(UpsellPopup::userKey());
  EXPECT_TRUE(popup->shouldShow()) << "never shown";
  // Calendar months differ in length, so the limit is computed by the calendar and not as a fixed
  // number of days.
  const auto sixMonthsAgo = platform::Calendar::current().dateByAdding(
      platform::Calendar::Component::month, -6, platform::Date::now());
  ASSERT_TRUE(sixMonthsAgo);
  struct Case {
    double offset;  // from exactly six months ago
    bool shown;
  };
  // The pause has to be exceeded, not just reached: a date exactly six months old (0) still
  // pauses, one a second older (-1) no longer does, and one a second younger (1) does.
  for (const Case& c : std::vector<Case>{{0, false}, {-1, true}, {1, false}}) {
    defaults->setObject(Value(sixMonthsAgo->addingTimeInterval(c.offset)), UpsellPopup::userKey());
    EXPECT_EQ(popup->shouldShow(), c.shown) << c.offset;
  }
  // Another pop-up today pauses it until tomorrow; another user has a date of their own.
  PopupManager::savePopupShownDate();
  EXPECT_FALSE(popup->shouldShow());
  vantaline::UserProfileManager::setCurrentUserEmail("other.user@example.org");
  // The dates stored so far belong to the former user. That this user is free to see it shows that
  // userKey() follows the current email too.
  EXPECT_TRUE(popup->shouldShow());
  // The same user has just been offered it, so only the predicate passed to the constructor can be
  // what refuses here.
  EXPECT_FALSE(std::make_shared<UpsellPopup>([] { return false; })->shouldShow());
}

TEST(UpsellPromotionAnswers, TheCompletionSaysWhetherProductsWereRead) {
  struct Case {
    std::string name;
    Dictionary answer;
    std::optional<std::string> status, message;
    size_t products;
  };
  // An empty product dictionary still counts as a product, while one field of the wrong kind
  // (productId as the number 12) turns the whole answer into an error with nothing kept. A refusal
  // passes on its own message if it has one, otherwise "error".
  const std::vector<Case> cases{
      {"products", Dictionary{{"success", true}, {"data", Array{Value(Dictionary{})}}}, "success",
       std::nullopt, 1},
      {"none", Dictionary{{"success", true}, {"data", Array{}}}, "success", std::nullopt, 0},
      {"refused with a message", Dictionary{{"success", false}, {"message", "m"}}, std::nullopt,
       "m", 0},
      {"refused", Dictionary{{"success", false}}, std::nullopt, "error", 0},
      {"undecodable",
       Dictionary{{"success", true}, {"data", Array{Value(Dictionary{{"productId", 12}})}}},
       std::nullopt, "error", 0},
      {"empty", Dictionary{}, std::nullopt, "error", 0},
  };
  for (const Case& c : cases) {
    // A new model for each case keeps products of an earlier answer from being counted.
    vantaline::UpsellPopupViewModel model;
    int calls = 0;
    model.parseProducts(c.answer,
                        [&](std::optional<std::string> status, std::optional<std::string> message) {
                          ++calls;
                          EXPECT_EQ(status, c.status) << c.name;
                          EXPECT_EQ(message, c.message) << c.name;
                        });
    // The expectations inside the completion run only if it is called, so the count is what
    // catches a completion that is skipped or called twice.
    EXPECT_EQ(calls, 1) << c.name;
    EXPECT_EQ(model.upsellProducts.size(), c.products) << c.name;
  }
}

}  // namespace
}  // namespace apptest::upsellpromotion
