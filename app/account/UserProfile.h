// UserProfile: the stored record of the user's profile, keyed by the lower-cased e-mail address.
// It declares the fields that other parts of the app read and write.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/db/Object.h"

namespace vantaline {

class UserProfile : public platform::db::Object {
 public:
  enum Field : size_t {
    kEmailAddress = 0,
    kState = 1,
    kOneTrustUser = 2,
    kLocale = 3,
    kWeightUnit = 4,
  };

  static platform::db::SchemaPtr schema();
  UserProfile() : Object(schema()) {}
  explicit UserProfile(platform::db::Object object) : Object(std::move(object)) {}

  // The lower-cased e-mail address; primary key.
  std::string emailAddress() const { return string(kEmailAddress); }
  void setEmailAddress(const std::string& v) { set(kEmailAddress, platform::Value(v)); }
  // The user's state or province.
  std::string state() const { return string(kState); }
  void setState(const std::string& v) { set(kState, platform::Value(v)); }
  // The user's consents are kept by the consent-management client.
  bool oneTrustUser() const { return boolean(kOneTrustUser); }
  void setOneTrustUser(bool v) { set(kOneTrustUser, platform::Value(v)); }
  // The user's language code.
  std::string locale() const { return string(kLocale); }
  void setLocale(const std::string& v) { set(kLocale, platform::Value(v)); }
  // "lbs", "kg" or "st".
  std::string weightUnit() const { return string(kWeightUnit); }
  void setWeightUnit(const std::string& v) { set(kWeightUnit, platform::Value(v)); }
};

}  // namespace vantaline
