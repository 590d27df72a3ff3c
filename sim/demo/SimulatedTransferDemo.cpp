#include "sim/demo/SimulatedTransferDemo.h"

#include <array>
#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "VelmoCommunicationLib.h"
#include "platform/dispatch/Clock.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/dispatch/VirtualClock.h"
#include "platform/foundation/Files.h"
#include "platform/testing/VirtualClockScope.h"
#include "sim/radio/BloodPressureMonitor.h"
#include "sim/radio/SimulatedRadio.h"

namespace sim {
namespace {

using platform::Array;
using platform::Dictionary;
using platform::Value;

constexpr const char* kDeviceUID = "simulated-bp-monitor";
// The registrations' profile number of a standard-profile blood-pressure monitor.
constexpr int64_t kBloodPressureProfile = 2;

class Starter : public velmo::MBRTManagerCallback {
 public:
  void onStart(const Dictionary&) override { started = true; }
  void onBluetoothStateChange(int64_t state) override { bluetoothState = state; }
  void onMonitoringDeviceStatusChange(const std::string&, const Dictionary&) override {}

  std::atomic<bool> started{false};
  std::atomic<int64_t> bluetoothState{-1};
};

// Collects what the session reports; the library calls it on its own queue.
class Receiver : public velmo::MBRTOnConnectStateChangeCallback,
                 public velmo::MBRTOnGetVitalDataCallback,
                 public velmo::MBRTOnGetVitalDataCompletedCallback {
 public:
  void onConnectStateChange(int64_t oldState,
                            int64_t newState,
                            int64_t,
                            velmo::ErrorInfoPtr) override {
    std::lock_guard lock(mutex);
    states.push_back(std::to_string(oldState) + "->" + std::to_string(newState));
  }
  void onGetVitalData(const Dictionary& vitalData, velmo::ErrorInfoPtr) override {
    std::lock_guard lock(mutex);
    records.push_back(vitalData);
  }
  std::optional<int64_t> onGetVitalDataCompleted(const Dictionary&,
                                                 std::shared_ptr<velmo::QMVTimeSetting>,
                                                 bool,
                                                 velmo::ErrorInfoPtr error) override {
    std::lock_guard lock(mutex);
    endCode = error ? error->errorCode() : -1;
    return std::nullopt;
  }

  size_t stateCount() {
    std::lock_guard lock(mutex);
    return states.size();
  }
  size_t recordCount() {
    std::lock_guard lock(mutex);
    return records.size();
  }
  bool ended() {
    std::lock_guard lock(mutex);
    return endCode.has_value();
  }

  std::mutex mutex;
  std::vector<std::string> states;
  std::vector<Dictionary> records;
  std::optional<int64_t> endCode;
};

std::vector<sim::BloodPressureReading> sampleReadings() {
  struct Sample {
    std::array<uint16_t, 6> time;
    uint16_t systolic, diastolic, pulse;
  };
  const Sample samples[] = {
      {{2026, 12, 14, 7, 5, 12}, 128, 84, 71},
      {{2026, 12, 15, 7, 2, 40}, 122, 80, 68},
      {{2026, 12, 16, 21, 30, 3}, 131, 86, 74},
  };
  std::vector<sim::BloodPressureReading> readings;
  for (const auto& s : samples) {
    sim::BloodPressureReading r;
    r.systolic = s.systolic;
    r.diastolic = s.diastolic;
    r.meanArterialPressure = static_cast<uint16_t>((s.systolic + 2 * s.diastolic) / 3);
    r.timeStamp = s.time;
    r.pulseRate = s.pulse;
    r.userId = 1;
    readings.push_back(r);
  }
  return readings;
}

// "20261214070512" -> "2026-12-14 07:05:12".
std::string readableDate(const std::string& text) {
  if (text.size() != 14)
    return text;
  return text.substr(0, 4) + "-" + text.substr(4, 2) + "-" + text.substr(6, 2) + " " +
         text.substr(8, 2) + ":" + text.substr(10, 2) + ":" + text.substr(12, 2);
}

// A measurement item's value as text: measurement x 10^exponent.
std::string itemText(const Value& item) {
  if (!item.isDictionary())
    return "-";
  int64_t measurement = item["measurement"].longLongValue();
  int64_t exponent = item["exponent"].longLongValue();
  if (exponent == 0)
    return std::to_string(measurement);
  double value = static_cast<double>(measurement);
  for (int64_t i = 0; i < exponent; ++i)
    value *= 10;
  for (int64_t i = 0; i > exponent; --i)
    value /= 10;
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%g", value);
  return buffer;
}

// A measurement item's value rounded to a whole number; 0 when it is not an item.
int64_t itemValue(const Value& item) {
  if (!item.isDictionary())
    return 0;
  double value = static_cast<double>(item["measurement"].longLongValue());
  for (int64_t i = 0; i < item["exponent"].longLongValue(); ++i)
    value *= 10;
  for (int64_t i = 0; i > item["exponent"].longLongValue(); --i)
    value /= 10;
  return static_cast<int64_t>(value < 0 ? value - 0.5 : value + 0.5);
}

int runOnVirtualClock(platform::VirtualClock& clock,
                      std::FILE* out,
                      std::vector<TransferredReading>* readings) {
  auto radio = sim::SimulatedRadio::create();
  radio->install();
  auto monitor = sim::BloodPressureMonitor::create("BP Monitor");
  monitor->setReadings(sampleReadings());
  radio->addDevice(monitor);
  radio->markKnown(monitor->identifier());
  // The monitor was paired by the application's previous generation, whose registrations are
  // handed to the library once.
  velmo::MBRTMigration::exec(std::make_shared<velmo::From7>(
      Array{Value(kDeviceUID)}, Array{Value(monitor->identifier().uuidString())},
      Array{Value(kBloodPressureProfile)}, Array{Value::null()}, Array{Value::null()}));
  std::fprintf(
      out, "simulated radio: standard blood-pressure monitor \"BP Monitor\" (%s), %zu readings\n",
      monitor->identifier().uuidString().c_str(), monitor->readings().size());

  auto starter = std::make_shared<Starter>();
  velmo::MBRTManager::initialize(starter);
  if (!clock.runUntil([&] { return starter->started.load(); }, std::chrono::seconds(5))) {
    std::fprintf(out, "library: did not start\n");
    return 1;
  }
  std::fprintf(out, "library %s started\n", velmo::MBRTCommunicationLibrary::VERSION().c_str());

  // Scan for the registered monitor. The scan's results may come on the library's queue until the
  // scan has stopped, so they are kept in shared state rather than on this stack.
  struct ScanResults {
    std::mutex mutex;
    std::vector<std::string> found;
    bool ended = false;
  };
  auto results = std::make_shared<ScanResults>();
  auto scan = std::make_shared<velmo::MBRTScanCallbackWrapper>(
      [results](std::shared_ptr<velmo::MBRTDevice>, int64_t, int64_t, const Dictionary& option) {
        std::lock_guard lock(results->mutex);
        results->found.push_back(option["localName"].stringOr("?") + " (" +
                                 option["uuid"].stringOr("?") + ")");
      },
      [results](std::shared_ptr<velmo::ErrorInfo>) {
        std::lock_guard lock(results->mutex);
        results->ended = true;
      });
  auto scanStart = velmo::MBRTManager::startScanWithDeviceUID(
      kDeviceUID, std::nullopt, velmo::MBRTScanMode::SCAN_MODE_DATA_TRANSFER, 5, scan);
  if (!scanStart || !scanStart->isSuccess()) {
    std::fprintf(out, "scan: refused (code %s)\n",
                 scanStart ? scanStart->toString().c_str() : "none");
    return 1;
  }
  clock.runUntil(
      [&] {
        std::lock_guard lock(results->mutex);
        return !results->found.empty() || results->ended;
      },
      std::chrono::seconds(10));
  velmo::MBRTManager::stopScan(scan);
  clock.runFor(std::chrono::seconds(1));
  {
    std::lock_guard lock(results->mutex);
    if (results->found.empty()) {
      std::fprintf(out, "scan: monitor not found\n");
      return 1;
    }
    std::fprintf(out, "scan: found %s\n", results->found.front().c_str());
  }

  // Retrieving makes the access object, which waits on the clock: do it off this thread, which
  // drives the clock.
  auto made = std::make_shared<std::shared_ptr<velmo::MBRTDevice>>();
  auto retrieved = std::make_shared<std::atomic<bool>>(false);
  platform::DispatchQueue::create("transfer demo")->async([made, retrieved] {
    *made = velmo::MBRTManager::retrieve(kDeviceUID);
    retrieved->store(true);
  });
  clock.runUntil([&] { return retrieved->load(); }, std::chrono::seconds(10));
  std::shared_ptr<velmo::MBRTDevice> session = *made;
  if (!session) {
    std::fprintf(out, "retrieve: no session for the monitor\n");
    return 1;
  }

  auto receiver = std::make_shared<Receiver>();
  auto connected = session->connect(0, 30, receiver);
  if (!connected || !connected->isSuccess()) {
    std::fprintf(out, "connect: refused (code %s)\n",
                 connected ? connected->toString().c_str() : "none");
    return 1;
  }
  if (!clock.runUntil([&] { return receiver->stateCount() >= 2; }, std::chrono::seconds(60))) {
    std::fprintf(out, "connect: timed out\n");
    return 1;
  }
  std::fprintf(out, "connected\n");
  auto transfer = session->getVitalData(Array{Value(1)}, Dictionary(), receiver, receiver);
  if (!transfer || !transfer->isSuccess()) {
    std::fprintf(out, "transfer: refused (code %s)\n",
                 transfer ? transfer->toString().c_str() : "none");
    return 1;
  }
  // The session subscribes to the battery level before it reads the measurements; once the first
  // reading is in, the monitor sends its level, as a monitor does while it transfers. Without it
  // the session ends the transfer with the no-battery-level code.
  clock.runUntil([&] { return receiver->recordCount() >= 1; }, std::chrono::seconds(60));
  monitor->setBatteryLevel(87, true);
  // The monitor ends the link after its last reading; the session then reports disconnected and
  // the end of the transfer.
  clock.runUntil([&] { return receiver->stateCount() >= 4 && receiver->ended(); },
                 std::chrono::seconds(120));
  clock.runUntilIdle();

  std::lock_guard lock(receiver->mutex);
  size_t readingCount = 0;
  for (const auto& data : receiver->records) {
    for (const auto& [user, value] : data) {
      // Next to each user's reading the session reports facts of the transfer (serialId, ...).
      if (!value.isDictionary() || !value.asDictionary()->contains("startDate"))
        continue;
      ++readingCount;
      if (readings)
        readings->push_back(TransferredReading{value["startDate"].stringOr(""),
                                               itemValue(value["0001"]), itemValue(value["0002"]),
                                               itemValue(value["0003"])});
      std::fprintf(out, "reading: user %s  %s  systolic %s  diastolic %s  pulse %s\n", user.c_str(),
                   readableDate(value["startDate"].stringOr("?")).c_str(),
                   itemText(value["0001"]).c_str(), itemText(value["0002"]).c_str(),
                   itemText(value["0003"]).c_str());
    }
  }
  std::string states;
  for (const auto& s : receiver->states)
    states += (states.empty() ? "" : ", ") + s;
  std::fprintf(out, "connection states: %s\n", states.c_str());
  if (!receiver->endCode) {
    std::fprintf(out, "transfer: no end reported\n");
    return 1;
  }
  const bool success = velmo::ErrorInfo(*receiver->endCode).isSuccess();
  std::fprintf(out, "transfer ended: code %s (%s), %zu readings\n",
               velmo::ErrorInfo::toString(*receiver->endCode).c_str(),
               success ? "success" : "failure", readingCount);
  return success && readingCount > 0 ? 0 : 1;
}

}  // namespace

int runSimulatedTransferDemo(std::FILE* out, std::vector<TransferredReading>* readings) {
  const auto previousRoot = platform::Sandbox::root();
  const auto sandbox = platform::files::makeTemporaryDirectory("vantaline-demo");
  platform::Sandbox::setRoot(sandbox);
  int result;
  {
    // The scope drops what is still scheduled on the virtual clock and waits until no work runs
    // before the clock that was installed comes back.
    platform::testing::VirtualClockScope clock(platform::Clock::now());
    result = runOnVirtualClock(clock.clock(), out, readings);
  }
  platform::Sandbox::setRoot(previousRoot);
  (void)platform::files::remove(sandbox);
  return result;
}

}  // namespace sim
