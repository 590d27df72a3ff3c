#include "sim/webservice/WebServiceStandIn.h"

#include <httplib.h>
#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <sys/socket.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <set>
#include <span>
#include <stdexcept>

#include "platform/dispatch/Clock.h"
#include "platform/foundation/Base64.h"
#include "platform/foundation/Crypto.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/UUID.h"
#include "platform/net/LoopbackPeer.h"
#include "sim/webservice/RewardsContentDocuments.h"
#include "sim/webservice/UploadText.h"

namespace sim {

namespace standin {

using platform::Array;
using platform::Dictionary;
using platform::Value;

std::string lowerCased(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

bool sameHeaderName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && lowerCased(a) == lowerCased(b);
}

std::string jsonText(const Value& value) {
  auto text = platform::Json::serialize(value);
  return text ? *text : "{}";
}

std::string envelopeError(const std::string& code, const std::string& message) {
  return jsonText(Dictionary{{"success", false}, {"errorCode", code}, {"message", message}});
}

int64_t nowMilliseconds() {
  return static_cast<int64_t>(platform::Clock::now().timeIntervalSince1970 * 1000.0);
}

// A number, or a text that starts with one; 0 otherwise.
double numberOf(const Value& value) {
  if (value.isNumber())
    return value.doubleValue();
  if (const std::string* text = value.asString()) {
    try {
      return std::stod(*text);
    } catch (...) {
      return 0;
    }
  }
  return 0;
}

const std::set<std::string>& publicPaths() {
  static const std::set<std::string> paths{"/login", "/signup", "/forgot-password",
                                           "/resend-verification", "/force-update"};
  return paths;
}

// Paths whose records are kept, upserted and paged.
const std::set<std::string>& recordPaths() {
  static const std::set<std::string> paths{"/v2/sync/bp",
                                           "/v2/sync/weight",
                                           "/v2/sync/temp",
                                           "/v2/sync/sleep",
                                           "/v2/sync/activity",
                                           "/v2/sync/oximeter",
                                           "/v2/sync/reminder",
                                           "/v2/sync/activity-ext",
                                           "/v2/symptom-sync",
                                           "/v2/sync/ekg-readings",
                                           "/v2/sync/record",
                                           "/v2/sync/new-medication-track",
                                           "/v2/sync/cardiogram-readings",
                                           "/sync/usermedication",
                                           "/sync/user-tag",
                                           "/sync-all-readings",
                                           "/data-share-services",
                                           "/user-tag",
                                           "/user-device",
                                           "/settings"};
  return paths;
}

// Paths that keep one document per user: POST stores the body, GET answers it, DELETE drops it.
const std::set<std::string>& documentPaths() {
  static const std::set<std::string> paths{"/signup",
                                           "/forgot-password",
                                           "/resend-verification",
                                           "/push-token",
                                           "/faq",
                                           "/application-settings",
                                           "/user/profile-image",
                                           "/historical-insights",
                                           "/validateCode",
                                           "/app-statistics",
                                           "/insight",
                                           "/ekg-doc",
                                           "/generate-mobile-report",
                                           "/encrypt-pdf",
                                           "/new-session/sivaro",
                                           "/download-medicine-list",
                                           "/uploadimage",
                                           "/static-contents",
                                           "/get-push-notification",
                                           "/send-device-pair-email",
                                           "/device-pair-email",
                                           "/logs",
                                           "/feature-idea"};
  return paths;
}

// The members that carry the records of an upload, in the order they are looked for.
constexpr const char* kRecordLists[] = {
    "measurements",          "reminders", "symptoms", "medicationTrackList",
    "medicationDetailsList", "data"};
constexpr const char* kRecordKeys[] = {
    "uuid",        "measurementDate", "measurementDateFrom", "startDate",
    "symptomDate", "tagDate",         "medicineId",          "id"};

// The path whose records are medication intakes: kept by "readingId", answered on upload, and
// read by a window of "consumedTime".
constexpr const char* kMedicationTrackPath = "/v2/sync/new-medication-track";
constexpr const char* kEkgReadingsPath = "/v2/sync/ekg-readings";
constexpr const char* kUserMedicationPath = "/sync/usermedication";
// The path whose POST carries one paired device as its body.
constexpr const char* kUserDevicePath = "/user-device";
// The user's reminder settings: one document per user, each upload replacing the one before.
constexpr const char* kReminderSettings = "/settings?type=reminder";

// The key of a record with a key field; none for one without (it is keyed by its JSON text).
std::optional<std::string> keyField(const Dictionary& record, const std::string& collection) {
  if (collection == kReminderSettings)
    return std::string("reminderSettings");
  // A paired device is known by its local name, as the app knows it.
  if (collection == kUserDevicePath)
    if (const Value* name = record.find("deviceLocalName"); name && name->isString())
      return "deviceLocalName=" + lowerCased(name->stringValue());
  if (collection == kMedicationTrackPath) {
    if (const Value* id = record.find("readingId"); id && id->isString())
      return "readingId=" + id->stringValue();
    // A new intake is known by its medicine and first intake time, the identity the app gives
    // it; keyed by the medicine alone, a second dose of the day would replace the first.
    const Value* medicine = record.find("medicineId");
    const Value* first = record.find("originalConsumedTime");
    if (medicine && medicine->isString() && first && first->isNumber())
      return "readingId=" + medicine->stringValue() + "_" + first->stringValue();
  }
  if (collection == kUserMedicationPath) {
    // A schedule is known by its medicine and its start, the identity the app gives it; keyed by
    // the start alone, two medicines begun on one day would be one.
    const Value* medicine = record.find("medicineId");
    const Value* start = record.find("startDate");
    if (medicine && medicine->isString() && start && start->isNumber())
      return "id=" + medicine->stringValue() + "_" + start->stringValue();
  }
  for (const char* name : kRecordKeys) {
    const Value* found = record.find(name);
    if (found && (found->isString() || found->isNumber()))
      return std::string(name) + "=" + found->stringValue();
  }
  return std::nullopt;
}

// Whether a text spells `value` as the JSON writer writes it compactly, compared in place. Only
// plain spellings are compared: null, bools, integers, strings of printable ASCII without quotes
// or backslashes, and lists and objects of those. Of anything else (a double, an escaped or
// non-ASCII string) it cannot tell, and answers none.
class CompactSpelling {
 public:
  explicit CompactSpelling(std::string_view text) : text_(text) {}

  // From `at` on; `at` moves past what matched.
  std::optional<bool> at(const Value& value, size_t& at) {
    at_ = at;
    auto matched = spells(value, 0);
    at = at_;
    return matched;
  }

 private:
  bool take(char c) {
    if (at_ >= text_.size() || text_[at_] != c)
      return false;
    ++at_;
    return true;
  }
  bool take(std::string_view word) {
    if (text_.size() - at_ < word.size() ||
        std::memcmp(text_.data() + at_, word.data(), word.size()) != 0)
      return false;
    at_ += word.size();
    return true;
  }
  // The bytes a string is written with as they stand: printable ASCII but the quote and the
  // backslash.
  static constexpr std::array<bool, 256> kPlainBytes = [] {
    std::array<bool, 256> plain{};
    for (int byte = 0x20; byte < 0x7F; ++byte)
      plain[static_cast<size_t>(byte)] = byte != '"' && byte != '\\';
    return plain;
  }();
  static bool plain(const std::string& s) {
    bool all = true;
    for (char c : s)
      all &= kPlainBytes[static_cast<unsigned char>(c)];
    return all;
  }
  // A string the writer escapes is not compared: whether it matches or not, it cannot tell.
  std::optional<bool> quoted(const std::string& s) {
    const bool matched = take('"') && take(s) && take('"');
    if (!plain(s))
      return std::nullopt;
    return matched;
  }
  std::optional<bool> spells(const Value& value, size_t depth) {
    using K = Value::Kind;
    switch (value.kind()) {
      case K::Null:
        return take("null");
      case K::Bool:
        return take(value.boolValue() ? std::string_view("true") : std::string_view("false"));
      case K::Int:
      case K::UInt: {
        char digits[24];
        char* end =
            value.kind() == K::Int
                ? std::to_chars(digits, digits + sizeof digits, value.longLongValue()).ptr
                : std::to_chars(digits, digits + sizeof digits, value.unsignedLongLongValue()).ptr;
        return take(std::string_view(digits, static_cast<size_t>(end - digits)));
      }
      case K::String:
        return quoted(*value.asString());
      case K::Array: {
        if (depth >= platform::Json::MaximumDepth)
          return std::nullopt;
        if (!take('['))
          return false;
        bool first = true;
        for (const Value& element : *value.asArray()) {
          if (!first && !take(','))
            return false;
          first = false;
          auto matched = spells(element, depth + 1);
          if (!matched || !*matched)
            return matched;
        }
        return take(']');
      }
      case K::Dictionary: {
        if (depth >= platform::Json::MaximumDepth)
          return std::nullopt;
        if (!take('{'))
          return false;
        bool first = true;
        for (const auto& [key, element] : *value.asDictionary()) {
          if (!first && !take(','))
            return false;
          first = false;
          auto matched = quoted(key);
          if (matched && *matched && !take(':'))
            matched = false;
          if (matched && *matched)
            matched = spells(element, depth + 1);
          if (!matched || !*matched)
            return matched;
        }
        return take('}');
      }
      default:
        return std::nullopt;
    }
  }

  std::string_view text_;
  size_t at_ = 0;
};

// Whether two values are the same down to the kind of every number (what equality does not
// tell: 5 unsigned equals 5 signed).
bool sameForm(const Value& a, const Value& b) {
  if (a.kind() != b.kind())
    return false;
  if (const Array* list = a.asArray()) {
    const Array& other = *b.asArray();
    if (list->size() != other.size())
      return false;
    for (size_t i = 0; i < list->size(); ++i)
      if (!sameForm((*list)[i], other[i]))
        return false;
    return true;
  }
  if (const Dictionary* members = a.asDictionary()) {
    const Dictionary& other = *b.asDictionary();
    if (members->size() != other.size())
      return false;
    auto there = other.begin();
    for (const auto& [key, value] : *members) {
      const auto& [otherKey, otherValue] = *there;
      if (key != otherKey || !sameForm(value, otherValue))
        return false;
      ++there;
    }
    return true;
  }
  return a == b;
}

// A stored record is kept as its compact JSON text, which the pages that carry it splice in as it
// stands: it is what a page would write of the record's value, in a fraction of the value's
// memory. The text of a record that came in a request is that part of the request's body (shared
// with the journal) when the body spelled the record so, else a copy of its own. A record whose
// value has no JSON text, or whose text would read back as another value, is kept as its value.
struct StoredRecord {
  std::shared_ptr<const std::string> source;
  std::string_view text;
  Value value;
  int64_t changedAt = 0;
  uint64_t sequence = 0;

