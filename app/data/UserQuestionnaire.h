// UserQuestionnaire: the stored answers of the extended health report's questionnaire, one record
// per user database (primary key emailAddress, left empty by save()), replaced whole on each save.
// Its five answer lists hold key-less elements of their own kinds (an answer text and a selection
// mark of 1). A chronic disease "label:description" is the oncology answer with its description.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/db/Object.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/Value.h"

namespace platform::db {
class Migration;
}

namespace vantaline {

// The element kinds of the answer lists, each with "key" (the answer) and "value" (1).
struct QuestionnaireListKinds {
  static platform::db::SchemaPtr diseases();
  static platform::db::SchemaPtr otherDiseases();
  static platform::db::SchemaPtr chronicDiseases();
  static platform::db::SchemaPtr otherChronicDiseases();
  static platform::db::SchemaPtr otherComplaints();
};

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
  // make(from:) of the dictionary, with its own "emailAddress" when it carries one (the
  // downloaded profile's "questionnaire").
  explicit UserQuestionnaire(const platform::Dictionary& dictionary);

  // A new, unsaved record from an answers dictionary: "ethnicity", "recommendedBloodPressure",
  // "geneticCvd", "familyStatus", "education", "jobDescription" (texts); "cvdDisease", "others",
  // "chronicDisease", "othersNonMandatory" as a list of texts or as an object of text to a
  // non-zero integer (an object under "others" inside "cvdDisease" or "chronicDisease" fills the
  // matching other list; the oncology label mapped to an object takes that object's first text as
  // its description); "otherHealthComplaints" as a list of texts. Wrong types leave defaults.
  static UserQuestionnaire make(const platform::Dictionary& answers);
  // Stores make(answers) in place of the stored questionnaire, lists included, without notifying
  // observers. A database that cannot be opened or a write that fails is the error (logged).
  static platform::Result<void> save(const platform::Dictionary& answers);
  // The questionnaire section of the profile upload from the last stored questionnaire; none
  // without one or an openable database.
  static std::optional<platform::Dictionary> uploadDictionary();
  // The upload form of this record (see uploadDictionary()).
  platform::Dictionary uploadForm() const;

  // The last stored questionnaire of the default database, opened on the calling thread;
  // nullopt when none is stored. A database that cannot be opened is the error.
  static platform::Result<std::optional<UserQuestionnaire>> latest();

  std::string emailAddress() const { return string(kEmailAddress); }
  void setEmailAddress(const std::string& v) { set(kEmailAddress, platform::Value(v)); }
  // The ethnicity choice code or the text typed for it; empty when not answered.
  std::string ethnicity() const { return string(kEthnicity); }
  void setEthnicity(const std::string& v) { set(kEthnicity, platform::Value(v)); }
  std::vector<std::string> diseasesList() const { return listKeys(kDiseasesList); }
  std::vector<std::string> otherDiseasesList() const { return listKeys(kOtherDiseasesList); }
  std::vector<std::string> chronicDiseasesList() const { return listKeys(kChronicDiseasesList); }
  std::vector<std::string> otherChronicDiseasesList() const {
    return listKeys(kOtherChronicDiseasesList);
  }
  std::vector<std::string> otherComplaintsDiseasesList() const {
    return listKeys(kOtherComplaintsDiseasesList);
  }
  // The answer texts of one of the five lists, in order.
  std::vector<std::string> listKeys(Field list) const;
  // Replaces one of the five lists with one element (mark 1) per text.
  void setListKeys(Field list, const std::vector<std::string>& keys);
  std::string recommendedBp() const { return string(kRecommendedBp); }
  std::string geneticCvd() const { return string(kGeneticCvd); }
  std::string familyStatus() const { return string(kFamilyStatus); }
  std::string education() const { return string(kEducation); }
  std::string jobDescription() const { return string(kJobDescription); }
  bool isSynced() const { return boolean(kIsSynced); }
  void setIsSynced(bool v) { set(kIsSynced, platform::Value(v)); }
  int64_t updatedTimestamp() const { return integer(kUpdatedTimestamp); }
  void setUpdatedTimestamp(int64_t v) { set(kUpdatedTimestamp, platform::Value(v)); }
};

// The oncology label in force (the localised "questionnaire_oncology_label").
std::string questionnaireOncologyLabel();

// Schema step: the five answer lists of a stored questionnaire, kept as plain texts before, become
// elements of their kinds; the texts and every other field are carried over.
void migrateQuestionnaireLists(platform::db::Migration& migration);

}  // namespace vantaline
