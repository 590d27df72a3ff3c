/*
 * Moves ECG recordings between the phone's database, its files and the cloud; the network work
 * itself is done by the functions installed through setTransfers(). Records arrive through
 * saveDownloadedRecords(), which asks for their files, and the bytes of a file arrive through
 * saveDownloadedFile(), which stores its path and may start the upload of a trace image. In the
 * other direction recordsForUpload() notes each record's updatedTimestamp in PendingSync, and
 * markRecordsUploaded() compares that note with the stored record, so the second has an effect
 * only after the first. Failures end in an early return, at times with a log line.
 */
#include "ecg/EKGDataManager.h"

#include <algorithm>

#include "RitmovaKitLite.h"
#include "base/Milliseconds.h"
#include "base/StartOfTomorrow.h"
#include "data/DataManager.h"
#include "data/PendingSync.h"
#include "data/RepositoryPredicates.h"
#include "ecg/EKGFileObject.h"
#include "ecg/EKGFileView.h"
#include "ecg/EKGRecordParts.h"
#include "platform/db/Database.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/Base64.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/PropertyList.h"
#include "platform/graphics/BitmapContext.h"
#include "platform/ui/Screen.h"
#include "region/RegionSettings.h"
#include "region/RegionSettingsManager.h"
#include "ui/LastSyncTimestamp.h"
#include "ui/Localization.h"
#include "ui/Utilities.h"

namespace vantaline {

namespace ekgdatamanager {

// handOut() and takeHandedOut() have to be given this same kind, since the noted timestamps are
// looked up by kind and uuid together.
constexpr const char* kKind = "EKGRecord";

// For names that get joined to a folder. A separator of either kind would lead into another
// directory, "." and ".." are directories themselves, and an embedded NUL would cut the name short
// in C file calls. "a.png" passes, "../a.png" fails at the slash.
bool isSingleFileName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
         name.find('\\') == std::string::npos && name.find('\0') == std::string::npos;
}

void debugLog(const std::string& text) {
  platform::Log::write(platform::LogLevel::Debug, "EKGDataManager", text);
}

// A null result has already been logged here, so callers return without a log line of their own.
std::shared_ptr<platform::db::Database> openDefault() {
  auto database = platform::db::Database::open();
  if (!database) {
    platform::Log::write(
        platform::LogLevel::Error, "EKGDataManager",
        "The database could not be opened: " + database.error().localizedDescription());
    return nullptr;
  }
  return *database;
}

// The function set in DataManager goes before the kit's own folder. An empty result means that
// there is no folder, and saveDownloadedFile() then writes nothing.
std::string kitFolder() {
  const auto& folderOf = DataManager::shared().ecgFilesDirectory;
  if (folderOf)
    return folderOf();
  return ritmova::KVQManager::sharedInstance().ecgFilesDirectory().value_or("");
}

// Without selected settings, or without a devices part in them, the answer is the one a
// RegionDevicesConfiguration gives for an empty dictionary, so that default is decided there and
// not here.
bool isEKGOffered() {
  auto settings = RegionSettingsManager::shared().selectedRegionSettings();
  return settings && settings->devicesConfiguration
             ? settings->devicesConfiguration->isEKGFeatureAvailable()
             : RegionDevicesConfiguration(platform::Dictionary()).isEKGFeatureAvailable();
}

// Runs `change` on the stored record named `uuid` in one write of the default database; the
// changed record, or none when it is not stored or the write failed.
std::optional<EKGRecord> changeStored(
    const std::string& uuid,
    const std::function<void(EKGRecord&, platform::db::Database&)>& change) {
  auto database = openDefault();
  if (!database)
    return std::nullopt;
  // Read inside the write, so that a write of another thread between reading and changing is not
  // undone.
  std::optional<EKGRecord> stored;
  auto written = database->write([&] {
    stored = EKGRecord::find(uuid, *database);
    if (stored)
      change(*stored, *database);
  });
  if (!stored)
    return std::nullopt;
  // After a failed write `stored` still carries the changes that the database did not take, so it
  // must not reach the caller.
  if (!written) {
    debugLog(written.error().localizedDescription());
    return std::nullopt;
  }
  return stored;
}

// The length is tested first because std::equal reads as many bytes from `bytes` as `magic` has; a
// body of three bytes would be read past its end.
bool startsWithPDF(const platform::Data& bytes) {
  static const std::string magic = "%PDF-";
  return bytes.size() >= magic.size() && std::equal(magic.begin(), magic.end(), bytes.begin());
}

}  // namespace ekgdatamanager

