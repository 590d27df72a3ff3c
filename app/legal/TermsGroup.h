// TermsGroup and TermsInfo: one section of the terms screen and one option in it. Both are
// reference types: the screen and its cells change an option's selection in place.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vantaline {

class TermsInfo {
 public:
  enum class FeatureType { general = 0, cloud = 1, marketing = 2, ppw = 3 };
  struct Feature {
    FeatureType type = FeatureType::general;
    // A feature tag was found.
    bool status = false;
  };

  std::optional<std::string> title;
  // The option's text; may hold a bracketed link or HTML.
  std::optional<std::string> description;
  // The tick.
  std::optional<bool> selected;
  // The options list entry's "type"; not interpreted.
  int64_t type = 10;
  // How the description is shown: "oneTrust" for consent-platform options, else the entry's key.
  std::optional<std::string> key;
  // The page the description's link opens.
  std::optional<std::string> link;
  // Must be ticked before the user can submit.
  bool isMandatory = false;
  // Set when the user changes the tick.
  bool userSelection = false;
  std::optional<int64_t> id;
  std::optional<std::string> purposeId;
  Feature feature;
};

class TermsGroup {
 public:
  // Raw values 0 to 7.
  enum class TermsGroupType {
    none = 0,
    titleForMigratedUser = 1,
    termsBoldMessage = 2,
    hintMessageForAllUser = 3,
    optional = 4,
    mandatory = 5,
    nonMandatory = 6,
    cloudOpt = 7,
  };
  TermsGroupType type = TermsGroupType::none;
  std::optional<std::string> title;
  std::optional<std::string> description;
  std::vector<std::shared_ptr<TermsInfo>> termsInfoList;
};

}  // namespace vantaline
