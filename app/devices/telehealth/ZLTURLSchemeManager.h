// ZLTURLSchemeManager: the addresses of the partner health-record service's authorisation
// exchange. It builds the authorisation page's address (each with a new "state", kept for the
// return link's test) and the token request's address for the code the return link brought
// (ZLTUrlScheme::authorisationCode()). Every query value is percent-encoded, ":" and "/" aside, so
// a code cannot add parameters of its own. Neither address, nor the code, is ever logged. One
// process-wide instance; main thread only.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "region/RegionZLTAPIConfiguration.h"

namespace vantaline {

// The partner's side of the exchange: where it sends the browser back to, its two paths below the
// region's base address and the scope asked for.
class ZLTURLSchemeManagerConstants {
 public:
  static constexpr const char* redirectURI = "tandryapp://zlt_integration";
  static constexpr const char* authorizationPath = "/apiAuthorize.action";
  static constexpr const char* tokenPath = "/apiToken.action";
  static constexpr const char* scope = "PATIENT";
};

class ZLTURLSchemeManager {
 public:
  // Query parameters in the order they are sent.
  using Parameters = std::vector<std::pair<std::string, std::string>>;

  static ZLTURLSchemeManager& shared();

  // The selected region's partner section; a region without one signs a signed-in user out and
  // gives the empty section.
  static RegionZLTAPIConfiguration configuration();

  // "response_type", "client_id", "redirect_uri", "scope" and a new "state", which becomes
  // currentState.
  Parameters authorizationParameters();
  // The partner's authorisation page with those parameters: a new state on every call.
  std::string authorizationURL();
  Parameters tokenParameters(const std::string& code) const;
  // The token request's address for the code of the last return link (empty without one), or
  // for the code given.
  std::string tokenURL() const;
  std::string tokenURL(const std::string& code) const;
  // "key=value" pairs joined by "&", each part encoded as a query value (":" and "/" stay).
  static std::string queryString(const Parameters& parameters);

  // A return link's state is accepted only when it is the state of the last authorisation
  // address built.
  bool acceptsState(const std::string& state) const {
    return !state.empty() && state == currentState;
  }

  std::string currentState;
};

}  // namespace vantaline
