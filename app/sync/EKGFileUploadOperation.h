// EKGFileUploadOperation: sends the two recording files of one uploaded ECG recording (as
// recorded and enhanced) and its trace image, Base64-encoded, in one request, and stores the file
// references of a successful answer in the recording's record (its local paths stay). A failed
// answer gets one more attempt, which reads the files again; after a second failure the operation
// finishes. It also finishes when it sends nothing: no "uuid" in `ekgRecord`, no such recording,
// or a recording file that cannot be read. A missing trace image does not stop the upload.
#pragma once

#include <optional>

#include "platform/foundation/Value.h"
#include "sync/SynchronizationOperation.h"

namespace vantaline {

class EKGFileUploadOperation : public SynchronizationOperation {
 public:
  // The recording's upload dictionary; only its "uuid" is read.
  std::optional<platform::Dictionary> ekgRecord;
  // Failed answers so far.
  int retryCount = 0;
  // The recording's updatedTimestamp when the upload read it: the answer marks it synchronised
  // only when it is unchanged since.
  std::optional<int64_t> readAt;

  void main() override;
  void handleUploadResponse(const platform::Dictionary& response);

 private:
  // Reads the files and sends them; finishes the operation when nothing can be sent.
  void upload();
};

}  // namespace vantaline
