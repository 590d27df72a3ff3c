/*
 * Keeps a user's medical conditions in two forms: the record that is stored, and the list of
 * entries that is shown. Built-in entries come from a bundled property list, and the stored
 * record, looked up by the current user's email, is then laid over them by key. Edits go into the
 * record in memory, which is compared with a fresh read to detect changes and replaced by the
 * saved result after a successful save. Validation reads the shown entries instead, where the
 * numbers are held as text. Load the defaults before the user's record, because loading them
 * replaces the shown list.
 */
#include "reports/MedicalConditionsViewModel.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>

#include "base/Milliseconds.h"
#include "logging/LogManager.h"
#include "platform/db/Database.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/PropertyList.h"
#include "ui/Localization.h"
#include "user/UserProfileManager.h"

namespace vantaline {

namespace {

std::string text(const platform::Dictionary& entry, const char* key) {
  return entry.get(key).stringOr("");
}

// A decimal integer with an optional sign; none for empty text, other characters or overflow.
std::optional<long long> decimalInteger(const std::string& value) {
  if (value.empty())
    return std::nullopt;
  // Start is the index of the first digit, so a lone "+" or "-" has start equal to its size and is
  // refused.
  size_t start = value[0] == '+' || value[0] == '-' ? 1 : 0;
  // The digits are checked before the conversion because strtoll skips leading blanks and stops
  // quietly at the first foreign character: "12a" would otherwise pass as 12.
  if (start == value.size() || !std::all_of(value.begin() + static_cast<long>(start), value.end(),
                                            [](char c) { return c >= '0' && c <= '9'; }))
    return std::nullopt;
  // strtoll sets errno on overflow but does not clear it on success, so a leftover ERANGE would
  // reject a good number.
  errno = 0;
  const long long number = std::strtoll(value.c_str(), nullptr, 10);
  // The result is held to the range of int, although it is returned as a long long: "2147483648"
  // converts without error and is still refused.
  if (errno == ERANGE || number > INT_MAX || number < INT_MIN)
    return std::nullopt;
  return number;
}

// Both limits are inclusive. Empty or non-numeric text is outside every range.
bool within(const std::string& value, long long low, long long high) {
  auto number = decimalInteger(value);
  return number && *number >= low && *number <= high;
}

// The record's conditions in order, read from stored or detached records alike.
std::vector<std::pair<std::string, bool>> conditionsOf(const UserMedicalConditions& record) {
  std::vector<std::pair<std::string, bool>> out;
  if (const platform::Array* entries = record.value(UserMedicalConditions::kConditions).asArray()) {
    // The array counts as plain only if each element is a dictionary. One element of another kind
    // discards what was gathered, and the conditions are read as embedded objects instead. An
    // empty array is plain and gives an empty list.
    bool plain = true;
    for (const platform::Value& entry : *entries)
      if (const platform::Dictionary* values = entry.asDictionary())
        out.emplace_back(values->get("key").stringOr(""), values->get("value").boolValue());
      else
        plain = false;
    if (plain)
      return out;
    out.clear();
  }
  for (const auto& condition : record.embeddedObjects(UserMedicalConditions::kConditions))
    out.emplace_back(condition.string(MedicalCondition::kKey),
                     condition.boolean(MedicalCondition::kValue));
  return out;
}

void setConditions(UserMedicalConditions& record,
                   const std::vector<std::pair<std::string, bool>>& conditions) {
  std::vector<platform::db::Object> objects;
  for (const auto& [key, value] : conditions) {
    MedicalCondition condition;
    condition.set(MedicalCondition::kKey, platform::Value(key));
    condition.set(MedicalCondition::kValue, platform::Value(value));
    objects.push_back(condition);
  }
  record.setEmbedded(UserMedicalConditions::kConditions, objects);
}

// The conditions are read from the source record and written into the copy as fresh objects, so
// the copy carries them whichever of the two forms the source used.
UserMedicalConditions detachedRecord(const UserMedicalConditions& record) {
  const auto conditions = conditionsOf(record);
  UserMedicalConditions copy(record.detachedCopy());
  setConditions(copy, conditions);
  return copy;
}

// None is returned both when the database does not open, which is logged, and when the user has no
// record, which is not. Callers treat the two alike.
std::optional<UserMedicalConditions> storedRecord() {
  auto database = platform::db::Database::open();
  if (!database) {
    LogManager::addError(database.error(), "UserMedicalConditions: the database did not open");
    return std::nullopt;
  }
  (*database)->refresh();
  auto found = (*database)->object<UserMedicalConditions>(
      platform::Value(UserProfileManager::currentUserEmail()));
  if (!found)
    return std::nullopt;
  return detachedRecord(UserMedicalConditions(*found));
}

std::string numberText(int64_t value) {
  return std::to_string(value);
}

}  // namespace

std::vector<std::pair<std::string, bool>> MedicalConditionsViewModel::conditions(
    const UserMedicalConditions& record) {
  return conditionsOf(record);
}

bool MedicalConditionsViewModel::hasChanges() const {
  if (!userMedicalCondtion)
    return false;
  // The comparison is with a new read of the database, not with a snapshot from loading. With
  // nothing stored, an existing record in memory counts as changed even if it is empty.
  auto stored = storedRecord();
  if (!stored)
    return true;
  const auto& edited = *userMedicalCondtion;
  for (auto field : {UserMedicalConditions::kSystolic, UserMedicalConditions::kDiastolic,
                     UserMedicalConditions::kHdl, UserMedicalConditions::kTotalCholestrol})
    if (stored->integer(field) != edited.integer(field))
      return true;
  const auto storedConditions = conditionsOf(*stored);
  const auto editedConditions = conditionsOf(edited);
  // An added condition shows up as a longer list, for example four edited against three stored.
  // Answers are then compared by key, so a different order alone is no change.
  if (storedConditions.size() < editedConditions.size())
    return true;
  for (const auto& [key, value] : editedConditions)
    for (const auto& kept : storedConditions)
      if (kept.first == key) {
        if (kept.second != value)
          return true;
        break;
      }
  return false;
}

void MedicalConditionsViewModel::loadDefaultConditions() {
  auto path = platform::Bundle::main().pathForResource("MedicalConditions", "plist");
  if (!path)
    return;
  auto list = platform::PropertyList::parseFile(*path);
  if (!list || !list->asArray())
    return;
  std::vector<Entry> entries;
  for (const auto& item : *list->asArray())
    if (const auto* entry = item.asDictionary())
      entries.push_back(*entry);
  // Both lists start out equal. The first stays as the reference for markCustomConditions, while
  // the second takes on the user's answers and added entries.
  defaultMedicalConditions = entries;
  medicalContionsToShow = entries;
}

void MedicalConditionsViewModel::loadUserMedicalConditions() {
  if (auto stored = storedRecord()) {
    userMedicalCondtion = *stored;
    applyUserConditions();
  } else {
    userMedicalCondtion = UserMedicalConditions();
  }
}

// An entry is custom when no built-in entry has an equal key. The flag is only ever set here,
// never removed.
void MedicalConditionsViewModel::markCustomConditions() {
  for (auto& entry : medicalContionsToShow) {
    const platform::Value key = entry.get("key");
    const bool known = std::any_of(defaultMedicalConditions.begin(), defaultMedicalConditions.end(),
                                   [&](const Entry& builtIn) { return builtIn.get("key") == key; });
    if (!known)
      entry.set("isCustom", platform::Value(true));
  }
}

void MedicalConditionsViewModel::applyUserConditions() {
  if (!userMedicalCondtion)
    return;
  const auto& record = *userMedicalCondtion;
  // Numbers below 1 mean "not entered": 120 becomes the text "120", while 0 removes the key so
  // that no old number stays in the entry.
  auto setNumber = [](Entry& entry, const char* key, int64_t value) {
    if (value >= 1)
      entry.set(key, platform::Value(numberText(value)));
    else
      entry.erase(key);
  };
  for (const auto& [key, value] : conditionsOf(record)) {
    auto found = std::find_if(medicalContionsToShow.begin(), medicalContionsToShow.end(),
                              [&](const Entry& entry) { return text(entry, "key") == key; });
    // A key without an entry is a condition the user named. It gets an entry of its own with a
    // title made from the key, "hay-fever" becoming "hay fever". A later call finds that entry and
    // updates it, so repeated calls add no duplicates.
    if (found == medicalContionsToShow.end()) {
      std::string title = key;
      std::replace(title.begin(), title.end(), '-', ' ');
      medicalContionsToShow.push_back(Entry{{"key", platform::Value(key)},
                                            {"title", platform::Value(title)},
                                            {"value", platform::Value(value)},
                                            {"isCustom", platform::Value(true)}});
      continue;
    }
    found->set("value", platform::Value(value));
    if (key == "cholesterol") {
      setNumber(*found, "titleValue", record.integer(UserMedicalConditions::kHdl));
      setNumber(*found, "subTitleValue", record.integer(UserMedicalConditions::kTotalCholestrol));
    } else if (key == "bloodpressure") {
      setNumber(*found, "titleValue", record.integer(UserMedicalConditions::kSystolic));
      setNumber(*found, "subTitleValue", record.integer(UserMedicalConditions::kDiastolic));
    }
  }
}

bool MedicalConditionsViewModel::saveMedicalConditions() {
  if (!userMedicalCondtion)
    return false;
  // The save works on a detached copy, so a failure leaves the record in memory as it was.
  UserMedicalConditions copy = detachedRecord(*userMedicalCondtion);
  // A record created in memory has no address yet. It needs one because storedRecord finds records
  // by the user's email.
  if (copy.emailAddress().empty())
    copy.setEmailAddress(UserProfileManager::currentUserEmail());
  auto saved = UserProfileManager::saveUserMedicalConditions(copy);
  if (!saved) {
    LogManager::addError(saved.error(), "UserMedicalConditions: not saved");
    return false;
  }
  userMedicalCondtion = detachedRecord(*saved);
  return true;
}

// Removes the condition from the record and saves at once; the shown list is not touched. False
// covers a missing record, an unknown key and a failed save.
bool MedicalConditionsViewModel::deleteCondition(const std::string& key) {
  if (!userMedicalCondtion)
    return false;
  auto conditions = conditionsOf(*userMedicalCondtion);
  auto found = std::find_if(conditions.begin(), conditions.end(),
                            [&](const auto& condition) { return condition.first == key; });
  if (found == conditions.end())
    return false;
  conditions.erase(found);
  setConditions(*userMedicalCondtion, conditions);
  return saveMedicalConditions();
}

// Both numbers are checked even if the first fails, so 50 and 30 give two messages separated by a
// line break, while 120 and 80 give none. A missing number fails like one out of range.
std::pair<bool, std::string> MedicalConditionsViewModel::validateBloodPressure(const Entry& entry) {
  std::string message;
  if (!within(text(entry, "titleValue"), 60, 230))
    message = localized("bp_error_message_systolic");
  const bool diastolic = within(text(entry, "subTitleValue"), 40, 160);
  if (!diastolic) {
    const std::string second = localized("bp_error_message_diastolic");
    message = message.empty() ? second : message + "\n" + second;
  }
  return {message.empty(), message};
}

std::pair<bool, std::string> MedicalConditionsViewModel::validateCholesterol(const Entry& entry) {
  if (within(text(entry, "titleValue"), 1, 999) && within(text(entry, "subTitleValue"), 1, 999))
    return {true, ""};
  return {false, localized("medical_condition_invalid_cholesterol_error_message")};
}

std::pair<bool, std::string> MedicalConditionsViewModel::validateEntry(const Entry& entry) {
  const platform::Value title = entry.get("title");
  const platform::Value value = entry.get("value");
  // Only an entry answered Yes is checked. An unanswered entry or a No is valid whatever numbers
  // it still holds.
  if (!title.isString() || !(value.isBool() && value.boolValue()))
    return {true, ""};
  // The check is chosen by title, whereas applyUserConditions picks the number fields by key, so a
  // changed title in the property list must match these constants too.
  if (*title.asString() == bloodPressureTitle)
    return validateBloodPressure(entry);
  if (*title.asString() == cholesterolTitle)
    return validateCholesterol(entry);
  return {true, ""};
}

// Only the first entry with each of the two titles is examined, since validateEntry accepts any
// other title. A missing entry counts as valid.
bool MedicalConditionsViewModel::isValid() const {
  auto first = [&](const char* title) {
    return std::find_if(medicalContionsToShow.begin(), medicalContionsToShow.end(),
                        [&](const Entry& entry) { return text(entry, "title") == title; });
  };
  auto pressure = first(bloodPressureTitle);
  if (pressure != medicalContionsToShow.end() && !validateEntry(*pressure).first)
    return false;
  auto cholesterol = first(cholesterolTitle);
  return cholesterol == medicalContionsToShow.end() || validateEntry(*cholesterol).first;
}

// An existing key keeps its place and takes the new answer; a new key goes to the end. The change
// stays in memory until saveMedicalConditions.
void MedicalConditionsViewModel::setCondition(const std::string& key, bool value) {
  if (!userMedicalCondtion)
    userMedicalCondtion = UserMedicalConditions();
  auto conditions = conditionsOf(*userMedicalCondtion);
  auto found = std::find_if(conditions.begin(), conditions.end(),
                            [&](const auto& condition) { return condition.first == key; });
  if (found != conditions.end())
    found->second = value;
  else
    conditions.emplace_back(key, value);
  setConditions(*userMedicalCondtion, conditions);
}

// "hay fever" is recorded under "hay-fever" with Yes. If an entry already has exactly that key, it
// is switched to Yes instead of a second one being added.
void MedicalConditionsViewModel::addCondition(const std::string& name) {
  std::string key = name;
  std::replace(key.begin(), key.end(), ' ', '-');
  setCondition(key, true);
  applyUserConditions();
}

std::pair<float, std::string> textAfterReplacing(size_t location,
                                                 size_t length,
                                                 const std::string& replacement,
                                                 const std::optional<std::string>& text) {
  // Testing location first keeps the unsigned subtraction from wrapping, and comparing length with
  // the remainder avoids an overflow in location + length.
  if (!text || location > text->size() || length > text->size() - location)
    return {0.f, ""};
  std::string changed = *text;
  changed.replace(location, length, replacement);
  // Replacing 0 bytes at 2 in "12" with "0" gives 120 and "120". strtof reads only the leading
  // number, so text that does not begin with one gives 0 beside the changed text.
  return {std::strtof(changed.c_str(), nullptr), changed};
}

}  // namespace vantaline
