#include "screens/ZQRecordedFile.h"

#include <cstring>

#include "recording/ECGFile.h"

namespace ritmova {

std::optional<ZQRecordedFile> ZQRecordedFile::read(const std::string& jkwPath) {
  auto file = ECGFile::openedEcgFileWithJkwPath(jkwPath);
  if (!file || !file->hFile() || !file->qordaFileInfo() || !file->qordaFileFormat())
    return std::nullopt;
  const auto& field = file->qordaFileInfo()->recordingUUID;
  std::string uuid(field, strnlen(field, sizeof(field)));
  if (uuid.empty())
    return std::nullopt;
  const uint16_t rate = file->qordaFileFormat()->sampleRate;
  const int64_t duration = rate == 0 ? 0 : int64_t(file->totalSamples()) * 1000 / rate;
  return ZQRecordedFile{std::move(uuid), duration};
}

}  // namespace ritmova
