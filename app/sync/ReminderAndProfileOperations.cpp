// The reminder and profile jobs of the synchronisation queues.
#include "data/UserProfile.h"
#include "medication/ReminderDataManager.h"
#include "medication/ReminderManager.h"
#include "network/ProfileRequestType.h"
#include "network/WebService.h"
#include "platform/foundation/UserDefaults.h"
#include "region/RegionSettings.h"
#include "region/RegionSettingsManager.h"
#include "sync/CloudDataManager.h"
#include "sync/SynchronizationOperation.h"
#include "user/UserProfileManager.h"
#include "vitals/bloodpressure/UserDailyTags.h"

namespace vantaline {

namespace profileoperation {

// Hands the profile's answer on once the days the user tagged and not yet uploaded have gone up
// with it (the user-tag synchronisation marks them synced only when the server accepts them).
// A superseded operation leaves them to the operation that replaced it.
std::function<void(const platform::Dictionary&)> thenUploadDailyTags(
    std::function<bool()> superseded,
    std::function<void(const platform::Dictionary&)> done) {
  return [superseded = std::move(superseded),
          done = std::move(done)](const platform::Dictionary& answer) {
    auto waiting = superseded() ? std::nullopt : UserDailyTags::fetchUnsynced();
    if (!waiting || waiting->empty()) {
      done(answer);
      return;
    }
    CloudDataManager::syncUserTags([done, answer](const platform::Dictionary&) { done(answer); });
  };
}

}  // namespace profileoperation

void MyReminderGetOperation::run(std::function<void(const platform::Dictionary&)> done) {
  // Pages that brought reminders were stored: their notifications are planned again. The older
  // kinds' removal takes the user reminders' notifications too ("bp" is in every blood-pressure
  // identifier), so those are planned again as well unless a watch reminds of them.
  const uint64_t storedBefore = CloudDataManager::storedDownloadPageCount();
  CloudDataManager::downloadReminders(
      [storedBefore, done = std::move(done)](const platform::Dictionary& answer) {
        const platform::Value success = answer["success"];
        if (success.isBool() && success.boolValue() &&
            CloudDataManager::storedDownloadPageCount() != storedBefore) {
          ReminderManager::removeAllPendingReminderNotifications([](bool) {
            if (!UserProfileManager::hasPairedKorvaneWatch(true))
              ReminderManager::scheduleUserReminderNotifications();
          });
          ReminderDataManager::replanAllReminderNotifications();
        }
        if (done)
          done(answer);
      });
}

void ReminderOperation::run(std::function<void(const platform::Dictionary&)> done) {
  auto completionStep = [done = std::move(done)](const platform::Dictionary& answer) {
    if (!UserProfileManager::hasPairedKorvaneWatch(true)) {
      ReminderManager::removeAllPendingReminderNotifications(
          [](bool) { ReminderManager::scheduleUserReminderNotifications(); });
      // The older kinds' removal takes the measurement reminders' notifications of those kinds
      // too ("bp" is in "bpNotificationKey"): they are planned again after it.
      ReminderDataManager::replanAllReminderNotifications();
    }
    done(answer);
  };
  if (UserProfileManager::hasUnsyncedReminders()) {
    CloudDataManager::uploadReminderSettings(std::move(completionStep));
    return;
  }
  CloudDataManager::performProfileRequest(
      ProfileRequestType(ProfileRequestType::Case::getReminders),
      [completionStep = std::move(completionStep)](const platform::Dictionary& answer) {
        CloudDataManager::handleSettingsResponse(answer, completionStep);
      },
      WebService::create());
}

bool ProfileOperation::consentFlag() {
  auto region = RegionSettingsManager::shared().selectedRegionSettings();
  return region && region->oneTrustEnabled &&
         platform::UserDefaults::standard()->boolForKey("onetrustenabled");
}

void ProfileOperation::uploadProfile(BodyAmendment amend,
                                     bool consentFlag,
                                     std::function<void(const platform::Dictionary&)> completion) {
  auto send = [amend = std::move(amend), consentFlag, completion](bool) {
    // What the body was built from: only records still so when the answer comes are marked
    // synced.
    ProfileSyncSnapshot snapshot;
    auto payload = UserProfileManager::buildProfileSyncPayload(&snapshot);
    if (!payload) {
      if (completion)
        completion(platform::Dictionary{{"success", false}});
      return;
    }
    if (amend)
      amend(*payload);
    CloudDataManager::performProfileRequest(
        ProfileRequestType::saveUser(std::move(*payload), consentFlag),
        [completion, snapshot = std::move(snapshot)](const platform::Dictionary& answer) {
          CloudDataManager::handleProfileUploadResponse(answer, snapshot, completion);
        },
        WebService::create());
  };
  if (!UserProfile::fetch(UserProfileManager::currentUserEmail())) {
    send(false);
    return;
  }
  CloudDataManager::performProfileRequest(
      ProfileRequestType(ProfileRequestType::Case::getUser),
      [send = std::move(send), completion](const platform::Dictionary& answer) {
        const platform::Value success = answer["success"];
        if (!success.isBool() || !success.boolValue()) {
          if (completion)
            completion(answer);
          return;
        }
        CloudDataManager::handleUserResponse(answer, send);
      },
      WebService::create());
}

void ProfileOperation::run(std::function<void(const platform::Dictionary&)> finish) {
  auto done = profileoperation::thenUploadDailyTags(
      [op = self<ProfileOperation>()] { return op->isCancelled(); }, std::move(finish));
  // A picture still waiting for upload goes first: the profile read after it names it, not the
  // service's older picture.
  CloudDataManager::uploadPendingProfilePicture([done = std::move(done)]() mutable {
    if (UserProfileManager::hasUnsyncedUserData()) {
      uploadProfile(nullptr, consentFlag(), std::move(done));
      return;
    }
    CloudDataManager::performProfileRequest(
        ProfileRequestType(ProfileRequestType::Case::getUser),
        [done = std::move(done)](const platform::Dictionary& answer) {
          CloudDataManager::handleUserResponse(answer, [done, answer](bool) { done(answer); });
        },
        WebService::create());
  });
}

}  // namespace vantaline
