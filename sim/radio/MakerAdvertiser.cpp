/*
 * Composes the name and manufacturer data that a device advertises from state collected by the
 * setters. The setters change only this object: the bytes are built anew in manufacturerData and
 * reach a device through apply, so apply must be called again after a change. users_ only grows,
 * and it decides how many users a user record carries.
 */
#include "sim/radio/MakerAdvertiser.h"

#include <algorithm>
#include <cstdio>

#include "sim/radio/SimulatedBeaconSpace.h"
#include "sim/radio/SimulatedDevice.h"

namespace sim {

namespace {
constexpr uint8_t kUserRecordType = 1;
constexpr uint8_t kStatusRecordType = 6;
}  // namespace

MakerAdvertiser::MakerAdvertiser(uint16_t category, uint16_t model, uint16_t companyIdentifier)
    : category_(category), model_(model), company_(companyIdentifier) {}

std::string MakerAdvertiser::localName(uint16_t category,
                                       uint16_t model,
                                       const std::string& suffix) {
  // Eight digits and the terminator; a uint16_t never needs more than four digits. Category 0x1A
  // and model 0x2B3 give "Nodarvix_001A02B3".
  char digits[9];
  std::snprintf(digits, sizeof digits, "%04X%04X", static_cast<unsigned>(category),
                static_cast<unsigned>(model));
  return std::string("Nodarvix_") + digits + suffix;
}

void MakerAdvertiser::setLatestSequenceNumber(int user, uint16_t sequenceNumber) {
  if (user < 1 || user > 4)
    return;
  sequence_[static_cast<size_t>(user - 1)] = sequenceNumber;
  // Setting only user 3 makes the record carry users 1 to 3, with zeros for those not set.
  users_ = std::max(users_, user);
}

void MakerAdvertiser::setNumberOfRecords(int user, uint8_t count) {
  if (user < 1 || user > 4)
    return;
  records_[static_cast<size_t>(user - 1)] = count;
  users_ = std::max(users_, user);
}

void MakerAdvertiser::setStatus(int user, UserStatus status) {
  if (user < 1 || user > 2)
    return;
  // Both entries start at zero, so a status for user 2 alone reports no errors for user 1.
  if (!status_)
    status_ = std::array<UserStatus, 2>{};
  (*status_)[static_cast<size_t>(user - 1)] = status;
  statusUsers_ = std::max(statusUsers_, user);
  users_ = std::max(users_, user);
}

// users_ stays as setStatus raised it: after a status for user 2, the user record still carries
// two users.
void MakerAdvertiser::clearStatus() {
  status_.reset();
  statusUsers_ = 0;
}

platform::Data MakerAdvertiser::manufacturerData() const {
  // The status record has room for one or two users.
  const int users = status_ ? (statusUsers_ >= 2 || users_ >= 2 ? 2 : 1) : users_;
  // One to four users become 0 to 3, which fits the two low bits. Two users with pairing on give
  // 0x09.
  uint8_t flags = static_cast<uint8_t>((users - 1) & 0x03);
  if (flags_.invalidTime)
    flags |= 0x04;
  if (flags_.pairing)
    flags |= 0x08;
  if (flags_.streaming)
    flags |= 0x10;
  if (flags_.standardMode)
    flags |= 0x20;
  if (flags_.forcedTransfer)
    flags |= 0x40;
  std::vector<uint8_t> out;
  out.push_back(static_cast<uint8_t>(company_ & 0xFF));
  out.push_back(static_cast<uint8_t>(company_ >> 8));
  out.push_back(status_ ? kStatusRecordType : kUserRecordType);
  out.push_back(flags);
  for (int u = 0; u < users; ++u) {
    const uint16_t seq = sequence_[static_cast<size_t>(u)];
    out.push_back(static_cast<uint8_t>(seq & 0xFF));
    out.push_back(static_cast<uint8_t>(seq >> 8));
    out.push_back(records_[static_cast<size_t>(u)]);
  }
  if (status_) {
    // The error pairs follow the entries of all users rather than alternating with them. Two users
    // make 4 + 2 * 3 + 2 * 2 = 14 bytes.
    for (int u = 0; u < users; ++u) {
      out.push_back((*status_)[static_cast<size_t>(u)].errorCount);
      out.push_back((*status_)[static_cast<size_t>(u)].errorIndex);
    }
  }
  return platform::Data(std::move(out));
}

void MakerAdvertiser::apply(SimulatedDevice& device) const {
  // Starts from the current advertising so that fields not set here keep their values.
  auto adv = device.advertising();
  adv.localName = localName();
  adv.serviceUUIDs = serviceUUIDs_;
  adv.manufacturerData = manufacturerData();
  device.setAdvertising(adv);
}

void MakerAdvertiser::setBeaconPresent(SimulatedBeaconSpace& space, bool present) const {
  if (ibeacon_)
    space.setBeaconPresent(ibeacon_->proximityUUID, ibeacon_->major, ibeacon_->minor, present);
}

}  // namespace sim
