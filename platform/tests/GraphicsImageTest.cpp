#include <gtest/gtest.h>

#include "platform/graphics/BitmapContext.h"
#include "platform/graphics/GraphicsError.h"
#include "platform/testing/Reset.h"

using namespace platform::graphics;
using platform::Data;

namespace {
// A 100 x 60 image: left half red, right half half-transparent blue, a green column at x 20.
Image sample() {
  Image image(100, 60);
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 100; ++x)
      image.setPixel(x, y,
                     x == 20  ? Pixel{0, 255, 0, 255}
                     : x < 50 ? Pixel{255, 0, 0, 255}
                              : Pixel{0, 0, 255, 128});
  return image;
}

bool pixelNear(Pixel a, Pixel b, int tolerance) {
  return std::abs(a.red - b.red) <= tolerance && std::abs(a.green - b.green) <= tolerance &&
         std::abs(a.blue - b.blue) <= tolerance && std::abs(a.alpha - b.alpha) <= tolerance;
}
}  // namespace

class GraphicsImageTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::testing::resetAll(); }
};

TEST_F(GraphicsImageTest, PixelsArePremultipliedInStorageAndStraightWhenRead) {
  Image image(2, 1);
  image.setPixel(0, 0, Pixel{255, 0, 0, 128});
  EXPECT_EQ(image.premultipliedPixel(0, 0), (Pixel{128, 0, 0, 128}));
  EXPECT_EQ(image.pixel(0, 0), (Pixel{255, 0, 0, 128}));
  // A pixel stored as 10, 10, 10, 10 is white at alpha 10.
  image.setPremultipliedPixel(1, 0, Pixel{10, 10, 10, 10});
  EXPECT_EQ(image.pixel(1, 0), (Pixel{255, 255, 255, 10}));
  // Components above alpha cannot be stored premultiplied.
  image.setPremultipliedPixel(1, 0, Pixel{200, 5, 0, 100});
  EXPECT_EQ(image.premultipliedPixel(1, 0), (Pixel{100, 5, 0, 100}));
  EXPECT_FALSE(image.pixel(2, 0).has_value());
  EXPECT_FALSE(image.setPixel(-1, 0, Pixel{}));
  EXPECT_TRUE(Image().isEmpty());
  EXPECT_TRUE(Image(0, 5).isEmpty());
}

TEST_F(GraphicsImageTest, ChannelsComeOutInRgbaOrder) {
  auto bitmap = BitmapContext::create({3, 1});
  (*bitmap)->setFillColor(Color::rgba(1, 0, 0));
  (*bitmap)->fillRect(Rect(0, 0, 1, 1));
  (*bitmap)->setFillColor(Color::rgba(0, 1, 0));
  (*bitmap)->fillRect(Rect(1, 0, 1, 1));
  (*bitmap)->setFillColor(Color::rgba(0, 0, 1));
  (*bitmap)->fillRect(Rect(2, 0, 1, 1));
  Image image = (*bitmap)->image();
  EXPECT_EQ(image.pixel(0, 0), (Pixel{255, 0, 0, 255}));
  EXPECT_EQ(image.pixel(1, 0), (Pixel{0, 255, 0, 255}));
  EXPECT_EQ(image.pixel(2, 0), (Pixel{0, 0, 255, 255}));
}

TEST_F(GraphicsImageTest, CopiesShareUntilChanged) {
  Image original = sample();
  Image copy = original;
  copy.setPixel(0, 0, Pixel{1, 2, 3, 255});
  EXPECT_EQ(original.pixel(0, 0), (Pixel{255, 0, 0, 255}));
  EXPECT_EQ(copy.pixel(0, 0), (Pixel{1, 2, 3, 255}));
}