  bool hasText() const { return !text.empty(); }
  Value record() const {
    if (!hasText())
      return value;
    auto parsed = platform::Json::parse(text);
    return parsed ? *parsed : Value();
  }
  Dictionary dictionary() const {
    Value read = record();
    const Dictionary* members = read.asDictionary();
    return members ? *members : Dictionary{};
  }
};

// The stored form of one record. `body`, when the record came in a request: its text is looked
// for there from `cursor` on (the records of an upload stand in order) and `cursor` moves past it.
// `checkReadBack`: for a value that was not read from JSON, whether its text reads back as the
// same value is checked.
StoredRecord storedForm(const Value& record,
                        const std::string* text,
                        const std::shared_ptr<const std::string>& body,
                        size_t& cursor,
                        bool checkReadBack) {
  StoredRecord stored;
  if (!text || text->empty()) {
    stored.value = record;
    return stored;
  }
  if (checkReadBack) {
    auto readBack = platform::Json::parse(*text);
    if (!readBack || !sameForm(*readBack, record)) {
      stored.value = record;
      return stored;
    }
  }
  if (body) {
    if (size_t at = body->find(*text, cursor); at != std::string::npos) {
      stored.source = body;
      stored.text = std::string_view(*body).substr(at, text->size());
      cursor = at + text->size();
      return stored;
    }
  }
  auto own = std::make_shared<const std::string>(*text);
  stored.text = *own;
  stored.source = std::move(own);
  return stored;
}

// Whether the record is spelled in the request's body as the JSON writer would write it, at the
// first object from `cursor` on that spells it (the records of an upload stand in order): then
// `form` is that part of the body and `cursor` moves past it. False also when that cannot be told
// without writing the record.
bool spelledIn(const Value& record,
               const std::shared_ptr<const std::string>& body,
               size_t& cursor,
               StoredRecord& form) {
  const std::string_view text(*body);
  CompactSpelling spelling(text);
  for (size_t start = text.find('{', cursor); start != std::string_view::npos;
       start = text.find('{', start + 1)) {
    size_t end = start;
    auto matched = spelling.at(record, end);
    if (!matched)
      return false;
    if (*matched) {
      form.source = body;
      form.text = text.substr(start, end - start);
      cursor = end;
      return true;
    }
  }
  return false;
}

struct UserAccount {
  std::string id;
  std::string emailAddress;
  std::string password;
  Dictionary profile;
  std::map<std::string, std::map<std::string, StoredRecord>> records;  // path -> key -> record
  // A collection's records in the order of change, as pages walk them: made when a page is asked
  // for and kept until the store changes (`stamp`, the store's last change time then, and the
  // collection's size no longer hold).
  struct ChangeOrder {
    int64_t stamp = -1;
    size_t size = 0;
    std::vector<const StoredRecord*> records;
  };
  std::map<std::string, ChangeOrder> changeOrders;
  std::map<std::string, Value> documents;
  std::optional<WebServiceStandIn::RewardsAccount> rewards;
  std::vector<Dictionary> redemptions;
  std::optional<WebServiceStandIn::RewardsEarnings> earnings;
  std::optional<platform::Array> historicalInsights;
  // The care team: member entries ("careGiverEmail", "careGiverId", "name", "status",
  // "frequency", "shareInfo"), the report features offered, and the reports asked for.
  Array careGivers;
  Array careTeamFeatures;
  Array careTeamReports;
  int64_t careGiversAdded = 0;
  // The report history's pages by kind ("premium", "standard"), and the file address of each
  // report by "reportId".
  std::map<std::string, std::vector<Array>> reportPages;
  std::map<std::string, std::string> reportAddresses;
};

struct AccessGrant {
  std::string userKey;
  double expiresAt = 0;
};

struct Answer {
  int status = 200;
  std::string body;
  bool drop = false;
  std::string contentType = "application/json";
};

// The user document of "/user" and of the initial details: the profile's fields under
// "attributes"; the address and the members the service keeps beside them (the account's dates
// and opt-ins, the apps it came from, its offline mode, its push tokens) also at the top level.
Dictionary userDocument(const Dictionary& profile) {
  static const char* const kTopLevel[] = {
      "optIn", "createdDate", "optInDate",     "cloudOpt",  "optInAnalytics",     "appOrigin",
      "app",   "appRoot",     "isFullOffline", "pushToken", "cmsArticleAvailable"};
  Dictionary document{{"emailAddress", profile["emailAddress"]}, {"attributes", Value(profile)}};
  for (const char* key : kTopLevel)
    if (const Value* value = profile.find(key))
      document.set(key, *value);
  return document;
}

}  // namespace standin

using namespace standin;

WebServiceStandIn::Fault WebServiceStandIn::Fault::withStatus(int status, std::string body) {
  Fault f;
  f.kind = Kind::status;
  f.status = status;
  f.text = std::move(body);
  return f;
}

WebServiceStandIn::Fault WebServiceStandIn::Fault::withErrorCode(std::string code, int status) {
  Fault f;
  f.kind = Kind::errorCode;
  f.status = status;
  f.text = std::move(code);
  return f;
}

WebServiceStandIn::Fault WebServiceStandIn::Fault::held() {
  Fault f;
  f.kind = Kind::hold;
  return f;
}

WebServiceStandIn::Fault WebServiceStandIn::Fault::withBody(std::string text, int status) {
  Fault f;
  f.kind = Kind::body;
  f.status = status;
  f.text = std::move(text);
  return f;
}

WebServiceStandIn::Fault WebServiceStandIn::Fault::dropped() {
  Fault f;
  f.kind = Kind::drop;
  return f;
}

std::optional<std::string> WebServiceStandIn::JournalEntry::header(std::string_view name) const {
  for (const auto& [key, value] : headers)
    if (sameHeaderName(key, name))
      return value;
  return std::nullopt;
}

// A journal entry as kept: the body is shared with the records stored from it.
struct KeptRequest {
  WebServiceStandIn::JournalEntry entry;
  std::shared_ptr<const std::string> body;
};

struct WebServiceStandIn::State {
  Options options;
  std::unique_ptr<httplib::Server> server;
  platform::Data signingKey = platform::Crypto::randomBytes(32);

  mutable std::mutex mutex;
  mutable std::condition_variable changed;
  std::map<std::string, UserAccount> users;  // by lower-cased address
  std::map<std::string, AccessGrant> accessTokens;
  std::map<std::string, std::string> refreshTokens;  // token -> user key
  std::map<std::string, std::vector<Fault>> faults;
  std::vector<KeptRequest> journal;
  size_t received = 0;
  // The client ports of the requests held right now.
  std::multiset<int> heldPorts;
  uint64_t releaseGeneration = 0;
  bool stopping = false;
  int maintenanceStatus = 200;
  std::string maintenanceBody = R"({"underMaintenance":false})";
  // Picture files by path, answered to any request before the checks. The files "/ekg-doc" and
  // "/encrypt-pdf" received are served here too, under "/files/<key>".
  std::map<std::string, std::string> pictures;
  // Play-list id to (key, answer).
  std::map<std::string, std::pair<std::string, Value>> playlists;
  // The stand-in's own address ("http://127.0.0.1:<port>"), for the file addresses it hands out.
  std::string base;
  // The medicine list files offered, by version: the path each is served at.
  std::map<std::string, std::string> medicineLists;
  uint64_t encryptedFiles = 0;
  uint64_t profilePictures = 0;
  std::string sivaroSessionToken = "sivaro-session-token";
  // The rewards introduction's answers by locale, the shop's catalogue and the promotion's
  // products, as tests set them; none: the built-in ones.
  std::map<std::string, Value> onboardingAnswers;
  std::optional<Array> shopCatalogue;
  std::optional<Array> upsellCatalogue;
  Dictionary applicationSettings{{"policyVersion", "v1"},
                                 {"showStudyPolicy", false},
                                 {"oneTrustEnabled", false},
                                 {"forceUpdate", false}};
  // Sign-up accounts: the users that are not (yet) allowed to sign in, by lower-cased address.
  std::map<std::string, AccountState> accountStates;
  PartnerRecordService partner;

  // The store of requests made without a signed-in user (on the public paths).
  UserAccount anonymous;
  int64_t lastChange = 0;
  uint64_t nextSequence = 1;
  Observer observer;

  // Lets every held request go on; each counts as running work again before this returns.
  void releaseHeldLocked() {
    for (int port : heldPorts)
      platform::net::loopbackpeer::releaseAnswer(port);
    heldPorts.clear();
    ++releaseGeneration;
    changed.notify_all();
  }

  // --- tokens (under the lock)
  std::string randomToken() const {
    return platform::Base64::encodeURL(platform::Crypto::randomBytes(32));
  }

  std::string identityToken(const UserAccount& user, int64_t issuedAt) const {
    Dictionary header{{"alg", "HS256"}, {"typ", "JWT"}};
    Dictionary payload{{"username", user.id},
                       {"client_id", "vantaline"},
                       {"token_use", "id"},
                       {"iat", issuedAt},
                       {"exp", issuedAt + options.tokenLifetime}};
    std::string input = platform::Base64::encodeURL(jsonText(Value(header))) + "." +
                        platform::Base64::encodeURL(jsonText(Value(payload)));
    platform::Data signature =
        platform::Crypto::hmacSha256(signingKey, platform::Data::fromString(input));
    return input + "." + platform::Base64::encodeURL(signature);
  }

  Tokens issueLocked(const std::string& userKey, std::optional<std::string> refreshToken) {
    const UserAccount& user = users.at(userKey);
    double now = platform::Clock::now().timeIntervalSince1970;
    Tokens tokens;
    tokens.accessToken = randomToken();
    tokens.refreshToken = refreshToken ? *refreshToken : randomToken();
    tokens.idToken = identityToken(user, static_cast<int64_t>(now));
    tokens.expiresIn = options.tokenLifetime;
    accessTokens[tokens.accessToken] = AccessGrant{userKey, now + options.tokenLifetime};
    refreshTokens[tokens.refreshToken] = userKey;
    return tokens;
  }

