// Record access: asking a device for its stored records (from a sequence number on) and for the
// sequence number of its newest record, and fetching and deleting a pulse oximeter's stored
// spot-check measurements. The records themselves arrive as measurement notifications, which
// NotificationEnabledState decodes and collects.
#include "devices/sdk/ZKMControlPoints.h"
#include "devices/sdk/states/ZKMStateSupport.h"
#include "platform/bluetooth/BluetoothTypes.h"
#include "platform/bluetooth/Characteristic.h"

namespace vantaline::sdk {

namespace zkmrecordaccess {

using zkmstates::characteristicOf;
using zkmstates::uuids;
using RACP = ZKMRecordAccessControlPoint;

std::shared_ptr<ZKMDevice::Characteristic> optionControlPoint(const ZKMDevice& device) {
  return characteristicOf(device, uuids().optionService, uuids().recordAccessControlPoint);
}

std::shared_ptr<ZKMDevice::Characteristic> oximeterControlPoint(const ZKMDevice& device) {
  return characteristicOf(device, uuids().pulseOximeterService,
                          uuids().pulseOximeterRecordAccessControlPoint);
}

void writeRequest(ZKMDevice& device,
                  const std::shared_ptr<ZKMDevice::Characteristic>& controlPoint,
                  const platform::Data& request) {
  device.writeValue(request, controlPoint, platform::bluetooth::WriteType::WithResponse);
}

}  // namespace zkmrecordaccess

// MeasurementRecordAccessControllingState.

std::optional<uint16_t> MeasurementRecordAccessControllingState::firstSequenceNumber() const {
  // Gives nullopt both when the device is gone and when the option is absent. The callers pass the
  // result on unchanged, so a missing option simply leaves the sequence number out of the request.
  auto d = device();
  const platform::Value* first =
      d ? d->options().find(ZKMSessionOptionKey::SequenceNumberOfFirstRecordToRead) : nullptr;
  if (!first)
    return std::nullopt;
  return first->unsignedShortValue();
}

void MeasurementRecordAccessControllingState::didEnter() {
  using namespace zkmrecordaccess;
  auto d = device();
  if (!d)
    return;
  auto controlPoint = optionControlPoint(*d);
  // The handler can do its work only with a control point to write to and with both reading
  // options set. Otherwise the state is left at once, and the session carries on with plain
  // notifications.
  if (!controlPoint || !zkmstates::readsRecordsByPosition(*d)) {
    d->transitionToStateClass<NotificationEnabledState>();
    return;
  }
  // The count is asked for before the records, because the handler chooses its next request by it.
  // Count and report requests both take firstSequenceNumber(), so they cover the same range.
  writeRequest(*d, controlPoint,
               RACP::request(RACP::ReportNumberOfStoredRecords, firstSequenceNumber()));
}

bool MeasurementRecordAccessControllingState::shouldHandleEvent(uint64_t event,
                                                                const platform::Value& object) {
  using namespace zkmrecordaccess;
  auto d = device();
  auto characteristic = ZKMDevice::characteristicOfEventObject(object);
  // Events of other characteristics are returned as not handled; past this check both d and
  // characteristic can be used without a further test.
  if (!d || !characteristic || !(characteristic->uuid() == uuids().recordAccessControlPoint))
    return false;
  // A write response only confirms that the request arrived. The answer itself comes later as a
  // value update, so a successful write needs no action here.
  if (event == static_cast<uint64_t>(ZKMDeviceEvent::WriteResponse)) {
    if (auto error = ZKMDevice::errorOfEventObject(object))
      abortWithError(*error, ZKMCompletionReason::FailedToTransfer);
    return true;
  }
  if (event != static_cast<uint64_t>(ZKMDeviceEvent::CharacteristicValueUpdated))
    return false;
  // The error of an indication is not examined: the answer is read as it came.
  const auto answer =
      RACP::parse(ZKMDevice::characteristicValueOfEventObject(object).value_or(platform::Data()));
  // Each answer triggers the next request. With 3 stored records the order is count (3), report
  // records, Success, ask for the latest number, and then the transition. With a count of 0 the
  // report step is skipped and the latest number is requested straight away.
  switch (answer.opCode) {
    case RACP::NumberOfStoredRecordsResponse:
      if (answer.number != 0)
        writeRequest(*d, characteristic,
                     RACP::request(RACP::ReportStoredRecords, firstSequenceNumber()));
      else
        writeRequest(*d, characteristic, RACP::reportSequenceNumberOfLatestRecord());
      break;
    case RACP::ResponseCode:
      // The device has sent every requested record; failure answers are left alone.
      if (answer.requestOpCode == RACP::ReportStoredRecords &&
          answer.responseValue == RACP::Success)
        writeRequest(*d, characteristic, RACP::reportSequenceNumberOfLatestRecord());
      break;
    case RACP::SequenceNumberOfLatestRecordResponse:
      if (answer.number != 0) {
        // The observer gets the number before the transition, while this state is still the one
        // handling the event.
        observe(ZKMDataType::SequenceNumberOfLatestRecord, platform::Value(answer.number));
        d->transitionToStateClass<NotificationEnabledState>();
      }
      break;
    default:
      break;
  }
  return true;
}

// PlxMeasurementRecordAccessControllingState.

void PlxMeasurementRecordAccessControllingState::didEnter() {
  using namespace zkmrecordaccess;
  auto d = device();
  if (!d)
    return;
  auto controlPoint = oximeterControlPoint(*d);
  // Unlike the state above, a missing control point leads to InactiveState and not to
  // NotificationEnabledState.
  if (!controlPoint) {
    d->transitionToStateClass<InactiveState>();
    return;
  }
  // This state sends its count, report and delete requests without a sequence number, so none of
  // them is narrowed to a starting record.
  writeRequest(*d, controlPoint, RACP::request(RACP::ReportNumberOfStoredRecords, std::nullopt));
}

bool PlxMeasurementRecordAccessControllingState::shouldHandleEvent(uint64_t event,
                                                                   const platform::Value& object) {
  using namespace zkmrecordaccess;
  auto d = device();
  auto characteristic = ZKMDevice::characteristicOfEventObject(object);
  if (!d || !characteristic ||
      !(characteristic->uuid() == uuids().pulseOximeterRecordAccessControlPoint))
    return false;
  if (event == static_cast<uint64_t>(ZKMDeviceEvent::WriteResponse)) {
    if (auto error = ZKMDevice::errorOfEventObject(object))
      abortWithError(*error, ZKMCompletionReason::FailedToTransfer);
    return true;
  }
  if (event != static_cast<uint64_t>(ZKMDeviceEvent::CharacteristicValueUpdated))
    return false;
  const auto answer =
      RACP::parse(ZKMDevice::characteristicValueOfEventObject(object).value_or(platform::Data()));
  if (answer.opCode == RACP::NumberOfStoredRecordsResponse) {
    // The count is kept on the device object because the later Success answer does not carry it,
    // and the check for completeness below compares against it.
    d->mPlxpNumberOfRecords = answer.number;
    d->mPlxpIsCheckNumberOfRecords = true;
    // With records present the next step is to fetch them. With none, the session is finished only
    // if the single live measurement has already been reported, which makes the reported number
    // exactly 1.
    if (answer.number != 0)
      writeRequest(*d, characteristic, RACP::request(RACP::ReportStoredRecords, std::nullopt));
    else if (d->mPlxpReortedNumberOfMeasurement == 1)
      d->transitionToStateClass<InactiveState>();
  } else if (answer.opCode == RACP::ResponseCode && answer.responseValue == RACP::Success) {
    // Deletion is requested only once the measurements have been reported, since deleted records
    // could not be fetched again. With 3 stored records, 4 reported measurements lead to the
    // delete request; with 3 reported, the flag is set instead and nothing is deleted here.
    if (answer.requestOpCode == RACP::ReportStoredRecords) {
      // The live measurement counts as one more than the stored records.
      if (d->mPlxpReortedNumberOfMeasurement == d->mPlxpNumberOfRecords + 1)
        writeRequest(*d, characteristic, RACP::request(RACP::DeleteStoredRecords, std::nullopt));
      else
        d->mPlxpWaitingSportCheckMeasurement = true;
    } else if (answer.requestOpCode == RACP::DeleteStoredRecords) {
      // Becoming inactive waits for the device to confirm the deletion, not merely for the delete
      // request to be written.
      d->transitionToStateClass<InactiveState>();
    }
  }
  return true;
}

}  // namespace vantaline::sdk
