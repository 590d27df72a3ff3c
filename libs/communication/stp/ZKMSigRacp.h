// ZKMSigRacp: the Record Access Control Point requests the glucose and pulse-oximeter drivers
// write (report stored records, report their number, report the latest sequence number, delete
// them) and the parsing of the indications the device answers with. It keeps no state and never
// touches the GATT layer.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/foundation/Data.h"

namespace velmo {

class ZKMSigRacp {
 public:
  // Op codes.
  static constexpr uint8_t OP_CODE_REPORT_STORED_RECORDS = 0x01;
  static constexpr uint8_t OP_CODE_DELETE_STORED_RECORDS = 0x02;
  static constexpr uint8_t OP_CODE_REPORT_NUMBER_OF_STORED_RECORDS = 0x04;
  static constexpr uint8_t OP_CODE_NUMBER_OF_STORED_RECORDS_RESPONSE = 0x05;
  static constexpr uint8_t OP_CODE_RESPONSE_CODE = 0x06;
  static constexpr uint8_t OP_CODE_REPORT_SEQUENCE_NUMBER_OF_LATEST_RECORD = 0x10;
  static constexpr uint8_t OP_CODE_SEQUENCE_NUMBER_OF_LATEST_RECORD_RESPONSE = 0x11;
  // Operators.
  static constexpr uint8_t OPERATOR_NULL = 0x00;
  static constexpr uint8_t OPERATOR_ALL_RECORDS = 0x01;
  static constexpr uint8_t OPERATOR_GREATER_THAN_OR_EQUAL_TO = 0x03;
  // Filter types.
  static constexpr uint8_t FILTER_TYPE_SEQUENCE_NUMBER = 0x01;
  static constexpr uint8_t FILTER_TYPE_NONE = 0xFF;
  // Response code values.
  static constexpr uint8_t RESPONSE_SUCCESS = 0x01;
  static constexpr uint8_t RESPONSE_NO_RECORDS_FOUND = 0x06;

  // One request before it is turned into bytes.
  struct Request {
    Request(uint8_t opCode, uint8_t operator_, uint8_t filterType, int64_t sequenceNumber)
        : opCode(opCode),
          operator_(operator_),
          filterType(filterType),
          sequenceNumber(sequenceNumber) {}

    // The bytes to write: op code and operator, and for the operator "greater than or equal to"
    // the filter type sequence number and the operand, least significant byte first. std::nullopt
    // for a combination the system does not use, and for an operand outside 0 to 0xFFFF, which
    // the 16-bit field cannot carry.
    std::optional<platform::Data> getPacket() const;
    // "RACP.Request{opCode=1, operator=3, filterType=1, sequenceNumber=5}"
    std::string toString() const;

    uint8_t opCode;
    uint8_t operator_;
    uint8_t filterType;      // 0xFF where no filter applies
    int64_t sequenceNumber;  // the operand; -1 where there is none
  };

  // One parsed indication; fields the indication does not carry hold 0xFF or -1.
  struct Response {
    Response(uint8_t opCode,
             uint8_t requestOpCode,
             uint8_t responseValue,
             int64_t numberOfRecords,
             int64_t sequenceNumber)
        : opCode(opCode),
          requestOpCode(requestOpCode),
          responseValue(responseValue),
          numberOfRecords(numberOfRecords),
          sequenceNumber(sequenceNumber) {}

    // "RACP.Response{opCode=6, requestOpCode=1, responseValue=1, numberOfRecords=-1,
    // sequenceNumber=-1}"
    std::string toString() const;

    uint8_t opCode;
    uint8_t requestOpCode;    // op code the response code answers
    uint8_t responseValue;    // response code value
    int64_t numberOfRecords;  // 0 to 65535
    int64_t sequenceNumber;   // sequence number of the latest record, 0 to 65535
  };

  // 01 01
  static std::optional<platform::Data> requestDataReportStoredRecordsOfAllRecords();
  // 01 03 01 and the sequence number; std::nullopt for one outside 0 to 0xFFFF.
  static std::optional<platform::Data> requestDataReportStoredRecordsOfGreaterThanOrEqualTo(
      int64_t sequenceNumber);
  // 04 01
  static std::optional<platform::Data> requestDataReportNumberOfStoredRecordsOfAllRecords();
  // 04 03 01 and the sequence number; std::nullopt for one outside 0 to 0xFFFF.
  static std::optional<platform::Data> requestDataReportNumberOfStoredRecordsOfGreaterThanOrEqualTo(
      int64_t sequenceNumber);
  // 10 00
  static std::optional<platform::Data> requestDataReportSequenceNumberOfLatestRecord();
  // 02 01
  static std::optional<platform::Data> requestDataDeleteStoredRecords();

  // A Number of Stored Records Response (05), a Response Code (06) or a Sequence Number of Latest
  // Record Response (11) of at least four bytes; std::nullopt for anything else.
  static std::optional<Response> parseResponse(const std::optional<platform::Data>& value);
};

}  // namespace velmo