std::string recordKey(EKGFileType type) {
  switch (type) {
    case EKGFileType::enhancedFile:
      return "enhancedJkwFile";
    case EKGFileType::originalFile:
      return "jkwFile";
    case EKGFileType::audioFile:
      return "audioFile";
  }
  // Reached only by a value outside the enumeration. As the switch has no default label, compilers
  // can warn when a new file kind lacks its case.
  return "";
}

EKGDataManager& EKGDataManager::shared() {
  // The instance is never deleted, so blocks still running while the process exits do not meet a
  // destroyed manager.
  static EKGDataManager* manager = new EKGDataManager();
  return *manager;
}

void EKGDataManager::setTransfers(EKGDataTransfers transfers) {
  std::lock_guard lock(mutex_);
  transfers_ = std::move(transfers);
}

// Gives out a copy, so that callers run the functions without holding mutex_. A transfer that
// calls back into this class would otherwise block on the mutex, which is not recursive.
EKGDataTransfers EKGDataManager::transfers() const {
  std::lock_guard lock(mutex_);
  return transfers_;
}

// --- Files ---

void EKGDataManager::saveDownloadedFile(const platform::Dictionary& record,
                                        const platform::Data& content,
                                        EKGFileType type) {
  const platform::Dictionary* description = record[recordKey(type)].asDictionary();
  if (!description)
    return;
  // The name comes from the web service: it must name one file inside the folder.
  const std::string name = (*description)["key"].stringOr("");
  if (!ekgdatamanager::isSingleFileName(name))
    return;
  const std::string folder = ekgdatamanager::kitFolder();
  if (folder.empty())
    return;
  auto written = Utilities::saveFile(content, folder, name, "");
  if (!written || written->empty()) {
    if (!written)
      ekgdatamanager::debugLog(written.error().localizedDescription());
    return;
  }
  // The file is written before the record names it; when saving fails, the stored path stays as it
  // was.
  updateFilePath(record, type, *written);
}

void EKGDataManager::updateFilePath(const platform::Dictionary& record,
                                    EKGFileType type,
                                    const std::string& path) {
  const std::string* uuid = record["uuid"].asString();
  if (!uuid)
    return;
  // Only the path changes; every other stored field stays as it is. Where a file lies on this
  // phone is no change the cloud is told of: the record is not queued for upload, so that a
  // recording the user did not touch here never stands as a local change over another phone's.
  auto stored = ekgdatamanager::changeStored(
      *uuid, [&](EKGRecord& changed, platform::db::Database& database) {
        switch (type) {
          case EKGFileType::enhancedFile:
            changed.setEnhancedPath(path);
            break;
          case EKGFileType::originalFile:
            changed.setOriginalPath(path);
            break;
          case EKGFileType::audioFile:
            changed.setVoiceNotes(path);
            break;
        }
        database.add(changed, platform::db::UpdatePolicy::all);
      });
  if (!stored)
    return;
  auto config = stored->config();
  // filterType 1 goes with the enhanced file and 2 with the original. With filterType 1 an
  // arriving original file or voice note starts no image upload, nor does any file of a record
  // without config.
  const bool shown = config && ((config->filterType() == 1 && type == EKGFileType::enhancedFile) ||
                                (config->filterType() == 2 && type == EKGFileType::originalFile));
  // The uuid is copied into the block, because `uuid` points into the caller's dictionary, which
  // may be gone when the main queue gets to it. The main queue is needed since uploadTraceImage()
  // lays out and draws a view.
  if (shown && !stored->ekgImage())
    platform::DispatchQueue::main()->async(
        [uuid = *uuid] { EKGDataManager::shared().uploadTraceImage(uuid); });
}

