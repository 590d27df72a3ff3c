/*
 * Collects filter conditions as key and value pairs in one dictionary, which build() returns. The
 * setters end in set(), which stores the pair under the lock and returns the builder itself. That
 * needs shared_from_this(), so a builder must be owned by a shared_ptr, as create() arranges.
 */
#include "access/MsdOrFilterBuilder.h"

#include "access/ZKMMsdFilterKeys.h"
#include "util/ZKMDebugLog.h"

namespace velmo {

std::shared_ptr<MsdOrFilterBuilder> MsdOrFilterBuilder::notEqualSequenceNoFilter(
    int64_t userNo,
    int64_t sequenceNo) {
  if (userNo < 1 || userNo > 4) {
    ZKMDebugLog::w(mTag, "notEqualSequenceNoFilter", 3,
                   {"userNo(" + std::to_string(userNo) + ") is out of range"});
    return shared_from_this();
  }
  // As an unsigned number a negative value becomes huge, so this one comparison refuses -1 as well
  // as 65536.
  if (static_cast<uint64_t>(sequenceNo) >= 0x10000) {
    ZKMDebugLog::w(mTag, "notEqualSequenceNoFilter", 3,
                   {"sequenceNo(" + std::to_string(sequenceNo) + ") is out of range"});
    return shared_from_this();
  }
  return set(ZKMMsdFilterKeys::notEqualSequenceNo(userNo), sequenceNo);
}

std::shared_ptr<MsdOrFilterBuilder> MsdOrFilterBuilder::invalidTime(bool value) {
  return set(ZKMMsdFilterKeys::INVALID_TIME(), value);
}
std::shared_ptr<MsdOrFilterBuilder> MsdOrFilterBuilder::pairingMode(bool value) {
  return set(ZKMMsdFilterKeys::PAIRING_MODE(), value);
}
std::shared_ptr<MsdOrFilterBuilder> MsdOrFilterBuilder::streamingMode(bool value) {
  return set(ZKMMsdFilterKeys::STREAMING_MODE(), value);
}
std::shared_ptr<MsdOrFilterBuilder> MsdOrFilterBuilder::serviceUuidMode(bool value) {
  return set(ZKMMsdFilterKeys::SERVICE_UUID_MODE(), value);
}
std::shared_ptr<MsdOrFilterBuilder> MsdOrFilterBuilder::forcedTransfer(bool value) {
  return set(ZKMMsdFilterKeys::FORCED_TRANSFER(), value);
}

platform::Dictionary MsdOrFilterBuilder::build() const {
  // The lock is released after the return value has been made, so no setter can change the
  // dictionary meanwhile.
  std::lock_guard lock(lock_);
  return bundle;
}

std::shared_ptr<MsdOrFilterBuilder> MsdOrFilterBuilder::set(const std::string& key,
                                                            platform::Value value) {
  {
    std::lock_guard lock(lock_);
    bundle.set(key, std::move(value));
  }
  return shared_from_this();
}

}  // namespace velmo
