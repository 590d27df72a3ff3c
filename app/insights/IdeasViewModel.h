// IdeasViewModel: the feature areas the ideas screen offers when the user sends an idea, read from
// the bundle's "IdeasOptions.json" (an array of objects; each with a text "featureCode" and a text
// "title", a localisation key, counts, in file order; other members are ignored). A load appends:
// the arrays are never emptied by it. A missing, unreadable or malformed file (anything but an
// array of objects) adds nothing, silently. Main thread only.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace vantaline {

class IdeasViewModel {
 public:
  // One entry each: feature code to localised title.
  std::vector<std::map<std::string, std::string>> itemOptions;
  // The feature codes, in the order of itemOptions.
  std::vector<std::string> itemCodes;

  void loadIdeaOptions();
};

}  // namespace vantaline
