// UserAccount: the sign-up and sign-in form object, handed from the start-up through the
// auto-login unchanged. For the auto-login it is built from the phone's current user: the stored
// e-mail address always, and the stored profile's address, state, opt-in, cloud choice and the
// country list only when the signed-in user's database is open. The password is never filled
// from anything stored.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "shell/Country.h"

namespace vantaline {

struct UserAccount {
  std::string name;
  std::string email;
  std::string password;
  std::optional<std::string> selectedCountry;
  std::optional<std::string> selectedState;
  bool studyPolicy = false;
  bool optinStatus = false;
  bool cloudOpt = false;
  std::vector<Country> countries;

  // The current user's account; with withProfile the stored profile's fields too.
  static UserAccount currentUser(bool withProfile);
};

}  // namespace vantaline
