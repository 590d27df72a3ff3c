// The notification names of the voice notes and the user-info key that carries the recording
// identifier in each; every value equals its name.
#pragma once

namespace ritmova {

inline constexpr const char* ZQAudioTranscriptionNotificationUUIDKey =
    "ZQAudioTranscriptionNotificationUUIDKey";
inline constexpr const char* ZQAudioTranscriptionConversionStarted =
    "ZQAudioTranscriptionConversionStarted";
inline constexpr const char* ZQAudioTranscriptionDidBegin = "ZQAudioTranscriptionDidBegin";
inline constexpr const char* ZQAudioTranscriptionUploadStarted =
    "ZQAudioTranscriptionUploadStarted";
inline constexpr const char* ZQAudioTranscriptionUploadCompletedSuccessfully =
    "ZQAudioTranscriptionUploadCompletedSuccessfully";
inline constexpr const char* ZQAudioTranscriptionUploadFailed = "ZQAudioTranscriptionUploadFailed";
inline constexpr const char* ZQAudioTranscriptionDidFinish = "ZQAudioTranscriptionDidFinish";
inline constexpr const char* ZQAudioTranscriptionConversionCompleted =
    "ZQAudioTranscriptionConversionCompleted";
inline constexpr const char* ZQAudioTranscriptionConversionFailed =
    "ZQAudioTranscriptionConversionFailed";
inline constexpr const char* ZQAudioTranscriptionDataDictionaryKey =
    "ZQAudioTranscriptionDataDictionaryKey";

}  // namespace ritmova
