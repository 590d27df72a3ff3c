// CloudDataManager: the app's cloud operations. Every request of a request family goes the same
// road (performRequest; each family's dispatch operation calls it with its own request type):
//  - the network cannot be reached (or no reachability monitor can be made): nothing is sent;
//    the web service's offline answer comes later on the main queue, also for a caller on the
//    main thread;
//  - the user default "isUserLoggedIn" is true: the request waits its turn in the signed-in queue
//    of TokenRefreshQueueManager (three at a time);
//  - otherwise it is sent at once.
// Whatever the road, the completion gets one response dictionary, on the main queue.
//
// Each request family has its dispatch operation (performVitalDataRequest, ...): it sends the
// request on the given WebService, or on a new one when none is given; a completion may be empty.
// The report, rewards-history and shop operations build their requests and send them the same way.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "base/VitalDataCategory.h"
#include "network/RequestPerformer.h"
#include "platform/foundation/Value.h"

namespace platform::graphics {
class Image;
}

namespace vantaline {

struct ProfileSyncSnapshot;

class WebService;
class VitalDataRequestType;
class ProfileRequestType;
class AuthenticationRequestType;
class ApplicationRequestType;
class DeviceRequestType;
class DevicePairingInstructionRequestType;
class LogRequestType;
class FeatureIdeaRequestType;
class MedicationRequestType;
class ReportRequestType;
class CareTeamRequestType;
class ContentsRequestType;
class InAppMessageRequestType;
class ZLTRequestType;
class RewardsRequestType;
class RewardsBenefitsIntroductionType;
class RewardHistoryRequestType;
class ShopProductsRequestType;

class CloudDataManager {
 public:
  // The process-wide manager, made on first use (the app makes it at launch): it holds a
  // background task for the app's life ("app moving to suspended state" is logged when the task
  // expires, and the task ends) and answers "forceLogoutUser" with resetAfterSignOut().
  static CloudDataManager& shared();
  // The background task held, or the invalid identifier once it ended.
  uint64_t bgTask() const;
  void backgroundTaskExpired();

  static void performRequest(const std::shared_ptr<WebService>& webService,
                             std::shared_ptr<const RequestTypeProtocol> request,
                             ResponseCompletion completion);

#define VANTALINE_FAMILY_DISPATCH(Name, Family)                               \
  static void Name(const Family& request, ResponseCompletion completion = {}, \
                   std::shared_ptr<WebService> webService = nullptr);
  VANTALINE_FAMILY_DISPATCH(performVitalDataRequest, VitalDataRequestType)
  VANTALINE_FAMILY_DISPATCH(performProfileRequest, ProfileRequestType)
  VANTALINE_FAMILY_DISPATCH(performAuthenticationRequest, AuthenticationRequestType)
  VANTALINE_FAMILY_DISPATCH(performApplicationRequest, ApplicationRequestType)
  VANTALINE_FAMILY_DISPATCH(performDeviceRequest, DeviceRequestType)
  VANTALINE_FAMILY_DISPATCH(performDevicePairingInstructionRequest,
                            DevicePairingInstructionRequestType)
  VANTALINE_FAMILY_DISPATCH(performLogRequest, LogRequestType)
  VANTALINE_FAMILY_DISPATCH(performFeatureIdeaRequest, FeatureIdeaRequestType)
  VANTALINE_FAMILY_DISPATCH(performMedicationRequest, MedicationRequestType)
  VANTALINE_FAMILY_DISPATCH(performReportRequest, ReportRequestType)
  VANTALINE_FAMILY_DISPATCH(performCareTeamRequest, CareTeamRequestType)
  VANTALINE_FAMILY_DISPATCH(performContentsRequest, ContentsRequestType)
  VANTALINE_FAMILY_DISPATCH(performInAppMessageRequest, InAppMessageRequestType)
  VANTALINE_FAMILY_DISPATCH(performZLTRequest, ZLTRequestType)
  VANTALINE_FAMILY_DISPATCH(performRewardsRequest, RewardsRequestType)
  VANTALINE_FAMILY_DISPATCH(performRewardsBenefitsIntroductionRequest,
                            RewardsBenefitsIntroductionType)
  VANTALINE_FAMILY_DISPATCH(performRewardHistoryRequest, RewardHistoryRequestType)
  VANTALINE_FAMILY_DISPATCH(performShopProductsRequest, ShopProductsRequestType)
#undef VANTALINE_FAMILY_DISPATCH