  std::optional<std::string> userOfTokenLocked(const std::string& token) const {
    auto it = accessTokens.find(token);
    if (token.empty() || it == accessTokens.end() ||
        it->second.expiresAt <= platform::Clock::now().timeIntervalSince1970 ||
        !users.count(it->second.userKey))
      return std::nullopt;
    return it->second.userKey;
  }

  static Answer tokenAnswer(const Tokens& tokens, const UserAccount& user) {
    Dictionary answer{
        {"success", true},
        {"message", "Login successful"},
        {"accessToken", tokens.accessToken},
        {"refreshToken", tokens.refreshToken},
        {"idToken", tokens.idToken},
        {"expiresIn", tokens.expiresIn},
        {"data", Dictionary{{"userId", user.id}, {"country", user.profile["country"]}}}};
    return Answer{200, jsonText(Value(answer))};
  }

  // --- records (under the lock)
  int64_t nextChangeTimeLocked() {
    lastChange = std::max(lastChange + 1, nowMilliseconds());
    return lastChange;
  }

  static std::string collectionOf(const std::string& path, const Dictionary& parameters) {
    if (path == "/settings")
      return path + "?type=" + parameters["type"].stringOr("");
    return path;
  }

  // The file descriptions of an ECG reading are the service's own, given by "/ekg-doc": a reading
  // uploaded again without them keeps those stored. The stored form of the merged reading, or
  // none when nothing is kept.
  static std::optional<StoredRecord> withKeptFilesLocked(
      const std::map<std::string, StoredRecord>& stored,
      const std::string& collection,
      const std::string& key,
      const Dictionary& record) {
    if (collection != kEkgReadingsPath)
      return std::nullopt;
    auto before = stored.find(key);
    if (before == stored.end())
      return std::nullopt;
    const Dictionary kept = before->second.dictionary();
    Dictionary merged = record;
    bool keeps = false;
    for (const char* member : {"jkwFile", "enhancedJkwFile", "ekgImage", "audioFile"}) {
      if (!merged.contains(member) && kept.contains(member)) {
        merged.set(member, kept[member]);
        keeps = true;
      }
    }
    if (!keeps)
      return std::nullopt;
    const Value value(merged);
    auto text = platform::Json::serialize(value);
    size_t cursor = 0;
    return storedForm(value, text ? &*text : nullptr, nullptr, cursor, true);
  }

  // `body`: the request the records came in (their values were read from it), or none.
  void upsertLocked(UserAccount& user,
                    const std::string& collection,
                    const Array& list,
                    const std::shared_ptr<const std::string>& body) {
    auto& stored = user.records[collection];
    size_t cursor = 0;
    for (const Value& item : list) {
      const Dictionary* record = item.asDictionary();
      if (!record)
        continue;
      StoredRecord form;
      std::optional<std::string> text;
      if (!body || !spelledIn(item, body, cursor, form)) {
        auto written = platform::Json::serialize(item);
        text = written ? *written : std::string("{}");
        form = storedForm(item, written ? &*written : nullptr, body, cursor, !body);
      }
      std::optional<std::string> key = keyField(*record, collection);
      if (!key)
        key = text ? *text : std::string(form.text);
      if (auto kept = withKeptFilesLocked(stored, collection, *key, *record))
        form = std::move(*kept);
      StoredRecord& slot = stored[*key];
      slot.source = std::move(form.source);
      slot.text = form.text;
      slot.value = std::move(form.value);
      slot.changedAt = nextChangeTimeLocked();
      slot.sequence = nextSequence++;
    }
  }

  // Records read as their text in `body`: each is stored as that text.
  void upsertTextsLocked(UserAccount& user,
                         const std::string& collection,
                         const std::vector<RecordText>& texts,
                         const std::shared_ptr<const std::string>& body) {
    auto& stored = user.records[collection];
    for (const RecordText& record : texts) {
      const std::string key = collection == kReminderSettings ? *keyField({}, collection)
                              : record.key                    ? *record.key
                                                              : std::string(record.text);
      std::optional<StoredRecord> kept;
      if (collection == kEkgReadingsPath)
        if (auto read = platform::Json::parse(record.text); read && read->asDictionary())
          kept = withKeptFilesLocked(stored, collection, key, *read->asDictionary());
      StoredRecord& slot = stored[key];
      if (kept) {
        slot.source = std::move(kept->source);
        slot.text = kept->text;
        slot.value = std::move(kept->value);
      } else {
        slot.source = body;
        slot.text = record.text;
        slot.value = Value();
      }
      slot.changedAt = nextChangeTimeLocked();
      slot.sequence = nextSequence++;
    }
  }

  // The records of a collection in the order of change (a change time is never given twice).
  const std::vector<const StoredRecord*>& changeOrderLocked(UserAccount& user,
                                                            const std::string& collection) {
    static const std::vector<const StoredRecord*> none;
    auto it = user.records.find(collection);
    if (it == user.records.end())
      return none;
    UserAccount::ChangeOrder& order = user.changeOrders[collection];
    if (order.stamp == lastChange && order.size == it->second.size())
      return order.records;
    order.records.clear();
    order.records.reserve(it->second.size());
    for (const auto& [key, stored] : it->second)
      order.records.push_back(&stored);
    std::sort(order.records.begin(), order.records.end(),
              [](const StoredRecord* a, const StoredRecord* b) {
                return a->changedAt != b->changedAt ? a->changedAt < b->changedAt
                                                    : a->sequence < b->sequence;
              });
    order.stamp = lastChange;
    order.size = it->second.size();
    return order.records;
  }

  // The text of a page of records: the records' own texts in the page's frame, the same text as
  // the page's value written whole.
  // The kept intakes of the medicines and local days (by each record's "timeZone" offset) of
  // `sent`, in the order of change.
  Array intakeDaysLocked(UserAccount& user, const Array& sent) {
    constexpr int64_t kDayMs = 86'400'000;
    auto dayOf = [](const Dictionary& record) {
      const int64_t offset = static_cast<int64_t>(std::strtoll(
                                 record["timeZone"].stringOr("0").c_str(), nullptr, 10)) *
                             1000;
      const auto at = static_cast<int64_t>(numberOf(record["consumedTime"])) + offset;
      return (at >= 0 ? at / kDayMs : (at - kDayMs + 1) / kDayMs);
    };
    std::set<std::pair<std::string, int64_t>> days;
    for (const Value& item : sent)
      if (const Dictionary* record = item.asDictionary())
        days.emplace((*record)["medicineId"].stringOr(""), dayOf(*record));
    Array out;
    for (const StoredRecord* stored : changeOrderLocked(user, kMedicationTrackPath)) {
      const Dictionary record = stored->dictionary();
      if (days.count({record["medicineId"].stringOr(""), dayOf(record)}))
        out.push_back(Value(record));
    }
    return out;
  }

  // The record's text as answered: an object without a "modifiedDate" of its own gets the
  // server's change time under it, first among its members.
  static void appendStampedLocked(std::string& text, const StoredRecord& stored) {
    const std::string_view record = stored.text;
    if (record.size() < 2 || record.front() != '{' ||
        record.find("\"modifiedDate\"") != std::string_view::npos) {
      text += record;
      return;
    }
    text += R"({"modifiedDate":)";
    text += std::to_string(stored.changedAt);
    const std::string_view members = record.substr(1);
    if (members.find_first_not_of(" \t\r\n") != std::string_view::npos &&
        members[members.find_first_not_of(" \t\r\n")] != '}')
      text += ',';
    text += members;
  }

  std::string pageLocked(UserAccount& user,
                         const std::string& collection,
                         const Dictionary& parameters) {
    double since = numberOf(parameters["lastSyncedTime"]);
    double offsetValue = numberOf(parameters["nextpaginationKey"]);
    size_t offset = offsetValue > 0 && offsetValue < 1e9 ? static_cast<size_t>(offsetValue) : 0;
    // A window ("fromDate", "toDate", ms) answers the intakes of those days, however old; else
    // the records changed after `since`: the end of the collection's order of change. Either
    // way in the order of change.
    const bool windowed = collection == kMedicationTrackPath && parameters.contains("fromDate") &&
                          parameters.contains("toDate");
    const auto& order = changeOrderLocked(user, collection);
    std::vector<const StoredRecord*> inWindow;
    std::span<const StoredRecord* const> changed;
    if (windowed) {
      const double windowFrom = numberOf(parameters["fromDate"]);
      const double windowTo = numberOf(parameters["toDate"]);
      for (const StoredRecord* stored : order) {
        const double at = numberOf(stored->dictionary()["consumedTime"]);
        if (at >= windowFrom && at <= windowTo)
          inWindow.push_back(stored);
      }
      changed = inWindow;
    } else {
      const auto first = std::partition_point(order.begin(), order.end(), [since](const auto* r) {
        return !(static_cast<double>(r->changedAt) > since);
      });
      changed = std::span<const StoredRecord* const>(first, order.end());
    }
    size_t end = std::min(changed.size(), offset + options.pageSize);
    Dictionary tail;
    if (end < changed.size()) {
      tail.set("lastSyncedTime", static_cast<int64_t>(since));
      tail.set("nextpaginationKey", static_cast<int64_t>(end));
    } else {
      tail.set("lastSyncedTime", nowMilliseconds());
      tail.set("nextpaginationKey", static_cast<int64_t>(0));
    }
    bool allText = true;
    size_t length = 0;
    for (size_t i = offset; i < end; ++i) {
      allText = allText && changed[i]->hasText();
      length += changed[i]->text.size() + 1;
    }
    if (!allText) {
      // A record kept as its value: the page is written whole, as the value says.
      Array data;
      data.reserve(end > offset ? end - offset : 0);
      for (size_t i = offset; i < end; ++i) {
        Value record = changed[i]->record();
        if (const Dictionary* fields = record.asDictionary();
            fields && !fields->contains("modifiedDate")) {
          Dictionary stamped{{"modifiedDate", changed[i]->changedAt}};
          for (const auto& [key, value] : *fields)
            stamped.set(key, value);
          record = Value(std::move(stamped));
        }
        data.push_back(std::move(record));
      }
      Dictionary page{{"success", true}, {"data", Value(std::move(data))}};
      for (const auto& [key, value] : tail)
        page.set(key, value);
      return jsonText(Value(page));
    }
    const std::string tailText = jsonText(Value(tail));
    std::string text = R"({"success":true,"data":[)";
    text.reserve(text.size() + length + tailText.size() + 2);
    for (size_t i = offset; i < end; ++i) {
      if (i > offset)
        text += ',';
      appendStampedLocked(text, *changed[i]);
    }
    // The tail's members follow the list in the page's object: `{"lastSyncedTime":...}` without
    // its opening brace.
    text += "],";
    text.append(tailText, 1);
    return text;
  }

