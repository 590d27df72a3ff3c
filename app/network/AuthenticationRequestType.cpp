#include "network/AuthenticationRequestType.h"

#include "network/RequestFamily.h"

namespace vantaline {

class AuthenticationRequestDataProvider
    : public RequestFamilyDataProvider<AuthenticationRequestType,
                                       AuthenticationRequestDataProvider> {
 public:
  using Case = AuthenticationRequestType::Case;

  static RequestRoute route(const AuthenticationRequestType& request) {
    switch (request.requestCase()) {
      case Case::signup:
        return {HTTPMethod::post, "/signup", false};
      case Case::login:
      case Case::refreshAuthentication:
        return {HTTPMethod::post, "/login", false};
      case Case::forgotPassword:
      case Case::changePassword:
        return {HTTPMethod::post, "/forgot-password", false};
      case Case::resendVerificationEmail:
        return {HTTPMethod::post, "/resend-verification", false};
    }
    return {};
  }

  static std::optional<platform::Dictionary> parameters(const AuthenticationRequestType& request) {
    using namespace requestparameters;
    const auto& p = request.payload();
    switch (request.requestCase()) {
      case Case::signup:
        return p.details;
      case Case::login:
        return platform::Dictionary{{"emailAddress", p.emailAddress},
                                    {"password", p.password},
                                    {"country", p.country},
                                    {kAppKey, kAppMarker}};
      case Case::forgotPassword:
        return platform::Dictionary{{"emailAddress", p.emailAddress}, {kAppKey, kAppMarker}};
      case Case::changePassword:
        return platform::Dictionary{{"password", p.password}, {"verificationCode", p.code}};
      case Case::refreshAuthentication:
        return platform::Dictionary{{"refreshToken", p.token}};
      case Case::resendVerificationEmail:
        return platform::Dictionary{{"emailAddress", p.emailAddress}};
    }
    return std::nullopt;
  }
};

std::unique_ptr<RequestDataProviderProtocol> AuthenticationRequestType::dataProvider() const {
  return std::make_unique<AuthenticationRequestDataProvider>();
}

AuthenticationRequestType AuthenticationRequestType::signup(platform::Dictionary details) {
  AuthenticationRequestType request(Case::signup);
  request.payload_.details = std::move(details);
  return request;
}

AuthenticationRequestType AuthenticationRequestType::login(std::string emailAddress,
                                                           std::string password,
                                                           std::string country) {
  AuthenticationRequestType request(Case::login);
  request.payload_.emailAddress = std::move(emailAddress);
  request.payload_.password = std::move(password);
  request.payload_.country = std::move(country);
  return request;
}

AuthenticationRequestType AuthenticationRequestType::forgotPassword(std::string emailAddress) {
  AuthenticationRequestType request(Case::forgotPassword);
  request.payload_.emailAddress = std::move(emailAddress);
  return request;
}

AuthenticationRequestType AuthenticationRequestType::changePassword(std::string password,
                                                                    std::string code) {
  AuthenticationRequestType request(Case::changePassword);
  request.payload_.password = std::move(password);
  request.payload_.code = std::move(code);
  return request;
}

AuthenticationRequestType AuthenticationRequestType::refreshAuthentication(std::string token) {
  AuthenticationRequestType request(Case::refreshAuthentication);
  request.payload_.token = std::move(token);
  return request;
}

AuthenticationRequestType AuthenticationRequestType::resendVerificationEmail(
    std::string emailAddress) {
  AuthenticationRequestType request(Case::resendVerificationEmail);
  request.payload_.emailAddress = std::move(emailAddress);
  return request;
}

}  // namespace vantaline