TEST_F(GraphicsImageTest, PngRoundTripKeepsEveryPixel) {
  Image image = sample();
  auto png = image.pngData();
  ASSERT_TRUE(png.has_value());
  EXPECT_EQ(png->slice(0, 8)->hex(), "89504e470d0a1a0a");
  auto decoded = Image::decode(*png, 2);
  ASSERT_TRUE(decoded.has_value()) << decoded.error();
  EXPECT_EQ(decoded->pixelWidth(), 100);
  EXPECT_EQ(decoded->pixelHeight(), 60);
  EXPECT_EQ(decoded->size(), (Size{50, 30}));
  for (auto [x, y] : {std::pair{0, 0}, {20, 30}, {49, 59}, {50, 0}, {99, 59}})
    EXPECT_EQ(decoded->premultipliedPixel(x, y), image.premultipliedPixel(x, y));
}

TEST_F(GraphicsImageTest, JpegHasTheJfifHeaderAndDecodesBack) {
  Image image = sample();
  auto jpeg = image.jpegData(0.5);
  ASSERT_TRUE(jpeg.has_value());
  EXPECT_EQ(jpeg->slice(0, 6)->hex(), "ffd8ffe00010");
  EXPECT_EQ(jpeg->slice(6, 5)->toString(), std::string("JFIF\0", 5));
  auto decoded = Image::decode(*jpeg);
  ASSERT_TRUE(decoded.has_value()) << decoded.error();
  EXPECT_EQ(decoded->pixelWidth(), 100);
  EXPECT_EQ(decoded->pixelHeight(), 60);
  EXPECT_TRUE(pixelNear(*decoded->pixel(5, 5), Pixel{255, 0, 0, 255}, 8));
  // JPEG has no alpha: half-transparent blue comes out as if over black.
  EXPECT_TRUE(pixelNear(*decoded->pixel(80, 30), Pixel{0, 0, 128, 255}, 8));
  // Quality changes the size.
  EXPECT_LT(image.jpegData(0.1)->size(), image.jpegData(1.0)->size());
}

