/*
 * Opens a JKW recording, walks its blocks once to locate each lead's samples and load the format,
 * the info record and the stored beats, then serves samples, beats and heart rate from what it
 * found. All reads and writes share one FILE handle and its position, so methods that need a
 * certain place seek first. Beats are held in memory in their on-disk layout, and
 * writeBeatDetections appends them as a new block. close() releases only the handle: the beats,
 * sample counts and offsets stay until the next open().
 */
#include "ECGFile.h"

#include <sys/stat.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <functional>
#include <limits>

#include "ECGIndexCheck.h"
#include "core/JKWFormat.h"
#include "core/Units.h"

namespace ritmova {

namespace {

// Only a reservation; the array grows past it when more beats arrive.
constexpr size_t kBeatArrayCapacity = 1800;
constexpr int kLeadCount = 6;

// The position in the table is the lead index used throughout: "ecg " gives 0 and "ecg4" gives 3.
// Identifiers in the file have no terminator, hence the comparison of exactly four bytes.
int ecgLeadIndexOfIdentifier(const uint8_t* identifier) {
  static const char* const kLeadIdentifiers[kLeadCount] = {"ecg ", "ecg2", "ecg3",
                                                           "ecg4", "ecg5", "ecg6"};
  for (int lead = 0; lead < kLeadCount; ++lead) {
    if (std::memcmp(identifier, kLeadIdentifiers[lead], 4) == 0)
      return lead;
  }
  return -1;
}

// Low byte first whatever the host's byte order: 258 is stored as 2, 1, 0, 0.
void appendUInt32(std::vector<uint8_t>& bytes, uint32_t value) {
  for (int i = 0; i < 4; ++i)
    bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

}  // namespace

ECGFile::ECGFile() = default;

ECGFile::~ECGFile() {
  close();
}

bool ECGFile::jkwFileIsDualLead(const std::string& path) {
  ECGFile file;
  bool dual = file.open(path) && file.multilead();
  file.close();
  return dual;
}

// The caller gets an object even when opening fails; it then has no handle, and its read methods
// return 0.
std::shared_ptr<ECGFile> ECGFile::openedEcgFileWithJkwPath(const std::string& path) {
  auto file = std::make_shared<ECGFile>();
  file->open(path);
  return file;
}

// The limit is tested before the cast because off_t is signed and could not hold a larger
// position.
bool ECGFile::seekTo(uint64_t position) {
  return hFile_ != nullptr &&
         position <= static_cast<uint64_t>(std::numeric_limits<off_t>::max()) &&
         ::fseeko(hFile_, static_cast<off_t>(position), SEEK_SET) == 0;
}

// An object that already has a file open returns false and keeps that file's data. Otherwise
// beats, counts, offsets, info and format are cleared before the new file is tried, so a failed
// open does not show those of the previous recording.
bool ECGFile::open(const std::string& path) {
  if (hFile_ != nullptr)
    return false;

  if (!beatArray_)
    beatArray_ = std::make_unique<platform::Data>();
  beatArray_->vector().clear();
  beatArray_->vector().reserve(kBeatArrayCapacity);
  filePath_.clear();
  std::fill(std::begin(totalSamples_), std::end(totalSamples_), 0u);
  std::fill(std::begin(offsetECG_), std::end(offsetECG_), 0u);
  if (!qordaFileInfo_)
    qordaFileInfo_ = std::make_unique<QordaFileInfo>();
  if (!qordaFileFormat_)
    qordaFileFormat_ = std::make_unique<QordaFileFormat>();
  std::memset(qordaFileInfo_.get(), 0, sizeof(QordaFileInfo));
  *qordaFileFormat_ = QordaFileFormat{};

  // This mode allows both reading and appending, and neither creates nor truncates the file; a
  // file that cannot be written to is refused.
  std::FILE* handle = std::fopen(path.c_str(), "r+b");
  if (handle == nullptr)
    return false;
  // The block walk needs a known size and free seeking, so anything but a regular file is refused.
  struct stat info {};
  if (::fstat(::fileno(handle), &info) != 0 || !S_ISREG(info.st_mode)) {
    std::fclose(handle);
    return false;
  }
  // From here on the object owns the handle, and later failures go through close().
  hFile_ = handle;
  filePath_ = path;

  uint8_t header[zq::JKW_FILE_HEADER_SIZE];
  // A version of 0 also stands for a header cut short, so both cases fail the test below.
  const bool haveHeader = read(header, sizeof header) == static_cast<int64_t>(sizeof header);
  fileVersion_ = haveHeader ? zq::readJKWUInt32(header + sizeof zq::JKW_MAGIC) : 0;
  if (!haveHeader || std::memcmp(header, zq::JKW_MAGIC, sizeof zq::JKW_MAGIC) != 0 ||
      fileVersion_ == 0) {
    close();
    return false;
  }

  readBlocks(static_cast<uint64_t>(info.st_size));
  // Leaves the position at the first lead's samples for a following read(), or at the start of the
  // file when that lead is absent.
  seekTo(offsetECG_[0]);
  return true;
}

// Each block is a header, length bytes of data and a four-byte checksum. The walk ends at the
// first block that does not fit and keeps what it found before; blocksEnd_ then marks the end of
// the last whole block, which writeBeatDetections relies on.
void ECGFile::readBlocks(uint64_t fileSize) {
  uint64_t position = zq::JKW_FILE_HEADER_SIZE;
  blocksEnd_ = position;
  // The first test keeps the unsigned subtraction in the second from wrapping.
  while (fileSize >= position && fileSize - position >= zq::JKW_BLOCK_HEADER_SIZE) {
    uint8_t header[zq::JKW_BLOCK_HEADER_SIZE];
    if (!seekTo(position) || read(header, sizeof header) != static_cast<int64_t>(sizeof header))
      break;
    // Held in 64 bits so that length + 4 cannot wrap for lengths near the 32-bit limit.
    const uint64_t length = zq::readJKWUInt32(header + 4);
    const uint64_t dataStart = position + zq::JKW_BLOCK_HEADER_SIZE;
    // The data and the checksum after it must lie in the file, and the data's offset must fit the
    // 32-bit offsets the reader keeps.
    if (length + 4 > fileSize - dataStart || dataStart > std::numeric_limits<uint32_t>::max())
      break;

    const int lead = ecgLeadIndexOfIdentifier(header);
    if (lead >= 0) {
      // Samples take two bytes, so 1000 bytes give 500 samples. A later block for the same lead
      // replaces the earlier one.
      totalSamples_[lead] = static_cast<uint32_t>(length / 2);
      offsetECG_[lead] = static_cast<uint32_t>(dataStart);
    } else if (std::memcmp(header, "fmt ", 4) == 0) {
      uint8_t format[zq::JKW_FORMAT_SIZE];
      // The position is still just behind the block header, so no seek is needed. Extra bytes in a
      // longer block are ignored; a shorter block leaves the defaults.
      if (length >= sizeof format && read(format, sizeof format) == sizeof format) {
        qordaFileFormat_->formatCode = format[zq::JKW_FORMAT_CODE_OFFSET];
        qordaFileFormat_->sampleRate = zq::readJKWUInt16(format + zq::JKW_FORMAT_RATE_OFFSET);
        qordaFileFormat_->resolution = zq::readJKWUInt16(format + zq::JKW_FORMAT_RESOLUTION_OFFSET);
        qordaFileFormat_->flags = format[zq::JKW_FORMAT_FLAGS_OFFSET];
        qordaFileFormat_->reserved = zq::readJKWUInt16(format + zq::JKW_FORMAT_RESERVED_OFFSET);
        mainsFrequency_ = (qordaFileFormat_->flags & zq::JKW_FLAG_MAINS_60HZ) ? 60 : 50;
      }
    } else if (std::memcmp(header, "info", 4) == 0) {
      uint8_t record[zq::JKW_INFO_SIZE];
      if (length >= sizeof record && read(record, sizeof record) == sizeof record)
        std::memcpy(qordaFileInfo_.get(), record, sizeof record);
    } else if (std::memcmp(header, "ann ", 4) == 0 && length >= 10) {
      // Four bytes precede the entries, and the division drops an incomplete last entry: a length
      // of 16 gives (16 - 4) / 6 = 2 beats.
      const uint64_t entries = (length - 4) / zq::JKW_ANNOTATION_SIZE;
      std::vector<uint8_t> data(static_cast<size_t>(entries * zq::JKW_ANNOTATION_SIZE));
      if (seekTo(dataStart + 4) &&
          read(data.data(), data.size()) == static_cast<int64_t>(data.size())) {
        for (uint64_t k = 0; k < entries; ++k) {
          const uint8_t* entry = data.data() + k * zq::JKW_ANNOTATION_SIZE;
          saveBeatDetection(zq::readJKWUInt32(entry), zq::readJKWUInt16(entry + 4));
        }
      }
    }
    // Computed from the block's length, not from the stream position, so unknown or partly read
    // blocks are stepped over correctly.
    position = dataStart + length + 4;
    blocksEnd_ = position;
  }
}

// Clearing the pointer makes repeated calls harmless, including the one from the destructor.
void ECGFile::close() {
  if (hFile_ != nullptr) {
    std::fclose(hFile_);
    hFile_ = nullptr;
  }
}

// An index outside the table answers 0, which readSamples treats as a lead without samples.
uint32_t ECGFile::totalSamplesForLead(int lead) const {
  return lead >= 0 && lead < kLeadCount ? totalSamples_[lead] : 0;
}

uint32_t ECGFile::offsetForLead(int lead) const {
  return lead >= 0 && lead < kLeadCount ? offsetECG_[lead] : 0;
}

// Returns the number of samples copied, which can be below length: with 1000 samples, a request
// for 50 from sample 990 gives 10.
int64_t ECGFile::readSamples(int16_t* samples, uint64_t fromSample, uint64_t length, int lead) {
  const uint64_t total = totalSamplesForLead(lead);
  if (hFile_ == nullptr || fromSample >= total || length == 0)
    return 0;
  const uint64_t count = std::min(length, total - fromSample);
  if (!seekTo(offsetForLead(lead) + 2 * fromSample))
    return 0;
  const size_t arrived = std::fread(samples, sizeof(int16_t), static_cast<size_t>(count), hFile_);
  // The file holds samples low byte first, so only big-endian hosts have to convert them, which
  // happens in place.
  if constexpr (std::endian::native == std::endian::big) {
    for (size_t i = 0; i < arrived; ++i)
      samples[i] = static_cast<int16_t>(zq::readJKWUInt16(reinterpret_cast<uint8_t*>(samples + i)));
  }
  return static_cast<int64_t>(arrived);
}

int64_t ECGFile::readSamples(int16_t* samples, uint64_t fromSample, uint64_t length) {
  return readSamples(samples, fromSample, length, 0);
}

// Each lead is read into its own buffer, and the frames are cut to the shortest lead that
// delivered anything: counts of 500, 480 and four zeros give 480 frames. frames must have room for
// length entries.
int64_t ECGFile::readFrames(ECGFrame* frames, uint64_t fromSample, uint64_t length) {
  std::vector<int16_t> leads[kLeadCount];
  std::vector<uint64_t> counts(kLeadCount, 0);
  for (int lead = 0; lead < kLeadCount; ++lead) {
    const uint64_t total = totalSamplesForLead(lead);
    if (fromSample >= total)
      continue;
    leads[lead].resize(static_cast<size_t>(std::min(length, total - fromSample)));
    const int64_t got = readSamples(leads[lead].data(), fromSample, leads[lead].size(), lead);
    counts[lead] = got > 0 ? static_cast<uint64_t>(got) : 0;
  }
  const uint64_t frameCount = minNonZeroUnsignedIntegerNumber(counts);
  // This value is the helper's answer when all counts are zero.
  if (frameCount == static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
    return 0;
  const bool multi = multilead();
  for (uint64_t i = 0; i < frameCount; ++i) {
    for (int lead = 0; lead < kLeadCount; ++lead) {
      // Leads after the first count only in a multilead file; the others are filled with the null
      // sample.
      const bool present = counts[lead] > 0 && (lead == 0 || multi);
      frames[i].leads[lead] = present ? leads[lead][i] : zq::JKW_INT_NULL;
    }
  }
  return static_cast<int64_t>(frameCount);
}

int64_t ECGFile::read(uint8_t* bytes, uint64_t length) {
  if (hFile_ == nullptr || length == 0)
    return 0;
  // A read that follows a write needs a positioning call in between.
  ::fseeko(hFile_, 0, SEEK_CUR);
  return static_cast<int64_t>(std::fread(bytes, 1, static_cast<size_t>(length), hFile_));
}

// Adds each byte to checksum_, so a block's writer must call resetChecksum first.
void ECGFile::writeData(const uint8_t* bytes, uint64_t length) {
  if (hFile_ == nullptr || length == 0)
    return;
  ::fseeko(hFile_, 0, SEEK_CUR);
  std::fwrite(bytes, 1, static_cast<size_t>(length), hFile_);
  for (uint64_t i = 0; i < length; ++i)
    checksum_ += bytes[i];
}

void ECGFile::resetChecksum() {
  checksum_ = 0;
}

// Stored low byte first, as in the file, so that writeBeatDetections can write the array in one
// piece. Before the first open() there is no array and the beat is dropped.
void ECGFile::saveBeatDetection(uint32_t sample, uint16_t beatType) {
  if (!beatArray_)
    return;
  beatArray_->appendUInt32LE(sample);
  beatArray_->appendUInt16LE(beatType);
}

void ECGFile::resetBeatArray() {
  if (beatArray_)
    beatArray_->vector().clear();
}

uint32_t ECGFile::getNumberOfBeats() const {
  return beatArray_ ? static_cast<uint32_t>(beatArray_->size() / zq::JKW_ANNOTATION_SIZE) : 0;
}

uint32_t ECGFile::getBeatSample(uint32_t index) const {
  checkECGIndex(index, getNumberOfBeats(), "getBeatSample:");
  return zq::readJKWUInt32(beatArray_->bytes() + index * zq::JKW_ANNOTATION_SIZE);
}

// The type follows the four-byte sample number of its entry.
uint16_t ECGFile::getBeatType(uint32_t index) const {
  checkECGIndex(index, getNumberOfBeats(), "getBeatType:");
  return zq::readJKWUInt16(beatArray_->bytes() + index * zq::JKW_ANNOTATION_SIZE + 4);
}

// Writes the whole array, including beats loaded by open() unless resetBeatArray has cleared them.
// Blocks already in the file are not changed.
void ECGFile::writeBeatDetections() {
  if (hFile_ == nullptr || !beatArray_ || beatArray_->size() < zq::JKW_ANNOTATION_SIZE)
    return;
  // The block's 32-bit length also counts the four bytes of the sample rate, so the cap keeps it
  // from wrapping.
  constexpr uint64_t kMaxEntries =
      (std::numeric_limits<uint32_t>::max() - 4) / zq::JKW_ANNOTATION_SIZE;
  const uint64_t entries =
      std::min<uint64_t>(beatArray_->size() / zq::JKW_ANNOTATION_SIZE, kMaxEntries);
  if (::fseeko(hFile_, 0, SEEK_END) != 0)
    return;
  // Bytes after the last whole block (a recording cut short) would put an appended block out of
  // step with every reader and turn the cut block's checksum into garbage: leave such a file as
  // it is.
  if (::ftello(hFile_) != static_cast<off_t>(blocksEnd_))
    return;
  // The sum covers the identifier, length, rate and entries of this block alone.
  resetChecksum();
  std::vector<uint8_t> header = {'a', 'n', 'n', ' '};
  appendUInt32(header, static_cast<uint32_t>(entries * zq::JKW_ANNOTATION_SIZE + 4));
  appendUInt32(header, qordaFileFormat_ ? qordaFileFormat_->sampleRate : 0);
  writeData(header.data(), header.size());
  writeData(beatArray_->bytes(), entries * zq::JKW_ANNOTATION_SIZE);
  std::vector<uint8_t> checksum;
  appendUInt32(checksum, checksum_);
  // Written directly, because the checksum's own bytes do not belong to the sum.
  std::fwrite(checksum.data(), 1, checksum.size(), hFile_);
  std::fflush(hFile_);
  const off_t end = ::ftello(hFile_);
  // Moving the mark to the new end lets a further call in the same session pass the position test
  // above.
  if (end >= 0)
    blocksEnd_ = static_cast<uint64_t>(end);
}

// Averages the intervals between neighbouring beats that last 0.2 to 2 seconds; at 300 Hz that is
// 60 to 600 samples, or 300 down to 30 beats per minute. Returns 0 when no rate or no usable
// interval exists.
float ECGFile::calcAverageHR() const {
  if (!beatArray_ || beatArray_->size() < 2 * zq::JKW_ANNOTATION_SIZE)
    return 0.0f;
  const double fs = qordaFileFormat_ ? qordaFileFormat_->sampleRate : 0;
  if (fs == 0)
    return 0.0f;
  const float lowest = static_cast<float>(0.2 * fs);
  const float highest = static_cast<float>(2.0 * fs);
  std::vector<uint32_t> intervals;
  const uint32_t beats = getNumberOfBeats();
  uint32_t previous = getBeatSample(0);
  for (uint32_t k = 1; k < beats; ++k) {
    const uint32_t offset = getBeatSample(k);
    // A beat placed before its predecessor wraps to a huge value, such as 4294967196 for 900 after
    // 1000, and is rejected by the range test.
    const uint32_t d = offset - previous;
    if (static_cast<float>(d) >= lowest && static_cast<float>(d) <= highest)
      intervals.push_back(d);
    // Advances after a rejected interval too, so a gap does not lengthen the next interval.
    previous = offset;
  }
  switch (intervals.size()) {
    case 0:
      return 0.0f;
    case 1:
      return static_cast<float>(60.0 * fs / intervals[0]);
    case 2:
      // Integer division rounds the mean down: 300 and 301 give 300. Two values need their own
      // case because trimMean at 40 percent would keep none of them and return NaN.
      return static_cast<float>(60.0 * fs / ((intervals[0] + intervals[1]) / 2));
    default:
      return static_cast<float>(60.0 * fs /
                                trimMean(intervals.data(), static_cast<int>(intervals.size()), 40));
  }
}

// Needs an open file, although the info record itself outlives close(). The field size is passed
// because bytes copied from a file need not contain a terminator.
std::optional<std::string> ECGFile::recordingUUID() const {
  if (hFile_ == nullptr || !qordaFileInfo_)
    return std::nullopt;
  return zq::safe_string(reinterpret_cast<const uint8_t*>(qordaFileInfo_->recordingUUID),
                         sizeof qordaFileInfo_->recordingUUID);
}

std::optional<std::string> ECGFile::iso8601DateRecordedString() const {
  if (hFile_ == nullptr || !qordaFileInfo_)
    return std::nullopt;
  return zq::safe_string(reinterpret_cast<const uint8_t*>(qordaFileInfo_->dateRecorded),
                         sizeof qordaFileInfo_->dateRecorded);
}

// Zeros are skipped: 0, 480 and 500 give 480. With nothing but zeros, the starting value comes
// back as the sign that there was no number.
uint64_t ECGFile::minNonZeroUnsignedIntegerNumber(const std::vector<uint64_t>& numbers) {
  uint64_t smallest = static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
  for (uint64_t number : numbers) {
    if (number != 0 && number < smallest)
      smallest = number;
  }
  return smallest;
}

// Mean of the middle percent of the values; the caller's array is left sorted in descending order.
// Ten values at 40 percent keep four, those at indexes 3 to 6.
float trimMean(uint32_t* values, int count, int percent) {
  if (count > 0)
    std::sort(values, values + count, std::greater<uint32_t>());
  // Multiplied in 64 bits to avoid overflow, and capped at count for percentages above 100.
  const int64_t keep =
      std::min<int64_t>(count, static_cast<int64_t>(count) * static_cast<int64_t>(percent) / 100);
  // Also catches a zero or negative count before the division below.
  if (keep < 1)
    return std::numeric_limits<float>::quiet_NaN();
  // When an odd number is dropped, the extra one goes from the small end: four values at 40
  // percent keep only the second largest.
  const int64_t first = (count - keep) / 2;
  float sum = 0.0f;
  for (int64_t i = 0; i < keep; ++i)
    sum += static_cast<float>(values[first + i]);
  return sum / static_cast<float>(keep);
}

}  // namespace ritmova
