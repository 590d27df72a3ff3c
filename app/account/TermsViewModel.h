// TermsViewModel: the options of the terms screen, in sections, and the user's ticks until the
// screen submits them. The options are the consent purposes of the consent manager when the
// region and the "onetrustenabled" user default switch consent management on, else the entries
// of the shipped options list ("TermsAndConditionsEuropeOptions" for the EU, AF and ME regions,
// "TermsAndConditionsUSOptions" for the others). It also sends the sign-up and profile-save
// requests of the screen, picks the pulse-wave consent text and builds the account form for the
// automatic sign-in.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "account/SignInCompletion.h"
#include "account/UserAccount.h"
#include "legal/ConsentTypes.h"
#include "legal/TermsGroup.h"
#include "platform/foundation/Value.h"
#include "region/OneTrustData.h"

namespace vantaline {

class RefreshDataDelegate {
 public:
  virtual ~RefreshDataDelegate() = default;
  virtual void refreshData() = 0;
};

class TermsViewModel : public std::enable_shared_from_this<TermsViewModel> {
 public:
  using TermsInfoList = std::vector<std::shared_ptr<TermsInfo>>;

  TermsViewModel();

  std::optional<UserAccount> userAccount;
  // Absent before the first load; empty while the consent platform is asked.
  std::optional<std::vector<std::shared_ptr<TermsGroup>>> termsGroups;
  // Set (and kept) once a load finds that the user must pick a state first.
  std::shared_ptr<TermsGroup> stateFieldTermGroup;
  platform::Dictionary apiStaus;
  std::vector<bool> checkBoxStatus;
  std::weak_ptr<RefreshDataDelegate> delegate;

  // Builds the sections from the consent platform or the options list, then tells the delegate.
  // A later load of the sign-in flow first clears the consent data so the platform is asked
  // afresh; an absent flow counts as sign-in from there on.
  void loadTerms(const std::optional<std::string>& state,
                 std::optional<TermsAndConditionScreenFlow> flow,
                 bool isInitialLoad);
  // True before any load; else every option of the first mandatory section is ticked.
  bool allMandatoryAccepted() const;
  // Some consent-platform option's tick differs from its consent (or is unset).
  bool hasConsentChanges() const;
  // The account-creation request; nothing without an account form.
  void signUp(std::function<void()> completion);
  // The profile upload over the cloud's copy taken first, the body built from what is stored and
  // then amended; consent entries filtered in consent-platform mode. The cloud's copy unanswered,
  // its answer goes to the completion and nothing is sent.
  void saveUser(std::function<void(platform::Dictionary&)> amend,
                std::function<void(const platform::Dictionary&)> completion);
  // The title of the first pulse-wave option of the consents, else "i_read_the_before_use_
  // directions" localised.
  void ppwConsentText(std::optional<ConsentErrorCode> status,
                      const std::string& language,
                      std::function<void(const std::string&)> completion);
  // One option per consent of the consent manager (none for an error status).
  void makeConsentTermsInfo(
      std::optional<ConsentErrorCode> status,
      const std::string& language,
      std::function<void(TermsInfoList, std::optional<ConsentErrorCode>)> completion);
  // The title of the first pulse-wave option when it has one, else the localised
  // "i_read_the_before_use_directions"; later pulse-wave options are not looked at.
  static std::string ppwTitleOrDirections(const TermsInfoList& options);
  // The account form of the signed-in user, with the stored profile's fields when asked.
  static UserAccount makeUserAccount(bool fromProfile);

  // --- Steps (public for tests) ---
  static std::string purposeText(const OneTrustPurpose& purpose,
                                 const std::string& language,
                                 const std::string& fallbackLanguage);
  std::vector<std::shared_ptr<TermsGroup>> makeOfflineTermsGroups(
      const std::string& regionCode,
      const std::optional<std::string>& countryCode,
      const std::optional<std::string>& profileState,
      TermsAndConditionScreenFlow flow);
  std::vector<std::shared_ptr<TermsGroup>> makeTermsGroups(
      TermsInfoList options,
      bool groupByMandatory,
      const std::optional<std::string>& countryCode,
      const std::optional<std::string>& state,
      TermsAndConditionScreenFlow flow,
      bool consentPlatformActive,
      const std::optional<std::string>& profileState);

 private:
  static bool consentPlatformActive();
  void notifyDelegate();
};

}  // namespace vantaline
