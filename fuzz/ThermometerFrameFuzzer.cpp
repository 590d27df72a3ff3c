// libFuzzer target for the sonic thermometer's frame decoder: each input byte is one bit as the
// pulse-width demodulator hands it on (its lowest two bits: 0, 1, 2 for an aborted input, 3 as
// its lowest bit). Besides the sanitizer's checks, the harness traps on an answer other than
// 0 (more bits), 1 (delivered) or -1 (rejected), and on a frame delivered before its 56 bits.
#include <cstddef>
#include <cstdint>

#include "core/protocol/thermometer/ThermometerProtocol.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  sonolink::ThermometerProtocol decoder;
  size_t bitsInFrame = 0;
  for (size_t i = 0; i < size; ++i) {
    uint8_t bit = bytes[i] & 3;
    const bool aborts = bit == 2;
    ++bitsInFrame;
    int answer = decoder.process(bit);
    if (answer != 0 && answer != 1 && answer != -1)
      __builtin_trap();
    if (answer == 1 && (aborts || bitsInFrame < 56))
      __builtin_trap();
    if (answer != 0)
      bitsInFrame = 0;
  }
  return 0;
}
