// The kit's recording screen on the main thread, per recorded second: the screen on the app
// harness with its view model, monitor view and every observer, fed by the simulated microphone
// playing a single-lead recorder tone at 44.1 kHz, or by a simulated six-lead recorder at 600 Hz
// on the simulated radio. Each iteration advances the virtual clock by one second; the time is the
// main thread's work for that second of recording (the sound or radio path included).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "interface/KVQEcgRecordingConfig.h"
#include "platform/app/Device.h"
#include "platform/audio/AudioSimulator.h"
#include "platform/foundation/Files.h"
#include "platform/testing/Reset.h"
#include "platform/ui/AppHarness.h"
#include "platform/ui/NavigationController.h"
#include "screens/KVQEcgMonitorViewController.h"
#include "sim/audio/EcgToneSynthesiser.h"
#include "sim/ecg/SyntheticEcg.h"
#include "sim/radio/SimulatedRadio.h"
#include "sim/radio/SixLeadRecorder.h"

namespace ecg_recording_screen_bench {

using namespace ritmova;

namespace {

struct Screen {
  explicit Screen(bool sixLeads) {
    harness = std::make_unique<platform::ui::AppHarness>("phone");
    platform::Device::setMachineIdentifier(std::string("iPhone9,2"));
    folder = platform::files::makeTemporaryDirectory("bench-recording-screen");
    platform::Sandbox::setRoot(folder);
    platform::audio::AudioSimulator::setRecordPermission(
        platform::audio::RecordPermission::granted);
    std::shared_ptr<KVQEcgRecordingConfig> config;
    if (sixLeads) {
      setenv("VANTALINE_QUILLON_ACCESS_WORD", "DUMMYKEY", 1);
      radio = sim::SimulatedRadio::create();
      radio->install();
      radio->addDevice(sim::SixLeadRecorder::create("QL6-0001"));
      config =
          KVQEcgRecordingConfig::create(KVQDeviceTypeQuillon, 2, 1, 100000, 50, 600, 30, nullptr);
    } else {
      sim::ecg::SyntheticEcgSpec spec;
      spec.sampleRateHz = 300;
      spec.durationSeconds = 600;
      spec.heartRateBpm = 72;
      const auto ecg = sim::ecg::synthesizeEcg(spec);
      sim::EcgToneSynthesiser::Settings settings;
      settings.levelDb = -40;
      auto tone = std::make_shared<sim::EcgToneSynthesiser>(settings, ecg.ecgMillivolts, 300);
      platform::audio::AudioSimulator::setInputSource(
          std::make_shared<platform::audio::GeneratorAudioSource>([tone](float* out, size_t n) {
            const auto next = tone->next(n);
            std::copy(next.begin(), next.end(), out);
          }));
      config =
          KVQEcgRecordingConfig::create(KVQDeviceTypeMobile, 1, 1, 100000, 60, 300, 30, nullptr);
    }
    screen = KVQEcgMonitorViewController::initWithConfig(config);
    harness->show(platform::ui::NavigationController::create(screen));
    harness->settle();
    harness->advance(sixLeads ? 10 : 5);  // connected (six leads) and recording
  }
  ~Screen() {
    screen->stopMonitor();
    screen.reset();
    harness.reset();
    unsetenv("VANTALINE_QUILLON_ACCESS_WORD");
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }
  std::unique_ptr<platform::ui::AppHarness> harness;
  std::filesystem::path folder;
  std::shared_ptr<sim::SimulatedRadio> radio;
  std::shared_ptr<KVQEcgMonitorViewController> screen;
};

void BM_SingleLeadRecordedSecond(benchmark::State& state) {
  Screen s(false);
  for (auto _ : state)
    s.harness->advance(1.0);
  state.SetLabel("one recorded second, 44.1 kHz tone");
}
BENCHMARK(BM_SingleLeadRecordedSecond)
    ->Name("EcgRecordingScreenBench/BM_SingleLeadRecordedSecond")
    ->Unit(benchmark::kMillisecond);

void BM_SixLeadRecordedSecond(benchmark::State& state) {
  Screen s(true);
  for (auto _ : state)
    s.harness->advance(1.0);
  state.SetLabel("one recorded second, six leads at 600 Hz");
}
BENCHMARK(BM_SixLeadRecordedSecond)
    ->Name("EcgRecordingScreenBench/BM_SixLeadRecordedSecond")
    ->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace ecg_recording_screen_bench
