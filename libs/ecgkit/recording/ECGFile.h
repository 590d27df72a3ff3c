// ECGFile: the older reader of the kit's recording files, used by the trace views, the PDF report
// and the offline filter. It reads the block headers through a file handle opened for update and
// keeps only the positions of the six leads' data, reading samples on demand; it keeps the file's
// beat detections (the entries of every "ann " block, in file order, with their raw type codes),
// computes an average heart rate from them and can append an "ann " block to the file.
//
// Compared with zq::JKWReader: checksums are not verified; the version word must be non-zero;
// "avg " blocks are skipped; leads are indexes 0 to 5 ("ecg " to "ecg6"); the mains frequency is
// kept in hertz. Opening never reads outside the file: a block whose header, data or checksum
// would run past the end ends the walk, and it and whatever follows are absent; an "info" block
// shorter than 264 bytes or a "fmt " block shorter than 8 counts as absent; every block is
// followed from its declared length, so an odd "ann " length does not put later blocks out of step.
//
// One thread at a time: the object moves one shared file position.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ECGFrame.h"
#include "platform/foundation/Data.h"

namespace ritmova {

// The info record: seven text fields, each zero-padded, a text that fills its field unterminated.
struct QordaFileInfo {
  char dateRecorded[32];
  char recordingUUID[40];
  char phoneUUID[44];
  char phoneModel[32];
  char recorderSoftware[32];
  char recorderHardware[32];
  char deviceData[52];
};
static_assert(sizeof(QordaFileInfo) == 264);

// The format record in memory, each field at its natural alignment (in the file: 8 packed bytes).
struct QordaFileFormat {
  uint8_t formatCode;
  uint16_t sampleRate;  // Hz
  uint16_t resolution;
  uint8_t flags;  // 0x02: 60 Hz mains
  uint16_t reserved;
};
static_assert(sizeof(QordaFileFormat) == 10);

class ECGFile {
 public:
  // init: mains frequency 60 Hz, nothing open.
  ECGFile();
  ~ECGFile();
  ECGFile(const ECGFile&) = delete;
  ECGFile& operator=(const ECGFile&) = delete;

  // Opens the file with a temporary ECGFile: its multilead flag, false when it does not open.
  static bool jkwFileIsDualLead(const std::string& path);
  // A new ECGFile on which open was called, also when the open failed (then nothing is open and
  // every count is 0).
  static std::shared_ptr<ECGFile> openedEcgFileWithJkwPath(const std::string& path);

  // False for a file that does not exist, cannot be opened for update, has another magic or a zero
  // version, or when a file is already open (nothing changes then). Otherwise reads the block
  // headers, the info and format records and the beats, leaves the position at lead I's data and
  // answers true; a valid header without blocks opens.
  bool open(const std::string& path);
  // Closes the file handle when one is open.
  void close();

  // Up to length samples of the lead (0 to 5) from the first sample: 0 when it lies at or past the
  // lead's count; otherwise min(length, count - first) samples are read and the number that arrived
  // is answered.
  int64_t readSamples(int16_t* samples, uint64_t fromSample, uint64_t length, int lead);
  int64_t readSamples(int16_t* samples, uint64_t fromSample, uint64_t length);
  // Frames from the first sample: as many as the smallest non-zero count read from the six leads
  // (0 when none read anything). Slot 0 is lead I; slots 1 to 5 hold leads II to aVF in a
  // multi-lead file and JKW_INT_NULL otherwise; a lead that read nothing gives JKW_INT_NULL.
  int64_t readFrames(ECGFrame* frames, uint64_t fromSample, uint64_t length);

  // The count or data offset of a lead (0 to 5); 0 for any other index.
  uint32_t totalSamplesForLead(int lead) const;
  uint32_t offsetForLead(int lead) const;

  // Bytes read at the current position.
  int64_t read(uint8_t* bytes, uint64_t length);
  // Writes at the current position and adds every byte to the running checksum.
  void writeData(const uint8_t* bytes, uint64_t length);
  void resetChecksum();

  // Appends one beat (sample offset, raw type code) to the beat array.
  void saveBeatDetection(uint32_t sample, uint16_t beatType);
  void resetBeatArray();
  uint32_t getNumberOfBeats() const;
  // The index-th beat's offset or type code; an index at or past getNumberOfBeats() raises
  // NSRangeException.
  uint32_t getBeatSample(uint32_t index) const;
  uint16_t getBeatType(uint32_t index) const;
  // Appends an "ann " block of every beat held (type codes as stored) at the end of the file; an
  // earlier "ann " block stays, so the beats are listed again on the next open.
  void writeBeatDetections();
  // Beats per minute from the intervals between consecutive beats that lie between 0.2 and 2
  // seconds; 0 with fewer than two beats, no usable interval or no sample rate.
  float calcAverageHR() const;

  // Fields of the info record; nullopt when no file is open, empty without an "info" block.
  std::optional<std::string> recordingUUID() const;
  std::optional<std::string> iso8601DateRecordedString() const;

  // The smallest non-zero value; 2^63 - 1 when there is none.
  static uint64_t minNonZeroUnsignedIntegerNumber(const std::vector<uint64_t>& numbers);

  std::FILE* hFile() const { return hFile_; }
  const std::string& filePath() const { return filePath_; }
  // Null before the first open.
  const platform::Data* beatArray() const { return beatArray_.get(); }
  const QordaFileInfo* qordaFileInfo() const { return qordaFileInfo_.get(); }
  const QordaFileFormat* qordaFileFormat() const { return qordaFileFormat_.get(); }
  uint32_t totalSamples() const { return totalSamples_[0]; }
  uint32_t totalSamples2() const { return totalSamples_[1]; }
  uint32_t totalSamples3() const { return totalSamples_[2]; }
  uint32_t totalSamples4() const { return totalSamples_[3]; }
  uint32_t totalSamples5() const { return totalSamples_[4]; }
  uint32_t totalSamples6() const { return totalSamples_[5]; }
  uint32_t offsetECG() const { return offsetECG_[0]; }
  uint32_t offsetECG2() const { return offsetECG_[1]; }
  uint32_t offsetECG3() const { return offsetECG_[2]; }
  uint32_t offsetECG4() const { return offsetECG_[3]; }
  uint32_t offsetECG5() const { return offsetECG_[4]; }
  uint32_t offsetECG6() const { return offsetECG_[5]; }
  uint32_t fileVersion() const { return fileVersion_; }
  int mainsFrequency() const { return mainsFrequency_; }
  bool multilead() const { return totalSamples_[1] != 0; }

 private:
  void readBlocks(uint64_t fileSize);
  bool seekTo(uint64_t position);

  std::FILE* hFile_ = nullptr;
  std::string filePath_;
  std::unique_ptr<platform::Data> beatArray_;
  std::unique_ptr<QordaFileInfo> qordaFileInfo_;
  std::unique_ptr<QordaFileFormat> qordaFileFormat_;
  uint32_t totalSamples_[6] = {};
  uint32_t offsetECG_[6] = {};
  uint32_t fileVersion_ = 0;
  int mainsFrequency_ = 60;
  uint32_t checksum_ = 0;
  // Where the last whole block of the open file ends; an appended block goes only there.
  uint64_t blocksEnd_ = 0;
};

// Sorts the values in place in descending order and answers the mean of the middle
// count × percent / 100 of them (integer division); NaN when that keeps none.
float trimMean(uint32_t* values, int count, int percent);

}  // namespace ritmova
