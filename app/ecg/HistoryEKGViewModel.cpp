#include "ecg/HistoryEKGViewModel.h"

#include <set>
#include <string>

#include "platform/db/Database.h"
#include "vitals/bloodpressure/BloodPressure.h"

namespace vantaline {

bool HistoryEKGViewModel::showsDeviceModelIcon() const {
  if (viewType == EKGViewType::ekg)
    return true;
  auto database = platform::db::Database::open();
  if (!database)
    return true;
  auto readings = BloodPressure::fetchDuetraReadings(**database);
  if (!readings)
    return true;
  std::set<std::string> names;
  for (const auto& reading : *readings)
    if (!reading.deviceLocalName().empty())
      names.insert(reading.deviceLocalName());
  return names.size() > 1;
}

}  // namespace vantaline
