// MBRTDevice: the device session as the application sees it, with the callback protocols of its
// requests. Every request answers an ErrorInfo for the request itself (success means accepted,
// not done); the results arrive later through the callbacks on the session's handler queue.
// Every method is optional: a session that does not offer a request answers nullptr, and a
// callback method that an object does not implement does nothing (methods with a result answer
// std::nullopt). The library holds callback objects without owning them, so the application
// keeps them alive.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Data.h"
#include "platform/foundation/Value.h"

// Default bodies leave their parameters unused.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"

namespace velmo {

class ErrorInfo;
class MBRTResume;
class MBRTNotificationSetting;
class QMVCommunicationLog;
class QMVTimeSetting;

using ErrorInfoPtr = std::shared_ptr<ErrorInfo>;

class MBRTOnConnectStateChangeCallback {
 public:
  virtual ~MBRTOnConnectStateChangeCallback() = default;
  virtual void onConnectStateChange(int64_t oldState,
                                    int64_t newState,
                                    int64_t event,
                                    ErrorInfoPtr errorStatus) {}
  virtual void onPeriodic() {}
};

class MBRTOnGetCommunicateLogCallback {
 public:
  virtual ~MBRTOnGetCommunicateLogCallback() = default;
  virtual void onGetCommunicateLog(std::shared_ptr<QMVCommunicationLog> log) {}
};

class MBRTOnGetProductIndexCallback {
 public:
  virtual ~MBRTOnGetProductIndexCallback() = default;
  virtual void onGetProductIndex(const std::string& serialId, ErrorInfoPtr errorStatus) {}
};

class MBRTOnGetDeviceSettingCallback {
 public:
  virtual ~MBRTOnGetDeviceSettingCallback() = default;
  virtual void onGetDeviceSetting(const platform::Dictionary& deviceSetting,
                                  ErrorInfoPtr errorStatus) {}
};

class MBRTOnCheckUnsendDataCallback {
 public:
  virtual ~MBRTOnCheckUnsendDataCallback() = default;
  virtual void onCheckUnsendData(const platform::Dictionary& unsendData, ErrorInfoPtr error) {}
};

class MBRTOnGetVitalDataCallback {
 public:
  virtual ~MBRTOnGetVitalDataCallback() = default;
  virtual void onGetVitalData(const platform::Dictionary& vitalData, ErrorInfoPtr error) {}
};

class MBRTOnGetVitalDataCompletedCallback {
 public:
  virtual ~MBRTOnGetVitalDataCompletedCallback() = default;
  virtual std::optional<int64_t> onGetVitalDataCompleted(
      const platform::Dictionary& info,
      std::shared_ptr<QMVTimeSetting> timeSetting,
      bool waitCompleted,
      ErrorInfoPtr errorStatus) {
    return std::nullopt;
  }
};

class MBRTOnGetVitalDataResumeCallback {
 public:
  virtual ~MBRTOnGetVitalDataResumeCallback() = default;
  virtual void onGetVitalData(const platform::Dictionary& vitalData,
                              std::shared_ptr<MBRTResume> resumeInfo,
                              int64_t totalDataNum,
                              int64_t readDataNum,
                              ErrorInfoPtr errorInfo) {}
  virtual void onGetVitalDataCompleted(const std::vector<std::shared_ptr<MBRTResume>>& resumeInfos,
                                       const platform::Dictionary& deviceSetting,
                                       bool isKeptConnected,
                                       ErrorInfoPtr errorInfo) {}
  virtual void onReadByteProgress(int64_t totalByte, int64_t readByte) {}
  virtual std::optional<platform::Dictionary> onRequestAdditionalParam(
      const platform::Dictionary& param) {
    return std::nullopt;
  }
};

class MBRTOnSetDeviceSettingCallback {
 public:
  virtual ~MBRTOnSetDeviceSettingCallback() = default;
  virtual void onSetDeviceSetting(const platform::Dictionary& deviceSetting,
                                  bool isTimeSetting,
                                  ErrorInfoPtr errorInfo) {}
};

class MBRTOnSetNotificationSettingCallback {
 public:
  virtual ~MBRTOnSetNotificationSettingCallback() = default;
  virtual void onSetNotificationSetting(ErrorInfoPtr errorInfo) {}
};

class MBRTOnTaskCommandCallback {
 public:
  virtual ~MBRTOnTaskCommandCallback() = default;
  virtual void onReceiveTaskCommand(const platform::Data& data, ErrorInfoPtr errorInfo) {}
};

// The receiver of streamed values; only onStreaming is ever called.
class MBRTOnStreamingCallback {
 public:
  virtual ~MBRTOnStreamingCallback() = default;
  virtual void onStreaming(const platform::Value& value) {}
};

template <typename T>
using CallbackPtr = std::shared_ptr<T>;

class MBRTDevice {
 public:
  virtual ~MBRTDevice() = default;