  // The recording files of "/ekg-doc": the ECG reading stored with the body's "measurementDate"
  // gets a description ("key", "url", "expires") of each file sent and is answered; nothing when
  // no such reading is stored.
  std::optional<Dictionary> storeEkgFilesLocked(UserAccount& user, const Dictionary& body) {
    auto readings = user.records.find(kEkgReadingsPath);
    if (readings == user.records.end() || !body["measurementDate"].isNumber())
      return std::nullopt;
    const double date = numberOf(body["measurementDate"]);
    for (auto& [key, stored] : readings->second) {
      const Dictionary found = stored.dictionary();
      if (!found["measurementDate"].isNumber() || numberOf(found["measurementDate"]) != date)
        continue;
      const std::string name = found["uuid"].stringOr(key);
      Dictionary record = found;
      for (const char* member : {"jkwFile", "enhancedJkwFile", "ekgImage"}) {
        if (!body.contains(member))
          continue;
        const std::string fileKey = name + "-" + member;
        if (auto bytes = platform::Base64::decode(body[member].stringOr("")))
          pictures["/files/" + fileKey] = bytes->toString();
        record.set(member, Dictionary{{"key", fileKey},
                                      {"url", base + "/files/" + fileKey},
                                      {"expires", nowMilliseconds() + 3600000}});
      }
      stored.changedAt = nextChangeTimeLocked();
      const Value changedRecord(record);
      auto text = platform::Json::serialize(changedRecord);
      size_t cursor = 0;
      StoredRecord form = storedForm(changedRecord, text ? &*text : nullptr, nullptr, cursor, true);
      stored.source = std::move(form.source);
      stored.text = form.text;
      stored.value = std::move(form.value);
      return record;
    }
    return std::nullopt;
  }

  // --- routes (under the lock)
  Answer login(const Dictionary& body) {
    if (const Value* refresh = body.find("refreshToken")) {
      auto it = refreshTokens.find(refresh->stringOr(""));
      if (it == refreshTokens.end() || !users.count(it->second))
        return Answer{400, envelopeError("INVALID_REFRESH_TOKEN", "Invalid refresh token.")};
      std::string userKey = it->second;
      Tokens tokens = issueLocked(userKey, it->first);
      return tokenAnswer(tokens, users.at(userKey));
    }
    std::string userKey = lowerCased(body["emailAddress"].stringOr(""));
    auto user = users.find(userKey);
    if (user == users.end() || user->second.password != body["password"].stringOr(""))
      return Answer{400, envelopeError("INVALID_GRANT", "Incorrect username or password.")};
    if (auto refusal = signInRefusalLocked(userKey))
      return *refusal;
    if (const std::string* country = body["country"].asString(); country && !country->empty())
      user->second.profile.set("country", *country);
    Tokens tokens = issueLocked(userKey, std::nullopt);
    return tokenAnswer(tokens, user->second);
  }

  // --- sign-up accounts (under the lock)
  std::optional<Answer> signInRefusalLocked(const std::string& userKey) const {
    auto state = accountStates.find(userKey);
    if (state == accountStates.end())
      return std::nullopt;
    if (state->second == AccountState::unverified)
      return Answer{400, envelopeError("INVALID_CREDS_VERIFICATION",
                                       "The e-mail address is not verified yet.")};
    if (state->second == AccountState::markedForDeletion)
      return Answer{400,
                    envelopeError("ACCOUNT_FOR_DELETION", "The account is marked for deletion.")};
    return std::nullopt;
  }

  UserAccount& addUserLocked(const std::string& emailAddress, const std::string& password) {
    std::string key = lowerCased(emailAddress);
    UserAccount& user = users[key];
    if (user.id.empty())
      user.id = lowerCased(platform::UUID().uuidString());
    user.emailAddress = emailAddress;
    user.password = password;
    user.profile.set("emailAddress", key);
    user.profile.set("userId", user.id);
    return user;
  }

  Answer signUp(const Dictionary& body) {
    const std::string* emailAddress = body["emailAddress"].asString();
    const std::string* password = body["password"].asString();
    if (!emailAddress || emailAddress->empty() || !password || password->empty())
      return Answer{400, envelopeError("INVALID_REQUEST", "An address and a password are needed.")};
    std::string key = lowerCased(*emailAddress);
    if (users.count(key))
      return Answer{400, envelopeError("PROCESSING_ERROR", "The user already exists.")};
    UserAccount& user = addUserLocked(*emailAddress, *password);
    for (const auto& [name, value] : body)
      if (name != "emailAddress" && name != "password")
        user.profile.set(name, value);
    accountStates[key] = AccountState::unverified;
    return Answer{200, jsonText(Value(Dictionary{{"success", true},
                                                 {"message", "User registered."},
                                                 {"data", Value(Dictionary{})}}))};
  }
  // --- end of the sign-up accounts

  // --- account recovery: "/forgot-password" and "/resend-verification" take an address and
  // answer success whether or not an account has it, so the answers tell nothing about accounts.
  std::optional<Answer> accountRecoveryRoute(const std::string& method,
                                             const std::string& path,
                                             const Dictionary& parameters) {
    if (method != "POST" || (path != "/forgot-password" && path != "/resend-verification"))
      return std::nullopt;
    const std::string* address = parameters["emailAddress"].asString();
    if (!address || address->empty())
      return Answer{400, envelopeError("INVALID_REQUEST", "An e-mail address is required.")};
    return Answer{200, R"({"success":true})"};
  }

  // --- account settings: DELETE "/cloud-user-data" forgets the user's records and documents,
  // marks the profile non-cloud ("cloudOpt" 0) and answers the profile as the user data
  // ("data": {"attributes": profile}).
  std::optional<Answer> accountSettingsRoute(const std::string& method,
                                             const std::string& path,
                                             UserAccount& owner) {
    if (path != "/cloud-user-data" || method != "DELETE")
      return std::nullopt;
    owner.records.clear();
    owner.changeOrders.clear();
    owner.documents.clear();
    owner.profile.set("cloudOpt", int64_t{0});
    return Answer{200, jsonText(Value(Dictionary{
                           {"success", true},
                           {"data", Value(Dictionary{{"attributes", Value(owner.profile)}})}}))};
  }
  // --- end of the account settings

  // --- rewards: the balance of the user's account and its gift-card orders.
  // A whole number in 64 bits (an integral double counts); none for anything else.
  static std::optional<int64_t> wholeNumber(const Value& value) {
    switch (value.kind()) {
      case Value::Kind::Int:
        return value.longLongValue();
      case Value::Kind::UInt:
        if (value.unsignedLongLongValue() > static_cast<uint64_t>(INT64_MAX))
          return std::nullopt;
        return value.longLongValue();
      case Value::Kind::Double: {
        const double number = value.doubleValue();
        if (!(number > -9.2e18 && number < 9.2e18) ||
            number != static_cast<double>(static_cast<int64_t>(number)))
          return std::nullopt;
        return static_cast<int64_t>(number);
      }
      default:
        return std::nullopt;
    }
  }

  std::optional<Answer> rewardsRoute(const std::string& method,
                                     const std::string& path,
                                     const Dictionary& parameters,
                                     UserAccount& owner) {
    if (path == "/rewards-balance" && method == "GET") {
      if (!owner.rewards)
        return Answer{400, envelopeError("USER_BALANCE_RECORD_NOT_FOUND", "No rewards balance.")};
      Dictionary calculation{{"cashValue", owner.rewards->cashValue},
                             {"points", owner.rewards->points}};
      if (owner.rewards->currency)
        calculation.set("currency", *owner.rewards->currency);
      return Answer{200,
                    jsonText(Value(Dictionary{
                        {"success", true},
                        {"data", Value(Dictionary{{"balance", owner.rewards->balance},
                                                  {"rewardsCalculation", Value(calculation)}})}}))};
    }
    if (path != "/rewards-gc-generate" || method != "POST")
      return std::nullopt;
    const Answer refused{400, envelopeError("INVALID_REQUEST", "The order is not valid.")};
    if (!owner.rewards)
      return refused;
    const WebServiceStandIn::RewardsAccount& account = *owner.rewards;
    const Array* cards = parameters["cards"].asArray();
    const std::string* app = parameters["app"].asString();
    auto date = wholeNumber(parameters["date"]);
    if (!cards || cards->empty() || !app || *app != "TDM" || !date ||
        !wholeNumber(parameters["timeZone"]))
      return refused;
    const std::string currency = account.currency.value_or("");
    for (const Value& card : *cards) {
      const std::string* code = card["currencyCode"].asString();
      if (!card.isDictionary() || wholeNumber(card["cash"]) != account.cashValue ||
          wholeNumber(card["points"]) != account.points || !code || *code != currency)
        return refused;
    }
    const auto count = static_cast<int64_t>(cards->size());
    if (account.points <= 0 || count > account.balance / account.points)
      return refused;
    owner.rewards->balance -= count * account.points;
    owner.redemptions.push_back(Dictionary{{"date", *date},
                                           {"cash", count * account.cashValue},
                                           {"unit", currency},
                                           {"totalRewardsRedeemed", count * account.points}});
    return Answer{200, R"({"success":true})"};
  }
  // A decimal text of a whole number, or a whole number; none for anything else.
  static std::optional<int64_t> decimalParameter(const Value& value) {
    if (const std::string* text = value.asString()) {
      if (text->empty())
        return std::nullopt;
      try {
        size_t used = 0;
        const long long number = std::stoll(*text, &used, 10);
        if (used != text->size())
          return std::nullopt;
        return number;
      } catch (...) {
        return std::nullopt;
      }
    }
    return wholeNumber(value);
  }

