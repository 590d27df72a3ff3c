// Graphemes: user-perceived characters (extended grapheme clusters, by ICU's character break
// rules) of UTF-8 text: a family emoji made of several code points, a letter with its combining
// marks or a flag count one each. Invalid UTF-8 counts one per replacement character. Any thread.
// codePointCount: the code points of UTF-8 text (every byte that does not continue a sequence).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

size_t graphemeCount(std::string_view text);
size_t codePointCount(std::string_view text);
// The text cut into its user-perceived characters, in order, each as UTF-8.
std::vector<std::string> graphemes(std::string_view text);

}  // namespace platform
