// The analysis library's support: the line logger and its fatal checks, the status, the number
// texts, the numeric helpers, the cyclic buffer and the filter configuration.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <numeric>
#include <string>
#include <vector>

#include "platform/testing/Reset.h"
#include "pulsor-ai/filters/FilterConfig.h"
#include "pulsor-ai/filters/FilterSample.h"
#include "pulsor-ai/utils/CyclicBuffer.h"
#include "pulsor-ai/utils/Log.h"
#include "pulsor-ai/utils/NumberText.h"
#include "pulsor-ai/utils/NumericHelpers.h"
#include "pulsor-ai/utils/Status.h"

namespace ritmova::testing::pulsorsupport {
namespace {

using namespace ritmova::zq;

// Collects what the logger emits in memory, so tests can compare whole lines. The sink is
// process-wide, hence the reset both before and after each test.
class PulsorLog : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::testing::resetAll();
    // The lambda holds a pointer to this fixture, so the sink must not be called once the fixture
    // is gone. The line arrives as a view and is copied into a string to outlive the call.
    Log::setSink([this](std::string_view line) { lines.emplace_back(line); });
  }
  void TearDown() override { platform::testing::resetAll(); }

  std::vector<std::string> lines;
};

TEST_F(PulsorLog, EachLogIsOneLineWithItsLevelText) {
  // The Log object is a temporary that ends with the statement; everything streamed into it
  // arrives as one line closed by a newline.
  Log(WARNING).stream() << "abc";
  // Level 5 has no text, so the line starts with the bare separator.
  Log(static_cast<LogLevel>(5)).stream() << "abc";
  Log(ERROR).stream() << "value " << 42 << " " << 0.5;
  EXPECT_THAT(lines, ::testing::ElementsAre("WARNING: abc\n", ": abc\n", "ERROR: value 42 0.5\n"));
  EXPECT_EQ(global_log_level, 3);
}

TEST_F(PulsorLog, LevelTexts) {
  EXPECT_STREQ(Log::LogLevelToString(VERBOSE), "VERBOSE");
  EXPECT_STREQ(Log::LogLevelToString(INFO), "INFO");
  EXPECT_STREQ(Log::LogLevelToString(WARNING), "WARNING");
  EXPECT_STREQ(Log::LogLevelToString(ERROR), "ERROR");
  EXPECT_STREQ(Log::LogLevelToString(FATAL), "FATAL");
  // EXPECT_STREQ tells an empty string from null, so levels outside the range must yield "" that
  // can be streamed without a check.
  EXPECT_STREQ(Log::LogLevelToString(static_cast<LogLevel>(-1)), "");
  EXPECT_STREQ(Log::LogLevelToString(static_cast<LogLevel>(5)), "");
}

TEST_F(PulsorLog, CheckNotNullPassesAPointerSilently) {
  int value = 7;
  // The same pointer comes back, which allows the check to wrap a pointer where it is used.
  EXPECT_EQ(CheckNotNull("api/pulsor_ai_impl", 12, "'result' must be non-NULL.", &value), &value);
  ZQ_CHECK(value == 7) << "never written";
  EXPECT_TRUE(lines.empty());
}

TEST(PulsorLogDeathTest, FatalLinesStopTheProcessAfterTheLine) {
  // In this style the child process runs the test again from its start up to the death statement,
  // so the setup before each EXPECT_DEATH is repeated there.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  platform::testing::resetAll();
  // The pattern wants the log line first and the assertion text after it, which needs a build with
  // assert() enabled.
  EXPECT_DEATH(Log(FATAL).stream() << "boom", "^FATAL: boom\n.*Assertion `!fatal_' failed");
  int* missing = nullptr;
  EXPECT_DEATH(CheckNotNull("api/pulsor_ai_impl", 12, "'result' must be non-NULL.", missing),
               "^FATAL: api/pulsor_ai_impl:12 'result' must be non-NULL.\n");
  const int length = 4;
  // 4 % 2 is 0, so the check fails. The line quotes the condition as written, without its values,
  // followed by a space and the streamed text.
  EXPECT_DEATH(ZQ_CHECK(length % 2 != 0) << "tail", "^FATAL: Check failed: length % 2 != 0 tail\n");
}

TEST(PulsorStatus, CodesAndMessages) {
  const Status ok = OKStatus();
  EXPECT_EQ(ok.code, Status::OK);
  // A successful status has a null message, so it must be tested before being printed as text.
  EXPECT_EQ(ok.message, nullptr);
  static const char kLong[] = "Signal longer than 5 minutes.";
  const Status tooLong = makeStatus(Status::TOO_LONG, kLong);
  EXPECT_EQ(tooLong.code, 3);
  // This compares addresses, not characters: the status keeps the pointer it was given, so the
  // text must live as long as the status does. The static array above does.
  EXPECT_EQ(tooLong.message, kLong);
  EXPECT_EQ(Status::INPUT_ERROR, 1);
  EXPECT_EQ(Status::TOO_SHORT, 2);
  EXPECT_EQ(Status::INTERNAL_ERROR, 4);
}