  std::optional<Answer> rewardsHistoryRoute(const std::string& method,
                                            const std::string& path,
                                            const Dictionary& parameters,
                                            UserAccount& owner) {
    if (method != "GET" || (path != "/rewards-history" && path != "/rewards-redemption-history"))
      return std::nullopt;
    const Answer refused{400, envelopeError("INVALID_REQUEST", "The request is not valid.")};
    auto from = decimalParameter(parameters["dateFrom"]);
    auto to = decimalParameter(parameters["dateTo"]);
    if (!from || !to)
      return refused;
    auto inRange = [&](const Dictionary& row) {
      auto date = wholeNumber(row["date"]);
      return date && *date >= *from && *date <= *to;
    };
    auto byDate = [](std::vector<Dictionary> rows) {
      std::stable_sort(rows.begin(), rows.end(), [](const Dictionary& a, const Dictionary& b) {
        return wholeNumber(a["date"]).value_or(0) < wholeNumber(b["date"]).value_or(0);
      });
      return rows;
    };
    auto envelope = [](Dictionary data) {
      return Answer{
          200, jsonText(Value(Dictionary{{"success", true}, {"data", Value(std::move(data))}}))};
    };
    if (path == "/rewards-redemption-history") {
      std::vector<Dictionary> found;
      for (const Dictionary& redemption : owner.redemptions) {
        if (!inRange(redemption))
          continue;
        Dictionary row = redemption;
        if (!row.contains("cashValue") && row.contains("cash"))
          row.set("cashValue", row["cash"]);
        found.push_back(std::move(row));
      }
      Array list;
      for (Dictionary& row : byDate(std::move(found)))
        list.push_back(Value(std::move(row)));
      return envelope(Dictionary{{"redemptionList", Value(std::move(list))}});
    }
    auto daily = decimalParameter(parameters["daily"]);
    auto monthly = decimalParameter(parameters["monthly"]);
    const std::string* app = parameters["app"].asString();
    const bool flagsValid = daily && monthly && (*daily == 0 || *daily == 1) &&
                            (*monthly == 0 || *monthly == 1) && *daily + *monthly == 1;
    if (!flagsValid || !decimalParameter(parameters["timeZone"]) || !app || *app != "TDM" ||
        parameters["locale"].stringOr("").empty())
      return refused;
    const bool isMonthly = *monthly == 1;
    std::vector<Dictionary> rows;
    Array oneTime;
    if (owner.earnings) {
      for (const Dictionary& row : isMonthly ? owner.earnings->monthly : owner.earnings->daily)
        if (inRange(row))
          rows.push_back(row);
      if (owner.earnings->oneTime)
        oneTime.push_back(Value(*owner.earnings->oneTime));
    }
    Array list;
    for (Dictionary& row : byDate(std::move(rows)))
      list.push_back(Value(std::move(row)));
    return envelope(
        Dictionary{{"rewardsOneTime", Value(std::move(oneTime))},
                   {isMonthly ? "rewardsMonthly" : "rewardsDaily", Value(std::move(list))}});
  }
  // --- end of the rewards
  // GET "/historical-insights" of a user with seeded insights: those of the query's "frequency"
  // whose "createdDate" lies in ["fromDate", "toDate"], as the one element of "data".
  std::optional<Answer> historicalInsightsRoute(const std::string& method,
                                                const std::string& path,
                                                const Dictionary& parameters,
                                                UserAccount& owner) {
    if (method != "GET" || path != "/historical-insights" || !owner.historicalInsights)
      return std::nullopt;
    auto from = decimalParameter(parameters["fromDate"]);
    auto to = decimalParameter(parameters["toDate"]);
    const std::string frequency = parameters["frequency"].stringOr("");
    if (!from || !to || frequency.empty())
      return Answer{400, envelopeError("INVALID_REQUEST", "The request is not valid.")};
    Array found;
    for (const Value& insight : *owner.historicalInsights) {
      const Dictionary* values = insight.asDictionary();
      if (!values)
        continue;
      auto created = wholeNumber((*values)["createdDate"]);
      if (created && *created >= *from && *created <= *to &&
          (*values)["frequency"].stringOr("") == frequency)
        found.push_back(insight);
    }
    Array data;
    if (!found.empty())
      data.push_back(Value(Dictionary{{"insights", Value(std::move(found))}}));
    return Answer{200,
                  jsonText(Value(Dictionary{{"success", true}, {"data", Value(std::move(data))}}))};
  }
  // --- care team: "/get-caregiver" answers the team and the features, "/add-caregiver" adds
  // each entry of "careGiverList" as pending with a new id, "/update-caregiver" replaces the
  // frequency, name and shared vitals of the listed members by "careGiverId", DELETE
  // "/delete-caregiver" removes the member of "careGiverId", "/send-caregiver-report" keeps the
  // body.
  std::optional<Answer> careTeamRoute(const std::string& method,
                                      const std::string& path,
                                      const Dictionary& parameters,
                                      UserAccount& owner) {
    auto done = [] { return Answer{200, R"({"success":true,"data":{}})"}; };
    auto position = [&](const std::string& id) -> std::optional<size_t> {
      for (size_t i = 0; i < owner.careGivers.size(); ++i)
        if (const Dictionary* member = owner.careGivers[i].asDictionary();
            member && member->get("careGiverId").stringOr("") == id)
          return i;
      return std::nullopt;
    };
    if (path == "/get-caregiver" && method == "GET")
      return Answer{
          200,
          jsonText(Value(Dictionary{
              {"success", true},
              {"data", Value(Dictionary{{"careGiver", Value(owner.careGivers)},
                                        {"supportedFeatures", Value(owner.careTeamFeatures)}})}}))};
    if (path == "/add-caregiver" && method == "POST") {
      const Array* list = parameters["careGiverList"].asArray();
      if (!list || list->empty())
        return Answer{400, envelopeError("INVALID_REQUEST", "No members to add.")};
      for (const auto& item : *list) {
        Dictionary member = item.asDictionary() ? *item.asDictionary() : Dictionary{};
        member.set("careGiverId", "cg-" + std::to_string(++owner.careGiversAdded));
        member.set("status", "PENDING");
        owner.careGivers.push_back(Value(member));
      }
      return done();
    }
    if (path == "/update-caregiver" && method == "POST") {
      const Array* list = parameters["careGiverList"].asArray();
      if (!list)
        return Answer{400, envelopeError("INVALID_REQUEST", "No members to update.")};
      for (const auto& item : *list) {
        const Dictionary* update = item.asDictionary();
        auto at = update ? position(update->get("careGiverId").stringOr("")) : std::nullopt;
        if (!at)
          return Answer{400, envelopeError("CAREGIVER_NOT_FOUND", "No such member.")};
        Dictionary member = *owner.careGivers[*at].asDictionary();
        for (const char* key : {"frequency", "name", "shareInfo"})
          if (update->contains(key))
            member.set(key, update->get(key));
        owner.careGivers[*at] = Value(member);
      }
      return done();
    }
    if (path == "/delete-caregiver" && method == "DELETE") {
      auto at = position(parameters["careGiverId"].stringOr(""));
      if (!at)
        return Answer{400, envelopeError("CAREGIVER_NOT_FOUND", "No such member.")};
      owner.careGivers.erase(owner.careGivers.begin() + static_cast<std::ptrdiff_t>(*at));
      return done();
    }
    if (path == "/send-caregiver-report" && method == "POST") {
      owner.careTeamReports.push_back(Value(parameters));
      return done();
    }
    return std::nullopt;
  }
  // --- end of the care team

  // --- report history: "/premium-report" GET answers the page of "type" that
  // "nextpaginationKey" names ("" the first, "2" the second, ...), with the next page's key
  // unless it is the last (a key that names no page: an empty page); "/premium-report/resend"
  // POST answers success; "/view-report" POST answers the file address of "reportId".
  std::optional<Answer> reportHistoryRoute(const std::string& method,
                                           const std::string& path,
                                           const Dictionary& parameters,
                                           UserAccount& owner) {
    if (path == "/premium-report" && method == "GET") {
      const auto& pages = owner.reportPages[parameters["type"].stringOr("")];
      const std::string key = parameters["nextpaginationKey"].stringOr("");
      size_t index = 0;
      if (!key.empty()) {
        size_t number = 0;
        auto [end, error] = std::from_chars(key.data(), key.data() + key.size(), number);
        index = error == std::errc() && end == key.data() + key.size() && number >= 2
                    ? number - 1
                    : pages.size();
      }
      Dictionary page{{"success", true},
                      {"data", Value(index < pages.size() ? pages[index] : Array{})}};
      if (index + 1 < pages.size())
        page.set("nextpaginationKey", std::to_string(index + 2));
      return Answer{200, jsonText(Value(std::move(page)))};
    }
    if (path == "/premium-report/resend" && method == "POST")
      return Answer{200, R"({"success":true})"};
    if (path == "/view-report" && method == "POST") {
      auto address = owner.reportAddresses.find(parameters["reportId"].stringOr(""));
      if (address == owner.reportAddresses.end())
        return Answer{400, envelopeError("REPORT_NOT_FOUND", "No such report.")};
      return Answer{200,
                    jsonText(Value(Dictionary{{"success", true}, {"reportURL", address->second}}))};
    }
    return std::nullopt;
  }
  // --- end of the report history

  // --- rewards content: the introduction's document, the shop's catalogue and the promotion.
  std::optional<Answer> rewardsContentRoute(const std::string& method,
                                            const std::string& path,
                                            const Dictionary& parameters) {
    const Answer refused{400, envelopeError("INVALID_REQUEST", "The request is not valid.")};
    auto listed = [](Array list) {
      return Answer{
          200, jsonText(Value(Dictionary{{"success", true}, {"data", Value(std::move(list))}}))};
    };
    if (path == "/rewards-onboarding" && method == "GET") {
      const std::string* locale = parameters["locale"].asString();
      if (parameters["app"].stringOr("") != "TDM" || !locale || locale->empty())
        return refused;
      auto it = onboardingAnswers.find(*locale);
      if (it == onboardingAnswers.end())
        it = onboardingAnswers.find("en-US");
      if (it != onboardingAnswers.end())
        return Answer{200, jsonText(it->second)};
      return Answer{200,
                    jsonText(Value(Dictionary{{"success", true},
                                              {"data", Value(rewardscontent::onboardingData())}}))};
    }
    if (path == "/shop/products" && method == "GET") {
      const std::string* country = parameters["country"].asString();
      if (!country)
        return refused;
      if (*country != "us")
        return listed({});
      const bool afibOnly = parameters["filterType"].stringOr("") == "afib";
      Array products;
      for (const Value& product :
           shopCatalogue ? *shopCatalogue : rewardscontent::shopProducts(base))
        if (!afibOnly || (product["afib"].isBool() && product["afib"].boolValue()))
          products.push_back(product);
      return listed(std::move(products));
    }
    if (path == "/upsell/products" && method == "POST") {
      const std::string* country = parameters["country"].asString();
      if (!country)
        return refused;
      if (*country != "us")
        return listed({});
      return listed(upsellCatalogue ? *upsellCatalogue : Array{});
    }
    return std::nullopt;
  }

