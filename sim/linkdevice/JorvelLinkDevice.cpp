/*
 * Simulates a Bluetooth LE device that takes requests as GATT writes and answers with
 * notifications. write() sorts the values: COM OUT blocks are joined into a frame, checked and,
 * after a delay, answered by answerJl, mostly from memory_; system requests go to handleSystem,
 * which keeps user slots and stored values. sendResponse splits an answer over the COM IN
 * channels, while sendExtended sends packets on the first one. Counters and queues set by the
 * caller spoil, silence or replace answers. The setters and the delayed answers take mutex()
 * because they share this state.
 */
#include "sim/linkdevice/JorvelLinkDevice.h"

#include <algorithm>

#include "sim/linkdevice/LinkFrames.h"
#include "sim/linkdevice/OneTimeMeasurementTask.h"
#include "sim/linkdevice/ProprietaryCommands.h"

namespace sim {

using namespace sim::link;
using platform::bluetooth::WriteType;
namespace CP = platform::bluetooth::CharacteristicProperty;

std::shared_ptr<JorvelLinkDevice> JorvelLinkDevice::create() {
  return create(Configuration{});
}

std::shared_ptr<JorvelLinkDevice> JorvelLinkDevice::create(Configuration configuration,
                                                           std::string name,
                                                           std::optional<platform::UUID> id) {
  return std::make_shared<JorvelLinkDevice>(configuration, std::move(name), id);
}

// makeComOut and makeComIn read configuration_, so it has to be declared ahead of comOut_ and
// comIn_: members are initialised in declaration order.
JorvelLinkDevice::JorvelLinkDevice(Configuration configuration,
                                   std::string name,
                                   std::optional<platform::UUID> id)
    : SimulatedDevice(std::move(name), id),
      configuration_(configuration),
      comOut_(makeComOut()),
      comIn_(makeComIn()),
      memory_(kMemorySize, 0x00) {
  using Form = Configuration::ServiceForm;
  auto& db = database();
  auto service =
      db.addService(configuration_.serviceForm == Form::Short ? kServiceShort : kService);
  db.addCharacteristic(service, kSystemCom, CP::Write | CP::Notify);
  for (const auto& uuid : comOut())
    db.addCharacteristic(service, uuid, CP::Write);
  for (const auto& uuid : comIn())
    db.addCharacteristic(service, uuid, CP::Read | CP::Notify);
  if (configuration_.timerCharacteristic)
    db.addCharacteristic(service, kNotificationTimer, CP::Write | CP::Notify);
  db.addCharacteristic(service, kStreamCom, CP::Notify);
  if (configuration_.highReliability)
    db.addCharacteristic(service, kStreamComHighReliability, CP::Notify);
  if (configuration_.serviceForm == Form::Both)
    db.addService(kServiceShort);
  if (configuration_.optionService)
    db.addService(kOptionService);

  auto info = db.addService(kDeviceInformation);
  db.addCharacteristic(info, kSystemId, CP::Read,
                       Data{0x0A, 0xFF, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06});
  db.addCharacteristic(info, kSerialNumber, CP::Read, Data::fromString("SN000123"));
  db.addCharacteristic(info, kFirmwareRevision, CP::Read, Data::fromString("1.0.0"));
  db.addCharacteristic(info, kSoftwareRevision, CP::Read, Data::fromString("2.1"));
  // Kept in the order of comIn(), so entry i is the handle for block i in sendResponse. The lookup
  // result is dereferenced, so this has to follow the addCharacteristic calls.
  for (const auto& uuid : comIn())
    comInHandles_.push_back(db.characteristic(uuid)->handle);

  bleValues_[0x41] = *Data::fromHex("00112233445566778899AABBCCDDEEFF");
  bleValues_[0x42] = Data{0x01, 0x2C};
  bleValues_[0x43] = Data{0x00, 0x07};

  auto a = advertising();
  switch (configuration_.serviceForm) {
    case Form::Full:
      a.serviceUUIDs = {kService};
      break;
    case Form::Short:
      a.serviceUUIDs = {kServiceShort};
      break;
    case Form::Both:
      a.serviceUUIDs = {kService, kServiceShort};
      break;
  }
  Data manufacturer;
  manufacturer.appendUInt16LE(kCompanyIdentifier);
  a.manufacturerData = manufacturer;
  setAdvertising(a);
}

// The list order is the block order. With blockChannels 2 and high reliability it holds the first
// two COM OUT channels and then the high-reliability one, at index 2. A blockChannels above four
// counts as four.
std::vector<BluetoothUUID> JorvelLinkDevice::makeComOut() const {
  std::vector<BluetoothUUID> list(
      kComOut.begin(), kComOut.begin() + std::min<size_t>(configuration_.blockChannels, 4));
  if (configuration_.highReliability)
    list.push_back(kComOutHighReliability);
  return list;
}

std::vector<BluetoothUUID> JorvelLinkDevice::makeComIn() const {
  std::vector<BluetoothUUID> list(
      kComIn.begin(), kComIn.begin() + std::min<size_t>(configuration_.blockChannels, 4));
  if (configuration_.highReliability)
    list.push_back(kComInHighReliability);
  return list;
}

void JorvelLinkDevice::setEncryptionAnswers(std::vector<uint8_t> states) {
  std::lock_guard lock(mutex());
  encryptionAnswers_ = std::move(states);
}

// A value here replaces the slot logic in handleSystem, so a registration then stores no hash;
// nullopt brings the logic back.
void JorvelLinkDevice::setRegisterResult(std::optional<uint8_t> result) {
  std::lock_guard lock(mutex());
  registerResult_ = result;
}

void JorvelLinkDevice::setAuthenticateResult(std::optional<uint8_t> result) {
  std::lock_guard lock(mutex());
  authenticateResult_ = result;
}

void JorvelLinkDevice::setUseCheckResult(uint8_t result) {
  std::lock_guard lock(mutex());
  useCheckResult_ = result;
}

void JorvelLinkDevice::setSetupAnswerOverride(std::optional<Data> answer) {
  std::lock_guard lock(mutex());
  setupAnswerOverride_ = std::move(answer);
}

std::array<std::optional<Data>, JorvelLinkDevice::kUserSlots> JorvelLinkDevice::userSlots() const {
  std::lock_guard lock(mutex());
  return slots_;
}

void JorvelLinkDevice::storeUserHash(size_t slot, Data hash) {
  std::lock_guard lock(mutex());
  if (slot < kUserSlots) {
    slots_[slot] = std::move(hash);
    slotAge_[slot] = ++registrations_;
  }
}

void JorvelLinkDevice::writeMemory(uint32_t address, const Data& bytes) {
  std::lock_guard lock(mutex());
  for (size_t i = 0; i < bytes.size() && address + i < memory_.size(); ++i)
    memory_[address + i] = bytes[i];
}

// Gives fewer bytes than asked when the range runs past the end of memory_, and none when it
// starts there.
Data JorvelLinkDevice::readMemory(uint32_t address, size_t length) const {
  std::lock_guard lock(mutex());
  Data out;
  for (size_t i = 0; i < length && address + i < memory_.size(); ++i)
    out.append(memory_[address + i]);
  return out;
}

void JorvelLinkDevice::setBleValue(uint8_t parameterId, Data value) {
  std::lock_guard lock(mutex());
  bleValues_[parameterId] = std::move(value);
}

std::optional<Data> JorvelLinkDevice::bleValue(uint8_t parameterId) const {
  std::lock_guard lock(mutex());
  auto it = bleValues_.find(parameterId);
  return it == bleValues_.end() ? std::nullopt : std::optional<Data>(it->second);
}

// Rebuilds the table from the stored values. Entry 0 takes its text from ids 0x84 and 0x85 and its
// category from 0x86; entry 9 uses 0xB1, 0xB2 and 0xB3. Without a mask in 0x82 the table is empty;
// otherwise it has ten entries, and those with no stored values get an empty identifier and
// category 0.
std::vector<JorvelLinkDevice::NotificationEntry> JorvelLinkDevice::notificationTable() const {
  constexpr size_t kEntries = 10;
  std::lock_guard lock(mutex());
  auto value = [this](size_t id) {
    auto it = bleValues_.find(static_cast<uint8_t>(id));
    return it == bleValues_.end() ? Data() : it->second;
  };
  const Data mask = value(0x82);
  if (mask.empty())
    return {};
  // mask[0] is evaluated even when two bytes can be read, so the empty check above has to stay. A
  // mask of 05 00 gives 0x0005, which enables entries 0 and 2.
  const uint16_t bits = mask.readUInt16LE(0).value_or(mask[0]);
  std::vector<NotificationEntry> table;
  for (size_t i = 0; i < kEntries; ++i) {
    const size_t base = 0x83 + 5 * i;
    NotificationEntry entry;
    for (size_t part : {base + 1, base + 2}) {
      const Data text = value(part);
      for (size_t b = 0; b < text.size() && text[b] != 0; ++b)
        entry.identifier.push_back(static_cast<char>(text[b]));
    }
    const Data category = value(base + 3);
    entry.category = category.empty() ? 0 : category[0];
    entry.enabled = (bits >> i) & 1u;
    table.push_back(std::move(entry));
  }
  return table;
}

void JorvelLinkDevice::setDeviceInformation(const BluetoothUUID& characteristic, Data value) {
  std::lock_guard lock(mutex());
  if (auto* c = database().characteristic(characteristic))
    c->value = std::move(value);
}

std::optional<uint16_t> JorvelLinkDevice::periodicInterval() const {
  std::lock_guard lock(mutex());
  return periodicInterval_;
}

std::vector<Data> JorvelLinkDevice::jlRequests() const {
  std::lock_guard lock(mutex());
  return jlRequests_;
}

std::vector<Data> JorvelLinkDevice::systemRequests() const {
  std::lock_guard lock(mutex());
  return systemRequests_;
}

int JorvelLinkDevice::rejectedRequests() const {
  std::lock_guard lock(mutex());
  return rejected_;
}

bool JorvelLinkDevice::notifyTimer(Data value) {
  return notify(kNotificationTimer, std::move(value));
}

bool JorvelLinkDevice::stream(Data value) {
  std::lock_guard lock(mutex());
  if (configuration_.highReliability)
    return notify(kStreamComHighReliability, wrapHighReliability(value));
  return notify(kStreamCom, std::move(value));
}

// A fault waits until a response has a block with its index and is then used up. Two faults for
// one block hit two successive responses, in the order added.
void JorvelLinkDevice::addBlockFault(BlockFault fault) {
  std::lock_guard lock(mutex());
  blockFaults_.push_back(fault);
}

// Sets how many coming answers to spoil, replacing what was left of an earlier count; 0 turns it
// off. The other spoil and silence counters work the same way.
void JorvelLinkDevice::spoilCheckByte(int times) {
  std::lock_guard lock(mutex());
  spoilCheckByte_ = times;
}

void JorvelLinkDevice::spoilCrc32(int times) {
  std::lock_guard lock(mutex());
  spoilCrc32_ = times;
}

void JorvelLinkDevice::spoilSeriesCrc(int times) {
  std::lock_guard lock(mutex());
  spoilSeriesCrc_ = times;
}

void JorvelLinkDevice::spoilExtendedChecksum(int times) {
  std::lock_guard lock(mutex());
  spoilExtendedChecksum_ = times;
}

void JorvelLinkDevice::silenceJl(int times) {
  std::lock_guard lock(mutex());
  silenceJl_ = times;
}

void JorvelLinkDevice::silenceSystem(int times) {
  std::lock_guard lock(mutex());
  silenceSystem_ = times;
}

// Answers queue per command and serve one request each, oldest first, ahead of both the computed
// answer and the override.
void JorvelLinkDevice::queueSystemAnswer(uint8_t command, Data answer) {
  std::lock_guard lock(mutex());
  queuedSystemAnswers_[command].push_back(std::move(answer));
}

// Counts sound COM requests from now on. With 2, the next one passes normally; the one after it is
// recorded, but the link drops in place of an answer.
void JorvelLinkDevice::loseLinkAtRequest(int count) {
  std::lock_guard lock(mutex());
  loseLinkAt_ = count;
}

// The position in comOut() is the block index. A block gets ok even when its frame is later
// rejected, so the sender can tell only by the missing answer.
GattResponse JorvelLinkDevice::write(GattCharacteristic& characteristic,
                                     const Data& value,
                                     WriteType type) {
  const auto& out = comOut();
  for (size_t i = 0; i < out.size(); ++i)
    if (characteristic.uuid == out[i]) {
      blockWritten(i, value);
      return GattResponse::ok();
    }
  if (characteristic.uuid == kSystemCom) {
    systemRequests_.push_back(value);
    handleSystem(value);
    return GattResponse::ok();
  }
  if (characteristic.uuid == kNotificationTimer) {
    if (auto interval = value.readUInt16LE(0))
      periodicInterval_ = *interval;
    return GattResponse::ok();
  }
  return SimulatedDevice::write(characteristic, value, type);
}

// Keeps the vector and its old bytes, so a block counts only while present is set.
void JorvelLinkDevice::clearPendingBlocks() {
  for (auto& slot : pendingBlocks_)
    slot.present = false;
}

// A half-sent request and an open value access end with the link; user slots, stored values and
// queued answers stay for the next connection.
void JorvelLinkDevice::didDisconnect() {
  clearPendingBlocks();
  valueAccess_ = false;
  valueWrites_.clear();
}

// Joins blocks until the declared length is reached. With a first byte of 24 and 20-byte blocks,
// block 0 gives 20 bytes and the method waits; block 1 takes it past 24, and resize cuts off the
// rest. A block that arrives early is stored and counts once the gap before it is filled.
void JorvelLinkDevice::blockWritten(size_t index, const Data& block) {
  // A request starts on COM OUT 1; its first byte says how many bytes make it up.
  if (index == 0)
    clearPendingBlocks();
  if (pendingBlocks_.size() <= index)
    pendingBlocks_.resize(index + 1);
  pendingBlocks_[index].present = true;
  pendingBlocks_[index].bytes = block;
  const auto& first = pendingBlocks_.front();
  if (!first.present || first.bytes.empty())
    return;
  size_t declared = first.bytes[0];
  Data joined;
  for (size_t i = 0;
       i < pendingBlocks_.size() && pendingBlocks_[i].present && joined.size() < declared; ++i)
    joined.append(pendingBlocks_[i].bytes);
  if (joined.size() < declared)
    return;
  clearPendingBlocks();
  joined.resize(declared);

  std::optional<Data> frame;
  if (configuration_.highReliability)
    frame = unwrapHighReliability(joined);
  else
    frame = std::move(joined);
  if (!frame || !frameIsSound(*frame)) {
    ++rejected_;
    return;
  }
  jlRequests_.push_back(*frame);
  if (loseLinkAt_ > 0 && --loseLinkAt_ == 0) {
    after(configuration_.answerDelay, [this] { disconnect(); });
    return;
  }
  if (silenceJl_ > 0) {
    --silenceJl_;
    return;
  }
  // The frame moves into the callback, which runs after this method has returned and so takes the
  // mutex itself.
  after(configuration_.answerDelay, [this, request = std::move(*frame)] {
    std::lock_guard lock(mutex());
    handleJl(request);
  });
}

// The request's command byte picks the transport, so an answer from proprietary_ to command 0x03
// also goes out as extended packets.
void JorvelLinkDevice::handleJl(const Data& request) {
  auto answer = answerJl(request);
  if (!answer)
    return;
  if (request[1] == 0x03)
    sendExtended(std::move(*answer));
  else
    sendResponse(std::move(*answer));
}

void JorvelLinkDevice::setProprietaryCommands(std::shared_ptr<ProprietaryCommands> commands) {
  std::lock_guard lock(mutex());
  proprietary_ = std::move(commands);
}

void JorvelLinkDevice::setOneTimeMeasurementTask(std::shared_ptr<OneTimeMeasurementTask> task) {
  std::lock_guard lock(mutex());
  oneTimeMeasurement_ = std::move(task);
}

// proprietary_ sees each frame first, along with memory_, and its answer replaces the standard
// one. Otherwise the response code is the request code with the top bit set, such as 0x81 for
// 0x01.
std::optional<Data> JorvelLinkDevice::answerJl(const Data& f) {
  if (proprietary_)
    if (auto answer = proprietary_->answer(f, memory_))
      return answer;
  uint8_t code = f[1];
  Data echo{f[2], f[3], f[4], f[5]};
  // The length byte counts the whole frame: itself, the code, four echoed bytes, the data and the
  // two bytes that end it. Four data bytes give 12.
  auto standard = [&](uint8_t responseCode, const Data& data, uint8_t result) {
    Data body{static_cast<uint8_t>(data.size() + 8), responseCode};
    body.append(echo);
    body.append(data);
    return closeFrame(body, result);
  };
  switch (code) {
    case 0x00:
      return standard(0x80, {}, 0x00);
    case 0x01: {
      uint8_t rw = f[2] & 0xC0;
      // The 20-bit address takes its top four bits from f[2]: bytes 01 23 45 give 0x12345. The two
      // highest bits of f[2] choose the operation, 00 for a read and 11 for a write.
      uint32_t address = (static_cast<uint32_t>(f[2] & 0x0F) << 16) | (f[3] << 8) | f[4];
      size_t size = f[5];
      if (rw == 0x00 && size == 0)
        return standard(0x81, {}, useCheckResult_);  // the use check
      if (rw == 0x00) {
        // 247 data bytes plus 8 make 255, the most the length byte can state.
        if (size > 247 || address + size > memory_.size())
          return standard(0x81, {}, 0x01);
        return standard(0x81, Data(memory_.data() + address, size), 0x00);
      }
      if (rw == 0xC0 && f.size() == size + 8 && address + size <= memory_.size()) {
        std::copy(f.begin() + 6, f.begin() + 6 + static_cast<long>(size),
                  memory_.begin() + address);
        return standard(0x81, {}, 0x00);
      }
      return standard(0x81, {}, 0x01);
    }
    case 0x03: {
      uint32_t address = *f.readUInt32BE(2);
      uint32_t size = *f.readUInt32BE(6);
      // Subtracting keeps the test right for large sizes, where address + size in 32 bits could
      // wrap round to a small number.
      bool inRange = address < memory_.size() && size <= memory_.size() - address;
      Data data = inRange ? Data(memory_.data() + address, size) : Data{};
      Data body;
      // The length field has four bytes here. With 1 for the code, 8 echoed and 2 at the end that
      // makes 15, so 256 data bytes give 271, sent as 00 00 01 0F.
      body.appendUInt32BE(static_cast<uint32_t>(data.size() + 15));
      body.append(0x83);
      body.append(*f.slice(2, 8));
      body.append(data);
      return closeFrame(body, inRange ? 0x00 : 0x01);
    }
    case 0x0F:
      return closeFrame(Data{0x08, 0x8F, 0x00, 0x00, 0x00, f[5]}, 0x00);
    case 0x30:
      if (oneTimeMeasurement_)
        if (auto task = oneTimeMeasurement_->answer(f))
          return standard(0xB0, task->data, task->result);
      return standard(0xB0, {}, 0x00);
    default:
      return standard(static_cast<uint8_t>(code | 0x80), {}, 0x01);
  }
}

// With a blockLength of 16, a 40-byte answer goes out as 16, 16 and 8 bytes on the first three COM
// IN channels. Bytes beyond the last channel aren't sent.
void JorvelLinkDevice::sendResponse(Data frame) {
  // Done before the wrapping, so the outer CRC-32 covers the spoilt byte and only the inner check
  // fails.
  if (spoilCheckByte_ > 0) {
    --spoilCheckByte_;
    frame[frame.size() - 1] ^= 0xFF;
  }
  Data out;
  if (configuration_.highReliability) {
    out = wrapHighReliability(frame);
    if (spoilCrc32_ > 0) {
      --spoilCrc32_;
      out[out.size() - 1] ^= 0x01;
    }
  } else {
    out = std::move(frame);
  }
  const auto& ins = comIn();
  // At least 1, so that a block is never empty and the Corrupt case has a last byte to change.
  size_t length = std::max<size_t>(configuration_.blockLength, 1);
  for (size_t i = 0; i < ins.size() && i * length < out.size(); ++i) {
    Data block = *out.slice(i * length, std::min(length, out.size() - i * length));
    // A read of the characteristic gives the block even when its notification is lost.
    auto* c = database().characteristic(comInHandles_[i]);
    auto fault = std::find_if(blockFaults_.begin(), blockFaults_.end(),
                              [&](const BlockFault& f) { return f.block == i; });
    if (fault == blockFaults_.end()) {
      // The block becomes the characteristic's value as it is sent.
      if (c)
        notify(*c, std::move(block));
      continue;
    }
    if (c)
      c->value = block;
    BlockFault f = *fault;
    blockFaults_.erase(fault);
    switch (f.kind) {
      case BlockFault::Kind::Drop:
        break;
      case BlockFault::Kind::Corrupt: {
        Data spoilt = block;
        spoilt[spoilt.size() - 1] ^= 0x01;
        notify(ins[i], spoilt);
        // Spoilt on the air only: a read still gives the block as the device holds it.
        if (auto* c = database().characteristic(comInHandles_[i]))
          c->value = block;
        break;
      }
      case BlockFault::Kind::Delay:
        after(f.delay, [this, uuid = ins[i], block] {
          std::lock_guard lock(mutex());
          notify(uuid, block);
        });
        break;
    }
  }
}

// Packets aren't wrapped for high reliability, and block faults don't touch them. With a
// blockLength of 20 the payload limit is 11, as 9 bytes are held back; a blockLength of 9 or less
// gives 1. All packets use one characteristic, so a later read gives the last of them.
void JorvelLinkDevice::sendExtended(Data frame) {
  if (spoilCheckByte_ > 0) {
    --spoilCheckByte_;
    frame[frame.size() - 1] ^= 0xFF;
  }
  size_t payload = configuration_.blockLength > 9 ? configuration_.blockLength - 9 : 1;
  auto packets = extendedPackets(frame, payload);
  if (spoilExtendedChecksum_ > 0) {
    --spoilExtendedChecksum_;
    packets.back()[packets.back().size() - 1] ^= 0x01;
  }
  if (comIn().empty())
    return;
  const AttributeHandle in = comInHandles_.front();
  for (auto& packet : packets) {
    // The packet becomes the characteristic's value as it is sent.
    if (auto* c = database().characteristic(in))
      notify(*c, std::move(packet));
  }
}

// Works out the normal answer first, then lets the override and after it a queued answer replace
// it. The normal work still takes effect, so a registration can fill a slot even when its answer
// is replaced.
void JorvelLinkDevice::handleSystem(const Data& request) {
  if (request.empty())
    return;
  if (silenceSystem_ > 0) {
    --silenceSystem_;
    return;
  }
  Data hash = *request.suffix(1);
  Data answer;
  switch (request[0]) {
    case 0x02: {
      uint8_t state = 0x00;
      if (!encryptionAnswers_.empty()) {
        state = encryptionAnswers_.front();
        encryptionAnswers_.erase(encryptionAnswers_.begin());
      }
      answer = Data{0x82, state};
      break;
    }
    case 0x00: {
      uint8_t result = 0x00;
      if (registerResult_) {
        result = *registerResult_;
      } else if (hash.empty()) {
        result = 0x03;
      } else {
        // The same hash keeps its slot; a new one takes a free slot, or the oldest one.
        size_t slot = kUserSlots;
        // kUserSlots means no slot found yet, and each search runs only while that holds.
        for (size_t i = 0; i < kUserSlots && slot == kUserSlots; ++i)
          if (slots_[i] == hash)
            slot = i;
        for (size_t i = 0; i < kUserSlots && slot == kUserSlots; ++i)
          if (!slots_[i])
            slot = i;
        // Ages grow with each registration, so the smallest marks the oldest slot. If slot 1 has
        // age 2 and the others are higher, slot 1 takes the new hash and the next age. Registering
        // a known hash again renews its age too.
        if (slot == kUserSlots)
          slot = static_cast<size_t>(std::min_element(slotAge_.begin(), slotAge_.end()) -
                                     slotAge_.begin());
        slots_[slot] = hash;
        slotAge_[slot] = ++registrations_;
      }
      answer = Data{0x80, result};
      break;
    }
    case 0x01: {
      // An empty hash is never known, even if a slot holds an empty one.
      bool known = !hash.empty() && std::find(slots_.begin(), slots_.end(), hash) != slots_.end();
      answer = Data{0x81, authenticateResult_.value_or(known ? 0x00 : 0x01)};
      break;
    }
    default:
      answer = answerBleValue(request);
      break;
  }
  if (setupAnswerOverride_ && (request[0] == 0x00 || request[0] == 0x01))
    answer = *setupAnswerOverride_;
  auto queued = queuedSystemAnswers_.find(request[0]);
  if (queued != queuedSystemAnswers_.end() && !queued->second.empty()) {
    answer = std::move(queued->second.front());
    queued->second.erase(queued->second.begin());
  }
  answerSystem(std::move(answer));
}

// Values can be read and written only between 0x30, which opens access and clears the write log,
// and 0x31, which closes it. Without open access, 0x31, 0x33 and 0x34 answer with 0x19.
Data JorvelLinkDevice::answerBleValue(const Data& request) {
  uint8_t type = request[0];
  uint8_t id = request.at(1).value_or(0);
  switch (type) {
    case 0x30:
      valueAccess_ = true;
      valueWrites_.clear();
      return Data{0xB0, 0x00, 0x00, 0x00};
    case 0x31: {
      if (!valueAccess_)
        return Data{0xB1, 0x19, 0x00, 0x00};
      valueAccess_ = false;
      // Another second byte, or none, closes access without a checksum. Values already written
      // stay stored.
      if (request.at(1) != 0x01)
        return Data{0xB1, 0x00, 0x00, 0x00};
      uint8_t start = request.at(2).value_or(0);
      uint8_t end = request.at(3).value_or(0);
      Data series;
      // The checksum takes the values in the order they were written, not by id, and an id written
      // twice counts twice. A crc of 0x1234 is sent as 34 12.
      for (const auto& [param, data] : valueWrites_)
        if (param >= start && param <= end)
          series.append(data);
      uint16_t crc = crc16CcittFalse(series);
      if (spoilSeriesCrc_ > 0) {
        --spoilSeriesCrc_;
        crc = static_cast<uint16_t>(crc ^ 0xFFFF);
      }
      Data answer{0xB1, 0x00};
      answer.appendUInt16LE(crc);
      return answer;
    }
    case 0x33: {
      if (!valueAccess_)
        return Data{0xB3, 0x19, id, 0x00};
      auto it = bleValues_.find(id);
      if (it == bleValues_.end())
        return Data{0xB3, 0x03, id, 0x00};
      Data answer{0xB3, 0x00, id, static_cast<uint8_t>(it->second.size())};
      answer.append(it->second);
      return answer;
    }
    case 0x34: {
      if (!valueAccess_)
        return Data{0xB4, 0x19, id, 0x00};
      // A missing size becomes 0xFF and fails the limit of 16; a request with fewer bytes than its
      // size is refused too. The request 34 42 02 01 2C stores 01 2C under 0x42 and gets B4 00 42
      // 00.
      uint8_t size = request.at(2).value_or(0xFF);
      auto data = request.slice(3, size);
      if (size > 16 || !data)
        return Data{0xB4, 0x04, id, 0x00};
      bleValues_[id] = *data;
      valueWrites_.emplace_back(id, *data);
      return Data{0xB4, 0x00, id, 0x00};
    }
    default:
      return Data{static_cast<uint8_t>(type | 0x80), 0x01};
  }
}

// The mutex is taken when the callback runs, not here, and the answer is moved in so that it lives
// until then.
void JorvelLinkDevice::answerSystem(Data answer) {
  after(configuration_.answerDelay, [this, answer = std::move(answer)] {
    std::lock_guard lock(mutex());
    notify(kSystemCom, answer);
  });
}

}  // namespace sim
