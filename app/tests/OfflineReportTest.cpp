// The offline report on the signed-in user's database under the virtual clock: the cells of each
// vital's sheet, the entry's choice of sheets and its errors, and the written files read back: the
// workbook through its zip entries and XML (and once through a reader we did not write), the CSV
// file byte for byte.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "base/Milliseconds.h"
#include "data/DataManager.h"
#include "data/Temperature.h"
#include "data/UserProfile.h"
#include "data/UserWatchSettings.h"
#include "data/Weight.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/TimeZone.h"
#include "region/RegionSettings.h"
#include "region/RegionSettingsManager.h"
#include "reports/ShareReportManager.h"
#include "tests/ActivityTestSupport.h"
#include "tests/AppTestSupport.h"
#include "tests/DataTestSupport.h"
#include "tests/WorkbookTestSupport.h"
#include "ui/Localization.h"
#include "user/UserProfileManager.h"
#include "vitals/activity/Activity.h"
#include "vitals/activity/HealthStoreActivities.h"
#include "vitals/bloodpressure/BloodPressure.h"
#include "vitals/bloodpressure/BloodPressureWithQuorel.h"
#include "vitals/sleep/Sleep.h"

namespace apptest {
namespace {

using vantaline::ExcelSheetModel;
using vantaline::FileType;
using vantaline::localized;
using vantaline::ShareReportError;
using vantaline::ShareReportManager;
using Rows = std::vector<std::vector<std::string>>;

// Profile and watch settings records are stored under this same address, so the sheets find the
// units they hold. A record under another address would leave the sheets at their defaults.
const std::string kReportEmail = "report@example.com";
// One hour in milliseconds, the unit of now_ and of the start dates.
constexpr int64_t kReportHour = 3'600'000;

// Dates are counted back from the single now_ read in SetUp. The builders only return objects: a
// sheet function takes them directly, while createOfflineReport sees only what storeRecord has put
// into the database. Tests may change locale, region and stored units as they go, so the order of
// steps within a test matters.
class OfflineReportTest : public DataTest {
 protected:
  void SetUp() override {
    DataTest::SetUp();
    // A fixed zone and locale keep the date and number texts the same on every machine. The
    // readings carry time zone "0" to match.
    platform::TimeZone::setDefault(platform::TimeZone::gmt());
    platform::Locale::setCurrent(platform::Locale("en_US"));
    signInCloud("report-user", "client");
    // A fatal failure here makes gtest skip the test body, so no test runs on a closed database.
    // TearDown still runs.
    ASSERT_TRUE(manager().openDatabaseSynchronously());
    vantaline::UserProfileManager::setCurrentUserEmail(kReportEmail);
    now_ = vantaline::currentTimeMilliseconds();
  }
  void TearDown() override {
    // Pending work finishes while the test's locale and time zone still hold, before the base
    // class takes its part down.
    clock_->clock().runUntilIdle();
    // Clears the override rather than setting a value. The CSV test ends in de_DE, and this is
    // what keeps the comma decimals out of the next test.
    platform::Locale::setCurrent(std::nullopt);
    platform::TimeZone::setDefault(std::nullopt);
    DataTest::TearDown();
  }

