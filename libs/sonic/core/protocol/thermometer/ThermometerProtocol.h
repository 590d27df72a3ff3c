// ThermometerProtocol: the frame decoder, the last stage of the data branch. It takes the bits of
// a frame one at a time (put runs on the caller's thread, the pulse-width demodulator's), checks
// every field as soon as its last bit has arrived (and again with every later bit), rejects a
// frame at its first bad field or a wrong CRC, and hands each good frame on as a new
// ThermometerData to every stage chained behind it. Its answer per bit tells the demodulator what
// to do next: 0 send more bits, 1 a frame was delivered, -1 the frame was rejected or the input
// aborted (the value 2). After 1 or -1 the decoder is empty and the next bit starts a new frame.
// There is no time limit inside a frame and no memory of earlier frames: repeats are delivered.
//
// The frame, 56 bits, most significant bit of each field first; bits 0-39 arrive whitened with
// WHITENING_PATTERN (its most significant bit with the first bit of every byte), the CRC as is:
//   PROTOCOL_VERSION 3 (0), V0_COMMAND 2 (0 prediction, 1 actual; model 1 sends 1 only),
//   MODEL 10 (1, 2, 341), SEQUENCE 8, TEMP_UNIT 1 (0 Celsius, 1 Fahrenheit; model 2 sends 0 only),
//   BODY_TEMP 16 (thousandths of a degree Celsius: 31950-42049 with unit 0, 31973-42027 with
//   unit 1, 0 below range, 65535 above range), CRC 16 (BitArray::crc16 over bits 0-39).
#pragma once

#include <cstdint>
#include <memory>

#include "core/bit/BitArray.h"
#include "core/bit/BitField.h"
#include "core/protocol/Protocol.h"
#include "core/protocol/thermometer/ThermometerData.h"
#include "core/util/stream/SyncStream.h"

namespace sonolink {

class ThermometerProtocol : public SyncStream<uint8_t, std::shared_ptr<ThermometerData>>,
                            public Protocol {
 public:
  // The whitening pattern the thermometer applies to bits 0-39.
  static constexpr uint8_t WHITENING_PATTERN = 0x4B;

  static const BitField PROTOCOL_VERSION;
  static const BitField V0_COMMAND;
  static const BitField MODEL;
  static const BitField SEQUENCE;
  static const BitField TEMP_UNIT;
  static const BitField BODY_TEMP;
  static const BitField CRC;

  ThermometerProtocol();

  // Takes the next bit: 0 or 1, 2 for an aborted input, any other value as its lowest bit.
  int process(uint8_t& bit) override;
  // Empties the decoder and returns code.
  int clear(int code);

  const char* TAG() const override { return "ThermometerProtocol"; }

 private:
  // The answer for the bits received so far: 0 incomplete, 1 delivered, -1 rejected.
  int check();
  std::shared_ptr<ThermometerData> reading(int32_t model,
                                           uint8_t command,
                                           uint8_t unit,
                                           int32_t bodyTemp) const;

  BitArray bits;
  // When the frame's first bit arrived, whole seconds since 1970; -1 while the decoder is empty.
  int64_t frameStartTime = -1;
};

}  // namespace sonolink
