// ThermometerProtocolParser: the facade of the signal-processing core. It builds and owns the
// whole graph: band-pass filter, decimator and frequency estimator; smoothing of the tone
// amplitude; then a fork into the data branch (level correction, on/off keying, pulse-width
// decoding, the frame decoder) and the level branch (frequency smoothing, tone statistics and the
// background latch, ending in a signal-to-noise figure). Twenty stages run on their own threads
// from construction on; the frame decoder runs on the pulse-width stage's thread.
//
// The level branch gets its own copy of every block at the fork, so the two branches never share
// a buffer.
//
// put() (or process()) hands a block of 44100 Hz samples, any length, to the band-pass filter and
// returns at once. Stages chained with chain() sit behind the frame decoder and receive each
// decoded reading on the pulse-width stage's thread, in chaining order. getSignalLevel() and
// getTrackingData() may be called from any thread at any time, also after shutdown(), which
// stops and joins every stage (blocks still queued are dropped); put must not be called after it.
// The facade shuts its graph down itself if it goes without shutdown(). It holds the tracking
// snapshot of 8000 measurements (about 190 KB), so it is made on the heap.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>

#include "core/protocol/thermometer/ThermometerData.h"
#include "core/protocol/thermometer/ThermometerProtocol.h"
#include "core/protocol/thermometer/TrackingData.h"
#include "core/signal/SignalSet.h"
#include "core/signal/SignalStats.h"
#include "core/util/Array.h"
#include "core/util/stream/AsyncStream.h"
#include "core/util/stream/SyncStream.h"

namespace sonolink {

class IIRFilter;

class ThermometerProtocolParser
    : public SyncStream<Array<double>, std::shared_ptr<ThermometerData>> {
 public:
  // Notes the latest tone measurements in the tracking snapshot and hands them on unchanged.
  class SignalSetTracker : public AsyncStream<Array<SignalSet>, Array<SignalSet>> {
   public:
    explicit SignalSetTracker(ThermometerProtocolParser& parser) : parser(parser) {}
    int process(Array<SignalSet>& in) override;
    const char* TAG() const override { return "ThermometerProtocolParser::SignalSetTracker"; }

   private:
    ThermometerProtocolParser& parser;
  };

  // Turns the latest element of each block into the signal level (dB) and notes it with its
  // tone frequency in the tracking snapshot.
  class SignalLevelTracker : public AsyncStream<Array<DoubleSignalStats>, void*> {
   public:
    explicit SignalLevelTracker(ThermometerProtocolParser& parser) : parser(parser) {}
    int process(Array<DoubleSignalStats>& in) override;
    const char* TAG() const override { return "ThermometerProtocolParser::SignalLevelTracker"; }

   private:
    ThermometerProtocolParser& parser;
  };

  // Hands the level branch a copy of each block, so it never writes into the buffer the data
  // branch reads. Runs on the thread of the stage before the fork.
  class LevelBranchCopy : public SyncStream<Array<SignalSet>, Array<SignalSet>> {
   public:
    int process(Array<SignalSet>& in) override;
    const char* TAG() const override { return "ThermometerProtocolParser::LevelBranchCopy"; }
  };

  ThermometerProtocolParser();
  ~ThermometerProtocolParser() override;

  // Hands the block to the band-pass filter; always 0.
  int process(Array<double>& in) override;
  // Puts next behind the frame decoder; returns next.
  std::shared_ptr<Stream> chain(std::shared_ptr<Stream> next) override;
  void shutdown() override;

  // The latest signal-to-noise figure in dB, 0 or more; 0.0 until the level branch has one.
  double getSignalLevel() const;
  // Copies the tracking snapshot into out.
  void getTrackingData(TrackingData& out) const;

  const char* TAG() const override { return "ThermometerProtocolParser"; }

 private:
  std::atomic<double> signalLevel{0.0};
  TrackingData trackingData{};
  mutable std::mutex trackingLock;
  std::shared_ptr<ThermometerProtocol> protocolStage;
  std::shared_ptr<IIRFilter> bandPass;
};

}  // namespace sonolink
