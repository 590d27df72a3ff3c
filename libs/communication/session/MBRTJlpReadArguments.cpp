/*
 * Turns a request for stored readings into resume objects, user IDs and transfer flags, either
 * from the last sequence numbers or from the caller's resume objects. Both builders are static,
 * keep no state and return the filled struct by value.
 */
#include "session/MBRTJlpReadArguments.h"

#include "api/MBRTGetVitalDataParams.h"
#include "api/MBRTResume.h"
#include "memorymap/MBRTMemoryMapAnalyzer.h"

namespace velmo {

MBRTJlpReadArguments MBRTJlpReadArguments::forReadMeasurement(
    const MBRTMemoryMapAnalyzer& analyzer,
    const std::vector<int64_t>& userIDs,
    const std::function<int64_t(int64_t)>& lastSequenceNumber,
    bool fromOldData,
    bool forcedAll) {
  MBRTJlpReadArguments args;
  args.userIDs = userIDs;
  for (int64_t u : userIDs) {
    // A user for whom no resume can be made is left out of resumeInfos but stays in userIDs, so
    // the two lists may differ in length here.
    auto created = MBRTResume::initWithUserId(u);
    if (!created)
      continue;
    auto resume = *created;
    for (int64_t n : analyzer.getVitalDataIndexIDs(u)) {
      int64_t l = lastSequenceNumber(n);
      uint64_t m = analyzer.getMaxSequenceNumber(n);
      int64_t next = -1;
      // With M = 1000, L = 7 gives 8 and L = 1000 gives 1, because numbering restarts at 1.
      if (l >= 0 && m != 0)
        next = static_cast<int64_t>((static_cast<uint64_t>(l) % m + m) % m) + 1;
      resume->setResumeInfo(n, kNextSequenceNo, platform::Value(next));
      resume->setMaxSequenceNo(n, m);
    }
    args.resumeInfos.push_back(resume);
  }
  args.transferParameter =
      fromOldData ? MBRT_VITALDATA_ORDER_FROM_OLD : MBRT_VITALDATA_ORDER_FROM_NEW;
  if (forcedAll)
    args.transferParameter |= MBRT_VITALDATA_TARGET_ALL;
  return args;
}

MBRTJlpReadArguments MBRTJlpReadArguments::forReadMeasurementRsm(
    const platform::Value& transferParameter,
    const platform::Array& resumeInfos) {
  MBRTJlpReadArguments args;
  args.transferParameter = transferParameter.isNumber() ? transferParameter.longLongValue() : 0;
  for (const platform::Value& element : resumeInfos) {
    auto resume = element.objectAs<MBRTResume>();
    if (!resume)
      continue;
    auto copy = MBRTResume::initWithInfo(resume->toString());
    if (!copy)
      continue;
    args.resumeInfos.push_back(*copy);
    // Pushed together with the copy, so both lists match by position.
    args.userIDs.push_back((*copy)->getUserId());
  }
  return args;
}

}  // namespace velmo
