// The six-lead recording view model on the main thread, per monitor frame at 600 Hz: the whole
// path of a Bluetooth notification (30 frames of leads I and II) through the device object, the
// recording engine and the view model's observables to a subscribed screen, and the view model's
// own share (publishing a preview frame, the progress and now and then a beat).
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <vector>

#include "interface/KVQEcgRecordingConfig.h"
#include "platform/bluetooth/Peripheral.h"
#include "platform/foundation/Files.h"
#include "platform/testing/Reset.h"
#include "platform/testing/VirtualClockScope.h"
#include "recording/ZQQuillonDevice.h"
#include "screens/ZQQuillonViewModel.h"
#include "sim/ecg/SyntheticEcg.h"

namespace ecg_six_lead_bench {

using namespace ritmova;

namespace {

constexpr int kFramesPerPacket = 30;

// A running six-lead recording at 600 Hz whose every observable has a screen subscribed.
struct Recording {
  Recording() {
    platform::testing::resetAll();
    folder = platform::files::makeTemporaryDirectory("bench-sixlead");
    platform::Sandbox::setRoot(folder);
    auto config =
        KVQEcgRecordingConfig::create(KVQDeviceTypeQuillon, 2, 1, 100000, 50, 600, 30, nullptr);
    vm = ZQQuillonViewModel::initWithConfig(config);
    for (const auto& observable : {vm->previewValues(), vm->elapsedTime(), vm->heartRate(),
                                   vm->leadState(), vm->signalPercent(), vm->recordingState()})
      observable->subscribe(this, [this](const platform::Value&, const platform::Value& v) {
        seen += v.isPresent();
      });
    device = std::make_shared<ZQQuillonDevice>(
        std::make_shared<platform::bluetooth::Peripheral>(
            platform::UUID(), std::weak_ptr<platform::bluetooth::CentralManager>()),
        std::weak_ptr<ZQQuillonDeviceInternalDelegate>());
    device->enableCaptureWithMode(4, false, vm, vm);  // six leads at 600 Hz
    vm->quillonBatteryLevelUpdated(80);
    vm->quillonCaptureEnabled(device);
  }
  ~Recording() {
    vm.reset();
    device.reset();
    platform::testing::resetAll();
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }
  platform::testing::VirtualClockScope clock;
  std::filesystem::path folder;
  std::shared_ptr<ZQQuillonViewModel> vm;
  std::shared_ptr<ZQQuillonDevice> device;
  int64_t seen = 0;
};

// Notifications of the recorder: each sample in microvolts in the upper 14 bits, contact on.
std::vector<platform::Data> packets() {
  sim::ecg::SyntheticEcgSpec spec;
  spec.sampleRateHz = 600;
  spec.durationSeconds = 20;
  spec.heartRateBpm = 72;
  const auto mv = sim::ecg::synthesizeEcg(spec).millivolts;
  auto word = [](double millivolts) {
    const long sample = std::lround(std::clamp(millivolts * 1000.0, -8192.0, 8191.0));
    return static_cast<uint16_t>(static_cast<uint16_t>(sample) << 2);
  };
  std::vector<platform::Data> out;
  for (size_t start = 0; start + kFramesPerPacket <= mv.size(); start += kFramesPerPacket) {
    platform::Data packet;
    for (size_t i = start; i < start + kFramesPerPacket; ++i) {
      packet.appendUInt16LE(word(mv[i]));
      packet.appendUInt16LE(word(mv[i] * 1.5));
    }
    out.push_back(std::move(packet));
  }
  return out;
}

void perFrame(benchmark::State& state, double frames) {
  state.SetItemsProcessed(static_cast<int64_t>(frames));
  state.counters["us_per_frame"] =
      benchmark::Counter(frames * 1e-6, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_SixLeadNotificationToViewModel600Hz(benchmark::State& state) {
  Recording recording;
  const auto notifications = packets();
  size_t n = 0;
  for (auto _ : state) {
    recording.device->bluetoothECGDataReceived(notifications[n]);
    n = (n + 1) % notifications.size();
  }
  benchmark::DoNotOptimize(recording.seen);
  perFrame(state, static_cast<double>(state.iterations()) * kFramesPerPacket);
}
BENCHMARK(BM_SixLeadNotificationToViewModel600Hz)
    ->Name("EcgSixLeadBench/BM_SixLeadNotificationToViewModel600Hz")
    ->Unit(benchmark::kMicrosecond);

void BM_ViewModelPublishingPerFrame(benchmark::State& state) {
  Recording recording;
  int64_t frame = 0;
  for (auto _ : state) {
    const int64_t v = (frame * 37) % 4000 - 2000;
    recording.vm->monitorPreviewSamples({v, v * 3 / 2, v / 2, -v, v / 4, v});
    recording.vm->monitorRecordingProgress(frame * 1000 / 600);
    if (frame % 500 == 0)
      recording.vm->monitorBeatDetected(72, 120);
    ++frame;
  }
  benchmark::DoNotOptimize(recording.seen);
  perFrame(state, static_cast<double>(state.iterations()));
}
BENCHMARK(BM_ViewModelPublishingPerFrame)
    ->Name("EcgSixLeadBench/BM_ViewModelPublishingPerFrame")
    ->Unit(benchmark::kMicrosecond);

}  // namespace

}  // namespace ecg_six_lead_bench
