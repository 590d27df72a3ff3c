// EKGDataManager: the files of an ECG recording on the phone: a recording file or voice note
// downloaded from the web service is written into the ECG kit's recording folder under the name
// its description gives, and the recording's record points at it.
#pragma once

#include <string>

#include "platform/foundation/Value.h"

namespace vantaline {

// The three files of a recording; each has its description under a key of the record
// dictionaries ("enhancedFile", "jkwFile", "audioFile").
enum class EKGFileType { enhancedFile = 0, originalFile = 1, audioFile = 2 };

// "enhancedFile", "jkwFile", "audioFile".
std::string recordKey(EKGFileType type);

class EKGDataManager {
 public:
  // Writes the content as the file named by the "key" of the kind's description in the record
  // dictionary, in the kit's recording folder (made when missing), and stores the file's path in
  // the record named by its "uuid" (the record then waits for the next upload). Nothing happens
  // when the description, its key (a single file name) or the folder is missing, or the record is
  // not stored. May be called on any thread.
  static void saveDownloadedFile(const platform::Data& content,
                                 const platform::Dictionary& record,
                                 EKGFileType type);
};

}  // namespace vantaline