void EKGDataManager::prepareEKGFiles(const EKGRecord& record) {
  if (!ekgdatamanager::isEKGOffered())
    return;
  const platform::Dictionary dictionary = record.uploadDictionary();
  auto download = transfers().downloadFile;
  if (!download)
    return;
  // `ask` may capture by reference, as it is only called before this method returns. The block it
  // queues can run later and therefore holds copies of the function, the dictionary and the type.
  auto ask = [&](EKGFileType type) {
    platform::DispatchQueue::global()->async(
        [download, dictionary, type] { download(dictionary, type); });
  };
  // These three tests look at the stored path and description, not at the disk. mayLackEKGFiles()
  // repeats them on bare field values, so a change here has to be made there too, or callers would
  // skip records that need a download.
  if (record.enhancedPath().empty() && record.enhancedFile())
    ask(EKGFileType::enhancedFile);
  if (record.originalPath().empty() && record.originalFile())
    ask(EKGFileType::originalFile);
  if (record.voiceNotes().empty() && record.audioFile())
    ask(EKGFileType::audioFile);
}

// Repeats the two early returns of prepareEKGFiles(); a further condition there belongs here as
// well.
bool EKGDataManager::asksForEKGFiles() const {
  return transfers().downloadFile != nullptr && ekgdatamanager::isEKGOffered();
}

bool EKGDataManager::mayLackEKGFiles(const std::string& originalPath,
                                     const platform::Value& originalFile,
                                     const std::string& enhancedPath,
                                     const platform::Value& enhancedFile,
                                     const std::string& voiceNotes,
                                     const platform::Value& audioFile) {
  // An embedded file without value reads as none.
  auto described = [](const platform::Value& file) { return !file.isAbsent() && !file.isNull(); };
  // One file that is described but has no path is enough. With an empty originalPath and a
  // described originalFile the result is true; once originalPath is set, only the other two files
  // count.
  return (enhancedPath.empty() && described(enhancedFile)) ||
         (originalPath.empty() && described(originalFile)) ||
         (voiceNotes.empty() && described(audioFile));
}

// --- Trace images ---

std::optional<std::string> EKGDataManager::makeTraceImage(const EKGRecord& record) {
  const std::string uuid = record.uuid();
  // The uuid becomes part of a file name. It needs its own test for emptiness, since the composed
  // name "ecg-.png" would pass isSingleFileName().
  if (!ekgdatamanager::isSingleFileName("ecg-" + uuid + ".png") || uuid.empty())
    return std::nullopt;
  const platform::ui::Rect frame{0, 0, 650, 300};
  auto view = EKGFileView::makeStrip(record, 150, 100, platform::graphics::Color::black(), frame);
  // The view is in no window, so no layout pass comes by itself; without this call its contents
  // would be drawn before they are placed.
  view->layoutIfNeeded();
  auto context = platform::graphics::BitmapContext::create({frame.size.width, frame.size.height},
                                                           platform::ui::Screen::main().scale());
  if (!context)
    return std::nullopt;
  view->drawHierarchy(**context);
  auto png = (*context)->pngData();
  if (!png)
    return std::nullopt;
  // The name depends on the uuid alone, so each drawing of a recording is saved under the same
  // path.
  auto written = Utilities::saveFile(*png, platform::Sandbox::documents() / "ecgfiles-images",
                                     "ecg-" + uuid, ".png");
  if (!written || written->empty())
    return std::nullopt;
  return *written;
}

// Draws each image afresh, even where an earlier run left a file. A record whose drawing fails is
// left out without ending the loop, so the result can be shorter than the input.
std::vector<EKGRecord> EKGDataManager::recordsWithTraceImage(
    const std::vector<EKGRecord>& records) {
  std::vector<EKGRecord> out;
  for (const auto& record : records)
    if (makeTraceImage(record))
      out.push_back(record);
  return out;
}

std::optional<std::string> EKGDataManager::traceImageBase64(const EKGRecord& record) {
  return EKGRecord::imageFileURL(record);
}

