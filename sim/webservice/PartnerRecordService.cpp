#include "sim/webservice/PartnerRecordService.h"

#include <cctype>
#include <cstdio>

#include "platform/foundation/Json.h"

namespace sim {

namespace {

using platform::Dictionary;
using platform::Value;

std::string text(const Dictionary& query, const char* key) {
  const std::string* value = query.get(key).asString();
  return value ? *value : std::string();
}

std::string encoded(const std::string& value) {
  std::string out;
  for (unsigned char c : value) {
    if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
      out.push_back(static_cast<char>(c));
      continue;
    }
    char escape[4];
    std::snprintf(escape, sizeof escape, "%%%02X", c);
    out += escape;
  }
  return out;
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9')
    return c - '0';
  if (c >= 'a' && c <= 'f')
    return c - 'a' + 10;
  if (c >= 'A' && c <= 'F')
    return c - 'A' + 10;
  return -1;
}

std::string decoded(const std::string& part) {
  std::string out;
  for (size_t i = 0; i < part.size(); ++i) {
    if (part[i] == '+') {
      out.push_back(' ');
    } else if (part[i] == '%' && i + 2 < part.size() && hexDigit(part[i + 1]) >= 0 &&
               hexDigit(part[i + 2]) >= 0) {
      out.push_back(static_cast<char>(hexDigit(part[i + 1]) * 16 + hexDigit(part[i + 2])));
      i += 2;
    } else {
      out.push_back(part[i]);
    }
  }
  return out;
}

// The decoded query items of an address (a key given twice keeps its first value).
Dictionary queryOf(const std::string& address) {
  Dictionary query;
  const size_t mark = address.find('?');
  if (mark == std::string::npos)
    return query;
  size_t start = mark + 1;
  while (start <= address.size()) {
    size_t end = address.find('&', start);
    if (end == std::string::npos)
      end = address.size();
    const std::string pair = address.substr(start, end - start);
    const size_t equals = pair.find('=');
    const std::string key = decoded(pair.substr(0, equals));
    if (!key.empty() && !query.contains(key))
      query.set(key, Value(equals == std::string::npos ? "" : decoded(pair.substr(equals + 1))));
    start = end + 1;
  }
  return query;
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

std::optional<std::string> PartnerRecordService::authorizeLocked(const Dictionary& query) {
  if (text(query, "response_type") != "code" || text(query, "client_id") != clientId_ ||
      text(query, "redirect_uri") != redirectURI_ || text(query, "scope") != "PATIENT" ||
      text(query, "state").empty())
    return std::nullopt;
  std::string code = nextCode_ && !codes_.count(*nextCode_)
                         ? *nextCode_
                         : "partner-code-" + std::to_string(++issued_);
  nextCode_.reset();
  codes_[code] = true;
  return redirectURI_ + "?code=" + encoded(code) + "&state=" + encoded(text(query, "state"));
}

std::optional<std::string> PartnerRecordService::visitAuthorizationPage(
    const std::string& address) {
  const size_t path = address.find(authorizePath);
  if (path == std::string::npos || address.find('?') != path + std::string(authorizePath).size())
    return std::nullopt;
  std::lock_guard lock(mutex_);
  return authorizeLocked(queryOf(address));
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
