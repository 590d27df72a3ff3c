// SCThermometerReceiver: the receiver of thermometer readings sent as sound, one for the process.
// The application sets a time-out, starts a reception with a listener and a dispatch queue, polls
// the signal level, gets each decoded reading or one error on its queue, and stops the reception.
// Each reception builds its own objects (notifier, time-out, reading processor, parser bridge
// with the signal pipeline, audio recorder, tracking record); stop tears them down and sends the
// reception's tracking record to the telemetry service. The listener stays referenced until the
// next start.
//
// start answers 0 (started), 1 (a reception runs already; nothing changes) or -1 (listener or
// queue missing; nothing happens). Audio failures arrive later as onError on the queue, after
// which the library stops the reception itself; a time-out (timeoutMsec after the start, when
// above 0) does the same. start, stop and getSignalLevel may be called from any thread, also from
// inside the listener's calls; stop returns once a listener call running on another thread has
// finished.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/Error.h"
#include "sonolink/SCThermometerListener.h"

namespace platform {
class DispatchQueue;
}

namespace sonolink {

class SCAudioQueue;

// Model codes.
inline constexpr int64_t MODEL_TQ_415D_K = 1;
inline constexpr int64_t MODEL_TQ_7300D_P = 2;
// Displayed values that mean below and above the measuring range.
inline constexpr int64_t BODYTEMP_LOW_VALUE = 0;
inline constexpr int64_t BODYTEMP_HIGH_VALUE = 65535;
// getTempUnit.
inline constexpr int64_t BODYTEMP_UNIT_CELSIUS = 0;
inline constexpr int64_t BODYTEMP_UNIT_FAHRENHEIT = 1;
// getTempType.
inline constexpr int64_t BODYTEMP_TYPE_PREDICTION = 0;
inline constexpr int64_t BODYTEMP_TYPE_ACTUAL = 1;
inline constexpr int64_t BODYTEMP_TYPE_CONVERGENCE = 2;

// Error codes given to onError, with their detail.
// The audio session refuses 44100 Hz (ErrorObject).
inline constexpr int64_t SC_ERROR_AUDIO_SAMPLE_RATE = 0x2000001102;
// The audio session cannot be activated (ErrorObject).
inline constexpr int64_t SC_ERROR_AUDIO_ACTIVATE = 0x2000001103;
// The audio session refuses the record category (ErrorObject).
inline constexpr int64_t SC_ERROR_AUDIO_CATEGORY = 0x2000001104;
// The capture unit cannot be created, its input enabled, initialised, its format set, its
// callback registered, started (each with the status number).
inline constexpr int64_t SC_ERROR_AUDIO_UNIT_CREATE = 0x2000001105;
inline constexpr int64_t SC_ERROR_AUDIO_ENABLE_INPUT = 0x2000001106;
inline constexpr int64_t SC_ERROR_AUDIO_UNIT_INITIALIZE = 0x2000001107;
inline constexpr int64_t SC_ERROR_AUDIO_STREAM_FORMAT = 0x2000001108;
inline constexpr int64_t SC_ERROR_AUDIO_INPUT_CALLBACK = 0x200000110A;
inline constexpr int64_t SC_ERROR_AUDIO_UNIT_START = 0x200000110B;
// Rendering captured audio fails (status number).
inline constexpr int64_t SC_ERROR_AUDIO_RENDER = 0x200000110C;
// The audio session was interrupted, at its start or its end (NotificationObject).
inline constexpr int64_t SC_ERROR_AUDIO_INTERRUPTED = 0x200000110D;
// No microphone permission (no detail).
inline constexpr int64_t SC_ERROR_NO_PERMISSION = 0x200000110E;
// No stop within timeoutMsec of the start (the time-out number).
inline constexpr int64_t SC_ERROR_TIMEOUT = 0x2000002001;

class SCThermometerReceiver {
 public:
  // The receiver, made on first use.
  static SCThermometerReceiver& sharedManager();
  // The version the build gives the library; nullopt when it has none.
  static std::optional<std::string> getLibraryVersion();

  SCThermometerReceiver(const SCThermometerReceiver&) = delete;
  SCThermometerReceiver& operator=(const SCThermometerReceiver&) = delete;

  // Milliseconds, read at each start; 600000 unless set; 0 or less: no time-out.
  int64_t timeoutMsec() const;
  void setTimeoutMsec(int64_t timeoutMsec);

  int64_t start(const std::shared_ptr<SCThermometerListener>& listener,
                const std::shared_ptr<platform::DispatchQueue>& handler);
  void stop();
  // The running reception's signal level in dB (0 or more); 0.0 without one.
  double getSignalLevel();

  // Called by the recorder with its sample queue: hands every complete block of 4410 samples to
  // the pipeline, leaving the rest queued.
  void audioQueueDidQueue(SCAudioQueue& queue);
  // The outcome of a tracking record's upload.
  void didBQInsertSuccess();
  void didBQInsertError(const std::optional<platform::Error>& error);

 private:
  SCThermometerReceiver();
  ~SCThermometerReceiver();
  // stop, or nothing when `only` names a reception other than the current one.
  void stopReception(std::optional<uint64_t> only);
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace sonolink
