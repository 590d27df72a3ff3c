#include "data/UserQuestionnaire.h"

#include "platform/db/Database.h"

namespace vantaline {
namespace questionnaireform {

// The form's key of each answer field.
constexpr std::pair<const char*, UserQuestionnaire::Field> kFormKeys[] = {
    {"ethnicity", UserQuestionnaire::kEthnicity},
    {"cvdDisease", UserQuestionnaire::kDiseasesList},
    {"others", UserQuestionnaire::kOtherDiseasesList},
    {"chronicDisease", UserQuestionnaire::kChronicDiseasesList},
    {"otherChronicDisease", UserQuestionnaire::kOtherChronicDiseasesList},
    {"otherHealthComplaints", UserQuestionnaire::kOtherComplaintsDiseasesList},
    {"recommendedBloodPressure", UserQuestionnaire::kRecommendedBp},
    {"geneticCvd", UserQuestionnaire::kGeneticCvd},
    {"familyStatus", UserQuestionnaire::kFamilyStatus},
    {"education", UserQuestionnaire::kEducation},
    {"jobDescription", UserQuestionnaire::kJobDescription},
};

}  // namespace questionnaireform
using namespace questionnaireform;

platform::db::SchemaPtr UserQuestionnaire::schema() {
  using platform::db::FieldType;
  static const platform::db::SchemaPtr schema =
      platform::db::makeSchema(platform::db::RecordSchema("UserQuestionnaire")
                                   .field("emailAddress", FieldType::string)
                                   .field("ethnicity", FieldType::string)
                                   .field("diseasesList", FieldType::list)
                                   .field("otherDiseasesList", FieldType::list)
                                   .field("chronicDiseasesList", FieldType::list)
                                   .field("otherChronicDiseasesList", FieldType::list)
                                   .field("otherComplaintsDiseasesList", FieldType::list)
                                   .field("recommendedBp", FieldType::string)
                                   .field("geneticCvd", FieldType::string)
                                   .field("familyStatus", FieldType::string)
                                   .field("education", FieldType::string)
                                   .field("jobDescription", FieldType::string)
                                   .field("isSynced", FieldType::boolean)
                                   .field("updatedTimestamp", FieldType::integer)
                                   .primaryKey("emailAddress"));
  return schema;
}

UserQuestionnaire::UserQuestionnaire(const platform::Dictionary& dictionary) : Object(schema()) {
  if (const std::string* email = dictionary.get("emailAddress").asString())
    setEmailAddress(*email);
  for (const auto& [key, field] : kFormKeys) {
    const platform::Value value = dictionary.get(key);
    const bool isList = schemaPtr()->fieldAt(field).type == platform::db::FieldType::list;
    if (isList ? value.isArray() : value.isString())
      set(field, value);
  }
}

std::optional<platform::Dictionary> UserQuestionnaire::uploadDictionary() {
  auto latestRecord = latest();
  if (!latestRecord || !*latestRecord)
    return std::nullopt;
  platform::Dictionary out;
  for (const auto& [key, field] : kFormKeys)
    out.set(key, (*latestRecord)->value(field));
  return out;
}

platform::Result<std::optional<UserQuestionnaire>> UserQuestionnaire::latest() {
  auto database = platform::db::Database::open();
  if (!database)
    return platform::fail(database.error());
  return (*database)->objects<UserQuestionnaire>().last();
}

}  // namespace vantaline
