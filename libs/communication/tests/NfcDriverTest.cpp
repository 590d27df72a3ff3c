// The reader driver and the card commands against an in-memory transport: framing, reply checks,
// RF status mapping, register tables and card replies. Nothing here waits: a read that finds too
// few bytes answers a time-out at once.
#include <gtest/gtest.h>

#include <deque>
#include <vector>

#include "nfc/felica_cc.h"
#include "nfc/nfc110.h"
#include "platform/foundation/Data.h"

namespace velmo::testing {
namespace {

using platform::Data;

// A transport whose reader answers are queued by the test, one queue entry per command frame.
struct FakeTransport {
  // Holds everything the driver sends, acknowledgements included, so its size can differ from
  // frames.
  std::vector<Data> written;
  std::deque<Data> answers;  // bytes made available after each command frame
  // Bytes released but not yet read. What one read leaves over is there for the next.
  Data pending;
  int frames = 0;
};
// The I/O functions reach the running test's transport through this pointer, since the handle they
// are given is a dummy. It must be set before the driver does any I/O.
FakeTransport* g_fake = nullptr;

UINT32 fakeWrite(void*, const UINT8* data, UINT32 length, UINT32, UINT32) {
  Data bytes(data, length);
  g_fake->written.push_back(bytes);
  // A command frame (not an acknowledgement, not zeros) releases the next answer.
  if (length > 6 && data[0] == 0 && data[1] == 0 && data[2] == 0xFF) {
    ++g_fake->frames;
    // A command sent while the queue is empty releases nothing, and the driver's next read then
    // times out.
    if (!g_fake->answers.empty()) {
      g_fake->pending.append(g_fake->answers.front());
      g_fake->answers.pop_front();
    }
  }
  return NFC110_SUCCESS;
}

// Fewer than min bytes count as a time-out and stay in pending; otherwise up to max bytes are
// handed over and removed.
UINT32 fakeRead(void*, UINT32 min, UINT32 max, UINT8* data, UINT32* got, UINT32, UINT32) {
  if (g_fake->pending.size() < min)
    return NFC110_ERROR_TIMEOUT;
  UINT32 n = std::min<UINT32>(max, static_cast<UINT32>(g_fake->pending.size()));
  std::copy_n(g_fake->pending.bytes(), n, data);
  g_fake->pending = *g_fake->pending.suffix(n);
  if (got)
    *got = n;
  return NFC110_SUCCESS;
}

// Drops unread bytes only; answers still queued for later commands remain.
UINT32 fakeClear(void*) {
  g_fake->pending = Data();
  return NFC110_SUCCESS;
}

// Write, read and clear are the only functions supplied. A driver path that calls one of the null
// entries needs a fake here first.
const ICS_IO_FUNC kFakeIo = {"fake",  nullptr,   nullptr, fakeWrite, fakeRead,
                             nullptr, fakeClear, nullptr, nullptr};

// Builds a reply with a two-byte length, low byte first. For the payload D7 21 34 12 the length is
// 04 00 with check byte FC, and the payload adds up to 3E modulo 256, so its check byte is C2.
Data extendedFrame(const Data& payload) {
  size_t n = payload.size();
  Data out{0x00, 0x00, 0xFF, 0xFF, 0xFF, static_cast<uint8_t>(n), static_cast<uint8_t>(n >> 8)};
  // Chosen so that both length bytes and this byte add up to zero modulo 256; the data check byte
  // below follows the same rule for the payload.
  out.append(static_cast<uint8_t>(0 - (out[5] + out[6])));
  uint8_t sum = 0;
  for (auto b : payload) {
    out.append(b);
    sum = static_cast<uint8_t>(sum + b);
  }
  out.append(static_cast<uint8_t>(0 - sum));
  out.append(0x00);
  return out;
}

// Has a single length byte, so the payload must not exceed 255 bytes; a larger size would be cut
// by the cast. Four bytes are announced as 04 FC.
Data shortFrame(const Data& payload) {
  uint8_t n = static_cast<uint8_t>(payload.size());
  Data out{0x00, 0x00, 0xFF, n, static_cast<uint8_t>(0 - n)};
  uint8_t sum = 0;
  for (auto b : payload) {
    out.append(b);
    sum = static_cast<uint8_t>(sum + b);
  }
  out.append(static_cast<uint8_t>(0 - sum));
  out.append(0x00);
  return out;
}

const Data kAck{0x00, 0x00, 0xFF, 0x00, 0xFF, 0x00};

// The driver expects an acknowledgement before the reply, and both must come in one queue entry
// because only a command frame releases an entry.
Data acked(const Data& payload) {
  Data out = kAck;
  out.append(extendedFrame(payload));
  return out;
}

class NfcDriverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_fake = &fake;
    // Any non-null value will do, as the fake functions ignore the handle.
    dev.handle = reinterpret_cast<void*>(1);
    ASSERT_EQ(nfc110_initialize(&dev, &kFakeIo), 0u);
  }
  void TearDown() override { g_fake = nullptr; }

