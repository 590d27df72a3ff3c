/*
 * Checks Base64 in both alphabets: known pairs of bytes and text, round trips over changing
 * lengths, and texts the decoders must refuse. Encoding yields a string, while decoding yields an
 * optional that is empty for malformed input, so no partial bytes come back.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/foundation/Base64.h"

using platform::Base64;
using platform::Data;

TEST(Base64, EncodesAndDecodesRfc4648Vectors) {
  struct Case {
    std::string plain;
    std::string standard;
    std::string url;
  };
  const Case cases[] = {
      {"", "", ""},
      {"f", "Zg==", "Zg"},
      {"fo", "Zm8=", "Zm8"},
      {"foo", "Zm9v", "Zm9v"},
      {"foob", "Zm9vYg==", "Zm9vYg"},
      {"fooba", "Zm9vYmE=", "Zm9vYmE"},
      {"foobar", "Zm9vYmFy", "Zm9vYmFy"},
      {":", "Og==", "Og"},
      // The two alphabets differ in the last two characters.
      {"\xFB\xFF", "+/8=", "-_8"},
      {"\xFF\xFF\xFF", "////", "____"},
      {"\xF8\x3E", "+D4=", "-D4"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.standard);
    const Data bytes = Data::fromString(c.plain);
    EXPECT_EQ(Base64::encode(bytes), c.standard);
    // The string overload has to agree with the Data one, also for bytes outside ASCII such as FB
    // FF.
    EXPECT_EQ(Base64::encode(c.plain), c.standard);
    EXPECT_EQ(Base64::encodeURL(bytes), c.url);
    EXPECT_EQ(Base64::encodeURL(c.plain), c.url);
    EXPECT_EQ(Base64::decode(c.standard), bytes);
    EXPECT_EQ(Base64::decodeURL(c.url), bytes);
  }
}

TEST(Base64, RoundTripsEveryByteValueAndLength) {
  Data all;
  for (int i = 0; i < 256; ++i)
    all.append(static_cast<uint8_t>(i));
  for (size_t length = 0; length <= all.size(); length += 1) {
    // Takes the last length bytes, so length 2 gives FE FF. Lengths 0 to 256 pass through each
    // remainder modulo 3, and so through each padding form.
    Data bytes = *all.slice(all.size() - length, length);
    ASSERT_EQ(Base64::decode(Base64::encode(bytes)), bytes) << length;
    ASSERT_EQ(Base64::decodeURL(Base64::encodeURL(bytes)), bytes) << length;
  }
}

TEST(Base64, StandardDecodingRefusesMalformedText) {
  // The last entry states its length because a plain literal would end at the zero byte and test
  // "Zm" instead.
  const std::string invalid[] = {
      "Zg",        // padding missing
      "Zg=",       // padding short
      "Zg===",     // too much padding
      "Z===",      // three "="
      "====",      // padding alone
      "=Zg=",      // "=" at the front
      "Zg==Zg==",  // padding in the middle
      "Zm9v\n",    // line break
      "Zm9v\r\nYmFy",
      "Zm 9v",  // space inside
      " Zm9v",
      "Zm9v\t",
      "-_8=",  // URL-safe characters
      "Zm9*",
      "Zm9\xC3\xA9",  // non-ASCII
      std::string("Zm\0v", 4),
  };
  for (const auto& text : invalid) {
    EXPECT_EQ(Base64::decode(text), std::nullopt) << text;
  }
}

TEST(Base64, UrlDecodingRefusesMalformedText) {
  const std::string invalid[] = {
      "Zg==",  // padding
      "Zm8=",
      "+/8",  // standard alphabet
      "Z",    // no encoding has 4k+1 characters
      "Zm9vY", "Zm9v Yg", "Zm9v\n", "Zm.v",
  };
  // "Zm9vY" has five characters; the fifth carries six bits, too few for a byte.
  for (const auto& text : invalid) {
    EXPECT_EQ(Base64::decodeURL(text), std::nullopt) << text;
  }
}
