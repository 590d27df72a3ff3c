/*
 * Reads one symptom table entry leniently: a missing or wrongly typed value leaves a default
 * instead of failing.
 */
#include "data/SymptomInfo.h"

#include "ui/Localization.h"

namespace vantaline {

SymptomInfo SymptomInfo::fromDictionary(const platform::Dictionary& dictionary) {
  SymptomInfo info;
  // Gives null both for a missing key and for a value that is not text, so callers need one check.
  auto text = [&dictionary](const char* key) -> const std::string* {
    const platform::Value* value = dictionary.find(key);
    return value ? value->asString() : nullptr;
  };
  if (const std::string* id = text("id"))
    info.id = *id;
  const std::string* title = text("title");
  info.title = localized(title ? *title : std::string());
  if (const std::string* image = text("image"))
    info.image = *image;
  const platform::Value* selected = dictionary.find("selected");
  // The type is tested before the value is read, so an integer 1 does not select the item.
  info.selected = selected && selected->isBool() && selected->boolValue();
  return info;
}

}  // namespace vantaline
