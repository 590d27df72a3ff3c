// InsightDisplayConfiguration: the insight display table of a region: texts by key, taken from the
// "DISPLAY_CONFIGURATION" object of the region's "INSIGHTS" section when all its values are
// texts, else empty. Its "VIEW_TYPE" text "ALL" makes the header type ALL; anything else DAILY.
#pragma once

#include <optional>
#include <string>

#include "platform/foundation/Value.h"

namespace vantaline {

class InsightDisplayConfiguration {
 public:
  enum class InsightViewType { DAILY, ALL };

  InsightDisplayConfiguration() = default;
  // Keeps the table's text values.
  explicit InsightDisplayConfiguration(const platform::Dictionary& texts);

  const platform::Dictionary& values() const { return values_; }
  std::optional<std::string> value(const std::string& key) const;

  InsightViewType insightHeaderType = InsightViewType::DAILY;

 private:
  platform::Dictionary values_;
};

}  // namespace vantaline
