// AudioSession: the process's shared audio session, as the phone's audio system offers it: the
// record permission (with a request), the category (record, play-and-record, ...), the preferred
// and the actual sample rate, activation and deactivation (optionally telling other audio users),
// the current route with its input and output ports, the available inputs, a preferred input and
// the data source of an input. The session posts the interruption and route-change notifications
// on the default notification centre (without object) with the user-info keys below.
//
// There is no audio hardware here: what the session reports and how its calls fail is set up
// through AudioSimulator (AudioSimulator.h). By default the permission is granted, the hardware
// runs at 48000 Hz and takes 44100 or 48000 Hz when asked, and the route is the built-in
// microphone (data sources bottom, front and back; bottom selected) and the built-in receiver.
// Every call is thread-safe.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Error.h"

namespace platform::audio {

// The session's error domain; codes are the platform's 32-bit session statuses.
inline constexpr const char* AudioSessionErrorDomain = "AudioSessionErrorDomain";

enum class AudioSessionCategory { ambient, soloAmbient, playback, record, playAndRecord };
// restricted: the device's policy forbids recording; the user cannot grant it.
enum class RecordPermission { undetermined, denied, granted, restricted };
enum class AudioSessionOrientation { none, top, bottom, front, back, left, right };

// Port types.
namespace AudioSessionPorts {
inline constexpr const char* builtInMic = "MicrophoneBuiltIn";
inline constexpr const char* headsetMic = "MicrophoneWired";
inline constexpr const char* builtInReceiver = "Receiver";
inline constexpr const char* builtInSpeaker = "Speaker";
inline constexpr const char* headphones = "Headphones";
}  // namespace AudioSessionPorts

struct AudioSessionDataSourceDescription {
  int64_t dataSourceID = 0;
  std::string dataSourceName;
  AudioSessionOrientation orientation = AudioSessionOrientation::none;
  friend bool operator==(const AudioSessionDataSourceDescription&,
                         const AudioSessionDataSourceDescription&) = default;
};

struct AudioSessionPortDescription {
  std::string portType;
  std::string portName;
  std::string uid;
  std::vector<AudioSessionDataSourceDescription> dataSources;
  std::optional<AudioSessionDataSourceDescription> selectedDataSource;
  friend bool operator==(const AudioSessionPortDescription&,
                         const AudioSessionPortDescription&) = default;
};

struct AudioSessionRouteDescription {
  std::vector<AudioSessionPortDescription> inputs;
  std::vector<AudioSessionPortDescription> outputs;
};

// The interruption notification: "InterruptionType" 1 began, 0 ended; "InterruptionOptions" 1
// when the audio may resume (on an end).
inline constexpr const char* AudioSessionInterruptionNotification =
    "AudioSessionInterruptionNotification";
inline constexpr const char* AudioSessionInterruptionTypeKey = "InterruptionType";
inline constexpr const char* AudioSessionInterruptionOptionKey = "InterruptionOptions";
inline constexpr int64_t AudioSessionInterruptionTypeBegan = 1;
inline constexpr int64_t AudioSessionInterruptionTypeEnded = 0;
inline constexpr int64_t AudioSessionInterruptionOptionShouldResume = 1;
// The route-change notification: "RouteChangeReason" 0 unknown, 1 new device available, 2 old
// device unavailable, 3 category change, 4 override, 6 wake from sleep, 7 no suitable route for
// the category, 8 route configuration change.
inline constexpr const char* AudioSessionRouteChangeNotification =
    "AudioSessionRouteChangeNotification";
inline constexpr const char* AudioSessionRouteChangeReasonKey = "RouteChangeReason";

class AudioSession {
 public:
  // Deactivation option: tell other audio users that they may resume.
  static constexpr uint32_t optionNotifyOthersOnDeactivation = 1;

  static AudioSession& sharedInstance();

  RecordPermission recordPermission() const;
  // Asks the user once (the simulator decides the answer); the response comes on the global
  // queue. Asking again answers the decision already taken.
  void requestRecordPermission(std::function<void(bool granted)> response);

  Result<void> setCategory(AudioSessionCategory category, uint32_t options = 0);
  AudioSessionCategory category() const;

  Result<void> setPreferredSampleRate(double rate);
  // 0 until a rate is preferred.
  double preferredSampleRate() const;
  // The rate the hardware runs at.
  double sampleRate() const;

  Result<void> setActive(bool active, uint32_t options = 0);
  bool isActive() const;

  AudioSessionRouteDescription currentRoute() const;
  // nullopt while the session is not active (the platform then reports none).
  std::optional<std::vector<AudioSessionPortDescription>> availableInputs() const;
  // Makes an available input (matched by uid) the route's input; nullopt clears the preference.
  Result<void> setPreferredInput(const std::optional<AudioSessionPortDescription>& port);
  std::optional<AudioSessionPortDescription> preferredInput() const;
  // The selected data source of the route's input (or output); nullopt when it has none.
  std::optional<AudioSessionDataSourceDescription> inputDataSource() const;
  std::optional<AudioSessionDataSourceDescription> outputDataSource() const;
  // Selects one of the route input's data sources (matched by identifier).
  Result<void> setInputDataSource(const AudioSessionDataSourceDescription& dataSource);

 private:
  AudioSession() = default;
};

}  // namespace platform::audio
