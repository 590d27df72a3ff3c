/*
 * Defines how a blood pressure reading is stored and edited: its schema, the stamps of a new
 * record, its local time and its two diaries of consumed items and symptoms. A diary is two
 * embedded lists, one for catalogue entries and one for typed entries, and both diaries run
 * through the same templates. The list getters build typed vectors, so an edit reads the lists,
 * changes them and writes them back. The diary screen's updates also stamp the record first and
 * hand it to the sync time modifier last.
 */
#include "vitals/bloodpressure/BloodPressure.h"

#include <algorithm>
#include <array>
#include <utility>

#include "base/Milliseconds.h"
#include "data/Record.h"
#include "data/TransferTimes.h"
#include "platform/foundation/Regex.h"
#include "region/RegionSettings.h"
#include "region/RegionSettingsManager.h"
#include "vitals/bloodpressure/BloodPressureSyncTimeModifierCase.h"
#include "vitals/bloodpressure/BloodPressureWithQuorel.h"

namespace vantaline {

namespace bloodpressurerecord {

// One table serves both directions, rawValue and property, so the two can't drift apart. The size
// is part of the type: a new property needs a new row and a higher count. Raising the count alone
// would leave a row with a null name, which property would then compare against.
constexpr std::array<std::pair<BloodPressure::Property, const char*>, 15> kPropertyNames = {{
    {BloodPressure::Property::startDate, "startDate"},
    {BloodPressure::Property::errorCode, "errorCode"},
    {BloodPressure::Property::isDeleted, "isDeleted"},
    {BloodPressure::Property::isHealthAppSynced, "isHealthAppSynced"},
    {BloodPressure::Property::updatedTimestamp, "updatedTimestamp"},
    {BloodPressure::Property::measurementLocalDate, "measurementLocalDate"},
    {BloodPressure::Property::ekgID, "ekgID"},
    {BloodPressure::Property::consecutiveMeasurement, "consecutiveMeasurement"},
    {BloodPressure::Property::deviceLocalName, "deviceLocalName"},
    {BloodPressure::Property::isManual, "isManual"},
    {BloodPressure::Property::isHistoricData, "isHistoricData"},
    {BloodPressure::Property::isHealthAppHistoricData, "isHealthAppHistoricData"},
    {BloodPressure::Property::errorCodeNightMode, "errorCodeNightMode"},
    {BloodPressure::Property::deviceModel, "deviceModel"},
    {BloodPressure::Property::syncTimestamp, "syncTimestamp"},
}};

// The entries of an embedded list, read with their own kind's schema (an unmanaged record needs
// no registry for them).
template <class Entry>
std::vector<Entry> typedEntries(const platform::Value& stored) {
  // A value that isn't an array gives an empty list, and an element that isn't a dictionary is
  // skipped, so the result can be shorter than the stored list. The order of the remaining entries
  // is kept.
  std::vector<Entry> out;
  if (const auto* list = stored.asArray()) {
    out.reserve(list->size());
    for (const auto& element : *list)
      if (const auto* fields = element.asDictionary())
        out.emplace_back(platform::db::Object::fromDictionary(Entry::schema(), *fields));
  }
  return out;
}

// Converts each entry to its Object base, the form setEmbedded takes. typedEntries is the way
// back, and needs the entry type again to pick the schema.
template <class Entry>
std::vector<platform::db::Object> plainEntries(const std::vector<Entry>& entries) {
  return std::vector<platform::db::Object>(entries.begin(), entries.end());
}

// Catalogue entries from the keys without "MANUAL", typed entries from those with it.
template <class Normal, class Manual>
std::pair<std::vector<Normal>, std::vector<Manual>> diaryEntriesFromKeys(
    const std::vector<std::string>& keys) {
  std::vector<Normal> normal;
  std::vector<Manual> manual;
  // Two passes over the same keys keep the given order within each list. For example "COFFEE",
  // "tea_MANUAL_1", "WATER" gives the catalogue entries COFFEE and WATER and the typed entry
  // tea_MANUAL_1. The test finds "MANUAL" anywhere in the key and minds the case. Repeated keys
  // give repeated entries.
  for (const auto& key : keys) {
    if (key.find("MANUAL") != std::string::npos)
      continue;
    Normal entry;
    entry.setKey(key);
    // The keys list what was chosen, so being in it is what makes an entry selected.
    entry.setIsSelected(true);
    normal.push_back(entry);
  }
  for (const auto& key : keys) {
    if (key.find("MANUAL") == std::string::npos)
      continue;
    Manual entry;
    entry.setKey(key);
    entry.setIsSelected(true);
    manual.push_back(entry);
  }
  return {std::move(normal), std::move(manual)};
}

template <class Normal, class Manual>
platform::Dictionary selectedKeys(const std::vector<Normal>& normal,
                                  const std::vector<Manual>& manual) {
  // Only selected entries get a key, each with the number 1. A deselected catalogue entry stays in
  // its list but doesn't show up here, so a reader has to test for the key's presence and not
  // expect a 0.
  platform::Dictionary out;
  for (const auto& entry : normal)
    if (entry.isSelected())
      out.set(entry.key(), platform::Value(int64_t{1}));
  for (const auto& entry : manual)
    if (entry.isSelected())
      out.set(entry.key(), platform::Value(int64_t{1}));
  return out;
}

// The diary screen's items applied to the two lists of one kind.
template <class Normal, class Manual, class Item>
void applyDiaryItems(const std::vector<Item>& items,
                     std::vector<Normal>& normal,
                     std::vector<Manual>& manual) {
  // The lists are searched again for every item, because push_back and erase invalidate earlier
  // iterators, and so that an item also sees what the items before it changed.
  for (const auto& item : items) {
    // Typed items share the id "MANUAL", so the id can't tell them apart and the title is matched
    // against the text in the stored key instead.
    if (item.id == "MANUAL") {
      auto found = std::find_if(manual.begin(), manual.end(), [&](const Manual& entry) {
        return BloodPressure::manualKeyMatches(entry.key(), item.title);
      });
      // A typed item works as a toggle: no match adds it, a match removes the first matching
      // entry. With "green tea_MANUAL_1" stored, an item titled "Green Tea" removes it, and
      // applying the same item again adds an entry. This branch doesn't read the item's selected
      // flag itself, so pass a typed item only when it is to change.
      if (found == manual.end())
        manual.push_back(makeManualDiaryEntry<Manual>(item));
      else
        manual.erase(found);
      continue;
    }
    auto found = std::find_if(normal.begin(), normal.end(),
                              [&](const Normal& entry) { return entry.key() == item.id; });
    // A catalogue item, unlike a typed one, is set and not toggled, so applying it twice gives the
    // same result. Deselecting keeps the entry with its flag off, and an unknown id is added even
    // when it isn't selected.
    if (found == normal.end()) {
      Normal entry;
      entry.setKey(item.id);
      entry.setIsSelected(item.selected);
      normal.push_back(entry);
    } else {
      found->setIsSelected(item.selected);
    }
  }
}

// The text of a typed entry's key before "_MANUAL_" (the whole key without the mark); none when
// that text is empty.
std::optional<std::string> manualKeyText(const std::string& key) {
  // Without the mark, find returns npos and substr then takes the whole key. "green tea_MANUAL_1"
  // gives "green tea", and "_MANUAL_1" gives an empty text and so none.
  const std::string text = key.substr(0, key.find("_MANUAL_"));
  if (text.empty())
    return std::nullopt;
  return text;
}

// Whether two texts are equal ignoring case (Unicode case folding).
bool equalIgnoringCase(const std::string& a, const std::string& b) {
  // Identical texts are settled here without building a pattern.
  if (a == b)
    return true;
  // The text is user input, so it is quoted between \Q and \E to be matched literally. Otherwise
  // the plus signs or brackets in a title such as "Vitamin C (2+)" would act as regex syntax.
  std::string pattern = "\\Q";
  for (size_t i = 0; i < b.size(); ++i) {
    // "\E" would end the quoted run early: end it, write the two characters escaped, resume.
    if (b.compare(i, 2, "\\E") == 0) {
      // For the text a\Eb the finished pattern is \Qa\E\\E\Qb\E. The extra step of i skips the E
      // that has just been written.
      pattern += "\\E\\\\E\\Q";
      ++i;
      continue;
    }
    pattern += b[i];
  }
  pattern += "\\E";
  auto regex = platform::Regex::create(pattern, platform::Regex::caseInsensitive);
  // The whole text has to match, so "tea" doesn't equal "green tea". If no regex could be created,
  // the texts count as different.
  return regex && regex->matchesWhole(a);
}

}  // namespace bloodpressurerecord

namespace bprec = bloodpressurerecord;

const char* BloodPressure::rawValue(Property property) {
  for (const auto& [value, name] : bprec::kPropertyNames)
    if (value == property)
      return name;
  return "";
}

// The comparison is exact and minds the case; an unknown name gives none, whereas rawValue answers
// an unlisted property with an empty string.
std::optional<BloodPressure::Property> BloodPressure::property(std::string_view rawValue) {
  for (const auto& [value, name] : bprec::kPropertyNames)
    if (rawValue == name)
      return value;
  return std::nullopt;
}

// Builds one field list under the given kind name. With keyed false the kind gets the same fields
// but no primary key and no indexes.
platform::db::RecordSchema BloodPressure::makeSchema(const char* kind, bool keyed) {
  using platform::db::FieldType;
  platform::db::RecordSchema schema(kind);
  // The names in kPropertyNames are spelled as they are here, so renaming such a field means
  // changing both places. Both cuff fields default to 1 and the device series to "other", so an
  // unset value there doesn't read as 0 or empty.
  schema.field("systolic", FieldType::integer)
      .field("diastolic", FieldType::integer)
      .field("pulse", FieldType::integer)
      .field("meanArterialPressure", FieldType::integer)
      .field("positioningIndicator", FieldType::integer)
      .field("roomTemperature", FieldType::integer)
      .field("irregularFlag", FieldType::integer)
      .field("movementFlag", FieldType::integer)
      .field("cuffFlag", FieldType::integer, platform::Value(int64_t{1}))
      .field("consecutiveMeasurement", FieldType::integer)
      .field("countArtificatDetection", FieldType::integer)
      .field("countIrregularHB", FieldType::integer)
      .field("countIrregularHeartBeat", FieldType::integer)
      .field("irregularPulseDetection", FieldType::integer)
      .field("movementDetection", FieldType::integer)
      .field("cuffWrapDetection", FieldType::integer, platform::Value(int64_t{1}))
      .field("positionDetection", FieldType::integer)
      .field("internalDeviceTemperature", FieldType::integer)
      .field("measurementStartingMethod", FieldType::integer)
      .field("mets", FieldType::real)
      .field("dateEnable", FieldType::integer)
      .field("errorDetails", FieldType::integer)
      .field("errorCode", FieldType::integer)
      .field("atrialFibrillationDetection", FieldType::integer)
      .field("timeZoneDevice", FieldType::integer)
      .field("startDate", FieldType::integer)
      .field("sequenceNumber", FieldType::integer)
      .field("userNumberInDevice", FieldType::integer)
      .field("deviceLocalName", FieldType::string)
      .field("deviceModel", FieldType::string)
      .field("deviceSerialID", FieldType::string)
      .field("transferDate", FieldType::integer)
      .optionalField("latitude", FieldType::string)
      .optionalField("longitude", FieldType::string)
      .optionalField("zipCode", FieldType::string)
      .field("timeZone", FieldType::string)
      .field("notes", FieldType::string)
      .field("isDeleted", FieldType::boolean)
      .field("isManual", FieldType::boolean)
      .field("isHealthAppSynced", FieldType::boolean)
      .field("isHealthAppHistoricData", FieldType::boolean)
      .field("updatedTimestamp", FieldType::integer)
      .field("syncTimestamp", FieldType::integer)
      .field("metaData", FieldType::string)
      .optionalField("app", FieldType::string)
      .optionalField("ekgID", FieldType::string)
      .embedded("quorel", "BloodPressureWithQuorel", true)
      .embedded("normalConsumed", "NormalConsumed", true)
      .embedded("manualConsumed", "ManualConsumed", true)
      .embedded("normalSymptoms", "NormalSymptom", true)
      .embedded("manualSymptoms", "ManualSymptom", true)
      .field("measurementLocalDate", FieldType::integer)
      .field("isHistoricData", FieldType::boolean)
      .field("errorCodeNightMode", FieldType::integer)
      .field("measurementMode", FieldType::integer)
      .field("atrialFibrillationMode", FieldType::integer)
      .field("measurementKindNightMode", FieldType::integer)
      .field("countMeasurementSuccessNightMode", FieldType::integer)
      .field("countMeasurementErrorNightMode", FieldType::integer)
      .field("measurementStartDateNightMode", FieldType::integer)
      .field("displayedErrorCodeNightMode", FieldType::integer)
      .field("createdDate", FieldType::integer)
      .field("deviceSeries", FieldType::string, platform::Value("other"));
  // The duplicate test and every range query look readings up by their local time; the ECG lists
  // find the readings taken with their recordings by the ECG link, and read the fields they test
  // and list in stored order from an index that holds them, without the rows. The upload's
  // batches walk, in stored order, only the readings changed since their last upload, however many
  // readings were sent before.
  if (keyed)
    schema.primaryKey("startDate")
        .index("measurementLocalDate")
        .index("ekgID")
        .compoundIndex({platform::db::RecordSchema::storedOrder, "isDeleted", "errorCode",
                        "errorCodeNightMode", "startDate", "measurementLocalDate", "ekgID",
                        "deviceLocalName", "deviceModel"})
        .partialIndex(
            {platform::db::RecordSchema::storedOrder},
            platform::db::field("updatedTimestamp") > platform::db::field("syncTimestamp"));
  return schema;
}

platform::db::SchemaPtr BloodPressure::schema() {
  // A function-local static is built once, on first use, and later calls return the same pointer,
  // so records created through the default constructor share one schema.
  static const platform::db::SchemaPtr schema =
      platform::db::makeSchema(makeSchema("BloodPressure", true));
  return schema;
}

BloodPressure::BloodPressure() : Object(schema()) {
  applyNewRecordDefaults();
}

// Takes another schema for the same class. It has to hold timeZone and updatedTimestamp, since the
// defaults are written straight away.
BloodPressure::BloodPressure(platform::db::SchemaPtr schema) : Object(std::move(schema)) {
  applyNewRecordDefaults();
}

void BloodPressure::applyNewRecordDefaults() {
  // The clock is read once so that the zone offset and the update stamp belong to the same
  // instant, even around a daylight saving change.
  const int64_t now = currentTimeMilliseconds();
  // The zone is kept as text holding the offset in seconds, for example "3600" for one hour east
  // of GMT. localDate turns it back into a number.
  setTimeZone(std::to_string(secondsFromGMT(now)));
  setUpdatedTimestamp(now);
}

// This getter and the four like it return a newly built vector. Changing that vector leaves the
// record as it was until it is passed to the matching setter, which takes the complete list and
// not just the additions.
std::vector<BloodPressureWithQuorel> BloodPressure::quorel() const {
  return bprec::typedEntries<BloodPressureWithQuorel>(value(kQuorel));
}
void BloodPressure::setQuorel(const std::vector<BloodPressureWithQuorel>& v) {
  setEmbedded(kQuorel, bprec::plainEntries(v));
}
std::vector<NormalConsumed> BloodPressure::normalConsumed() const {
  return bprec::typedEntries<NormalConsumed>(value(kNormalConsumed));
}
void BloodPressure::setNormalConsumed(const std::vector<NormalConsumed>& v) {
  setEmbedded(kNormalConsumed, bprec::plainEntries(v));
}
std::vector<ManualConsumed> BloodPressure::manualConsumed() const {
  return bprec::typedEntries<ManualConsumed>(value(kManualConsumed));
}
void BloodPressure::setManualConsumed(const std::vector<ManualConsumed>& v) {
  setEmbedded(kManualConsumed, bprec::plainEntries(v));
}
std::vector<NormalSymptom> BloodPressure::normalSymptoms() const {
  return bprec::typedEntries<NormalSymptom>(value(kNormalSymptoms));
}
void BloodPressure::setNormalSymptoms(const std::vector<NormalSymptom>& v) {
  setEmbedded(kNormalSymptoms, bprec::plainEntries(v));
}
std::vector<ManualSymptom> BloodPressure::manualSymptoms() const {
  return bprec::typedEntries<ManualSymptom>(value(kManualSymptoms));
}
void BloodPressure::setManualSymptoms(const std::vector<ManualSymptom>& v) {
  setEmbedded(kManualSymptoms, bprec::plainEntries(v));
}

// Shifts a time in milliseconds by a zone offset in seconds: 1700000000000 with "3600" gives
// 1700003600000, and "-18000" moves it back by five hours.
int64_t BloodPressure::localDate(int64_t startDate, const std::string& timeZone) {
  int64_t offset = 0;
  int64_t local = startDate;
  // The builtins report overflow and still store a wrapped number, so on failure the unshifted
  // start date is returned and not local. The product is checked first, because the sum uses it.
  if (__builtin_mul_overflow(Record::integerFromText(timeZone), int64_t{1000}, &offset) ||
      __builtin_add_overflow(startDate, offset, &local))
    return startDate;
  return local;
}

// The local time is a stored, indexed field and not worked out on reading. Call this after both
// the start date and the time zone are set, and again when either changes.
void BloodPressure::updateMeasurementLocalDate() {
  setMeasurementLocalDate(localDate(startDate(), timeZone()));
}

// Replaces both lists, so an empty key list clears the diary. Unlike updateConsumed it neither
// stamps the record nor calls the sync time modifier; a caller that needs those has to do them
// itself.
void BloodPressure::setConsumed(const std::vector<std::string>& keys) {
  auto [normal, manual] = bprec::diaryEntriesFromKeys<NormalConsumed, ManualConsumed>(keys);
  setNormalConsumed(normal);
  setManualConsumed(manual);
}

void BloodPressure::setSymptoms(const std::vector<std::string>& keys) {
  auto [normal, manual] = bprec::diaryEntriesFromKeys<NormalSymptom, ManualSymptom>(keys);
  setNormalSymptoms(normal);
  setManualSymptoms(manual);
}

platform::Dictionary BloodPressure::consumedDictionary() const {
  return bprec::selectedKeys(normalConsumed(), manualConsumed());
}

platform::Dictionary BloodPressure::symptomsDictionary() const {
  return bprec::selectedKeys(normalSymptoms(), manualSymptoms());
}

void BloodPressure::updateConsumed(const std::vector<WhatIConsumed>& items,
                                   const BloodPressureSyncTimeModifierCase& syncTimeModifier) {
  // The stamp matters for upload: the partial index in makeSchema holds records whose
  // updatedTimestamp is above their syncTimestamp.
  setUpdatedTimestamp(currentTimeMilliseconds());
  auto normal = normalConsumed();
  auto manual = manualConsumed();
  bprec::applyDiaryItems(items, normal, manual);
  setNormalConsumed(normal);
  setManualConsumed(manual);
  // Runs last so that the modifier gets the record with its new stamp and both lists already
  // written.
  syncTimeModifier.modifySyncTime(*this);
}

// Follows the same order as updateConsumed: stamp, edit both lists, write them back, then the
// modifier. Keep the two in step.
void BloodPressure::updateSymptoms(const std::vector<SymptomInfo>& items,
                                   const BloodPressureSyncTimeModifierCase& syncTimeModifier) {
  setUpdatedTimestamp(currentTimeMilliseconds());
  auto normal = normalSymptoms();
  auto manual = manualSymptoms();
  bprec::applyDiaryItems(items, normal, manual);
  setNormalSymptoms(normal);
  setManualSymptoms(manual);
  syncTimeModifier.modifySyncTime(*this);
}

// A key with no text before its mark matches no title, not even an empty one, because the missing
// text ends the test before the comparison.
bool BloodPressure::manualKeyMatches(const std::string& key, const std::string& title) {
  auto text = bprec::manualKeyText(key);
  return text && bprec::equalIgnoringCase(*text, title);
}

// The exact opposite of manualKeyMatches, so a key without text differs from every title.
bool BloodPressure::manualKeyDiffers(const std::string& key, const std::string& title) {
  return !manualKeyMatches(key, title);
}

// With no region settings selected the answer is false, so a caller can't tell "not required" from
// "no region yet".
bool regionRequiresPPWConsent() {
  auto settings = RegionSettingsManager::shared().selectedRegionSettings();
  return settings && settings->ppwConsentRequired;
}

}  // namespace vantaline
