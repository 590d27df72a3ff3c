/*
 * Plays the device side of a command-driven ECG stream. statusFor judges a command write at once
 * and answer sends the status 20 ms later; an accepted command also starts the stream when a mode
 * is set and the ECG characteristic is subscribed. The stream is a chain of sendPacket calls that
 * each schedule the next, and stream_ holds the number of the one chain allowed to run, so raising
 * it ends the others. The key must precede a mode, while mode and subscription may come in either
 * order.
 */
#include "sim/radio/SixLeadRecorder.h"

#include <algorithm>
#include <cmath>

#include "platform/foundation/Crypto.h"
#include "platform/foundation/RuntimeSetting.h"
#include "sim/ecg/SyntheticEcg.h"

namespace sim {

namespace six_lead_recorder_detail {

constexpr int kInstantsPerPacket = 30;

int rateOfMode(int mode) {
  return mode == 3 || mode == 4 ? 600 : 300;
}

bool sixLeadMode(int mode) {
  return mode == 2 || mode == 4;
}

// The mode an explicit "C<channel> S<rate> ..." command asks for; 0 when it is not one.
int modeOfExplicitCommand(const std::string& command) {
  // Matches anywhere in the text and lets C2 win over C1; without S600 the rate is 300 Hz. "C2
  // S600" gives 4 and "C1 S300" gives 1.
  const bool six = command.find("C2") != std::string::npos;
  const bool single = command.find("C1") != std::string::npos;
  if (!six && !single)
    return 0;
  const bool fast = command.find("S600") != std::string::npos;
  if (six)
    return fast ? 4 : 2;
  return fast ? 3 : 1;
}

uint16_t wordOf(double millivolts, uint8_t status) {
  long sample = std::lround(millivolts * 1000.0);
  // Holds the sample to the signed 14-bit range, about 8.19 mV either way, so the shift below
  // cannot wrap a large value into the opposite sign.
  sample = std::clamp(sample, -8192L, 8191L);
  // -0.5 mV becomes -500, which with status 1 gives 0xF831. A status above 3 keeps just its low
  // two bits.
  return static_cast<uint16_t>((static_cast<uint16_t>(sample) << 2) | (status & 3));
}

}  // namespace six_lead_recorder_detail

std::shared_ptr<SixLeadRecorder> SixLeadRecorder::create(std::string name) {
  return create(std::move(name), Info(), true);
}

std::shared_ptr<SixLeadRecorder> SixLeadRecorder::create(std::string name,
                                                         Info info,
                                                         bool withEcgService) {
  return std::make_shared<SixLeadRecorder>(std::move(name), std::move(info), withEcgService);
}

SixLeadRecorder::SixLeadRecorder(std::string name, Info info, bool withEcgService)
    : SimulatedDevice(std::move(name)), info_(std::move(info)), withEcgService_(withEcgService) {
  namespace CP = platform::bluetooth::CharacteristicProperty;
  auto& db = database();
  if (withEcgService_) {
    auto ecg = db.addService(EcgService);
    db.addCharacteristic(ecg, CommandCharacteristic, CP::Write | CP::Notify);
    db.addCharacteristic(ecg, EcgCharacteristic, CP::Notify);
  }
  auto battery = db.addService(BatteryService);
  db.addCharacteristic(battery, BatteryLevel, CP::Read | CP::Notify, Data{info_.batteryLevel});
  auto deviceInfo = db.addService(DeviceInformationService);
  const std::pair<uint16_t, const std::string*> strings[] = {
      {0x2A24, &info_.modelNumber},      {0x2A25, &info_.serialNumber},
      {0x2A26, &info_.firmwareRevision}, {0x2A27, &info_.hardwareRevision},
      {0x2A28, &info_.softwareRevision}, {0x2A29, &info_.manufacturerName}};
  for (const auto& [uuid, text] : strings)
    db.addCharacteristic(deviceInfo, BluetoothUUID(uuid), CP::Read, Data::fromString(*text));
  auto a = advertising();
  // Advertised even when the database has no ECG service, so a central that scans for it still
  // finds the recorder and learns of the lack at service discovery.
  a.serviceUUIDs = {EcgService};
  setAdvertising(a);
  setMtu(185);

  sim::ecg::SyntheticEcgSpec spec;
  spec.seed = 11;
  // The higher of the two stream rates; sendPacket takes every second sample for 300 Hz.
  spec.sampleRateHz = 600;
  spec.durationSeconds = 60.0;
  spec.heartRateBpm = 70;
  spec.variability = 0.0;
  spec.rAmplitudeMv = 1.0;
  waveform_ = sim::ecg::synthesizeEcg(spec).ecgMillivolts;
}

std::string SixLeadRecorder::expectedAccessKey() const {
  const std::string word = platform::runtimeSetting("VANTALINE_QUILLON_ACCESS_WORD",
                                                    "ritmova.settings", "quillonAccessWord");
  return "K" + platform::Crypto::sha256(word + name()).hex().substr(0, 16);
}

void SixLeadRecorder::answerWithStatus(uint8_t status, int count) {
  std::lock_guard lock(mutex());
  forcedStatus_ = status;
  forcedCount_ = count;
}

void SixLeadRecorder::sendEmptyAnswers(int count) {
  std::lock_guard lock(mutex());
  emptyAnswers_ = count;
}

void SixLeadRecorder::failCommandWrites(int count) {
  std::lock_guard lock(mutex());
  failedWrites_ = count;
}

void SixLeadRecorder::setContactStatus(uint8_t leadI, uint8_t leadII) {
  std::lock_guard lock(mutex());
  contact_[0] = leadI;
  contact_[1] = leadII;
}

void SixLeadRecorder::setWaveform(sim::ecg::SyntheticEcgSpec spec) {
  spec.sampleRateHz = 600;
  auto samples = sim::ecg::synthesizeEcg(spec).millivolts;
  std::lock_guard lock(mutex());
  // sendPacket takes an index modulo the waveform's size, so an empty recording must not replace
  // the old one.
  if (samples.empty())
    return;
  waveform_ = std::move(samples);
  // Stays set, so every later stream begins at sample 0; before the first call here a new stream
  // goes on from position_.
  rewindOnStream_ = true;
}

std::vector<std::string> SixLeadRecorder::commands() const {
  std::lock_guard lock(mutex());
  return commands_;
}

bool SixLeadRecorder::unlocked() const {
  std::lock_guard lock(mutex());
  return unlocked_;
}

int SixLeadRecorder::mode() const {
  std::lock_guard lock(mutex());
  return mode_;
}

uint64_t SixLeadRecorder::instantsSent() const {
  std::lock_guard lock(mutex());
  return sent_;
}

uint8_t SixLeadRecorder::statusFor(const std::string& command) {
  using namespace six_lead_recorder_detail;
  if (!command.empty() && command[0] == 'K') {
    // A wrong key also takes away an earlier unlock, though mode_ keeps its value.
    unlocked_ = command == expectedAccessKey();
    return unlocked_ ? 1 : 2;
  }
  int mode = 0;
  if (command.size() == 2 && command[0] == 'M' && command[1] >= '1' && command[1] <= '4')
    mode = command[1] - '0';
  else
    mode = modeOfExplicitCommand(command);
  // Checked before the lock, so an unknown text such as "M5" gets 3 even while locked.
  if (mode == 0)
    return 3;
  if (!unlocked_)
    return 5;
  mode_ = mode;
  return 1;
}

GattResponse SixLeadRecorder::write(GattCharacteristic& characteristic,
                                    const Data& value,
                                    platform::bluetooth::WriteType type) {
  if (!(characteristic.uuid == CommandCharacteristic))
    return SimulatedDevice::write(characteristic, value, type);
  // A failed write is neither recorded in commands_ nor judged, and uses up no forced status.
  if (failedWrites_ > 0) {
    --failedWrites_;
    return GattResponse::att(platform::bluetooth::ATTError::InsufficientAuthentication);
  }
  const std::string command(value.begin(), value.end());
  commands_.push_back(command);
  uint8_t status = statusFor(command);
  // The forced byte replaces just the answer: statusFor has already unlocked or set the mode. A
  // forced status other than 1 does hold back the start below, and a forced 1 without a mode
  // starts nothing.
  if (forcedCount_ > 0 && forcedStatus_) {
    status = *forcedStatus_;
    if (--forcedCount_ == 0)
      forcedStatus_.reset();
  }
  after(std::chrono::milliseconds(20), [this, status] { answer(status); });
  // An accepted key restarts the stream too once a mode is set. The first packet is due 10 ms from
  // here, ahead of the status answer.
  if (status == 1 && mode_ != 0 && isSubscribed(EcgCharacteristic))
    startStreaming();
  return GattResponse::ok();
}

void SixLeadRecorder::answer(uint8_t status) {
  if (emptyAnswers_ > 0) {
    --emptyAnswers_;
    notify(CommandCharacteristic, Data());
    return;
  }
  notify(CommandCharacteristic, Data{status});
}

void SixLeadRecorder::didSetNotify(GattCharacteristic& characteristic, bool enabled) {
  if (!(characteristic.uuid == EcgCharacteristic))
    return;
  // Raised on unsubscribing too, so the pending packet of the old chain finds a stale number and
  // stops.
  ++stream_;
  if (enabled && mode_ != 0)
    startStreaming();
}

void SixLeadRecorder::didDisconnect() {
  ++stream_;
  // The next link must send the key and a mode again, while commands_, sent_ and position_ carry
  // over.
  unlocked_ = false;
  mode_ = 0;
}

void SixLeadRecorder::startStreaming() {
  const uint64_t stream = ++stream_;
  if (rewindOnStream_)
    position_ = 0;
  after(std::chrono::milliseconds(10), [this, stream] { sendPacket(stream); });
}

void SixLeadRecorder::sendPacket(uint64_t stream) {
  using namespace six_lead_recorder_detail;
  if (stream != stream_ || mode_ == 0)
    return;
  const int rate = rateOfMode(mode_);
  const int step = 600 / rate;
  Data value;
  for (int i = 0; i < kInstantsPerPacket; ++i) {
    // position_ counts instants, not waveform samples: at 300 Hz instant 30 reads sample 60, at
    // 600 Hz sample 30.
    const double mv = waveform_[(position_ * step) % waveform_.size()];
    ++position_;
    value.appendUInt16LE(wordOf(mv, contact_[0]));
    if (sixLeadMode(mode_))
      value.appendUInt16LE(wordOf(mv * 1.5, contact_[1]));
  }
  sent_ += kInstantsPerPacket;
  notify(EcgCharacteristic, value);
  // 30 instants last 100 ms at 300 Hz and 50 ms at 600 Hz.
  const auto interval =
      std::chrono::microseconds(static_cast<int64_t>(kInstantsPerPacket) * 1000000 / rate);
  after(interval, [this, stream] { sendPacket(stream); });
}

}  // namespace sim
