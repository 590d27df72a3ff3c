// The care-team form for adding members who receive the user's reports: the members being entered,
// the report frequency, and the report features a member can receive (CareTeamSupportedFeature,
// the stored list the care-team fetch keeps; its `active` flag is the selection). It checks every
// row (a name of Latin letters, digits, spaces and ,.'- ; a valid address that no stored member and
// no earlier row holds, letter case aside) and sends all rows in one "/add-caregiver" request.
// Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/CareTeamRecords.h"
#include "platform/foundation/Value.h"

namespace vantaline {

class AddCareTeamMemberViewModel {
 public:
  // Longest name a row takes, in characters.
  static constexpr size_t nameLimit = 45;

  // One empty member row, no frequency, and the stored features in the database's order (none
  // when the database holds none).
  AddCareTeamMemberViewModel();

  std::optional<std::vector<std::shared_ptr<MemberInfo>>> careTeamMembers;
  std::optional<ReportFrequency> reportFrequencyType;
  std::optional<std::vector<CareTeamSupportedFeature>> supportedFeature;

  // Reads the stored features again (after a tick).
  void reloadSupportedFeatures();
  // Every row has a name and an address (an empty list counts as filled, none does not).
  bool areAllMembersFilled() const;
  // Filled rows, a stored feature ticked (shown or not) and a frequency chosen.
  bool isFinishEnabled() const;
  // The message key for a row's name or address, none when it is valid. The address is checked
  // against the stored members and the rows before `index`; a database that does not open gives
  // "def_something_went_wrong".
  static std::optional<std::string> validateName(const std::optional<std::string>& name);
  std::optional<std::string> validateEmail(const std::optional<std::string>& email,
                                           size_t index) const;
  // Writes both messages of every row; true when no row has one.
  bool validateMembers();
  // One dictionary per row: "app", "careGiverEmail", "name", the ticked features' "shareInfo" and
  // "frequency".
  platform::Array addMemberParameters() const;
  // Sends {"careGiverList", "locale"}; the completion gets the response envelope.
  void addMembers(std::function<void(const platform::Dictionary&)> completion) const;
};

}  // namespace vantaline