TEST(PulsorNumberText, WholeAndFixedPointNumbers) {
  EXPECT_EQ(itos(0), "0");
  EXPECT_EQ(itos(-5), "-5");
  EXPECT_EQ(itos(220), "220");
  // The magnitude of INT_MIN does not fit in an int, so negating the number before writing its
  // digits would overflow.
  EXPECT_EQ(itos(INT_MIN), "-2147483648");
  struct Case {
    std::string text;
    std::string expected;
  };
  // -2.25 is exact in binary, so one decimal is a true tie and goes to the even digit, -2.2. The
  // float 0.6f agrees with the double 0.6 at five decimals and shows its own value, 0.600000024,
  // at nine. With zero decimals no point is written.
  for (const Case& c : {
           Case{ftos(0.5f, 5), "0.50000"},
           Case{ftos(0.35f, 5), "0.35000"},
           Case{ftos(0.6f, 5), "0.60000"},
           Case{ftos(0.6, 5), "0.60000"},
           Case{ftos(1.0, 0), "1"},
           Case{ftos(1.0f, 0), "1"},
           Case{ftos(-2.25, 1), "-2.2"},  // the standard output's rounding of the exact value
           Case{ftos(0.6f, 9), "0.600000024"},
           Case{ftos(1234567.0, 2), "1234567.00"},
           Case{ftos(1e20, 1), "100000000000000000000.0"},
       })
    EXPECT_EQ(c.text, c.expected);
}

TEST(PulsorNumericHelpers, MedianDeviationIntegralAndEquality) {
  EXPECT_FLOAT_EQ(findMedian<float>({3, 1, 2}), 2.0f);
  // An even count takes the mean of the two middle values: sorted 1, 2, 3, 4 gives (2 + 3) / 2 =
  // 2.5.
  EXPECT_FLOAT_EQ(findMedian<float>({4, 1, 3, 2}), 2.5f);
  // An empty list gives 0, which a caller cannot tell from a real median of 0.
  EXPECT_FLOAT_EQ(findMedian<float>({}), 0.0f);

  Eigen::ArrayXf eight(8);
  eight << 2, 4, 4, 4, 5, 5, 7, 9;
  // The mean is 40 / 8 = 5 and the squared deviations add up to 32. Dividing by 7, not 8, makes
  // this the sample deviation, about 2.14.
  EXPECT_FLOAT_EQ(standardDeviation(eight), std::sqrt(32.0f / 7.0f));
  // One value would mean dividing by n - 1 = 0, so the result is defined as 0.
  EXPECT_FLOAT_EQ(standardDeviation(Eigen::ArrayXf::Constant(1, 3.0f)), 0.0f);
  Eigen::ArrayXf three(3);
  three << 1, 2, 3;
  // Unit spacing is assumed: (1 + 2) / 2 + (2 + 3) / 2 = 4. Fewer than two samples span no
  // interval and give 0.
  EXPECT_FLOAT_EQ(trapz(three), 4.0f);
  EXPECT_FLOAT_EQ(trapz(Eigen::ArrayXf::Constant(1, 3.0f)), 0.0f);
  EXPECT_FLOAT_EQ(trapz(Eigen::ArrayXf()), 0.0f);

  EXPECT_TRUE(floatsEqual(0.0f, 1e-7f));
  // Neighbouring floats at 1.0 are about 1.19e-7 apart and must differ, while 1e-7 still counts as
  // equal to zero.
  EXPECT_FALSE(floatsEqual(1.0f, std::nextafter(1.0f, 2.0f)));
  EXPECT_TRUE(floatsEqual(0.0, 1e-17));
  EXPECT_FALSE(floatsEqual(1.0, std::nextafter(1.0, 2.0)));
}

TEST(PulsorNumericHelpers, CheckedConversionToInt) {
  int out = 7;
  EXPECT_TRUE(intFromFloating(-2.9, &out));
  EXPECT_EQ(out, -2);
  // The fraction is cut towards zero before the range matters, so values just beyond INT_MAX or
  // INT_MIN still convert; the first refused ones are 2147483648 and -2147483649.
  EXPECT_TRUE(intFromFloating(2147483647.9, &out));
  EXPECT_EQ(out, INT_MAX);
  EXPECT_TRUE(intFromFloating(-2147483648.9, &out));
  EXPECT_EQ(out, INT_MIN);
  // Set to a known value to prove that a refused conversion leaves the output alone. NaN is in the
  // list because it fails ordered comparisons, so it must not slip through a range test.
  out = 7;
  for (double bad : {2147483648.0, -2147483649.0, std::nan(""), HUGE_VAL, -HUGE_VAL})
    EXPECT_FALSE(intFromFloating(bad, &out)) << bad;
  EXPECT_EQ(out, 7);
}

