// The consent manager against the consent client's stand-in: the consent data format, the start
// parameters and offline data, the retries and their reports, the cache, updates by feature tag,
// the reset and the policy and pulse-wave features.
#include <thread>

#include "legal/ConsentManager.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"
#include "region/FeatureManager.h"
#include "region/PolicyAccepted.h"
#include "region/RegionSettingsManager.h"
#include "tests/RegionTestSupport.h"

namespace apptest {
namespace {

using vantaline::ConsentClientStandIn;
using vantaline::ConsentErrorCode;
using vantaline::ConsentManager;
using vantaline::OneTrustData;

// Starts must send this address as the profile sync identifier and the log must never show it, so
// both checks share the constant.
constexpr const char* kEmail = "consent@example.com";
constexpr const char* kKey = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFG";

// Consent data with one purpose per (id, tags) pair; the stand-in reads each as given until a
// value is set.
std::string consentData(const std::vector<std::pair<std::string, std::string>>& purposes) {
  // Each purpose becomes one JSON object in this text. Ids and tags go in unescaped, so they must
  // not hold quotes or backslashes.
  std::string list;
  for (const auto& [id, tags] : purposes) {
    // The comma goes before each purpose but the first, so an empty input still gives a valid,
    // empty purposes array.
    if (!list.empty())
      list += ",";
    // The tags land in one JSON text: "general,analytics" gives a tdFeature array of a single
    // element holding both tags, not an array of two.
    list += R"({"id": ")" + id + R"(", "status": "CONSENT_GIVEN", "label": "Label )" + id +
            R"(", "languages": [{"name": "N", "description": "<p>D</p>", "language": "en-US",
            "default": true}], "attributes": {"tdFeature": [")" +
            tags + R"("]}})";
  }
  // The four closing braces end ucPurposesData, MobileData, culture and the root object, so a
  // change in the nesting must change their number too.
  return R"({"culture": {"MobileData": {"ucPurposesData": {"purposes": [)" + list + "]}}}}";
}

// Gives each test a user signed in from Germany, with the consent service switched on for both
// regions and a log sink of its own. Tests reach the manager and the client through their shared
// instances.
class ConsentManagerTest : public RegionTest {
 protected:
  // The resource and settings files are written before the country is selected and the user signs
  // in, so whatever reads them from then on finds them complete.
  void SetUp() override {
    RegionTest::SetUp();
    writeCountries({country("DE", "EU"), country("US", "NA"), country("FR", "EU")});
    // Both regions get the same text, so a test that moves from Germany to the United States sees
    // only the country and its offline purposes change.
    const std::string region = R"({"IS_ONETRUST_ENABLED": true,
        "ONETRUST_CONFIGURATION": {"PROD": {"CDN_LOCATION": "cdn.example",
        "DOMAIN_IDENTIFIER": "domain-1"}}})";
    write("EUDefaultConfiguration.json", region);
    write("NADefaultConfiguration.json", region);
    // The purpose ids differ by country, which lets a test tell from "us-terms" or "de-terms"
    // which file was served.
    write("OneTrust_Offline_US.json", consentData({{"us-terms", "general"}}));
    write("OneTrust_Offline_DE.json", consentData({{"de-terms", "general"}}));
    // A failed write ends SetUp here, and the test body is then not run.
    ASSERT_TRUE(
        platform::files::writeTextAtomically(platform::Sandbox::library() / "vantaline.settings",
                                             std::string("CONSENT_SIGNING_KEY = ") + kKey + "\n"));
    selectCountry("DE");
    signIn(kEmail, std::string("DE"), "de-DE");
    // The sink is added last, so the searches and counts of a test do not see what the setup
    // itself logs.
    log_ = std::make_shared<platform::RecordingLogSink>();
    platform::Log::addSink(log_);
  }
  void TearDown() override {
    // The log's sinks are registered globally, so this one is taken out before the next test
    // brings its own.
    platform::Log::removeSink(log_);
    RegionTest::TearDown();
  }
  // Saves the choice and also makes it the current one. It comes before signIn, both in SetUp and
  // when a test changes user.
  static void selectCountry(const std::string& code) {
    auto& regions = vantaline::RegionSettingsManager::shared();
    regions.saveCountrySelection(code);
    regions.setSelectedCountry(code);
  }
  static ConsentManager& manager() { return ConsentManager::shared(); }
  static std::shared_ptr<ConsentClientStandIn> client() { return ConsentClientStandIn::shared(); }

  // Starts and waits; the completion's code, or "none" when it did not run.
  struct Outcome {
    // Kept apart from the code because a successful start also reports no code; without it,
    // success and a completion that never ran would look the same.
    bool called = false;
    std::optional<ConsentErrorCode> code;
    bool onMain = false;
  };
  // The completion writes into a local variable by reference, so it has to run before this method
  // returns; running the main loop until idle is what waits for it.
  Outcome initialize(const std::optional<std::string>& state = std::nullopt) {
    Outcome outcome;
    // Naming the Completion type picks the form that reports just the code. The other form,
    // AcceptanceCompletion, is also handed whether the policies are accepted.
    manager().initialize(
        state, ConsentManager::Completion([&outcome](std::optional<ConsentErrorCode> code) {
          outcome.called = true;
          outcome.code = code;
          outcome.onMain = platform::DispatchQueue::main()->isCurrent();
        }));
    platform::RunLoop::main().runUntilIdle();
    return outcome;
  }
  // Counts error reports by the first label of their description. A report spans several lines but
  // holds this label once, so it counts once.
  size_t reports() const {
    size_t count = 0;
    for (const auto& line : log_->lines())
      if (line.find("OT Country: ") != std::string::npos)
        ++count;
    return count;
  }

  // Held here as well as by the log, since removing the sink takes the same pointer.
  std::shared_ptr<platform::RecordingLogSink> log_;
};