void EKGDataManager::uploadTraceImage(const std::string& uuid) {
  auto database = ekgdatamanager::openDefault();
  if (!database)
    return;
  // Read again by uuid, as time may have passed since the block was queued; a record deleted
  // meanwhile ends the call here.
  auto record = EKGRecord::find(uuid, *database);
  if (!record)
    return;
  auto withImage = recordsWithTraceImage({*record});
  if (withImage.empty())
    ekgdatamanager::debugLog("Ekg Images upload finished.");
  auto upload = transfers().uploadEKGImages;
  if (!upload)
    return;
  upload(withImage, [] { ekgdatamanager::debugLog("Ekg Images upload finished."); });
}

// --- Protected PDF ---

void EKGDataManager::encryptPDF(const std::string& fileName,
                                const std::string& path,
                                const std::string& password,
                                EncryptCompletion completion) {
  // Every outcome goes through `finish`. It posts to the main queue, so the completion is not
  // called from inside this method even for the early failures. It holds its own copy of the
  // completion because the network answers arrive after this method has returned.
  auto finish = [completion](std::optional<std::string> path, std::optional<std::string> message) {
    platform::DispatchQueue::main()->async(
        [completion, path = std::move(path), message = std::move(message)] {
          if (completion)
            completion(path, message);
        });
  };
  auto bytes = platform::files::readFile(path);
  if (!bytes) {
    ekgdatamanager::debugLog("The PDF report could not be read: " +
                             bytes.error().localizedDescription());
    finish(std::nullopt, localized("ekg_error_generating_pdf_report"));
    return;
  }
  auto transfers = this->transfers();
  // Both functions and the target name are checked before the first request, so the report and its
  // password are not sent when the protected copy could not be fetched or saved afterwards.
  if (!transfers.encryptReport || !transfers.fetchFile ||
      !ekgdatamanager::isSingleFileName(fileName)) {
    finish(std::nullopt, localized("ekg_error_generating_pdf_report"));
    return;
  }
  platform::Dictionary body;
  // Base64 makes text of the bytes, four characters for every three: a report of 3 MB adds about 4
  // MB to the body, all held in memory.
  body.set("file", platform::Value(platform::Base64::encode(*bytes)));
  body.set("password", platform::Value(password));
  // fetchFile is captured by value, so a later setTransfers() does not change the second step of a
  // run already under way.
  transfers.encryptReport(body, [fetch = transfers.fetchFile, fileName,
                                 finish](const platform::Dictionary& answer) {
    const platform::Value success = answer["success"];
    const std::string* address = answer["encryptedFileUrl"].asString();
    // `success` has to be a real boolean: the text "true" counts as a refusal, and so does a
    // positive answer without an address.
    if (!(success.isBool() && success.boolValue()) || !address) {
      const std::string* message = answer["message"].asString();
      // Without a message from the service both arguments are none, so the completion has to take
      // the missing path as the sign of failure and not rely on a text.
      finish(std::nullopt, message ? std::optional<std::string>(*message) : std::nullopt);
      return;
    }
    fetch(*address, [fileName, finish](std::optional<platform::Data> content,
                                       std::optional<int64_t> status,
                                       std::optional<std::string> error) {
      if (!content) {
        finish(std::nullopt, error);
        return;
      }
      // Only a successful answer that is a PDF is written.
      if (!status || *status < 200 || *status > 299 || !ekgdatamanager::startsWithPDF(*content)) {
        // A 404 ends here whatever its body, and so does a 200 that carries an HTML page, the
        // latter through startsWithPDF().
        finish(std::nullopt, localized("ekg_error_generating_pdf_report"));
        return;
      }
      auto written = Utilities::saveFile(*content, platform::Sandbox::tmp(), fileName, "");
      if (!written || written->empty()) {
        // A failed save is reported with neither path nor text.
        finish(std::nullopt, std::nullopt);
        return;
      }
      finish(*written, std::nullopt);
    });
  });
}

// --- Records ---

