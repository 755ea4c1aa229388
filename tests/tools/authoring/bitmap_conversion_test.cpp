// The bitmap conversion on bitmaps that ImageMagick's convert writes from
// one picture: 24-bit, 32-bit, 8-bit palette (plain and run-length coded)
// and a top-down copy; each .til picture must hold the picture's pixels,
// bottom row first. Files that are no bitmaps, or cut short, are refused.
#include "tools/authoring/bitmap_conversion.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "framework/files/image_array.h"
#include "support/headless_fixture.h"
#include "support/temp_dir.h"

namespace {

struct Picture {
  int width = 0, height = 0;
  std::string rgb;  // rows top-down, three bytes a pixel
};

// A binary PPM as convert writes it: "P6\n<w> <h>\n255\n" and the pixels.
Picture ReadPPM(const std::string& path) {
  Picture p;
  const std::string bytes = ReadBytes(path);
  int maximum = 0, used = 0;
  if (std::sscanf(bytes.c_str(), "P6 %d %d %d%n", &p.width, &p.height, &maximum, &used) != 3) return p;
  p.rgb = bytes.substr(static_cast<size_t>(used) + 1);
  return p;
}

int Convert(const std::string& arguments) { return std::system(("convert " + arguments + " 2>/dev/null").c_str()); }

// The same bitmap stored top-down: the height negated, the rows reversed.
void MakeTopDown(const std::string& from, const std::string& to) {
  std::string bytes = ReadBytes(from);
  ASSERT_GE(bytes.size(), 54u);
  uint32_t offset;
  int32_t width, height;
  uint16_t bits;
  std::memcpy(&offset, &bytes[10], 4);
  std::memcpy(&width, &bytes[18], 4);
  std::memcpy(&height, &bytes[22], 4);
  std::memcpy(&bits, &bytes[28], 2);
  const size_t stride = (static_cast<size_t>(width) * bits / 8 + 3) / 4 * 4;
  ASSERT_EQ(bytes.size(), offset + stride * static_cast<size_t>(height));
  std::string flipped = bytes.substr(0, offset);
  for (int row = height - 1; row >= 0; --row) flipped += bytes.substr(offset + stride * row, stride);
  const int32_t negative = -height;
  std::memcpy(&flipped[22], &negative, 4);
  ASSERT_NO_FATAL_FAILURE(WriteBytes(to, flipped));
}

class BitmapConversionTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    // 39 x 4: every pixel differs by column and row, 156 colours in all, and
    // a 24-bit row needs padding.
    ASSERT_EQ(Convert("-size 39x4 gradient:red-blue \\( -size 4x39 gradient:black-lime -rotate 90 \\) "
                      "-compose plus -composite -depth 8 source.ppm"),
              0)
        << "ImageMagick's convert is needed (scripts/install-deps.sh installs it)";
    source = ReadPPM("source.ppm");
    ASSERT_EQ(source.width, 39);
    ASSERT_EQ(source.height, 4);
    ASSERT_EQ(source.rgb.size(), 39u * 4u * 3u);
  }
  // Every pixel of the picture against the source's.
  void ExpectSourcePixels(const CBArray& picture) {
    int width = 0, height = 0, bytes = 0;
    picture.GetSize(&width, &height, &bytes);
    ASSERT_EQ(width, source.width);
    ASSERT_EQ(height, source.height);
    ASSERT_EQ(bytes, 4);
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        unsigned char cell[4];
        ASSERT_EQ(picture.GetCell(cell, x, height - 1 - y), 1);
        const auto* rgb = reinterpret_cast<const unsigned char*>(&source.rgb[(y * width + x) * 3]);
        const unsigned char expected[4] = {rgb[2], rgb[1], rgb[0], 0};
        ASSERT_EQ(std::memcmp(cell, expected, 4), 0) << "pixel " << x << ", " << y;
      }
    }
  }

  TempDir dir;
  Picture source;
};

struct BitmapCase {
  const char* name;
  const char* arguments;  // convert's, between source.ppm and the output
};