  // A larger hoursAgo is an older reading. Mode, error number, AFib and notes stay unset, so a
  // plain reading needs only the six basic columns, and 120, 80 and 64 are the texts the tests
  // look for.
  vantaline::BloodPressure pressure(int64_t hoursAgo, int64_t systolic = 120) {
    vantaline::BloodPressure reading;
    reading.setStartDate(now_ - hoursAgo * kReportHour);
    reading.setTimeZone("0");
    // At offset "0" the local date equals the start date, so no shift is needed.
    reading.setMeasurementLocalDate(reading.startDate());
    reading.setSystolic(systolic);
    reading.setDiastolic(80);
    reading.setPulse(64);
    return reading;
  }
  // Only steps are set; distance and calories are left to the test. Passing 0 steps makes a day
  // that the sheet leaves out.
  vantaline::Activity activity(int64_t hoursAgo, double steps) {
    using vantaline::testing::activityMeasure;
    vantaline::Activity day;
    day.setStartDate(now_ - hoursAgo * kReportHour);
    day.setTimeZone("0");
    // The measure is dated with the day's own start, so the start date has to be set before this
    // line.
    day.setSteps(activityMeasure<vantaline::ActivitySteps>(day.startDate(), steps));
    return day;
  }
  // Needs no earlier region setup, as it loads "US" itself. The fatal assertion returns from this
  // helper only, not from the calling test.
  void useRegionRequiringPPWConsent(bool required) {
    auto& regions = vantaline::RegionSettingsManager::shared();
    regions.loadRegionSettings("US");
    auto settings = regions.selectedRegionSettings();
    ASSERT_TRUE(settings);
    // The flag is changed on a copy, which then becomes the selected region, so the settings
    // object that was loaded keeps its own value.
    auto changed = std::make_shared<vantaline::RegionSettings>(*settings);
    changed->ppwConsentRequired = required;
    regions.setSelectedRegionSettings(changed);
  }
  static std::string documentsEntry(const std::string& name) {
    return (platform::Sandbox::documents() / name).string();
  }
  // A folder that cannot be listed counts as empty.
  static std::vector<std::string> documentsNames() {
    return platform::files::list(platform::Sandbox::documents())
        .value_or(std::vector<std::string>());
  }
  // The files of Documents but the sign-in marker and the database folder.
  static std::vector<std::string> reportFiles() {
    // Only two exact names are left out, so a scratch or partial file would show up here. That is
    // how the tests notice leftovers.
    std::vector<std::string> names;
    for (const auto& name : documentsNames())
      if (name != "userLoggedIn" && name != "Database")
        names.push_back(name);
    return names;
  }

