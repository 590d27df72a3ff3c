/*
 * Runs the ECG file jobs: one fetches a recording's file, the other sends its trace image. Both
 * stay in the executing state while their request is under way, and the callback holds the
 * operation alive until it sets the finished state. The image job funnels each of its endings
 * through finishWith, so its completion is not lost.
 */
#include "sync/EKGFileOperations.h"

#include "data/EKGRecord.h"
#include "network/VitalDataRequestType.h"
#include "network/WebService.h"
#include "platform/db/Database.h"
#include "platform/dispatch/DispatchQueue.h"
#include "sync/CloudDataManager.h"

namespace vantaline {

void EKGFileDownloadOperation::main() {
  if (!beginMain())
    return;
  if (!ekgRecord || !fileUrl) {
    setState(OperationState::finished);
    return;
  }
  // Captured by the callback as well, which keeps the service alive until the fetch has answered.
  auto webService = WebService::create();
  // A refused address (expired, or naming nothing) gives no file: its error page is not stored
  // as the recording, and the recording asks for the file again when it is shown.
  webService->fetchFile(
      *fileUrl, [op = self<EKGFileDownloadOperation>(), webService](
                    std::optional<platform::Data> content, std::optional<std::string>) {
        if (content) {
          platform::DispatchQueue::global()->async(
              [content = std::move(*content), record = *op->ekgRecord, type = op->fileType] {
                EKGDataManager::shared().saveDownloadedFile(record, content, type);
              });
        }
        op->setState(OperationState::finished);
      });
}

void EKGImageUploadOperation::start() {
  // Cancelled before it ran: the base finishes it without main(); the completion still runs.
  const bool skipped = isCancelled() && state() == OperationState::ready;
  // The flag above has to be read first, because start() moves the state on from ready.
  SynchronizationOperation::start();
  if (skipped)
    finishWith(platform::Dictionary{});
}

void EKGImageUploadOperation::finishWith(const platform::Dictionary& result) {
  setState(OperationState::finished);
  // The exchange lets only the first caller through, so a second ending, even from another thread,
  // does not repeat the completion.
  if (completed_.exchange(true))
    return;
  if (completion)
    completion(result);
}

void EKGImageUploadOperation::main() {
  // Checks for cancellation itself instead of calling beginMain(), since the completion must run
  // in this case too.
  if (isCancelled()) {
    finishWith(platform::Dictionary{});
    return;
  }
  setState(OperationState::executing);
  const std::string* uuid = ekgRecord ? (*ekgRecord)["uuid"].asString() : nullptr;
  auto database = platform::db::Database::open();
  std::optional<EKGRecord> record;
  if (uuid && database)
    record = EKGRecord::find(*uuid, **database);
  // The image goes as its Base64 content.
  std::optional<std::string> image = record ? EKGRecord::imageFileURL(*record) : std::nullopt;
  if (!image) {
    finishWith(platform::Dictionary{});
    return;
  }
  VitalDataRequestType::Payload payload;
  payload.measurementDate = static_cast<double>(record->measurementDate());
  payload.imageFile = std::move(*image);
  CloudDataManager::performVitalDataRequest(
      VitalDataRequestType(VitalDataRequestType::Case::uploadEKGImage, std::move(payload)),
      [op = self<EKGImageUploadOperation>(),
       readAt = record->updatedTimestamp()](const platform::Dictionary& answer) {
        // Example: the record was read at 1000 and changed at 1200 during the request. The stale
        // readAt of 1000 goes along, so the change can be noticed.
        const platform::Value& success = answer["success"];
        if (success.isBool() && success.boolValue())
          if (const platform::Dictionary* data = answer["data"].asDictionary())
            EKGDataManager::shared().updateFilePaths(*data, readAt);
        op->finishWith(answer);
      },
      WebService::create());
}

}  // namespace vantaline
