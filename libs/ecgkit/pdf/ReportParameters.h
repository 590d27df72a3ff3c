// ReportParameters: the values the ECG report prints, gathered from the recording and the
// report's configuration before drawing.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace ritmova {

struct ReportParameters {
  using Text = std::optional<std::string>;

  // The thirteen values in this order; an absent paper size becomes KVQPaperSizeLetter.
  static ReportParameters createWithDateRecorded(Text dateRecorded,
                                                 Text finding,
                                                 Text tags,
                                                 Text patientFirstName,
                                                 Text patientLastName,
                                                 Text patientDOB,
                                                 Text patientAge,
                                                 Text comment,
                                                 int64_t heartRate,
                                                 Text ecgUUID,
                                                 int64_t filterType,
                                                 Text paperSize,
                                                 Text logoName);

  Text dateRecorded;
  Text finding;
  Text tags;
  Text patientFirstName;
  Text patientLastName;
  Text patientDOB;
  Text patientAge;
  Text comment;
  int64_t heartRate = 0;
  Text ecgUUID;
  int64_t filterType = 0;
  std::string paperSize;
  Text logoName;
};

}  // namespace ritmova