TEST(PulsorCyclicBuffer, SamplesAreAddressedBackFromTheNewest) {
  CyclicBuffer<int> buffer(5);
  buffer.appendSample(10);
  EXPECT_EQ(buffer.getSample(0), 10);
  EXPECT_EQ(buffer.index(), 1);
  for (int v = 2; v <= 7; ++v)
    buffer.appendSample(v);
  // Seven appends (10, 2 ... 7) into five slots: the oldest held is the third appended.
  EXPECT_EQ(buffer.size(), 5);
  // The index names the slot of the newest sample and wraps with the capacity: 7 mod 5 = 2. Going
  // back four gives 2 - 4 + 5 = slot 3, which holds the value 3.
  EXPECT_EQ(buffer.index(), 2);
  EXPECT_EQ(buffer.getSample(0), 7);
  EXPECT_EQ(buffer.getSample(4), 3);
  // getSample() returns a reference, so a held sample can be changed in place.
  buffer.getSample(1) = 60;
  EXPECT_EQ(buffer.getSample(1), 60);
  buffer.clear();
  EXPECT_EQ(buffer.size(), 0);
  EXPECT_EQ(buffer.index(), 0);
  buffer.appendSample(1);
  // setSample() overwrites without advancing, so 99 replaces the newest sample and is found one
  // step back after the next append.
  buffer.setSample(0, 99);
  buffer.appendSample(2);
  EXPECT_EQ(buffer.getSample(0), 2);
  EXPECT_EQ(buffer.getSample(1), 99);

  // With a single slot the index wraps to 0 on each append, and the newest sample replaces the
  // previous one.
  CyclicBuffer<double> single(1);
  for (double v : {1.5, 2.5, 3.5}) {
    single.appendSample(v);
    EXPECT_EQ(single.index(), 0);
    EXPECT_EQ(single.getSample(0), v);
  }

  CyclicBuffer<FilterSample> records(3);
  records.appendSample(FilterSample{1.0, 2.0, 3.0, 4.0, 5.0, false});
  records.getSample(0).qrs = true;
  EXPECT_TRUE(records.getSample(0).qrs);
  EXPECT_EQ(records.getSample(0).output, 5.0);
}

TEST(PulsorCyclicBufferDeathTest, AccessesOutsideTheHeldSamplesStop) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  platform::testing::resetAll();
  CyclicBuffer<int> buffer(5);
  buffer.appendSample(1);
  EXPECT_DEATH(
      buffer.getSample(1),
      "^FATAL: Check failed: sample_index < _size CyclicBuffer::getSample\\(int\\) invalid "
      "argument, sample_index=1 _size=1 _max_size=5\n");
  // Writing checks only the slot: slot 3 of a buffer holding one sample is written silently,
  // reading it is refused.
  buffer.setSample(3, 4);
  EXPECT_DEATH(buffer.getSample(3), "Check failed: sample_index < _size");
  // The slot is the index minus the argument: 1 - (-5) = 6, which lies past the five slots.
  EXPECT_DEATH(buffer.setSample(-5, 4),
               "^FATAL: Check failed: offset_index >= 0 && offset_index < _max_size "
               "CyclicBuffer::setSample\\(int\\) invalid argument, sampleIndex=-5 offset=6 size=1 "
               "maxSize=5\n");
  // Four appends put the index at 4. The argument -1 is below the held count, so the first check
  // lets it pass, and the slot 4 + 1 = 5 is what the second check stops.
  CyclicBuffer<int> four(5);
  for (int i = 0; i < 4; ++i)
    four.appendSample(i);
  EXPECT_DEATH(four.getSample(-1),
               "^FATAL: Check failed: offset_index >= 0 && offset_index < _max_size "
               "CyclicBuffer::getSample\\(int\\) invalid argument, sampleIndex=-1 offset=5 size=4 "
               "maxSize=5\n");
}

double sum(const double* values, int count) {
  return std::accumulate(values, values + count, 0.0);
}

