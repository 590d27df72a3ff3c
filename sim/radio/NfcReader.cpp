/*
 * Plays a card reader driven by framed commands, together with the card lying on it. Written bytes
 * collect in rx_, process cuts them into frames, and handle answers reader commands itself or
 * passes an RF exchange on to cardCommand, which acts as the card. Answers leave through reply
 * after a delay, with an acknowledgement in front. generation_ ties a queued answer to the moment
 * it was made: an acknowledgement from the host or a call of setSilent raises it, and the answer
 * is dropped.
 */
#include "sim/radio/NfcReader.h"

#include <algorithm>

namespace sim {

namespace {

using platform::bluetooth::CharacteristicProperty::Notify;
using platform::bluetooth::CharacteristicProperty::Write;

// Wraps a payload in an extended frame: start bytes, little-endian length, length checksum,
// payload, payload checksum and a closing zero. Each checksum brings its sum to zero modulo 256.
// The payload D6 28 becomes 00 00 FF FF FF 02 00 FE D6 28 02 00.
Data frame(const Data& payload) {
  size_t n = payload.size();
  Data out{
      0x00, 0x00, 0xFF, 0xFF, 0xFF, static_cast<uint8_t>(n & 0xFF), static_cast<uint8_t>(n >> 8)};
  out.append(static_cast<uint8_t>(0 - (out[5] + out[6])));
  uint8_t sum = 0;
  for (size_t i = 0; i < n; ++i) {
    out.append(payload[i]);
    sum = static_cast<uint8_t>(sum + payload[i]);
  }
  out.append(static_cast<uint8_t>(0 - sum));
  out.append(0x00);
  return out;
}

// The same six bytes count as an acknowledgement when the host sends them; see process.
const Data kAck{0x00, 0x00, 0xFF, 0x00, 0xFF, 0x00};

uint16_t serviceKey(const Data& command, size_t at) {
  return static_cast<uint16_t>(command[at] | (command[at + 1] << 8));
}

}  // namespace

NfcReader::NfcReader(const std::string& name,
                     const NfcReaderUuids& uuids,
                     std::optional<platform::UUID> identifier)
    : SimulatedDevice(name, identifier), uuids_(uuids) {
  auto& db = database();
  auto service = db.addService(uuids.service);
  db.addCharacteristic(service, uuids.read, Notify);
  db.addCharacteristic(service, uuids.notify, Notify);
  db.addCharacteristic(service, uuids.write, Write);
  auto adv = advertising();
  adv.localName = name;
  setAdvertising(adv);
}

void NfcReader::insertCard(FelicaCard card) {
  std::lock_guard lock(mutex());
  card_ = std::move(card);
  // A negative value means no countdown, so one left from an earlier card does not remove the new
  // one.
  removeAfter_ = -1;
}

void NfcReader::removeCard() {
  std::lock_guard lock(mutex());
  card_.reset();
}

bool NfcReader::hasCard() const {
  std::lock_guard lock(mutex());
  return card_.has_value();
}

// The card still handles this many commands and is gone at the next. With 2, the third command
// finds no card. Empty commands, and those sent while no card is present, do not count.
void NfcReader::removeCardAfter(int commands) {
  std::lock_guard lock(mutex());
  removeAfter_ = commands;
}

void NfcReader::setSilent(bool silent) {
  std::lock_guard lock(mutex());
  silent_ = silent;
  // Drops answers already queued, even if silence ends again before they are due.
  ++generation_;
}

void NfcReader::setMailbox(uint16_t service, Responder responder, platform::Duration delay) {
  std::lock_guard lock(mutex());
  mailboxService_ = service;
  responder_ = std::move(responder);
  mailboxDelay_ = delay;
}

void NfcReader::setCommandType3(bool offered) {
  std::lock_guard lock(mutex());
  commandType3_ = offered;
}

void NfcReader::setModel(uint8_t id0, uint8_t id1, uint16_t pdDataVersion) {
  std::lock_guard lock(mutex());
  model_[0] = id0;
  model_[1] = id1;
  pdDataVersion_ = pdDataVersion;
}

std::vector<Data> NfcReader::commands() const {
  std::lock_guard lock(mutex());
  return commands_;
}

std::vector<Data> NfcReader::cardCommands() const {
  std::lock_guard lock(mutex());
  return cardCommands_;
}

int NfcReader::acknowledgementsReceived() const {
  std::lock_guard lock(mutex());
  return acks_;
}

GattResponse NfcReader::write(GattCharacteristic& c,
                              const Data& value,
                              platform::bluetooth::WriteType type) {
  if (c.uuid != uuids_.write)
    return SimulatedDevice::write(c, value, type);
  // A frame may arrive over several writes, and one write may hold several frames, so the bytes
  // are buffered first.
  rx_.append(value);
  process();
  return GattResponse::ok();
}

// Handles every complete frame in rx_ and leaves an incomplete one there for the next write.
void NfcReader::process() {
  for (;;) {
    // Skip what cannot start a frame (such as the zero bytes of an abort).
    while (rx_.size() >= 3 && !(rx_[0] == 0x00 && rx_[1] == 0x00 && rx_[2] == 0xFF))
      rx_ = *rx_.suffix(1);
    // Six bytes is the length of an acknowledgement, and enough to tell the kinds of frame apart.
    if (rx_.size() < 6)
      return;
    // Tested before the lengths are read, since these bytes would otherwise pass for a short frame
    // of length 0.
    if (rx_[3] == 0x00 && rx_[4] == 0xFF && rx_[5] == 0x00) {
      ++acks_;
      ++generation_;  // an acknowledgement from the host aborts the command in progress
      rx_ = *rx_.suffix(6);
      continue;
    }
    size_t offset, length;
    // FF FF where a short frame has its length and checksum marks an extended frame, whose
    // two-byte length comes next and whose payload starts at 8 instead of 5.
    if (rx_[3] == 0xFF && rx_[4] == 0xFF) {
      if (rx_.size() < 8)
        return;
      offset = 8;
      length = rx_[5] | (rx_[6] << 8);
    } else {
      offset = 5;
      length = rx_[3];
    }
    // The two extra bytes are the payload checksum and the closing zero.
    if (rx_.size() < offset + length + 2)
      return;
    Data payload = *rx_.slice(offset, length);
    rx_ = *rx_.suffix(offset + length + 2);
    handle(payload);
  }
}

void NfcReader::reply(const Data& payload, platform::Duration delay) {
  if (silent_)
    return;
  uint64_t generation = generation_;
  Data bytes = kAck;
  bytes.append(frame(payload));
  after(delay, [this, generation, bytes] {
    std::lock_guard lock(mutex());
    // Checked again when the delay is over, as the host may have aborted or the reader gone silent
    // meanwhile.
    if (generation != generation_ || silent_)
      return;
    // A value carries at most 20 bytes. The command type answer is 26 bytes with its
    // acknowledgement, so it goes out as 20 and 6.
    for (size_t at = 0; at < bytes.size(); at += 20)
      notify(uuids_.read, *bytes.slice(at, std::min<size_t>(20, bytes.size() - at)));
  });
}

void NfcReader::handle(const Data& payload) {
  // Logged before any test, so commands that get no answer are listed too.
  commands_.push_back(payload);
  if (silent_ || payload.size() < 2 || payload[0] != 0xD6)
    return;
  const uint8_t code = payload[1];
  // An answer repeats the command code plus one: 28 is answered with D7 29.
  Data answer{0xD7, static_cast<uint8_t>(code + 1)};
  platform::Duration delay = std::chrono::milliseconds(1);
  switch (code) {
    case 0x28:  // command type
      answer.append(Data{static_cast<uint8_t>(commandType3_ ? 0x08 : 0x00), 0, 0, 0, 0, 0, 0, 0});
      break;
    case 0x20:  // firmware version
      answer.append(Data{0x10, 0x01});
      break;
    case 0x22:  // PD-data version, little-endian
      answer.append(Data{static_cast<uint8_t>(pdDataVersion_ & 0xFF),
                         static_cast<uint8_t>(pdDataVersion_ >> 8)});
      break;
    case 0x24: {  // property
      Data property(32, 0);
      property[14] = model_[0];
      property[15] = model_[1];
      answer.append(property);
      break;
    }
    case 0x32:  // register tables
      answer.append(0x00);
      answer.append(rct1_);
      answer.append(rct2_);
      break;
    case 0x30:  // write register tables: pass (16), table 1, table 2
      if (payload.size() >= 20) {
        // Byte 18 counts the three-byte entries of table 1, and each table is stored with its
        // count byte. With two entries, table 1 is bytes 18 to 24 and table 2 starts at 25, so at
        // least 26 bytes are needed. A shorter payload leaves the tables as they were.
        size_t c1 = payload[18];
        if (payload.size() >= 20 + 3 * c1) {
          rct1_ = *payload.slice(18, 1 + 3 * c1);
          rct2_ = *payload.suffix(19 + 3 * c1);
        }
      }
      answer.append(0x00);
      break;
    case 0x04:  // RF exchange
      answer = rfExchange(payload, &delay);
      break;
    default:
      answer.append(0x00);
      break;
  }
  reply(answer, delay);
}

Data NfcReader::rfExchange(const Data& payload, platform::Duration* delay) {
  Data answer{0xD7, 0x05};
  // The time limit is little-endian in units of 100 microseconds: E8 03 is 1000, or 100 ms. It is
  // the delay of the answer when the card stays silent.
  uint32_t t = payload.size() >= 4 ? payload[2] | (payload[3] << 8) : 0;
  std::optional<Data> cardReply;
  // Byte 4 is a length that includes itself, so the card command is one byte shorter: 06 announces
  // five bytes from offset 5.
  if (payload.size() >= 6 && payload[4] >= 2 && payload.size() >= 4u + payload[4])
    cardReply = cardCommand(*payload.slice(5, payload[4] - 1));
  if (!cardReply) {
    // No card answered within the card time limit.
    *delay = std::chrono::microseconds(100) * t;
    answer.append(Data{0x00, 0x02, 0x00, 0x00, 0x00});
    return answer;
  }
  *delay = std::chrono::milliseconds(2);
  answer.append(Data{0x00, 0x00, 0x00, 0x00, 0x08});
  answer.append(static_cast<uint8_t>(cardReply->size() + 1));
  answer.append(*cardReply);
  return answer;
}

// Acts as the card. An empty result means that the card stays silent, which rfExchange reports as
// a timeout; malformed commands and a wrong IDm end this way too.
std::optional<Data> NfcReader::cardCommand(const Data& command) {
  cardCommands_.push_back(command);
  if (!card_ || command.empty())
    return std::nullopt;
  if (removeAfter_ == 0) {
    card_.reset();
    return std::nullopt;
  }
  if (removeAfter_ > 0)
    --removeAfter_;
  FelicaCard& card = *card_;
  auto idmMatches = [&] { return command.size() >= 9 && *command.slice(1, 8) == card.idm; };
  switch (command[0]) {
    case 0x00: {  // polling
      if (command.size() < 5)
        return std::nullopt;
      // The system code is big-endian, unlike the service codes below, and FFFF matches every
      // card.
      uint16_t wanted = static_cast<uint16_t>((command[1] << 8) | command[2]);
      if (wanted != 0xFFFF && wanted != card.systemCode)
        return std::nullopt;
      Data out{0x01};
      out.append(card.idm);
      out.append(card.pmm);
      if (command[3] == 0x01)
        out.append(Data{static_cast<uint8_t>(card.systemCode >> 8),
                        static_cast<uint8_t>(card.systemCode & 0xFF)});
      return out;
    }
    case 0x06:    // read without encryption
    case 0x08: {  // write without encryption
      if (!idmMatches() || command.size() < 10)
        return std::nullopt;
      const bool write = command[0] == 0x08;
      size_t at = 9;
      size_t services = command[at++];
      // The extra byte is the block count, so reading it below stays in bounds. One service needs
      // 13 bytes.
      if (command.size() < at + 2 * services + 1)
        return std::nullopt;
      std::vector<uint16_t> codes;
      for (size_t i = 0; i < services; ++i, at += 2)
        codes.push_back(serviceKey(command, at));
      size_t count = command[at++];
      std::vector<std::pair<uint16_t, uint16_t>> list;
      for (size_t i = 0; i < count; ++i) {
        if (at >= command.size())
          return std::nullopt;
        // The low four bits pick one of the service codes above. The top bit marks a two-byte
        // element with a one-byte block number; otherwise the number has two bytes, low first. 80
        // 05 is block 5 and 00 05 01 is block 0x0105, both of the first service.
        uint8_t head = command[at];
        size_t index = head & 0x0F;
        uint16_t block;
        if (head & 0x80) {
          if (at + 1 >= command.size())
            return std::nullopt;
          block = command[at + 1];
          at += 2;
        } else {
          if (at + 2 >= command.size())
            return std::nullopt;
          block = static_cast<uint16_t>(command[at + 1] | (command[at + 2] << 8));
          at += 3;
        }
        if (index >= codes.size())
          return std::nullopt;
        list.emplace_back(codes[index], block);
      }
      Data out{static_cast<uint8_t>(command[0] + 1)};
      out.append(card.idm);
      // One unknown service refuses the whole command before anything is stored. It also means
      // that the lookups with [] below find existing services and add none.
      bool known = std::all_of(list.begin(), list.end(),
                               [&](auto& e) { return card.blocks.count(e.first) != 0; });
      if (!known) {
        out.append(Data{0x01, 0xA6});
        return out;
      }
      if (write) {
        // at now points to the block data. The length is checked for all blocks first, so a short
        // command writes none of them.
        if (command.size() < at + 16 * count)
          return std::nullopt;
        Data request;
        for (size_t i = 0; i < count; ++i) {
          Data block = *command.slice(at + 16 * i, 16);
          card.blocks[list[i].first][list[i].second] = block;
          if (list[i].first == mailboxService_)
            request.append(block);
        }
        if (responder_ && !list.empty() && list.front().first == mailboxService_ &&
            list.front().second == 0xB0) {
          // The device takes the request; its answer shows up after a while.
          for (uint16_t b = 0xB0; b <= 0xBB; ++b)
            card.blocks[mailboxService_][b] = Data(16, 0xFF);
          auto answer = responder_(request);
          if (answer) {
            uint64_t generation = generation_;
            Data padded = *answer;
            // Fills the answer up to 12 * 16 = 192 bytes so that each slice below exists: 100
            // bytes get 92 zeros. Of a longer answer only the first 192 bytes are stored.
            padded.append(Data(192 - std::min<size_t>(192, padded.size()), 0));
            after(mailboxDelay_, [this, padded, generation] {
              std::lock_guard lock(mutex());
              (void)generation;
              // The card may have been removed during the delay, so card_ is looked up anew
              // instead of using the earlier reference.
              if (!card_)
                return;
              for (uint16_t b = 0; b < 12; ++b)
                card_->blocks[mailboxService_][0xB0 + b] = *padded.slice(16 * b, 16);
            });
          }
        }
        out.append(Data{0x00, 0x00});
        return out;
      }
      out.append(Data{0x00, 0x00, static_cast<uint8_t>(count)});
      for (auto& [service, block] : list) {
        auto& blocks = card.blocks[service];
        // Uses find so that reading a block never written gives 16 zero bytes without creating it.
        auto it = blocks.find(block);
        out.append(it == blocks.end() ? Data(16, 0) : it->second);
      }
      return out;
    }
    default:
      return std::nullopt;
  }
}

}  // namespace sim