TEST_F(ConsentManagerTest, TheConsentDataDecodesOnlyTheReadPathStrictly) {
  // One text with two tags is split at the comma, so the purpose answers to both "general" and
  // "analytics".
  auto decoded = OneTrustData::decodeJson(consentData({{"p1", "general,analytics"}}));
  ASSERT_TRUE(decoded);
  const auto& purpose = decoded->culture.MobileData.ucPurposesData.purposes->front();
  EXPECT_TRUE(purpose.isAnalytics());
  EXPECT_TRUE(purpose.hasTag("general"));
  // The JSON key is "default", a reserved word in C++, hence the different member name.
  EXPECT_TRUE(purpose.languages[0].isDefault);

  // A null or missing purposes list is accepted, but the path down to it and the fields of each
  // purpose are required. Key case matters as well: "mobileData" fails where "MobileData" is read.
  const struct {
    const char* name;
    const char* json;
    bool decodes;
  } cases[] = {
      {"null purposes", R"({"culture": {"MobileData": {"ucPurposesData": {"purposes": null}}}})",
       true},
      {"missing purposes", R"({"culture": {"MobileData": {"ucPurposesData": {}}}})", true},
      {"no MobileData", R"({"culture": {"mobileData": {}}})", false},
      {"language without default",
       R"({"culture": {"MobileData": {"ucPurposesData": {"purposes": [{"id": "a",
       "status": "s", "label": "l", "languages": [{"name": "n", "description": "d",
       "language": "en"}], "attributes": {}}]}}}})",
       false},
      {"tdFeature not texts",
       R"({"culture": {"MobileData": {"ucPurposesData": {"purposes": [{"id": "a",
       "status": "s", "label": "l", "languages": [], "attributes": {"tdFeature": [1]}}]}}}})",
       false},
  };
  for (const auto& c : cases) {
    auto result = OneTrustData::decodeJson(c.json);
    EXPECT_EQ(static_cast<bool>(result), c.decodes) << c.name;
    if (result) {
      // Both decoding cases must leave the list unset rather than empty. A new case that decodes
      // with purposes present would need a different check here.
      EXPECT_FALSE(result->culture.MobileData.ucPurposesData.purposes) << c.name;
    }
  }

  // Only the first text counts, parts are not trimmed.
  vantaline::OneTrustPurpose tagged;
  // The split gives "general" and " analytics"; the leading space keeps the second from equalling
  // the tag.
  tagged.attributes.tdFeature = std::vector<std::string>{"general, analytics"};
  EXPECT_FALSE(tagged.isAnalytics());
  EXPECT_EQ(tagged.featureTags(), (std::vector<std::string>{"general", " analytics"}));
  // Here "analytics" is an element of its own, and elements after the first are not read.
  tagged.attributes.tdFeature = std::vector<std::string>{"general", "analytics"};
  EXPECT_FALSE(tagged.isAnalytics());
  // An empty array has no first text to read, and must give no tags.
  tagged.attributes.tdFeature = std::vector<std::string>{};
  EXPECT_TRUE(tagged.featureTags().empty());

  // A report without values still prints each label, begins with a line break and ends without
  // one.
  EXPECT_EQ(vantaline::OneTrustSDKError{}.description(),
            "\nOT Country: \nOT State: \nOT CDN Location: \nOT Domain Identifier: \n"
            "OT Response: \nOT Log File: ");
  // A raw number becomes a code only if one is defined for it: 3 gives policyNotAccepted, 4 gives
  // no value.
  EXPECT_EQ(vantaline::consentErrorCode(3), ConsentErrorCode::policyNotAccepted);
  EXPECT_EQ(vantaline::consentErrorCode(4), std::nullopt);
}

