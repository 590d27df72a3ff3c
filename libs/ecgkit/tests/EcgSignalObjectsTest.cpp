// The object interface's value classes: signals of both kinds (samples, conversion, refusals,
// resampling), beat series and interval series and sets over their core counterparts, and the
// time-series collections made from and read into six-lead frame buffers.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "RitmovaKitLite.h"
#include "platform/foundation/Error.h"

namespace ritmova::testing::signalobjects {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Checks the signal, beat and interval classes by giving them small hand-computed inputs and
// comparing the values, lengths and exceptions that come back. `caught` runs a callable and
// returns the platform exception it throws, so the refusal tests can compare name and reason. The
// time-series tests share `countingFrames`, whose values follow from lead and index, to follow
// samples from frame buffers into signals and back. The tests share no mutable state and can run
// in any order.
template <typename F>
platform::Exception caught(F&& f) {
  try {
    f();
  } catch (const platform::Exception& e) {
    return e;
  }
  // Reached only when the callable returns normally. The failure is recorded, and the empty
  // exception lets the caller go on to its own comparisons.
  ADD_FAILURE() << "no exception";
  return platform::Exception("", "");
}

TEST(EcgSignalObjects, FileUnitSignalsHandOutBothUnits) {
  const int16_t raw[] = {2000, -2000, 32767, 1};
  // The arguments are samples, count and a rate code. The code is not in hertz: the resampling
  // test below treats 0 as 125 Hz and 2 as 300 Hz, and 4 has twice the rate of 2.
  auto signal = ECGSignal::createWithJKWSamples(raw, 4, 4);
  ASSERT_TRUE(std::dynamic_pointer_cast<ECGSignalJKW>(signal));
  EXPECT_EQ(signal->length(), 4u);
  EXPECT_EQ(signal->sampleRate(), 4u);
  std::vector<double> mv(4);
  signal->getMVSamples(mv.data());
  // One millivolt is 2000 file units, so 32767 becomes 16.3835 and 1 becomes 0.0005.
  EXPECT_THAT(mv, ElementsAre(1.0, -1.0, 16.3835, 0.0005));
  std::vector<int16_t> jkw(4);
  signal->getJKWSamples(jkw.data());
  EXPECT_THAT(jkw, ElementsAre(2000, -2000, 32767, 1));
  // Subscripting a file-unit signal gives the stored integer, not the millivolt value of -1.0.
  EXPECT_EQ(signal->objectAtIndexedSubscript(1), platform::Value(-2000));
  EXPECT_EQ(signal->objectAtIndexedSubscript(1).kind(), platform::Value::Kind::Int);
}

TEST(EcgSignalObjects, MillivoltSignalsRefuseFileUnits) {
  const double raw[] = {0.5, -1.25};
  auto signal = ECGSignal::createWithMillivoltSamples(raw, 2, 2);
  ASSERT_TRUE(std::dynamic_pointer_cast<ECGSignalMV>(signal));
  EXPECT_EQ(signal->length(), 2u);
  std::vector<double> mv(2);
  signal->getMVSamples(mv.data());
  EXPECT_THAT(mv, ElementsAre(0.5, -1.25));
  EXPECT_EQ(signal->objectAtIndexedSubscript(0).doubleValue(), 0.5);
  int16_t out[2];
  // Conversion works one way only: file units can be read as millivolts, but a millivolt signal
  // throws when asked for file units, so no precision is lost silently.
  platform::Exception e = caught([&] { signal->getJKWSamples(out); });
  EXPECT_EQ(e.name(), "NSInternalInconsistencyException");
  EXPECT_EQ(e.reason(),
            "Implicit conversion from double-precision to short int not allowed in "
            "getJKWSamples:.");
}

TEST(EcgSignalObjects, IndexPastTheLengthIsARangeError) {
  const int16_t raw[] = {1, 2};
  auto signal = ECGSignal::createWithJKWSamples(raw, 2, 2);
  // Index 2 is the first one past a length of 2, which pins the boundary itself.
  platform::Exception e = caught([&] { signal->objectAtIndexedSubscript(2); });
  EXPECT_EQ(e.name(), "NSRangeException");
  EXPECT_THAT(e.reason(), HasSubstr("objectAtIndexedSubscript:"));
  // A null pointer is accepted together with a zero count, and then even index 0 is out of range.
  auto empty = ECGSignal::createWithMillivoltSamples(nullptr, 0, 2);
  EXPECT_EQ(caught([&] { empty->objectAtIndexedSubscript(0); }).name(), "NSRangeException");
}

// Overrides nothing, so the calls below reach the base class's own versions.
struct BareSignal : ECGSignal {};

TEST(EcgSignalObjects, TheBaseClassAsksForAnOverride) {
  BareSignal bare;
  double mv[1];
  int16_t jkw[1];
  EXPECT_EQ(caught([&] { bare.getMVSamples(mv); }).reason(),
            "You must override getMVSamples: in a subclass");
  EXPECT_EQ(caught([&] { bare.getJKWSamples(jkw); }).reason(),
            "You must override getJKWSamples: in a subclass");
  EXPECT_EQ(caught([&] { bare.resampleTo(2); }).reason(),
            "You must override resampleTo: in a subclass");
  platform::Exception e = caught([&] { bare.objectAtIndexedSubscript(0); });
  EXPECT_EQ(e.name(), "NSInternalInconsistencyException");
  EXPECT_EQ(e.reason(), "You must override objectAtIndexedSubscript: in a subclass");
}

TEST(EcgSignalObjects, ResamplingGivesMillivoltsAtTheNewRate) {
  // Ten cycles over 6000 samples, with an amplitude of 2000 units or 1 mV. After halving the rate
  // the same ten cycles lie on 3000 samples, so the expected sine only changes its divisor.
  std::vector<int16_t> raw(6000);
  for (size_t i = 0; i < raw.size(); ++i)
    raw[i] = static_cast<int16_t>(
        std::lround(2000.0 * std::sin(2.0 * std::numbers::pi * 10.0 * double(i) / 6000.0)));
  auto signal = ECGSignal::createWithJKWSamples(raw.data(), raw.size(), 4);
  auto resampled = signal->resampleTo(2);
  ASSERT_TRUE(std::dynamic_pointer_cast<ECGSignalMV>(resampled));
  EXPECT_EQ(resampled->length(), 3000u);
  EXPECT_EQ(resampled->sampleRate(), 2u);
  std::vector<double> mv(3000);
  resampled->getMVSamples(mv.data());
  // A cycle is now 300 samples long, so steps of 250 land on different phases: sample 250 is at
  // 300 degrees and should be near -0.866.
  for (size_t i = 0; i < mv.size(); i += 250)
    EXPECT_NEAR(mv[i], std::sin(2.0 * std::numbers::pi * 10.0 * double(i) / 3000.0), 1e-3) << i;
  // 125 Hz to 300 Hz: 10 samples become 24.
  const double ten[10] = {};
  EXPECT_EQ(ECGSignal::createWithMillivoltSamples(ten, 10, 0)->resampleTo(2)->length(), 24u);
  EXPECT_EQ(ECGSignal::createWithMillivoltSamples(nullptr, 0, 4)->resampleTo(2)->length(), 0u);
}

TEST(EcgBeatSeriesObject, WrapsTheCoreSeries) {
  ECGBeatSeries series(
      {ECGBeatAnnotation(360, 3), ECGBeatAnnotation(120, 2), ECGBeatAnnotation(120, 3)});
  // Three beats go in and two stay: offsets are unique, and of the two at 120 the first, of type
  // 2, is kept. The refused insert at 360 follows the same rule, and the series comes out sorted
  // by offset.
  EXPECT_EQ(series.length(), 2u);
  EXPECT_FALSE(series.insertBeatAtOffset(360, 2));
  EXPECT_TRUE(series.insert(ECGBeatAnnotation(600, 2)));
  EXPECT_THAT(
      series.beatAnnotations(),
      ElementsAre(ECGBeatAnnotation(120, 2), ECGBeatAnnotation(360, 3), ECGBeatAnnotation(600, 2)));
  EXPECT_EQ(series.countOfType(2), 2u);
  EXPECT_EQ(series.beatsOfType(3).beatAnnotations(), std::vector{ECGBeatAnnotation(360, 3)});
  EXPECT_EQ(series.objectAtIndexedSubscript(1), ECGBeatAnnotation(360, 3));
  EXPECT_EQ(caught([&] { series.objectAtIndexedSubscript(3); }).name(), "NSRangeException");

  // The copy must own its beats: clearing it may not empty the original.
  ECGBeatSeries copy = series;
  copy.clear();
  EXPECT_EQ(copy.length(), 0u);
  EXPECT_EQ(series.length(), 3u);
}

TEST(EcgIntervalObjects, WorkOn64BitValuesAndWrapTheCore) {
  ECGInterval interval(10, 15);
  // An interval is a start and a length, and its end counts as inside: 10 + 15 = 25 is contained
  // and 26 is not. The midpoint 17.5 is cut to 17.
  EXPECT_EQ(interval.end(), 25u);
  EXPECT_EQ(interval.midpoint(), 17u);
  EXPECT_TRUE(interval.contains(25));
  EXPECT_FALSE(interval.contains(26));
  // Sharing the single point 25 is enough to overlap. The union then runs from 10 to 30, which is
  // start 10 and length 20.
  EXPECT_TRUE(interval.overlaps(ECGInterval(25, 5)));
  EXPECT_EQ(interval.union_(ECGInterval(25, 5)), ECGInterval(10, 20));
  // The sum needs a 33rd bit; in 32 bits it would wrap round to 9.
  ECGInterval wide(0xFFFFFFFFull, 10);
  EXPECT_EQ(wide.end(), 0x100000009ull);

  ECGIntervalSeries series({ECGInterval(0, 10), ECGInterval(0, 20)});
  series.addInterval(20, 10);
  // Of the two intervals starting at 0 only the first is kept. Unlike the set below, the series
  // does not merge them into a longer one.
  EXPECT_THAT(series.intervals(), ElementsAre(ECGInterval(0, 10), ECGInterval(20, 10)));
  EXPECT_EQ(series.objectAtIndexedSubscript(1), ECGInterval(20, 10));
  EXPECT_EQ(caught([&] { series.objectAtIndexedSubscript(2); }).name(), "NSRangeException");

  ECGIntervalSet set({ECGInterval(0, 10), ECGInterval(20, 5)});
  // The new interval touches both neighbours and closes the gap from 10 to 20, so the three become
  // one from 0 to 25.
  set.addInterval(ECGInterval(10, 10));
  EXPECT_EQ(set.length(), 1u);
  EXPECT_EQ(set.objectAtIndexedSubscript(0), ECGInterval(0, 25));
  EXPECT_TRUE(set.contains(25));
  EXPECT_FALSE(set.contains(26));
  // Cut to 32 bits this position would be 5, which lies inside the set, so the check fails if the
  // upper bits are dropped.
  EXPECT_FALSE(set.contains(0x100000000ull + 5));
}

// Each value is 100 times the lead index minus the frame index, so an expected sample can be
// worked out by hand: lead index 5 in frame 3 holds 497.
std::vector<ECGFrame> countingFrames(size_t n) {
  std::vector<ECGFrame> frames(n);
  for (size_t i = 0; i < n; ++i)
    for (int lead = 0; lead < 6; ++lead)
      frames[i].leads[lead] = static_cast<int16_t>(100 * lead - int(i));
  return frames;
}

TEST(EcgTimeSeries, CollectionsHoldOneTwoOrSixLeadsUnconverted) {
  std::vector<ECGFrame> frames = countingFrames(120);
  struct Case {
    int64_t leads;
    size_t series;
  };
  // Counts other than 1, 2 and 6 fall back to one of these: 4 gives 2, 0 gives 1 and 12 gives 6.
  for (Case c : {Case{1, 1}, Case{2, 2}, Case{4, 2}, Case{6, 6}, Case{0, 1}, Case{12, 6}}) {
    auto collection = ECGSignal::timeSeriesCollectionFromFrameBuffer(frames.data(), 120, c.leads);
    EXPECT_EQ(collection.size(), c.series) << c.leads;
  }
  auto six = ECGSignal::timeSeriesCollectionFromFrameBuffer(frames.data(), 120, 6);
  for (const auto& series : six) {
    EXPECT_TRUE(std::dynamic_pointer_cast<ECGSignalMV>(series));
    EXPECT_EQ(series->length(), 120u);
    EXPECT_EQ(series->sampleRate(), 2u);
  }
  EXPECT_EQ(six[0]->objectAtIndexedSubscript(100).doubleValue(), -100.0);
  // The series has the millivolt type but carries the frame's number unchanged: 497.0, not 497 /
  // 2000.
  EXPECT_EQ(six[5]->objectAtIndexedSubscript(3).doubleValue(), 497.0);

  auto zeros = ECGSignal::timeSeriesWithLength(5);
  EXPECT_EQ(zeros->length(), 5u);
  EXPECT_EQ(zeros->sampleRate(), 2u);
  EXPECT_EQ(zeros->objectAtIndexedSubscript(4).doubleValue(), 0.0);
}

TEST(EcgTimeSeries, ReadingBackWritesFramesFromThePosition) {
  std::vector<ECGFrame> frames = countingFrames(120);
  auto six = ECGSignal::timeSeriesCollectionFromFrameBuffer(frames.data(), 120, 6);
  std::vector<ECGFrame> out(100);
  // A hundred frames are asked for from position 50, but only 120 - 50 = 70 remain, and that count
  // is returned. The last one written is `out[69]`, from frame 119.
  EXPECT_EQ(ECGSignal::readTimeSeriesCollection(six, 50, 100, out.data()), 70);
  for (int lead = 0; lead < 6; ++lead) {
    EXPECT_EQ(out[0].leads[lead], frames[50].leads[lead]);
    EXPECT_EQ(out[69].leads[lead], frames[119].leads[lead]);
  }
  // A position at the end, a position past it and an empty collection all read zero frames without
  // an exception.
  EXPECT_EQ(ECGSignal::readTimeSeriesCollection(six, 120, 10, out.data()), 0);
  EXPECT_EQ(ECGSignal::readTimeSeriesCollection(six, 121, 10, out.data()), 0);
  EXPECT_EQ(ECGSignal::readTimeSeriesCollection({}, 0, 10, out.data()), 0);

  // Slots of leads the collection lacks hold no sample.
  auto two = ECGSignal::timeSeriesCollectionFromFrameBuffer(frames.data(), 120, 2);
  ASSERT_EQ(ECGSignal::readTimeSeriesCollection(two, 0, 1, out.data()), 1);
  // 32767 marks a slot without a sample, so a missing lead can be told from one that reads 0.
  EXPECT_THAT(out[0].leads, ElementsAre(0, 100, 32767, 32767, 32767, 32767));
}

TEST(EcgTimeSeries, ValuesBecomeTheLowBitsOfTheirIntegerPartOrNoSample) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const double values[] = {1.9, -1.9, 65537.0, -65535.0, nan, inf, -inf, 1e19, -1e19};
  auto series = ECGSignal::createWithMillivoltSamples(values, 9, 2);
  std::vector<ECGFrame> out(9);
  ASSERT_EQ(ECGSignal::readTimeSeriesCollection({series}, 0, 9, out.data()), 9);
  std::vector<int16_t> lead1;
  for (const ECGFrame& frame : out)
    lead1.push_back(frame.leads[0]);
  // The fraction is cut towards zero, then the low 16 bits are kept: 65537 is 65536 + 1 and -65535
  // is -65536 + 1, so both give 1. NaN, the infinities and 1e19 either way, which is beyond the
  // 64-bit integer range, become the no-sample value.
  EXPECT_THAT(lead1, ElementsAre(1, -1, 1, 1, 32767, 32767, 32767, 32767, 32767));
}

}  // namespace
}  // namespace ritmova::testing::signalobjects
