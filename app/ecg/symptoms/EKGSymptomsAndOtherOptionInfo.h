// EKGSymptomsAndOtherOptionInfo: one option a recording can carry (a symptom, an activity, a diet
// item or another option), as the option editor, its view model and the manual-entry pop-up share
// it. Options are shared by reference: flipping `selected` is seen by every list holding it.
#pragma once

#include <memory>
#include <string>

#include "platform/foundation/Value.h"

namespace vantaline {

// One option as the editor shows it. An option whose id is "MANUAL" was typed in by the user.
class EKGSymptomsAndOtherOptionInfo {
 public:
  static constexpr const char* kManualID = "MANUAL";
  EKGSymptomsAndOtherOptionInfo() = default;
  EKGSymptomsAndOtherOptionInfo(std::string type, std::string id, std::string title, bool selected)
      : type(std::move(type)), id(std::move(id)), title(std::move(title)), selected(selected) {}
  // "type", "id" (empty when absent or not text), the localised text of the key under "title",
  // "selected" (false when absent or not a Boolean).
  explicit EKGSymptomsAndOtherOptionInfo(const platform::Dictionary& dictionary);

  std::string type;
  std::string id;
  std::string title;
  bool selected = false;

  bool isManual() const { return id == kManualID; }
};

using EKGOptionPtr = std::shared_ptr<EKGSymptomsAndOtherOptionInfo>;

}  // namespace vantaline
