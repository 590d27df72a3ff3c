// WQNotifications: the app's one notification handler. It schedules the local reminders
// (measurement, appointment and medication reminders, the ECG reminder, the pairing notices) as
// requests of the user-notification centre and finds, counts and removes them by a part of their
// identifier; it routes every opened or arriving notification (reminders by their identifiers,
// local notices and push messages by the "TYPE" of their user info) to the screen it leads to, or
// leaves the navigation in user defaults for the dashboard when the signed-in screens are not
// there yet; it handles the push events (new insight, partner record service, in-app message,
// report ready, partner cardiogram), stores the push device token and makes the campaign client.
// Screens, routes and handlers run on the main thread; scheduling may be started from any thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/ReminderNotificationModel.h"
#include "base/ReportNotificationInfo.h"
#include "platform/foundation/Data.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/Value.h"
#include "platform/notifications/UserNotificationCenter.h"

namespace vantaline {

class CampaignClient;
class ConnectedDevice;
class ReminderDay;
class ReminderViewModel;
class WQAnalytics;

class WQNotifications {
 public:
  // A weekday entry of a reminder as plain values, safe to hand to another thread.
  struct Day {
    std::string day;
    bool enable = false;
  };

  static WQNotifications& shared();

  // --- State ---
  // WQAnalytics::shared(), set when the handler becomes the centre's delegate.
  WQAnalytics* analytics = nullptr;
  platform::UserNotificationCenter& notificationCenter =
      platform::UserNotificationCenter::current();
  // Badge, sound and alert.
  const unsigned options = 7;
  // True while an opened notification is being handled.
  std::atomic<bool> didNotificationTap{false};
  // The last value read of the user's insights-notification switch.
  bool insightsNotificationStatus = false;
  // The report of the last opened report-ready notice, taken by the dashboard.
  std::optional<ReportNotificationInfo> showPremiumReportHistoryScreen;
  // The maximum number of pending requests the centre keeps; the day-by-day scheduling of a
  // medication with an end date adds no more than fit.
  static constexpr size_t maximumPendingRequests =
      platform::UserNotificationCenter::maximumPendingRequests;

  // --- Scheduling (weekday 1 is Sunday; hour and minute are local wall-clock time) ---
  // One repeating request per enabled day that the view model does not skip: identifier the
  // type's key + "_" + reminderId, each day appending "_" w "_" h "_" m to the previous one.
  // A day the user skipped rings instead once on each of the following weeks (the day's
  // identifier + "_" year "_" month "_" day), so that a phone the user does not open meanwhile
  // still reminds; the next planning after the skipped time brings the weekly request back.
  static constexpr int weeksRungAfterASkip = 4;
  void scheduleVitalReminder(ReminderType type,
                             int hour,
                             int minute,
                             const std::vector<ReminderDay>& days,
                             const std::string& reminderId,
                             const ReminderViewModel& viewModel);
  // The older reminder of kind 0 to 4 ("bp", "medication", "weight", "restingHeartRate",
  // "medicalAppointment"): one daily request base_h_m when all seven days are on, else one per
  // enabled day, each appending to the previous identifier. Nothing while the user's
  // notification switch is off.
  void scheduleReminderNotification(int kind,
                                    int hour,
                                    int minute,
                                    const std::vector<ReminderDay>& days);
  // Kind 2 (medication) or 3 (ECG): daily "reminder_<id>_h_m" / "ekg_h_m" when all seven days are
  // on, else "reminder_<id>_w_h_m" / "ekg_w_h_m" per enabled day. A medication with an end date
  // rings on one-off requests instead (scheduleOneTimeRings). Nothing while the user's
  // notification switch is off.
  void scheduleRepeatingReminder(int kind,
                                 int hour,
                                 int minute,
                                 const std::vector<ReminderDay>& days,
                                 const std::string& medicationId);
  // The one-off rings that stand in for a medication's repeating request withdrawn for today:
  // its next days, until the reminders are filed again.
  static constexpr size_t followingReminderCount = 7;
  // A one-off ring of a medication's reminder: the day (any moment of it) and the time of day.
  struct OneTimeRing {
    std::string medicationId;
    platform::Date day;
    int hour = 0;
    int minute = 0;
  };
  // One-off requests for the rings, soonest first, as many as the centre has room for among its
  // pending requests: with many rings ahead every medication keeps its nearest days. Nothing
  // while the user's notification switch is off.
  void scheduleOneTimeRings(std::vector<OneTimeRing> rings);
  // One one-off request at hour:minute on the date's day, under oneTimeReminderIdentifier.
  void scheduleOneTimeReminder(int hour,
                               int minute,
                               const std::string& medicationId,
                               platform::Date date,
                               const platform::NotificationRequest& content);
  // The identifier of a medication's one-off request at hour:minute on the date's day (current
  // calendar): "reminder_<id>_<year>_<month>_<w>_<d>_<h>_<m>" (year and month keep requests of
  // different months apart).
  static std::string oneTimeReminderIdentifier(const std::string& medicationId,
                                               platform::Date date,
                                               int64_t hour,
                                               int64_t minute);
  // The ECG reminder of the current user's ECG settings, every weekday on unless stored off.
  void scheduleEKGReminderFromSettings();
  // The one-off pairing-unmatched notice, 10 seconds from now.
  void schedulePairingUnmatchedNotification();

