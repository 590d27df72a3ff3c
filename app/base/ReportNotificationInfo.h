// ReportNotificationInfo: the report named by a report-ready push message, kept until the
// dashboard opens it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace vantaline {

struct ReportNotificationInfo {
  // The kind of report: premium when the push's "EVENT" is "PREMIUM_REPORT".
  enum class ReportType { standard, premium };

  ReportType reportEventType = ReportType::standard;
  std::optional<std::string> frequency;
  // The push's "TYPE" ("400" or "600").
  std::string type;
  std::optional<std::string> reportType;
  // Milliseconds since 1970.
  std::optional<int64_t> fromDate;
  std::optional<int64_t> toDate;
  std::optional<std::string> reportURL;

  friend bool operator==(const ReportNotificationInfo&, const ReportNotificationInfo&) = default;
};

}  // namespace vantaline
