// ConnectivityManager: the app's one entry to the device library. It starts the library and
// follows the Bluetooth state, migrates registered devices into the library once, scans for and
// pairs devices, registers devices for background monitoring, runs the transfer session of a
// registered device (readings into the user's database through VitalDataManager, the new resume
// onto the device record, the user's values back into the device, a watch's notification list),
// and reports to the pairing screens and transfer drivers through the delegates of
// ConnectivityDelegates.h.
//
// One process-wide instance (shared()) is the library's manager callback; pairing screens and
// transfer drivers create instances of their own (create()) for the scans and sessions they run,
// and end them with endBackgroundTask(). The library holds an instance while it calls it back.
//
// Threads: every scan and session callback of the library hops to the main queue, in the order the
// library made it, so an instance's fields are only touched there; delegates are called there too.
// The manager callbacks (start, Bluetooth state, monitoring status) touch no field and run on the
// library's queue. The starts of library
// operations run one at a time, in request order, as barrier items of concurrentDevicePairQueue.
// Each session collects its readings in its own instance's parser.
//
// A session stores a device's new resume and sequence numbers only after the save of its
// readings committed; a failed save keeps them and ends the session as failure 6019.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "VelmoCommunicationLib.h"
#include "devices/connectivity/ConnectedDevice.h"
#include "devices/connectivity/ConnectivityDelegates.h"
#include "devices/connectivity/ConnectivityServices.h"
#include "devices/connectivity/VitalDataParser.h"
#include "platform/foundation/Value.h"

namespace platform {
class DispatchQueue;
class DispatchWorkItem;
class Timer;
struct Notification;
}  // namespace platform

namespace sonolink {
class SCThermometerData;
class SCThermometerListener;
}  // namespace sonolink

