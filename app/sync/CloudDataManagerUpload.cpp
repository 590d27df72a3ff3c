// CloudDataManager: the upload runs of the records waiting for the cloud, the whole-history and
// pulse-wave uploads and the event records.
#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <string>

#include "base/LastSyncKey.h"
#include "base/Milliseconds.h"
#include "base/TDGlobalMigrationStatus.h"
#include "logging/LogManager.h"
#include "network/VitalDataRequestType.h"
#include "network/WebService.h"
#include "platform/db/Database.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/UserDefaults.h"
#include "region/RegionSettings.h"
#include "region/RegionSettingsManager.h"
#include "sync/CloudDataManager.h"
#include "sync/SynchronizationManager.h"
#include "sync/VitalDataManager.h"

namespace vantaline {

namespace cloudupload {

// One upload run of a category: what travels from batch to batch.
struct UploadRun {
  VitalDataCategory category;
  // Passed as the second argument of pendingRecords and applySyncResult; the two must agree, or
  // the marks would miss the records that were read. Only the activityAH category sets it.
  bool alternate = false;
  // Batch size, replaced when the run is created: 10 for ppwData, 100 for the other categories.
  int64_t limit = 100;
  // When the run read its first batch: the last-upload time it stores when it leaves nothing.
  int64_t startedAt = 0;
  // Moved out by the ending that hands it to the main queue; a refused batch calls it in place
  // instead.
  ResponseCompletion completion;
  // The answer of the last accepted batch; empty before the first.
  platform::Dictionary lastResponse;
  // The ECG recordings this run sent, by uuid.
  std::set<std::string> sentRecordings;
};

// Stores the start of the run, not its end, so a record saved while batches were travelling is
// newer than the stored time. A category without a key stores nothing.
void storeRunTime(const UploadRun& run) {
  if (auto key = lastSyncKey(run.category)) {
    auto defaults = platform::UserDefaults::standard();
    defaults->setInteger(run.startedAt, *key);
    defaults->synchronize();
  }
}

// The entry has to be the boolean true: an answer without it, such as an empty dictionary, counts
// as refused.
bool succeeded(const platform::Dictionary& response) {
  return response.get("success") == platform::Value(true);
}

// Queues the completion even when the caller is already on the main thread, so the calling method
// returns before the completion can run there. An empty completion is accepted and dropped.
void answerOnMain(ResponseCompletion completion, platform::Dictionary response) {
  if (!completion)
    return;
  platform::DispatchQueue::main()->async(
      [completion = std::move(completion), response = std::move(response)] {
        completion(response);
      });
}

// The refused batch's log line and error.
void reportRefusal(const platform::Dictionary& response) {
  // Only records the refusal; ending the run and answering the caller stay with the calling code.
  const NetworkError error = NetworkError::fromResponse(response);
  LogManager::addLog("", "errorCode: " + error.errorCode + ", message: " + error.message);
  const platform::Error recorded = error.error();
  LogManager::addError(recorded, recorded.localizedDescription());
}

// Does not return null: without a selected region, or without a device configuration in it, the
// result is built from an empty dictionary. The feature checks below rely on this and dereference
// it directly.
std::shared_ptr<const RegionDevicesConfiguration> regionDevices() {
  auto settings = RegionSettingsManager::shared().selectedRegionSettings();
  if (settings && settings->devicesConfiguration)
    return std::make_shared<const RegionDevicesConfiguration>(*settings->devicesConfiguration);
  return std::make_shared<const RegionDevicesConfiguration>(platform::Dictionary());
}

// Declared ahead because sendBatch and finishBatch lead to each other: an accepted request queues
// finishBatch, which sends the next batch. The shared run carries the state between them.
void sendBatch(const std::shared_ptr<UploadRun>& run, bool first, platform::Array records);

// Runs on a global queue after an accepted batch: marks its records, reads the next batch, then
// either sends that or ends the run. With 250 pending weights, the batches hold 100, 100 and 50;
// the read after the third finds nothing, so the start time is stored and the completion gets the
// third answer.
void finishBatch(const std::shared_ptr<UploadRun>& run,
                 const platform::Dictionary& response,
                 const platform::Array& records) {
  // The marks and the next batch's read share this thread's database handle: the handle is
  // closed (and the file brought up to date) once, not after each of them.
  auto database = platform::db::Database::open();
  // Marking has to come before the next read, since records still pending would be returned and
  // sent a second time.
  auto& vitals = VitalDataManager::shared();
  vitals.applySyncResult(run->category, run->alternate, false, records);
  // The recording files of the accepted ECG records follow in their own requests.
  if (run->category == VitalDataCategory::ekg && !records.empty())
    SynchronizationManager::shared().uploadECGFiles(records);
  // Kept so that an ending inside sendBatch can still answer with the last accepted response.
  run->lastResponse = response;
  // The next batch is read once: it tells whether records remain and is what the next request
  // carries.
  platform::Array next = vitals.pendingRecords(run->category, run->alternate, false, run->limit);
  bool remaining = !next.empty();
  if (remaining && run->category == VitalDataCategory::ekg) {
    // Recordings whose files the cloud still lacks stay pending until their files are uploaded:
    // the run goes on only for recordings it has not sent yet.
    const size_t known = run->sentRecordings.size();
    // The set must grow for the run to continue. A batch made up only of recordings already sent
    // adds no uuid, and going on would repeat it without end.
    for (const auto& sent : records)
      run->sentRecordings.insert(sent["uuid"].stringOr(""));
    // Read with -1 instead of the batch limit, because an unsent recording may lie behind a full
    // batch of recordings that still wait for their files.
    const platform::Array all = vitals.pendingRecords(run->category, run->alternate, false, -1);
    // Example: A and B were sent, and A, B and C are pending. The set grew from 0 to 2 and C is
    // not in it, so the run goes on. After a batch with A, B and C it grows from 2 to 3, but
    // nothing unsent is left, so the run ends.
    remaining = run->sentRecordings.size() > known &&
                std::any_of(all.begin(), all.end(), [&](const platform::Value& pending) {
                  return !run->sentRecordings.count(pending["uuid"].stringOr(""));
                });
  }
  // Asked again between batches, so a transfer that begins during the run stops it here. The
  // caller then still gets the last answer, but the start time is not stored because records
  // remain.
  if (remaining && CloudDataManager::migrationAllowsUpload()) {
    sendBatch(run, false, std::move(next));
    return;
  }
  if (!remaining)
    storeRunTime(*run);
  answerOnMain(std::move(run->completion), response);
}

// Sends `records`, the batch just read of the run's pending records.
void sendBatch(const std::shared_ptr<UploadRun>& run, bool first, platform::Array records) {
  // An empty first read leaves the stored time as it was and answers with the still empty
  // lastResponse, which succeeded() does not count as a success.
  if (records.empty()) {
    // Nothing (left) to send: a run that sent batches ends as the last one left it.
    if (!first)
      storeRunTime(*run);
    answerOnMain(std::move(run->completion), run->lastResponse);
    return;
  }
  // A category for which no upload request can be built ends with an empty dictionary; its records
  // are not marked.
  auto request = VitalDataRequestType::upload(run->category, records);
  if (!request) {
    answerOnMain(std::move(run->completion), platform::Dictionary());
    return;
  }
  // The callback owns the run and the batch until the answer arrives. The records are needed then,
  // because the marks apply to exactly what was sent.
  CloudDataManager::performVitalDataRequest(
      *request, [run, records = std::move(records)](const platform::Dictionary& response) mutable {
        // A refusal ends the run without another attempt. This batch stays unmarked and no time is
        // stored, while batches accepted earlier keep their marks. The completion runs directly in
        // the callback, not through the main queue.
        if (!succeeded(response)) {
          reportRefusal(response);
          if (run->completion)
            run->completion(response);
          return;
        }
        // Marking and reading use the database, so they move to a global queue instead of holding
        // up the callback.
        platform::DispatchQueue::global()->async(
            [run, records = std::move(records), response] { finishBatch(run, response, records); });
      });
}

// Sends one batch and, once it is accepted, calls itself with the next from a global queue. Unlike
// an UploadRun it stores no last-upload time and writes no log line for a refusal.
void syncAllBatch(VitalDataCategory category,
                  bool historic,
                  bool fromAppleHealth,
                  const platform::Array& records,
                  ResponseCompletion completion) {
  VitalDataRequestType::Payload payload;
  // Only blood pressure and weight have a reading type here; a further category needs its own
  // branch.
  payload.readingType = category == VitalDataCategory::bloodPressure ? "bp"
                        : category == VitalDataCategory::weight      ? "weight"
                                                                     : "";
  payload.measurements = records;
  CloudDataManager::performVitalDataRequest(
      VitalDataRequestType(VitalDataRequestType::Case::syncAllReadings, std::move(payload)),
      [category, historic, fromAppleHealth, records,
       completion = std::move(completion)](const platform::Dictionary& response) mutable {
        if (!succeeded(response)) {
          if (completion)
            completion(response);
          return;
        }
        platform::DispatchQueue::global()->async([category, historic, fromAppleHealth, records,
                                                  response, completion = std::move(completion)] {
          auto& vitals = VitalDataManager::shared();
          // The flags change places here: this function takes historic before fromAppleHealth,
          // while applySyncResult and pendingRecords take fromAppleHealth first. Both are bool, so
          // the compiler would not notice a swap.
          vitals.applySyncResult(category, fromAppleHealth, historic, records);
          platform::Array next = vitals.pendingRecords(category, fromAppleHealth, historic, 100);
          // Ends when nothing is pending or a migration transfer has begun; either way the caller
          // gets the answer of the batch just accepted.
          if (!next.empty() && CloudDataManager::migrationAllowsUpload()) {
            syncAllBatch(category, historic, fromAppleHealth, next, completion);
            return;
          }
          answerOnMain(completion, response);
        });
      });
}

// Whether `pending` holds a series of `sent` (the same "measurementDate").
bool holdsAnyOf(const platform::Array& pending, const platform::Array& sent) {
  // Example: with 1000 and 2000 sent, a pending list of 2000 and 3000 gives true, and one of 3000
  // alone gives false. An empty list on either side gives false.
  std::set<int64_t> sentDates;
  for (const auto& series : sent)
    sentDates.insert(series["measurementDate"].longLongValue());
  return std::any_of(pending.begin(), pending.end(), [&](const platform::Value& series) {
    return sentDates.count(series["measurementDate"].longLongValue()) > 0;
  });
}

}  // namespace cloudupload

// Only a transfer in progress blocks; every other status lets uploads go on. finishBatch and
// syncAllBatch ask this before each further batch.
bool CloudDataManager::migrationAllowsUpload() {
  return globalMigrationStatus() != TDGlobalMigrationStatus::dataTransferInProgress;
}

// Starts a run and reads its first batch on the calling thread; later batches are read on a global
// queue. Each call creates its own run, so two calls share no batch state.
void CloudDataManager::uploadVitalData(VitalDataCategory category, ResponseCompletion completion) {
  auto run = std::make_shared<cloudupload::UploadRun>();
  run->category = category;
  run->alternate = category == VitalDataCategory::activityAH;
  run->limit = category == VitalDataCategory::ppwData ? 10 : 100;
  run->completion = std::move(completion);
  // Taken before the first read: a record saved after that read must not be older than the time
  // stored at the end.
  run->startedAt = currentTimeMilliseconds();
  platform::Array records =
      VitalDataManager::shared().pendingRecords(run->category, run->alternate, false, run->limit);
  cloudupload::sendBatch(run, true, std::move(records));
}

// Where the region lacks the feature, the caller gets an empty dictionary and the pending records
// are not even read. Blood oxygen and ECG follow the same pattern.
void CloudDataManager::uploadTemperature(ResponseCompletion completion) {
  if (!cloudupload::regionDevices()->isTemperatureAvailable) {
    cloudupload::answerOnMain(std::move(completion), {});
    return;
  }
  uploadVitalData(VitalDataCategory::temperature, std::move(completion));
}

void CloudDataManager::uploadBloodOxygen(ResponseCompletion completion) {
  if (!cloudupload::regionDevices()->isOxygenAvailable) {
    cloudupload::answerOnMain(std::move(completion), {});
    return;
  }
  uploadVitalData(VitalDataCategory::bloodOxygen, std::move(completion));
}

void CloudDataManager::uploadEKG(ResponseCompletion completion) {
  if (!cloudupload::regionDevices()->isEKGFeatureAvailable()) {
    cloudupload::answerOnMain(std::move(completion), {});
    return;
  }
  uploadVitalData(VitalDataCategory::ekg, std::move(completion));
}

// Sends one record in a single attempt, whether or not it is among the pending ones. A kind
// without an upload request answers with "success" false, where a run would answer with an empty
// dictionary.
void CloudDataManager::uploadSingleRecord(const platform::Dictionary& record,
                                          VitalDataCategory kind,
                                          ResponseCompletion completion) {
  platform::Array records{platform::Value(record)};
  auto request = VitalDataRequestType::upload(kind, records);
  if (!request) {
    cloudupload::answerOnMain(std::move(completion), platform::Dictionary{{"success", false}});
    return;
  }
  performVitalDataRequest(*request, [kind, records, completion = std::move(completion)](
                                        const platform::Dictionary& response) mutable {
    if (!cloudupload::succeeded(response)) {
      cloudupload::reportRefusal(response);
      if (completion)
        completion(response);
      return;
    }
    platform::DispatchQueue::global()->async(
        [kind, records, response, completion = std::move(completion)]() mutable {
          // The completion waits until the record has been handled, then gets the server's answer;
          // the handler's own bool is ignored.
          handleCategoryUpload(response, kind, records,
                               [response, completion = std::move(completion)](bool) mutable {
                                 cloudupload::answerOnMain(std::move(completion), response);
                               });
        });
  });
}

// Reads the first batch of up to 100 records on the calling thread; syncAllBatch reads the later
// ones with the same flags.
void CloudDataManager::syncAllReadings(VitalDataCategory category,
                                       bool historic,
                                       bool fromAppleHealth,
                                       ResponseCompletion completion) {
  platform::Array records =
      VitalDataManager::shared().pendingRecords(category, fromAppleHealth, historic, 100);
  if (records.empty()) {
    cloudupload::answerOnMain(std::move(completion), platform::Dictionary{{"", ""}});
    return;
  }
  cloudupload::syncAllBatch(category, historic, fromAppleHealth, records, std::move(completion));
}

// Calls itself for each further batch of 10. With 23 series it sends 10, 10 and 3, and the short
// batch ends it with its own answer. With 20, the third call finds nothing and the caller gets an
// empty dictionary instead of the second answer.
void CloudDataManager::uploadPPWData(ResponseCompletion completion) {
  platform::Array records =
      VitalDataManager::shared().pendingRecords(VitalDataCategory::ppwData, false, false, 10);
  if (records.empty()) {
    cloudupload::answerOnMain(std::move(completion), platform::Dictionary());
    return;
  }
  VitalDataRequestType::Payload payload;
  payload.measurements = records;
  performVitalDataRequest(
      VitalDataRequestType(VitalDataRequestType::Case::postPPWData, std::move(payload)),
      [records, completion = std::move(completion)](const platform::Dictionary& response) mutable {
        // A refused batch ends the upload: sending the same series again at once would not end.
        if (!cloudupload::succeeded(response)) {
          if (completion)
            completion(response);
          return;
        }
        platform::DispatchQueue::global()->async([records, response,
                                                  completion = std::move(completion)]() mutable {
          // Must precede the check below, which looks for the sent series among those still
          // pending.
          VitalDataManager::shared().applySyncResult(VitalDataCategory::ppwData, false, false,
                                                     records);
          // The next batch follows only once the series just sent have left the phone: a series
          // that could not be removed would otherwise be sent again and again.
          if (records.size() == 10 &&
              !cloudupload::holdsAnyOf(VitalDataManager::shared().pendingRecords(
                                           VitalDataCategory::ppwData, false, false, -1),
                                       records)) {
            platform::DispatchQueue::main()->async([completion = std::move(completion)]() mutable {
              uploadPPWData(std::move(completion));
            });
            return;
          }
          cloudupload::answerOnMain(std::move(completion), response);
        });
      });
}

// Sends all waiting event records in one request, without batches. The answer can itself carry
// records, which are stored before the completion runs. With nothing to send, the caller is told
// of success without a request.
void CloudDataManager::uploadEventRecords(ResponseCompletion completion) {
  platform::Array records =
      VitalDataManager::shared().pendingRecords(VitalDataCategory::record, false, false, -1);
  if (records.empty()) {
    cloudupload::answerOnMain(std::move(completion), platform::Dictionary{{"success", true}});
    return;
  }
  VitalDataRequestType::Payload payload;
  payload.details =
      platform::Dictionary{{"app", "TDM"}, {"type", "record"}, {"measurements", records}};
  performVitalDataRequest(
      VitalDataRequestType(VitalDataRequestType::Case::saveRecords, std::move(payload)),
      [completion = std::move(completion)](const platform::Dictionary& response) {
        const platform::Value data = response.get("data");
        if (cloudupload::succeeded(response) && data.isArray()) {
          // The list is stored whole or not at all: one entry that is not a dictionary rejects it.
          // The completion gets the response either way.
          bool dictionaries = true;
          for (const auto& item : *data.asArray())
            dictionaries = dictionaries && item.isDictionary();
          if (dictionaries)
            VitalDataManager::shared().saveDownloadedRecords(*data.asArray(),
                                                             VitalDataCategory::record, false);
        }
        if (completion)
          completion(response);
      });
}

}  // namespace vantaline
