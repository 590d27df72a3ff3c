#include "platform/foundation/Graphemes.h"

#include <memory>

#include <unicode/brkiter.h>

#include "platform/foundation/IcuBridge.h"

namespace platform {

size_t graphemeCount(std::string_view text) {
  if (text.empty())
    return 0;
  // One iterator per thread: making one loads the break rules.
  thread_local std::unique_ptr<icu::BreakIterator> iterator = [] {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> made(
        icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    return U_SUCCESS(status) ? std::move(made) : nullptr;
  }();
  const icu::UnicodeString unicode = detail::toUnicode(text);
  if (!iterator)
    return static_cast<size_t>(unicode.countChar32());
  iterator->setText(unicode);
  size_t count = 0;
  for (int32_t end = iterator->next(); end != icu::BreakIterator::DONE; end = iterator->next())
    ++count;
  return count;
}

}  // namespace platform
