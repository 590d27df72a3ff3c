// The blood-oxygen history graph over readings taken at different offsets: after a flight west a
// reading's wall clock lies behind the reading before it, and in the night daylight saving ends
// one hour comes twice. Every reading still lands on a position of every period, with its own
// value, and the positions of the day period keep their hours in the app's other languages too.
#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

#include "history/ReadingList.h"
#include "platform/foundation/TimeZone.h"
#include "region/RegionSettingsManager.h"
#include "tests/VitalDataTestSupport.h"
#include "ui/DateHelpers.h"
#include "vitals/oxygen/HistoryBloodOxygenViewModel.h"

namespace apptest {
namespace oxygenwallclock {

using namespace vantaline;
using RF = ReadingFetchType;

constexpr int kTokyo = 32400;
constexpr int kNewYork = -18000;
constexpr int kNewYorkSummer = -14400;

// A reading taken at that wall-clock time at that offset.
BloodOxygen
readingAt(int year, int month, int day, int hour, int minute, int offset, int64_t oxygen) {
  std::tm parts{};
  parts.tm_year = year - 1900;
  parts.tm_mon = month - 1;
  parts.tm_mday = day;
  parts.tm_hour = hour;
  parts.tm_min = minute;
  const int64_t wall = static_cast<int64_t>(timegm(&parts)) * 1000;
  BloodOxygen r;
  r.setStartDate(wall - offset * 1000LL);
  r.setTimeZone(std::to_string(offset));
  r.updateMeasurementLocalDate();
  r.setOxygenLevel(oxygen);
  r.setPulse(60 + oxygen % 10);
  return r;
}

class OxygenHistoryWallClockTest : public VitalDataTest {
 protected:
  void SetUp() override {
    VitalDataTest::SetUp();
    model_ = HistoryBloodOxygenViewModel::create();
  }
  void TearDown() override {
    model_.reset();
    RegionSettingsManager::shared().setAppLanguage("en-US");
    VitalDataTest::TearDown();
  }
  // The readings loaded for the period, and the graph's points as "position: value" with the
  // position written at its own offset.
  std::vector<std::string> points(RF type, std::vector<BloodOxygen> list) {
    model_->fetchType = type;
    model_->readings = std::move(list);
    model_->resetPaging();
    while (model_->readings.size() != model_->boReadingsList.size())
      model_->loadNextPage();
    model_->buildPositions(OxygenGraphType::bloodOxygen);
    model_->chartSegments(OxygenGraphType::bloodOxygen);
    std::vector<std::string> out;
    for (const auto& entry : model_->oxygenChartDataEntries) {
      const auto* group = readingDateAt(model_->dataSourceArray, static_cast<size_t>(entry->x));
      if (!group) {
        out.push_back("a spacer");
        continue;
      }
      out.push_back(dateString(group->date, static_cast<int>(group->timeZone), "en-US",
                               type == RF::all ? "MMM dd HH:mm" : "MMM dd") +
                    ": " + std::to_string(static_cast<int>(entry->y)));
    }
    return out;
  }