  // Reports. generateReport: the period in ms since 1970; with sendMail the notes and the
  // recipient go along ("sendMail" 1), else "sendMail" 0 alone; standard or premium. The ECG
  // images of the period are uploaded first (uploadReportECGImages), then the request is sent
  // once.
  static void generateReport(int64_t from,
                             int64_t to,
                             bool sendMail,
                             const std::string& notes,
                             const std::string& sendTo,
                             bool standard,
                             ResponseCompletion completion = {});
  static void getReports(const std::string& nextPaginationKey,
                         bool standard,
                         ResponseCompletion completion);
  static void resendReport(const std::string& reportId,
                           const std::string& notes,
                           const std::string& sendTo,
                           ResponseCompletion completion = {});
  static void viewReport(const std::string& reportId, ResponseCompletion completion = {});
  // The step before a report is generated: uploads the trace images of the recordings of the
  // period (not deleted, measured from `from` to `to`, ms) that have one on the phone, then calls
  // `done` once on the main queue, after every upload has reported back.
  static void uploadReportECGImages(int64_t from, int64_t to, std::function<void()> done);

  // Rewards and shop. The dates are ms since 1970, sent truncated as decimal text.
  static void getRewardRedemptionHistory(double dateFrom,
                                         double dateTo,
                                         ResponseCompletion completion = {});
  static void getRewardHistory(bool daily,
                               bool monthly,
                               double dateFrom,
                               double dateTo,
                               ResponseCompletion completion = {});
  static void getRecommendedUpsellProducts(ResponseCompletion completion = {});

  // --- Uploads of the records waiting for the cloud ---
  // A run sends the category's pending records 100 at a time (10 pulse-wave series), one request
  // in flight, marks each accepted batch (a record changed since it was handed out stays
  // pending) and goes on until nothing waits. Only a run that leaves nothing pending stores the
  // category's last-upload time ("bpLastSync", ...), and the time stored is the one at which the
  // run read its first batch, so records changed during the run go with the next one. A refused
  // batch ends the run: its line "errorCode: <code>, message: <message>" is logged, a
  // NetworkError recorded and the batch stays pending. A run that meets a migration transfer
  // stops after its current batch. The completion is called once, on the main queue, with the
  // last answer, or an empty dictionary when nothing was pending.
  static void uploadVitalData(VitalDataCategory category, ResponseCompletion completion = {});
  // The same for the region-gated kinds; an empty dictionary when the region does not offer it.
  static void uploadTemperature(ResponseCompletion completion = {});
  static void uploadBloodOxygen(ResponseCompletion completion = {});
  static void uploadEKG(ResponseCompletion completion = {});
  // One edited reading: its answer is stored as a page of the kind (the reading marked, the
  // cursor moved); the kind's last-upload time is left alone, since other records of the kind may
  // still wait.
  static void uploadSingleRecord(const platform::Dictionary& record,
                                 VitalDataCategory kind,
                                 ResponseCompletion completion);
  // The historic (or health-store) readings of bloodPressure or weight through
  // "/sync-all-readings", 100 at a time; {"": ""} when nothing was pending. The completion runs
  // on the main queue.
  static void syncAllReadings(VitalDataCategory category,
                              bool historic,
                              bool fromAppleHealth,
                              ResponseCompletion completion = {});
  // The stored pulse-wave series, 10 at a time: after an accepted full batch the next follows;
  // a refused batch ends the upload (the series stay for the next one).
  static void uploadPPWData(ResponseCompletion completion = {});
  // Every pending event record in one "/settings" document; {"success": true} when none waits.
  static void uploadEventRecords(ResponseCompletion completion = {});
  // False only while the older app's data transfer is in progress.
  static bool migrationAllowsUpload();

