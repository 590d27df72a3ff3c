#include "migration/TDGlobalFileManager.h"

#include <minizip/unzip.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <memory>
#include <optional>
#include <system_error>
#include <vector>

#include "base/BuildSettings.h"
#include "logging/LogManager.h"
#include "migration/TDGlobalDataManager.h"
#include "migration/TDGlobalDataMigrationErrorManager.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/NotificationCenter.h"
#include "ui/Utilities.h"

namespace vantaline {
namespace globalfilemanager {

namespace fs = std::filesystem;

constexpr std::array<TDGlobalFileKind, 5> kAllKinds{
    TDGlobalFileKind::dataArchive, TDGlobalFileKind::databaseArchive,
    TDGlobalFileKind::deviceDatabase, TDGlobalFileKind::vitalDatabase, TDGlobalFileKind::hashFile};

void removeFile(const fs::path& file) {
  std::error_code ignored;
  fs::remove(file, ignored);
}

// A name an archive may hold or a document may have: one plain file name.
bool isPlainFileName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
         name.find('\\') == std::string::npos && name.find("..") == std::string::npos;
}

// The zip format's traditional encryption: three keys driven by the password and the plain
// bytes.
class ZipDecrypter {
 public:
  explicit ZipDecrypter(const std::string& password) {
    for (unsigned char c : password)
      update(c);
  }
  unsigned char decrypt(unsigned char cipher) {
    const uint32_t temp = (keys_[2] | 2u) & 0xFFFFu;
    const auto plain = static_cast<unsigned char>(cipher ^ (((temp * (temp ^ 1u)) >> 8) & 0xFFu));
    update(plain);
    return plain;
  }

 private:
  static uint32_t crcByte(uint32_t crc, unsigned char byte) {
    crc ^= byte;
    for (int bit = 0; bit < 8; ++bit)
      crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    return crc;
  }
  void update(unsigned char c) {
    keys_[0] = crcByte(keys_[0], c);
    keys_[1] = (keys_[1] + (keys_[0] & 0xFFu)) * 134775813u + 1u;
    keys_[2] = crcByte(keys_[2], static_cast<unsigned char>(keys_[1] >> 24));
  }
  uint32_t keys_[3] = {0x12345678u, 0x23456789u, 0x34567890u};
};

// The current entry's plain bytes: read raw, decrypted with the password (when it is encrypted)
// and inflated; none when the entry does not open, does not inflate or fails its CRC (as with a
// wrong password).
std::optional<std::string> readCurrentEntry(void* zip,
                                            const unz_file_info64& info,
                                            const std::string& password) {
  // Raw: the stored bytes as they are (the out-parameters of a raw open are not reliable).
  const auto method = info.compression_method;
  if (unzOpenCurrentFile2(zip, nullptr, nullptr, 1) != UNZ_OK)
    return std::nullopt;
  std::string raw;
  std::array<char, 65536> buffer{};
  int read = 0;
  while ((read = unzReadCurrentFile(zip, buffer.data(), static_cast<unsigned>(buffer.size()))) > 0)
    raw.append(buffer.data(), static_cast<size_t>(read));
  unzCloseCurrentFile(zip);
  if (read < 0)
    return std::nullopt;
  if (info.flag & 1u) {
    if (password.empty() || raw.size() < 12)
      return std::nullopt;
    ZipDecrypter keys(password);
    for (char& c : raw)
      c = static_cast<char>(keys.decrypt(static_cast<unsigned char>(c)));
    raw.erase(0, 12);
  } else if (!password.empty()) {
    // A protected archive holds no open entry.
    return std::nullopt;
  }
  std::string plain;
  if (method == 0) {
    plain = std::move(raw);
  } else if (method == Z_DEFLATED) {
    z_stream stream{};
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK)
      return std::nullopt;
    stream.next_in = reinterpret_cast<Bytef*>(raw.data());
    stream.avail_in = static_cast<uInt>(raw.size());
    int status = Z_OK;
    while (status == Z_OK) {
      stream.next_out = reinterpret_cast<Bytef*>(buffer.data());
      stream.avail_out = static_cast<uInt>(buffer.size());
      status = inflate(&stream, Z_NO_FLUSH);
      plain.append(buffer.data(), buffer.size() - stream.avail_out);
      if (status == Z_OK && stream.avail_in == 0 && stream.avail_out != 0)
        break;
    }
    inflateEnd(&stream);
    if (status != Z_STREAM_END && status != Z_OK)
      return std::nullopt;
  } else {
    return std::nullopt;
  }
  const uLong crc =
      crc32(0L, reinterpret_cast<const Bytef*>(plain.data()), static_cast<uInt>(plain.size()));
  if (crc != info.crc || plain.size() != info.uncompressed_size)
    return std::nullopt;
  return plain;
}

