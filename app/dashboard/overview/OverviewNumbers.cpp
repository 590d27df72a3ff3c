#include "dashboard/overview/OverviewNumbers.h"

#include "platform/db/Database.h"
#include "platform/foundation/Log.h"
#include "vitals/weight/HistroyWeightCellViewModel.h"

namespace vantaline {

std::string withLocaleDecimalSeparator(std::string text) {
  if (!HistroyWeightCellViewModel::usesDecimalComma())
    return text;
  for (char& c : text)
    if (c == '.')
      c = ',';
  return text;
}

std::shared_ptr<platform::db::Database> openOverviewDatabase(const char* purpose) {
  auto database = platform::db::Database::open();
  if (!database) {
    platform::Log::write(platform::LogLevel::Error, "Vantaline/Overview",
                         std::string("The database could not be opened to ") + purpose + ": " +
                             database.error().description());
    return nullptr;
  }
  return *database;
}

}  // namespace vantaline