namespace vantaline {

class DeviceDefinitionFileManager;
class PairDeviceModel;
struct ScanData;
struct TeleHealthConnectedDevice;
class TeleHealthPairDeviceModel;
struct TelehealthSession;

class ConnectivityManager : public velmo::MBRTManagerCallback,
                            public velmo::MBRTScanCallback,
                            public velmo::MBRTOnConnectStateChangeCallback,
                            public velmo::MBRTOnGetProductIndexCallback,
                            public velmo::MBRTOnGetDeviceSettingCallback,
                            public velmo::MBRTOnGetVitalDataResumeCallback,
                            public velmo::MBRTOnSetDeviceSettingCallback,
                            public velmo::MBRTOnSetNotificationSettingCallback,
                            public std::enable_shared_from_this<ConnectivityManager> {
 public:
  using ErrorInfoPtr = std::shared_ptr<velmo::ErrorInfo>;
  using ScanCompletion = std::function<void(std::shared_ptr<ScanData>, ErrorInfoPtr)>;
  using StopScanCompletion = std::function<void(ErrorInfoPtr)>;
  using ConnectCompletion =
      std::function<void(const platform::Dictionary&, std::optional<std::string>, ErrorInfoPtr)>;

  // The app's error codes handed to transfer delegates (domain: the bundle identifier).
  static constexpr int64_t kDevicePairingRemovedCode = 6128;
  static constexpr int64_t kRegistrationRefusedCode = 6021;
  static constexpr int64_t kSessionFailedCode = 6019;
  static constexpr int64_t kReconnectScanFailedCode = 6030;
  // The app's own ErrorInfo code: the device object is missing or not connected.
  static constexpr int64_t kDeviceNotConnectedCode = 6130;
  // A kept connection asked for a transfer while it still answers a request is asked again this
  // many times, once a second.
  static constexpr int kBusyConnectionRechecks = 15;
  // The library's answer to a request its session cannot take in its present state.
  static constexpr int64_t kSessionRefusedNowCode = 16;

  // The shared instance: created on first use, handed to MBRTManager::initialize by start-up.
  static ConnectivityManager& shared();
  static std::shared_ptr<ConnectivityManager> sharedInstance();
  // The shared instance when one was made, without making one.
  static std::shared_ptr<ConnectivityManager> existingInstance();
  // A further instance for the scans and sessions of one owner.
  static std::shared_ptr<ConnectivityManager> create();
  ~ConnectivityManager() override;

  // The app's other parts, shared by every instance; services() throws MissingServiceError when
  // none were installed.
  static void setServices(std::shared_ptr<ConnectivityServices> services);
  static std::shared_ptr<ConnectivityServices> services();

  // --- Fields ---
  // A transfer animation runs; every assignment posts "startTransferAnimation" (true) or
  // "stopTransferAnimation" (false). Transfer code uses the shared instance's.
  bool isSyncingStatus() const { return isSyncingStatus_; }
  void setIsSyncingStatus(bool value);
  int64_t transferDataType = -1;
  // Created at the first read, which unpacks the device-definition archive.
  DeviceDefinitionFileManager& deviceDefinitionFileManager();
  // This instance's parser, created on first use.
  VitalDataParser& vitalDataParser();
  int64_t periodicCounter = 0;
  std::shared_ptr<platform::DispatchQueue> concurrentDevicePairQueue;
  std::weak_ptr<ZKMConnectivityManagerPairDelegate> pairDelegateZKM;
  // The telehealth pairing screen while its session runs; cleared after every pairing result.
  std::weak_ptr<ZKMTelehealthPairDelegate> pairDelegateZKMTelehealth;
  std::weak_ptr<ConnectivityManagerTransferDelegate> transferDelegate;
  std::weak_ptr<DeviceConnectionStateChangeDelegate> periodicDelegate;
  int64_t previousBluetoothStateZKM = 0;
  ConnectionMode connectivityMode = ConnectionMode::unknown;
  ConnectivityProgressState connectivityProgressState = ConnectivityProgressState::unknown;
  bool isManualSync = false;
  bool isPPWDataReceived = false;
  bool modifyBPDataForPPW = false;
  bool isCurrentConnectedDeviceisPPW = false;
  bool isAutoConnect = false;
  bool configAvailable = false;
  std::shared_ptr<ScanData> connectedMBRTDeviceInfo;
  std::shared_ptr<velmo::MBRTDevice> connectedMBRTDevice;
  ConnectedDevice currentConnectedDevice;
  std::string connectedMBRTDeviceSerialID;
  std::string resumeBackupPPW;
  std::string connectedDeviceResume;
  int32_t connectedMBRTDeviceSelectedUser = 1;
  int64_t counterToTryConfigSetup = 0;
  bool readAllData = false;
  // Whether the last save brought data, and its category code.
  std::pair<bool, int64_t> dataAvailable{false, 0};
  std::optional<ScanCompletion> onScanCompletion;
  std::optional<StopScanCompletion> onStopScanCompletion;
  std::optional<ConnectCompletion> onConnectCompletion;
  std::vector<std::string> transferredDataCategories;
  std::map<std::string, ErrorInfoPtr> errorInOperations;
  std::map<std::string, bool> dataInOperations;
  // The pulse-wave monitors whose new readings this transfer already announced for the AFib
  // alert: a transfer reports its result more than once (reading ended, disconnected).
  std::set<std::string> ppwAlertAnnounced;
  platform::Dictionary vitalDataDict;
  // The automatic-transfer timer of telehealth devices (on the main run loop), while scheduled.
  std::shared_ptr<platform::Timer> syncTimer;
  // The thermometer's signal-level timer, while recording.
  std::shared_ptr<platform::Timer> audioStrengthTimer;
  std::weak_ptr<TemperatureTransferDelegate> temperatureTransferDelegate;

  // --- Core ---
  // Ends the background task, the sign-in observation and the foreground observation, and cancels
  // the delayed retry; may be called several times.
  void endBackgroundTask();
  // Registers the app's devices (or the given one) with the library once, then stops automatic
  // transfer and restarts it 3 s later on the main queue.
  void migrateCommunicationLibrary(const std::optional<ConnectedDevice>& device);
  void updateConnectivityMode(ConnectionMode mode, bool stopSyncTimer);
  void resetConnectionState();
  void stopSyncing(const std::optional<platform::Error>& error);
  bool onlyActivityDataTransferred() const;
  void cancelConnection();
  bool hasBluetoothPermission() const;

  // --- Transfer queue ---
  // A request to transfer from the registered devices, or from the given one. A watch goes to its
  // automatic transfer; any other device's automatic transfer is stopped first.
  void startDataTransfer(bool isManualSync,
                         const std::optional<ConnectedDevice>& device,
                         bool readAllData,
                         bool isAutoConnect);
  void startTransferOperation(bool isAutoConnect, const ConnectedDevice& device, bool isManualSync);
  // Selects and orders the devices and queues them. The queued devices transfer one after
  // another on this instance, in order: each starts when the previous session has ended, however
  // it ended (a session holds one device at a time).
  void queueTransfers(const std::vector<ConnectedDevice>& devices,
                      bool isManualSync,
                      bool isSelectedDevice);
  // Starts the transfer of one device at once (a telehealth device through its own transfer).
  void addTransferOperation(const ConnectedDevice& device, int64_t type);
  // Arms the 60-second automatic-transfer timer while active telehealth devices are registered;
  // a valid timer is kept. The timer runs on the main run loop.
  void scheduleAutomaticTransfer(bool repeats);
  // The timer's fire (main queue).
  void startAutomaticTransfer();
  // The will-enter-foreground observer: a watch as current device transfers at once.
  void syncWithNotification(const platform::Notification& notification);
  // Ends a transfer of this instance: the shared syncing flag goes (posting
  // "stopTransferAnimation"), the transfer delegate hears a failure through onTransferFailureWith,
  // and the transfer queue goes on with its next device.
  void finishTransfer(const std::optional<platform::Error>& error);
  // Devices waiting in the transfer queue of this instance.
  size_t pendingTransferCount() const { return pendingTransfers_.size(); }

  // --- Telehealth devices (main queue; ConnectivityTelehealth.cpp) ---
  // The telehealth devices are read through the device SDK: a pairing scans up to 60 s for the
  // first advertisement whose local name carries the model's included group (or its secondary
  // one), connects it and reads its stored records; a transfer connects the registered device by
  // its stored identifier. Readings are saved as they arrive and the session waits for the save
  // before it reports. Every session reports once: to pairDelegateZKMTelehealth in a pairing, to
  // the transfer delegate and finishTransfer() in a transfer. One telehealth session runs at a
  // time; its bookkeeping is process-wide and touched on the main queue only.
  void startTelehealthScan(const std::shared_ptr<TeleHealthPairDeviceModel>& deviceModel);
  // Stops the scan and its timer; the scan's end reports nothing.
  void stopTelehealthScan();
  // Starts the transfer session of a registered telehealth device (its local name and uuid).
  void startTelehealthTransfer(const TeleHealthConnectedDevice& device);
  // The scan timer's fire: the scan ends as not found (6029).
  void stopScanTimer();
  // The scan's observer for one advertisement (main queue): the first one whose local name carries
  // the model's group and whose identifier is a UUID connects; later ones wait for the next scan.
  void telehealthScanSaw(const platform::Dictionary& deviceInfo,
                         const std::shared_ptr<TeleHealthPairDeviceModel>& model);
  // The session options: records read, connection wait 10 s in a transfer and 60 s otherwise.
  static platform::Dictionary telehealthSessionOptions(ConnectionMode mode);

  // --- Sonic thermometer (main queue) ---
  // Starts the 0.4 s signal-level timer and the receiver (60 s limit) with this instance as
  // listener.
  void startThermometerRecording();
  void sendAudioSignalStrength();
  // A reading: stops, saves it as a temperature record and tells the delegate once the write has
  // committed, also when the reading was stored before (a failed write reports
  // temperatureTransferFailed with kTemperatureSaveFailedCode).
  void handleThermometerReading(const std::shared_ptr<sonolink::SCThermometerData>& data);
  void handleThermometerError(int64_t code);
  // Bars 0 to 5 for a receiver level in dB (each bound exclusive).
  static int64_t signalBars(double level);
  // The code given to temperatureTransferFailed when a received reading could not be stored.
  static constexpr int64_t kTemperatureSaveFailedCode = 6019;

  // --- Monitoring ---
  std::vector<std::string> getMonitoringList();
  bool startMonitoring(const std::string& serialID);
  void stopMonitoring(const std::string& serialID);

  // --- Scanning and pairing ---
  void startScanning(ConnectionMode mode);
  void startScan(const std::shared_ptr<PairDeviceModel>& model);
  // Stops this instance's scan; a given completion becomes onStopScanCompletion and hears the
  // library's answer. A transfer scan that has found nothing yet ends its session here.
  void stopScan(std::optional<StopScanCompletion> completion = std::nullopt);
  void setConnectedDeviceInfo(const std::shared_ptr<ScanData>& scanData);
  ErrorInfoPtr setDeviceParameter(const std::string& identifier, int64_t category);
  void pairDevice(const std::shared_ptr<ScanData>& scanData);
  void resumeConnection(int32_t withUser, const std::shared_ptr<ScanData>& scanData);
  void startScan(const std::string& serialID,
                 const std::vector<std::shared_ptr<velmo::MBRTResume>>& resumes,
                 int64_t timeout,
                 const ConnectedDevice& device);
  void connectDeviceForTransfer(const std::shared_ptr<ScanData>& scanData,
                                bool registration,
                                const ConnectedDevice& device);
  // The pairing information of the device settings: user entries visited in ascending number,
  // "userNumberList" and "sequenceNumber" filled from the same entries (index i is one user).
  static platform::Dictionary devicePairingInfo(const platform::Dictionary& deviceSettings,
                                                const std::string& serialID,
                                                const std::shared_ptr<ScanData>& scanData);

  // --- Transfer session ---
  void startManualTransfer(const ConnectedDevice& device);
  void getProductIndex();
  void getDeviceSetting();
  void getVitalData(int32_t user, bool isPPWReread);
  // The device-information dictionary of the connected device; empty without scan data or a
  // catalogue entry.
  platform::Dictionary deviceInformation() const;
  // The category code of a vital-data dictionary: the first present of blood pressure (0),
  // weight (1), activity (2), sleep (4); 0 otherwise.
  static int64_t categoryCode(const platform::Dictionary& vitalData);
  void loadResume(const ConnectedDevice& device);

  // --- Settings write-back ---
  platform::Dictionary updatedDeviceSettings(const platform::Dictionary& from);
  void setDeviceSetting(const std::optional<platform::Dictionary>& settings);
  void setUpWatchNotifications();
  // The watch's notification table: one entry per app key of the user's settings, in their
  // order (UserWatchSettings::deviceNotificationSettings), with an empty priority text.
  static std::vector<std::shared_ptr<velmo::MBRTNotificationSetting>> watchNotificationSettings(
      const UserWatchSettings& settings);

  // --- Library callbacks (each hops to the main queue) ---
  void onStart(const platform::Dictionary& info) override;
  void onBluetoothStateChange(int64_t state) override;
  void onMonitoringDeviceStatusChange(const std::string& deviceUID,
                                      const platform::Dictionary& status) override;
  void onScan(std::shared_ptr<velmo::MBRTDevice> device,
              int64_t categoryID,
              int64_t modelID,
              const platform::Dictionary& option) override;
  void onStopScan(ErrorInfoPtr errorInfo) override;
  void onConnectStateChange(int64_t oldState,
                            int64_t newState,
                            int64_t event,
                            ErrorInfoPtr errorStatus) override;
  void onPeriodic() override;
  void onGetProductIndex(const std::string& serialId, ErrorInfoPtr errorStatus) override;
  void onGetDeviceSetting(const platform::Dictionary& deviceSetting,
                          ErrorInfoPtr errorStatus) override;
  void onGetVitalData(const platform::Dictionary& vitalData,
                      std::shared_ptr<velmo::MBRTResume> resumeInfo,
                      int64_t totalDataNum,
                      int64_t readDataNum,
                      ErrorInfoPtr errorInfo) override;
  void onGetVitalDataCompleted(const std::vector<std::shared_ptr<velmo::MBRTResume>>& resumeInfos,
                               const platform::Dictionary& deviceSetting,
                               bool isKeptConnected,
                               ErrorInfoPtr errorInfo) override;
  void onSetDeviceSetting(const platform::Dictionary& deviceSetting,
                          bool isTimeSetting,
                          ErrorInfoPtr errorInfo) override;
  void onSetNotificationSetting(ErrorInfoPtr errorInfo) override;

 private:
  ConnectivityManager();
  void setUp();
  // Runs `work` on the main queue while this instance lives.
  void onMain(std::function<void(ConnectivityManager&)> work);
  // Runs `work` as a barrier item of concurrentDevicePairQueue while this instance lives.
  void onPairQueue(std::function<void(ConnectivityManager&)> work);
  // A transfer's scan for its registered device is running and has reported nothing yet; the
  // scan's end then ends the transfer as not found.
  bool transferScanPending_ = false;
  // Stops asked of the library and not yet answered. The library answers every stop once, on its
  // own queue: an answer may reach the main queue only after the next scan has started (the next
  // device's session), and then it is no end of that scan.
  std::atomic<int> stopAnswersOwed_ = 0;
  // The device object of the queued session that ended last, until this instance connects the
  // next one: its link may report its disconnection while the next session has begun.
  std::weak_ptr<velmo::MBRTDevice> endedSessionLink_;
  // A disconnection report that is not of the running queued session's link: that session's
  // device is connecting or connected, or it has not taken a device since the last one ended.
  bool isDisconnectionOfAnEndedLink() const;
  void completeConnect(const platform::Dictionary& settings,
                       std::optional<std::string> serialID,
                       ErrorInfoPtr error);
  bool isSharedInstance() const;

  // Bluetooth and sign-in.
  void handleBluetoothState(int64_t state);
  void observeSignIn();

  // Pairing.
  void startCategoryScan(int64_t category,
                         int64_t model,
                         bool timeout,
                         ConnectionMode scanMode,
                         ScanCompletion handler);
  void onListScanResult(const std::shared_ptr<std::vector<std::shared_ptr<ScanData>>>& found,
                        const std::shared_ptr<ScanData>& scanData,
                        const ErrorInfoPtr& error);
  void onModelScanResult(const std::shared_ptr<std::vector<std::shared_ptr<ScanData>>>& found,
                         const std::shared_ptr<PairDeviceModel>& requested,
                         const std::shared_ptr<ScanData>& scanData,
                         const ErrorInfoPtr& error);
  void connect(const std::shared_ptr<ScanData>& scanData,
               bool registration,
               ConnectCompletion completion);
  void onPairingConnectionEnded(const std::shared_ptr<ScanData>& scanData,
                                const platform::Dictionary& settings,
                                const std::optional<std::string>& serialID,
                                const ErrorInfoPtr& error);
  void handleConnectStateChange(int64_t oldState, int64_t newState, const ErrorInfoPtr& status);

  // Transfer.
  void continueTransfer(const ConnectedDevice& device,
                        bool isKorvaneWatch,
                        const std::vector<std::shared_ptr<velmo::MBRTResume>>& resumes);
  void startReconnectScan(const ConnectedDevice& device,
                          const std::vector<std::shared_ptr<velmo::MBRTResume>>& resumes,
                          bool isKorvaneWatch);
  void onReconnectScanResult(const std::shared_ptr<ScanData>& scanData,
                             const ErrorInfoPtr& error,
                             const ConnectedDevice& device);
  void recheckConnectingState(const std::shared_ptr<ScanData>& scanData,
                              const ConnectedDevice& device,
                              int remaining);
  // `busyRechecks`: how many more times a kept connection that is still answering a request is
  // asked again before the start fails.
  void prepareAndConnect(const ConnectedDevice& device,
                         const std::shared_ptr<ScanData>& scanData,
                         int busyRechecks = kBusyConnectionRechecks);
  void validationFailure();
  bool deviceIsConnected() const;
  // A refusal by a connected session that is still answering a request.
  bool isBusyKeptConnection(const ErrorInfoPtr& refusal) const;
  void handleProductIndex(const std::string& serialId, const ErrorInfoPtr& error);
  void handleDeviceSetting(const platform::Dictionary& settings, const ErrorInfoPtr& error);
  void handleVitalData(const platform::Dictionary& batch, const ErrorInfoPtr& error);
  void handleVitalDataCompleted(const std::vector<std::shared_ptr<velmo::MBRTResume>>& resumes,
                                const platform::Dictionary& settings,
                                bool isKeptConnected,
                                const ErrorInfoPtr& error);
  void afterVitalDataSaved(const std::vector<std::shared_ptr<velmo::MBRTResume>>& resumes,
                           const platform::Dictionary& settings,
                           bool isKeptConnected,
                           const ErrorInfoPtr& readError,
                           bool saved);
  // Saves the vital data; `done` gets whether the save committed (true for nothing to save).
  void saveVitalData(const platform::Dictionary& data, std::function<void(bool)> done);
  void storeResume(const std::shared_ptr<ScanData>& copy,
                   const std::vector<std::shared_ptr<velmo::MBRTResume>>& resumes,
                   const platform::Dictionary& settings);
  void onTransferSessionEnded(const ErrorInfoPtr& error,
                              const std::shared_ptr<ScanData>& scanData,
                              const ConnectedDevice& device);
  void onReconnectScanFailure(const ErrorInfoPtr& error, const ConnectedDevice& device);
  void stopAutoDataTransfer();
  void restartTransferLater(std::shared_ptr<platform::DispatchWorkItem> item);

  // Settings write-back.
  void handleSetDeviceSetting(const platform::Dictionary& settings, const ErrorInfoPtr& error);
  std::vector<platform::Dictionary> settingsAnalyticsProperties() const;
  bool connectedDeviceIsWatch() const;
  void finishAutoTransferAfterSettings();
  void endAutoTransfer();

  // The transfer queue (see queueTransfers).
  void startNextQueuedTransfer();
  // The end of a session started by this instance; the queue goes on with its next device.
  void transferSessionFinished();

  // Telehealth sessions (ConnectivityTelehealth.cpp).
  void connectTelehealthDevice(const TeleHealthConnectedDevice& device);
  void telehealthScanEnded(uint64_t reason);
  void telehealthData(const std::shared_ptr<TelehealthSession>& session,
                      uint64_t type,
                      const platform::Value& value);
  void telehealthConnectionState(const std::shared_ptr<TelehealthSession>& session, uint64_t state);
  void telehealthSessionEnded(const std::shared_ptr<TelehealthSession>& session, uint64_t reason);
  void telehealthResult(const std::shared_ptr<TelehealthSession>& session, uint64_t reason);
  void telehealthFailure(const std::shared_ptr<TelehealthSession>& session, int64_t code);
  void telehealthFailure(ConnectionMode mode, const std::string& localName, int64_t code);

  bool isSyncingStatus_ = false;
  std::deque<ConnectedDevice> pendingTransfers_;
  bool queuedSessionRunning_ = false;
  std::shared_ptr<sonolink::SCThermometerListener> thermometerListener_;
  std::mutex lazyMutex_;
  std::unique_ptr<VitalDataParser> parser_;
  std::unique_ptr<DeviceDefinitionFileManager> deviceDefinitionFileManager_;
  std::optional<uint64_t> bgTask_;
  std::optional<uint64_t> observer_;
  std::shared_ptr<platform::DispatchWorkItem> connectivityWorkItem_;
};

}  // namespace vantaline
