// Shared by the single-lead recording screen's tests: a fresh sandbox with plenty of free space,
// the microphone allowed, a virtual clock, single-lead configurations, and the simulated
// microphone playing a synthesised recorder tone (optionally with mains hum from a given time).
#pragma once

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "interface/KVQEcgRecordingConfig.h"
#include "platform/app/Device.h"
#include "platform/audio/AudioSimulator.h"
#include "platform/foundation/Files.h"
#include "platform/testing/Reset.h"
#include "platform/testing/VirtualClockScope.h"
#include "sim/audio/EcgToneSynthesiser.h"
#include "sim/ecg/SyntheticEcg.h"

namespace ritmova::testing::singlelead {

class SingleLeadTest : public ::testing::Test {
 protected:
  SingleLeadTest() {
    platform::testing::resetAll();
    prepare();
  }
  // The sandbox, the free space, the permission and the phone model (again after anything that
  // resets the platform's stand-ins).
  void prepare() {
    platform::Device::setMachineIdentifier(std::string("iPhone9,2"));
    if (root.empty())
      root = platform::files::makeTemporaryDirectory("ecg-singlelead");
    platform::Sandbox::setRoot(root);
    setFreeBytes(64'000'000'000);
    platform::audio::AudioSimulator::setRecordPermission(
        platform::audio::RecordPermission::granted);
  }
  ~SingleLeadTest() override {
    platform::audio::AudioSimulator::setInputSource(nullptr);
    platform::files::setFileSystemAttributesOverride(std::nullopt);
    platform::testing::resetAll();
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
  }

  static void setFreeBytes(uint64_t bytes) {
    platform::files::setFileSystemAttributesOverride(
        platform::files::FileSystemAttributes{64'000'000'000, bytes});
  }

  static std::shared_ptr<KVQEcgRecordingConfig> config(int64_t maxDuration = 30,
                                                       int64_t minDuration = 10) {
    return KVQEcgRecordingConfig::create(KVQDeviceTypeMobile, 1, 1, maxDuration, 60, 300,
                                         minDuration, nullptr);
  }

  // The microphone hears the recorder playing a clean sinus rhythm for the seconds given, with
  // strong mains hum from humFrom seconds on when given.
  static void playTone(double seconds, std::optional<double> humFrom = std::nullopt) {
    sim::ecg::SyntheticEcgSpec spec;
    spec.seed = 21;
    spec.sampleRateHz = 300;
    spec.durationSeconds = seconds;
    spec.heartRateBpm = 72;
    spec.variability = 0.0;
    spec.rAmplitudeMv = 1.0;
    if (humFrom) {
      spec.noise.mainsHumMv = 4.0;
      spec.noise.mainsHz = 60;
      spec.noise.mainsHumStartSeconds = *humFrom;
    }
    const auto ecg = sim::ecg::synthesizeEcg(spec);
    sim::EcgToneSynthesiser::Settings settings;
    settings.sampleRate = 44100;
    settings.levelDb = -40;
    auto tone = std::make_shared<sim::EcgToneSynthesiser>(settings, ecg.ecgMillivolts, 300);
    platform::audio::AudioSimulator::setInputSource(
        std::make_shared<platform::audio::GeneratorAudioSource>([tone](float* out, size_t n) {
          const auto next = tone->next(n);
          std::copy(next.begin(), next.end(), out);
        }));
  }

  platform::testing::VirtualClockScope clock;
  std::filesystem::path root;
};

}  // namespace ritmova::testing::singlelead
