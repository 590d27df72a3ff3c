// The partner health-record link below its screens: the region section's fields, the
// authorisation and token addresses (every value encoded as a query value, a new state each time
// and only the last accepted), the stored link state and its shared vitals, the screen flags and
// whether the region offers the service, a database that does not open (no link, nothing
// written, logged, the app runs on), and the sharing view model's switches, tile rows, dates and
// its answers when there is nothing to send.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "base/AnalyticsEvents.h"
#include "devices/telehealth/PartnerSettings.h"
#include "devices/telehealth/PilotStudyViewModel.h"
#include "devices/telehealth/ZLTShareDataViewController.h"
#include "devices/telehealth/ZLTURLSchemeManager.h"
#include "devices/telehealth/ZLTUrlScheme.h"
#include "platform/db/Database.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"
#include "region/CloudUser.h"
#include "region/FeatureManager.h"
#include "region/RegionSettings.h"
#include "region/RegionSettingsManager.h"
#include "region/RegionZLTAPIConfiguration.h"
#include "tests/VitalsTestSupport.h"
#include "user/UserProfileManager.h"

namespace apptest::partnerlink {
namespace {

using platform::Dictionary;
using platform::Value;
using vantaline::RegionZLTAPIConfiguration;
using vantaline::ZLTManager;
using vantaline::ZLTShareDataViewModel;
using vantaline::ZLTURLSchemeManager;

// Settings and profiles written by the tests carry this address. The lookups in ZLTManager take no
// address, so a record stored under another one would not stand for the user whose link state they
// report.
constexpr const char* kEmail = "vitals@example.com";

class PartnerLinkTest : public VitalsAppTest {
 protected:
  // The authorisation code is shared static state that outlives a test. Left in place, it would
  // end up in the token address built by a later test, so it is cleared before the base class
  // tears down.
  void TearDown() override {
    vantaline::ZLTUrlScheme::authorisationCode().reset();
    VitalsAppTest::TearDown();
  }
  // Writes a complete settings record for the test address. The disconnected date is a fixed 77
  // that no test passes in, so finding 77 later shows that an update or a reload carried the
  // stored value along.
  static void storeStatus(bool linked, std::vector<std::string> pref, int64_t linkedDt = 0) {
    vantaline::PartnerSettings settings;
    settings.setEmailAddress(kEmail);
    vantaline::ZLTVitalStatus status;
    status.setLinked(linked);
    status.setLinkedDt(linkedDt);
    status.setDisconnectedDt(77);
    status.setPref({pref.begin(), pref.end()});
    settings.setZlt(status);
    store(settings);
  }
  // Gives nothing in two cases that look the same to the caller: no settings record at all, and a
  // record without a link status.
  static std::optional<vantaline::ZLTVitalStatus> storedStatus() {
    auto stored = ZLTManager::storedSettings();
    return stored ? stored->zlt() : std::nullopt;
  }
  // Splits a query into names and values without decoding them, so the tests compare the encoded
  // form itself. A value holding a bare & would fall apart into an extra pair and fail the
  // comparison.
  static ZLTURLSchemeManager::Parameters pairs(const std::string& query) {
    ZLTURLSchemeManager::Parameters out;
    size_t start = 0;
    while (start < query.size()) {
      size_t end = query.find('&', start);
      // The last pair has no & after it and runs to the end of the text. The start then moves one
      // past the end, which stops the loop.
      if (end == std::string::npos)
        end = query.size();
      const std::string pair = query.substr(start, end - start);
      const size_t equals = pair.find('=');
      // Only the first = separates name and value. For "code=" the value is empty; for a piece
      // without = the whole piece becomes the name, since substr takes npos as up to the end.
      out.emplace_back(pair.substr(0, equals),
                       equals == std::string::npos ? "" : pair.substr(equals + 1));
      start = end + 1;
    }
    return out;
  }
  // The first two flags are held fixed so that the profile's flag alone decides. The assertion is
  // fatal only for this helper: it returns from here, and the calling test goes on with the
  // failure recorded.
  static void setCloudUser(bool on) {
    auto feature = std::dynamic_pointer_cast<vantaline::CloudUser>(
        vantaline::FeatureManager::shared().feature<vantaline::CloudUser>());
    ASSERT_TRUE(feature);
    feature->isRegionCloudCapable = true;
    feature->isOneTrustUser = false;
    feature->cloudUserFromProfile = on;
  }
  // The region's partner section pointed at test addresses.
  void usePartnerSection() {
    useRegion([](Dictionary& region) {
      region.set("ZLT_API_CONFIGURATION",
                 Value(Dictionary{{"PROD", Value(Dictionary{{"BASE_URL", Value("https://p.test")},
                                                            {"CLIENT_ID", Value("client 1")}})},
                                  {"CREATE_ZLT_BASE_URL", Value("https://p.test/new")}}));
    });
  }
};

TEST_F(PartnerLinkTest, TheRegionSectionGivesEachFieldOrLeavesItEmpty) {
  struct Case {
    const char* name;
    Dictionary section;
    std::string baseURL, clientId, createURL;
  };
  const std::vector<Case> cases{
      {"all three",
       Dictionary{
           {"PROD", Value(Dictionary{{"BASE_URL", Value("https://b")}, {"CLIENT_ID", Value("c")}})},
           {"CREATE_ZLT_BASE_URL", Value("https://n")}},
       "https://b", "c", "https://n"},
      {"the client and page missing",
       Dictionary{{"PROD", Value(Dictionary{{"BASE_URL", Value("https://b")}})}}, "https://b", "",
       ""},
      {"the page inside PROD is not read",
       Dictionary{{"PROD", Value(Dictionary{{"BASE_URL", Value("https://b")},
                                            {"CREATE_ZLT_BASE_URL", Value("https://n")}})}},
       "https://b", "", ""},
      {"a page of another type",
       Dictionary{{"PROD", Value(Dictionary{})}, {"CREATE_ZLT_BASE_URL", Value(int64_t{3})}}, "",
       "", ""},
  };
  // All three fields are checked in every row, so a field that is missing or of another type must
  // come out empty without affecting the others. The page is a number in the last row and is not
  // turned into text.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const RegionZLTAPIConfiguration configuration(c.section);
    EXPECT_EQ(configuration.baseURL, c.baseURL);
    EXPECT_EQ(configuration.clientId, c.clientId);
    EXPECT_EQ(configuration.createZLTURL, c.createURL);
  }
  const auto empty = RegionZLTAPIConfiguration::defaultConfiguration();
  // The joined text is empty only if each of the three fields is empty.
  EXPECT_EQ(empty.baseURL + empty.clientId + empty.createZLTURL, "");
}

TEST_F(PartnerLinkTest, AddressesEncodeEachValueAndOnlyTheLastStateIsAccepted) {
  usePartnerSection();
  auto& manager = ZLTURLSchemeManager::shared();
  // Building the address also replaces currentState. The state has to be copied after each call,
  // before the next call overwrites it.
  const std::string first = manager.authorizationURL();
  const std::string firstState = manager.currentState;
  const std::string second = manager.authorizationURL();
  const std::string secondState = manager.currentState;
  // rfind with position 0 can match only at the very start, so this is a prefix check. It is fatal
  // because the next step cuts the text after its question mark.
  ASSERT_EQ(second.rfind("https://p.test/apiAuthorize.action?", 0), 0u) << second;
  // The order of the parameters is part of the comparison. The space in the client id becomes %20,
  // while the colon and slashes of the return address stay as they are.
  EXPECT_EQ(pairs(second.substr(second.find('?') + 1)),
            (ZLTURLSchemeManager::Parameters{{"response_type", "code"},
                                             {"client_id", "client%201"},
                                             {"redirect_uri", "tandryapp://zlt_integration"},
                                             {"scope", "PATIENT"},
                                             {"state", secondState}}));
  EXPECT_EQ(secondState.size(), 36u);
  EXPECT_NE(firstState, secondState);
  EXPECT_NE(first, second);
  // The second address has made the first state stale. Refusing it does not use up the current
  // state, which is still accepted on the next line, and an empty state is refused even while a
  // current one exists.
  EXPECT_FALSE(manager.acceptsState(firstState));
  EXPECT_TRUE(manager.acceptsState(secondState));
  EXPECT_FALSE(manager.acceptsState(""));

  // The token address: the code of the last return, encoded; none gives an empty value.
  struct Case {
    std::optional<std::string> code;
    std::string sent;
  };
  // In the third row an unencoded & would end the code and start a second client_id, and # would
  // begin a fragment. The fourth row lists characters that stay unchanged. In the last row é is
  // encoded as its two UTF-8 bytes, and + becomes %2B because a bare plus is often read as a
  // space.
  for (const auto& c : std::vector<Case>{{std::nullopt, ""},
                                         {"a&b", "a%26b"},
                                         {"x=1&client_id=evil#f", "x%3D1%26client_id%3Devil%23f"},
                                         {"ok:/~-._", "ok:/~-._"},
                                         {"é +", "%C3%A9%20%2B"}}) {
    SCOPED_TRACE(c.sent);
    // The code is read from the shared place when the address is built, so it has to be set before
    // the call. With no code the parameter is still sent, with an empty value.
    vantaline::ZLTUrlScheme::authorisationCode() = c.code;
    const std::string token = manager.tokenURL();
    ASSERT_EQ(token.rfind("https://p.test/apiToken.action?", 0), 0u);
    EXPECT_EQ(pairs(token.substr(token.find('?') + 1)),
              (ZLTURLSchemeManager::Parameters{{"grant_type", "authorization_code"},
                                               {"client_id", "client%201"},
                                               {"code", c.sent},
                                               {"redirect_uri", "tandryapp://zlt_integration"}}));
  }
  EXPECT_EQ(ZLTURLSchemeManager::queryString({}), "");
}

// This needs neither database nor region, so it runs without the fixture.
TEST(ZLTAccessTokenTest, EachFieldIsTakenOnlyWithItsTypeAndOtherwiseKeepsItsDefault) {
  struct Case {
    const char* name;
    Dictionary answer;
    std::string accessToken;
    int64_t expiresIn;
    std::string scope;
  };
  // Each row leaves a wrong type beside a right one, so a bad field must not spoil the answer as a
  // whole. The expiry 1e300 is a floating value far beyond the 64-bit integer range and has to
  // stay at 0 instead of being converted.
  const std::vector<Case> cases = {
      {"every field",
       Dictionary{{"access_token", Value("a1")},
                  {"token_type", Value("Bearer")},
                  {"expires_in", Value(int64_t{3600})},
                  {"refresh_token", Value("r1")},
                  {"scope", Value("PATIENT")}},
       "a1", 3600, "PATIENT"},
      {"expiry as text", Dictionary{{"access_token", Value("a2")}, {"expires_in", Value("3600")}},
       "a2", 0, ""},
      {"expiry as a fraction",
       Dictionary{{"access_token", Value("a3")}, {"expires_in", Value(1e300)}}, "a3", 0, ""},
      {"no access token",
       Dictionary{{"expires_in", Value(int64_t{60})}, {"scope", Value(int64_t{1})}}, "", 60, ""},
      {"empty answer", Dictionary{}, "", 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const vantaline::ZLTAccessToken token(c.answer);
    EXPECT_EQ(token.accessToken, c.accessToken);
    EXPECT_EQ(token.expiresIn, c.expiresIn);
    EXPECT_EQ(token.scope, c.scope);
  }
  // The token type and the refresh token are checked only here, on the first row, so the row with
  // every field must stay at the front of the table.
  const vantaline::ZLTAccessToken full(cases.front().answer);
  EXPECT_EQ(full.tokenType, "Bearer");
  EXPECT_EQ(full.refreshToken, "r1");
}

TEST_F(PartnerLinkTest, TheLinkStateIsStoredLinkedOnlyWithAnAccessTokenAndSharedVitalsKeepTheRest) {
  vantaline::ZLTAccessToken token;
  token.accessToken = "access";
  // Both dates are passed in, but only the one that fits the state is stored. With an access token
  // the linked date 1000 is kept and the unlinked date 2000 is left out, giving 0.
  ASSERT_TRUE(ZLTManager::saveLinkState(token, {"bp", "weight"}, 1000, 2000));
  auto status = storedStatus();
  ASSERT_TRUE(status);
  EXPECT_TRUE(ZLTManager::isLinked());
  EXPECT_EQ(status->linkedDt(), 1000);
  EXPECT_EQ(status->unlinkedDt(), 0);
  EXPECT_EQ(status->prefKeys(), (std::vector<std::string>{"bp", "weight"}));
  EXPECT_FALSE(status->tokens) << "tokens are never stored";

  vantaline::ZLTAccessToken empty;
  // A token set without an access token and no token set at all count alike as not linked. The
  // first pass also runs over a linked record, so the old flag and the linked date must be
  // cleared, and the unlinked date 3000 is stored this time.
  for (const std::optional<vantaline::ZLTAccessToken>& none :
       {std::optional<vantaline::ZLTAccessToken>(empty),
        std::optional<vantaline::ZLTAccessToken>()}) {
    ASSERT_TRUE(ZLTManager::saveLinkState(none, {"sleep"}, 1000, 3000));
    status = storedStatus();
    ASSERT_TRUE(status);
    EXPECT_FALSE(status->linked());
    EXPECT_EQ(status->linkedDt(), 0);
    EXPECT_EQ(status->unlinkedDt(), 3000);
    EXPECT_EQ(status->prefKeys(), std::vector<std::string>{"sleep"});
  }

  // The shared vitals replace the list alone.
  storeStatus(true, {"bp"}, 500);
  // The date 900 passed along does not replace the 500 of a record that exists already. The new
  // list is kept in the order given, oxygen before bp, and is not merged with the old one.
  ASSERT_TRUE(ZLTManager::updateSharedVitals({"oxygen", "bp"}, 900));
  status = storedStatus();
  ASSERT_TRUE(status);
  EXPECT_EQ(status->prefKeys(), (std::vector<std::string>{"oxygen", "bp"}));
  EXPECT_TRUE(status->linked());
  EXPECT_EQ(status->linkedDt(), 500);
  EXPECT_EQ(status->disconnectedDt(), 77);

  // Without a record a linked one is stored.
  auto database = platform::db::Database::open();
  ASSERT_TRUE(database);
  // All settings records are removed to reach the case without one. The update then creates a
  // linked record by itself, and with no date given the linked date reads 0.
  ASSERT_TRUE((*database)->write([&] { (*database)->removeAll("PartnerSettings"); }));
  ASSERT_TRUE(ZLTManager::updateSharedVitals({"weight"}, std::nullopt));
  status = storedStatus();
  ASSERT_TRUE(status);
  EXPECT_TRUE(status->linked());
  EXPECT_EQ(status->linkedDt(), 0);
  EXPECT_EQ(status->prefKeys(), std::vector<std::string>{"weight"});
}

TEST_F(PartnerLinkTest, FlagsAreStoredBoolsAndTheServiceNeedsTheRegionKeyAndTheCloud) {
  auto defaults = platform::UserDefaults::standard();
  // Here only a stored Bool true counts, unlike the link form, where the text 1 is what sets a
  // flag. Each value goes under both keys, so one row tests both readers.
  for (const auto& [value, expected] :
       std::vector<std::pair<Value, bool>>{{Value(true), true},
                                           {Value(false), false},
                                           {Value("1"), false},
                                           {Value(int64_t{1}), false}}) {
    defaults->setObject(value, "isZLTIntroScreenShown");
    defaults->setObject(value, "shouldNavigateToZLTSettingsScreen");
    EXPECT_EQ(ZLTManager::isZLTIntroScreenShown(), expected) << value.description();
    EXPECT_EQ(ZLTManager::shouldNavigateToZLTSettingsScreen(), expected);
  }
  // Nothing in this test writes the third flag, so this shows that it is off by default and not
  // tied to the other two.
  EXPECT_FALSE(ZLTManager::isZLTSettingsScreenShown());

  struct Case {
    const char* name;
    std::optional<bool> regionKey;
    bool cloud;
    bool offered;
  };
  for (const auto& c : std::vector<Case>{{"region and cloud", true, true, true},
                                         {"no cloud", true, false, false},
                                         {"region key off", false, true, false},
                                         {"no region key", std::nullopt, true, false}}) {
    SCOPED_TRACE(c.name);
    useRegion([&](Dictionary& region) {
      // The display section is copied, changed in one key and put back, so the region keeps its
      // other display settings. An absent key is tested by erasing it, since an earlier row may
      // have set it.
      Dictionary display = *region.get("DISPLAY_CONFIGURATION").asDictionary();
      if (c.regionKey)
        display.set("ZLT", Value(*c.regionKey));
      else
        display.erase("ZLT");
      region.set("DISPLAY_CONFIGURATION", Value(display));
    });
    setCloudUser(c.cloud);
    EXPECT_EQ(ZLTManager::isZLTAvailable(), c.offered);
  }
}

TEST_F(PartnerLinkTest,
       OfTheShippedRegionsOnlyTheUnitedStatesOffersThePartnerAndCarriesItsSection) {
  // The cloud condition is met from the start, which leaves the region to decide whether the
  // partner is offered.
  setCloudUser(true);
  for (const auto& [country, offered] : std::vector<std::pair<std::string, bool>>{{"US", true},
                                                                                  {"CA", false},
                                                                                  {"DE", false},
                                                                                  {"GB", false},
                                                                                  {"NL", false},
                                                                                  {"SA", false},
                                                                                  {"JP", false}}) {
    SCOPED_TRACE(country);
    // Loads the settings by country instead of going through the editing helper of the other
    // tests, so the outcome depends on the region's own data.
    vantaline::RegionSettingsManager::shared().loadRegionSettings(country);
    EXPECT_EQ(ZLTManager::isZLTAvailable(), offered);
    if (!offered)
      continue;
    // Where the partner is offered its addresses are there: no sign-out for a missing section.
    auto settings = vantaline::RegionSettingsManager::shared().selectedRegionSettings();
    // Fatal because the section is dereferenced below; a region offering the partner must have all
    // three of its fields filled.
    ASSERT_TRUE(settings && settings->zltApiConfigurations);
    EXPECT_FALSE(settings->zltApiConfigurations->baseURL.empty());
    EXPECT_FALSE(settings->zltApiConfigurations->clientId.empty());
    EXPECT_FALSE(settings->zltApiConfigurations->createZLTURL.empty());
  }
}

TEST_F(PartnerLinkTest, ADatabaseThatDoesNotOpenIsNoLinkAndNoWriteAndIsLogged) {
  // The link is stored and confirmed while the database still opens. Otherwise the false answers
  // below could just mean that there was no record.
  storeStatus(true, {"bp"});
  ASSERT_TRUE(ZLTManager::isLinked());
  auto log = std::make_shared<platform::RecordingLogSink>();
  platform::Log::addSink(log);
  // The default configuration is shared by whoever opens the database, so the present one is kept
  // to be put back at the end.
  auto configuration = platform::db::Configuration::defaultConfiguration();
  auto keyed = configuration;
  keyed.encryptionKey = platform::Data(std::vector<uint8_t>(64, 0x5a));
  platform::db::Configuration::setDefaultConfiguration(keyed);
  // The result is only noted here and asserted after the configuration and the log sink are
  // restored. A fatal assertion at this point would return at once and leave the other key in
  // force for later tests.
  const bool failsToOpen = !platform::db::Database::open();

  EXPECT_FALSE(ZLTManager::isLinked());
  EXPECT_FALSE(ZLTManager::storedSettings());
  vantaline::ZLTAccessToken token;
  token.accessToken = "access";
  // With a valid token and a vital to store, the failed opening alone makes this false. Both
  // writers report it through their result, so a caller has to look at it.
  EXPECT_FALSE(ZLTManager::saveLinkState(token, {"bp"}, 1, std::nullopt));
  EXPECT_FALSE(ZLTManager::updateSharedVitals({"bp"}, 1));
  // The token answer that cannot be stored reaches the screen as a failure.
  ZLTShareDataViewModel model;
  std::optional<Dictionary> answer;
  // The answer does hold an access token, so the false success comes from the storing step. The
  // callback has run by the time the call returns, which is why the answer can be checked right
  // away.
  model.handleTokenResponse(Dictionary{{"access_token", Value("access")}},
                            [&](const Dictionary& response) { answer = response; });
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->get("success"), Value(false));
  EXPECT_TRUE(log->contains("database"));
  // The closing quote in the pattern aims at the token's value printed as quoted text. The key
  // access_token does not match it, because an underscore follows the word there.
  EXPECT_FALSE(log->contains("access\""));
  platform::db::Configuration::setDefaultConfiguration(configuration);
  platform::Log::removeSink(log);
  ASSERT_TRUE(failsToOpen) << "the test's database must not open";
  // With the first configuration back, the old link is still there: the failed attempts neither
  // changed nor removed the stored record.
  EXPECT_TRUE(ZLTManager::isLinked());
}

TEST_F(PartnerLinkTest, SwitchesFollowTheVitalTableAndTheStoredChoice) {
  // Only the ids of the vital table have switches; others change and record nothing.
  vantaline::analyticsEvents().configureForRegion();
  optIn();
  ZLTShareDataViewModel model;
  // The number of events so far is the baseline. The refused ids must leave it unchanged, and it
  // is also the index of the first event that a real switch records.
  const size_t recorded = events().size();
  for (int64_t id : {102, 103, 104, 108, 111, 0})
    model.setStatus(true, id);
  EXPECT_TRUE(model.selectedVitalTypes().empty());
  EXPECT_EQ(events().size(), recorded);
  // The ids are switched on from the highest to the lowest, yet the list starts with bp, whose id
  // 101 comes last. The result follows the order of the vital table, not the order of switching.
  for (int64_t id : {110, 109, 107, 106, 105, 101})
    model.setStatus(true, id);
  EXPECT_EQ(
      model.selectedVitalTypes(),
      (std::vector<std::string>{"bp", "sleep", "weight", "activity", "temperature", "oxygen"}));
  EXPECT_TRUE(model.status(106));
  EXPECT_FALSE(model.status(108));
  model.setStatus(false, 101);
  // Six switches on and one off give at least seven events, and the check guards the index below.
  // The first new event belongs to id 110, oxygen, and the last to switching off 101, blood
  // pressure.
  ASSERT_GE(events().size(), recorded + 7);
  EXPECT_EQ(events().back().name, "ZLT_SETTING_BLOOD_PRESSURE_NO");
  EXPECT_EQ(events()[recorded].name, "ZLT_SETTING_OXYGEN_YES");

  // The saved choice comes back over unsaved changes.
  model.currentEnabledVitals = {"weight"};
  model.restoreStatuses();
  EXPECT_EQ(model.selectedVitalTypes(), std::vector<std::string>{"weight"});

  // The stored list: unknown codes are ignored; an empty list switches everything off.
  storeStatus(true, {"weight", "steps", "oxygen"}, 123);
  // The switches are filled from the record straight away, with the unknown code steps dropped.
  // The link flag, the dates and the saved choice are checked after the separate reload, which is
  // where 123 and the helper's 77 arrive.
  auto stored = ZLTShareDataViewModel::makeFromStoredSettings();
  EXPECT_EQ(stored.selectedVitalTypes(), (std::vector<std::string>{"weight", "oxygen"}));
  stored.reloadLinkState();
  EXPECT_TRUE(stored.linked);
  EXPECT_EQ(stored.linkedDate, 123);
  EXPECT_EQ(stored.disconnectedDate, 77);
  EXPECT_EQ(stored.currentEnabledVitals, (std::vector<std::string>{"weight", "oxygen"}));
  // An empty stored list is a choice in its own right and must not be taken for a missing one that
  // falls back to some vitals being on.
  storeStatus(false, {});
  EXPECT_TRUE(ZLTShareDataViewModel::makeFromStoredSettings().selectedVitalTypes().empty());
}

TEST_F(PartnerLinkTest, RowsAreTheSharedVitalsTilesAndAllOfThemAreSelectedTogether) {
  // The devices are paired before the item lists are reloaded, and the model is made after that,
  // so that its rows can reflect the paired devices.
  pair(kPairedDuetra337);
  pair(kPairedOximeter);
  vitals().reloadItemLists();
  ZLTShareDataViewModel model;
  // This is a reference into the model and not a copy, so the model has to outlive it.
  const auto& items = model.appTrackingItems();
  ASSERT_FALSE(items.empty());
  std::vector<std::string> keys;
  for (const auto& item : items) {
    keys.push_back(item.key);
    EXPECT_EQ(item.tag, 501);
    EXPECT_FALSE(item.isStandard);
    EXPECT_TRUE(item.status);
    EXPECT_FALSE(item.title.empty());
  }
  for (const auto& key : keys)
    EXPECT_NE(key, "overview") << "only the shared vitals";
  // Blood pressure leads the rows with id 101, the same id that its switch uses. The title is
  // still the localization key, to be translated by the row that shows it.
  EXPECT_EQ(items.front().key, "bp");
  EXPECT_EQ(items.front().id, 101);
  EXPECT_EQ(items.front().title, "def_blood_pressure");
  EXPECT_NE(std::find(keys.begin(), keys.end(), "oxygen"), keys.end());
  // Ids without a switch are ignored when set, so equal sizes show that no offered row was lost
  // that way. Clearing is asked of a copy, whose list must be empty although everything has just
  // been selected.
  model.selectAllOfferedVitals();
  auto sorted = model.selectedVitalTypes();
  EXPECT_EQ(sorted.size(), keys.size());
  EXPECT_TRUE(model.makeClearedCopy().selectedVitalTypes().empty());
}

TEST_F(PartnerLinkTest, DatesAreKeptOrStampedAndNothingIsSentWithoutTokensOrProfile) {
  ZLTShareDataViewModel model;
  EXPECT_FALSE(model.tokenDictionary());
  // A date of 0 counts as not set, just like an absent one. Asking for it takes the current time
  // and also writes it back into the model, which is why the second request gets the same value.
  model.linkedDate = 0;
  const int64_t now = model.timestampOrNow(ZLTShareDataViewModel::DateKind::linked);
  EXPECT_GT(now, 0);
  EXPECT_EQ(model.linkedDate, now);
  // The test clock moves on by 10 seconds and the dates are in milliseconds, hence the 10000
  // below. The linked date must ignore the step, while the unlinked date, stamped only now, must
  // include it.
  app().advance(10);
  EXPECT_EQ(model.timestampOrNow(ZLTShareDataViewModel::DateKind::linked), now)
      << "a date once set stays";
  // Stamping the linked date has not touched the unlinked one; each kind keeps its own date.
  EXPECT_FALSE(model.unlinkedDate);
  EXPECT_GE(model.timestampOrNow(ZLTShareDataViewModel::DateKind::unlinked), now + 10000);

  vantaline::ZLTAccessToken token;
  token.accessToken = "a";
  token.tokenType = "Bearer";
  token.expiresIn = 60;
  token.refreshToken = "r";
  token.scope = "PATIENT";
  model.accessToken = token;
  // The whole dictionary is compared, so an extra key would fail as much as a missing one. Without
  // a token set there is no dictionary at all, as checked at the start, rather than an empty one.
  EXPECT_EQ(model.tokenDictionary(), (Dictionary{{"access_token", Value("a")},
                                                 {"expires_in", Value(int64_t{60})},
                                                 {"refresh_token", Value("r")},
                                                 {"scope", Value("PATIENT")},
                                                 {"token_type", Value("Bearer")}}));

  // Tokens asked for but absent: the caller hears of it, nothing is sent.
  model.accessToken.reset();
  // Answers are collected in a list instead of a single variable, so the sizes 1 and then 2 prove
  // that each call answers exactly once.
  std::vector<Dictionary> answers;
  model.saveSharingSettings(true, [&](const Dictionary& response) { answers.push_back(response); });
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers.front().get("success"), Value(false));
  // A token answer without an access token reaches the caller as it came; nothing is stored.
  const Dictionary refused{{"success", Value(false)},
                           {"errorCode", Value("NO_INTERNET_CONNECTION")}};
  model.handleTokenResponse(refused,
                            [&](const Dictionary& response) { answers.push_back(response); });
  ASSERT_EQ(answers.size(), 2u);
  EXPECT_EQ(answers.back(), refused);
  // The test stores no settings of its own, so the absence of a record shows that neither the
  // refused save nor the refused answer wrote one.
  EXPECT_FALSE(ZLTManager::storedSettings());
}

