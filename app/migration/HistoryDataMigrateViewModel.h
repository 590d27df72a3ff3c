// The choice of the older app's cloud data that the service is to move over: the rows of the
// choice screen (HistoryMigrateOption, read from the bundle's "InformationSyncOptions.plist": a
// title row first, then the selectable rows), the choice built from the ticks, and its upload.
//
// Row identifiers that carry meaning: 2 all data, 3 blood pressure, 4 weight, 5 activity (the
// "AS" region only). Any other identifier, and a row without one, stands for no data kind. The
// stored choice is the signed-in user's profile's; a profile that cannot be read counts as none.
// Main queue only.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "data/UserDataMigrate.h"
#include "platform/foundation/Value.h"

namespace vantaline {

namespace historyoption {
inline constexpr int64_t allData = 2;
inline constexpr int64_t bloodPressure = 3;
inline constexpr int64_t weight = 4;
inline constexpr int64_t activity = 5;
}  // namespace historyoption

class HistoryMigrateOption {
 public:
  HistoryMigrateOption() = default;
  // One entry of the option file: "title" and "description" localised with the app name put in
  // (empty when absent), "selected" starts both selection fields (false when absent), "key",
  // "type" (0 when absent), "isMandatory" and "id" as read.
  explicit HistoryMigrateOption(const platform::Dictionary& entry);

  std::optional<std::string> title;
  std::optional<std::string> description;
  std::optional<bool> selected;
  int64_t type = 10;
  std::optional<std::string> key;
  bool isMandatory = false;
  // The user's current tick.
  bool userSelection = false;
  std::optional<int64_t> id;
};

class HistoryDataMigrateViewModel {
 public:
  using Completion = std::function<void(const platform::Dictionary& response)>;

  // The rows in file order; row 0 is the title row.
  std::vector<HistoryMigrateOption> informationSyncItems;
  // The choice stored when the screen loaded.
  std::optional<UserDataMigrate> currentSyncObject;

  // The option file's rows, each with its ticks restored from the stored choice when there is
  // one; none when the file is missing, does not read, or holds an entry that is not a
  // dictionary.
  std::vector<HistoryMigrateOption> loadInformationSyncItems() const;
  // A new choice with both parts, filled from the rows' ticks.
  UserDataMigrate makeUserDataMigrate() const;
  // Sets the part's flags from the ticked rows: all data sets blood pressure and weight (and, in
  // AS, activity for the history) and ends the walk; activity counts only in AS and only for the
  // history.
  void fill(MigrateObject& object, bool isHistory) const;

  // The stored choice, read afresh.
  static std::optional<UserDataMigrate> storedChoice();
  static bool isAsiaRegion();
  bool isAllDataStored() const;
  bool isHistoryActivityStored() const;
  // The row's two selection fields from the stored choice.
  void restoreSelection(HistoryMigrateOption& option) const;
  // Whether the ticks differ from the stored choice (true for any ticked data row when there is
  // no stored choice to compare with).
  bool hasSelectionChanged() const;

  // Sends the choice inside the profile body, the cloud's copy of the profile taken first; without
  // a profile the completion gets {"success": false} at once. The completion runs once, on the
  // main queue.
  void saveChoice(const UserDataMigrate& choice, bool consentFlag, Completion completion) const;
  // After a successful answer the choice is stored in the signed-in user's profile (when there is
  // one); the completion then gets the answer in every case.
  static void handleSaveResponse(const platform::Dictionary& response,
                                 const UserDataMigrate& choice,
                                 const Completion& completion);
};

}  // namespace vantaline
