// MsdOrFilterBuilder: builds one manufacturer-specific-data filter. The conditions set on one
// builder are alternatives: the filter passes when any of them holds. Every setter returns the
// builder so calls chain; build() hands out the filter being built (the scan start copies it).
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"

namespace velmo {

class MsdOrFilterBuilder : public platform::Object,
                           public std::enable_shared_from_this<MsdOrFilterBuilder> {
 public:
  static std::shared_ptr<MsdOrFilterBuilder> create() {
    return std::make_shared<MsdOrFilterBuilder>();
  }
  MsdOrFilterBuilder() = default;

  // The device must report for user userNo (1 to 4) a sequence number that is not 0 and differs
  // from sequenceNo (below 0x10000). Out-of-range arguments are logged and change nothing.
  std::shared_ptr<MsdOrFilterBuilder> notEqualSequenceNoFilter(int64_t userNo, int64_t sequenceNo);
  std::shared_ptr<MsdOrFilterBuilder> invalidTime(bool value);
  std::shared_ptr<MsdOrFilterBuilder> pairingMode(bool value);
  std::shared_ptr<MsdOrFilterBuilder> streamingMode(bool value);
  std::shared_ptr<MsdOrFilterBuilder> serviceUuidMode(bool value);
  std::shared_ptr<MsdOrFilterBuilder> forcedTransfer(bool value);
  platform::Dictionary build() const;

  std::string description() const override { return "<MsdOrFilterBuilder>"; }

 private:
  std::shared_ptr<MsdOrFilterBuilder> set(const std::string& key, platform::Value value);

  mutable std::recursive_mutex lock_;
  platform::Dictionary bundle;
  std::string mTag = "MsdOrFilterBuilder";
};

}  // namespace velmo
