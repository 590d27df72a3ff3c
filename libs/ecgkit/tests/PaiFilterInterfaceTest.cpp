// The filter interface classes: offline filters over signals and stored recordings, streaming
// filters with their heart-rate updates, and the frame-buffer copy.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "JKWTestFiles.h"
#include "PaiAnalysisRecordings.h"
#include "analysis-interface/PAIFilters.h"
#include "pulsor-ai/filters/StandardStreamingFilter.h"
#include "recording/ECGFile.h"
#include "recording/ECGSignal.h"
#include "recording/core/JKWWriter.h"

namespace ritmova {
namespace {

using testing::jkwfiles::TempFolder;
using testing::pai::recordingSpec;

// The spec keeps its default rate; one file unit counts as 0.0005 mV here, so a stored value of
// 2000 becomes 1.0.
std::vector<double> sinusMillivolts(double seconds) {
  std::vector<double> out;
  for (int16_t v : sim::ecg::synthesizeEcg(recordingSpec(seconds)).fileUnits())
    out.push_back(v * 0.0005);
  return out;
}

// getMVSamples writes through a bare pointer, so the vector is sized from length() first. The
// tests compare the returned vectors with ==, that is exactly, without a tolerance.
std::vector<double> samplesOf(const ECGSignal& signal) {
  std::vector<double> out(signal.length());
  signal.getMVSamples(out.data());
  return out;
}

TEST(PaiFilterFrames, ReadOfflineFilteredFrameBufferBounds) {
  std::vector<ECGFrame> source(10);
  for (int i = 0; i < 10; ++i)
    source[i].leads[0] = static_cast<int16_t>(i);
  struct Case {
    int64_t position, count, copied;
  };
  // From position 7 a count of 5 reaches past the end, so frames 7, 8 and 9 are copied and 3 is
  // returned. Position 10 is the end itself and 11 lies beyond it; both give 0, as do a zero and a
  // negative count.
  const Case cases[] = {{0, 4, 4}, {7, 5, 3}, {10, 1, 0}, {11, 1, 0}, {3, 0, 0}, {2, -1, 0}};
  for (const Case& c : cases) {
    // No source frame holds -1, since theirs run from 0 to 9, so a frame still at -1 was not
    // written.
    std::vector<ECGFrame> destination(10, ECGFrame{{-1, -1, -1, -1, -1, -1}});
    EXPECT_EQ(PAIOfflineFilter::readOfflineFilteredFrameBuffer(source.data(), 10, c.position,
                                                               c.count, destination.data()),
              c.copied)
        << c.position << " " << c.count;
    for (int64_t i = 0; i < c.copied; ++i)
      EXPECT_EQ(destination[i].leads[0], c.position + i);
    // The frame just after the copied ones must be untouched. The largest copy is 4 frames, so
    // this index stays inside the 10.
    EXPECT_EQ(destination[c.copied].leads[0], -1);
  }
}

TEST(PaiFilterOffline, RateConstantsAndTheInputsLabel) {
  const std::vector<double> mv = sinusMillivolts(10);
  // The last argument is the rate code: 2 stands for 300 Hz, 1 for 250 Hz and 4 for 600 Hz. The
  // same samples go into each signal, so a difference in output can come from the label alone.
  const auto at300 = ECGSignal::createWithMillivoltSamples(mv.data(), mv.size(), 2);
  const auto at250 = ECGSignal::createWithMillivoltSamples(mv.data(), mv.size(), 1);
  const PAIEnhancedOfflineFilter enhanced(1);
  const auto filtered250 = enhanced.filter(*at250);
  const auto filtered300 = enhanced.filter(*at300);
  ASSERT_NE(filtered250, nullptr);
  EXPECT_EQ(filtered250->sampleRate(), 1u);
  EXPECT_EQ(filtered250->length(), mv.size());
  // The enhanced filter gives identical samples under both labels and merely carries the label
  // over. The next check rules out that it passes its input through.
  EXPECT_EQ(samplesOf(*filtered250), samplesOf(*filtered300));
  EXPECT_NE(samplesOf(*filtered300), mv);

  const PAIStandardOfflineFilter standard(1);
  const PAINotchOfflineFilter notch(1);
  const auto at600 = ECGSignal::createWithMillivoltSamples(mv.data(), mv.size(), 4);
  // Unlike the enhanced filter, the standard one depends on the label: the same samples marked 600
  // Hz come out different.
  EXPECT_NE(samplesOf(*standard.filter(*at600)), samplesOf(*standard.filter(*at300)));
  EXPECT_EQ(standard.filter(*at600)->sampleRate(), 4u);
  EXPECT_NE(samplesOf(*notch.filter(*at300)), mv);

  const PAIOfflineFilter base(1);
  // The base class filters nothing and returns null. In a collection such a null is dropped, so
  // the result is empty rather than a list of two nulls.
  EXPECT_EQ(base.filter(*at300), nullptr);
  EXPECT_TRUE(base.filterTimeSeriesCollection({at300, at250}).empty());
  EXPECT_EQ(standard.filterTimeSeriesCollection({at300, at250}).size(), 2u);
}

TEST(PaiFilterOffline, StoredRecordingFiltersTheLeadsOfTheDisplayMode) {
  TempFolder folder;
  const std::string path = folder.path("six.jkw");
  const auto ecg = sim::ecg::synthesizeEcg(recordingSpec(5));
  {
    // This block has no Close() call; the writer's lifetime ends with the block, before the file
    // is opened for reading below.
    zq::JKWWriter writer(path);
    writer.WriteHeader("2026-01-01T10:00:00+0000", "SIX", "", "m", "s", "h", "", 0,
                       zq::SampleRate::Hz300, zq::MainsFrequency::Hz50);
    for (int lead = 1; lead <= 6; ++lead) {
      std::vector<zq::units::jkw<int16_t>> samples;
      // Integer division gives each lead its own size: a value of 1000 is stored as 1000, 500,
      // 333, 250, 200 and 166. Leads mixed up by the filter would therefore show.
      for (int16_t v : ecg.fileUnits())
        samples.emplace_back(static_cast<int16_t>(v / lead));
      writer.WriteSamples(samples.data(), static_cast<int64_t>(samples.size()),
                          static_cast<zq::ECGLead>(lead));
    }
  }
  const PAIStandardOfflineFilter standard(1);
  struct Case {
    int mode;
    int leads;
  };
  // Mode 3 fills six leads and mode 1 two, while 0 and 4 fill one. The file stores six leads
  // throughout, so the mode alone decides.
  for (const Case& c : {Case{3, 6}, Case{1, 2}, Case{0, 1}, Case{4, 1}}) {
    SCOPED_TRACE(c.mode);
    ECGFile file;
    ASSERT_TRUE(file.open(path));
    const uint32_t total = file.totalSamples();
    std::vector<ECGFrame> frames(total);
    EXPECT_EQ(standard.filterEcgFile(file, c.mode, frames.data()), total);
    for (int lead = 0; lead < 6; ++lead) {
      if (lead >= c.leads) {
        EXPECT_EQ(frames[total / 2].leads[lead], zq::JKW_INT_NULL) << lead;
        continue;
      }
      // The lead filtered as a 300 Hz series in file units.
      std::vector<double> units;
      // The raw units go in as if they were millivolts, so the expected values come out in file
      // units and can be compared after the cast to int16_t, which cuts off the fraction.
      for (int16_t v : ecg.fileUnits())
        units.push_back(static_cast<double>(static_cast<int16_t>(v / (lead + 1))));
      const auto series = ECGSignal::createWithMillivoltSamples(units.data(), units.size(), 2);
      const auto expected = samplesOf(*standard.filter(*series));
      EXPECT_EQ(frames[total / 2].leads[lead], static_cast<int16_t>(expected[total / 2])) << lead;
    }
  }
}

TEST(PaiFilterStreaming, UpdatesOnlyFromTheEnhancedFilter) {
  const std::vector<double> mv = sinusMillivolts(20);
  PAIStandardStreamingFilter standard(2, 1);
  PAINotchStreamingFilter notch(2, 1);
  PAIEnhancedStreamingFilter enhanced(2, 1);
  PAIStreamingFilter plain;
  EXPECT_EQ(notch.delay(), 136u);
  EXPECT_EQ(enhanced.delay(), 520u);
  EXPECT_EQ(standard.delay(), static_cast<uint64_t>(standard.filter()->delay()));
  EXPECT_EQ(plain.delay(), 0u);

  // A recognisable non-null pointer: if the standard filter replaced or cleared it, the comparison
  // after the loop would fail.
  const auto marker = std::make_shared<PAIHeartRateUpdate>(-1.0, 7);
  std::shared_ptr<PAIHeartRateUpdate> standardUpdate = marker;
  int updates = 0;
  double lastRate = 0;
  for (double v : mv) {
    standard.filterSample(v, &standardUpdate);
    notch.filterSample(v, nullptr);
    EXPECT_EQ(plain.filterSample(v, nullptr), v);
    // Declared anew for each sample, so that a non-null pointer means an update came with this
    // sample. Kept across samples, one update would be counted again and again.
    std::shared_ptr<PAIHeartRateUpdate> update;
    enhanced.filterSample(v, &update);
    if (update) {
      ++updates;
      lastRate = update->heartRate();
    }
  }
  EXPECT_EQ(standardUpdate, marker);  // never written
  EXPECT_GE(updates, 5);
  // Only the last update is held to the 70 beats per minute that recordingSpec gives by default.
  EXPECT_NEAR(lastRate, 70, 3);
}

}  // namespace
}  // namespace ritmova