TEST_F(BitmapConversionTest, TilHoldsThePixelsOfEveryKindOfBitmap) {
  const BitmapCase cases[] = {
      {"24-bit", "BMP3:"},
      {"32-bit with alpha", "-alpha set -define bmp:format=bmp4 BMP:"},
      {"8-bit palette, run-length coded", "-type Palette BMP3:"},
      {"8-bit palette, plain", "-type Palette -compress None BMP3:"},
  };
  for (const BitmapCase& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(Convert(std::string("source.ppm ") + c.arguments + "wall.bmp"), 0);
    std::unique_ptr<CBArray> picture(ConvertBitmap("wall.bmp"));
    ASSERT_NE(picture, nullptr);
    ASSERT_NO_FATAL_FAILURE(ExpectSourcePixels(*picture));
    // Written and read back as the program's own picture file.
    ASSERT_EQ(picture->Save("wall.til"), 1);
    CBArray reread;
    ASSERT_EQ(reread.Load("wall.til"), 1);
    ASSERT_NO_FATAL_FAILURE(ExpectSourcePixels(reread));
  }
}

TEST_F(BitmapConversionTest, TopDownBitmapComesOutTheSame) {
  ASSERT_EQ(Convert("source.ppm BMP3:up.bmp"), 0);
  ASSERT_NO_FATAL_FAILURE(MakeTopDown("up.bmp", "down.bmp"));
  std::unique_ptr<CBArray> picture(ConvertBitmap("down.bmp"));
  ASSERT_NE(picture, nullptr);
  ExpectSourcePixels(*picture);
}

// A .til that is a link to a file outside the game directory is replaced by
// the converted picture; the file it led to keeps its bytes.
TEST_F(BitmapConversionTest, ALinkAtTheTilIsReplacedNotWrittenThrough) {
  ASSERT_EQ(Convert("source.ppm BMP3:wall.bmp"), 0);
  ASSERT_NO_FATAL_FAILURE(WriteBytes("outside/victim.til", "precious"));
  std::filesystem::create_symlink(std::filesystem::absolute("outside/victim.til"), "wall.til");
  std::unique_ptr<CBArray> picture(ConvertBitmap("wall.bmp"));
  ASSERT_NE(picture, nullptr);
  ASSERT_EQ(picture->Save("wall.til"), 1);
  EXPECT_EQ(ReadBytes("outside/victim.til"), "precious");
  EXPECT_FALSE(std::filesystem::is_symlink("wall.til"));
  CBArray reread;
  ASSERT_EQ(reread.Load("wall.til"), 1);
  ASSERT_NO_FATAL_FAILURE(ExpectSourcePixels(reread));
}

TEST_F(BitmapConversionTest, RefusesWhatIsNoWholeBitmap) {
  ASSERT_EQ(Convert("source.ppm BMP3:whole.bmp"), 0);
  const std::string whole = ReadBytes("whole.bmp");
  ASSERT_NO_FATAL_FAILURE(WriteBytes("cut.bmp", whole.substr(0, whole.size() / 2)));
  ASSERT_NO_FATAL_FAILURE(WriteBytes("header.bmp", whole.substr(0, 30)));
  ASSERT_NO_FATAL_FAILURE(WriteBytes("text.bmp", "not a bitmap at all"));
  // A header that claims a picture whose byte count cannot be had.
  std::string huge = whole;
  const int32_t side = 0x7fffffff;
  std::memcpy(&huge[18], &side, 4);
  std::memcpy(&huge[22], &side, 4);
  ASSERT_NO_FATAL_FAILURE(WriteBytes("huge.bmp", huge));
  // A coding the reader does not know (4 and 5 hold JPEG and PNG streams).
  for (const uint32_t coding : {4u, 5u, 99u}) {
    std::string unknown = whole;
    std::memcpy(&unknown[30], &coding, 4);
    ASSERT_NO_FATAL_FAILURE(WriteBytes("coding" + std::to_string(coding) + ".bmp", unknown));
  }
  for (const char* name : {"missing.bmp", "cut.bmp", "header.bmp", "text.bmp", "huge.bmp", "coding4.bmp",
                           "coding5.bmp", "coding99.bmp"}) {
    SCOPED_TRACE(name);
    std::unique_ptr<CBArray> picture(ConvertBitmap(name));
    EXPECT_EQ(picture, nullptr);
  }
}

}  // namespace
