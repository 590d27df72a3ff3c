/*
 * Runs SCThermometerReceiver from the simulated microphone to the listener and on to the telemetry
 * record it uploads. ThermometerSound supplies the audio, RecordingListener notes what arrives on
 * the handler queue, and a loopback HTTP server takes the record that each ended reception sends.
 * The tests move a virtual clock with runUntil() and runFor(), so long time-outs cost little real
 * time. The receiver is one shared object, so a reception has to be stopped and its upload
 * finished before the next test begins. Tests near the end use the recorder and the telemetry
 * buffer on their own.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "SonicTestSupport.h"
#include "platform/audio/AudioSession.h"
#include "platform/audio/AudioSimulator.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SCAudioRecorder.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/dispatch/DispatchSemaphore.h"
#include "platform/dispatch/ExternalWork.h"
#include "platform/foundation/Base64.h"
#include "platform/foundation/DecimalNumber.h"
#include "platform/foundation/ErrorObject.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/NotificationObject.h"
#include "platform/tracking/SCBigQueryREST.h"
#include "platform/util/log/SCAsyncDebugFileStream.h"
#include "sim/audio/SonicThermometerTransmitter.h"
#include "sim/http/LoopbackHttpServer.h"
#include "sonolink.h"

namespace sonolink {
namespace {

namespace audio = ::platform::audio;
using ::platform::Value;
using sim::SonicThermometerFrame;

// The first test searches the log and the request body for both credentials, so they must be
// strings that would not turn up there by chance.
constexpr const char* kUser = "sonic-user-4711";
constexpr const char* kPassword = "sonic-secret-0815";
constexpr const char* kProject = "project-comm-test";
constexpr const char* kDataSet = "ds_TANDRY_SONIC_dev";
constexpr const char* kTable = "tbl_TANDRY_SONIC_dev";

// The thermometer held to the microphone, 20 dB above the room's noise: bursts queued from the
// test, played on the audio thread.
class ThermometerSound : public audio::AudioSource {
 public:
  ThermometerSound() : transmitter_(settings()) {}

  // Queues only; the sound is heard as the audio thread calls read(). The lock keeps a burst from
  // being added while a block is being made.
  void send(const SonicThermometerFrame& frame) {
    std::lock_guard guard(mutex_);
    transmitter_.sendBurst(frame);
  }
  // A steady tone, as when the thermometer is held still before it sends.
  void tone(double seconds) {
    std::lock_guard guard(mutex_);
    transmitter_.sendTone(false, 0.3);
    transmitter_.sendTone(true, seconds);
  }
  void read(float* out, size_t frames) override {
    std::lock_guard guard(mutex_);
    auto block = transmitter_.nextBlock(frames);
    // The copy has no bound of its own: nextBlock() must not return more samples than the caller's
    // buffer has room for.
    std::copy(block.begin(), block.end(), out);
  }

 private:
  // Static because the constructor calls it to build transmitter_, before the object is complete.
  static sim::SonicThermometerTransmitter::Settings settings() {
    sim::SonicThermometerTransmitter::Settings s;
    s.noiseRms = sim::SonicThermometerTransmitter::noiseRmsForSnr(s.amplitude, 20);
    s.noiseSeed = 48;
    return s;
  }

  std::mutex mutex_;
  sim::SonicThermometerTransmitter transmitter_;
};

// Notes every call with the queue it came on; optional hooks run inside the calls.
class RecordingListener : public SCThermometerListener {
 public:
  struct Failure {
    int64_t code;
    Value detail;
    std::string queue;
  };

  // The reading is stored before the hook runs, so the counters already include it by then. The
  // inner block releases the mutex first: the hook may stop the receiver or wait for another
  // thread, and doing that under the lock could block whoever asks for a count. onError() follows
  // the same pattern.
  void onReceive(const std::shared_ptr<SCThermometerData>& data) override {
    {
      std::lock_guard guard(mutex);
      readings.push_back(data);
      readingQueues.push_back(::platform::DispatchQueue::currentLabel());
    }
    if (receiveHook)
      receiveHook();
  }
  void onError(int64_t code, const Value& detail) override {
    {
      std::lock_guard guard(mutex);
      errors.push_back({code, detail, ::platform::DispatchQueue::currentLabel()});
    }
    if (errorHook)
      errorHook();
  }

  // The counters take the lock because tests poll them from runUntil() while the handler queue may
  // be adding entries.
  size_t readingCount() {
    std::lock_guard guard(mutex);
    return readings.size();
  }
  size_t errorCount() {
    std::lock_guard guard(mutex);
    return errors.size();
  }
  // Returns the matching readings in arrival order, repeats included, so index 0 is the first one
  // of that model.
  std::vector<std::shared_ptr<SCThermometerData>> readingsOf(int64_t model) {
    std::lock_guard guard(mutex);
    std::vector<std::shared_ptr<SCThermometerData>> found;
    for (const auto& r : readings) {
      if (r->model() == model)
        found.push_back(r);
    }
    return found;
  }

  std::mutex mutex;
  std::vector<std::shared_ptr<SCThermometerData>> readings;
  std::vector<std::string> readingQueues;
  std::vector<Failure> errors;
  // No lock protects the hooks, so they must be set before the reception starts.
  std::function<void()> receiveHook;
  std::function<void()> errorHook;
};

::platform::Dictionary dictionaryOf(const Value& value) {
  // A missing value or one of another type becomes an empty dictionary. Nested lookups can then be
  // chained without checks, and an absent key ends as a failed expectation instead of a null
  // dereference.
  const ::platform::Dictionary* d = value.asDictionary();
  return d ? *d : ::platform::Dictionary();
}

class ThermometerReceiverTest : public testing::SonicTest {
 protected:
  void SetUp() override {
    SonicTest::SetUp();
    // A debug line per bit would only slow the receptions down.
    ::platform::Log::setMinimumLevel(::platform::LogLevel::Info);
    // The server is a member and so already has its address here. The last argument makes setenv()
    // replace any value inherited from the environment.
    setenv("SONOLINK_TELEMETRY_HOST", server.baseURL().c_str(), 1);
    setenv("SONOLINK_TELEMETRY_USER_ID", kUser, 1);
    setenv("SONOLINK_TELEMETRY_PASSWORD", kPassword, 1);
    // The buffer's limit lives in the sandbox, which is new for every test.
    SCBigQueryREST::setTankingMaxSize(20, kProject, kDataSet, kTable);
    audio::AudioSimulator::setInputSource(sound);
  }
  // Stopping comes first because a test may end with a reception running, and that sends a record.
  // Its upload must finish while the variables are still set and the server, a member, still
  // exists; only then are they removed.
  void TearDown() override {
    receiver.stop();
    SCBigQueryREST::waitForWorkers();
    unsetenv("SONOLINK_TELEMETRY_HOST");
    unsetenv("SONOLINK_TELEMETRY_USER_ID");
    unsetenv("SONOLINK_TELEMETRY_PASSWORD");
    SonicTest::TearDown();
  }

  // The seconds are those of the test clock. False means the time ran out before the condition
  // held.
  bool runUntil(const std::function<bool()>& done, double seconds) {
    return clock->runUntil(done, seconds);
  }
  // Waits for the n-th tracking record to reach the server and its upload to end.
  bool recordsSent(size_t n, double seconds = 90.0) {
    // The count covers all requests since the fixture was made, so n is a running total and not
    // the number of new records.
    bool arrived = runUntil([&] { return server.requestCount() >= n; }, seconds);
    SCBigQueryREST::waitForWorkers();
    return arrived;
  }
  ::platform::Dictionary sonicOf(size_t request) {
    // The index counts from 0. A request that has not arrived or a body that is not JSON gives an
    // empty dictionary, so the checks that follow fail by value.
    auto requests = server.requests();
    if (request >= requests.size())
      return {};
    auto body = ::platform::Json::parse(requests[request].body);
    return body ? dictionaryOf(dictionaryOf(*body).get("sonic")) : ::platform::Dictionary();
  }
  ::platform::Dictionary resultOf(size_t request) {
    return dictionaryOf(sonicOf(request).get("result"));
  }

  // The process-wide instance, the same for each test, and not owned by the fixture.
  SCThermometerReceiver& receiver = SCThermometerReceiver::sharedManager();
  sim::LoopbackHttpServer server;
  std::shared_ptr<ThermometerSound> sound = std::make_shared<ThermometerSound>();
  std::shared_ptr<RecordingListener> listener = std::make_shared<RecordingListener>();
  // The label is what RecordingListener notes for each call, so tests compare queues by this name.
  std::shared_ptr<::platform::DispatchQueue> handler =
      ::platform::DispatchQueue::create("test.handler");
};

TEST_F(ThermometerReceiverTest, ReadingsArriveOnTheHandlerQueueAndOneRecordIsSentAtStop) {
  EXPECT_EQ(receiver.timeoutMsec(), 600000);
  receiver.setTimeoutMsec(60000);
  // The four decimals are chosen to tell cutting from rounding: the record must carry .123, where
  // rounding to milliseconds would give .124.
  clock->setWallTime(::platform::Date(1700000000.1239));
  EXPECT_EQ(receiver.getSignalLevel(), 0.0);
  ASSERT_EQ(receiver.start(listener, handler), 0);

  sound->send(SonicThermometerFrame{0, 1, 2, 5, 0, 36500, {}});
  ASSERT_TRUE(runUntil([&] { return listener->readingCount() >= 1; }, 10.0));
  // Taken as a list because the repeats of the burst may already have arrived too; index 0 is the
  // earliest.
  auto first = listener->readingsOf(2);
  ASSERT_FALSE(first.empty());
  // The frame carries thousandths of a degree Celsius: 36500 reads as 36.5.
  EXPECT_EQ(first[0]->getTemp()->stringValue(), "36.5");
  EXPECT_EQ(first[0]->getTempType(), BODYTEMP_TYPE_ACTUAL);
  EXPECT_EQ(first[0]->getTempUnit(), BODYTEMP_UNIT_CELSIUS);
  EXPECT_EQ(first[0]->sequence(), 5);
  EXPECT_EQ(first[0]->bodyTemp()[2]->unit(), 0x3000);

  // The tone gives the level time to build up before the second burst; without it the maximum
  // would rest on the short tones of the frames alone.
  sound->tone(1.0);
  sound->send(SonicThermometerFrame{0, 1, 341, 6, 1, 36500, {}});
  double maxLevel = 0;
  // The level is sampled inside the condition because it changes with the sound; one look after
  // the reading might fall into a pause. Only the highest value counts.
  ASSERT_TRUE(runUntil(
      [&] {
        maxLevel = std::max(maxLevel, receiver.getSignalLevel());
        return !listener->readingsOf(341).empty();
      },
      10.0));
  auto second = listener->readingsOf(341)[0];
  // The same 36500, but with the unit field at 1: 36.5 * 9 / 5 + 32 = 97.7.
  EXPECT_EQ(second->getTemp()->stringValue(), "97.7");
  EXPECT_EQ(second->getTempUnit(), BODYTEMP_UNIT_FAHRENHEIT);
  EXPECT_EQ(second->bodyTemp()[2]->unit(), 0x3010);
  // The repeats of a burst are delivered again.
  EXPECT_GE(listener->readingsOf(2).size(), 2u);
  {
    std::lock_guard guard(listener->mutex);
    for (const auto& queue : listener->readingQueues)
      EXPECT_EQ(queue, "test.handler");
  }
  EXPECT_GT(maxLevel, 10.0);

  receiver.stop();
  // Unlike the parser underneath, which keeps its last level after shutdown, the receiver answers
  // 0 when no reception runs.
  EXPECT_EQ(receiver.getSignalLevel(), 0.0);
  ASSERT_TRUE(recordsSent(1));
  auto requests = server.requests();
  // One record for the whole reception, however many readings it delivered.
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].method, "POST");
  EXPECT_EQ(requests[0].path, std::string("/bqInsert/") + kDataSet + "/" + kTable);
  // HTTP basic authentication: user and password joined by a colon, then encoded in Base64.
  EXPECT_EQ(requests[0].header("Authorization"),
            "Basic " + ::platform::Base64::encode(std::string(kUser) + ":" + kPassword));
  auto sonic = sonicOf(0);
  EXPECT_EQ(sonic.get("version").stringValue(), SCThermometerReceiver::getLibraryVersion());
  // The first burst came from model 2, so 341 shows that the record names the device of the latest
  // reading.
  EXPECT_EQ(dictionaryOf(sonic.get("device")).get("model").longLongValue(), 341);
  auto time = dictionaryOf(sonic.get("time"));
  EXPECT_EQ(time.get("timeStamp").doubleValue(), 1700000000.123);
  EXPECT_GT(time.get("commMs").longLongValue(), 3000);
  auto result = resultOf(0);
  EXPECT_EQ(result.get("status").stringValue(), "success");
  EXPECT_EQ(result.get("errorCode").longLongValue(), 0);
  EXPECT_FALSE(result.contains("errorDetail"));
  auto signal = dictionaryOf(sonic.get("thermometerSignal"));
  ASSERT_TRUE(signal.get("signal").asArray());
  // The snapshot's 8000 measurements, each written as three numbers, make 24000. The count does
  // not depend on how long the reception lasted.
  EXPECT_EQ(signal.get("signal").asArray()->size(), 24000u);
  EXPECT_GT(signal.get("level").doubleValue(), 0);
  // The common keys of the telemetry client come with it.
  auto body = dictionaryOf(*::platform::Json::parse(requests[0].body));
  EXPECT_TRUE(body.contains("app"));
  EXPECT_TRUE(body.contains("user"));

  EXPECT_FALSE(sink->linesWith("BigQueryREST insert start tanking:0").empty());
  EXPECT_FALSE(sink->linesWith("BigQueryREST insert end tanking:0").empty());
  for (const auto& line : sink->lines()) {
    EXPECT_EQ(line.find(kUser), std::string::npos) << line;
    EXPECT_EQ(line.find(kPassword), std::string::npos) << line;
  }
  EXPECT_EQ(requests[0].body.find(kUser), std::string::npos);
  EXPECT_EQ(requests[0].body.find(kPassword), std::string::npos);

  // The capture of the reception, its sizes patched once it closed.
  auto folder = SCAsyncDebugFileStream::LOG_DIR();
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    files.push_back(entry.path());
  // The sandbox is new for the test and only one reception ran, so there must be exactly one
  // capture.
  ASSERT_EQ(files.size(), 1u);
  const std::string name = files[0].filename().string();
  EXPECT_TRUE(name.starts_with("Apple_")) << name;
  EXPECT_TRUE(name.ends_with(".wav")) << name;
  // The file is written asynchronously, so the check is repeated until the header agrees with the
  // length on disk.
  ASSERT_TRUE(runUntil(
      [&] {
        auto bytes = ::platform::files::readFile(files[0]);
        // A plain WAV header takes 44 bytes. The test guards the indexes read below and also waits
        // for some samples to be there.
        if (!bytes || bytes->size() <= 44)
          return false;
        // Bytes 40 to 43 hold the data size, lowest byte first: 10 27 00 00 in hex is 0x2710 =
        // 10000. The top byte is widened to unsigned before the shift because a value of 0x80 or
        // more would not fit a signed int.
        const uint32_t size = (*bytes)[40] | (*bytes)[41] << 8 | (*bytes)[42] << 16 |
                              static_cast<uint32_t>((*bytes)[43]) << 24;
        return size == bytes->size() - 44;
      },
      5.0));
}

// One way for a reception to fail. `arrange` sets the fault before the start, `trigger` causes it
// afterwards, and a case normally uses just one of them.
struct FailureCase {
  const char* name;
  std::function<void()> arrange;
  // Runs after the start.
  std::function<void()> trigger;
  // The full 64-bit code as the listener gets it; the record carries a shortened 32-bit form.
  int64_t code;
  std::function<void(const Value& detail)> checkDetail;
  // The detail as the tracking record carries it: a number, or nothing.
  std::optional<int64_t> recordedDetail;
};

TEST_F(ThermometerReceiverTest, EveryFailureReachesTheListenerOnceAndStopsTheReception) {
  const ::platform::Error sessionError = ::platform::Error::withDescription(
      audio::AudioSessionErrorDomain, 561017449, "The session is busy.");
  // For session faults the detail wraps the platform's error object, so it is recognised by the
  // code inside it.
  auto errorDetail = [sessionError](const Value& detail) {
    auto object = detail.objectAs<::platform::ErrorObject>();
    ASSERT_TRUE(object);
    EXPECT_EQ(object->error().code(), sessionError.code());
  };
  // For audio unit faults, failed renders and the time-out the detail is a plain integer: the
  // status itself, or the limit in milliseconds.
  auto statusDetail = [](int64_t status) {
    return [status](const Value& detail) {
      EXPECT_TRUE(detail.isInteger());
      EXPECT_EQ(detail.longLongValue(), status);
    };
  };
  // For interruptions the detail wraps the whole notification, whose type is 1 when the
  // interruption begins and 0 when it ends. Either one ends the reception.
  auto notificationDetail = [](int64_t type) {
    return [type](const Value& detail) {
      auto object = detail.objectAs<::platform::NotificationObject>();
      ASSERT_TRUE(object);
      EXPECT_EQ(object->notification().name, audio::AudioSessionInterruptionNotification);
      EXPECT_EQ(dictionaryOf(object->notification().userInfo)
                    .get(audio::AudioSessionInterruptionTypeKey)
                    .longLongValue(),
                type);
    };
  };
  // -4321 is set by the test, so finding it in both the detail and the record shows the status
  // came through unchanged.
  auto unitFault = [](audio::AudioUnitCall call) {
    return [call] { audio::AudioSimulator::setStatus(call, -4321); };
  };
  auto sessionFault = [sessionError](audio::AudioSessionCall call) {
    return [call, sessionError] { audio::AudioSimulator::setSessionError(call, sessionError); };
  };
  auto nothing = [] {};
  // Details that are objects or absent expect std::nullopt, since the record carries only numbers;
  // integer details are expected there with the same value.
  const FailureCase cases[] = {
      {"refused permission",
       [] { audio::AudioSimulator::setRecordPermission(audio::RecordPermission::denied); }, nothing,
       SC_ERROR_NO_PERMISSION, [](const Value& d) { EXPECT_TRUE(d.isAbsent()); }, std::nullopt},
      {"preferred rate refused", sessionFault(audio::AudioSessionCall::setPreferredSampleRate),
       nothing, SC_ERROR_AUDIO_SAMPLE_RATE, errorDetail, std::nullopt},
      {"record category refused", sessionFault(audio::AudioSessionCall::setCategory), nothing,
       SC_ERROR_AUDIO_CATEGORY, errorDetail, std::nullopt},
      {"activation refused", sessionFault(audio::AudioSessionCall::activate), nothing,
       SC_ERROR_AUDIO_ACTIVATE, errorDetail, std::nullopt},
      {"no capture unit", unitFault(audio::AudioUnitCall::newInstance), nothing,
       SC_ERROR_AUDIO_UNIT_CREATE, statusDetail(-4321), -4321},
      {"input not enabled", unitFault(audio::AudioUnitCall::setEnableIO), nothing,
       SC_ERROR_AUDIO_ENABLE_INPUT, statusDetail(-4321), -4321},
      {"format refused", unitFault(audio::AudioUnitCall::setStreamFormat), nothing,
       SC_ERROR_AUDIO_STREAM_FORMAT, statusDetail(-4321), -4321},
      {"callback refused", unitFault(audio::AudioUnitCall::setInputCallback), nothing,
       SC_ERROR_AUDIO_INPUT_CALLBACK, statusDetail(-4321), -4321},
      {"not initialised", unitFault(audio::AudioUnitCall::initialize), nothing,
       SC_ERROR_AUDIO_UNIT_INITIALIZE, statusDetail(-4321), -4321},
      {"not started", unitFault(audio::AudioUnitCall::start), nothing, SC_ERROR_AUDIO_UNIT_START,
       statusDetail(-4321), -4321},
      {"every render fails", [] { audio::AudioSimulator::failRenders(-10863); }, nothing,
       SC_ERROR_AUDIO_RENDER, statusDetail(-10863), -10863},
      {"interruption began", nothing, [] { audio::AudioSimulator::interrupt(true); },
       SC_ERROR_AUDIO_INTERRUPTED, notificationDetail(1), std::nullopt},
      {"interruption ended", nothing, [] { audio::AudioSimulator::interrupt(false, true); },
       SC_ERROR_AUDIO_INTERRUPTED, notificationDetail(0), std::nullopt},
      {"60000 ms without stop", [this] { receiver.setTimeoutMsec(60000); }, nothing,
       SC_ERROR_TIMEOUT, statusDetail(60000), 60000},
  };
  // Running total of records. Each case adds two, one for the failure and one for the cancelled
  // restart, so the first case reads requests 0 and 1 and the second 2 and 3.
  size_t sent = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears the fault of the case before. The sound source is set again after each reset, as the
    // restart further down does too.
    audio::AudioSimulator::reset();
    audio::AudioSimulator::setInputSource(sound);
    listener = std::make_shared<RecordingListener>();
    c.arrange();
    const auto started = ::platform::Clock::monotonicNow();
    // start() answers 0 even when the fault is already in place: failures are reported through
    // onError(), not through the return value.
    ASSERT_EQ(receiver.start(listener, handler), 0);
    c.trigger();
    ASSERT_TRUE(recordsSent(++sent));
    // Whatever else fails now reaches nobody.
    clock->runFor(1.0);
    // Exactly one, although a failed reception might well produce further faults while it is being
    // taken down. The extra second gives those time to show.
    ASSERT_EQ(listener->errorCount(), 1u);
    const auto failure = listener->errors[0];
    EXPECT_EQ(failure.code, c.code);
    EXPECT_EQ(failure.queue, "test.handler");
    c.checkDetail(failure.detail);
    EXPECT_EQ(server.requestCount(), sent);
    auto result = resultOf(sent - 1);
    EXPECT_EQ(result.get("status").stringValue(), "error");
    // The record's code joins two 16-bit parts of the full one: bits 32 to 47 move to the upper
    // half, bits 0 to 15 stay in the lower, and what lies between is dropped.
    EXPECT_EQ(result.get("errorCode").longLongValue(),
              static_cast<int32_t>(((c.code >> 32) & 0xFFFF) << 16 | (c.code & 0xFFFF)));
    // The pipeline's snapshot is taken whatever it heard: all zero when it heard nothing.
    auto signal = dictionaryOf(sonicOf(sent - 1).get("thermometerSignal"));
    ASSERT_TRUE(signal.get("signal").asArray());
    EXPECT_EQ(signal.get("signal").asArray()->size(), 24000u);
    if (c.recordedDetail)
      EXPECT_EQ(result.get("errorDetail").longLongValue(), *c.recordedDetail);
    else
      EXPECT_FALSE(result.contains("errorDetail"));
    if (c.code == SC_ERROR_TIMEOUT) {
      // The packing with numbers: 2105345 is 0x00202001, so the upper part is 0x0020 and the lower
      // 0x2001.
      EXPECT_EQ(result.get("errorCode").longLongValue(), 2105345);
      EXPECT_GE(::platform::Clock::monotonicNow() - started, std::chrono::seconds(60));
    }
    // The reception is over: a new one may start.
    receiver.setTimeoutMsec(600000);
    // The restart needs a working microphone, so the fault is cleared before it.
    audio::AudioSimulator::reset();
    audio::AudioSimulator::setInputSource(sound);
    ASSERT_EQ(receiver.start(listener, handler), 0);
    receiver.stop();
    ASSERT_TRUE(recordsSent(++sent));
    // Stopped with neither a reading nor an error, a reception is recorded as "cancel", which also
    // shows that the failure before it left nothing behind.
    EXPECT_EQ(resultOf(sent - 1).get("status").stringValue(), "cancel");
  }
}

TEST_F(ThermometerReceiverTest, OfTwoErrorsBeforeDeliveryTheFirstIsDeliveredAndTheSecondRecorded) {
  auto gate = std::make_shared<::platform::DispatchSemaphore>(0);
  // Occupies the handler queue until the gate opens, so the first error is queued but cannot be
  // delivered before the second one happens.
  handler->async([gate] { gate->wait(); });
  audio::AudioSimulator::setStatus(audio::AudioUnitCall::start, -7);
  ASSERT_EQ(receiver.start(listener, handler), 0);
  // Comes while the start error of -7 is still waiting behind the gate.
  audio::AudioSimulator::interrupt(true);
  gate->signal();
  ASSERT_TRUE(recordsSent(1));
  clock->runFor(1.0);
  ASSERT_EQ(listener->errorCount(), 1u);
  EXPECT_EQ(listener->errors[0].code, SC_ERROR_AUDIO_UNIT_START);
  EXPECT_EQ(listener->errors[0].detail.longLongValue(), -7);
  auto result = resultOf(0);
  // The record holds the interruption's code, 0x0020 and 0x110D packed together, while the
  // listener was given the start error. errorDetail is missing because an interruption's detail is
  // a notification and not a number.
  EXPECT_EQ(result.get("errorCode").longLongValue(), 0x0020110D);
  EXPECT_FALSE(result.contains("errorDetail"));
  EXPECT_EQ(server.requestCount(), 1u);
}

TEST_F(ThermometerReceiverTest, StartAnswersByStateAndStopIsSafeAnyTime) {
  // A missing listener or handler is refused with -1 before anything is logged or started, so the
  // stop() that follows finds nothing to end.
  EXPECT_EQ(receiver.start(nullptr, handler), -1);
  EXPECT_EQ(receiver.start(listener, nullptr), -1);
  EXPECT_TRUE(sink->linesWith("SCThermometerReceiver start:").empty());
  receiver.stop();  // nothing runs: no record
  EXPECT_EQ(receiver.getSignalLevel(), 0.0);

  ASSERT_EQ(receiver.start(listener, handler), 0);
  auto other = std::make_shared<RecordingListener>();
  EXPECT_EQ(receiver.start(other, handler), 1);
  // The running state is looked at before the arguments: with both missing the answer is still 1,
  // not -1.
  EXPECT_EQ(receiver.start(nullptr, nullptr), 1);
  // Command 0 marks a predicted temperature; the bursts with command 1 in the first test come out
  // as actual ones.
  sound->send(SonicThermometerFrame{0, 0, 2, 9, 0, 37000, {}});
  ASSERT_TRUE(runUntil([&] { return listener->readingCount() >= 1; }, 10.0));
  EXPECT_EQ(other->readingCount(), 0u);
  EXPECT_EQ(listener->readings[0]->getTempType(), BODYTEMP_TYPE_PREDICTION);

  receiver.stop();
  // The second stop() finds the reception already ended and must not send another record; the
  // count after two more seconds confirms it.
  receiver.stop();
  EXPECT_EQ(receiver.getSignalLevel(), 0.0);
  ASSERT_TRUE(recordsSent(1));
  clock->runFor(2.0);
  EXPECT_EQ(server.requestCount(), 1u);
  EXPECT_EQ(listener->errorCount(), 0u);
}

TEST_F(ThermometerReceiverTest, TheTimeOutFiresAfterReadingsToo) {
  // Long enough for the burst to be read first, so the reading and the time-out fall into the same
  // reception.
  receiver.setTimeoutMsec(5000);
  ASSERT_EQ(receiver.start(listener, handler), 0);
  sound->send(SonicThermometerFrame{0, 1, 2, 1, 0, 36500, {}});
  ASSERT_TRUE(runUntil([&] { return listener->errorCount() >= 1; }, 10.0));
  EXPECT_GE(listener->readingCount(), 1u);
  EXPECT_EQ(listener->errors[0].code, SC_ERROR_TIMEOUT);
  EXPECT_EQ(listener->errors[0].detail.longLongValue(), 5000);
  ASSERT_TRUE(recordsSent(1));
  // The time-out decides the status even though a reading was delivered; the model from that
  // reading is still recorded.
  EXPECT_EQ(resultOf(0).get("status").stringValue(), "error");
  EXPECT_EQ(dictionaryOf(sonicOf(0).get("device")).get("model").longLongValue(), 2);
}

TEST_F(ThermometerReceiverTest, StopFromInsideTheListenerCallsEndsTheReceptionWithoutDeadlock) {
  // stop() is called from the handler queue, in the middle of a delivery. If it waited for that
  // delivery to finish, it would be waiting for itself.
  listener->receiveHook = [this] { receiver.stop(); };
  ASSERT_EQ(receiver.start(listener, handler), 0);
  sound->send(SonicThermometerFrame{0, 1, 2, 3, 0, 36600, {}});
  ASSERT_TRUE(recordsSent(1));
  // The later repeats of the burst reach nobody.
  clock->runFor(3.0);
  EXPECT_EQ(listener->readingCount(), 1u);
  // One delivered reading is enough for "success", even when the listener ends the reception at
  // once.
  EXPECT_EQ(resultOf(0).get("status").stringValue(), "success");

  auto failing = std::make_shared<RecordingListener>();
  // Here the reception is already failing when stop() arrives. Both lead to the end of the same
  // reception, which must still give one error and one record.
  failing->errorHook = [this] { receiver.stop(); };
  audio::AudioSimulator::setRecordPermission(audio::RecordPermission::denied);
  ASSERT_EQ(receiver.start(failing, handler), 0);
  ASSERT_TRUE(recordsSent(2));
  clock->runFor(1.0);
  EXPECT_EQ(failing->errorCount(), 1u);
  EXPECT_EQ(server.requestCount(), 2u);
}

TEST_F(ThermometerReceiverTest, AReceptionStartedInsideOnErrorOutlivesTheFailedOnesFinalizer) {
  auto retried = std::make_shared<RecordingListener>();
  auto failing = std::make_shared<RecordingListener>();
  // -2 lies outside the answers of start() seen in these tests (-1, 0 and 1), so it means the hook
  // has not run yet.
  std::atomic<int64_t> restarted{-2};
  failing->errorHook = [&] {
    // Without this stop() the failed reception would still count as running and start() would
    // answer 1. The permission has to be granted before the restart, or the retry would fail the
    // same way.
    receiver.stop();
    audio::AudioSimulator::setRecordPermission(audio::RecordPermission::granted);
    restarted = receiver.start(retried, handler);
  };
  audio::AudioSimulator::setRecordPermission(audio::RecordPermission::denied);
  ASSERT_EQ(receiver.start(failing, handler), 0);
  ASSERT_TRUE(runUntil([&] { return restarted.load() != -2; }, 5.0));
  EXPECT_EQ(restarted.load(), 0);
  // Gives the failed reception's clean-up time to run, so the next check would notice if it had
  // ended the new reception instead of its own.
  clock->runFor(0.5);
  EXPECT_EQ(receiver.start(listener, handler), 1);  // the retry still runs
  sound->send(SonicThermometerFrame{0, 1, 2, 11, 0, 36500, {}});
  ASSERT_TRUE(runUntil([&] { return retried->readingCount() >= 1; }, 10.0));
  EXPECT_EQ(failing->readingCount(), 0u);
}

TEST_F(ThermometerReceiverTest, StopFromAnotherThreadWhileAnErrorIsDeliveredNeverDeadlocks) {
  audio::AudioSimulator::setRecordPermission(audio::RecordPermission::denied);
  // Which thread gets ahead differs from run to run, so the race is repeated. Each round must add
  // exactly one error and one record.
  for (int round = 0; round < 20; ++round) {
    SCOPED_TRACE(round);
    auto racing = std::make_shared<RecordingListener>();
    std::atomic<bool> inDelivery{false};
    std::atomic<bool> otherStopping{false};
    // The two flags form a handshake: the other thread waits until the delivery has begun, and the
    // delivery waits until that thread is about to stop. Both then call stop() at nearly the same
    // moment.
    racing->errorHook = [&] {
      inDelivery = true;
      // Hold the delivery until the other thread has begun its stop, then stop as well.
      while (!otherStopping.load())
        std::this_thread::yield();
      receiver.stop();
    };
    ASSERT_EQ(receiver.start(racing, handler), 0);
    std::atomic<bool> done{false};
    // The other thread's work keeps virtual time from moving on while it runs.
    auto work = ::platform::ExternalWork::begin();
    std::thread other([&] {
      while (!inDelivery.load())
        std::this_thread::yield();
      otherStopping = true;
      receiver.stop();
      done = true;
      // Ended last, after stop() has returned and `done` is set, so virtual time cannot reach the
      // 30 second limit while the thread is still at work.
      work->end();
    });
    EXPECT_TRUE(runUntil([&] { return done.load(); }, 30.0));
    // The thread uses this round's local flags by reference, so it must be joined before they go
    // out of scope.
    other.join();
    EXPECT_EQ(racing->errorCount(), 1u);
    ASSERT_TRUE(recordsSent(static_cast<size_t>(round) + 1));
  }
  EXPECT_EQ(server.requestCount(), 20u);
}

TEST_F(ThermometerReceiverTest, AfterAFailedUnitStopNothingMoreIsHandedOnAndTheNextStartWorks) {
  // Units are counted against this starting value, so the checks do not depend on how many existed
  // before.
  const int64_t unitsBefore = audio::AudioSimulator::liveUnitCount();
  ASSERT_EQ(receiver.start(listener, handler), 0);
  clock->runFor(1.0);
  // With both calls refused, the unit stays alive and keeps running after stop(); the receiver has
  // to cut the path to the pipeline itself.
  audio::AudioSimulator::setStatus(audio::AudioUnitCall::stop, -99);
  audio::AudioSimulator::setStatus(audio::AudioUnitCall::dispose, -99);
  receiver.stop();
  EXPECT_FALSE(sink->linesWith("failed to stop AudioOutput.(osstatus=-99)").empty());
  // The unit still calls back; nothing reaches the stopped pipeline or the listener.
  sound->send(SonicThermometerFrame{0, 1, 2, 4, 0, 36500, {}});
  clock->runFor(3.0);
  EXPECT_EQ(listener->readingCount(), 0u);
  EXPECT_EQ(listener->errorCount(), 0u);

  // Lets the left-over unit be disposed of when the next start replaces its recorder, and lets the
  // new unit stop normally.
  audio::AudioSimulator::setStatus(audio::AudioUnitCall::stop, 0);
  audio::AudioSimulator::setStatus(audio::AudioUnitCall::dispose, 0);
  ASSERT_EQ(receiver.start(listener, handler), 0);
  // The earlier recorder has gone and taken its unit with it.
  EXPECT_EQ(audio::AudioSimulator::liveUnitCount(), unitsBefore + 1);
  sound->send(SonicThermometerFrame{0, 1, 2, 4, 0, 36500, {}});
  ASSERT_TRUE(runUntil([&] { return listener->readingCount() >= 1; }, 10.0));
  receiver.stop();
  // Back to the starting value: this time stop() could dispose of the unit at once.
  EXPECT_EQ(audio::AudioSimulator::liveUnitCount(), unitsBefore);
}

TEST_F(ThermometerReceiverTest, RouteChangesDoNotStopTheReception) {
  ASSERT_EQ(receiver.start(listener, handler), 0);
  for (int reason = 0; reason <= 8; ++reason)
    audio::AudioSimulator::changeRoute(reason);
  // A reading after all nine route changes shows that the capture still runs, which the absence of
  // errors alone would not.
  sound->send(SonicThermometerFrame{0, 1, 2, 8, 0, 36500, {}});
  ASSERT_TRUE(runUntil([&] { return listener->readingCount() >= 1; }, 10.0));
  EXPECT_EQ(listener->errorCount(), 0u);
}

TEST_F(ThermometerReceiverTest, TheListenerStaysReferencedUntilTheNextStart) {
  // A weak pointer watches the listener without keeping it alive. Once the fixture drops its own
  // reference, only the receiver can be holding it.
  std::weak_ptr<RecordingListener> first = listener;
  ASSERT_EQ(receiver.start(listener, handler), 0);
  receiver.stop();
  listener.reset();
  // Lets queued work finish first, so a reference held by a pending task is not mistaken for the
  // receiver's own.
  clock->runFor(0.1);
  EXPECT_FALSE(first.expired());
  // The new listener takes the place of the old one, which is released before start() returns.
  ASSERT_EQ(receiver.start(std::make_shared<RecordingListener>(), handler), 0);
  EXPECT_TRUE(first.expired());
}

// The recorder alone, with a listener that notes what it is told on the calling thread.
class NotingListener : public SCThermometerListener {
 public:
  void onReceive(const std::shared_ptr<SCThermometerData>&) override {}
  void onError(int64_t code, const Value&) override { codes.push_back(code); }
  std::vector<int64_t> codes;
};

class CountingDelegate : public SCAudioQueueDelegate {
 public:
  void audioQueueDidQueue(SCAudioQueue&) override { ++calls; }
  // Atomic because the capture may call the delegate from another thread than the test's.
  std::atomic<int> calls{0};
};

TEST_F(ThermometerReceiverTest, ARecorderStaysActiveAfterAFailedStartAndASecondStartSetsUpNothing) {
  auto recorder = SCAudioRecorder::initWithSamplingFreq(44100);
  auto noting = std::make_shared<NotingListener>();
  auto delegate = std::make_shared<CountingDelegate>();
  audio::AudioSimulator::setRecordPermission(audio::RecordPermission::denied);
  // Permission is checked before the audio session is touched: the recorder stays inactive and no
  // activation is counted.
  recorder->startWithDelegate(delegate, noting);
  EXPECT_EQ(noting->codes, std::vector<int64_t>{SC_ERROR_NO_PERMISSION});
  EXPECT_FALSE(recorder->active());
  recorder->stop();  // never became active: nothing to do
  EXPECT_EQ(audio::AudioSimulator::activationCount(), 0);
  EXPECT_EQ(audio::AudioSimulator::deactivationCount(), 0);

  audio::AudioSimulator::setRecordPermission(audio::RecordPermission::granted);
  // This fault comes later, after the session has been activated. The recorder therefore stays
  // active despite the error, and the caller has to call stop() to give the session back.
  audio::AudioSimulator::setStatus(audio::AudioUnitCall::initialize, -3);
  recorder->startWithDelegate(delegate, noting);
  EXPECT_EQ(noting->codes.back(), SC_ERROR_AUDIO_UNIT_INITIALIZE);
  EXPECT_TRUE(recorder->active());
  const int64_t activations = audio::AudioSimulator::activationCount();
  auto second = std::make_shared<NotingListener>();
  // On an active recorder the call only replaces the listener: there is no new activation, and the
  // fault still in place is not met again.
  recorder->startWithDelegate(delegate, second);
  EXPECT_TRUE(second->codes.empty());
  EXPECT_EQ(audio::AudioSimulator::activationCount(), activations);
  // The second listener is the one told now.
  audio::AudioSimulator::interrupt(true);
  EXPECT_EQ(second->codes, std::vector<int64_t>{SC_ERROR_AUDIO_INTERRUPTED});
  recorder->stop();
  EXPECT_FALSE(recorder->active());
  EXPECT_FALSE(audio::AudioSession::sharedInstance().isActive());
  // After stop() an interruption must not reach the listener, so the count stays at the one noted
  // before.
  audio::AudioSimulator::interrupt(true);
  EXPECT_EQ(second->codes.size(), 1u);
  // No unit ever got as far as running, so no audio was queued for the delegate.
  EXPECT_EQ(delegate->calls.load(), 0);
}

TEST_F(ThermometerReceiverTest, TheTelemetryBufferKeepsAtMostItsLimit) {
  auto& buffer = SCBQTankingManager::buffer();
  const std::string name = ::platform::telemetry::TelemetryBuffer::tankingFileNameWithProject(
      kProject, kDataSet, kTable);
  // Raised above the 25 entries about to be inserted, since the fixture's limit of 20 would
  // already drop some on the way in.
  buffer.setTankingMaxSizeWithFileName(30, name);
  for (int i = 0; i < 25; ++i)
    ASSERT_TRUE(buffer.insertData(::platform::Data::fromString(std::to_string(i)), name));
  EXPECT_EQ(SCBigQueryREST::tankingNum(kProject, kDataSet, kTable), 25);
  // Lowering the limit trims what is already stored, without waiting for the next insert: the five
  // oldest, "0" to "4", go and "5" becomes the oldest.
  SCBigQueryREST::setTankingMaxSize(20, kProject, kDataSet, kTable);
  EXPECT_EQ(SCBigQueryREST::tankingNum(kProject, kDataSet, kTable), 20);
  // The oldest went.
  auto oldest = buffer.oldestKeyWithFileName(name);
  ASSERT_TRUE(oldest);
  EXPECT_EQ(buffer.valueWithFileName(name, *oldest)->toString(), "5");
  // A negative limit is ignored and the previous 20 stays in force.
  SCBigQueryREST::setTankingMaxSize(-1, kProject, kDataSet, kTable);
  EXPECT_EQ(buffer.tankingMaxSizeWithFileName(name), 20);
}

TEST_F(ThermometerReceiverTest, TheLibraryNamesItsVersion) {
  // The version stands in three forms that have to be changed together: the text, the number and
  // the string whose "@(#)" mark lets the `what` tool find it in a binary.
  EXPECT_EQ(SCThermometerReceiver::getLibraryVersion(), "1.0.0");
  EXPECT_EQ(sonolinkVersionNumber, 1.0);
  EXPECT_STREQ(sonolinkVersionString, "@(#)PROGRAM:sonolink  PROJECT:sonolink-1\n");
  EXPECT_EQ(&SCThermometerReceiver::sharedManager(), &receiver);
}

}  // namespace
}  // namespace sonolink
