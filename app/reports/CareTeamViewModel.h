// CareTeamViewModel: the state of the care-team screen and its member cells. `members` is the team
// as last fetched (or read from the database), `newMemberList` the working list the screen shows
// and edits (an edited member is replaced there by an unmanaged copy), `existingMemberList` the
// saved state the edits are compared with, and `frequencyArray` the saved frequencies (lower
// case). Requests go through ReportServices; every answer arrives on the main queue and holds the
// model (made with std::make_shared) until it has run. Main thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/CareTeamRecords.h"
#include "network/RequestPerformer.h"
#include "platform/foundation/Value.h"
#include "platform/ui/UiTypes.h"

namespace vantaline {

// None when the network is reachable; otherwise the localised message the error-code table gives
// for "NO_INTERNET_CONNECTION_NOT_LOGGEDIN_USER" (empty when it gives none).
std::optional<std::string> careTeamOfflineMessage();

class CareTeamViewModel : public std::enable_shared_from_this<CareTeamViewModel> {
 public:
  using IndexPath = platform::ui::IndexPath;

  virtual ~CareTeamViewModel() = default;

  std::vector<CareTeamMember> members;
  std::vector<CareTeamMember> newMemberList;
  std::vector<CareTeamMember> existingMemberList;
  std::optional<IndexPath> selectedCellIndex;
  std::vector<IndexPath> selectedCellIndexPath;
  std::vector<std::string> frequencyArray;

  // Sends "/get-caregiver" with the app language. On "success" true with a "data" dictionary a
  // non-empty "supportedFeatures" list replaces the stored features and a non-empty "careGiver"
  // list replaces the stored members (each in one write) and `members`; the completion gets the
  // answer, or {"success": false} when storing failed.
  void fetchMembers(ResponseCompletion completion);
  // After a fetch: a "success" of false reads `members` from the database; then both lists are
  // `members` and the baseline is taken.
  void finishFetch(const platform::Dictionary& response, const ResponseCompletion& completion);
  // Sends the members as one "/update-caregiver"; on success fetches again (completion with the
  // fetch's answer), else the completion gets the update's answer and nothing changes.
  void updateMembers(const std::vector<CareTeamMember>& list, ResponseCompletion completion);
  // Sends "/delete-caregiver" for the member at that row of `newMemberList`, remembered by its
  // careGiverId: on success that member leaves the working list wherever it stands by then, the
  // saved state of the rest is stored as the team, and the team is fetched again; the other
  // members' unsaved changes of frequency and shared vitals stay on the working list. A row
  // outside the list sends nothing and does not call the completion.
  void deleteMember(size_t row, ResponseCompletion completion);
  // None when the network is reachable; otherwise the localised message of the error code
  // "NO_INTERNET_CONNECTION_NOT_LOGGEDIN_USER" (`members` read from the database unless
  // skipStoredMembers).
  std::optional<std::string> offlineMessage(bool skipStoredMembers);
  // Frequencies (ignoring case) or active shared vitals differ from the saved state, or a member
  // of the working list has no saved counterpart.
  virtual bool hasUnsavedChanges() const;
  bool hasApprovedMember() const;
  // Flips one shared vital of a working-list member unless it would leave the member without a
  // vital it can receive; stale index paths do nothing.
  void toggleShareInfo(IndexPath member, IndexPath feature);
  // The working-list member at that row gets the entries, in memory only (a stale row: nothing).
  void setShareInfo(const std::vector<CareTeamMemberShareInfo>& entries, IndexPath member);
  // The working-list member at that row gets the frequency title when it is not empty and
  // differs; false when nothing changed (also for a stale row).
  bool setFrequency(const std::string& title, size_t row);
  void toggleExpansion(IndexPath path);
  void resetBaseline();
  // The stored features as dictionaries; none when no feature is stored.
  std::optional<platform::Array> supportedFeatureDictionaries() const;

  // {"careGiverList": one entry per member with "app" "TDM", "careGiverEmail", "name",
  // "careGiverId", "shareInfo" (every entry) and "frequency" ("WEEKLY" or "MONTHLY")}.
  static platform::Dictionary updateBody(const std::vector<CareTeamMember>& list);
};

}  // namespace vantaline
