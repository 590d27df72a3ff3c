/*
 * Builds the snapshots of the recording screen's state and prints them for diagnostics. The
 * stateWithConfig forms differ only in which constructor they pick, and the shorter constructors
 * fill in the omitted record or error, so all of them end in the constructor below.
 */
#include "screens/KVQEcgMonitorState.h"

namespace ritmova {

// A null config or record stays null in the snapshot. The others are detached through copy(), so
// later changes to the caller's objects do not show here.
KVQEcgMonitorState::KVQEcgMonitorState(const std::shared_ptr<KVQEcgRecordingConfig>& config,
                                       ZQRecordingState state,
                                       const std::shared_ptr<KVQEcgRecord>& record,
                                       const std::optional<platform::Error>& error)
    : state_(state),
      config_(config ? config->copy() : nullptr),
      record_(record ? record->copy() : nullptr),
      error_(error) {}

std::shared_ptr<KVQEcgMonitorState> KVQEcgMonitorState::stateWithConfig(
    const std::shared_ptr<KVQEcgRecordingConfig>& config,
    ZQRecordingState state,
    const std::shared_ptr<KVQEcgRecord>& record,
    const std::optional<platform::Error>& error) {
  return std::make_shared<KVQEcgMonitorState>(config, state, record, error);
}

std::shared_ptr<KVQEcgMonitorState> KVQEcgMonitorState::stateWithConfig(
    const std::shared_ptr<KVQEcgRecordingConfig>& config,
    ZQRecordingState state,
    const std::shared_ptr<KVQEcgRecord>& record) {
  return std::make_shared<KVQEcgMonitorState>(config, state, record);
}

// The type of the third argument selects this form: an optional error lands here, a shared record
// in the form above.
std::shared_ptr<KVQEcgMonitorState> KVQEcgMonitorState::stateWithConfig(
    const std::shared_ptr<KVQEcgRecordingConfig>& config,
    ZQRecordingState state,
    const std::optional<platform::Error>& error) {
  return std::make_shared<KVQEcgMonitorState>(config, state, error);
}

std::shared_ptr<KVQEcgMonitorState> KVQEcgMonitorState::stateWithConfig(
    const std::shared_ptr<KVQEcgRecordingConfig>& config,
    ZQRecordingState state) {
  return std::make_shared<KVQEcgMonitorState>(config, state);
}

std::shared_ptr<KVQEcgMonitorState> KVQEcgMonitorState::copy() const {
  // The designated form copies the configuration and the record once more.
  return stateWithConfig(std::const_pointer_cast<KVQEcgRecordingConfig>(config_), state_,
                         std::const_pointer_cast<KVQEcgRecord>(record_), error_);
}

// State 7 with a record and no error gives "<KVQEcgMonitorState state 7 record>"; with an error of
// code 13 and no record, state 7 gives "<KVQEcgMonitorState state 7 error 13>".
std::string KVQEcgMonitorState::description() const {
  return "<KVQEcgMonitorState state " + std::to_string(state_) + (record_ ? " record" : "") +
         (error_ ? " error " + std::to_string(error_->code()) : "") + ">";
}

}  // namespace ritmova
