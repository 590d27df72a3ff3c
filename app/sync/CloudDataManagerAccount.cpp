// CloudDataManager: the sign-in answer, the different-user check and the initial details, the
// sign-out reset, the account-side requests and the single requests.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <mutex>
#include <vector>

#include "analytics/SessionState.h"
#include "base/Authentication.h"
#include "data/DataManager.h"
#include "data/UserProfile.h"
#include "legal/ConsentManager.h"
#include "logging/LogManager.h"
#include "network/ProfileRequestType.h"
#include "network/RequestFamily.h"
#include "network/VitalDataRequestType.h"
#include "network/WebService.h"
#include "platform/db/Database.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/Base64.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/graphics/Image.h"
#include "platform/testing/Reset.h"
#include "region/CloudUser.h"
#include "region/FeatureManager.h"
#include "region/RegionSettings.h"
#include "region/RegionSettingsManager.h"
#include "sync/CloudDataManager.h"
#include "sync/CloudDeviceImport.h"
#include "sync/SyncCursor.h"
#include "sync/ViewManager.h"
#include "sync/VitalDataManager.h"
#include "user/UserProfileManager.h"

namespace vantaline {

namespace cloudaccount {

// Each branch on an answer in this part goes through this test: anything under "success" that does
// not equal true counts as a failure.
bool succeeded(const platform::Dictionary& response) {
  return response.get("success") == platform::Value(true);
}

// Works on its own copy of the text. The unsigned char parameter matters: std::tolower is
// undefined for negative values, which a plain char can hold for bytes outside ASCII.
std::string lowerCased(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// A completion of an operation that sends nothing: called once, on the main queue.
void answerNotSent(ResponseCompletion completion) {
  if (!completion)
    return;
  // Queued rather than called in place, so the completion does not run inside the call that asked
  // for it.
  platform::DispatchQueue::main()->async([completion = std::move(completion)] {
    completion(platform::Dictionary{{"success", false}});
  });
}

// A feature that is not there counts the same as one that is switched off.
bool isCloudUser() {
  auto feature = FeatureManager::shared().feature<CloudUser>();
  return feature && feature->isEnabled();
}

// A non-empty list of dictionaries under the key.
const platform::Array* readingList(const platform::Dictionary& data, const char* key) {
  const platform::Array* list = data.get(key).asArray();
  if (!list || list->empty())
    return nullptr;
  // One item of another kind rejects the whole list: [{}, 5] gives null, and nothing of it is
  // imported.
  for (const auto& item : *list)
    if (!item.isDictionary())
      return nullptr;
  return list;
}

}  // namespace cloudaccount

// A refused sign-in is passed on and changes nothing on the phone. After an accepted one the
// completion receives the answer to the second request, the one for the initial details, and not
// the sign-in answer.
void CloudDataManager::handleSignInResponse(const platform::Dictionary& response,
                                            const std::string& email,
                                            const std::string& country,
                                            ResponseCompletion completion) {
  if (!cloudaccount::succeeded(response)) {
    if (completion)
      completion(response);
    return;
  }
  // Has to run before the new email is stored below: the check compares the new address with the
  // stored one, and afterwards the two would be equal and the previous user's data would stay.
  // Being ahead of saveTokens() too, the clearing cannot take the new tokens with it.
  checkDifferentUserLoggedIn(email);
  Authentication::saveTokens(response);
  auto defaults = platform::UserDefaults::standard();
  defaults->removeObjectForKey("emailAddressForSignUp");
  UserProfileManager::setCurrentUserEmail(cloudaccount::lowerCased(email));
  defaults->setBool(true, "isUserLoggedIn");
  Authentication::setUserLoggedIn();
  defaults->synchronize();
  // Comes after the email and the login flags are written, so the opening already meets the new
  // user's state.
  DataManager::shared().openDatabase(false);
  // An empty country means the caller has none to give; the region manager's current selection is
  // saved in its place.
  if (!country.empty()) {
    defaults->setObject(platform::Value(country), "countrySelection");
    defaults->synchronize();
  } else {
    RegionSettingsManager::shared().saveCountrySelection(
        RegionSettingsManager::shared().selectedCountry());
  }
  performProfileRequest(ProfileRequestType(ProfileRequestType::Case::getUserInitialDetails),
                        [completion = std::move(completion)](const platform::Dictionary& answer) {
                          handleInitialDetailsResponse(answer, completion);
                        });
}

// There are three outcomes. A success with a non-empty country is imported, a failed answer takes
// the sign-in back, and a success without a usable country does neither, leaving the user signed
// in with nothing imported. The completion gets the answer in each case.
void CloudDataManager::handleInitialDetailsResponse(const platform::Dictionary& response,
                                                    ResponseCompletion completion) {
  const platform::Value data = response.get("data");
  const platform::Value country = data["user"]["attributes"]["country"];
  if (cloudaccount::succeeded(response) && data.isDictionary() && country.isString() &&
      !country.asString()->empty()) {
    importInitialDetails(*data.asDictionary());
    // Only once the cloud's copy is stored: a default made earlier would wait for upload, keep
    // the cloud's watch settings out and then go up over them.
    UserProfileManager::applyDefaultSettings();
  } else if (!cloudaccount::succeeded(response)) {
    // The sign-in is reported as failed: the phone does not stay signed in to an account whose
    // details never came down.
    undoUnfinishedSignIn();
  }
  if (completion)
    completion(response);
}

// Takes back the login flags and tokens that handleSignInResponse() set. The email and country
// written there are not removed here, and no user data is cleared.
void CloudDataManager::undoUnfinishedSignIn() {
  auto defaults = platform::UserDefaults::standard();
  defaults->removeObjectForKey("isUserLoggedIn");
  Authentication::removeUserLoggedIn();
  Authentication::clearTokens();
  defaults->synchronize();
  DataManager::shared().openDatabase(false);
}

// Without a stored "emailAddress" no earlier user is known and nothing is cleared. Only the new
// address is lowered for the comparison, so this relies on the stored one being in lower case
// already, as handleSignInResponse() writes it.
void CloudDataManager::checkDifferentUserLoggedIn(const std::string& email) {
  auto defaults = platform::UserDefaults::standard();
  if (!defaults->objectForKey("emailAddress").isPresent())
    return;
  const std::string previous = UserProfileManager::currentUserEmail();
  if (!previous.empty() && previous == cloudaccount::lowerCased(email))
    return;
  // Another user (or an address that cannot be read): nothing of the previous user stays.
  defaults->setBool(true, "differentUserLoggedIn");
  DataManager::shared().clearAllUserData(false);
  // Written on both sides of the clearing: the first write holds if the clearing is cut short, the
  // second if the clearing removes the flag with the other settings.
  defaults->setBool(true, "differentUserLoggedIn");
  defaults->synchronize();
}

// The user and the device list are taken over for any account, the readings only with the cloud
// feature on. The readings are stored by queued jobs, which may still be running when this returns
// and the sign-in completion is called.
void CloudDataManager::importInitialDetails(const platform::Dictionary& data) {
  if (const platform::Dictionary* user = data.get("user").asDictionary()) {
    if (!UserProfileManager::saveDownloadedProfile(*user))
      LogManager::addLog("", "The signed-in user's profile was not stored");
    ViewManager::shared().refreshAvailableTabs(false);
    // Needs the profile stored first, because it compares the phone's token with the one in the
    // stored profile and sends only a difference.
    updatePushNotificationToken();
  }
  // saveDevices is a hook that may be unset; the device list is then passed over.
  if (const platform::Array* devices = data.get("deviceList").asArray())
    if (!devices->empty() && cloudDeviceImport().saveDevices)
      cloudDeviceImport().saveDevices(*devices);
  if (!cloudaccount::isCloudUser())
    return;
  auto defaults = platform::UserDefaults::standard();
  // One row ties a key of the answer to the category and the flag its records are stored with, so
  // a further plain list needs only a further row.
  struct Step {
    const char* key;
    VitalDataCategory category;
    bool flag;  // historic for blood pressure, the Apple Health flag for activity
  };
  // "activity" and "activity_ext" share a category and are told apart by the flag alone.
  static constexpr Step kInitialSteps[] = {
      {"bp", VitalDataCategory::bloodPressure, true},
      {"activity", VitalDataCategory::activity, false},
      {"activity_ext", VitalDataCategory::activity, true},
      {"sleep", VitalDataCategory::sleep, false},
      {"weight", VitalDataCategory::weight, false},
      {"temperature", VitalDataCategory::temperature, false},
      {"oxygen", VitalDataCategory::bloodOxygen, false},
  };
  // Each list is a job of its own on a concurrent queue, so the kinds are stored in no fixed
  // order. The job holds copies of the list and the row, as the answer may be gone by the time it
  // runs.
  for (const Step& step : kInitialSteps)
    if (const platform::Array* list = cloudaccount::readingList(data, step.key))
      platform::DispatchQueue::global()->async([records = *list, step] {
        VitalDataManager::shared().saveDownloadedRecords(records, step.category, step.flag);
      });

  // EKG stays out of the table because its presence is remembered even where the region or the
  // service keeps the readings from being stored.
  const platform::Array* ekg = cloudaccount::readingList(data, "ekg");
  // Written for an absent list as well, so that an earlier true does not outlive an answer without
  // EKG readings.
  defaults->setBool(ekg != nullptr, "ekgDataAvailableInCloud");
  if (ekg) {
    for (const auto& entry : *ekg)
      if (entry["deviceType"] == platform::Value("KVQDeviceTypeQuillon")) {
        defaults->setBool(true, "ekgDataFromPulsorMobile6LAvailableInCloud");
        break;
      }
    // Missing settings or a missing device configuration count as a region without EKG.
    auto settings = RegionSettingsManager::shared().selectedRegionSettings();
    const bool regionECG = settings && settings->devicesConfiguration &&
                           settings->devicesConfiguration->isEKGFeatureAvailable();
    auto& vitals = VitalDataManager::shared();
    if (regionECG && vitals.services()->isEKGCloudEnabled())
      platform::DispatchQueue::global()->async([records = *ekg] {
        auto& manager = VitalDataManager::shared();
        // Asked a second time because the setting can change between the queueing of the job and
        // its start.
        if (manager.services()->isEKGCloudEnabled())
          manager.saveDownloadedRecords(records, VitalDataCategory::ekg, false);
      });
  }
  defaults->setBool(false, "differentUserLoggedIn");
  defaults->synchronize();
}

// The login state goes last, so the steps before it still run with that state in place.
void CloudDataManager::resetAfterSignOut(bool keepingDatabase) {
  DataManager::shared().clearAllUserData(keepingDatabase);
  RegionSettingsManager::shared().resetAppLanguage();
  // The consents, "onlineConsentCachingKey" and the consent client's stored data.
  ConsentManager::shared().reset(false);
  clearLoginState();
}

// A caller must not hang needed work on the completion: with no stored token it is never called,
// whereas updatePushNotificationToken() answers that case with a failure.
void CloudDataManager::deletePushToken(ResponseCompletion completion) {
  auto token = platform::UserDefaults::standard()->stringForKey("pushNotificationToken");
  // Nothing to remove: no request and no answer.
  if (!token)
    return;
  ProfileRequestType::Payload payload;
  payload.token = *token;
  performProfileRequest(
      ProfileRequestType(ProfileRequestType::Case::deletePushToken, std::move(payload)),
      std::move(completion));
}

void CloudDataManager::uploadProfileImage(const platform::graphics::Image& image,
                                          ResponseCompletion completion) {
  // The encoded bytes serve only as a test of the picture; the request carries the image itself.
  auto jpeg = image.jpegData(0.5);
  static const platform::Data kJfifStart{0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10};
  // The size is tested first because std::equal reads as many bytes from the picture as kJfifStart
  // holds and would run past the end of a shorter one.
  if (!jpeg || jpeg->size() < kJfifStart.size() ||
      !std::equal(kJfifStart.vector().begin(), kJfifStart.vector().end(), jpeg->vector().begin())) {
    if (completion)
      platform::DispatchQueue::main()->async([completion = std::move(completion)] {
        // This answer has no "success", so uploadPendingProfilePicture() takes it as a failure and
        // leaves the picture pending.
        completion(platform::Dictionary{{"errorCode", ""}});
      });
    return;
  }
  ProfileRequestType::Payload payload;
  // The payload gets an Image object of its own, so the caller's reference need not outlive the
  // call.
  payload.image = std::make_shared<const platform::graphics::Image>(image);
  performProfileRequest(
      ProfileRequestType(ProfileRequestType::Case::uploadProfileImage, std::move(payload)),
      std::move(completion));
}

namespace pendingpicture {

// One upload of the waiting picture at a time: callers that come while it runs go on after its
// answer. Asked from the main queue and the synchronisation queues, so locked.
struct Uploads {
  // Guards `running` and `waiting` together; the waiting steps themselves are called without it.
  std::mutex mutex;
  bool running = false;
  // Holds the step of the caller that started the upload too. Empty functions may be in it, and
  // finish() passes over them.
  std::vector<std::function<void()>> waiting;
};

// Made on first use and never destroyed, so work still running at program exit can reach it. The
// registered reset returns it to idle and drops the waiting steps without calling them.
Uploads& uploads() {
  static auto* state = [] {
    auto* made = new Uploads();
    platform::testing::registerReset("vantaline.PendingProfilePictureUpload", [made] {
      std::lock_guard lock(made->mutex);
      made->running = false;
      made->waiting.clear();
    });
    return made;
  }();
  return *state;
}

// The steps are swapped out under the lock and called after its release: a step may ask for
// another upload, which locks the same non-recursive mutex. Since `running` falls in the same
// locked section, a later caller starts its own upload instead of joining a list already taken.
void finish() {
  std::vector<std::function<void()>> next;
  {
    std::lock_guard lock(uploads().mutex);
    uploads().running = false;
    next.swap(uploads().waiting);
  }
  for (auto& step : next)
    if (step)
      step();
}

}  // namespace pendingpicture

// `then` runs whatever the outcome, at once if nothing is pending. A failed upload leaves the
// picture marked as pending, so the next call tries it again.
void CloudDataManager::uploadPendingProfilePicture(std::function<void()> then) {
  if (!UserProfileManager::isProfilePictureUploadPending()) {
    if (then)
      then();
    return;
  }
  {
    auto& state = pendingpicture::uploads();
    std::lock_guard lock(state.mutex);
    // Adding the step and testing `running` happen under one lock. If A finds it false and B comes
    // during the upload, B only leaves its step, and the one finish() calls A's and then B's.
    state.waiting.push_back(std::move(then));
    if (state.running)
      return;
    state.running = true;
  }
  // Only the caller that raised `running` gets here. Each way out from this point has to go
  // through finish(), or later callers would wait for ever.
  auto bytes = platform::files::readFile(platform::Sandbox::documents() / "ProfilePic.png");
  std::optional<platform::graphics::Image> image;
  if (bytes)
    if (auto decoded = platform::graphics::Image::decode(*bytes))
      image = *decoded;
  // A picture that cannot be read or decoded cannot be sent either; keeping it pending would
  // repeat the vain attempt at each call.
  if (!image) {
    UserProfileManager::setProfilePictureUploadPending(false);
    pendingpicture::finish();
    return;
  }
  uploadProfileImage(*image, [](const platform::Dictionary& answer) {
    if (cloudaccount::succeeded(answer))
      UserProfileManager::setProfilePictureUploadPending(false);
    pendingpicture::finish();
  });
}

// Two look-ups: the code gives a string key, and the key gives the text from the main bundle. A
// code the table does not have goes on as an empty key.
std::string CloudDataManager::localizedMessage(const std::string& errorCode) {
  const auto codes = loadErrorCodes();
  auto it = codes.find(errorCode);
  return platform::Bundle::main().localizedString(it == codes.end() ? std::string() : it->second);
}

void CloudDataManager::handleTextDataResponse(
    const platform::Dictionary& response,
    std::function<void(std::optional<std::string>)> completion) {
  const platform::Value data = response.get("data");
  if (!completion)
    return;
  // A failed request and a "data" of another type look the same to the caller, nullopt, while an
  // empty text is still passed on as a value.
  if (cloudaccount::succeeded(response) && data.isString())
    completion(*data.asString());
  else
    completion(std::nullopt);
}

// The bytes are handed on in each case, so the caller still has them when they are no list. "[]"
// gives an empty list, "[{}, 1]" gives none.
void CloudDataManager::decodeDictionaryList(
    const std::optional<platform::Data>& bytes,
    std::function<void(std::optional<platform::Array>, std::optional<platform::Data>)> completion) {
  if (!completion)
    return;
  std::optional<platform::Array> list;
  if (bytes) {
    auto parsed = platform::Json::parse(bytes->toString());
    if (parsed && parsed->isArray()) {
      list = *parsed->asArray();
      for (const auto& item : *list)
        if (!item.isDictionary()) {
          // The reset destroys the array the loop is walking, so the loop must be left at once.
          list.reset();
          break;
        }
    }
  }
  completion(std::move(list), bytes);
}

// A failure answer here need not mean trouble: it also stands for a token the stored profile
// already has, for which nothing is sent.
void CloudDataManager::updatePushNotificationToken(ResponseCompletion completion) {
  auto token = platform::UserDefaults::standard()->stringForKey("pushNotificationToken");
  if (!token) {
    cloudaccount::answerNotSent(std::move(completion));
    return;
  }
  auto profile = UserProfile::fetch(UserProfileManager::currentUserEmail());
  // Without a stored profile the comparison is with an empty text, so a non-empty phone token
  // counts as changed.
  const std::string profileToken = profile ? profile->pushToken() : std::string();
  if (*token == profileToken || !cloudaccount::isCloudUser()) {
    cloudaccount::answerNotSent(std::move(completion));
    return;
  }
  ProfileRequestType::Payload payload;
  payload.token = *token;
  performProfileRequest(
      ProfileRequestType(ProfileRequestType::Case::updatePushToken, std::move(payload)),
      std::move(completion));
}

void CloudDataManager::sendAppStatistics(ResponseCompletion completion) {
  const platform::Date midnight = platform::Calendar::current().startOfDay(platform::Clock::now());
  // The day is named by its local midnight in milliseconds. One hour ahead of UTC, the second day
  // of 1970 begins 82800 seconds after the epoch and is sent as "82800000". Rounding keeps a
  // product that falls just under a whole number from losing a millisecond.
  const auto dayStart = static_cast<int64_t>(std::llround(midnight.timeIntervalSince1970 * 1000));
  ProfileRequestType::Payload payload;
  payload.details = platform::Dictionary{{"date", std::to_string(dayStart)},
                                         {"timeZone", requestparameters::timeZoneOffsetText()}};
  performProfileRequest(
      ProfileRequestType(ProfileRequestType::Case::trackAppStatistics, std::move(payload)),
      std::move(completion));
}

void CloudDataManager::fetchHeartEducationArticle(ResponseCompletion completion) {
  // The request names a region, so without a saved country it is not sent.
  auto country = RegionSettingsManager::shared().savedCountrySelection();
  if (!country) {
    cloudaccount::answerNotSent(std::move(completion));
    return;
  }
  ProfileRequestType::Payload payload;
  payload.locale = requestparameters::appLanguage();
  payload.region = *country;
  performProfileRequest(
      ProfileRequestType(ProfileRequestType::Case::getHeartEducationArticle, std::move(payload)),
      [completion = std::move(completion)](const platform::Dictionary& response) {
        handleHeartEducationArticleResponse(response, completion);
      });
}

// The availability is kept in the settings and in the user's stored profile. An answer without a
// boolean leaves both as they were.
void CloudDataManager::handleHeartEducationArticleResponse(const platform::Dictionary& response,
                                                           ResponseCompletion completion) {
  const platform::Value available = response.get("data")["cmsArticleAvailable"];
  if (cloudaccount::succeeded(response) && available.isBool()) {
    auto defaults = platform::UserDefaults::standard();
    defaults->setBool(available.boolValue(), "cmsArticleAvailable");
    defaults->synchronize();
    if (auto stored = UserProfile::fetch(UserProfileManager::currentUserEmail())) {
      // The change is made on a detached copy, which is then written over the stored profile
      // inside the transaction.
      UserProfile profile(stored->detachedCopy());
      profile.setIsHeartEducationArticleAvailable(available.boolValue());
      // The result is dropped on purpose of the cast: if the database does not open or the write
      // fails, the value in the settings still stands.
      if (auto database = platform::db::Database::open())
        (void)(*database)->write(
            [&] { (*database)->add(profile, platform::db::UpdatePolicy::all); });
    }
  }
  if (completion)
    completion(response);
}

void CloudDataManager::requestSivaroSessionToken(ResponseCompletion completion) {
  VitalDataRequestType::Payload payload;
  payload.locale = requestparameters::appLanguage();
  payload.timeZone = requestparameters::timeZoneOffsetText();
  performVitalDataRequest(VitalDataRequestType(VitalDataRequestType::Case::getSessionTokenForSivaro,
                                               std::move(payload)),
                          std::move(completion));
}

// Goes out only for a user whose profile is already stored.
void CloudDataManager::fetchUserProfile(ResponseCompletion completion) {
  if (!UserProfile::fetch(UserProfileManager::currentUserEmail())) {
    cloudaccount::answerNotSent(std::move(completion));
    return;
  }
  performProfileRequest(ProfileRequestType(ProfileRequestType::Case::getUser),
                        [completion = std::move(completion)](const platform::Dictionary& answer) {
                          handleUserProfileResponse(answer, completion);
                        });
}

// Both halves of the cursor go, since a page key left behind would belong to the feed of the
// removed time. They have to be gone before uploadEKG() starts.
void CloudDataManager::restartEKGSync() {
  auto defaults = platform::UserDefaults::standard();
  auto keys = syncCursorKeys(VitalDataCategory::ekg);
  defaults->removeObjectForKey(keys->lastSyncTime);
  defaults->removeObjectForKey(keys->nextPageKey);
  defaults->synchronize();
  uploadEKG();
}

}  // namespace vantaline
