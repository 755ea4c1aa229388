#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "display/overhead/map_display.h"
#include "display/display_fixture.h"
#include "platform/backend.h"
#include "platform/colours.h"
#include "platform/framebuffer.h"

using display_test::MakeMap;

namespace {

// Frames whose rows differ, so that a picture turned upside down shows:
// frame f has row y coloured (f * 20, y * 10, 100) in memory.
std::unique_ptr<CBArraySet> RowFrames(int size, int count) {
  auto set = std::make_unique<CBArraySet>();
  EXPECT_EQ(set->Init(size, size, 4, count, 0), 1);
  for (int f = 1; f <= count; ++f) {
    CBArray frame;
    EXPECT_EQ(frame.Create(size, size, 4), 1);
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x) {
        unsigned char cell[4] = {100, static_cast<unsigned char>(y * 10), static_cast<unsigned char>(f * 20), 0};
        frame.SetCell(cell, x, y);
      }
    EXPECT_EQ(set->AddArray(static_cast<int16_t>(f), &frame, 1), 1);
  }
  return set;
}

class FSBufferTest : public DisplayTest {
 protected:
  void BindRows(int frameSize, int columns, int rows, int scale, int windowX = 0, int windowY = 0) {
    ASSERT_NO_FATAL_FAILURE(Bind(frameSize, columns, rows, MakeMap(4, 3, {1, 2, 3, 4, 5, 6, 7, 8, 9, 1, 2, 3}, 1, 1), scale));
    frames_ = RowFrames(frameSize, 9);
    ASSERT_EQ(display_.SetTileSet(nullptr, frames_.get()), 1);
    ASSERT_EQ(display_.SetArea(windowX, windowY, -1, -1, -1), 1);
    map_->SetAllBorders(display_test::NewBorder(kLookEcho));
    ASSERT_EQ(display_.CreateSTMap(), 1);
    ASSERT_EQ(display_.CreateSFMap(), 1);
  }
};

TEST_F(FSBufferTest, BufferOfThreeByTwoCells) {
  ASSERT_NO_FATAL_FAILURE(BindRows(16, 3, 2, 1));
  ASSERT_EQ(display_.SetFSBMode(1), 1);
  const CBArray* buffer = display_.GetFSBuffer();
  ASSERT_NE(buffer, nullptr);
  int width, height, bytes;
  buffer->GetSize(&width, &height, &bytes);
  EXPECT_EQ(width, 48);
  EXPECT_EQ(height, 32);
  EXPECT_EQ(bytes, 4);
  ASSERT_EQ(display_.RenderFSBuffer(), 1);
  // Screen row 0 (tiles 1, 1, 2 at map row 0 with the view on (1, 1)) fills
  // lines 16 to 31; frame line j is band line j.
  for (int line = 0; line < 32; ++line) {
    int screenRow = line >= 16 ? 0 : 1;
    int frameLine = line % 16;
    uint16_t tile = display_.GetScreenTile(0, screenRow);
    const unsigned char* pixel = buffer->GetBuffer() + static_cast<size_t>(line) * 48 * 4;
    EXPECT_EQ(pixel[2], tile * 20) << "line " << line;
    EXPECT_EQ(pixel[1], frameLine * 10) << "line " << line;
  }
}

// The same picture through one blit of the buffer as cell by cell, at a
// scale and off the window's corner.
TEST_F(FSBufferTest, BufferAndCellsGiveTheSamePicture) {
  ASSERT_NO_FATAL_FAILURE(BindRows(4, 5, 3, 3, 7, 5));
  ClearWindow();
  ASSERT_EQ(display_.Display(), 1);
  std::vector<uint32_t> cells = WindowCopy();
  // A cell's frame row 0 in memory is the bottom of the cell on screen.
  int scale = 3, size = 4;
  const unsigned char* topLeft = display_.GetCellFrame(0, 0);
  EXPECT_EQ(WindowPixel(7, 5 + scale * size - 1), FramePixel(topLeft, size, 0, 0));
  EXPECT_EQ(WindowPixel(7, 5), FramePixel(topLeft, size, 0, size - 1));

  ClearWindow();
  ASSERT_EQ(display_.SetFSBMode(1), 1);
  ASSERT_EQ(display_.RenderFSBuffer(), 1);
  ASSERT_EQ(display_.Display(), 1);
  EXPECT_TRUE(WindowCopy() == cells);

  ClearWindow();
  ASSERT_EQ(display_.FullRedraw(), 1);
  EXPECT_TRUE(WindowCopy() == cells);
}

// The picture as it stands, read without drawing (which would end the grid's keep).
std::vector<uint32_t> PictureNow() {
  int width = 0, height = 0;
  const uint32_t* pixels = plat::FramebufferPixels(&width, &height);
  return std::vector<uint32_t>(pixels, pixels + width * height);
}

