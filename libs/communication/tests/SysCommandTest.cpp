/*
 * Checks the system command frames and how their responses are read, without a radio. Static
 * builders produce the request bytes; a ZKMSysCommand object then holds one request and one
 * response packet, which the tests assign directly, and its readers derive result codes, CRC
 * verdicts and payloads from those two. A fresh object per case keeps packets from one case out of
 * the next.
 */
#include <gtest/gtest.h>

#include "link/ZKMSysCommand.h"
#include "util/CRC.h"

namespace velmo {
namespace {

using platform::Data;
using Bytes = std::optional<Data>;

// The text must be valid hex, since the result is dereferenced unchecked. Spaces between bytes are
// accepted.
Data hex(const char* text) {
  return *Data::fromHex(text);
}

// Builds the expected form of a fixed-length frame: the given bytes, then zeros up to 20.
Data padded(const char* head) {
  Data d = hex(head);
  d.resize(20);
  return d;
}

// Start, get and end frames are filled up to 20 bytes. A set frame is not: it is 34, the data
// type, the payload length and the payload, so two payload bytes make five in all.
TEST(SysCommandTest, SampleFramesByteForByte) {
  EXPECT_EQ(ZKMSysCommand::createAccessStartBleValue(), padded("30"));
  EXPECT_EQ(ZKMSysCommand::createGetBleValue(0x41), padded("33 41"));
  EXPECT_EQ(ZKMSysCommand::createSetBleValue(0x80, hex("0102")), hex("34 80 02 01 02"));
  EXPECT_EQ(ZKMSysCommand::createAccessEndBleValue(), padded("31"));
  EXPECT_EQ(ZKMSysCommand::createAccessEndBleValue(0x80, 0x82), padded("31 01 80 82"));

  // The payload limit is 16 bytes, giving 3 + 16 = 19. A payload of 17 yields no frame rather than
  // a truncated one.
  EXPECT_EQ(ZKMSysCommand::createSetBleValue(0x80, Data(16, 7))->size(), 19u);
  EXPECT_FALSE(ZKMSysCommand::createSetBleValue(0x80, Data(17, 7)));
  EXPECT_FALSE(ZKMSysCommand::createSetBleValue(0x80, std::nullopt));
  // Empty data is a valid payload with length 0, unlike absent data above.
  EXPECT_EQ(ZKMSysCommand::createSetBleValue(0x80, Data{}), hex("34 80 00"));
}

// The second response byte decides the code. 03, 04, 05, 0D, 18 and 19 have codes of their own;
// 01, 02, a response without that byte and no response at all share the general failure code.
TEST(SysCommandTest, ResultCodesMapToErrorInfo) {
  struct Case {
    Bytes response;
    int64_t code;
  } cases[] = {
      {hex("B3 00 42 02 12 34"), 0x0000000100000000},
      {hex("B3 03 42 00"), 0x0000000100000012},
      {hex("B4 04"), 0x0000000100000013},
      {hex("B4 05"), 0x0000000100000014},
      {hex("B1 0D"), 0x0000000100000015},
      {hex("B0 18"), 0x0000000100000016},
      {hex("B3 19"), 0x0000000100000017},
      {hex("B3 01"), 0x0000000100000011},
      {hex("B3 02"), 0x0000000100000011},
      {hex("B3"), 0x0000000100000011},
      {std::nullopt, 0x0000000100000011},
  };
  for (const auto& c : cases) {
    ZKMSysCommand command(10, 3);
    command.resSysCommandPacketData = c.response;
    auto info = command.getResErrorInfo();
    EXPECT_EQ(info->toString(), ErrorInfo::toString(c.code));
    // The success code is itself not zero, so success has to be asked for with isSuccess() and not
    // by comparing with 0.
    EXPECT_EQ(info->isSuccess(), c.code == 0x0000000100000000);
  }
}

// The check compares the caller's CRC with the one in the response, which follows the result byte
// with its low byte first: 34 12 is 0x1234. Without packets there is nothing to compare, which is
// an error of its own.
TEST(SysCommandTest, CrcCheckOfAnAccessEnd) {
  ZKMSysCommand end(10, 3);
  EXPECT_EQ(end.verifyCRC(0x1234)->errorCode(), ZKMSysCommand::SYS_RESULT_NO_PACKET);
  end.reqSysCommandPacketData = ZKMSysCommand::createAccessEndBleValue(0x80, 0x82);
  end.resSysCommandPacketData = hex("B1 00 34 12");
  EXPECT_TRUE(end.verifyCRC(0x1234)->isSuccess());
  EXPECT_EQ(end.verifyCRC(0x3412)->errorCode(), ZKMSysCommand::SYS_RESULT_CRC_MISMATCH);
  // Half a CRC counts as a mismatch, not as a missing packet.
  end.resSysCommandPacketData = hex("B1 00 34");
  EXPECT_EQ(end.verifyCRC(0x1234)->errorCode(), ZKMSysCommand::SYS_RESULT_CRC_MISMATCH);

  // Any other request passes whatever the CRC.
  for (const auto& request :
       {ZKMSysCommand::createAccessEndBleValue(), ZKMSysCommand::createGetBleValue(0x41),
        *ZKMSysCommand::createSetBleValue(0x80, hex("01"))}) {
    ZKMSysCommand command(10, 3);
    command.reqSysCommandPacketData = request;
    // The response carries 0000 and the caller passes 0xBEEF, so success here shows that no
    // comparison took place.
    command.resSysCommandPacketData = hex("B1 00 00 00");
    EXPECT_TRUE(command.verifyCRC(0xBEEF)->isSuccess());
  }

  // The series CRC is CRC-16/CCITT-FALSE over the set commands' data in order.
  auto a = ZKMSysCommand::createSetBleValue(0x80, hex("0102"));
  auto b = ZKMSysCommand::createSetBleValue(0x81, hex("03"));
  ZKMSysCommand setA(10, 3), setB(10, 3);
  setA.reqSysCommandPacketData = a;
  setB.reqSysCommandPacketData = b;
  // getReqWriteData drops the three header bytes, so 34 80 02 01 02 contributes only 01 02. The
  // pieces must be appended in sending order, as a CRC depends on byte order.
  Data series = *setA.getReqWriteData();
  series.append(*setB.getReqWriteData());
  EXPECT_EQ(series, hex("010203"));
  EXPECT_EQ(CRC::calcCRC16_CCITT(series), CRC::calcCRC16_CCITT(hex("010203")));
}

TEST(SysCommandTest, ObjectFieldsAndReaders) {
  // A timeout of 0 and a negative retry count are replaced by the defaults 10 and 3.
  ZKMSysCommand command(0, -5);
  EXPECT_EQ(command.getSysCommandSendingTimeout(), 10);
  EXPECT_EQ(command.getSysCommandRetryNum(), 3);
  // The data type is the first byte of a packet; -1 can't be a byte and so marks a missing packet.
  EXPECT_EQ(command.getReqDataType(), -1);
  EXPECT_EQ(command.getResDataType(), -1);
  EXPECT_FALSE(command.getReqWriteData());

  command.reqSysCommandPacketData = ZKMSysCommand::createGetBleValue(0x41);
  // A get frame has no payload, but the reader still returns what follows the three header bytes:
  // 20 - 3 = 17 zeros.
  EXPECT_EQ(command.getReqWriteData(), Data(17, 0));
  EXPECT_EQ(command.getReqDataType(), 0x33);
  // Two bytes end before the length field, so there is no payload to return, not even an empty
  // one.
  command.reqSysCommandPacketData = hex("34 80");
  EXPECT_FALSE(command.getReqWriteData());
  command.resSysCommandPacketData = hex("B4 00 80");
  EXPECT_EQ(command.getResDataType(), 0xB4);

  auto copy = command.copy();
  EXPECT_EQ(copy->getReqCommandPacketData(), hex("34 80"));
  EXPECT_EQ(copy->getResCommandPacketData(), hex("B4 00 80"));
  EXPECT_EQ(copy->getSysCommandRetryNum(), 3);
}

}  // namespace
}  // namespace velmo
