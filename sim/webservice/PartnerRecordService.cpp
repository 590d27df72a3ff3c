/*
 * Answers the two steps of an authorisation-code exchange from memory: a visit is checked and
 * given a code, which the token request then trades for a token set. The client, the return
 * address, the code table and the issued tokens sit behind one mutex that the public methods take.
 * Codes and tokens draw on one counter: on a new service the first visit gives "partner-code-1"
 * and the exchange after it "partner-access-2".
 */
#include "sim/webservice/PartnerRecordService.h"

#include "platform/foundation/Json.h"
#include "platform/net/ParameterEncoding.h"

namespace sim {

namespace {

using platform::Dictionary;
using platform::Value;

std::string text(const Dictionary& query, const char* key) {
  const std::string* value = query.get(key).asString();
  return value ? *value : std::string();
}

std::string json(const Value& value) {
  return platform::Json::serialize(value).value_or("{}");
}

PartnerRecordService::Answer refused(const char* error) {
  return {400, json(Value(Dictionary{{"error", Value(error)}}))};
}

}  // namespace

void PartnerRecordService::setClient(std::string clientId, std::string redirectURI) {
  std::lock_guard lock(mutex_);
  clientId_ = std::move(clientId);
  redirectURI_ = std::move(redirectURI);
}

void PartnerRecordService::setNextCode(std::string code) {
  std::lock_guard lock(mutex_);
  nextCode_ = std::move(code);
}

// The caller must hold the mutex; locking it again here would be an error, as std::mutex is not
// recursive.
std::optional<std::string> PartnerRecordService::authorizeLocked(const Dictionary& query) {
  if (text(query, "response_type") != "code" || text(query, "client_id") != clientId_ ||
      text(query, "redirect_uri") != redirectURI_ || text(query, "scope") != "PATIENT" ||
      text(query, "state").empty())
    return std::nullopt;
  // A code set by the test is used only if it was not issued before, and the setting is dropped
  // either way. A refused visit returns earlier and keeps it.
  std::string code = nextCode_ && !codes_.count(*nextCode_)
                         ? *nextCode_
                         : "partner-code-" + std::to_string(++issued_);
  nextCode_.reset();
  codes_[code] = true;
  return redirectURI_ + "?code=" + platform::net::percentEncoded(code) +
         "&state=" + platform::net::percentEncoded(text(query, "state"));
}

PartnerRecordService::Answer PartnerRecordService::authorize(const Dictionary& query) {
  std::lock_guard lock(mutex_);
  auto redirect = authorizeLocked(query);
  if (!redirect)
    return refused("invalid_request");
  return {200, json(Value(Dictionary{{"redirect", Value(*redirect)}}))};
}

PartnerRecordService::Answer PartnerRecordService::token(const Dictionary& query) {
  std::lock_guard lock(mutex_);
  if (text(query, "grant_type") != "authorization_code")
    return refused("unsupported_grant_type");
  if (text(query, "client_id") != clientId_)
    return refused("invalid_client");
  auto code = codes_.find(text(query, "code"));
  if (code == codes_.end() || !code->second || text(query, "redirect_uri") != redirectURI_)
    return refused("invalid_grant");
  // Marked as used only after the checks pass, so a request with a wrong return address leaves the
  // code usable. The entry stays in the map, which is how a second exchange is recognised and
  // refused.
  code->second = false;
  const std::string n = std::to_string(++issued_);
  accessTokens_.push_back("partner-access-" + n);
  return {200, json(Value(Dictionary{{"access_token", Value(accessTokens_.back())},
                                     {"token_type", Value("Bearer")},
                                     {"expires_in", Value(int64_t{3600})},
                                     {"refresh_token", Value("partner-refresh-" + n)},
                                     {"scope", Value("PATIENT")}}))};
}

std::vector<std::string> PartnerRecordService::issuedAccessTokens() const {
  std::lock_guard lock(mutex_);
  return accessTokens_;
}

}  // namespace sim
