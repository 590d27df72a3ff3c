// InsightCellViewModel: what one insight card shows: the message, the picture, the title, whether
// the insight is a built-in one and its type code (132 blood pressure, 133 activity, 134 sleep,
// 135 weight).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "insights/UserInsight.h"

namespace vantaline {

struct InsightCellViewModel {
  InsightCellViewModel() = default;
  explicit InsightCellViewModel(const UserInsight& insight)
      : message(insight.message()),
        image(insight.image()),
        title(insight.title()),
        isDefault(insight.isDefault()),
        type(insight.type()) {}

  std::optional<std::string> message;
  std::optional<std::string> image;
  std::optional<std::string> title;
  std::optional<bool> isDefault;
  std::optional<int64_t> type;
};

}  // namespace vantaline
