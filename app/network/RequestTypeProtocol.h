// RequestTypeProtocol: the description of one web call, a value of one request family (one class
// per API family). A family implements only dataProvider(); method, path, the access-token flag
// and the parameters are asked of a fresh provider with the request itself. A provider handed a
// request of another family stops the app with "Expected " and its family's name (a programming
// error, never caused by data): requestOfFamily() does that check.
//
// HTTPMethod: the methods the app sends. APIParameters::ReportType: the report kinds that report
// requests name ("PREMIUM", "STANDARD").
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/FatalError.h"
#include "platform/foundation/Value.h"

namespace vantaline {

enum class HTTPMethod { get, post, delete_ };

// "GET", "POST", "DELETE".
std::string_view methodName(HTTPMethod method);

class RequestTypeProtocol;

class RequestDataProviderProtocol {
 public:
  virtual ~RequestDataProviderProtocol() = default;
  virtual bool requiresAccessToken(const RequestTypeProtocol& request) const = 0;
  virtual HTTPMethod method(const RequestTypeProtocol& request) const = 0;
  // Under the region's base address; begins with "/".
  virtual std::string path(const RequestTypeProtocol& request) const = 0;
  // The query items (GET) or the JSON body members (other methods); none: no parameters.
  virtual std::optional<platform::Dictionary> parameters(
      const RequestTypeProtocol& request) const = 0;
};

class RequestTypeProtocol {
 public:
  virtual ~RequestTypeProtocol() = default;
  virtual std::unique_ptr<RequestDataProviderProtocol> dataProvider() const = 0;

  HTTPMethod method() const { return dataProvider()->method(*this); }
  std::string path() const { return dataProvider()->path(*this); }
  bool requiresAccessToken() const { return dataProvider()->requiresAccessToken(*this); }
  std::optional<platform::Dictionary> parameters() const {
    return dataProvider()->parameters(*this);
  }
};

// The request as a value of the provider's own family; stops the app with "Expected <family>"
// for a request of another family.
template <class Family>
const Family& requestOfFamily(const RequestTypeProtocol& request, std::string_view familyName) {
  if (const auto* family = dynamic_cast<const Family*>(&request))
    return *family;
  fatalError("Expected " + std::string(familyName));
}

namespace APIParameters {

enum class ReportType { premium, standard };

// "PREMIUM" or "STANDARD".
std::string_view rawValue(ReportType type);
// None for any other text.
std::optional<ReportType> reportType(std::string_view rawValue);

}  // namespace APIParameters

}  // namespace vantaline
