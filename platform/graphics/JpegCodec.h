// Internal to the graphics layer: JPEG decoding and encoding over libjpeg-turbo, on packed RGB.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/foundation/Data.h"
#include "platform/foundation/Error.h"

namespace platform::graphics::jpeg {

struct Decoded {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;  // width * height * 3
};

// Decodes baseline and progressive JPEG in grey, YCbCr, RGB or CMYK. Images wider or higher than
// maxSide or of more than maxPixels pixels, and damaged data, answer an error.
Result<Decoded> decode(const Data& bytes, int maxSide, long maxPixels);
// Encodes packed RGB as a JFIF file at quality 0 to 1.
Result<Data> encode(const std::vector<uint8_t>& rgb, int width, int height, double quality);

}  // namespace platform::graphics::jpeg
