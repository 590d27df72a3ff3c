// After sign-in, identity, push registration, notification routes and the session steps, no log
// file, console line or crash-reporter breadcrumb carries the device token, the e-mail address,
// the user id or the identity token.
#include <filesystem>
#include <string>
#include <vector>

#include "analytics/SessionState.h"
#include "analytics/WQAnalytics.h"
#include "logging/CrashReporter.h"
#include "logging/LogFileLogger.h"
#include "logging/LogFileManager.h"
#include "logging/LogManager.h"
#include "platform/app/RemoteNotifications.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"
#include "shell/SessionStart.h"
#include "shell/SplashViewController.h"
#include "tests/NotificationTestSupport.h"

namespace apptest {
namespace {

namespace fs = std::filesystem;

class SecretsInLogsTest : public NotificationAppTest {};

TEST_F(SecretsInLogsTest, NoTokenEmailOrUserIdInAnyLineOrBreadcrumb) {
  const std::string email = "Secret.Person@example.com";
  const std::string username = "9f1c-77ab-51d3";
  auto lines = std::make_shared<platform::RecordingLogSink>();
  // The recording sink is added before the analytics set-up and the sign-in, so lines logged by
  // those steps are searched too.
  platform::Log::addSink(lines);
  ::testing::internal::CaptureStderr();

  selectCountry("US");
  vantaline::WQAnalytics::configure();
  signIn(email, username);
  optIn();
  // Five raw bytes; the app keeps them as the hex text "deadbeef42", which is the form the checks
  // below look up and search for.
  platform::RemoteNotifications::shared().setDeviceToken(
      platform::Data({0xde, 0xad, 0xbe, 0xef, 0x42}));
  auto splash = std::make_shared<vantaline::SplashViewController>();
  app().show(splash);
  showHome();
  app().advance(1);
  vantaline::updateSessionState(true, tabs_, *splash);
  vantaline::WQAnalytics::shared().updateUserProperties();
  vantaline::WQAnalytics::applyOptInState();
  center().open(notification("weightNotificationKey_R_2_8_5"));
  center().present(notification("push", platform::Dictionary{{"TYPE", platform::Value("x")}}));
  vantaline::LogManager::addLog("Connect to Device - ", "done", std::string("BLEsmart_0001"),
                                std::string("4F1C2B3A"));
  app().advance(1);
  vantaline::clearLoginState();
  app().advance(1);
  // The log files are read from disk below, so the logger is flushed first. Flushing before the
  // capture ends also keeps whatever it prints within `console`.
  vantaline::LogManager::fileLogger()->flush();
  const std::string console = ::testing::internal::GetCapturedStderr();

  std::string files;
  // An unreadable file adds empty text rather than failing here; the later search for a known line
  // shows that real log text was collected.
  for (const auto& path :
       vantaline::LogManager::fileLogger()->logFileManager()->sortedLogFilePaths())
    files += platform::files::readText(path).value_or("");
  std::string recorded;
  for (const auto& line : lines->lines())
    recorded += line + "\n";
  std::string breadcrumbs;
  for (const auto& crumb : vantaline::CrashReporter::shared().breadcrumbs())
    breadcrumbs += crumb + "\n";
  // An empty string contains no secret, so the search below would pass on missing output. These
  // checks first prove that the files and breadcrumbs hold known text and that the device token
  // really reached the defaults.
  ASSERT_NE(files.find("Connect to Device - done"), std::string::npos);
  ASSERT_NE(breadcrumbs.find("App::didFinishLaunchingWithOptions"), std::string::npos);
  ASSERT_EQ(platform::UserDefaults::standard()->stringForKey("pushNotificationToken"),
            std::string("deadbeef42"));

  // find() is case-sensitive and matches exact text, so secrets are listed in several shapes: the
  // token in both hex cases, the name part of the address in two cases, and the user id with and
  // without its hyphens.
  const std::vector<std::string> secrets = {"deadbeef42",    "DEADBEEF42",           email,
                                            "secret.person", "Secret.Person",        username,
                                            "9f1c77ab51d3",  identityToken(username)};
  for (const auto& secret : secrets) {
    EXPECT_EQ(files.find(secret), std::string::npos) << secret;
    EXPECT_EQ(console.find(secret), std::string::npos) << secret;
    EXPECT_EQ(recorded.find(secret), std::string::npos) << secret;
    EXPECT_EQ(breadcrumbs.find(secret), std::string::npos) << secret;
  }
}

}  // namespace
}  // namespace apptest
