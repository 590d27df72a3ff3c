/*
 * Models an audio session on top of simulated hardware. AudioSession and AudioSimulator hold no
 * state of their own here: both work on one HardwareState, reached through hardware::state() and
 * guarded by its mutex. The simulator side sets up ports, rates, permission and faults; the
 * session side consults them, and its changing calls look for a configured error before they touch
 * anything. Interruptions and route changes are just posted as notifications and leave the shared
 * state as it is.
 */
#include "platform/audio/AudioSession.h"

#include <algorithm>
#include <map>
#include <mutex>

#include "platform/audio/AudioSimulator.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/testing/Reset.h"

namespace platform::audio {

namespace hardware {

// The simulated hardware and the session's state, one for the process.
struct HardwareState {
  // Guards the whole record. It is not recursive, so helpers that take a HardwareState expect the
  // caller to hold it and do not lock it themselves.
  std::mutex mutex;
  // Hardware.
  std::shared_ptr<AudioSource> source;
  uint32_t framesPerCallback = AudioSimulator::defaultFramesPerCallback;
  std::vector<double> supportedRates{44100, 48000};
  // When set, it hides rate from sampleRate() without overwriting it, so clearing it brings the
  // session's own rate back.
  std::optional<double> forcedRate;
  std::vector<AudioSessionPortDescription> inputs;
  std::vector<AudioSessionPortDescription> outputs;
  // Faults.
  std::map<AudioUnitCall, OSStatus> statuses;
  // An entry stays until it is removed or the state is reset, so the same call keeps failing
  // rather than failing once.
  std::map<AudioSessionCall, Error> sessionErrors;
  OSStatus renderStatus = 0;
  // Zero means no failures, a positive value counts down, and a negative value fails renders
  // without end.
  int64_t renderFailuresLeft = 0;
  RecordPermission permission = RecordPermission::granted;
  bool requestAnswer = true;
  // Session.
  AudioSessionCategory category = AudioSessionCategory::soloAmbient;
  double preferredRate = 0;
  double rate = AudioSimulator::defaultHardwareRate;
  bool active = false;
  // Just the uid is kept, not the port, so the preference is looked up again among the current
  // inputs each time it is needed.
  std::optional<std::string> preferredInputUid;
  // What happened.
  int64_t activations = 0;
  int64_t deactivations = 0;
  bool lastNotifiedOthers = false;
  // A running sum of the deltas given to noteUnit().
  int64_t liveUnits = 0;
};

AudioSessionPortDescription builtInMicrophonePort() {
  AudioSessionPortDescription port;
  port.portType = AudioSessionPorts::builtInMic;
  port.portName = "iPhone Microphone";
  port.uid = "Built-In Microphone";
  port.dataSources = {
      {1, "Bottom", AudioSessionOrientation::bottom},
      {2, "Front", AudioSessionOrientation::front},
      {3, "Back", AudioSessionOrientation::back},
  };
  port.selectedDataSource = port.dataSources[0];
  return port;
}

// It has no data sources and no selected one, so outputDataSource() answers nullopt for the
// default route.
AudioSessionPortDescription builtInReceiverPort() {
  AudioSessionPortDescription port;
  port.portType = AudioSessionPorts::builtInReceiver;
  port.portName = "Receiver";
  port.uid = "Built-In Receiver";
  return port;
}

// Called with the mutex held, or during creation before the record is shared. liveUnits is
// deliberately absent from the list: zeroing it while units are still counted would let their
// later negative deltas take it below zero.
void restoreDefaults(HardwareState& s) {
  s.source.reset();
  s.framesPerCallback = AudioSimulator::defaultFramesPerCallback;
  s.supportedRates = {44100, 48000};
  s.forcedRate.reset();
  s.inputs = {builtInMicrophonePort()};
  s.outputs = {builtInReceiverPort()};
  s.statuses.clear();
  s.sessionErrors.clear();
  s.renderStatus = 0;
  s.renderFailuresLeft = 0;
  s.permission = RecordPermission::granted;
  s.requestAnswer = true;
  s.category = AudioSessionCategory::soloAmbient;
  s.preferredRate = 0;
  s.rate = AudioSimulator::defaultHardwareRate;
  s.active = false;
  s.preferredInputUid.reset();
  s.activations = 0;
  s.deactivations = 0;
  s.lastNotifiedOthers = false;
}

// The defaults are applied before the pointer is published, because the member initialisers leave
// the port lists empty. The record is never deleted, which keeps the pointer captured by the reset
// valid.
HardwareState& state() {
  static HardwareState* created = [] {
    auto* s = new HardwareState();
    restoreDefaults(*s);
    platform::testing::registerReset("platform.audio.AudioSimulator", [s] {
      std::lock_guard guard(s->mutex);
      restoreDefaults(*s);
    });
    return s;
  }();
  return *created;
}

// The index of the route's input among the inputs: the preferred one when it exists.
size_t routeInputIndex(const HardwareState& s) {
  // The first matching uid wins. A preference whose port has gone falls back to index 0, which is
  // also the result for an empty list, so callers check that inputs is not empty before indexing.
  if (s.preferredInputUid) {
    for (size_t i = 0; i < s.inputs.size(); ++i) {
      if (s.inputs[i].uid == *s.preferredInputUid)
        return i;
    }
  }
  return 0;
}

// Needs the mutex held. It returns a copy, so the result does not depend on the map entry staying
// in place.
std::optional<Error> sessionError(HardwareState& s, AudioSessionCall call) {
  auto it = s.sessionErrors.find(call);
  if (it == s.sessionErrors.end())
    return std::nullopt;
  return it->second;
}

Error badParameter(const char* description) {
  return Error::withDescription(AudioSessionErrorDomain, -50, description);
}

}  // namespace hardware

AudioSession& AudioSession::sharedInstance() {
  static auto* session = new AudioSession();
  return *session;
}

RecordPermission AudioSession::recordPermission() const {
  auto& s = hardware::state();
  std::lock_guard guard(s.mutex);
  return s.permission;
}

void AudioSession::requestRecordPermission(std::function<void(bool granted)> response) {
  auto& s = hardware::state();
  bool granted;
  {
    std::lock_guard guard(s.mutex);
    // Only an undetermined permission is decided here, and the decision is stored, so a later
    // change of the simulated answer does not affect it. Denied and restricted both answer false.
    if (s.permission == RecordPermission::undetermined)
      s.permission = s.requestAnswer ? RecordPermission::granted : RecordPermission::denied;
    granted = s.permission == RecordPermission::granted;
  }
  // The answer is captured by value, so the response reports the decision made now even if the
  // permission is changed before the queue runs it. An empty response still lets the decision be
  // stored.
  if (response)
    DispatchQueue::global()->async(
        [response = std::move(response), granted] { response(granted); });
}

// The options parameter is unnamed and has no effect. A configured error leaves the old category
// in place.
Result<void> AudioSession::setCategory(AudioSessionCategory category, uint32_t) {
  auto& s = hardware::state();
  std::lock_guard guard(s.mutex);
  if (auto error = hardware::sessionError(s, AudioSessionCall::setCategory))
    return tl::unexpected(*error);
  s.category = category;
  return {};
}

AudioSessionCategory AudioSession::category() const {
  auto& s = hardware::state();
  std::lock_guard guard(s.mutex);
  return s.category;
}

Result<void> AudioSession::setPreferredSampleRate(double rate) {
  auto& s = hardware::state();
  std::lock_guard guard(s.mutex);
  if (auto error = hardware::sessionError(s, AudioSessionCall::setPreferredSampleRate))
    return tl::unexpected(*error);
  // Written as a negation so that NaN is refused along with zero and negative rates.
  if (!(rate > 0))
    return tl::unexpected(hardware::badParameter("The sample rate must be positive."));
  // An unsupported rate is still remembered and reported as success; the hardware rate simply
  // stays. Preferring 16000 with 44100 and 48000 supported leaves rate unchanged.
  s.preferredRate = rate;
  // An active session moves to the new rate at once; an inactive one when it is activated.
  if (s.active && std::count(s.supportedRates.begin(), s.supportedRates.end(), rate) > 0)
    s.rate = rate;
  return {};
}

double AudioSession::preferredSampleRate() const {
  auto& s = hardware::state();
  std::lock_guard guard(s.mutex);
  return s.preferredRate;
}

double AudioSession::sampleRate() const {
  auto& s = hardware::state();
  std::lock_guard guard(s.mutex);
  return s.forcedRate.value_or(s.rate);
}

Result<void> AudioSession::setActive(bool active, uint32_t options) {
  auto& s = hardware::state();
  std::lock_guard guard(s.mutex);
  // Activation and deactivation have separate error entries, so one can fail while the other
  // works. A failing call changes neither the active flag nor the counters.
  if (auto error = hardware::sessionError(
          s, active ? AudioSessionCall::activate : AudioSessionCall::deactivate))
    return tl::unexpected(*error);
  if (active) {
    // A preference set while inactive takes effect here: with 44100 preferred and supported, rate
    // becomes 44100. With no usable preference the previous rate is kept and activation still
    // succeeds.
    if (s.preferredRate > 0 &&
        std::count(s.supportedRates.begin(), s.supportedRates.end(), s.preferredRate) > 0)
      s.rate = s.preferredRate;
    s.active = true;
    // Counts successful calls, not transitions: activating an already active session adds one
    // again.
    ++s.activations;
  } else {
    s.active = false;
    ++s.deactivations;
    // Overwritten by each successful deactivation and untouched by activation, so it describes the
    // latest deactivation.
    s.lastNotifiedOthers = (options & optionNotifyOthersOnDeactivation) != 0;
  }
  return {};
}

bool AudioSession::isActive() const {
  auto& s = hardware::state();
  std::lock_guard guard(s.mutex);
  return s.active;
}

AudioSessionRouteDescription AudioSession::currentRoute() const {
  auto& s = hardware::state();
  std::lock_guard guard(s.mutex);
  AudioSessionRouteDescription route;
  // The route has at most one input, the preferred or the first, but lists all the outputs.
  if (!s.inputs.empty())
    route.inputs.push_back(s.inputs[hardware::routeInputIndex(s)]);
  route.outputs = s.outputs;
  return route;
}

std::optional<std::vector<AudioSessionPortDescription>> AudioSession::availableInputs() const {
  auto& s = hardware::state();
  std::lock_guard guard(s.mutex);
  if (!s.active)
    return std::nullopt;
  return s.inputs;
}

Result<void> AudioSession::setPreferredInput(
    const std::optional<AudioSessionPortDescription>& port) {
  auto& s = hardware::state();
  std::lock_guard guard(s.mutex);
  if (auto error = hardware::sessionError(s, AudioSessionCall::setPreferredInput))
    return tl::unexpected(*error);
  if (!port) {
    s.preferredInputUid.reset();
    return {};
  }
  // Matching by uid alone means the caller's other port fields may be out of date. An unknown uid
  // is refused and the earlier preference survives.
  bool known =
      std::any_of(s.inputs.begin(), s.inputs.end(),
                  [&](const AudioSessionPortDescription& p) { return p.uid == port->uid; });
  if (!known)
    return tl::unexpected(hardware::badParameter("The port is not an available input."));
  s.preferredInputUid = port->uid;
  return {};
}

std::optional<AudioSessionPortDescription> AudioSession::preferredInput() const {
  auto& s = hardware::state();
  std::lock_guard guard(s.mutex);
  if (!s.preferredInputUid)
    return std::nullopt;
  // Unlike the route, this does not fall back to the first input: if the preferred port has been
  // removed the answer is nullopt, and it reappears if a port with that uid returns.
  for (const auto& port : s.inputs) {
    if (port.uid == *s.preferredInputUid)
      return port;
  }
  return std::nullopt;
}

std::optional<AudioSessionDataSourceDescription> AudioSession::inputDataSource() const {
  auto& s = hardware::state();
  std::lock_guard guard(s.mutex);
  if (s.inputs.empty())
    return std::nullopt;
  return s.inputs[hardware::routeInputIndex(s)].selectedDataSource;
}

std::optional<AudioSessionDataSourceDescription> AudioSession::outputDataSource() const {
  auto& s = hardware::state();
  std::lock_guard guard(s.mutex);
  if (s.outputs.empty())
    return std::nullopt;
  return s.outputs.front().selectedDataSource;
}

Result<void> AudioSession::setInputDataSource(const AudioSessionDataSourceDescription& dataSource) {
  auto& s = hardware::state();
  std::lock_guard guard(s.mutex);
  if (auto error = hardware::sessionError(s, AudioSessionCall::setInputDataSource))
    return tl::unexpected(*error);
  if (s.inputs.empty())
    return tl::unexpected(hardware::badParameter("There is no input."));
  // A reference, not a copy, so the selection is written into the stored input and shows up in
  // later routes and input lists.
  auto& port = s.inputs[hardware::routeInputIndex(s)];
  for (const auto& source : port.dataSources) {
    if (source.dataSourceID == dataSource.dataSourceID) {
      // Stores the port's own entry rather than the argument, so the name and orientation are
      // right even if the caller filled in just the identifier.
      port.selectedDataSource = source;
      return {};
    }
  }
  return tl::unexpected(hardware::badParameter("The data source does not belong to the input."));
}

// The simulator.

void AudioSimulator::setInputSource(std::shared_ptr<AudioSource> source) {
  auto& s = hardware::state();
  std::lock_guard guard(s.mutex);
  s.source = std::move(source);
}

std::shared_ptr<AudioSource> AudioSimulator::inputSource() {
  auto& s = hardware::state();
  std::lock_guard guard(s.mutex);
  return s.source;
}

void AudioSimulator::setFramesPerCallback(uint32_t frames) {
  auto& s = hardware::state();
  std::lock_guard guard(s.mutex);
  // Zero is raised to 1, so a callback size is never empty.
  s.framesPerCallback = std::max<uint32_t>(frames, 1);
}

uint32_t AudioSimulator::framesPerCallback() {
  auto& s = hardware::state();
  std::lock_guard guard(s.mutex);
  return s.framesPerCallback;
}

void AudioSimulator::setSupportedRates(std::vector<double> rates) {
  auto& s = hardware::state();
  std::lock_guard guard(s.mutex);
  // The current rate is not adjusted; the new list is consulted at the next activation or
  // preferred rate change. Rates are compared exactly, so they must be given as the same values.
  s.supportedRates = std::move(rates);
}

void AudioSimulator::forceSampleRate(std::optional<double> rate) {
  auto& s = hardware::state();
  std::lock_guard guard(s.mutex);
  s.forcedRate = rate;
}

void AudioSimulator::setInputs(std::vector<AudioSessionPortDescription> inputs) {
  auto& s = hardware::state();
  std::lock_guard guard(s.mutex);
  // The preferred uid is kept, so replacing the list can make the route fall back to its first
  // port without any call to setPreferredInput().
  s.inputs = std::move(inputs);
}

void AudioSimulator::setOutputs(std::vector<AudioSessionPortDescription> outputs) {
  auto& s = hardware::state();
  std::lock_guard guard(s.mutex);
  s.outputs = std::move(outputs);
}

AudioSessionPortDescription AudioSimulator::builtInMicrophone() {
  return hardware::builtInMicrophonePort();
}

void AudioSimulator::setStatus(AudioUnitCall call, OSStatus status) {
  auto& s = hardware::state();
  std::lock_guard guard(s.mutex);
  // Status 0 means success, so it is stored as no entry, which statusFor() reads back as 0.
  if (status == 0)
    s.statuses.erase(call);
  else
    s.statuses[call] = status;
}

OSStatus AudioSimulator::statusFor(AudioUnitCall call) {
  auto& s = hardware::state();
  std::lock_guard guard(s.mutex);
  auto it = s.statuses.find(call);
  return it == s.statuses.end() ? 0 : it->second;
}

void AudioSimulator::setSessionError(AudioSessionCall call, std::optional<Error> error) {
  auto& s = hardware::state();
  std::lock_guard guard(s.mutex);
  if (error)
    s.sessionErrors[call] = *error;
  else
    s.sessionErrors.erase(call);
}

std::optional<Error> AudioSimulator::sessionErrorFor(AudioSessionCall call) {
  auto& s = hardware::state();
  std::lock_guard guard(s.mutex);
  return hardware::sessionError(s, call);
}

void AudioSimulator::failRenders(OSStatus status, int64_t count) {
  auto& s = hardware::state();
  std::lock_guard guard(s.mutex);
  s.renderStatus = status;
  // A zero status cancels any failures still pending, whatever the count.
  s.renderFailuresLeft = status == 0 ? 0 : count;
}

// Consumes one pending failure per call. After failRenders(-50, 2), two calls return -50 and the
// third returns 0.
OSStatus AudioSimulator::takeRenderStatus() {
  auto& s = hardware::state();
  std::lock_guard guard(s.mutex);
  if (s.renderStatus == 0 || s.renderFailuresLeft == 0)
    return 0;
  if (s.renderFailuresLeft > 0)
    --s.renderFailuresLeft;
  return s.renderStatus;
}

void AudioSimulator::setRecordPermission(RecordPermission permission) {
  auto& s = hardware::state();
  std::lock_guard guard(s.mutex);
  s.permission = permission;
}

void AudioSimulator::setPermissionRequestAnswer(bool granted) {
  auto& s = hardware::state();
  std::lock_guard guard(s.mutex);
  s.requestAnswer = granted;
}

// Takes no lock, so observers can query the session while the notification is delivered. The
// active flag is not changed by an interruption.
void AudioSimulator::interrupt(bool began, bool shouldResume) {
  Dictionary info;
  info.set(AudioSessionInterruptionTypeKey,
           Value(began ? AudioSessionInterruptionTypeBegan : AudioSessionInterruptionTypeEnded));
  // The resume option accompanies an end only: interrupt(false, true) sends type 0 with options 1,
  // while a beginning carries the type alone.
  if (!began)
    info.set(AudioSessionInterruptionOptionKey,
             Value(shouldResume ? AudioSessionInterruptionOptionShouldResume : int64_t{0}));
  NotificationCenter::defaultCenter().post(AudioSessionInterruptionNotification, Value(),
                                           Value(std::move(info)));
}

// Sends the reason without altering the ports, so setInputs() or setOutputs() must come first if
// observers are to read the new route.
void AudioSimulator::changeRoute(int64_t reason) {
  Dictionary info;
  info.set(AudioSessionRouteChangeReasonKey, Value(reason));
  NotificationCenter::defaultCenter().post(AudioSessionRouteChangeNotification, Value(),
                                           Value(std::move(info)));
}

int64_t AudioSimulator::activationCount() {
  auto& s = hardware::state();
  std::lock_guard guard(s.mutex);
  return s.activations;
}

int64_t AudioSimulator::deactivationCount() {
  auto& s = hardware::state();
  std::lock_guard guard(s.mutex);
  return s.deactivations;
}

bool AudioSimulator::lastDeactivationNotifiedOthers() {
  auto& s = hardware::state();
  std::lock_guard guard(s.mutex);
  return s.lastNotifiedOthers;
}

int64_t AudioSimulator::liveUnitCount() {
  auto& s = hardware::state();
  std::lock_guard guard(s.mutex);
  return s.liveUnits;
}

void AudioSimulator::noteUnit(int64_t delta) {
  auto& s = hardware::state();
  std::lock_guard guard(s.mutex);
  // Expects balanced calls, a positive delta for units added and a negative one for units removed,
  // as there is no lower bound.
  s.liveUnits += delta;
}

void AudioSimulator::reset() {
  auto& s = hardware::state();
  std::lock_guard guard(s.mutex);
  // Does the same as the registered test reset, under the same lock.
  hardware::restoreDefaults(s);
}

}  // namespace platform::audio
