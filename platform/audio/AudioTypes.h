// AudioTypes: the values of the audio stand-in: 32-bit statuses (0 is success), stream
// descriptions, buffer lists, time stamps, the input callback and the component description of
// the capture unit, with the platform's numeric codes (format flags 41 = float, packed,
// non-interleaved; scope 1 input, 2 output; element 1 the microphone side).
#pragma once

#include <array>
#include <cstdint>

namespace platform::audio {

using OSStatus = int32_t;
using AudioUnitScope = uint32_t;
using AudioUnitElement = uint32_t;
using AudioUnitRenderActionFlags = uint32_t;

// Statuses the stand-in answers.
namespace AudioStatus {
inline constexpr OSStatus noErr = 0;
inline constexpr OSStatus paramError = -50;
inline constexpr OSStatus invalidProperty = -10879;
inline constexpr OSStatus invalidElement = -10877;
inline constexpr OSStatus tooManyFramesToProcess = -10874;
inline constexpr OSStatus formatNotSupported = -10868;
inline constexpr OSStatus uninitialized = -10867;
inline constexpr OSStatus invalidScope = -10866;
inline constexpr OSStatus propertyNotWritable = -10865;
inline constexpr OSStatus cannotDoInCurrentContext = -10863;
inline constexpr OSStatus invalidPropertyValue = -10851;
inline constexpr OSStatus initialized = -10849;
inline constexpr OSStatus instanceInvalidated = -66749;
}  // namespace AudioStatus

namespace AudioUnitScopes {
inline constexpr AudioUnitScope global = 0;
inline constexpr AudioUnitScope input = 1;
inline constexpr AudioUnitScope output = 2;
}  // namespace AudioUnitScopes

// A four-character code as the platform writes it ('lpcm').
constexpr uint32_t fourCharCode(const char (&code)[5]) {
  return (static_cast<uint32_t>(static_cast<unsigned char>(code[0])) << 24) |
         (static_cast<uint32_t>(static_cast<unsigned char>(code[1])) << 16) |
         (static_cast<uint32_t>(static_cast<unsigned char>(code[2])) << 8) |
         static_cast<uint32_t>(static_cast<unsigned char>(code[3]));
}

namespace AudioFormats {
inline constexpr uint32_t linearPCM = fourCharCode("lpcm");
inline constexpr uint32_t mpeg4AAC = fourCharCode("aac ");
// Format flags.
inline constexpr uint32_t isFloat = 1;
inline constexpr uint32_t isBigEndian = 2;
inline constexpr uint32_t isSignedInteger = 4;
inline constexpr uint32_t isPacked = 8;
inline constexpr uint32_t isNonInterleaved = 32;
}  // namespace AudioFormats

// The description of a sample stream (40 bytes, as the platform lays it out).
struct AudioStreamBasicDescription {
  double sampleRate = 0;
  uint32_t formatID = 0;
  uint32_t formatFlags = 0;
  uint32_t bytesPerPacket = 0;
  uint32_t framesPerPacket = 0;
  uint32_t bytesPerFrame = 0;
  uint32_t channelsPerFrame = 0;
  uint32_t bitsPerChannel = 0;
  uint32_t reserved = 0;

  // Linear PCM, 32-bit float, packed, one channel, interleaved or not.
  static AudioStreamBasicDescription monoFloat(double sampleRate, bool nonInterleaved);
  friend bool operator==(const AudioStreamBasicDescription&,
                         const AudioStreamBasicDescription&) = default;
};
static_assert(sizeof(AudioStreamBasicDescription) == 40);

struct AudioBuffer {
  uint32_t numberChannels = 1;
  uint32_t dataByteSize = 0;
  // Null asks the unit to render into memory of its own and point here.
  void* data = nullptr;
};

// A list of up to maxBuffers buffers, held by value so that copying it allocates nothing.
struct AudioBufferList {
  static constexpr uint32_t maxBuffers = 8;
  uint32_t numberBuffers = 1;
  std::array<AudioBuffer, maxBuffers> buffers{};
};

struct AudioTimeStamp {
  // Frames since the unit started.
  double sampleTime = 0;
  // The clock's monotonic time of the first frame, in nanoseconds.
  uint64_t hostTime = 0;
  uint32_t flags = 0;
};

// The input callback: the context given with it, flags, the time stamp of the first frame, the
// element (1) and the number of frames ready to render; ioData is null for input callbacks.
using AURenderCallback = OSStatus (*)(void* inRefCon,
                                      AudioUnitRenderActionFlags* ioActionFlags,
                                      const AudioTimeStamp* inTimeStamp,
                                      uint32_t inBusNumber,
                                      uint32_t inNumberFrames,
                                      AudioBufferList* ioData);

struct AURenderCallbackStruct {
  AURenderCallback inputProc = nullptr;
  void* inputProcRefCon = nullptr;
};
static_assert(sizeof(AURenderCallbackStruct) == 16);

struct AudioComponentDescription {
  uint32_t componentType = 0;
  uint32_t componentSubType = 0;
  uint32_t componentManufacturer = 0;
  uint32_t componentFlags = 0;
  uint32_t componentFlagsMask = 0;
};

// The one component the stand-in has: the input-output unit of the phone's audio hardware.
namespace AudioComponents {
inline constexpr uint32_t typeOutput = fourCharCode("auou");
inline constexpr uint32_t subTypeRemoteIO = fourCharCode("rioc");
inline constexpr uint32_t manufacturerPlatform = fourCharCode("appl");
}  // namespace AudioComponents

}  // namespace platform::audio