std::vector<EKGRecord> EKGDataManager::unsyncedRecords(int64_t limit, int64_t since) {
  auto database = ekgdatamanager::openDefault();
  if (!database)
    return {};
  auto selection = database->objects<EKGRecord>().filter(
      unsyncedRecordsPredicate(since, startOfTomorrowMilliseconds()));
  // Only a limit of 0 or more is converted to size_t. A negative one goes on to the full selection
  // below, and 0 gives an empty list.
  if (limit >= 0)
    return selection.prefix(static_cast<size_t>(limit)).toVector();
  return selection.toVector();
}

platform::Array EKGDataManager::recordsForUpload(int64_t limit) {
  platform::Array out;
  if (limit == 0)
    return out;
  for (const auto& record : unsyncedRecords(limit, lastSyncTimestamp(VitalDataCategory::ekg))) {
    // The timestamp belongs to the same copy that syncDictionary() is taken from below. If 1000 is
    // handed out and the user then changes the record, so that 2000 is stored,
    // markRecordsUploaded() finds the two unequal and leaves the record waiting for the next run.
    PendingSync::handOut(ekgdatamanager::kKind, platform::Value(record.uuid()),
                         record.updatedTimestamp());
    out.push_back(platform::Value(record.syncDictionary()));
  }
  return out;
}

// One match settles the question. Nothing is handed out to PendingSync here, so asking does not
// replace the timestamps noted for a batch that is under way.
bool EKGDataManager::hasRecordsForUpload() {
  return !unsyncedRecords(1, lastSyncTimestamp(VitalDataCategory::ekg)).empty();
}

bool EKGDataManager::saveDownloadedRecords(const platform::Array& records, bool markSynced) {
  if (records.empty())
    return true;
  auto database = ekgdatamanager::openDefault();
  if (!database)
    return false;
  // Each record has its own write: a failure turns the result to false, but the loop goes on and
  // the other records stay stored. Entries that are not dictionaries are skipped and do not affect
  // the result.
  bool allStored = true;
  auto download = transfers().downloadFile;
  for (const auto& value : records) {
    const platform::Dictionary* dictionary = value.asDictionary();
    if (!dictionary)
      continue;
    // The stored record is read and replaced in one write, so that a file upload's answer stored
    // meanwhile by another thread is merged rather than overwritten.
    std::optional<EKGRecord> saved;
    auto written = database->write([&] {
      EKGRecord record = EKGRecord::fromCloudDictionary(*dictionary);
      // A syncTimestamp of 0 marks a record as waiting. If it was changed at 2000 and the cloud's
      // copy is from 1500, the block returns with `saved` empty, so nothing is stored and no file
      // is asked for. With equal timestamps the cloud's copy is taken.
      if (auto stored = EKGRecord::find(record.uuid(), *database)) {
        // A local change still waiting for upload is kept over the cloud's older copy.
        if (stored->syncTimestamp() == 0 &&
            stored->updatedTimestamp() > ekgparts::integer(*dictionary, "updatedTimestamp"))
          return;
        // The files already on the phone stay where they are.
        if (record.originalPath().empty())
          record.setOriginalPath(stored->originalPath());
        if (record.enhancedPath().empty())
          record.setEnhancedPath(stored->enhancedPath());
        // Voice notes path and metadata come from the stored record without a test for emptiness,
        // so whatever the cloud's dictionary gave for them is replaced.
        record.setVoiceNotes(stored->voiceNotes());
        record.setMetaData(stored->metaData());
        // A copy read before the recording's files and trace went up lacks their descriptions:
        // the stored ones stay.
        if (!record.originalFile())
          record.setOriginalFile(stored->originalFile());
        if (!record.enhancedFile())
          record.setEnhancedFile(stored->enhancedFile());
        if (!record.ekgImage())
          record.setEkgImage(stored->ekgImage());
      }
      saved = EKGRecord::save(record, markSynced);
    });
    if (!written) {
      ekgdatamanager::debugLog(written.error().localizedDescription());
      allStored = false;
    }
    // `download` is tested only here, after the write, so records are stored even while no
    // transfers are installed.
    if (!written || !saved || !download)
      continue;
    // Built from the saved record and not from the cloud's dictionary, so a description kept from
    // the stored copy can lead to a download too.
    const platform::Dictionary upload = saved->uploadDictionary();
    // Indexed by the numeric value of EKGFileType: enhanced 0, original 1, audio 2. The loop below
    // asks in another order, so the entries here must follow the enumeration and not the loop.
    const bool onPhone[] = {!saved->enhancedPath().empty(), !saved->originalPath().empty(),
                            !saved->voiceNotes().empty()};
    for (auto type : {EKGFileType::originalFile, EKGFileType::enhancedFile, EKGFileType::audioFile})
      if (upload[recordKey(type)].isDictionary() && !onPhone[static_cast<int>(type)])
        download(upload, type);
  }
  return allStored;
}

