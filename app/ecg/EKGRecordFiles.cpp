// The recording files of an EKGRecord: their cloud descriptions, the look-up by uuid, the storing
// of an upload's answer and the trace image.
#include "data/EKGRecord.h"
#include "ecg/EKGFileObject.h"
#include "platform/db/Database.h"
#include "platform/foundation/Base64.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Log.h"

namespace vantaline {

std::optional<EKGFileObject> EKGRecord::originalFile() const {
  auto object = embeddedObject(kOriginalFile);
  return object ? std::optional<EKGFileObject>(EKGFileObject(*object)) : std::nullopt;
}

void EKGRecord::setOriginalFile(const std::optional<EKGFileObject>& v) {
  setEmbedded(kOriginalFile, v ? std::optional<platform::db::Object>(*v) : std::nullopt);
}

std::optional<EKGFileObject> EKGRecord::enhancedFile() const {
  auto object = embeddedObject(kEnhancedFile);
  return object ? std::optional<EKGFileObject>(EKGFileObject(*object)) : std::nullopt;
}

void EKGRecord::setEnhancedFile(const std::optional<EKGFileObject>& v) {
  setEmbedded(kEnhancedFile, v ? std::optional<platform::db::Object>(*v) : std::nullopt);
}

std::optional<EKGRecord> EKGRecord::find(const std::string& uuid,
                                         platform::db::Database& database) {
  return database.objects<EKGRecord>()
      .filter(platform::db::FieldRef("uuid") == platform::Value(uuid))
      .first();
}

bool EKGRecord::updateFilePaths(const platform::Dictionary& answer) {
  const std::string* uuid = answer["uuid"].asString();
  if (!uuid)
    return false;
  auto database = platform::db::Database::open();
  if (!database) {
    platform::Log::write(
        platform::LogLevel::Error, "EKGRecord",
        "ECG file references not stored: " + database.error().localizedDescription());
    return false;
  }
  auto record = find(*uuid, **database);
  if (!record)
    return false;
  auto written = (*database)->write([&] {
    if (auto original = EKGFileObject::fromDictionary(answer["jkwFile"]))
      record->setOriginalFile(original);
    if (auto enhanced = EKGFileObject::fromDictionary(answer["enhancedJkwFile"]))
      record->setEnhancedFile(enhanced);
  });
  if (!written) {
    platform::Log::write(
        platform::LogLevel::Error, "EKGRecord",
        "ECG file references not stored: " + written.error().localizedDescription());
    return false;
  }
  return true;
}

std::optional<std::string> EKGRecord::imageFileURL(const EKGRecord& record) {
  // The uuid names one file inside the images folder.
  const std::string uuid = record.uuid();
  if (uuid.empty() || uuid.find('/') != std::string::npos || uuid.find("..") != std::string::npos)
    return std::nullopt;
  auto path = platform::Sandbox::documents() / "ecgfiles-images" / ("ecg-" + uuid + ".png");
  auto bytes = platform::files::readFile(path);
  if (!bytes) {
    platform::Log::write(platform::LogLevel::Debug, "EKGRecord",
                         "ECG trace image not read: " + bytes.error().localizedDescription());
    return std::nullopt;
  }
  return platform::Base64::encode(*bytes);
}

}  // namespace vantaline
