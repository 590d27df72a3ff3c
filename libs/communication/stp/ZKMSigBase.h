// ZKMSigBase: the common base of the standard-service drivers. It keeps the GATT interface of one
// connected device, through which every driver sends its requests, and does no GATT traffic of its
// own. Drivers are made by their static create() (so that their GATT callbacks can hold them
// weakly) and run one operation at a time under their own recursive lock.
#pragma once

#include <memory>
#include <mutex>

#include "access/ZKMBleGatt.h"
#include "platform/foundation/Object.h"

namespace velmo {

class ZKMSigBase : public platform::Object, public std::enable_shared_from_this<ZKMSigBase> {
 public:
  // A driver on the GATT interface of one connected device.
  explicit ZKMSigBase(std::shared_ptr<ZKMBleGattInterface> gattInterface);
  ~ZKMSigBase() override;

  const std::shared_ptr<ZKMBleGattInterface>& mZkmBleGatt() const { return mZkmBleGatt_; }

 protected:
  // The driver, held weakly, for the GATT callbacks: a result that arrives after the driver is gone
  // finds nothing to call.
  template <typename T>
  std::weak_ptr<T> weakSelf() {
    return std::static_pointer_cast<T>(shared_from_this());
  }

  // The driver's lock: public operations hold it for their whole run, result handlers take it too.
  std::recursive_mutex mLock;

 private:
  const std::shared_ptr<ZKMBleGattInterface> mZkmBleGatt_;
};

}  // namespace velmo