TEST(PulsorFilterConfig, ValuesForEachRate) {
  struct Case {
    int rate;
    // PEAK_LEN and MA_NORM have no columns because they are expected to equal smoothLen and maLen.
    int baselineHw, baselineLen, smoothLen, maLen, markHw, fitBufferLen, fitDelay, outputHw;
    double smoothNorm, peakNorm, smoothSum, peakSum;
  };
  // Lengths are in samples and follow the rate: the fit buffer is ten times the rate and the mark
  // half width a tenth, while the baseline half width is two thirds, cut to 333 at 500. Norms and
  // sums have separate columns because they are not the same at 300, where the peak sum is 46179
  // and the norm 46189.
  for (const Case& c : {
           Case{600, 400, 801, 29, 21, 60, 6000, 160, 60, 1.0, 1.0, 1.0, 1.0},
           Case{500, 333, 667, 25, 19, 50, 5000, 133, 50, 5135.0, 30015.0, 5135.0, 30015.0},
           Case{300, 200, 401, 15, 11, 30, 3000, 80, 30, 1105.0, 46189.0, 1105.0, 46179.0},
       }) {
    const FilterConfig config(c.rate);
    EXPECT_EQ(config.SAMPLE_RATE, c.rate);
    EXPECT_EQ(config.BASELINE_HW, c.baselineHw);
    EXPECT_EQ(config.BASELINE_LEN, c.baselineLen);
    EXPECT_EQ(config.BASELINE_LEN, 2 * config.BASELINE_HW + 1);
    EXPECT_EQ(config.SMOOTH_LEN, c.smoothLen);
    EXPECT_EQ(config.PEAK_LEN, c.smoothLen);
    EXPECT_EQ(config.MA_LEN, c.maLen);
    EXPECT_EQ(config.MA_NORM, c.maLen);
    EXPECT_EQ(config.QRS_MARK_HW, c.markHw);
    EXPECT_EQ(config.FIT_BUFFER_LEN, c.fitBufferLen);
    EXPECT_EQ(config.FIT_DELAY, c.fitDelay);
    EXPECT_EQ(config.OUTPUT_HW, c.outputHw);
    EXPECT_EQ(config.SMOOTH_BUFFER_LEN, 2 * config.SMOOTH_OFFSET + 1);
    EXPECT_EQ(config.SMOOTH_NORM, c.smoothNorm);
    EXPECT_EQ(config.PEAK_NORM, c.peakNorm);
    EXPECT_NEAR(sum(config.SMOOTH_COEFFS, config.SMOOTH_LEN), c.smoothSum, 1e-9) << c.rate;
    EXPECT_NEAR(sum(config.PEAK_COEFFS, config.PEAK_LEN), c.peakSum, 1e-9) << c.rate;
    // Thirty entries are added although MA_LEN is at most 21, so the entries after the window must
    // contribute nothing to the sum.
    EXPECT_EQ(sum(config.MA_COEFFS, 30), c.maLen);
    // Mirrored coefficients keep the filter's delay the same for all frequencies. The shared loop
    // bound works because PEAK_LEN was checked against the same length above.
    for (int i = 0; i < config.SMOOTH_LEN; ++i) {
      EXPECT_EQ(config.SMOOTH_COEFFS[i], config.SMOOTH_COEFFS[config.SMOOTH_LEN - 1 - i]);
      EXPECT_EQ(config.PEAK_COEFFS[i], config.PEAK_COEFFS[config.PEAK_LEN - 1 - i]);
    }
  }
  const FilterConfig at500(500);
  // With 25 coefficients, 7 and 17 mirror each other around the centre at 12. Single values catch
  // a wrong table that still has the right sum and symmetry.
  EXPECT_EQ(at500.SMOOTH_COEFFS[7], 322.0);
  EXPECT_EQ(at500.SMOOTH_COEFFS[17], 322.0);
  EXPECT_EQ(at500.SMOOTH_COEFFS[12], 467.0);
  const FilterConfig at300(300);
  EXPECT_EQ(at300.PEAK_COEFFS[7], 11053.0);
  EXPECT_EQ(at300.QRS_MARK_DENOM, 200.0);
  EXPECT_EQ(at300.MIN_SEGMENT_LEN, 1);
  EXPECT_EQ(FilterConfig(600).MIN_SEGMENT_LEN, 2);
}

TEST(PulsorFilterConfigDeathTest, OtherRatesStop) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  platform::testing::resetAll();
  // Rates are matched exactly: 250, half of a supported rate, is refused rather than mapped to a
  // neighbour.
  EXPECT_DEATH(FilterConfig(250),
               "^FATAL: Invalid sample rate specified \\(RealtimeFilter\\): 250\n");
  EXPECT_DEATH(FilterConfig(125),
               "^FATAL: Invalid sample rate specified \\(RealtimeFilter\\): 125\n");
  EXPECT_DEATH(FilterConfig(0), "^FATAL: Invalid sample rate specified \\(RealtimeFilter\\): 0\n");
}

}  // namespace
}  // namespace ritmova::testing::pulsorsupport
