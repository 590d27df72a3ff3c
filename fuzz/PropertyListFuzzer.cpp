// libFuzzer target for property lists as files hold them (the bundle's lists and the user-defaults
// file): each input is a whole document. Besides the sanitizer's checks, the harness traps when a
// document that was read cannot be written again, or when what is written reads back as another
// value (dates and reals aside: the written form drops a date's fraction of a second, and a real
// may be no number).
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/foundation/PropertyList.h"

namespace {

bool holdsInexactPropertyListFuzz(const platform::Value& v) {
  if (v.isDate() || v.kind() == platform::Value::Kind::Double)
    return true;
  if (v.isArray())
    for (const auto& item : *v.asArray())
      if (holdsInexactPropertyListFuzz(item))
        return true;
  if (v.isDictionary())
    for (const auto& [key, item] : *v.asDictionary())
      if (holdsInexactPropertyListFuzz(item))
        return true;
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  platform::Data document(std::vector<uint8_t>(bytes, bytes + size));
  auto value = platform::PropertyList::parse(document);
  if (!value)
    return 0;
  auto written = platform::PropertyList::serializeXML(*value);
  if (!written)
    __builtin_trap();
  auto back = platform::PropertyList::parse(*written);
  if (!back || (!holdsInexactPropertyListFuzz(*value) && !(*back == *value)))
    __builtin_trap();
  return 0;
}
