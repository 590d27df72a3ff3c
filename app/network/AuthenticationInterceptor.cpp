#include "network/AuthenticationInterceptor.h"

#include "base/Authentication.h"
#include "platform/foundation/Crypto.h"
#include "platform/keychain/Keychain.h"

namespace vantaline {

AuthenticationInterceptor::AuthenticationInterceptor(
    std::shared_ptr<const RequestTypeProtocol> type,
    std::optional<platform::Dictionary> params)
    : type(std::move(type)), params(std::move(params)) {}

platform::net::HttpRequest AuthenticationInterceptor::decorate(
    platform::net::HttpRequest request) const {
  request.setValue("application/json", "Content-Type");
  if (type->requiresAccessToken())
    request.setValue(
        platform::Keychain::string(Authentication::keychainService(), "accessToken").value_or(""),
        "Authorization");
  if (type->method() == HTTPMethod::post && params) {
    // The session encodes a POST's parameters as their JSON text, the text the checksum is taken
    // of: an encoded body is hashed as it is rather than written a second time.
    if (!request.body.empty())
      request.setValue(platform::Crypto::sha256(request.body).hex(), "Checksum");
    else if (auto checksum = Authentication::requestChecksum(params))
      request.setValue(*checksum, "Checksum");
  }
  return request;
}

platform::Result<platform::net::HttpRequest> AuthenticationInterceptor::adapt(
    platform::net::HttpRequest request) {
  return decorate(std::move(request));
}

platform::net::RetryDecision AuthenticationInterceptor::retry(const platform::net::HttpRequest&,
                                                              const platform::Error&,
                                                              int) {
  return platform::net::RetryDecision::doNotRetry;
}

}  // namespace vantaline
