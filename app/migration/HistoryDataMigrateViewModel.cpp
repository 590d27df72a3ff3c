/*
 * Turns the option file into rows, the rows' ticks into a two-part choice, and an accepted upload
 * into the choice kept in the profile. loadInformationSyncItems only returns the rows, so they
 * have to be put into informationSyncItems before a choice is built or compared. Reading a stored
 * choice back goes through storedState, which weighs the history part only in AS. Profile and
 * region are looked up again on each call, so nothing here holds a cached copy of them.
 */
#include "migration/HistoryDataMigrateViewModel.h"

#include "data/UserProfile.h"
#include "migration/MigrationProfileUpload.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/PropertyList.h"
#include "region/RegionSettingsManager.h"
#include "ui/Localization.h"
#include "user/UserProfileManager.h"

namespace vantaline {

namespace historymigrate {

std::string localizedEntry(const platform::Dictionary& entry, const char* key) {
  return replacingAppNamePlaceholder(localized(entry.get(key).stringOr("")));
}

// Exactly 1 counts as chosen; 0 and every other value read as not chosen.
bool chosen(int64_t flag) {
  return flag == 1;
}

// The stored state of a data row: what its tick would be if it showed the stored choice, for a
// choice that has the parts the region needs. None for a row that never counts.
std::optional<bool> storedState(int64_t id,
                                const MigrateObject& history,
                                const MigrateObject& future,
                                bool asia) {
  using namespace historyoption;
  // In AS both parts must carry the flag; elsewhere the history part is ignored, which lets
  // callers pass an empty MigrateObject for it. Future 1 with history 0 gives false in AS and true
  // in other regions.
  const bool bloodPressure =
      chosen(future.bloodPressure()) && (!asia || chosen(history.bloodPressure()));
  const bool weightChosen = chosen(future.weight()) && (!asia || chosen(history.weight()));
  if (id == allData)
    return bloodPressure && weightChosen && (!asia || chosen(history.activity()));
  // The qualifier is needed: the local bool of the same name hides the constant, and without it
  // the id would be compared with that bool and still compile.
  if (id == historyoption::bloodPressure)
    return bloodPressure;
  if (id == weight)
    return weightChosen;
  // Read from the history part alone, since fill writes activity as 0 into the future part.
  // Outside AS this row falls through to no state.
  if (id == activity && asia)
    return chosen(history.activity());
  return std::nullopt;
}

}  // namespace historymigrate

HistoryMigrateOption::HistoryMigrateOption(const platform::Dictionary& entry)
    : title(historymigrate::localizedEntry(entry, "title")),
      description(historymigrate::localizedEntry(entry, "description")) {
  const platform::Value tick = entry.get("selected");
  selected = tick.isBool() && tick.boolValue();
  // The line above has just assigned selected, so it holds a value here even when the entry has
  // none.
  userSelection = *selected;
  if (const std::string* text = entry.get("key").asString())
    key = *text;
  const platform::Value kind = entry.get("type");
  // An entry whose type is not an integer gets 0, while a default-constructed option keeps 10.
  type = kind.isInteger() ? kind.longLongValue() : 0;
  const platform::Value mandatory = entry.get("isMandatory");
  isMandatory = mandatory.isBool() && mandatory.boolValue();
  if (const platform::Value identifier = entry.get("id"); identifier.isInteger())
    id = identifier.longLongValue();
}

std::vector<HistoryMigrateOption> HistoryDataMigrateViewModel::loadInformationSyncItems() const {
  auto path = platform::Bundle::main().pathForResource("InformationSyncOptions", "plist");
  if (!path)
    return {};
  auto parsed = platform::PropertyList::parseFile(*path);
  const platform::Array* entries = parsed ? parsed->asArray() : nullptr;
  if (!entries)
    return {};
  // Without a stored choice the file's own "selected" values stand; with one, restoreSelection
  // overwrites them in every row, the title row included.
  const bool restoring = storedChoice().has_value();
  std::vector<HistoryMigrateOption> options;
  for (const platform::Value& entry : *entries) {
    const platform::Dictionary* fields = entry.asDictionary();
    if (!fields)
      return {};
    HistoryMigrateOption option(*fields);
    if (restoring)
      restoreSelection(option);
    options.push_back(std::move(option));
  }
  return options;
}

// The two parts can differ only in activity. With the all data row ticked in AS, history gets
// blood pressure 1, weight 1 and activity 1, while future gets 1, 1 and 0.
UserDataMigrate HistoryDataMigrateViewModel::makeUserDataMigrate() const {
  MigrateObject history;
  MigrateObject future;
  fill(history, true);
  fill(future, false);
  UserDataMigrate choice;
  choice.setHistory(history);
  choice.setFuture(future);
  return choice;
}

void HistoryDataMigrateViewModel::fill(MigrateObject& object, bool isHistory) const {
  using namespace historyoption;
  const bool asia = isAsiaRegion();
  const int64_t activityFlag = isHistory ? 1 : 0;
  for (const auto& option : informationSyncItems) {
    if (!option.id || !option.userSelection)
      continue;
    const int64_t id = *option.id;
    // Outside AS a ticked activity row matches no branch and sets nothing.
    if (id == activity && asia) {
      object.setActivity(activityFlag);
    } else if (id == allData) {
      object.setBloodPressure(1);
      if (asia)
        object.setActivity(activityFlag);
      object.setWeight(1);
      // Leaving early loses nothing: each flag this method may write in the region is set by now.
      return;
    } else if (id == bloodPressure) {
      object.setBloodPressure(1);
    } else if (id == weight) {
      object.setWeight(1);
    }
  }
}

std::optional<UserDataMigrate> HistoryDataMigrateViewModel::storedChoice() {
  auto profile = UserProfile::fetch(UserProfileManager::currentUserEmail());
  return profile ? profile->tandrySync() : std::nullopt;
}

bool HistoryDataMigrateViewModel::isAsiaRegion() {
  auto country = RegionSettingsManager::shared().selectedCountry();
  // No selected country, or a country without a region code, counts as outside AS.
  return country && UserProfileManager::regionCode(*country) == std::optional<std::string>("AS");
}

bool HistoryDataMigrateViewModel::isAllDataStored() const {
  auto stored = storedChoice();
  if (!stored)
    return false;
  auto history = stored->history();
  auto future = stored->future();
  if (isAsiaRegion()) {
    if (!history || !future)
      return false;
    // The dereference relies on storedState giving a value for allData in every region.
    return *historymigrate::storedState(historyoption::allData, *history, *future, true);
  }
  return future &&
         *historymigrate::storedState(historyoption::allData, MigrateObject(), *future, false);
}

// Looks at the flag whatever the region; a missing choice or history part gives false.
bool HistoryDataMigrateViewModel::isHistoryActivityStored() const {
  auto stored = storedChoice();
  auto history = stored ? stored->history() : std::nullopt;
  return history && historymigrate::chosen(history->activity());
}

void HistoryDataMigrateViewModel::restoreSelection(HistoryMigrateOption& option) const {
  // Starts unticked, so a row without an id or a data kind loses the tick the file gave it once a
  // choice is stored.
  bool tick = false;
  auto stored = storedChoice();
  const bool asia = isAsiaRegion();
  auto history = stored ? stored->history() : std::nullopt;
  auto future = stored ? stored->future() : std::nullopt;
  if (option.id && future && (history || !asia)) {
    const auto state =
        historymigrate::storedState(*option.id, history.value_or(MigrateObject()), *future, asia);
    // A single kind shows ticked only while the stored choice is not all data.
    const bool single =
        *option.id == historyoption::bloodPressure || *option.id == historyoption::weight;
    // With all data stored in AS, rows 2 and 5 come back ticked and rows 3 and 4 unticked;
    // activity is not one of the single kinds.
    tick = state.value_or(false) && !(single && isAllDataStored());
  }
  option.selected = tick;
  option.userSelection = tick;
}

bool HistoryDataMigrateViewModel::hasSelectionChanged() const {
  auto stored = storedChoice();
  const bool asia = isAsiaRegion();
  auto history = stored ? stored->history() : std::nullopt;
  auto future = stored ? stored->future() : std::nullopt;
  // A choice lacking its future part, or in AS its history part, cannot be compared and is treated
  // like no choice.
  if (future && (history || !asia)) {
    for (const auto& option : informationSyncItems)
      if (option.id)
        if (auto state = historymigrate::storedState(*option.id, history.value_or(MigrateObject()),
                                                     *future, asia);
            state && *state != option.userSelection)
          return true;
    return false;
  }
  // The ids that count run from 2 to 5 in AS and from 2 to 4 elsewhere, so the title row or an
  // activity row outside AS is no change.
  const int64_t last = asia ? historyoption::activity : historyoption::weight;
  for (const auto& option : informationSyncItems)
    if (option.id && *option.id >= historyoption::allData && *option.id <= last &&
        option.userSelection)
      return true;
  return false;
}

void HistoryDataMigrateViewModel::saveChoice(const UserDataMigrate& choice,
                                             bool consentFlag,
                                             Completion completion) const {
  // This path calls the completion before saveChoice returns, unlike the upload path, which
  // answers later.
  if (!UserProfile::fetch(UserProfileManager::currentUserEmail())) {
    if (completion)
      completion(platform::Dictionary{{"success", platform::Value(false)}});
    return;
  }
  // The lambdas hold copies of the choice and the completion and do not capture this, so the
  // answer may arrive after the view model is gone.
  migrationupload::send(
      [choice](platform::Dictionary& body) { body.set("tandrySync", choice.dictionary()); },
      consentFlag,
      [choice, completion](const platform::Dictionary& response) {
        handleSaveResponse(response, choice, completion);
      });
}

void HistoryDataMigrateViewModel::handleSaveResponse(const platform::Dictionary& response,
                                                     const UserDataMigrate& choice,
                                                     const Completion& completion) {
  const platform::Value success = response.get("success");
  if (success.isBool() && success.boolValue())
    if (auto profile = UserProfile::fetch(UserProfileManager::currentUserEmail())) {
      // The choice is set on a detached copy and reaches the store through saveUserProfile, which
      // is called before the completion runs.
      UserProfile copy(profile->detachedCopy());
      copy.setTandrySync(choice);
      UserProfileManager::saveUserProfile(copy);
    }
  if (completion)
    completion(response);
}

}  // namespace vantaline
