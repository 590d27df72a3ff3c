/*
 * Runs one reception at a time for the whole process. start builds the chain that sound travels:
 * the recorder fills a queue, audioQueueDidQueue cuts it into blocks for the protocol parser, and
 * readings go on through the processor to the notifier and the listener. stopReception takes the
 * chain apart, completes the tracking record and queues its upload. A set timeoutManager is the
 * mark of a running reception; start refuses while it is there and the stop clears it.
 */
#include "sonolink/SCThermometerReceiver.h"

#include <cmath>
#include <mutex>
#include <vector>

#include "core/util/log/Log.h"
#include "platform/audio/SCAudioRecorder.h"
#include "platform/dispatch/Clock.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/Log.h"
#include "platform/protocol/thermometer/SCThermometerProtocolParser.h"
#include "platform/testing/Reset.h"
#include "platform/thermometer/SCThermometerDataProcessor.h"
#include "platform/thermometer/SCThermometerNotifier.h"
#include "platform/tracking/SCBigQueryREST.h"
#include "platform/tracking/SCTelemetrySettings.h"
#include "platform/tracking/SCTrackingData.h"
#include "platform/util/SCAudioQueue.h"
#include "platform/util/SCQueueLabels.h"
#include "platform/util/SCTimeoutManager.h"
#include "platform/util/log/SCDeviceInformation.h"
#include "platform/util/log/SCLog.h"

#ifndef SONOLINK_LIBRARY_VERSION
#define SONOLINK_LIBRARY_VERSION ""
#endif

namespace sonolink {

namespace receiver {

constexpr const char* TAG = "SCThermometerReceiver";
// Ten minutes.
constexpr int64_t DEFAULT_TIMEOUT_MSEC = 600000;
constexpr int32_t SAMPLING_FREQ = 44100;
// A tenth of a second of sound at SAMPLING_FREQ.
constexpr int32_t BLOCK_SAMPLES = 4410;
constexpr const char* BQ_PROJECT = "project-comm-test";
constexpr const char* BQ_DATASET = "ds_TANDRY_SONIC_dev";
constexpr const char* BQ_TABLE = "tbl_TANDRY_SONIC_dev";
constexpr int64_t BQ_TANKING_MAX_SIZE = 20;

void consoleLine(const std::string& text) {
  ::platform::Log::write(::platform::LogLevel::Info, "", text);
}

// Whole milliseconds since 1970 of a date, as a double.
double millisecondsOf(::platform::Date date) {
  return date.timeIntervalSince1970 * 1000.0;
}

}  // namespace receiver

// The receiver's two roles toward its helpers: the recorder's queue delegate and the telemetry
// client's callback. The receiver lives for the whole process, so they refer to it plainly.
class SCReceiverCallbacks : public SCAudioQueueDelegate, public SCBQInsertCallback {
 public:
  explicit SCReceiverCallbacks(SCThermometerReceiver& receiver) : receiver_(receiver) {}
  void audioQueueDidQueue(SCAudioQueue& queue) override { receiver_.audioQueueDidQueue(queue); }
  void didBQInsertSuccess() override { receiver_.didBQInsertSuccess(); }
  void didBQInsertError(const std::optional<::platform::Error>& error) override {
    receiver_.didBQInsertError(error);
  }

