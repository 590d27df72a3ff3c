// ConnectivityManager: recording a reading of the sonic thermometer through the sound receiver:
// the signal level as bars while listening, the reading saved as a temperature record, the
// receiver's failure reported to the recording screen.
#include <cmath>

#include "analytics/WQAnalytics.h"
#include "devices/connectivity/ConnectivityManager.h"
#include "devices/registry/ConnectedDeviceManager.h"
#include "devices/registry/PairDeviceModel.h"
#include "logging/LogManager.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/dispatch/Timer.h"
#include "platform/foundation/DecimalNumber.h"
#include "sonolink.h"
#include "sync/VitalDataManager.h"

namespace vantaline {
namespace connectivitythermometer {

// Hands the receiver's calls (on the main queue) to the manager while it lives.
class ThermometerListenerBridge : public sonolink::SCThermometerListener {
 public:
  explicit ThermometerListenerBridge(std::weak_ptr<ConnectivityManager> manager)
      : manager_(std::move(manager)) {}
  void onReceive(const std::shared_ptr<sonolink::SCThermometerData>& data) override {
    if (auto manager = manager_.lock())
      manager->handleThermometerReading(data);
  }
  void onError(int64_t code, const platform::Value& /*optional*/) override {
    if (auto manager = manager_.lock())
      manager->handleThermometerError(code);
  }

 private:
  std::weak_ptr<ConnectivityManager> manager_;
};

// The receiver's reading in the form the temperature model reads: the displayed temperature as a
// number.
class ThermometerReadingView {
 public:
  explicit ThermometerReadingView(const sonolink::SCThermometerData& data) : data_(data) {}
  std::vector<std::shared_ptr<sonolink::SCVitalData>> bodyTemp() const { return data_.bodyTemp(); }
  platform::Date dateTime() const { return data_.dateTime(); }
  int64_t model() const { return data_.model(); }
  int64_t sequence() const { return data_.sequence(); }
  int64_t getTempUnit() const { return data_.getTempUnit(); }
  bool isTempHigh() const { return data_.isTempHigh(); }
  bool isTempLow() const { return data_.isTempLow(); }
  std::optional<double> getTemp() const {
    auto temp = data_.getTemp();
    return temp ? std::optional<double>(temp->doubleValue()) : std::nullopt;
  }

 private:
  const sonolink::SCThermometerData& data_;
};

}  // namespace connectivitythermometer

int64_t ConnectivityManager::signalBars(double level) {
  if (std::isnan(level))
    return 0;
  if (level > 30)
    return 5;
  if (level > 26)
    return 4;
  if (level > 22)
    return 3;
  if (level > 18)
    return 2;
  if (level > 14)
    return 1;
  return 0;
}

void ConnectivityManager::startThermometerRecording() {
  if (audioStrengthTimer)
    audioStrengthTimer->invalidate();
  std::weak_ptr<ConnectivityManager> weak = weak_from_this();
  audioStrengthTimer = platform::Timer::scheduledTimer(0.4, true, [weak](platform::Timer&) {
    if (auto self = weak.lock())
      self->sendAudioSignalStrength();
  });
  auto& receiver = sonolink::SCThermometerReceiver::sharedManager();
  receiver.setTimeoutMsec(60000);
  if (!thermometerListener_)
    thermometerListener_ =
        std::make_shared<connectivitythermometer::ThermometerListenerBridge>(weak);
  receiver.start(thermometerListener_, platform::DispatchQueue::main());
}

void ConnectivityManager::sendAudioSignalStrength() {
  const double level = sonolink::SCThermometerReceiver::sharedManager().getSignalLevel();
  if (auto delegate = temperatureTransferDelegate.lock())
    delegate->signalStrengthChanged(signalBars(level));
}

void ConnectivityManager::handleThermometerReading(
    const std::shared_ptr<sonolink::SCThermometerData>& data) {
  LogManager::addLog("", "Recevied thermometer data");
  sonolink::SCThermometerReceiver::sharedManager().stop();
  if (audioStrengthTimer)
    audioStrengthTimer->invalidate();
  audioStrengthTimer.reset();
  platform::Dictionary reading;
  if (data)
    reading =
        VitalDataParser::temperatureData(connectivitythermometer::ThermometerReadingView(*data));
  std::weak_ptr<ConnectivityManager> weak = weak_from_this();
  auto report = [weak, reading](bool stored) {
    auto self = weak.lock();
    if (!self)
      return;
    auto delegate = self->temperatureTransferDelegate.lock();
    if (!delegate)
      return;
    if (stored)
      delegate->temperatureDataReceived(reading);
    else
      delegate->temperatureTransferFailed(kTemperatureSaveFailedCode);
  };
  if (reading.empty()) {
    report(false);
    return;
  }
  // Without a thermometer in the catalogue the reading is stored without device information.
  const platform::Dictionary info =
      ConnectedDeviceManager::shared().thermometerDeviceInfo().value_or(platform::Dictionary());
  VitalDataManager::shared().saveTransferredData(
      reading, info, false, [report](platform::Result<bool> answer) {
        // A reading already stored (not new) is handed over like a new one; only a failed
        // write is reported as a failure.
        const bool stored = answer.has_value();
        platform::DispatchQueue::main()->async([report, stored] { report(stored); });
      });
}

void ConnectivityManager::handleThermometerError(int64_t code) {
  sonolink::SCThermometerReceiver::sharedManager().stop();
  if (audioStrengthTimer)
    audioStrengthTimer->invalidate();
  audioStrengthTimer.reset();
  WQAnalytics::shared().trackEvent("DEVICE_TRANSFER_DATA_FAILED", {});
  auto delegate = temperatureTransferDelegate.lock();
  if (!delegate)
    return;
  auto model = ConnectedDeviceManager::shared().thermometerDeviceModel();
  WQAnalytics::shared().trackAction("TEMPERATURE_STOP_RECORDING_FAILED",
                                    "TEMPERATURE_MONITOR_SCREEN",
                                    WQAnalytics::deviceModelProperties(model.get()));
  delegate->temperatureTransferFailed(code);
}

}  // namespace vantaline
