/*
 * Converts a day's symptom diary between its stored record, its cloud dictionary and lists of
 * entries, and finds records by createdDate. The two symptom lists are embedded in the record: the
 * getters rebuild them as vectors through entriesOf, and an edit takes effect only once the vector
 * goes back through the matching setter. update() follows this path of read, change and write
 * back, and resets the times that mark the record for upload. The lookups are static and query the
 * database the caller passes in.
 */
#include "data/Symptoms.h"

#include <algorithm>

#include "base/Milliseconds.h"
#include "data/UploadFields.h"
#include "data/UserProfile.h"
#include "platform/db/Database.h"
#include "platform/db/Predicate.h"
#include "platform/foundation/Calendar.h"

namespace vantaline {

namespace {

// Divides a typed entry's title from the rest of its key. Stored keys contain this text, so
// changing it would stop manualEntryTitle from finding their titles.
constexpr const char* kManualMarker = "_MANUAL_";

// Rebuilds typed entries from the stored list. Elements that are not dictionaries are skipped, so
// an index into the result counts only the rebuilt entries; a stored value that is not a list
// gives an empty vector.
template <class Entry>
std::vector<Entry> entriesOf(const platform::Value& stored) {
  std::vector<Entry> out;
  if (const auto* list = stored.asArray()) {
    out.reserve(list->size());
    for (const auto& element : *list)
      if (const auto* fields = element.asDictionary())
        out.emplace_back(platform::db::Object::fromDictionary(Entry::schema(), *fields));
  }
  return out;
}

// The sizes are compared first because std::equal takes its length from a alone and would
// otherwise read past a shorter b. The casts are needed because std::tolower is undefined for
// negative char values.
bool equalIgnoringCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

// An integer value (platform or 64-bit), or none.
std::optional<int64_t> integerValue(const platform::Value& value) {
  if (value.isInteger())
    return value.longLongValue();
  return std::nullopt;
}

}  // namespace

// For example, "Back pain_MANUAL_1700000000000" gives "Back pain". Without the marker, find
// returns npos and substr then copies the whole key.
std::string manualEntryTitle(const std::string& key) {
  return key.substr(0, key.find(kManualMarker));
}

const std::array<const char*, 6>& Symptoms::standardKeys() {
  static const std::array<const char*, 6> keys{"dryCough",    "headache", "dizziness",
                                               "palpitation", "hotFlash", "swollenness"};
  return keys;
}

// The comparison is by text, not by pointer, and is case-sensitive: "headache" matches, "Headache"
// does not.
bool Symptoms::isStandardKey(const std::string& key) {
  const auto& keys = standardKeys();
  return std::any_of(keys.begin(), keys.end(), [&](const char* k) { return key == k; });
}

// The accessors use the positions of the Field enum, so a field added or moved here needs the same
// change there.
platform::db::SchemaPtr Symptoms::schema() {
  using platform::Value;
  using platform::db::FieldType;
  static const platform::db::SchemaPtr schema =
      platform::db::makeSchema(platform::db::RecordSchema("Symptoms")
                                   .field("createdDate", FieldType::integer)
                                   .field("timeZone", FieldType::string, Value(""))
                                   .embedded("normalSymptoms", "NormalSymptom", true)
                                   .embedded("manualSymptoms", "ManualSymptom", true)
                                   .field("deviceType", FieldType::string, Value("iOS"))
                                   .field("updatedTimestamp", FieldType::integer)
                                   .field("syncTimestamp", FieldType::integer)
                                   .primaryKey("createdDate"));
  return schema;
}

Symptoms::Symptoms() : Object(schema()) {
  setTimeZone(currentOffsetText());
  setDeviceType("iOS");
  setUpdatedTimestamp(currentTimeMilliseconds());
}

// Starts from a fresh record and then overwrites it. Without an integer "symptomDate" the primary
// key becomes 0, so two such dictionaries give records with the same key.
Symptoms::Symptoms(const platform::Dictionary& dictionary) : Symptoms() {
  setCreatedDate(integerValue(dictionary.get("symptomDate")).value_or(0));
  const std::string* zone = dictionary.get("timeZone").asString();
  // A missing zone replaces the phone's offset, set by the delegated constructor, with empty text.
  setTimeZone(zone ? *zone : std::string());
  const platform::Dictionary* map = dictionary.get("symptom").asDictionary();
  bool isMap = map != nullptr;
  // The map is checked in full before any entry is built: with {"headache": 1, "dizziness": true}
  // the Boolean rejects both, and the lists stay as the default constructor left them. An empty
  // map passes and yields the six standard entries, unticked.
  if (map)
    for (const auto& [key, value] : *map)
      if (!value.isInteger() || value.isBool())
        isMap = false;
  if (isMap) {
    std::vector<NormalSymptom> normal;
    std::vector<ManualSymptom> manual;
    for (const auto& [key, value] : *map) {
      // Any non-zero number counts as ticked, though uploadDictionary writes only 1 or 0.
      const bool selected = value.longLongValue() != 0;
      if (isStandardKey(key)) {
        NormalSymptom entry;
        entry.setKey(key);
        entry.setIsSelected(selected);
        normal.push_back(entry);
      } else {
        ManualSymptom entry;
        entry.setKey(key);
        entry.setIsSelected(selected);
        manual.push_back(entry);
      }
    }
    // The missing standard symptoms follow those from the map: {"headache": 1} gives headache
    // first, then dryCough, dizziness, palpitation, hotFlash and swollenness. The order therefore
    // need not be that of standardKeys(), and entries should be found by key.
    for (const char* key : standardKeys()) {
      if (map->contains(key))
        continue;
      NormalSymptom entry;
      entry.setKey(key);
      normal.push_back(entry);
    }
    setNormalSymptoms(normal);
    setManualSymptoms(manual);
  }
  const std::string* device = dictionary.get("deviceType").asString();
  setDeviceType(device ? *device : std::string("iOS"));
  setUpdatedTimestamp(currentTimeMilliseconds());
  // Zero meets the syncTimestamp == 0 branch of unsyncedRecordsPredicate, which selects the record
  // while its updatedTimestamp is later than the given time.
  setSyncTimestamp(0);
}

std::vector<NormalSymptom> Symptoms::normalSymptoms() const {
  return entriesOf<NormalSymptom>(value(kNormalSymptoms));
}

void Symptoms::setNormalSymptoms(const std::vector<NormalSymptom>& v) {
  setEmbedded(kNormalSymptoms, std::vector<platform::db::Object>(v.begin(), v.end()));
}

std::vector<ManualSymptom> Symptoms::manualSymptoms() const {
  return entriesOf<ManualSymptom>(value(kManualSymptoms));
}

void Symptoms::setManualSymptoms(const std::vector<ManualSymptom>& v) {
  setEmbedded(kManualSymptoms, std::vector<platform::db::Object>(v.begin(), v.end()));
}

// createdDate goes out under two names, and the dictionary constructor reads it back from
// "symptomDate". Typed entries keep their full key, marker included, so a later download can still
// recover their titles.
platform::Dictionary Symptoms::uploadDictionary() const {
  platform::Dictionary symptom;
  for (const auto& entry : normalSymptoms())
    symptom.set(isStandardKey(entry.key()) ? entry.key() : std::string(),
                platform::Value(int64_t{entry.isSelected() ? 1 : 0}));
  for (const auto& entry : manualSymptoms())
    symptom.set(entry.key(), platform::Value(int64_t{entry.isSelected() ? 1 : 0}));
  platform::Dictionary out{
      {"symptomDate", platform::Value(createdDate())},
      {"timeZone", platform::Value(timeZone())},
      {"symptom", platform::Value(std::move(symptom))},
      {"createdDate", platform::Value(createdDate())},
      {"deviceType", platform::Value(deviceType())},
      {"platform", platform::Value("ios")},
  };
  addPhoneFields(out);
  return out;
}

// The times are reset before the lists are touched, so a tap that leaves a flag as it was still
// marks the record as changed.
void Symptoms::update(const SymptomInfo& item) {
  setSyncTimestamp(0);
  setUpdatedTimestamp(currentTimeMilliseconds());
  // A typed item works as a toggle on presence and its selected flag is not consulted here: a tap
  // on a title already listed removes that entry, and the next tap adds a new one.
  if (item.id == "MANUAL") {
    auto manual = manualSymptoms();
    if (auto found = indexOfManualSymptom(item.title))
      manual.erase(manual.begin() + static_cast<std::ptrdiff_t>(*found));
    else
      manual.push_back(makeManualDiaryEntry<ManualSymptom>(item));
    setManualSymptoms(manual);
    return;
  }
  auto normal = normalSymptoms();
  // The index comes from a second decoding of the same stored list. It fits normal only because
  // nothing is written between the two reads; the typed branch above depends on the same rule.
  if (auto found = indexOfNormalSymptom(item.id)) {
    normal[*found].setIsSelected(item.selected);
  } else {
    NormalSymptom entry;
    entry.setKey(item.id);
    entry.setIsSelected(item.selected);
    normal.push_back(entry);
  }
  setNormalSymptoms(normal);
}

std::optional<size_t> Symptoms::indexOfNormalSymptom(const std::string& key) const {
  const auto normal = normalSymptoms();
  for (size_t i = 0; i < normal.size(); ++i)
    if (normal[i].key() == key)
      return i;
  return std::nullopt;
}

// Letter case is ignored, so the title "back PAIN" finds "Back pain_MANUAL_1700000000000". When
// several entries match, the lowest index wins.
std::optional<size_t> Symptoms::indexOfManualSymptom(const std::string& title) const {
  const auto manual = manualSymptoms();
  for (size_t i = 0; i < manual.size(); ++i)
    if (equalIgnoringCase(manualEntryTitle(manual[i].key()), title))
      return i;
  return std::nullopt;
}

// Both kinds count only while their flag is set, so a typed entry downloaded with 0 adds nothing.
size_t Symptoms::noted() const {
  size_t count = 0;
  for (const auto& entry : normalSymptoms())
    count += entry.isSelected() ? 1 : 0;
  for (const auto& entry : manualSymptoms())
    count += entry.isSelected() ? 1 : 0;
  return count;
}

std::optional<Symptoms> Symptoms::symptoms(platform::Date forDayOf, platform::db::Database& in) {
  using platform::Value;
  using platform::db::field;
  auto all = in.objects<Symptoms>();
  if (all.isEmpty())
    return std::nullopt;
  const auto& calendar = platform::Calendar::current();
  // Adding 36 hours to midnight lands well inside the next day whatever the clocks do: 13:00 after
  // a 23-hour day, 12:00 after 24, 11:00 after 25. Taking the start of that day gives the bound.
  // If the addition fails, next equals start and the range is empty.
  const platform::Date start = calendar.startOfDay(forDayOf);
  // The next day's start, also across a change of the clocks (a day of 23 or 25 hours): a
  // record made in the last second of the day, fractions included, belongs to it.
  const platform::Date next = calendar.startOfDay(
      calendar.dateByAdding(platform::Calendar::Component::hour, 36, start).value_or(start));
  // The upper bound is exclusive, so a record made exactly at the next midnight belongs to the
  // next day alone.
  return all
      .filter(field("createdDate") >= Value(milliseconds(start)) &&
              field("createdDate") < Value(milliseconds(next)))
      .first();
}

std::optional<std::vector<Symptoms>> Symptoms::allSymptoms(bool ascending,
                                                           platform::db::Database& in) {
  auto all = in.objects<Symptoms>();
  if (all.isEmpty())
    return std::nullopt;
  return all.sorted("createdDate", ascending).toVector();
}

std::optional<std::vector<Symptoms>> Symptoms::symptoms(int64_t from,
                                                        int64_t to,
                                                        bool ascending,
                                                        platform::db::Database& in) {
  using platform::Value;
  using platform::db::field;
  auto all = in.objects<Symptoms>();
  if (all.isEmpty())
    return std::nullopt;
  // Both ends are inclusive here, unlike the one-day lookup, so adjoining ranges that share a
  // bound would both return a record made at that millisecond. A from later than to matches
  // nothing and gives an empty vector.
  return all.filter(field("createdDate") >= Value(from) && field("createdDate") <= Value(to))
      .sorted("createdDate", ascending)
      .toVector();
}

}  // namespace vantaline
