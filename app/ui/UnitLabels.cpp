#include "ui/UnitLabels.h"

#include <map>
#include <memory>

#include "platform/testing/Reset.h"
#include "ui/Localization.h"

namespace vantaline {

namespace unitlabels {

// The captions last resolved, by key.
std::map<std::string, std::string>& resolved() {
  static auto* made = [] {
    auto* labels = new std::map<std::string, std::string>();
    platform::testing::registerReset("vantaline.UnitLabels", [labels] { labels->clear(); });
    return labels;
  }();
  return *made;
}

// Read again on each call: the app's language can change while it runs, and a caption kept from
// before would stay in the old language.
const std::string& label(const std::string& key) {
  auto& caption = resolved()[key];
  caption = localized(key);
  return caption;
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
