#include "ParamReaderImpl.h"

#include <algorithm>
#include <array>
#include <functional>

#include "DIError.h"
#include "platform/bluetooth/Characteristic.h"
#include "platform/bluetooth/Peripheral.h"
#include "platform/bluetooth/Service.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/UUIDObject.h"

namespace identra {

using platform::Data;
using platform::Error;
using platform::bluetooth::BluetoothUUID;
using platform::bluetooth::Characteristic;
using platform::bluetooth::PeripheralState;
using platform::bluetooth::Service;

namespace paramreader {

// The context under which a reader observes its peripheral's state.
const char ParamReaderImplContext = 0;

constexpr size_t kFrameLength = 20;
constexpr size_t kMaximumValueLength = 16;

constexpr uint8_t kOpenCommand = 0x30;
constexpr uint8_t kCloseCommand = 0x31;
constexpr uint8_t kReadParameterCommand = 0x33;
constexpr uint8_t kOpenAnswer = 0xB0;
constexpr uint8_t kCloseAnswer = 0xB1;
constexpr uint8_t kParameterAnswer = 0xB3;

constexpr uint8_t kProximityUUIDId = 0x41;
constexpr uint8_t kMajorId = 0x42;
constexpr uint8_t kMinorId = 0x43;

struct IdentifierUUIDs {
  BluetoothUUID option = BluetoothUUID::parse("D8018259-7517-5D34-A36E-34C153FA7691");
  BluetoothUUID jorvelLink = BluetoothUUID::parse("e1a3df96-b711-5d90-8bde-bc081cece7fc");
  BluetoothUUID systemCom = BluetoothUUID::parse("88f3b4e9-fa07-5278-be3f-004a6044a4a1");
};

const IdentifierUUIDs& identifierUUIDs() {
  static const IdentifierUUIDs uuids;
  return uuids;
}

// The parameter id of a request key; nullopt for keys the device does not know.
std::optional<uint8_t> parameterIdForKey(const std::string& key) {
  if (key == DIParamProximityUUIDKey)
    return kProximityUUIDId;
  if (key == DIParamMajorKey)
    return kMajorId;
  if (key == DIParamMinorKey)
    return kMinorId;
  return std::nullopt;
}

}  // namespace paramreader

const BluetoothUUID& jorvelLinkServiceUUID() {
  return paramreader::identifierUUIDs().jorvelLink;
}

const BluetoothUUID& velmoOptionServiceUUID() {
  return paramreader::identifierUUIDs().option;
}

const BluetoothUUID& systemComCharacteristicUUID() {
  return paramreader::identifierUUIDs().systemCom;
}

std::shared_ptr<ParamReaderImpl> ParamReaderImpl::create(
    std::shared_ptr<Peripheral> peripheral,
    std::shared_ptr<platform::DispatchQueue> queue) {
  return std::make_shared<ParamReaderImpl>(std::move(peripheral), std::move(queue));
}

ParamReaderImpl::ParamReaderImpl(std::shared_ptr<Peripheral> peripheral,
                                 std::shared_ptr<platform::DispatchQueue> queue)
    : peripheral_(std::move(peripheral)),
      queue_(queue ? std::move(queue) : platform::DispatchQueue::main()) {}

size_t ParamReaderImpl::hash() const {
  return std::hash<const Peripheral*>()(peripheral_.get());
}

bool ParamReaderImpl::isRunning() const {
  std::lock_guard lock(mutex_);
  return static_cast<bool>(completion_);
}

void ParamReaderImpl::readParams(std::vector<std::string> params,
                                 Completion completion,
                                 double timeLimit) {
  if (!peripheral_ || !completion)
    return;
  platform::UUID token;
  {
    std::lock_guard lock(mutex_);
    if (completion_)
      return;  // already running
    userDelegate_ = peripheral_->delegate();
    requestParams_ = std::move(params);
    paramValues_ = platform::Dictionary();
    completion_ = std::move(completion);
    timeOutToken_ = token;
  }
  peripheral_->setDelegate(weak_from_this());

  queue_->asyncAfter(platform::DispatchTime::now() + timeLimit, [weak = weak_from_this(), token] {
    if (auto self = weak.lock())
      self->timeOut(token);
  });

  // A peripheral that is not connected finishes the read here, with the initial report.
  peripheral_->addStateObserver(shared_from_this(), &paramreader::ParamReaderImplContext);
  // A finish that came first on another thread (a very short time limit) could not end the
  // observation it had not seen yet.
  if (!isRunning())
    peripheral_->removeStateObserver(this, &paramreader::ParamReaderImplContext);

  peripheral_->discoverServices(
      std::vector<BluetoothUUID>{jorvelLinkServiceUUID(), velmoOptionServiceUUID()});
}

void ParamReaderImpl::timeOut(const platform::UUID& token) {
  {
    std::lock_guard lock(mutex_);
    if (!completion_ || timeOutToken_ != token)
      return;
  }
  finish(makeDIError(kDIErrorTimedOut));
}

void ParamReaderImpl::finish(std::optional<Error> error) {
  Completion completion;
  platform::Dictionary values;
  std::weak_ptr<platform::bluetooth::PeripheralDelegate> userDelegate;
  {
    std::lock_guard lock(mutex_);
    if (!completion_)
      return;
    completion = std::exchange(completion_, nullptr);
    timeOutToken_.reset();
    values = paramValues_;
    userDelegate = userDelegate_;
  }
  peripheral_->setDelegate(userDelegate);
  peripheral_->removeStateObserver(this, &paramreader::ParamReaderImplContext);
  if (error)
    completion(peripheral_, std::nullopt, error);
  else
    completion(peripheral_, values, std::nullopt);
}

void ParamReaderImpl::observePeripheralState(const std::shared_ptr<Peripheral>& peripheral,
                                             PeripheralState state,
                                             const void* context) {
  if (context != &paramreader::ParamReaderImplContext || peripheral != peripheral_)
    return;
  if (state != PeripheralState::Connected)
    finish(makeDIError(kDIErrorNotConnected));
}

void ParamReaderImpl::peripheralDidDiscoverServices(const std::shared_ptr<Peripheral>& peripheral,
                                                    const std::optional<Error>& error) {
  if (!isRunning())
    return;
  if (error) {
    finish(error);
    return;
  }
  std::shared_ptr<Service> link;
  bool option = false;
  for (const auto& s : peripheral->services().value_or(std::vector<std::shared_ptr<Service>>{})) {
    if (!link && s->uuid() == jorvelLinkServiceUUID())
      link = s;
    if (s->uuid() == velmoOptionServiceUUID())
      option = true;
  }
  if (!link || !option) {
    finish(makeDIError(kDIErrorNotSupported));
    return;
  }
  peripheral->discoverCharacteristics(std::vector<BluetoothUUID>{systemComCharacteristicUUID()},
                                      link);
}

void ParamReaderImpl::peripheralDidDiscoverCharacteristicsForService(
    const std::shared_ptr<Peripheral>& peripheral,
    const std::shared_ptr<Service>& service,
    const std::optional<Error>& error) {
  if (!isRunning())
    return;
  if (error) {
    finish(error);
    return;
  }
  if (!service || !(service->uuid() == jorvelLinkServiceUUID()))
    return;
  // Without the system command characteristic nothing more happens: the time limit ends the read.
  for (const auto& c :
       service->characteristics().value_or(std::vector<std::shared_ptr<Characteristic>>{}))
    if (c->uuid() == systemComCharacteristicUUID()) {
      peripheral->setNotifyValue(true, c);
      return;
    }
}

void ParamReaderImpl::peripheralDidUpdateNotificationStateForCharacteristic(
    const std::shared_ptr<Peripheral>&,
    const std::shared_ptr<Characteristic>& characteristic,
    const std::optional<Error>& error) {
  if (!isRunning())
    return;
  if (error) {
    finish(error);
    return;
  }
  if (!characteristic || !(characteristic->uuid() == systemComCharacteristicUUID()))
    return;
  if (characteristic->isNotifying())
    writeCommand(paramreader::kOpenCommand, 0, characteristic);
  else
    finish(std::nullopt);
}

void ParamReaderImpl::peripheralDidUpdateValueForCharacteristic(
    const std::shared_ptr<Peripheral>&,
    const std::shared_ptr<Characteristic>& characteristic,
    const std::optional<Error>& error) {
  if (!isRunning())
    return;
  if (error) {
    finish(error);
    return;
  }
  if (!characteristic || !(characteristic->uuid() == systemComCharacteristicUUID()))
    return;
  handleResponse(characteristic->value().value_or(Data()), characteristic);
}

void ParamReaderImpl::peripheralDidWriteValueForCharacteristic(
    const std::shared_ptr<Peripheral>&,
    const std::shared_ptr<Characteristic>&,
    const std::optional<Error>& error) {
  if (error)
    finish(error);
}

void ParamReaderImpl::handleResponse(const Data& notification,
                                     const std::shared_ptr<Characteristic>& characteristic) {
  using namespace paramreader;
  // Bytes the notification does not carry read as 0; bytes past the frame are not looked at.
  std::array<uint8_t, kFrameLength> frame{};
  size_t received = std::min(notification.size(), kFrameLength);
  std::copy_n(notification.begin(), received, frame.begin());

  uint8_t status = frame[1];
  switch (frame[0]) {
    case kOpenAnswer: {
      if (status != 0) {
        peripheral_->setNotifyValue(false, characteristic);
        return;
      }
      std::vector<std::string> params;
      {
        std::lock_guard lock(mutex_);
        params = requestParams_;
      }
      for (const auto& key : params)
        if (auto id = parameterIdForKey(key))
          writeCommand(kReadParameterCommand, *id, characteristic);
      writeCommand(kCloseCommand, 0, characteristic);
      return;
    }
    case kCloseAnswer:
      peripheral_->setNotifyValue(false, characteristic);
      return;
    case kParameterAnswer:
      if (status == 0)
        storeParameter(frame.data(), received);
      return;
    default:
      return;
  }
}

void ParamReaderImpl::storeParameter(const uint8_t* frame, size_t received) {
  using namespace paramreader;
  size_t declared = frame[3];
  if (declared > kMaximumValueLength)
    return;
  size_t carried = received > 4 ? received - 4 : 0;
  size_t length = std::min(declared, carried);
  const uint8_t* value = frame + 4;
  std::lock_guard lock(mutex_);
  switch (frame[2]) {
    case kProximityUUIDId: {
      if (length < 16)
        return;
      platform::UUID::Bytes bytes;
      std::copy_n(value, bytes.size(), bytes.begin());
      paramValues_.set(
          DIParamProximityUUIDKey,
          platform::Value(std::make_shared<platform::UUIDObject>(platform::UUID(bytes))));
      return;
    }
    case kMajorId:
    case kMinorId: {
      if (length < 2)
        return;
      auto number = static_cast<uint16_t>((value[0] << 8) | value[1]);
      paramValues_.set(frame[2] == kMajorId ? DIParamMajorKey : DIParamMinorKey,
                       platform::Value(number));
      return;
    }
    default:
      return;
  }
}

void ParamReaderImpl::writeCommand(uint8_t code,
                                   uint8_t parameterId,
                                   const std::shared_ptr<Characteristic>& characteristic) {
  Data frame(paramreader::kFrameLength, 0);
  frame[0] = code;
  frame[1] = parameterId;
  peripheral_->writeValue(frame, characteristic, platform::bluetooth::WriteType::WithResponse);
}

}  // namespace identra
