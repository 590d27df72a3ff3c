#include <gtest/gtest.h>

#include "platform/foundation/Graphemes.h"
#include "platform/foundation/Regex.h"

using platform::Regex;

TEST(Regex, SearchesWithIcuSyntaxAndOptions) {
  struct Case {
    const char* pattern;
    Regex::Options options;
    const char* text;
    std::optional<Regex::Range> first;
    size_t count;
  } cases[] = {
      {"b+", Regex::none, "aabbbcbb", Regex::Range{2, 3}, 2},  // a match anywhere
      {"(?i)hello", Regex::none, "Say HELLO hello", Regex::Range{4, 5}, 2},
      {"hello", Regex::caseInsensitive, "Say HELLO", Regex::Range{4, 5}, 1},
      {"hello", Regex::none, "Say HELLO", std::nullopt, 0},
      {"^b", Regex::none, "a\nb", std::nullopt, 0},
      {"^b", Regex::anchorsMatchLines, "a\nb", Regex::Range{2, 1}, 1},
      {"a.b", Regex::none, "a\nb", std::nullopt, 0},
      {"a.b", Regex::dotMatchesLineSeparators, "a\nb", Regex::Range{0, 3}, 1},
      {"\\d{4}-\\d{2}", Regex::none, "log 2023-05 and 2024-06", Regex::Range{4, 7}, 2},
      {"é+", Regex::none, "caf\xC3\xA9\xC3\xA9!", Regex::Range{3, 4}, 1},  // byte offsets
      {"!", Regex::none, "\xF0\x9F\x98\x80!", Regex::Range{4, 1}, 1},      // after an emoji
      {"x*", Regex::none, "abc", Regex::Range{0, 0}, 4},                   // empty matches
      {"PLACEHOLDER_BLUETOOTH", Regex::none, "Turn on PLACEHOLDER_BLUETOOTH.", Regex::Range{8, 21},
       1},
  };
  for (const auto& c : cases) {
    auto regex = Regex::create(c.pattern, c.options);
    ASSERT_TRUE(regex) << c.pattern;
    auto match = regex->firstMatch(c.text);
    EXPECT_EQ(match ? std::optional(match->range()) : std::nullopt, c.first) << c.pattern;
    EXPECT_EQ(regex->matches(c.text), c.first.has_value()) << c.pattern;
    EXPECT_EQ(regex->numberOfMatches(c.text), c.count) << c.pattern;
    EXPECT_EQ(regex->allMatches(c.text).size(), c.count) << c.pattern;
  }
}

TEST(Regex, BadPatternsAnswerAnError) {
  for (const char* pattern : {"(", "[a-", "*a", "a{2,1}", "(?<name", "\\"}) {
    auto regex = Regex::create(pattern);
    ASSERT_FALSE(regex) << pattern;
    EXPECT_EQ(regex.error().domain(), "NSCocoaErrorDomain");
    EXPECT_EQ(regex.error().code(), 2048);
  }
}

TEST(Regex, CaptureGroups) {
  auto name = Regex::create("\\A(.+?)_([0-9a-f]{4}?)([0-9a-f]{4}?)(.+?)", Regex::caseInsensitive);
  ASSERT_TRUE(name);
  EXPECT_EQ(name->numberOfCaptureGroups(), 4u);
  auto m = name->firstMatch("Cuff_ABCD1234xyz");
  ASSERT_TRUE(m);
  EXPECT_EQ(m->numberOfRanges(), 5u);
  EXPECT_EQ(m->groups, (std::vector<std::string>{"Cuff_ABCD1234x", "Cuff", "ABCD", "1234", "x"}));
  EXPECT_EQ(m->ranges[2], (Regex::Range{5, 4}));
  EXPECT_FALSE(name->matches("nounderscore"));

  auto optional = Regex::create("(a)|(b)");
  auto b = optional->firstMatch("xb");
  ASSERT_TRUE(b);
  EXPECT_FALSE(b->ranges[1].found());
  EXPECT_EQ(b->groups[1], "");
  EXPECT_EQ(b->ranges[2], (Regex::Range{1, 1}));

  // Whole-text matching, as the e-mail check uses it.
  auto email = Regex::create("[^@ ]+@[^@ .]+\\.[^@ ]{1,}");
  EXPECT_TRUE(email->matchesWhole("a.b@example.com"));
  EXPECT_FALSE(email->matchesWhole("my a.b@example.com"));
  EXPECT_TRUE(email->matches("my a.b@example.com"));
  EXPECT_FALSE(email->matchesWhole("a@localhost"));
}

TEST(Regex, ReplacesWithTemplates) {
  struct Case {
    const char* pattern;
    const char* text;
    const char* replacement;
    const char* expected;
  } cases[] = {
      {"[^0-9]+", "12-34 56", "", "123456"},
      {"<p[^>]*>|</p>", "<p class=\"x\">Hi <a href=\"y\">there</a></p>", "",
       "Hi <a href=\"y\">there</a>"},
      {"(\\w+)@(\\w+)", "joe@host, ann@box", "$2 at $1", "host at joe, box at ann"},
      {"(\\w+)", "ab cd", "[$0]", "[ab] [cd]"},
      {"(\\w+)", "ab", "\\$1 $1", "$1 ab"},
      {"(\\w+)", "ab", "$9", "$9"},    // no group 9: literal
      {"(\\w+)", "ab", "$10", "ab0"},  // as many digits as name a group
      {"\xC3\xA9", "caf\xC3\xA9 \xC3\xA9t\xC3\xA9", "e", "cafe ete"},
      {"x", "abc", "y", "abc"},
  };
  for (const auto& c : cases) {
    auto regex = Regex::create(c.pattern);
    ASSERT_TRUE(regex) << c.pattern;
    EXPECT_EQ(regex->replacingMatches(c.text, c.replacement), c.expected) << c.pattern;
  }
}

// ICU's character breaks beside its regular expressions: a letter with a combining mark, a flag
// and a precomposed letter each count once and come out whole.
TEST(Graphemes, CharactersComeOutWhole) {
  const std::string accented = "e\xCC\x81";                           // e + combining acute
  const std::string flag = "\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA";        // regional D + E
  const std::string text = "a" + accented + " " + flag + "\xC3\xA9";  // ... + precomposed
  const std::vector<std::string> expected{"a", accented, " ", flag, "\xC3\xA9"};
  EXPECT_EQ(platform::graphemes(text), expected);
  EXPECT_EQ(platform::graphemeCount(text), expected.size());
  EXPECT_TRUE(platform::graphemes("").empty());
  // Code points: the combining mark and each regional letter count on their own.
  EXPECT_EQ(platform::codePointCount(text), 1u + 2u + 1u + 2u + 1u);
  EXPECT_EQ(platform::codePointCount(""), 0u);
}
