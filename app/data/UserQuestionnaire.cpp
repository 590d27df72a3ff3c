#include "data/UserQuestionnaire.h"

#include "base/Milliseconds.h"
#include "logging/LogManager.h"
#include "platform/db/Database.h"
#include "platform/db/Migration.h"
#include "ui/Localization.h"

namespace vantaline {
namespace questionnaireform {

using platform::Array;
using platform::Dictionary;
using platform::Value;

platform::db::SchemaPtr elementKind(const char* name) {
  using platform::db::FieldType;
  return platform::db::makeSchema(platform::db::RecordSchema(name)
                                      .field("key", FieldType::string)
                                      .field("value", FieldType::integer, Value(int64_t{1})));
}

// The text fields and their answer keys.
constexpr std::pair<const char*, UserQuestionnaire::Field> kTextKeys[] = {
    {"ethnicity", UserQuestionnaire::kEthnicity},
    {"recommendedBloodPressure", UserQuestionnaire::kRecommendedBp},
    {"geneticCvd", UserQuestionnaire::kGeneticCvd},
    {"familyStatus", UserQuestionnaire::kFamilyStatus},
    {"education", UserQuestionnaire::kEducation},
    {"jobDescription", UserQuestionnaire::kJobDescription},
};

constexpr UserQuestionnaire::Field kLists[] = {
    UserQuestionnaire::kDiseasesList, UserQuestionnaire::kOtherDiseasesList,
    UserQuestionnaire::kChronicDiseasesList, UserQuestionnaire::kOtherChronicDiseasesList,
    UserQuestionnaire::kOtherComplaintsDiseasesList};

// A value that is an array of texts only; none for anything else.
std::optional<std::vector<std::string>> listForm(const Value& value) {
  const Array* items = value.asArray();
  if (!items)
    return std::nullopt;
  std::vector<std::string> out;
  out.reserve(items->size());
  for (const Value& item : *items) {
    const std::string* text = item.asString();
    if (!text)
      return std::nullopt;
    out.push_back(*text);
  }
  return out;
}

bool isChosen(const Value& value) {
  return value.isInteger() && value.longLongValue() != 0;
}

// The keys of an object whose value is a non-zero integer, in order.
std::vector<std::string> selectionForm(const Dictionary& selection) {
  std::vector<std::string> out;
  for (const auto& [key, value] : selection)
    if (isChosen(value))
      out.push_back(key);
  return out;
}

// Either form of a list answer; none when the value is neither.
std::optional<std::vector<std::string>> eitherForm(const Value& value) {
  if (const Dictionary* selection = value.asDictionary())
    return selectionForm(*selection);
  return listForm(value);
}

Dictionary marked(const std::vector<std::string>& keys) {
  Dictionary out;
  for (const std::string& key : keys)
    out.set(key, Value(int64_t{1}));
  return out;
}

}  // namespace questionnaireform
using namespace questionnaireform;

platform::db::SchemaPtr QuestionnaireListKinds::diseases() {
  static const auto schema = elementKind("DiseasesList");
  return schema;
}
platform::db::SchemaPtr QuestionnaireListKinds::otherDiseases() {
  static const auto schema = elementKind("OtherDiseasesList");
  return schema;
}
platform::db::SchemaPtr QuestionnaireListKinds::chronicDiseases() {
  static const auto schema = elementKind("ChronicDiseasesList");
  return schema;
}
platform::db::SchemaPtr QuestionnaireListKinds::otherChronicDiseases() {
  static const auto schema = elementKind("OtherChronicDiseasesList");
  return schema;
}
platform::db::SchemaPtr QuestionnaireListKinds::otherComplaints() {
  static const auto schema = elementKind("OtherComplaintsDiseasesList");
  return schema;
}

std::string questionnaireOncologyLabel() {
  return localized("questionnaire_oncology_label");
}

platform::db::SchemaPtr UserQuestionnaire::schema() {
  using platform::db::FieldType;
  static const platform::db::SchemaPtr schema = platform::db::makeSchema(
      platform::db::RecordSchema("UserQuestionnaire")
          .field("emailAddress", FieldType::string)
          .field("ethnicity", FieldType::string)
          .embedded("diseasesList", "DiseasesList", true)
          .embedded("otherDiseasesList", "OtherDiseasesList", true)
          .embedded("chronicDiseasesList", "ChronicDiseasesList", true)
          .embedded("otherChronicDiseasesList", "OtherChronicDiseasesList", true)
          .embedded("otherComplaintsDiseasesList", "OtherComplaintsDiseasesList", true)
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

std::vector<std::string> UserQuestionnaire::listKeys(Field list) const {
  std::vector<std::string> out;
  const Value stored = value(list);
  if (const Array* elements = stored.asArray())
    for (const Value& element : *elements)
      if (const Dictionary* fields = element.asDictionary())
        out.push_back(fields->get("key").stringOr(""));
  return out;
}

void UserQuestionnaire::setListKeys(Field list, const std::vector<std::string>& keys) {
  Array elements;
  elements.reserve(keys.size());
  for (const std::string& key : keys)
    elements.push_back(Dictionary{{"key", Value(key)}, {"value", Value(int64_t{1})}});
  set(list, Value(std::move(elements)));
}

UserQuestionnaire UserQuestionnaire::make(const Dictionary& answers) {
  UserQuestionnaire record;
  record.setUpdatedTimestamp(currentTimeMilliseconds());
  for (const auto& [key, field] : kTextKeys)
    if (const std::string* text = answers.get(key).asString())
      record.set(field, Value(*text));

  const Value diseases = answers.get("cvdDisease");
  if (const Dictionary* selection = diseases.asDictionary()) {
    std::vector<std::string> chosen;
    for (const auto& [key, value] : *selection) {
      if (const Dictionary* others = value.asDictionary())
        record.setListKeys(kOtherDiseasesList, selectionForm(*others));
      if (isChosen(value))
        chosen.push_back(key);
    }
    record.setListKeys(kDiseasesList, chosen);
  } else if (auto list = listForm(diseases)) {
    record.setListKeys(kDiseasesList, *list);
  }
  if (auto others = eitherForm(answers.get("others")))
    record.setListKeys(kOtherDiseasesList, *others);

  const Value chronic = answers.get("chronicDisease");
  if (const Dictionary* selection = chronic.asDictionary()) {
    const std::string label = questionnaireOncologyLabel();
    std::vector<std::string> chosen;
    for (const auto& [key, value] : *selection) {
      const Dictionary* object = value.asDictionary();
      if (key == label && object) {
        std::string description;
        if (!object->empty())
          description = (*object->begin()).second.stringOr("");
        chosen.push_back(label + ":" + description);
        continue;
      }
      if (object && key != label)
        record.setListKeys(kOtherChronicDiseasesList, selectionForm(*object));
      if (isChosen(value))
        chosen.push_back(key);
    }
    record.setListKeys(kChronicDiseasesList, chosen);
  } else if (auto list = listForm(chronic)) {
    record.setListKeys(kChronicDiseasesList, *list);
  }
  if (auto others = eitherForm(answers.get("othersNonMandatory")))
    record.setListKeys(kOtherChronicDiseasesList, *others);
  if (auto complaints = listForm(answers.get("otherHealthComplaints")))
    record.setListKeys(kOtherComplaintsDiseasesList, *complaints);
  return record;
}

UserQuestionnaire::UserQuestionnaire(const Dictionary& dictionary) : Object(make(dictionary)) {
  if (const std::string* email = dictionary.get("emailAddress").asString())
    setEmailAddress(*email);
}

platform::Result<void> UserQuestionnaire::save(const Dictionary& answers) {
  auto database = platform::db::Database::open();
  if (!database) {
    LogManager::addError(database.error(), "Questionnaire not stored: no database");
    return platform::fail(database.error());
  }
  UserQuestionnaire record = make(answers);
  // One questionnaire a database: the answers replace whatever is stored, also a copy an older
  // download kept under the user's address, which would otherwise stand beside these.
  auto written = (*database)->writeSilently([&] {
    (*database)->remove((*database)->objects<UserQuestionnaire>());
    (*database)->add(record, platform::db::UpdatePolicy::all);
  });
  if (!written) {
    LogManager::addError(written.error(), "Questionnaire not stored");
    return platform::fail(written.error());
  }
  return {};
}

Dictionary UserQuestionnaire::uploadForm() const {
  Dictionary out;
  out.set("ethnicity", Value(ethnicity()));
  Dictionary diseases = marked(diseasesList());
  if (auto others = otherDiseasesList(); !others.empty())
    diseases.set("others", marked(others));
  out.set("cvdDisease", std::move(diseases));

  const std::string label = questionnaireOncologyLabel();
  Dictionary chronic;
  for (const std::string& key : chronicDiseasesList()) {
    const size_t colon = key.find(':');
    if (colon == std::string::npos)
      chronic.set(key, Value(int64_t{1}));
    else
      chronic.set(label, Dictionary{{"1", Value(key.substr(colon + 1))}});
  }
  if (auto others = otherChronicDiseasesList(); !others.empty())
    chronic.set("others", marked(others));
  out.set("chronicDisease", std::move(chronic));

  out.set("recommendedBloodPressure", Value(recommendedBp()));
  out.set("geneticCvd", Value(geneticCvd()));
  for (const auto& [key, field] :
       {std::pair{"familyStatus", kFamilyStatus}, std::pair{"education", kEducation},
        std::pair{"jobDescription", kJobDescription}})
    if (std::string text = string(field); !text.empty())
      out.set(key, Value(text));
  if (auto complaints = otherComplaintsDiseasesList(); !complaints.empty()) {
    Array texts;
    for (std::string& text : complaints)
      texts.push_back(Value(std::move(text)));
    out.set("otherHealthComplaints", Value(std::move(texts)));
  }
  return out;
}

std::optional<Dictionary> UserQuestionnaire::uploadDictionary() {
  auto latestRecord = latest();
  if (!latestRecord || !*latestRecord)
    return std::nullopt;
  return (*latestRecord)->uploadForm();
}

platform::Result<std::optional<UserQuestionnaire>> UserQuestionnaire::latest() {
  auto database = platform::db::Database::open();
  if (!database)
    return platform::fail(database.error());
  return (*database)->objects<UserQuestionnaire>().last();
}

void migrateQuestionnaireLists(platform::db::Migration& migration) {
  auto old = migration.oldSchema("UserQuestionnaire");
  if (!old || !old->hasField("diseasesList") || !migration.newSchema("UserQuestionnaire"))
    return;
  if (old->fieldAt(*old->fieldIndex("diseasesList")).type != platform::db::FieldType::list)
    return;
  const auto schema = UserQuestionnaire::schema();
  migration.enumerateObjects("UserQuestionnaire", [&](const platform::db::Object& oldObject,
                                                      platform::db::Object& newObject) {
    UserQuestionnaire lists;
    for (UserQuestionnaire::Field field : kLists) {
      const std::string& name = schema->fieldAt(field).name;
      std::vector<std::string> keys;
      if (const Array* items = oldObject.value(name).asArray())
        for (const Value& item : *items)
          if (const std::string* text = item.asString())
            keys.push_back(*text);
      lists.setListKeys(field, keys);
      newObject.set(name, lists.value(field));
    }
  });
}

}  // namespace vantaline
