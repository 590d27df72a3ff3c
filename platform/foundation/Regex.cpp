/*
 * Runs ICU regular expressions directly over UTF-8 bytes, so no offset has to be translated back.
 * Regex::create compiles a pattern once into an immutable Impl that copies of the Regex share. The
 * searching methods each build a short-lived Search, which pairs the caller's bytes with a fresh
 * matcher, and step it with find(). The matcher holds only its current result, so match() must be
 * called after a successful find() and before the next one. An ICU error during a search is not
 * reported; it looks like no match.
 */
#include "platform/foundation/Regex.h"

#include <unicode/regex.h>
#include <unicode/utext.h>

#include "platform/foundation/IcuBridge.h"

namespace platform {

struct Regex::Impl {
  std::string pattern;
  Options options;
  // Shared by every search; ICU allows concurrent use of one pattern.
  std::unique_ptr<icu::RegexPattern> compiled;
};

namespace {

// A UText opened by ICU must be released with utext_close, not delete, hence the custom deleter.
struct UTextCloser {
  void operator()(UText* text) const { utext_close(text); }
};
using UTextPtr = std::unique_ptr<UText, UTextCloser>;

// A matcher over the UTF-8 bytes themselves, so that ICU reports byte offsets.
class Search {
 public:
  // Nothing is copied from the text, so the bytes behind the view must outlive the Search.
  Search(const icu::RegexPattern& pattern, std::string_view text) : text_(text) {
    UErrorCode status = U_ZERO_ERROR;
    utf8_.reset(utext_openUTF8(nullptr, text.data(), static_cast<int64_t>(text.size()), &status));
    matcher_.reset(pattern.matcher(status));
    // ICU calls do nothing once status holds a failure, so one test covers both steps. A null
    // matcher_ is the mark of failure that find() and matchesWhole() look for.
    if (U_FAILURE(status) || !utf8_ || !matcher_) {
      matcher_.reset();
      return;
    }
    matcher_->reset(utf8_.get());
  }

  // Each call resumes after the previous match, and ICU moves on past an empty match, so a loop
  // over find() ends.
  bool find() {
    if (!matcher_)
      return false;
    UErrorCode status = U_ZERO_ERROR;
    return matcher_->find(status) && U_SUCCESS(status);
  }

  // Anchored at both ends: the pattern "ab" is found in "abc" but does not match it whole.
  bool matchesWhole() {
    if (!matcher_)
      return false;
    UErrorCode status = U_ZERO_ERROR;
    return matcher_->matches(status) && U_SUCCESS(status);
  }

  // ICU answers -1 for a group that took no part, such as group 1 of "(a)|(b)" on "b"; that
  // becomes the default Range, whose location is notFound.
  Regex::Range range(int32_t group) const {
    UErrorCode status = U_ZERO_ERROR;
    int64_t start = matcher_->start64(group, status);
    int64_t end = matcher_->end64(group, status);
    if (U_FAILURE(status) || start < 0 || end < start)
      return {};
    return {static_cast<size_t>(start), static_cast<size_t>(end - start)};
  }

  Regex::Match match() const {
    Regex::Match m;
    int32_t groups = matcher_->groupCount();
    m.ranges.reserve(static_cast<size_t>(groups) + 1);
    m.groups.reserve(static_cast<size_t>(groups) + 1);
    // The bound is inclusive because group 0 is the whole match. Both vectors grow together, so
    // one index serves both.
    for (int32_t g = 0; g <= groups; ++g) {
      Regex::Range r = range(g);
      m.ranges.push_back(r);
      m.groups.push_back(r.found() ? std::string(text_.substr(r.location, r.length))
                                   : std::string());
    }
    return m;
  }