  // Milliseconds; 0 until SetUp has read the virtual clock.
  int64_t now_ = 0;
};

// Binary mode keeps "\r\n" as written, which the byte-for-byte comparison needs. A file that
// cannot be opened reads as an empty text, so the comparison with the expected content fails.
std::string readText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// --- The cells of the sheets

TEST_F(OfflineReportTest, BloodPressureRowsAndColumnsFollowModesQuorelAndConsent) {
  // This reading has everything at once: night mode, error number, AFib and notes. It gives the
  // longest row and brings in both optional columns.
  auto night = pressure(1);
  night.setMeasurementMode(3);
  night.setErrorCodeNightMode(12);
  night.setAtrialFibrillationMode(1);
  night.setNotes("after dinner");
  auto afibOnly = pressure(2, 130);
  afibOnly.setAtrialFibrillationMode(1);
  auto group = pressure(3);
  std::vector<vantaline::BloodPressureWithQuorel> subs;
  // Out of order on purpose: the systolic values are added as 111, 113, 112, so the order 113,
  // 112, 111 in the sheet can only come from sorting.
  for (int64_t n : {1, 3, 2}) {
    vantaline::BloodPressureWithQuorel sub;
    sub.setStartDate(group.startDate() + n * 60'000);
    sub.setTimeZone("0");
    sub.setSystolic(110 + n);
    sub.setDiastolic(70);
    sub.setPulse(60);
    sub.setConsecutiveMeasurement(n);
    subs.push_back(sub);
  }
  group.setQuorel(subs);
  // The series "ppw" together with a detected AFib is what the consent rule looks at; the night
  // reading carries its AFib as a mode instead.
  auto ppw = pressure(4, 140);
  ppw.setDeviceSeries("ppw");
  ppw.setAtrialFibrillationDetection(1);

  const auto sheet = ShareReportManager::bloodPressureSheet({night, afibOnly, group, ppw});
  EXPECT_EQ(sheet.sheetName, localized("share_report_offline_bp_readings_title"));
  // Six basic columns plus measurement mode and error number, both brought in by the night
  // reading.
  ASSERT_EQ(sheet.columnNames->size(), 8u);
  EXPECT_EQ(sheet.columnNames->at(6), localized("share_report_offline_bp_measurement_mode_title"));
  EXPECT_EQ(sheet.columnNames->at(7), localized("share_report_offline_bp_error_number_title"));
  const Rows& rows = *sheet.rowValues;
  // One row for night, one for afibOnly, three for the members of the group and one for ppw make
  // 6.
  ASSERT_EQ(rows.size(), 6u) << "no row of its own for the group; the ppw reading without a region";
  // One cell more than the header has: the AFib label follows the error number without a title of
  // its own.
  EXPECT_EQ(rows[0].size(), 9u);
  EXPECT_EQ((std::vector<std::string>(rows[0].begin() + 2, rows[0].end())),
            (std::vector<std::string>{"120", "80", "64", "after dinner", localized("def_nocturnal"),
                                      "12", localized("def_afib")}));
  // Rows are not padded to the header's width. Without a mode and an error number the label comes
  // straight after the six basic cells, here under the measurement mode title.
  EXPECT_EQ(rows[1].size(), 7u);
  EXPECT_EQ(rows[1][6], localized("def_afib")) << "the label fills the seventh column";
  // The group's rows start at index 2, after night and afibOnly: i = 0, 1, 2 expects 113, 112,
  // 111.
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(rows[2 + i].size(), 6u);
    EXPECT_EQ(rows[2 + i][2], std::to_string(113 - i)) << "highest consecutive number first";
    // Index 5 is the notes column, so the members of a group are marked there.
    EXPECT_EQ(rows[2 + i][5], "Quorel\u2122");
  }
  EXPECT_EQ(rows[5][2], "140");

  useRegionRequiringPPWConsent(true);
  // The night reading stays although it has an AFib label too, and it alone accounts for the eight
  // columns.
  const auto hidden = ShareReportManager::bloodPressureSheet({night, ppw});
  ASSERT_EQ(hidden.rowValues->size(), 1u) << "the ppw AFib reading is left out under consent";
  EXPECT_EQ(hidden.columnNames->size(), 8u);
  useRegionRequiringPPWConsent(false);
  EXPECT_EQ(ShareReportManager::bloodPressureSheet({night, ppw}).rowValues->size(), 2u);

  // Without a night mode or AFib the header keeps its six columns.
  EXPECT_EQ(ShareReportManager::bloodPressureSheet({pressure(5)}).columnNames->size(), 6u);
  // AFib without a night mode adds just one column: 6 + 1 = 7.
  auto onlyAfib = ShareReportManager::bloodPressureSheet({afibOnly});
  EXPECT_EQ(onlyAfib.columnNames->size(), 7u);
}

TEST_F(OfflineReportTest, CellTextsOfTheOtherSheets) {
  vantaline::Sleep night;
  night.setStartDate(now_ - 8 * kReportHour);
  night.setEndDate(now_ - kReportHour);
  night.setTimeZone("0");
  // Minutes: 425 = 7 * 60 + 5, shown as "7 : 5" with the minutes not padded to two digits.
  night.setTotalSleepTime(425);
  // Has start and end but no total sleep time. Such a night still gets its row, with zeros instead
  // of a dash.
  vantaline::Sleep none;
  none.setStartDate(night.startDate());
  none.setEndDate(night.endDate());
  none.setTimeZone("0");
  const auto sleep = ShareReportManager::sleepSheet({night, none});
  EXPECT_EQ(sleep.rowValues->at(0)[1], "7 : 5");
  EXPECT_EQ(sleep.rowValues->at(1)[1], "0 : 0");
  EXPECT_EQ(sleep.columnNames->size(), 4u);

  // Weight, temperature and oxygen cells; a comma-decimal locale for the fraction digits.
  struct WeightCase {
    double kg, bmi, bodyFat;
    const char* locale;
    std::string weight, bmiText, bodyFatText;
  };
  // Weight has at most two fraction digits and no trailing zeros (70 gives "70", 70.456 gives
  // "70.46"), while BMI always shows one. The value for "missing" differs: a BMI of 0 is printed
  // as "0.0" and only -1 becomes "-", but a body fat of 0 is already "-".
  const WeightCase weights[] = {
      {70, 22, 25, "en_US", "70", "22.0", "25%"},
      {70.456, 0, 0, "en_US", "70.46", "0.0", "-"},
      {70.456, -1, 18.25, "de_DE", "70,46", "-", "18,25%"},
  };
  for (const auto& c : weights) {
    // Set before the sheet is built, because weightSheet formats the texts and the cells are plain
    // strings afterwards.
    platform::Locale::setCurrent(platform::Locale(c.locale));
    vantaline::Weight w;
    w.setStartDate(now_);
    w.setTimeZone("0");
    w.setMeasurement(c.kg);
    w.setBmi(c.bmi);
    w.setBodyFatPercentage(c.bodyFat);
    const auto sheet = ShareReportManager::weightSheet({w});
    ASSERT_EQ(sheet.columnNames->size(), 10u);
    EXPECT_EQ(sheet.columnNames->at(2), localized("def_weight") + " (kg)");
    const auto& row = sheet.rowValues->at(0);
    // Unlike the blood pressure rows, a weight row has a cell for each column, with "-" where a
    // value is missing.
    ASSERT_EQ(row.size(), 10u);
    EXPECT_EQ(row[2], c.weight) << c.kg << " in " << c.locale;
    EXPECT_EQ(row[3], c.bmiText) << c.bmi;
    EXPECT_EQ(row[7], c.bodyFatText) << c.bodyFat;
    EXPECT_EQ(row[6], "-") << "no skeletal muscle";
  }
  // The loop ended in de_DE; the texts expected below have a decimal point.
  platform::Locale::setCurrent(platform::Locale("en_US"));

  // One record sets both units, stones for the weight and 1, Fahrenheit, for the temperature. It
  // must be stored before the sheets are built, as they look the units up themselves.
  vantaline::UserProfile profile;
  profile.setEmailAddress(kReportEmail);
  profile.setWeightUnit("st");
  profile.setTemperatureUnit(1);
  storeRecord(profile);
  vantaline::Weight seventy;
  seventy.setStartDate(now_);
  seventy.setTimeZone("0");
  seventy.setMeasurement(70);
  const auto stones = ShareReportManager::weightSheet({seventy});
  EXPECT_EQ(stones.columnNames->at(2), localized("def_weight") + " (st)");
  // 70 kg is about 154.32 lb; 11 stone of 14 lb take 154, which leaves 0.32 lb.
  EXPECT_EQ(stones.rowValues->at(0)[2],
            "11" + localized("def_stone") + "0.32" + localized("def_lb"));

  vantaline::Temperature fever;
  fever.setStartDate(now_);
  fever.setTimeZone("0");
  fever.setTemperatureInCelsius(37.0);
  const auto fahrenheit = ShareReportManager::temperatureSheet({fever});
  // 37.0 * 9 / 5 + 32 = 98.6.
  EXPECT_EQ(fahrenheit.rowValues->at(0)[2], "98.6");
  EXPECT_EQ(fahrenheit.columnNames->at(2),
            localized("def_temperature") + " (" + localized("temperature_fahrenheit_symbol") + ")");
  // Without readings the brackets stay empty, although the stored profile still says Fahrenheit.
  EXPECT_EQ(ShareReportManager::temperatureSheet({}).columnNames->at(2),
            localized("def_temperature") + " ()");
  // Stored under the same address as the Fahrenheit profile; the next sheet has to follow this
  // one.
  vantaline::UserProfile celsius;
  celsius.setEmailAddress(kReportEmail);
  celsius.setTemperatureUnit(0);
  storeRecord(celsius);
  // Temperatures are rounded to one fraction digit: 36.64 gives "36.6".
  fever.setTemperatureInCelsius(36.64);
  EXPECT_EQ(ShareReportManager::temperatureSheet({fever}).rowValues->at(0)[2], "36.6");

  // The percent sign does not depend on the profile or on readings, and this title has no space
  // before the bracket.
  EXPECT_EQ(ShareReportManager::oxygenSheet({}).columnNames->at(2),
            localized("def_oxygen") + "(%)");
}

TEST_F(OfflineReportTest, ActivityRowsHaveStepsAndTheUnitOfTheWatchSettings) {
  using vantaline::testing::activityMeasure;
  // The fraction of a step is cut off, not rounded: 5432.9 becomes "5432".
  auto walked = activity(1, 5432.9);
  walked.setDistance(activityMeasure<vantaline::ActivityDistance>(walked.startDate(), 10.0));
  walked.setCalories(activityMeasure<vantaline::ActivityCalories>(walked.startDate(), 212.0));
  auto still = activity(25, 0);
  // A different type from the app's own activity, accepted in the same list. It has steps only, so
  // its row shows how missing measures look.
  vantaline::HealthStoreActivity health;
  health.startDate = now_ - 49 * kReportHour;
  health.timeZone = "0";
  health.steps = activityMeasure<vantaline::AppleHealthActivitySteps>(health.startDate, 800);

  // No watch settings are stored yet, so the distance is in kilometres.
  const auto km = ShareReportManager::activitySheet({walked, still, health});
  ASSERT_EQ(km.rowValues->size(), 2u) << "the day without steps gives no row";
  EXPECT_EQ(km.rowValues->at(0)[1], "5432");
  EXPECT_EQ(km.rowValues->at(0)[2], "10");
  EXPECT_EQ(km.rowValues->at(0)[3], "212");
  EXPECT_EQ(km.rowValues->at(0)[4], localized("korvane_item_title"));
  // Index 1 is the health store day, since the day without steps between them took no place.
  EXPECT_EQ(km.rowValues->at(1)[3], "-") << "no calories";
  EXPECT_EQ(km.rowValues->at(1)[4], localized("apple_health_button_title"));
  EXPECT_EQ(km.columnNames->at(2), localized("share_report_offline_activity_total_distance_title") +
                                       " (" + localized("def_km") + ")");
  EXPECT_EQ(km.sheetBottomNote, localized("share_report_offline_activity_steps_message"));

  // Distance unit 1 means miles: 10 km is about 6.21 miles, shown as "6.2".
  vantaline::UserWatchSettings settings;
  settings.setEmailAddress(kReportEmail);
  settings.setDistanceUnit(1);
  storeRecord(settings);
  const auto miles = ShareReportManager::activitySheet({walked});
  EXPECT_EQ(miles.rowValues->at(0)[2], "6.2");
  EXPECT_EQ(miles.columnNames->at(2),
            localized("share_report_offline_activity_total_distance_title") + " (" +
                localized("def_mi") + ")");
  // The watch settings still say miles, but a list of health store days alone puts no unit in the
  // title. In the first sheet the unit came with the app's own activities.
  EXPECT_EQ(ShareReportManager::activitySheet({health}).columnNames->at(2),
            localized("share_report_offline_activity_total_distance_title") + " ()");
}

// --- The entry and its files

TEST_F(OfflineReportTest, NoVitalOrNoDataIsNoDataFoundAndWritesNothing) {
  // The clock is in milliseconds and Date is given seconds, hence the division; 86400 * 10 is ten
  // days.
  const auto from = platform::Date(static_cast<double>(now_ / 1000) - 86400 * 10);
  const auto to = platform::Date(static_cast<double>(now_ / 1000));
  auto& reports = ShareReportManager::shared();
  // The test keeps its own pointer to the sink, so the recorded lines can still be read after the
  // sink is removed.
  auto log = std::make_shared<platform::RecordingLogSink>();
  platform::Log::addSink(log);
  // Three ways to the same error: nothing chosen, only an unknown name, and six known vitals over
  // an empty database.
  for (const auto& vitals : std::vector<std::vector<std::string>>{
           {}, {"All"}, {"BP", "Sleep", "Activity", "Weight", "Temperature", "Oxygen"}}) {
    auto made = reports.createOfflineReport(vitals, from, to, FileType::xls);
    ASSERT_FALSE(made) << vitals.size();
    EXPECT_EQ(made.error(), ShareReportError::NoDataFound);
  }
  platform::Log::removeSink(log);
  EXPECT_EQ(log->contains("Undefined vital selected for share report feature"), true)
      << "\"All\" is no vital of the report";
  EXPECT_TRUE(reportFiles().empty());
}

TEST_F(OfflineReportTest, TheWorkbookHoldsTheSheetsAsStringCells) {
  // The systolic value grows with age: 120 one hour ago, 121 two and 122 three hours ago. With the
  // newest first, C2 is "120" and C4 "122".
  for (int64_t hours : {1, 2, 3}) {
    auto reading = pressure(hours, 119 + hours);
    storeRecord(reading);
  }
  const auto from = platform::Date(static_cast<double>(now_ / 1000) - 86400 * 10);
  const auto to = platform::Date(static_cast<double>(now_ / 1000));
  // "All" is skipped without failing the report. Sleep has no data but still gets a sheet, because
  // BP has some; only when no chosen vital has data is the result NoDataFound.
  auto made = ShareReportManager::shared().createOfflineReport({"BP", "All", "Sleep"}, from, to,
                                                               FileType::xls);
  ASSERT_TRUE(made);
  // The result is the file name without its extension. Comparing the whole listing also proves
  // that nothing else was left in Documents.
  EXPECT_EQ(reportFiles(), std::vector<std::string>{*made + ".xlsx"}) << "no scratch file left";
  const auto sheets = readWorkbook(documentsEntry(*made + ".xlsx"));
  ASSERT_EQ(sheets.size(), 2u);
  EXPECT_EQ(sheets[0].name, localized("share_report_offline_bp_readings_title"));
  EXPECT_EQ(sheets[1].name, localized("share_report_offline_sleep_readings_title"));
  EXPECT_EQ(sheets[0].cells.at("A1"), localized("def_date_label"));
  EXPECT_EQ(sheets[0].cells.at("F1"), localized("def_notes"));
  EXPECT_EQ(sheets[0].cells.at("C2"), "120") << "most recent first";
  EXPECT_EQ(sheets[0].cells.at("C4"), "122");
  // The header and three readings end at row 4.
  EXPECT_FALSE(sheets[0].cells.count("A5"));
  EXPECT_TRUE(sheets[0].onlyStringCells) << "\"120\" is a string cell";
  EXPECT_EQ(sheets[1].cells.at("D1"), localized("sleep_end_time_label"));
  EXPECT_EQ(sheets[1].cells.at("A2"), localized("share_report_offline_no_readings_message"));
  // Four column titles and the message for no readings.
  EXPECT_EQ(sheets[1].cells.size(), 5u);
  // This sheet has no note below its table, and only such a note is merged.
  EXPECT_TRUE(sheets[0].merged.empty());
}

TEST_F(OfflineReportTest, TheActivityNoteIsMergedTwoRowsBelowTheTable) {
  // The header and four days fill rows 1 to 5, rows 6 and 7 stay blank and the note stands in row
  // 8, merged over columns A to F. The second sheet has the same title and no rows.
  std::vector<ExcelSheetModel> sheets = {
      ShareReportManager::activitySheet(
          {activity(1, 10), activity(25, 20), activity(49, 30), activity(73, 40)}),
      ShareReportManager::activitySheet({})};
  ASSERT_TRUE(ShareReportManager::writeWorkbook("activity", sheets));
  const auto read = readWorkbook(documentsEntry("activity.xlsx"));
  ASSERT_EQ(read.size(), 2u);
  EXPECT_EQ(read[0].merged, std::vector<std::string>{"A8:F8"});
  EXPECT_EQ(read[0].cells.at("A8"), localized("share_report_offline_activity_steps_message"));
  EXPECT_FALSE(read[0].cells.count("A6"));
  EXPECT_NE(read[1].name, read[0].name) << "a repeated title gets a worksheet name of its own";
  EXPECT_TRUE(read[1].merged.empty()) << "no note without rows";
  EXPECT_EQ(read[1].cells.at("A2"), localized("share_report_offline_no_readings_message"));
}

TEST_F(OfflineReportTest, TheCSVFileIsTheSheetsOneAfterAnother) {
  // The three rows cover the reasons to quote: a comma, a quote and a line break. The second sheet
  // has a header but no rows.
  const std::vector<ExcelSheetModel> sheets = {
      {"BP", std::vector<std::string>{"Date", "Notes"},
       Rows{{"Nov 14, 2023", "said \"fine\""}, {"Nov 13", "plain"}, {"Nov 12", "a\nb"}},
       std::nullopt},
      {"Sleep", std::vector<std::string>{"Date", "Total"}, Rows{}, std::nullopt}};
  ASSERT_TRUE(ShareReportManager::writeCSV("report", sheets));
  // A quote inside a quoted field is doubled, and the "\n" in the note stays a bare "\n" while
  // lines end in "\r\n". A blank line closes each sheet, the last one too.
  EXPECT_EQ(readText(documentsEntry("report.csv")),
            "Date,Notes\r\n"
            "\"Nov 14, 2023\",\"said \"\"fine\"\"\"\r\n"
            "Nov 13,plain\r\n"
            "Nov 12,\"a\nb\"\r\n"
            "\r\n"
            "Date,Total\r\n"
            "\r\n");

  // A field a spreadsheet would read as a formula (=, +, -, @, a tab or a carriage return first)
  // is written as text with an apostrophe before it; a number and the dashes of a missing value
  // stay as they are.
  const std::vector<ExcelSheetModel> formulas = {{"BP", std::vector<std::string>{"Notes"},
                                                  Rows{{"=SUM(A1:A9)"},
                                                       {"+41 79 555"},
                                                       {"-dizzy"},
                                                       {"@cmd"},
                                                       {"\tx"},
                                                       {"\rx"},
                                                       {"-"},
                                                       {"--"},
                                                       {"-12.5"},
                                                       {"+3"},
                                                       {"a=b"},
                                                       {""}},
                                                  std::nullopt}};
  ASSERT_TRUE(ShareReportManager::writeCSV("formulas", formulas));
  // "+41 79 555" is not a number because of its spaces, so it gets the apostrophe, while "+3" and
  // "-12.5" do not. The carriage return also needs quotes, which go around the apostrophe; the tab
  // does not. The first blank line is the row with the empty text, the second closes the sheet.
  EXPECT_EQ(readText(documentsEntry("formulas.csv")),
            "Notes\r\n"
            "'=SUM(A1:A9)\r\n"
            "'+41 79 555\r\n"
            "'-dizzy\r\n"
            "'@cmd\r\n"
            "'\tx\r\n"
            "\"'\rx\"\r\n"
            "-\r\n"
            "--\r\n"
            "-12.5\r\n"
            "+3\r\n"
            "a=b\r\n"
            "\r\n"
            "\r\n");

  // The report's own CSV: a weight with a decimal comma is one quoted field.
  platform::Locale::setCurrent(platform::Locale("de_DE"));
  vantaline::Weight w;
  w.setStartDate(now_ - kReportHour);
  w.setTimeZone("0");
  w.updateMeasurementLocalDate();
  w.setMeasurement(70.456);
  storeRecord(w);
  const auto from = platform::Date(static_cast<double>(now_ / 1000) - 86400);
  const auto to = platform::Date(static_cast<double>(now_ / 1000));
  auto made = ShareReportManager::shared().createOfflineReport({"Weight"}, from, to, FileType::csv);
  ASSERT_TRUE(made);
  const std::string text = readText(documentsEntry(*made + ".csv"));
  // The commas on both sides show that the quoted text is a whole field: 70.456 is rounded to
  // 70,46 and its comma does not split the column.
  EXPECT_NE(text.find(",\"70,46\","), std::string::npos) << text;
}

TEST_F(OfflineReportTest, AFailedWriteLeavesNothingAndIsNotNoDataFound) {
  // A sheet without rows is enough: it can be written, so the failures below come from the name or
  // the folder.
  const std::vector<ExcelSheetModel> sheets = {ShareReportManager::oxygenSheet({})};
  // Names the workbook or the folder would refuse.
  for (const std::string& name : std::vector<std::string>{"a/b", "..", "a\\b", "a\nb", ""}) {
    EXPECT_EQ(ShareReportManager::writeWorkbook(name, sheets).error(),
              ShareReportError::FileNotWritten)
        << name;
    EXPECT_EQ(ShareReportManager::writeCSV(name, sheets).error(), ShareReportError::FileNotWritten);
  }
  // A target that cannot be replaced (a folder of that name): the partial file goes too.
  fs::create_directories(platform::Sandbox::documents() / "taken.xlsx" / "inside");
  // The inner folder keeps the target from being empty, so it cannot simply be removed to make
  // room for the file.
  fs::create_directories(platform::Sandbox::documents() / "taken.csv" / "inside");
  EXPECT_FALSE(ShareReportManager::writeWorkbook("taken", sheets));
  EXPECT_FALSE(ShareReportManager::writeCSV("taken", sheets));
  auto names = reportFiles();
  // Just the two folders made above; a partial file would be a third name.
  EXPECT_EQ(names, (std::vector<std::string>{"taken.csv", "taken.xlsx"}));

  // Without a Documents folder the report is that error, and no folder is made for it.
  const fs::path documents = platform::Sandbox::documents();
  fs::rename(documents, root_ / "Documents-away");
  EXPECT_EQ(ShareReportManager::writeWorkbook("report", sheets).error(),
            ShareReportError::FileNotWritten);
  EXPECT_EQ(ShareReportManager::writeCSV("report", sheets).error(),
            ShareReportError::FileNotWritten);
  // Checked before the real folder is moved back, otherwise the path would exist in any case.
  EXPECT_FALSE(fs::exists(documents));
  // Restores the layout that SetUp made, before TearDown runs.
  fs::rename(root_ / "Documents-away", documents);
}

TEST_F(OfflineReportTest, WorksheetNamesTheWorkbookAccepts) {
  std::vector<ExcelSheetModel> sheets;
  for (const std::string title : {"a[b]:c*d?e/f\\g", "'quoted'",
                                  "Überaus lange Überschrift einer Tabelle", "Same", "same", ""})
    sheets.push_back({title, std::vector<std::string>{}, Rows{}, std::nullopt});
  // Title, columns, rows and note all absent: such a sheet is still named and written.
  sheets.push_back({std::nullopt, std::nullopt, std::nullopt, std::nullopt});
  const auto names = ShareReportManager::worksheetNames(sheets);
  // Each forbidden character becomes one underscore, so "]:" gives two, and quotes at the ends are
  // dropped. The long title is cut to 31 characters, not bytes: each "Ü" takes two bytes in UTF-8,
  // so the result has 33. "same" clashes with "Same" since case does not count, and a missing
  // title takes the sheet's position, 6 and 7.
  EXPECT_EQ(names,
            (std::vector<std::string>{"a_b__c_d_e_f_g", "quoted", "Überaus lange Überschrift einer",
                                      "Same", "same (2)", "Sheet6", "Sheet7"}));
  // Every one of them is taken by the workbook.
  EXPECT_TRUE(ShareReportManager::writeWorkbook("names", sheets));
  const auto read = readWorkbook(documentsEntry("names.xlsx"));
  // Fatal, because the loop below indexes both lists by the same i.
  ASSERT_EQ(read.size(), names.size());
  for (size_t i = 0; i < names.size(); ++i)
    EXPECT_EQ(read[i].name, names[i]);
}

// Six sheets, read by a reader we did not write.
TEST_F(OfflineReportTest, AnotherReaderReadsTheSixSheets) {
  // Only blood pressure has data; the other five sheets must still come out, with their message
  // for no readings.
  storeRecord(*std::make_unique<vantaline::BloodPressure>(pressure(1)));
  const auto from = platform::Date(static_cast<double>(now_ / 1000) - 86400);
  const auto to = platform::Date(static_cast<double>(now_ / 1000));
  auto made = ShareReportManager::shared().createOfflineReport(
      {"BP", "Sleep", "Activity", "Weight", "Temperature", "Oxygen"}, from, to, FileType::xls);
  ASSERT_TRUE(made);
  // Outside Documents, so the listing below holds nothing but the reader's output.
  const fs::path out = root_ / "read-back";
  fs::create_directories(out);
  // With -a the tool writes one CSV file for each worksheet into the folder, named after the
  // sheet. Its output is discarded, so the exit status is the only sign of a failure, and a
  // missing tool fails the test as well.
  const std::string command = "xlsx2csv -a \"" + documentsEntry(*made + ".xlsx") + "\" \"" +
                              out.string() + "\" >/dev/null 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << "xlsx2csv (scripts/bootstrap installs it)";
  const auto files = platform::files::list(out).value_or(std::vector<std::string>());
  ASSERT_EQ(files.size(), 6u);
  const std::string bp =
      readText((out / (localized("share_report_offline_bp_readings_title") + ".csv")).string());
  // The systolic, diastolic and pulse cells side by side, in the order of the sheet's columns.
  EXPECT_NE(bp.find(",120,80,64,"), std::string::npos) << bp;
  const std::string oxygen =
      readText((out / (localized("share_report_offline_oxygen_readings_title") + ".csv")).string());
  EXPECT_NE(oxygen.find(localized("share_report_offline_no_readings_message")), std::string::npos);
}

TEST_F(OfflineReportTest, SignOutRemovesTheMeasurementsWorkbook) {
  // The content does not matter, only the fixed file name. No sign-out runs here; the test calls
  // the removal directly.
  ASSERT_TRUE(platform::files::writeTextAtomically(
      platform::Sandbox::documents() / "MeasurementsReport.xlsx", "old"));
  ShareReportManager::removeMeasurementsReport();
  EXPECT_FALSE(fs::exists(platform::Sandbox::documents() / "MeasurementsReport.xlsx"));
  ShareReportManager::removeMeasurementsReport();  // a missing file only logs
}

}  // namespace
}  // namespace apptest
