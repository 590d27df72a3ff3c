// The extended report's view model: the period's two setters keep it at most 366 calendar days,
// the report request turns the period into whole days and hands the answer to the delegate of
// the delivery asked for, the content file gives the information screen's lines and texts, and a
// report file is named after its period. The menu entry of the reports follows the user's kind.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/TimeZone.h"
#include "platform/testing/Reset.h"
#include "platform/testing/VirtualClockScope.h"
#include "reports/PremiumReportViewModel.h"
#include "shell/AppReportServices.h"
#include "shell/CompositionRoot.h"
#include "tabs/Menu.h"
#include "tabs/MenuAvailability.h"
#include "tabs/TabBarFilterStrategy.h"
#include "ui/Localization.h"
#include "user/UserProfileManager.h"

namespace apptest::premiumreportviewmodel {
namespace {

using platform::Array;
using platform::Date;
using platform::Dictionary;
using platform::Value;
using vantaline::PremiumReportViewModel;

// The fixture sets state that is global to the process: the default time zone, the clock and, in
// some tests, the resource root or the sandbox. A test that changes one of these relies on
// TearDown, which runs even after a failed assertion, so that the next test starts from the
// defaults.
class PremiumReportViewModelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::TimeZone::setDefault(*platform::TimeZone::create("Europe/Berlin"));
    // The clock can only be set once the zone is in place, because at() reads the current
    // calendar: now is 1 July 2024, 12:00 in Berlin. The expected dates below are counted from
    // this moment.
    clock_.emplace(at(7, 1, 12));
  }
  void TearDown() override {
    // The resource root is given up before the directory is deleted, so nothing is left pointing
    // at a path that is gone.
    platform::Bundle::setResourceRoot({});
    platform::testing::resetAll();
    // Several tests make no directory, and for them the path is still empty. Where a loop has
    // already deleted its directory, the second removal finds nothing and does no harm.
    if (!root_.empty())
      std::filesystem::remove_all(root_);
    // The scope sits in an optional so that it can end here, at a chosen point, instead of with
    // the fixture's own destruction.
    clock_.reset();
    platform::TimeZone::setDefault(std::nullopt);
  }
  // 2024, local time.
  static Date at(int month, int day, int hour, int minute = 0, int second = 0) {
    // The result is dereferenced without a check, so callers must pass a day that exists, such as
    // 29 February, which 2024 has.
    platform::DateComponents parts;
    parts.year = 2024;
    parts.month = month;
    parts.day = day;
    parts.hour = hour;
    parts.minute = minute;
    parts.second = second;
    return *platform::Calendar::current().date(parts);
  }
  // Calendar days keep the local hour across a change of summer time. 130 days before now is 22
  // February at 12:00, while 130 times 24 hours would land on 11:00 that day, and the exact
  // comparisons would fail.
  static Date days(int count, Date from) {
    return *platform::Calendar::current().dateByAdding(platform::Calendar::Component::day, count,
                                                       from);
  }
  // The cast drops any fraction. The dates passed here fall on whole seconds, so the value is
  // exact.
  static int64_t ms(Date date) { return static_cast<int64_t>(date.timeIntervalSince1970 * 1000); }
  // The bundle holds "PremiumReport.plist" with this content (none: no file).
  void bundleWith(const std::optional<Value>& content) {
    // Each call replaces root_ without deleting the directory it named before. A test that calls
    // this in a loop therefore has to remove the directory at the end of every round, since
    // TearDown knows just the last one.
    root_ = platform::files::makeTemporaryDirectory("premium-report");
    if (content) {
      // A failed assertion leaves this helper alone and not the test that called it. The resource
      // root is then not switched, and the checks that follow would read other content.
      auto xml = platform::PropertyList::serializeXML(*content);
      ASSERT_TRUE(xml);
      ASSERT_TRUE(platform::files::writeTextAtomically(root_ / "PremiumReport.plist",
                                                       std::string(xml->begin(), xml->end())));
    }
    // The root is switched even when no file was written, so that the lookup meets an empty
    // directory and not the content shipped with the app.
    platform::Bundle::setResourceRoot(root_);
  }

  std::filesystem::path root_;
  std::optional<platform::testing::VirtualClockScope> clock_;
};

