// Every request family, case by case, sent through its dispatch operation to the web-service
// stand-in by a signed-in user: the method, the path, whether "Authorization" carries the access
// token, and the exact members (the JSON body of a POST or DELETE, the query of a GET; none at
// all for cases without parameters).
#include <algorithm>
#include <functional>
#include <set>

#include "base/TimeFormat.h"
#include "network/ApplicationRequestTypes.h"
#include "network/AuthenticationRequestType.h"
#include "network/ContentRequestTypes.h"
#include "network/ProfileRequestType.h"
#include "network/UserProfilePayloadFilterer.h"
#include "network/VitalDataRequestType.h"
#include "platform/foundation/Base64.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/TimeZone.h"
#include "platform/keychain/Keychain.h"
#include "tests/FixedTimeZone.h"
#include "tests/WebServiceTestSupport.h"

namespace apptest {
namespace {

using platform::Array;
using platform::Dictionary;
using platform::Value;
using vantaline::CloudDataManager;
using vantaline::HTTPMethod;
using vantaline::ResponseCompletion;
using vantaline::WebService;

// One row of a table. The typed request is erased here: checkTable sees only the protocol pointer
// and a closure, so families of unrelated types can share one vector and one checking loop.
struct FamilyRow {
  std::string name;
  // Points at the same object that the dispatch closure sends, so the parameters compared up front
  // belong to the very request that goes out.
  std::shared_ptr<const vantaline::RequestTypeProtocol> request;
  std::function<void(ResponseCompletion)> dispatch;
  // Method and path are unowned pointers. The rows pass string literals, which outlive any row; a
  // pointer into a temporary string would dangle by the time the table is checked.
  const char* method;
  const char* path;
  bool token;
  // An absent value and an empty dictionary are different expectations: std::nullopt means the
  // request reports no parameters at all and leaves body or query empty, while an empty dictionary
  // would have to equal an empty dictionary.
  std::optional<Dictionary> members;
};

// The shape shared by the dispatch operations of CloudDataManager. A call through a function
// pointer gets no default arguments, so the web service has to be passed explicitly even where a
// direct call may leave it out.
template <class Family>
using Dispatch = void (*)(const Family&, ResponseCompletion, std::shared_ptr<WebService>);

// Builds a row from a concrete request and the operation that sends it. Family is deduced from
// both arguments and the two must agree, so pairing a request with the operation of another family
// does not compile.
template <class Family>
FamilyRow row(std::string name,
              Family request,
              Dispatch<Family> dispatch,
              const char* method,
              const char* path,
              bool token,
              std::optional<Dictionary> members) {
  // Shared ownership keeps the request alive for both the row and its closure. It also keeps the
  // closure copyable, which std::function demands, and rows are copied out of the initializer list
  // when the vector is built; the copies still point at this one object.
  auto shared = std::make_shared<const Family>(std::move(request));
  return FamilyRow{std::move(name),
                   shared,
                   [shared, dispatch](ResponseCompletion completion) {
                     dispatch(*shared, std::move(completion), nullptr);
                   },
                   method,
                   path,
                   token,
                   std::move(members)};
}

const Value kTDM("TDM");

// Fixture for the table tests. Each test gets its own signed-in user, because SetUp runs anew for
// every test; this is what lets the profile test delete its account without spoiling the others.
class RequestFamiliesTest : public WebServiceTest {
 protected:
  void SetUp() override {
    WebServiceTest::SetUp();
    tokens_ = signInWithTokens();
  }
  void TearDown() override {
    // The default time zone is shared by the whole process. Clearing it here, and not at the end
    // of a test body, also covers a test that left early through a failed ASSERT.
    platform::TimeZone::setDefault(std::nullopt);
    WebServiceTest::TearDown();
  }

  // Sends each row through its dispatch operation and checks what the stand-in received.
  void checkTable(const std::vector<FamilyRow>& rows) {
    // Rows run in the order written and share one signed-in user, so a request that changes the
    // account affects the rows after it. A failed ASSERT returns from this helper only: the
    // remaining rows are skipped, but the calling test continues.
    for (const auto& r : rows) {
      SCOPED_TRACE(r.name);
      // Checks the request's own members before anything is sent. This is also where numbers and
      // booleans of a GET get their exact comparison, since the query check further down compares
      // only strings by value.
      EXPECT_EQ(r.request->parameters(), r.members);
      // Drops what earlier rows recorded. Without it the size check would count their requests
      // too, and entry 0 would belong to the first row instead of this one.
      standIn().clearJournal();
      int calls = 0;
      r.dispatch([&calls](const Dictionary&) { ++calls; });
      // Drives the virtual clock until the completion has run, for at most 60 virtual seconds. The
      // content of the answer is ignored; only what was sent matters here.
      ASSERT_TRUE(vclock().runUntil([&] { return calls > 0; }, 60.0));
      const auto journal = standIn().journal();
      // Must be an ASSERT, because the next line reads entry 0. Exactly one entry also rules out a
      // retry or a side request made before the completion ran.
      ASSERT_EQ(journal.size(), 1u);
      const auto& seen = journal[0];
      EXPECT_EQ(seen.method, r.method);
      EXPECT_EQ(seen.path, r.path);
      // A user is signed in for rows of both kinds, so a missing header shows that the request
      // itself goes without the token, not that there was no token to send.
      if (r.token)
        EXPECT_EQ(seen.header("Authorization"), tokens_.accessToken);
      else
        EXPECT_FALSE(seen.header("Authorization"));
      if (seen.method == "GET") {
        EXPECT_TRUE(seen.body.empty());
        // Collecting the names in sets makes the comparison independent of order and lets one
        // assertion catch both a missing member and a surplus one. For a row without members the
        // expected set stays empty, so any query item fails it.
        std::set<std::string> expectedKeys, seenKeys;
        if (r.members)
          for (const auto& [key, value] : *r.members) {
            expectedKeys.insert(key);
            // Only strings are compared by value, since a query carries text and the text form of
            // a number is not fixed by the table. For getBloodPressure, "app" must equal "TDM",
            // whereas "lastSyncedTime" only has to be present here.
            if (value.isString()) {
              EXPECT_EQ(seen.queryItems[key], value) << key;
            }
          }
        for (const auto& [key, value] : seen.queryItems)
          seenKeys.insert(key);
        EXPECT_EQ(seenKeys, expectedKeys);
      } else if (!r.members) {
        // A POST or DELETE without members must send no body at all; even an empty JSON object
        // would fail. The linkZLT and tokenZLT rows take this branch.
        EXPECT_TRUE(seen.body.empty());
      } else {
        // Members of a POST or DELETE belong in the body alone, so none may show up in the URL as
        // well.
        EXPECT_TRUE(seen.query.empty());
        // The expected members make the same trip through JSON text as the request did, so both
        // sides carry the number types the parser produces. Serialization is dereferenced
        // unchecked: a row may hold only members that can be written as JSON.
        auto expected = platform::Json::parse(*platform::Json::serialize(Value(*r.members)));
        // The two fallbacks differ on purpose: if neither side parsed, a null value would meet the
        // number 1 and the comparison would still fail instead of passing on two failures.
        EXPECT_EQ(platform::Json::parse(seen.body).value_or(Value()), expected.value_or(Value(1)));
      }
    }
  }

