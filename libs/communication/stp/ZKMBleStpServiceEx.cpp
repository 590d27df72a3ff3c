/*
 * Fills one slot per standard service on demand: a getter takes the lock, creates the driver if
 * its slot is empty and returns a shared pointer to it. The base class and the extended class use
 * the same mutex and hand the same GATT interface to their drivers. A caller that keeps the
 * returned pointer keeps that driver alive even after the holder is gone. The connect mode affects
 * only the pulse-oximeter driver.
 */
#include "stp/ZKMBleStpServiceEx.h"

#include <utility>

#include "stp/ZKMSigBas.h"
#include "stp/ZKMSigBls.h"
#include "stp/ZKMSigBlsK.h"
#include "stp/ZKMSigCts.h"
#include "stp/ZKMSigDis.h"
#include "stp/ZKMSigGls.h"
#include "stp/ZKMSigPlxsEx.h"

namespace velmo {

ZKMBleStpService::ZKMBleStpService(std::shared_ptr<ZKMBleGattInterface> bleGatt, int64_t mode)
    : mZkmBleGatt_(std::move(bleGatt)), mConnectMode_(mode) {}

ZKMBleStpService::~ZKMBleStpService() = default;

std::shared_ptr<ZKMSigDis> ZKMBleStpService::getDisApi() {
  std::lock_guard lock(mLock);
  if (!mZkmSigDis_)
    mZkmSigDis_ = ZKMSigDis::create(mZkmBleGatt_);
  return mZkmSigDis_;
}

std::shared_ptr<ZKMSigCts> ZKMBleStpService::getCtsApi() {
  std::lock_guard lock(mLock);
  if (!mZkmSigCts_)
    mZkmSigCts_ = ZKMSigCts::create(mZkmBleGatt_);
  return mZkmSigCts_;
}

std::shared_ptr<ZKMSigBas> ZKMBleStpService::getBasApi() {
  std::lock_guard lock(mLock);
  if (!mZkmSigBas_)
    mZkmSigBas_ = ZKMSigBas::create(mZkmBleGatt_);
  return mZkmSigBas_;
}

std::shared_ptr<ZKMSigBls> ZKMBleStpService::getBlsApi() {
  std::lock_guard lock(mLock);
  if (!mZkmSigBls_)
    mZkmSigBls_ = ZKMSigBls::create(mZkmBleGatt_);
  return mZkmSigBls_;
}

ZKMBleStpServiceEx::ZKMBleStpServiceEx(std::shared_ptr<ZKMBleGattInterface> bleGatt, int64_t mode)
    : ZKMBleStpService(std::move(bleGatt), mode) {}

ZKMBleStpServiceEx::~ZKMBleStpServiceEx() = default;

std::shared_ptr<ZKMSigBlsK> ZKMBleStpServiceEx::getBlsKApi() {
  std::lock_guard lock(mLock);
  // The base class keeps the interface private, so the getters of this class reach it through the
  // accessor.
  if (!mZkmSigBlsK_)
    mZkmSigBlsK_ = ZKMSigBlsK::create(mZkmBleGatt());
  return mZkmSigBlsK_;
}

std::shared_ptr<ZKMSigGls> ZKMBleStpServiceEx::getGlsApi() {
  std::lock_guard lock(mLock);
  if (!mZkmSigGls_)
    mZkmSigGls_ = ZKMSigGls::create(mZkmBleGatt());
  return mZkmSigGls_;
}

std::shared_ptr<ZKMSigPlxs> ZKMBleStpServiceEx::getPlxsApi() {
  std::lock_guard lock(mLock);
  if (!mZkmSigPlxs_) {
    // The mode is read once, when the driver is created. Mode 0 gives MODE_PAIRING; 1, or any
    // other non-zero value, gives MODE_NORMAL.
    mZkmSigPlxs_ = ZKMSigPlxsEx::create(
        mZkmBleGatt(), mConnectMode() != 0 ? ZKMSigPlxs::MODE_NORMAL : ZKMSigPlxs::MODE_PAIRING);
  }
  return mZkmSigPlxs_;
}

}  // namespace velmo
