// The stand-in's rewards content as a client reads it: the introduction's document by locale,
// the shop's catalogue with its filter and country, the promotion's products and the pictures
// served without any check.
#include <gtest/gtest.h>
#include <httplib.h>

#include <set>
#include <string>
#include <vector>

#include "platform/foundation/Json.h"
#include "platform/graphics/Image.h"
#include "sim/webservice/RewardsContentDocuments.h"
#include "sim/webservice/WebServiceStandIn.h"

namespace rewardscontenttest {
namespace {

using platform::Array;
using platform::Dictionary;
using platform::Value;
using sim::WebServiceStandIn;

constexpr const char* kEmail = "sam.content@example.org";

// The body is kept twice: parsed for reading fields, and raw for searching the text as it was
// sent.
struct Reply {
  int status = 0;
  Value body;
  std::string raw;
  std::string contentType;
};

class RewardsContentTest : public ::testing::Test {
 protected:
  RewardsContentTest() {
    standIn_.addUser(kEmail, "secret-pass");
    token_ = standIn_.issueTokens(kEmail).accessToken;
  }
  // Passing false for withToken leaves the Authorization header out entirely, which is how a test
  // asks as a client that is not signed in.
  Reply get(const std::string& target, bool withToken = true) {
    httplib::Client http("127.0.0.1", standIn_.port());
    httplib::Headers headers{{"Content-Type", "application/json"}};
    if (withToken)
      headers.emplace("Authorization", token_);
    return reply(http.Get(target, headers));
  }
  // The checksum is taken from the very text that is sent; serializing again for either use could
  // let the two drift apart.
  Reply post(const std::string& path, const Dictionary& body) {
    const std::string text = *platform::Json::serialize(Value(body));
    httplib::Client http("127.0.0.1", standIn_.port());
    return reply(http.Post(path,
                           httplib::Headers{{"Authorization", token_},
                                            {"Checksum", WebServiceStandIn::checksumOf(text)}},
                           text, "application/json"));
  }
  // A failed connection gives status 0 and empty members, and a body that is not JSON still keeps
  // its status, raw text and content type.
  static Reply reply(const httplib::Result& answer) {
    if (!answer)
      return {};
    auto parsed = platform::Json::parse(answer->body);
    return Reply{answer->status, parsed ? *parsed : Value(), answer->body,
                 answer->get_header_value("Content-Type")};
  }
  // The result is empty both for an empty list and for a reply whose data is no list, so an empty
  // result alone does not prove success. A product without a text id counts as "?", which keeps
  // the number of products right.
  static std::vector<std::string> ids(const Reply& reply) {
    std::vector<std::string> found;
    if (const Array* list = reply.body["data"].asArray())
      for (const Value& product : *list)
        found.push_back(product["productId"].stringOr("?"));
    return found;
  }
  WebServiceStandIn standIn_;
  std::string token_;
};

TEST_F(RewardsContentTest, TheIntroductionNeedsTheAppAndALocaleAndFallsBackToEnglish) {
  struct Case {
    std::string query;
    int status;
  };
  // The French request has no document set for it here, yet must pass the same checks as the
  // English one: 5000 points and three categories.
  for (const Case& c : std::vector<Case>{{"?app=TDM&locale=en-US", 200},
                                         {"?app=TDM&locale=fr-FR", 200},
                                         {"?locale=en-US", 400},
                                         {"?app=XYZ&locale=en-US", 400},
                                         {"?app=TDM", 400}}) {
    Reply answer = get("/rewards-onboarding" + c.query);
    EXPECT_EQ(answer.status, c.status) << c.query;
    if (c.status == 200) {
      EXPECT_EQ(answer.body["data"]["rewards"]["points"].longLongValue(), 5000) << c.query;
      EXPECT_EQ(answer.body["data"]["categories"].asArray()->size(), 3u) << c.query;
    }
  }
  // The two documents are made easy to tell apart. German answers with its own, where success is
  // false, while Japanese has none and gets the replaced English one, recognised by data being an
  // array.
  standIn_.setRewardsOnboarding("de-DE", Value(Dictionary{{"success", false}}));
  standIn_.setRewardsOnboarding("en-US", Value(Dictionary{{"success", true}, {"data", Array{}}}));
  EXPECT_FALSE(get("/rewards-onboarding?app=TDM&locale=de-DE").body["success"].boolValue());
  EXPECT_TRUE(get("/rewards-onboarding?app=TDM&locale=ja-JP").body["data"].isArray());
  EXPECT_EQ(get("/rewards-onboarding?app=TDM&locale=en-US", false).status, 401);
}

// The English texts the stand-in serves name the heart's recording as the app's own texts do, an
// ECG: the introduction's ways to earn points and the shop's products.
TEST_F(RewardsContentTest, TheEnglishContentCallsTheRecordingAnEcg) {
  for (const char* target :
       {"/rewards-onboarding?app=TDM&locale=en-US", "/shop/products?country=us"}) {
    const Reply answer = get(target);
    // The status must be checked first, because an error answer would also be free of the unwanted
    // word.
    ASSERT_EQ(answer.status, 200) << target;
    EXPECT_NE(answer.raw.find("ECG"), std::string::npos) << target;
    // The search is case-sensitive, so product ids such as monitor-ekg in the same body do not
    // trip it.
    EXPECT_EQ(answer.raw.find("EKG"), std::string::npos) << target;
  }
}

TEST_F(RewardsContentTest, TheShopFiltersItsCatalogueAndAnswersOtherCountriesWithNothing) {
  EXPECT_EQ(ids(get("/shop/products?country=us")).size(), 5u);
  EXPECT_EQ(ids(get("/shop/products?country=us&filterType=afib")),
            (std::vector<std::string>{"monitor-ekg", "mobile-ekg"}));
  // Success is checked beside the empty list, because ids would return nothing for a refusal too.
  Reply elsewhere = get("/shop/products?country=de");
  EXPECT_TRUE(elsewhere.body["success"].boolValue());
  EXPECT_TRUE(ids(elsewhere).empty());
  EXPECT_EQ(get("/shop/products").status, 400);

  // This replaces the whole catalogue instead of adding to it: the filter that found two products
  // above now finds just this one.
  standIn_.setShopProducts(Array{Value(Dictionary{{"productId", "only"}, {"afib", true}})});
  EXPECT_EQ(ids(get("/shop/products?country=us&filterType=afib")),
            (std::vector<std::string>{"only"}));
}

TEST_F(RewardsContentTest, ThePromotionRecommendsTheProductsOfferedToTheUnitedStates) {
  EXPECT_TRUE(ids(post("/upsell/products", Dictionary{{"country", "us"}})).empty())
      << "nothing until products are offered";
  standIn_.setUpsellProducts(sim::rewardscontent::upsellProducts(standIn_.baseURL()));
  Reply answer = post("/upsell/products", Dictionary{{"country", "us"}});
  EXPECT_EQ(answer.status, 200);
  ASSERT_EQ(ids(answer).size(), 3u);
  // The flag the shop filters by is not part of a promoted product.
  EXPECT_FALSE(answer.body["data"][0].asDictionary()->contains("afib"));
  EXPECT_TRUE(ids(post("/upsell/products", Dictionary{{"country", "ca"}})).empty());
  // A missing country is refused, unlike a country without offers, which gets an empty list.
  EXPECT_EQ(post("/upsell/products", Dictionary{}).status, 400);
  standIn_.setUpsellProducts(Array{});
  EXPECT_TRUE(ids(post("/upsell/products", Dictionary{{"country", "us"}})).empty());
}

TEST_F(RewardsContentTest, PicturesComeWithoutAnyCheckAndUnknownNamesAreNotFound) {
  // A plain client is used because the fixture's get always sends a header; here nothing is sent
  // that could identify the user.
  httplib::Client http("127.0.0.1", standIn_.port());
  auto picture = http.Get("/images/monitor-7.png");
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->status, 200);
  EXPECT_EQ(picture->get_header_value("Content-Type"), "image/png");
  // A PNG file starts with the byte 0x89 followed by the letters PNG, hence the three characters
  // from index 1.
  EXPECT_EQ(picture->body.substr(1, 3), "PNG");
  auto missing = http.Get("/images/unknown.png");
  ASSERT_TRUE(missing);
  EXPECT_EQ(missing->status, 404);
}

// Each product has a picture of its own: a drawing of that product in the middle of a clear
// ground, not one block shared by all of them.
TEST_F(RewardsContentTest, EveryProductHasItsOwnDrawnPicture) {
  httplib::Client http("127.0.0.1", standIn_.port());
  // The set holds whole response bodies, so two products sharing one picture would leave fewer
  // than five entries at the end.
  std::set<std::string> drawn;
  for (const char* name :
       {"monitor-7.png", "monitor-ekg.png", "wrist-3.png", "mobile-ekg.png", "scale-2.png"}) {
    SCOPED_TRACE(name);
    auto answer = http.Get(std::string("/images/") + name);
    ASSERT_TRUE(answer);
    ASSERT_EQ(answer->status, 200);
    auto picture = platform::graphics::Image::fromPNG(platform::Data::fromString(answer->body));
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->size().width, 480);
    EXPECT_EQ(picture->size().height, 400);
    EXPECT_EQ(picture->pixel(2, 2)->alpha, 0) << "a clear ground at the corner";
    // Every eighth pixel in both directions is sampled, 60 x 50 = 3000 points in all. More than 40
    // of them must be fully opaque and dark, which a blank or pale picture would not reach.
    int inked = 0;
    for (int y = 0; y < 400; y += 8)
      for (int x = 0; x < 480; x += 8)
        if (auto p = picture->pixel(x, y); p && p->alpha == 255 && p->red < 40 && p->green < 60)
          ++inked;
    EXPECT_GT(inked, 40) << "the product's outline";
    drawn.insert(answer->body);
  }
  EXPECT_EQ(drawn.size(), 5u);
}

}  // namespace
}  // namespace rewardscontenttest
