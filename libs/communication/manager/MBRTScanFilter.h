// MBRTScanFilter: what one scan of the library looks for. It carries the three lists the device
// access layer applies while scanning (Bluetooth addresses, local-name patterns and
// manufacturer-data filters) and match(), the check the library applies to every result: a result
// with the maker's manufacturer data always passes; without it, a registration scan wants a local
// name beginning with "Nodarvix_", a transfer scan any local name, a streaming scan nothing.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"

namespace velmo {

class MBRTScanFilter : public platform::Object {
 public:
  // An empty pattern list is kept as none; an address
  // becomes a one-element list.
  MBRTScanFilter(const std::vector<std::string>& localNames,
                 const std::optional<std::string>& bdaddr,
                 platform::Array msdFilters,
                 int64_t scanMode);

  bool match(const platform::Value& advertisementRecord) const;

  const std::optional<std::vector<std::string>>& mLocalNames() const { return mLocalNames_; }
  const std::optional<std::vector<std::string>>& mBdaddrs() const { return mBdaddrs_; }
  const platform::Array& mMsdFilters() const { return mMsdFilters_; }
  int64_t mScanMode() const { return mScanMode_; }

  std::string description() const override { return "<MBRTScanFilter>"; }

 private:
  std::optional<std::vector<std::string>> mLocalNames_;
  std::optional<std::vector<std::string>> mBdaddrs_;
  platform::Array mMsdFilters_;
  int64_t mScanMode_ = 0;
};

}  // namespace velmo
