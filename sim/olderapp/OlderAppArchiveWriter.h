// OlderAppArchiveWriter: the export document the older app generation hands over: "….mbrt", a zip
// protected by the archive password (the zip format's own password encryption) holding
// "MBRT_DB.zip" (an open zip of the two stores "MBRT_VITAL.db" and "MBRT_DEVICE.db", as
// SimulatedTandryWrapper::writeDatabases writes them) and "hash.txt" (the SHA-256 digest of
// "MBRT_DB.zip" as 64 lower-case hexadecimal characters). handOver() puts the document where the
// system puts an opened document, Documents/Inbox, and opens its address through the
// application's delegate.
//
// Knobs: another password; the digest with a trailing newline or in upper case; an inner archive
// that is not a zip (its digest still right); no "hash.txt"; further entries of the outer or inner
// archive (names such as "../x" or "a/b", each holding a few bytes); inner archive without a
// store.
#pragma once

#include <minizip/zip.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "migration/TandryWrapper.h"
#include "platform/foundation/Crypto.h"
#include "platform/foundation/Data.h"
#include "platform/foundation/Files.h"
#include "platform/ui/Application.h"
#include "sim/olderapp/SimulatedTandryWrapper.h"

namespace sim {

class OlderAppArchiveWriter {
 public:
  enum class Digest { exact, withNewline, upperCase };
  struct Knobs {
    // Empty: the password the app is set up with (passed to write()).
    std::string password = {};
    Digest digest = Digest::exact;
    bool innerNotAZip = false;
    bool withoutHashFile = false;
    bool withoutDeviceStore = false;
    std::vector<std::string> extraOuterEntries = {};
    std::vector<std::string> extraInnerEntries = {};
  };

  // Writes the document `name` (such as "export.mbrt") into `folder`; answers its path.
  static std::filesystem::path write(const std::vector<std::string>& deviceTypes,
                                     const std::vector<vantaline::VitalDataForMigration>& values,
                                     const std::string& appPassword,
                                     const std::filesystem::path& folder,
                                     const std::string& name,
                                     const Knobs& knobs) {
    namespace fs = std::filesystem;
    const fs::path work = folder / (".archive-" + name);
    fs::create_directories(work);
    SimulatedTandryWrapper::writeDatabases(deviceTypes, values, work);
    std::vector<std::pair<std::string, std::string>> inner;
    inner.emplace_back(SimulatedTandryWrapper::vitalStore,
                       read(work / SimulatedTandryWrapper::vitalStore));
    if (!knobs.withoutDeviceStore)
      inner.emplace_back(SimulatedTandryWrapper::deviceStore,
                         read(work / SimulatedTandryWrapper::deviceStore));
    for (const auto& entry : knobs.extraInnerEntries)
      inner.emplace_back(entry, "older app");
    const fs::path innerZip = work / "MBRT_DB.zip";
    if (knobs.innerNotAZip)
      (void)platform::files::writeFileAtomically(innerZip,
                                                 platform::Data::fromString("not a zip archive"));
    else
      writeZip(innerZip, inner, "");
    const std::string innerBytes = read(innerZip);
    std::string digest = platform::Crypto::sha256(platform::Data::fromString(innerBytes)).hex();
    if (knobs.digest == Digest::withNewline)
      digest += "\n";
    if (knobs.digest == Digest::upperCase)
      std::transform(digest.begin(), digest.end(), digest.begin(),
                     [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    std::vector<std::pair<std::string, std::string>> outer;
    outer.emplace_back("MBRT_DB.zip", innerBytes);
    if (!knobs.withoutHashFile)
      outer.emplace_back("hash.txt", digest);
    for (const auto& entry : knobs.extraOuterEntries)
      outer.emplace_back(entry, "older app");
    const fs::path document = folder / name;
    writeZip(document, outer, knobs.password.empty() ? appPassword : knobs.password);
    std::error_code ignored;
    fs::remove_all(work, ignored);
    return document;
  }

  // The document copied into Documents/Inbox and opened as the system opens a document: its
  // "file://" address given to the application's delegate. Answers what the delegate answered.
  static bool handOver(const std::filesystem::path& document) {
    namespace fs = std::filesystem;
    const fs::path inbox = platform::Sandbox::documents() / "Inbox";
    fs::create_directories(inbox);
    fs::copy_file(document, inbox / document.filename(), fs::copy_options::overwrite_existing);
    auto delegate = platform::ui::Application::shared().delegate();
    if (!delegate)
      return false;
    return delegate->openURL("file://" + (inbox / document.filename()).string(), {});
  }

 private:
  static std::string read(const std::filesystem::path& file) {
    auto data = platform::files::readFile(file);
    return data ? data->toString() : std::string();
  }
  // The zip format's CRC-32 of the bytes (the encryption header needs it before the data).
  static unsigned long checksum(const std::string& bytes) {
    uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char byte : bytes) {
      crc ^= byte;
      for (int bit = 0; bit < 8; ++bit)
        crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return crc ^ 0xFFFFFFFFu;
  }
  // The zip format's traditional encryption, as the older app applies it.
  class Encrypter {
   public:
    explicit Encrypter(const std::string& password) {
      for (unsigned char c : password)
        update(c);
    }
    unsigned char encrypt(unsigned char plain) {
      const uint32_t temp = (keys_[2] | 2u) & 0xFFFFu;
      const auto cipher = static_cast<unsigned char>(plain ^ (((temp * (temp ^ 1u)) >> 8) & 0xFFu));
      update(plain);
      return cipher;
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

  // The entries stored as they are; with a password each is encrypted the zip format's way (a
  // 12-byte header ending in the CRC's high byte, then the bytes), written raw with the
  // encryption flag.
  static void writeZip(const std::filesystem::path& file,
                       const std::vector<std::pair<std::string, std::string>>& entries,
                       const std::string& password) {
    zipFile zip = zipOpen64(file.c_str(), APPEND_STATUS_CREATE);
    if (!zip)
      return;
    for (const auto& [name, bytes] : entries) {
      zip_fileinfo info{};
      const unsigned long crc = checksum(bytes);
      std::string stored = bytes;
      if (!password.empty()) {
        Encrypter keys(password);
        std::string header = "older-app-x";
        header += static_cast<char>((crc >> 24) & 0xFF);
        stored = header + bytes;
        for (char& c : stored)
          c = static_cast<char>(keys.encrypt(static_cast<unsigned char>(c)));
      }
      zipOpenNewFileInZip4_64(zip, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, 0, 0, 1,
                              -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY, nullptr, 0, 0,
                              password.empty() ? 0 : 1, 0);
      zipWriteInFileInZip(zip, stored.data(), static_cast<unsigned>(stored.size()));
      zipCloseFileInZipRaw64(zip, bytes.size(), crc);
    }
    zipClose(zip, nullptr);
  }
};

}  // namespace sim