namespace ekgdatamanager {

// Both recording files are on this phone, where the file upload reads them.
bool holdsRecordingFiles(const EKGRecord& record) {
  // The disk is asked as well, since a stored path can outlive its file. If one of the two files
  // is gone the result is false, and markRecordsUploaded() no longer holds the record back for the
  // sake of its files.
  return !record.originalPath().empty() && !record.enhancedPath().empty() &&
         platform::files::exists(record.originalPath()) &&
         platform::files::exists(record.enhancedPath());
}

}  // namespace ekgdatamanager

void EKGDataManager::markRecordsUploaded(const platform::Array& records) {
  auto database = ekgdatamanager::openDefault();
  if (!database)
    return;
  for (const auto& value : records) {
    const std::string* uuid = value["uuid"].asString();
    if (!uuid)
      continue;
    auto handedOut = PendingSync::takeHandedOut(ekgdatamanager::kKind, platform::Value(*uuid));
    auto stored = EKGRecord::find(*uuid, *database);
    // A record without a noted timestamp was not part of a batch from recordsForUpload() and is
    // left alone, like one that is no longer stored.
    if (!stored || !handedOut || stored->updatedTimestamp() != *handedOut)
      continue;
    // A recording whose files the cloud lacks stays waiting while this phone holds them: the
    // next run sends it again and its files after it. A phone without them has nothing more to
    // send, and the record waiting would keep every later change of another phone away.
    if ((!stored->originalFile() || !stored->enhancedFile()) &&
        ekgdatamanager::holdsRecordingFiles(*stored))
      continue;
    // Any value but 0 ends the waiting state that saveDownloadedRecords() tests for.
    // updatedTimestamp is not touched, so this does not count as a change by the user.
    auto written = database->write([&] { stored->setSyncTimestamp(currentTimeMilliseconds()); });
    if (!written)
      ekgdatamanager::debugLog(written.error().localizedDescription());
  }
}

void EKGDataManager::updateFilePaths(const platform::Dictionary& answer,
                                     std::optional<int64_t> readAt) {
  const std::string* uuid = answer["uuid"].asString();
  if (!uuid)
    return;
  // The answer is parsed as a whole record only to read its file descriptions. Its other fields
  // may be mere defaults and must not be copied into the stored record.
  const EKGRecord cloud = EKGRecord::fromCloudDictionary(answer);
  // A description is replaced only when the answer has one, so an answer about one file does not
  // erase the others. The descriptions are taken over even if the record has changed since
  // `readAt`; only the synchronised mark depends on that.
  ekgdatamanager::changeStored(*uuid, [&](EKGRecord& stored, platform::db::Database&) {
    if (auto f = cloud.originalFile())
      stored.setOriginalFile(f);
    if (auto f = cloud.enhancedFile())
      stored.setEnhancedFile(f);
    if (auto f = cloud.audioFile())
      stored.setAudioFile(f);
    if (auto f = cloud.ekgImage())
      stored.setEkgImage(f);
    // Marked only when nothing changed since the upload read the record.
    if (readAt && stored.updatedTimestamp() == *readAt)
      stored.setSyncTimestamp(currentTimeMilliseconds());
  });
}