TEST_F(PartnerLinkTest, EachPilotAgreementAddsOneEntryAndWithoutAProfileThereIsNone) {
  vantaline::PilotStudyViewModel model;
  // Each row gives the policies stored before and those expected after agreeing. A name already
  // present is added again: survey, pilot becomes survey, pilot, pilot, so agreements are counted
  // and not merged.
  for (const auto& [stored, expected] :
       std::vector<std::pair<std::vector<std::string>, std::vector<std::string>>>{
           {{}, {"pilot"}}, {{"survey", "pilot"}, {"survey", "pilot", "pilot"}}}) {
    vantaline::UserProfile profile;
    profile.setEmailAddress(kEmail);
    profile.setStudyPolicies(stored);
    store(profile);
    auto agreed = model.addPilotStudyPolicy();
    ASSERT_TRUE(agreed);
    EXPECT_EQ(agreed->studyPolicyNames(), expected);
    // The agreement is added to the profile that is returned, while the stored one still has its
    // old list. A caller that drops the returned profile loses the agreement.
    EXPECT_EQ(vantaline::UserProfile::fetch(kEmail)->studyPolicyNames(), stored)
        << "stored only after the upload";
  }
  // The profile stored by the loop is still in the database, but the current user is now an
  // address without one. The result follows the current user and is empty instead of a new
  // profile.
  vantaline::UserProfileManager::setCurrentUserEmail("nobody@example.com");
  EXPECT_FALSE(model.addPilotStudyPolicy());
}

}  // namespace
}  // namespace apptest::partnerlink