TEST_F(PremiumReportViewModelTest, TheSettersKeepThePeriodAtMost366CalendarDays) {
  const Date now = platform::Date::now();
  struct Case {
    const char* what;
    std::optional<Date> start, end;
    // Chooses the setter under test: true passes the date to setStartDate, false to setEndDate.
    bool settingStart;
    Date date;
    // The count is the elapsed whole days plus one. It can exceed 366, because a period that is
    // too long is counted before the other end is moved: a start 400 days back gives 401, although
    // the corrected period has 366.
    int64_t days;
    Date expectedStart;
    Date expectedEnd;
  };
  // A moved end lies 365 days from the date just set, which makes 366 with both days counted: an
  // end 40 days back pulls the start to 405 days back. When the dates cross, the correction comes
  // before the count, so that case reports 366. A missing start is treated like one at now, so an
  // end one day back already crosses it.
  const Case cases[] = {
      {"a start 400 days back moves the end to a year after it", days(-30, now), now, true,
       days(-400, now), 401, days(-400, now), days(365, days(-400, now))},
      {"a start after an end 100 days back: the end a year later, at most now", days(-130, now),
       days(-100, now), true, days(-90, now), 91, days(-90, now), now},
      {"a start within the year keeps the end", days(-30, now), now, true, days(-40, now), 41,
       days(-40, now), now},
      {"an end before the start moves the start a year back", days(-30, now), now, false,
       days(-40, now), 366, days(-405, now), days(-40, now)},
      {"an end 401 days after the start moves the start", days(-500, now), now, false,
       days(-99, now), 402, days(-464, now), days(-99, now)},
      {"without a start an end before now moves the start a year before it", std::nullopt,
       days(-3, now), false, days(-1, now), 366, days(-366, now), days(-1, now)},
      // An hour later on the same day is later than the end.
      {"a start an hour after the end is a crossing", days(-1, now), at(6, 1, 9), true,
       at(6, 1, 10), 31, at(6, 1, 10), now},
      {"23 hours to the next day is one day", days(-1, now), at(6, 2, 9), true, at(6, 1, 10), 1,
       at(6, 1, 10), at(6, 2, 9)},
      {"24 hours to the next day are two", days(-1, now), at(6, 2, 10), true, at(6, 1, 10), 2,
       at(6, 1, 10), at(6, 2, 10)},
      {"the same moment is one day", days(-1, now), at(6, 2, 10), true, at(6, 2, 10), 1,
       at(6, 2, 10), at(6, 2, 10)},
  };
  for (const Case& c : cases) {
    PremiumReportViewModel model;
    // The fields are written directly, past the setters, so the starting period reaches the model
    // uncorrected even where it is longer than a year or has no start.
    model.startDate = c.start;
    // Every case gives an end, which the dereference needs; the start may be missing.
    model.endDate = *c.end;
    if (c.settingStart)
      model.setStartDate(c.date);
    else
      model.setEndDate(c.date);
    EXPECT_EQ(model.numberOfDays, c.days) << c.what;
    EXPECT_EQ(model.startDate, c.expectedStart) << c.what;
    EXPECT_EQ(model.endDate, c.expectedEnd) << c.what;
  }
}

// The report answers of the app, one request at a time, answered at once.
class RecordedReports : public vantaline::AppReportServices {
 public:
  struct Request {
    int64_t from, to;
    bool sendMail;
    std::string notes, sendTo;
    bool standard;
  };
  void generateReport(int64_t from,
                      int64_t to,
                      bool sendMail,
                      const std::string& notes,
                      const std::string& sendTo,
                      bool standard,
                      vantaline::ResponseCompletion completion) override {
    // The request is stored before the completion runs, and the completion runs inside this call.
    // A test can therefore read both the request and the delegate's answer as soon as the model's
    // generateReport returns, with no waiting.
    requests.push_back({from, to, sendMail, notes, sendTo, standard});
    // The answer echoes the flag of its own request, which lets the listener show which request an
    // answer belongs to.
    completion(Dictionary{{"success", Value(true)}, {"sendMail", Value(sendMail)}});
  }
  std::vector<Request> requests;
};

class Listener : public vantaline::EmailReportViewModelDelegate {
 public:
  void didReceiveEmailReportResponse(const Dictionary& response) override {
    // The word tells which delegate method was called and the number which request was answered.
    // An answer sent to the wrong method would read "email 0" or "show 1".
    heard.push_back("email " + std::to_string(response.get("sendMail").boolValue()));
  }
  void didReceiveShowReportResponse(const Dictionary& response) override {
    heard.push_back("show " + std::to_string(response.get("sendMail").boolValue()));
  }
  std::vector<std::string> heard;
};

