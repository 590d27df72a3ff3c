// CareTeamTutorialModel: one page of the care-team tutorial: its title, localised from the page's
// "title" key, and the name of its picture ("image"), when the page gives them as texts.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Value.h"

namespace vantaline {

struct CareTeamTutorialModel {
  // A page dictionary: "title" (a localisation key; other values count as the empty key) and
  // "image" (a picture name; other values give none).
  explicit CareTeamTutorialModel(const platform::Dictionary& dictionary);

  std::string title;
  std::optional<std::string> image;
};

// The tutorial's pages, from the property list "CareTeamTutorialScreen" of the main bundle (an
// array of page dictionaries) in file order; none when the file is missing or unreadable, or is
// not an array of dictionaries.
class CareTeamTutorialViewModel {
 public:
  CareTeamTutorialViewModel();
  std::vector<CareTeamTutorialModel> screenListData;
};

}  // namespace vantaline
