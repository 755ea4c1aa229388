/*
 * Draws small pictures through CScreenImage and DisplayBArray, then reads window pixels back to
 * check place, scale and refusals. The tests set a CScreenImage's scale and position, attach a
 * picture, clear the window and call Display; DisplayBArray does the same work in one call. A
 * picture that Attach refuses also displaces the one attached before it, so Display then returns
 * 0.
 */
#include "display/maps/screen_image.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/display_fixture.h"

namespace {

class ScreenImageTest : public HeadlessTest {};

TEST_F(ScreenImageTest, ScaledPositionAndScale) {
  CBArray image;
  ASSERT_EQ(image.Create(2, 2, 4), 1);
  display_test::FillFrame(&image, 200, 100, 50);
  CScreenImage screen;
  ASSERT_EQ(screen.SetPos(0, 0, 3), 1);
  ASSERT_EQ(screen.SetScaledPos(10, 4), 1);
  ASSERT_EQ(screen.Attach(&image), 1);
  ClearWindow();
  ASSERT_EQ(screen.Display(), 1);
  // SetScaledPos counts in scaled units, so (10, 4) at scale 3 is window pixel (30, 12). The 2 x 2
  // picture covers 6 x 6 pixels, up to (35, 17).
  EXPECT_EQ(WindowPixel(30, 12), (Rgb{200, 100, 50}));
  EXPECT_EQ(WindowPixel(35, 17), (Rgb{200, 100, 50}));
  EXPECT_EQ(WindowPixel(29, 12), (Rgb{0, 0, 0}));
  EXPECT_EQ(WindowPixel(36, 12), (Rgb{0, 0, 0}));

  CBArray empty;
  // A size set without Create does not make a picture that can be attached.
  empty.SetSize(5, 5, 4);
  EXPECT_EQ(screen.Attach(&empty), 0);
  EXPECT_EQ(screen.Display(), 0);

  ClearWindow();
  // The position here is in window pixels and is not scaled: the 4 x 4 pixels drawn from (1, 1)
  // end at (4, 4).
  ASSERT_EQ(DisplayBArray(&image, 1, 1, 2), 1);
  EXPECT_EQ(WindowPixel(4, 4), (Rgb{200, 100, 50}));
  EXPECT_EQ(WindowPixel(5, 5), (Rgb{0, 0, 0}));
  EXPECT_EQ(DisplayBArray(&empty, 0, 0, 1), 0);
}

// The window takes 32-bit pixels only; a picture of another depth is refused
// with a message, before the blit could read past it.
TEST_F(ScreenImageTest, PicturesOfAnotherDepthAreRefused) {
  CBArray good;
  ASSERT_EQ(good.Create(2, 2, 4), 1);
  display_test::FillFrame(&good, 200, 100, 50);
  for (int bytes : {1, 2, 3, 8}) {
    CBArray image;
    ASSERT_EQ(image.Create(16, 16, bytes), 1);
    // The non-zero fill would change the black pixel (0, 0) if the picture were drawn.
    image.Fill(0x7f);
    CScreenImage screen;
    ASSERT_EQ(screen.SetPos(0, 0, 1), 1);
    ASSERT_EQ(screen.Attach(&good), 1);
    ClearWindow();
    display_test::OutputCapture output;
    int attached = screen.Attach(&image);
    int shown = screen.Display();  // the refused image is not drawn
    int drawn = DisplayBArray(&image, 0, 0, 1);
    std::string printed = output.Take();
    EXPECT_EQ((std::vector<int>{attached, shown, drawn}), (std::vector<int>{0, 0, 0})) << bytes;
    EXPECT_EQ(WindowPixel(0, 0), (Rgb{0, 0, 0})) << bytes;
    std::string depth = std::to_string(bytes);
    EXPECT_EQ(printed, "ERROR (CScreenImage::Attach): The image has " + depth + " bytes per pixel, not 4\n" +
                           "ERROR (DisplayBArray): The image has " + depth + " bytes per pixel, not 4\n");
  }
}

}  // namespace