// A display after the first draws only the cells whose frame changed, and
// all of them once anything else drew on the grid or the frames changed in
// place: each picture is the one drawing every cell gives.
TEST_F(FSBufferTest, CellsDrawnAgainOnlyWhenTheyChangedGiveTheWholePicture) {
  ASSERT_NO_FATAL_FAILURE(BindRows(4, 5, 3, 2, 7, 5));
  auto whole = [&] {
    ClearWindow();
    display_.ForgetDrawn();
    EXPECT_EQ(display_.Display(), 1);
    return PictureNow();
  };
  int width = 0, height = 0;
  uint32_t* screen = plat::Framebuffer(&width, &height);
  ClearWindow();
  ASSERT_EQ(display_.Display(), 1);
  // A pixel changed behind the display's back stays while no cell changes:
  // the cells were not drawn again.
  const size_t marked = static_cast<size_t>(5 + 1) * width + 7 + 1;  // in cell (0, 0)
  const uint32_t drawn = screen[marked];
  screen[marked] = 0x123456;
  ASSERT_EQ(display_.Display(), 1);
  EXPECT_EQ(PictureNow()[marked], 0x123456u);
  screen[marked] = drawn;

  // The view moved: every cell whose frame changed is drawn.
  ASSERT_EQ(display_.SetPos(2, 1), 1);
  ASSERT_EQ(display_.CreateSTMap(), 1);
  ASSERT_EQ(display_.CreateSFMap(), 1);
  ASSERT_EQ(display_.Display(), 1);
  std::vector<uint32_t> moved = PictureNow();
  EXPECT_TRUE(moved == whole());

  // Another drawer painted over part of the grid: the display puts it back.
  ASSERT_EQ(display_.Display(), 1);
  plat::FillRect(10, 8, 20, 3, RGB(200, 0, 0));
  ASSERT_EQ(display_.Display(), 1);
  EXPECT_TRUE(PictureNow() == moved);

  // A frame edited in place shows once the display is told.
  auto* pixels = static_cast<unsigned char*>(frames_->Get(static_cast<int16_t>(display_.GetScreenTile(0, 0))));
  ASSERT_NE(pixels, nullptr);
  std::memset(pixels, 0x7F, 4 * 4 * 4);
  display_.ForgetDrawn();
  ASSERT_EQ(display_.Display(), 1);
  std::vector<uint32_t> edited = PictureNow();
  EXPECT_FALSE(edited == moved);
  EXPECT_TRUE(edited == whole());
}

// A grid resized after the buffer was made gets a buffer of the new size.
TEST_F(FSBufferTest, BufferFollowsTheGrid) {
  ASSERT_NO_FATAL_FAILURE(BindRows(16, 3, 2, 1));
  ASSERT_EQ(display_.SetFSBMode(1), 1);
  ASSERT_EQ(display_.SetArea(-1, -1, 4, 1, -1), 1);
  int width, height;
  display_.GetFSBuffer()->GetSize(&width, &height, nullptr);
  EXPECT_EQ(width, 64);
  EXPECT_EQ(height, 16);
  ASSERT_EQ(display_.CreateSTMap(), 1);
  EXPECT_EQ(display_.FullRedraw(), 1);
}

TEST_F(FSBufferTest, ClearBlanksTheWindow) {
  ASSERT_NO_FATAL_FAILURE(BindRows(4, 3, 3, 1));
  ASSERT_EQ(display_.Display(), 1);
  EXPECT_NE(WindowPixel(0, 0), (Rgb{0, 0, 0}));
  ASSERT_EQ(display_.Clear(), 1);
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 12; ++x) ASSERT_EQ(WindowPixel(x, y), (Rgb{0, 0, 0}));
  ASSERT_EQ(display_.SetFSBMode(1), 1);
  ASSERT_EQ(display_.FullRedraw(), 1);
  EXPECT_NE(WindowPixel(0, 0), (Rgb{0, 0, 0}));
  ASSERT_EQ(display_.Clear(), 1);
  EXPECT_EQ(WindowPixel(0, 0), (Rgb{0, 0, 0}));
}

TEST_F(FSBufferTest, ModeOffRendersNothingAndNeedsNoBuffer) {
  ASSERT_NO_FATAL_FAILURE(BindRows(4, 3, 3, 1));
  EXPECT_EQ(display_.RenderFSBuffer(), 1);
  EXPECT_EQ(display_.GetFSBuffer(), nullptr);
  EXPECT_EQ(display_.DisplayFSBuffer(), 0);
  CMDisplay noFrames;
  EXPECT_EQ(noFrames.SetFSBMode(1), 0);  // no frame size yet
  EXPECT_EQ(noFrames.GetFSBMode(), 1);
}

// Written for people to look at, not compared with anything.
std::string BuildTreeFile(const char* name) {
  char exe[4096];
  ssize_t length = readlink("/proc/self/exe", exe, sizeof exe - 1);
  if (length <= 0) return name;
  exe[length] = 0;
  return (std::filesystem::path(exe).parent_path() / name).string();
}

TEST_F(FSBufferTest, PictureOfASmallMap) {
  ASSERT_NO_FATAL_FAILURE(Bind(16, 7, 5, MakeMap(4, 3, {1, 2, 3, 4, 5, 6, 7, 8, 9, 1, 2, 3}, 1, 1), 2));
  frames_ = display_test::MakeFrames(16, 16,
                                     {{1, 200, 40, 40}, {2, 40, 200, 40}, {3, 40, 40, 200}, {4, 200, 200, 40},
                                      {5, 200, 40, 200}, {6, 40, 200, 200}, {7, 230, 230, 230}, {8, 120, 120, 120},
                                      {9, 250, 140, 0}});
  ASSERT_EQ(display_.SetTileSet(nullptr, frames_.get()), 1);
  map_->SetAllBorders(display_test::NewBorder(kLookWrap));
  ASSERT_EQ(display_.CreateSTMap(), 1);
  ASSERT_EQ(display_.CreateSFMap(), 1);
  ClearWindow();
  ASSERT_EQ(display_.Display(), 1);
  std::string path = BuildTreeFile("display_small_map.png");
  ASSERT_EQ(plat::SaveScreenshot(path.c_str()), 1) << path;
  EXPECT_TRUE(std::filesystem::exists(path));
}

}  // namespace
