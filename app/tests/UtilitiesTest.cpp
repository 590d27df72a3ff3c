/*
 * Checks the app's general helpers: numbers, locale formats, timestamps, received values, files,
 * downloads, phone and storage queries, and the screen orientation. Much of what the helpers read
 * is process-wide, such as the locale, the time zone, the user defaults, the carrier and the
 * default database, so a test sets that state first and then calls the helper. The fixture resets
 * the platform before and after a test and gives it a temporary folder as sandbox. Work sent to
 * the main queue has to be run, through the run loop or the harness, before its result can be
 * checked.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/UserQuestionnaire.h"
#include "network/UserProfilePayloadFilterer.h"
#include "platform/app/CellularProvider.h"
#include "platform/db/Configuration.h"
#include "platform/db/Database.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/TimeZone.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/testing/Reset.h"
#include "platform/testing/VirtualClockScope.h"
#include "platform/ui/AppHarness.h"
#include "platform/ui/Application.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ViewController.h"
#include "region/CloudUser.h"
#include "region/FeatureManager.h"
#include "region/UserFeatureChecks.h"
#include "shell/AppDelegate.h"
#include "shell/AppRecords.h"
#include "sim/http/LoopbackHttpServer.h"
#include "ui/Utilities.h"

namespace apptest::utilitiestest {
namespace {

using namespace vantaline;
using platform::Date;
using platform::Value;

class UtilitiesTest : public ::testing::Test {
 protected:
  // The sandbox root and the virtual clock are set after the reset, so nothing the reset does can
  // undo them.
  void SetUp() override {
    root_ = platform::files::makeTemporaryDirectory("utilities-test");
    platform::testing::resetAll();
    platform::Sandbox::setRoot(root_);
    clock_.emplace();
  }
  // Work still waiting on the main loop is run first, while the clock and the folder it may use
  // exist. The folder is deleted last, after the platform reset. Resetting the clock is harmless
  // for a test that has already ended it.
  void TearDown() override {
    platform::RunLoop::main().runUntilIdle();
    clock_.reset();
    platform::testing::resetAll();
    std::filesystem::remove_all(root_);
  }
  // Sets just the default configuration; the file is opened later, by the first code that asks for
  // the database. It lies below root_, so it is deleted with the rest of the test's files.
  void useDatabase() {
    platform::db::Configuration configuration;
    configuration.fileURL = root_ / "user.db";
    configuration.schemaVersion = 1;
    configuration.registry = appRecordRegistry();
    platform::db::Configuration::setDefaultConfiguration(configuration);
  }

  std::filesystem::path root_;
  // An optional, so that a test can end the virtual clock early, as the orientation test does.
  std::optional<platform::testing::VirtualClockScope> clock_;
};

TEST_F(UtilitiesTest, NumbersForGraphsAndLists) {
  // The count is held between 0 and 26: 30 gives the 26 letters up to "Z", and -4 gives an empty
  // list.
  EXPECT_EQ(Utilities::alphabet(30).size(), 26u);
  EXPECT_EQ(Utilities::alphabet(30).back(), "Z");
  EXPECT_EQ(Utilities::alphabet(3), (std::vector<std::string>{"A", "B", "C"}));
  EXPECT_TRUE(Utilities::alphabet(0).empty());
  EXPECT_TRUE(Utilities::alphabet(-4).empty());

  const double nan = std::nan(""), inf = std::numeric_limits<double>::infinity();
  struct Step {
    double maximum, minimum, step;
  };
  // The step follows the span between maximum and minimum: 80 - 60 = 20 gives 5, 110 - 60 = 50
  // gives 10, and 180 - 60 = 120 gives 20. A span of zero or below gives 5, and so does one that
  // is not a number. The last rows have values no 64-bit integer can hold, so a conversion to an
  // integer before the comparison would be undefined.
  const Step steps[] = {{180, 60, 20},     {80, 60, 5},         {110, 60, 10},  {164.9, 60, 20},
                        {164.9, 60.9, 20}, {60, 110, 5},        {nan, 60, 5},   {inf, 60, 20},
                        {-inf, 60, 5},     {1e300, -1e300, 20}, {1e19, 1e19, 5}};
  for (const auto& s : steps)
    EXPECT_EQ(Utilities::graphAxisStep(s.maximum, s.minimum), s.step)
        << s.maximum << " " << s.minimum;

  struct Quotient {
    int64_t a, b, q;
  };
  const int64_t min = std::numeric_limits<int64_t>::min(),
                max = std::numeric_limits<int64_t>::max();
  // Halves round away from zero: 7/2 = 3.5 gives 4 and -7/2 gives -4. Division by zero gives 0.
  // The smallest value divided by -1 is one more than the largest, so it is held at the largest.
  // The largest divided by 1 has to come back exactly, which a detour through double would not
  // manage.
  const Quotient quotients[] = {{7, 2, 4}, {-7, 2, -4},    {5, 3, 2},    {1, 3, 0},
                                {9, 0, 0}, {min, -1, max}, {max, 1, max}};
  for (const auto& q : quotients)
    EXPECT_EQ(Utilities::roundedQuotient(q.a, q.b), q.q) << q.a << "/" << q.b;

  // Each byte takes two lower-case digits, so 0x0A keeps its leading zero.
  EXPECT_EQ(Utilities::hexString(platform::Data({0x0A, 0xFF})), "0aff");
  EXPECT_EQ(Utilities::hexString(platform::Data()), "");
  EXPECT_EQ(Utilities::md5("abc").hex(), "900150983cd24fb0d6963f7d28e17f72");
  EXPECT_EQ(Utilities::sha256(platform::Data::fromString("abc")).hex(),
            "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  // The second argument is a power of ten: 1234 with -1 is 1234 × 0.1 = 123.4. With 0 there is no
  // decimal point at all.
  EXPECT_EQ(Utilities::posixDecimalString(1234, -1), "123.4");
  EXPECT_EQ(Utilities::posixDecimalString(5, 0), "5");
}

TEST_F(UtilitiesTest, FormatsFollowThePhonesLocale) {
  struct Case {
    const char* locale;
    bool dayFirst;
    const char* number;
    const char* time;
  };
  // The French number is written as several literals because a hex escape takes in every hex digit
  // that follows it. Joined up, the digits 234 would become part of the escape before them.
  const Case cases[] = {
      {"en_US", false, "1,234,567", "h:mm a"},
      {"en_GB", true, "1,234,567", "HH:mm"},
      {"de_DE", true, "1.234.567", "HH:mm"},
      {"fr_FR", true,
       "1\xE2\x80\xAF"
       "234\xE2\x80\xAF"
       "567",
       "hh:mm"},
      {"ja_JP", false, "1,234,567", "KK:mm"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.locale);
    // The locale changes between rows within one process, so a helper that kept its format from an
    // earlier row would fail on the next.
    platform::Locale::setCurrent(platform::Locale(c.locale));
    EXPECT_EQ(Utilities::isDayFirstDateFormat(), c.dayFirst);
    EXPECT_EQ(Utilities::formattedNumber(1234567), c.number);
    EXPECT_EQ(Utilities::localizedTimeFormat(), c.time);
  }
}

TEST_F(UtilitiesTest, TimestampsAreSavedAndReadBack) {
  // Two hours east of GMT: 7200 seconds are added as 7200000 milliseconds. Adding them to the
  // largest value would overflow, so the result stays at the largest.
  platform::TimeZone::setDefault(*platform::TimeZone::createWithSecondsFromGMT(7200));
  EXPECT_EQ(Utilities::localTimestamp(0), 7200000);
  EXPECT_EQ(Utilities::localTimestamp(std::numeric_limits<int64_t>::max()),
            std::numeric_limits<int64_t>::max());

  auto defaults = platform::UserDefaults::standard();
  EXPECT_FALSE(savedDate("bpEkgHistoryCustomReadingStartDate"));
  // Dates are stored as whole milliseconds. 1700000000.0004 seconds are 1700000000000.4
  // milliseconds, so the fraction is lost and the date reads back as exactly 1700000000.
  Utilities::saveTimestamp(Date(1700000000.0004), "bpEkgHistoryCustomReadingStartDate");
  EXPECT_EQ(defaults->objectForKey("bpEkgHistoryCustomReadingStartDate"),
            Value(int64_t(1700000000000)));
  EXPECT_EQ(savedDate("bpEkgHistoryCustomReadingStartDate"), Date(1700000000));
  // Nothing is stored for a date that is no 64-bit number of milliseconds.
  for (double bad : {std::nan(""), std::numeric_limits<double>::infinity(), 1e300}) {
    Utilities::saveTimestamp(Date(bad), "ekgHistoryCustomMonthEndDate");
    EXPECT_TRUE(defaults->objectForKey("ekgHistoryCustomMonthEndDate").isAbsent());
  }
  // A stored 0 counts as no date, and a text is not converted even when it consists of digits.
  defaults->setObject(Value(int64_t(0)), "zero");
  defaults->setObject(Value("1700000000000"), "text");
  EXPECT_FALSE(savedDate("zero"));
  EXPECT_FALSE(savedDate("text"));

  // Today and the six days before it are within the last 6 days; tomorrow is not.
  platform::TimeZone::setDefault(platform::TimeZone::gmt());
  const double now = 1700000000;  // the virtual clock's start, 14 Nov 2023 22:13:20
  // Midnight GMT of the clock's day: 1700000000 - 1699920000 = 80000 seconds, which is 22:13:20.
  // The window counts calendar days, so it opens at midnight six days earlier and not 6 × 24 hours
  // before now. One second before that midnight is outside, and so is the midnight that starts
  // tomorrow.
  const double today = 1699920000;
  EXPECT_TRUE(Utilities::isDate(Date(now - 60), 6));
  EXPECT_TRUE(Utilities::isDate(Date(today - 6 * 86400), 6));
  EXPECT_FALSE(Utilities::isDate(Date(today - 6 * 86400 - 1), 6));
  EXPECT_FALSE(Utilities::isDate(Date(today + 86400), 6));
}

TEST_F(UtilitiesTest, RegionCalendarsAndReceivedValues) {
  // The given calendar starts its week on weekday 1, Sunday, so a change to 2, Monday, can be
  // seen.
  platform::Calendar given;
  given.setFirstWeekday(1);
  for (const char* code : {"EU", "AF", "ME"}) {
    auto iso = calendar(std::string(code), given);
    EXPECT_EQ(iso.firstWeekday(), 2) << code;
    EXPECT_EQ(iso.minimumDaysInFirstWeek(), 4) << code;
  }
  // The region code is compared with its case, so "eu" leaves the given calendar's first weekday
  // alone, as do another region and no region.
  for (std::optional<std::string> other :
       {std::optional<std::string>("eu"), std::optional<std::string>("NA"),
        std::optional<std::string>()})
    EXPECT_EQ(calendar(other, given).firstWeekday(), 1);

  Value record(platform::Dictionary{{"userNumberInDevice", Value("42")},
                                    {"isManual", Value(int64_t(1))},
                                    {"deleteFlag", Value(true)},
                                    {"isDiscarded", Value("abc")},
                                    {"padded", Value("  -7 readings")},
                                    {"huge", Value("99999999999999999999")},
                                    {"whole", Value(3.0)},
                                    {"fraction", Value(3.5)},
                                    {"list", Value(platform::Array{Value(1)})}});
  struct Case {
    const char* key;
    std::optional<int64_t> value;
  };
  // Texts are read as far as they are a number: "  -7 readings" gives -7, "abc" gives 0, and one
  // too large for 64 bits gives the largest value. A double counts only when it is whole, so 3.0
  // gives 3 and 3.5 nothing. A boolean counts as a number here.
  const Case cases[] = {{"userNumberInDevice", 42},
                        {"isManual", 1},
                        {"deleteFlag", 1},
                        {"isDiscarded", 0},
                        {"padded", -7},
                        {"huge", std::numeric_limits<int64_t>::max()},
                        {"whole", 3},
                        {"fraction", std::nullopt},
                        {"list", std::nullopt},
                        {"missing", std::nullopt}};
  for (const auto& c : cases)
    EXPECT_EQ(intValue(c.key, record), c.value) << c.key;
  EXPECT_EQ(intValue("x", Value(platform::Array{})), std::nullopt);

  platform::Dictionary dictionary{{"count", Value(int64_t(5))}, {"flag", Value(true)}};
  EXPECT_EQ(Utilities::integerValue(dictionary, "count"), 5);
  // Stricter than intValue above, which turns true into 1: here a boolean is no integer.
  EXPECT_EQ(Utilities::integerValue(dictionary, "flag"), std::nullopt);
  EXPECT_EQ(Utilities::integerValue(dictionary, "none"), std::nullopt);

  platform::Dictionary profile{{"firstName", Value("Jane")},    {"tdPolicy", Value("v2")},
                               {"optIn", Value(true)},          {"cloudOpt", Value(false)},
                               {"forceAcceptPolicy", Value(1)}, {"optInAnalytics", Value(true)}};
  // The flag decides whether anything is removed. With false the profile comes back whole, the
  // consent answers included; with true the five consent keys go and the name stays.
  EXPECT_EQ(UserProfilePayloadFilterer::removeConsentFields(profile, false), profile);
  EXPECT_EQ(UserProfilePayloadFilterer::removeConsentFields(profile, true),
            (platform::Dictionary{{"firstName", Value("Jane")}}));
}

TEST_F(UtilitiesTest, QuestionsAboutTheUser) {
  // No database to open: no questionnaire.
  platform::db::Configuration broken;
  broken.fileURL = root_;  // a folder is no database file
  broken.registry = appRecordRegistry();
  platform::db::Configuration::setDefaultConfiguration(broken);
  EXPECT_FALSE(UserQuestionnaire::latest());
  EXPECT_FALSE(isHealthQuestionnaireAnswered());

  useDatabase();
  EXPECT_FALSE(isHealthQuestionnaireAnswered());
  auto database = platform::db::Database::open();
  ASSERT_TRUE(database);
  // A stored questionnaire without answers does not count as answered. The ethnicity alone is
  // enough, as the next record shows.
  UserQuestionnaire answers;
  ASSERT_TRUE(
      (*database)->write([&] { (*database)->add(answers, platform::db::UpdatePolicy::all); }));
  EXPECT_FALSE(isHealthQuestionnaireAnswered());
  UserQuestionnaire withEthnicity;
  withEthnicity.setEthnicity("asian");
  ASSERT_TRUE((*database)->write(
      [&] { (*database)->add(withEthnicity, platform::db::UpdatePolicy::all); }));
  EXPECT_TRUE(isHealthQuestionnaireAnswered());

  EXPECT_FALSE(isCloudSyncEnabledForUser());
  // The cast is needed to reach the two CloudUser fields. The object belongs to the shared
  // manager, so setting them here changes what isCloudSyncEnabledForUser finds on its next call.
  auto cloud = std::dynamic_pointer_cast<CloudUser>(FeatureManager::shared().feature<CloudUser>());
  ASSERT_TRUE(cloud);
  cloud->isRegionCloudCapable = true;
  cloud->cloudUserFromProfile = true;
  EXPECT_TRUE(isCloudSyncEnabledForUser());
}

TEST_F(UtilitiesTest, FilesStayInsideTheirDocumentsFolder) {
  // Asking for the folder also creates it, as the directory check below shows.
  auto images = Utilities::documentsFolder("ecgfiles-images");
  ASSERT_TRUE(images);
  EXPECT_EQ(*images, platform::Sandbox::documents() / "ecgfiles-images");
  EXPECT_TRUE(platform::files::isDirectory(*images));
  // A name has to be a single plain path component. The empty name and "." would mean the
  // documents folder itself, and the others lead out of it or further down.
  for (const char* bad : {"", ".", "..", "../outside", "a/b"})
    EXPECT_FALSE(Utilities::documentsFolder(bad)) << bad;

  // The missing folders reports/pdf are created on the way. The suffix is appended as given, so it
  // has to bring its own dot.
  auto saved = Utilities::saveFile(platform::Data::fromString("one"), root_ / "reports" / "pdf",
                                   "report", ".pdf");
  ASSERT_TRUE(saved) << saved.error();
  EXPECT_EQ(*saved, (root_ / "reports" / "pdf" / "report.pdf").string());
  // Saving under the same name replaces the file, so the path from the first call now reads "two".
  ASSERT_TRUE(Utilities::saveFile(platform::Data::fromString("two"), root_ / "reports" / "pdf",
                                  "report", ".pdf"));
  EXPECT_EQ(*platform::files::readText(*saved), "two");
  for (const char* bad : {"../report", "a/b", ""})
    EXPECT_FALSE(Utilities::saveFile(platform::Data(), root_, bad, "")) << bad;

  ASSERT_TRUE(platform::files::writeTextAtomically(*images / "a.png", "a"));
  ASSERT_TRUE(platform::files::writeTextAtomically(*images / "nested" / "b.png", "b"));
  // Empties the folder, subfolders included, but keeps the folder itself.
  ASSERT_TRUE(Utilities::removeAllFiles("ecgfiles-images"));
  EXPECT_TRUE(platform::files::isDirectory(*images));
  EXPECT_TRUE(platform::files::list(*images)->empty());
  // A folder that does not exist is an error here and is not created, unlike with documentsFolder.
  auto missing = Utilities::removeAllFiles("standardReport");
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error().code(), ENOENT);
  EXPECT_FALSE(Utilities::removeAllFiles("../ecgfiles-images"));
}

TEST_F(UtilitiesTest, DownloadsLoadOnceAndNeverKeepAFailedAnswer) {
  sim::LoopbackHttpServer server;
  std::vector<std::optional<std::filesystem::path>> answers;
  // Runs one download to its end: the answer arrives through the main queue, so the loop is run
  // until idle before the caller looks at answers. The file type is passed without a dot, unlike
  // the suffix of saveFile.
  auto download = [&](const std::string& path, const std::string& name, const std::string& folder) {
    Utilities::downloadFile(server.baseURL() + path, name, "pdf", folder,
                            [&](std::optional<std::filesystem::path> file) {
                              EXPECT_TRUE(platform::DispatchQueue::main()->isCurrent());
                              answers.push_back(file);
                            });
    platform::RunLoop::main().runUntilIdle();
  };
  // One response is queued for each request that is expected. The repeated download gets none, and
  // the unchanged request count shows that it never reached the server.
  server.enqueue(sim::ScriptedResponse::withStatus(200, "%PDF-report"));
  download("/files/report.pdf", "report-1", "EKGAnalysisReport");
  auto expected = platform::Sandbox::documents() / "EKGAnalysisReport" / "report-1.pdf";
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0], expected);
  EXPECT_EQ(*platform::files::readText(expected), "%PDF-report");
  EXPECT_EQ(server.requestCount(), 1u);
  EXPECT_EQ(server.requests()[0].path, "/files/report.pdf");

  // The second download of the same file loads nothing.
  download("/files/report.pdf", "report-1", "EKGAnalysisReport");
  ASSERT_EQ(answers.size(), 2u);
  EXPECT_EQ(answers[1], expected);
  EXPECT_EQ(server.requestCount(), 1u);

  // A 404 answers nothing and leaves no file.
  server.enqueue(sim::ScriptedResponse::withStatus(404, "not found"));
  download("/files/gone.pdf", "report-2", "EKGAnalysisReport");
  ASSERT_EQ(answers.size(), 3u);
  EXPECT_EQ(answers[2], std::nullopt);
  EXPECT_FALSE(platform::files::exists(platform::Sandbox::documents() / "EKGAnalysisReport" /
                                       "report-2.pdf"));
  EXPECT_EQ(server.requestCount(), 2u);

  // Names that leave their folder, and addresses that are none, are refused without loading.
  download("/x", "../x", "EKGAnalysisReport");
  download("/x", "x", "../x");
  // Called directly because the lambda above would put the server's address in front and so make
  // the text a valid one.
  Utilities::downloadFile(
      "not an address", "x", "pdf", "EKGAnalysisReport",
      [&](std::optional<std::filesystem::path> file) { answers.push_back(file); });
  platform::RunLoop::main().runUntilIdle();
  // A refused download still calls back, once and without a path, so a caller waiting for the
  // answer is not left hanging.
  ASSERT_EQ(answers.size(), 6u);
  EXPECT_EQ(answers[3], std::nullopt);
  EXPECT_EQ(answers[4], std::nullopt);
  EXPECT_EQ(answers[5], std::nullopt);
  EXPECT_EQ(server.requestCount(), 2u);
  // Where the name "../x" would have landed, one level above the report folder.
  EXPECT_FALSE(platform::files::exists(platform::Sandbox::documents() / "x.pdf"));
  EXPECT_FALSE(platform::files::exists(platform::Sandbox::root() / "x"));
}

TEST_F(UtilitiesTest, PhoneCallsNeedTheSchemeAndACarrierWithANetworkCode) {
  // Both conditions are looked up again at each call. The steps add the scheme, then a carrier
  // with an empty network code, then the same carrier with "01", which is the first state that
  // allows calls. Taking the scheme away refuses them again although the carrier is still set.
  auto& application = platform::ui::Application::shared();
  EXPECT_FALSE(Utilities::canMakePhoneCalls());
  application.setOpenableSchemes({"tel"});
  EXPECT_FALSE(Utilities::canMakePhoneCalls());  // no cellular provider
  platform::CellularProvider::setSubscriberCellularProvider(
      platform::CellularProvider::Carrier{"Carrier", "262", "", "de"});
  EXPECT_FALSE(Utilities::canMakePhoneCalls());
  platform::CellularProvider::setSubscriberCellularProvider(
      platform::CellularProvider::Carrier{"Carrier", "262", "01", "de"});
  EXPECT_TRUE(Utilities::canMakePhoneCalls());
  application.setOpenableSchemes({});
  EXPECT_FALSE(Utilities::canMakePhoneCalls());
}

TEST_F(UtilitiesTest, StorageIsShownInWholeMegabytes) {
  // A megabyte is 2^20 bytes here: 64 × 2^30 bytes are 65536MB. The 999 extra bytes of free space
  // are less than one megabyte and are cut off.
  platform::files::setFileSystemAttributesOverride(
      platform::files::FileSystemAttributes{64ull << 30, (10ull << 30) + 999});
  EXPECT_EQ(Utilities::storageSizeText(Utilities::FileSystemAttribute::systemSize), "65536MB");
  EXPECT_EQ(Utilities::storageSizeText(Utilities::FileSystemAttribute::systemFreeSize), "10240MB");
  // From here on the figures come from the real disk, so the test can just ask for something other
  // than "0".
  platform::files::setFileSystemAttributesOverride(std::nullopt);
  EXPECT_NE(Utilities::storageSizeText(Utilities::FileSystemAttribute::systemSize), "0");
  // With the library folder gone the size cannot be read, and the text is then a bare "0" without
  // a unit.
  std::filesystem::remove_all(platform::Sandbox::library());
  EXPECT_EQ(Utilities::storageSizeText(Utilities::FileSystemAttribute::systemSize), "0");
}

TEST_F(UtilitiesTest, TheOrientationLockTurnsTheScreenWhenAsked) {
  // Ends the fixture's virtual clock before the harness is built, so this test runs without it.
  clock_.reset();
  platform::ui::AppHarness harness;
  auto delegate = std::make_shared<AppDelegate>();
  // The lock is kept by the delegate, so lockOrientation needs one set on the shared application.
  platform::ui::Application::shared().setDelegate(delegate);
  harness.show(std::make_shared<platform::ui::ViewController>());
  EXPECT_FALSE(Utilities::isLandscape());

  using Mask = platform::ui::InterfaceOrientationMask;
  // The second argument asks for the screen to turn, and the third chooses landscape or portrait
  // for it. With false in second place the lock alone changes.
  Utilities::lockOrientation(Mask::landscape, false, true);
  EXPECT_EQ(delegate->orientationLock(), Mask::landscape);
  // Lets any queued turn take place first; without this the next check would pass even if one were
  // waiting.
  harness.settle();
  EXPECT_FALSE(Utilities::isLandscape());  // not asked to turn

  Utilities::lockOrientation(Mask::landscape, true, true);
  EXPECT_FALSE(Utilities::isLandscape());  // the request waits for the main queue
  harness.settle();
  EXPECT_TRUE(Utilities::isLandscape());
  EXPECT_EQ(platform::ui::Screen::main().orientation(),
            platform::ui::InterfaceOrientation::landscapeRight);

  // Portrait asked while the lock allows only landscape: refused, nothing turns.
  Utilities::lockOrientation(Mask::landscape, true, false);
  harness.settle();
  EXPECT_TRUE(Utilities::isLandscape());
  // The same request as before, but now the lock allows portrait, so the screen turns back.
  Utilities::lockOrientation(Mask::portrait, true, false);
  harness.settle();
  EXPECT_FALSE(Utilities::isLandscape());
  // The application object is shared and outlives this test, so the test's delegate is taken off
  // it again.
  platform::ui::Application::shared().setDelegate(nullptr);
}

}  // namespace
}  // namespace apptest::utilitiestest