  virtual ErrorInfoPtr connect(int64_t mode,
                               int64_t timeout,
                               CallbackPtr<MBRTOnConnectStateChangeCallback> stateChangeCallback) {
    return nullptr;
  }
  virtual ErrorInfoPtr connect(int64_t mode,
                               int64_t timeout,
                               CallbackPtr<MBRTOnConnectStateChangeCallback> stateChangeCallback,
                               CallbackPtr<MBRTOnGetCommunicateLogCallback> logCallback) {
    return nullptr;
  }
  virtual ErrorInfoPtr connect(int64_t mode,
                               const platform::Data& userHashId,
                               int64_t timeout,
                               CallbackPtr<MBRTOnConnectStateChangeCallback> stateChangeCallback) {
    return nullptr;
  }
  virtual ErrorInfoPtr connect(int64_t mode,
                               const platform::Data& userHashId,
                               int64_t timeout,
                               CallbackPtr<MBRTOnConnectStateChangeCallback> stateChangeCallback,
                               CallbackPtr<MBRTOnGetCommunicateLogCallback> logCallback) {
    return nullptr;
  }
  virtual ErrorInfoPtr connectCancel() { return nullptr; }
  virtual ErrorInfoPtr connectCancel(bool flag) { return nullptr; }
  virtual ErrorInfoPtr setDeviceParameter(const platform::Dictionary& parameter) { return nullptr; }
  // MBRTConnectionState.
  virtual int64_t getDeviceState() { return 0; }
  virtual ErrorInfoPtr getProductIndex(CallbackPtr<MBRTOnGetProductIndexCallback> callback) {
    return nullptr;
  }
  virtual ErrorInfoPtr getDeviceSetting(CallbackPtr<MBRTOnGetDeviceSettingCallback> callback) {
    return nullptr;
  }
  virtual ErrorInfoPtr getDeviceSetting(const platform::Array& userNumbers,
                                        CallbackPtr<MBRTOnGetDeviceSettingCallback> callback) {
    return nullptr;
  }
  virtual ErrorInfoPtr getVitalData(
      const platform::Array& userNumbers,
      const platform::Dictionary& deviceSetting,
      CallbackPtr<MBRTOnGetVitalDataCallback> vitalDataCallback,
      CallbackPtr<MBRTOnGetVitalDataCompletedCallback> completedCallback) {
    return nullptr;
  }
  virtual ErrorInfoPtr getVitalData(
      const platform::Array& userNumbers,
      const platform::Dictionary& deviceSetting,
      CallbackPtr<MBRTOnGetVitalDataCallback> vitalDataCallback,
      CallbackPtr<MBRTOnGetVitalDataCompletedCallback> completedCallback,
      bool fromOldData) {
    return nullptr;
  }
  // Proprietary sessions only.
  virtual ErrorInfoPtr getLatestVitalData(
      const platform::Dictionary& deviceSetting,
      CallbackPtr<MBRTOnGetVitalDataCallback> vitalDataCallback,
      CallbackPtr<MBRTOnGetVitalDataCompletedCallback> completedCallback) {
    return nullptr;
  }
  virtual ErrorInfoPtr getVitalData(
      int64_t params,
      const std::vector<std::shared_ptr<MBRTResume>>& resumeInfos,
      CallbackPtr<MBRTOnGetVitalDataResumeCallback> vitalDataResumeCallback) {
    return nullptr;
  }
  virtual ErrorInfoPtr getVitalData(
      int64_t params,
      std::shared_ptr<MBRTResume> resumeInfo,
      CallbackPtr<MBRTOnGetVitalDataResumeCallback> vitalDataResumeCallback) {
    return nullptr;
  }
  virtual ErrorInfoPtr getVitalDataCompleted(const platform::Dictionary& info) { return nullptr; }
  virtual ErrorInfoPtr getVitalDataCompleted(const platform::Dictionary& info, bool refreshData) {
    return nullptr;
  }
  virtual ErrorInfoPtr getVitalDataCompleted(const platform::Dictionary& info,
                                             std::shared_ptr<QMVTimeSetting> timeSetting) {
    return nullptr;
  }
  virtual ErrorInfoPtr getVitalDataCompleted(const platform::Dictionary& info,
                                             std::shared_ptr<QMVTimeSetting> timeSetting,
                                             bool refreshData) {
    return nullptr;
  }
  virtual ErrorInfoPtr setDeviceSetting(const platform::Array& userNumbers,
                                        const platform::Dictionary& deviceSetting,
                                        CallbackPtr<MBRTOnSetDeviceSettingCallback> callback) {
    return nullptr;
  }
  // Proprietary sessions only.
  virtual ErrorInfoPtr checkUnsendData(CallbackPtr<MBRTOnCheckUnsendDataCallback> callback) {
    return nullptr;
  }
  virtual ErrorInfoPtr setNotificationSetting(
      const std::vector<std::shared_ptr<MBRTNotificationSetting>>& settings,
      CallbackPtr<MBRTOnSetNotificationSettingCallback> callback) {
    return nullptr;
  }
  virtual bool isKeepConnectionDevice() { return false; }
  virtual ErrorInfoPtr setStreamingCallback(CallbackPtr<MBRTOnStreamingCallback> callback) {
    return nullptr;
  }
  virtual ErrorInfoPtr sendTaskCommand(const platform::Data& command,
                                       CallbackPtr<MBRTOnTaskCommandCallback> callback) {
    return nullptr;
  }
};

}  // namespace velmo

#pragma GCC diagnostic pop
