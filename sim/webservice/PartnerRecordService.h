// PartnerRecordService: the stand-in of the partner health-record service's authorisation
// endpoints, served by WebServiceStandIn below its base address. The authorisation page
// ("/apiAuthorize.action", which a test visits as the browser would) answers with the app's
// return address carrying a new code and the visit's state; POST "/apiToken.action" exchanges that
// code, once, for a token set. Both check the client, the return address and (for the page)
// "response_type" "code" and a state; the token request takes its parameters from the query only.
// Codes and tokens are never written to a log. Thread-safe.
#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Value.h"

namespace sim {

class PartnerRecordService {
 public:
  static constexpr const char* authorizePath = "/apiAuthorize.action";
  static constexpr const char* tokenPath = "/apiToken.action";

  struct Answer {
    int status = 200;
    std::string body;
  };

  // The client the partner knows and the return address registered for it.
  void setClient(std::string clientId, std::string redirectURI);
  // The code the next authorisation hands out (a new unique one when unset or used).
  void setNextCode(std::string code);

  // The page's answer to a visit with these decoded query items: {"redirect": the return address
  // with "code" and "state", each percent-encoded}, or 400.
  Answer authorize(const platform::Dictionary& query);
  // The token request's answer: the token set, or 400 {"error": "invalid_grant"} and the like.
  Answer token(const platform::Dictionary& query);

  // The access tokens issued, oldest first.
  std::vector<std::string> issuedAccessTokens() const;

 private:
  std::optional<std::string> authorizeLocked(const platform::Dictionary& query);

  mutable std::mutex mutex_;
  std::string clientId_ = "tandry-partner-client";
  std::string redirectURI_ = "tandryapp://zlt_integration";
  std::optional<std::string> nextCode_;
  std::map<std::string, bool> codes_;  // issued code -> still unused
  std::vector<std::string> accessTokens_;
  int issued_ = 0;
};

}  // namespace sim