TEST_F(GraphicsImageTest, BytesThatAreNotAnImageAnswerAnError) {
  Data png = *sample().pngData();
  Data jpeg = *sample().jpegData(0.8);
  struct Case {
    const char* name;
    Data bytes;
  };
  std::vector<Case> cases = {
      {"empty", Data()},
      {"text", Data::fromString("hello, this is not an image")},
      {"PNG signature only", *png.slice(0, 8)},
      {"PNG cut short", *png.slice(0, png.size() / 2)},
      {"PNG with a damaged header",
       [&] {
         Data d = png;
         d[12] ^= 0xFF;  // the IHDR chunk name
         return d;
       }()},
      {"JPEG start only", *jpeg.slice(0, 3)},
      {"JPEG header cut", *jpeg.slice(0, 40)},
      {"JPEG marker then noise", Data{0xFF, 0xD8, 0xFF, 0x01, 0x02, 0x03, 0x04, 0x05}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto decoded = Image::decode(c.bytes);
    ASSERT_FALSE(decoded.has_value());
    EXPECT_EQ(decoded.error().domain(), GraphicsErrorDomain);
    EXPECT_EQ(decoded.error().code(), int(GraphicsErrorCode::unreadableImage));
  }
  EXPECT_FALSE(Image::fromPNG(jpeg).has_value());
  EXPECT_FALSE(Image::fromJPEG(png).has_value());
  EXPECT_FALSE(Image().pngData().has_value());
  EXPECT_FALSE(Image().jpegData(0.5).has_value());
}

TEST_F(GraphicsImageTest, CroppingTakesTheCentredSquare) {
  Image wide = sample();
  auto square = wide.cropped(20, 0, 60, 60);
  ASSERT_TRUE(square.has_value());
  EXPECT_EQ(square->pixelWidth(), 60);
  EXPECT_EQ(square->pixelHeight(), 60);
  EXPECT_EQ(square->pixel(0, 10), (Pixel{0, 255, 0, 255}));  // the green column
  EXPECT_EQ(square->pixel(30, 10), wide.pixel(50, 10));
  // Clipped to the image; nothing left answers nullopt.
  EXPECT_EQ(wide.cropped(90, 50, 40, 40)->pixelWidth(), 10);
  EXPECT_FALSE(wide.cropped(100, 0, 10, 10).has_value());
  EXPECT_FALSE(wide.cropped(0, 0, 0, 10).has_value());
}

TEST_F(GraphicsImageTest, TintingKeepsTheShapeInOneColour) {
  Image shape(3, 1);
  shape.setPixel(0, 0, Pixel{10, 20, 30, 255});
  shape.setPixel(1, 0, Pixel{200, 100, 0, 64});
  Color tint = Color::fromHex("#2D9F86").value();
  Image tinted = shape.tinted(tint);
  EXPECT_EQ(tinted.pixel(0, 0), (Pixel{0x2D, 0x9F, 0x86, 255}));
  EXPECT_TRUE(pixelNear(*tinted.pixel(1, 0), Pixel{0x2D, 0x9F, 0x86, 64}, 4));
  EXPECT_EQ(tinted.pixel(2, 0), (Pixel{0, 0, 0, 0}));
}

TEST_F(GraphicsImageTest, BlendModesTintAnImageAsTheContextDrawsIt) {
  // Colour burn of the image, then source-in of the colour over the whole canvas.
  Image icon(10, 10);
  for (int y = 2; y < 8; ++y)
    for (int x = 2; x < 8; ++x)
      icon.setPixel(x, y, Pixel{0, 0, 0, 255});
  Color tint = Color::rgba(1, 0.5, 0);
  auto bitmap = BitmapContext::create({10, 10});
  (*bitmap)->setFillColor(tint);
  (*bitmap)->setBlendMode(BlendMode::colorBurn);
  (*bitmap)->drawImage(icon, Rect(0, 0, 10, 10));
  (*bitmap)->setBlendMode(BlendMode::sourceIn);
  (*bitmap)->fillRect(Rect(0, 0, 10, 10));
  Image result = (*bitmap)->image();
  EXPECT_TRUE(pixelNear(*result.pixel(5, 5), Pixel{255, 128, 0, 255}, 1));
  EXPECT_EQ(result.pixel(0, 0)->alpha, 0);
}

// With VANTALINE_PICTURE_TEXTS set, a picture's PNG names the texts drawn into it, marking the one
// cut short with an ellipsis, and still decodes to the same pixels.
TEST_F(GraphicsImageTest, PicturesCarryTheirDrawnTextsWhenAsked) {
  auto draw = [] {
    auto ctx = BitmapContext::create(Size{120, 40}, 1, true);
    EXPECT_TRUE(ctx.has_value());
    ParagraphStyle cut;
    cut.lineBreakMode = LineBreakMode::byTruncatingTail;
    (*ctx)->drawText(AttributedString("Sign in"), Rect(0, 0, 120, 20));
    (*ctx)->drawText(AttributedString("A sentence far too long for its box", {}, cut),
                     Rect(0, 20, 60, 20));
    (*ctx)->drawText(AttributedString("Outside"), Rect(0, 200, 120, 20));
    return (*ctx)->pngData();
  };
  // The suite itself may run with the texts asked for.
  const char* asked = std::getenv("VANTALINE_PICTURE_TEXTS");
  const std::string before = asked ? asked : "";
  unsetenv("VANTALINE_PICTURE_TEXTS");
  auto plain = draw();
  ASSERT_TRUE(plain.has_value());
  EXPECT_EQ(plain->toString().find("iTXt"), std::string::npos);

  setenv("VANTALINE_PICTURE_TEXTS", "1", 1);
  auto marked = draw();
  if (asked)
    setenv("VANTALINE_PICTURE_TEXTS", before.c_str(), 1);
  else
    unsetenv("VANTALINE_PICTURE_TEXTS");
  ASSERT_TRUE(marked.has_value());
  const std::string bytes = marked->toString();
  EXPECT_NE(bytes.find("iTXtTexts"), std::string::npos);
  EXPECT_NE(bytes.find("text\tSign in\n"), std::string::npos);
  EXPECT_NE(bytes.find("cut\tA sentence far too long for its box\n"), std::string::npos);
  EXPECT_EQ(bytes.find("Outside"), std::string::npos);
  auto decoded = Image::fromPNG(*marked);
  ASSERT_TRUE(decoded.has_value());
  EXPECT_EQ(decoded->pixelWidth(), 120);
}
