/*
 * Loads one protocol document, chosen by file type, from a given folder or from the application
 * bundle by equipment name. Both entry points check the file type, build a path and hand it to
 * parseFile, which reads the file and lets parseTextQMVJsonParser reuse the result of an earlier
 * parse. Callers share those results behind a mutex, and a failed load comes back as an empty
 * Value.
 */
#include "memorymap/QMVJsonParser.h"

#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "memorymap/MBRTMemoryMapKeys.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Json.h"
#include "platform/testing/Reset.h"
#include "util/MBRTDebugLog.h"

namespace velmo {

namespace {

constexpr const char* kQMVJsonParserClass = "QMVJsonParser";

// Callers run this before they index kFileTypeName, so it is what keeps that access within bounds.
bool validFileType(int64_t fileType) {
  if (fileType < 0 || fileType >= static_cast<int64_t>(kFileTypeName.size())) {
    MBRTDebugLog::d(kQMVJsonParserClass, DebugLog::KIND_MESSAGE, {"not supportted fileType."});
    return false;
  }
  return true;
}

// The documents parsed so far, by path, each with the text it was parsed from: a session reads
// the same four files at every connection, and a document (an immutable value) is parsed again
// only when its file's text changed.
struct ParsedDocumentsQMVJsonParser {
  struct Entry {
    std::string text;
    std::optional<platform::Value> document;  // std::nullopt: the text does not parse
  };
  std::mutex mutex;
  std::map<std::string, Entry> byPath;
};

ParsedDocumentsQMVJsonParser& parsedDocumentsQMVJsonParser() {
  static auto* documents = [] {
    // Allocated once and not deleted, so the reference handed out stays valid until the process
    // ends. The reset empties the map but keeps the object, for the same reason.
    auto* made = new ParsedDocumentsQMVJsonParser();
    platform::testing::registerReset("velmo.QMVJsonParser", [made] {
      std::lock_guard lock(made->mutex);
      made->byPath.clear();
    });
    return made;
  }();
  return *documents;
}

// A text that does not parse is remembered as well, so a broken file is not parsed again until its
// text changes. The result is returned by value, so a later replacement of the entry does not
// affect it.
std::optional<platform::Value> parseTextQMVJsonParser(const std::string& key, std::string text) {
  auto& documents = parsedDocumentsQMVJsonParser();
  {
    std::lock_guard lock(documents.mutex);
    auto it = documents.byPath.find(key);
    if (it != documents.byPath.end() && it->second.text == text)
      return it->second.document;
  }
  // Parsing runs without the lock, so a long document does not hold up other callers. Two threads
  // may then parse the same text, and the later one overwrites the entry.
  auto parsed = platform::Json::parse(text);
  std::optional<platform::Value> document;
  if (parsed)
    document = std::move(*parsed);
  std::lock_guard lock(documents.mutex);
  // Replaces the path's previous entry, so the map holds at most one text per path. The document
  // is copied, not moved, because it is returned next.
  documents.byPath[key] = {std::move(text), document};
  return document;
}

platform::Value parseFile(const std::filesystem::path& path) {
  if (!platform::files::exists(path) || platform::files::isDirectory(path)) {
    MBRTDebugLog::d(kQMVJsonParserClass, DebugLog::KIND_MESSAGE, {"not exist jsonFile."});
    return {};
  }
  // The file is read on every call, since its text decides whether the stored document still
  // applies.
  auto text = platform::files::readText(path);
  if (!text)
    return {};
  auto parsed = parseTextQMVJsonParser(path.string(), std::move(*text));
  if (!parsed)
    return {};
  // The version is only logged; a document without a text version is returned just the same.
  platform::Value version = (*parsed)["version"];
  if (version.isString())
    MBRTDebugLog::i(kQMVJsonParserClass, DebugLog::KIND_MESSAGE, {"jsonVersion:", version});
  return *parsed;
}

}  // namespace

platform::Value QMVJsonParser::getProtocolFileWithFolderPath(std::string_view folderPath,
                                                             int64_t fileType) {
  if (!validFileType(fileType))
    return {};
  std::string path = std::string(folderPath) + "/" + kFileTypeName[fileType] + ".json";
  return parseFile(path);
}

platform::Value QMVJsonParser::getProtocolFileWithEquipmentName(std::string_view equipmentName,
                                                                int64_t fileType) {
  if (!validFileType(fileType))
    return {};
  std::string name(equipmentName);
  // The name becomes both a folder and a file name prefix, so it must not contain anything that
  // leads to another folder. The test for ".." also turns down a name such as "a..b".
  if (name.empty() || name.find('/') != std::string::npos || name.find("..") != std::string::npos ||
      name.find('\\') != std::string::npos) {
    MBRTDebugLog::e(kQMVJsonParserClass, DebugLog::KIND_MESSAGE,
                    {"equipment name is not a single name: ", std::string(equipmentName)});
    return {};
  }
  std::string resource = name + "_" + kFileTypeName[fileType];
  MBRTDebugLog::v(kQMVJsonParserClass, DebugLog::KIND_MESSAGE, {"fileName = ", resource});
  auto path = platform::Bundle::main().pathForResource(resource, "json", "memoryMapJson/" + name);
  if (!path) {
    MBRTDebugLog::d(kQMVJsonParserClass, DebugLog::KIND_MESSAGE, {"not exist jsonFile."});
    return {};
  }
  return parseFile(*path);
}

}  // namespace velmo
