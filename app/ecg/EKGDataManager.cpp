#include "ecg/EKGDataManager.h"

#include "base/Milliseconds.h"
#include "data/DataManager.h"
#include "data/EKGRecord.h"
#include "platform/db/Database.h"
#include "platform/foundation/Log.h"
#include "ui/Utilities.h"

namespace vantaline {

namespace ekgdatamanager {

bool isSingleFileName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
         name.find('\0') == std::string::npos;
}

void debugLog(const std::string& text) {
  platform::Log::write(platform::LogLevel::Debug, "EKGDataManager", text);
}

}  // namespace ekgdatamanager

std::string recordKey(EKGFileType type) {
  switch (type) {
    case EKGFileType::enhancedFile:
      return "enhancedFile";
    case EKGFileType::originalFile:
      return "jkwFile";
    case EKGFileType::audioFile:
      return "audioFile";
  }
  return "";
}

void EKGDataManager::saveDownloadedFile(const platform::Data& content,
                                        const platform::Dictionary& record,
                                        EKGFileType type) {
  const platform::Dictionary* description = record[recordKey(type)].asDictionary();
  if (!description)
    return;
  // The name comes from the web service: it must name one file inside the folder.
  const std::string name = (*description)["key"].stringOr("");
  if (!ekgdatamanager::isSingleFileName(name))
    return;
  const auto& folderOf = DataManager::shared().ecgFilesDirectory;
  const std::string folder = folderOf ? folderOf() : std::string();
  if (folder.empty())
    return;
  auto written = Utilities::saveFile(content, folder, name, "");
  if (!written || written->empty()) {
    if (!written)
      ekgdatamanager::debugLog(written.error().localizedDescription());
    return;
  }
  const std::string* uuid = record["uuid"].asString();
  auto database = platform::db::Database::open();
  if (!uuid || !database)
    return;
  auto stored = EKGRecord::find(*uuid, **database);
  if (!stored)
    return;
  auto saved = (*database)->write([&] {
    switch (type) {
      case EKGFileType::enhancedFile:
        stored->setEnhancedPath(*written);
        break;
      case EKGFileType::originalFile:
        stored->setOriginalPath(*written);
        break;
      case EKGFileType::audioFile:
        stored->setVoiceNotes(*written);
        break;
    }
    stored->setSyncTimestamp(0);
    stored->setUpdatedTimestamp(currentTimeMilliseconds());
  });
  if (!saved)
    ekgdatamanager::debugLog(saved.error().localizedDescription());
}

}  // namespace vantaline
