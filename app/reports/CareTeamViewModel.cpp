/*
 * Holds the care team in three lists: `members` as last fetched or stored, existingMemberList as
 * the saved state, and newMemberList as the working list the user edits. A fetch fills the first,
 * and finishFetch() copies it into the other two and takes the baseline for comparing frequencies.
 * Edits replace entries of the working list with changed copies, and hasUnsavedChanges() finds
 * them by comparing it with the baseline and the saved list. Updates and deletes go to the web
 * service and, once accepted, end in a new fetch, so the lists follow the service's answer. The
 * request handlers keep the view model alive until they have run.
 */
#include "reports/CareTeamViewModel.h"

#include <algorithm>
#include <map>
#include <memory>
#include <set>

#include "base/AppLanguage.h"
#include "platform/net/NetworkReachabilityManager.h"
#include "reports/ReportServices.h"
#include "ui/Localization.h"

namespace vantaline {

namespace careteamviewmodel {

bool succeeded(const platform::Dictionary& response) {
  const platform::Value success = response["success"];
  return success.isBool() && success.boolValue();
}

// A list whose every entry is a dictionary; none otherwise, and none for an empty list unless
// `emptyIsAList`.
std::optional<std::vector<platform::Dictionary>> dictionaries(const platform::Value& value,
                                                              bool emptyIsAList = false) {
  const platform::Array* list = value.asArray();
  if (!list || (list->empty() && !emptyIsAList))
    return std::nullopt;
  std::vector<platform::Dictionary> out;
  for (const auto& item : *list) {
    const platform::Dictionary* entry = item.asDictionary();
    // One malformed entry rejects the whole list. Leaving it out instead would hand replaceAll() a
    // shortened team, and the member behind that entry would vanish from the store.
    if (!entry)
      return std::nullopt;
    out.push_back(*entry);
  }
  return out;
}

// Changes the ASCII letters A to Z and leaves other bytes as they are, so UTF-8 text stays intact.
// Two titles that differ in the case of an accented letter therefore still count as different.
std::string lowerCased(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z')
      c = static_cast<char>(c - 'A' + 'a');
  return text;
}

// The integer 1 alone means active; a missing value or one that is no integer reads as inactive.
bool isActive(const platform::Value& value) {
  return value.isInteger() && value.longLongValue() == 1;
}

using Types = std::set<std::optional<std::string>>;

// The types of the stored supported features, enabled or not; none when no feature is stored.
std::optional<Types> listedTypes() {
  auto features = CareTeamSupportedFeature::fetchAll();
  // No set is not the same as an empty set: without one, activeTypes() counts every type, while an
  // empty one would filter out all of them and hide every change to the vitals.
  if (features.empty())
    return std::nullopt;
  Types types;
  for (const auto& feature : features)
    types.insert(feature.type());
  return types;
}

// The types of the active entries; a missing type counts as one absent value. With `listed`, only
// the types the service lists count: a vital it no longer lists at all is not shown on the member
// list, so its entry is no change of the user's.
std::multiset<std::optional<std::string>> activeTypes(const platform::Array& entries,
                                                      const std::optional<Types>& listed) {
  // A multiset ignores the order of the entries but keeps repeats. Active A with inactive B equals
  // the same two in reverse order, as both give {A}, while A active twice differs from A active
  // once.
  std::multiset<std::optional<std::string>> types;
  for (const auto& item : entries) {
    const platform::Dictionary* entry = item.asDictionary();
    if (!entry || !isActive(entry->get("active")))
      continue;
    const std::string* type = entry->get("type").asString();
    const std::optional<std::string> kind = type ? std::optional<std::string>(*type) : std::nullopt;
    if (!listed || listed->contains(kind))
      types.insert(kind);
  }
  return types;
}

// Keyed by careGiverId, so that members can be matched whatever their position; if an id occurs
// twice, the later member's entries stand.
std::map<std::string, platform::Array> shareInfoById(const std::vector<CareTeamMember>& list) {
  std::map<std::string, platform::Array> byId;
  for (const auto& member : list)
    byId[member.careGiverId()] = member.shareInfoDictionaries();
  return byId;
}

// Handed on as the answer when the service agreed but the records could not be stored. Its
// explicit false makes finishFetch() go back to the stored members and the screen report a
// failure.
const platform::Dictionary failedToStore{{"success", false}};

// Whether the edited member's frequency (ignoring case) or active shared vitals differ from the
// saved one's.
bool differs(const CareTeamMember& saved,
             const CareTeamMember& edited,
             const std::optional<Types>& listed) {
  return lowerCased(saved.frequency()) != lowerCased(edited.frequency()) ||
         activeTypes(saved.shareInfoDictionaries(), listed) !=
             activeTypes(edited.shareInfoDictionaries(), listed);
}

// The members of the working list whose changes are not saved, by careGiverId, the one
// `leaving` aside.
std::map<std::string, CareTeamMember> unsavedChanges(const std::vector<CareTeamMember>& saved,
                                                     const std::vector<CareTeamMember>& edited,
                                                     const std::string& leaving) {
  // The pointers refer to elements of `saved`, so that list must not change while they are in use;
  // they do not outlive this call.
  std::map<std::string, const CareTeamMember*> savedById;
  for (const auto& member : saved)
    savedById[member.careGiverId()] = &member;
  // Read once for the whole comparison, since each call fetches the features from the store.
  const auto listed = listedTypes();
  // Holds copies of the members, because deleteMember() overwrites both lists before it puts these
  // changes back. An edited member without a saved counterpart is left out, as there is nothing to
  // compare it with.
  std::map<std::string, CareTeamMember> changed;
  for (const auto& member : edited) {
    auto found = savedById.find(member.careGiverId());
    if (member.careGiverId() != leaving && found != savedById.end() &&
        differs(*found->second, member, listed))
      changed.insert_or_assign(member.careGiverId(), member);
  }
  return changed;
}

// The changes put back onto the members of the list that are still there: their frequency and
// shared vitals, on unmanaged copies (the rest as the list has it).
void reapply(std::vector<CareTeamMember>& list,
             const std::map<std::string, CareTeamMember>& changed) {
  for (auto& member : list) {
    auto found = changed.find(member.careGiverId());
    if (found == changed.end())
      continue;
    CareTeamMember copy = member.unmanagedCopy();
    copy.setFrequency(found->second.frequency());
    std::vector<CareTeamMemberShareInfo> entries;
    for (const auto& entry : found->second.shareInfo())
      entries.emplace_back(entry.detachedCopy());
    copy.setShareInfo(entries);
    member = copy;
  }
}

}  // namespace careteamviewmodel

// Changes the store and `members` but neither of the other lists nor the baseline, so its
// completion should go through finishFetch() before the lists are shown.
void CareTeamViewModel::fetchMembers(ResponseCompletion completion) {
  ReportServices::shared()->performCareTeamRequest(
      CareTeamRequestType::getMember(appLocalizedLanguage()),
      [this, self = shared_from_this(),
       completion = std::move(completion)](const platform::Dictionary& response) {
        using namespace careteamviewmodel;
        // Stays true when there was nothing to store, so a failed or empty answer is passed on
        // unchanged; it turns false when the store refuses a replacement.
        bool stored = true;
        const platform::Dictionary* data = response["data"].asDictionary();
        if (succeeded(response) && data) {
          // An empty feature list gives no value here and leaves the stored features in place. The
          // team below passes true, and its empty list is taken at its word.
          if (auto features = dictionaries(data->get("supportedFeatures"))) {
            std::vector<CareTeamSupportedFeature> records;
            for (const auto& entry : *features)
              records.push_back(CareTeamSupportedFeature::fromDictionary(entry));
            // replaceAll() stands first so that it runs whatever `stored` holds; the other way
            // round, a false would skip the call.
            stored = CareTeamSupportedFeature::replaceAll(records) && stored;
          }
          // The service's team replaces the stored one, also when it has no member left: a member
          // removed on another phone must not stay here (offline, among the report's recipients).
          if (auto team = dictionaries(data->get("careGiver"), true)) {
            std::vector<CareTeamMember> records;
            for (const auto& entry : *team)
              records.push_back(CareTeamMember::fromDictionary(entry));
            // The list in memory follows the store: if the store refuses the new team, `members`
            // keeps the previous one.
            if (CareTeamMember::replaceAll(records))
              members = std::move(records);
            else
              stored = false;
          }
        }
        if (completion)
          completion(stored ? response : failedToStore);
      });
}

void CareTeamViewModel::finishFetch(const platform::Dictionary& response,
                                    const ResponseCompletion& completion) {
  const platform::Value success = response["success"];
  // An explicit false brings back the stored members. An answer without a boolean "success" leaves
  // `members` as it is.
  if (success.isBool() && !success.boolValue())
    members = CareTeamMember::fetchAll();
  // The order matters: resetBaseline() reads newMemberList, and the completion runs last so that
  // it finds lists and baseline already in agreement.
  newMemberList = members;
  existingMemberList = members;
  resetBaseline();
  if (completion)
    completion(response);
}

// Builds one entry for each member of the list, changed or not. The frequency goes out as the code
// of reportFrequency(), not as the title the member holds.
platform::Dictionary CareTeamViewModel::updateBody(const std::vector<CareTeamMember>& list) {
  platform::Array entries;
  for (const auto& member : list)
    entries.push_back(platform::Value(
        platform::Dictionary{{"app", "TDM"},
                             {"careGiverEmail", member.emailAddress()},
                             {"name", member.name()},
                             {"careGiverId", member.careGiverId()},
                             {"shareInfo", platform::Value(member.shareInfoDictionaries())},
                             {"frequency", reportfrequency::code(member.reportFrequency())}}));
  return platform::Dictionary{{"careGiverList", platform::Value(entries)}};
}

void CareTeamViewModel::updateMembers(const std::vector<CareTeamMember>& list,
                                      ResponseCompletion completion) {
  ReportServices::shared()->performCareTeamRequest(
      CareTeamRequestType(CareTeamRequestType::Case::updateMember, updateBody(list)),
      [this, self = shared_from_this(),
       completion = std::move(completion)](const platform::Dictionary& response) {
        // A refusal returns before any list is touched, so the user's edits survive it.
        if (!careteamviewmodel::succeeded(response)) {
          if (completion)
            completion(response);
          return;
        }
        // Capturing this is enough here: the handler inside fetchMembers() holds its own shared
        // pointer to the view model while this completion runs.
        fetchMembers([this, completion](const platform::Dictionary& fetched) {
          finishFetch(fetched, completion);
        });
      });
}

void CareTeamViewModel::deleteMember(size_t row, ResponseCompletion completion) {
  // For a row beyond the list the completion is not called, so a caller that waits for it has to
  // check the row first.
  if (row >= newMemberList.size())
    return;
  // The id is taken now because `row` is a position, which may belong to another member by the
  // time the answer arrives.
  const std::string id = newMemberList[row].careGiverId();
  ReportServices::shared()->performCareTeamRequest(
      CareTeamRequestType(CareTeamRequestType::Case::deleteMember,
                          platform::Dictionary{{"careGiverId", id}}),
      [this, self = shared_from_this(), id,
       completion = std::move(completion)](const platform::Dictionary& response) {
        if (!careteamviewmodel::succeeded(response)) {
          if (completion)
            completion(response);
          return;
        }
        // The list may have been fetched again while the request ran: the member confirmed is
        // the one that goes, wherever it stands now. The other members' changes not yet saved
        // are not stored as the team: they stay changes on the list, to be saved or dropped.
        const auto changed =
            careteamviewmodel::unsavedChanges(existingMemberList, newMemberList, id);
        // Built from the saved list and not from the working one, so that edits the user has not
        // saved stay out of the store.
        std::vector<CareTeamMember> remaining;
        for (const auto& member : existingMemberList)
          if (member.careGiverId() != id)
            remaining.push_back(member.unmanagedCopy());
        // The store is changed before the lists. If it refuses, the three lists stay as they were
        // and the completion gets a failure.
        if (!CareTeamMember::replaceAll(remaining)) {
          if (completion)
            completion(careteamviewmodel::failedToStore);
          return;
        }
        members = remaining;
        existingMemberList = remaining;
        newMemberList = remaining;
        // Put back on the working list alone, so it differs from existingMemberList again and the
        // edits stay visible while the fetch runs.
        careteamviewmodel::reapply(newMemberList, changed);
        fetchMembers([this, completion, changed](const platform::Dictionary& fetched) {
          finishFetch(fetched, [this, completion, changed](const platform::Dictionary& answer) {
            // Needed a second time because finishFetch() has just overwritten the working list. It
            // has to come after the baseline was reset: for a member saved as "weekly" and edited
            // to "daily" the baseline holds "weekly" and the list "daily", so the change still
            // counts as unsaved. The other way round the edit would be lost.
            careteamviewmodel::reapply(newMemberList, changed);
            if (completion)
              completion(answer);
          });
        });
      });
}

// No value means the network can be reached; a monitor that cannot be created counts as offline.
// Without a message key the result is an empty string, which still says offline, so callers must
// test the optional and not the text.
std::optional<std::string> careTeamOfflineMessage() {
  auto monitor = platform::net::NetworkReachabilityManager::create();
  if (monitor && monitor->isReachable())
    return std::nullopt;
  const std::string key =
      ReportServices::shared()->errorMessageKey("NO_INTERNET_CONNECTION_NOT_LOGGEDIN_USER");
  return key.empty() ? std::string() : localized(key);
}

// Besides answering, it reads the stored members into `members` when offline, unless
// skipStoredMembers is true. The other two lists are left to the caller.
std::optional<std::string> CareTeamViewModel::offlineMessage(bool skipStoredMembers) {
  auto message = careTeamOfflineMessage();
  if (message && !skipStoredMembers)
    members = CareTeamMember::fetchAll();
  return message;
}

bool CareTeamViewModel::hasUnsavedChanges() const {
  using namespace careteamviewmodel;
  // An empty working list never counts as changed, so the no-member view does not hold the user
  // back.
  if (newMemberList.empty())
    return false;
  std::vector<std::string> frequencies;
  for (const auto& member : newMemberList)
    frequencies.push_back(lowerCased(member.frequency()));
  // Compared by position, ignoring ASCII case; a different number of members counts as a change
  // too. With a baseline of "weekly", "daily", setting the second to "weekly" differs, and setting
  // it back makes the two equal again.
  if (frequencies != frequencyArray)
    return true;
  const auto saved = shareInfoById(existingMemberList);
  const auto listed = listedTypes();
  // The vitals are matched by id instead of position. A member without a saved counterpart is a
  // change in itself, while a vital switched off and on again leaves equal sets and so no change.
  for (const auto& [id, edited] : shareInfoById(newMemberList)) {
    auto found = saved.find(id);
    if (found == saved.end())
      return true;
    if (activeTypes(found->second, listed) != activeTypes(edited, listed))
      return true;
  }
  return false;
}

bool CareTeamViewModel::hasApprovedMember() const {
  return std::any_of(newMemberList.begin(), newMemberList.end(), [](const CareTeamMember& m) {
    return m.status() == static_cast<int64_t>(CareTeamMemberStatus::approved);
  });
}

// Switches one vital of one member on or off, or does nothing when a path is out of range or the
// rule below holds the switch back. featurePath.row is a position in the member's shareInfo(), so
// the rows shown must follow that order.
void CareTeamViewModel::toggleShareInfo(IndexPath memberPath, IndexPath featurePath) {
  if (memberPath.row < 0 || static_cast<size_t>(memberPath.row) >= newMemberList.size())
    return;
  const CareTeamMember& member = newMemberList[static_cast<size_t>(memberPath.row)];
  auto entries = member.shareInfo();
  if (featurePath.row < 0 || static_cast<size_t>(featurePath.row) >= entries.size())
    return;
  const auto position = static_cast<size_t>(featurePath.row);
  // g counts the member's active entries, l the features the service has disabled. Both are
  // signed, so g - l may drop below zero without wrapping round.
  const auto g = static_cast<int64_t>(std::count_if(
      entries.begin(), entries.end(), [](const auto& entry) { return entry.active() == 1; }));
  int64_t l = 0;
  // Whether the service no longer offers the entry's vital (its feature is disabled).
  bool notOffered = false;
  if (auto features = supportedFeatureDictionaries())
    for (const auto& item : *features)
      if (const platform::Dictionary* feature = item.asDictionary()) {
        const platform::Value enabled = feature->get("enabled");
        if (enabled.isInteger() && enabled.longLongValue() == 0) {
          ++l;
          notOffered = notOffered || feature->get("type").stringOr("") == entries[position].type();
        }
      }
  const bool switchingOff = entries[position].active() == 1;
  // Switching off is held back so that a member keeps at least one vital it can receive; a vital
  // switched off can be switched on again, unless the service no longer offers it.
  const bool fewDisabled = l == 0 || l >= g;
  // Switching off with g = 1 and l = 0 is ignored, with g = 3 and l = 0 it goes through. With g =
  // 3 and l = 2 the difference is 1, so it is ignored; with g = 4 and l = 1 it is 3 and goes
  // through. Switching on is ignored just when l is above 0 and below g, g - l is at most 1 and
  // the vital's own feature is disabled.
  const bool ignored = switchingOff ? (fewDisabled ? g == 1 : g - l <= 1)
                                    : (!fewDisabled && g - l <= 1 && notOffered);
  if (ignored)
    return;
  // The change is made on copies because existingMemberList was filled from the same members and
  // has to keep the saved state that hasUnsavedChanges() compares with.
  std::vector<CareTeamMemberShareInfo> copies;
  for (const auto& entry : entries)
    copies.emplace_back(entry.detachedCopy());
  copies[position].setActive(switchingOff ? 0 : 1);
  CareTeamMember copy = member.unmanagedCopy();
  copy.setShareInfo(copies);
  newMemberList[static_cast<size_t>(memberPath.row)] = copy;
}

void CareTeamViewModel::setShareInfo(const std::vector<CareTeamMemberShareInfo>& entries,
                                     IndexPath memberPath) {
  if (memberPath.row < 0 || static_cast<size_t>(memberPath.row) >= newMemberList.size())
    return;
  auto& member = newMemberList[static_cast<size_t>(memberPath.row)];
  // A managed record is first exchanged for an unmanaged copy, so the entries go to the working
  // list and not into the stored record.
  if (member.isManaged())
    member = member.unmanagedCopy();
  member.setShareInfo(entries);
}

bool CareTeamViewModel::setFrequency(const std::string& title, size_t row) {
  if (row >= newMemberList.size())
    return false;
  auto& member = newMemberList[row];
  // This comparison minds the case, unlike hasUnsavedChanges(). "Weekly" over "weekly" is
  // therefore taken over and returns true, yet does not count as an unsaved change.
  if (title.empty() || title == member.frequency())
    return false;
  CareTeamMember copy = member.unmanagedCopy();
  copy.setFrequency(title);
  member = copy;
  return true;
}

// Several rows may be open at once, as each path is added or removed by itself. The table shows
// the difference when its rows are next reloaded.
void CareTeamViewModel::toggleExpansion(IndexPath path) {
  if (std::find(selectedCellIndexPath.begin(), selectedCellIndexPath.end(), path) !=
      selectedCellIndexPath.end())
    std::erase(selectedCellIndexPath, path);
  else
    selectedCellIndexPath.push_back(path);
}

// Call it after newMemberList has been filled and before edits are put back on it, because the
// frequencies found here count as saved. Open rows are forgotten since they are kept by position,
// and another member may stand there now.
void CareTeamViewModel::resetBaseline() {
  frequencyArray.clear();
  for (const auto& member : newMemberList)
    frequencyArray.push_back(careteamviewmodel::lowerCased(member.frequency()));
  selectedCellIndexPath.clear();
}

std::optional<platform::Array> CareTeamViewModel::supportedFeatureDictionaries() const {
  auto features = CareTeamSupportedFeature::fetchAll();
  // No stored features give no value instead of an empty list; toggleShareInfo() then counts no
  // disabled feature and protects just the last active vital.
  if (features.empty())
    return std::nullopt;
  platform::Array list;
  for (const auto& feature : features)
    list.push_back(platform::Value(feature.toDictionary()));
  return list;
}

}  // namespace vantaline