TEST_F(PremiumReportViewModelTest, AReportCoversWholeDaysAndItsAnswerGoesToTheDeliveryAsked) {
  auto reports = std::make_shared<RecordedReports>();
  vantaline::installServices({.reports = reports});
  auto listener = std::make_shared<Listener>();
  PremiumReportViewModel model;
  model.delegate = listener;
  // Both times lie in the middle of a day, so that the widening to midnight and to 23:59:59 shows
  // in the request. Times already on those limits would pass without it.
  model.startDate = at(2, 20, 15, 30);
  model.endDate = at(3, 5, 8, 10);
  model.generateReport("", "", false);
  model.generateReport("doctor@example.org", "for Monday", true);
  // This has to stop the test on failure, as the lines below index into the vector.
  ASSERT_EQ(reports->requests.size(), 2u);
  // Local midnight of the first day, the last second of the last.
  EXPECT_EQ(reports->requests[0].from, ms(at(2, 20, 0)));
  // The upper limit is 23:59:59 exactly, with no 999 milliseconds added.
  EXPECT_EQ(reports->requests[0].to, ms(at(3, 5, 23, 59, 59)));
  EXPECT_FALSE(reports->requests[0].sendMail);
  EXPECT_FALSE(reports->requests[0].standard) << "the extended report";
  EXPECT_TRUE(reports->requests[1].sendMail);
  EXPECT_EQ(reports->requests[1].sendTo, "doctor@example.org");
  EXPECT_EQ(reports->requests[1].notes, "for Monday");
  EXPECT_EQ(listener->heard, (std::vector<std::string>{"show 0", "email 1"}));

  // Without a start the request still goes out, with 0 as its lower limit, and so reaches back to
  // the start of 1970 in UTC.
  model.startDate.reset();
  // The listener is released first, so the third request is judged by what the service recorded
  // and not by what a delegate heard.
  listener.reset();
  model.generateReport("", "", false);
  ASSERT_EQ(reports->requests.size(), 3u);
  EXPECT_EQ(reports->requests[2].from, 0) << "no first day";
}

TEST_F(PremiumReportViewModelTest, TheContentFileGivesThreeLinesInItsOrderAndTheAppsName) {
  const auto list = [](std::vector<Value> items) { return Value(Array(items)); };
  struct Case {
    const char* what;
    std::optional<Value> file;
    std::vector<std::string> lines;
    std::string header;
    size_t dictionaries;
  };
  // Of five keys the third, first and second are used and the rest dropped. With two keys the
  // missing third is skipped, leaving k1 and k2. One number among the keys rejects the whole list,
  // not just that item. "VELMO {AppName}" is replaced as a unit, which is why VELMO is gone from
  // the expected header, and a later bare {AppName} is replaced too.
  const Case cases[] = {
      {"five keys: the third, first and second",
       list({Value(Dictionary{
           {"premiumList", list({Value("k1"), Value("k2"), Value("k3"), Value("k4"), Value("k5")})},
           {"title", Value("VELMO {AppName} report for {AppName}")}})}),
       {"k3", "k1", "k2"},
       "Tandry report for Tandry",
       1},
      {"two keys: those there are, in that order",
       list({Value(Dictionary{{"premiumList", list({Value("k1"), Value("k2")})},
                              {"title", Value("no placeholder")}}),
             Value(Dictionary{})}),
       {"k1", "k2"},
       "no placeholder",
       2},
      {"a list that holds a number: no lines",
       list({Value(Dictionary{{"premiumList", list({Value("k1"), Value(int64_t{2})})}})}),
       {},
       "",
       1},
      {"no list: no lines", list({Value(Dictionary{{"premiumList", Value("k1")}})}), {}, "", 1},
  };
  for (const Case& c : cases) {
    bundleWith(c.file);
    const auto content = PremiumReportViewModel::premiumFeatureContent();
    EXPECT_EQ(content.features, c.lines) << c.what;
    // A file without a title still gives a header, with an empty text under this key. The same
    // holds for the two sub-headers checked next.
    EXPECT_EQ(content.header.get("mainHeader"), Value(c.header)) << c.what;
    EXPECT_EQ(content.header.get("subHeader1"), Value("")) << c.what;
    EXPECT_EQ(content.header.get("subHeader1Content"), Value("")) << c.what;
    // The content above comes from the first dictionary, while this loader returns each one in the
    // file, so the second case counts 2.
    EXPECT_EQ(PremiumReportViewModel::loadPremiumReports().size(), c.dictionaries) << c.what;
    platform::Bundle::setResourceRoot({});
    std::filesystem::remove_all(root_);
  }
  // No file at all and a file whose top level is a dictionary instead of a list must end alike.
  for (const auto& file : {std::optional<Value>(), std::optional<Value>(Value(Dictionary{}))}) {
    bundleWith(file);
    const auto content = PremiumReportViewModel::premiumFeatureContent();
    EXPECT_TRUE(content.features.empty());
    // Here the header has no keys at all, unlike a readable file without a title, whose keys are
    // present with empty texts.
    EXPECT_TRUE(content.header.empty());
    // The fallback is a list with one empty dictionary, not an empty list, so a caller can take
    // the first element even then.
    EXPECT_EQ(PremiumReportViewModel::loadPremiumReports(), std::vector<Dictionary>{Dictionary()});
    platform::Bundle::setResourceRoot({});
    std::filesystem::remove_all(root_);
  }
}

