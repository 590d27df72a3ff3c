/*
 * Moves the caller's values one by one into a plain struct. Nothing is validated or trimmed: an
 * absent text stays absent and an empty one stays empty, with the paper size as the single
 * exception.
 */
#include "ReportParameters.h"

#include "KVQPDFConfig.h"

namespace ritmova {

// Eleven of the parameters share one type, so the compiler accepts swapped arguments; callers must
// watch the order themselves.
ReportParameters ReportParameters::createWithDateRecorded(Text dateRecorded,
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
                                                          Text logoName) {
  ReportParameters p;
  p.dateRecorded = std::move(dateRecorded);
  p.finding = std::move(finding);
  p.tags = std::move(tags);
  p.patientFirstName = std::move(patientFirstName);
  p.patientLastName = std::move(patientLastName);
  p.patientDOB = std::move(patientDOB);
  p.patientAge = std::move(patientAge);
  p.comment = std::move(comment);
  p.heartRate = heartRate;
  p.ecgUUID = std::move(ecgUUID);
  p.filterType = filterType;
  // Replaces nothing but an absent size: value_or looks at presence and not at content, so an
  // empty string passes through.
  p.paperSize = paperSize.value_or(KVQPaperSizeLetter);
  p.logoName = std::move(logoName);
  return p;
}

}  // namespace ritmova