  // Runs one raw command with a one-second limit and copies the payload into reply. The copy is
  // capped at max, and length starts at 0, so a call that sets no length gives an empty reply.
  UINT32 execute(const Data& command, Data* reply, UINT32 max = 1003) {
    std::vector<UINT8> buffer(1003);
    UINT32 length = 0;
    UINT32 r = nfc110_execute_command(&dev, command.bytes(), static_cast<UINT32>(command.size()),
                                      max, buffer.data(), &length, 1000);
    *reply = Data(buffer.data(), std::min(length, max));
    return r;
  }

  // GoogleTest constructs a new fixture for each test, so queued answers and recorded writes do
  // not carry over.
  FakeTransport fake;
  ICS_HW_DEVICE dev{};
};

TEST_F(NfcDriverTest, FramesTheCommandAndTakesAnAcknowledgedReply) {
  // The version follows D7 21 low byte first: 34 12 is 0x1234.
  fake.answers.push_back(acked(Data{0xD7, 0x21, 0x34, 0x12}));
  UINT16 version = 0;
  EXPECT_EQ(nfc110_get_firmware_version(&dev, &version, 1000), 0u);
  EXPECT_EQ(version, 0x1234);
  ASSERT_EQ(fake.written.size(), 1u);
  // Prefix 0000ffffff, length 0200 with check fe, payload d620, then 0a, because D6 + 20 is F6 and
  // F6 + 0A wraps to zero, and the closing 00.
  EXPECT_EQ(fake.written[0].hex(), "0000ffffff0200fed6200a00");
}

TEST_F(NfcDriverTest, PayloadLimitsAndMalformedRepliesAreRefused) {
  Data reply;
  Data longest(1003, 0x11);
  longest[0] = 0xD6;
  fake.answers.push_back(acked(Data{0xD7, 0x01, 0x00}));
  EXPECT_EQ(execute(longest, &reply), 0u);
  // The largest payload, 1003 bytes, plus ten bytes of framing.
  EXPECT_EQ(fake.written.back().size(), 1013u);

  fake.written.clear();
  // One byte more is refused with 6 before anything is written.
  EXPECT_EQ(execute(Data(1004, 0xD6), &reply), 6u);
  EXPECT_TRUE(fake.written.empty());

  // An acknowledgement followed by silence.
  fake.answers.push_back(kAck);
  EXPECT_EQ(execute(Data{0xD6, 0x20}, &reply), 13u);

  // Announces 1004 payload bytes.
  Data tooLong{0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xEC, 0x03, 0x11};
  tooLong.append(Data(20, 0));
  fake.answers.push_back(tooLong);
  EXPECT_EQ(execute(Data{0xD6, 0x20}, &reply), 15u);

  Data badCheck = acked(Data{0xD7, 0x21, 0x01, 0x00});
  // The last two bytes of a frame are the data check byte and the closing 00. This damages the
  // first of them, and the next case the second.
  badCheck[badCheck.size() - 2] ^= 0x01;
  fake.answers.push_back(badCheck);
  EXPECT_EQ(execute(Data{0xD6, 0x20}, &reply), 15u);

  Data badPostamble = acked(Data{0xD7, 0x21, 0x01, 0x00});
  badPostamble[badPostamble.size() - 1] = 0x01;
  fake.answers.push_back(badPostamble);
  EXPECT_EQ(execute(Data{0xD6, 0x20}, &reply), 15u);

  // Five bytes where four are expected.
  fake.answers.push_back(acked(Data{0xD7, 0x21, 0x01, 0x00, 0x00}));
  UINT16 version = 0;
  EXPECT_EQ(nfc110_get_firmware_version(&dev, &version, 1000), 15u);

  // The short form is a valid reply frame.
  fake.answers.push_back(shortFrame(Data{0xD7, 0x21, 0x01, 0x00}));
  EXPECT_EQ(execute(Data{0xD6, 0x20}, &reply), 0u);
  EXPECT_EQ(reply.hex(), "d7210100");
}

