// CloudDataManager: the paged downloads and the storing of answer pages with their cursors.
#include <algorithm>
#include <atomic>
#include <cctype>
#include <charconv>
#include <cmath>
#include <memory>

#include "medication/MedicationManager.h"
#include "network/ContentRequestTypes.h"
#include "network/ProfileRequestType.h"
#include "network/RequestFamily.h"
#include "network/VitalDataRequestType.h"
#include "network/WebService.h"
#include "platform/app/Device.h"
#include "platform/dispatch/Clock.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "region/RegionSettings.h"
#include "region/RegionSettingsManager.h"
#include "sync/CloudDataManager.h"
#include "sync/SyncCursor.h"
#include "sync/VitalDataManager.h"
#include "user/UserProfileManager.h"
#include "vitals/bloodpressure/UserDailyTags.h"

namespace vantaline {

namespace clouddownload {

// Counts, over the life of the process, the answers whose records were committed. It is atomic
// because commits may report on different queues while another thread reads the count.
std::atomic<uint64_t>& storedPages() {
  static std::atomic<uint64_t> count{0};
  return count;
}

bool succeeded(const platform::Dictionary& response) {
  return response.get("success") == platform::Value(true);
}

// The answer is moved into the queued block, so the caller's copy may be gone when the block runs.
// An empty completion queues nothing.
void answerOnMain(ResponseCompletion completion, platform::Dictionary response) {
  if (!completion)
    return;
  platform::DispatchQueue::main()->async(
      [completion = std::move(completion), response = std::move(response)] {
        completion(response);
      });
}

// "data" when it is a list of dictionaries.
std::optional<platform::Array> dictionaryList(const platform::Dictionary& response) {
  // No list and an empty list are different results: storeAnswer() passes by the database for the
  // first, but still sends the second through saving.
  const platform::Value data = response.get("data");
  const platform::Array* list = data.asArray();
  if (!list)
    return std::nullopt;
  for (const auto& item : *list)
    if (!item.isDictionary())
      return std::nullopt;
  // Returned as a copy, because `list` points into the local `data`.
  return *list;
}

// A missing time or one of another type becomes 0, which downloadPage() treats as no earlier
// synchronisation.
double numberOr0(const platform::Value& value) {
  return value.isNumber() ? value.doubleValue() : 0;
}

// The vendor identifier without "-", in lower case.
std::optional<std::string> phoneIdentifier() {
  // For example, "AB-1C" becomes "ab1c". Without an identifier from the system there is none to
  // send, which differs from an empty text.
  auto identifier = platform::Device::identifierForVendor();
  if (!identifier)
    return std::nullopt;
  std::string text;
  for (char c : *identifier)
    if (c != '-')
      text += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

std::optional<VitalDataRequestType::Case> downloadCase(VitalDataCategory category) {
  using C = VitalDataCategory;
  using R = VitalDataRequestType::Case;
  // There is no default branch, so a compiler that checks switches over enums can point out a
  // category without a case.
  switch (category) {
    case C::bloodPressure:
      return R::getBloodPressure;
    case C::activity:
      return R::getActivity;
    case C::sleep:
      return R::getSleep;
    case C::weight:
      return R::getWeight;
    case C::record:
      return R::getRecord;
    case C::symptom:
      return R::getSymptom;
    case C::medicationReading:
      return R::getMedicationReading;
    case C::ekg:
      return R::getEKG;
    case C::bloodOxygen:
      return R::getOxygen;
    case C::activityAH:
      return R::getActivityFromAppleHealth;
    case C::temperature:
      return R::getTemperature;
    case C::reminder:
      return R::getReminder;
    case C::sivaro:
      return R::cardiogramReading;
    // These have no request for a plain download. User medication comes in through
    // syncMedicationDetailsPage(), which sends and receives in one exchange.
    case C::userMedication:
    case C::ppwData:
      return std::nullopt;
  }
  return std::nullopt;
}

// A whole text read as a decimal number (C locale).
std::optional<double> wholeNumber(const std::string& text) {
  // The number has to reach to the end of the text: "12.5" gives 12.5, while "12a" and an empty
  // text give nothing.
  double value = 0;
  auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  if (result.ec != std::errc() || result.ptr != text.data() + text.size())
    return std::nullopt;
  return value;
}

// The key of the page after this answer; none when the feed is over. `keyless` is set when a
// next page follows but carries no key (a text key that is no number, for a numeric kind).
std::optional<platform::Value> nextPageKey(VitalDataCategory category, const platform::Value& key) {
  // The three results must be kept apart: nullopt ends the run, a filled value is the next key,
  // and a null value asks for a next page without a key. For weight, "20" becomes the number 20
  // and "abc" a null value; for medication readings "abc" stays as it is and a number is turned
  // into text. A numeric 0, an empty text or a missing key ends the feed.
  const bool textual = category == VitalDataCategory::medicationReading;
  // The test for a boolean keeps true from being taken for a page number.
  if (key.isNumber() && !key.isBool() && key.doubleValue() != 0) {
    if (textual)
      return platform::Value(decimalDoubleText(key.doubleValue()));
    return platform::Value(key.doubleValue());
  }
  if (const std::string* text = key.asString(); text && !text->empty()) {
    if (textual)
      return key;
    if (auto number = wholeNumber(*text))
      return platform::Value(*number);
    return platform::Value();  // next page without a key
  }
  return std::nullopt;
}

// Only the kinds named in the switch depend on the region. Without settings for the region, a
// configuration built from an empty dictionary decides, so its defaults apply.
bool regionOffers(VitalDataCategory category) {
  auto settings = RegionSettingsManager::shared().selectedRegionSettings();
  const RegionDevicesConfiguration devices =
      settings && settings->devicesConfiguration
          ? *settings->devicesConfiguration
          : RegionDevicesConfiguration(platform::Dictionary());
  switch (category) {
    case VitalDataCategory::ekg:
      return devices.isEKGFeatureAvailable();
    case VitalDataCategory::temperature:
      return devices.isTemperatureAvailable;
    case VitalDataCategory::bloodOxygen:
      return devices.isOxygenAvailable;
    default:
      return true;
  }
}

// To be called once the page's records are stored: the next download starts from what is written
// here, so a cursor written too early would skip records that were never saved.
void writeCursor(VitalDataCategory category, const platform::Dictionary& response) {
  auto keys = syncCursorKeys(category);
  if (!keys) {
    platform::Log::write(platform::LogLevel::Info, "",
                         "Unhandled VitalDataCategory: " + std::string(rawValue(category)));
    return;
  }
  auto defaults = platform::UserDefaults::standard();
  // Each change is a write of the settings file: a value the cursor holds already (the pages of
  // one feed carry the same time) is not written again.
  auto store = [&defaults](const platform::Value& value, const std::string& name) {
    const platform::Value held = defaults->objectForKey(name);
    // The kind is compared as well as the value, so a key that changes only its type is still
    // written.
    if (held.kind() != value.kind() || !(held == value))
      defaults->setObject(value, name);
  };
  store(platform::Value(numberOr0(response.get("lastSyncedTime"))), keys->lastSyncTime);
  // The key is stored as it came; the conversion in nextPageKey() serves only the run in progress.
  store(response.get("nextpaginationKey"), keys->nextPageKey);
  defaults->synchronize();
}

// One turn of the download loop: store the page, work out the next key, then let downloadPage()
// fetch it and come back here. The completion is called when the run ends, with the last page's
// answer, or with DATABASE_ERROR if a page could not be stored. In that case the cursor has not
// moved past the failed page, and a later download asks for it again.
void continuePaging(const platform::Dictionary& response,
                    VitalDataCategory category,
                    ResponseCompletion completion) {
  CloudDataManager::handleCategoryPage(
      response, category, {},
      [response, category, completion = std::move(completion)](bool stored) mutable {
        if (!stored) {
          answerOnMain(std::move(completion),
                       platform::Dictionary{{"success", false},
                                            {"errorCode", "DATABASE_ERROR"},
                                            {"message", "The downloaded page was not stored."}});
          return;
        }
        auto next = nextPageKey(category, response.get("nextpaginationKey"));
        if (!next) {
          answerOnMain(std::move(completion), response);
          return;
        }
        const double nextTime = numberOr0(response.get("lastSyncedTime"));
        // Queued rather than called directly, so a long feed does not nest one page's callbacks
        // inside those of the page before.
        platform::DispatchQueue::global()->async(
            [category, key = *next, nextTime, completion = std::move(completion)]() mutable {
              CloudDataManager::downloadPage(category, key, nextTime, std::move(completion));
            });
      });
}

void finishMedicationReadings(ResponseCompletion completion) {
  // The wrapper below calls the completion without testing it, so an empty one is replaced by one
  // that does nothing.
  if (!completion)
    completion = [](const platform::Dictionary&) {};
  CloudDataManager::downloadPage(
      VitalDataCategory::medicationReading, storedPageKey(VitalDataCategory::medicationReading),
      storedLastSyncTime(VitalDataCategory::medicationReading),
      [completion = std::move(completion)](const platform::Dictionary& response) {
        // Posted after a failed run too, since the pages before the failure may already be stored.
        // The completion does not wait for the notice to be delivered.
        platform::DispatchQueue::main()->async(
            [] { platform::NotificationCenter::defaultCenter().post("reloadMyMedicationsData"); });
        completion(response);
      });
}

// Each exchange sends the waiting medications and brings back one page of the cloud's. The waiting
// records are read anew for each page, after those sent with the page before went through
// applySyncResult().
void syncMedicationDetailsPage(const std::optional<std::string>& pageKey,
                               double lastSyncTime,
                               ResponseCompletion completion) {
  platform::Array records = VitalDataManager::shared().pendingRecords(
      VitalDataCategory::userMedication, false, false, 100);
  VitalDataRequestType::Payload payload;
  payload.lastSyncTime = lastSyncTime;
  payload.nextPageKey = pageKey;
  payload.onlineFeature = true;
  payload.measurements = records;
  CloudDataManager::performVitalDataRequest(
      VitalDataRequestType(VitalDataRequestType::Case::syncUserMedication, std::move(payload)),
      [records, pageKey,
       completion = std::move(completion)](const platform::Dictionary& response) mutable {
        if (!succeeded(response)) {
          if (completion)
            completion(response);
          return;
        }
        platform::DispatchQueue::global()->async(
            [records, pageKey, response, completion = std::move(completion)]() mutable {
              CloudDataManager::handleCategoryPage(
                  response, VitalDataCategory::userMedication, records,
                  [pageKey, response, completion = std::move(completion)](bool stored) mutable {
                    // The next page goes by its key, a number written as text as for the
                    // intakes: without it the first page would come again, and again.
                    const platform::Value key = response.get("nextpaginationKey");
                    std::optional<std::string> next;
                    if (key.isNumber() && !key.isBool() && key.doubleValue() != 0)
                      next = decimalDoubleText(key.doubleValue());
                    else if (key.isString() && !key.asString()->empty())
                      next = *key.asString();
                    const double nextTime = numberOr0(response.get("lastSyncedTime"));
                    // The run ends when the page was not stored, when no key follows, or when the
                    // answer names the page just asked for: "40" answered with "40" again would
                    // otherwise never stop.
                    if (stored && next && next != pageKey)
                      syncMedicationDetailsPage(next, nextTime, std::move(completion));
                    else
                      answerOnMain(std::move(completion), response);
                  });
            });
      });
}

}  // namespace clouddownload

// A category without a download request, or one the region does not offer, is answered with an
// empty dictionary on the main queue. It carries no "success", so a caller that tests for that
// sees no successful download.
void CloudDataManager::downloadCategory(VitalDataCategory category, ResponseCompletion completion) {
  if (!clouddownload::downloadCase(category)) {
    clouddownload::answerOnMain(std::move(completion), {});
    return;
  }
  // Medication readings take a path of their own for the reload notice. Passing by the region test
  // changes nothing, as regionOffers() would let them through.
  if (category == VitalDataCategory::medicationReading) {
    clouddownload::finishMedicationReadings(std::move(completion));
    return;
  }
  if (!clouddownload::regionOffers(category)) {
    clouddownload::answerOnMain(std::move(completion), {});
    return;
  }
  // Starting from the stored cursor lets a run that was cut short go on after its last stored
  // page.
  downloadPage(category, storedPageKey(category), storedLastSyncTime(category),
               std::move(completion));
}

void CloudDataManager::downloadPage(VitalDataCategory category,
                                    const platform::Value& pageKey,
                                    double lastSyncTime,
                                    ResponseCompletion completion) {
  auto requestCase = clouddownload::downloadCase(category);
  if (!requestCase) {
    clouddownload::answerOnMain(std::move(completion), {});
    return;
  }
  VitalDataRequestType::Payload payload;
  payload.lastSyncTime = lastSyncTime;
  // On a first download, with the time still 0, the request goes without the phone's identifier.
  if (lastSyncTime != 0)
    payload.phoneIdentifier = clouddownload::phoneIdentifier();
  // Medication readings are paged by a text key, the other kinds by a number. A key of neither
  // type, such as the null value from nextPageKey(), sets no page in the request.
  if (category == VitalDataCategory::medicationReading) {
    if (const std::string* text = pageKey.asString())
      payload.nextPageKey = *text;
    payload.timeZone = requestparameters::timeZoneOffsetText();
  } else if (pageKey.isNumber()) {
    payload.nextPage = pageKey.doubleValue();
  }
  performVitalDataRequest(
      VitalDataRequestType(*requestCase, std::move(payload)),
      [category, completion = std::move(completion)](const platform::Dictionary& response) mutable {
        // A failure reaches the completion directly, on whatever queue the request answers on,
        // while a finished run answers on the main queue. Callers that need the main queue have to
        // see to it themselves.
        if (!clouddownload::succeeded(response)) {
          if (completion)
            completion(response);
          return;
        }
        platform::DispatchQueue::global()->async(
            [response, category, completion = std::move(completion)]() mutable {
              clouddownload::continuePaging(response, category, std::move(completion));
            });
      });
}

namespace clouddownload {

// An answer's records stored after the request's own were marked; with `moveCursor` the kind's
// cursor follows once they committed. `stored`, when given, runs once with whether they were.
void storeAnswer(const platform::Dictionary& response,
                 VitalDataCategory category,
                 const platform::Array& records,
                 bool moveCursor,
                 std::function<void(bool)> stored) {
  // A failed answer leaves the sent records unmarked and the cursor where it was, so the same
  // exchange can be repeated.
  if (!succeeded(response)) {
    if (stored)
      stored(false);
    return;
  }
  // Tells Apple Health activity from the phone's plain activity, both when marking the sent
  // records and when saving the received ones.
  const bool alternate = category == VitalDataCategory::activityAH;
  auto& vitals = VitalDataManager::shared();
  vitals.applySyncResult(category, alternate, false, records);
  auto data = dictionaryList(response);
  // An answer without a list of dictionaries is not taken as an error. There is nothing to commit,
  // so the cursor may move at once and the caller is told true.
  if (!data) {
    if (moveCursor)
      writeCursor(category, response);
    if (stored)
      stored(true);
    return;
  }
  // The cursor moves only once the page's records are in the database.
  vitals.saveDownloadedRecords(*data, category, alternate,
                               [response, category, moveCursor, stored = std::move(stored),
                                holdsRecords = !data->empty()](bool committed) {
                                 // An empty page commits too but is not counted, so a higher count
                                 // means that records arrived.
                                 if (committed && holdsRecords)
                                   storedPages().fetch_add(1);
                                 if (committed && moveCursor)
                                   writeCursor(category, response);
                                 // Called after the cursor is written, so a caller that starts the
                                 // next exchange from here finds the new position.
                                 if (stored)
                                   stored(committed);
                               });
}

}  // namespace clouddownload

void CloudDataManager::handleCategoryPage(const platform::Dictionary& response,
                                          VitalDataCategory category,
                                          const platform::Array& records,
                                          std::function<void(bool)> stored) {
  // The cursor moves here because the answer is a page of the feed this phone is reading, unlike
  // the answer to an upload.
  clouddownload::storeAnswer(response, category, records, true, std::move(stored));
}

// Answers to uploads count as well when they bring records, since both handlers store through
// storeAnswer().
uint64_t CloudDataManager::storedDownloadPageCount() {
  return clouddownload::storedPages().load();
}

void CloudDataManager::handleCategoryUpload(const platform::Dictionary& response,
                                            VitalDataCategory category,
                                            const platform::Array& records,
                                            std::function<void(bool)> stored) {
  // The answer's "lastSyncedTime" is the server's time of the upload, not the end of a feed this
  // phone read: as the cursor it would skip what other phones sent before it.
  clouddownload::storeAnswer(response, category, records, false, std::move(stored));
}

// Each use defines one member that hands its category to downloadCategory(), where the choice of
// path and the region test are made. A new kind also needs its case in downloadCase(), or its
// member only gives the empty answer.
#define VANTALINE_CATEGORY_DOWNLOAD(Name, Category)                       \
  void CloudDataManager::Name(ResponseCompletion completion) {            \
    downloadCategory(VitalDataCategory::Category, std::move(completion)); \
  }
VANTALINE_CATEGORY_DOWNLOAD(downloadBloodPressure, bloodPressure)
VANTALINE_CATEGORY_DOWNLOAD(downloadActivity, activity)
VANTALINE_CATEGORY_DOWNLOAD(downloadSleep, sleep)
VANTALINE_CATEGORY_DOWNLOAD(downloadWeight, weight)
VANTALINE_CATEGORY_DOWNLOAD(downloadRecords, record)
VANTALINE_CATEGORY_DOWNLOAD(downloadSymptoms, symptom)
VANTALINE_CATEGORY_DOWNLOAD(downloadEKG, ekg)
VANTALINE_CATEGORY_DOWNLOAD(downloadBloodOxygen, bloodOxygen)
VANTALINE_CATEGORY_DOWNLOAD(downloadAppleHealthActivity, activityAH)
VANTALINE_CATEGORY_DOWNLOAD(downloadTemperature, temperature)
VANTALINE_CATEGORY_DOWNLOAD(downloadReminders, reminder)
VANTALINE_CATEGORY_DOWNLOAD(downloadCardiograms, sivaro)
VANTALINE_CATEGORY_DOWNLOAD(downloadMedicationReadings, medicationReading)
#undef VANTALINE_CATEGORY_DOWNLOAD

void CloudDataManager::downloadMedicationDetails(ResponseCompletion completion) {
  // User medication has no case in downloadCase(), so this run goes through the synchronising
  // request instead of downloadPage(). The cursor keys are used untested, which relies on
  // syncCursorKeys() having an entry for this category.
  const platform::Value key = platform::UserDefaults::standard()->objectForKey(
      syncCursorKeys(VitalDataCategory::userMedication)->nextPageKey);
  std::optional<std::string> pageKey;
  if (const std::string* text = key.asString())
    pageKey = *text;
  clouddownload::syncMedicationDetailsPage(
      pageKey, storedLastSyncTime(VitalDataCategory::userMedication), std::move(completion));
}

// Sends the caller's records in a single exchange and follows no further page, unlike
// syncMedicationDetailsPage(). The cursor written by handleCategoryPage() is where the next run
// goes on.
void CloudDataManager::syncMedicationDetails(const platform::Array& records,
                                             ResponseCompletion completion) {
  const platform::Value key = platform::UserDefaults::standard()->objectForKey(
      syncCursorKeys(VitalDataCategory::userMedication)->nextPageKey);
  VitalDataRequestType::Payload payload;
  payload.lastSyncTime = storedLastSyncTime(VitalDataCategory::userMedication);
  if (const std::string* text = key.asString())
    payload.nextPageKey = *text;
  payload.onlineFeature = true;
  payload.measurements = records;
  performVitalDataRequest(
      VitalDataRequestType(VitalDataRequestType::Case::syncUserMedication, std::move(payload)),
      [records, completion = std::move(completion)](const platform::Dictionary& response) mutable {
        if (!clouddownload::succeeded(response)) {
          if (completion)
            completion(response);
          return;
        }
        // Marking and saving are moved off the queue that delivered the answer; the completion
        // then comes back on the main queue.
        platform::DispatchQueue::global()->async(
            [records, response, completion = std::move(completion)]() mutable {
              CloudDataManager::handleCategoryPage(
                  response, VitalDataCategory::userMedication, records,
                  [response, completion = std::move(completion)](bool) mutable {
                    clouddownload::answerOnMain(std::move(completion), response);
                  });
            });
      });
}

// Fetches one page and calls itself for the same period until an answer has no key. The key
// travels through the settings and not through a parameter, so a run that was cut short is taken
// up from the stored page by the next call.
void CloudDataManager::downloadProcessedMedicationReadings(int64_t from,
                                                           int64_t to,
                                                           ResponseCompletion completion) {
  auto defaults = platform::UserDefaults::standard();
  MedicationRequestType::Payload payload;
  payload.fromDate = from;
  payload.toDate = to;
  payload.nextPaginationKey = defaults->stringForKey("medicationProcessedReadingNextPageKey");
  payload.timezone = requestparameters::timeZoneOffsetText();
  // The first page of a run for today replaces the day's stored intakes; later pages add to it.
  const bool firstPage = payload.nextPaginationKey.value_or("").empty();
  performMedicationRequest(
      MedicationRequestType(MedicationRequestType::Case::getMedicationTrackReadings,
                            std::move(payload)),
      [from, to, firstPage,
       completion = std::move(completion)](const platform::Dictionary& response) {
        if (!clouddownload::succeeded(response)) {
          if (completion)
            completion(response);
          return;
        }
        if (auto data = clouddownload::dictionaryList(response)) {
          // The bounds are taken when the answer arrives, so a request that crosses midnight is no
          // longer one for today. With today starting at 0 and tomorrow at 86400000, an end of
          // 86399000, 86399999 or 86400000 counts as today's, and 86398999 does not.
          const auto [todayStart, tomorrowStart] =
              MedicationManager::dayBounds(platform::Clock::now());
          // Today's period ends at its last second, its last millisecond or the next midnight.
          const bool today =
              from == todayStart && to >= tomorrowStart - 1000 && to <= tomorrowStart;
          // Deleting waits until a usable list has arrived, so a failed request leaves the day's
          // intakes in place. It has to come before the storing, or it would remove what was just
          // received.
          if (today && firstPage)
            MedicationReading::deleteReplacedReadings({}, todayStart, tomorrowStart, true);
          MedicationManager::shared().storeDownloadedReadings(*data);
        }
        // Only a text names a further page here; any other type is taken as the end of the run.
        const platform::Value keyValue = response.get("nextpaginationKey");
        const std::string key = keyValue.isString() ? *keyValue.asString() : std::string();
        platform::Log::write(platform::LogLevel::Debug, "",
                             "Medication Processed Reading Response Pagination key - " + key);
        auto defaults = platform::UserDefaults::standard();
        // Written before the call below, which reads it as its own page key. At the end of the run
        // it is written empty, which makes the next run begin with a first page.
        defaults->setObject(platform::Value(key), "medicationProcessedReadingNextPageKey");
        defaults->synchronize();
        if (!key.empty()) {
          downloadProcessedMedicationReadings(from, to, completion);
          return;
        }
        if (completion)
          completion(response);
      });
}

namespace clouddownload {

// One page of the user-tag synchronisation from the stored cursor; the days waiting for upload go
// with the first page only. While an accepted answer names a further page, that page follows.
void syncUserTagPage(bool firstPage, ResponseCompletion completion) {
  auto defaults = platform::UserDefaults::standard();
  // Read from the settings for each page, so the values are those handleUserTagPage() wrote for
  // the page before.
  const double lastSyncTime = numberOr0(defaults->objectForKey("userTagLastSyncTime"));
  const double key = numberOr0(defaults->objectForKey("userTagNextPageKey"));
  std::vector<UserDailyTags> sent;
  // If the unsynced days cannot be read, the run still goes ahead as a download only.
  if (firstPage)
    sent = UserDailyTags::fetchUnsynced().value_or(std::vector<UserDailyTags>());
  platform::Array tags;
  for (const auto& day : sent)
    tags.push_back(platform::Value(day.toDictionary()));
  ProfileRequestType::Payload payload;
  payload.lastSyncTime = lastSyncTime;
  payload.nextPage = key;
  payload.tags = std::move(tags);
  CloudDataManager::performProfileRequest(
      ProfileRequestType(ProfileRequestType::Case::syncUserTag, std::move(payload)),
      [sent = std::move(sent), key,
       completion = std::move(completion)](const platform::Dictionary& response) mutable {
        // Only the days sent, on success, and only those unchanged since they were read.
        if (succeeded(response) && !sent.empty())
          UserProfileManager::markDailyTagsSynced(sent);
        // Has to come before the next page is asked for, because the cursor it writes is the one
        // the following call reads.
        CloudDataManager::handleUserTagPage(response);
        // If page 3 was asked for, an answer naming 4 leads on to page 4, while 3 or 0 ends the
        // run and hands this answer to the completion.
        const platform::Value next = response.get("nextpaginationKey");
        // A key that names no further page, or the page just read again, ends the run.
        if (succeeded(response) && next.isNumber() && !next.isBool() && next.doubleValue() != 0 &&
            next.doubleValue() != key) {
          syncUserTagPage(false, std::move(completion));
          return;
        }
        if (completion)
          completion(response);
      });
}

}  // namespace clouddownload

void CloudDataManager::syncUserTags(ResponseCompletion completion) {
  clouddownload::syncUserTagPage(true, std::move(completion));
}

// Each answer is offered for storing, but only a successful one moves the cursor, so after a
// failure the same page is asked for again.
void CloudDataManager::handleUserTagPage(const platform::Dictionary& response) {
  UserProfileManager::storeDownloadedDailyTags(response);
  if (!clouddownload::succeeded(response))
    return;
  auto defaults = platform::UserDefaults::standard();
  defaults->setDouble(clouddownload::numberOr0(response.get("lastSyncedTime")),
                      "userTagLastSyncTime");
  // A missing key is stored as 0, which names no page, so the next run starts from the new time
  // without the old page.
  defaults->setDouble(clouddownload::numberOr0(response.get("nextpaginationKey")),
                      "userTagNextPageKey");
  defaults->synchronize();
}

}  // namespace vantaline
