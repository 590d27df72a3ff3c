// What the request families share: the route of a case (method, path, whether the stored access
// token goes into "Authorization"), the provider base that turns a family's own route() and
// parameters() into RequestDataProviderProtocol, and the fixed values of the parameters.
//
// A family is a value class deriving from RequestTypeProtocol with a Case enumeration and the
// payload of its case; its data provider (named as the family's, defined beside it) derives from
// RequestFamilyDataProvider and switches on the case. Members marked "when given" are inserted
// only when present: never as null or as an empty text.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "network/RequestTypeProtocol.h"
#include "platform/foundation/Value.h"

namespace vantaline {

struct RequestRoute {
  HTTPMethod method = HTTPMethod::get;
  const char* path = "/";
  bool requiresAccessToken = true;
};

// Provider is the family's data provider: static route(const Family&) and
// static parameters(const Family&).
template <class Family, class Provider>
class RequestFamilyDataProvider : public RequestDataProviderProtocol {
 public:
  bool requiresAccessToken(const RequestTypeProtocol& request) const override {
    return Provider::route(of(request)).requiresAccessToken;
  }
  HTTPMethod method(const RequestTypeProtocol& request) const override {
    return Provider::route(of(request)).method;
  }
  std::string path(const RequestTypeProtocol& request) const override {
    return Provider::route(of(request)).path;
  }
  std::optional<platform::Dictionary> parameters(
      const RequestTypeProtocol& request) const override {
    return Provider::parameters(of(request));
  }

 private:
  static const Family& of(const RequestTypeProtocol& request) {
    return requestOfFamily<Family>(request, Family::familyName);
  }
};

namespace requestparameters {

// The app marker: "app" names this app as the origin of a call.
inline constexpr const char* kAppKey = "app";
inline constexpr const char* kAppMarker = "TDM";
// The platform text of most families ("ios" in lower case where a family says so).
inline constexpr const char* kPlatform = "iOS";

// Sets `key` when the value is given.
template <class T>
void setWhenGiven(platform::Dictionary& parameters,
                  std::string_view key,
                  const std::optional<T>& value) {
  if (value)
    parameters.set(key, platform::Value(*value));
}

// The app language (appLocalizedLanguage(): "en-US" when none is saved).
std::string appLanguage();
// The stored access token; the empty text when none is stored.
std::string storedAccessToken();
// The phone's current offset from UTC in seconds, as decimal text ("3600", "-18000").
std::string timeZoneOffsetText();

}  // namespace requestparameters

}  // namespace vantaline
