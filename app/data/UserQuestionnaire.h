// UserQuestionnaire: the stored answers of the extended health report's questionnaire, one record
// per user database (primary key emailAddress, left empty). Only the fields other parts of the
// app read so far are declared here.
#pragma once

#include <optional>
#include <string>

#include "platform/db/Object.h"
#include "platform/foundation/Error.h"

namespace vantaline {

class UserQuestionnaire : public platform::db::Object {
 public:
  enum Field : size_t { kEmailAddress = 0, kEthnicity = 1 };

  static platform::db::SchemaPtr schema();
  UserQuestionnaire() : Object(schema()) {}
  explicit UserQuestionnaire(platform::db::Object object) : Object(std::move(object)) {}

  // The last stored questionnaire of the default database, opened on the calling thread;
  // nullopt when none is stored. A database that cannot be opened is the error.
  static platform::Result<std::optional<UserQuestionnaire>> latest();

  std::string emailAddress() const { return string(kEmailAddress); }
  void setEmailAddress(const std::string& v) { set(kEmailAddress, platform::Value(v)); }
  // The ethnicity choice code or the text typed for it; empty when not answered.
  std::string ethnicity() const { return string(kEthnicity); }
  void setEthnicity(const std::string& v) { set(kEthnicity, platform::Value(v)); }
};

}  // namespace vantaline