  // --- Finding and removing (completion steps of the centre's queries) ---
  void removePendingRequests(const std::vector<platform::NotificationRequest>& pending,
                             const std::string& text,
                             std::function<void(bool)> completion = nullptr);
  void removePendingAndDeliveredRequests(const std::vector<platform::NotificationRequest>& pending,
                                         const std::string& text,
                                         std::function<void()> completion = nullptr);
  void countPendingReminderRequests(const std::vector<platform::NotificationRequest>& pending,
                                    std::function<void(int)> completion);
  // Identifiers containing "reminder" in any case; with payloadTypeOnly, those whose user info
  // marks a new insight ("Data"/"TYPE" or "data"/"jsonBody"/"TYPE" the text "100"). Input order.
  void deliveredNotificationIdentifiers(
      const std::vector<platform::DeliveredNotification>& delivered,
      bool payloadTypeOnly,
      std::function<void(std::vector<std::string>)> completion);
  // Starts the centre's query of pending requests, then removePendingRequests with its answer.
  void removePendingNotifications(const std::string& text,
                                  std::function<void(bool)> completion = nullptr);

  // --- Opening and arriving ---
  void handleNotificationPayload(const platform::Value& userInfo);
  void openLocalNotification(const std::string& identifier);
  void willPresent(const platform::DeliveredNotification& notification,
                   std::function<void(unsigned)> completion);
  static bool isPushClientMessage(const platform::Value& userInfo);
  bool openPushMessageLink(const platform::Value& userInfo);
  static bool isVitalReminderIdentifier(const std::string& identifier);
  // The key the identifiers of a reminder kind's requests start with ("bpNotificationKey").
  static std::string vitalReminderKey(ReminderType type);
  static std::optional<std::string> reminderKey(const std::string& identifier);
  void openMedicationReminder(const std::string& identifier);
  void openReminder(ReminderType type);
  // Clears didNotificationTap, then runs the handler with the flag on the main queue, later.
  void onMainQueue(bool tapped, std::function<void(bool)> handler);
  static void runOnMainQueue(std::function<void()> work);
  // With true: first sets `clearing` to false; then sets `setting` to the value; synchronised.
  static void setFlag(bool value, const std::string& clearing, const std::string& setting);
  void presentActivityGoalAchieved();

  // --- Push registration ---
  void becomeNotificationCenterDelegate();
  std::shared_ptr<CampaignClient> makeCampaignClient();
  // Stores the token as lower-case hex under "pushNotificationToken" and, for a signed-in user,
  // asks the web client to upload it. The token is never logged.
  void storeDeviceToken(const platform::Data& token);
  std::string storedInAppMessageUUID() const;

  // --- Push events and notices ---
  void handleNewInsight(bool tapped);
  void checkForUnreadInsight();
  void showNewInsightPopUp(const platform::Dictionary& insight);
  bool shouldShowInsightBanner();
  static void postInsightsUpdated();
  void storeNewInsightFrequency(const std::optional<std::string>& frequency);
  void handleZLTNotification(bool tapped);
  void showZLTUnlinkedNotice();
  void handleInAppMessageNotification(bool tapped);
  void handleReportNotification(bool tapped,
                                const std::string& title,
                                const std::string& body,
                                const ReportNotificationInfo& info);
  void handleCardiogramNotification(bool tapped, const std::string& title, const std::string& body);
  void scheduleDevicePairingNotification(const std::string& deviceModel);
  void openDevicePairingInstructions(const std::string& url);
  void scheduleTransferSuccessNotification(const ConnectedDevice& device, int64_t deviceCategory);
  void openTransferSuccess(int64_t deviceCategory);

  // Opens the device-pairing video; installed by the help-media screens (nothing until then).
  std::function<void()> openDevicePairingVideo;

  void reset();

 private:
  WQNotifications() = default;
};

}  // namespace vantaline