 private:
  SCThermometerReceiver& receiver_;
};

// Holds what a reception needs, plus the upload queue and callbacks that outlive it. Where locks
// nest, the order is lock, then the tracking record's lock, then handlesLock. Keep handlesLock
// innermost and only for copying or moving a pointer, since the drain takes it for every block.
struct SCThermometerReceiver::State {
  // The receiver's lock: start, stop and getSignalLevel hold it for their whole run.
  std::recursive_mutex lock;
  std::atomic<int64_t> timeoutMsec{receiver::DEFAULT_TIMEOUT_MSEC};
  std::shared_ptr<SCAudioRecorder> audioRecorder;
  std::shared_ptr<SCThermometerDataProcessor> processor;
  std::shared_ptr<SCTrackingData> trackingData;
  std::shared_ptr<SCTimeoutManager> timeoutManager;
  // Read without the receiver's lock by the drain (parser) and the time-out (notifier).
  std::mutex handlesLock;
  std::shared_ptr<SCThermometerProtocolParser> protocolParser;
  std::shared_ptr<SCThermometerNotifier> notifier;
  std::shared_ptr<::platform::DispatchQueue> bqRecordHandler;
  std::function<void()> bqRecordBlock;
  std::shared_ptr<SCReceiverCallbacks> callbacks;
  // Counts the receptions started, so that a reception's own finalizer stops only that one.
  uint64_t reception = 0;
  // The drain's block buffer, reused for every block (the drain runs on one queue at a time).
  std::vector<double> block = std::vector<double>(receiver::BLOCK_SAMPLES);