struct ZipCloser {
  void operator()(void* zip) const { unzClose(zip); }
};

// Takes the named entries of the zip out into `folder`, each replacing the file of its name
// there; every other plain entry stays in the archive. An empty password opens without one.
// Fails (with the reason) on an entry whose name is not a plain file name, a named entry that is
// missing, a wrong password and any read or write error.
std::optional<std::string> extractNamed(const fs::path& archive,
                                        const fs::path& folder,
                                        const std::vector<std::string>& names,
                                        const std::string& password) {
  std::unique_ptr<void, ZipCloser> zip(unzOpen64(archive.c_str()));
  if (!zip)
    return "not a zip archive";
  std::vector<std::string> found;
  for (int status = unzGoToFirstFile(zip.get()); status == UNZ_OK;
       status = unzGoToNextFile(zip.get())) {
    unz_file_info64 info{};
    std::array<char, 1024> nameBuffer{};
    if (unzGetCurrentFileInfo64(zip.get(), &info, nameBuffer.data(), nameBuffer.size() - 1, nullptr,
                                0, nullptr, 0) != UNZ_OK)
      return "an entry cannot be read";
    const std::string name(nameBuffer.data());
    if (!isPlainFileName(name))
      return "an entry is not a plain file name";
    if (std::find(names.begin(), names.end(), name) == names.end())
      continue;
    auto bytes = readCurrentEntry(zip.get(), info, password);
    if (!bytes)
      return "an entry does not open";
    const fs::path part = folder / (name + ".part");
    std::error_code error;
    {
      std::ofstream out(part, std::ios::binary | std::ios::trunc);
      out.write(bytes->data(), static_cast<std::streamsize>(bytes->size()));
      if (!out.good())
        error = std::make_error_code(std::errc::io_error);
    }
    if (!error)
      fs::rename(part, folder / name, error);
    if (error) {
      removeFile(part);
      return "an entry cannot be taken out";
    }
    found.push_back(name);
  }
  for (const std::string& name : names)
    if (std::find(found.begin(), found.end(), name) == found.end())
      return "the archive lacks " + name;
  return std::nullopt;
}

void failHandOver(const std::string& reason) {
  LogManager::addLog("", "The older app's archive was not taken over: " + reason);
  platform::NotificationCenter::defaultCenter().post(
      platform::Notification{"TDGlobalDataMigrationFailed", {}, {}});
  TDGlobalDataMigrationErrorManager::shared().clearVitalCopyProgress();
  TDGlobalFileManager::removeDatabases();
}

// The last path component of a file address ("file:///a/b.mbrt" or a plain path), percent
// escapes left as they are.
std::string lastPathComponent(std::string url) {
  if (auto query = url.find_first_of("?#"); query != std::string::npos)
    url.erase(query);
  while (!url.empty() && url.back() == '/')
    url.pop_back();
  auto slash = url.rfind('/');
  return slash == std::string::npos ? url : url.substr(slash + 1);
}

}  // namespace globalfilemanager

