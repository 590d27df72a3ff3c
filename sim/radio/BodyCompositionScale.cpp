#include "sim/radio/BodyCompositionScale.h"

namespace sim {

namespace bcscale {

constexpr uint8_t kRegisterNewUser = 0x01;
constexpr uint8_t kConsent = 0x02;
constexpr uint8_t kDeleteUserData = 0x03;
constexpr uint8_t kResponseCode = 0x20;
constexpr uint8_t kRegisterNewUserWithIndex = 0x40;
constexpr uint8_t kSuccess = 0x01;
constexpr uint8_t kOpCodeNotSupported = 0x02;
constexpr uint8_t kInvalidParameter = 0x03;
constexpr uint8_t kOperationFailed = 0x04;
constexpr uint8_t kUserNotAuthorized = 0x05;

// The User Data service's "user data access not permitted".
const auto kAccessNotPermitted = static_cast<platform::bluetooth::ATTError>(0x80);

void appendTimeStamp(Data& d, const std::array<uint16_t, 6>& t) {
  d.appendUInt16LE(t[0]);
  for (size_t i = 1; i < t.size(); ++i)
    d.append(static_cast<uint8_t>(t[i]));
}

}  // namespace bcscale

Data BodyCompositionReading::encodeWeight(std::optional<uint8_t> user) const {
  const bool bmiAndHeight = bmi && height;
  uint8_t flags = (timeStamp ? 0x02 : 0) | (user ? 0x04 : 0) | (bmiAndHeight ? 0x08 : 0);
  Data d;
  d.append(flags);
  d.appendUInt16LE(weight);
  if (timeStamp)
    bcscale::appendTimeStamp(d, *timeStamp);
  if (user)
    d.append(*user);
  if (bmiAndHeight) {
    d.appendUInt16LE(*bmi);
    d.appendUInt16LE(*height);
  }
  return d;
}

std::vector<Data> BodyCompositionReading::encodeBodyComposition(std::optional<uint8_t> user,
                                                                bool twoPackets) const {
  const uint16_t first =
      (timeStamp ? 0x0002 : 0) | (user ? 0x0004 : 0) | (basalMetabolism ? 0x0008 : 0);
  const uint16_t second = (muscleMass ? 0x0020 : 0) | 0x0400;
  auto packet = [&](uint16_t flags) {
    Data d;
    d.appendUInt16LE(flags);
    d.appendUInt16LE(bodyFat);
    if (flags & 0x0002)
      bcscale::appendTimeStamp(d, *timeStamp);
    if (flags & 0x0004)
      d.append(*user);
    if (flags & 0x0008)
      d.appendUInt16LE(*basalMetabolism);
    if (flags & 0x0020)
      d.appendUInt16LE(*muscleMass);
    if (flags & 0x0400)
      d.appendUInt16LE(weight);
    return d;
  };
  if (!twoPackets)
    return {packet(first | second)};
  return {packet(first | 0x1000), packet(second | 0x1000)};
}

Data BodyCompositionReading::encodeExtended(std::optional<uint8_t> user,
                                            uint16_t sequenceNumber) const {
  const uint32_t flags = 0x000002 | 0x000004 | (timeStamp ? 0x000008 : 0) | (user ? 0x000010 : 0) |
                         0x000040 | (basalMetabolism ? 0x000080 : 0) | (muscleMass ? 0x000200 : 0);
  Data d;
  d.appendUInt(flags, 3, true);
  d.appendUInt16LE(sequenceNumber);
  d.appendUInt16LE(weight);
  if (timeStamp)
    bcscale::appendTimeStamp(d, *timeStamp);
  if (user)
    d.append(*user);
  d.appendUInt16LE(bodyFat);
  if (basalMetabolism)
    d.appendUInt16LE(*basalMetabolism);
  if (muscleMass)
    d.appendUInt16LE(*muscleMass);
  return d;
}

std::shared_ptr<BodyCompositionScale> BodyCompositionScale::create(std::string name,
                                                                   std::optional<platform::UUID> id,
                                                                   Layout layout) {
  return std::make_shared<BodyCompositionScale>(std::move(name), id, layout);
}

BodyCompositionScale::BodyCompositionScale(std::string name,
                                           std::optional<platform::UUID> id,
                                           Layout layout)
    : SimulatedDevice(std::move(name), id) {
  namespace CP = platform::bluetooth::CharacteristicProperty;
  auto& db = database();
  auto weight = db.addService(WeightScaleService);
  // Time stamps, several users, BMI.
  db.addCharacteristic(weight, WeightScaleFeature, CP::Read, Data{0x07, 0x00, 0x00, 0x00});
  db.addCharacteristic(weight, WeightMeasurement, CP::Indicate);
  const bool included = layout == Layout::IncludedBodyComposition;
  auto body = db.addService(BodyCompositionService, !included);
  if (included)
    db.addIncludedService(weight, body);
  db.addCharacteristic(body, BodyCompositionFeature, CP::Read, Data{0x0E, 0x00, 0x00, 0x00});
  db.addCharacteristic(body, BodyCompositionMeasurement, CP::Indicate);
  auto userData = db.addService(UserDataService);
  db.addCharacteristic(userData, UserControlPoint, CP::Write | CP::Indicate);
  db.addCharacteristic(userData, DatabaseChangeIncrement, CP::Read | CP::Write | CP::Notify);
  db.addCharacteristic(userData, DateOfBirth, CP::Read | CP::Write);
  auto height = db.addCharacteristic(userData, Height, CP::Read | CP::Write);
  // uint16, exponent -2, metres (2701), Bluetooth SIG namespace.
  db.addDescriptor(height, PresentationFormat, Data{0x06, 0xFE, 0x01, 0x27, 0x01, 0x00, 0x00});
  db.addCharacteristic(userData, Gender, CP::Read | CP::Write);
  auto time = db.addService(CurrentTimeService);
  db.addCharacteristic(time, CurrentTime, CP::Read | CP::Write | CP::Notify,
                       Data{0xEA, 0x07, 1, 1, 0, 0, 0, 4, 0, 0});
  auto battery = db.addService(BatteryService);
  db.addCharacteristic(battery, BatteryLevel, CP::Read | CP::Notify, Data{90});
  auto info = db.addService(DeviceInformationService);
  db.addCharacteristic(info, ModelNumber, CP::Read, Data::fromString("VBC-300"));
  MakerRecordAccess::addService(db, true);
  recordAccess_ = std::make_unique<MakerRecordAccess>(*this, [this](size_t index) {
    if (consented_)
      sendRecord(*consented_, index);
  });
  auto a = advertising();
  a.serviceUUIDs = {WeightScaleService, BodyCompositionService};
  setAdvertising(a);
}

void BodyCompositionScale::setBehaviour(Behaviour behaviour) {
  std::lock_guard lock(mutex());
  behaviour_ = behaviour;
}

void BodyCompositionScale::setUser(uint8_t index, ScaleUser user) {
  std::lock_guard lock(mutex());
  users_[index] = std::move(user);
  updateRecordAccess();
}

std::optional<ScaleUser> BodyCompositionScale::user(uint8_t index) const {
  std::lock_guard lock(mutex());
  auto it = users_.find(index);
  return it == users_.end() ? std::nullopt : std::optional<ScaleUser>(it->second);
}

std::vector<Data> BodyCompositionScale::controlPointRequests() const {
  std::lock_guard lock(mutex());
  return controlPointRequests_;
}

void BodyCompositionScale::measure(BodyCompositionReading reading) {
  std::lock_guard lock(mutex());
  const uint8_t index = consented_.value_or(1);
  auto& readings = users_[index].readings;
  readings.push_back(std::move(reading));
  updateRecordAccess();
  sendRecord(index, readings.size() - 1);
}

void BodyCompositionScale::updateRecordAccess() {
  std::vector<uint16_t> numbers;
  if (consented_)
    if (auto it = users_.find(*consented_); it != users_.end())
      for (size_t i = 0; i < it->second.readings.size(); ++i)
        numbers.push_back(static_cast<uint16_t>(i + 1));
  recordAccess_->setSequenceNumbers(std::move(numbers));
}

void BodyCompositionScale::sendRecord(uint8_t user, size_t index) {
  auto it = users_.find(user);
  if (it == users_.end() || index >= it->second.readings.size())
    return;
  const auto& reading = it->second.readings[index];
  if (isSubscribed(MakerRecordAccess::ExtendedBodyCompositionMeasurement)) {
    notify(MakerRecordAccess::ExtendedBodyCompositionMeasurement,
           reading.encodeExtended(user, static_cast<uint16_t>(index + 1)));
    return;
  }
  notify(WeightMeasurement, reading.encodeWeight(user));
  for (auto& packet : reading.encodeBodyComposition(user, behaviour_.twoPacketBodyComposition))
    notify(BodyCompositionMeasurement, std::move(packet));
}

Data* BodyCompositionScale::userField(const BluetoothUUID& characteristic) {
  if (!consented_)
    return nullptr;
  auto& user = users_[*consented_];
  if (characteristic == DateOfBirth)
    return &user.dateOfBirth;
  if (characteristic == Height)
    return &user.height;
  if (characteristic == Gender)
    return &user.gender;
  return nullptr;
}

GattResponse BodyCompositionScale::read(GattCharacteristic& characteristic) {
  const auto& uuid = characteristic.uuid;
  if (uuid == DatabaseChangeIncrement) {
    if (!consented_)
      return GattResponse::att(bcscale::kAccessNotPermitted);
    Data value;
    value.appendUInt32LE(users_[*consented_].databaseChangeIncrement);
    return GattResponse::value(value);
  }
  if (uuid == DateOfBirth || uuid == Height || uuid == Gender) {
    Data* field = userField(uuid);
    return field ? GattResponse::value(*field) : GattResponse::att(bcscale::kAccessNotPermitted);
  }
  return SimulatedDevice::read(characteristic);
}

GattResponse BodyCompositionScale::write(GattCharacteristic& characteristic,
                                         const Data& value,
                                         platform::bluetooth::WriteType type) {
  const auto& uuid = characteristic.uuid;
  if (uuid == UserControlPoint) {
    controlPointRequests_.push_back(value);
    answerControlPoint(value);
    return GattResponse::ok();
  }
  if (uuid == MakerRecordAccess::ControlPoint) {
    recordAccess_->write(value);
    return GattResponse::ok();
  }
  if (uuid == DatabaseChangeIncrement) {
    auto increment = value.readUInt32LE(0);
    if (!consented_)
      return GattResponse::att(bcscale::kAccessNotPermitted);
    if (!increment || value.size() != 4)
      return GattResponse::att(platform::bluetooth::ATTError::InvalidAttributeValueLength);
    users_[*consented_].databaseChangeIncrement = *increment;
    return GattResponse::ok();
  }
  if (uuid == DateOfBirth || uuid == Height || uuid == Gender) {
    Data* field = userField(uuid);
    if (!field)
      return GattResponse::att(bcscale::kAccessNotPermitted);
    if (value.size() != field->size())
      return GattResponse::att(platform::bluetooth::ATTError::InvalidAttributeValueLength);
    *field = value;
    return GattResponse::ok();
  }
  return SimulatedDevice::write(characteristic, value, type);
}

void BodyCompositionScale::answerControlPoint(const Data& request) {
  const uint8_t opCode = request.empty() ? 0 : request[0];
  auto answer = [&](uint8_t value) { respond(Data{bcscale::kResponseCode, opCode, value}); };
  switch (opCode) {
    case bcscale::kRegisterNewUser: {
      auto code = request.readUInt16LE(1);
      if (!code || request.size() != 3)
        return answer(bcscale::kInvalidParameter);
      for (uint8_t index = 1; index <= behaviour_.maximumUsers; ++index)
        if (!users_.count(index)) {
          users_[index].consentCode = *code;
          respond(Data{bcscale::kResponseCode, opCode, bcscale::kSuccess, index});
          return;
        }
      return answer(bcscale::kOperationFailed);
    }
    case bcscale::kRegisterNewUserWithIndex: {
      auto code = request.readUInt16LE(2);
      if (!code || request.size() != 4)
        return answer(bcscale::kInvalidParameter);
      users_[request[1]] = ScaleUser{};
      users_[request[1]].consentCode = *code;
      return answer(bcscale::kSuccess);
    }
    case bcscale::kConsent: {
      auto code = request.readUInt16LE(2);
      if (!code || request.size() != 4)
        return answer(bcscale::kInvalidParameter);
      auto it = users_.find(request[1]);
      uint8_t value = it != users_.end() && it->second.consentCode == *code
                          ? bcscale::kSuccess
                          : bcscale::kUserNotAuthorized;
      if (behaviour_.consentResponse)
        value = *behaviour_.consentResponse;
      if (value == bcscale::kSuccess) {
        consented_ = request[1];
        updateRecordAccess();
        uint64_t link = link_;
        after(behaviour_.answerDelay + behaviour_.databaseChangeIncrementDelay, [this, link] {
          if (link != link_ || !consented_)
            return;
          Data increment;
          increment.appendUInt32LE(users_[*consented_].databaseChangeIncrement);
          notify(DatabaseChangeIncrement, increment);
        });
      }
      return answer(value);
    }
    case bcscale::kDeleteUserData:
      if (!consented_)
        return answer(bcscale::kUserNotAuthorized);
      users_.erase(*consented_);
      consented_.reset();
      updateRecordAccess();
      return answer(bcscale::kSuccess);
    default:
      return answer(bcscale::kOpCodeNotSupported);
  }
}

void BodyCompositionScale::respond(Data response) {
  uint64_t link = link_;
  after(behaviour_.answerDelay, [this, link, response = std::move(response)] {
    if (link == link_)
      notify(UserControlPoint, response);
  });
}

void BodyCompositionScale::didDisconnect() {
  ++link_;
  consented_.reset();
  updateRecordAccess();
  recordAccess_->reset();
}

}  // namespace sim
