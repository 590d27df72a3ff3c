// The smaller records kept inside an EKGRecord: the recording configuration, the analysis result
// with its errors, the clinicians' over-reads with their findings and the user's tags; each with
// its dictionary form towards the web service. fromDictionary() never fails: a key that is
// missing or of another type gives the value listed beside the field (which may differ from the
// plain constructor's default). They are embedded in the recording's row.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ecg/EKGFileObject.h"
#include "platform/db/Object.h"
#include "platform/foundation/Value.h"

namespace vantaline {

namespace ekgparts {
// The text under the key; empty when it is not a text.
std::string text(const platform::Dictionary& d, const char* key);
// The number under the key as an integer; 0 when it is not a number.
int64_t integer(const platform::Dictionary& d, const char* key);
// A number, else a text read as a decimal number; 0 otherwise (and for a non-finite value).
float floatOrText(const platform::Dictionary& d, const char* key);
// The shortest decimal text of the value with at least one decimal (85 -> "85.0").
std::string shortestDecimal(float value);
// The value truncated towards zero, in decimal; "0" for a value that is not finite or is out of
// the 64-bit range.
std::string truncatedDecimal(double value);
// The text with ASCII letters lower-cased (how a determination is compared).
std::string asciiLowered(std::string text);
// The elements of an array of dictionaries; none when the value is no such non-empty array.
std::optional<std::vector<platform::Dictionary>> dictionaries(const platform::Value& value);

// The embedded record of the owner's field as its class (read with the class's own schema, so
// that records not yet stored need no registry); none when the field is empty.
template <typename T>
std::optional<T> embeddedAs(const platform::db::Object& owner, size_t index) {
  const platform::Value& v = owner.value(index);
  if (v.isAbsent() || v.isNull())
    return std::nullopt;
  if (const platform::Dictionary* d = v.asDictionary())
    return T(platform::db::Object::fromDictionary(T::schema(), *d));
  auto object = owner.embeddedObject(index);
  return object ? std::optional<T>(T(*object)) : std::nullopt;
}

// The embedded list of the owner's field as records of the class.
template <typename T>
std::vector<T> embeddedListAs(const platform::db::Object& owner, size_t index) {
  std::vector<T> out;
  const platform::Array* a = owner.value(index).asArray();
  if (!a)
    return out;
  for (const auto& e : *a)
    if (const platform::Dictionary* d = e.asDictionary())
      out.push_back(T(platform::db::Object::fromDictionary(T::schema(), *d)));
  if (out.size() == a->size())
    return out;
  auto objects = owner.embeddedObjects(index);
  return std::vector<T>(objects.begin(), objects.end());
}

template <typename T>
std::optional<platform::db::Object> untypedOptional(const std::optional<T>& v) {
  return v ? std::optional<platform::db::Object>(*v) : std::nullopt;
}
}  // namespace ekgparts

// The configuration a recording was made with.
class EKGRecordingConfig : public platform::db::Object {
 public:
  enum Field : size_t {
    kDeviceType = 0,
    kLeadsConfig = 1,
    kFilterType = 2,
    kMaxDuration = 3,
    kResetDuration = 4,
    kFrequency = 5,
    kSampleRate = 6,
  };
  static platform::db::SchemaPtr schema();
  EKGRecordingConfig() : Object(schema()) {}
  explicit EKGRecordingConfig(platform::db::Object object) : Object(std::move(object)) {}
  // Missing values: empty device type and 0 for every number (leadsConfig and filterType too).
  static std::optional<EKGRecordingConfig> fromDictionary(const platform::Value& value);
  platform::Dictionary toDictionary() const;

