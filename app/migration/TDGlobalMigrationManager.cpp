/*
 * Carries the move from the older app through its statuses. startDataMigration and disableOldApp
 * open the older app by URL, its answers come back through handleMigrationURL, and the import
 * reports through notifications whose handlers advance the status. The status exists twice: an
 * optional value in memory and a name in user defaults that survives a restart; setStatus writes
 * both, setCurrentStatus and dispatchStatusUpdate the one in memory. A step that shows a result
 * therefore saves first and dispatches second, since the pushed screen reads the saved value.
 * Screen changes are queued on the main queue. The reminder prompt keeps its own count and start
 * date.
 */
#include "migration/TDGlobalMigrationManager.h"

#include "migration/TDGlobalFileManager.h"

#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string_view>
#include <utility>

#include "analytics/PushAndInAppManager.h"
#include "base/Authentication.h"
#include "base/UrlSchemeInterface.h"
#include "data/UserProfile.h"
#include "logging/LogManager.h"
#include "migration/TDGlobalDataMigrationErrorManager.h"
#include "migration/TDGlobalMigrationScreen.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/Log.h"
#include "platform/ui/Storyboard.h"
#include "region/RegionSettingsManager.h"
#include "screen/BaseViewController.h"
#include "ui/DateHelpers.h"
#include "ui/Localization.h"
#include "ui/Utilities.h"
#include "user/UserProfileManager.h"

#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/testing/Reset.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/Window.h"
#include "ui/AppHost.h"

