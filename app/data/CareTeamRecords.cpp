/*
 * Turns the service's care-team dictionaries into database records and back, and reads, stores,
 * replaces and deletes those records. The careteam helpers do the shared database work as
 * templates; the record classes call them with their own type and a phrase for the log. Parsed
 * records are unmanaged until store or replaceAll writes them, and fetchAll hands out detached
 * copies. Fields are addressed by position, so a schema must list them in the order of its index
 * constants. The report frequency is stored as a localised title, which reportFrequency maps back
 * to a value.
 */
#include "data/CareTeamRecords.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <mutex>

#include "logging/LogManager.h"
#include "platform/db/Predicate.h"
#include "platform/db/RecordSchema.h"
#include "platform/foundation/Bundle.h"
#include "ui/Localization.h"

namespace vantaline {

namespace careteam {

// Each word's first letter upper case, the others lower case (ASCII letters).
std::string capitalized(const std::string& text) {
  std::string out = text;
  bool start = true;
  for (char& c : out) {
    // The character functions are defined only for unsigned char values and EOF, so a negative
    // char, as UTF-8 text can contain, is converted first.
    const auto byte = static_cast<unsigned char>(c);
    if (std::isalpha(byte)) {
      c = static_cast<char>(start ? std::toupper(byte) : std::tolower(byte));
      start = false;
    } else {
      // Only white space starts a new word; a digit, hyphen or apostrophe ends the start without
      // being changed. "2ND week" becomes "2nd Week" and "day-by-day" becomes "Day-by-day".
      start = std::isspace(byte) != 0;
    }
  }
  return out;
}

// A value that is not a text gives an empty string, so the caller cannot tell it from an empty
// text. CareTeamMember::fromDictionary tests the pointer itself for status and frequency, where
// that difference matters.
std::string text(const platform::Dictionary& dictionary, const char* key) {
  const std::string* value = dictionary[key].asString();
  return value ? *value : std::string();
}

int64_t integer(const platform::Value& value) {
  return value.isNumber() ? value.longLongValue() : 0;
}

// Reads by position, which suits both record classes because their schemas begin with active,
// enabled, title and type in this order. A field inserted before them would put values under the
// wrong keys.
platform::Dictionary featureDictionary(const platform::db::Object& record) {
  return platform::Dictionary{{"active", platform::Value(record.integer(0))},
                              {"enabled", platform::Value(record.integer(1))},
                              {"title", platform::Value(record.string(2))},
                              {"type", platform::Value(record.string(3))}};
}

// The failure is logged here, so callers only choose their fallback: an empty list in fetchAll,
// false in store and replaceAll.
std::optional<std::shared_ptr<platform::db::Database>> openDefault(std::string_view what) {
  auto database = platform::db::Database::open();
  if (!database) {
    LogManager::addError(database.error(), std::string("Care team: ") + std::string(what));
    return std::nullopt;
  }
  return *database;
}

template <class Record>
std::vector<Record> fetchAll(std::string_view what) {
  auto database = openDefault(what);
  if (!database)
    return {};
  // Unmanaged copies, linked entries included: they stay readable after the handle closes and
  // after the next replacement deletes the rows.
  std::vector<Record> records;
  for (const auto& stored : (*database)->objects<Record>().toVector()) {
    // Each field read once first: a copy made of fields not yet read gets no linked entries.
    for (size_t field = 0; field < Record::schema()->fieldCount(); ++field)
      (void)stored.value(field);
    records.emplace_back(stored.detachedCopy());
  }
  return records;
}

template <class Record>
void deleteAll(platform::db::Database& database, std::string_view what) {
  auto stored = database.objects<Record>();
  if (stored.isEmpty())
    return;
  auto written = database.writeSilently([&] { database.remove(stored); });
  if (!written)
    LogManager::addError(written.error(), std::string("Care team: deleting ") + std::string(what));
}

template <class Record>
bool replaceAll(std::vector<Record>& records, std::string_view what) {
  auto database = openDefault(what);
  if (!database)
    return false;
  // Removal and insertion share one write, so a failure cannot leave the old rows gone and the new
  // ones missing. Only rows of Record are removed: share entries linked to members stay, and the
  // update policy lets an entry with an already stored key be written over. An empty vector simply
  // clears the stored rows.
  auto written = (*database)->writeSilently([&] {
    (*database)->remove((*database)->template objects<Record>());
    for (auto& record : records)
      (*database)->add(record, platform::db::UpdatePolicy::all);
  });
  if (!written) {
    LogManager::addError(written.error(), std::string("Care team: storing ") + std::string(what));
    return false;
  }
  return true;
}

// The monthly title of every language the app ships, capitalised; read once per resource folder.
const std::vector<std::string>& shippedMonthlyTitles() {
  static std::mutex mutex;
  static std::map<std::filesystem::path, std::vector<std::string>> byFolder;
  const auto& main = platform::Bundle::main();
  // Held while the list is filled as well, so a second caller cannot see an entry that exists but
  // is still incomplete.
  std::lock_guard lock(mutex);
  auto [it, fresh] = byFolder.try_emplace(main.resourcePath());
  if (fresh)
    for (const auto& language : main.localizations())
      if (auto table = platform::Bundle::open(main.resourcePath() / (language + ".lproj")))
        it->second.push_back(
            capitalized(table->platformLocalizedString("subscription_monthly", std::string())));
  // The reference outlives the lock: std::map does not move its elements when others are added,
  // and a filled list is not changed again.
  return it->second;
}

}  // namespace careteam

// ---- Frequency and status ----

std::vector<std::string> reportfrequency::localizedTitles() {
  // The positions must match the enum values, weekly 0 and monthly 1, because reportFrequency()
  // picks the titles by index. The texts are looked up on each call and not kept.
  return {careteam::capitalized(localized("weekly_history_label")),
          careteam::capitalized(localized("subscription_monthly"))};
}

std::string reportfrequency::code(ReportFrequency frequency) {
  return frequency == ReportFrequency::weekly ? "WEEKLY" : "MONTHLY";
}

CareTeamStatusStyle displayStyle(CareTeamMemberStatus status) {
  switch (status) {
    case CareTeamMemberStatus::pending:
      return {"care_team_pending_status_label", "#000000", "#dde0e6"};
    case CareTeamMemberStatus::approved:
      return {"care_team_approved_status_label", "#3b6c5c", "#bfe7da"};
    case CareTeamMemberStatus::declined:
      // Leaves the switch for the last return, which also serves a number outside the enum: a
      // stored status of 7 cast to this type gets the declined badge.
      break;
  }
  return {"care_team_declined_status_label", "#d56417", "#f8dece"};
}

// ---- Share entries ----

platform::db::SchemaPtr CareTeamMemberShareInfo::schema() {
  using platform::db::FieldType;
  // The four fields of CareTeamVitalObject take positions 0 to 3 and careGiverType takes 4, as
  // kCareGiverType expects. Reordering these calls would make the accessors read and write the
  // wrong fields.
  static const platform::db::SchemaPtr schema =
      platform::db::makeSchema(platform::db::RecordSchema("CareTeamMemberShareInfo")
                                   .field("active", FieldType::integer)
                                   .field("enabled", FieldType::integer)
                                   .field("title", FieldType::string)
                                   .field("type", FieldType::string)
                                   .field("careGiverType", FieldType::string)
                                   .primaryKey("careGiverType"));
  return schema;
}

// The primary key cannot be formed here, since it needs the member's careGiverId;
// CareTeamMember::fromDictionary sets it afterwards.
CareTeamMemberShareInfo CareTeamMemberShareInfo::fromDictionary(
    const platform::Dictionary& dictionary) {
  CareTeamMemberShareInfo entry;
  entry.setActive(careteam::integer(dictionary["active"]));
  entry.setEnabled(careteam::integer(dictionary["enabled"]));
  entry.setTitle(careteam::text(dictionary, "title"));
  entry.setType(careteam::text(dictionary, "type"));
  return entry;
}

platform::Dictionary CareTeamMemberShareInfo::toDictionary() const {
  return careteam::featureDictionary(*this);
}

// ---- Members ----

platform::db::SchemaPtr CareTeamMember::schema() {
  using platform::db::FieldType;
  // The order follows the Field enum, with shareInfo as the list of links at position 5. As the
  // address is the key, storing a person under a changed address adds a second row instead of
  // updating the first, unless the old rows are removed as in replaceAll().
  static const platform::db::SchemaPtr schema =
      platform::db::makeSchema(platform::db::RecordSchema("CareTeamMember")
                                   .field("emailAddress", FieldType::string)
                                   .field("careGiverId", FieldType::string)
                                   .field("status", FieldType::integer)
                                   .field("frequency", FieldType::string)
                                   .field("name", FieldType::string)
                                   .link("shareInfo", "CareTeamMemberShareInfo", true)
                                   .primaryKey("emailAddress"));
  return schema;
}

CareTeamMember CareTeamMember::fromDictionary(const platform::Dictionary& dictionary) {
  CareTeamMember member;
  member.setEmailAddress(careteam::text(dictionary, "careGiverEmail"));
  const std::string id = careteam::text(dictionary, "careGiverId");
  member.setCareGiverId(id);
  member.setName(careteam::text(dictionary, "name"));
  if (const std::string* status = dictionary["status"].asString())
    member.setStatus(*status == "PENDING" ? 0 : *status == "ACCEPTED" ? 1 : 2);
  // The service's code becomes a title in the current language before it is stored. The comparison
  // is exact, so "weekly" in lower case also gives the monthly title.
  if (const std::string* frequency = dictionary["frequency"].asString())
    member.setFrequency(careteam::capitalized(
        localized(*frequency == "WEEKLY" ? "weekly_history_label" : "subscription_monthly")));
  std::vector<CareTeamMemberShareInfo> entries;
  if (const platform::Array* list = dictionary["shareInfo"].asArray()) {
    for (const auto& item : *list) {
      const platform::Dictionary* entry = item.asDictionary();
      if (!entry)
        continue;
      auto share = CareTeamMemberShareInfo::fromDictionary(*entry);
      // The id keeps the same vital apart for two members: type "pulse" gives "17pulse" for id
      // "17" and "18pulse" for id "18". Two entries of one member with the same type get the same
      // key.
      share.setCareGiverType(id + share.type());
      entries.push_back(std::move(share));
    }
  }
  member.setShareInfo(entries);
  return member;
}

std::vector<CareTeamMemberShareInfo> CareTeamMember::shareInfo() const {
  std::vector<CareTeamMemberShareInfo> entries;
  for (platform::db::Object& entry : linkedObjects(kShareInfo))
    entries.emplace_back(std::move(entry));
  return entries;
}

void CareTeamMember::setShareInfo(const std::vector<CareTeamMemberShareInfo>& entries) {
  // Copies just the Object part of the entries, which loses nothing because
  // CareTeamMemberShareInfo adds no data members of its own.
  setLinks(kShareInfo, std::vector<platform::db::Object>(entries.begin(), entries.end()));
}

platform::Array CareTeamMember::shareInfoDictionaries() const {
  platform::Array list;
  for (const auto& entry : shareInfo())
    list.push_back(platform::Value(entry.toDictionary()));
  return list;
}

platform::Dictionary CareTeamMember::toDictionary() const {
  // Not a mirror of fromDictionary: the keys are the same, but frequency carries the display title
  // and status the integer, where fromDictionary looks for the service's code texts.
  return platform::Dictionary{{"careGiverEmail", platform::Value(emailAddress())},
                              {"careGiverId", platform::Value(careGiverId())},
                              {"name", platform::Value(name())},
                              {"frequency", platform::Value(frequency())},
                              {"shareInfo", platform::Value(shareInfoDictionaries())},
                              {"status", platform::Value(status())}};
}

ReportFrequency CareTeamMember::reportFrequency() const {
  // Both sides of the comparison pass through capitalized(), so a difference in ASCII letter case
  // does not prevent a match.
  const auto title = careteam::capitalized(frequency());
  const auto titles = reportfrequency::localizedTitles();
  if (title == titles[1])
    return ReportFrequency::monthly;
  if (title == titles[0])
    return ReportFrequency::weekly;
  // A title stored while the app spoke another language: a monthly member must not go up as
  // weekly when the member list is the local copy.
  const auto& others = careteam::shippedMonthlyTitles();
  // If the app now runs in French and the stored title is the English monthly one, neither current
  // title matches, but this list contains it and the answer is monthly. A title found nowhere,
  // such as a weekly one from another language, ends as weekly.
  return std::find(others.begin(), others.end(), title) != others.end() ? ReportFrequency::monthly
                                                                        : ReportFrequency::weekly;
}

CareTeamMember CareTeamMember::unmanagedCopy() const {
  return CareTeamMember(detachedCopy());
}

std::vector<CareTeamMember> CareTeamMember::fetchAll() {
  return careteam::fetchAll<CareTeamMember>("reading the members");
}

bool CareTeamMember::store(std::vector<CareTeamMember>& members) {
  auto database = careteam::openDefault("storing the members");
  if (!database)
    return false;
  // Nothing is removed first, so stored members that are not in the list stay. Use replaceAll()
  // when the list is the complete team.
  auto written = (*database)->writeSilently([&] {
    for (auto& member : members)
      (*database)->add(member, platform::db::UpdatePolicy::all);
  });
  if (!written)
    LogManager::addError(written.error(), "Care team: storing the members");
  return static_cast<bool>(written);
}

void CareTeamMember::deleteAll(platform::db::Database& database) {
  careteam::deleteAll<CareTeamMember>(database, "the members");
}

bool CareTeamMember::exists(const std::string& emailAddress, platform::db::Database& database) {
  using platform::db::Predicate;
  return !database.objects<CareTeamMember>()
              .filter(Predicate::compare("emailAddress", Predicate::Op::equal,
                                         platform::Value(emailAddress)))
              .isEmpty();
}

bool CareTeamMember::replaceAll(std::vector<CareTeamMember>& members) {
  return careteam::replaceAll(members, "the members");
}

// ---- Supported features ----

platform::db::SchemaPtr CareTeamSupportedFeature::schema() {
  using platform::db::FieldType;
  // The key is the title and not the type, so two features with equal titles end up as one stored
  // row.
  static const platform::db::SchemaPtr schema =
      platform::db::makeSchema(platform::db::RecordSchema("CareTeamSupportedFeature")
                                   .field("active", FieldType::integer)
                                   .field("enabled", FieldType::integer)
                                   .field("title", FieldType::string)
                                   .field("type", FieldType::string)
                                   .primaryKey("title"));
  return schema;
}

CareTeamSupportedFeature CareTeamSupportedFeature::fromDictionary(
    const platform::Dictionary& dictionary) {
  CareTeamSupportedFeature feature;
  // The dictionary's own "active" is not read. One number starts both fields, so enabled 1 gives
  // active 1; setActive() can later change active alone.
  const int64_t enabled = careteam::integer(dictionary["enabled"]);
  feature.setActive(enabled);
  feature.setEnabled(enabled);
  feature.setTitle(careteam::text(dictionary, "title"));
  feature.setType(careteam::text(dictionary, "type"));
  return feature;
}

platform::Dictionary CareTeamSupportedFeature::toDictionary() const {
  return careteam::featureDictionary(*this);
}

std::vector<CareTeamSupportedFeature> CareTeamSupportedFeature::fetchAll() {
  return careteam::fetchAll<CareTeamSupportedFeature>("reading the supported features");
}

void CareTeamSupportedFeature::deleteAll(platform::db::Database& database) {
  careteam::deleteAll<CareTeamSupportedFeature>(database, "the supported features");
}

void CareTeamSupportedFeature::setActive(CareTeamSupportedFeature& feature,
                                         int64_t active,
                                         platform::db::Database& database) {
  // Opens no write and reports no failure, so the caller must already be inside a write on this
  // database and handle its result. The one-argument call reaches the inherited setter, made
  // visible by the using declaration in the class.
  feature.setActive(active);
  database.add(feature, platform::db::UpdatePolicy::all);
}

bool CareTeamSupportedFeature::replaceAll(std::vector<CareTeamSupportedFeature>& features) {
  return careteam::replaceAll(features, "the supported features");
}

}  // namespace vantaline