  std::string deviceType() const { return string(kDeviceType); }
  void setDeviceType(const std::string& v) { set(kDeviceType, platform::Value(v)); }
  // 1 single lead, 2 six leads.
  int64_t leadsConfig() const { return integer(kLeadsConfig); }
  void setLeadsConfig(int64_t v) { set(kLeadsConfig, platform::Value(v)); }
  // Which file is shown: 1 the enhanced file, 2 the unfiltered file.
  int64_t filterType() const { return integer(kFilterType); }
  void setFilterType(int64_t v) { set(kFilterType, platform::Value(v)); }
  int64_t maxDuration() const { return integer(kMaxDuration); }
  void setMaxDuration(int64_t v) { set(kMaxDuration, platform::Value(v)); }
  int64_t resetDuration() const { return integer(kResetDuration); }
  void setResetDuration(int64_t v) { set(kResetDuration, platform::Value(v)); }
  int64_t frequency() const { return integer(kFrequency); }
  void setFrequency(int64_t v) { set(kFrequency, platform::Value(v)); }
  int64_t sampleRate() const { return integer(kSampleRate); }
  void setSampleRate(int64_t v) { set(kSampleRate, platform::Value(v)); }
};

// One analysis error as the kit reports it.
class EKGError : public platform::db::Object {
 public:
  enum Field : size_t { kCode = 0, kTitle = 1, kMessage = 2, kLink = 3 };
  static platform::db::SchemaPtr schema();
  EKGError() : Object(schema()) {}
  explicit EKGError(platform::db::Object object) : Object(std::move(object)) {}
  static std::optional<EKGError> fromDictionary(const platform::Value& value);
  platform::Dictionary toDictionary() const;

  int64_t code() const { return integer(kCode); }
  void setCode(int64_t v) { set(kCode, platform::Value(v)); }
  std::string title() const { return string(kTitle); }
  void setTitle(const std::string& v) { set(kTitle, platform::Value(v)); }
  std::string message() const { return string(kMessage); }
  void setMessage(const std::string& v) { set(kMessage, platform::Value(v)); }
  std::string link() const { return string(kLink); }
  void setLink(const std::string& v) { set(kLink, platform::Value(v)); }
};

// The analysis result of a recording.
class EKGEvaluation : public platform::db::Object {
 public:
  enum Field : size_t {
    kPaiVersion = 0,
    kPaiResult = 1,
    kAverageHeartRate = 2,
    kErrors = 3,
    kIsInverted = 4,
  };
  static platform::db::SchemaPtr schema();
  EKGEvaluation() : Object(schema()) {}
  explicit EKGEvaluation(platform::db::Object object) : Object(std::move(object)) {}
  // "isInverted" counts only as a number ("1" as text reads false).
  static std::optional<EKGEvaluation> fromDictionary(const platform::Value& value);
  // "averageHeartRate" is written as the truncated whole number in text (72.9 -> "72").
  platform::Dictionary toDictionary() const;

  std::string paiVersion() const { return string(kPaiVersion); }
  void setPaiVersion(const std::string& v) { set(kPaiVersion, platform::Value(v)); }
  // The determination: "normal", "afib", "unreadable", "too_short", ...
  std::string paiResult() const { return string(kPaiResult); }
  void setPaiResult(const std::string& v) { set(kPaiResult, platform::Value(v)); }
  float averageHeartRate() const { return static_cast<float>(real(kAverageHeartRate)); }
  void setAverageHeartRate(float v) {
    set(kAverageHeartRate, platform::Value(static_cast<double>(v)));
  }
  std::vector<EKGError> errors() const;
  void setErrors(const std::vector<EKGError>& v);
  bool isInverted() const { return boolean(kIsInverted); }
  void setIsInverted(bool v) { set(kIsInverted, platform::Value(v)); }
};

// One finding of an over-read.
class EKGTokenizedAnalysis : public platform::db::Object {
 public:
  enum Field : size_t { kAnalysisName = 0 };
  static platform::db::SchemaPtr schema();
  EKGTokenizedAnalysis() : Object(schema()) {}
  explicit EKGTokenizedAnalysis(platform::db::Object object) : Object(std::move(object)) {}
  std::string analysisName() const { return string(kAnalysisName); }
  void setAnalysisName(const std::string& v) { set(kAnalysisName, platform::Value(v)); }
};

// A clinician's review of a recording, delivered by the web service.
class EKGOverReads : public platform::db::Object {
 public:
  enum Field : size_t {
    kReportAnalysis = 0,
    kDiagnosedSeverity = 1,
    kTokenizedAnalysis = 2,
    kCreatedAt = 3,
    kPdfFile = 4,
  };
  static platform::db::SchemaPtr schema();
  EKGOverReads() : Object(schema()) {}
  explicit EKGOverReads(platform::db::Object object) : Object(std::move(object)) {}
  static std::optional<EKGOverReads> fromDictionary(const platform::Value& value);
  platform::Dictionary toDictionary() const;

