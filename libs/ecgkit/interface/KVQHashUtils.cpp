/*
 * Reduces each kind of field to 64 bits and hands it to foldHash, which mixes it into the caller's
 * running result.
 */
#include "interface/KVQHashUtils.h"

#include <functional>

namespace ritmova {

namespace {
void foldHash(uint64_t fieldHash, uint64_t& result) {
  // Order counts: starting from 0, fields 1 then 2 give 33, but 2 then 1 give 63. Unsigned
  // arithmetic makes the overflow wrap.
  result = result * 31 + fieldHash;
}
}  // namespace

void KVQHashUtils::hashForNSInteger(int64_t value, uint64_t& result) {
  foldHash(static_cast<uint64_t>(value), result);
}

void KVQHashUtils::hashForBOOL(bool value, uint64_t& result) {
  foldHash(value ? 1231 : 1237, result);
}

// std::hash is only promised to be stable within one run, so these results must not be stored.
void KVQHashUtils::hashForObject(const std::optional<std::string>& text, uint64_t& result) {
  foldHash(text && !text->empty() ? std::hash<std::string>{}(*text) : 0, result);
}

void KVQHashUtils::hashForCGFloat(double value, uint64_t& result) {
  // -0 compares equal to 0, so both take the fixed 0 here.
  foldHash(value == 0 ? 0 : std::hash<double>{}(value), result);
}

}  // namespace ritmova
