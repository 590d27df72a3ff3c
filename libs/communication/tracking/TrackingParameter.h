// TrackingParameter: the parameter records of a tracking record: a BQRecord with the texts "key"
// (the parameter's key) and "value" (the printed form of the parameter's value: a number as its
// decimal text, a boolean as 1 or 0, a text as itself, a list or dictionary in its printed form).
// Each layer uploads only its own setting keys: parameter dictionaries may also carry local paths
// and device definitions, which never leave the phone.
#pragma once

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/Value.h"
#include "tracking/BQRecord.h"

namespace velmo {

class TrackingParameter {
 public:
  // nullptr when the key or the value is missing.
  static std::shared_ptr<BQRecord> make(const platform::Value& value,
                                        std::optional<std::string_view> key);
  static std::string printedValue(const platform::Value& value);
  // Appends one record per entry of the dictionary whose key is allowed, in its order.
  static void appendAll(std::vector<std::shared_ptr<BQRecord>>& param,
                        const platform::Dictionary& parameters,
                        const std::set<std::string, std::less<>>& allowed);
  // The setting keys each layer uploads.
  static const std::set<std::string, std::less<>>& bleKeys();
  static const std::set<std::string, std::less<>>& zkmKeys();
  static const std::set<std::string, std::less<>>& mbrtKeys();
};

// The parameter records of one layer's part of a tracking record: only the entries whose keys the
// layer uploads (Keys()) are kept.
template <const std::set<std::string, std::less<>>& (*Keys)()>
class TrackingParameterList {
 public:
  // One parameter record per allowed entry, appended to param in the dictionary's order.
  void setParameterDictionary(const platform::Dictionary& parameters) {
    TrackingParameter::appendAll(param, parameters, Keys());
  }
  // Appends one parameter record; nothing when the value or the key is missing or the key is not
  // allowed. A key given twice is listed twice.
  void setParameter(const platform::Value& value, std::optional<std::string_view> key) {
    if (!key || !Keys().contains(*key))
      return;
    if (auto record = TrackingParameter::make(value, key))
      param.push_back(std::move(record));
  }

  std::vector<std::shared_ptr<BQRecord>> param;
};

}  // namespace velmo
