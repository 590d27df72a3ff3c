// AuthenticationRequestType: the account calls: sign-up, sign-in, password reset, the token
// refresh and the verification e-mail. Every case is a POST that never carries the access token.
#pragma once

#include <memory>
#include <string>

#include "network/RequestTypeProtocol.h"
#include "platform/foundation/Value.h"

namespace vantaline {

class AuthenticationRequestType : public RequestTypeProtocol {
 public:
  static constexpr const char* familyName = "AuthenticationRequestType";

  enum class Case {
    signup,
    login,
    forgotPassword,
    changePassword,
    refreshAuthentication,
    resendVerificationEmail
  };

  struct Payload {
    platform::Dictionary details;
    std::string emailAddress;
    std::string password;
    std::string country;
    std::string code;
    std::string token;
  };

  // "/signup": the sign-up form's dictionary, unchanged.
  static AuthenticationRequestType signup(platform::Dictionary details);
  // "/login": "emailAddress", "password", "country", "app".
  static AuthenticationRequestType login(std::string emailAddress,
                                         std::string password,
                                         std::string country);
  // "/forgot-password": "emailAddress", "app".
  static AuthenticationRequestType forgotPassword(std::string emailAddress);
  // "/forgot-password": "password", "verificationCode".
  static AuthenticationRequestType changePassword(std::string password, std::string code);
  // "/login": the only member "refreshToken".
  static AuthenticationRequestType refreshAuthentication(std::string token);
  // "/resend-verification": "emailAddress".
  static AuthenticationRequestType resendVerificationEmail(std::string emailAddress);

  Case requestCase() const { return case_; }
  const Payload& payload() const { return payload_; }
  std::unique_ptr<RequestDataProviderProtocol> dataProvider() const override;

 private:
  explicit AuthenticationRequestType(Case requestCase) : case_(requestCase) {}

  Case case_;
  Payload payload_;
};

}  // namespace vantaline
