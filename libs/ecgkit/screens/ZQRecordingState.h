// The recording flow's states shared by the recording view models, the recording screen and the
// lead views: ZQRecordingState (where a recording stands), ZQBluetoothState (the six-lead
// recorder's link; no value until its first event) and ZQLeadState (one lead's electrode contact,
// as the recording engine reports it).
#pragma once

#include <cstdint>

namespace ritmova {

using ZQRecordingState = int64_t;
inline constexpr ZQRecordingState ZQRecordingStateIdle = 0;
inline constexpr ZQRecordingState ZQRecordingStateStarting = 1;
inline constexpr ZQRecordingState ZQRecordingStatePreviewStopped = 2;
inline constexpr ZQRecordingState ZQRecordingStatePreviewStarted = 3;
inline constexpr ZQRecordingState ZQRecordingStateRecording = 4;
inline constexpr ZQRecordingState ZQRecordingStateFinishing = 5;
inline constexpr ZQRecordingState ZQRecordingStateProcessing = 6;
inline constexpr ZQRecordingState ZQRecordingStateEvaluated = 7;
inline constexpr ZQRecordingState ZQRecordingStateFailed = 8;

using ZQBluetoothState = int64_t;
inline constexpr ZQBluetoothState ZQBluetoothStateReadyToScan = 1;
inline constexpr ZQBluetoothState ZQBluetoothStateConnecting = 3;
inline constexpr ZQBluetoothState ZQBluetoothStateAwaitingConfirmation = 4;
inline constexpr ZQBluetoothState ZQBluetoothStateConfirmed = 5;
inline constexpr ZQBluetoothState ZQBluetoothStateCapturing = 6;
inline constexpr ZQBluetoothState ZQBluetoothStateDisconnecting = 7;
inline constexpr ZQBluetoothState ZQBluetoothStateDisconnected = 8;
inline constexpr ZQBluetoothState ZQBluetoothStateFailed = 9;

using ZQLeadState = uint64_t;
inline constexpr ZQLeadState ZQLeadStateNoContact = 0;
inline constexpr ZQLeadState ZQLeadStateStabilizing = 1;
inline constexpr ZQLeadState ZQLeadStateGoodContact = 2;

}  // namespace ritmova
