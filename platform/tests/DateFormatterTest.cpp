#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "platform/foundation/DateFormatter.h"
#include "platform/tests/TestDates.h"

using platform::Date;
using platform::DateFormatter;
using platform::Locale;
using platform::TimeZone;
using platform::testdates::utc;

namespace {

// The transfer form: "yyyyMMddHHmmss", en_US_POSIX, in Berlin.
void setUpTransfer(DateFormatter& f, const char* zone = "Europe/Berlin") {
  f.setDateFormat("yyyyMMddHHmmss");
  f.setLocale(Locale("en_US_POSIX"));
  f.setTimeZone(*TimeZone::create(zone));
}

}  // namespace

TEST(DateFormatter, TransferTextRoundTripsAcrossDaylightSavingChanges) {
  DateFormatter f;
  setUpTransfer(f);
  EXPECT_EQ(f.string(utc(2023, 3, 26, 0, 59, 59)), "20230326015959");
  EXPECT_EQ(f.string(utc(2023, 3, 26, 1)), "20230326030000");
  // Every quarter hour from six hours before to six hours after each change.
  for (Date change : {utc(2023, 3, 26, 1), utc(2023, 10, 29, 1)}) {
    for (int quarter = -24; quarter <= 24; ++quarter) {
      Date date = change.addingTimeInterval(quarter * 900.0);
      std::string text = f.string(date);
      auto back = f.date(text);
      ASSERT_TRUE(back) << text;
      // The repeated autumn hour reads as its first occurrence, so the second pass (01:00 to
      // 02:00 UTC) comes back one hour early; everything else comes back exactly.
      bool secondPass = change == utc(2023, 10, 29, 1) && quarter >= 0 && quarter < 4;
      EXPECT_EQ(*back, secondPass ? date.addingTimeInterval(-3600) : date) << text;
    }
  }
}

TEST(DateFormatter, RepeatedHourReadsAsItsFirstOccurrence) {
  DateFormatter f;
  setUpTransfer(f);
  // 02:30 on 29 October 2023 happens at 00:30 UTC (summer time) and 01:30 UTC (winter time).
  EXPECT_EQ(f.string(utc(2023, 10, 29, 0, 30)), "20231029023000");
  EXPECT_EQ(f.string(utc(2023, 10, 29, 1, 30)), "20231029023000");
  EXPECT_EQ(f.date("20231029023000"), utc(2023, 10, 29, 0, 30));
  // Stable: the same on every read and for a second formatter.
  DateFormatter other;
  setUpTransfer(other);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(f.date("20231029023000"), utc(2023, 10, 29, 0, 30));
    EXPECT_EQ(other.date("20231029023000"), utc(2023, 10, 29, 0, 30));
  }
  EXPECT_EQ(f.date("20231029015959"), utc(2023, 10, 28, 23, 59, 59));
  EXPECT_EQ(f.date("20231029030000"), utc(2023, 10, 29, 2));
}

TEST(DateFormatter, InvalidTextIsRefusedNotNormalised) {
  DateFormatter f;
  setUpTransfer(f);
  ASSERT_EQ(f.date("20230228120000"), utc(2023, 2, 28, 11));
  for (const char* text :
       {"20230230120000",   // 30 February
        "20231301000000",   // month 13
        "20230001000000",   // month 0
        "20230228240000",   // hour 24
        "20230228126000",   // minute 60
        "20230228120060",   // second 60
        "20230326023000",   // skipped by the spring change in Berlin
        "2023022812000",    // a digit short
        "202302281200001",  // a digit over
        "20230228120000Z",  // trailing text
        " 20230228120000",  // white space the pattern does not have
        "2023 0228120000", "20230228 120000", "2023-02-28 12:00", "abcdefghijklmn", ""}) {
    EXPECT_FALSE(f.date(text)) << text;
  }
  // 29 February only in a leap year.
  EXPECT_TRUE(f.date("20240229000000"));
  EXPECT_FALSE(f.date("20230229000000"));
}

