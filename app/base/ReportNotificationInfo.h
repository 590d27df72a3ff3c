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
  // The push's "FREQUENCY"; empty when it has none.
  std::string frequency;
  // The push's "TYPE" ("400" or "600").
  std::string type;
  // The report file's extension ("reportType"); empty when the push has none.
  std::string reportType;
  // Milliseconds since 1970; 0 when the push has no such date.
  int64_t fromDate = 0;
  int64_t toDate = 0;
  std::optional<std::string> reportURL;

  friend bool operator==(const ReportNotificationInfo&, const ReportNotificationInfo&) = default;
};

}  // namespace vantaline
