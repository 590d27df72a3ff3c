#include "devices/sdk/ZKMDeviceDiscoveryInfo.h"

#include <algorithm>
#include <cctype>

#include "base/ZKMUUIDs.h"
#include "devices/sdk/ZKMDescriptionTables.h"
#include "platform/bluetooth/AdvertisementData.h"
#include "platform/bluetooth/BluetoothUUID.h"
#include "platform/bluetooth/Peripheral.h"

namespace vantaline::sdk {

namespace zkmdiscovery {

namespace Key = ZKMAdvertisementDataKey;
namespace Adv = platform::bluetooth::AdvertisementData;

// The maker's local-name prefix, which carries no model name.
constexpr std::string_view kDefaultNamePrefix = "nodarvix_";
// The data type of the maker's user record.
constexpr uint8_t kUserRecordType = 1;

bool listsService(const platform::Value& uuids, const platform::bluetooth::BluetoothUUID& service) {
  if (const platform::Array* list = uuids.asArray())
    for (const auto& entry : *list)
      if (auto uuid = entry.objectAs<platform::bluetooth::BluetoothUUID>();
          uuid && *uuid == service)
        return true;
  return false;
}

}  // namespace zkmdiscovery

std::shared_ptr<ZKMDeviceDiscoveryInfo> ZKMDeviceDiscoveryInfo::create(
    std::shared_ptr<platform::bluetooth::Peripheral> peripheral,
    const platform::Dictionary& rawAdvertisementData,
    std::optional<int64_t> RSSI) {
  if (!peripheral || !RSSI || !rawAdvertisementData.get(zkmdiscovery::Adv::LocalNameKey).isString())
    return nullptr;
  std::shared_ptr<ZKMDeviceDiscoveryInfo> info(new ZKMDeviceDiscoveryInfo(std::move(peripheral)));
  info->updateWithRawAdvertisementData(rawAdvertisementData, RSSI);
  return info;
}

ZKMDeviceDiscoveryInfo::ZKMDeviceDiscoveryInfo(
    std::shared_ptr<platform::bluetooth::Peripheral> peripheral)
    : peripheral_(std::move(peripheral)) {}

void ZKMDeviceDiscoveryInfo::updateWithRawAdvertisementData(const platform::Dictionary& raw,
                                                            std::optional<int64_t> RSSI) {
  using namespace zkmdiscovery;
  platform::Dictionary merged = advertisementData_;
  if (raw.get(Adv::LocalNameKey).isPresent())
    merged.set(Key::LocalName, raw.get(Adv::LocalNameKey));
  merged.set(Key::IsConnectable, raw.get(Adv::IsConnectableKey));
  merged.set(Key::OverflowServiceUUIDs, raw.get(Adv::OverflowServiceUUIDsKey));
  merged.set(Key::ServiceData, raw.get(Adv::ServiceDataKey));
  merged.set(Key::ServiceUUIDs, raw.get(Adv::ServiceUUIDsKey));
  merged.set(Key::SolicitedServiceUUIDs, raw.get(Adv::SolicitedServiceUUIDsKey));
  merged.set(Key::TxPowerLevel, raw.get(Adv::TxPowerLevelKey));
  const platform::Data* manufacturerData = raw.get(Adv::ManufacturerDataKey).asData();
  if (manufacturerData &&
      listsService(raw.get(Adv::ServiceUUIDsKey), ZKMUUIDs::shared().weightScaleService)) {
    auto decoded = decodeManufacturerData(*manufacturerData);
    merged.set(Key::ManufacturerData,
               decoded ? platform::Value(std::move(*decoded)) : platform::Value());
  }
  advertisementData_ = std::move(merged);
  if (RSSI)
    RSSI_ = platform::Value(*RSSI);
}

std::optional<platform::Dictionary> ZKMDeviceDiscoveryInfo::decodeManufacturerData(
    const platform::Data& data) {
  using namespace zkmdiscovery;
  auto company = data.readUInt16LE(0);
  if (!company)
    return std::nullopt;
  platform::Dictionary decoded;
  decoded.set(Key::CompanyIdentifier, platform::Value(*company));
  decoded.set(Key::CompanyIdentifierDescription, platform::Value(ZKMCompanyName(*company)));
  if (*company != ZKMMakerCompanyIdentifier || data.at(2) != kUserRecordType)
    return decoded;
  auto flags = data.at(3);
  if (!flags)
    return decoded;
  const unsigned users = (*flags & 0x03u) + 1;
  decoded.set(Key::NumberOfUser, platform::Value(static_cast<uint64_t>(users)));
  if (*flags & 0x08)
    decoded.set(Key::IsPairingMode, platform::Value(true));
  if (*flags & 0x04)
    decoded.set(Key::TimeNotConfigured, platform::Value(true));
  if (*flags & 0x20)
    decoded.set(Key::IsBluetoothStandardMode, platform::Value(true));
  platform::Array records;
  for (unsigned k = 0; k < users; ++k) {
    const size_t offset = 4 + 3 * static_cast<size_t>(k);
    auto sequence = data.readUInt16LE(offset);
    auto count = data.at(offset + 2);
    if (!sequence || !count)
      break;
    records.emplace_back(
        platform::Dictionary{{Key::UserIndex, platform::Value(static_cast<uint64_t>(k + 1))},
                             {Key::LastSequenceNumber, platform::Value(*sequence)},
                             {Key::NumberOfRecords, platform::Value(*count)}});
  }
  decoded.set(Key::RecordInfoArray, platform::Value(std::move(records)));
  return decoded;
}

std::optional<std::string> ZKMDeviceDiscoveryInfo::modelName() const {
  auto name = peripheral_ ? peripheral_->name() : std::nullopt;
  if (!name)
    return std::nullopt;
  std::string lower = *name;
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (lower.rfind(zkmdiscovery::kDefaultNamePrefix, 0) == 0)
    return std::nullopt;
  return name;
}

ZKMDeviceCategory ZKMDeviceDiscoveryInfo::category() const {
  const platform::Value uuids = advertisementData_.get(ZKMAdvertisementDataKey::ServiceUUIDs);
  const ZKMUUIDs& table = ZKMUUIDs::shared();
  if (zkmdiscovery::listsService(uuids, table.bloodPressureService))
    return ZKMDeviceCategory::BloodPressureMonitor;
  if (zkmdiscovery::listsService(uuids, table.weightScaleService))
    return ZKMDeviceCategory::WeightScale;
  if (zkmdiscovery::listsService(uuids, table.pulseOximeterService))
    return ZKMDeviceCategory::PulseOximeter;
  if (zkmdiscovery::listsService(uuids, table.healthThermometerService))
    return ZKMDeviceCategory::HealthThermometer;
  return ZKMDeviceCategory::Unknown;
}

platform::Dictionary ZKMDeviceDiscoveryInfo::deviceInfo() const {
  platform::Dictionary info;
  if (peripheral_)
    info.set(ZKMDeviceInfoKey::Identifier, platform::Value(peripheral_->identifier().uuidString()));
  info.set(ZKMDeviceInfoKey::AdvertisementData, platform::Value(advertisementData_));
  info.set(ZKMDeviceInfoKey::RSSI, RSSI_);
  if (auto name = modelName())
    info.set(ZKMDeviceInfoKey::ModelName, platform::Value(*name));
  if (auto c = category(); c != ZKMDeviceCategory::Unknown)
    info.set(ZKMDeviceInfoKey::Category, platform::Value(static_cast<uint64_t>(c)));
  return info;
}

std::string ZKMDeviceDiscoveryInfo::description() const {
  return "<ZKMDeviceDiscoveryInfo " + platform::Value(deviceInfo()).description() + ">";
}

}  // namespace vantaline::sdk