TEST_F(NfcDriverTest, RfExchangeMapsTheStatusAndEncodesTheCardTimeLimit) {
  struct Case {
    // The four bytes after D7 05 in the reply. All zero is success; the other rows each set a
    // single bit, and the driver turns it into its own error code.
    Data status;
    UINT32 expected;
  };
  const std::vector<Case> cases = {
      {Data{0x00, 0x00, 0x00, 0x00}, 0},  {Data{0x00, 0x02, 0x00, 0x00}, 13},
      {Data{0x00, 0x04, 0x00, 0x00}, 25}, {Data{0x02, 0x00, 0x00, 0x00}, 14},
      {Data{0x00, 0x10, 0x00, 0x00}, 39}, {Data{0x00, 0x00, 0x01, 0x00}, 38},
  };
  for (const auto& c : cases) {
    Data payload{0xD7, 0x05};
    payload.append(c.status);
    // After 08 comes what the card sent: the length byte 03, which counts itself, and two data
    // bytes.
    payload.append(Data{0x08, 0x03, 0xAA, 0xBB});
    fake.answers.push_back(acked(payload));
    UINT8 reply[16];
    UINT32 length = 0;
    const UINT8 data[2] = {0x01, 0x02};
    EXPECT_EQ(nfc110_felica_command(&dev, data, 2, sizeof reply, reply, &length, 100, 1000),
              c.expected)
        << c.status.hex();
  }

  // Card time limits: 0 answers a time-out without writing; 6552 ms and 6553 ms.
  fake.written.clear();
  UINT8 reply[16];
  UINT32 length = 0;
  const UINT8 data[1] = {0x00};
  EXPECT_EQ(nfc110_felica_command(&dev, data, 1, sizeof reply, reply, &length, 0, 1000), 13u);
  EXPECT_TRUE(fake.written.empty());
  // The limit is sent in units of 0.1 ms, low byte first. 6552 ms is 65520, or FFF0, sent as f0ff.
  // 6553 ms would be FFFA, but the field is set to its maximum FFFF instead.
  for (auto [limit, field] : {std::pair<UINT32, std::string>{6552, "f0ff"}, {6553, "ffff"}}) {
    fake.written.clear();
    fake.answers.push_back(acked(Data{0xD7, 0x05, 0, 0, 0, 0, 0x08, 0x01}));
    // The result is not looked at; this loop is about the bytes sent.
    nfc110_felica_command(&dev, data, 1, sizeof reply, reply, &length, limit, 1000);
    ASSERT_FALSE(fake.written.empty());
    EXPECT_EQ(fake.written[0].slice(10, 2)->hex(), field);
  }
}

