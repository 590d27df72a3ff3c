/*
 * Loads a recording into memory once, then answers questions by following pointers into that
 * memory. The constructor runs ReadFile and then ParseFile, which walks the blocks and fills
 * blocks_, fmt_block_, info_block_ and ann_block_ with addresses inside buffer_. The getters
 * decode from those addresses at call time, so buffer_ must keep its storage and contents after
 * parsing. They do not consult status_: an absent block gives a count of 0, an empty string or a
 * default.
 */
#include "JKWReader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "JKWFormat.h"

namespace ritmova::zq {

namespace {

bool identifierIs(const uint8_t* block, const char* identifier) {
  return std::memcmp(block, identifier, 4) == 0;
}

bool isIndexedDataBlock(const uint8_t* block) {
  static const char* const kIndexed[] = {"ecg ", "ecg2", "ecg3", "ecg4",
                                         "ecg5", "ecg6", "avg ", "avg2"};
  for (const char* identifier : kIndexed) {
    if (identifierIs(block, identifier))
      return true;
  }
  return false;
}

}  // namespace

JKWReader::JKWReader(const std::string& path) {
  ReadFile(path);
  // Parsing the empty buffer of a failed read would replace status 1 with 2.
  if (status_ != 1)
    ParseFile();
}

void JKWReader::ReadFile(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    status_ = 1;
    return;
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    status_ = 1;
    return;
  }
  buffer_.resize(static_cast<size_t>(info.st_size));
  size_t filled = 0;
  // read may deliver fewer bytes than asked, so the loop goes on until the buffer is full. If the
  // file shrank after fstat, the end comes early and the buffer is cut to what arrived.
  while (filled < buffer_.size()) {
    ssize_t n = ::read(fd, buffer_.data() + filled, buffer_.size() - filled);
    if (n < 0 && errno == EINTR)
      continue;
    if (n < 0) {
      ::close(fd);
      buffer_.clear();
      status_ = 1;
      return;
    }
    if (n == 0)
      break;
    filled += static_cast<size_t>(n);
  }
  ::close(fd);
  buffer_.resize(filled);
  buffer_size_ = static_cast<int64_t>(filled);
}

void JKWReader::ParseFile() {
  const size_t size = buffer_.size();
  if (size < sizeof JKW_MAGIC || std::memcmp(buffer_.data(), JKW_MAGIC, sizeof JKW_MAGIC) != 0) {
    status_ = 2;
    return;
  }
  // A file with the magic but fewer than 14 bytes skips the walk and, having no blocks, ends with
  // status 3.
  if (size >= 14) {
    size_t position = JKW_FILE_HEADER_SIZE;
    while (position < size - 1) {
      if (size - position < JKW_BLOCK_OVERHEAD)
        break;
      const uint8_t* block = buffer_.data() + position;
      const size_t length = jkwBlockLength(block);
      // The length is compared with the bytes left instead of being added to position, so a huge
      // length cannot wrap a sum; the check above keeps the subtraction from wrapping. With 18
      // bytes left and 12 of overhead, a length of 6 fits and 7 ends the walk.
      if (length > size - position - JKW_BLOCK_OVERHEAD)
        break;

      if (isIndexedDataBlock(block)) {
        blocks_.emplace(std::string(reinterpret_cast<const char*>(block), 4), block);
      } else if (identifierIs(block, "fmt ")) {
        if (length >= JKW_FORMAT_SIZE)
          fmt_block_ = block;
      } else if (identifierIs(block, "info")) {
        if (length >= JKW_INFO_SIZE)
          info_block_ = block;
      } else if (identifierIs(block, "ann ")) {
        ann_block_ = block;
      }

      const uint32_t stored = getJKWChecksum(block);
      // A stored 0 means the checksum is not tested. A mismatch returns before the lead check,
      // which would overwrite status 4.
      if (stored != 0 && stored != computeJKWChecksum(block)) {
        status_ = 4;
        return;
      }
      position += length + JKW_BLOCK_OVERHEAD;
    }
  }
  // A block with fewer than two data bytes holds no sample and does not help here, although
  // num_leads counts it.
  const bool hasLeadSamples =
      GetECGSampleCount(ECGLead::LeadI) > 0 || GetAverageBeatSampleCount(ECGLead::LeadI) > 0 ||
      GetECGSampleCount(ECGLead::LeadII) > 0 || GetAverageBeatSampleCount(ECGLead::LeadII) > 0;
  status_ = hasLeadSamples && fmt_block_ != nullptr ? 0 : 3;
}

uint32_t JKWReader::jkw_version() const {
  if (buffer_.size() < JKW_FILE_HEADER_SIZE)
    return 0;
  return readJKWUInt32(buffer_.data() + sizeof JKW_MAGIC);
}

int JKWReader::num_leads() const {
  int count = 0;
  for (int lead = 1; lead <= 6; ++lead)
    count += GetDataBlock(ecg_lead_identifier(static_cast<ECGLead>(lead))) ? 1 : 0;
  return count;
}

// A stored rate that sampleRateFromHz rejects is answered as 300 Hz, like a missing "fmt " block.
SampleRate JKWReader::sample_rate() const {
  SampleRate rate = SampleRate::Hz300;
  if (fmt_block_ != nullptr) {
    const uint16_t hz = readJKWUInt16(fmt_block_ + JKW_BLOCK_HEADER_SIZE + JKW_FORMAT_RATE_OFFSET);
    if (!sampleRateFromHz(hz, &rate))
      rate = SampleRate::Hz300;
  }
  return rate;
}

