// EKGDataManager: everything about an ECG recording that is not the record itself: the recording
// files and voice notes on the phone and their download, the trace image uploaded with each
// recording, the records waiting for upload and the bookkeeping after uploads and downloads, the
// password-protected copy of a PDF report, the tags as one line, the history's filter options and
// the analysis-report tables. What it asks of the cloud synchronisation goes through
// EKGDataTransfers, which the synchronisation installs.
#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "data/EKGRecord.h"
#include "platform/foundation/Value.h"

namespace vantaline {

class EKGEvaluation;
class EKGCategories;

// The three files of a recording; each has its description under a key of the record
// dictionaries.
enum class EKGFileType { enhancedFile = 0, originalFile = 1, audioFile = 2 };

// "enhancedJkwFile", "jkwFile", "audioFile".
std::string recordKey(EKGFileType type);

// One filter of the ECG history.
struct EKGFilterOption {
  std::string option;  // the localised title
  std::string optionType;
  int64_t optionid = 0;
};

// What the data manager asks of the cloud synchronisation; an empty member does nothing (and an
// empty encryptReport or fetchFile fails the protection).
struct EKGDataTransfers {
  // Queues the download of the kind's file described in the record dictionary.
  std::function<void(const platform::Dictionary& record, EKGFileType type)> downloadFile;
  // Uploads the trace images of the records; `completion` runs once when they are done.
  std::function<void(const std::vector<EKGRecord>& records, std::function<void()> completion)>
      uploadEKGImages;
  // Sends the "/encrypt-pdf" request with the body; the answer's dictionary comes back.
  std::function<void(const platform::Dictionary& body,
                     std::function<void(const platform::Dictionary& answer)> completion)>
      encryptReport;
  // A plain GET of a full address: the body and status code, or the failure's text.
  std::function<void(const std::string& url,
                     std::function<void(std::optional<platform::Data> body,
                                        std::optional<int64_t> status,
                                        std::optional<std::string> error)> completion)>
      fetchFile;
};

class EKGDataManager {
 public:
  using EncryptCompletion =
      std::function<void(std::optional<std::string> path, std::optional<std::string> message)>;

  static EKGDataManager& shared();
  void setTransfers(EKGDataTransfers transfers);
  EKGDataTransfers transfers() const;

  // --- Files and images ---
  // Writes the content as the file named by the "key" of the kind's description (a single file
  // name) in the kit's recording folder, then stores the path in the record named by "uuid"
  // (its synchronisation state stays as it was); when the shown file arrives for a record without
  // cloud image, its image is uploaded (on the main queue). Any thread.
  void saveDownloadedFile(const platform::Dictionary& record,
                          const platform::Data& content,
                          EKGFileType type);
  // Asks for the downloads of the record's files that the phone lacks (when ECG is offered).
  void prepareEKGFiles(const EKGRecord& record);
  // Whether prepareEKGFiles asks for any download now (the feature offered and the download
  // installed); when not, it asks for none whatever the record.
  bool asksForEKGFiles() const;
  // Whether prepareEKGFiles may ask for a download for a record with these stored fields (a file
  // described but not on the phone): a record for which this is false needs no call.
  static bool mayLackEKGFiles(const std::string& originalPath,
                              const platform::Value& originalFile,
                              const std::string& enhancedPath,
                              const platform::Value& enhancedFile,
                              const std::string& voiceNotes,
                              const platform::Value& audioFile);
  // Draws the record's trace (650 x 300 points, scales 150 and 100, black) into
  // "ecgfiles-images/ecg-<uuid>.png" in Documents; the file's path, or none. Main thread.
  std::optional<std::string> makeTraceImage(const EKGRecord& record);
  // The records for which an image exists afterwards, in order.
  std::vector<EKGRecord> recordsWithTraceImage(const std::vector<EKGRecord>& records);
  std::optional<std::string> traceImageBase64(const EKGRecord& record);
  void uploadTraceImage(const std::string& uuid);
  // Has the web service protect the PDF at `path` with the password; the completion (main queue,
  // once) gets the protected copy's path in the temporary folder (named fileName), or none and
  // the service's message, the download's error text, or the report error text when the PDF
  // cannot be read.
  void encryptPDF(const std::string& fileName,
                  const std::string& path,
                  const std::string& password,
                  EncryptCompletion completion);

  // --- Records ---
  // The syncDictionary() of each record waiting for upload (all when limit < 0). Remembers the
  // updatedTimestamp handed out for markRecordsUploaded().
  platform::Array recordsForUpload(int64_t limit);
  bool hasRecordsForUpload();
  std::vector<EKGRecord> unsyncedRecords(int64_t limit, int64_t since);
  // Stores records from the cloud (a newer local record still waiting for upload stays) and asks
  // for their files. False when the database did not open or a record could not be written.
  bool saveDownloadedRecords(const platform::Array& records, bool markSynced);
  // Marks the uploaded records that did not change since their batch was read as synchronised:
  // those whose two recording files are in the cloud, and those whose files this phone does not
  // hold (it cannot send them). One whose files go up from here stays waiting until they did.
  void markRecordsUploaded(const platform::Array& records);
  // Takes the cloud's file descriptions of a file upload's answer into the stored record (its
  // local paths and other fields stay) and marks it synchronised when it is unchanged since
  // `readAt` (the updatedTimestamp the upload read); otherwise it stays as it was.
  void updateFilePaths(const platform::Dictionary& answer,
                       std::optional<int64_t> readAt = std::nullopt);
  // EKGRecord::records(from, to) on the default database; empty where that gives none.
  std::vector<EKGRecord> records(platform::Date from, platform::Date to, bool ascending);
  // Sets the record's tags (and stamps it for upload) in one write.
  void setCategories(const EKGCategories& categories, const std::string& uuid);
  // Runs `change` on the stored record of that uuid in one write of the default database (a
  // database that cannot be opened is logged); the changed record, or none when it is not stored
  // or the write failed.
  static std::optional<EKGRecord> changeStored(
      const std::string& uuid,
      const std::function<void(EKGRecord&, platform::db::Database&)>& change);

  // --- Texts and tables ---
  // Every tag's display name, sorted ignoring case, joined with ", "; none without tags.
  std::optional<std::string> categoryTagsText(const EKGRecord& record) const;
  static bool isTooShortOrUnreadable(const std::optional<EKGEvaluation>& evaluation);
  std::vector<EKGFilterOption> filterOptions() const;
  const platform::Array& analysisReportRecommendationItems();
  const platform::Array& analysisReportDescriptionItems();
  // The bundle's property list of that name as a list of dictionaries; empty when missing.
  static platform::Array loadPropertyList(const std::string& name);

 private:
  // Stores the path of the file kind in the record named by the dictionary's "uuid".
  void updateFilePath(const platform::Dictionary& record,
                      EKGFileType type,
                      const std::string& path);
  mutable std::mutex mutex_;
  EKGDataTransfers transfers_;
  std::once_flag recommendationsOnce_;
  std::once_flag descriptionsOnce_;
  platform::Array recommendations_;
  platform::Array descriptions_;
};

}  // namespace vantaline