  // Returns an owning copy, so the parser stays alive for the caller even if a stop takes it out
  // of the state meanwhile.
  std::shared_ptr<SCThermometerProtocolParser> parser() {
    std::lock_guard guard(handlesLock);
    return protocolParser;
  }
  std::shared_ptr<SCThermometerNotifier> currentNotifier() {
    std::lock_guard guard(handlesLock);
    return notifier;
  }
};

// The receiver is made on first use and never deleted, so callbacks that hold a plain reference to
// it stay valid until the process ends.
SCThermometerReceiver& SCThermometerReceiver::sharedManager() {
  static SCThermometerReceiver* shared = [] {
    auto* made = new SCThermometerReceiver();
    ::platform::testing::registerReset("sonolink.SCThermometerReceiver", [made] {
      // The running mark is read under the lock, which is released before stop: stop waits for
      // listener calls, and such a call may itself need the receiver's lock.
      bool running;
      {
        std::lock_guard guard(made->state_->lock);
        running = made->state_->timeoutManager != nullptr;
      }
      if (running)
        made->stop();
      std::lock_guard guard(made->state_->lock);
      made->state_->timeoutMsec = receiver::DEFAULT_TIMEOUT_MSEC;
      made->state_->audioRecorder.reset();
      made->state_->processor.reset();
      made->state_->bqRecordHandler->sync([] {});
    });
    return made;
  }();
  return *shared;
}

SCThermometerReceiver::SCThermometerReceiver() : state_(std::make_unique<State>()) {
  state_->bqRecordHandler =
      ::platform::DispatchQueue::create(scQueueLabel(".sclib.BQRecordThread"));
  state_->callbacks = std::make_shared<SCReceiverCallbacks>(*this);
  SCBigQueryREST::setTankingMaxSize(receiver::BQ_TANKING_MAX_SIZE, receiver::BQ_PROJECT,
                                    receiver::BQ_DATASET, receiver::BQ_TABLE);
}

// Defined here because destroying state_ needs the complete State type, which only this file has.
SCThermometerReceiver::~SCThermometerReceiver() = default;

std::optional<std::string> SCThermometerReceiver::getLibraryVersion() {
  const std::string version = SONOLINK_LIBRARY_VERSION;
  if (version.empty())
    return std::nullopt;
  return version;
}

int64_t SCThermometerReceiver::timeoutMsec() const {
  return state_->timeoutMsec.load();
}

// A running reception keeps the limit it was started with; start reads the new value next time.
void SCThermometerReceiver::setTimeoutMsec(int64_t timeoutMsec) {
  state_->timeoutMsec.store(timeoutMsec);
}

// Returns 0 when started, 1 when a reception is already running and -1 when listener or handler is
// missing. The running check comes first, so a null listener during a reception gives 1. Neither
// refusal changes any state.
int64_t SCThermometerReceiver::start(const std::shared_ptr<SCThermometerListener>& listener,
                                     const std::shared_ptr<::platform::DispatchQueue>& handler) {
  State& s = *state_;
  std::lock_guard guard(s.lock);
  if (s.timeoutManager)
    return 1;
  if (!listener || !handler)
    return -1;

  SCLog::open();
  const std::string version = getLibraryVersion().value_or("(null)");
  SCLog::log(Log::INFO, receiver::TAG, "SCThermometerReceiver start: device=%s,%s library:%s",
             SCDeviceInformation::getName().c_str(), SCDeviceInformation::getOSVer().c_str(),
             version.c_str());

  auto trackingData = std::make_shared<SCTrackingData>();
  {
    std::lock_guard record(trackingData->lock());
    trackingData->sonic->version = getLibraryVersion().value_or("");
    trackingData->sonic->time->timeStamp = ::platform::Clock::now();
  }
  s.trackingData = trackingData;

  // The receiver outlives every reception: the finalizer and the time-out refer to it plainly.
  // The finalizer stops its own reception only, not one the listener started meanwhile.
  const uint64_t reception = ++s.reception;
  auto finalizer = [this, reception] { stopReception(reception); };
  auto notifier =
      SCThermometerNotifier::initWithListener(listener, handler, trackingData, finalizer);
  {
    std::lock_guard handles(s.handlesLock);
    s.notifier = notifier;
  }
  // The notifier is looked up when the time-out fires, not captured: after a stop it is gone and a
  // late time-out does nothing. The lookup avoids the receiver's lock, so it does not wait for a
  // start or stop in progress.
  s.timeoutManager = SCTimeoutManager::initWith([this] {
    SCLog::log(Log::ERROR, receiver::TAG, "Receiver timed out.");
    if (auto current = state_->currentNotifier())
      current->onError(SC_ERROR_TIMEOUT,
                       ::platform::Value(static_cast<int32_t>(state_->timeoutMsec.load())));
  });
  // The chain is built from its far end, and the recorder starts last. The parser must be in the
  // state by then, because the drain removes blocks even when it finds no parser and the first
  // sound would be lost.
  s.processor = std::make_shared<SCThermometerDataProcessor>(notifier, trackingData);
  auto parser = std::make_shared<SCThermometerProtocolParser>(s.processor, trackingData);
  {
    std::lock_guard handles(s.handlesLock);
    s.protocolParser = parser;
  }
  s.audioRecorder = SCAudioRecorder::initWithSamplingFreq(receiver::SAMPLING_FREQ);
  s.audioRecorder->startWithDelegate(s.callbacks, notifier);

  const int64_t timeout = s.timeoutMsec.load();
  SCLog::log(Log::INFO, receiver::TAG, "Timeout msec: %ld", static_cast<long>(timeout));
  // Zero or a negative value means no time limit; the manager still exists, so the reception
  // counts as running.
  if (timeout > 0)
    s.timeoutManager->start(timeout);
  return 0;
}

void SCThermometerReceiver::stop() {
  stopReception(std::nullopt);
}

// Ends the current reception, or with a number only the reception that has it. Each handle is
// checked before use, so a stop with nothing running sends no record. audioRecorder is kept after
// the stop and replaced by the next start.
void SCThermometerReceiver::stopReception(std::optional<uint64_t> only) {
  State& s = *state_;
  std::shared_ptr<SCThermometerNotifier> stopped;
  {
    std::lock_guard guard(s.lock);
    SCLog::log(Log::INFO, receiver::TAG, "SCThermometerReceiver stop");
    // If reception 4's finalizer runs after the listener has started reception 5, 4 differs from 5
    // and the new reception goes on untouched.
    if (only && *only != s.reception)
      return;
    {
      // Taken out first, so a time-out from here on finds no notifier; the local pointer keeps it
      // alive for the wait at the end.
      std::lock_guard handles(s.handlesLock);
      stopped = std::move(s.notifier);
    }
    if (stopped)
      stopped->stop();
    if (s.timeoutManager) {
      s.timeoutManager->stop();
      s.timeoutManager.reset();
    }
    if (s.trackingData) {
      std::shared_ptr<SCBQRecord> record;
      {
        // Held from the first change to the conversion, so a reading or error arriving now cannot
        // alter the record halfway.
        std::lock_guard lock(s.trackingData->lock());
        auto& sonic = *s.trackingData->sonic;
        const double now = receiver::millisecondsOf(::platform::Clock::now());
        // Without a start time the duration becomes 0.
        const double started =
            sonic.time->timeStamp ? receiver::millisecondsOf(*sonic.time->timeStamp) : now;
        const double elapsed = std::trunc(now - started);
        // A clock set back during the reception would give a negative duration, which becomes 0.
        // The upper bound stays below 2^64 (about 1.845e19), beyond which the cast would be
        // undefined. For example, 2500.5 ms is cut to 2500.
        sonic.time->commMs = elapsed > 0 ? static_cast<uint64_t>(std::min(elapsed, 1.8e19)) : 0;
        // Only a reception that ended without an outcome becomes "cancel"; a status already set
        // stays.
        if (!sonic.result->status) {
          sonic.result->status = "cancel";
          sonic.result->errorCode = 0;
          sonic.result->errorDetail = ::platform::Value();
        }
        // Called before the conversion, so that whatever the parser adds to the record is part of
        // what is sent.
        if (auto parser = s.parser())
          parser->setTrackingData();
        record = s.trackingData->toBQRecord();
      }
      s.trackingData.reset();
      std::weak_ptr<SCReceiverCallbacks> callback = s.callbacks;
      // The block owns the converted record and needs nothing of the reception, so a new one may
      // start before it runs. The state keeps the block until the next stop replaces it.
      s.bqRecordBlock = [record, callback] {
        using namespace receiver;
        consoleLine("BigQueryREST insert start tanking:" +
                    std::to_string(SCBigQueryREST::tankingNum(BQ_PROJECT, BQ_DATASET, BQ_TABLE)));
        SCBigQueryREST::insertRecord(BQ_PROJECT, BQ_DATASET, BQ_TABLE, record, callback.lock(),
                                     SCTelemetrySettings::userId(),
                                     SCTelemetrySettings::password());
        consoleLine("BigQueryREST insert end tanking:" +
                    std::to_string(SCBigQueryREST::tankingNum(BQ_PROJECT, BQ_DATASET, BQ_TABLE)));
      };
      s.bqRecordHandler->async(s.bqRecordBlock);
    }
    if (s.audioRecorder)
      s.audioRecorder->stop();
    std::shared_ptr<SCThermometerProtocolParser> parser;
    {
      // Only the move happens under handlesLock; shutdown runs outside it, so the drain is not
      // held up. A block already in process keeps its own pointer to the parser.
      std::lock_guard handles(s.handlesLock);
      parser = std::move(s.protocolParser);
    }
    if (parser)
      parser->shutdown();
    SCLog::close();
  }
  // A listener call running on another thread finishes before stop returns; waited for outside
  // the receiver's lock, so that call may itself call stop or start.
  if (stopped)
    stopped->waitForDeliveries();
}

// Gives 0.0 when no reception is running, and waits while a start or stop holds the lock.
double SCThermometerReceiver::getSignalLevel() {
  std::lock_guard guard(state_->lock);
  auto parser = state_->parser();
  return parser ? parser->getSignalLevel() : 0.0;
}

// Hands over whole blocks only. With 10000 samples queued, two blocks (8820) are taken and 1180
// stay for the next call. Blocks are removed even without a parser, so the queue does not grow and
// the loop ends.
void SCThermometerReceiver::audioQueueDidQueue(SCAudioQueue& queue) {
  std::vector<double>& block = state_->block;
  while (queue.peekBuf(block.data(), receiver::BLOCK_SAMPLES)) {
    queue.removeBufBySize(receiver::BLOCK_SAMPLES);
    if (auto parser = state_->parser())
      parser->process(block.data(), receiver::BLOCK_SAMPLES);
  }
}

void SCThermometerReceiver::didBQInsertSuccess() {}

void SCThermometerReceiver::didBQInsertError(const std::optional<::platform::Error>& error) {
  // Code 0 is logged when the failure comes without an error object.
  SCLog::log(Log::ERROR, receiver::TAG, "BigQueryREST insert error=%ld",
             static_cast<long>(error ? error->code() : 0));
}

}  // namespace sonolink
