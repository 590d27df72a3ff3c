/*
 * Checks the description, then writes a text header followed by the same grey frame as many times
 * as asked. Failures come back as errors: code 1 for a bad description, code 2 for a file that
 * cannot be opened or written.
 */
#include "platform/testing/TestVideo.h"

#include <fstream>
#include <string>

namespace platform::testing {

Result<void> writeTestVideo(const std::filesystem::path& path, const TestVideoSpec& spec) {
  // Both sizes must be even because the chroma planes halve each of them: 16x8 gives 128 luma
  // bytes and two planes of 32, 192 in all.
  if (spec.width <= 0 || spec.height <= 0 || spec.width % 2 || spec.height % 2 ||
      spec.framesPerSecond <= 0 || spec.frames < 0 || spec.pixelAspectWidth <= 0 ||
      spec.pixelAspectHeight <= 0)
    return tl::unexpected(Error::withDescription("TestVideo", 1, "Invalid video description"));
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out)
    return tl::unexpected(Error::withDescription("TestVideo", 2, "Cannot write " + path.string()));
  out << "YUV4MPEG2 W" << spec.width << " H" << spec.height << " F" << spec.framesPerSecond
      << ":1 Ip A" << spec.pixelAspectWidth << ":" << spec.pixelAspectHeight << " C420jpeg\n";
  // 4:2:0: a full-size luma plane and two quarter-size chroma planes.
  std::string frame(static_cast<size_t>(spec.width) * spec.height * 3 / 2, '\x80');
  for (int i = 0; i < spec.frames; ++i)
    out << "FRAME\n" << frame;
  // Closing flushes the buffered bytes, so the check below also catches a write that fails only
  // now.
  out.close();
  if (!out)
    return tl::unexpected(Error::withDescription("TestVideo", 2, "Cannot write " + path.string()));
  return {};
}

}  // namespace platform::testing
