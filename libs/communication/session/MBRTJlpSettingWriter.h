// The decisions of a device-settings write in proprietary mode, apart from the session that sends
// it: per user whether the application's or the device's settings win (the DCI rule), the pairing
// mark of every written user, which write-index blocks must be written, and the learnt delay of a
// clock write (a ring of the last five differences in the standard user defaults, shared by all
// devices).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/foundation/Data.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/foundation/Value.h"

namespace velmo {

class MBRTMemoryMapAnalyzer;

class MBRTJlpSettingWriter {
 public:
  static constexpr int64_t CONNECTION_MODE_AUTHENTICATION = 0;
  static constexpr int64_t CONNECTION_MODE_REGISTRATION = 1;

  // The last DCI written to a user key ("dci" + key in the registered-device store), or nullopt.
  using StoredDci = std::function<std::optional<int64_t>(const std::string& userKey)>;

  // Edits writeSetting user by user (every key but "0") against the settings read from the device.
  static void updateSettingWithDCI(platform::Dictionary& writeSetting,
                                   const platform::Dictionary& readSetting,
                                   int64_t connectMode,
                                   const StoredDci& storedDci);

  // Item "0024" {"data": "1"} for every user written: userIDs, or without them 1, 2, ... for as
  // long as the user has data indexes.
  static void updatePairingUserId(platform::Dictionary& writeSetting,
                                  const std::optional<std::vector<int64_t>>& userIDs,
                                  const MBRTMemoryMapAnalyzer& analyzer);

  // Block 0, the required blocks, then every optional block whose bytes (without its two check
  // bytes) differ between the write and read index; no block twice.
  static std::vector<int64_t> getUpdateBlocks(const MBRTMemoryMapAnalyzer& analyzer,
                                              const platform::Dictionary& memoryMap,
                                              const platform::Data& writeIndexBinary,
                                              const platform::Data& readIndexBinary);
  static bool checkByteArrayMatchingWithAddress(uint64_t address,
                                                uint64_t size,
                                                const std::optional<platform::Data>& origin,
                                                const std::optional<platform::Data>& target);

  // Stores now - setTime (milliseconds) at the ring's next position.
  static void saveTimeSettingDiff(platform::UserDefaults* defaults,
                                  std::optional<platform::Date> setTime,
                                  platform::Date now);
  // The mean of the stored differences up to the first negative one, 1000 when there is none,
  // at most 5000.
  static int64_t getAdjustUpdateTime(const platform::UserDefaults* defaults);

  // The leading decimal number of a "data" text (with its sign), 0 when there is none.
  static int64_t integerOfData(const platform::Value& item);
};

}  // namespace velmo
