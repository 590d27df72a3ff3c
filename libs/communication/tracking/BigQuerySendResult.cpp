/*
 * Writes the outcome of an insert to the log, each callback framing its message between a start
 * and an end line. The object holds no state.
 */
#include "tracking/BigQuerySendResult.h"

#include "util/BLEDebugLog.h"

namespace velmo {

void BigQuerySendResult::didBQInsertSuccess() {
  // These lines carry the name "BLEErrorInfo", so search the log for that and not for this class.
  BLEDebugLog::v("BLEErrorInfo", "didBQInsertSuccess", DebugLog::KIND_START);
  BLEDebugLog::i("BLEErrorInfo", "didBQInsertSuccess", DebugLog::KIND_MESSAGE,
                 {"onSuccess  in bigQueryCallback is Called"});
  BLEDebugLog::v("BLEErrorInfo", "didBQInsertSuccess", DebugLog::KIND_END);
}

void BigQuerySendResult::didBQInsertError(const std::optional<platform::Error>& error) {
  BLEDebugLog::v("BLEErrorInfo", "didBQInsertError", DebugLog::KIND_START);
  BLEDebugLog::e("BLEErrorInfo", "didBQInsertError", DebugLog::KIND_MESSAGE,
                 {"onError in bigQueryCallback is Called with Error:",
                  error ? error->description() : std::string("nil")});
  BLEDebugLog::v("BLEErrorInfo", "didBQInsertError", DebugLog::KIND_END);
}

}  // namespace velmo
