#include "platform/foundation/Graphemes.h"

#include <memory>

#include <unicode/brkiter.h>

#include "platform/foundation/IcuBridge.h"

namespace platform {

namespace {

// The character-break iterator of this thread, null when ICU cannot make one. One per thread:
// making one loads the break rules.
icu::BreakIterator* characterIterator() {
  thread_local std::unique_ptr<icu::BreakIterator> iterator = [] {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> made(
        icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    return U_SUCCESS(status) ? std::move(made) : nullptr;
  }();
  return iterator.get();
}

}  // namespace

size_t codePointCount(std::string_view text) {
  size_t count = 0;
  for (unsigned char c : text)
    count += (c & 0xC0) != 0x80;
  return count;
}

size_t graphemeCount(std::string_view text) {
  if (text.empty())
    return 0;
  const icu::UnicodeString unicode = detail::toUnicode(text);
  icu::BreakIterator* iterator = characterIterator();
  if (!iterator)
    return static_cast<size_t>(unicode.countChar32());
  iterator->setText(unicode);
  size_t count = 0;
  for (int32_t end = iterator->next(); end != icu::BreakIterator::DONE; end = iterator->next())
    ++count;
  return count;
}

std::vector<std::string> graphemes(std::string_view text) {
  std::vector<std::string> out;
  if (text.empty())
    return out;
  const icu::UnicodeString unicode = detail::toUnicode(text);
  icu::BreakIterator* iterator = characterIterator();
  int32_t start = 0;
  auto take = [&](int32_t end) {
    std::string character;
    unicode.tempSubStringBetween(start, end).toUTF8String(character);
    out.push_back(std::move(character));
    start = end;
  };
  if (!iterator) {
    while (start < unicode.length())
      take(unicode.moveIndex32(start, 1));
    return out;
  }
  iterator->setText(unicode);
  for (int32_t end = iterator->next(); end != icu::BreakIterator::DONE; end = iterator->next())
    take(end);
  return out;
}

}  // namespace platform