  // --- Downloads (change feeds read page by page from the stored cursor) ---
  // Each starts from the kind's cursor (its last-sync time and page key in the user defaults),
  // stores every page before it moves the cursor, and asks for the next page while the answer
  // carries a usable page key. The completion gets the answer that ended the run: a failure (the
  // cursor then holds the last stored page) or the last page. A kind the region does not offer
  // answers an empty dictionary at once.
  static void downloadCategory(VitalDataCategory category, ResponseCompletion completion = {});
  static void downloadBloodPressure(ResponseCompletion completion = {});
  static void downloadActivity(ResponseCompletion completion = {});
  static void downloadSleep(ResponseCompletion completion = {});
  static void downloadWeight(ResponseCompletion completion = {});
  static void downloadRecords(ResponseCompletion completion = {});
  static void downloadSymptoms(ResponseCompletion completion = {});
  static void downloadEKG(ResponseCompletion completion = {});
  static void downloadBloodOxygen(ResponseCompletion completion = {});
  static void downloadAppleHealthActivity(ResponseCompletion completion = {});
  static void downloadTemperature(ResponseCompletion completion = {});
  static void downloadReminders(ResponseCompletion completion = {});
  static void downloadCardiograms(ResponseCompletion completion = {});
  // Medication readings; when the run ends, "reloadMyMedicationsData" is posted on the main queue.
  static void downloadMedicationReadings(ResponseCompletion completion = {});
  // Medication schedules, both ways: each page request carries the next 100 pending schedules.
  static void downloadMedicationDetails(ResponseCompletion completion = {});
  // The medication-detail synchronisation carrying the given schedules (from the stored cursor
  // and page key); the answer's schedules are stored before the completion gets the answer.
  static void syncMedicationDetails(const platform::Array& records, ResponseCompletion completion);
  // The processed medication readings of a period (ms); the page key is kept under
  // "medicationProcessedReadingNextPageKey". For today's period the stored readings of the day
  // are cleared once per run, before its first page is stored; one changed here and not yet sent
  // stays, and no page replaces it.
  static void downloadProcessedMedicationReadings(int64_t from,
                                                  int64_t to,
                                                  ResponseCompletion completion);
  // Daily tags: uploads the unsynced days and stores the answer's days and cursor, then the
  // pages that follow while an answer names one. Only the days sent are marked synced, on a
  // successful answer, and only when unchanged since.
  static void syncUserTags(ResponseCompletion completion = {});
  // One page request of a kind's feed and the pages after it.
  static void downloadPage(VitalDataCategory category,
                           const platform::Value& pageKey,
                           double lastSyncTime,
                           ResponseCompletion completion);
  // Stores an answer page: nothing unless "success" is true; the records the request carried
  // are marked, the page's records stored, and only after they committed the kind's cursor is
  // written. `stored`, when given, runs once with whether the page was stored.
  static void handleCategoryPage(const platform::Dictionary& response,
                                 VitalDataCategory category,
                                 const platform::Array& records,
                                 std::function<void(bool)> stored = nullptr);
  // How many downloaded pages holding records have been stored in this run of the app: a screen
  // that showed the count at its last reload sees whether a sync since brought new records.
  static uint64_t storedDownloadPageCount();
  // The answer of an upload that carried no cursor: on success the records sent are marked and
  // the records the answer carries stored; the kind's download cursor stays where the last
  // download left it. `stored`, when given, runs once with whether the answer was stored.
  static void handleCategoryUpload(const platform::Dictionary& response,
                                   VitalDataCategory category,
                                   const platform::Array& records,
                                   std::function<void(bool)> stored = nullptr);
  // Stores the days of a daily-tag answer and, on success, its cursor.
  static void handleUserTagPage(const platform::Dictionary& response);

  // --- Sign-in and the account ---
  // The sign-in answer: on success the different-user check, the tokens, the signed-in markers,
  // the user's database, the country, then the initial details, whose answer the completion
  // gets. A failed sign-in answer goes to the completion as it is. Initial details that carry
  // the user's country are stored, then the bundle's default settings fill the records they did
  // not carry; a failed initial-details answer undoes the sign-in (undoUnfinishedSignIn).
  static void handleSignInResponse(const platform::Dictionary& response,
                                   const std::string& email,
                                   const std::string& country,
                                   ResponseCompletion completion);
  static void handleInitialDetailsResponse(const platform::Dictionary& response,
                                           ResponseCompletion completion);
  // Takes back what a sign-in stored before its initial details: the signed-in marker and flag
  // and the tokens; the signed-out database is opened again.
  static void undoUnfinishedSignIn();
  // Wipes what the previous user left when another address (compared in lower case) signs in.
  static void checkDifferentUserLoggedIn(const std::string& email);
  // Stores the readings of the initial details for a cloud user and the ECG flags.
  static void importInitialDetails(const platform::Dictionary& data);
  // The app's state after a sign-out: the user's data (the database file kept unless told
  // otherwise), the language, the consents and the login state.
  static void resetAfterSignOut(bool keepingDatabase = true);
  // Removes the push token from the account; without a stored token nothing is sent and a given
  // completion gets {"success": false}.
  static void deletePushToken(ResponseCompletion completion = {});
  // Sends the profile picture when its JPEG form is a JFIF file; otherwise a given completion
  // gets {"errorCode": ""} and nothing is sent.
  static void uploadProfileImage(const platform::graphics::Image& image,
                                 ResponseCompletion completion = {});
  // Sends the stored picture ("ProfilePic.png") marked as waiting for upload, then runs `then`
  // (at once when none waits; after the running upload's answer when one runs); the mark goes
  // once the service accepts it, or when the file is gone.
  static void uploadPendingProfilePicture(std::function<void()> then = {});
  // The message of a server error code from "ErrorCodes.plist"; an unknown code gives the
  // localisation of the empty key.
  static std::string localizedMessage(const std::string& errorCode);

