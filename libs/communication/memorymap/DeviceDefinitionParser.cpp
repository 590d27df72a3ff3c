/*
 * Finds a device definition file below a folder and turns its sections of key=value lines into a
 * dictionary of dictionaries. getModelDefinitionWithFolderPath runs the steps in order: find the
 * file, read it, check its encoding, drop a byte order mark and parse. A failure in finding,
 * reading or checking is logged and gives an empty dictionary.
 */
#include "memorymap/DeviceDefinitionParser.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/foundation/Files.h"
#include "util/MBRTDebugLog.h"

namespace velmo {

namespace fs = std::filesystem;

namespace {

constexpr const char* kDeviceDefinitionParserClass = "[DeviceDefinitionParser]";

bool isValidUtf8DeviceDefinitionParser(std::string_view s) {
  size_t i = 0;
  while (i < s.size()) {
    auto c = static_cast<unsigned char>(s[i]);
    // n is the number of continuation bytes the lead byte calls for, with 9 marking a byte that
    // cannot start a character.
    size_t n = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : 9;
    // Also catches a character cut off by the end of the text: 0xE3 needs two more bytes, so with
    // only two bytes left, itself included, the text is rejected.
    if (n == 9 || n >= s.size() - i)
      return n == 0;
    for (size_t k = 1; k <= n; ++k) {
      if ((static_cast<unsigned char>(s[i + k]) >> 6) != 0x2)
        return false;
    }
    i += n + 1;
  }
  return true;
}

// Ends a line at LF, CR or CRLF, so "a\r\n\nb" gives "a", "" and "b". A final line break adds no
// empty line. The views point into the given text, which must outlive them.
std::vector<std::string_view> splitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n' || text[i] == '\r') {
      lines.push_back(text.substr(start, i - start));
      if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
        ++i;
      start = i + 1;
    }
  }
  if (start < text.size())
    lines.push_back(text.substr(start));
  return lines;
}

}  // namespace

// Searches the folder and its subfolders, using error codes so that an unreadable folder does not
// throw. If the walk fails midway, the matches found so far are still used.
std::optional<std::string> DeviceDefinitionParser::getFilePath(std::string_view folderPath) const {
  std::error_code ec;
  fs::path root{std::string(folderPath)};
  fs::recursive_directory_iterator it(root, fs::directory_options::none, ec);
  if (ec) {
    MBRTDebugLog::v(kDeviceDefinitionParserClass, DebugLog::KIND_MESSAGE, {"no File."});
    return std::nullopt;
  }
  std::vector<std::string> matches;
  for (fs::recursive_directory_iterator end; it != end; it.increment(ec)) {
    if (ec)
      break;
    // symlink_status: a link is never taken, neither to a file nor (by the iterator's default)
    // into a folder.
    auto status = it->symlink_status(ec);
    if (ec || !fs::is_regular_file(status))
      continue;
    // Matching on the path relative to the root keeps a ".sys" in the root's own name from
    // selecting every file. A ".sys" in a subfolder's name does count.
    std::string relative = it->path().lexically_relative(root).generic_string();
    if (relative.find(".sys") != std::string::npos)
      matches.push_back(std::move(relative));
  }
  if (matches.empty())
    return std::nullopt;
  // Directory order is unspecified, so sorting makes the choice repeatable when several files
  // match.
  std::sort(matches.begin(), matches.end());
  MBRTDebugLog::v(kDeviceDefinitionParserClass, DebugLog::KIND_MESSAGE, {"find sysFile."});
  return (root / matches.front()).string();
}

platform::Dictionary DeviceDefinitionParser::parseDefinitionText(std::string_view text) {
  platform::Dictionary result;
  std::string currentName;
  platform::Dictionary current;
  for (std::string_view line : splitLines(text)) {
    if (line.empty() || line.front() == ';')
      continue;
    // A new header stores the section collected so far. After an empty header "[]" the name is
    // empty, so the lines up to the next header are dropped, like those before the first one.
    if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
      if (!currentName.empty())
        result.set(currentName, current);
      currentName = std::string(line.substr(1, line.size() - 2));
      current = platform::Dictionary();
      continue;
    }
    size_t eq = line.find('=');
    if (eq == std::string_view::npos)
      continue;
    std::string_view key = line.substr(0, eq);
    std::string_view rest = line.substr(eq + 1);
    // The value ends at a second equals sign: "a=b=c" gives "b". Spaces are not trimmed from key
    // or value.
    std::string_view value = rest.substr(0, rest.find('='));
    if (currentName.empty())
      continue;
    // The whole line is searched, so the word in the value also turns the entry into a list.
    if (line.find("command_list") != std::string_view::npos) {
      platform::Array items;
      size_t start = 0;
      while (true) {
        size_t comma = value.find(',', start);
        // Empty items are kept: "1,,2" gives "1", "" and "2", and an empty value gives one empty
        // item. For the last item the count is oversized and substr cuts it to the end.
        items.emplace_back(std::string(value.substr(start, comma - start)));
        if (comma == std::string_view::npos)
          break;
        start = comma + 1;
      }
      current.set(key, items);
    } else {
      current.set(key, std::string(value));
    }
  }
  // No header follows the last section, so it has to be stored here.
  if (!currentName.empty())
    result.set(currentName, current);
  return result;
}

platform::Dictionary DeviceDefinitionParser::getModelDefinitionWithFolderPath(
    std::string_view folderPath) const {
  if (folderPath.empty()) {
    MBRTDebugLog::v(kDeviceDefinitionParserClass, DebugLog::KIND_MESSAGE, {"folderPath is none"});
    return {};
  }
  auto file = getFilePath(folderPath);
  if (!file || file->empty()) {
    MBRTDebugLog::v(kDeviceDefinitionParserClass, DebugLog::KIND_MESSAGE, {"fileName is none"});
    return {};
  }
  auto text = platform::files::readText(*file);
  if (!text) {
    MBRTDebugLog::e(kDeviceDefinitionParserClass, DebugLog::KIND_MESSAGE,
                    {"The device definition file cannot be read: ", *file});
    return {};
  }
  // The check covers the whole file before any parsing, so one malformed byte rejects all sections
  // rather than leaving a partial definition.
  if (!isValidUtf8DeviceDefinitionParser(*text)) {
    MBRTDebugLog::e(kDeviceDefinitionParserClass, DebugLog::KIND_MESSAGE,
                    {"The device definition file is not valid UTF-8 and is not used: ", *file});
    return {};
  }
  // A byte order mark is a signature of the encoding, not text of the first line: left in, it
  // would hide the first section's opening line and drop that section whole.
  std::string_view body = *text;
  if (body.starts_with("\xEF\xBB\xBF"))
    body.remove_prefix(3);
  return parseDefinitionText(body);
}

}  // namespace velmo
