/*
 * Turns the consent platform's JSON into typed purposes, working from the outer objects inwards.
 * Each decode step returns a Result, and the first failure is passed up unchanged, so a caller
 * gets either complete data or one error and never a half-filled object. The helpers at the top
 * separate required keys from optional lists, and lists of objects go through decoding::Decode.
 * The feature tags are not stored: they are split from the decoded attributes at each query.
 */
#include "region/OneTrustData.h"

#include <algorithm>

#include "base/Decodable.h"
#include "platform/foundation/Json.h"

namespace vantaline {

namespace {

using platform::Value;

// Tells two failures apart: an object that is no dictionary is a type mismatch, an absent key is a
// key not found. A key holding null counts as present and is returned, so the caller's own kind
// check has to reject it.
platform::Result<Value> required(const Value& object, std::string_view key) {
  const platform::Dictionary* dictionary = object.asDictionary();
  if (!dictionary)
    return platform::fail(decoding::typeMismatch());
  const Value* found = dictionary->find(key);
  if (!found)
    return platform::fail(decoding::keyNotFound(key));
  return *found;
}

// For "name": null this fails with a type mismatch rather than a key not found, because required()
// already accepted the key.
platform::Result<std::string> requiredText(const Value& object, std::string_view key) {
  auto value = required(object, key);
  if (!value)
    return platform::fail(value.error());
  if (!value->isString())
    return platform::fail(decoding::typeMismatch());
  return value->stringValue();
}

// Missing or null gives absent; any other kind than a list of texts fails.
platform::Result<std::optional<std::vector<std::string>>> optionalTexts(const Value& object,
                                                                        std::string_view key) {
  // Dereferenced without a check: the caller must have made sure that the object is a dictionary,
  // as OneTrustAttributes::decode does first.
  const Value* found = object.asDictionary()->find(key);
  if (!found || found->isNull())
    return std::optional<std::vector<std::string>>();
  const platform::Array* list = found->asArray();
  if (!list)
    return platform::fail(decoding::typeMismatch());
  std::vector<std::string> texts;
  for (const Value& element : *list) {
    if (!element.isString())
      return platform::fail(decoding::typeMismatch());
    texts.push_back(element.stringValue());
  }
  // An empty list gives a present, empty vector, which stays distinct from the absent result
  // above.
  return std::optional<std::vector<std::string>>(std::move(texts));
}

}  // namespace

platform::Result<OneTrustPurpose::OneTrustLanguage> OneTrustPurpose::OneTrustLanguage::decode(
    const Value& value) {
  OneTrustLanguage language;
  auto name = requiredText(value, "name");
  if (!name)
    return platform::fail(name.error());
  auto description = requiredText(value, "description");
  if (!description)
    return platform::fail(description.error());
  auto code = requiredText(value, "language");
  if (!code)
    return platform::fail(code.error());
  auto isDefault = required(value, "default");
  if (!isDefault)
    return platform::fail(isDefault.error());
  // Only a real Boolean passes; a text such as "true" fails the decoding.
  if (!isDefault->isBool())
    return platform::fail(decoding::typeMismatch());
  language.name = *name;
  language.description = *description;
  language.language = *code;
  language.isDefault = isDefault->boolValue();
  return language;
}

platform::Result<OneTrustPurpose::OneTrustAttributes> OneTrustPurpose::OneTrustAttributes::decode(
    const Value& value) {
  // Needed before optionalTexts, which does not check the kind itself. Both keys may be missing,
  // so an empty object decodes to two absent lists.
  if (!value.isDictionary())
    return platform::fail(decoding::typeMismatch());
  OneTrustAttributes attributes;
  auto urlMap = optionalTexts(value, "urlMap");
  if (!urlMap)
    return platform::fail(urlMap.error());
  auto tdFeature = optionalTexts(value, "tdFeature");
  if (!tdFeature)
    return platform::fail(tdFeature.error());
  attributes.urlMap = *urlMap;
  attributes.tdFeature = *tdFeature;
  return attributes;
}

platform::Result<OneTrustPurpose> OneTrustPurpose::decode(const Value& value) {
  OneTrustPurpose purpose;
  // The pairs bind each key to the address of its field, so the three texts share one check and
  // are read in this order; the first bad one decides the error.
  for (auto [key, field] : {std::pair{"id", &purpose.id}, std::pair{"status", &purpose.status},
                            std::pair{"label", &purpose.label}}) {
    auto text = requiredText(value, key);
    if (!text)
      return platform::fail(text.error());
    *field = *text;
  }
  auto languages = required(value, "languages");
  if (!languages)
    return platform::fail(languages.error());
  auto decodedLanguages = decoding::Decode<std::vector<OneTrustLanguage>>::from(*languages);
  if (!decodedLanguages)
    return platform::fail(decodedLanguages.error());
  purpose.languages = std::move(*decodedLanguages);
  auto attributes = required(value, "attributes");
  if (!attributes)
    return platform::fail(attributes.error());
  auto decodedAttributes = OneTrustAttributes::decode(*attributes);
  if (!decodedAttributes)
    return platform::fail(decodedAttributes.error());
  purpose.attributes = std::move(*decodedAttributes);
  return purpose;
}

std::vector<std::string> OneTrustPurpose::featureTags() const {
  std::vector<std::string> tags;
  // The list must exist and hold an element before front() may be called.
  if (!attributes.tdFeature || attributes.tdFeature->empty())
    return tags;
  const std::string& list = attributes.tdFeature->front();
  size_t start = 0;
  while (true) {
    size_t comma = list.find(',', start);
    // With "analytics,ppw" the first comma is at 9, giving "analytics", and the next start is 10.
    // No comma follows, so the length is npos - 10, which substr cuts to the end of the text,
    // giving "ppw". An empty text gives one empty tag, and "a,,b" has an empty tag in the middle.
    tags.push_back(list.substr(start, comma - start));
    if (comma == std::string::npos)
      break;
    start = comma + 1;
  }
  return tags;
}

// Splits the text anew on each call. Since blanks are kept, "analytics, ppw" holds the tag " ppw"
// and does not match "ppw".
bool OneTrustPurpose::hasTag(std::string_view tag) const {
  auto tags = featureTags();
  return std::find(tags.begin(), tags.end(), tag) != tags.end();
}

platform::Result<OneTrustData> OneTrustData::decode(const Value& value) {
  auto culture = required(value, "culture");
  if (!culture)
    return platform::fail(culture.error());
  auto mobile = required(*culture, "MobileData");
  if (!mobile)
    return platform::fail(mobile.error());
  auto purposesData = required(*mobile, "ucPurposesData");
  if (!purposesData)
    return platform::fail(purposesData.error());
  if (!purposesData->isDictionary())
    return platform::fail(decoding::typeMismatch());
  OneTrustData data;
  // "purposes" is the one optional step of the path, so it is looked up directly instead of
  // through required(), which would turn its absence into an error.
  const Value* purposes = purposesData->asDictionary()->find("purposes");
  if (purposes && !purposes->isNull()) {
    auto decoded = decoding::Decode<std::vector<OneTrustPurpose>>::from(*purposes);
    if (!decoded)
      return platform::fail(decoded.error());
    data.culture.MobileData.ucPurposesData.purposes = std::move(*decoded);
  }
  return data;
}

platform::Result<OneTrustData> OneTrustData::decodeJson(std::string_view json) {
  auto parsed = platform::Json::parse(json);
  if (!parsed)
    return platform::fail(parsed.error());
  return decode(*parsed);
}

}  // namespace vantaline
