/*
 * Copies a region's insight texts into its own table, skips entries that are not texts, and
 * derives the header type once, during construction.
 */
#include "region/InsightDisplayConfiguration.h"

namespace vantaline {

InsightDisplayConfiguration::InsightDisplayConfiguration(const platform::Dictionary& texts) {
  for (const auto& [key, entry] : texts)
    if (entry.isString())
      values_.set(key, entry);
  // A missing key gives nullopt, which never equals "ALL", so the default DAILY stays.
  if (value("VIEW_TYPE") == "ALL")
    insightHeaderType = InsightViewType::ALL;
}

std::optional<std::string> InsightDisplayConfiguration::value(const std::string& key) const {
  const platform::Value* found = values_.find(key);
  if (const std::string* text = found ? found->asString() : nullptr)
    return *text;
  return std::nullopt;
}

}  // namespace vantaline