  // `body`: the request's body, from which `parameters` were read (none for a body-less request).
  // `upload`: the record lists read as text, empty in `parameters`.
  Answer route(const std::string& method,
               const std::string& path,
               const Dictionary& parameters,
               const std::shared_ptr<const std::string>& body,
               UserAccount* user,
               UserAccount& anonymous,
               const UploadText* upload) {
    auto ok = [](Value data) {
      return Answer{200, jsonText(Value(Dictionary{{"success", true}, {"data", std::move(data)}}))};
    };
    if (path == "/login" && method == "POST")
      return login(parameters);
    if (path == "/force-update" && method == "GET")
      return ok(Value(applicationSettings));
    if (path == "/new-session/sivaro" && method == "POST")
      return ok(Value(Dictionary{{"sessionToken", sivaroSessionToken}}));
    if (path == "/signup" && method == "POST")
      return signUp(parameters);
    if (auto answer = accountRecoveryRoute(method, path, parameters))
      return *answer;
    UserAccount& owner = user ? *user : anonymous;
    if (recordPaths().count(path)) {
      std::string collection = collectionOf(path, parameters);
      if (method == "GET")
        return Answer{200, pageLocked(owner, collection, parameters)};
      if (method == "POST") {
        Array uploaded;
        for (const char* name : kRecordLists)
          if (const Array* list = parameters[name].asArray()) {
            const std::vector<RecordText>* texts = nullptr;
            if (upload)
              if (auto it = upload->lists.find(std::string_view(name)); it != upload->lists.end())
                texts = &it->second;
            if (texts)
              upsertTextsLocked(owner, collection, *texts, body);
            else
              upsertLocked(owner, collection, *list, body);
            // Intakes are answered with what was sent.
            if (collection == kMedicationTrackPath) {
              if (texts) {
                for (const auto& record : *texts)
                  if (auto value = platform::Json::parse(record.text))
                    uploaded.push_back(*value);
              } else {
                uploaded = *list;
              }
            }
            break;
          }
        // A device save creates, updates or deactivates the one device its body is.
        if (collection == kUserDevicePath && parameters.contains("deviceLocalName"))
          upsertLocked(owner, collection, Array{Value(parameters)}, body);
        if (parameters.contains("lastSyncedTime") || parameters.contains("nextpaginationKey"))
          return Answer{200, pageLocked(owner, collection, parameters)};
        // Intakes come back as the service keeps them: every kept intake of each sent
        // medicine's day, which the app stores in place of that day's.
        if (collection == kMedicationTrackPath)
          return Answer{
              200, jsonText(Value(Dictionary{{"success", true},
                                             {"data", Value(intakeDaysLocked(owner, uploaded))},
                                             {"lastSyncedTime", nowMilliseconds()}}))};
        return Answer{200, jsonText(Value(Dictionary{{"success", true},
                                                     {"data", Value(Array{})},
                                                     {"lastSyncedTime", nowMilliseconds()}}))};
      }
    }
    if (path == "/user") {
      if (method == "GET")
        return ok(Value(userDocument(owner.profile)));
      if (method == "POST") {
        for (const auto& [key, value] : parameters)
          if (key != "emailAddress" && key != "userId")
            owner.profile.set(key, value);
        return ok(Value(userDocument(owner.profile)));
      }
      if (method == "DELETE" && user) {
        std::string key = lowerCased(user->emailAddress);
        std::erase_if(accessTokens, [&](const auto& e) { return e.second.userKey == key; });
        std::erase_if(refreshTokens, [&](const auto& e) { return e.second == key; });
        users.erase(key);
        accountStates.erase(key);
        return Answer{200, R"({"success":true})"};
      }
    }
    if (path == "/init-user" && method == "GET") {
      // The user's profile fields and each device's under "attributes", as the service's
      // initial details carry them.
      Array devices;
      if (auto it = owner.records.find("/user-device"); it != owner.records.end())
        for (const auto& [key, stored] : it->second)
          devices.push_back(Value(Dictionary{{"attributes", stored.record()}}));
      return ok(Value(Dictionary{{"user", Value(userDocument(owner.profile))},
                                 {"deviceList", Value(devices)}}));
    }
    if (auto answer = accountSettingsRoute(method, path, owner))
      return *answer;
    if (auto answer = rewardsRoute(method, path, parameters, owner))
      return *answer;
    if (auto answer = rewardsHistoryRoute(method, path, parameters, owner))
      return *answer;
    if (auto answer = historicalInsightsRoute(method, path, parameters, owner))
      return *answer;
    if (auto answer = rewardsContentRoute(method, path, parameters))
      return *answer;
    if (auto answer = careTeamRoute(method, path, parameters, owner))
      return *answer;
    if (auto answer = reportHistoryRoute(method, path, parameters, owner))
      return *answer;
    // The protected copy: the file received, served under a new address.
    if (path == "/encrypt-pdf" && method == "POST") {
      auto bytes = platform::Base64::decode(parameters["file"].stringOr(""));
      if (!bytes || parameters["password"].stringOr("").empty())
        return Answer{400, envelopeError("INVALID_FILE", "No file to protect.")};
      const std::string served = "/files/encrypted-" + std::to_string(++encryptedFiles) + ".pdf";
      pictures[served] = bytes->toString();
      return Answer{
          200, jsonText(Value(Dictionary{{"success", true}, {"encryptedFileUrl", base + served}}))};
    }
    if (path == "/ekg-doc" && method == "POST" &&
        (parameters.contains("jkwFile") || parameters.contains("ekgImage")))
      if (auto stored = storeEkgFilesLocked(owner, parameters))
        return ok(Value(*stored));
    if (path == "/download-medicine-list" && method == "GET") {
      const std::string version = parameters["version"].stringOr("");
      if (auto served = medicineLists.find(version); served != medicineLists.end())
        return ok(Value(base + served->second));
      return ok(Value(Dictionary{}));
    }
    // The user's picture: an upload becomes the picture the profile names, a deletion leaves the
    // profile without one.
    if (path == "/user/profile-image") {
      if (method == "POST") {
        const std::string image = parameters["profileImage"].stringOr("");
        const size_t comma = image.find(',');
        if (comma != std::string::npos)
          if (auto bytes = platform::Base64::decode(image.substr(comma + 1))) {
            const std::string served =
                "/pictures/profile-" + std::to_string(++profilePictures) + ".jpg";
            pictures[served] = bytes->toString();
            owner.profile.set("profilePicture", base + served);
          }
      } else if (method == "DELETE") {
        owner.profile.erase("profilePicture");
      }
    }
    if (documentPaths().count(path)) {
      if (method == "POST") {
        owner.documents[path] = Value(parameters);
        return ok(Value(Dictionary{}));
      }
      if (method == "DELETE") {
        owner.documents.erase(path);
        return Answer{200, R"({"success":true})"};
      }
      auto it = owner.documents.find(path);
      // The service holds the report's introduction for every user, in the asked language.
      if (it == owner.documents.end() && path == "/static-contents" &&
          parameters["type"].stringOr("") == "premiumReport")
        return ok(Value(rewardscontent::premiumReportContents(parameters["locale"].stringOr(""))));
      return ok(it == owner.documents.end() ? Value(Dictionary{}) : it->second);
    }
    return Answer{404, envelopeError("NOT_FOUND", "No such path.")};
  }

  // Whether a fault set for exactly this path would answer a request of that method.
  bool hasFaultLocked(const std::string& path, const std::string& method) const {
    auto it = faults.find(path);
    return it != faults.end() &&
           std::any_of(it->second.begin(), it->second.end(),
                       [&](const Fault& f) { return f.method.empty() || f.method == method; });
  }

  static Answer servedFile(const std::string& path, const std::string& bytes) {
    const bool pdf = path.size() >= 4 && path.compare(path.size() - 4, 4, ".pdf") == 0;
    return Answer{200, bytes, false, pdf ? "application/pdf" : "image/png"};
  }