TEST_F(ConsentManagerTest, AStartSendsTheUsersParametersAndTheCountrysOfflineData) {
  // The comparison is exact: "OTHER" is sent as an empty region code, "Other" passes unchanged,
  // and no state leaves the code unset. Empty and unset are different results.
  const struct {
    const char* name;
    std::optional<std::string> state;
    std::optional<std::string> regionCode;
  } states[] = {{"OTHER", std::string("OTHER"), std::string("")},
                {"Other", std::string("Other"), std::string("Other")},
                {"none", std::nullopt, std::nullopt}};
  for (const auto& c : states) {
    SCOPED_TRACE(c.name);
    // Without the reset an initialised manager would answer by itself, and the last recorded call
    // would still be that of the previous case.
    manager().reset(false);
    auto outcome = initialize(c.state);
    EXPECT_TRUE(outcome.called && outcome.onMain);
    EXPECT_EQ(outcome.code, std::nullopt);
    const auto call = client()->startCalls().back();
    EXPECT_EQ(call.parameters.regionCode, c.regionCode);
    // The user signed in with "de-DE"; the client is given the language in lower case.
    EXPECT_EQ(call.languageCode, "de-de");
    EXPECT_EQ(call.cdnLocation, "cdn.example");
    EXPECT_EQ(call.domainIdentifier, "domain-1");
    EXPECT_EQ(call.parameters.countryCode, "DE");
    EXPECT_EQ(call.parameters.profileSync.identifier, kEmail);
    EXPECT_EQ(call.parameters.profileSync.identifierType, "Email");
    // This parameter is a text, not a bool, so it is compared with "true" in quotes.
    EXPECT_EQ(call.parameters.shouldCreateProfile, "true");
    EXPECT_FALSE(call.parameters.profileSync.identifierToken.empty());
    // The next line dereferences the data, so a missing value has to stop the test here.
    ASSERT_TRUE(call.offlineData);
    EXPECT_NE(call.offlineData->toString().find("de-terms"), std::string::npos);
  }
}