namespace vantaline {
namespace globalmigrationmanager {

// These names are what user defaults hold, so changing one makes statuses saved earlier
// unreadable, and they fall back to notStarted. The last name is "complete", without the d of its
// enumerator; savedMigrationStatus accepts both spellings.
constexpr std::array<std::pair<TDGlobalMigrationStatus, const char*>, 9> kMigrationStatusNames{{
    {TDGlobalMigrationStatus::notStarted, "notStarted"},
    {TDGlobalMigrationStatus::started, "started"},
    {TDGlobalMigrationStatus::failed, "failed"},
    {TDGlobalMigrationStatus::dataTransferInProgress, "dataTransferInProgress"},
    {TDGlobalMigrationStatus::dataTransferCompleted, "dataTransferCompleted"},
    {TDGlobalMigrationStatus::disableOldGlobalAppNotStarted, "disableOldGlobalAppNotStarted"},
    {TDGlobalMigrationStatus::disableOldGlobalStarted, "disableOldGlobalStarted"},
    {TDGlobalMigrationStatus::disableOldGlobalFailed, "disableOldGlobalFailed"},
    {TDGlobalMigrationStatus::completed, "complete"},
}};

constexpr const char* kMigrateDataScreen = "TDGlobalMigrateDataViewController";
constexpr const char* kMigrateDataStoryboard = "Profile";

// Reminder prompts by number: the days from the interval's start until the prompt is due.
constexpr std::array<std::pair<const char*, const char*>, 3> kPromptIntervalDays{{
    {"1", "7"},
    {"2", "7"},
    {"3", "7"},
}};

bool olderAppInstalled() {
  return platform::ui::Application::shared().canOpenURL(TDGlobalURLSchemeManager::olderAppScheme);
}

bool accountFromOlderApp() {
  auto profile = UserProfile::fetch(UserProfileManager::currentUserEmail());
  return profile && profile->appRoot() == "TD";
}

// Percent-encodes every byte outside the characters a URL host may hold.
std::string hostEncoded(const std::string& text) {
  // The percent sign is not in the list, so text that is already encoded would be encoded again:
  // "%2F" would become "%252F".
  static constexpr std::string_view kAllowed = "!$&'()*+,-.:;=[]_~";
  std::string out;
  // Taken as unsigned char because std::isalnum has undefined behaviour for negative values, which
  // a plain char may hold for bytes above 127.
  for (unsigned char c : text) {
    if (std::isalnum(c) || kAllowed.find(static_cast<char>(c)) != std::string_view::npos) {
      out.push_back(static_cast<char>(c));
    } else {
      // Room for the percent sign, two hex digits and the terminating null.
      char escaped[4];
      std::snprintf(escaped, sizeof escaped, "%%%02X", c);
      out += escaped;
    }
  }
  return out;
}

// A counter that was never written reads as 0, so the first call stores 1. Synchronised at once
// because the attempt counters are raised just before the user is sent to another app.
void incrementAttemptCounter(const char* key) {
  auto defaults = platform::UserDefaults::standard();
  defaults->setInteger(defaults->integerForKey(key) + 1, key);
  defaults->synchronize();
}

// Rounds to the nearest millisecond instead of cutting off: 12.3456 seconds gives 12346.
int64_t nowMilliseconds() {
  return static_cast<int64_t>(std::llround(platform::Date::now().timeIntervalSince1970 * 1000.0));
}

}  // namespace globalmigrationmanager

// The host of returnUrl is how handleMigrationURL later recognises which request is being
// answered, so these two names must match the ones it compares with.
std::vector<std::pair<std::string, std::string>> TDGlobalURLSchemeManager::returnParameters(
    bool isMigration) {
  return {{"appName", "US/CAN"},
          {"returnUrl", std::string(ownScheme) + "://" +
                            (isMigration ? "migration_callback" : "shutdown_result")}};
}

// Builds the link the older app is opened with. The pairs are joined first and encoded as a whole:
// "&", "=" and ":" pass through, slashes do not, so appName=US/CAN becomes appName=US%2FCAN and
// the "://" in returnUrl becomes ":%2F%2F". Returns nullopt if the result does not parse to a URL
// with a scheme.
std::optional<std::string> TDGlobalURLSchemeManager::makeOldAppURL(bool isMigration,
                                                                   const std::string& action) {
  std::string query;
  for (const auto& [key, value] : returnParameters(isMigration)) {
    if (!query.empty())
      query += "&";
    query += key + "=" + value;
  }
  const std::string url =
      std::string(olderAppScheme) + action + "?" + globalmigrationmanager::hostEncoded(query);
  if (!LinkURL::parse(url).scheme)
    return std::nullopt;
  return url;
}

std::optional<std::string> TDGlobalURLSchemeManager::migrationURL() {
  return makeOldAppURL(true, "vhe_migration");
}

std::optional<std::string> TDGlobalURLSchemeManager::shutdownURL() {
  return makeOldAppURL(false, "application_shutdown");
}

// Forgets the saved progress, after which savedMigrationStatus gives notStarted. The status in
// memory, the prompt count and the reminder's start date are not touched.
void TDGlobalMigrationManager::clearMigrationDefaults() {
  auto defaults = platform::UserDefaults::standard();
  for (const char* key : {"numberOfGlobalAppDisableAttempts", "numberOfGlobalAppMigrationAttempts",
                          "savedMigrationStatus", "isFirstTimeLoginSetupDone"})
    defaults->removeObjectForKey(key);
  defaults->synchronize();
}

TDGlobalMigrationManager& TDGlobalMigrationManager::shared() {
  // Created on first use and never deleted, which lets notification handlers and queued blocks
  // hold a plain pointer to it. The initialiser runs once, so the reset hook is registered once
  // too.
  static TDGlobalMigrationManager* manager = [] {
    auto* made = new TDGlobalMigrationManager();
    platform::testing::registerReset("vantaline.TDGlobalMigrationManager",
                                     [made] { made->reset(); });
    return made;
  }();
  return *manager;
}

// Drops all observers and the recorded names and statuses. The migration status itself stays, both
// in memory and in user defaults.
void TDGlobalMigrationManager::reset() {
  for (const auto& observer : observers_)
    platform::NotificationCenter::defaultCenter().removeObserver(observer);
  observers_.clear();
  // removeRegistration erases the entry it is given, so taking begin() afresh each time avoids
  // using an invalid iterator.
  while (!objectObservers_.empty())
    removeRegistration(objectObservers_.begin());
  received_.clear();
  dispatched_.clear();
}

// Changes the status in memory and in user defaults under one lock, so two callers cannot leave
// the pair with different values. It does not touch the screen; dispatchStatusUpdate does that.
void TDGlobalMigrationManager::setStatus(TDGlobalMigrationStatus status) {
  std::lock_guard guard(mutex_);
  setGlobalMigrationStatus(status);
  auto defaults = platform::UserDefaults::standard();
  defaults->setObject(platform::Value(rawValue(status)), "savedMigrationStatus");
  defaults->synchronize();
}

void TDGlobalMigrationManager::incrementMigrationAttempts() {
  globalmigrationmanager::incrementAttemptCounter("numberOfGlobalAppMigrationAttempts");
}

void TDGlobalMigrationManager::incrementDisableAttempts() {
  globalmigrationmanager::incrementAttemptCounter("numberOfGlobalAppDisableAttempts");
}

void TDGlobalMigrationManager::incrementPromptCount() {
  globalmigrationmanager::incrementAttemptCounter("tdGlobalMigrationPromptCount");
}

// The text shows whole percent: 0.42 gives "42%". A NaN or infinite fraction is written as "0%",
// while the second value returned is the fraction just as it was passed in.
std::pair<std::string, float> TDGlobalMigrationManager::progressBannerText(float fraction) {
  char percentage[32];
  std::snprintf(percentage, sizeof percentage, "%.f%%",
                static_cast<double>(std::isfinite(fraction) ? fraction : 0.0f) * 100.0);
  return {Utilities::formatted(localized("data_migration_progress"), {percentage}), fraction};
}

// Does nothing, and leaves the status alone, if the older app's link cannot be built or opened.
// Observers and status are set before openURL because this app may lose the foreground there, and
// handleMigrationURL accepts the exported document just in the statuses started and failed.
void TDGlobalMigrationManager::startDataMigration() {
  const auto url = TDGlobalURLSchemeManager::migrationURL();
  if (!url || !platform::ui::Application::shared().canOpenURL(*url))
    return;
  // observeMigrationNotifications returns early when observers exist, so removing the old ones
  // first is what makes this a fresh registration.
  removeMigrationObservers();
  observeMigrationNotifications();
  setStatus(TDGlobalMigrationStatus::started);
  platform::Log::write(platform::LogLevel::Debug, LogManager::tag, "url : " + *url);
  platform::ui::Application::shared().openURL(*url);
}

void TDGlobalMigrationManager::disableOldApp() {
  const auto url = TDGlobalURLSchemeManager::shutdownURL();
  if (!url || !platform::ui::Application::shared().canOpenURL(*url))
    return;
  // Set on every try, also after a failure, because handleMigrationURL takes a shutdown_result as
  // the answer to this request just while the status is disableOldGlobalStarted.
  setStatus(TDGlobalMigrationStatus::disableOldGlobalStarted);
  platform::Log::write(platform::LogLevel::Debug, LogManager::tag, "url : " + *url);
  platform::ui::Application::shared().openURL(*url);
}

// Sorts an incoming URL into two kinds: an answer under this app's own scheme, told apart by host,
// or otherwise a document to import. It is ignored unless the user is logged in, has accepted the
// latest policy and still has the older app installed.
void TDGlobalMigrationManager::handleMigrationURL(const std::string& url) {
  if (!Authentication::isUserLoggedIn() || !UserProfileManager::hasAcceptedLatestPolicy())
    return;
  if (!globalmigrationmanager::olderAppInstalled())
    return;
  const LinkURL link = LinkURL::parse(url);
  if (link.scheme && *link.scheme == TDGlobalURLSchemeManager::ownScheme) {
    const std::string host = link.host.value_or("");
    if (host != "shutdown_result" && host != "migration_callback" && host != "vhe_migration") {
      returnToProfileOrDashboard();
      return;
    }
    TDGlobalMigrationStatus status;
    // The process may have ended while the older app was in front, leaving no status in memory.
    // The saved one then takes its place, so the answer is still matched to the step that asked
    // for it.
    if (auto current = globalMigrationStatus()) {
      status = *current;
    } else {
      status = savedMigrationStatus();
      setCurrentStatus(status);
    }
    const auto result = link.queryItem("result");
    // An answer without a result leaves the status as it is. A success, or the result that
    // isResultMinus106 recognises, completes the migration; any other result becomes
    // disableOldGlobalFailed, from which the screen can try again.
    if (status == TDGlobalMigrationStatus::disableOldGlobalStarted && host == "shutdown_result") {
      if (!result)
        return;
      const auto next = (TDGlobalDataMigrationErrorManager::isSuccessResult(url) ||
                         TDGlobalDataMigrationErrorManager::isResultMinus106(url))
                            ? TDGlobalMigrationStatus::completed
                            : TDGlobalMigrationStatus::disableOldGlobalFailed;
      setStatus(next);
      dispatchStatusUpdate(next);
      return;
    }
    if (host == "vhe_migration") {
      // For an account of the older app this goes straight to the switch-off step, which is saved
      // before the screen is pushed. For other accounts the current status is shown again.
      if (globalmigrationmanager::accountFromOlderApp()) {
        setStatus(TDGlobalMigrationStatus::disableOldGlobalAppNotStarted);
        dispatchStatusUpdate(TDGlobalMigrationStatus::disableOldGlobalAppNotStarted);
      } else {
        dispatchStatusUpdate(status);
      }
      return;
    }
    // The value of result is not looked at here: its presence alone marks the transfer as failed.
    // A callback without it sets no new status.
    if (result) {
      setStatus(TDGlobalMigrationStatus::failed);
      dispatchStatusUpdate(TDGlobalMigrationStatus::failed);
    }
    return;
  }
  // The older app's exported document.
  const auto current = globalMigrationStatus();
  // The suffix has five characters, so the size check asks for at least one more before it:
  // "/.mbrt" passes, ".mbrt" alone does not.
  const bool exported = link.path.size() > 5 && link.path.ends_with(".mbrt");
  if (exported && current &&
      (*current == TDGlobalMigrationStatus::started ||
       *current == TDGlobalMigrationStatus::failed)) {
    // This just queues the pop on the main queue, so importArchive is called without waiting for
    // the screen to change.
    returnToProfileOrDashboard();
    TDGlobalFileManager::importArchive(link.withoutQuery());
  }
}

// Acts when the migrate-data screen is on top and leaves any other screen in place. Without a
// profile or dashboard screen in the stack, the dashboard becomes the root.
void TDGlobalMigrationManager::returnToProfileOrDashboard() {
  platform::DispatchQueue::main()->async([] {
    auto navigation = currentNavigationController();
    if (!navigation)
      return;
    auto top = navigation->topViewController();
    if (!top || top->className() != globalmigrationmanager::kMigrateDataScreen)
      return;
    // The names form the outer loop, so the profile wins wherever it stands: in a stack of
    // dashboard, profile and migrate-data screen, the pop goes to the profile although the
    // dashboard comes first.
    for (const char* name : {"ProfileViewController", "DashboardViewController"})
      for (const auto& screen : navigation->viewControllers())
        if (screen->className() == name) {
          navigation->popToViewController(screen.get(), false);
          return;
        }
    BaseViewController::showDashboardAsRoot();
  });
}

// Shows a status in one of two ways: a failure updates the migrate-data screen in place if it is
// on top, and everything else pushes a new one. A transfer in progress changes nothing. Must run
// on the main queue, where both callers queue it.
void TDGlobalMigrationManager::updateMigrationScreen(TDGlobalMigrationStatus status) {
  auto navigation = currentNavigationController();
  if (!navigation || status == TDGlobalMigrationStatus::dataTransferInProgress)
    return;
  auto top = navigation->topViewController();
  if (status == TDGlobalMigrationStatus::failed && top &&
      top->className() == globalmigrationmanager::kMigrateDataScreen) {
    if (auto screen = std::dynamic_pointer_cast<TDGlobalMigrationScreen>(top))
      screen->showMigrationStatus(savedMigrationStatus());
    return;
  }
  // Push and in-app messages are turned off as the screen goes up; finishMigrationFlow later sets
  // them again from the user's opt-in.
  if (RegionSettingsManager::shared().currentCountryCode() && PushAndInAppManager::exists()) {
    PushAndInAppManager::shared().disablePush();
    PushAndInAppManager::shared().pauseInAppMessages();
  }
  auto board = platform::ui::Storyboard::named(globalmigrationmanager::kMigrateDataStoryboard);
  if (!board || !board->contains(globalmigrationmanager::kMigrateDataScreen))
    return;
  navigation->pushViewController(
      board->instantiateViewController(globalmigrationmanager::kMigrateDataScreen), true);
}

// Not a pure query: the first call with the older app installed stores the current time as the
// interval's start. The prompt number is the stored count plus one, so a count of 3 gives "4",
// which has no interval, and the prompts end there.
bool TDGlobalMigrationManager::shouldShowMigrationPrompt() {
  if (!globalmigrationmanager::olderAppInstalled())
    return false;
  auto defaults = platform::UserDefaults::standard();
  double start = defaults->doubleForKey("tdGlobalMigrationReminderStartDate");
  if (start == 0) {
    const int64_t now = globalmigrationmanager::nowMilliseconds();
    defaults->setInteger(now, "tdGlobalMigrationReminderStartDate");
    defaults->synchronize();
    start = static_cast<double>(now);
  }
  const std::string key =
      std::to_string(defaults->integerForKey("tdGlobalMigrationPromptCount") + 1);
  std::optional<int> days;
  for (const auto& [number, interval] : globalmigrationmanager::kPromptIntervalDays)
    if (key == number)
      days = std::atoi(interval);
  if (!days)
    return false;
  const auto calendar = platform::Calendar::current();
  const auto due = calendar.dateByAdding(platform::Calendar::Component::day, *days,
                                         platform::Date(start / 1000.0));
  if (!due)
    return false;
  // Compares whole days, not elapsed hours. With a start on the 1st at 18:00 and 7 days, the
  // prompt is due from midnight on the 8th, after 6 days and 6 hours.
  return startOfDay(*due).timeIntervalSince1970 <=
         startOfDay(platform::Date::now()).timeIntervalSince1970;
}

// Raises the count and restarts the interval, so the next prompt's days run from this showing and
// not from the first check.
void TDGlobalMigrationManager::showMigrationPrompt() {
  showCurrentMigrationStatus();
  incrementPromptCount();
  auto defaults = platform::UserDefaults::standard();
  defaults->setInteger(globalmigrationmanager::nowMilliseconds(),
                       "tdGlobalMigrationReminderStartDate");
  defaults->synchronize();
}

void TDGlobalMigrationManager::showCurrentMigrationStatus() {
  auto status = globalMigrationStatus();
  // With nothing in memory the status to show is derived from the account: the data counts as
  // already moved for an account of the older app, and as not started for any other.
  if (!status)
    status = globalmigrationmanager::accountFromOlderApp()
                 ? TDGlobalMigrationStatus::dataTransferCompleted
                 : TDGlobalMigrationStatus::notStarted;
  auto& self = *this;
  // dispatchStatusUpdate sets the in-memory status; the absent one must stay absent.
  const bool wasAbsent = !globalMigrationStatus();
  platform::DispatchQueue::main()->async([&self, status = *status, wasAbsent] {
    self.dispatched_.push_back(status);
    if (!wasAbsent)
      self.setCurrentStatus(status);
    self.updateMigrationScreen(status);
  });
}

void TDGlobalMigrationManager::tdGlobalDataMigrationStarted(const platform::Notification&) {
  platform::Log::write(platform::LogLevel::Debug, LogManager::tag,
                       "tdGlobalDataMigrationStarted...");
  // Saved without a dispatch, since updateMigrationScreen ignores this status anyway.
  setStatus(TDGlobalMigrationStatus::dataTransferInProgress);
}

void TDGlobalMigrationManager::tdGlobalDataMigrationFailed(const platform::Notification&) {
  platform::Log::write(platform::LogLevel::Debug, LogManager::tag,
                       "tdGlobalDataMigrationFailed...");
  setStatus(TDGlobalMigrationStatus::failed);
  dispatchStatusUpdate(TDGlobalMigrationStatus::failed);
}

void TDGlobalMigrationManager::tdGlobalDataMigrationSuccess(const platform::Notification&) {
  platform::Log::write(platform::LogLevel::Debug, LogManager::tag,
                       "tdGlobalDataMigrationSuccess...");
  setStatus(TDGlobalMigrationStatus::dataTransferCompleted);
  dispatchStatusUpdate(TDGlobalMigrationStatus::dataTransferCompleted);
  // Queued because this code runs inside one of those observers' callbacks; removing them directly
  // would drop the registration whose handler is still executing. The block also runs after the
  // status update queued above it.
  platform::DispatchQueue::main()->async([this] { removeMigrationObservers(); });
}

std::string TDGlobalMigrationManager::rawValue(TDGlobalMigrationStatus status) {
  for (const auto& [value, name] : globalmigrationmanager::kMigrationStatusNames)
    if (value == status)
      return name;
  return "notStarted";
}

std::optional<TDGlobalMigrationStatus> TDGlobalMigrationManager::status(
    const std::string& rawValue) {
  for (const auto& [value, name] : globalmigrationmanager::kMigrationStatusNames)
    if (rawValue == name)
      return value;
  return std::nullopt;
}

// Reads what a restart left behind. A missing or unknown name gives notStarted, so callers always
// get a usable status.
TDGlobalMigrationStatus TDGlobalMigrationManager::savedMigrationStatus() {
  auto saved = platform::UserDefaults::standard()->stringForKey("savedMigrationStatus");
  if (!saved)
    return TDGlobalMigrationStatus::notStarted;
  if (*saved == "completed")
    return TDGlobalMigrationStatus::completed;
  return status(*saved).value_or(TDGlobalMigrationStatus::notStarted);
}

// Merges an absent status with notStarted. Code that must tell the two apart, such as
// showCurrentMigrationStatus, reads globalMigrationStatus() directly.
TDGlobalMigrationStatus TDGlobalMigrationManager::currentStatus() const {
  return globalMigrationStatus().value_or(TDGlobalMigrationStatus::notStarted);
}

void TDGlobalMigrationManager::setCurrentStatus(TDGlobalMigrationStatus status) {
  setGlobalMigrationStatus(status);
}

void TDGlobalMigrationManager::observeMigrationNotifications() {
  std::lock_guard guard(mutex_);
  // Keeps repeated calls from registering twice, which would run each handler twice per
  // notification.
  if (!observers_.empty())
    return;
  using Handler = void (TDGlobalMigrationManager::*)(const platform::Notification&);
  const std::array<std::pair<const char*, Handler>, 3> handlers{{
      {"TDGlobalDataMigrationStart", &TDGlobalMigrationManager::tdGlobalDataMigrationStarted},
      {"TDGlobalDataMigrationSuccess", &TDGlobalMigrationManager::tdGlobalDataMigrationSuccess},
      {"TDGlobalDataMigrationFailed", &TDGlobalMigrationManager::tdGlobalDataMigrationFailed},
  }};
  for (const auto& [name, handler] : handlers) {
    // The lambda outlives this loop, so it keeps its own copy of the name as a string and of the
    // handler pointer.
    std::string received = name;
    observers_.push_back(platform::NotificationCenter::defaultCenter().addObserver(
        name, platform::Value(), platform::DispatchQueue::main(),
        [this, received, handler = handler](const platform::Notification& notification) {
          received_.push_back(received);
          (this->*handler)(notification);
        }));
  }
}

void TDGlobalMigrationManager::removeMigrationObservers() {
  std::lock_guard guard(mutex_);
  for (const auto& observer : observers_)
    platform::NotificationCenter::defaultCenter().removeObserver(observer);
  observers_.clear();
}

// Registers an object beside the manager's own handlers. The manager's registration and the
// clean-up of dead entries happen even for a null observer; an object already registered is not
// added again.
void TDGlobalMigrationManager::observeMigrationNotifications(
    const std::shared_ptr<TDGlobalMigrationObserver>& observer) {
  observeMigrationNotifications();
  for (auto it = objectObservers_.begin(); it != objectObservers_.end();) {
    // Taken before the entry may be erased; erasing from a std::map invalidates just the iterator
    // to the erased element.
    auto next = std::next(it);
    // Entries are keyed by address. If a dead observer's entry stayed, a new object allocated at
    // the same address would look registered and would never receive a notification.
    if (it->second.observer.expired())
      removeRegistration(it);
    it = next;
  }
  if (!observer || objectObservers_.count(observer.get()))
    return;
  using Handler = void (TDGlobalMigrationObserver::*)(const platform::Notification&);
  const std::array<std::pair<const char*, Handler>, 3> handlers{{
      {"TDGlobalDataMigrationStart", &TDGlobalMigrationObserver::tdGlobalDataMigrationStarted},
      {"TDGlobalDataMigrationFailed", &TDGlobalMigrationObserver::tdGlobalDataMigrationFailed},
      {"TDGlobalDataMigrationSuccess", &TDGlobalMigrationObserver::tdGlobalDataMigrationSuccess},
  }};
  ObjectRegistration registration;
  registration.observer = observer;
  // Registration does not keep the observer alive; once it is destroyed, lock() gives null and the
  // notification is dropped.
  std::weak_ptr<TDGlobalMigrationObserver> weak = observer;
  for (const auto& [name, handler] : handlers)
    registration.tokens.push_back(platform::NotificationCenter::defaultCenter().addObserver(
        name, platform::Value(), platform::DispatchQueue::main(),
        [weak, handler = handler](const platform::Notification& notification) {
          if (auto target = weak.lock())
            ((*target).*handler)(notification);
        }));
  objectObservers_.emplace(observer.get(), std::move(registration));
}

// An observer that was never registered is ignored. The manager's own handlers stay in place, as
// do those of other objects.
void TDGlobalMigrationManager::stopObservingMigrationNotifications(
    const TDGlobalMigrationObserver& observer) {
  auto found = objectObservers_.find(&observer);
  if (found != objectObservers_.end())
    removeRegistration(found);
}

bool TDGlobalMigrationManager::isObservingMigrationNotifications(
    const TDGlobalMigrationObserver& observer) const {
  return objectObservers_.count(&observer) != 0;
}

void TDGlobalMigrationManager::removeRegistration(
    std::map<const void*, ObjectRegistration>::iterator found) {
  // The tokens have to be handed back before the erase, which destroys the list holding them. The
  // iterator passed in is invalid afterwards.
  for (const auto& token : found->second.tokens)
    platform::NotificationCenter::defaultCenter().removeObserver(token);
  objectObservers_.erase(found);
}

// Queues the change, so the caller goes on before the status in memory or the screen has changed.
// Nothing is saved here: a status that must survive a restart needs setStatus first.
void TDGlobalMigrationManager::dispatchStatusUpdate(TDGlobalMigrationStatus status) {
  platform::DispatchQueue::main()->async([this, status] {
    setCurrentStatus(status);
    dispatched_.push_back(status);
    updateMigrationScreen(status);
  });
}

// Finds the navigation controller in use, either the window's root itself or the selected tab of a
// tab bar. Returns null if the app, window or root is absent or of another kind, so callers must
// check.
std::shared_ptr<platform::ui::NavigationController>
TDGlobalMigrationManager::currentNavigationController() {
  auto appDelegate = AppHost::current();
  auto window = appDelegate ? appDelegate->window() : nullptr;
  auto root = window ? window->rootViewController() : nullptr;
  if (auto navigation = std::dynamic_pointer_cast<platform::ui::NavigationController>(root))
    return navigation;
  if (auto tabs = std::dynamic_pointer_cast<platform::ui::TabBarController>(root))
    return std::dynamic_pointer_cast<platform::ui::NavigationController>(
        tabs->selectedViewController());
  return nullptr;
}

}  // namespace vantaline
