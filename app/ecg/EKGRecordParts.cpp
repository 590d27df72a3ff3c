/*
 * Converts the small records embedded in a recording between the web service's dictionaries and
 * typed objects whose fields are described by a schema. On the way in, fromDictionary() reads key
 * by key through lenient helpers, so a bad entry becomes an empty or zero value and the rest of
 * the record survives. On the way out, toDictionary() writes the same keys, some of them in
 * another type than the stored one. Fields are reached by index, so each schema must list them in
 * the order of its Field enum. Nothing here opens or writes the database.
 */
#include "ecg/EKGRecordParts.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "ui/Localization.h"

namespace vantaline {

namespace ekgparts {

std::string text(const platform::Dictionary& d, const char* key) {
  const std::string* s = d[key].asString();
  return s ? *s : std::string();
}

// Stricter than floatOrText(): a number sent as text, such as "5", is not parsed and gives 0.
// Callers therefore cannot tell a missing key from a real 0.
int64_t integer(const platform::Dictionary& d, const char* key) {
  const platform::Value v = d[key];
  return v.isNumber() ? v.longLongValue() : 0;
}

// A text is read as far as it looks like a number: "72 bpm" gives 72, while "bpm" gives 0.
float floatOrText(const platform::Dictionary& d, const char* key) {
  const platform::Value v = d[key];
  double value = 0;
  if (v.isNumber()) {
    value = v.doubleValue();
  } else if (const std::string* s = v.asString()) {
    const char* begin = s->c_str();
    char* end = nullptr;
    value = std::strtod(begin, &end);
    if (end == begin)
      value = 0;
  }
  // strtod also accepts texts such as "nan" and "inf", so the test has to follow the parsing and
  // cover both branches.
  if (!std::isfinite(value))
    return 0;
  return static_cast<float>(value);
}

std::string shortestDecimal(float value) {
  if (!std::isfinite(value))
    return "0.0";
  char buffer[64];
  // Without a format or precision, to_chars writes the fewest digits that read back as the same
  // float, and picks scientific notation when that is shorter. It adds no terminating zero, which
  // is why the string is built from the returned end.
  auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
  if (error != std::errc())
    return "0.0";
  std::string out(buffer, end);
  // 85 comes out as "85" and becomes "85.0"; 72.5 already has its point. A text with an exponent,
  // such as "1e+20", is left alone because ".0" after the exponent would spoil the number.
  if (out.find_first_of(".e") == std::string::npos)
    out += ".0";
  return out;
}

// The range test comes before the cast because converting a double that does not fit into int64_t
// is undefined. The lower bound itself is allowed, since -2^63 is a valid int64_t. 72.9 gives "72"
// and -72.9 gives "-72".
std::string truncatedDecimal(double value) {
  // 2^63 is exactly representable; anything at or beyond it does not fit.
  if (!std::isfinite(value) || value >= 9223372036854775808.0 || value < -9223372036854775808.0)
    return "0";
  return std::to_string(static_cast<int64_t>(value));
}

std::string asciiLowered(std::string text) {
  // The cast to unsigned char is needed because tolower() is undefined for negative values, which
  // bytes above 127 have where char is signed.
  for (char& c : text)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// All or nothing: one element that is not a dictionary discards the whole list instead of being
// skipped. An empty array also gives none, so callers treat it like a missing key.
std::optional<std::vector<platform::Dictionary>> dictionaries(const platform::Value& value) {
  const platform::Array* array = value.asArray();
  if (!array || array->empty())
    return std::nullopt;
  std::vector<platform::Dictionary> out;
  for (const auto& element : *array) {
    const platform::Dictionary* d = element.asDictionary();
    if (!d)
      return std::nullopt;
    out.push_back(*d);
  }
  return out;
}

}  // namespace ekgparts

namespace ekgparts {

// Copies each record as its base Object, the form setEmbedded() is given. This loses nothing as
// long as the record classes add no data members of their own; a member added to one would be cut
// off here.
template <typename T>
std::vector<platform::db::Object> untyped(const std::vector<T>& objects) {
  return std::vector<platform::db::Object>(objects.begin(), objects.end());
}

// An empty list gives an empty array, so the callers still write the key.
template <typename T>
platform::Array dictionaryArray(const std::vector<T>& objects) {
  platform::Array out;
  for (const auto& o : objects)
    out.push_back(platform::Value(o.toDictionary()));
  return out;
}

template <typename T>
std::optional<std::vector<T>> listFrom(const platform::Value& value) {
  auto elements = ekgparts::dictionaries(value);
  if (!elements)
    return std::nullopt;
  std::vector<T> out;
  // The dereference without a test relies on two rules: dictionaries() lets through dictionaries
  // alone, and fromDictionary() of the classes used here refuses nothing but a non-dictionary. A
  // class that could refuse a dictionary for another reason would need a check.
  for (const auto& d : *elements)
    out.push_back(*T::fromDictionary(platform::Value(d)));
  return out;
}

}  // namespace ekgparts

// --- EKGRecordingConfig ---

platform::db::SchemaPtr EKGRecordingConfig::schema() {
  using platform::db::FieldType;
  // Built once, on the first call, and shared by every later one. The order of the fields must
  // match the Field enum, because getters and setters pass the enum value as the index; a new
  // field needs its place in both.
  static const platform::db::SchemaPtr schema = platform::db::makeSchema(
      platform::db::RecordSchema("EKGRecordingConfig")
          .field("deviceType", FieldType::string, platform::Value("KVQDeviceTypeUnknown"))
          .field("leadsConfig", FieldType::integer, platform::Value(int64_t{1}))
          .field("filterType", FieldType::integer, platform::Value(int64_t{2}))
          .field("maxDuration", FieldType::integer)
          .field("resetDuration", FieldType::integer)
          .field("frequency", FieldType::integer)
          .field("sampleRate", FieldType::integer));
  return schema;
}

std::optional<EKGRecordingConfig> EKGRecordingConfig::fromDictionary(const platform::Value& value) {
  const platform::Dictionary* d = value.asDictionary();
  if (!d)
    return std::nullopt;
  using ekgparts::integer;
  // The new object starts with the schema's defaults, but every field is then overwritten. A
  // dictionary without "leadsConfig" therefore ends with 0, not with the default 1.
  EKGRecordingConfig config;
  config.setDeviceType(ekgparts::text(*d, "deviceType"));
  config.setLeadsConfig(integer(*d, "leadsConfig"));
  // A missing filter type becomes 0, which selects neither file: EKGRecord::recordsWithoutImage()
  // accepts just 1 and 2 and drops such a recording.
  config.setFilterType(integer(*d, "filterType"));
  config.setMaxDuration(integer(*d, "maxDuration"));
  config.setResetDuration(integer(*d, "resetDuration"));
  config.setFrequency(integer(*d, "frequency"));
  config.setSampleRate(integer(*d, "sampleRate"));
  return config;
}

// The keys are spelled out separately in schema(), fromDictionary() and here, so a renamed key has
// to be changed in all three.
platform::Dictionary EKGRecordingConfig::toDictionary() const {
  platform::Dictionary out;
  out.set("deviceType", platform::Value(deviceType()));
  out.set("leadsConfig", platform::Value(leadsConfig()));
  out.set("filterType", platform::Value(filterType()));
  out.set("maxDuration", platform::Value(maxDuration()));
  out.set("resetDuration", platform::Value(resetDuration()));
  out.set("frequency", platform::Value(frequency()));
  out.set("sampleRate", platform::Value(sampleRate()));
  return out;
}

// --- EKGError ---

platform::db::SchemaPtr EKGError::schema() {
  using platform::db::FieldType;
  // EKGEvaluation's schema refers to this one by the name "EKGError", so the two strings must stay
  // equal.
  static const platform::db::SchemaPtr schema =
      platform::db::makeSchema(platform::db::RecordSchema("EKGError")
                                   .field("code", FieldType::integer)
                                   .field("title", FieldType::string)
                                   .field("message", FieldType::string)
                                   .field("link", FieldType::string));
  return schema;
}

std::optional<EKGError> EKGError::fromDictionary(const platform::Value& value) {
  const platform::Dictionary* d = value.asDictionary();
  if (!d)
    return std::nullopt;
  EKGError error;
  error.setCode(ekgparts::integer(*d, "code"));
  error.setTitle(ekgparts::text(*d, "title"));
  error.setMessage(ekgparts::text(*d, "message"));
  error.setLink(ekgparts::text(*d, "link"));
  return error;
}

// All four keys are written even when their values are empty or 0, so reading the result back
// gives the same record.
platform::Dictionary EKGError::toDictionary() const {
  platform::Dictionary out;
  out.set("code", platform::Value(code()));
  out.set("title", platform::Value(title()));
  out.set("message", platform::Value(message()));
  out.set("link", platform::Value(link()));
  return out;
}

// --- EKGEvaluation ---

platform::db::SchemaPtr EKGEvaluation::schema() {
  using platform::db::FieldType;
  // The last argument of embedded() marks "errors" as a list, which is why it is read with
  // embeddedListAs() and not embeddedAs().
  static const platform::db::SchemaPtr schema =
      platform::db::makeSchema(platform::db::RecordSchema("EKGEvaluation")
                                   .field("paiVersion", FieldType::string)
                                   .field("paiResult", FieldType::string)
                                   .field("averageHeartRate", FieldType::real)
                                   .embedded("errors", "EKGError", true)
                                   .field("isInverted", FieldType::boolean));
  return schema;
}

// The vector is built anew on each call. Appending to it does not change the evaluation until it
// is handed back through setErrors().
std::vector<EKGError> EKGEvaluation::errors() const {
  return ekgparts::embeddedListAs<EKGError>(*this, kErrors);
}

void EKGEvaluation::setErrors(const std::vector<EKGError>& v) {
  setEmbedded(kErrors, ekgparts::untyped(v));
}

std::optional<EKGEvaluation> EKGEvaluation::fromDictionary(const platform::Value& value) {
  const platform::Dictionary* d = value.asDictionary();
  if (!d)
    return std::nullopt;
  EKGEvaluation evaluation;
  evaluation.setPaiVersion(ekgparts::text(*d, "paiVersion"));
  evaluation.setPaiResult(ekgparts::text(*d, "paiResult"));
  // Text has to be accepted here because toDictionary() writes the rate as text.
  evaluation.setAverageHeartRate(ekgparts::floatOrText(*d, "averageHeartRate"));
  // A missing, empty or mixed list skips the setter, and the field stays as the constructor left
  // it.
  if (auto errors = ekgparts::listFrom<EKGError>((*d)["errors"]))
    evaluation.setErrors(*errors);
  const platform::Value inverted = (*d)["isInverted"];
  evaluation.setIsInverted(inverted.isNumber() && inverted.longLongValue() != 0);
  return evaluation;
}

platform::Dictionary EKGEvaluation::toDictionary() const {
  platform::Dictionary out;
  out.set("paiVersion", platform::Value(paiVersion()));
  out.set("paiResult", platform::Value(paiResult()));
  // The fraction is lost on a round trip: 72.9 is written as "72" and read back as 72.
  out.set("averageHeartRate", platform::Value(ekgparts::truncatedDecimal(averageHeartRate())));
  out.set("errors", platform::Value(ekgparts::dictionaryArray(errors())));
  // Written as 1 or 0 and not as a boolean, since fromDictionary() looks for a non-zero number.
  out.set("isInverted", platform::Value(int64_t{isInverted() ? 1 : 0}));
  return out;
}

// --- EKGTokenizedAnalysis, EKGOverReads ---

platform::db::SchemaPtr EKGTokenizedAnalysis::schema() {
  using platform::db::FieldType;
  // This class has no dictionary form of its own; EKGOverReads reads and writes each finding as a
  // bare text.
  static const platform::db::SchemaPtr schema = platform::db::makeSchema(
      platform::db::RecordSchema("EKGTokenizedAnalysis").field("analysisName", FieldType::string));
  return schema;
}

platform::db::SchemaPtr EKGOverReads::schema() {
  using platform::db::FieldType;
  // "tokenizedAnalysis" is a list while "pdfFile" holds a single record, so their accessors use
  // different helpers. "createdAt" comes before "pdfFile" here as in the Field enum, although the
  // dictionary methods handle them the other way round.
  static const platform::db::SchemaPtr schema =
      platform::db::makeSchema(platform::db::RecordSchema("EKGOverReads")
                                   .field("reportAnalysis", FieldType::string)
                                   .field("diagnosedSeverity", FieldType::string)
                                   .embedded("tokenizedAnalysis", "EKGTokenizedAnalysis", true)
                                   .field("createdAt", FieldType::integer)
                                   .embedded("pdfFile", "EKGFileObject"));
  return schema;
}

std::vector<EKGTokenizedAnalysis> EKGOverReads::tokenizedAnalysis() const {
  return ekgparts::embeddedListAs<EKGTokenizedAnalysis>(*this, kTokenizedAnalysis);
}

void EKGOverReads::setTokenizedAnalysis(const std::vector<EKGTokenizedAnalysis>& v) {
  setEmbedded(kTokenizedAnalysis, ekgparts::untyped(v));
}

std::optional<EKGFileObject> EKGOverReads::pdfFile() const {
  return ekgparts::embeddedAs<EKGFileObject>(*this, kPdfFile);
}

// An empty optional is passed on as empty, so the same setter serves for a review with or without
// a file.
void EKGOverReads::setPdfFile(const std::optional<EKGFileObject>& v) {
  setEmbedded(kPdfFile, ekgparts::untypedOptional(v));
}

std::optional<EKGOverReads> EKGOverReads::fromDictionary(const platform::Value& value) {
  const platform::Dictionary* d = value.asDictionary();
  if (!d)
    return std::nullopt;
  EKGOverReads overRead;
  overRead.setReportAnalysis(ekgparts::text(*d, "reportAnalysis"));
  overRead.setDiagnosedSeverity(ekgparts::text(*d, "diagnosedSeverity"));
  // The service sends the findings as plain texts, for example ["a", "b"], so listFrom(), which
  // expects dictionaries, does not fit. Each text is wrapped in a record of its own.
  if (const platform::Array* names = (*d)["tokenizedAnalysis"].asArray();
      names && !names->empty()) {
    std::vector<EKGTokenizedAnalysis> findings;
    for (const auto& name : *names) {
      const std::string* text = name.asString();
      if (!text) {
        // One element that is not a text voids the list: ["a", 5, "b"] ends with no findings, not
        // with "a" alone. This matches how dictionaries() treats mixed lists.
        findings.clear();
        break;
      }
      EKGTokenizedAnalysis finding;
      finding.setAnalysisName(*text);
      findings.push_back(finding);
    }
    overRead.setTokenizedAnalysis(findings);
  }
  overRead.setPdfFile(EKGFileObject::fromDictionary((*d)["pdfFile"]));
  overRead.setCreatedAt(ekgparts::integer(*d, "createdAt"));
  return overRead;
}

platform::Dictionary EKGOverReads::toDictionary() const {
  platform::Dictionary out;
  out.set("reportAnalysis", platform::Value(reportAnalysis()));
  out.set("diagnosedSeverity", platform::Value(diagnosedSeverity()));
  platform::Array names;
  for (const auto& finding : tokenizedAnalysis())
    names.push_back(platform::Value(finding.analysisName()));
  out.set("tokenizedAnalysis", platform::Value(std::move(names)));
  // The key is left out when there is no file, unlike "tokenizedAnalysis", which is written even
  // as an empty array.
  if (auto file = pdfFile())
    out.set("pdfFile", platform::Value(file->toDictionary()));
  out.set("createdAt", platform::Value(createdAt()));
  return out;
}

// --- EKGCategoryData, EKGCategories ---

platform::db::SchemaPtr EKGCategoryData::schema() {
  using platform::db::FieldType;
  static const platform::db::SchemaPtr schema =
      platform::db::makeSchema(platform::db::RecordSchema("EKGCategoryData")
                                   .field("displayName", FieldType::string)
                                   .field("isManual", FieldType::boolean));
  return schema;
}

std::optional<EKGCategoryData> EKGCategoryData::fromDictionary(const platform::Value& value) {
  const platform::Dictionary* d = value.asDictionary();
  if (!d)
    return std::nullopt;
  EKGCategoryData tag;
  tag.setDisplayName(ekgparts::text(*d, "displayName"));
  const platform::Value manual = (*d)["isManual"];
  // The type is tested first, so a number 1 reads as false. This is the opposite of "isInverted"
  // in EKGEvaluation, and toDictionary() accordingly writes a real boolean here.
  tag.setIsManual(manual.isBool() && manual.boolValue());
  return tag;
}

platform::Dictionary EKGCategoryData::toDictionary() const {
  platform::Dictionary out;
  out.set("displayName", platform::Value(displayName()));
  out.set("isManual", platform::Value(isManual()));
  return out;
}

namespace ekgparts {
// The position of a key is its Field value: index 2 is "diet" and kDiet. The loops below cast the
// index to Field, so reordering this table alone would put tags into the wrong lists.
constexpr const char* kCategoryKeys[] = {"symptoms", "activities", "diet", "other"};
}  // namespace ekgparts

platform::db::SchemaPtr EKGCategories::schema() {
  static const platform::db::SchemaPtr schema =
      platform::db::makeSchema(platform::db::RecordSchema("EKGCategories")
                                   .embedded("symptoms", "EKGCategoryData", true)
                                   .embedded("activities", "EKGCategoryData", true)
                                   .embedded("diet", "EKGCategoryData", true)
                                   .embedded("other", "EKGCategoryData", true));
  return schema;
}

// Gives each of the four fields an empty list at once. The constructor taking an Object does not
// do this and keeps what that object holds.
EKGCategories::EKGCategories() : Object(schema()) {
  for (Field which : {kSymptoms, kActivities, kDiet, kOther})
    setList(which, {});
}

std::vector<EKGCategoryData> EKGCategories::list(Field which) const {
  return ekgparts::embeddedListAs<EKGCategoryData>(*this, which);
}

void EKGCategories::setList(Field which, const std::vector<EKGCategoryData>& v) {
  setEmbedded(which, ekgparts::untyped(v));
}

EKGCategories EKGCategories::fromDictionary(const platform::Dictionary& d) {
  EKGCategories categories;
  // The bound 4 is the length of kCategoryKeys and must grow with it. A key whose list is refused
  // keeps the empty list set by the constructor.
  for (size_t i = 0; i < 4; ++i)
    if (auto tags = ekgparts::listFrom<EKGCategoryData>(d[ekgparts::kCategoryKeys[i]]))
      categories.setList(static_cast<Field>(i), *tags);
  return categories;
}

std::optional<EKGCategories> EKGCategories::fromDictionary(const platform::Value& value) {
  const platform::Dictionary* d = value.asDictionary();
  if (!d)
    return std::nullopt;
  return fromDictionary(*d);
}

platform::Dictionary EKGCategories::toDictionary() const {
  platform::Dictionary out;
  // An empty array written here is refused by listFrom() when read back, which still leaves the
  // list empty, so the round trip holds.
  for (size_t i = 0; i < 4; ++i)
    out.set(ekgparts::kCategoryKeys[i],
            platform::Value(ekgparts::dictionaryArray(list(static_cast<Field>(i)))));
  return out;
}

// --- AnalysisReportDescriptionModel ---

AnalysisReportDescriptionModel AnalysisReportDescriptionModel::fromDictionary(
    const platform::Dictionary* dictionary) {
  AnalysisReportDescriptionModel model;
  const platform::Dictionary empty;
  // A null pointer is read as an empty dictionary, so the lines below need no test. The reference
  // may point to the local, which therefore has to be declared first and live as long as it.
  const platform::Dictionary& d = dictionary ? *dictionary : empty;
  // Although the member is optional, it holds a value after this: a missing id gives 0, not an
  // empty optional.
  model.id = ekgparts::integer(d, "id");
  model.name = ekgparts::text(d, "name");
  model.displayname = localized(ekgparts::text(d, "displayName"));
  model.description = localized(ekgparts::text(d, "description"));
  return model;
}

}  // namespace vantaline
