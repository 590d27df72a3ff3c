// UserQuestionnaire: the stored answers of the extended health report's questionnaire, one record
// per user database (primary key emailAddress, left empty). Only the fields other parts of the
// app read so far are declared here.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/db/Object.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/Value.h"

namespace vantaline {

class UserQuestionnaire : public platform::db::Object {
 public:
  enum Field : size_t {
    kEmailAddress = 0,
    kEthnicity = 1,
    kDiseasesList = 2,
    kOtherDiseasesList = 3,
    kChronicDiseasesList = 4,
    kOtherChronicDiseasesList = 5,
    kOtherComplaintsDiseasesList = 6,
    kRecommendedBp = 7,
    kGeneticCvd = 8,
    kFamilyStatus = 9,
    kEducation = 10,
    kJobDescription = 11,
    kIsSynced = 12,
    kUpdatedTimestamp = 13,
  };

  static platform::db::SchemaPtr schema();
  UserQuestionnaire() : Object(schema()) {}
  explicit UserQuestionnaire(platform::db::Object object) : Object(std::move(object)) {}
  // From the "questionnaire" form (its own "emailAddress" included): "ethnicity", "cvdDisease",
  // "others", "chronicDisease", "otherChronicDisease", "otherHealthComplaints",
  // "recommendedBloodPressure", "geneticCvd", "familyStatus", "education", "jobDescription".
  explicit UserQuestionnaire(const platform::Dictionary& dictionary);
  // The same keys from the last stored questionnaire; none without one or an openable database.
  static std::optional<platform::Dictionary> uploadDictionary();

  // The last stored questionnaire of the default database, opened on the calling thread;
  // nullopt when none is stored. A database that cannot be opened is the error.
  static platform::Result<std::optional<UserQuestionnaire>> latest();

  std::string emailAddress() const { return string(kEmailAddress); }
  void setEmailAddress(const std::string& v) { set(kEmailAddress, platform::Value(v)); }
  // The ethnicity choice code or the text typed for it; empty when not answered.
  std::string ethnicity() const { return string(kEthnicity); }
  void setEthnicity(const std::string& v) { set(kEthnicity, platform::Value(v)); }
  bool isSynced() const { return boolean(kIsSynced); }
  void setIsSynced(bool v) { set(kIsSynced, platform::Value(v)); }
  int64_t updatedTimestamp() const { return integer(kUpdatedTimestamp); }
  void setUpdatedTimestamp(int64_t v) { set(kUpdatedTimestamp, platform::Value(v)); }
};

}  // namespace vantaline