TEST_F(ConsentManagerTest, OfflineDataFallsBackToUSAndAMissingFileIsLoggedOnly) {
  std::filesystem::remove(resources_ / "OneTrust_Offline_DE.json");  // the US file serves
  initialize();
  auto call = client()->startCalls().back();
  ASSERT_TRUE(call.offlineData);
  EXPECT_NE(call.offlineData->toString().find("us-terms"), std::string::npos);

  // Neither file: the error names the US file and the start goes on (with no profile: en-us).
  manager().reset(false);
  // The German file went in the first half of the test, so removing this one leaves no offline
  // file at all.
  std::filesystem::remove(resources_ / "OneTrust_Offline_US.json");
  vantaline::UserProfileManager::setCurrentUserEmail("nobody@example.com");
  // With both files gone, the queued online answer is what lets the start end without a code.
  client()->queueAnswer({true, consentData({{"us-terms", "general"}}), std::nullopt});
  auto outcome = initialize();
  // The text must match the logged message letter for letter, and it names the US file because
  // that is the last one looked for.
  EXPECT_TRUE(log_->contains("Faied to load OneTrust offline data file OneTrust_Offline_US"));
  EXPECT_EQ(outcome.code, std::nullopt);
  EXPECT_EQ(client()->startCalls().back().languageCode, "en-us");
}

TEST_F(ConsentManagerTest, ADecodedAnswerIsCachedAndHandedToLaterStartsOnlineAndOffline) {
  const std::string answer = consentData({{"cached-terms", "general"}});
  client()->queueAnswer({true, answer, std::nullopt});
  EXPECT_EQ(initialize().code, std::nullopt);
  auto cached = platform::UserDefaults::standard()->objectForKey("onlineConsentCachingKey");
  ASSERT_TRUE(cached.asData());
  // The cache holds the answer's text exactly as received, not a re-encoded form of the decoded
  // data.
  EXPECT_EQ(cached.asData()->toString(), answer);

  // isInitialized is cleared by hand so the cache stays; undecodable answers force the offline
  // attempt.
  manager().isInitialized = false;
  // The two bad answers use up the second and third calls, so the fourth is the offline attempt.
  for (int i = 0; i < 2; ++i)
    client()->queueAnswer({true, std::string("{}"), std::nullopt});
  initialize();
  const auto calls = client()->startCalls();
  // One call came from the good first start and three from the second start: two online, one
  // offline.
  ASSERT_EQ(calls.size(), 4u);
  EXPECT_FALSE(calls[1].loadOffline);
  EXPECT_TRUE(calls[3].loadOffline);
  // Counting begins at 1 because the first start had no cache yet. The later calls must carry the
  // cached answer in place of the German file's data.
  for (size_t i = 1; i < calls.size(); ++i)
    EXPECT_EQ(calls[i].offlineData->toString(), answer) << i;
}

TEST_F(ConsentManagerTest, AnUndecodableAnswerIsTriedThriceAndReportedTwiceWithoutSecrets) {
  // One bad answer for each of the three attempts, each holding the user's address and a
  // token-shaped text that a report would otherwise repeat.
  for (int i = 0; i < 3; ++i)
    client()->queueAnswer({true,
                           std::string("bad answer for ") + kEmail +
                               " token eyJhbGciOiJIUzI1.eyJzdWIiOiJj.c2lnbmF0dXJl",
                           std::nullopt});
  auto outcome = initialize();
  EXPECT_TRUE(outcome.called && outcome.onMain);
  EXPECT_EQ(outcome.code, ConsentErrorCode::unknownError);
  const auto calls = client()->startCalls();
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_FALSE(calls[0].loadOffline);
  EXPECT_FALSE(calls[1].loadOffline);
  EXPECT_TRUE(calls[2].loadOffline);
  // Three attempts give only two reports, so the number of reports must not be taken for the
  // number of attempts.
  EXPECT_EQ(reports(), 2u);
  // Only the address and the token are replaced; the words around them stay, which keeps the
  // report useful.
  EXPECT_TRUE(log_->contains("OT Response: bad answer for <redacted> token <redacted>"));
  EXPECT_FALSE(log_->contains(kEmail));
  // The token sent with the start is looked for too, not just the one inside the answer.
  EXPECT_FALSE(log_->contains(calls[0].parameters.profileSync.identifierToken));
  EXPECT_FALSE(manager().isInitialized);
  EXPECT_EQ(client()->logLevel(), 1);
}

