// UserAccount: the in-memory record of an account being created or signed in: the values typed on
// the forms, the chosen country and state, the consents of the consent screens, the cloud choice
// and the countries the forms may offer. One instance serves a whole flow and is handed from
// screen to screen by reference (std::shared_ptr); the start-up hands a copy to the auto-login.
// It builds the two bodies "/signup" accepts. Main thread only.
//
// For the auto-login, currentUser() builds it from the phone's current user: the stored e-mail
// address always, and the stored profile's address, state, opt-in, cloud choice and the country
// list only when the signed-in user's database is open. The password is never filled from
// anything stored.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Value.h"
#include "region/Country.h"

namespace vantaline {

struct UserAccount {
  // The app code the web service knows this app by.
  static constexpr const char* appCode = "TDM";

  // The selected country and the enabled countries of the region settings manager, read now.
  UserAccount();

  std::optional<std::string> name;
  std::optional<std::string> email;
  std::optional<std::string> password;
  // The countryCode of the chosen Country.
  std::optional<std::string> selectedCountry;
  // The "KEY" of the chosen state entry.
  std::optional<std::string> selectedState;
  // The study policies accepted ("pilot" from the pilot-study screen).
  std::vector<std::string> studyPolicy;
  // The promotional-communication opt-in of the terms and privacy screens.
  bool optinStatus = false;
  // 1 keeps the data in the cloud, 0 does not.
  int cloudOpt = 1;
  std::vector<Country> countries;

  // The sign-up screen's "/signup" body: the unset optional fields are left out; "optIn" is
  // always 0; no consents and no cloud choice.
  platform::Dictionary signUpParameters() const;
  // The consent screens' "/signup" body: the opt-in, its date, the policy version accepted and
  // the cloud choice; no state and no consent-platform flag.
  platform::Dictionary consentSignUpParameters() const;
  // The enabled countries that are not full-offline, in list order.
  std::vector<Country> selectableCountries() const;
  // The state entries ("LABEL", "KEY") of the chosen country in the sorted country list; empty
  // without a chosen country, for a code not in the list and for a country without states.
  std::vector<platform::Dictionary> stateSelectionItems() const;

  // The current user's account; with withProfile the stored profile's fields too.
  static UserAccount currentUser(bool withProfile);
};

// The phone's current offset from GMT in seconds as decimal text ("-18000").
std::string currentTimeZoneOffsetText();
// The phone's current locale identifier with every "_" made "-" ("fr-CA").
std::string phoneLocaleText();

}  // namespace vantaline
