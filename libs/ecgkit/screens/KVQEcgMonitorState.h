// KVQEcgMonitorState: an immutable snapshot of where the recording screen stands: the state
// number (a ZQRecordingState), the configuration it records with and, by state, the finished
// record or the failure. Every object given is copied when the snapshot is made and nothing
// changes afterwards; copy() makes a new snapshot from the four values (copying them again).
#pragma once

#include <memory>
#include <optional>

#include "../interface/KVQEcgRecord.h"
#include "../interface/KVQEcgRecordingConfig.h"
#include "ZQRecordingState.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/Object.h"

namespace ritmova {

// The marker of the recording screen's states.
class KVQState {
 public:
  virtual ~KVQState() = default;
};

class KVQEcgMonitorState : public platform::Object, public KVQState {
 public:
  // initWithConfig:state:record:error: and the shorter forms (nothing for what they leave out).
  KVQEcgMonitorState(const std::shared_ptr<KVQEcgRecordingConfig>& config,
                     ZQRecordingState state,
                     const std::shared_ptr<KVQEcgRecord>& record,
                     const std::optional<platform::Error>& error);
  KVQEcgMonitorState(const std::shared_ptr<KVQEcgRecordingConfig>& config,
                     ZQRecordingState state,
                     const std::shared_ptr<KVQEcgRecord>& record)
      : KVQEcgMonitorState(config, state, record, std::nullopt) {}
  KVQEcgMonitorState(const std::shared_ptr<KVQEcgRecordingConfig>& config,
                     ZQRecordingState state,
                     const std::optional<platform::Error>& error)
      : KVQEcgMonitorState(config, state, nullptr, error) {}
  KVQEcgMonitorState(const std::shared_ptr<KVQEcgRecordingConfig>& config, ZQRecordingState state)
      : KVQEcgMonitorState(config, state, nullptr, std::nullopt) {}

  static std::shared_ptr<KVQEcgMonitorState> stateWithConfig(
      const std::shared_ptr<KVQEcgRecordingConfig>& config,
      ZQRecordingState state,
      const std::shared_ptr<KVQEcgRecord>& record,
      const std::optional<platform::Error>& error);
  static std::shared_ptr<KVQEcgMonitorState> stateWithConfig(
      const std::shared_ptr<KVQEcgRecordingConfig>& config,
      ZQRecordingState state,
      const std::shared_ptr<KVQEcgRecord>& record);
  static std::shared_ptr<KVQEcgMonitorState> stateWithConfig(
      const std::shared_ptr<KVQEcgRecordingConfig>& config,
      ZQRecordingState state,
      const std::optional<platform::Error>& error);
  static std::shared_ptr<KVQEcgMonitorState> stateWithConfig(
      const std::shared_ptr<KVQEcgRecordingConfig>& config,
      ZQRecordingState state);

  std::shared_ptr<KVQEcgMonitorState> copy() const;

  ZQRecordingState state() const { return state_; }
  const std::shared_ptr<const KVQEcgRecordingConfig>& config() const { return config_; }
  const std::shared_ptr<const KVQEcgRecord>& record() const { return record_; }
  const std::optional<platform::Error>& error() const { return error_; }

  std::string description() const override;

 private:
  ZQRecordingState state_;
  std::shared_ptr<const KVQEcgRecordingConfig> config_;
  std::shared_ptr<const KVQEcgRecord> record_;
  std::optional<platform::Error> error_;
};

}  // namespace ritmova
