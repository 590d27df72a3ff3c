// ECGFrame: one sample instant of the six limb leads, in recording-file units, in the order of the
// file's data blocks: I, II, III, aVR, aVL, aVF. A frame buffer is a contiguous array of frames;
// a lead without a sample holds JKW_INT_NULL (32767).
#pragma once

#include <cstdint>

namespace ritmova {

struct ECGFrame {
  int16_t leads[6];
};

static_assert(sizeof(ECGFrame) == 12, "a frame is six packed 16-bit samples");

}  // namespace ritmova
