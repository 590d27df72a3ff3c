// ZQAudioUtilities: the format and buffer helpers of the microphone capture: buffer lists sized for
// a number of frames, the mono float and mono AAC descriptions, format tests, the RMS of a block
// of samples and the check of an audio status (which writes a failed status to standard error).
#pragma once

#include <cstdint>
#include <string>

#include "platform/audio/AudioTypes.h"

namespace ritmova {

class ZQAudioUtilities {
 public:
  using ASBD = platform::audio::AudioStreamBasicDescription;

  // One buffer when interleaved, else one per channel (at most the list's capacity); each holds
  // frames × (interleaved ? channels : 1) × 4 zeroed bytes. Free it with freeBufferList.
  static platform::audio::AudioBufferList* audioBufferListWithNumberOfFrames(uint32_t frames,
                                                                             uint32_t channels,
                                                                             bool interleaved);
  // Frees every buffer's data, then the list; null is ignored.
  static void freeBufferList(platform::audio::AudioBufferList* list);

  // Linear PCM, flags 9 (float, packed), 4 bytes per packet and frame, 1 frame per packet,
  // 1 channel, 32 bits.
  static ASBD monoFloatFormatWithSampleRate(float sampleRate);
  // MPEG-4 AAC, 1 channel, 1024 frames per packet; the other fields 0 (variable).
  static ASBD monoM4AFormatWithSampleRate(float sampleRate);
  static bool isFloatFormat(const ASBD& format);
  static bool isInterleaved(const ASBD& format);
  static bool isLinearPCM(const ASBD& format);
  // The square root of the mean square; 0 for length 0.
  static float RMS(const float* samples, uint32_t length);

  // Status 0 passes silently; any other writes "Error: <operation> (<code>)" and a newline to
  // standard error, the code as four characters in single quotes when all four bytes are
  // printable, else in decimal. Returns the status.
  static platform::audio::OSStatus checkResult(platform::audio::OSStatus status,
                                               const char* operation);
  // The line checkResult writes for a failed status.
  static std::string checkResultText(platform::audio::OSStatus status, const char* operation);
};

}  // namespace ritmova
