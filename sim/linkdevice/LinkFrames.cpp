/*
 * Builds and checks the byte formats of the link. A command frame carries its own length in byte 0
 * and ends in an XOR byte; closeFrame produces that ending and frameIsSound verifies it. The
 * high-reliability envelope wraps such a frame behind two head bytes and a CRC-32, and unwrapping
 * returns the inner frame without judging it. All functions are stateless.
 */
#include "sim/linkdevice/LinkFrames.h"

#include <algorithm>

namespace sim::link {

uint8_t xorOf(const Data& bytes, size_t count) {
  uint8_t x = 0;
  for (size_t i = 0; i < count && i < bytes.size(); ++i)
    x = static_cast<uint8_t>(x ^ bytes[i]);
  return x;
}

// The caller sets the length byte beforehand and counts the two bytes added here: a six-byte body
// needs 0x08 at its head.
Data closeFrame(Data body, uint8_t result) {
  body.append(result);
  body.append(xorOf(body, body.size()));
  return body;
}

// The size test comes first because it guards the index accesses.
bool frameIsSound(const Data& frame) {
  return frame.size() >= 8 && frame[0] == frame.size() &&
         xorOf(frame, frame.size() - 1) == frame[frame.size() - 1];
}

uint32_t crc32(const Data& bytes) {
  uint32_t crc = 0xFFFFFFFFu;
  for (uint8_t b : bytes) {
    crc ^= b;
    for (int k = 0; k < 8; ++k)
      crc = (crc & 1u) ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
  }
  return ~crc;
}

// Works from the highest bit down, unlike crc32, which shifts towards the low bit.
uint16_t crc16CcittFalse(const Data& bytes) {
  uint16_t crc = 0xFFFF;
  for (uint8_t b : bytes) {
    crc = static_cast<uint16_t>(crc ^ (b << 8));
    for (int k = 0; k < 8; ++k)
      crc = (crc & 0x8000) ? static_cast<uint16_t>((crc << 1) ^ 0x1021)
                           : static_cast<uint16_t>(crc << 1);
  }
  return crc;
}

Data wrapHighReliability(const Data& frame) {
  Data out(frame.size() + 2);
  // Total length: two head bytes, the frame and four CRC bytes, so an 8-byte frame gives 14. The
  // CRC is taken after the head is filled in and covers it.
  out[0] = static_cast<uint8_t>(frame.size() + 6);
  out[1] = 0xD0;
  std::copy(frame.begin(), frame.end(), out.vector().begin() + 2);
  out.appendUInt32LE(crc32(out));
  return out;
}

std::optional<Data> unwrapHighReliability(const Data& envelope) {
  if (envelope.size() < 6 || envelope[1] != 0xD0)
    return std::nullopt;
  size_t body = envelope.size() - 4;
  if (*envelope.readUInt32LE(body) != crc32(*envelope.slice(0, body)))
    return std::nullopt;
  return envelope.slice(2, body - 2);
}

std::vector<Data> extendedPackets(const Data& frame, size_t payload) {
  std::vector<Data> packets;
  // A payload of zero would never advance the offset and the loop would not end.
  payload = std::max<size_t>(payload, 1);
  size_t offset = 0;
  uint16_t sequence = 0;
  // Runs at least once, so an empty frame still yields one packet marked as last. A 20-byte frame
  // with payload 16 gives packets of 16 bytes (flag 0x00, sequence 0) and 4 bytes (flag 0x20,
  // sequence 1).
  do {
    size_t take = std::min(payload, frame.size() - offset);
    bool last = offset + take >= frame.size();
    Data p{0xFE, 0x01};
    p.appendUInt16BE(static_cast<uint16_t>(take));
    p.append(last ? 0x20 : 0x00);
    p.appendUInt16BE(sequence++);
    p.append(frame.bytes() + offset, take);
    // Sums head and payload before the sum itself is appended.
    uint32_t sum = 0;
    for (uint8_t b : p)
      sum += b;
    p.appendUInt16BE(static_cast<uint16_t>(sum));
    packets.push_back(std::move(p));
    offset += take;
  } while (offset < frame.size());
  return packets;
}

}  // namespace sim::link