TEST_F(ConsentManagerTest, DeclinedPoliciesAreRetriedOnceQuietlyAndStillGiveTheConsents) {
  client()->setConsentValue("de-terms", 0);
  auto outcome = initialize();
  EXPECT_EQ(outcome.code, ConsentErrorCode::policyNotAccepted);
  // The first attempt and one retry, against three attempts for an answer that cannot be decoded.
  EXPECT_EQ(client()->startCalls().size(), 2u);
  EXPECT_EQ(reports(), 0u);
  // Unlike an undecodable answer, a declined policy still leaves the manager initialised and its
  // consents filled, with the declined one marked by a false status.
  EXPECT_TRUE(manager().isInitialized);
  ASSERT_EQ(manager().consents.size(), 1u);
  EXPECT_FALSE(manager().consents[0].status);

  // Initialised: the features answer, the client is not asked.
  bool accepted = true;
  // The flag begins as true and the run loop is not run in between, so a false afterwards proves
  // that the completion was called at once.
  manager().initialize(std::nullopt,
                       ConsentManager::AcceptanceCompletion(
                           [&](bool given, std::optional<ConsentErrorCode>) { accepted = given; }));
  EXPECT_FALSE(accepted);
  EXPECT_EQ(client()->startCalls().size(), 2u);
}

TEST_F(ConsentManagerTest, ASecondStartAfterAcceptedPoliciesAnswersAtOnce) {
  EXPECT_EQ(initialize().code, std::nullopt);
  // The outer optional tells whether the completion ran, the inner one holds its code. Assigning
  // an empty code still fills the outer one.
  std::optional<std::optional<ConsentErrorCode>> second;
  manager().initialize(
      std::nullopt,
      ConsentManager::Completion([&](std::optional<ConsentErrorCode> code) { second = code; }));
  ASSERT_TRUE(second);  // at once, on the caller's thread
  EXPECT_EQ(*second, std::nullopt);
  EXPECT_EQ(client()->startCalls().size(), 1u);
}

TEST_F(ConsentManagerTest, UpdatesByTagSaveAndReachTheFeaturesOnlyWhenEnabled) {
  // The "cloud" purpose has two tags in one text, so an update for cloudOptOut also changes a
  // policy.
  client()->queueAnswer(
      {true,
       consentData(
           {{"terms", "general"}, {"analytics", "analytics"}, {"cloud", "general,cloudOptOut"}}),
       std::nullopt});
  initialize();
  std::vector<bool> analytics;
  // Each call is recorded, so the later checks prove both that other tags do not reach this
  // handler and how often "analytics" does.
  manager().analyticsConsentHandler = [&](bool optOut) { analytics.push_back(optOut); };

  int completions = 0;
  manager().updateConsents("cloudOptOut", false, false, [&] { ++completions; });
  platform::RunLoop::main().runUntilIdle();
  EXPECT_EQ(client()->saveCount(), 0);  // disabled: nothing

  // A tag that no purpose has still saves and completes, so a caller waiting for the completion is
  // not left hanging. The count of 1 also shows that the disabled call before it never completed.
  manager().updateConsents("unknownTag", true, true, [&] { ++completions; });
  platform::RunLoop::main().runUntilIdle();
  EXPECT_EQ(client()->saveCount(), 1);
  EXPECT_EQ(completions, 1);

  manager().updateConsents("cloudOptOut", false, true, [&] { ++completions; });
  platform::RunLoop::main().runUntilIdle();
  EXPECT_EQ(client()->savedValues().at("cloud"), 0);
  auto policy = vantaline::FeatureManager::shared().feature<vantaline::PolicyAccepted>();
  EXPECT_FALSE(policy->isEnabled());  // the cloud purpose is also a policy, now declined
  EXPECT_TRUE(analytics.empty());

  manager().updateConsents("analytics", true, true, [&] { ++completions; });
  platform::RunLoop::main().runUntilIdle();
  EXPECT_EQ(analytics, std::vector<bool>{true});
  // The three enabled updates completed once each: unknownTag, cloudOptOut and analytics.
  EXPECT_EQ(completions, 3);

  // An unknown purpose id tells the client but changes no entry.
  manager().updateConsent("nobody", true);
  EXPECT_EQ(client()->consentValue("nobody"), 1);

  // A reset keeps the data, forgets the consents, the cache and the client's data.
  manager().reset(false);
  EXPECT_TRUE(manager().data);
  EXPECT_TRUE(manager().consents.empty());
  EXPECT_FALSE(manager().isInitialized);
  EXPECT_FALSE(
      platform::UserDefaults::standard()->objectForKey("onlineConsentCachingKey").isPresent());
  EXPECT_EQ(client()->clearCount(), 1);
  manager().updateConsents("analytics", false, true, [&] { ++completions; });
  platform::RunLoop::main().runUntilIdle();
  EXPECT_EQ(completions, 3);  // not initialised: nothing
}

