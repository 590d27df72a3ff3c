// CareTeamTutorialModel: one page of the care-team tutorial: its title, localised from the page's
// "title" key, and the name of its picture ("image"), when the page gives them as texts.
#pragma once

#include <optional>
#include <string>

#include "platform/foundation/Value.h"

namespace vantaline {

struct CareTeamTutorialModel {
  // A page dictionary: "title" (a localisation key; other values count as the empty key) and
  // "image" (a picture name; other values give none).
  explicit CareTeamTutorialModel(const platform::Dictionary& dictionary);

  std::string title;
  std::optional<std::string> image;
};

}  // namespace vantaline