TEST_F(PremiumReportViewModelTest, TheShippedContentIsTranslatedAndNamesTheApp) {
  // No resource root is set in this test, so the content comes from the app's own resources. The
  // trends line leads because the third key of the file is shown first.
  const auto content = PremiumReportViewModel::premiumFeatureContent();
  EXPECT_EQ(content.features,
            (std::vector<std::string>{vantaline::localized("premium_report_feature_trends"),
                                      vantaline::localized("premium_report_feature_summary"),
                                      vantaline::localized("premium_report_feature_doctor")}));
  const std::string header = content.header.get("mainHeader").stringOr("");
  EXPECT_NE(header.find("Tandry"), std::string::npos) << header;
  EXPECT_EQ(header.find("{AppName}"), std::string::npos) << header;
  EXPECT_EQ(content.header.get("subHeader1"),
            Value(vantaline::localized("premium_report_info_description")));
  EXPECT_EQ(content.header.get("subHeader1Content"),
            Value(vantaline::localized("premium_report_info_hint")));
  const auto reports = PremiumReportViewModel::loadPremiumReports();
  ASSERT_EQ(reports.size(), 2u);
  // The loader returns the keys as they stand in the file; translation happens in
  // premiumFeatureContent, where the header gets its text.
  EXPECT_EQ(reports.back().get("title"), Value("premium_report_returning_title"));
}

TEST_F(PremiumReportViewModelTest, AFileNameReadsMillisecondsAsWholeSeconds) {
  // The date format asks for the signed-in profile: its database lives in a sandbox of its own.
  root_ = platform::files::makeTemporaryDirectory("premium-report");
  platform::Sandbox::setRoot(root_);
  // UTC replaces the fixture's Berlin here because the day limits below are counted from 0. In
  // Berlin second 86399 is already 00:59:59 on 2 January.
  platform::TimeZone::setDefault(*platform::TimeZone::create("UTC"));
  // One missing limit, whichever it is, gives an empty name and not half a period.
  EXPECT_EQ(PremiumReportViewModel::reportFileName(std::nullopt, 1000), "");
  EXPECT_EQ(PremiumReportViewModel::reportFileName(1000, std::nullopt), "");
  // The last millisecond of 1 January 1970 is still that day, not rounded to the next.
  const auto first = vantaline::UserProfileManager::formatDayMonthDates({Date(1), Date(86399)});
  const auto next = vantaline::UserProfileManager::formatDayMonthDates({Date(86400)});
  ASSERT_EQ(first.size(), 2u);
  ASSERT_EQ(next.size(), 1u);
  // 1999 becomes second 1 and 86399999 becomes second 86399, both on 1 January. Rounding up would
  // give 86400, and the text for 2 January would show up in the name.
  const std::string name = PremiumReportViewModel::reportFileName(1999, 86399999);
  EXPECT_NE(name.find(first[0]), std::string::npos) << name;
  EXPECT_NE(name.find(first[1]), std::string::npos) << name;
  EXPECT_EQ(name.find(next[0]), std::string::npos) << name;
}

// The entry is enabled, so that the cases differ in the user's flags alone.
vantaline::Menu reportsEntry() {
  vantaline::Menu menu;
  menu.id = "PREMIUM_REPORTS";
  menu.rootViewController = "PremiumReportInfoViewController";
  menu.isEnabled = true;
  return menu;
}

TEST(PremiumReportsMenuEntry, ACloudUserNeedsTheFlagOthersKeepTheEntry) {
  struct Case {
    const char* what;
    bool cloud, fullOffline, flag, kept;
  };
  // The flag counts for a cloud user and for a full-offline user. Someone who is neither keeps the
  // entry even with the flag off, as the third case shows.
  const Case cases[] = {
      {"cloud user with reports", true, false, true, true},
      {"cloud user without reports", true, false, false, false},
      {"user without cloud data", false, false, false, true},
      {"full-offline user with reports", false, true, true, true},
      {"full-offline user without reports", false, true, false, false},
  };
  for (const Case& c : cases) {
    vantaline::MenuAvailability flags;
    flags.isCloudUser = c.cloud;
    flags.isFullOfflineUser = c.fullOffline;
    flags.isPremiumReportAvailable = c.flag;
    // The app's whole set of strategies runs, not one picked for this entry. With a single entry
    // going in, the size of the result says whether it was kept.
    const auto kept = vantaline::MenuListFetcher::filter(
        {reportsEntry()}, vantaline::MenuListFetcher::filterStrategies(), flags);
    EXPECT_EQ(kept.size(), c.kept ? 1u : 0u) << c.what;
  }
}

}  // namespace
}  // namespace apptest::premiumreportviewmodel
