// HeartEducationViewModel: the address of the heart-education pages. The selected region's
// heart-education address (its query replaced, its fragment kept) with the query items
// "accessToken", "refreshToken" and "locale", in that order: the signed-in user's sign-in tokens
// from the keychain (empty when absent) and the app language. The tokens go only to an https
// address: any other address gets both items empty, as a signed-out user's would be. A region
// without an address gives an address of the query alone, which leads to no page. Nothing here
// logs an address. Main thread only; the keychain is read on every call.
#pragma once

#include <optional>
#include <string>

namespace vantaline {

class HeartEducationViewModel {
 public:
  std::string heartEducationURL() const;
  // The address to load: none when the region names no heart-education address.
  std::optional<std::string> pageURL() const;
  // The region's heart-education address as configured (empty when none).
  static std::string configuredAddress();
};

}  // namespace vantaline
