/*
 * Holds the state of the add-member form and turns it into one request. The rows are shared
 * MemberInfo objects: validateMembers writes its messages into the same objects that carry the
 * name and address. addMembers sends what addMemberParameters builds from the rows, the ticked
 * features and the frequency, and checks nothing itself, so validation has to come first. Stored
 * members are read from the database at each address check, while the features stay in
 * supportedFeature until reloadSupportedFeatures runs again.
 */
#include "reports/AddCareTeamMemberViewModel.h"

#include <algorithm>

#include "base/AppLanguage.h"
#include "logging/LogManager.h"
#include "network/ContentRequestTypes.h"
#include "platform/db/Database.h"
#include "platform/foundation/Regex.h"
#include "platform/foundation/TextCase.h"
#include "reports/ReportServices.h"
#include "ui/TextValidation.h"

namespace vantaline {

namespace addmember {

// Letters and marks of any script (a member may be called "Zoë" or write an Arabic name), digits,
// spaces and the punctuation of names.
constexpr const char* kNamePattern = "^[\\p{L}\\p{M}0-9 ,.'-]+$";

bool hasText(const std::optional<std::string>& text) {
  return text && !text->empty();
}

// Whether a stored member has the address, letter case aside; none when the database does not
// open.
std::optional<bool> isStoredAddress(const std::string& lowered) {
  auto database = platform::db::Database::open();
  if (!database) {
    LogManager::addError(database.error(), "AddCareTeamMemberViewModel: the stored members");
    return std::nullopt;
  }
  // Only the stored side is lowercased here, so the caller must pass an address that is already
  // lowercased, or a match is missed.
  for (const auto& member : (*database)->objects<CareTeamMember>().toVector())
    if (platform::lowercased(member.emailAddress()) == lowered)
      return true;
  return false;
}

}  // namespace addmember

AddCareTeamMemberViewModel::AddCareTeamMemberViewModel()
    : careTeamMembers(std::vector<std::shared_ptr<MemberInfo>>{std::make_shared<MemberInfo>()}) {
  reloadSupportedFeatures();
}

void AddCareTeamMemberViewModel::reloadSupportedFeatures() {
  // An empty store becomes no list at all rather than an empty one. Either way nothing is ticked,
  // so isFinishEnabled stays false and "shareInfo" is sent empty.
  auto stored = CareTeamSupportedFeature::fetchAll();
  if (stored.empty())
    supportedFeature.reset();
  else
    supportedFeature = std::move(stored);
}

bool AddCareTeamMemberViewModel::areAllMembersFilled() const {
  if (!careTeamMembers)
    return false;
  return std::all_of(careTeamMembers->begin(), careTeamMembers->end(), [](const auto& member) {
    return addmember::hasText(member->name) && addmember::hasText(member->email);
  });
}

bool AddCareTeamMemberViewModel::isFinishEnabled() const {
  const bool ticked =
      supportedFeature &&
      std::any_of(supportedFeature->begin(), supportedFeature->end(),
                  [](const CareTeamSupportedFeature& feature) { return feature.active() != 0; });
  return areAllMembersFilled() && ticked && reportFrequencyType.has_value();
}

std::optional<std::string> AddCareTeamMemberViewModel::validateName(
    const std::optional<std::string>& name) {
  const std::string text = name.value_or("");
  if (text.empty())
    return "sign_up_user_name_empty";
  // A pattern that fails to compile is reported like an invalid name, so no name gets through
  // unchecked.
  auto pattern = platform::Regex::create(addmember::kNamePattern);
  if (!pattern || !pattern->matchesWhole(text))
    return "def_name_invalid_message";
  return std::nullopt;
}

std::optional<std::string> AddCareTeamMemberViewModel::validateEmail(
    const std::optional<std::string>& email,
    size_t index) const {
  const std::string text = email.value_or("");
  if (text.empty())
    return "sign_up_email_empty";
  // The two checks on the text alone come first, so an empty or malformed address never opens the
  // database.
  if (!isValidEmail(text))
    return "def_invalid_email";
  const std::string lowered = platform::lowercased(text);
  const auto stored = addmember::isStoredAddress(lowered);
  if (!stored)
    return "def_something_went_wrong";
  // Looking only at rows before `index` puts the message on the later duplicate: if rows 0 and 1
  // hold the same address, row 0 stays valid and row 1 gets "email_already_exists". It also keeps
  // a row from matching itself.
  bool taken = *stored;
  if (careTeamMembers)
    for (size_t i = 0; i < index && i < careTeamMembers->size() && !taken; ++i)
      taken = platform::lowercased((*careTeamMembers)[i]->email.value_or("")) == lowered;
  return taken ? std::optional<std::string>("email_already_exists") : std::nullopt;
}

bool AddCareTeamMemberViewModel::validateMembers() {
  if (!careTeamMembers)
    return false;
  bool valid = true;
  for (size_t i = 0; i < careTeamMembers->size(); ++i) {
    auto& member = *(*careTeamMembers)[i];
    // Both messages are stored before `valid` is combined. Calling the validators inside the &&
    // chain would stop at the first error and leave old messages on the remaining rows.
    member.nameValidationMessage = validateName(member.name);
    member.emailValidationMessage = validateEmail(member.email, i);
    valid = valid && !member.nameValidationMessage && !member.emailValidationMessage;
  }
  return valid;
}

platform::Array AddCareTeamMemberViewModel::addMemberParameters() const {
  // Built once and copied into each row's dictionary, so all new members receive the same features
  // and the same frequency.
  platform::Array shareInfo;
  if (supportedFeature)
    for (const auto& feature : *supportedFeature)
      if (feature.active() != 0)
        shareInfo.push_back(platform::Value(feature.toDictionary()));
  // Without a choice the code for monthly is sent. isFinishEnabled requires a choice, so the
  // fallback matters only to a caller that skips that check.
  const std::string frequency =
      reportfrequency::code(reportFrequencyType.value_or(ReportFrequency::monthly));
  platform::Array members;
  if (careTeamMembers)
    for (const auto& member : *careTeamMembers)
      members.push_back(platform::Value(
          platform::Dictionary{{"app", platform::Value("TDM")},
                               {"careGiverEmail", platform::Value(member->email.value_or(""))},
                               {"name", platform::Value(member->name.value_or(""))},
                               {"shareInfo", platform::Value(shareInfo)},
                               {"frequency", platform::Value(frequency)}}));
  return members;
}

void AddCareTeamMemberViewModel::addMembers(
    std::function<void(const platform::Dictionary&)> completion) const {
  platform::Dictionary body{{"careGiverList", platform::Value(addMemberParameters())},
                            {"locale", platform::Value(appLocalizedLanguage())}};
  ReportServices::shared()->performCareTeamRequest(
      CareTeamRequestType(CareTeamRequestType::Case::addMember, std::move(body)),
      std::move(completion));
}

}  // namespace vantaline
