// kvqFormat: fills a text format read from the kit's string tables with the texts given. Each
// placeholder ("%@", "%d", "%i", "%u", "%ld", "%lu", "%li", ...) takes the next text and "%n$@"
// the n-th; a placeholder without a text left gives the empty text; "%%" is one "%"; any other "%"
// stays as it is. Nothing but the given texts is read, so a translated format cannot reach beyond
// them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ritmova {

std::string kvqFormat(std::string_view format, const std::vector<std::string>& arguments);
// The format with every placeholder filled with the one text.
std::string kvqFormatEvery(std::string_view format, const std::string& text);

}  // namespace ritmova