TEST(DateFormatter, PatternsStylesAndTemplates) {
  DateFormatter f;
  f.setLocale(Locale("en_US_POSIX"));
  f.setTimeZone(*TimeZone::create("Europe/Berlin"));
  EXPECT_EQ(f.string(utc(2023, 5, 1)), "");  // no pattern yet
  f.setDateFormat("yyyy-MM-dd'T'HH:mm:ss.SSSZ");
  Date date = utc(2023, 5, 1, 8).addingTimeInterval(0.123);
  EXPECT_EQ(f.string(date), "2023-05-01T10:00:00.123+0200");
  auto back = f.date("2023-05-01T10:00:00.123+0200");
  ASSERT_TRUE(back);
  EXPECT_EQ(back->milliseconds(), date.milliseconds());
  // The offset in the text wins over the formatter's zone.
  EXPECT_EQ(f.date("2023-05-01T10:00:00.000+0000"), utc(2023, 5, 1, 10));

  // Two-digit years fall in 1950-2049.
  f.setDateFormat("yyMMdd");
  f.setTimeZone(TimeZone::gmt());
  EXPECT_EQ(f.date("490101"), utc(2049, 1, 1));
  EXPECT_EQ(f.date("500101"), utc(1950, 1, 1));

  f.setLocale(Locale("en_US"));
  f.setLocalizedDateFormatFromTemplate("MMM dd, yyyy");
  EXPECT_EQ(f.string(utc(2023, 1, 5, 12)), "Jan 05, 2023");
  EXPECT_EQ(f.date("Jan 05, 2023"), utc(2023, 1, 5));
  f.setLocalizedDateFormatFromTemplate("MMMMyyyy");
  EXPECT_EQ(f.string(utc(2023, 1, 5, 12)), "January 2023");

  DateFormatter styled;
  styled.setTimeZone(TimeZone::gmt());
  styled.setLocale(Locale("de_DE"));
  styled.setTimeStyle(DateFormatter::Style::short_);
  EXPECT_EQ(styled.string(utc(2023, 1, 5, 15, 4)), "15:04");
  styled.setDateStyle(DateFormatter::Style::medium);
  styled.setTimeStyle(DateFormatter::Style::none);
  EXPECT_EQ(styled.string(utc(2023, 1, 5, 15, 4)), "05.01.2023");
  // A style follows a later change of locale.
  styled.setLocale(Locale("en_US"));
  EXPECT_EQ(styled.string(utc(2023, 1, 5, 15, 4)), "Jan 5, 2023");
  // Thai keeps the Gregorian year.
  styled.setLocale(Locale("th_TH"));
  EXPECT_NE(styled.string(utc(2023, 1, 5)).find("2023"), std::string::npos);
}

// A day and its time are joined as each language joins them; an apostrophe of the texts stays.
TEST(DateFormatter, ADayAndItsTimeAreJoinedTheLanguagesWay) {
  struct Case {
    const char* locale;
    const char* day;
    const char* time;
    const char* joined;
  };
  for (const Case& c : {
           Case{"en_US", "Mar 04, 2024", "9:00 AM", "Mar 04, 2024, 9:00 AM"},
           Case{"ja", "2024年3月04日", "午前9:00", "2024年3月04日 午前9:00"},
           Case{"ar", "04 مارس 2024", "9:00 ص", "04 مارس 2024، 9:00 ص"},
           Case{"de", "04.03.2024", "09:00", "04.03.2024, 09:00"},
           Case{"fr", "4 mars 2024", "9 h 00'", "4 mars 2024, 9 h 00'"},
       })
    EXPECT_EQ(DateFormatter::joinedDayAndTime(Locale(c.locale), c.day, c.time), c.joined)
        << c.locale;
}

TEST(DateFormatter, OneFormatterServesSeveralThreads) {
  DateFormatter f;
  setUpTransfer(f, "UTC");
  std::vector<std::thread> threads;
  std::vector<int> failures(4, 0);
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < 300; ++i) {
        Date date = utc(2000 + t * 5, 1 + i % 12, 1 + i % 28, i % 24, i % 60, (i * 7) % 60);
        if (f.date(f.string(date)) != date)
          ++failures[t];
      }
    });
  }
  for (auto& thread : threads)
    thread.join();
  EXPECT_EQ(failures, std::vector<int>(4, 0));
}
