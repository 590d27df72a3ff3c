/*
 * Editing works on a copy in memory: the predefined list is loaded, filtered to one kind, and then
 * marked from what the recording holds, in that order, since each step reads the result of the one
 * before. Toggles and typed-in options change the shared option objects and manualOptions, and
 * after each change selectedOptions is derived again from both. The check for changes and the save
 * compare or write selectedOptions against the recording as it is stored at that moment, read
 * afresh on each call. Titles, not ids, tie a saved entry to a predefined option.
 */
#include "ecg/symptoms/EKGSymptomsAndOtherOptionsViewModel.h"

#include <algorithm>

#include "data/EKGRecord.h"
#include "ecg/EKGDataManager.h"
#include "ecg/EKGRecordParts.h"
#include "platform/db/Database.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Graphemes.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/PropertyList.h"
#include "ui/Localization.h"

namespace vantaline {

namespace {

// A missing key and a value of another type both read as empty text, so a malformed entry yields
// an option with blank fields instead of failing.
std::string textOf(const platform::Dictionary& dictionary, const std::string& key) {
  const auto* value = dictionary.find(key);
  if (!value || !value->isString())
    return {};
  return value->stringValue();
}

// The stored recording of that uuid, detached; none when it is not stored or the database
// cannot be opened (logged).
std::optional<EKGRecord> storedRecord(const std::string& uuid) {
  auto database = platform::db::Database::open();
  if (!database) {
    platform::Log::write(
        platform::LogLevel::Error, "EKGOptions",
        "The database could not be opened: " + database.error().localizedDescription());
    return std::nullopt;
  }
  auto record = EKGRecord::find(uuid, **database);
  if (!record)
    return std::nullopt;
  return EKGRecord::fromDictionary(record->uploadDictionary(), false);
}

// SharePDF has no list of its own and answers none, which makes the callers skip their list step.
std::optional<EKGCategories::Field> listField(EKGRecordingAssociatesTypes kind) {
  switch (kind) {
    case EKGRecordingAssociatesTypes::Symptoms:
      return EKGCategories::kSymptoms;
    case EKGRecordingAssociatesTypes::Activities:
      return EKGCategories::kActivities;
    case EKGRecordingAssociatesTypes::Diet:
      return EKGCategories::kDiet;
    case EKGRecordingAssociatesTypes::Other:
      return EKGCategories::kOther;
    case EKGRecordingAssociatesTypes::SharePDF:
      break;
  }
  return std::nullopt;
}

}  // namespace

// The title is localized here, once, so later comparisons are made on the text the user sees. Only
// a true boolean selects the option; a number or a text under "selected" leaves it unselected.
EKGSymptomsAndOtherOptionInfo::EKGSymptomsAndOtherOptionInfo(const platform::Dictionary& dictionary)
    : type(textOf(dictionary, "type")),
      id(textOf(dictionary, "id")),
      title(localized(textOf(dictionary, "title"))) {
  const auto* value = dictionary.find("selected");
  selected = value && value->isBool() && value->boolValue();
}

void EKGSymptomsAndOtherOptionsViewModel::loadPredefinedOptions() {
  auto path = platform::Bundle::main().pathForResource("EKGSymptomsAndOtherOptions", "plist");
  if (!path)
    return;
  auto parsed = platform::PropertyList::parseFile(*path);
  if (!parsed || !parsed->asArray())
    return;
  // Filled aside and moved in at the end, so that one entry that is no dictionary drops the whole
  // new list and leaves the old one intact.
  std::vector<EKGOptionPtr> options;
  for (const auto& entry : *parsed->asArray()) {
    const auto* dictionary = entry.asDictionary();
    if (!dictionary)
      return;
    options.push_back(std::make_shared<EKGSymptomsAndOtherOptionInfo>(*dictionary));
  }
  predefinedOptions = std::move(options);
}

void EKGSymptomsAndOtherOptionsViewModel::filterOptions(EKGRecordingAssociatesTypes kind) {
  viewTypeOptionsItem.clear();
  if (kind == EKGRecordingAssociatesTypes::SharePDF)
    return;
  const std::string raw = rawValue(kind);
  for (const auto& option : predefinedOptions)
    if (option->type == raw)
      viewTypeOptionsItem.push_back(option);
}

// Needs ekgUUID set and filterOptions run for the same kind, as only options in
// viewTypeOptionsItem can be marked. Typed-in entries are appended to manualOptions, which is not
// cleared here. A recording that is not stored counts as one with no entries.
void EKGSymptomsAndOtherOptionsViewModel::loadSavedOptions(EKGRecordingAssociatesTypes kind) {
  const EKGRecord record = storedRecord(ekgUUID).value_or(EKGRecord());
  const auto categories = record.categories();
  const platform::Dictionary stored =
      categories ? categories->toDictionary() : platform::Dictionary();
  const platform::Value* list = stored.find(categoryKey(kind));
  if (list && list->asArray()) {
    for (const auto& entry : *list->asArray()) {
      const auto* dictionary = entry.asDictionary();
      if (!dictionary)
        continue;
      // An entry that does not say whether it was typed in fits neither list and is passed over.
      const auto* manual = dictionary->find("isManual");
      if (!manual || !manual->isBool())
        continue;
      const std::string name = textOf(*dictionary, "displayName");
      if (!manual->boolValue()) {
        for (const auto& option : viewTypeOptionsItem)
          if (option->title == name)
            option->selected = true;
        continue;
      }
      auto option = std::make_shared<EKGSymptomsAndOtherOptionInfo>(*dictionary);
      option->selected = true;
      // saveOptions writes the title under "displayName", so the title read by the constructor is
      // replaced with that name.
      option->title = name;
      option->id = EKGSymptomsAndOtherOptionInfo::kManualID;
      manualOptions.push_back(option);
    }
  }
  updateSelectedOptions();
}

// Flips the given object and copies the result to the first match in the kind's list, which may be
// the same object. manualOptions is untouched here, so a typed-in option enters or leaves it only
// through updateManualOption, which acts on the flag as it stands after the flip.
void EKGSymptomsAndOtherOptionsViewModel::toggleSelection(const EKGOptionPtr& option) {
  option->selected = !option->selected;
  for (const auto& item : viewTypeOptionsItem) {
    if (option->isManual() ? item->title == option->title : item->id == option->id) {
      item->selected = option->selected;
      break;
    }
  }
  updateSelectedOptions();
}

void EKGSymptomsAndOtherOptionsViewModel::updateManualOption(const EKGOptionPtr& option) {
  if (option->selected) {
    manualOptions.push_back(option);
  } else {
    // Copied first: the caller's reference may point into manualOptions, whose elements erase_if
    // moves while it runs.
    const std::string title = option->title;
    std::erase_if(manualOptions, [&](const EKGOptionPtr& item) { return item->title == title; });
  }
  updateSelectedOptions();
}

void EKGSymptomsAndOtherOptionsViewModel::updateSelectedOptions() {
  std::vector<EKGOptionPtr> options;
  for (const auto& option : viewTypeOptionsItem)
    if (option->selected)
      options.push_back(option);
  options.insert(options.end(), manualOptions.begin(), manualOptions.end());
  // Titles of 5, 3 and 5 characters come out as 3, 5, 5, with the two fives in their earlier
  // order.
  std::stable_sort(options.begin(), options.end(),
                   [](const EKGOptionPtr& a, const EKGOptionPtr& b) {
                     return platform::graphemeCount(a->title) < platform::graphemeCount(b->title);
                   });
  selectedOptions = std::move(options);
}

// Compares titles without regard to order: stored "A, B" against selected "B, A" is no change, "A,
// C" is one because C is not found, and "A" alone is one by its count.
bool EKGSymptomsAndOtherOptionsViewModel::hasChanges(EKGRecordingAssociatesTypes kind) const {
  const auto record = storedRecord(ekgUUID);
  const auto categories = record ? record->categories() : std::nullopt;
  std::vector<std::string> names;
  if (auto field = listField(kind); field && categories)
    for (const auto& item : categories->list(*field))
      names.push_back(item.displayName());
  if (names.size() != selectedOptions.size())
    return true;
  if (names.empty())
    return false;
  return std::any_of(selectedOptions.begin(), selectedOptions.end(), [&](const EKGOptionPtr& o) {
    return std::find(names.begin(), names.end(), o->title) == names.end();
  });
}

void EKGSymptomsAndOtherOptionsViewModel::saveOptions(EKGRecordingAssociatesTypes kind) const {
  const auto record = storedRecord(ekgUUID);
  EKGCategories categories =
      record && record->categories() ? *record->categories() : EKGCategories();
  if (auto field = listField(kind)) {
    // Built in the order of selectedOptions, and an option that yields no category item is left
    // out. With nothing selected, the empty list replaces the stored one.
    std::vector<EKGCategoryData> list;
    for (const auto& option : selectedOptions) {
      auto item = EKGCategoryData::fromDictionary(
          platform::Value(platform::Dictionary{{"displayName", platform::Value(option->title)},
                                               {"isManual", platform::Value(option->isManual())}}));
      if (item)
        list.push_back(*item);
    }
    categories.setList(*field, list);
  }
  EKGDataManager::shared().setCategories(categories, ekgUUID);
}

}  // namespace vantaline
