/*
 * Stores the conditions of one scan and decides, from the manufacturer data, local name and scan
 * mode, whether a single result passes.
 */
#include "manager/MBRTScanFilter.h"

#include "api/MBRTScanMode.h"
#include "ble/BLEAdvertiseDataKeys.h"
#include "platform/bluetooth/AdvertisementData.h"

namespace velmo {

MBRTScanFilter::MBRTScanFilter(const std::vector<std::string>& localNames,
                               const std::optional<std::string>& bdaddr,
                               platform::Array msdFilters,
                               int64_t scanMode)
    : mMsdFilters_(std::move(msdFilters)), mScanMode_(scanMode) {
  if (!localNames.empty())
    mLocalNames_ = localNames;
  if (bdaddr)
    mBdaddrs_ = std::vector<std::string>{*bdaddr};
}

bool MBRTScanFilter::match(const platform::Value& record) const {
  const platform::Value& datas = record[BLEAdvertiseDataKeys::ADVERTISE_DATAS()];
  // Presence alone decides: neither the bytes nor the stored filter, address and name lists are
  // looked at here.
  if (datas[platform::bluetooth::AdvertisementData::ManufacturerDataKey].asData() != nullptr)
    return true;
  const std::string* name = record[BLEAdvertiseDataKeys::ADVERTISE_LOCALNAME()].asString();
  if (name == nullptr)
    return false;
  if (mScanMode_ == MBRTScanMode::SCAN_MODE_DEVICE_REGISTRATION && name->starts_with("Nodarvix_"))
    return true;
  // A registration scan whose name lacks the prefix also ends here and fails.
  return mScanMode_ == MBRTScanMode::SCAN_MODE_DATA_TRANSFER;
}

}  // namespace velmo
