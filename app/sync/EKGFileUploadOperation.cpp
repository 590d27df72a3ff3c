/*
 * Looks up a recording by uuid, sends its files and stores the references that come back. The
 * answer arrives in handleUploadResponse, which either finishes the operation or calls upload()
 * once more. Each path has to end in the finished state, or the operation would stay in its queue.
 */
#include "sync/EKGFileUploadOperation.h"

#include "data/EKGRecord.h"
#include "ecg/EKGDataManager.h"
#include "platform/db/Database.h"
#include "platform/foundation/Base64.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Log.h"
#include "sync/CloudDataManager.h"

namespace vantaline {

namespace ekgfileupload {

// The file as Base64 text; nothing (the error printed for debugging) when it cannot be read.
std::optional<std::string> readBase64(const std::string& path) {
  auto bytes = platform::files::readFile(path);
  if (!bytes) {
    platform::Log::write(platform::LogLevel::Debug, "EKGFileUploadOperation",
                         bytes.error().localizedDescription());
    return std::nullopt;
  }
  return platform::Base64::encode(*bytes);
}

}  // namespace ekgfileupload

void EKGFileUploadOperation::main() {
  if (!beginMain())
    return;
  upload();
}

void EKGFileUploadOperation::upload() {
  const std::string* uuid = ekgRecord ? (*ekgRecord)["uuid"].asString() : nullptr;
  if (!uuid) {
    setState(OperationState::finished);
    return;
  }
  auto database = platform::db::Database::open();
  std::optional<EKGRecord> record;
  if (database)
    record = EKGRecord::find(*uuid, **database);
  if (!record) {
    setState(OperationState::finished);
    return;
  }
  // Both recording files are required. The enhanced one is not read when the original already
  // failed.
  auto original = ekgfileupload::readBase64(record->originalPath());
  auto enhanced = original ? ekgfileupload::readBase64(record->enhancedPath()) : std::nullopt;
  if (!original || !enhanced) {
    setState(OperationState::finished);
    return;
  }
  // Set anew on each attempt, so it belongs to the record whose files are being sent.
  readAt = record->updatedTimestamp();
  CloudDataManager::uploadEKGFiles(
      static_cast<double>(record->measurementDate()), *original, *enhanced,
      EKGRecord::imageFileURL(*record),
      [op = self<EKGFileUploadOperation>()](const platform::Dictionary& response) {
        op->handleUploadResponse(response);
      });
}

// A success without a "data" dictionary finishes too, but stores no references.
void EKGFileUploadOperation::handleUploadResponse(const platform::Dictionary& response) {
  const platform::Value& success = response["success"];
  if (success.isBool() && success.boolValue()) {
    if (const platform::Dictionary* data = response["data"].asDictionary())
      EKGDataManager::shared().updateFilePaths(*data, readAt);
    setState(OperationState::finished);
    return;
  }
  // The first failure raises the count from 0 to 1 and uploads again; the second makes it 2 and
  // finishes. A cancelled operation gets no second attempt.
  ++retryCount;
  if (retryCount == 1 && !isCancelled()) {
    upload();
    return;
  }
  setState(OperationState::finished);
}

}  // namespace vantaline
