// ZKMSigCts: the driver of the Current Time service. It writes the device clock, reads it, and
// switches on the device's time notifications; every time the device notifies afterwards reaches
// the notify listener, whatever the driver is doing at that moment. One write, read or switch at a
// time.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/foundation/Date.h"
#include "stp/CurrentTimeAnalyzer.h"
#include "stp/ZKMSigBase.h"

namespace velmo {

class ZKMCurrentTimeSetListener {
 public:
  virtual ~ZKMCurrentTimeSetListener() = default;
  virtual void onSet(bool isSuccess) = 0;
};

class ZKMCurrentTimeGetListener {
 public:
  virtual ~ZKMCurrentTimeGetListener() = default;
  // nullptr when no time came or it did not parse (isSuccess is then false).
  virtual void onGet(const std::shared_ptr<CurrentTimeAnalyzer>& currentTime, bool isSuccess) = 0;
};

class ZKMCurrentTimeNotifyListener {
 public:
  virtual ~ZKMCurrentTimeNotifyListener() = default;
  virtual void onEnable(bool isSuccess) = 0;
  virtual void onGet(const std::shared_ptr<CurrentTimeAnalyzer>& currentTime, bool isSuccess) = 0;
};

class ZKMSigCts : public ZKMSigBase {
 public:
  static constexpr uint64_t STATE_IDLE = 0;
  static constexpr uint64_t STATE_SETTING = 1;
  static constexpr uint64_t STATE_GETTING = 2;
  static constexpr uint64_t STATE_ENABLING_NOTIFICATION = 3;

  // create() also switches the Current Time notification off.
  static std::shared_ptr<ZKMSigCts> create(std::shared_ptr<ZKMBleGattInterface> gattInterface);

  // Writes the date as the device's time (in the phone's time zone).
  bool setTime(platform::Date date, std::shared_ptr<ZKMCurrentTimeSetListener> listener);
  bool getTime(std::shared_ptr<ZKMCurrentTimeGetListener> listener);
  bool notifyTime(std::shared_ptr<ZKMCurrentTimeNotifyListener> listener);

  void callOnSet(bool isSuccess);
  void callOnGet(const std::shared_ptr<CurrentTimeAnalyzer>& currentTime, bool isSuccess);
  void callOnNotify(bool isSuccess);
  void callOnNotifyChange(const std::shared_ptr<CurrentTimeAnalyzer>& currentTime, bool isSuccess);

  uint64_t mProcessState();
  std::shared_ptr<ZKMCurrentTimeNotifyListener> mNotifyListener();

  std::string description() const override { return "ZKMSigCts"; }

  explicit ZKMSigCts(std::shared_ptr<ZKMBleGattInterface> gattInterface);

 private:
  std::shared_ptr<ZKMCurrentTimeSetListener> mSetListener_;
  std::shared_ptr<ZKMCurrentTimeGetListener> mGetListener_;
  std::shared_ptr<ZKMCurrentTimeNotifyListener> mNotifyListener_;
  uint64_t mProcessState_ = STATE_IDLE;
};

}  // namespace velmo
