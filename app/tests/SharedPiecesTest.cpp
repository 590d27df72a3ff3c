// Pieces the screens of several features share: the tab availability holder's first state, the
// date text of entry fields, an ECG option read from a dictionary, the report preview's title,
// the care-team tutorial's pages, the pairing scan's first state and the manual temperature
// entry's view model.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "devices/connectivity/ConnectedDevice.h"
#include "devices/connectivity/ConnectivityManager.h"
#include "devices/pairing/PairingScanViewController.h"
#include "ecg/symptoms/EKGSymptomsAndOtherOptionInfo.h"
#include "history/ManualEntryForm.h"
#include "platform/dispatch/Clock.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/TimeZone.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ViewController.h"
#include "reports/CareTeamTutorialModel.h"
#include "reports/ReportFiles.h"
#include "sync/ViewManager.h"
#include "tests/AnalyticsTestSupport.h"
#include "ui/DateTextField.h"
#include "ui/Localization.h"
#include "vitals/temperature/AddManualTemperatureViewController.h"

namespace apptest {
namespace {

namespace fs = std::filesystem;
using platform::Dictionary;
using platform::Value;
using vantaline::localized;

class SharedPiecesTest : public AnalyticsAppTest {
 protected:
  void SetUp() override {
    AnalyticsAppTest::SetUp();
    platform::TimeZone::setDefault(platform::TimeZone::create("UTC"));
  }
  void TearDown() override {
    platform::Bundle::setResourceRoot({});
    platform::TimeZone::setDefault(std::nullopt);
    for (const auto& folder : folders_)
      fs::remove_all(folder);
    AnalyticsAppTest::TearDown();
  }
  // A main bundle holding only the file given.
  void bundleWith(const std::string& name, const std::string& content) {
    const fs::path root = platform::files::makeTemporaryDirectory("shared-pieces");
    folders_.push_back(root);
    ASSERT_TRUE(platform::files::writeTextAtomically(root / name, content));
    platform::Bundle::setResourceRoot(root);
  }
  static vantaline::ValidatedReportDate validated(const std::string& text, bool monthFirst) {
    platform::ui::TextField field;
    field.setText(text);
    return vantaline::validatedDateText(field, monthFirst);
  }
  std::vector<fs::path> folders_;
};

TEST_F(SharedPiecesTest, TheTabHolderStartsWithMedicationOnlyAndIsOneObject) {
  vantaline::ViewManager* seen[2] = {nullptr, nullptr};
  std::thread a([&] { seen[0] = &vantaline::ViewManager::shared(); });
  std::thread b([&] { seen[1] = &vantaline::ViewManager::shared(); });
  a.join();
  b.join();
  ASSERT_EQ(seen[0], seen[1]);
  const auto& flags = *seen[0];
  EXPECT_TRUE(flags.isMedicationAvailable);
  EXPECT_FALSE(flags.isEKGAvailable || flags.isPremiumReportAvailable || flags.isRewardAvailable ||
               flags.isInsightAvailable || flags.isCareTeamAvailable);
  EXPECT_EQ(flags.tabIndex, 0);
  EXPECT_EQ(flags.menuTabIndex, 0);
  seen[0]->tabIndex = 3;
  EXPECT_EQ(vantaline::ViewManager::shared().tabIndex, 3);
}

TEST_F(SharedPiecesTest, ATypedDateIsValidWithinTheLastHundredYearsAndNotInTheFuture) {
  // The virtual clock stands at 2023-11-14 22:13:20 UTC.
  struct Case {
    const char* text;
    bool monthFirst;
    bool valid;
  };
  for (const Case& c : std::vector<Case>{{"12/31/1999", true, true},
                                         {"12/31/1999", false, false},
                                         {"31/12/1999", false, true},
                                         {"02/30/2020", true, false},
                                         {" 01/15/2020 \n", true, true},
                                         {"11/14/2023", true, true},
                                         {"11/15/2023", true, false},
                                         {"11/14/1923", true, false},
                                         {"11/15/1923", true, true},
                                         {"   ", true, false},
                                         {"", true, false}}) {
    const auto result = validated(c.text, c.monthFirst);
    EXPECT_EQ(result.isValid, c.valid) << c.text << " month first " << c.monthFirst;
    EXPECT_EQ(result.date.has_value(), c.valid) << c.text;
    if (!c.valid) {
      EXPECT_EQ(result.text, "") << c.text;
    }
  }
  EXPECT_EQ(validated(" 01/15/2020 ", true).text, "01/15/2020");
  const auto year = validated("12/31/1999", true);
  EXPECT_EQ(platform::Calendar::current().component(platform::Calendar::Component::day, *year.date),
            31);
}

TEST_F(SharedPiecesTest, ADisplayedDateReadsBackAsTheSameDayAndTheFormatHasOneRawValue) {
  selectCountry("DE");  // day first
  platform::ui::TextField field;
  const platform::Date day(1'600'000'000);  // 2020-09-13
  vantaline::setDisplayedDate(field, day);
  EXPECT_EQ(field.text(), "13/09/2020");
  const auto read = vantaline::validatedDateText(field, false);
  ASSERT_TRUE(read.isValid);
  EXPECT_EQ(platform::Calendar::current().component(platform::Calendar::Component::day, *read.date),
            13);

  using Format = vantaline::DateTextField::Format;
  EXPECT_EQ(std::string(vantaline::DateTextField::rawValue(Format::dayMonthYear)),
            "dd'*'MM'$'yyyy");
  EXPECT_EQ(vantaline::DateTextField::format("dd'*'MM'$'yyyy"), Format::dayMonthYear);
  EXPECT_EQ(vantaline::DateTextField::format("dd/MM/yyyy"), std::nullopt);
}

TEST_F(SharedPiecesTest, AnOptionEntryTakesEachValueOnlyOfItsKind) {
  const vantaline::EKGSymptomsAndOtherOptionInfo typed(Dictionary{{"type", Value("symptom")},
                                                                  {"id", Value("dizzy")},
                                                                  {"title", Value("def_ok")},
                                                                  {"selected", Value(true)}});
  EXPECT_EQ(typed.type, "symptom");
  EXPECT_EQ(typed.id, "dizzy");
  EXPECT_EQ(typed.title, localized("def_ok"));
  EXPECT_TRUE(typed.selected);
  const vantaline::EKGSymptomsAndOtherOptionInfo wrong(
      Dictionary{{"id", Value(7)}, {"selected", Value("true")}, {"type", Value(1.5)}});
  EXPECT_EQ(wrong.id, "");
  EXPECT_EQ(wrong.type, "");
  EXPECT_FALSE(wrong.selected);
  EXPECT_EQ(wrong.title, localized(""));
}

TEST_F(SharedPiecesTest, TheReportPreviewIsTitledByItsKindAndTheLastCallWins) {
  platform::ui::ViewController preview;
  vantaline::setReportTypeTitle(preview, true);
  EXPECT_EQ(preview.title(), localized("share_report_standard_report"));
  vantaline::setReportTypeTitle(preview, false);
  EXPECT_EQ(preview.title(), localized("def_premium_reports"));
}

TEST_F(SharedPiecesTest, TheTutorialPagesComeInFileOrderOrNotAtAll) {
  EXPECT_EQ(vantaline::CareTeamTutorialViewModel().screenListData.size(), 3u)
      << "the shipped pages";
  const std::string head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\">";
  bundleWith("CareTeamTutorialScreen.plist",
             head +
                 "<array><dict><key>title</key><string>t1</string><key>image</key>"
                 "<string>i1</string></dict><dict><key>image</key><string>i2</string></dict>"
                 "<dict><key>title</key><string>t3</string></dict></array></plist>");
  const auto pages = vantaline::CareTeamTutorialViewModel().screenListData;
  ASSERT_EQ(pages.size(), 3u);
  EXPECT_EQ(pages[0].title, "t1");
  EXPECT_EQ(pages[0].image, std::optional<std::string>("i1"));
  EXPECT_EQ(pages[1].title, localized(""));
  EXPECT_EQ(pages[2].image, std::nullopt);
  for (const std::string body :
       {"<dict><key>title</key><string>t1</string></dict>",
        "<array><dict><key>title</key><string>t1</string></dict><string>x</string></array>"}) {
    bundleWith("CareTeamTutorialScreen.plist", head + body + "</plist>");
    EXPECT_TRUE(vantaline::CareTeamTutorialViewModel().screenListData.empty()) << body;
  }
  bundleWith("Other.plist", head + "<array/></plist>");
  EXPECT_TRUE(vantaline::CareTeamTutorialViewModel().screenListData.empty()) << "no file";
}

TEST_F(SharedPiecesTest, APairingScanStartsEmptyWithTheOlderAppsActiveDevices) {
  auto manager = vantaline::ConnectivityManager::create();
  vantaline::PairingScanViewModel empty(manager);
  EXPECT_EQ(empty.connectivityManager, manager);
  EXPECT_TRUE(empty.scannedDeviceList.empty());
  EXPECT_TRUE(empty.migratedDevices.empty()) << "no devices of the older apps";
  EXPECT_FALSE(empty.ppwConsentScreenOpen);
}

TEST_F(SharedPiecesTest, ANewTemperatureEntryTakesTheProfilesUnitAndFixedRanges) {
  const vantaline::AddManualTemperatureViewModel withoutProfile;
  EXPECT_EQ(withoutProfile.temperatureUnit, 0);
  signIn("fahrenheit@example.com", "0a1b",
         [](vantaline::UserProfile& p) { p.setTemperatureUnit(1); });
  const auto created = platform::Clock::now();
  const vantaline::AddManualTemperatureViewModel model;
  EXPECT_EQ(model.temperatureUnit, 1);
  EXPECT_EQ(model.selectedDate, created);
  EXPECT_EQ(model.selectedTime, vantaline::manualentry::deviceTime(created));
  EXPECT_TRUE(model.initialSelectedDate.empty() && model.initialSelectedTime.empty() &&
              model.currentSelectedDate.empty() && model.currentSelectedTime.empty());
  EXPECT_FALSE(model.resetTime);
  EXPECT_EQ(model.minimum(), 89.6);
  EXPECT_EQ(model.maximum(), 107.6);
  EXPECT_EQ(model.celsiusMinimumRange, 32);
  EXPECT_EQ(model.celsiusMaximumRange, 42);
  EXPECT_EQ(model.maxFractionDigitsForTemperature, 1);
  EXPECT_EQ(model.textPadding, 10);
  EXPECT_EQ(model.timeSelectionViewHeight, 300);
  EXPECT_EQ(model.calendarViewHeight, 380);
}

}  // namespace
}  // namespace apptest
