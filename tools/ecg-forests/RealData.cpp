/*
 * Turns the listings of two source folders into recordings and settles which side of the held-out
 * split each one falls on. The listing that maps windows to source records is read before the
 * labels, because the patient must be known before the split key is hashed. Samples and beats are
 * not loaded here: two further readers fetch them on request from the same folder, source and
 * name. A bad listing throws, while those two readers return whatever they could read.
 */
#include "RealData.h"

#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

namespace ecg_forests {

namespace {

const char* const kSources[] = {"cinc2017", "mitdb"};

// Splits on plain commas without any quoting, and a trailing empty field is lost: "a,b," gives two
// fields. Callers must therefore check a row's size before indexing it.
std::vector<std::vector<std::string>> readCsv(const std::string& path) {
  std::ifstream file(path);
  if (!file)
    throw std::runtime_error("cannot read " + path);
  std::vector<std::vector<std::string>> rows;
  std::string line;
  bool header = true;
  while (std::getline(file, line)) {
    // Without this, a CRLF file would leave the carriage return on the last field, and its blank
    // lines would not count as empty.
    if (!line.empty() && line.back() == '\r')
      line.pop_back();
    if (header || line.empty()) {
      header = false;
      continue;
    }
    std::vector<std::string> fields;
    std::stringstream stream(line);
    std::string field;
    while (std::getline(stream, field, ','))
      fields.push_back(field);
    rows.push_back(std::move(fields));
  }
  return rows;
}

// The records kept out of every use here (reserved for an independent check).
bool reservedRecord(const std::string& name) {
  // A00017 and A00300 are reserved, A00301 and A01000 are not.
  if (name.size() != 6 || name[0] != 'A')
    return false;
  const int number = std::atoi(name.c_str() + 1);
  return number >= 1 && number <= 300;
}

// Hashed by hand rather than with std::hash, whose values may differ between libraries. Changing a
// constant or a step here moves recordings across the split.
uint64_t keyHash(const std::string& key) {
  uint64_t h = 1469598103934665603ull ^ kSplitSeed;
  for (unsigned char c : key) {
    h ^= c;
    h *= 1099511628211ull;
  }
  h ^= h >> 33;
  h *= 0xff51afd7ed558ccdull;
  h ^= h >> 33;
  return h;
}

}  // namespace

bool heldOutKey(const std::string& key) {
  return keyHash(key) % kHeldOutOneIn == 0;
}

std::vector<RealRecording> loadRealRecordings(const std::string& folder) {
  std::vector<RealRecording> out;
  for (const char* source : kSources) {
    const std::string base = folder + "/" + source;
    std::map<std::string, std::string> recordOf;
    if (std::string(source) == "mitdb") {
      for (const auto& row : readCsv(base + "/windows.csv")) {
        if (row.size() < 2)
          throw std::runtime_error("malformed row in " + base + "/windows.csv");
        recordOf[row[0]] = row[1];
      }
    }
    for (const auto& row : readCsv(base + "/labels.csv")) {
      // Checked before the reserved names are skipped, so a malformed row throws even when its
      // record would not be used.
      if (row.size() < 3 || row[1].size() != 1 ||
          std::string("NAO~").find(row[1][0]) == std::string::npos)
        throw std::runtime_error("malformed row in " + base + "/labels.csv");
      if (reservedRecord(row[0]))
        continue;
      RealRecording recording;
      recording.source = source;
      recording.name = row[0];
      recording.label = row[1][0];
      recording.seconds = std::atof(row[2].c_str());
      recording.patient = recording.name;
      // The map is filled for mitdb alone, so handheld recordings keep their own name as patient.
      if (!recordOf.empty()) {
        const auto found = recordOf.find(recording.name);
        if (found == recordOf.end())
          throw std::runtime_error("no source record for " + recording.name);
        // Records 201 and 202 come from one patient.
        recording.patient =
            "mitdb " + (found->second == "202" ? std::string("201") : found->second);
      }
      recording.heldOut = heldOutKey(recording.patient);
      out.push_back(std::move(recording));
    }
  }
  return out;
}

std::vector<double> realMillivolts(const std::string& folder, const RealRecording& recording) {
  std::ifstream file(folder + "/" + recording.source + "/" + recording.name + ".i16",
                     std::ios::binary);
  std::vector<double> out;
  unsigned char bytes[2];
  // Bytes are combined by hand, so the host's byte order does not matter: 18 FC becomes 0xFC18,
  // which is -1000, or -1.0 mV. An odd last byte is dropped.
  while (file.read(reinterpret_cast<char*>(bytes), 2)) {
    const auto value = static_cast<int16_t>(static_cast<uint16_t>(bytes[0] | (bytes[1] << 8)));
    out.push_back(static_cast<double>(value) * 0.001);
  }
  return out;
}

std::vector<ReferenceBeat> referenceBeats(const std::string& folder,
                                          const RealRecording& recording) {
  std::ifstream file(folder + "/" + recording.source + "/" + recording.name + ".beats");
  std::vector<ReferenceBeat> out;
  ReferenceBeat beat;
  std::string symbol;
  // Reading stops at the first pair that does not parse and keeps the beats before it.
  while (file >> beat.sample >> symbol) {
    beat.symbol = symbol.empty() ? '?' : symbol[0];
    out.push_back(beat);
  }
  return out;
}

}  // namespace ecg_forests
