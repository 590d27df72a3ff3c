/*
 * Splits a purpose's comma-separated feature list into tags and looks a feature up among them.
 */
#include "region/UserConsent.h"

#include <algorithm>

namespace vantaline {

std::vector<std::string> UserConsent::featureTags() const {
  std::vector<std::string> tags;
  if (!tdFeature || tdFeature->empty())
    return tags;
  const std::string& list = tdFeature->front();
  size_t start = 0;
  while (true) {
    size_t comma = list.find(',', start);
    // After the last comma the count exceeds what is left and substr clips it; "a,,b" gives "a",
    // "" and "b".
    tags.push_back(list.substr(start, comma - start));
    if (comma == std::string::npos)
      break;
    start = comma + 1;
  }
  return tags;
}

bool UserConsent::governs(const std::string& feature) const {
  auto tags = featureTags();
  return std::find(tags.begin(), tags.end(), feature) != tags.end();
}

}  // namespace vantaline