TEST_F(NfcDriverTest, ShortReplyToAnRfExchangeIsRefusedAfterACancel) {
  // Plain commands accept this short form, but an RF exchange does not: the driver sends a second
  // command, D6 28, and then returns 15.
  fake.answers.push_back(shortFrame(Data{0xD7, 0x05, 0, 0, 0, 0, 0x08, 0x01}));
  // The cancel's probe for the command type.
  fake.answers.push_back(acked(Data{0xD7, 0x29, 0x08, 0, 0, 0, 0, 0, 0, 0}));
  UINT8 reply[16];
  UINT32 length = 0;
  const UINT8 data[1] = {0x00};
  EXPECT_EQ(nfc110_felica_command(&dev, data, 1, sizeof reply, reply, &length, 100, 1000), 15u);
  EXPECT_EQ(fake.frames, 2);
  EXPECT_EQ(fake.written.back().slice(8, 2)->hex(), "d628");
}

TEST_F(NfcDriverTest, RegisterTableUpdate) {
  // Byte 0 is the number of entries; each entry is three bytes, here the register 1A C0 and its
  // value 40. An entry that already has the wanted value gives 27 and leaves the count alone.
  UINT8 withEntry[NFC110_RCT_BYTES] = {1, 0x1A, 0xC0, 0x40};
  EXPECT_EQ(nfc110_update_rct_setting(withEntry, rf_noise_resistant_improvement), 27u);
  EXPECT_EQ(withEntry[0], 1);

  UINT8 otherValue[NFC110_RCT_BYTES] = {1, 0x1A, 0xC0, 0x00};
  // The same register with another value is overwritten in place.
  EXPECT_EQ(nfc110_update_rct_setting(otherValue, rf_noise_resistant_improvement), 0u);
  EXPECT_EQ(otherValue[3], 0x40);

  UINT8 full[NFC110_RCT_BYTES] = {16};
  // The sixteen entries start with 0 to 15, so none matches 1A C0. An update would have to add a
  // seventeenth, which is refused with 17.
  for (int i = 0; i < 16; ++i)
    full[1 + 3 * i] = static_cast<UINT8>(i);
  EXPECT_EQ(nfc110_update_rct_setting(full, rf_noise_resistant_improvement), 17u);

  UINT8 empty[NFC110_RCT_BYTES] = {0};
  EXPECT_EQ(nfc110_update_rct_setting(empty, rf_noise_resistant_improvement), 0u);
  EXPECT_EQ(empty[0], 1);
  EXPECT_EQ(Data(empty + 1, 3).hex(), "1ac040");
}

TEST_F(NfcDriverTest, UnknownReaderHasNoRegisterAccessAndStillResets) {
  // Property bytes 14-15 in no entry: not supported, the PD-data version is not asked for.
  fake.answers.push_back(acked([] {
    Data p{0xD7, 0x25};
    // Thirty-two zero property bytes, so bytes 14 and 15 are zero too.
    p.append(Data(32, 0));
    return p;
  }()));
  UINT8 pass[16];
  EXPECT_EQ(nfc110_get_lt_pass(&dev, pass, 1000), 1u);
  // A single frame shows that the driver gave up right after reading the properties.
  EXPECT_EQ(fake.frames, 1);

  fake.frames = 0;
  fake.answers.push_back(acked(Data{0xD7, 0x01, 0x00}));  // RF speed
  fake.answers.push_back(acked([] {
    Data p{0xD7, 0x25};
    p.append(Data(32, 0));
    return p;
  }()));
  fake.answers.push_back(acked(Data{0xD7, 0x03, 0x00}));  // protocol
  // Gives bits 8 to 11 the value 3, so that the check below can see the reset clear them.
  dev.status = 0x300;
  EXPECT_EQ(nfc110_reset(&dev, 1000), 0u);
  EXPECT_EQ(fake.frames, 3);
  EXPECT_EQ((dev.status >> 8) & 0xF, 0u);
  // Above that field the reset leaves a 1 in status bits 12, 17, 22 and 27, five bits apart.
  EXPECT_EQ(dev.status >> 12, 1u | (1u << 5) | (1u << 10) | (1u << 15));
}

