// LinkFrames: the device side's own reading and writing of the link's byte formats: command
// frames closed by an XOR check byte, the high-reliability envelope with its CRC-32, the packets
// of an extended response with their 16-bit sums, and the CRC-16 that confirms a series of value
// writes. Written apart from the library so that each checks the other.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/foundation/Data.h"

namespace sim::link {

using platform::Data;

uint8_t xorOf(const Data& bytes, size_t count);
// Appends the zero-free result byte and the check byte over everything before it.
Data closeFrame(Data body, uint8_t result);
// A whole frame whose length byte and check byte agree with its bytes.
bool frameIsSound(const Data& frame);

uint32_t crc32(const Data& bytes);
uint16_t crc16CcittFalse(const Data& bytes);

Data wrapHighReliability(const Data& frame);
// nullopt for a short envelope or a wrong CRC-32.
std::optional<Data> unwrapHighReliability(const Data& envelope);

// Cuts a response frame into extended-response packets with payloads of at most `payload` bytes.
std::vector<Data> extendedPackets(const Data& frame, size_t payload);

}  // namespace sim::link
