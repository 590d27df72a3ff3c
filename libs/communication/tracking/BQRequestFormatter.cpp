#include "tracking/BQRequestFormatter.h"

#include "platform/telemetry/TelemetryClient.h"
#include "platform/telemetry/TelemetryFormatter.h"
#include "tracking/BQServerInfo.h"
#include "tracking/BigQueryREST.h"
#include "tracking/TelemetrySettings.h"

namespace velmo {

std::string BQRequestFormatter::fillTemplate(std::string_view urlTemplate,
                                             const std::string& first,
                                             const std::string& second,
                                             const std::string& third) {
  return platform::telemetry::TelemetryFormatter::fillTemplate(urlTemplate, first, second, third);
}

std::optional<std::string> BQRequestFormatter::targetUrlWithProject(const std::string& project,
                                                                    const std::string& dataSet,
                                                                    const std::string& table) {
  return BigQueryREST::client().targetUrlWithProject(project, dataSet, table);
}

platform::Value BQRequestFormatter::requestJsonWithRecord(const std::shared_ptr<BQRecord>& record) {
  return platform::telemetry::TelemetryFormatter::requestJsonWithRecord(record);
}

std::optional<std::string> BQServerInfo::URL_BIG_QUERY_ROOT() {
  std::string domain = TelemetrySettings::endpointDomain();
  if (domain.empty())
    return std::nullopt;
  return "https://%@." + domain + "/bqInsert/%@/%@";
}

}  // namespace velmo