TEST_F(NfcDriverTest, BatteryLevels) {
  for (auto [level, expected] :
       std::vector<std::pair<UINT8, UINT32>>{{0, 15}, {1, 0}, {3, 0}, {4, 15}, {0xFF, 0}}) {
    // The level is the last payload byte. 1, 3 and FF are accepted and passed on, while 0 and 4
    // make the reply invalid.
    fake.answers.push_back(acked(Data{0xD7, 0xF1, 0x0A, level}));
    UINT8 out = 0;
    EXPECT_EQ(nfc110_get_battery_information(&dev, &out, 1000), expected) << int(level);
    if (expected == 0) {
      EXPECT_EQ(out, level);
    }
  }
}

TEST(NfcUtilityTest, RestTimeoutAcrossAWrapAndTheGenerator) {
  UINT32 now = utl_get_time_msec();
  // A start just before the millisecond clock wrapped: elapsed = now + 10.
  UINT32 start = static_cast<UINT32>(0u - 10u);
  // Unsigned subtraction carries the elapsed time across the wrap: now + 1000 less now + 10 leaves
  // 990. The lower bound of 980 allows ten milliseconds to pass between the two clock readings.
  UINT32 rest = utl_get_rest_timeout(start, now + 1000, nullptr);
  EXPECT_GE(rest, 980u);
  EXPECT_LE(rest, 990u);
  EXPECT_EQ(utl_get_rest_timeout(now, 0, nullptr) <= 0u, true);

  utl_srand(6758);
  // One step from the seed: multiply and add, with the result wrapped to 32 bits by unsigned
  // arithmetic.
  EXPECT_EQ(utl_rand(), 6758u * 1183164753u + 7203u);
}

TEST(NfcUtilityTest, FormatterCutsToTheBufferAndRefusesWhatItDoesNotTake) {
  char buffer[16];
  // As with the standard snprintf, the result is the full length, 5, even though only three
  // characters and the terminator fit.
  EXPECT_EQ(utl_snprintf(buffer, 4, "%d", 12345), 5u);
  EXPECT_STREQ(buffer, "123");
  // The # flag is not taken: the call returns all ones and leaves an empty string, not a partly
  // formatted one.
  EXPECT_EQ(utl_snprintf(buffer, sizeof buffer, "%#x", 255u), 0xFFFFFFFFu);
  EXPECT_STREQ(buffer, "");
  EXPECT_EQ(utl_snprintf(buffer, sizeof buffer, "%-5d|%05d", 42, -42), 11u);
  EXPECT_STREQ(buffer, "42   |-0042");
  EXPECT_EQ(utl_snprintf(buffer, sizeof buffer, "%X:%lx:%.3s", 0xABu, uint64_t{0x1F}, "abcdef"),
            9u);
  EXPECT_STREQ(buffer, "AB:1f:abc");
  EXPECT_EQ(utl_snprintf(buffer, sizeof buffer, "%+d %c%%", 7, 'z'), 5u);
  EXPECT_STREQ(buffer, "+7 z%");
}

// ---- card commands ----

class FelicaTest : public NfcDriverTest {
 protected:
  void SetUp() override {
    // The base set-up has to run first, because the FeliCa object is bound to the device it
    // initializes.
    NfcDriverTest::SetUp();
    ASSERT_EQ(felica_cc_stub_nfc110_initialize(&felica, &dev), 0u);
    // With this state in place the card command is the first frame written, which is why the tests
    // below can look at written[0].
    dev.status = 0x300;  // set up as a FeliCa initiator already
  }
  // Wraps card bytes in a successful RF reply: D7 05, four zero status bytes and 08.
  static Data rfReply(const Data& data) {
    Data p{0xD7, 0x05, 0, 0, 0, 0, 0x08};
    p.append(data);
    return acked(p);
  }
  felica_cc_devf_t felica{};
};

