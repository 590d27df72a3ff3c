#include "recording/ZQAudioUtilities.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace ritmova {

using namespace platform::audio;

AudioBufferList* ZQAudioUtilities::audioBufferListWithNumberOfFrames(uint32_t frames,
                                                                     uint32_t channels,
                                                                     bool interleaved) {
  auto* list = new AudioBufferList();
  uint32_t buffers = interleaved ? 1 : channels;
  if (buffers > AudioBufferList::maxBuffers)
    buffers = AudioBufferList::maxBuffers;
  const uint32_t perBuffer = interleaved ? channels : 1;
  list->numberBuffers = buffers;
  for (uint32_t i = 0; i < buffers; ++i) {
    const size_t bytes = static_cast<size_t>(frames) * perBuffer * 4;
    list->buffers[i].numberChannels = perBuffer;
    list->buffers[i].dataByteSize = static_cast<uint32_t>(bytes);
    list->buffers[i].data = std::calloc(bytes > 0 ? bytes : 1, 1);
  }
  return list;
}

void ZQAudioUtilities::freeBufferList(AudioBufferList* list) {
  if (!list)
    return;
  for (uint32_t i = 0; i < list->numberBuffers && i < AudioBufferList::maxBuffers; ++i) {
    std::free(list->buffers[i].data);
    list->buffers[i].data = nullptr;
  }
  delete list;
}

ZQAudioUtilities::ASBD ZQAudioUtilities::monoFloatFormatWithSampleRate(float sampleRate) {
  ASBD f;
  f.sampleRate = sampleRate;
  f.formatID = AudioFormats::linearPCM;
  f.formatFlags = AudioFormats::isFloat | AudioFormats::isPacked;
  f.bytesPerPacket = 4;
  f.framesPerPacket = 1;
  f.bytesPerFrame = 4;
  f.channelsPerFrame = 1;
  f.bitsPerChannel = 32;
  return f;
}

ZQAudioUtilities::ASBD ZQAudioUtilities::monoM4AFormatWithSampleRate(float sampleRate) {
  ASBD f;
  f.sampleRate = sampleRate;
  f.formatID = AudioFormats::mpeg4AAC;
  f.channelsPerFrame = 1;
  f.framesPerPacket = 1024;
  return f;
}

bool ZQAudioUtilities::isFloatFormat(const ASBD& format) {
  return (format.formatFlags & AudioFormats::isFloat) != 0;
}

bool ZQAudioUtilities::isInterleaved(const ASBD& format) {
  return (format.formatFlags & AudioFormats::isNonInterleaved) == 0;
}

bool ZQAudioUtilities::isLinearPCM(const ASBD& format) {
  return format.formatID == AudioFormats::linearPCM;
}

float ZQAudioUtilities::RMS(const float* samples, uint32_t length) {
  if (length == 0 || !samples)
    return 0.0f;
  float sum = 0.0f;
  for (uint32_t i = 0; i < length; ++i)
    sum += samples[i] * samples[i];
  return std::sqrt(sum / static_cast<float>(length));
}

std::string ZQAudioUtilities::checkResultText(OSStatus status, const char* operation) {
  const auto u = static_cast<uint32_t>(status);
  const char bytes[4] = {static_cast<char>(u >> 24), static_cast<char>((u >> 16) & 0xFF),
                         static_cast<char>((u >> 8) & 0xFF), static_cast<char>(u & 0xFF)};
  std::string code;
  bool printable = true;
  for (char c : bytes)
    printable = printable && std::isprint(static_cast<unsigned char>(c));
  if (printable)
    code = std::string("'") + std::string(bytes, 4) + "'";
  else
    code = std::to_string(status);
  return std::string("Error: ") + (operation ? operation : "") + " (" + code + ")\n";
}

OSStatus ZQAudioUtilities::checkResult(OSStatus status, const char* operation) {
  if (status == 0)
    return status;
  const std::string line = checkResultText(status, operation);
  std::fputs(line.c_str(), stderr);
  return status;
}

}  // namespace ritmova
