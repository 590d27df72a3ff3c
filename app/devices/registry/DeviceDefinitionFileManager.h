// DeviceDefinitionFileManager: unpacks the device-definition archive the app ships
// ("DeviceDefinitionFile.zip", top folder "DeviceDefinitionFile") into Documents, and knows where
// a model's definition folder lies there: Documents/DeviceDefinitionFile/<category folder>/
// <catalogue identifier>.
//
// Unpacking is safe to run in every process: the archive goes into a fresh temporary folder in
// Documents first; an entry that is absolute or climbs with ".." fails the whole unpacking; only
// a complete unpacking replaces the folder in place, by renames, so the folder of an earlier
// unpacking stays whole when anything fails (the failure is logged).
#pragma once

#include <cstdint>
#include <string>

namespace vantaline {

class DeviceDefinitionFileManager {
 public:
  static constexpr const char* archiveName = "DeviceDefinitionFile.zip";
  static constexpr const char* folderName = "DeviceDefinitionFile";

  // Unpacks the archive before it returns.
  DeviceDefinitionFileManager();

  // Unpacks the bundle's archive into Documents; true when the unpacked folders are in place.
  bool unzipDeviceDefinitionFile();

  // Documents/DeviceDefinitionFile.
  static std::string deviceDefinitionFolderPath();
  // "0x0001" for category 1, "0x0003" for 2, "0x0006" for 6, "0x0000" for any other.
  static std::string categoryFolderName(int64_t category);
  // deviceDefinitionFolderPath() + "/" + the category folder + "/" + the identifier; an
  // identifier that is not a single file name (empty, ".", "..", or holding "/") counts as empty,
  // so the path ends in "/".
  static std::string deviceDefinitionFolderPath(int64_t category, const std::string& identifier);
};

}  // namespace vantaline
