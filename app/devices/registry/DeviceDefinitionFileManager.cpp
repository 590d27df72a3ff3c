/*
 * Unpacks the device definition archive shipped in the app bundle into the documents folder and
 * builds the paths to the definitions found there. The archive is first unpacked completely into a
 * hidden staging folder; only then are its top-level entries moved to their final place by
 * renames, so a damaged archive leaves the earlier definitions untouched. Failures are logged and
 * reported as false. The path functions only compose strings and do not check that the folder
 * exists.
 */
#include "devices/registry/DeviceDefinitionFileManager.h"

#include <minizip/unzip.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "logging/LogManager.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/UUID.h"

namespace vantaline {

namespace definitionarchive {

namespace fs = std::filesystem;

void logFailure(const std::string& reason) {
  LogManager::addLog("DeviceDefinitionFileManager: ",
                     "Device definition archive not unpacked - " + reason);
}

// An entry name that stays inside the folder it is unpacked into: relative, no "." or ".."
// component, no NUL byte. Directory entries end in "/".
bool isSafeEntryName(const std::string& name) {
  if (name.empty() || name.front() == '/' || name.find('\0') != std::string::npos)
    return false;
  size_t start = 0;
  // The `<=` allows one more pass after a trailing slash: "a/b/" yields "a", "b" and an empty last
  // part whose end equals the size, which is accepted. In "a//b" the empty part ends at 2, short
  // of the size 4, and the name is refused.
  while (start <= name.size()) {
    size_t end = name.find('/', start);
    if (end == std::string::npos)
      end = name.size();
    const std::string part = name.substr(start, end - start);
    if (part == "." || part == "..")
      return false;
    if (part.empty() && end != name.size())
      return false;  // "a//b"
    start = end + 1;
  }
  return true;
}

// Lets unique_ptr close the archive on each return path of unpack.
struct ZipCloser {
  void operator()(void* zip) const { unzClose(zip); }
};

// Unpacks every entry of the archive below `into`; the reason of the first failure otherwise.
std::optional<std::string> unpack(const fs::path& archive, const fs::path& into) {
  std::unique_ptr<void, ZipCloser> zip(unzOpen64(archive.c_str()));
  if (!zip)
    return "the archive does not open";
  int status = unzGoToFirstFile(zip.get());
  while (status == UNZ_OK) {
    unz_file_info64 info{};
    if (unzGetCurrentFileInfo64(zip.get(), &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
      return "an entry cannot be read";
    // The first call fetched only the length of the name; the second fills a buffer of exactly
    // that size.
    std::string name(info.size_filename, '\0');
    if (unzGetCurrentFileInfo64(zip.get(), &info, name.data(), name.size(), nullptr, 0, nullptr,
                                0) != UNZ_OK)
      return "an entry cannot be read";
    if (!isSafeEntryName(name))
      return "the entry \"" + name + "\" leaves its folder";
    const fs::path target = into / name;
    std::error_code error;
    if (name.back() == '/') {
      fs::create_directories(target, error);
      if (error)
        return "a folder cannot be made";
    } else {
      // An archive need not list a folder before the files in it, so the parent is made here as
      // well. A folder that already exists is no error.
      fs::create_directories(target.parent_path(), error);
      if (error)
        return "a folder cannot be made";
      if (unzOpenCurrentFile(zip.get()) != UNZ_OK)
        return "the entry \"" + name + "\" cannot be read";
      std::ofstream out(target, std::ios::binary | std::ios::trunc);
      std::vector<char> buffer(64 * 1024);
      int read = 0;
      while ((read = unzReadCurrentFile(zip.get(), buffer.data(),
                                        static_cast<unsigned>(buffer.size()))) > 0)
        out.write(buffer.data(), read);
      const bool intact = unzCloseCurrentFile(zip.get()) == UNZ_OK;  // checks the CRC
      // Closing flushes the buffered bytes, so a failed last write shows in the state of `out`
      // tested next.
      out.close();
      if (read < 0 || !intact || !out)
        return "the entry \"" + name + "\" cannot be unpacked";
    }
    status = unzGoToNextFile(zip.get());
  }
  if (status != UNZ_END_OF_LIST_OF_FILE)
    return "the archive is damaged";
  return std::nullopt;
}

// Puts `unpacked` at `target` by renames; an earlier `target` is set aside first and removed only
// once the new one is in place (and put back when that fails).
bool replace(const fs::path& unpacked, const fs::path& target) {
  std::error_code error;
  // symlink_status does not follow links, so a dangling link at `target` also counts as present
  // and is set aside.
  if (!fs::exists(fs::symlink_status(target, error))) {
    fs::rename(unpacked, target, error);
    return !error;
  }
  const fs::path aside = target.parent_path() / ("." + target.filename().string() + ".replaced-" +
                                                 platform::UUID().uuidString());
  fs::rename(target, aside, error);
  if (error)
    return false;
  fs::rename(unpacked, target, error);
  if (error) {
    std::error_code ignored;
    // A failure to put the old entry back is not reported separately; the caller gets false either
    // way.
    fs::rename(aside, target, ignored);
    return false;
  }
  (void)platform::files::remove(aside);
  return true;
}

}  // namespace definitionarchive

namespace da = definitionarchive;

// Every construction unpacks the archive again. The result is dropped, so a failure shows only in
// the log.
DeviceDefinitionFileManager::DeviceDefinitionFileManager() {
  unzipDeviceDefinitionFile();
}

bool DeviceDefinitionFileManager::unzipDeviceDefinitionFile() {
  auto archive = platform::Bundle::main().pathForResource("DeviceDefinitionFile", "zip");
  if (!archive) {
    da::logFailure(std::string("the app has no ") + archiveName);
    return false;
  }
  const std::filesystem::path documents = platform::Sandbox::documents();
  // Staging lies inside the documents folder because a rename cannot cross file systems. The UUID
  // keeps two runs from sharing a folder.
  const std::filesystem::path staging =
      documents / (std::string(".") + folderName + ".unpacking-" + platform::UUID().uuidString());
  if (auto made = platform::files::createDirectories(staging); !made) {
    da::logFailure("no temporary folder: " + made.error().description());
    return false;
  }
  bool placed = false;
  if (auto failure = da::unpack(*archive, staging)) {
    da::logFailure(*failure);
  } else if (auto entries = platform::files::list(staging); !entries) {
    da::logFailure("the unpacked folder cannot be read");
  } else {
    placed = true;
    // An entry that fails makes the result false, but the remaining ones are still tried and those
    // already replaced stay. A folder is replaced whole, not merged, so files that the new archive
    // lacks disappear.
    for (const std::string& entry : *entries)
      if (!da::replace(staging / entry, documents / entry)) {
        da::logFailure("\"" + entry + "\" cannot be put in place");
        placed = false;
      }
  }
  (void)platform::files::remove(staging);
  return placed;
}

std::string DeviceDefinitionFileManager::deviceDefinitionFolderPath() {
  return (platform::Sandbox::documents() / folderName).string();
}

std::string DeviceDefinitionFileManager::categoryFolderName(int64_t category) {
  // The folder name is not always the category's own number: 2 leads to "0x0003". Categories not
  // listed share "0x0000".
  switch (category) {
    case 1:
      return "0x0001";
    case 2:
      return "0x0003";
    case 6:
      return "0x0006";
    default:
      return "0x0000";
  }
}

std::string DeviceDefinitionFileManager::deviceDefinitionFolderPath(int64_t category,
                                                                    const std::string& identifier) {
  // An identifier that is not a single path component is left out, and the result is the category
  // folder with a trailing slash: category 1 with "a/b" ends in "/0x0001/". An empty identifier
  // gives the same.
  const bool singleName = identifier != "." && identifier != ".." &&
                          identifier.find('/') == std::string::npos &&
                          identifier.find('\0') == std::string::npos;
  return deviceDefinitionFolderPath() + "/" + categoryFolderName(category) + "/" +
         (singleName ? identifier : "");
}

}  // namespace vantaline
