// CharacteristicAnalyzerBase: the base of every characteristic value record. Each parser class
// offers one class operation, analyze(value), that turns the raw bytes of one read, notification
// or indication into a new record of its own class, or answers nullptr for a missing or malformed
// value; it never returns a partly filled record, never throws and never keeps the bytes. Records
// are objects so that they can travel inside event arguments.
#pragma once

#include <concepts>
#include <memory>
#include <optional>

#include "platform/foundation/Data.h"
#include "platform/foundation/Object.h"

namespace velmo {

class CharacteristicAnalyzerBase : public platform::Object {};

template <typename T>
concept CharacteristicAnalyzer = std::derived_from<T, CharacteristicAnalyzerBase> &&
    requires(const std::optional<platform::Data>& value) {
  { T::analyze(value) } -> std::same_as<std::shared_ptr<T>>;
};

}  // namespace velmo
