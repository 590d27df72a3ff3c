// From7: the registrations of the previous library generation, handed over by the application as
// parallel arrays (one element per device), moved into the registered-device store by exec. An
// element that is the null object, or an empty text, stands for "none" and is not stored; local
// names are stored in upper case. A device with no usable value is not stored.
#pragma once

#include "api/FromBase.h"
#include "platform/foundation/Value.h"

namespace velmo {

class From7 : public FromBase_Protected {
 public:
  // Throws the exception "NSInvalidArgumentException" with the reason "argument is illegal."
  // when an array's length differs from that of the device UIDs.
  From7(platform::Array deviceUIDs,
        platform::Array bleUUIDs,
        platform::Array profiles,
        platform::Array localNames,
        platform::Array iBeacons);

  void exec() override;

  const platform::Array& mDeviceUIDs() const { return mDeviceUIDs_; }
  const platform::Array& mBleUUIDs() const { return mBleUUIDs_; }
  const platform::Array& mProfiles() const { return mProfiles_; }
  const platform::Array& mLocalNames() const { return mLocalNames_; }
  const platform::Array& mIBeacons() const { return mIBeacons_; }

 private:
  platform::Array mDeviceUIDs_;
  platform::Array mBleUUIDs_;
  platform::Array mProfiles_;
  platform::Array mLocalNames_;
  platform::Array mIBeacons_;
};

}  // namespace velmo