namespace gfm = globalfilemanager;

const char* TDGlobalFileManager::fileName(TDGlobalFileKind kind) {
  switch (kind) {
    case TDGlobalFileKind::dataArchive:
      return "MBRT_DATA.zip";
    case TDGlobalFileKind::databaseArchive:
      return "MBRT_DB.zip";
    case TDGlobalFileKind::deviceDatabase:
      return deviceDatabaseName;
    case TDGlobalFileKind::vitalDatabase:
      return vitalDatabaseName;
    case TDGlobalFileKind::hashFile:
      return "hash.txt";
  }
  return "";
}

std::filesystem::path TDGlobalFileManager::path(TDGlobalFileKind kind) {
  return platform::Sandbox::documents() / fileName(kind);
}

std::filesystem::path TDGlobalFileManager::vitalDatabasePath() {
  return path(TDGlobalFileKind::vitalDatabase);
}

std::filesystem::path TDGlobalFileManager::deviceDatabasePath() {
  return path(TDGlobalFileKind::deviceDatabase);
}

bool TDGlobalFileManager::databasesExist() {
  std::error_code error;
  return std::filesystem::is_regular_file(vitalDatabasePath(), error) &&
         std::filesystem::is_regular_file(deviceDatabasePath(), error);
}

void TDGlobalFileManager::removeDatabases() {
  gfm::removeFile(vitalDatabasePath());
  gfm::removeFile(deviceDatabasePath());
}

std::string TDGlobalFileManager::archivePassword() {
  return BuildSettings::value(BuildSettings::migrationArchivePassword);
}

void TDGlobalFileManager::importArchive(const std::string& url) {
  namespace fs = std::filesystem;
  const fs::path documents = platform::Sandbox::documents();
  for (TDGlobalFileKind kind : gfm::kAllKinds)
    gfm::removeFile(path(kind));

  const std::string document = gfm::lastPathComponent(url);
  if (!gfm::isPlainFileName(document))
    return gfm::failHandOver("the document's name is not a file name");
  std::error_code error;
  const fs::path source = documents / "Inbox" / document;
  if (!fs::is_regular_file(source, error))
    return gfm::failHandOver("no such document in the inbox");
  fs::rename(source, path(TDGlobalFileKind::dataArchive), error);
  if (error)
    return gfm::failHandOver("the document cannot be moved");

  const std::string password = archivePassword();
  if (password.empty())
    return gfm::failHandOver("no archive password is set");
  if (auto failure = gfm::extractNamed(
          path(TDGlobalFileKind::dataArchive), documents,
          {fileName(TDGlobalFileKind::databaseArchive), fileName(TDGlobalFileKind::hashFile)},
          password))
    return gfm::failHandOver(*failure);

  auto inner = platform::files::readFile(path(TDGlobalFileKind::databaseArchive));
  if (!inner)
    return gfm::failHandOver("the inner archive cannot be read");
  const std::string digest = Utilities::hexString(Utilities::sha256(*inner));
  auto stated = platform::files::readFile(path(TDGlobalFileKind::hashFile));
  if (!stated)
    return gfm::failHandOver("the digest cannot be read");
  // Exactly the 64 lower-case hexadecimal characters: nothing trimmed, no other case.
  if (digest.empty() || stated->toString() != digest)
    return gfm::failHandOver("the digest does not match the inner archive");

  if (auto failure = gfm::extractNamed(path(TDGlobalFileKind::databaseArchive), documents,
                                       {vitalDatabaseName, deviceDatabaseName}, ""))
    return gfm::failHandOver(*failure);
  for (TDGlobalFileKind kind : {TDGlobalFileKind::dataArchive, TDGlobalFileKind::databaseArchive,
                                TDGlobalFileKind::hashFile})
    gfm::removeFile(path(kind));
  TDGlobalDataManager::shared().startMigration();
}

}  // namespace vantaline