  // The answer to one request, checks first.
  Answer answer(const httplib::Request& request,
                const JournalEntry& entry,
                const std::shared_ptr<const std::string>& body) {
    const std::string& path = request.path;
    {
      std::lock_guard lock(mutex);
      if (path.rfind("/images/", 0) == 0 && request.method == "GET") {
        if (!rewardscontent::isPictureName(path.substr(8)))
          return Answer{404, envelopeError("NOT_FOUND", "No such picture.")};
        return Answer{200, rewardscontent::picturePNG(path.substr(8)), false, "image/png"};
      }
      // A fault set for a served file's own path answers first (an address that expired).
      if (auto picture = pictures.find(path);
          picture != pictures.end() && !hasFaultLocked(path, request.method))
        return servedFile(path, picture->second);
    }
    if (path == options.maintenancePath) {
      std::lock_guard lock(mutex);
      return Answer{maintenanceStatus, maintenanceBody};
    }
    std::optional<Fault> fault;
    {
      std::lock_guard lock(mutex);
      for (const std::string& key : {path, std::string("*")}) {
        auto it = faults.find(key);
        if (it == faults.end())
          continue;
        auto first = std::find_if(it->second.begin(), it->second.end(), [&](const Fault& f) {
          return f.method.empty() || f.method == request.method;
        });
        if (first == it->second.end())
          continue;
        fault = *first;
        if (first->times > 0 && --first->times == 0)
          it->second.erase(first);
        break;
      }
    }
    if (fault) {
      switch (fault->kind) {
        case Fault::Kind::status:
        case Fault::Kind::body:
          return Answer{fault->status, fault->text};
        case Fault::Kind::errorCode:
          return Answer{fault->status, envelopeError(fault->text, "Scripted failure.")};
        case Fault::Kind::drop:
          return Answer{200, "", true};
        case Fault::Kind::hold: {
          // The client of this process stops counting the request as running work; the release
          // (releaseHeldLocked) counts it again before this thread goes on.
          // Counted as held first, so a test that sees the clock idle also sees the hold.
          std::unique_lock lock(mutex);
          heldPorts.insert(request.remote_port);
          platform::net::loopbackpeer::holdAnswer(request.remote_port);
          changed.notify_all();
          uint64_t generation = releaseGeneration;
          changed.wait(lock, [&] { return stopping || releaseGeneration != generation; });
          break;
        }
      }
    }

    {
      std::lock_guard lock(mutex);
      if (auto picture = pictures.find(path); picture != pictures.end())
        return servedFile(path, picture->second);
    }

    if (path == playlistItemsPath && request.method == "GET") {
      std::lock_guard lock(mutex);
      auto list = playlists.find(entry.queryItems["playlistId"].stringOr(""));
      if (list == playlists.end())
        return Answer{404, R"({"error":{"code":404,"message":"Playlist not found."}})"};
      if (entry.queryItems["key"].stringOr("") != list->second.first)
        return Answer{403, R"({"error":{"code":403,"message":"The key is not valid."}})"};
      return Answer{200, jsonText(list->second.second)};
    }
    // The partner's endpoints follow the partner's rules, not the maker's.
    if (path == PartnerRecordService::authorizePath && request.method == "GET") {
      auto answered = partner.authorize(entry.queryItems);
      return Answer{answered.status, answered.body};
    }
    if (path == PartnerRecordService::tokenPath && request.method == "POST") {
      auto answered = partner.token(entry.queryItems);
      return Answer{answered.status, answered.body};
    }
    if (entry.header("Content-Type") != "application/json")
      return Answer{400, envelopeError("INVALID_CONTENT_TYPE", "Content-Type must be JSON.")};
    Dictionary parameters = entry.queryItems;
    std::optional<UploadText> upload;
    if (!body->empty()) {
      // The service checks the checksum of POST bodies only; a DELETE body comes without one.
      if (request.method == "POST" && entry.header("Checksum") != checksumOf(*body))
        return Answer{400, envelopeError("INVALID_CHECKSUM", "The checksum does not match.")};
      // An upload's records spelled as they are stored need no value: only the rest is read.
      // Intakes and schedules are read whole: they are known by a key of their own (keyField).
      if (request.method == "POST" && recordPaths().count(path) && path != kMedicationTrackPath &&
          path != kUserMedicationPath)
        if ((upload = readUploadText(*body, kRecordLists, kRecordKeys))) {
          auto rest = platform::Json::parse(upload->rest);
          if (rest && rest->isDictionary())
            parameters = *rest->asDictionary();
          else
            upload.reset();
        }
      if (!upload) {
        auto parsed = platform::Json::parse(*body);
        if (!parsed || !parsed->isDictionary())
          return Answer{400, envelopeError("INVALID_REQUEST", "The body is not a JSON object.")};
        parameters = *parsed->asDictionary();
      }
    }

    std::lock_guard lock(mutex);
    UserAccount* user = nullptr;
    if (auto key = userOfTokenLocked(entry.header("Authorization").value_or("")))
      user = &users.at(*key);
    if (!user && !publicPaths().count(path))
      return Answer{401, envelopeError("INVALID_TOKEN", "The access token is not valid.")};
    return route(request.method, path, parameters, body->empty() ? nullptr : body, user, anonymous,
                 upload ? &*upload : nullptr);
  }

  void handle(const httplib::Request& request, httplib::Response& response) {
    JournalEntry entry;
    entry.method = request.method;
    entry.path = request.path;
    if (auto mark = request.target.find('?'); mark != std::string::npos)
      entry.query = request.target.substr(mark + 1);
    for (const auto& [key, value] : request.params) {
      if (key.size() > 2 && key.ends_with("[]")) {
        std::string name = key.substr(0, key.size() - 2);
        Array items;
        if (const Array* earlier = entry.queryItems[name].asArray())
          items = *earlier;
        items.push_back(Value(value));
        entry.queryItems.set(name, Value(std::move(items)));
      } else {
        entry.queryItems.set(key, Value(value));
      }
    }
    for (const auto& [key, value] : request.headers)
      entry.headers.emplace_back(key, value);
    auto body = std::make_shared<const std::string>(request.body);
    {
      std::lock_guard lock(mutex);
      ++received;
      changed.notify_all();
    }

    Answer answer = this->answer(request, entry, body);
    entry.status = answer.drop ? 0 : answer.status;
    const std::string method = entry.method;
    const std::string path = entry.path;
    const int status = entry.status;
    Observer notify;
    {
      std::lock_guard lock(mutex);
      journal.push_back(KeptRequest{std::move(entry), std::move(body)});
      notify = observer;
      changed.notify_all();
    }
    if (notify)
      notify(method, path, status);
    if (answer.drop) {
      response.status = 200;
      response.set_content_provider(64, "application/json",
                                    [](size_t, size_t, httplib::DataSink&) { return false; });
      return;
    }
    response.status = answer.status;
    response.set_content(answer.body, answer.contentType);
  }
};

namespace standin {

X509* certificateFromPem(const std::string& pem) {
  BIO* bio = BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size()));
  X509* certificate = bio ? PEM_read_bio_X509(bio, nullptr, nullptr, nullptr) : nullptr;
  BIO_free(bio);
  return certificate;
}

EVP_PKEY* keyFromPem(const std::string& pem) {
  BIO* bio = BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size()));
  EVP_PKEY* key = bio ? PEM_read_bio_PrivateKey(bio, nullptr, nullptr, nullptr) : nullptr;
  BIO_free(bio);
  return key;
}

}  // namespace standin

WebServiceStandIn::WebServiceStandIn() : WebServiceStandIn(Options{}) {}

WebServiceStandIn::WebServiceStandIn(Options options) : state_(std::make_unique<State>()) {
  state_->options = std::move(options);
  if (state_->options.pageSize == 0)
    state_->options.pageSize = 1;
  if (const auto& tls = state_->options.tls) {
    X509* certificate = certificateFromPem(tls->certificatePem);
    EVP_PKEY* key = keyFromPem(tls->privateKeyPem);
    if (!certificate || !key) {
      X509_free(certificate);
      EVP_PKEY_free(key);
      throw std::runtime_error("the stand-in's TLS certificate or key could not be read");
    }
    state_->server = std::make_unique<httplib::SSLServer>(certificate, key);
    X509_free(certificate);
    EVP_PKEY_free(key);
    if (!state_->server->is_valid())
      throw std::runtime_error("the stand-in's TLS context could not be made");
  } else {
    state_->server = std::make_unique<httplib::Server>();
  }
  State* state = state_.get();
  auto route = [state](const httplib::Request& request, httplib::Response& response) {
    state->handle(request, response);
  };
  httplib::Server& server = *state->server;
  server.Get(".*", route);
  server.Post(".*", route);
  server.Put(".*", route);
  server.Patch(".*", route);
  server.Delete(".*", route);
  server.set_keep_alive_max_count(1);
  // The library listens with room for five connections waiting to be accepted: a burst beyond
  // that (a phone fetching hundreds of files at once) has connections reset or left unanswered.
  // The listening socket is caught as it is made and given the system's full queue instead.
  int listening = -1;
  server.set_socket_options([&listening](socket_t socket) {
    httplib::default_socket_options(socket);
    listening = socket;
  });
  if (state->options.port > 0)
    port_ = server.bind_to_port("127.0.0.1", state->options.port) ? state->options.port : -1;
  else
    port_ = server.bind_to_any_port("127.0.0.1");
  server.set_socket_options(httplib::default_socket_options);
  if (port_ <= 0)
    throw std::runtime_error("the stand-in could not bind 127.0.0.1");
  if (listening < 0 || ::listen(listening, SOMAXCONN) != 0)
    throw std::runtime_error("the stand-in could not widen its queue of waiting connections");
  state->base = baseURL();
  thread_ = std::thread([state] { state->server->listen_after_bind(); });
  while (!server.is_running())
    std::this_thread::yield();
}

WebServiceStandIn::~WebServiceStandIn() {
  {
    std::lock_guard lock(state_->mutex);
    state_->stopping = true;
    state_->releaseHeldLocked();
  }
  state_->changed.notify_all();
  state_->server->stop();
  if (thread_.joinable())
    thread_.join();
}

std::string WebServiceStandIn::baseURL() const {
  return std::string(state_->options.tls ? "https" : "http") +
         "://127.0.0.1:" + std::to_string(port_);
}

PartnerRecordService& WebServiceStandIn::partner() {
  return state_->partner;
}

std::string WebServiceStandIn::maintenanceURL() const {
  return baseURL() + state_->options.maintenancePath;
}

std::string WebServiceStandIn::addUser(const std::string& emailAddress,
                                       const std::string& password) {
  std::lock_guard lock(state_->mutex);
  std::string key = lowerCased(emailAddress);
  UserAccount& user = state_->users[key];
  if (user.id.empty())
    user.id = lowerCased(platform::UUID().uuidString());
  user.emailAddress = emailAddress;
  user.password = password;
  user.profile.set("emailAddress", key);
  user.profile.set("userId", user.id);
  return user.id;
}

// --- Sign-up accounts

std::string WebServiceStandIn::addSignUpAccount(const std::string& emailAddress,
                                                const std::string& password,
                                                AccountState state) {
  std::lock_guard lock(state_->mutex);
  std::string id = state_->addUserLocked(emailAddress, password).id;
  state_->accountStates[lowerCased(emailAddress)] = state;
  return id;
}

void WebServiceStandIn::setAccountState(const std::string& emailAddress, AccountState state) {
  std::lock_guard lock(state_->mutex);
  std::string key = lowerCased(emailAddress);
  if (state_->users.count(key))
    state_->accountStates[key] = state;
}

void WebServiceStandIn::updateProfile(const std::string& emailAddress,
                                      const platform::Dictionary& fields) {
  std::lock_guard lock(state_->mutex);
  auto user = state_->users.find(lowerCased(emailAddress));
  if (user == state_->users.end())
    return;
  for (const auto& [key, value] : fields)
    user->second.profile.set(key, value);
}

platform::Dictionary WebServiceStandIn::profile(const std::string& emailAddress) const {
  std::lock_guard lock(state_->mutex);
  auto user = state_->users.find(lowerCased(emailAddress));
  return user == state_->users.end() ? platform::Dictionary{} : user->second.profile;
}

