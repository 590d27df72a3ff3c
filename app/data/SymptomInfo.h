// SymptomInfo: a symptom item of the diary screen: its identifier ("MANUAL" for a symptom the user
// typed), its title, an optional image name and whether it is chosen.
#pragma once

#include <optional>
#include <string>

namespace vantaline {

struct SymptomInfo {
  std::string id;
  std::string title;
  std::optional<std::string> image;
  bool selected = false;
};

}  // namespace vantaline
