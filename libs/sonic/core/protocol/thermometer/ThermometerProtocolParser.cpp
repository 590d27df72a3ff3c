/*
 * Wires the signal graph and keeps its two side results, the signal level and the tracking
 * snapshot. Samples enter at the band-pass filter, while stages chained to the facade are attached
 * behind the frame decoder, so the facade stands for both ends of the graph. Two tracker stages
 * write back into it from their own threads, which is why the snapshot has a mutex and the level
 * is atomic. The bandPass pointer also tells whether the graph is up: once shutdown() has reset
 * it, process() ignores blocks and the destructor has nothing left to stop.
 */
#include "core/protocol/thermometer/ThermometerProtocolParser.h"

#include <algorithm>
#include <cmath>

#include "core/demodulation/AskDemodulation.h"
#include "core/demodulation/PwmDemodulation.h"
#include "core/signal/Decimator.h"
#include "core/signal/DelayedMatcher.h"
#include "core/signal/Differential.h"
#include "core/signal/FirstOrderFilter.h"
#include "core/signal/FrequencyEstimator.h"
#include "core/signal/HampelFilter.h"
#include "core/signal/IIRFilter.h"
#include "core/signal/LevelCorrection.h"
#include "core/signal/LevelEstimator.h"
#include "core/signal/LocalMinimumMarker.h"
#include "core/signal/MedianFilter.h"
#include "core/signal/MovingMinimum.h"
#include "core/signal/PeakHold.h"
#include "core/signal/StatisticalProc.h"