  // Taken once at sign-in and never refreshed here. The login and refreshAuthentication rows run
  // before others that still expect this access token, so dispatching those two directly must not
  // replace the token of the signed-in user.
  sim::WebServiceStandIn::Tokens tokens_;
};

// Payload with nothing but a record list. An empty array counts as a list and is sent as such, as
// the "postBloodPressure empty list" row expects; an absent list is covered by the rows that pass
// no payload and expect the list member to be missing.
vantaline::VitalDataRequestType::Payload withRecords(std::optional<Array> records) {
  vantaline::VitalDataRequestType::Payload payload;
  payload.measurements = std::move(records);
  return payload;
}

// Payload for a paged download. The three parts are independent, and zero is a case of its own:
// cursor(0.0, 0.0, std::nullopt) must produce just "app" for getBloodPressure, so zero cursors are
// left out exactly like absent ones.
vantaline::VitalDataRequestType::Payload cursor(std::optional<double> lastSyncTime,
                                                std::optional<double> nextPage,
                                                std::optional<std::string> phone) {
  vantaline::VitalDataRequestType::Payload payload;
  payload.lastSyncTime = lastSyncTime;
  payload.nextPage = nextPage;
  payload.phoneIdentifier = std::move(phone);
  return payload;
}

TEST_F(RequestFamiliesTest, VitalData) {
  using V = vantaline::VitalDataRequestType;
  using C = V::Case;
  auto d = &CloudDataManager::performVitalDataRequest;
  // One small list serves as the data of many rows, so a row shows under which member name it
  // travels: "measurements", "data", "reminders", "symptoms", "medicationTrackList" or
  // "medicationDetailsList", with the content unchanged.
  const Array records{Value(Dictionary{{"uuid", "r-1"}, {"systolic", 120}})};
  // The foreign "app" value is deliberate. It shows which cases pass caller-supplied details
  // through and which set their own: saveRecords and encryptReport must still send "OTHER", while
  // shareReport must send "TDM".
  const Dictionary details{{"fromDate", 1}, {"app", "OTHER"}, {"x", "y"}};
  // What the full cursor below turns into. The names change on the way: lastSyncTime becomes
  // "lastSyncedTime" and nextPage becomes "nextpaginationKey".
  const Dictionary getAll{{"app", "TDM"},
                          {"lastSyncedTime", 1700000000000.0},
                          {"nextpaginationKey", 2.0},
                          {"phoneIdentifier", "phone-1"}};
  const auto getCursor = cursor(1700000000000.0, 2.0, "phone-1");
  const Dictionary postAll{{"app", "TDM"}, {"measurements", records}};

  V::Payload medication;
  // Zero counts as a real value for this case: it is expected as "lastSyncedTime" 0.0. The empty
  // nextPageKey, in contrast, must not appear among the members.
  medication.lastSyncTime = 0;
  medication.nextPageKey = "";
  medication.onlineFeature = true;
  medication.measurements = records;
  // First page of the medication readings. The row expects the zero sync time to be sent and the
  // empty page key to be dropped, unlike the numeric cursors of getBloodPressure, where zero drops
  // the time as well.
  V::Payload medicationReadings;
  medicationReadings.lastSyncTime = 0;
  medicationReadings.nextPageKey = "";
  medicationReadings.timeZone = "3600";
  // Copies the first-page payload and fills in the next page, so "k-2" and "phone-1" are the only
  // differences between the two getMedicationReading rows. Here the page key is text, not a
  // number.
  V::Payload medicationPage = medicationReadings;
  medicationPage.nextPageKey = "k-2";
  medicationPage.phoneIdentifier = "phone-1";
  // The files are already text and must arrive unchanged; only their names differ, originalFile
  // becoming "jkwFile" and enhancedFile "enhancedJkwFile". Without an image the "ekgImage" member
  // has to be missing, not empty.
  V::Payload ekg;
  ekg.measurementDate = 1700000000000.0;
  ekg.originalFile = "b3JpZw==";
  ekg.enhancedFile = "ZW5o";
  // Used by two cases to tell them apart: uploadEKGRecords sends the date, both files and the
  // image, whereas uploadEKGImage must pick out the date and the image and leave the files behind,
  // although the payload holds them.
  V::Payload ekgImage = ekg;
  ekgImage.imageFile = "aW1n";
  V::Payload allReadings = withRecords(records);
  allReadings.readingType = "bp";
  V::Payload sivaro;
  sivaro.locale = "de-DE";
  sivaro.timeZone = "-18000";
  Dictionary sivaroMembers{
      {"app", "TDM"}, {"platform", "ios"}, {"timeZone", "-18000"}, {"locale", "de-DE"}};
  // The version depends on the bundle the tests run in, so it is read at run time. If the bundle
  // holds no string for it, the expected members go without "appVersion", and a request that sent
  // one anyway would fail the row.
  Value version = platform::Bundle::main().objectForInfoDictionaryKey("CFBundleShortVersionString");
  if (version.isString())
    sivaroMembers.set("appVersion", version);
  V::Payload shared;
  shared.details = details;
  Dictionary sharedMembers = details;
  // Replaces the "OTHER" copied from the details, so the expected dictionary holds "TDM" once
  // along with the untouched "fromDate" and "x".
  sharedMembers.set("app", "TDM");

  // Uploads and downloads of one kind mostly share a path and differ by method: postBloodPressure
  // and getBloodPressure both use "/v2/sync/bp". Small differences in the members are intended:
  // weight adds "type" on upload only, records add it in both directions, and postPPWData carries
  // "type" but no "app". A new case should get its own row rather than be assumed to follow its
  // neighbours.
  std::vector<FamilyRow> rows{
      row("saveRecords", V(C::saveRecords, shared), d, "POST", "/settings", true, details),
      row("shareReport", V(C::shareReport, shared), d, "POST", "/generate-mobile-report", true,
          sharedMembers),
      row("encryptReport", V(C::encryptReport, shared), d, "POST", "/encrypt-pdf", true, details),
      row("syncUserMedication", V(C::syncUserMedication, medication), d, "POST",
          "/sync/usermedication", true,
          Dictionary{{"app", "TDM"},
                     {"lastSyncedTime", 0.0},
                     {"medicationDetailsList", records},
                     {"onlineFeature", true}}),
      row("uploadEKGRecords without image", V(C::uploadEKGRecords, ekg), d, "POST", "/ekg-doc",
          true,
          Dictionary{{"app", "TDM"},
                     {"measurementDate", 1700000000000.0},
                     {"jkwFile", "b3JpZw=="},
                     {"enhancedJkwFile", "ZW5o"}}),
      row("uploadEKGRecords", V(C::uploadEKGRecords, ekgImage), d, "POST", "/ekg-doc", true,
          Dictionary{{"app", "TDM"},
                     {"measurementDate", 1700000000000.0},
                     {"jkwFile", "b3JpZw=="},
                     {"enhancedJkwFile", "ZW5o"},
                     {"ekgImage", "aW1n"}}),
      row("uploadEKGImage", V(C::uploadEKGImage, ekgImage), d, "POST", "/ekg-doc", true,
          Dictionary{{"app", "TDM"}, {"measurementDate", 1700000000000.0}, {"ekgImage", "aW1n"}}),
      row("syncAllReadings", V(C::syncAllReadings, allReadings), d, "POST", "/sync-all-readings",
          true, Dictionary{{"app", "TDM"}, {"readingType", "bp"}, {"measurements", records}}),
      row("postBloodPressure", V(C::postBloodPressure, withRecords(records)), d, "POST",
          "/v2/sync/bp", true, postAll),
      row("postBloodPressure empty list", V(C::postBloodPressure, withRecords(Array{})), d, "POST",
          "/v2/sync/bp", true, Dictionary{{"app", "TDM"}, {"measurements", Array{}}}),
      row("postPPWData", V(C::postPPWData, withRecords(records)), d, "POST", "/data-share-services",
          true, Dictionary{{"type", "ppw"}, {"data", records}}),
      row("postPPWData without list", V(C::postPPWData), d, "POST", "/data-share-services", true,
          Dictionary{{"type", "ppw"}}),
      row("getBloodPressure first", V(C::getBloodPressure, cursor(0.0, 0.0, std::nullopt)), d,
          "GET", "/v2/sync/bp", true, Dictionary{{"app", "TDM"}}),
      row("getBloodPressure", V(C::getBloodPressure, getCursor), d, "GET", "/v2/sync/bp", true,
          getAll),
      row("postWeight", V(C::postWeight, withRecords(records)), d, "POST", "/v2/sync/weight", true,
          Dictionary{{"app", "TDM"}, {"type", "weight"}, {"measurements", records}}),
      row("getWeight", V(C::getWeight, getCursor), d, "GET", "/v2/sync/weight", true, getAll),
      row("postTemperature", V(C::postTemperature, withRecords(records)), d, "POST",
          "/v2/sync/temp", true, postAll),
      row("getTemperature", V(C::getTemperature, getCursor), d, "GET", "/v2/sync/temp", true,
          getAll),
      row("postSleep", V(C::postSleep, withRecords(records)), d, "POST", "/v2/sync/sleep", true,
          postAll),
      row("getSleep", V(C::getSleep, getCursor), d, "GET", "/v2/sync/sleep", true, getAll),
      row("postActivity", V(C::postActivity, withRecords(records)), d, "POST", "/v2/sync/activity",
          true, postAll),
      row("getActivity", V(C::getActivity, getCursor), d, "GET", "/v2/sync/activity", true, getAll),
      row("postOxygen", V(C::postOxygen, withRecords(records)), d, "POST", "/v2/sync/oximeter",
          true, postAll),
      row("getOxygen", V(C::getOxygen, getCursor), d, "GET", "/v2/sync/oximeter", true, getAll),
      row("postReminder", V(C::postReminder, withRecords(records)), d, "POST", "/v2/sync/reminder",
          true, Dictionary{{"app", "TDM"}, {"reminders", records}}),
      row("postReminder without list", V(C::postReminder), d, "POST", "/v2/sync/reminder", true,
          Dictionary{{"app", "TDM"}}),
      row("getReminder", V(C::getReminder, getCursor), d, "GET", "/v2/sync/reminder", true, getAll),
      row("postActivityFromAppleHealth", V(C::postActivityFromAppleHealth, withRecords(records)), d,
          "POST", "/v2/sync/activity-ext", true, postAll),
      row("getActivityFromAppleHealth", V(C::getActivityFromAppleHealth, getCursor), d, "GET",
          "/v2/sync/activity-ext", true, getAll),
      row("postSymptom", V(C::postSymptom, withRecords(records)), d, "POST", "/v2/symptom-sync",
          true, Dictionary{{"app", "TDM"}, {"symptoms", records}}),
      row("getSymptom", V(C::getSymptom, getCursor), d, "GET", "/v2/symptom-sync", true, getAll),
      row("postEKG", V(C::postEKG, withRecords(records)), d, "POST", "/v2/sync/ekg-readings", true,
          postAll),
      row("getEKG", V(C::getEKG, getCursor), d, "GET", "/v2/sync/ekg-readings", true, getAll),
      row("postRecord", V(C::postRecord, withRecords(records)), d, "POST", "/v2/sync/record", true,
          Dictionary{{"app", "TDM"}, {"type", "record"}, {"measurements", records}}),
      row("getRecord", V(C::getRecord, cursor(0.0, std::nullopt, std::nullopt)), d, "GET",
          "/v2/sync/record", true, Dictionary{{"app", "TDM"}, {"type", "record"}}),
      row("postMedicationReading", V(C::postMedicationReading, withRecords(records)), d, "POST",
          "/v2/sync/new-medication-track", true,
          Dictionary{{"app", "TDM"}, {"medicationTrackList", records}}),
      row("getMedicationReading first", V(C::getMedicationReading, medicationReadings), d, "GET",
          "/v2/sync/new-medication-track", true,
          Dictionary{{"app", "TDM"}, {"lastSyncedTime", 0.0}, {"timeZone", "3600"}}),
      row("getMedicationReading", V(C::getMedicationReading, medicationPage), d, "GET",
          "/v2/sync/new-medication-track", true,
          Dictionary{{"app", "TDM"},
                     {"lastSyncedTime", 0.0},
                     {"nextpaginationKey", "k-2"},
                     {"phoneIdentifier", "phone-1"},
                     {"timeZone", "3600"}}),
      row("getSessionTokenForSivaro", V(C::getSessionTokenForSivaro, sivaro), d, "POST",
          "/new-session/sivaro", true, sivaroMembers),
      row("cardiogramReading", V(C::cardiogramReading, getCursor), d, "GET",
          "/v2/sync/cardiogram-readings", true, getAll),
      row("getRecords", V(C::getRecords), d, "GET", "/settings", true,
          Dictionary{{"type", "record"}}),
  };
  checkTable(rows);

  // The upload case of each kind; none for user medications and partner cardiograms.
  using vantaline::VitalDataCategory;
  // Goes from a kind of data to the request that uploads it. The result is dereferenced directly,
  // which is right only for kinds that have an upload case.
  EXPECT_EQ(V::upload(VitalDataCategory::symptom, records)->requestCase, C::postSymptom);
  // Checks that the list really lands in the request and under the name of its kind; matching the
  // case alone would not notice a lost list.
  EXPECT_EQ(V::upload(VitalDataCategory::symptom, records)->parameters(),
            (Dictionary{{"app", "TDM"}, {"symptoms", records}}));
  EXPECT_EQ(V::upload(VitalDataCategory::ppwData, records)->requestCase, C::postPPWData);
  EXPECT_EQ(V::upload(VitalDataCategory::activityAH, records)->requestCase,
            C::postActivityFromAppleHealth);
  // The result can be empty, so a caller has to test it before use. This holds for user
  // medications even though the table above has a syncUserMedication case: that one is built from
  // a payload of its own.
  EXPECT_FALSE(V::upload(VitalDataCategory::userMedication, records));
  EXPECT_FALSE(V::upload(VitalDataCategory::sivaro, records));
}

TEST_F(RequestFamiliesTest, Profile) {
  using P = vantaline::ProfileRequestType;
  using C = P::Case;
  // One operation serves the whole table; what differs from row to row is the case inside the
  // request.
  auto d = &CloudDataManager::performProfileRequest;
  const Dictionary app{{"app", "TDM"}};
  const Dictionary details{{"date", "1700000000000"}, {"timeZone", "3600"}};
  Dictionary profile{{"name", "Pat"}, {"country", "US"}};
  // The profile plus the consent members added below. With filtering on, saveUser has to give back
  // just "name" and "country"; with filtering off, this full dictionary.
  Dictionary consented = profile;
  // Ten members that filtering has to remove. The value "v" is arbitrary, as removal goes by name.
  // If one of them got through, the "saveUser filtered" row would fail, because it allows no
  // surplus members.
  for (const char* key :
       {"tdPolicy", "optInDate", "cloudOpt", "ccPolicy", "policy", "forceAcceptPolicy",
        "forceAcceptCcPolicy", "forceAcceptTdPolicy", "optInAnalytics", "optIn"})
    consented.set(key, "v");
  // Lets a payload be filled in the middle of a row expression. The filling function must take the
  // payload by reference; with a copy its changes would be lost and the default payload returned.
  auto payload = [](auto fill) {
    P::Payload p;
    fill(p);
    return p;
  };
  auto image = std::make_shared<platform::graphics::Image>(4, 4);
  // The quality has to match the one the request uses when it encodes the picture. Another value
  // would give other JPEG bytes and therefore another Base64 text in the expected "profileImage".
  auto jpeg = image->jpegData(0.5);
  // The table dereferences the JPEG data while it is being built, so the test has to stop here if
  // encoding failed.
  ASSERT_TRUE(jpeg);
  const Array tags{Value(Dictionary{{"tag", "coffee"}})};

  // Some neighbouring rows differ in one detail that is easy to lose: updatePushToken carries
  // "app" and deletePushToken does not, although both post to "/push-token" and are told apart by
  // "action". saveReminder wraps its single dictionary in a one-element "measurements" list, while
  // saveUserDailyTags sends the same dictionary as it is.
  std::vector<FamilyRow> rows{
      row("saveUser filtered", P::saveUser(consented, true), d, "POST", "/user", true, profile),
      row("saveUser unfiltered", P::saveUser(consented, false), d, "POST", "/user", true,
          consented),
      row("saveReminder", P(C::saveReminder, payload([&](P::Payload& p) { p.details = details; })),
          d, "POST", "/settings", true,
          Dictionary{{"type", "reminder"}, {"app", "TDM"}, {"measurements", Array{details}}}),
      row("saveUserDailyTags",
          P(C::saveUserDailyTags, payload([&](P::Payload& p) { p.details = details; })), d, "POST",
          "/user-tag", true, details),
      row("updatePushToken",
          P(C::updatePushToken, payload([](P::Payload& p) { p.token = "push-1"; })), d, "POST",
          "/push-token", true,
          Dictionary{{"pushToken", Dictionary{{"token", "push-1"}, {"device", "iOS"}}},
                     {"action", "update"},
                     {"app", "TDM"}}),
      row("deletePushToken",
          P(C::deletePushToken, payload([](P::Payload& p) { p.token = "push-1"; })), d, "POST",
          "/push-token", true,
          Dictionary{{"pushToken", Dictionary{{"token", "push-1"}, {"device", "iOS"}}},
                     {"action", "delete"}}),
      row("getFAQs", P(C::getFAQs, payload([](P::Payload& p) {
                         // The FAQ request passes locale and region on in the case given: "en-US"
                         // and "us" must arrive exactly like that.
                         p.locale = "en-US";
                         p.region = "us";
                       })),
          d, "GET", "/faq", true,
          Dictionary{{"locale", "en-US"}, {"region", "us"}, {"app", "TDM"}, {"platform", "iOS"}}),
      row("getHeartEducationArticle", P(C::getHeartEducationArticle, payload([](P::Payload& p) {
                                          // Here the case of the letters is changed, in opposite
                                          // directions: the locale "de-DE" becomes "de-de", and
                                          // the region "de" becomes "DE" and travels as "country".
                                          // The app name is expected in lower case too.
                                          p.locale = "de-DE";
                                          p.region = "de";
                                        })),
          d, "GET", "/application-settings", true,
          Dictionary{{"app", "tdm"}, {"appType", "ios"}, {"country", "DE"}, {"locale", "de-de"}}),
      row("getUserTags", P(C::getUserTags, payload([](P::Payload& p) {
                             p.fromDateText = "2023-11-01";
                             p.toDateText = "2023-11-30";
                           })),
          d, "GET", "/user-tag", true,
          Dictionary{{"fromDate", "2023-11-01"}, {"toDate", "2023-11-30"}, {"app", "TDM"}}),
      row("uploadProfileImage",
          P(C::uploadProfileImage, payload([&](P::Payload& p) { p.image = image; })), d, "POST",
          "/user/profile-image", true,
          Dictionary{{"profileImage", "data:image/raw;base64," + platform::Base64::encode(*jpeg)}}),
      row("uploadProfileImage without image", P(C::uploadProfileImage), d, "POST",
          "/user/profile-image", true, std::nullopt),
      row("uploadProfileImage without JPEG data",
          P(C::uploadProfileImage, payload([](P::Payload& p) {
              // The pointer is set, but a default-constructed image yields no JPEG data. The
              // result must match the row without an image: no parameters and an empty body, not a
              // data prefix with nothing behind it.
              p.image = std::make_shared<platform::graphics::Image>();
            })),
          d, "POST", "/user/profile-image", true, std::nullopt),
      row("syncUserTag zero cursors", P(C::syncUserTag, payload([&](P::Payload& p) {
                                          // For tags a zero cursor is still a cursor: both zeros
                                          // are expected as 0.0. Only absent ones are left out, as
                                          // the next row shows, where a bare request sends just
                                          // "app".
                                          p.lastSyncTime = 0;
                                          p.nextPage = 0;
                                          p.tags = tags;
                                        })),
          d, "POST", "/sync/user-tag", true,
          Dictionary{{"app", "TDM"},
                     {"lastSyncedTime", 0.0},
                     {"nextpaginationKey", 0.0},
                     {"measurements", tags}}),
      row("syncUserTag", P(C::syncUserTag), d, "POST", "/sync/user-tag", true, app),
      row("getHistoricalInsights", P(C::getHistoricalInsights, payload([](P::Payload& p) {
                                       // Without a frequency the member is missing altogether; no
                                       // default is filled in. The next row sets weekly and
                                       // expects the text "weekly".
                                       p.fromDate = 1;
                                       p.toDate = 2;
                                     })),
          d, "GET", "/historical-insights", true,
          Dictionary{{"fromDate", 1}, {"toDate", 2}, {"app", "TDM"}}),
      row("getHistoricalInsights weekly", P(C::getHistoricalInsights, payload([](P::Payload& p) {
                                              p.fromDate = 1;
                                              p.toDate = 2;
                                              p.frequency =
                                                  vantaline::HistoricInsightsFrequency::weekly;
                                            })),
          d, "GET", "/historical-insights", true,
          Dictionary{{"fromDate", 1}, {"toDate", 2}, {"app", "TDM"}, {"frequency", "weekly"}}),
      row("validateCode", P(C::validateCode, payload([](P::Payload& p) {
                              p.code = "AB12";
                              p.deviceType = "BPM";
                            })),
          d, "POST", "/validateCode", true, Dictionary{{"code", "AB12"}, {"deviceType", "BPM"}}),
      row("trackAppStatistics",
          P(C::trackAppStatistics, payload([&](P::Payload& p) { p.details = details; })), d, "POST",
          "/app-statistics", true, details),
      row("getUser", P(C::getUser), d, "GET", "/user", true, app),
      row("getReminders", P(C::getReminders), d, "GET", "/settings", true,
          Dictionary{{"type", "reminder"}, {"app", "TDM"}}),
      row("deleteProfileImage", P(C::deleteProfileImage), d, "DELETE", "/user/profile-image", true,
          app),
      row("getUserInitialDetails", P(C::getUserInitialDetails), d, "GET", "/init-user", true, app),
      row("insight", P(C::insight), d, "GET", "/insight", true, app),
      row("deleteCloudUserData", P(C::deleteCloudUserData), d, "DELETE", "/cloud-user-data", true,
          app),
      // Last: the account is gone after it.
      row("deleteAccount", P(C::deleteAccount), d, "DELETE", "/user", true, app),
  };
  // The order matters for this table, as the last row removes the user that the others are sent
  // for.
  checkTable(rows);
}

TEST_F(RequestFamiliesTest, AccountApplicationAndDevices) {
  using A = vantaline::AuthenticationRequestType;
  using Pair = vantaline::DevicePairingInstructionRequestType;
  using vantaline::ApplicationRequestType;
  using vantaline::DeviceRequestType;
  // Device details are passed through for saveDevice, including the zero in "isActive", which must
  // not be dropped as if it were unset.
  const Dictionary device{{"deviceModel", "M-7"}, {"isActive", 0}};
  const std::string locale = "en-US";
  // This request carries the access token twice: in the header, because the row asks for it, and
  // as the query member "accessToken". That is why the end of this test searches logs and reports
  // for the token.
  const Dictionary withCountry{{"appType", "iOS"},
                               {"app", "TDM"},
                               {"locale", locale},
                               {"country", "US"},
                               {"accessToken", tokens_.accessToken}};
  // The first six rows go out without the token although a user is signed in. Two pairs share a
  // path and differ only in members: forgotPassword and changePassword, and login and
  // refreshAuthentication, which sends even an empty refresh token. In the pairing rows an empty
  // device model is sent as "", while an absent one leaves "deviceModel" out.
  std::vector<FamilyRow> rows{
      row("signup", A::signup(Dictionary{{"emailAddress", "x@example.org"}}),
          &CloudDataManager::performAuthenticationRequest, "POST", "/signup", false,
          Dictionary{{"emailAddress", "x@example.org"}}),
      row("login", A::login("x@example.org", "pw-1", "US"),
          &CloudDataManager::performAuthenticationRequest, "POST", "/login", false,
          Dictionary{{"emailAddress", "x@example.org"},
                     {"password", "pw-1"},
                     {"country", "US"},
                     {"app", "TDM"}}),
      row("forgotPassword", A::forgotPassword("x@example.org"),
          &CloudDataManager::performAuthenticationRequest, "POST", "/forgot-password", false,
          Dictionary{{"emailAddress", "x@example.org"}, {"app", "TDM"}}),
      row("changePassword", A::changePassword("pw-2", "123456"),
          &CloudDataManager::performAuthenticationRequest, "POST", "/forgot-password", false,
          Dictionary{{"password", "pw-2"}, {"verificationCode", "123456"}}),
      row("refreshAuthentication", A::refreshAuthentication(""),
          &CloudDataManager::performAuthenticationRequest, "POST", "/login", false,
          Dictionary{{"refreshToken", ""}}),
      row("resendVerificationEmail", A::resendVerificationEmail("x@example.org"),
          &CloudDataManager::performAuthenticationRequest, "POST", "/resend-verification", false,
          Dictionary{{"emailAddress", "x@example.org"}}),
      row("forceUpdate", ApplicationRequestType(), &CloudDataManager::performApplicationRequest,
          "GET", "/force-update", true, withCountry),
      row("saveDevice", DeviceRequestType(DeviceRequestType::Case::saveDevice, device),
          &CloudDataManager::performDeviceRequest, "POST", "/user-device", true, device),
      row("getDevice", DeviceRequestType(DeviceRequestType::Case::getDevice),
          &CloudDataManager::performDeviceRequest, "GET", "/user-device", true,
          Dictionary{{"app", "TDM"}}),
      row("sendEmailPairingInstructions", Pair::sendEmailPairingInstructions("M-7"),
          &CloudDataManager::performDevicePairingInstructionRequest, "POST",
          "/send-device-pair-email", true,
          Dictionary{{"locale", locale},
                     {"platform", "iOS"},
                     {"phoneModel", "iOS"},
                     {"deviceModel", "M-7"}}),
      row("trackDevicePairingInstructions", Pair::trackDevicePairingInstructions(true, ""),
          &CloudDataManager::performDevicePairingInstructionRequest, "POST", "/device-pair-email",
          true,
          Dictionary{{"locale", locale},
                     {"platform", "iOS"},
                     {"sendEmail", true},
                     {"phoneModel", "iOS"},
                     {"deviceModel", ""}}),
      row("trackDevicePairingInstructions without model",
          Pair::trackDevicePairingInstructions(false, std::nullopt),
          &CloudDataManager::performDevicePairingInstructionRequest, "POST", "/device-pair-email",
          true,
          Dictionary{{"locale", locale},
                     {"platform", "iOS"},
                     {"sendEmail", false},
                     {"phoneModel", "iOS"}}),
      row("sharePairingLogs", vantaline::LogRequestType("UEsDBA=="),
          &CloudDataManager::performLogRequest, "POST", "/logs", true,
          Dictionary{{"app", "TDM"},
                     {"file", "UEsDBA=="},
                     {"type", "td-pairing-logs"},
                     {"fileType", "zip"}}),
      row("sendUserFeatureIdea", vantaline::FeatureIdeaRequestType("sync", "An idea", "F-1"),
          &CloudDataManager::performFeatureIdeaRequest, "POST", "/feature-idea", true,
          Dictionary{{"functionalArea", "sync"},
                     {"idea", "An idea"},
                     {"featureCode", "F-1"},
                     {"locale", locale}}),
  };
  checkTable(rows);

  // Without a selected country (or an empty one) "country" is left out; the language follows
  // the app's.
  for (std::optional<std::string> country :
       {std::optional<std::string>(), std::optional<std::string>("")}) {
    // Both the missing and the empty country must lead to the same members, without "country". The
    // setting stays in force for the rest of this test.
    vantaline::RegionSettingsManager::shared().setSelectedCountry(country);
    // Changes the app language to something other than the "en-US" of the table above, so a locale
    // fixed in the request could not pass: the row expects "fr-FR".
    platform::UserDefaults::standard()->setObject(Value("fr-FR"), "appLocalizedLanguageKey");
    checkTable({row("forceUpdate without country", ApplicationRequestType(),
                    &CloudDataManager::performApplicationRequest, "GET", "/force-update", true,
                    Dictionary{{"appType", "iOS"},
                               {"app", "TDM"},
                               {"locale", "fr-FR"},
                               {"accessToken", tokens_.accessToken}})});
  }
  // The query that carries the token is never logged nor reported, also when it times out.
  standIn().addFault("/force-update", sim::WebServiceStandIn::Fault::held());
  int calls = 0;
  CloudDataManager::performApplicationRequest(vantaline::ApplicationRequestType(),
                                              [&calls](const Dictionary&) { ++calls; });
  ASSERT_TRUE(vclock().runUntil([&] { return calls > 0; }, 60.0));
  const auto crumbs = vantaline::CrashReporter::shared().breadcrumbs();
  // Makes sure first that the request did leave a breadcrumb. Otherwise the search for the token
  // below could pass simply because nothing had been recorded.
  EXPECT_NE(std::find_if(crumbs.begin(), crumbs.end(),
                         [](const std::string& crumb) {
                           return crumb.find("/force-update") != std::string::npos;
                         }),
            crumbs.end());
  for (const auto& crumb : crumbs)
    EXPECT_EQ(crumb.find(tokens_.accessToken), std::string::npos) << crumb;
  // Error details are turned into text before searching, so the token would be found under
  // whichever key it was stored.
  for (const auto& error : vantaline::CrashReporter::shared().recordedErrors())
    EXPECT_EQ(error.userInfo().description().find(tokens_.accessToken), std::string::npos);
  // Analytics events get the same treatment: the properties are wrapped in a value and searched as
  // one text, not key by key.
  for (const auto& event : events())
    EXPECT_EQ(Value(event.properties).description().find(tokens_.accessToken), std::string::npos);
  EXPECT_FALSE(log_->contains(tokens_.accessToken));
  // The password that the login row sent earlier in this test; like the token, it may travel in a
  // request but must not reach the log.
  EXPECT_FALSE(log_->contains("pw-1"));
  standIn().releaseHeld();
}

TEST_F(RequestFamiliesTest, MedicationReportsContentsPartnerRewardsAndShop) {
  using M = vantaline::MedicationRequestType;
  using R = vantaline::ReportRequestType;
  using T = vantaline::CareTeamRequestType;
  using Z = vantaline::ZLTRequestType;
  using vantaline::RewardHistoryRequestType;
  using vantaline::RewardsRequestType;
  using vantaline::ShopProductsRequestType;
  const Array list{Value(Dictionary{{"medicineId", "m-1"}})};
  // The odd "xx" and "some" reveal what each report case overrides. generateReport and shareReport
  // must replace the locale with "en-US", add "app" and keep "some"; getReport must keep "xx" but
  // force "records" to "all"; viewReport must send the dictionary unchanged.
  const Dictionary given{{"reportId", "r-1"}, {"locale", "xx"}, {"records", "some"}};
  auto payload = [](auto fill) {
    M::Payload p;
    fill(p);
    return p;
  };
  auto image = std::make_shared<platform::graphics::Image>(4, 4);
  // Same quality as the request has to use, for equal bytes. Unlike the profile picture, the
  // medication image is expected as bare Base64, without a "data:" prefix.
  auto jpeg = image->jpegData(0.5);
  ASSERT_TRUE(jpeg);
  // This table mixes families, so each row names its own operation. linkZLT, tokenZLT and
  // getRewardsDetails have no members, which checkTable verifies as an empty body for the first
  // two and an empty query for the third.
  std::vector<FamilyRow> rows{
      row("getMedicineFilePath",
          M(M::Case::getMedicineFilePath, payload([](M::Payload& p) { p.version = "7"; })),
          &CloudDataManager::performMedicationRequest, "GET", "/download-medicine-list", true,
          Dictionary{{"version", "7"}}),
      row("syncUserMedication", M(M::Case::syncUserMedication, payload([&](M::Payload& p) {
                                    // This family names the member "lastSyncTime", whereas the
                                    // vital-data request to the same path expects
                                    // "lastSyncedTime". The two rows pin the names separately, so
                                    // they cannot be swapped for one another.
                                    p.lastSyncTime = 5;
                                    p.userMedications = list;
                                  })),
          &CloudDataManager::performMedicationRequest, "POST", "/sync/usermedication", true,
          Dictionary{{"app", "TDM"}, {"lastSyncTime", 5.0}, {"medicationDetailsList", list}}),
      row("syncUserMedication bare", M(M::Case::syncUserMedication),
          &CloudDataManager::performMedicationRequest, "POST", "/sync/usermedication", true,
          Dictionary{{"app", "TDM"}}),
      row("uploadMedicationImage", M(M::Case::uploadMedicationImage, payload([&](M::Payload& p) {
                                       p.image = image;
                                       p.type = "medicine";
                                       p.medicineId = "m-1";
                                       // Too large for 32 bits, hence the int64_t on the expected
                                       // side: it keeps the number an integer of fixed width
                                       // whatever type the platform gives the bare literal.
                                       p.startDate = 1700000000000;
                                     })),
          &CloudDataManager::performMedicationRequest, "POST", "/uploadimage", true,
          Dictionary{{"app", "TDM"},
                     {"type", "medicine"},
                     {"medicineId", "m-1"},
                     {"startDate", int64_t{1700000000000}},
                     {"image", platform::Base64::encode(*jpeg)}}),
      row("uploadMedicationImage without image",
          M(M::Case::uploadMedicationImage, payload([](M::Payload& p) {
              // With no image and no start date set, the defaults are sent and not left out:
              // "startDate" is 0 and "image" is an empty string. The profile picture behaves
              // differently and sends no members in that case.
              p.type = "medicine";
              p.medicineId = "m-1";
            })),
          &CloudDataManager::performMedicationRequest, "POST", "/uploadimage", true,
          Dictionary{{"app", "TDM"},
                     {"type", "medicine"},
                     {"medicineId", "m-1"},
                     {"startDate", 0},
                     {"image", ""}}),
      row("getMedicationTrackReadings one date",
          M(M::Case::getMedicationTrackReadings, payload([](M::Payload& p) {
              // A range needs both ends. With only fromDate set, neither date may be sent, so just
              // "app" and "timeZone" remain.
              p.fromDate = 1;
              p.timezone = "0";
            })),
          &CloudDataManager::performMedicationRequest, "GET", "/v2/sync/new-medication-track", true,
          Dictionary{{"app", "TDM"}, {"timeZone", "0"}}),
      row("getMedicationTrackReadings",
          M(M::Case::getMedicationTrackReadings, payload([](M::Payload& p) {
              // With both ends present the range goes out, along with the page key, which the
              // payload calls nextPaginationKey and the query "nextpaginationKey".
              p.fromDate = 1;
              p.toDate = 2;
              p.nextPaginationKey = "k";
              p.timezone = "0";
            })),
          &CloudDataManager::performMedicationRequest, "GET", "/v2/sync/new-medication-track", true,
          Dictionary{{"app", "TDM"},
                     {"fromDate", 1},
                     {"toDate", 2},
                     {"nextpaginationKey", "k"},
                     {"timeZone", "0"}}),
      row("generateReport", R(R::Case::generateReport, given),
          &CloudDataManager::performReportRequest, "POST", "/generate-mobile-report", true,
          Dictionary{
              {"reportId", "r-1"}, {"locale", "en-US"}, {"records", "some"}, {"app", "TDM"}}),
      row("getReport", R(R::Case::getReport, given), &CloudDataManager::performReportRequest, "GET",
          "/premium-report", true,
          Dictionary{{"reportId", "r-1"}, {"locale", "xx"}, {"records", "all"}}),
      row("shareReport", R(R::Case::shareReport, given), &CloudDataManager::performReportRequest,
          "POST", "/premium-report/resend", true,
          Dictionary{
              {"reportId", "r-1"}, {"locale", "en-US"}, {"records", "some"}, {"app", "TDM"}}),
      row("viewReport", R(R::Case::viewReport, given), &CloudDataManager::performReportRequest,
          "POST", "/view-report", true, given),
      row("addMember", T(T::Case::addMember, Dictionary{{"careGiverList", Array{}}}),
          &CloudDataManager::performCareTeamRequest, "POST", "/add-caregiver", true,
          Dictionary{{"careGiverList", Array{}}}),
      row("getMember", T::getMember("en-US"), &CloudDataManager::performCareTeamRequest, "GET",
          "/get-caregiver", true, Dictionary{{"locale", "en-US"}}),
      row("updateMember", T(T::Case::updateMember, Dictionary{{"careGiverList", Array{}}}),
          &CloudDataManager::performCareTeamRequest, "POST", "/update-caregiver", true,
          Dictionary{{"careGiverList", Array{}}}),
      row("deleteMember", T(T::Case::deleteMember, Dictionary{{"careGiverId", "c-1"}}),
          &CloudDataManager::performCareTeamRequest, "DELETE", "/delete-caregiver", true,
          Dictionary{{"careGiverId", "c-1"}}),
      row("sendReport", T(T::Case::sendReport, Dictionary{{"careGivers", Array{"c-1"}}}),
          &CloudDataManager::performCareTeamRequest, "POST", "/send-caregiver-report", true,
          Dictionary{{"careGivers", Array{"c-1"}}}),
      row("staticContents", vantaline::ContentsRequestType("premiumReport", "en-US"),
          &CloudDataManager::performContentsRequest, "GET", "/static-contents", true,
          Dictionary{{"type", "premiumReport"}, {"locale", "en-US"}, {"app", "TDM"}}),
      row("getInAppMessage",
          vantaline::InAppMessageRequestType(Dictionary{{"locale", "en-us"}, {"uuid", "u-1"}}),
          &CloudDataManager::performInAppMessageRequest, "GET", "/get-push-notification", true,
          Dictionary{{"locale", "en-us"}, {"uuid", "u-1"}}),
      row("saveZLTLinked", Z(Z::Case::saveZLTLinked, Dictionary{{"partnerSettings", "1"}}),
          &CloudDataManager::performZLTRequest, "POST", "/user", true,
          Dictionary{{"partnerSettings", "1"}}),
      row("saveZLTUnlinked", Z(Z::Case::saveZLTUnlinked, Dictionary{{"partnerSettings", "0"}}),
          &CloudDataManager::performZLTRequest, "POST", "/user", true,
          Dictionary{{"partnerSettings", "0"}}),
      row("linkZLT", Z(Z::Case::linkZLT), &CloudDataManager::performZLTRequest, "POST",
          "/apiAuthorize.action", true, std::nullopt),
      row("tokenZLT", Z(Z::Case::tokenZLT), &CloudDataManager::performZLTRequest, "POST",
          "/apiToken.action", true, std::nullopt),
      row("redeemRewards",
          RewardsRequestType(RewardsRequestType::Case::redeemRewards,
                             Dictionary{{"timeZone", 3600}, {"app", "TDM"}}),
          &CloudDataManager::performRewardsRequest, "POST", "/rewards-gc-generate", true,
          Dictionary{{"timeZone", 3600}, {"app", "TDM"}}),
      row("getRewardsDetails", RewardsRequestType(RewardsRequestType::Case::getRewardsDetails),
          &CloudDataManager::performRewardsRequest, "GET", "/rewards-balance", true, std::nullopt),
      row("rewardsBenefitIntroduction", vantaline::RewardsBenefitsIntroductionType(),
          &CloudDataManager::performRewardsBenefitsIntroductionRequest, "GET",
          "/rewards-onboarding", true, Dictionary{{"app", "TDM"}, {"locale", "en-US"}}),
      row("getRewardRedemptionHistory",
          RewardHistoryRequestType(RewardHistoryRequestType::Case::getRewardRedemptionHistory,
                                   Dictionary{{"dateFrom", "1"}}),
          &CloudDataManager::performRewardHistoryRequest, "GET", "/rewards-redemption-history",
          true, Dictionary{{"dateFrom", "1"}}),
      row("getRewardHistory",
          RewardHistoryRequestType(RewardHistoryRequestType::Case::getRewardHistory,
                                   Dictionary{{"dateFrom", "1"}}),
          &CloudDataManager::performRewardHistoryRequest, "GET", "/rewards-history", true,
          Dictionary{{"dateFrom", "1"}}),
      row("getShopProducts",
          ShopProductsRequestType(ShopProductsRequestType::Case::getShopProducts,
                                  Dictionary{{"country", "us"}}),
          &CloudDataManager::performShopProductsRequest, "GET", "/shop/products", true,
          Dictionary{{"country", "us"}}),
      row("getRecommendedUpsellProducts",
          ShopProductsRequestType(ShopProductsRequestType::Case::getRecommendedUpsellProducts,
                                  Dictionary{{"country", "us"}}),
          &CloudDataManager::performShopProductsRequest, "POST", "/upsell/products", true,
          Dictionary{{"country", "us"}}),
  };
  checkTable(rows);
}

// The operations that build report, rewards-history and shop requests.
TEST_F(RequestFamiliesTest, ReportRewardsAndShopOperationsBuildTheirMembers) {
  // The operations below read the default zone by themselves, so it has to be set before they are
  // called. Berlin is one hour ahead of UTC in winter, which gives 3600 seconds; in summer it
  // would be 7200. TearDown clears the zone again.
  vantaline::testing::useTimeZone("Europe/Berlin");
  const std::string offset = "3600";  // the virtual clock stands in November
  // The phone's clock style decides the report's time format.
  const char* timeFormat = vantaline::is24HourTimeFormat() ? "h:mm a" : "HH:mm";
  struct Op {
    const char* name;
    std::function<void(ResponseCompletion)> call;
    const char* method;
    const char* path;
    Dictionary members;
  };
  const std::vector<Op> ops{
      {"generateReport without mail",
       [](ResponseCompletion c) {
         // With mail off, the notes "n" and the address "s" are passed in but must not be sent;
         // "sendMail" is the number 0, not false. The last flag, true here, selects the "STANDARD"
         // report.
         CloudDataManager::generateReport(1, 2, false, "n", "s", true, c);
       },
       "POST", "/generate-mobile-report",
       Dictionary{{"fromDate", 1},
                  {"toDate", 2},
                  {"timeZone", offset},
                  {"timeZoneName", "Europe/Berlin"},
                  {"report", "STANDARD"},
                  {"timeFormat", timeFormat},
                  {"sendMail", 0},
                  {"app", "TDM"},
                  {"locale", "en-US"}}},
      {"generateReport by mail",
       [](ResponseCompletion c) {
         // With mail on, the notes and the address do appear and "sendMail" becomes 1. The last
         // flag is false this time, which gives "PREMIUM".
         CloudDataManager::generateReport(1, 2, true, "notes", "a@b.c", false, c);
       },
       "POST", "/generate-mobile-report",
       Dictionary{{"fromDate", 1},
                  {"toDate", 2},
                  {"timeZone", offset},
                  {"timeZoneName", "Europe/Berlin"},
                  {"report", "PREMIUM"},
                  {"timeFormat", timeFormat},
                  {"notes", "notes"},
                  {"sendTo", "a@b.c"},
                  {"sendMail", 1},
                  {"app", "TDM"},
                  {"locale", "en-US"}}},
      {"getReports", [](ResponseCompletion c) { CloudDataManager::getReports("p-2", false, c); },
       "GET", "/premium-report",
       Dictionary{{"nextpaginationKey", "p-2"}, {"type", "premium"}, {"records", "all"}}},
      {"resendReport",
       [](ResponseCompletion c) { CloudDataManager::resendReport("r-1", "n", "a@b.c", c); }, "POST",
       "/premium-report/resend",
       Dictionary{{"reportId", "r-1"},
                  {"notes", "n"},
                  {"sendTo", "a@b.c"},
                  {"timeZone", offset},
                  {"app", "TDM"},
                  {"locale", "en-US"}}},
      {"viewReport", [](ResponseCompletion c) { CloudDataManager::viewReport("r-1", c); }, "POST",
       "/view-report", Dictionary{{"reportId", "r-1"}}},
      {"getRewardRedemptionHistory",
       [](ResponseCompletion c) {
         // Fractions of a millisecond are cut off, not rounded, and the times travel as text:
         // 1700000000000.9 must become "1700000000000". getRewardHistory below follows the same
         // rule, where 1.5 gives "1"; rounding would give "2".
         CloudDataManager::getRewardRedemptionHistory(1700000000000.9, 1700000001000.2, c);
       },
       "GET", "/rewards-redemption-history",
       Dictionary{{"dateFrom", "1700000000000"}, {"dateTo", "1700000001000"}}},
      {"getRewardHistory",
       [](ResponseCompletion c) { CloudDataManager::getRewardHistory(true, false, 1.5, 2.5, c); },
       "GET", "/rewards-history",
       Dictionary{{"dateFrom", "1"},
                  {"dateTo", "2"},
                  {"daily", true},
                  {"monthly", false},
                  {"timeZone", offset},
                  {"app", "TDM"},
                  {"locale", "en-US"}}},
      {"getRecommendedUpsellProducts",
       [](ResponseCompletion c) { CloudDataManager::getRecommendedUpsellProducts(c); }, "POST",
       "/upsell/products", Dictionary{{"country", "us"}}},
  };
  for (const auto& op : ops) {
    SCOPED_TRACE(op.name);
    // Needed for the same reason as in checkTable: the entry examined below must come from this
    // operation.
    standIn().clearJournal();
    int calls = 0;
    op.call([&calls](const Dictionary&) { ++calls; });
    ASSERT_TRUE(vclock().runUntil([&] { return calls > 0; }, 60.0));
    // One more virtual second after the first completion gives a second call, or a repeated
    // request, the chance to happen. Without it the exact count below would be taken too early to
    // notice either.
    vclock().runFor(1.0);
    EXPECT_EQ(calls, 1);
    const auto journal = standIn().journal();
    // Stops the test before entry 0 is read from an empty journal, and rejects an operation that
    // sends more than one request.
    ASSERT_EQ(journal.size(), 1u);
    EXPECT_EQ(journal[0].method, op.method);
    EXPECT_EQ(journal[0].path, op.path);
    if (journal[0].method == "GET") {
      std::set<std::string> keys, expected;
      for (const auto& [key, value] : journal[0].queryItems)
        keys.insert(key);
      for (const auto& [key, value] : op.members) {
        expected.insert(key);
        // Strings are compared by value, other types by name. For getRewardHistory this means the
        // two dates and the offset must match exactly, while "daily" and "monthly" must be
        // present.
        if (value.isString()) {
          EXPECT_EQ(journal[0].queryItems[key], value) << key;
        }
      }
      EXPECT_EQ(keys, expected);
    } else {
      // Here the expected members are compared directly, without a trip through JSON, so plain
      // integers such as 1 for "fromDate" must equal what the parser returns. A body that does not
      // parse becomes a null value, which cannot equal a dictionary.
      EXPECT_EQ(platform::Json::parse(journal[0].body).value_or(Value()), Value(op.members));
    }
  }
}

}  // namespace
}  // namespace apptest
