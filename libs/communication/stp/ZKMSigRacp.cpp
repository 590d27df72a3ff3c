#include "stp/ZKMSigRacp.h"

#include "stp/ZKMStpUtilities.h"

namespace velmo {

std::optional<platform::Data> ZKMSigRacp::Request::getPacket() const {
  switch (opCode) {
    case OP_CODE_REPORT_STORED_RECORDS:
    case OP_CODE_REPORT_NUMBER_OF_STORED_RECORDS:
      if (operator_ == OPERATOR_GREATER_THAN_OR_EQUAL_TO) {
        if (sequenceNumber < 0 || sequenceNumber > 0xFFFF)
          return std::nullopt;
        platform::Data packet{opCode, OPERATOR_GREATER_THAN_OR_EQUAL_TO,
                              FILTER_TYPE_SEQUENCE_NUMBER};
        packet.appendUInt16LE(static_cast<uint16_t>(sequenceNumber));
        return packet;
      }
      if (operator_ == OPERATOR_ALL_RECORDS)
        return platform::Data{opCode, OPERATOR_ALL_RECORDS};
      return std::nullopt;
    case OP_CODE_DELETE_STORED_RECORDS:
      if (operator_ == OPERATOR_ALL_RECORDS)
        return platform::Data{OP_CODE_DELETE_STORED_RECORDS, OPERATOR_ALL_RECORDS};
      return std::nullopt;
    case OP_CODE_REPORT_SEQUENCE_NUMBER_OF_LATEST_RECORD:
      return platform::Data{OP_CODE_REPORT_SEQUENCE_NUMBER_OF_LATEST_RECORD, operator_};
    default:
      return std::nullopt;
  }
}

std::string ZKMSigRacp::Request::toString() const {
  return "RACP.Request{opCode=" + std::to_string(opCode) +
         ", operator=" + std::to_string(operator_) + ", filterType=" + std::to_string(filterType) +
         ", sequenceNumber=" + std::to_string(sequenceNumber) + "}";
}

std::string ZKMSigRacp::Response::toString() const {
  return "RACP.Response{opCode=" + std::to_string(opCode) +
         ", requestOpCode=" + std::to_string(requestOpCode) +
         ", responseValue=" + std::to_string(responseValue) +
         ", numberOfRecords=" + std::to_string(numberOfRecords) +
         ", sequenceNumber=" + std::to_string(sequenceNumber) + "}";
}

std::optional<platform::Data> ZKMSigRacp::requestDataReportStoredRecordsOfAllRecords() {
  return Request(OP_CODE_REPORT_STORED_RECORDS, OPERATOR_ALL_RECORDS, FILTER_TYPE_NONE, -1)
      .getPacket();
}

std::optional<platform::Data> ZKMSigRacp::requestDataReportStoredRecordsOfGreaterThanOrEqualTo(
    int64_t sequenceNumber) {
  return Request(OP_CODE_REPORT_STORED_RECORDS, OPERATOR_GREATER_THAN_OR_EQUAL_TO,
                 FILTER_TYPE_SEQUENCE_NUMBER, sequenceNumber)
      .getPacket();
}

std::optional<platform::Data> ZKMSigRacp::requestDataReportNumberOfStoredRecordsOfAllRecords() {
  return Request(OP_CODE_REPORT_NUMBER_OF_STORED_RECORDS, OPERATOR_ALL_RECORDS, FILTER_TYPE_NONE,
                 -1)
      .getPacket();
}

std::optional<platform::Data>
ZKMSigRacp::requestDataReportNumberOfStoredRecordsOfGreaterThanOrEqualTo(int64_t sequenceNumber) {
  return Request(OP_CODE_REPORT_NUMBER_OF_STORED_RECORDS, OPERATOR_GREATER_THAN_OR_EQUAL_TO,
                 FILTER_TYPE_SEQUENCE_NUMBER, sequenceNumber)
      .getPacket();
}

std::optional<platform::Data> ZKMSigRacp::requestDataReportSequenceNumberOfLatestRecord() {
  return Request(OP_CODE_REPORT_SEQUENCE_NUMBER_OF_LATEST_RECORD, OPERATOR_NULL, FILTER_TYPE_NONE,
                 -1)
      .getPacket();
}

std::optional<platform::Data> ZKMSigRacp::requestDataDeleteStoredRecords() {
  return Request(OP_CODE_DELETE_STORED_RECORDS, OPERATOR_ALL_RECORDS, FILTER_TYPE_NONE, -1)
      .getPacket();
}

std::optional<ZKMSigRacp::Response> ZKMSigRacp::parseResponse(
    const std::optional<platform::Data>& value) {
  if (!value || value->size() < 4)
    return std::nullopt;
  const platform::Data& bytes = *value;
  switch (bytes[0]) {
    case OP_CODE_NUMBER_OF_STORED_RECORDS_RESPONSE:
      return Response(bytes[0], 0xFF, 0xFF, *ZKMStpUtilities::convertByteToUint16(bytes, 2, 0), -1);
    case OP_CODE_RESPONSE_CODE:
      return Response(bytes[0], bytes[2], bytes[3], -1, -1);
    case OP_CODE_SEQUENCE_NUMBER_OF_LATEST_RECORD_RESPONSE:
      // Sequence numbers run 0 to 0xFFFF; read signed, the last of them would read as -1, "none".
      return Response(bytes[0], 0xFF, 0xFF, -1, *ZKMStpUtilities::convertByteToUint16(bytes, 2, 0));
    default:
      return std::nullopt;
  }
}

}  // namespace velmo
