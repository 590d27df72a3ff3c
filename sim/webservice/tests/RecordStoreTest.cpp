// The stand-in's record store as a client reads it back: each page's text is the page's value
// written whole (the same bytes whatever spelling the records came in), the records read back as
// they were stored, and the journal keeps every body as it was sent.
#include <gtest/gtest.h>
#include <httplib.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Data.h"
#include "platform/foundation/Json.h"
#include "sim/webservice/WebServiceStandIn.h"

namespace recordstoretest {
namespace {

using platform::Array;
using platform::Dictionary;
using platform::Value;
using sim::WebServiceStandIn;

constexpr const char* kEmail = "pat.jones@example.org";
constexpr const char* kPath = "/v2/sync/bp";

std::string written(const Value& value) {
  auto text = platform::Json::serialize(value);
  return text ? *text : "{}";
}

Value read(const std::string& text) {
  auto value = platform::Json::parse(text);
  EXPECT_TRUE(value) << text;
  return value ? *value : Value();
}

class Account {
 public:
  explicit Account(WebServiceStandIn::Options options = {}) : standIn_(options) {
    standIn_.addUser(kEmail, "secret-pass");
    token_ = standIn_.issueTokens(kEmail).accessToken;
  }
  WebServiceStandIn& standIn() { return standIn_; }

  // POSTs the body text as it stands; the answer's status (and its body into `answered`).
  int post(const std::string& body,
           const std::string& path = kPath,
           std::string* answered = nullptr) {
    httplib::Client http("127.0.0.1", standIn_.port());
    httplib::Headers headers{{"Checksum", WebServiceStandIn::checksumOf(body)},
                             {"Authorization", token_}};
    auto answer = http.Post(path, headers, body, "application/json");
    if (answer && answered)
      *answered = answer->body;
    return answer ? answer->status : 0;
  }
  int remove(const std::string& path) {
    httplib::Client http("127.0.0.1", standIn_.port());
    httplib::Headers headers{{"Authorization", token_}, {"Content-Type", "application/json"}};
    auto answer = http.Delete(path, headers);
    return answer ? answer->status : 0;
  }
  // The text of the first page of every record.
  std::string firstPage() { return page(kPath, ""); }
  // The text of the page a query (e.g. "lastSyncedTime=0&nextpaginationKey=2") asks for.
  std::string page(const std::string& path, const std::string& query) {
    httplib::Client http("127.0.0.1", standIn_.port());
    httplib::Headers headers{{"Authorization", token_}, {"Content-Type", "application/json"}};
    auto answer = http.Get(query.empty() ? path : path + "?" + query, headers);
    EXPECT_TRUE(answer && answer->status == 200);
    return answer ? answer->body : "";
  }

