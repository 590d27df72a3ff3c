#include "reports/ShareReportManager.h"

#include "platform/foundation/Files.h"
#include "platform/foundation/Log.h"

namespace vantaline {

void ShareReportManager::deleteMeasurementsReport() {
  auto removed =
      platform::files::remove(platform::Sandbox::documents() / "MeasurementsReport.xlsx");
  if (!removed)
    platform::Log::write(platform::LogLevel::Debug, "", "Error: " + removed.error().domain());
}

}  // namespace vantaline