// The length counts the whole record. After it and 01 come bytes rising from the seed: eight for
// the IDm, eight for the PMm, and the rest as extra data, so 20 gives two extra bytes and 18 gives
// none.
Data cardRecord(uint8_t length, uint8_t seed) {
  Data r{length, 0x01};
  for (int i = 0; i < length - 2; ++i)
    r.append(static_cast<uint8_t>(seed + i));
  return r;
}

TEST_F(FelicaTest, PollingParsesCardRecords) {
  Data two = cardRecord(20, 0x10);
  two.append(cardRecord(18, 0x40));
  fake.answers.push_back(rfReply(two));
  const UINT8 option[4] = {0x88, 0xB4, 0x01, 0x03};
  felica_card_t cards[2];
  felica_polling_extra_t extras[2];
  UINT32 count = 0;
  EXPECT_EQ(felica_cc_polling_multiple(&felica, option, 2, &count, cards, extras, 400), 0u);
  EXPECT_EQ(count, 2u);
  EXPECT_EQ(Data(cards[0].idm, 8).hex(), "1011121314151617");
  EXPECT_EQ(extras[0].length, 2u);
  EXPECT_EQ(Data(cards[1].pmm, 8).hex(), "48494a4b4c4d4e4f");
  EXPECT_EQ(extras[1].length, 0u);
  // Time slot 3: card limit 11 ms, sent as 110 in 0.1 ms units; the frame goes without a
  // length byte of its own.
  EXPECT_EQ(fake.written[0].slice(10, 8)->hex(), "6e00060088b40103");

  fake.answers.push_back(rfReply(two));
  felica_polling_extra_t extra;
  count = 0;
  // Two cards answer but there is room for one. The result is 17, and count gives the cards
  // stored; felica_cc_request_system_code below reports the full number instead.
  EXPECT_EQ(felica_cc_stub_nfc110_polling(&dev, option, 1, &count, cards, &extra, 400), 17u);
  EXPECT_EQ(count, 1u);

  // The record still announces 18 bytes but ends after 17.
  fake.answers.push_back(rfReply(*cardRecord(18, 0).slice(0, 17)));
  EXPECT_EQ(felica_cc_polling(&felica, option, cards, &extra, 400), 15u);
}

