// SymptomInfo: a symptom item of the diary screen: its identifier ("MANUAL" for a symptom the user
// typed), its title, an optional image name and whether it is chosen.
#pragma once

#include <optional>
#include <string>

#include "platform/foundation/Value.h"

namespace vantaline {

struct SymptomInfo {
  std::string id;
  std::string title;
  std::optional<std::string> image;
  bool selected = false;

  // One entry of a symptom table: "id" and "image" when they are text, the localised text of the
  // key under "title" (empty without one), "selected" only when it is a Boolean true.
  static SymptomInfo fromDictionary(const platform::Dictionary& dictionary);
};

}  // namespace vantaline
