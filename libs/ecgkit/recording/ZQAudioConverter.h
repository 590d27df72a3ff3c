// ZQAudioConverter: turns a sound file (the voice WAV of a recording) into an M4A file of mono
// AAC. The file is read, decoded, encoded and written on a worker queue into a temporary name
// beside the output and renamed into place only when the whole export succeeded, so an existing
// M4A survives a failed export. An input without an audio track (or one that cannot be opened,
// or no AAC encoder) answers NO at once on the calling thread; the answer after an export comes on
// the main queue.
#pragma once

#include <functional>
#include <string>

namespace ritmova {

class ZQAudioConverter {
 public:
  static void encodeAudioFileToM4a(const std::string& inputPath,
                                   const std::string& outputPath,
                                   std::function<void(bool)> completionHandler);
};

}  // namespace ritmova
