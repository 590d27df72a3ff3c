// The stand-in's rewards account as a client reads and spends it: the balance answer, the user
// without an account, and gift-card orders accepted only when every card is one milestone and
// their points fit the balance.
#include <gtest/gtest.h>
#include <httplib.h>

#include <string>

#include "platform/foundation/Json.h"
#include "sim/webservice/WebServiceStandIn.h"

namespace rewardsaccounttest {
namespace {

using platform::Array;
using platform::Dictionary;
using platform::Value;
using sim::WebServiceStandIn;

constexpr const char* kEmail = "pat.jones@example.org";

// A request that got no answer leaves status at 0 and body a default Value, so a test fails on its
// status expectation instead of reading a reply that never came.
struct Reply {
  int status = 0;
  Value body;
};

class RewardsAccountTest : public ::testing::Test {
 protected:
  // The user is added first, then a token is issued for the same address. No rewards account is
  // set here, because the first test relies on a user who has none.
  RewardsAccountTest() {
    standIn_.addUser(kEmail, "secret-pass");
    token_ = standIn_.issueTokens(kEmail).accessToken;
  }
  Reply get(const std::string& path) {
    httplib::Client http("127.0.0.1", standIn_.port());
    auto answer = http.Get(
        path, httplib::Headers{{"Authorization", token_}, {"Content-Type", "application/json"}});
    return reply(answer);
  }
  // The body is serialized once, and the same text is both hashed for the Checksum header and
  // sent, so the two cannot differ by a byte. The result is dereferenced unchecked, so the body
  // must be something the writer can write.
  Reply post(const std::string& path, const Dictionary& body) {
    const std::string text = *platform::Json::serialize(Value(body));
    httplib::Client http("127.0.0.1", standIn_.port());
    auto answer = http.Post(path,
                            httplib::Headers{{"Authorization", token_},
                                             {"Checksum", WebServiceStandIn::checksumOf(text)}},
                            text, "application/json");
    return reply(answer);
  }
  // The body is parsed whatever the status is, since the refusals carry an errorCode the tests
  // read. A body that is not JSON keeps its status and gives a default Value.
  static Reply reply(const httplib::Result& answer) {
    if (!answer)
      return {};
    auto parsed = platform::Json::parse(answer->body);
    return Reply{answer->status, parsed ? *parsed : Value()};
  }
  // The defaults are one milestone of the accounts set below: 5 USD for 5000 points. The
  // parameters are Values and not integers, so that a test can also pass a fraction such as
  // 5000.5.
  static Dictionary card(Value cash = 5, Value points = 5000, Value code = "USD") {
    return Dictionary{{"cash", cash}, {"points", points}, {"currencyCode", code}};
  }
  static Dictionary order(Array cards) {
    return Dictionary{{"cards", Value(std::move(cards))},
                      {"date", int64_t{1709647620000}},
                      {"timeZone", 3600},
                      {"app", "TDM"}};
  }
  WebServiceStandIn standIn_;
  std::string token_;
};

TEST_F(RewardsAccountTest, TheBalanceIsTheAccountOrNotFoundWithoutOne) {
  Reply none = get("/rewards-balance");
  EXPECT_EQ(none.status, 400);
  EXPECT_EQ(none.body["errorCode"], Value("USER_BALANCE_RECORD_NOT_FOUND"));

  // The four members are the balance, the points of a milestone, its cash value and its currency:
  // 12345 comes back as balance, 5000 as points and 5 as cashValue.
  standIn_.setRewardsAccount(kEmail, WebServiceStandIn::RewardsAccount{12345, 5000, 5, "USD"});
  Reply balance = get("/rewards-balance");
  EXPECT_EQ(balance.status, 200);
  EXPECT_EQ(balance.body["success"], Value(true));
  EXPECT_EQ(balance.body["data"]["balance"], Value(12345));
  EXPECT_EQ(balance.body["data"]["rewardsCalculation"],
            Value(Dictionary{{"cashValue", 5}, {"currency", "USD"}, {"points", 5000}}));

  // An account without a currency sends none.
  standIn_.setRewardsAccount(kEmail, WebServiceStandIn::RewardsAccount{10, 5000, 5, std::nullopt});
  // The test asks for the key itself, so a currency sent as null would fail as well.
  EXPECT_FALSE(get("/rewards-balance")
                   .body["data"]["rewardsCalculation"]
                   .asDictionary()
                   ->contains("currency"));
}

TEST_F(RewardsAccountTest, AnOrderWithinTheBalanceLowersItAndIsKept) {
  standIn_.setRewardsAccount(kEmail, WebServiceStandIn::RewardsAccount{12345, 5000, 5, "USD"});
  // Two default cards cost 2 x 5000 = 10000 points, which leaves 12345 - 10000 = 2345.
  Reply placed = post("/rewards-gc-generate", order({card(), card()}));
  EXPECT_EQ(placed.status, 200);
  EXPECT_EQ(placed.body["success"], Value(true));
  EXPECT_EQ(standIn_.rewardsAccount(kEmail)->balance, 2345);
  ASSERT_EQ(standIn_.rewardRedemptions(kEmail).size(), 1u);
  // One order becomes one redemption, however many cards it has: the cash is summed to 2 x 5 = 10,
  // the points to 10000, and the date is the one the order sent.
  EXPECT_EQ(standIn_.rewardRedemptions(kEmail)[0], (Dictionary{{"date", int64_t{1709647620000}},
                                                               {"cash", 10},
                                                               {"unit", "USD"},
                                                               {"totalRewardsRedeemed", 10000}}));
  EXPECT_EQ(get("/rewards-balance").body["data"]["balance"], Value(2345));
}

TEST_F(RewardsAccountTest, AnOrderThatIsNotWholeMilestonesOrExceedsTheBalanceChangesNothing) {
  standIn_.setRewardsAccount(kEmail, WebServiceStandIn::RewardsAccount{12345, 5000, 5, "USD"});
  Dictionary noApp = order({card()});
  noApp.set("app", "WEB");
  Dictionary textDate = order({card()});
  textDate.set("date", "1709647620000");
  Dictionary noZone = order({card()});
  noZone.erase("timeZone");
  // Each case differs from an acceptable order in one respect, so a refusal can have only that
  // cause. Three cards are whole milestones but need 15000 points, more than the 12345 there are.
  const struct {
    const char* name;
    Dictionary body;
  } cases[] = {
      {"three cards beyond 12345", order({card(), card(), card()})},
      {"no cards", order({})},
      {"a card of another worth", order({card(10)})},
      {"a card of other points", order({card(5, 2500)})},
      {"a card in another currency", order({card(5, 5000, "EUR")})},
      {"fractional points", order({card(5, 5000.5)})},
      {"another app", noApp},
      {"a date as text", textDate},
      {"no time zone", noZone},
  };
  // All cases are posted against the same account. An order accepted by mistake would lower the
  // balance or leave a redemption, which the two checks after the loop would show.
  for (const auto& c : cases) {
    Reply refused = post("/rewards-gc-generate", c.body);
    EXPECT_EQ(refused.status, 400) << c.name;
    EXPECT_EQ(refused.body["errorCode"], Value("INVALID_REQUEST")) << c.name;
  }
  EXPECT_EQ(standIn_.rewardsAccount(kEmail)->balance, 12345);
  EXPECT_TRUE(standIn_.rewardRedemptions(kEmail).empty());

  // Setting no value takes the account away again; the same single card that would fit the old
  // balance is then refused.
  standIn_.setRewardsAccount(kEmail, std::nullopt);
  EXPECT_EQ(post("/rewards-gc-generate", order({card()})).status, 400);
}

TEST_F(RewardsAccountTest, TheHistoryAnswersTheModesRowsInTheRangeByDate) {
  const std::string full =
      "/rewards-history?dateFrom=1000&dateTo=3000&daily=1&monthly=0&timeZone=3600&app=TDM"
      "&locale=en-US";
  Reply empty = get(full);
  EXPECT_EQ(empty.status, 200);
  EXPECT_EQ(empty.body["data"]["rewardsOneTime"].count(), 0u);
  EXPECT_EQ(empty.body["data"]["rewardsDaily"].count(), 0u);

  WebServiceStandIn::RewardsEarnings earnings;
  // The rows are out of order and lie on and just beyond both bounds. With the range 1000 to 3000
  // the rows at 999 and 3001 drop out, those at 1000 and 3000 stay, and they come back sorted by
  // date, so the points read 1, then 3.
  earnings.daily = {Dictionary{{"date", 3000}, {"totalPointsEarned", 3}}, Dictionary{{"date", 999}},
                    Dictionary{{"date", 1000}, {"totalPointsEarned", 1}},
                    Dictionary{{"date", 3001}}};
  earnings.monthly = {Dictionary{{"date", 2000}, {"totalPointsEarned", 60}}};
  earnings.oneTime = Dictionary{{"oneTimeMaxPoints", 155}};
  standIn_.setRewardsEarnings(kEmail, earnings);
  Reply daily = get(full);
  ASSERT_EQ(daily.body["data"]["rewardsDaily"].count(), 2u);
  EXPECT_EQ(daily.body["data"]["rewardsDaily"][0]["totalPointsEarned"], Value(1));
  EXPECT_EQ(daily.body["data"]["rewardsDaily"][1]["totalPointsEarned"], Value(3));
  EXPECT_EQ(daily.body["data"]["rewardsOneTime"][0]["oneTimeMaxPoints"], Value(155));
  // A mode that was not asked for has no key at all, not an empty list.
  EXPECT_FALSE(daily.body["data"].contains("rewardsMonthly"));
  Reply monthly =
      get("/rewards-history?dateFrom=1000&dateTo=3000&daily=0&monthly=1&timeZone=0&app=TDM"
          "&locale=de-DE");
  EXPECT_EQ(monthly.body["data"]["rewardsMonthly"].count(), 1u);

  // In turn these lack dateTo, ask for both modes, ask for neither, lack the time zone, name
  // another app, lack the locale, and give dateFrom as 1e3, which is a number but not plain
  // digits.
  for (const char* query : {"dateFrom=1000&daily=1&monthly=0&timeZone=0&app=TDM&locale=en-US",
                            "dateFrom=1000&dateTo=3000&daily=1&monthly=1&timeZone=0&app=TDM"
                            "&locale=en-US",
                            "dateFrom=1000&dateTo=3000&daily=0&monthly=0&timeZone=0&app=TDM"
                            "&locale=en-US",
                            "dateFrom=1000&dateTo=3000&daily=1&monthly=0&app=TDM&locale=en-US",
                            "dateFrom=1000&dateTo=3000&daily=1&monthly=0&timeZone=0&app=X"
                            "&locale=en-US",
                            "dateFrom=1000&dateTo=3000&daily=1&monthly=0&timeZone=0&app=TDM",
                            "dateFrom=1e3&dateTo=3000&daily=1&monthly=0&timeZone=0&app=TDM"
                            "&locale=en-US"}) {
    Reply refused = get(std::string("/rewards-history?") + query);
    EXPECT_EQ(refused.status, 400) << query;
    EXPECT_EQ(refused.body["errorCode"], Value("INVALID_REQUEST")) << query;
  }
}

TEST_F(RewardsAccountTest, TheRedemptionHistoryHoldsTheOrdersPlacedInTheRange) {
  standIn_.setRewardsAccount(kEmail, WebServiceStandIn::RewardsAccount{12345, 5000, 5, "USD"});
  ASSERT_EQ(post("/rewards-gc-generate", order({card()})).status, 200);
  // This redemption is added after the order but dated before it, so the list below shows sorting
  // by date and not by arrival: 2.5 comes first, then the order's 5.
  standIn_.addRewardRedemption(kEmail, Dictionary{{"date", int64_t{1709640000000}},
                                                  {"cashValue", 2.5},
                                                  {"unit", "EUR"},
                                                  {"totalRewardsRedeemed", 250}});
  Reply both = get("/rewards-redemption-history?dateFrom=1709600000000&dateTo=1709700000000");
  EXPECT_EQ(both.status, 200);
  ASSERT_EQ(both.body["data"]["redemptionList"].count(), 2u);
  EXPECT_EQ(both.body["data"]["redemptionList"][0]["cashValue"], Value(2.5));
  EXPECT_EQ(both.body["data"]["redemptionList"][1]["cashValue"], Value(5));
  EXPECT_EQ(both.body["data"]["redemptionList"][1]["totalRewardsRedeemed"], Value(5000));
  // The range begins after both redemptions, so the list is empty.
  Reply later = get("/rewards-redemption-history?dateFrom=1709700000000&dateTo=1709800000000");
  EXPECT_EQ(later.body["data"]["redemptionList"].count(), 0u);
  EXPECT_EQ(get("/rewards-redemption-history?dateFrom=1").status, 400);
}

}  // namespace
}  // namespace rewardsaccounttest