 private:
  std::string_view text_;
  UTextPtr utf8_;
  // Declared after utf8_ so that it is destroyed first, while the text it reads is still open.
  std::unique_ptr<icu::RegexMatcher> matcher_;
};

uint32_t icuFlags(Regex::Options options) {
  uint32_t flags = 0;
  if (options & Regex::caseInsensitive)
    flags |= UREGEX_CASE_INSENSITIVE;
  if (options & Regex::dotMatchesLineSeparators)
    flags |= UREGEX_DOTALL;
  if (options & Regex::anchorsMatchLines)
    flags |= UREGEX_MULTILINE;
  return flags;
}

// ASCII only and independent of the C locale; bytes of multi-byte UTF-8 characters never count.
bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

// Expands "$n" and backslash escapes of a replacement template for one match.
void appendReplacement(std::string& out, std::string_view tmpl, const Regex::Match& match) {
  // match() stores at least group 0, so this cannot wrap below zero.
  size_t groupCount = match.ranges.size() - 1;
  for (size_t i = 0; i < tmpl.size(); ++i) {
    char c = tmpl[i];
    // A backslash at the very end has nothing to escape and is copied as it is.
    if (c == '\\' && i + 1 < tmpl.size()) {
      out += tmpl[++i];
      continue;
    }
    // A "$" that names no existing group stays literal: with two groups, "$3" comes out as "$3".
    if (c == '$' && i + 1 < tmpl.size() && isDigit(tmpl[i + 1]) &&
        static_cast<size_t>(tmpl[i + 1] - '0') <= groupCount) {
      size_t group = static_cast<size_t>(tmpl[++i] - '0');
      // Takes further digits only while the number still names a group. With 12 groups "$12" is
      // group 12; with 3 groups it is group 1 followed by the text "2".
      while (i + 1 < tmpl.size() && isDigit(tmpl[i + 1]) &&
             group * 10 + static_cast<size_t>(tmpl[i + 1] - '0') <= groupCount)
        group = group * 10 + static_cast<size_t>(tmpl[++i] - '0');
      out += match.groups[group];
      continue;
    }
    out += c;
  }
}

}  // namespace

Result<Regex> Regex::create(std::string_view pattern, Options options) {
  UParseError parseError{};
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::RegexPattern> compiled(icu::RegexPattern::compile(
      detail::toUnicode(pattern), icuFlags(options), parseError, status));
  if (U_FAILURE(status) || !compiled) {
    Dictionary info;
    info.set("NSLocalizedDescription",
             Value("The value \xE2\x80\x9C" + std::string(pattern) + "\xE2\x80\x9D is invalid."));
    info.set("NSInvalidValue", Value(std::string(pattern)));
    info.set("reason", Value(std::string(u_errorName(status))));
    return fail(Error("NSCocoaErrorDomain", 2048, Value(std::move(info))));
  }
  return Regex(
      std::make_shared<const Impl>(Impl{std::string(pattern), options, std::move(compiled)}));
}

const std::string& Regex::pattern() const {
  return impl_->pattern;
}

Regex::Options Regex::options() const {
  return impl_->options;
}

// ICU gives the count through a matcher, so one is made without any text; if that fails the answer
// is 0.
size_t Regex::numberOfCaptureGroups() const {
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::RegexMatcher> matcher(impl_->compiled->matcher(status));
  return U_SUCCESS(status) && matcher ? static_cast<size_t>(matcher->groupCount()) : 0;
}

std::optional<Regex::Match> Regex::firstMatch(std::string_view text) const {
  Search search(*impl_->compiled, text);
  if (!search.find())
    return std::nullopt;
  return search.match();
}

// Matches come left to right without overlapping: "aa" in "aaaa" is found at 0 and 2.
// replacingMatches relies on this order.
std::vector<Regex::Match> Regex::allMatches(std::string_view text) const {
  std::vector<Match> result;
  Search search(*impl_->compiled, text);
  while (search.find())
    result.push_back(search.match());
  return result;
}

size_t Regex::numberOfMatches(std::string_view text) const {
  size_t count = 0;
  Search search(*impl_->compiled, text);
  while (search.find())
    ++count;
  return count;
}

bool Regex::matches(std::string_view text) const {
  Search search(*impl_->compiled, text);
  return search.find();
}

bool Regex::matchesWhole(std::string_view text) const {
  Search search(*impl_->compiled, text);
  return search.matchesWhole();
}

std::string Regex::replacingMatches(std::string_view text,
                                    std::string_view replacementTemplate) const {
  std::string out;
  // Offset of the first byte of text not yet written. Replacing "b" by "x" in "abc" writes "a" and
  // "x", moves this to 2, and the final append adds "c".
  size_t copied = 0;
  for (const Match& match : allMatches(text)) {
    const Range& r = match.range();
    out.append(text.substr(copied, r.location - copied));
    appendReplacement(out, replacementTemplate, match);
    copied = r.location + r.length;
  }
  out.append(text.substr(copied));
  return out;
}

}  // namespace platform