  // The medicine list's path: "data" when the answer succeeded and it is a text, else nothing.
  static void handleTextDataResponse(const platform::Dictionary& response,
                                     std::function<void(std::optional<std::string>)> completion);
  // The downloaded medicine list: the bytes as a JSON list of dictionaries (nothing when absent,
  // not JSON or not such a list), handed on with the bytes.
  static void decodeDictionaryList(const std::optional<platform::Data>& bytes,
                                   std::function<void(std::optional<platform::Array>,
                                                      std::optional<platform::Data>)> completion);

  // --- Single requests ---
  // Each sends one request; one that sends nothing calls a given completion once with
  // {"success": false}.
  static void updatePushNotificationToken(ResponseCompletion completion = {});
  // "date": local midnight today in ms as text, "timeZone": the UTC offset in seconds as text.
  static void sendAppStatistics(ResponseCompletion completion = {});
  // The answer carries the application settings: their "cmsArticleAvailable" is kept (user
  // default and the signed-in user's profile) before the completion gets the answer.
  static void fetchHeartEducationArticle(ResponseCompletion completion = {});
  static void handleHeartEducationArticleResponse(const platform::Dictionary& response,
                                                  ResponseCompletion completion);
  static void requestSivaroSessionToken(ResponseCompletion completion = {});
  static void fetchUserProfile(ResponseCompletion completion = {});
  // Forgets the ECG download cursor and starts the ECG upload.
  static void restartEKGSync();

  // --- ECG recording files ---
  // One "/ekg-doc" request with the recording's measurement time (ms) and the Base64 texts of
  // its two recording files and, when given, of its trace image; sent on a new WebService.
  static void uploadEKGFiles(double measurementDate,
                             const std::string& originalFile,
                             const std::string& enhancedFile,
                             const std::optional<std::string>& imageFile,
                             ResponseCompletion completion);

  // The bundle's "ErrorCodes.plist": server error code (upper case) to localisation key, read on
  // every call; empty when the file is missing, unreadable or not such a table.
  static std::map<std::string, std::string> loadErrorCodes();

  // --- Calls of the synchronisation operations ---
  // The reminder settings ("/settings" of type "reminder"): every stored reminder but id "1";
  // on success each is marked synchronised now. The completion gets the answer.
  static void uploadReminderSettings(ResponseCompletion completion = {});
  // The "/settings" download: on success the reminder settings of its pages are stored. The
  // completion then gets the answer.
  static void handleSettingsResponse(const platform::Dictionary& response,
                                     ResponseCompletion completion);
  // The "/user" download: with "success" true and a non-empty "data"."attributes"."country" the
  // profile is stored and the completion gets true; otherwise false.
  static void handleUserResponse(const platform::Dictionary& response,
                                 std::function<void(bool)> completion);
  // A profile upload's answer: on success the profile records that are still as the snapshot of
  // the upload holds them are marked synced. The completion then gets the answer.
  static void handleProfileUploadResponse(const platform::Dictionary& response,
                                          const ProfileSyncSnapshot& snapshot,
                                          ResponseCompletion completion);
  // A "/user" answer: with "success" true and a non-empty "data"."attributes"."country" the
  // downloaded profile is stored. The completion gets the answer.
  static void handleUserProfileResponse(const platform::Dictionary& response,
                                        ResponseCompletion completion);

 private:
  CloudDataManager();
  struct LifeCycle;
  std::shared_ptr<LifeCycle> lifeCycle_;
};

}  // namespace vantaline