  std::shared_ptr<HistoryBloodOxygenViewModel> model_;
};

TEST_F(OxygenHistoryWallClockTest, EveryReadingOfATripOrADaylightSavingNightIsDrawn) {
  // 5 January 08:00 in Tokyo, then, after the flight, 4 January 20:00 in New York: a later moment
  // at an earlier wall clock.
  const std::vector<BloodOxygen> trip{readingAt(2026, 1, 5, 8, 0, kTokyo, 95),
                                      readingAt(2026, 1, 4, 20, 0, kNewYork, 91)};
  // 1 November 2026 in New York: 01:30 summer time, then 01:30 winter time an hour later.
  const std::vector<BloodOxygen> night{readingAt(2026, 11, 1, 1, 30, kNewYorkSummer, 96),
                                       readingAt(2026, 11, 1, 1, 30, kNewYork, 92),
                                       readingAt(2026, 11, 1, 3, 10, kNewYork, 90)};
  struct Case {
    const char* name;
    RF type;
    std::vector<BloodOxygen> readings;
    std::vector<std::string> expected;
  };
  // After the flight an hour of the wall clock comes again: its readings share its position.
  const std::vector<BloodOxygen> hourAgain{
      readingAt(2026, 1, 5, 8, 0, kTokyo, 95), readingAt(2026, 1, 5, 9, 0, kTokyo, 97),
      readingAt(2026, 1, 5, 8, 20, kNewYork, 91), readingAt(2026, 1, 5, 9, 40, kNewYork, 93),
      readingAt(2026, 1, 5, 11, 0, kNewYork, 90)};
  const std::vector<BloodOxygen> dayAgain{readingAt(2026, 1, 5, 8, 0, kTokyo, 95),
                                          readingAt(2026, 1, 6, 8, 0, kTokyo, 97),
                                          readingAt(2026, 1, 5, 20, 0, kNewYork, 91)};
  const std::vector<BloodOxygen> monthAgain{readingAt(2026, 1, 31, 8, 0, kTokyo, 95),
                                            readingAt(2026, 2, 1, 8, 0, kTokyo, 97),
                                            readingAt(2026, 1, 31, 20, 0, kNewYork, 91)};
  const Case cases[] = {
      {"day, the trip", RF::all, trip, {"Jan 05 08:00: 95", "Jan 04 20:00: 91"}},
      {"day, an hour again",
       RF::all,
       hourAgain,
       {"Jan 05 08:00: 93", "Jan 05 09:00: 95", "Jan 05 11:00: 90"}},
      {"week, the trip", RF::weekly, trip, {"Jan 05: 95", "Jan 04: 91"}},
      {"week, a day again", RF::weekly, dayAgain, {"Jan 05: 93", "Jan 06: 97"}},
      {"year, a month again", RF::yearly, monthAgain, {"Jan 01: 93", "Feb 01: 97"}},
      {"month, the trip", RF::monthly, trip, {"Jan 05: 95", "Jan 04: 91"}},
      {"year, the trip", RF::yearly, trip, {"Jan 01: 93"}},
      {"day, the night of the change", RF::all, night, {"Nov 01 01:00: 94", "Nov 01 03:00: 90"}},
      {"week, the night of the change", RF::weekly, night, {"Nov 01: 93"}},
  };
  for (const char* language : {"en-US", "de-DE", "ar"}) {
    RegionSettingsManager::shared().setAppLanguage(language);
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(language) + ", " + c.name);
      EXPECT_EQ(points(c.type, c.readings), c.expected);
    }
  }
}

// A report shared from the list starts and ends on the days its rows show, in the phone's zone
// (Tokyo): an evening reading once handed the next day, one taken in New York a day and more
// later.
TEST_F(OxygenHistoryWallClockTest, AListsSharedRangeStaysOnTheDaysOfItsRows) {
  ASSERT_EQ(platform::TimeZone::current().secondsFromGMT(platform::Date::now()), kTokyo);
  struct Case {
    const char* name;
    BloodOxygen reading;
    const char* day;
  };
  const Case cases[] = {
      {"Tokyo, morning", readingAt(2023, 11, 7, 8, 0, kTokyo, 95), "Nov 07 08:00"},
      {"Tokyo, evening", readingAt(2023, 11, 7, 20, 30, kTokyo, 95), "Nov 07 20:30"},
      {"Tokyo, last minute", readingAt(2023, 11, 7, 23, 59, kTokyo, 95), "Nov 07 23:59"},
      {"New York, night", readingAt(2023, 11, 7, 22, 0, kNewYork, 95), "Nov 07 22:00"},
      {"no zone", readingAt(2023, 11, 7, 22, 0, 0, 95), "Nov 07 22:00"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto date = readingShareDate(c.reading);
    ASSERT_TRUE(date);
    EXPECT_EQ(dateString(*date, kTokyo, "en-US", "MMM dd HH:mm"), c.day);
  }
  BloodOxygen unreadable = readingAt(2023, 11, 7, 8, 0, kTokyo, 95);
  unreadable.setTimeZone("GMT+9");
  EXPECT_FALSE(readingShareDate(unreadable));
}

}  // namespace oxygenwallclock
}  // namespace apptest
