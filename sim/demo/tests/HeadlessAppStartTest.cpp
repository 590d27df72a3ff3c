// The application's headless start: a picture of each start is written into the folder, named in
// the printout with the screen it shows, and the starts leave the process as they found it.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/foundation/Files.h"
#include "platform/testing/Reset.h"
#include "platform/ui/Application.h"
#include "sim/demo/HeadlessAppStart.h"

namespace sim {
namespace {

std::string headlessOutput(const std::filesystem::path& folder, int& result) {
  std::FILE* out = std::tmpfile();
  result = runHeadlessAppStart(out, folder);
  std::string text;
  std::rewind(out);
  char buffer[512];
  while (size_t n = std::fread(buffer, 1, sizeof buffer, out))
    text.append(buffer, n);
  std::fclose(out);
  return text;
}

TEST(HeadlessAppStartTest, WritesAPictureOfEachStart) {
  platform::testing::resetAll();
  const auto folder = platform::files::makeTemporaryDirectory("headless-start-test") / "screens";
  int result = -1;
  const std::string text = headlessOutput(folder, result);
  EXPECT_EQ(result, 0) << text;
  EXPECT_NE(text.find("headless start, pictures in " + folder.string()), std::string::npos);
  for (const char* picture :
       {"splash.png", "welcome.png", "forced-update.png", "tab-bar.png", "dashboard.png"}) {
    const auto path = folder / picture;
    EXPECT_NE(text.find(path.string() + ": "), std::string::npos) << picture;
    std::ifstream file(path, std::ios::binary);
    char signature[8] = {};
    file.read(signature, sizeof signature);
    EXPECT_EQ(std::string(signature + 1, 3), "PNG") << picture;
  }
  // Each start reached its screen: a fresh install the welcome, a signed-in start with an older
  // version than the store's minimum the update pop-up over the splash.
  EXPECT_NE(text.find((folder / "welcome.png").string() + ": WelcomeViewController"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find((folder / "forced-update.png").string() +
                      ": SplashViewController, pop-up ForceUpdatePopUp"),
            std::string::npos)
      << text;
  // A signed-in start with a paired monitor ends on the tab bar.
  EXPECT_NE(text.find((folder / "tab-bar.png").string() + ": DashboardTabBarViewController"),
            std::string::npos)
      << text;
  // The start after the monitor's new readings ends on the dashboard, its steps finished.
  EXPECT_NE(text.find((folder / "dashboard.png").string() + ": DashboardTabBarViewController"),
            std::string::npos)
      << text;
  EXPECT_EQ(text.find("did not finish"), std::string::npos) << text;
  EXPECT_FALSE(platform::ui::Application::shared().delegate());
  std::filesystem::remove_all(folder.parent_path());
  platform::testing::resetAll();
}

}  // namespace
}  // namespace sim