uint8_t JKWReader::FlagsByte() const {
  return fmt_block_ ? fmt_block_[JKW_BLOCK_HEADER_SIZE + JKW_FORMAT_FLAGS_OFFSET] : 0;
}

MainsFrequency JKWReader::mains_frequency() const {
  return (FlagsByte() & JKW_FLAG_MAINS_60HZ) ? MainsFrequency::Hz60 : MainsFrequency::Hz50;
}

char JKWReader::flags() const {
  return static_cast<char>(FlagsByte());
}

uint16_t JKWReader::resolution() const {
  if (fmt_block_ == nullptr)
    return 0;
  return readJKWUInt16(fmt_block_ + JKW_BLOCK_HEADER_SIZE + JKW_FORMAT_RESOLUTION_OFFSET);
}

bool JKWReader::mains_filtered() const {
  return FlagsByte() & JKW_FLAG_MAINS_FILTERED;
}

bool JKWReader::baseline_filtered() const {
  return FlagsByte() & JKW_FLAG_BASELINE_FILTERED;
}

bool JKWReader::notch_mains_filtered() const {
  return FlagsByte() & JKW_FLAG_NOTCH_FILTERED;
}

bool JKWReader::enhanced_filtered() const {
  return FlagsByte() & JKW_FLAG_ENHANCED_FILTERED;
}

// The index is not checked: it must be 0 to 6, the order in which JKWWriter::WriteHeader fills the
// same JKW_INFO_FIELDS table.
std::string JKWReader::InfoField(int index) const {
  if (info_block_ == nullptr)
    return std::string();
  const JKWInfoField& field = JKW_INFO_FIELDS[index];
  return safe_string(info_block_ + JKW_BLOCK_HEADER_SIZE + field.offset, field.width);
}

std::string JKWReader::date_recorded() const {
  return InfoField(0);
}
std::string JKWReader::recording_uuid() const {
  return InfoField(1);
}
std::string JKWReader::phone_uuid() const {
  return InfoField(2);
}
std::string JKWReader::phone_model() const {
  return InfoField(3);
}
std::string JKWReader::recorder_software() const {
  return InfoField(4);
}
std::string JKWReader::recorder_hardware() const {
  return InfoField(5);
}
std::string JKWReader::device_data() const {
  return InfoField(6);
}

const uint8_t* JKWReader::GetDataBlock(const char* identifier) const {
  // The lookup builds a std::string from the identifier, which is undefined for a null pointer.
  if (identifier == nullptr)
    return nullptr;
  auto it = blocks_.find(identifier);
  return it == blocks_.end() ? nullptr : it->second;
}

int64_t JKWReader::SampleCountOf(const char* identifier) const {
  const uint8_t* block = GetDataBlock(identifier);
  return block ? jkwBlockLength(block) / 2 : 0;
}

int64_t JKWReader::CopySamples(units::jkw<int16_t>* samples, const char* identifier) const {
  const uint8_t* block = GetDataBlock(identifier);
  if (block == nullptr)
    return 0;
  // The division drops an odd last byte: 7 bytes give 3 samples. SampleCountOf divides the same
  // way, so an array sized by it is filled exactly.
  const int64_t count = jkwBlockLength(block) / 2;
  const uint8_t* data = block + JKW_BLOCK_HEADER_SIZE;
  for (int64_t i = 0; i < count; ++i)
    samples[i] = static_cast<int16_t>(readJKWUInt16(data + 2 * i));
  return count;
}

int64_t JKWReader::GetECGSampleCount(ECGLead lead) const {
  return SampleCountOf(ecg_lead_identifier(lead));
}

int64_t JKWReader::GetAverageBeatSampleCount(ECGLead lead) const {
  return SampleCountOf(average_beat_identifier(lead));
}

int64_t JKWReader::GetECGSamples(units::jkw<int16_t>* samples, ECGLead lead) const {
  return CopySamples(samples, ecg_lead_identifier(lead));
}

int64_t JKWReader::GetAverageBeat(units::jkw<int16_t>* samples, ECGLead lead) const {
  return CopySamples(samples, average_beat_identifier(lead));
}

int64_t JKWReader::GetAnnotationCount() const {
  if (ann_block_ == nullptr)
    return 0;
  const uint32_t length = jkwBlockLength(ann_block_);
  // Four bytes precede the entries, and a partial last entry is dropped: 21 bytes give 17 / 6 = 2.
  // Testing for less than 4 first keeps the unsigned subtraction from wrapping.
  return length < 4 ? 0 : (length - 4) / JKW_ANNOTATION_SIZE;
}

int64_t JKWReader::GetAnnotations(BeatSeries& series) const {
  const int64_t count = GetAnnotationCount();
  if (count == 0)
    return 0;
  // The 4 bytes skipped are where WriteAnnotations stores the rate, which is not consulted here.
  // An entry is a 4-byte offset and a 2-byte code.
  const uint8_t* entry = ann_block_ + JKW_BLOCK_HEADER_SIZE + 4;
  for (int64_t i = 0; i < count; ++i, entry += JKW_ANNOTATION_SIZE) {
    const int16_t code = static_cast<int16_t>(readJKWUInt16(entry + 4));
    series.Insert(readJKWUInt32(entry), beatTypeOfAnnotationCode(code));
  }
  return count;
}

}  // namespace ritmova::zq
