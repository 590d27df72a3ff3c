// ZKMBleStpService and ZKMBleStpServiceEx: the holder of the standard-service drivers of one
// connected device. Every driver is created over the holder's GATT interface on the first request
// for it, and the same driver is returned afterwards, so its stored feature values survive from one
// operation to the next; the drivers are released together with the holder. The holder does not
// check that the device offers a service: its owner asks only for the drivers of offered services.
// ZKMBleStpServiceEx adds the drivers of the services that came later.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>

#include "access/ZKMBleGatt.h"
#include "platform/foundation/Object.h"

namespace velmo {

class ZKMSigBas;
class ZKMSigBls;
class ZKMSigBlsK;
class ZKMSigCts;
class ZKMSigDis;
class ZKMSigGls;
class ZKMSigPlxs;

class ZKMBleStpService : public platform::Object {
 public:
  // Mode 0 when the link was opened in pairing mode, 1 otherwise.
  ZKMBleStpService(std::shared_ptr<ZKMBleGattInterface> bleGatt, int64_t mode);
  ~ZKMBleStpService() override;

  std::shared_ptr<ZKMSigDis> getDisApi();
  std::shared_ptr<ZKMSigCts> getCtsApi();
  std::shared_ptr<ZKMSigBas> getBasApi();
  std::shared_ptr<ZKMSigBls> getBlsApi();

  const std::shared_ptr<ZKMBleGattInterface>& mZkmBleGatt() const { return mZkmBleGatt_; }
  int64_t mConnectMode() const { return mConnectMode_; }

  std::string description() const override { return "ZKMBleStpService"; }

 protected:
  // Getters create drivers under this lock, so two callers never get two drivers of one kind.
  std::recursive_mutex mLock;

 private:
  const std::shared_ptr<ZKMBleGattInterface> mZkmBleGatt_;
  const int64_t mConnectMode_;
  std::shared_ptr<ZKMSigDis> mZkmSigDis_;
  std::shared_ptr<ZKMSigCts> mZkmSigCts_;
  std::shared_ptr<ZKMSigBas> mZkmSigBas_;
  std::shared_ptr<ZKMSigBls> mZkmSigBls_;
};

class ZKMBleStpServiceEx : public ZKMBleStpService {
 public:
  ZKMBleStpServiceEx(std::shared_ptr<ZKMBleGattInterface> bleGatt, int64_t mode);
  ~ZKMBleStpServiceEx() override;

  std::shared_ptr<ZKMSigBlsK> getBlsKApi();
  std::shared_ptr<ZKMSigGls> getGlsApi();
  // A ZKMSigPlxsEx, in pairing mode when the holder's mode is 0 and in normal mode otherwise.
  std::shared_ptr<ZKMSigPlxs> getPlxsApi();

  std::string description() const override { return "ZKMBleStpServiceEx"; }

 private:
  std::shared_ptr<ZKMSigBlsK> mZkmSigBlsK_;
  std::shared_ptr<ZKMSigGls> mZkmSigGls_;
  std::shared_ptr<ZKMSigPlxs> mZkmSigPlxs_;
};

}  // namespace velmo
