// Region pictures: the path of a region's version of a picture, the fallback to the main
// catalogue, the area without regional versions and the Japanese splash bundle.
#include <gtest/gtest.h>

#include "RegionTestSupport.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/graphics/Image.h"
#include "region/AppIconsManager.h"
#include "region/RegionSettingsManager.h"

namespace apptest::appiconsmanagertest {
namespace {

using vantaline::AppIconsManager;
using vantaline::RegionImageFolder;

class AppIconsManagerTest : public RegionTest {
 protected:
  void SetUp() override {
    RegionTest::SetUp();
    writeCountries({country("US", "NA"), country("DE", "EU"), country("JP", "AS")});
    write("NADefaultConfiguration.json", R"({"DISPLAY_CONFIGURATION": {}})");
    write("EUDefaultConfiguration.json",
          R"({"DISPLAY_CONFIGURATION": {"ASSETS_BUNDLE": "RegionA"}})");
    write("JPConfiguration.json", R"({"DISPLAY_CONFIGURATION": {"ASSETS_BUNDLE": "Assets"}})");
  }
  // A one-pixel picture of that grey level at the path (below the resources).
  void picture(const std::string& path, uint8_t level) {
    platform::graphics::Image image(1, 1);
    image.setPixel(0, 0, {level, level, level, 255});
    auto png = image.pngData();
    ASSERT_TRUE(png);
    auto file = resources_ / (path + ".png");
    ASSERT_TRUE(platform::files::createDirectories(file.parent_path()));
    ASSERT_TRUE(platform::files::writeFileAtomically(file, *png));
  }
  static int level(const std::optional<platform::graphics::Image>& image) {
    if (!image)
      return -1;
    auto pixel = image->pixel(0, 0);
    return pixel ? pixel->red : -1;
  }
  static AppIconsManager& icons() { return AppIconsManager::shared(); }
};

TEST_F(AppIconsManagerTest, ARegionBundleGivesTheImageSetPath) {
  vantaline::RegionSettingsManager::shared().setSelectedCountry(std::string("DE"));
  EXPECT_EQ(icons().regionImagePath("x", RegionImageFolder::dashboardSleep),
            "RegionA.bundle/Dashboard/Sleep/x.imageset/x");
  EXPECT_EQ(icons().regionImagePath("Logo", RegionImageFolder::appAndWatchSettings),
            "RegionA.bundle/Profile/App and Watch Settings/Logo.imageset/Logo");
  // A name that is no plain relative path leaves out the image set.
  EXPECT_EQ(icons().regionImagePath("../x", RegionImageFolder::help), "RegionA.bundle/Help");

  vantaline::RegionSettingsManager::shared().setSelectedCountry(std::string("US"));
  EXPECT_EQ(icons().regionImagePath("x", RegionImageFolder::dashboardSleep), std::nullopt);
}

TEST_F(AppIconsManagerTest, PicturesFallBackToTheMainCatalogue) {
  picture("Images/Sleep", 10);
  picture("Images/Moon", 20);
  picture("RegionA.bundle/Dashboard/Sleep/Sleep.imageset/Sleep", 30);
  picture("RegionA.bundle/Sleep.imageset/Moon", 40);
  vantaline::RegionSettingsManager::shared().setSelectedCountry(std::string("DE"));
  EXPECT_EQ(level(icons().image("Sleep", RegionImageFolder::dashboardSleep)), 30);
  EXPECT_EQ(level(icons().image("Moon", RegionImageFolder::dashboardSleep)), 20)
      << "the region bundle lacks it";
  EXPECT_EQ(level(icons().image("Sleep", RegionImageFolder::none)), 10) << "none never looks";
  EXPECT_EQ(level(icons().image("Missing", RegionImageFolder::dashboard)), -1);

  vantaline::RegionSettingsManager::shared().setSelectedCountry(std::string("US"));
  EXPECT_EQ(level(icons().image("Sleep", RegionImageFolder::dashboardSleep)), 10);
}

TEST_F(AppIconsManagerTest, JapaneseLanguagesTakeTheSplashFromTheJapaneseBundle) {
  picture("Images/SplashLogo", 10);
  picture("Assets_JP.bundle/Splash/SplashLogo.imageset/SplashLogo", 50);
  vantaline::RegionSettingsManager::shared().setSelectedCountry(std::string("JP"));
  const std::pair<const char*, int> cases[] = {{"en-JP", 50}, {"ja", 50}, {"en-US", 10}};
  for (auto [language, expected] : cases) {
    SCOPED_TRACE(language);
    platform::UserDefaults::standard()->setObject(platform::Value(language),
                                                  "appLocalizedLanguageKey");
    EXPECT_EQ(level(icons().localizedImage("SplashLogo", RegionImageFolder::splash)), expected);
    EXPECT_EQ(level(icons().image("SplashLogo", RegionImageFolder::splash)), 10);
  }
}

TEST_F(AppIconsManagerTest, FoldersHaveTheirNames) {
  const std::pair<RegionImageFolder, const char*> cases[] = {
      {RegionImageFolder::bpGraph, "BP Graph"},
      {RegionImageFolder::japaneseBundle, "Assets_JP.bundle"},
      {RegionImageFolder::dailyReport, "Daily report"},
      {RegionImageFolder::none, ""},
      {RegionImageFolder::tutorial, "Dashboard/Tutorial"},
      {RegionImageFolder::zlt, "ZLT"}};
  for (auto [folder, name] : cases)
    EXPECT_EQ(icons().folderName(folder), name);
}

}  // namespace
}  // namespace apptest::appiconsmanagertest
