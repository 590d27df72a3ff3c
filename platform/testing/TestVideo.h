// TestVideo: writes a small uncompressed video (a YUV4MPEG2 stream of plain grey frames) that the
// media player reads like any other video file: its length is frames / frame rate, its picture
// size the one given. For tests and demos that need a real file to play.
#pragma once

#include <filesystem>

#include "platform/foundation/Error.h"

namespace platform::testing {

struct TestVideoSpec {
  int width = 16;
  int height = 8;
  int framesPerSecond = 25;
  int frames = 50;
  // The pixel aspect ratio (width:height of one pixel).
  int pixelAspectWidth = 1;
  int pixelAspectHeight = 1;
};

Result<void> writeTestVideo(const std::filesystem::path& path, const TestVideoSpec& spec = {});

}  // namespace platform::testing