std::vector<EKGRecord> EKGDataManager::records(platform::Date from,
                                               platform::Date to,
                                               bool ascending) {
  auto database = ekgdatamanager::openDefault();
  if (!database)
    return {};
  auto found = EKGRecord::records(milliseconds(from), milliseconds(to), ascending, *database);
  // A failed query and a range without records both come out as an empty list; the caller cannot
  // tell them apart.
  return found ? *found : std::vector<EKGRecord>();
}

std::optional<EKGRecord> EKGDataManager::changeStored(
    const std::string& uuid,
    const std::function<void(EKGRecord&, platform::db::Database&)>& change) {
  // The namespace has to be written out: a plain changeStored() would find this member again and
  // recurse without end.
  return ekgdatamanager::changeStored(uuid, change);
}

void EKGDataManager::setCategories(const EKGCategories& categories, const std::string& uuid) {
  ekgdatamanager::changeStored(uuid, [&](EKGRecord& stored, platform::db::Database& database) {
    stored.setCategories(categories);
    // Stamped in the same write as the tags, so there is no moment at which changed tags are
    // stored without being due for upload. updateFilePath() leaves this call out on purpose, as
    // its comment says.
    stored.markModified(database);
  });
}

// --- Texts and tables ---

std::optional<std::string> EKGDataManager::categoryTagsText(const EKGRecord& record) const {
  auto categories = record.categories();
  if (!categories)
    return std::nullopt;
  std::vector<std::string> names;
  for (auto list :
       {categories->symptoms(), categories->activities(), categories->diet(), categories->other()})
    for (const auto& tag : list)
      names.push_back(tag.displayName());
  // The stable sort keeps names that differ only in case in the order of the lists above.
  // "stress", "Coffee", "coffee" become "Coffee, coffee, stress".
  std::stable_sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    return ekgparts::asciiLowered(a) < ekgparts::asciiLowered(b);
  });
  // Categories that hold no tag at all give an empty string, while a record without categories has
  // already returned none.
  std::string out;
  for (const auto& name : names)
    out += (out.empty() ? "" : ", ") + name;
  return out;
}

// False also covers a recording without evaluation, so it does not mean that a usable result
// exists.
bool EKGDataManager::isTooShortOrUnreadable(const std::optional<EKGEvaluation>& evaluation) {
  return evaluation &&
         (evaluation->paiResult() == "too_short" || evaluation->paiResult() == "unreadable");
}

std::vector<EKGFilterOption> EKGDataManager::filterOptions() const {
  std::vector<EKGFilterOption> out;
  for (const auto& entry : loadPropertyList("EKGFilterOptions")) {
    const std::string* title = entry["title"].asString();
    const std::string* type = entry["type"].asString();
    const platform::Value id = entry["id"];
    // An entry lacking any of the three is dropped, and so is one whose id is text such as "3"
    // instead of an integer.
    if (!title || !type || !id.isInteger())
      continue;
    out.push_back({localized(*title), *type, id.longLongValue()});
  }
  return out;
}

const platform::Array& EKGDataManager::analysisReportRecommendationItems() {
  // Loaded on first use, once even when several threads ask together, and not changed afterwards,
  // so the returned reference stays valid. If the list cannot be loaded, the table stays empty
  // until the app is restarted, as there is no second attempt.
  std::call_once(recommendationsOnce_,
                 [this] { recommendations_ = loadPropertyList("OTC-Recommendations"); });
  return recommendations_;
}

const platform::Array& EKGDataManager::analysisReportDescriptionItems() {
  // Has a flag of its own, so each table is loaded only when it is first asked for.
  std::call_once(descriptionsOnce_,
                 [this] { descriptions_ = loadPropertyList("EKGAnalysisReport"); });
  return descriptions_;
}

platform::Array EKGDataManager::loadPropertyList(const std::string& name) {
  auto path = platform::Bundle::main().pathForResource(name, "plist");
  if (!path)
    return {};
  auto list = platform::PropertyList::parseFile(*path);
  if (!list || !list->isArray())
    return {};
  platform::Array out;
  // Entries of another type are dropped, which lets callers index each entry by key without
  // testing it first.
  for (const auto& entry : *list->asArray())
    if (entry.isDictionary())
      out.push_back(entry);
  return out;
}

}  // namespace vantaline