TEST_F(FelicaTest, ReadAndWriteWithoutEncryption) {
  felica_card_t card{};
  for (int i = 0; i < 8; ++i)
    card.idm[i] = static_cast<UINT8>(0xA0 + i);
  const UINT8 service[2] = {0x0B, 0x00};
  const UINT8 list[2] = {0x80, 0x82};
  UINT8 block[16];
  UINT8 sf1 = 0, sf2 = 0;

  Data ok{0x07};
  ok.append(Data(card.idm, 8));
  // Two zero status flags, then the number of blocks, followed by 16 bytes for that block.
  ok.append(Data{0x00, 0x00, 0x01});
  ok.append(Data(16, 0x5A));
  fake.answers.push_back(rfReply([&] {
    Data d{static_cast<uint8_t>(ok.size() + 1)};
    d.append(ok);
    return d;
  }()));
  EXPECT_EQ(felica_cc_read_without_encryption(&felica, &card, 1, service, 1, list, block, &sf1,
                                              &sf2, 200),
            0u);
  EXPECT_EQ(Data(block, 16), Data(16, 0x5A));

  Data refused{0x07};
  refused.append(Data(card.idm, 8));
  // A refusal ends after the two flags, with no block count. The call returns 29 and hands both
  // flags to the caller.
  refused.append(Data{0xA4, 0x02});
  fake.answers.push_back(rfReply([&] {
    Data d{static_cast<uint8_t>(refused.size() + 1)};
    d.append(refused);
    return d;
  }()));
  EXPECT_EQ(felica_cc_read_without_encryption(&felica, &card, 1, service, 1, list, block, &sf1,
                                              &sf2, 200),
            29u);
  EXPECT_EQ(sf1, 0xA4);
  EXPECT_EQ(sf2, 0x02);

  // Another card's IDm in the reply.
  Data other = ok;
  // Byte 0 is the response code 07, so this alters the first byte of the IDm.
  other[1] ^= 0xFF;
  fake.answers.push_back(rfReply([&] {
    Data d{static_cast<uint8_t>(other.size() + 1)};
    d.append(other);
    return d;
  }()));
  EXPECT_EQ(felica_cc_read_without_encryption(&felica, &card, 1, service, 1, list, block, &sf1,
                                              &sf2, 200),
            15u);

  // Writes: 14 blocks are refused; 13 two-byte elements make a 247-byte command.
  std::vector<UINT8> list13, data(16 * 14, 0);
  // Fills 14 elements despite the name, so the refused call has real memory behind every element.
  // The second call uses the first 13.
  for (int i = 0; i < 14; ++i) {
    list13.push_back(0x80);
    list13.push_back(static_cast<UINT8>(0xB0 + i));
  }
  fake.written.clear();
  EXPECT_EQ(felica_cc_write_without_encryption(&felica, &card, 1, service, 14, list13.data(),
                                               data.data(), &sf1, &sf2, 200),
            6u);
  EXPECT_TRUE(fake.written.empty());
  Data written{0x09};
  written.append(Data(card.idm, 8));
  written.append(Data{0x00, 0x00});
  fake.answers.push_back(rfReply([&] {
    Data d{static_cast<uint8_t>(written.size() + 1)};
    d.append(written);
    return d;
  }()));
  EXPECT_EQ(felica_cc_write_without_encryption(&felica, &card, 1, service, 13, list13.data(),
                                               data.data(), &sf1, &sf2, 200),
            0u);
  // Payload: D6 04 t t, length byte, 247 command bytes.
  ASSERT_FALSE(fake.written.empty());
  // The command is 1 code, 8 IDm, 1 + 2 for the service, 1 + 26 for the block list and 13 * 16 =
  // 208 data bytes, 247 in all. A fourteenth block would add 18 and make 265, more than the single
  // length byte can express.
  EXPECT_EQ(fake.written[0][5] | (fake.written[0][6] << 8), 4 + 1 + 247);
  EXPECT_EQ(fake.written[0][12], 248);
}

// The card's reply to one command as the reader hands it over: the FeliCa length byte first.
Data cardReply(const Data& reply) {
  // The length counts itself, so a ten-byte reply starts with 0B, and the reply may have at most
  // 254 bytes.
  Data d{static_cast<uint8_t>(reply.size() + 1)};
  d.append(reply);
  return d;
}