void WebServiceStandIn::setCareTeam(const std::string& emailAddress,
                                    platform::Array members,
                                    platform::Array supportedFeatures) {
  std::lock_guard lock(state_->mutex);
  auto user = state_->users.find(lowerCased(emailAddress));
  if (user == state_->users.end())
    return;
  user->second.careGivers = std::move(members);
  user->second.careTeamFeatures = std::move(supportedFeatures);
}

void WebServiceStandIn::setReportHistory(const std::string& emailAddress,
                                         const std::string& type,
                                         std::vector<platform::Array> pages) {
  std::lock_guard lock(state_->mutex);
  if (auto user = state_->users.find(lowerCased(emailAddress)); user != state_->users.end())
    user->second.reportPages[type] = std::move(pages);
}

void WebServiceStandIn::setReportAddress(const std::string& emailAddress,
                                         const std::string& reportId,
                                         std::string address) {
  std::lock_guard lock(state_->mutex);
  if (auto user = state_->users.find(lowerCased(emailAddress)); user != state_->users.end())
    user->second.reportAddresses[reportId] = std::move(address);
}

platform::Array WebServiceStandIn::careTeam(const std::string& emailAddress) const {
  std::lock_guard lock(state_->mutex);
  auto user = state_->users.find(lowerCased(emailAddress));
  return user == state_->users.end() ? platform::Array{} : user->second.careGivers;
}

platform::Array WebServiceStandIn::careTeamReports(const std::string& emailAddress) const {
  std::lock_guard lock(state_->mutex);
  auto user = state_->users.find(lowerCased(emailAddress));
  return user == state_->users.end() ? platform::Array{} : user->second.careTeamReports;
}

std::optional<WebServiceStandIn::AccountState> WebServiceStandIn::accountState(
    const std::string& emailAddress) const {
  std::lock_guard lock(state_->mutex);
  std::string key = lowerCased(emailAddress);
  if (!state_->users.count(key))
    return std::nullopt;
  auto it = state_->accountStates.find(key);
  return it == state_->accountStates.end() ? AccountState::verified : it->second;
}

// --- End of the sign-up accounts

WebServiceStandIn::Tokens WebServiceStandIn::issueTokens(const std::string& emailAddress) {
  std::lock_guard lock(state_->mutex);
  std::string key = lowerCased(emailAddress);
  if (!state_->users.count(key))
    throw std::invalid_argument("no such user in the stand-in");
  return state_->issueLocked(key, std::nullopt);
}

std::optional<std::string> WebServiceStandIn::userOfAccessToken(
    const std::string& accessToken) const {
  std::lock_guard lock(state_->mutex);
  auto key = state_->userOfTokenLocked(accessToken);
  if (!key)
    return std::nullopt;
  return state_->users.at(*key).id;
}

void WebServiceStandIn::addFault(const std::string& path, Fault fault) {
  std::lock_guard lock(state_->mutex);
  state_->faults[path].push_back(std::move(fault));
}

void WebServiceStandIn::clearFaults() {
  std::lock_guard lock(state_->mutex);
  state_->faults.clear();
}

size_t WebServiceStandIn::heldCount() const {
  std::lock_guard lock(state_->mutex);
  return state_->heldPorts.size();
}

void WebServiceStandIn::waitForHeld(size_t count) const {
  std::unique_lock lock(state_->mutex);
  state_->changed.wait(lock, [&] { return state_->heldPorts.size() >= count; });
}

void WebServiceStandIn::releaseHeld() {
  std::lock_guard lock(state_->mutex);
  state_->releaseHeldLocked();
}

void WebServiceStandIn::setMaintenanceDocument(int status, std::string body) {
  std::lock_guard lock(state_->mutex);
  state_->maintenanceStatus = status;
  state_->maintenanceBody = std::move(body);
}

void WebServiceStandIn::setPicture(const std::string& path, std::string bytes) {
  std::lock_guard lock(state_->mutex);
  state_->pictures[path] = std::move(bytes);
}

void WebServiceStandIn::setMedicineList(const std::string& version, std::string bytes) {
  std::lock_guard lock(state_->mutex);
  const std::string path =
      "/files/medicine-list-" + std::to_string(state_->medicineLists.size()) + ".json";
  state_->medicineLists[version] = path;
  state_->pictures[path] = std::move(bytes);
}

std::string WebServiceStandIn::pictureURL(const std::string& path) const {
  return baseURL() + path;
}

void WebServiceStandIn::setApplicationSettings(platform::Dictionary data) {
  std::lock_guard lock(state_->mutex);
  state_->applicationSettings = std::move(data);
}

void WebServiceStandIn::setSivaroSessionToken(std::string token) {
  std::lock_guard lock(state_->mutex);
  state_->sivaroSessionToken = std::move(token);
}

void WebServiceStandIn::setRewardsOnboarding(const std::string& locale, platform::Value answer) {
  std::lock_guard lock(state_->mutex);
  state_->onboardingAnswers[locale] = std::move(answer);
}

void WebServiceStandIn::setShopProducts(platform::Array products) {
  std::lock_guard lock(state_->mutex);
  state_->shopCatalogue = std::move(products);
}

void WebServiceStandIn::setPlaylist(const std::string& key,
                                    const std::string& playlistId,
                                    platform::Value answer) {
  std::lock_guard lock(state_->mutex);
  state_->playlists[playlistId] = {key, std::move(answer)};
}

void WebServiceStandIn::setUpsellProducts(platform::Array products) {
  std::lock_guard lock(state_->mutex);
  state_->upsellCatalogue = std::move(products);
}

// --- Rewards accounts

void WebServiceStandIn::setRewardsAccount(const std::string& emailAddress,
                                          std::optional<RewardsAccount> account) {
  std::lock_guard lock(state_->mutex);
  auto user = state_->users.find(lowerCased(emailAddress));
  if (user == state_->users.end())
    throw std::invalid_argument("no such user in the stand-in");
  user->second.rewards = std::move(account);
}

void WebServiceStandIn::setUserDocument(const std::string& emailAddress,
                                        const std::string& path,
                                        platform::Value document) {
  std::lock_guard lock(state_->mutex);
  auto user = state_->users.find(lowerCased(emailAddress));
  if (user == state_->users.end())
    throw std::invalid_argument("no such user in the stand-in");
  if (!documentPaths().count(path))
    throw std::invalid_argument("not a document path of the stand-in");
  user->second.documents[path] = std::move(document);
}

std::optional<WebServiceStandIn::RewardsAccount> WebServiceStandIn::rewardsAccount(
    const std::string& emailAddress) const {
  std::lock_guard lock(state_->mutex);
  auto user = state_->users.find(lowerCased(emailAddress));
  return user == state_->users.end() ? std::nullopt : user->second.rewards;
}

std::vector<platform::Dictionary> WebServiceStandIn::rewardRedemptions(
    const std::string& emailAddress) const {
  std::lock_guard lock(state_->mutex);
  auto user = state_->users.find(lowerCased(emailAddress));
  return user == state_->users.end() ? std::vector<platform::Dictionary>{}
                                     : user->second.redemptions;
}

void WebServiceStandIn::setRewardsEarnings(const std::string& emailAddress,
                                           std::optional<RewardsEarnings> earnings) {
  std::lock_guard lock(state_->mutex);
  auto user = state_->users.find(lowerCased(emailAddress));
  if (user == state_->users.end())
    throw std::invalid_argument("no such user in the stand-in");
  user->second.earnings = std::move(earnings);
}

void WebServiceStandIn::setHistoricalInsights(const std::string& emailAddress,
                                              std::optional<platform::Array> insights) {
  std::lock_guard lock(state_->mutex);
  auto user = state_->users.find(lowerCased(emailAddress));
  if (user == state_->users.end())
    throw std::invalid_argument("no such user in the stand-in");
  user->second.historicalInsights = std::move(insights);
}

void WebServiceStandIn::addRewardRedemption(const std::string& emailAddress,
                                            platform::Dictionary redemption) {
  std::lock_guard lock(state_->mutex);
  auto user = state_->users.find(lowerCased(emailAddress));
  if (user == state_->users.end())
    throw std::invalid_argument("no such user in the stand-in");
  user->second.redemptions.push_back(std::move(redemption));
}

// --- End of the rewards accounts

std::vector<platform::Dictionary> WebServiceStandIn::records(const std::string& emailAddress,
                                                             const std::string& path) const {
  std::lock_guard lock(state_->mutex);
  std::vector<const StoredRecord*> found;
  auto user = state_->users.find(lowerCased(emailAddress));
  if (user != state_->users.end())
    if (auto it = user->second.records.find(path); it != user->second.records.end())
      for (const auto& [key, stored] : it->second)
        found.push_back(&stored);
  std::sort(found.begin(), found.end(),
            [](const StoredRecord* a, const StoredRecord* b) { return a->sequence < b->sequence; });
  std::vector<platform::Dictionary> out;
  for (const StoredRecord* stored : found)
    out.push_back(stored->dictionary());
  return out;
}

void WebServiceStandIn::storeRecords(const std::string& emailAddress,
                                     const std::string& path,
                                     const std::vector<platform::Dictionary>& records) {
  std::lock_guard lock(state_->mutex);
  auto user = state_->users.find(lowerCased(emailAddress));
  if (user == state_->users.end())
    throw std::invalid_argument("no such user in the stand-in");
  platform::Array list;
  for (const auto& record : records)
    list.push_back(platform::Value(record));
  state_->upsertLocked(user->second, path, list, nullptr);
}

std::vector<WebServiceStandIn::JournalEntry> WebServiceStandIn::journal() const {
  std::lock_guard lock(state_->mutex);
  std::vector<JournalEntry> entries;
  entries.reserve(state_->journal.size());
  for (const KeptRequest& kept : state_->journal) {
    entries.push_back(kept.entry);
    entries.back().body = *kept.body;
  }
  return entries;
}

size_t WebServiceStandIn::requestCount() const {
  std::lock_guard lock(state_->mutex);
  return state_->received;
}

void WebServiceStandIn::waitForRequests(size_t count) const {
  std::unique_lock lock(state_->mutex);
  state_->changed.wait(lock, [&] { return state_->received >= count; });
}

void WebServiceStandIn::clearJournal() {
  std::lock_guard lock(state_->mutex);
  state_->journal.clear();
}

void WebServiceStandIn::setObserver(Observer observer) {
  std::lock_guard lock(state_->mutex);
  state_->observer = std::move(observer);
}

std::string WebServiceStandIn::checksumOf(std::string_view body) {
  return platform::Crypto::sha256(body).hex();
}

}  // namespace sim
