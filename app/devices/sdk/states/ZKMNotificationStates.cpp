// Subscribing, setting the device clock, and receiving and collecting measurements.
#include <string>

#include "devices/sdk/ZKMControlPoints.h"
#include "devices/sdk/ZKMMeasurementDecoder.h"
#include "devices/sdk/states/ZKMStateSupport.h"
#include "platform/bluetooth/BluetoothError.h"
#include "platform/bluetooth/BluetoothTypes.h"
#include "platform/bluetooth/Characteristic.h"
#include "platform/bluetooth/Peripheral.h"

namespace vantaline::sdk {

namespace zkmnotification {

using zkmstates::boolOption;
using zkmstates::characteristicOf;
using zkmstates::hasOption;
using zkmstates::uuids;
namespace Opt = ZKMSessionOptionKey;
namespace Key = ZKMMeasurementRecordKey;

// Feature bits of the maker's pulse oximeter.
constexpr uint16_t kStoredRecordsSupported = 0x0004;

// Gives log lines a fixed text when the session has no peripheral.
std::string peripheralText(const ZKMDevice& device) {
  return device.peripheral() ? device.peripheral()->identifier().uuidString() : "(null)";
}

// Error codes have a meaning only within their domain, so both are compared. Another domain's
// error with the same number must not start the pairing retries.
bool isInsufficientAuthentication(const platform::Error& error) {
  return error.domain() == platform::bluetooth::ATTErrorDomain &&
         error.code() ==
             static_cast<int64_t>(platform::bluetooth::ATTError::InsufficientAuthentication);
}

// Decodes a spot-check measurement and appends it; a value that cannot be decoded is dropped.
void appendSpotCheck(ZKMDevice& device, const std::optional<platform::Data>& value) {
  // How the value is decoded depends on the feature bits, so CharacteristicValuesReadingState must
  // have stored them before the first measurement arrives.
  auto decoded = value ? ZKMMeasurementDecoder::pulseOximeterSpotCheckMeasurement(
                             *value, device.mPulseOximeterFeatures)
                       : std::nullopt;
  if (!decoded) {
    ZKMLogW("peripheral(%@) spot-check measurement %@ cannot be decoded, dropped",
            peripheralText(device), value);
    return;
  }
  // Without a record list the decoded measurement is discarded quietly. The callers count the
  // measurement in either case.
  if (auto& records = device.temporaryMeasurementRecords())
    records->push_back(platform::Value(decoded->record));
}

}  // namespace zkmnotification

// NotificationEnablingState.

bool NotificationEnablingState::zkm_isUnregisterMode(const ZKMDevice& device) {
  using namespace zkmnotification;
  // The pointer is null when the option is missing, so it is tested before its value is read. All
  // four conditions must hold: an index of 255 without RegisterNewUser, or on another category, is
  // an ordinary session.
  const platform::Value* index = device.options().find(Opt::UserIndex);
  return device.deviceCategory() == ZKMDeviceCategory::BodyCompositionMonitor &&
         boolOption(device, Opt::RegisterNewUser) && index && index->unsignedLongLongValue() == 255;
}

// Prepares the per-run state, lists the characteristics to subscribe to and starts with the first.
// Unlike the reading states, it does not send its requests together; each subscription waits until
// the previous one is confirmed.
void NotificationEnablingState::didEnter() {
  using namespace zkmnotification;
  // Numbers this entry into the state. A delayed retry remembers the number and does nothing if
  // the state has been left and entered again in the meantime.
  ++visit_;
  retryCount_ = 0;
  attributesOfInterest_.clear();
  auto d = device();
  if (!d)
    return;
  const auto& u = uuids();
  const bool readRecords = boolOption(*d, Opt::ReadMeasurementRecords);
  // A fresh list replaces the records of an earlier run. When reading is off no list is created
  // here, and the append and merge helpers do nothing if none exists.
  if (readRecords)
    d->temporaryMeasurementRecords() = platform::Array{};
  d->mCurrentTimeWritten = false;
  d->mSpotCheckMeasurementReceived = false;
  // A packet half held from an earlier run would otherwise be joined to the first multi-packet
  // measurement of this one.
  if (auto enabled = d->stateForClass<NotificationEnabledState>())
    enabled->resetPartialMeasurement();

  const bool unregister = zkm_isUnregisterMode(*d);
  // Only queues a characteristic, and leaves out those the device lacks. The order of the calls
  // below is therefore the order of subscription, with control points ahead of the measurements
  // they go with.
  auto add = [this](const std::shared_ptr<ZKMDevice::Characteristic>& characteristic) {
    if (characteristic)
      attributesOfInterest_.push_back(characteristic);
  };
  add(characteristicOf(*d, u.currentTimeService, u.currentTime));
  add(characteristicOf(*d, u.batteryService, u.batteryLevel));
  if (boolOption(*d, Opt::RegisterNewUser) || hasOption(*d, Opt::UserIndex))
    add(characteristicOf(*d, u.userDataService, u.userControlPoint));
  if (!unregister)
    add(characteristicOf(*d, u.userDataService, u.databaseChangeIncrement));
  if (readRecords) {
    if (boolOption(*d, Opt::AllowControlOfReadingPositionToMeasurementRecords) && !unregister)
      add(characteristicOf(*d, u.optionService, u.recordAccessControlPoint));
    // The extended measurement takes the place of the body composition, weight and temperature
    // ones, so a weighing is not collected twice. Blood pressure is subscribed to in both cases.
    auto extended = characteristicOf(*d, u.optionService, u.extendedBodyCompositionMeasurement);
    if (extended && boolOption(*d, Opt::AccessToVelmoExtendedMeasurementRecords)) {
      add(extended);
    } else {
      add(characteristicOf(*d, u.bodyCompositionService, u.bodyCompositionMeasurement));
      add(characteristicOf(*d, u.weightScaleService, u.weightMeasurement));
      add(characteristicOf(*d, u.healthThermometerService, u.temperatureMeasurement));
    }
    add(characteristicOf(*d, u.bloodPressureService, u.bloodPressureMeasurement));
  }
  if (d->deviceCategory() == ZKMDeviceCategory::PulseOximeter) {
    auto controlPoint =
        characteristicOf(*d, u.pulseOximeterService, u.pulseOximeterRecordAccessControlPoint);
    // Bit 0x0004 tells whether the device stores records: features 0x0005 pass the test, 0x0003 do
    // not.
    if ((d->mPulseOximeterFeatures & kStoredRecordsSupported) && controlPoint)
      add(controlPoint);
    else
      d->mPlxpIsCheckNumberOfRecords = true;
    // Queued last, after the control point, because a measurement may arrive as soon as this
    // subscription takes effect.
    add(characteristicOf(*d, u.pulseOximeterService, u.pulseOximeterSpotCheckMeasurement));
  }
  subscribeFirst();
}

void NotificationEnablingState::zkm_enableNotificationForCharacteristic(
    const std::shared_ptr<platform::bluetooth::Characteristic>& characteristic) {
  if (auto d = device())
    d->setNotifyValue(true, characteristic);
}

// Works on the front of the list. Resetting the counter here gives every characteristic its own
// allowance of retries, so one that needed several does not use up the next one's.
void NotificationEnablingState::subscribeFirst() {
  if (attributesOfInterest_.empty())
    return;
  retryCount_ = 0;
  zkm_enableNotificationForCharacteristic(
      std::static_pointer_cast<platform::bluetooth::Characteristic>(attributesOfInterest_.front()));
}

bool NotificationEnablingState::shouldHandleEvent(uint64_t event, const platform::Value& object) {
  using namespace zkmnotification;
  auto d = device();
  if (!d)
    return false;
  const auto& u = uuids();
  auto characteristic = ZKMDevice::characteristicOfEventObject(object);
  const auto error = ZKMDevice::errorOfEventObject(object);

  if (event == static_cast<uint64_t>(ZKMDeviceEvent::NotificationStateUpdated)) {
    if (!isOfInterest(characteristic))
      return false;
    // The confirmed characteristic leaves the list and the next one becomes the front. When none
    // is left, the session is fully subscribed and moves to NotificationEnabledState.
    if (!error) {
      removeFromInterest(characteristic);
      if (attributesOfInterest_.empty())
        d->transitionToStateClass<NotificationEnabledState>();
      else
        subscribeFirst();
      return true;
    }
    ZKMLogE("error:%@", error);
    // Only an authentication refusal is worth another attempt, as pairing can cure it. Any other
    // error, or a build with retries turned off, ends the transfer.
    if (!ZKMOptionEnableRetryForNotificationActivation || !isInsufficientAuthentication(*error)) {
      d->abortTransferWithReason(ZKMCompletionReason::FailedToTransfer);
      return true;
    }
    // The platform answers insufficient authentication by pairing: try again while the user
    // confirms.
    if (retryCount_ > static_cast<unsigned>(ZKMOptionRetryCountForNotificationActivation)) {
      d->abortTransferWithReason(ZKMCompletionReason::FailedToTransfer);
      return true;
    }
    // Counted when the retry is scheduled, not when it runs, so repeated refusals reach the limit
    // and the session cannot go on asking forever.
    ++retryCount_;
    // The callback holds the state weakly, so a pending retry does not keep a finished session
    // alive.
    d->queue()->asyncAfter(
        ZKMOptionRetryIntervalForNotificationActivation,
        [weak = weak_from_this(), visit = visit_, characteristic] {
          auto self = std::static_pointer_cast<NotificationEnablingState>(weak.lock());
          if (!self || self->visit_ != visit)
            return;
          // Much can change during the delay. The retry is sent only if this state is still
          // current and the same characteristic is still at the front; otherwise a stale request
          // would be mixed into another step.
          auto session = self->device();
          if (!session || session->currentState() != self || self->attributesOfInterest_.empty() ||
              self->attributesOfInterest_.front() != characteristic)
            return;
          self->zkm_enableNotificationForCharacteristic(characteristic);
        });
    return true;
  }

  // Values may arrive while later subscriptions are still pending, so this state has to accept
  // them as well.
  if (event != static_cast<uint64_t>(ZKMDeviceEvent::CharacteristicValueUpdated) || !characteristic)
    return false;
  const auto value = ZKMDevice::characteristicValueOfEventObject(object);
  if (characteristic->uuid() == u.pulseOximeterSpotCheckMeasurement) {
    // NotificationEnabledState looks at this flag when it is entered and goes straight on to the
    // stored records, instead of waiting for a measurement that has already come.
    d->mSpotCheckMeasurementReceived = true;
    appendSpotCheck(*d, value);
    // Counted even if decoding failed, because the count follows what the device has sent, not
    // what could be kept.
    ++d->mPlxpReortedNumberOfMeasurement;
    return true;
  }
  if (characteristic->uuid() == u.currentTime) {
    if (error) {
      abortWithError(*error, ZKMCompletionReason::FailedToTransfer);
      return true;
    }
    ZKMLogI("%@", zkmstates::currentTimeText(value.value_or(platform::Data())));
    // The flag is set before the write, so a further time notification does not trigger another
    // one. NotificationEnabledState tests the same flag, which keeps the clock to one write per
    // entry into this state.
    if (!d->mCurrentTimeWritten) {
      d->mCurrentTimeWritten = true;
      zkmstates::writeCurrentTime(*d, 0x01, false);
    }
    return true;
  }
  // A measurement that arrives before every subscription is written is collected all the same.
  if (auto enabled = d->stateForClass<NotificationEnabledState>())
    return enabled->zkm_collectMeasurement(characteristic, value);
  return false;
}

// NotificationEnabledState.

void NotificationEnabledState::didEnter() {
  using namespace zkmnotification;
  // Chooses what follows the subscriptions. If no branch applies, the session stays in this state
  // and collects whatever the device sends on its own.
  auto d = device();
  if (!d)
    return;
  const auto& u = uuids();
  const bool controlPoint = characteristicOf(*d, u.userDataService, u.userControlPoint) != nullptr;
  // Registration is tested first, because a session can carry both RegisterNewUser and a
  // UserIndex, as in the 255 case of zkm_isUnregisterMode. With the order reversed it would go to
  // authentication.
  if (controlPoint && boolOption(*d, Opt::RegisterNewUser)) {
    d->transitionToStateClass<UserRegisteringState>();
  } else if (controlPoint && hasOption(*d, Opt::UserIndex)) {
    d->transitionToStateClass<UserAuthenticatingState>();
  } else if (d->deviceCategory() == ZKMDeviceCategory::PulseOximeter) {
    // An oximeter that sent no time notification while subscribing gets its clock set here.
    if (!d->mCurrentTimeWritten) {
      d->mCurrentTimeWritten = true;
      zkmstates::writeCurrentTime(*d, 0x00, true);
    }
    // Without an early measurement the session waits here, and
    // zkm_didUpdateValueForSpotCheckMeasurement makes this transition when the first one arrives.
    if (d->mSpotCheckMeasurementReceived)
      d->transitionToStateClass<PlxMeasurementRecordAccessControllingState>();
  } else if (zkmstates::readsRecordsByPosition(*d)) {
    d->transitionToStateClass<MeasurementRecordAccessControllingState>();
  }
}

bool NotificationEnabledState::shouldHandleEvent(uint64_t event, const platform::Value& object) {
  using namespace zkmnotification;
  auto d = device();
  auto characteristic = ZKMDevice::characteristicOfEventObject(object);
  if (!d || !characteristic)
    return false;
  const auto& u = uuids();
  const auto& uuid = characteristic->uuid();
  const auto error = ZKMDevice::errorOfEventObject(object);

  // Only the answer to the clock write is handled here. Responses for other characteristics, such
  // as the record access control point, are reported as unhandled.
  if (event == static_cast<uint64_t>(ZKMDeviceEvent::WriteResponse)) {
    if (!(uuid == u.currentTime))
      return false;
    if (error) {
      // A failed clock write ends the transfer on an oximeter. On other devices it is logged and
      // the session carries on with the device's own time.
      if (d->deviceCategory() == ZKMDeviceCategory::PulseOximeter) {
        abortWithError(*error, ZKMCompletionReason::FailedToRegisterUser);
      } else {
        ZKMLogW("error:%@", error);
      }
    }
    return true;
  }
  if (event != static_cast<uint64_t>(ZKMDeviceEvent::CharacteristicValueUpdated))
    return false;
  const auto value = ZKMDevice::characteristicValueOfEventObject(object);

  if (uuid == u.batteryLevel || uuid == u.currentTime || uuid == u.databaseChangeIncrement) {
    if (error) {
      abortWithError(*error, ZKMCompletionReason::FailedToTransfer);
      return true;
    }
  }
  if (uuid == u.batteryLevel) {
    // Same scaling as for the value read earlier: 50 is reported as 0.5, and an empty value as 0.
    const uint8_t level = value && !value->empty() ? (*value)[0] : 0;
    observe(ZKMDataType::BatteryLevel, platform::Value(level * 0.01f));
    return true;
  }
  if (uuid == u.currentTime) {
    const platform::Data bytes = value.value_or(platform::Data());
    ZKMLogI("%@", zkmstates::currentTimeText(bytes));
    // The time is reported only when the bytes yield a date. The clock is still written
    // afterwards, so a device with an unusable time is set too.
    if (auto date = zkmstates::currentTimeDate(bytes))
      observe(ZKMDataType::CurrentTime, platform::Value(*date));
    if (!d->mCurrentTimeWritten) {
      d->mCurrentTimeWritten = true;
      zkmstates::writeCurrentTime(*d, 0x00, true);
    }
    return true;
  }
  if (uuid == u.databaseChangeIncrement) {
    // A value too short for four bytes is just not logged; the event counts as handled all the
    // same.
    if (auto increment = value ? value->readUInt32LE(0) : std::nullopt)
      ZKMLogD("peripheral(%@) DatabaseChangeIncrement:%u", peripheralText(*d), *increment);
    return true;
  }
  if (uuid == u.pulseOximeterSpotCheckMeasurement) {
    d->mSpotCheckMeasurementReceived = true;
    zkm_didUpdateValueForSpotCheckMeasurement(value);
    return true;
  }
  return zkm_collectMeasurement(characteristic, value);
}

// Collects one oximeter measurement and decides whether the transfer is complete. The count
// includes the live measurement, so with 3 stored records the transfer is complete at 4.
void NotificationEnabledState::zkm_didUpdateValueForSpotCheckMeasurement(
    const std::optional<platform::Data>& value) {
  using namespace zkmnotification;
  auto d = device();
  if (!d)
    return;
  const auto& u = uuids();
  bool ended = false;
  // All expected records are in: a further notification is not collected.
  if (d->mPlxpIsCheckNumberOfRecords &&
      d->mPlxpReortedNumberOfMeasurement == d->mPlxpNumberOfRecords + 1) {
    ZKMLogD("peripheral(%@) spot-check measurement beyond the records, ignored",
            peripheralText(*d));
  } else {
    // The count goes up even when the value is dropped as undecodable. Otherwise a single bad
    // record would keep the total from being reached and the transfer would not end.
    appendSpotCheck(*d, value);
    ++d->mPlxpReortedNumberOfMeasurement;
    // The one added stands for the live measurement the device sends before its stored ones.
    if (d->mPlxpWaitingSportCheckMeasurement &&
        d->mPlxpReortedNumberOfMeasurement == d->mPlxpNumberOfRecords + 1) {
      auto controlPoint =
          characteristicOf(*d, u.pulseOximeterService, u.pulseOximeterRecordAccessControlPoint);
      if (d->mPlxpNumberOfRecords != 0 && controlPoint) {
        // The stored records are deleted only now that the expected number has arrived; an earlier
        // request could erase some that were not yet transferred. The session does not end here,
        // as the write is still to be answered.
        d->writeValue(ZKMRecordAccessControlPoint::request(
                          ZKMRecordAccessControlPoint::DeleteStoredRecords, std::nullopt),
                      controlPoint, platform::bluetooth::WriteType::WithResponse);
      } else {
        // With no stored records, or no control point to delete them through, the live measurement
        // alone completes the transfer: 0 + 1 is reached at the first one.
        d->transitionToStateClass<InactiveState>();
        // Keeps the transition at the end of the method from taking the session out of
        // InactiveState again.
        ended = true;
      }
    }
  }
  // Unless the transfer ended with this measurement, the stored ones are fetched (nothing changes
  // when the machine is there already).
  if (!ended)
    d->transitionToStateClass<PlxMeasurementRecordAccessControllingState>();
}

// Shared by both notification states. The result tells whether the characteristic is one of the
// five measurements, not whether a record was stored: a missing or undecodable value still returns
// true.
bool NotificationEnabledState::zkm_collectMeasurement(
    const std::shared_ptr<platform::bluetooth::Characteristic>& characteristic,
    const std::optional<platform::Data>& value) {
  using namespace zkmnotification;
  auto d = device();
  if (!d || !characteristic)
    return false;
  const auto& u = uuids();
  const auto& uuid = characteristic->uuid();
  const bool bloodPressure = uuid == u.bloodPressureMeasurement;
  const bool weight = uuid == u.weightMeasurement;
  const bool bodyComposition = uuid == u.bodyCompositionMeasurement;
  const bool extended = uuid == u.extendedBodyCompositionMeasurement;
  const bool temperature = uuid == u.temperatureMeasurement;
  if (!bloodPressure && !weight && !bodyComposition && !extended && !temperature)
    return false;
  if (!value)
    return true;
  std::optional<ZKMDecodedMeasurement> decoded;
  if (bloodPressure)
    decoded = ZKMMeasurementDecoder::bloodPressureMeasurement(*value);
  else if (weight)
    decoded = ZKMMeasurementDecoder::weightMeasurement(*value);
  else if (bodyComposition)
    decoded = ZKMMeasurementDecoder::bodyCompositionMeasurement(*value);
  else if (extended)
    decoded = ZKMMeasurementDecoder::extendedBodyCompositionMeasurement(*value);
  else
    decoded = ZKMMeasurementDecoder::temperatureMeasurement(*value);
  if (!decoded) {
    ZKMLogW("peripheral(%@) %@ value %@ is shorter than its flags announce, dropped",
            peripheralText(*d), characteristic, value);
    return true;
  }
  ZKMLogD("peripheral(%@) %@ record:%@", peripheralText(*d), characteristic,
          platform::Value(decoded->record));
  // Each of these values is a complete record of its own, so two readings with the same time stamp
  // both stay in the list.
  if (bloodPressure || temperature) {
    appendRecord(std::move(decoded->record));
    return true;
  }
  // A weight may belong to a body composition result of the same weighing, so it is joined with it
  // by time stamp.
  if (weight) {
    mergeRecord(std::move(decoded->record));
    return true;
  }
  platform::Dictionary record = std::move(decoded->record);
  // A measurement can be split over two packets. The first is held and nothing is stored yet; the
  // second is combined with it. If the first has a time stamp and the second has not, the joined
  // record keeps the first one's.
  if (decoded->multiplePackets) {
    if (!pertialMeasurementData_) {
      pertialMeasurementData_ = std::move(record);
      return true;
    }
    // The held packet's values win over the second's.
    for (const auto& [key, held] : *pertialMeasurementData_)
      record.set(key, held);
    // Emptied so that the next multi-packet value starts a new pair instead of being joined to
    // this one.
    pertialMeasurementData_.reset();
  }
  // An extended record is stored by itself, since the separate weight measurement is not
  // subscribed to alongside it. A standard one may still have to meet its weight record.
  if (extended)
    appendRecord(std::move(record));
  else
    mergeRecord(std::move(record));
  return true;
}

// Does nothing when the session keeps no record list, as when records are not to be read.
void NotificationEnabledState::appendRecord(platform::Dictionary record) {
  auto d = device();
  if (d && d->temporaryMeasurementRecords())
    d->temporaryMeasurementRecords()->push_back(platform::Value(std::move(record)));
}

// Joins a record with a collected one of the same time stamp, whichever of the two arrived first.
// A weight stamped 10:00 followed by a body composition stamped 10:00 leaves one record holding
// the fields of both.
void NotificationEnabledState::mergeRecord(platform::Dictionary record) {
  auto d = device();
  if (!d || !d->temporaryMeasurementRecords())
    return;
  auto& records = *d->temporaryMeasurementRecords();
  const platform::Value timeStamp = record.get(zkmnotification::Key::TimeStamp);
  // Without a time stamp there is nothing to match by, so the record is appended unmerged.
  if (timeStamp.isPresent()) {
    for (auto& existing : records) {
      const platform::Dictionary* fields = existing.asDictionary();
      // Entries that are not dictionaries or carry another time stamp are skipped.
      if (!fields || !(fields->get(zkmnotification::Key::TimeStamp) == timeStamp))
        continue;
      // The new record's values win over the collected one's.
      platform::Dictionary merged = *fields;
      merged.merge(record);
      // The merge is done on a copy, because the collected entry is reachable only as const.
      // Assigning it back keeps the entry's position in the list, and the search ends at the first
      // match.
      existing = platform::Value(std::move(merged));
      return;
    }
  }
  records.push_back(platform::Value(std::move(record)));
}

}  // namespace vantaline::sdk