TEST_F(FelicaTest, ServiceResponseAndSystemCodeRepliesAreChecked) {
  const Data idm = *Data::fromHex("a0a1a2a3a4a5a6a7");
  const UINT8 nodes[4] = {0x09, 0x00, 0x0B, 0x00};

  // A good reply is 03, the IDm, the number of nodes and two version bytes per node. Each failing
  // row breaks one of these parts, and all of them give 15.
  struct ServiceCase {
    const char* what;
    Data reply;
    UINT32 result;
    const char* versions;
  } services[] = {
      {"two key versions", *Data::fromHex("03a0a1a2a3a4a5a6a7020100ffff"), 0, "0100ffff"},
      {"one version short", *Data::fromHex("03a0a1a2a3a4a5a6a7020100ff"), 15, ""},
      {"another count", *Data::fromHex("03a0a1a2a3a4a5a6a7010100ffff"), 15, ""},
      {"another card", *Data::fromHex("03b0a1a2a3a4a5a6a7020100ffff"), 15, ""},
      {"another response", *Data::fromHex("05a0a1a2a3a4a5a6a7020100ffff"), 15, ""},
  };
  for (const auto& c : services) {
    fake.answers.push_back(rfReply(cardReply(c.reply)));
    fake.written.clear();
    UINT8 versions[4] = {};
    EXPECT_EQ(felica_cc_request_service(&felica, idm.bytes(), 2, nodes, versions, 200), c.result)
        << c.what;
    if (c.result == 0) {
      EXPECT_EQ(Data(versions, 4).hex(), c.versions) << c.what;
    }
    // Sent: length byte, 02, IDm, count, the node codes as given.
    ASSERT_FALSE(fake.written.empty()) << c.what;
    // 0f is 15: the length byte itself, 02, eight IDm bytes, the count and four node bytes.
    EXPECT_EQ(fake.written[0].slice(12, 15)->hex(), "0f02a0a1a2a3a4a5a6a70209000b00") << c.what;
  }
  UINT8 versions[66];
  std::vector<UINT8> many(66, 0);
  fake.written.clear();
  // 33 nodes and no nodes are both turned down before anything is sent.
  EXPECT_EQ(felica_cc_request_service(&felica, idm.bytes(), 33, many.data(), versions, 200), 6u);
  EXPECT_EQ(felica_cc_request_service(&felica, idm.bytes(), 0, many.data(), versions, 200), 6u);
  EXPECT_TRUE(fake.written.empty());

  // A value that the reply does not contain, so the 3 checked below must have come from the card.
  UINT8 mode = 0xEE;
  fake.answers.push_back(rfReply(cardReply(*Data::fromHex("05a0a1a2a3a4a5a6a703"))));
  EXPECT_EQ(felica_cc_request_response(&felica, idm.bytes(), &mode, 200), 0u);
  EXPECT_EQ(mode, 3);
  fake.answers.push_back(rfReply(cardReply(*Data::fromHex("05a0a1a2a3a4a5a6a7"))));
  EXPECT_EQ(felica_cc_request_response(&felica, idm.bytes(), &mode, 200), 15u);
  fake.answers.push_back(rfReply(cardReply(*Data::fromHex("05b0a1a2a3a4a5a6a703"))));
  EXPECT_EQ(felica_cc_request_response(&felica, idm.bytes(), &mode, 200), 15u);

  struct SystemCodeCase {
    const char* what;
    Data reply;
    UINT32 room;
    UINT32 result;
    // 99 is the value count holds before the call and marks the rows in which a bad reply must
    // leave it untouched.
    UINT32 count;
    const char* codes;
  } systemCodes[] = {
      {"three codes, room for two", *Data::fromHex("0da0a1a2a3a4a5a6a70388b4fee11234"), 2, 17, 3,
       "88b4fee1"},
      {"three codes, room for three", *Data::fromHex("0da0a1a2a3a4a5a6a70388b4fee11234"), 3, 0, 3,
       "88b4fee11234"},
      {"no code", *Data::fromHex("0da0a1a2a3a4a5a6a700"), 2, 0, 0, ""},
      {"fewer codes than announced", *Data::fromHex("0da0a1a2a3a4a5a6a70388b4fee1"), 3, 15, 99, ""},
      {"another card", *Data::fromHex("0db0a1a2a3a4a5a6a70188b4"), 3, 15, 99, ""},
  };
  for (const auto& c : systemCodes) {
    fake.answers.push_back(rfReply(cardReply(c.reply)));
    UINT32 count = 99;
    UINT8 codes[64] = {};
    EXPECT_EQ(felica_cc_request_system_code(&felica, idm.bytes(), c.room, &count, codes, 200),
              c.result)
        << c.what;
    EXPECT_EQ(count, c.count) << c.what;
    if (c.count != 99) {
      // Compares only what was stored: with three codes and room for two, that is 2 * 2 = 4 bytes.
      EXPECT_EQ(Data(codes, 2 * std::min(c.count, c.room)).hex(), c.codes) << c.what;
    }
  }
  UINT32 count = 0;
  UINT8 codes[66];
  // The buffer could hold 33 codes, so the refusal comes from the limit on the count and not from
  // the space.
  EXPECT_EQ(felica_cc_request_system_code(&felica, idm.bytes(), 33, &count, codes, 200), 6u);
}

}  // namespace
}  // namespace velmo::testing
