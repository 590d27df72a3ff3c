// Regex: a compiled regular expression in ICU syntax (so inline flags such as "(?i)" work), shared
// between threads freely; each search uses its own matcher.
// Searches find a match anywhere in the text (search, not whole-string, semantics); matchesWhole
// is the whole-text test of the platform's "MATCHES" predicate.
// Positions and lengths are UTF-8 byte offsets into the std::string given, so
// text.substr(range.location, range.length) is the matched text. A text that is not valid UTF-8
// is searched as if each bad byte were U+FFFD, with offsets still counting the original bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/Error.h"

namespace platform {

class Regex {
 public:
  enum Options : uint32_t {
    none = 0,
    caseInsensitive = 1u << 0,
    dotMatchesLineSeparators = 1u << 1,
    anchorsMatchLines = 1u << 2,
  };

  struct Range {
    static constexpr size_t notFound = static_cast<size_t>(-1);
    size_t location = notFound;  // byte offset, notFound for a group that took no part
    size_t length = 0;           // in bytes
    bool found() const { return location != notFound; }
    friend bool operator==(const Range&, const Range&) = default;
  };

  struct Match {
    // ranges[0] is the whole match, ranges[i] capture group i.
    std::vector<Range> ranges;
    std::vector<std::string> groups;  // the text of each range, "" for one not found
    const Range& range() const { return ranges[0]; }
    size_t numberOfRanges() const { return ranges.size(); }
  };

  // The compiled pattern, or an error (domain "NSCocoaErrorDomain", code 2048) when it does not
  // compile.
  static Result<Regex> create(std::string_view pattern, Options options = none);

  const std::string& pattern() const;
  Options options() const;
  // Capture groups in the pattern, not counting the whole match.
  size_t numberOfCaptureGroups() const;

  std::optional<Match> firstMatch(std::string_view text) const;
  std::vector<Match> allMatches(std::string_view text) const;
  size_t numberOfMatches(std::string_view text) const;
  // True when a match is found anywhere in the text.
  bool matches(std::string_view text) const;
  // True when the whole text matches.
  bool matchesWhole(std::string_view text) const;
  // Every match replaced by the template, in which "$n" is capture group n (as many digits as
  // still name a group; "$0" is the whole match) and a backslash makes the next character literal.
  std::string replacingMatches(std::string_view text, std::string_view replacementTemplate) const;

 private:
  struct Impl;
  explicit Regex(std::shared_ptr<const Impl> impl) : impl_(std::move(impl)) {}
  std::shared_ptr<const Impl> impl_;
};

constexpr Regex::Options operator|(Regex::Options a, Regex::Options b) {
  return static_cast<Regex::Options>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}

}  // namespace platform