// Consents belong to the user and the country they were given for. After a reset (a sign-out, a
// change of country) the next user on the phone starts from their own: a policy the first user
// left declined in Germany keeps no one else from the home, and a pulse-wave consent the first
// user gave counts for no one else.
TEST_F(ConsentManagerTest, AResetLeavesTheFeaturesNoneOfTheFormerUsersConsents) {
  // Replaces the file from SetUp with two policies and a pulse-wave purpose, so one start fills
  // both features.
  write("OneTrust_Offline_DE.json",
        consentData({{"de-terms", "general"}, {"de-new-terms", "general"}, {"de-ppw", "ppw"}}));
  // One declined policy is enough for policyNotAccepted, while the pulse-wave consent from the
  // same answer still counts.
  client()->setConsentValue("de-new-terms", 0);
  EXPECT_EQ(initialize().code, ConsentErrorCode::policyNotAccepted);
  // The feature objects are fetched once and kept across the reset, so the checks below show that
  // these same objects drop their consents.
  auto ppw = vantaline::FeatureManager::shared().acceptanceFeature<vantaline::PPWConsentAccepted>();
  ASSERT_TRUE(ppw);
  EXPECT_TRUE(ppw->isAccepted()) << "the pulse-wave consent given in Germany";
  auto policy = vantaline::FeatureManager::shared().feature<vantaline::PolicyAccepted>();
  ASSERT_TRUE(policy);

  // The first user signs out; a second one signs in from the United States.
  manager().reset(false);
  // Checked before the next start, so it is the reset that clears the features, not the new user's
  // consents overwriting them.
  EXPECT_FALSE(ppw->isAccepted()) << "no consent given on this phone since";
  EXPECT_FALSE(policy->isEnabled()) << "no policy accepted on this phone since";
  // Country and user are both changed before the start, since its parameters and offline data come
  // from them.
  selectCountry("US");
  signIn("second.user@example.com", std::string("US"), "en-US");
  EXPECT_EQ(initialize().code, std::nullopt) << "the second user accepted the US policies";
  EXPECT_TRUE(policy->isEnabled());
  EXPECT_FALSE(ppw->isAccepted());
  auto stored = std::dynamic_pointer_cast<vantaline::PolicyAccepted>(policy)->policyConsents();
  // A single entry proves that the German policies were removed; had the new ones merely been
  // added, there would be three.
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored.begin()->first, "us-terms");
  EXPECT_TRUE(stored.begin()->second.status);
}

