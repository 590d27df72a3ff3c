/*
 * Drives the telemetry upload against a loopback server on virtual time. insertRecord puts a
 * record into a fresh store on disk and a worker posts it; success removes it, while three
 * failures move it to the main store, from which a later worker sends it after its own record. The
 * tests judge this by the server's requests, the callback counts and the sizes of both stores, and
 * must call settle() before they look. URL, limits and log sinks are process-wide, so the fixture
 * resets the platform around each test and works in its own sandbox folder.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Base64.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/UUID.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/URLError.h"
#include "platform/testing/Reset.h"
#include "platform/testing/VirtualClockScope.h"
#include "sim/http/LoopbackHttpServer.h"
#include "tracking/BLEErrorInfo.h"
#include "tracking/BLETrackingData.h"
#include "tracking/BQFileManager.h"
#include "tracking/BQRequestFormatter.h"
#include "tracking/BQTankingManager.h"
#include "tracking/BigQueryREST.h"
#include "tracking/MBRTTrackingData.h"
#include "tracking/ZKMTrackingData.h"
#include "util/DebugLog.h"

namespace velmo {
namespace {

using platform::Data;
using platform::Value;
using sim::ScriptedResponse;

const std::string kProject = "demo-project";
const std::string kDataSet = "ds_TANDRY_BLE";
const std::string kTable = "tbl_TANDRY_BLE";
const std::string kUser = "abcdefghij";
const std::string kPass = "0123456789";

// Falls back to an empty dictionary, so lookups can be chained without a null check.
platform::Dictionary dict(const Value& value) {
  const platform::Dictionary* d = value.asDictionary();
  return d ? *d : platform::Dictionary();
}

// Counts outcomes and keeps the errors for later inspection. Callbacks may come from another
// thread, hence the atomics and the lock.
class RecordingCallback : public BQInsertCallback {
 public:
  void didBQInsertSuccess() override { ++successes; }
  void didBQInsertError(const std::optional<platform::Error>& error) override {
    std::lock_guard lock(mutex);
    errors.push_back(error);
    // Raised after the error is stored, so a reader that sees a count of 1 can rely on errors[0]
    // being there.
    ++failures;
  }
  std::atomic<int> successes{0};
  std::atomic<int> failures{0};
  std::mutex mutex;
  std::vector<std::optional<platform::Error>> errors;
};

class TelemetryTest : public ::testing::Test {
 protected:
  // The reset comes first because the sandbox root, log sink and URL set afterwards are the
  // process-wide state it is meant to clear. The root is remembered so that restartProcess() can
  // return to the same files.
  void SetUp() override {
    platform::testing::resetAll();
    root = platform::files::makeTemporaryDirectory("telemetry");
    platform::Sandbox::setRoot(root);
    sink = std::make_shared<platform::RecordingLogSink>();
    platform::Log::addSink(sink);
    DebugLog::setLogLevel(0);
    BigQueryREST::setTrackingURL(server.baseURL() + "/%@/bqInsert/%@/%@");
    // This is the limit of the main store; the fresh store's limit follows from it and is 30 here.
    BigQueryREST::setTankingMaxSize(20, kProject, kDataSet, kTable);
  }
  void TearDown() override {
    // Workers must be finished before the reset, or they would go on in a sandbox and with
    // settings that are no longer theirs.
    BigQueryREST::waitForWorkers();
    DebugLog::flush();
    platform::testing::resetAll();
  }

  // A later run of the process: the client's per-process state is gone, the files stay.
  void restartProcess() {
    // The tracking URL is not set again, yet the next insert has to reach the server, so the URL
    // must be found under the kept root. The log sink does live in memory and is added anew.
    BigQueryREST::waitForWorkers();
    platform::testing::resetAll();
    platform::Sandbox::setRoot(root);
    platform::Log::addSink(sink);
  }

  // Hands in one small record with the next serial number and returns whether it was accepted,
  // which says nothing yet about delivery. The defaults describe a complete configuration, so a
  // test overrides only what it wants to be wrong.
  bool insert(const std::shared_ptr<BQInsertCallback>& callback,
              std::optional<std::string> user = kUser,
              std::optional<std::string> pass = kPass,
              const std::string& project = kProject) {
    auto record = std::make_shared<BQRecord>();
    record->putIntField(++serial, "serial");
    return BigQueryREST::insertRecord(project, kDataSet, kTable, record, callback, user, pass);
  }

  // Runs virtual time until the workers are done with what was handed in.
  void settle() {
    // Workers can be started by clock work and can queue more of it, so the clock runs both before
    // and after the wait.
    clock->runUntilIdle();
    BigQueryREST::waitForWorkers();
    clock->runUntilIdle();
  }

  std::string buffer() const {
    return BQTankingManager::tankingFileNameWithProject(kProject, kDataSet, kTable);
  }
  // Counts the fresh store, which has its own name derived from that of the main store.
  // BigQueryREST::tankingNum counts the main store, so the two figures together show where a
  // record is.
  int64_t freshCount() const {
    return BQTankingManager::currentTankingSizeWithFileName(BQTankingManager::cacheName(buffer()));
  }
  // A body that is not JSON gives -1, which no inserted record carries, as serials start at 1.
  int64_t serialOf(const sim::RecordedRequest& request) const {
    auto json = platform::Json::parse(request.body);
    return json ? dict(*json).get("serial").longLongValue() : -1;
  }

  // Declared before the server, so virtual time is in place when the server is built and outlasts
  // it on destruction.
  platform::testing::VirtualClockScope clock;
  std::filesystem::path root;
  std::shared_ptr<platform::RecordingLogSink> sink;
  sim::LoopbackHttpServer server;
  int64_t serial = 0;
};

TEST_F(TelemetryTest, OneSessionEndPostsOneBodyWithBasicAuthorizationAndNoCredentialInTheLog) {
  BLETrackingData ble;
  ble.trials.push_back(std::make_shared<BLETrialData>());
  ZKMTrackingData zkm;
  MBRTTrackingData mbrt;
  mbrt.errorCodeNo = 0x200000000;
  BLEErrorInfo info(0x200000000);
  // Each layer hands over its record under its own key; all three end up in the single body
  // checked below.
  info.setComTracking(ble.makeBQRecord(), "ble");
  info.setComTracking(zkm.makeBQRecord(), "zkm");
  info.setComTracking(mbrt.makeBQRecord(), "mbrt");
  // The credentials set here win over those passed to sendBigQuery: the header must contain this
  // pair.
  BLEErrorInfo::setTrackingUserInfo(kUser, kPass);
  info.sendBigQuery(kProject, kDataSet, kTable, "passedId12", "passedPw34");
  settle();

  auto requests = server.requests();
  ASSERT_EQ(requests.size(), 1u);
  const auto& r = requests[0];
  EXPECT_EQ(r.method, "POST");
  EXPECT_EQ(r.path, "/" + kProject + "/bqInsert/" + kDataSet + "/" + kTable);
  EXPECT_EQ(r.header("Authorization"), "Basic " + platform::Base64::encode(kUser + ":" + kPass));
  EXPECT_EQ(r.header("Content-Type"), "application/json; charset=utf-8");
  auto body = platform::Json::parse(r.body);
  ASSERT_TRUE(body);
  const platform::Dictionary top = dict(*body);
  // The test adds only ble, zkm and mbrt; the other four sections are filled in on the way to the
  // server.
  for (const char* key : {"ble", "zkm", "mbrt", "iOS", "app", "user", "device"})
    EXPECT_TRUE(top.contains(key)) << key;
  EXPECT_EQ(dict(top.get("user")).get("uuid").stringValue(), BigQueryREST::uuid());
  // The number 0x200000000 is written as text, padded to sixteen hex digits.
  EXPECT_EQ(dict(top.get("mbrt")).get("errorCode").stringValue(), "0x0000000200000000");
  EXPECT_TRUE(dict(top.get("device")).contains("timeLocal"));
  EXPECT_EQ(BigQueryREST::tankingNum(kProject, kDataSet, kTable), 0);
  EXPECT_EQ(freshCount(), 0);

  // Flushes first so that pending lines are searched too. The passed password is among the search
  // terms even though it was not used for the request.
  DebugLog::flush();
  EXPECT_TRUE(sink->contains("onSuccess  in bigQueryCallback is Called"));
  for (const auto& line : sink->lines())
    for (const std::string& secret :
         {kUser, kPass, std::string("passedPw34"), platform::Base64::encode(kUser + ":" + kPass)})
      EXPECT_EQ(line.find(secret), std::string::npos) << line;
}

TEST_F(TelemetryTest, ThreeFailuresMoveTheEntryToTheMainStoreAndTheNextProcessSendsIt) {
  // Exactly three scripted replies, one for each attempt; later requests get the server's default
  // reply. Status 201 counts as a failure here, and the message in the body becomes the error's
  // description.
  for (int i = 0; i < 3; ++i)
    server.enqueue(ScriptedResponse::withStatus(201, R"({"message":"quota exceeded"})"));
  auto callback = std::make_shared<RecordingCallback>();
  ASSERT_TRUE(insert(callback));
  settle();

  EXPECT_EQ(server.requestCount(), 3u);
  EXPECT_EQ(callback->successes.load(), 0);
  // Three attempts, but one report to the caller, made when the worker gives up.
  ASSERT_EQ(callback->failures.load(), 1);
  ASSERT_TRUE(callback->errors[0]);
  EXPECT_EQ(callback->errors[0]->domain(), platform::net::URLErrorDomain);
  EXPECT_EQ(callback->errors[0]->code(), platform::net::URLError::resourceUnavailable);
  EXPECT_EQ(callback->errors[0]->localizedDescription(), "quota exceeded");
  // The entry has changed stores: one in the main store and none left in the fresh one.
  EXPECT_EQ(BigQueryREST::tankingNum(kProject, kDataSet, kTable), 1);
  EXPECT_EQ(freshCount(), 0);

  // A record handed in by the earlier process and never tried waits in the fresh store.
  ASSERT_TRUE(
      BQTankingManager::insertDataIntoCache(Data::fromString(R"({"serial":100})"), buffer()));
  restartProcess();
  // Drops the three failed attempts so that the counts below cover the second run alone.
  server.clearRequests();
  auto next = std::make_shared<RecordingCallback>();
  ASSERT_TRUE(insert(next));
  settle();

  auto requests = server.requests();
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_EQ(serialOf(requests[0]), 2);    // the new record first
  EXPECT_EQ(serialOf(requests[1]), 1);    // then the main store, oldest first
  EXPECT_EQ(serialOf(requests[2]), 100);  // the earlier process's leftover
  // Three records were delivered, but the callback belongs to the new one and is told only about
  // that.
  EXPECT_EQ(next->successes.load(), 1);
  EXPECT_EQ(BigQueryREST::tankingNum(kProject, kDataSet, kTable), 0);
}

TEST_F(TelemetryTest, TransportFailuresAreRetriedBackToBackAndAMainEntryStaysSilently) {
  // The connection is cut without a reply, so the error comes from the transport and not from a
  // status code.
  server.setDefaultResponse(ScriptedResponse::dropped());
  auto callback = std::make_shared<RecordingCallback>();
  ASSERT_TRUE(insert(callback));
  settle();
  ASSERT_EQ(callback->failures.load(), 1);
  EXPECT_EQ(callback->errors[0]->code(), platform::net::URLError::networkConnectionLost);
  EXPECT_EQ(server.requestCount(), 3u);

  // The next worker tries its fresh record first; three failures move it as well, and the
  // older entry is not tried once the cycle gave up.
  server.setDefaultResponse(ScriptedResponse::withStatus(500, "not json"));
  ASSERT_TRUE(insert(callback));
  settle();
  // Three earlier attempts plus three for the new record. A seventh would mean that the older
  // entry had been tried after the worker gave up.
  EXPECT_EQ(server.requestCount(), 6u);
  ASSERT_EQ(callback->failures.load(), 2);
  // The reply is a 500 whose body is not JSON, and the reported error is the one from parsing that
  // body.
  EXPECT_EQ(callback->errors[1]->domain(), platform::Json::ErrorDomain);
  EXPECT_EQ(BigQueryREST::tankingNum(kProject, kDataSet, kTable), 2);
}

// No settling between the inserts, so records arrive while earlier ones may still be on their way.
// Each must be sent once, in the order handed in, with one success reported for each.
TEST_F(TelemetryTest, RecordsInsertedBackToBackAreAllDelivered) {
  auto callback = std::make_shared<RecordingCallback>();
  ASSERT_TRUE(insert(callback));
  ASSERT_TRUE(insert(callback));
  ASSERT_TRUE(insert(callback));
  settle();
  EXPECT_EQ(callback->successes.load(), 3);
  auto requests = server.requests();
  ASSERT_EQ(requests.size(), 3u);
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(serialOf(requests[i]), i + 1);
  EXPECT_EQ(freshCount(), 0);
}

// A project, user and password are all needed. The check comes before buffering, so a refused
// record leaves neither a request nor a file behind.
TEST_F(TelemetryTest, NothingIsBufferedOrSentWithoutConfiguredSettings) {
  auto callback = std::make_shared<RecordingCallback>();
  struct Case {
    const char* name;
    std::optional<std::string> user, pass;
    std::string project;
  } cases[] = {
      {"no project", kUser, kPass, ""},
      {"no user", std::nullopt, kPass, kProject},
      {"empty password", kUser, "", kProject},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(insert(callback, c.user, c.pass, c.project));
  }
  // A session with tracking on but no settings configured sends nothing either.
  BLEErrorInfo info(0x200000000);
  info.sendBigQuery("", kDataSet, kTable, "", "");
  settle();
  EXPECT_EQ(server.requestCount(), 0u);
  EXPECT_EQ(freshCount(), 0);
  // There is no file list at all, which means that not even the store's folder was created.
  EXPECT_FALSE(BQFileManager::fileList(buffer()));
}

// Project, data set and table form the name of a folder in the caches, so a separator or ".."
// could point elsewhere. Such names are refused before anything is created.
TEST_F(TelemetryTest, NamesThatWouldLeaveTheCachesFolderAreRefused) {
  auto callback = std::make_shared<RecordingCallback>();
  for (const char* project : {"../escape", "a/b", ".."}) {
    SCOPED_TRACE(project);
    EXPECT_FALSE(insert(callback, kUser, kPass, project));
  }
  // "x..y" would stay inside the folder but is refused as well: two dots in a row are not allowed
  // anywhere in a name.
  for (const char* name : {"", ".", "..", "a/b", "x..y", "../up"}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(BQFileManager::isSafeName(name));
    EXPECT_FALSE(BQFileManager::createDirectory(name));
  }
  // The bar must remain allowed, as a name joined with it has to pass the same check.
  EXPECT_TRUE(BQFileManager::isSafeName("p|ds|tbl|cache"));
  // Neither setting a limit nor inserting may create the folder "a", which the check on the caches
  // folder confirms.
  BQTankingManager::setTankingMaxSizeWithFileName(5, "a/b");
  EXPECT_FALSE(BQTankingManager::insertData(Data::fromString("{}"), "a/b"));
  EXPECT_FALSE(platform::files::exists(root / "Library" / "Caches" / "a"));
  EXPECT_EQ(server.requestCount(), 0u);
}

TEST_F(TelemetryTest, OnlyHttpsOrLoopbackURLsAreUsedAndPlaceholdersAreFilledLiterally) {
  // Placeholders are filled once, from left to right. The %@ inside the first value is not filled
  // again, and the fourth placeholder stays because there are only three values.
  EXPECT_EQ(BQRequestFormatter::fillTemplate("a%@b%@c%@d%@", "%@x", "1", "2"), "a%@xb1c2d%@");
  EXPECT_EQ(BQRequestFormatter::fillTemplate("https://fixed.example/x", "p", "d", "t"),
            "https://fixed.example/x");
  // Plain http is accepted for the loopback address and refused for another host. printf-style
  // markers are no valid address and must not be interpreted as a format.
  struct Case {
    std::string url;
    bool used;
  } cases[] = {
      {"https://%@.telemetry.example/bqInsert/%@/%@", true},
      {"http://127.0.0.1:9/%@/%@/%@", true},
      {"http://telemetry.example/%@/%@/%@", false},
      {"ftp://telemetry.example/%@", false},
      {"%s%s%n", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    BigQueryREST::setTrackingURL(c.url);
    EXPECT_EQ(BQRequestFormatter::targetUrlWithProject("p", "d", "t").has_value(), c.used);
  }
  // Without a stored template the built-in one needs the endpoint's domain, a setting.
  BigQueryREST::setTrackingURL(std::nullopt);
  EXPECT_FALSE(BQRequestFormatter::targetUrlWithProject("p", "d", "t"));

  // A refused URL leaves the record buffered and sends nothing.
  BigQueryREST::setTrackingURL("http://telemetry.example/%@/%@/%@");
  // Accepted and buffered, although the URL is unusable: the URL matters when sending, not when
  // storing.
  ASSERT_TRUE(insert(std::make_shared<RecordingCallback>()));
  settle();
  EXPECT_EQ(server.requestCount(), 0u);
  EXPECT_EQ(freshCount(), 1);
}

TEST_F(TelemetryTest, AnEntryThatIsNoJsonGoesAfterOneAttemptAndHoldsUpNoOther) {
  BQTankingManager::setTankingMaxSizeWithFileName(20, buffer());
  // Both entries go straight into the main store, the broken one first, so that it stands in front
  // of a valid record.
  ASSERT_TRUE(BQTankingManager::insertData(Data::fromString("not json at all"), buffer()));
  ASSERT_TRUE(BQTankingManager::insertData(Data::fromString(R"({"older":1})"), buffer()));
  server.enqueue(ScriptedResponse::withStatus(200));                          // the fresh record
  server.enqueue(ScriptedResponse::withStatus(400, R"({"message":"bad"})"));  // the broken entry
  server.enqueue(ScriptedResponse::withStatus(200));  // the older record behind it
  // The three replies above cover the expected requests. One more, such as a second attempt at the
  // broken entry, would get this 500 and break the counts below.
  server.setDefaultResponse(ScriptedResponse::withStatus(500));
  auto callback = std::make_shared<RecordingCallback>();
  ASSERT_TRUE(insert(callback));
  settle();
  // The fresh record, one attempt at the broken entry (deleted), then the record behind it.
  auto requests = server.requests();
  ASSERT_EQ(requests.size(), 3u);
  // The record behind the broken entry is sent in the same run with its body unchanged.
  EXPECT_EQ(requests[2].body, R"({"older":1})");
  EXPECT_EQ(callback->successes.load(), 1);
  EXPECT_EQ(BigQueryREST::tankingNum(kProject, kDataSet, kTable), 0);
  EXPECT_TRUE(sink->contains("insert failed (JSON is invalid)"));
}

TEST_F(TelemetryTest, ARetryThatFindsTheBufferEmptyEndsTheWorker) {
  // Empties the stores while the request is still being answered, so the 500 asks for a retry of
  // an entry that no longer exists.
  server.setHandler([&](const sim::RecordedRequest&) {
    BigQueryREST::clearTanking(kProject, kDataSet, kTable);
    return ScriptedResponse::withStatus(500);
  });
  auto callback = std::make_shared<RecordingCallback>();
  ASSERT_TRUE(insert(callback));
  settle();  // would never return if the worker waited for a cycle that cannot end
  EXPECT_EQ(server.requestCount(), 1u);
  // The entry was neither delivered nor given up after three attempts, so the callback hears
  // nothing.
  EXPECT_EQ(callback->successes.load() + callback->failures.load(), 0);
}

// Going over a limit drops the oldest entries. Of 35 inserts the main store keeps the last 20,
// numbers 15 to 34, and the fresh store the last 30. Names must stay distinct and sort in
// insertion order even when the time does not change between them.
TEST_F(TelemetryTest, StoreLimitsHoldAndEntryNamesStayUniqueAndInOrder) {
  // Virtual time stands still, so every entry is written in the same millisecond.
  for (int i = 0; i < 35; ++i) {
    BQTankingManager::insertData(Data::fromString(std::to_string(i)), buffer());
    BQTankingManager::insertDataIntoCache(Data::fromString(std::to_string(i)), buffer());
  }
  auto main = BQTankingManager::sortedKeyListWithFileName(buffer());
  ASSERT_TRUE(main);
  ASSERT_EQ(main->size(), 20u);
  EXPECT_EQ(BQTankingManager::currentTankingSizeWithFileName(BQTankingManager::cacheName(buffer())),
            30);
  for (size_t i = 0; i < main->size(); ++i)
    EXPECT_EQ(BQTankingManager::valueWithFileName(buffer(), (*main)[i])->toString(),
              std::to_string(15 + i));

  // A negative limit is ignored and the old one stays. Lowering it to 5 trims both stores at once:
  // main keeps 30 to 34, and fresh keeps 15, again ten more than the main limit.
  BigQueryREST::setTankingMaxSize(-1, kProject, kDataSet, kTable);
  EXPECT_EQ(BQTankingManager::tankingMaxSizeWithFileName(buffer()), 20);
  BigQueryREST::setTankingMaxSize(5, kProject, kDataSet, kTable);
  EXPECT_EQ(BigQueryREST::tankingNum(kProject, kDataSet, kTable), 5);
  EXPECT_EQ(freshCount(), 15);
  auto oldest = BQTankingManager::oldestKeyWithFileName(buffer());
  EXPECT_EQ(BQTankingManager::valueWithFileName(buffer(), *oldest)->toString(), "30");

  // Zero is a valid limit: it empties the main store and makes further inserts fail.
  BigQueryREST::setTankingMaxSize(0, kProject, kDataSet, kTable);
  EXPECT_FALSE(BQTankingManager::insertData(Data::fromString("x"), buffer()));
  EXPECT_EQ(BigQueryREST::tankingNum(kProject, kDataSet, kTable), 0);
}

// SetUp set the limits in a fresh sandbox, as a device object does before the first insert makes
// the stores' folders: a store without its folder is empty, which is no error.
TEST_F(TelemetryTest, AStoreWithoutItsFolderIsEmptyAndNoError) {
  const std::string message = "[E]sortedKeyListWithFileName Failed to get the list of file paths.";
  auto names = BQTankingManager::sortedKeyListWithFileName(buffer());
  // An empty list is a value and differs from no list, which stands for a failed listing.
  ASSERT_TRUE(names);
  EXPECT_TRUE(names->empty());
  EXPECT_EQ(freshCount(), 0);
  EXPECT_FALSE(sink->contains(message));

  // A file where the store's folder belongs cannot be listed.
  ASSERT_TRUE(platform::files::createDirectories(platform::Sandbox::caches()));
  ASSERT_TRUE(platform::files::writeFileAtomically(platform::Sandbox::caches() / buffer(),
                                                   Data::fromString("not a folder")));
  EXPECT_FALSE(BQTankingManager::sortedKeyListWithFileName(buffer()));
  EXPECT_TRUE(sink->contains(message));
}

TEST_F(TelemetryTest, EntriesKeptInUserDefaultsBecomeFiles) {
  BigQueryREST::clearTanking(kProject, kDataSet, kTable);
  {
    // The inner scope gives up the test's handle on the suite before the move below reads and
    // removes its data.
    auto suite = platform::UserDefaults::suite(buffer());
    ASSERT_TRUE(suite);
    for (const char* key : {"1700000000001", "1700000000002", "1700000000003"})
      suite->setObject(Value(Data::fromString(R"({"kept":true})")), key);
  }
  // Turns each stored key into a file name, so the entries keep their age and order in the main
  // store. The preferences file must be gone afterwards, or a later run could bring the same
  // entries back.
  BQTankingManager::userdefaultDataToFile(buffer());
  auto names = BQTankingManager::sortedKeyListWithFileName(buffer());
  ASSERT_TRUE(names);
  EXPECT_EQ(*names, (std::vector<std::string>{"1700000000001", "1700000000002", "1700000000003"}));
  EXPECT_FALSE(platform::files::exists(platform::Sandbox::library() / "Preferences" /
                                       (buffer() + ".plist")));
}

// The identifier must survive the loss of all in-memory state, so it has to be read back from the
// sandbox and not created afresh.
TEST_F(TelemetryTest, TheInstallationIdentifierIsKept) {
  std::string first = BigQueryREST::uuid();
  EXPECT_TRUE(platform::UUID::fromString(first));
  restartProcess();
  EXPECT_EQ(BigQueryREST::uuid(), first);
  EXPECT_EQ(BigQueryREST::Version(), "1.0.5");
}

}  // namespace
}  // namespace velmo
