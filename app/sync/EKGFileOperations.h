// The ECG file jobs of the synchronisation queues.
//
// EKGFileDownloadOperation fetches one file of a recording (its address from the record
// dictionary) and hands the content to the ECG data manager, which stores it on a background
// queue; the operation finishes once the content is handed on, or at once when the record or the
// address is missing or the fetch gives nothing.
//
// EKGImageUploadOperation sends the trace image of one recording, Base64-encoded, with the
// recording's measurement time, and stores the file references of a successful answer. Its
// completion runs exactly once, after the operation has finished: with the answer, or with an
// empty dictionary whenever nothing was sent (cancelled before it ran, no "uuid", no such
// recording, no readable image).
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "ecg/EKGDataManager.h"
#include "sync/EKGFileUploadOperation.h"
#include "sync/SynchronizationOperation.h"

namespace vantaline {

class EKGFileDownloadOperation : public SynchronizationOperation {
 public:
  // The record dictionary received from the web service.
  std::optional<platform::Dictionary> ekgRecord;
  // The file's address.
  std::optional<std::string> fileUrl;
  EKGFileType fileType = EKGFileType::originalFile;

  void main() override;
};

class EKGImageUploadOperation : public EKGFileUploadOperation {
 public:
  // Set by the creator before the operation is queued.
  std::function<void(const platform::Dictionary&)> completion;

  void start() override;
  void main() override;

 private:
  // Finishes the operation, then calls the completion (once) with the result.
  void finishWith(const platform::Dictionary& result);
  std::atomic<bool> completed_{false};
};

}  // namespace vantaline
