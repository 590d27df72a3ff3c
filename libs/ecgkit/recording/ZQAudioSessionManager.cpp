#include "recording/ZQAudioSessionManager.h"

#include <cstdio>
#include <mutex>
#include <string>

#include "platform/audio/AudioSession.h"
#include "platform/testing/Reset.h"
#include "recording/ZQLog.h"

namespace ritmova {

using platform::audio::AudioSession;

namespace zq_audio_session_detail {

struct SessionCount {
  std::mutex mutex;
  int32_t count = 0;
};

SessionCount& sessionCount() {
  static SessionCount* state = [] {
    auto* s = new SessionCount();
    platform::testing::registerReset("ZQAudioSessionManager", [s] {
      std::lock_guard lock(s->mutex);
      s->count = 0;
    });
    return s;
  }();
  return *state;
}

std::string rateText(const char* format, double rate) {
  char buffer[128];
  std::snprintf(buffer, sizeof buffer, format, rate);
  return buffer;
}

}  // namespace zq_audio_session_detail

bool ZQAudioSessionManager::activateAudioSession(float sampleRate,
                                                 std::optional<platform::Error>* error,
                                                 bool* tookHold) {
  using namespace zq_audio_session_detail;
  auto& state = sessionCount();
  std::lock_guard lock(state.mutex);
  auto& session = AudioSession::sharedInstance();
  if (tookHold)
    *tookHold = false;
  if (state.count == 0) {
    if (error)
      error->reset();
    if (auto r = session.setCategory(platform::audio::AudioSessionCategory::playAndRecord); !r) {
      zqLog("Error setting up audio session category: " + r.error().localizedDescription());
      if (error)
        *error = r.error();
      return false;
    }
    zqLog(rateText("Sample rate before:%.0lf", session.preferredSampleRate()));
    if (auto r = session.setPreferredSampleRate(sampleRate); !r) {
      zqLog("Error setting preferred sampling rate: " + r.error().localizedDescription());
      if (error)
        *error = r.error();
      return false;
    }
    if (auto r = session.setActive(true); !r) {
      zqLog("Error setting audio session active: " + r.error().localizedDescription());
      if (error)
        *error = r.error();
      return false;
    }
    zqLog("AVAudioSession active");
    ++state.count;
  } else {
    ++state.count;
  }
  if (tookHold)
    *tookHold = true;
  const double preferred = session.preferredSampleRate();
  const double actual = session.sampleRate();
  zqLog(rateText("Sample rate after:%.0lf", actual));
  bool result = preferred == static_cast<double>(sampleRate) && state.count > 0;
  if (actual != 44100.0 && actual != 48000.0) {
    result = false;
    auto e = platform::Error::withDescription(TrelvaneErrorDomain, 5,
                                              rateText("Invalid sample rate of %.0lf", actual));
    zqLog(e.localizedDescription());
    if (error)
      *error = std::move(e);
  }
  return result;
}

bool ZQAudioSessionManager::deactivateAudioSession() {
  using namespace zq_audio_session_detail;
  auto& state = sessionCount();
  std::lock_guard lock(state.mutex);
  if (state.count == 1) {
    for (int attempt = 0; attempt < 3 && state.count == 1; ++attempt) {
      auto r = AudioSession::sharedInstance().setActive(
          false, AudioSession::optionNotifyOthersOnDeactivation);
      if (!r) {
        zqLog("Error setting audio session inactive: " + r.error().localizedDescription());
      } else {
        zqLog("AVAudioSession not active");
        --state.count;
      }
    }
  } else if (state.count > 1) {
    --state.count;
  }
  return state.count == 0;
}

int32_t ZQAudioSessionManager::activationCount() {
  auto& state = zq_audio_session_detail::sessionCount();
  std::lock_guard lock(state.mutex);
  return state.count;
}

}  // namespace ritmova