 private:
  WebServiceStandIn standIn_;
  std::string token_;
};

// The page a client must read for these records: the value of the page written whole, with the
// cursor members the stand-in answered, and each record without a "modifiedDate" of its own
// stamped first with a change time of the server, each later than the one before.
std::string expectedPage(const Array& records, const std::string& answered) {
  Value cursor = read(answered);
  const Array* data = cursor["data"].asArray();
  if (data) {
    EXPECT_EQ(data->size(), records.size()) << answered;
  }
  Array stamped;
  int64_t before = 0;
  for (size_t i = 0; i < records.size(); ++i) {
    const Dictionary& record = *records[i].asDictionary();
    if (record.contains("modifiedDate") || !data || i >= data->size()) {
      stamped.push_back(records[i]);
      continue;
    }
    const Value changed = (*data)[i]["modifiedDate"];
    EXPECT_TRUE(changed.isNumber() && changed.longLongValue() > before) << answered;
    before = changed.longLongValue();
    Dictionary first{{"modifiedDate", changed}};
    for (const auto& [key, value] : record)
      first.set(key, value);
    stamped.push_back(Value(std::move(first)));
  }
  return written(Value(Dictionary{{"success", true},
                                  {"data", Value(std::move(stamped))},
                                  {"lastSyncedTime", cursor["lastSyncedTime"]},
                                  {"nextpaginationKey", cursor["nextpaginationKey"]}}));
}

TEST(WebServiceStandInRecordStoreTest, APageIsTheTextOfItsValueWhateverSpellingTheRecordsCameIn) {
  struct Case {
    const char* name;
    // The records as an upload spells them (the text of the "measurements" list).
    std::string measurements;
  };
  const std::vector<Case> cases = {
      {"compact, as the phone writes it",
       R"([{"measurementDate":1600000000000,"systolic":"120","consumed":{},"mets":"0.0"},)"
       R"({"measurementDate":1600003600000,"systolic":"121","consumed":{},"mets":"0.0",)"
       R"("list":[-1,"a",{"x":null,"y":true},[]]}])"},
      {"with white space", "[ {\"uuid\" : \"w1\",\n \"sys\": 120 } ,\t{\"uuid\":\"w2\"} ]"},
      {"with escapes", R"([{"uuid":"e1","note":"caf\u00e9 \"q\" \/ \n"}])"},
      // A backslash of the text itself, and after it an escape: the letters stand alike in the
      // body, the texts differ.
      {"a backslash beside an escape", R"([{"s":"\\n"},{"s":"\n"}])"},
      {"numbers spelled otherwise",
       R"([{"uuid":"n1","a":1E2,"b":-0,"c":1.50,"d":18446744073709551615}])"},
      {"a member named twice", R"([{"uuid":"d1","sys":1,"sys":2}])"},
      {"the same record twice, the later kept", R"([{"uuid":"t1","v":1},{"uuid":"t1","v":2}])"},
      {"a change time of its own", R"([{"uuid":"m1","modifiedDate":5}])"},
      {"no member", R"([{}])"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Account account;
    const std::string body = R"({"app":"TDM","measurements":)" + c.measurements + "}";
    ASSERT_EQ(account.post(body), 200);
    // What the stand-in read of each record, the later of two with one key.
    Array expected;
    const Value sent = read(c.measurements);
    ASSERT_TRUE(sent.isArray());
    for (const Value& record : *sent.asArray()) {
      const Value* uuid = record.asDictionary()->find("uuid");
      if (uuid && !expected.empty() && expected.back()["uuid"] == *uuid)
        expected.back() = record;
      else
        expected.push_back(record);
    }
    const std::string page = account.firstPage();
    EXPECT_EQ(page, expectedPage(expected, page));
    auto stored = account.standIn().records(kEmail, kPath);
    EXPECT_EQ(written(Value(Array(stored.begin(), stored.end()))), written(Value(expected)));
    // The journal keeps the body as it was sent, also once the records are sent again.
    ASSERT_EQ(account.post(body), 200);
    auto journal = account.standIn().journal();
    ASSERT_EQ(journal.size(), 3u);
    EXPECT_EQ(journal[0].body, body);
    EXPECT_EQ(journal[2].body, body);
    // A page after the journal is cleared still carries every record.
    account.standIn().clearJournal();
    const std::string later = account.firstPage();
    EXPECT_EQ(later, expectedPage(expected, later));
  }
}

TEST(WebServiceStandInRecordStoreTest, StoredRecordsReadBackAsTheirValuesAndPageAsTheyWrite) {
  struct Case {
    const char* name;
    Dictionary record;
  };
  const std::vector<Case> cases = {
      {"every JSON kind",
       Dictionary{{"uuid", "k1"},
                  {"signed", Value(int64_t{-5})},
                  {"whole double", Value(2.0)},
                  {"flag", Value(true)},
                  {"none", Value::null()},
                  {"list", Value(Array{Value(1), Value("two"), Value(Dictionary{{"x", 3.5}})})}}},
      // Written as a signed number, which would read back as one.
      {"an unsigned number", Dictionary{{"uuid", "k4"}, {"unsigned", Value(uint64_t{5})}}},
      {"text beyond ASCII", Dictionary{{"uuid", "k2"}, {"name", "Zoë \"Z\"\t"}}},
      // No JSON form: the page cannot be written, as before any record was kept as text.
      {"bytes", Dictionary{{"uuid", "k3"}, {"bytes", Value(platform::Data::fromString("ab"))}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Account account;
    account.standIn().storeRecords(kEmail, kPath, {c.record, Dictionary{{"uuid", "plain"}}});
    const Array expected{Value(c.record), Value(Dictionary{{"uuid", "plain"}})};
    const std::string page = account.firstPage();
    EXPECT_EQ(page, expectedPage(expected, page));
    auto stored = account.standIn().records(kEmail, kPath);
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[0], c.record);
    // Every member keeps its kind (an unsigned number stays unsigned).
    for (const auto& [key, value] : c.record)
      EXPECT_EQ(stored[0][key].kind(), value.kind()) << key;
  }
}

// A download pages through the records in the order of change; whatever changes the store
// between two pages is seen by the next one, as by a walk that starts then.
TEST(WebServiceStandInRecordStoreTest, APageSeesEveryChangeOfTheStoreBeforeIt) {
  struct Case {
    const char* name;
    std::function<void(Account&)> change;
    // The records ("uuid" and "v") of the page from offset 2 after the change.
    std::vector<std::string> secondPage;
    int64_t nextKey;
  };
  const std::string ekg = "/v2/sync/ekg-readings";
  auto upload = [ekg](Account& account, const std::string& records) {
    EXPECT_EQ(account.post(R"({"app":"TDM","measurements":)" + records + "}", ekg), 200);
  };
  const std::vector<Case> cases = {
      {"nothing", [](Account&) {}, {"c1", "d1"}, 0},
      {"a record sent again moves to the end",
       [&](Account& a) { upload(a, R"([{"uuid":"a","v":2,"measurementDate":1}])"); },
       {"d1", "a2"},
       0},
      {"a record sent again with a record of its own",
       [&](Account& a) {
         upload(a, R"([{"uuid":"b","v":2,"measurementDate":2},{"uuid":"e","v":1}])");
       },
       {"d1", "b2"},
       4},
      {"a record stored by the service's own door",
       [&](Account& a) {
         a.standIn().storeRecords(kEmail, ekg, {Dictionary{{"uuid", "e"}, {"v", 1}}});
       },
       {"c1", "d1"},
       4},
      {"the files of a reading, which changes it",
       [](Account& a) {
         EXPECT_EQ(a.post(R"({"measurementDate":1,"jkwFile":"QUJD"})", "/ekg-doc"), 200);
       },
       {"d1", "a1"},
       0},
      {"the account's data deleted, then a record sent",
       [&](Account& a) {
         EXPECT_EQ(a.remove("/cloud-user-data"), 200);
         upload(a, R"([{"uuid":"x","v":1}])");
       },
       {},
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WebServiceStandIn::Options options;
    options.pageSize = 2;
    Account account(options);
    upload(account,
           R"([{"uuid":"a","v":1,"measurementDate":1},{"uuid":"b","v":1,"measurementDate":2},)"
           R"({"uuid":"c","v":1},{"uuid":"d","v":1}])");
    const Value first = read(account.page(ekg, ""));
    ASSERT_EQ(first["data"].count(), 2u);
    ASSERT_EQ(first["nextpaginationKey"], Value(2));
    c.change(account);
    const Value second = read(account.page(ekg, "lastSyncedTime=0&nextpaginationKey=2"));
    std::vector<std::string> records;
    for (const Value& record : *second["data"].asArray())
      records.push_back(record["uuid"].stringValue() + record["v"].stringValue());
    EXPECT_EQ(records, c.secondPage);
    EXPECT_EQ(second["nextpaginationKey"], Value(c.nextKey));
  }
}

// The file descriptions of an ECG reading are the service's: the reading sent again without them
// (a note changed on a phone) keeps them, and a description sent with the reading replaces the one
// kept.
TEST(WebServiceStandInRecordStoreTest, AnEcgReadingSentAgainKeepsItsFiles) {
  Account account;
  const std::string ekg = "/v2/sync/ekg-readings";
  ASSERT_EQ(account.post(R"({"app":"TDM","measurements":[{"uuid":"a","measurementDate":1}]})", ekg),
            200);
  ASSERT_EQ(account.post(R"({"measurementDate":1,"jkwFile":"QUJD","enhancedJkwFile":"REVG"})",
                         "/ekg-doc"),
            200);
  ASSERT_EQ(account.post(R"({"app":"TDM","measurements":[{"uuid":"a","measurementDate":1,)"
                         R"("notes":"later","audioFile":{"key":"voice"}}]})",
                         ekg),
            200);
  const auto kept = account.standIn().records(kEmail, ekg);
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(kept[0]["notes"], Value("later"));
  EXPECT_EQ(kept[0]["jkwFile"]["key"], Value("a-jkwFile"));
  EXPECT_EQ(kept[0]["enhancedJkwFile"]["key"], Value("a-enhancedJkwFile"));
  EXPECT_FALSE(kept[0].contains("ekgImage")) << "no image was sent";
  EXPECT_EQ(kept[0]["audioFile"], Value(Dictionary{{"key", "voice"}}));
  // The trace image sent on its own is described as well, and the reading answered.
  std::string answer;
  ASSERT_EQ(account.post(R"({"measurementDate":1,"ekgImage":"R0hJ"})", "/ekg-doc", &answer), 200);
  EXPECT_EQ(read(answer)["data"]["ekgImage"]["key"], Value("a-ekgImage"));
  EXPECT_EQ(account.standIn().records(kEmail, ekg)[0]["ekgImage"]["key"], Value("a-ekgImage"));
  EXPECT_EQ(account.standIn().records(kEmail, ekg)[0]["jkwFile"]["key"], Value("a-jkwFile"));
  // Other kinds are replaced as they come.
  const std::string bp = "/v2/sync/bp";
  ASSERT_EQ(account.post(R"({"measurements":[{"measurementDate":5,"jkwFile":"x"}]})", bp), 200);
  ASSERT_EQ(account.post(R"({"measurements":[{"measurementDate":5}]})", bp), 200);
  ASSERT_EQ(account.standIn().records(kEmail, bp).size(), 1u);
  EXPECT_FALSE(account.standIn().records(kEmail, bp)[0].contains("jkwFile"));
}

// Medication schedules are known by medicine and start: two medicines begun on one day are two
// schedules, and the same schedule sent again replaces the one kept.
TEST(WebServiceStandInRecordStoreTest, MedicationSchedulesAreKeptByMedicineAndStart) {
  Account account;
  const std::string path = "/sync/usermedication";
  auto schedule = [](const char* medicine, int64_t start, const char* dosage) {
    return Value(Dictionary{{"medicineId", medicine}, {"startDate", start}, {"dosage", dosage}});
  };
  const Array first{schedule("m1", 1700000000000, "1"), schedule("m2", 1700000000000, "2"),
                    schedule("m1", 1700086400000, "3")};
  ASSERT_EQ(account.post(written(Value(Dictionary{{"medicationDetailsList", Value(first)}})), path),
            200);
  ASSERT_EQ(
      account.post(
          written(Value(Dictionary{
              {"medicationDetailsList", Value(Array{schedule("m2", 1700000000000, "2 again")})}})),
          path),
      200);
  std::map<std::string, std::string> kept;
  for (const auto& record : account.standIn().records(kEmail, path))
    kept[record["medicineId"].stringOr("") + "@" +
         std::to_string(record["startDate"].longLongValue())] = record["dosage"].stringOr("");
  EXPECT_EQ(kept, (std::map<std::string, std::string>{{"m1@1700000000000", "1"},
                                                      {"m2@1700000000000", "2 again"},
                                                      {"m1@1700086400000", "3"}}));
}

// A day's symptoms are known by their date: the day sent again, changed, replaces the copy kept.
TEST(WebServiceStandInRecordStoreTest, ADaysSymptomsAreKeptByTheirDate) {
  Account account;
  const std::string path = "/v2/symptom-sync";
  auto day = [](int64_t date, int64_t headache) {
    return Value(Dictionary{{"symptomDate", date},
                            {"createdDate", date},
                            {"symptom", Value(Dictionary{{"headache", headache}})}});
  };
  ASSERT_EQ(
      account.post(written(Value(Dictionary{
                       {"symptoms", Value(Array{day(1700000000000, 1), day(1700086400000, 1)})}})),
                   path),
      200);
  ASSERT_EQ(
      account.post(written(Value(Dictionary{{"symptoms", Value(Array{day(1700000000000, 0)})}})),
                   path),
      200);
  std::map<int64_t, int64_t> kept;
  for (const auto& record : account.standIn().records(kEmail, path))
    kept[record["symptomDate"].longLongValue()] = record["symptom"]["headache"].longLongValue();
  EXPECT_EQ(kept, (std::map<int64_t, int64_t>{{1700000000000, 0}, {1700086400000, 1}}));
  EXPECT_EQ(account.standIn().records(kEmail, path).size(), 2u);
}

// The reminder settings are one document per user: the last upload is what a phone reads back;
// the event records sharing the path stay apart.
TEST(WebServiceStandInRecordStoreTest, TheReminderSettingsAreTheLastDocumentUploaded) {
  Account account;
  auto upload = [](const char* type, int64_t at, int64_t hour) {
    Array reminders{Value(Dictionary{{"id", int64_t{1}}, {"hour", hour}})};
    return written(Value(Dictionary{
        {"type", type},
        {"app", "TDM"},
        {"measurements", Value(Array{Value(Dictionary{{"reminderList", Value(reminders)},
                                                      {"measurementDateFrom", at}})})}}));
  };
  ASSERT_EQ(account.post(upload("reminder", 1700000000000, 7), "/settings"), 200);
  ASSERT_EQ(account.post(upload("reminder", 1700000060000, 8), "/settings"), 200);
  ASSERT_EQ(account.post(upload("record", 1700000000000, 9), "/settings"), 200);
  const Value answer = read(account.page("/settings", "type=reminder&app=TDM"));
  const Array* pages = answer["data"].asArray();
  ASSERT_TRUE(pages);
  ASSERT_EQ(pages->size(), 1u);
  EXPECT_EQ((*pages)[0]["reminderList"][0]["hour"], Value(int64_t{8}));
  EXPECT_EQ((*pages)[0]["measurementDateFrom"], Value(int64_t{1700000060000}));
  EXPECT_EQ(account.standIn().records(kEmail, "/settings?type=record").size(), 1u);
}

}  // namespace
}  // namespace recordstoretest
