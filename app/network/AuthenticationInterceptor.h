// AuthenticationInterceptor: the headers of every described request, set just before each
// transmission (so a request sent again carries the token stored then): "Content-Type"
// "application/json" (also for GET, replacing what the encoding set); "Authorization" with the
// stored access token exactly as stored (the empty text when none is stored) when the request
// requires it, not set otherwise; "Checksum" (Authentication::requestChecksum of the parameters)
// on a POST with parameters. Made afresh for each request; it never fails a request and never
// asks for a retry.
#pragma once

#include <memory>
#include <optional>

#include "network/RequestTypeProtocol.h"
#include "platform/net/RequestInterceptor.h"

namespace vantaline {

class AuthenticationInterceptor : public platform::net::RequestInterceptor {
 public:
  AuthenticationInterceptor(std::shared_ptr<const RequestTypeProtocol> type,
                            std::optional<platform::Dictionary> params);

  platform::net::HttpRequest decorate(platform::net::HttpRequest request) const;

  platform::Result<platform::net::HttpRequest> adapt(platform::net::HttpRequest request) override;
  platform::net::RetryDecision retry(const platform::net::HttpRequest& request,
                                     const platform::Error& error,
                                     int attempts) override;

  const std::shared_ptr<const RequestTypeProtocol> type;
  const std::optional<platform::Dictionary> params;
};

}  // namespace vantaline