  std::string reportAnalysis() const { return string(kReportAnalysis); }
  void setReportAnalysis(const std::string& v) { set(kReportAnalysis, platform::Value(v)); }
  std::string diagnosedSeverity() const { return string(kDiagnosedSeverity); }
  void setDiagnosedSeverity(const std::string& v) { set(kDiagnosedSeverity, platform::Value(v)); }
  std::vector<EKGTokenizedAnalysis> tokenizedAnalysis() const;
  void setTokenizedAnalysis(const std::vector<EKGTokenizedAnalysis>& v);
  int64_t createdAt() const { return integer(kCreatedAt); }
  void setCreatedAt(int64_t v) { set(kCreatedAt, platform::Value(v)); }
  std::optional<EKGFileObject> pdfFile() const;
  void setPdfFile(const std::optional<EKGFileObject>& v);
};

// One tag of a recording.
class EKGCategoryData : public platform::db::Object {
 public:
  enum Field : size_t { kDisplayName = 0, kIsManual = 1 };
  static platform::db::SchemaPtr schema();
  EKGCategoryData() : Object(schema()) {}
  explicit EKGCategoryData(platform::db::Object object) : Object(std::move(object)) {}
  // "isManual" counts only as a boolean.
  static std::optional<EKGCategoryData> fromDictionary(const platform::Value& value);
  platform::Dictionary toDictionary() const;

  std::string displayName() const { return string(kDisplayName); }
  void setDisplayName(const std::string& v) { set(kDisplayName, platform::Value(v)); }
  // Typed by the user rather than picked from the offered options.
  bool isManual() const { return boolean(kIsManual); }
  void setIsManual(bool v) { set(kIsManual, platform::Value(v)); }
};

// The user's tags of a recording, in four lists.
class EKGCategories : public platform::db::Object {
 public:
  enum Field : size_t { kSymptoms = 0, kActivities = 1, kDiet = 2, kOther = 3 };
  static platform::db::SchemaPtr schema();
  // Four empty lists.
  EKGCategories();
  explicit EKGCategories(platform::db::Object object) : Object(std::move(object)) {}
  // The record of the web service's form: "symptoms", "activities", "diet" and "other", each a
  // list of item dictionaries. A key that is missing, empty or not a list of dictionaries only
  // (one text among them is enough) leaves its list empty; other keys are not read.
  static EKGCategories fromDictionary(const platform::Dictionary& dictionary);
  // The same for a dictionary value; none for any other value.
  static std::optional<EKGCategories> fromDictionary(const platform::Value& value);
  // Four arrays, each possibly empty.
  platform::Dictionary toDictionary() const;

  std::vector<EKGCategoryData> list(Field which) const;
  void setList(Field which, const std::vector<EKGCategoryData>& v);
  std::vector<EKGCategoryData> symptoms() const { return list(kSymptoms); }
  std::vector<EKGCategoryData> activities() const { return list(kActivities); }
  std::vector<EKGCategoryData> diet() const { return list(kDiet); }
  std::vector<EKGCategoryData> other() const { return list(kOther); }
};

// One description of an over-read analysis, from the app's table "EKGAnalysisReport".
struct AnalysisReportDescriptionModel {
  std::optional<int64_t> id;
  std::string name;
  std::string displayname;
  std::string description;

  // "id" (0 when missing), "name", and the localised texts of the keys under "displayName" and
  // "description" (the empty key when missing).
  static AnalysisReportDescriptionModel fromDictionary(const platform::Dictionary* dictionary);
};

}  // namespace vantaline