namespace sonolink {

namespace parsergraph {

// Every duration is a count of samples at 22050 Hz, the rate after the decimator.
constexpr double DECIMATED_RATE = 22050.0;
// Each window is its duration in seconds times the decimated rate, as in 0.024 x 22050 = 529.2.
// Nothing derives them from the decimator's factor, so a change there means new figures here.
constexpr double LEVEL_CORRECTION_WINDOW = 220.5;  // 10 ms
constexpr double STATISTICS_LONG_WINDOW = 529.2;   // 24 ms
constexpr double STATISTICS_SHORT_WINDOW = 220.5;  // 10 ms
constexpr double MATCH_DELAY = 573.3;              // 26 ms
constexpr double PEAK_HOLD = 0.05;

// The held fields lie inside the nested current element, which a plain pointer to member cannot
// reach, so functions select them.
double& currentPeriod(DoubleSignalStats& d) {
  return d.current.period;
}

double& currentMaxAmplitude(DoubleSignalStats& d) {
  return d.current.maxAmplitude;
}

}  // namespace parsergraph

ThermometerProtocolParser::ThermometerProtocolParser() {
  using namespace parsergraph;
  bandPass = makeStream<IIRFilter>(BANDPASS_FILTER, 7);
  // Added to the list directly because this class's own chain() attaches behind the decoder, which
  // does not exist yet.
  nextStreams.push_back(bandPass);
  // The snapshot tracker sits ahead of the amplitude filters because those rewrite the blocks;
  // further down it would record smoothed values. The variable fork ends up as the last filter of
  // this run, and both branches hang on it.
  auto fork = bandPass->chain(makeStream<Decimator>(2))
                  ->chain(makeStream<FrequencyEstimator>(DECIMATED_RATE))
                  ->chain(makeStream<SignalSetTracker>(*this))
                  ->chain(makeStream<HampelFilter<SignalSet>>(13, &SignalSet::amplitude))
                  ->chain(makeStream<MedianFilter<SignalSet>>(5, &SignalSet::amplitude))
                  ->chain(makeStream<FirstOrderFilter<SignalSet>>(0.5, &SignalSet::amplitude))
                  ->chain(makeStream<MovingMinimum<SignalSet>>(6, &SignalSet::amplitude));

  // The data branch first, so every block reaches it before the level branch.
  auto decoder = fork->chain(makeStream<LevelCorrection>(LEVEL_CORRECTION_WINDOW))
                     ->chain(makeStream<AskDemodulation>())
                     ->chain(makeStream<PwmDemodulation>(DECIMATED_RATE, 0.012, 0.006, 0.0015))
                     ->chain(makeStream<ThermometerProtocol>());
  // Kept so that chain() can attach receivers to the decoder later.
  protocolStage = std::static_pointer_cast<ThermometerProtocol>(decoder);

  fork->chain(makeStream<LevelBranchCopy>())
      ->chain(makeStream<MedianFilter<SignalSet>>(5, &SignalSet::frequency))
      ->chain(makeStream<FirstOrderFilter<SignalSet>>(0.5, &SignalSet::frequency))
      ->chain(makeStream<StatisticalProc>(STATISTICS_LONG_WINDOW, STATISTICS_SHORT_WINDOW))
      ->chain(makeStream<Differential<SignalStats>>(
          &SignalStats::period, &SignalStats::frequencyDeviation, &SignalStats::deviationSlope))
      ->chain(makeStream<LocalMinimumMarker>())
      ->chain(makeStream<DelayedMatcher>(MATCH_DELAY))
      ->chain(makeStream<LevelEstimator>())
      ->chain(
          makeStream<PeakHold<DoubleSignalStats>>(&currentPeriod, &currentMaxAmplitude, PEAK_HOLD))
      ->chain(makeStream<SignalLevelTracker>(*this));
}

ThermometerProtocolParser::~ThermometerProtocolParser() {
  // The trackers refer to this facade: their threads end before its fields go.
  if (bandPass)
    shutdown();
}

// The answer says nothing about decoding: a reading comes out later, behind the frame decoder.
int ThermometerProtocolParser::process(Array<double>& in) {
  if (bandPass)
    bandPass->put(in);
  return 0;
}

std::shared_ptr<Stream> ThermometerProtocolParser::chain(std::shared_ptr<Stream> next) {
  return protocolStage->chain(std::move(next));
}

// The stages are stopped first and the entry pointer is dropped after. The level and the snapshot
// are left as they are, so the getters go on returning the last values.
void ThermometerProtocolParser::shutdown() {
  SyncStream::shutdown();
  bandPass.reset();
}

double ThermometerProtocolParser::getSignalLevel() const {
  return signalLevel.load(std::memory_order_acquire);
}

// The whole record is copied under the lock, so a caller never sees a half-shifted window; the
// trackers wait meanwhile.
void ThermometerProtocolParser::getTrackingData(TrackingData& out) const {
  std::lock_guard guard(trackingLock);
  out = trackingData;
}

int ThermometerProtocolParser::SignalSetTracker::process(Array<SignalSet>& in) {
  const SignalSet* cycles = in.get();
  const int n = cycles ? in.length : 0;
  if (n <= 0)
    return 0;
  constexpr int capacity = TrackingData::SIGNAL_COUNT;
  {
    std::lock_guard guard(parser.trackingLock);
    SignalSet* signals = parser.trackingData.signals;
    // A block that fills the window replaces it with its last 8000 cycles: with n = 8010 the first
    // 10 are skipped.
    if (n >= capacity) {
      std::copy_n(cycles + (n - capacity), capacity, signals);
    } else {
      // With n = 30, entries 30 to 7999 move down to 0 to 7969 and the new cycles fill 7970 to
      // 7999. The ranges overlap, which std::copy allows here because the destination starts
      // before the source.
      std::copy(signals + n, signals + capacity, signals);
      std::copy_n(cycles, n, signals + (capacity - n));
    }
  }
  // Done after the lock is released, so handing on never holds up a reader of the snapshot.
  putNext(in);
  return 0;
}

int ThermometerProtocolParser::SignalLevelTracker::process(Array<DoubleSignalStats>& in) {
  const DoubleSignalStats* elements = in.get();
  const int n = elements ? in.length : 0;
  if (n <= 0)
    return 0;
  const SignalStats& latest = elements[n - 1].current;
  // An amplitude ten times the noise gives 20 dB. Zero noise or an invalid element can make this
  // infinite or not a number, and a tone below the noise makes it negative; all of these are
  // reported as 0.
  double level = 20 * std::log10(latest.maxAmplitude / latest.noiseAmplitude);
  if (!std::isfinite(level) || level < 0)
    level = 0;
  parser.signalLevel.store(level, std::memory_order_release);
  std::lock_guard guard(parser.trackingLock);
  parser.trackingData.frequency = latest.meanFrequency;
  parser.trackingData.level = level;
  return 0;
}

int ThermometerProtocolParser::LevelBranchCopy::process(Array<SignalSet>& in) {
  Array<SignalSet> copy = in.clone();
  putNext(copy);
  return 0;
}

}  // namespace sonolink