// Entries as the client writes them, each ending its line, and entries of several lines.
TEST_F(ConsentManagerTest, TheLogReaderTakesEachEntryUpToTheNextOne) {
  const auto path = platform::Sandbox::documents() / client()->logFileName();
  const std::string a = "2026-01-02 03:04:05 ConsentClient: first";
  const std::string b = "2026-01-02 03:04:06 ConsentClient: second";
  // Line ends between entries become a single line feed and the last is dropped. A new timestamp
  // begins an entry even without a line break before it, indented lines stay with their entry, and
  // text ahead of the first entry is left out.
  const struct {
    std::string text;
    std::string read;
  } cases[] = {
      {a + "\n" + b + "\n", a + "\n" + b},
      {a + "\r\n" + b + "\r\n", a + "\n" + b},
      {a + "\n" + b, a + "\n" + b},
      {a + b, a + "\n" + b},
      {a + "\n  details\n" + b + "\n", a + "\n  details\n" + b},
      {"header line\n" + a + "\n", a},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(platform::files::writeTextAtomically(path, c.text));
    EXPECT_EQ(manager().readConsentLog(30), c.read) << c.text;
  }
  std::string many;
  // The entries follow one another without line breaks, so the reader has to split them at their
  // timestamps.
  for (int i = 0; i < 35; ++i)
    many += "2026-01-02 03:04:05 ConsentClient: " + std::to_string(i);
  ASSERT_TRUE(platform::files::writeTextAtomically(path, many));
  auto last = manager().readConsentLog(30);
  ASSERT_TRUE(last);
  // Of the entries 0 to 34 the last 30 remain, so the first is number 5. The prefix is 35
  // characters, then the digit and the line break, 37 in all.
  EXPECT_EQ(last->substr(0, 37), "2026-01-02 03:04:05 ConsentClient: 5\n");
  std::filesystem::remove(path);
  // A missing file gives no value, which differs from an empty text.
  EXPECT_EQ(manager().readConsentLog(30), std::nullopt);
}

// The client answers on its own queue while the main queue reads the manager's state.
TEST_F(ConsentManagerTest, TheStateChangesOnlyOnTheMainQueue) {
  std::atomic<bool> done{false};
  manager().initialize(std::nullopt, ConsentManager::Completion(
                                         [&](std::optional<ConsentErrorCode>) { done = true; }));
  size_t reads = 0;
  // The condition is evaluated on the main queue while the client works on its own, so a state
  // change made elsewhere could overlap these reads.
  platform::RunLoop::main().runUntil(
      [&] {
        // The sum just forces the reads; its value depends on how often the loop checks the
        // condition, so none is expected.
        reads += manager().consents.size() + (manager().isInitialized ? 1 : 0) +
                 (manager().data ? 1 : 0);
        return done.load();
      },
      platform::secondsToDuration(10));
  // The loop also ends at the time limit, so the flag has to be checked after it.
  EXPECT_TRUE(done);
  EXPECT_TRUE(manager().isInitialized);
}

TEST_F(ConsentManagerTest, ThePolicyAndPulseWaveFeaturesFollowTheirConsents) {
  auto consent = [](const std::string& id, bool status, const std::string& tags) {
    vantaline::UserConsent made;
    made.purpose.id = id;
    made.purpose.attributes.tdFeature = std::vector<std::string>{tags};
    made.status = status;
    return made;
  };
  // Built locally instead of taken from the feature manager, so it begins without consents, and
  // without any policy it is not enabled.
  vantaline::PolicyAccepted policy;
  EXPECT_FALSE(policy.isEnabled());
  policy.updateUserConsent(consent("g", true, "general"));
  EXPECT_TRUE(policy.isEnabled());
  // The same id replaces the earlier entry, so one purpose can go from accepted to declined and
  // back.
  policy.updateUserConsent(consent("g", false, "general"));
  EXPECT_FALSE(policy.isEnabled());
  // The "general" tag counts at any place in the comma-separated text, not only at its start.
  policy.updateUserConsent(consent("g", true, "analytics,general"));
  EXPECT_TRUE(policy.isEnabled());

  vantaline::PPWConsentAccepted ppw;
  ppw.forceUpdate(true);
  ppw.ppwConsentRequired = true;
  ppw.isOneTrustRegionEnabled = true;
  ppw.updateUserConsent(consent("p", false, "ppw"));
  // Being enabled follows the settings above and being accepted follows the consent, so a declined
  // consent leaves the feature enabled.
  EXPECT_TRUE(ppw.isEnabled());
  EXPECT_FALSE(ppw.isAccepted());
  // The consent is given, but " ppw" with its leading space is not the tag "ppw", so it does not
  // count.
  ppw.updateUserConsent(consent("p", true, " ppw"));
  EXPECT_FALSE(ppw.isAccepted());
  // Null region settings are valid input and switch the feature off.
  ppw.updateRegionSettings(nullptr);
  EXPECT_FALSE(ppw.isEnabled());
}

}  // namespace
}  // namespace apptest
