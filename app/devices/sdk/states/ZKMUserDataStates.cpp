// The User Data service: registering a user, consent, deleting the user's data and keeping date
// of birth, height and gender in step with the device through its database change increment.
#include <cmath>
#include <string>
#include <vector>

#include "devices/sdk/ZKMControlPoints.h"
#include "devices/sdk/ZKMMeasurementDecoder.h"
#include "devices/sdk/ZKMSettings.h"
#include "devices/sdk/states/ZKMStateSupport.h"
#include "platform/bluetooth/BluetoothTypes.h"
#include "platform/bluetooth/Characteristic.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/TimeZone.h"

namespace vantaline::sdk {

namespace zkmuserdata {

using zkmstates::boolOption;
using zkmstates::characteristicOf;
using zkmstates::hasOption;
using zkmstates::uuids;
namespace Opt = ZKMSessionOptionKey;
namespace UserKey = ZKMUserDataKey;
using UCP = ZKMUserControlPoint;

std::shared_ptr<ZKMDevice::Characteristic> controlPointOf(const ZKMDevice& device) {
  return characteristicOf(device, uuids().userDataService, uuids().userControlPoint);
}

bool isControlPoint(const std::shared_ptr<ZKMDevice::Characteristic>& characteristic) {
  return characteristic && characteristic->uuid() == uuids().userControlPoint;
}

// The option's consent code, else the SDK's default setting.
std::optional<uint16_t> consentCode(const ZKMDevice& device) {
  // The option wins whenever it is present; the default is consulted only without it. Registration
  // and authentication both abort, each with its own reason, when neither source gives a code.
  if (const platform::Value* code = device.options().find(Opt::ConsentCode))
    return code->unsignedShortValue();
  auto fallback = ZKMSettings::defaultConsentCode();
  if (!fallback)
    ZKMLogE("no consent code: the options give none and the default consent code is not set");
  return fallback;
}

void writeControlPoint(ZKMDevice& device,
                       const std::shared_ptr<ZKMDevice::Characteristic>& controlPoint,
                       const platform::Data& request) {
  device.writeValue(request, controlPoint, platform::bluetooth::WriteType::WithResponse);
}

// The user data option, or an empty dictionary.
platform::Dictionary userDataOption(const ZKMDevice& device) {
  const platform::Value* userData = device.options().find(Opt::UserData);
  // An option that is present but is not a dictionary is treated like a missing one, so callers
  // can look up keys without checking the type.
  return userData && userData->isDictionary() ? *userData->asDictionary() : platform::Dictionary();
}

// The device's user-data keys that the user data option lacks.
std::vector<std::string> missingUserDataKeys(const ZKMDevice& device) {
  // If the device supports date of birth, height and gender and the option gives height and
  // gender, the result is date of birth alone. When the supported keys are not known, nothing
  // counts as missing and the result is empty.
  const platform::Dictionary given = userDataOption(device);
  std::vector<std::string> missing;
  for (const auto& key : device.supportedUserDataKeys().value_or(std::vector<std::string>{}))
    if (!given.contains(key))
      missing.push_back(key);
  return missing;
}

platform::Value keyList(const std::vector<std::string>& keys) {
  platform::Array list;
  for (const auto& key : keys)
    list.emplace_back(key);
  return platform::Value(std::move(list));
}

// The exponent of the height characteristic's presentation format, when it is known.
std::optional<int> heightExponent(const ZKMDevice& device) {
  const auto& format = device.heightCharacteristicPresentationFormatData();
  if (!format || format->size() < 2)
    return std::nullopt;
  // The exponent is the second byte of the presentation format and is signed: 0xFE must become -2,
  // not 254. Without the int8_t cast a height in hundredths of a metre would be scaled up
  // enormously.
  return static_cast<int8_t>((*format)[1]);
}

platform::Calendar posixCalendar() {
  // The current time zone decides which calendar day a date of birth falls on when it is split
  // into year, month and day.
  return platform::Calendar(platform::TimeZone::current(), platform::Locale("en_US_POSIX"));
}

}  // namespace zkmuserdata

// UserRegisteringState.

void UserRegisteringState::didEnter() {
  using namespace zkmuserdata;
  auto d = device();
  if (!d)
    return;
  auto controlPoint = controlPointOf(*d);
  // The code is looked up only when there is a control point, so the log does not complain about a
  // missing code when the service itself is absent.
  auto code = controlPoint ? consentCode(*d) : std::nullopt;
  if (!controlPoint || !code) {
    d->abortTransferWithReason(ZKMCompletionReason::FailedToRegisterUser);
    return;
  }
  // With a user index in the options the request names that index. Without one the device picks
  // the index and returns it in its answer, which is why the handler treats the two request op
  // codes separately.
  if (const platform::Value* index = d->options().find(Opt::UserIndex))
    writeControlPoint(*d, controlPoint, UCP::registerNewUser(index->unsignedCharValue(), *code));
  else
    writeControlPoint(*d, controlPoint, UCP::registerNewUser(*code));
}

bool UserRegisteringState::shouldHandleEvent(uint64_t event, const platform::Value& object) {
  using namespace zkmuserdata;
  auto d = device();
  auto characteristic = ZKMDevice::characteristicOfEventObject(object);
  if (!d || !isControlPoint(characteristic))
    return false;
  // Read once for both kinds of event: a failed write and a failed indication end the registration
  // with the same reason.
  const auto error = ZKMDevice::errorOfEventObject(object);
  if (event == static_cast<uint64_t>(ZKMDeviceEvent::WriteResponse)) {
    if (error)
      abortWithError(*error, ZKMCompletionReason::FailedToRegisterUser);
    return true;
  }
  if (event != static_cast<uint64_t>(ZKMDeviceEvent::CharacteristicValueUpdated))
    return false;
  if (error) {
    abortWithError(*error, ZKMCompletionReason::FailedToRegisterUser);
    return true;
  }
  auto value = ZKMDevice::characteristicValueOfEventObject(object);
  const auto answer = UCP::parse(value.value_or(platform::Data()));
  // Anything other than a response code is consumed without changing the state, which goes on
  // waiting for the answer to its request.
  if (answer.opCode != UCP::ResponseCode)
    return true;
  if (answer.requestOpCode == UCP::RegisterNewUser) {
    if (answer.responseValue != UCP::Success) {
      d->abortTransferWithReason(ZKMCompletionReason::FailedToRegisterUser);
      return true;
    }
    // The index chosen by the device is kept on the session because UserAuthenticatingState falls
    // back to it when the options give no user index.
    d->setRegisteredUserIndex(platform::Value(answer.userIndex));
    observe(ZKMDataType::RegisteredUserIndex, platform::Value(answer.userIndex));
  } else if (answer.requestOpCode == UCP::RegisterNewUserWithUserIndex) {
    if (answer.responseValue != UCP::Success) {
      d->abortTransferWithReason(ZKMCompletionReason::FailedToRegisterUser);
      return true;
    }
    // For this request the index is already known, so the one that was sent is reported and the
    // answer is needed only for its result.
    observe(ZKMDataType::RegisteredUserIndex,
            platform::Value(d->options().get(Opt::UserIndex).unsignedCharValue()));
  } else {
    return true;
  }
  // User data can be exchanged only after the user's consent, so having some to set leads to
  // authentication first. Otherwise registration was the whole task, and the session goes on to
  // notifications.
  if (hasOption(*d, Opt::UserData))
    d->transitionToStateClass<UserAuthenticatingState>();
  else
    d->transitionToStateClass<NotificationEnabledState>();
  return true;
}

// UserAuthenticatingState.

void UserAuthenticatingState::didEnter() {
  using namespace zkmuserdata;
  auto d = device();
  if (!d)
    return;
  const platform::Value* index = d->options().find(Opt::UserIndex);
  // An index given in the options takes precedence over one obtained by registering in this
  // session. It is kept in a member because the handler reports the same index once the device
  // accepts the consent.
  authenticatingUserIndex_ = index ? *index : d->registeredUserIndex();
  auto controlPoint = controlPointOf(*d);
  // Without a control point or a user index nothing can be asked: the state waits.
  if (!controlPoint || !authenticatingUserIndex_.isNumber())
    return;
  auto code = consentCode(*d);
  // The device would have nothing to check the user against, so authentication fails here without
  // a request being sent.
  if (!code) {
    d->abortTransferWithReason(ZKMCompletionReason::FailedToAuthenticateUser);
    return;
  }
  writeControlPoint(*d, controlPoint,
                    UCP::consent(authenticatingUserIndex_.unsignedCharValue(), *code));
}

bool UserAuthenticatingState::shouldHandleEvent(uint64_t event, const platform::Value& object) {
  using namespace zkmuserdata;
  auto d = device();
  auto characteristic = ZKMDevice::characteristicOfEventObject(object);
  if (!d || !isControlPoint(characteristic))
    return false;
  const auto error = ZKMDevice::errorOfEventObject(object);
  if (event == static_cast<uint64_t>(ZKMDeviceEvent::WriteResponse)) {
    if (error)
      abortWithError(*error, ZKMCompletionReason::FailedToAuthenticateUser);
    return true;
  }
  if (event != static_cast<uint64_t>(ZKMDeviceEvent::CharacteristicValueUpdated))
    return false;
  if (error) {
    abortWithError(*error, ZKMCompletionReason::FailedToAuthenticateUser);
    return true;
  }
  const auto answer =
      UCP::parse(ZKMDevice::characteristicValueOfEventObject(object).value_or(platform::Data()));
  // Answers to other procedures on the shared control point are consumed but do not count as the
  // result of the consent request.
  if (answer.opCode != UCP::ResponseCode || answer.requestOpCode != UCP::Consent)
    return true;
  if (answer.responseValue != UCP::Success) {
    d->abortTransferWithReason(ZKMCompletionReason::FailedToAuthenticateUser);
    return true;
  }
  observe(ZKMDataType::AuthenticatedUserIndex, authenticatingUserIndex_);
  // The order of these tests sets the priority. If deletion and user data are both requested, the
  // deletion is done and the data is not written. If a change increment and user data are both
  // given, the increment is compared first, and that state decides which side's data is used.
  // Reading records by position comes last here because UserDataWritingState makes the same choice
  // after its writes.
  if (boolOption(*d, Opt::DeleteUserData)) {
    d->transitionToStateClass<UserDataDeletingState>();
  } else if (hasOption(*d, Opt::DatabaseChangeIncrementValue)) {
    d->transitionToStateClass<DatabaseChangeIncrementNotificationWaitingState>();
  } else if (hasOption(*d, Opt::UserData)) {
    // Nothing is read from the device on this path, so the option must supply each field the
    // device supports. A partial set would leave old and new values mixed on the device.
    auto missing = missingUserDataKeys(*d);
    if (!missing.empty()) {
      ZKMLogW("User data setting failed because incomplete user data was specified. missing:%@",
              keyList(missing));
      d->abortTransferWithReason(ZKMCompletionReason::FailedToSetUserData);
      return true;
    }
    // Must be set before the transition, because UserDataWritingState takes what it writes from
    // latestUserData as it is entered.
    d->latestUserData() = userDataOption(*d);
    d->transitionToStateClass<UserDataWritingState>();
  } else if (zkmstates::readsRecordsByPosition(*d)) {
    d->transitionToStateClass<MeasurementRecordAccessControllingState>();
  } else {
    d->transitionToStateClass<NotificationEnabledState>();
  }
  return true;
}

// UserDataDeletingState.

void UserDataDeletingState::didEnter() {
  using namespace zkmuserdata;
  auto d = device();
  if (!d)
    return;
  if (auto controlPoint = controlPointOf(*d))
    writeControlPoint(*d, controlPoint, UCP::deleteUserData());
}

bool UserDataDeletingState::shouldHandleEvent(uint64_t event, const platform::Value& object) {
  using namespace zkmuserdata;
  auto d = device();
  auto characteristic = ZKMDevice::characteristicOfEventObject(object);
  if (!d || !isControlPoint(characteristic))
    return false;
  const auto error = ZKMDevice::errorOfEventObject(object);
  if (event == static_cast<uint64_t>(ZKMDeviceEvent::WriteResponse)) {
    if (error)
      abortWithError(*error, ZKMCompletionReason::FailedToDeleteUser);
    return true;
  }
  if (event != static_cast<uint64_t>(ZKMDeviceEvent::CharacteristicValueUpdated))
    return false;
  if (error) {
    abortWithError(*error, ZKMCompletionReason::FailedToDeleteUser);
    return true;
  }
  const auto answer =
      UCP::parse(ZKMDevice::characteristicValueOfEventObject(object).value_or(platform::Data()));
  // Only the answer to the delete request may finish this state; other control point messages are
  // consumed and the wait goes on.
  if (answer.opCode != UCP::ResponseCode || answer.requestOpCode != UCP::DeleteUserData)
    return true;
  if (answer.responseValue != UCP::Success) {
    d->abortTransferWithReason(ZKMCompletionReason::FailedToDeleteUser);
    return true;
  }
  observe(ZKMDataType::DeletedUserIndex,
          platform::Value(d->options().get(Opt::UserIndex).unsignedCharValue()));
  // After a deletion the session goes straight to notifications, so none of the user data steps
  // run for the removed user.
  d->transitionToStateClass<NotificationEnabledState>();
  return true;
}

// DatabaseChangeIncrementNotificationWaitingState.

bool DatabaseChangeIncrementNotificationWaitingState::shouldHandleEvent(
    uint64_t event,
    const platform::Value& object) {
  using namespace zkmuserdata;
  auto d = device();
  auto characteristic = ZKMDevice::characteristicOfEventObject(object);
  // The increment is taken from a value update of this one characteristic; other events are
  // returned as not handled.
  if (!d || event != static_cast<uint64_t>(ZKMDeviceEvent::CharacteristicValueUpdated) ||
      !characteristic || !(characteristic->uuid() == uuids().databaseChangeIncrement))
    return false;
  if (auto error = ZKMDevice::errorOfEventObject(object)) {
    abortWithError(*error, ZKMCompletionReason::FailedToTransfer);
    return true;
  }
  auto value = ZKMDevice::characteristicValueOfEventObject(object);
  // The counter is four bytes, low byte first: 05 00 00 00 reads as 5. An absent value is handled
  // like a short one: it is dropped and the state stays ready for another update.
  auto read = value ? value->readUInt32LE(0) : std::nullopt;
  if (!read) {
    ZKMLogW("DatabaseChangeIncrement %@ is shorter than four bytes, dropped", value);
    return true;
  }
  const uint32_t server = *read;
  const uint32_t client = d->options().get(Opt::DatabaseChangeIncrementValue).unsignedIntValue();
  // The device has the newer data, for example 7 against the phone's 5. The empty dictionary makes
  // UserDataReadingState request each of its fields, so the phone's own values are not used. The
  // device's number is adopted, and UserDataWritingState then writes back and reports what was
  // read, with increment 7.
  if (server > client) {
    ZKMLogD("User Data Synchronization case a : Server(%u) > Client(%u)", server, client);
    d->latestUserData() = platform::Dictionary();
    d->setLatestDatabaseChangeIncrement(platform::Value(server));
    d->transitionToStateClass<UserDataReadingState>();
    return true;
  }
  // From here on the phone's data is at least as new as the device's, so what the option lacks
  // becomes important.
  const auto missing = missingUserDataKeys(*d);
  bool updated = boolOption(*d, Opt::UserDataUpdateFlag);
  if (server == 0) {
    // The device holds nothing yet: everything it keeps must come from the phone.
    if (!missing.empty()) {
      ZKMLogW("User data setting failed because incomplete user data was specified. missing:%@",
              keyList(missing));
      d->abortTransferWithReason(ZKMCompletionReason::FailedToSetUserData);
      return true;
    }
    // Forces a new number when both sides are at 0. Client 0 then takes the branch for updated
    // data and yields 1, whereas client 4 takes the branch for a newer phone and yields 4.
    updated = true;
  }
  d->latestUserData() = userDataOption(*d);
  // Chooses the number written after the data. Device 3 and phone 5 give 5. When both are at 5,
  // changed data gives 6, so that the change can be noticed elsewhere, and unchanged data leaves
  // 5.
  if (server < client) {
    ZKMLogD("User Data Synchronization case b : Server(%u) < Client(%u)", server, client);
    d->setLatestDatabaseChangeIncrement(platform::Value(client));
  } else if (updated) {
    ZKMLogD("User Data Synchronization case c : Server(%u) == Client(%u) (Updated)", server,
            client);
    d->setLatestDatabaseChangeIncrement(platform::Value(static_cast<uint32_t>(server + 1)));
  } else {
    ZKMLogD("User Data Synchronization case d : Server(%u) == Client(%u)", server, client);
    d->setLatestDatabaseChangeIncrement(platform::Value(server));
  }
  // Fields the option lacks are fetched before writing. The reading state skips keys already in
  // latestUserData, so the phone's values are kept and only the gaps are filled from the device. A
  // device at 0 with gaps has already been aborted above.
  if (missing.empty())
    d->transitionToStateClass<UserDataWritingState>();
  else
    d->transitionToStateClass<UserDataReadingState>();
  return true;
}

// UserDataReadingState.

void UserDataReadingState::didEnter() {
  using namespace zkmuserdata;
  // Entries left from an earlier entry would keep the list from ever becoming empty, and the state
  // would not move on.
  attributesOfInterest_.clear();
  auto d = device();
  if (!d)
    return;
  // The handler dereferences latestUserData without a test, so a dictionary must exist before the
  // first answer arrives.
  if (!d->latestUserData())
    d->latestUserData() = platform::Dictionary();
  const auto& u = uuids();
  const std::pair<const char*, const platform::bluetooth::BluetoothUUID*> fields[] = {
      {UserKey::DateOfBirth, &u.dateOfBirth},
      {UserKey::Height, &u.height},
      {UserKey::Gender, &u.gender},
  };
  // requestForAttribute adds the characteristic to the list at once and queues the read for later.
  // It ignores a null characteristic, so a field the device does not offer is neither read nor
  // waited for.
  for (const auto& [key, uuid] : fields)
    if (!d->latestUserData()->contains(key))
      requestForAttribute<ZKMDevice::Characteristic>(
          characteristicOf(*d, u.userDataService, *uuid),
          [](ZKMDevice& session, const auto& characteristic) {
            session.readValueForCharacteristic(characteristic);
          });
  // No answer will come when nothing was requested, so the transition has to be made here.
  if (attributesOfInterest_.empty())
    d->transitionToStateClass<UserDataWritingState>();
}

bool UserDataReadingState::shouldHandleEvent(uint64_t event, const platform::Value& object) {
  using namespace zkmuserdata;
  auto d = device();
  auto characteristic = ZKMDevice::characteristicOfEventObject(object);
  // Only characteristics still on the list are accepted; a further update of one already answered
  // is returned as not handled.
  if (!d || event != static_cast<uint64_t>(ZKMDeviceEvent::CharacteristicValueUpdated) ||
      !isOfInterest(characteristic))
    return false;
  if (auto error = ZKMDevice::errorOfEventObject(object)) {
    abortWithError(*error, ZKMCompletionReason::FailedToTransfer);
    return true;
  }
  const auto& u = uuids();
  const platform::Data value =
      ZKMDevice::characteristicValueOfEventObject(object).value_or(platform::Data());
  // This is a reference into the session's own dictionary, so what is set here is what
  // UserDataWritingState later finds.
  auto& latest = *d->latestUserData();
  if (characteristic->uuid() == u.dateOfBirth) {
    // The year is two bytes, low byte first, followed by month and day: C6 07 05 14 is 20 May
    // 1990. A value that is too short or does not form a date leaves the key unset.
    auto year = value.readUInt16LE(0);
    auto month = value.at(2);
    auto day = value.at(3);
    auto date =
        year && month && day ? ZKMMeasurementDecoder::localDate(*year, *month, *day) : std::nullopt;
    if (date)
      latest.set(UserKey::DateOfBirth, platform::Value(*date));
    else
      ZKMLogW("DateOfBirth %@ cannot be read, dropped", value);
  } else if (characteristic->uuid() == u.height) {
    // With exponent -2 a raw 175 is 1.75 m and is stored as 175 cm.
    auto raw = value.readUInt16LE(0);
    auto exponent = heightExponent(*d);
    // Metres (by the format's exponent) to centimetres; without the format the value is dropped.
    if (raw && exponent)
      latest.set(UserKey::Height,
                 platform::Value(static_cast<float>(*raw * std::pow(10.0, *exponent) * 100.0)));
    else
      ZKMLogW("Height %@ cannot be read without its format, dropped", value);
  } else if (characteristic->uuid() == u.gender) {
    if (auto gender = value.at(0))
      latest.set(UserKey::Gender, platform::Value(*gender == 0 ? UserKey::Male : UserKey::Female));
    else
      ZKMLogW("Gender %@ cannot be read, dropped", value);
  }
  // An unreadable value is ticked off as well, so one bad field does not hold up the others. Its
  // key stays absent, and the writing state passes over it.
  removeFromInterest(characteristic);
  if (attributesOfInterest_.empty())
    d->transitionToStateClass<UserDataWritingState>();
  return true;
}

// UserDataWritingState.

void UserDataWritingState::didEnter() {
  using namespace zkmuserdata;
  // Each entry starts with empty results; otherwise fields acknowledged in an earlier round would
  // be reported again.
  attributesOfInterest_.clear();
  updatedUserData_ = platform::Dictionary();
  updatedDatabaseChangeIncrement_ = platform::Value();
  auto d = device();
  if (!d)
    return;
  const auto& u = uuids();
  const platform::Dictionary latest = d->latestUserData().value_or(platform::Dictionary());
  // The bytes are moved into the closure because the write runs later on the session's queue,
  // after the local data is gone. The write must ask for a response, since the handler ticks off
  // characteristics by their write responses.
  auto write = [this](const std::shared_ptr<ZKMDevice::Characteristic>& characteristic,
                      platform::Data data) {
    requestForAttribute<ZKMDevice::Characteristic>(
        characteristic, [data = std::move(data)](ZKMDevice& session, const auto& c) {
          session.writeValue(data, c, platform::bluetooth::WriteType::WithResponse);
        });
  };
  auto dateOfBirth = characteristicOf(*d, u.userDataService, u.dateOfBirth);
  if (auto date = latest.get(UserKey::DateOfBirth).asDate(); dateOfBirth && date) {
    using C = platform::Calendar::Component;
    // The reverse of the reading state's conversion: 20 May 1990 becomes C6 07 05 14.
    auto parts = posixCalendar().dateComponents({C::year, C::month, C::day}, *date);
    platform::Data data;
    data.appendUInt16LE(static_cast<uint16_t>(parts.year.value_or(0)));
    data.append(static_cast<uint8_t>(parts.month.value_or(0)));
    data.append(static_cast<uint8_t>(parts.day.value_or(0)));
    write(dateOfBirth, std::move(data));
  }
  auto height = characteristicOf(*d, u.userDataService, u.height);
  const platform::Value centimetres = latest.get(UserKey::Height);
  auto exponent = heightExponent(*d);
  // Without the format's exponent the unit of the raw number is unknown, so the height is left
  // unwritten.
  if (height && centimetres.isNumber() && exponent) {
    // With exponent -2, 175 cm becomes 1.75 m and then raw 175, stored as AF 00.
    const float metres = centimetres.floatValue() * 0.01f;
    const float raw = metres * static_cast<float>(std::pow(10.0, -*exponent));
    // Converting a float to uint16_t is undefined unless the truncated value fits. The open bounds
    // are exact for that: -0.5 truncates to 0 and 65535.5 to 65535, while 65536 is refused.
    // isfinite keeps out NaN and infinities.
    if (std::isfinite(raw) && raw > -1.0f && raw < 65536.0f) {
      platform::Data data;
      data.appendUInt16LE(static_cast<uint16_t>(std::trunc(raw)));
      write(height, std::move(data));
    } else {
      ZKMLogW("Height %@ does not fit the characteristic, not written", centimetres);
    }
  }
  auto gender = characteristicOf(*d, u.userDataService, u.gender);
  if (const platform::Value* given = latest.find(UserKey::Gender); gender && given)
    write(gender,
          platform::Data{static_cast<uint8_t>(given->stringValue() == UserKey::Male ? 0 : 1)});
  // Queued after the fields the number stands for. When no increment has been set for the session,
  // as on the direct path from authentication, nothing is written here. An increment of 6 goes out
  // as 06 00 00 00.
  auto increment = characteristicOf(*d, u.userDataService, u.databaseChangeIncrement);
  if (increment && d->latestDatabaseChangeIncrement().isNumber()) {
    platform::Data data;
    data.appendUInt32LE(d->latestDatabaseChangeIncrement().unsignedIntValue());
    write(increment, std::move(data));
  }
  // With no write queued there will be no response to finish the state, so it finishes itself.
  if (attributesOfInterest_.empty())
    zkm_didWriteAllUserData();
}

bool UserDataWritingState::shouldHandleEvent(uint64_t event, const platform::Value& object) {
  using namespace zkmuserdata;
  auto d = device();
  auto characteristic = ZKMDevice::characteristicOfEventObject(object);
  if (!d || event != static_cast<uint64_t>(ZKMDeviceEvent::WriteResponse) ||
      !isOfInterest(characteristic))
    return false;
  // One refused write ends the transfer. The observer is told about written data only after the
  // last response, so fields accepted before the failure are not reported from here.
  if (auto error = ZKMDevice::errorOfEventObject(object)) {
    abortWithError(*error, ZKMCompletionReason::FailedToTransfer);
    return true;
  }
  const auto& u = uuids();
  const platform::Dictionary latest = d->latestUserData().value_or(platform::Dictionary());
  const auto& uuid = characteristic->uuid();
  // Only fields whose write the device acknowledged are collected. A height that was skipped as
  // out of range, for example, does not appear in the report.
  if (uuid == u.dateOfBirth)
    updatedUserData_.set(UserKey::DateOfBirth, latest.get(UserKey::DateOfBirth));
  else if (uuid == u.height)
    updatedUserData_.set(UserKey::Height, latest.get(UserKey::Height));
  else if (uuid == u.gender)
    updatedUserData_.set(UserKey::Gender, latest.get(UserKey::Gender));
  else if (uuid == u.databaseChangeIncrement)
    updatedDatabaseChangeIncrement_ = d->latestDatabaseChangeIncrement();
  removeFromInterest(characteristic);
  // The list was filled completely in didEnter, so an empty list means that each queued write has
  // been answered.
  if (attributesOfInterest_.empty())
    zkm_didWriteAllUserData();
  return true;
}

void UserDataWritingState::zkm_didWriteAllUserData() {
  auto d = device();
  if (!d)
    return;
  // Both reports are made before the transition, and each is left out when it has nothing to tell:
  // no acknowledged field, or no acknowledged increment.
  if (!updatedUserData_.empty())
    observe(ZKMDataType::UserData, platform::Value(updatedUserData_));
  if (updatedDatabaseChangeIncrement_.isPresent())
    observe(ZKMDataType::DatabaseChangeIncrement, updatedDatabaseChangeIncrement_);
  // Stored records are requested only now, after the user data exchange is complete.
  if (zkmstates::readsRecordsByPosition(*d))
    d->transitionToStateClass<MeasurementRecordAccessControllingState>();
  else
    d->transitionToStateClass<NotificationEnabledState>();
}

}  // namespace vantaline::sdk
