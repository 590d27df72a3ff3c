#include "ui/UnitLabels.h"

#include <map>
#include <memory>

#include "platform/testing/Reset.h"
#include "ui/Localization.h"

namespace vantaline {

namespace unitlabels {

// The captions resolved so far, by key.
std::map<std::string, std::string>& resolved() {
  static auto* made = [] {
    auto* labels = new std::map<std::string, std::string>();
    platform::testing::registerReset("vantaline.UnitLabels", [labels] { labels->clear(); });
    return labels;
  }();
  return *made;
}

const std::string& label(const std::string& key) {
  auto& labels = resolved();
  auto found = labels.find(key);
  if (found == labels.end())
    found = labels.emplace(key, localized(key)).first;
  return found->second;
}

}  // namespace unitlabels

const std::string& unitLabelLb() {
  return unitlabels::label("def_lb");
}

const std::string& unitLabelLbs() {
  return unitlabels::label("def_lbs");
}

const std::string& unitLabelStone() {
  return unitlabels::label("def_stone");
}

const std::string& unitLabelKg() {
  return unitlabels::label("def_kg");
}

const std::string& unitLabelCm() {
  return unitlabels::label("def_cm");
}

}  // namespace vantaline
