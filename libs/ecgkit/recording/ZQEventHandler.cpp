/*
 * Translates engine callbacks into delegate calls, turning status codes, C strings and lead states
 * into the delegate's own types. Each callback locks the weak delegate for the length of its call,
 * so the delegate can't be destroyed midway. An event that finds it gone is dropped, not kept for
 * later.
 */
#include "recording/ZQEventHandler.h"

#include "recording/ZQAudioSessionManager.h"
#include "recording/core/DerivedLeads.h"

namespace ritmova {

namespace zq_event_handler_detail {

// Gives nullopt for a null or an empty path and otherwise copies the text, so the delegate doesn't
// depend on the engine's buffer.
std::optional<std::string> pathOrNil(const char* path) {
  if (!path || !*path)
    return std::nullopt;
  return std::string(path);
}

}  // namespace zq_event_handler_detail

// Code 4 gives 0 here but 3 in errorCodeForStatus, so the two tables can't stand in for each
// other.
uint64_t ZQEventHandler::completionStateForStatus(int32_t code) {
  switch (code) {
    case 2:
      return 1;
    case 3:
      return 2;
    default:
      return 0;
  }
}

// From 2 to 5 the result is one less than the status, so 5 gives 4; status 1 falls to the default.
int64_t ZQEventHandler::errorCodeForStatus(int32_t code) {
  switch (code) {
    case 2:
      return 1;
    case 3:
      return 2;
    case 4:
      return 3;
    case 5:
      return 4;
    default:
      return 0;
  }
}

void ZQEventHandler::RecordingStarted() {
  if (auto d = delegate_.lock())
    d->monitorRecordingStarted();
}

// Only the status code is passed on, not its message: code 2 with an empty filtered path arrives
// as state 1 and nullopt.
void ZQEventHandler::RecordingComplete(zq::RecordingStatus status,
                                       bool inverted,
                                       const char* ecgPath,
                                       const char* filteredEcgPath,
                                       const char* audioPath) {
  using zq_event_handler_detail::pathOrNil;
  if (auto d = delegate_.lock())
    d->monitorRecordingComplete(completionStateForStatus(static_cast<int32_t>(status.code)),
                                inverted, pathOrNil(ecgPath), pathOrNil(filteredEcgPath),
                                pathOrNil(audioPath));
}

void ZQEventHandler::RecordingFailed(zq::RecordingStatus status) {
  auto d = delegate_.lock();
  if (!d)
    return;
  // A null status message is replaced with empty text before it goes into the error.
  d->monitorRecordingFailed(platform::Error::withDescription(
      TrelvaneErrorDomain, errorCodeForStatus(static_cast<int32_t>(status.code)),
      status.message ? status.message : ""));
}

void ZQEventHandler::RecordingStopped() {
  if (auto d = delegate_.lock())
    d->monitorRecordingStopped();
}

void ZQEventHandler::RecordingResumed() {
  if (auto d = delegate_.lock())
    d->monitorRecordingResumed();
}

void ZQEventHandler::RecordingProgress(int milliseconds) {
  if (auto d = delegate_.lock())
    d->monitorRecordingProgress(milliseconds);
}

// The enum numbers go through unchanged, so renumbering LeadState would change what the delegate
// receives.
void ZQEventHandler::LeadsStateUpdated(zq::LeadState leadI, zq::LeadState leadII) {
  if (auto d = delegate_.lock())
    d->monitorLeadsStateUpdated(static_cast<uint64_t>(leadI), static_cast<uint64_t>(leadII));
}

void ZQEventHandler::MainsNoiseStarted() {
  if (auto d = delegate_.lock())
    d->monitorMainsNoiseStarted();
}

void ZQEventHandler::MainsNoiseStopped() {
  if (auto d = delegate_.lock())
    d->monitorMainsNoiseStopped();
}

void ZQEventHandler::StartPreview() {
  if (auto d = delegate_.lock())
    d->monitorStartPreview();
}

void ZQEventHandler::ReceiveFrameForPreview(const zq::ECGFrame& frame) {
  // Locked before the leads are derived, so no work is done for a frame nobody will get.
  auto d = delegate_.lock();
  if (!d)
    return;
  const zq::DerivedLeads leads(frame);
  ZQPreviewSamples s;
  s.leadI = leads.leadI();
  s.leadII = leads.leadII();
  s.leadIII = leads.leadIII();
  s.aVR = leads.aVR();
  s.aVL = leads.aVL();
  s.aVF = leads.aVF();
  d->monitorPreviewSamples(s);
}

void ZQEventHandler::BeatDetected(int heartRate, int delay) {
  if (auto d = delegate_.lock())
    d->monitorBeatDetected(heartRate, delay);
}

void ZQEventHandler::SignalStrengthUpdated(int strength) {
  if (auto d = delegate_.lock())
    d->monitorSignalStrengthUpdated(strength);
}

void ZQEventHandler::NoiseLevelUpdated(int level) {
  if (auto d = delegate_.lock())
    d->monitorNoiseLevelUpdated(level);
}

void ZQEventHandler::StopPreview() {
  if (auto d = delegate_.lock())
    d->monitorStopPreview();
}

}  // namespace ritmova
