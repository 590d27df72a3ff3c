// The asynchronous fetch of every valid reading over years of history: read in parts on several
// threads, it gives the list the single ordered query gives (dates in order, readings of one date
// in the order they were stored), as detached copies with their member lists decoded.
#include <algorithm>
#include <map>

#include "tests/BloodPressureTestSupport.h"

namespace apptest {
namespace {

using namespace vantaline;

class BloodPressureValidReadingsTest : public BloodPressureTest {
 protected:
  struct Stored {
    int64_t start = 0;
    int64_t localDate = 0;
    size_t order = 0;  // the order of storing
    bool valid = true;
  };

  // Four years of readings, three of them to each local date, stored out of date order; some are
  // not valid (an error, deleted, after tomorrow).
  std::vector<Stored> storeHistory() {
    std::vector<Stored> stored;
    const int64_t day = 86400000;
    const int64_t first = tokyoNov15(8) - 4 * 365 * day;
    auto written = database_->write([&] {
      for (size_t n = 0; n < 90; ++n) {
        const size_t slot = (n * 37) % 90;  // scrambles the dates against the storing order
        auto r = reading(first + static_cast<int64_t>(slot) * 16 * day + static_cast<int64_t>(n));
        r.setMeasurementLocalDate(first + static_cast<int64_t>(slot / 3) * 48 * day);
        Stored s{r.startDate(), r.measurementLocalDate(), n, true};
        if (n % 4 == 0)
          r.setQuorel({BloodPressureWithQuorel::copying(r)});
        if (n % 11 == 5) {
          r.setErrorCode(2);
          s.valid = false;
        }
        if (n % 13 == 7) {
          r.setIsDeleted(true);
          s.valid = false;
        }
        if (n == 50) {
          r.setMeasurementLocalDate(tokyoNov15(8) + 30 * day);
          s.localDate = r.measurementLocalDate();
          s.valid = false;
        }
        database_->add(r, platform::db::UpdatePolicy::all);
        stored.push_back(s);
      }
    });
    EXPECT_TRUE(written);
    return stored;
  }

  std::vector<BloodPressure> fetchValid(bool ascending) {
    auto delivered = std::make_shared<std::optional<std::vector<BloodPressure>>>();
    BloodPressure::fetchValidReadingsAsync(
        ascending, [delivered](std::vector<BloodPressure> list) { *delivered = std::move(list); });
    clock_->clock().runUntil([delivered] { return delivered->has_value(); }, 60.0);
    EXPECT_TRUE(delivered->has_value());
    return delivered->value_or(std::vector<BloodPressure>());
  }
};

TEST_F(BloodPressureValidReadingsTest, YearsOfReadingsComeInTheOrderOfTheWholeQuery) {
  const auto stored = storeHistory();
  for (bool ascending : {true, false}) {
    SCOPED_TRACE(ascending ? "ascending" : "descending");
    std::vector<Stored> expected;
    std::copy_if(stored.begin(), stored.end(), std::back_inserter(expected),
                 [](const Stored& s) { return s.valid; });
    std::stable_sort(expected.begin(), expected.end(),
                     [ascending](const Stored& a, const Stored& b) {
                       if (a.localDate != b.localDate)
                         return ascending ? a.localDate < b.localDate : a.localDate > b.localDate;
                       return a.order < b.order;
                     });
    std::vector<int64_t> expectedStarts;
    for (const auto& s : expected)
      expectedStarts.push_back(s.start);

    const auto list = fetchValid(ascending);
    std::vector<int64_t> starts;
    for (const auto& r : list)
      starts.push_back(r.startDate());
    EXPECT_EQ(starts, expectedStarts);
    std::map<int64_t, size_t> orderOf;
    for (const auto& s : stored)
      orderOf[s.start] = s.order;
    for (const auto& r : list) {
      EXPECT_FALSE(r.isManaged());
      EXPECT_EQ(r.quorel().size(), orderOf[r.startDate()] % 4 == 0 ? 1u : 0u);
    }
  }
}

TEST_F(BloodPressureValidReadingsTest, OneDayOfReadingsAndNoneAtAll) {
  EXPECT_TRUE(fetchValid(true).empty());
  storeReading(reading(tokyoNov15(7)));
  storeReading(reading(tokyoNov15(6)));
  const auto list = fetchValid(false);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].startDate(), tokyoNov15(7));
  EXPECT_EQ(list[1].startDate(), tokyoNov15(6));
}

}  // namespace
}  // namespace apptest
