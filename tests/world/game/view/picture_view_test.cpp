// The picture view over the demo's map area: an image of the data set shown
// centred (a large one at the top left), a name that would leave the data set
// refused, and the map given back when the picture is closed.
#include <gtest/gtest.h>

#include <string>

#include "world/game/demo_view_fixture.h"
#include "framework/files/image_array.h"
#include "world/game/view/picture_view.h"

namespace {

class PictureViewTest : public DemoViewTest {
 protected:
  // A picture of one colour in the data set.
  void WritePicture(const char* name, int width, int height, Rgb colour) {
    CBArray picture;
    ASSERT_EQ(picture.Create(width, height, 4), 1);
    const unsigned char pixel[4] = {static_cast<unsigned char>(colour.blue), static_cast<unsigned char>(colour.green),
                                    static_cast<unsigned char>(colour.red), 0};
    ASSERT_EQ(picture.FillPattern(pixel, 4), 1);
    ASSERT_EQ(picture.Save((std::string("DATA1\\") + name).c_str()), 1);
  }
  static constexpr Rgb kColour{10, 200, 30};
  static constexpr int kAreaWidth = kColumns * 32, kAreaHeight = kRows * 32;
  CBArray image;
};

TEST_F(PictureViewTest, ShowsThePictureCentredOnTheMapArea) {
  ASSERT_NO_FATAL_FAILURE(WritePicture("sign.til", 100, 50, kColour));
  printed = CaptureOutput([&] { ASSERT_EQ(ShowImage(game, "sign.til", &image), 1); });
  EXPECT_EQ(printed, "");
  EXPECT_EQ(ui.uiMode, 5);
  const int left = (kAreaWidth - 100) / 2, top = (kAreaHeight - 50) / 2;
  EXPECT_EQ(WindowPixel(left, top), kColour);
  EXPECT_EQ(WindowPixel(left + 99, top + 49), kColour);
  // Around it the map display is cleared.
  EXPECT_EQ(WindowPixel(left - 1, top), (Rgb{0, 0, 0}));
  EXPECT_EQ(WindowPixel(left + 100, top + 49), (Rgb{0, 0, 0}));
  EXPECT_EQ(WindowPixel(0, 0), (Rgb{0, 0, 0}));

  printed = CaptureOutput([&] { EXPECT_EQ(CloseImage(game, &image), 1); });
  EXPECT_EQ(printed, "");
  EXPECT_EQ(ui.uiMode, 2);
  EXPECT_EQ(picture.GetImage(), nullptr);  // the image is the caller's to free
  // The map is back where the picture was.
  EXPECT_FALSE(WindowPixel(left, top) == kColour);
  EXPECT_FALSE(WindowPixel(0, 0) == (Rgb{0, 0, 0}));
}

TEST_F(PictureViewTest, APictureLargerThanTheMapAreaStandsAtItsTopLeft) {
  ASSERT_NO_FATAL_FAILURE(WritePicture("wide.til", kAreaWidth + 40, kAreaHeight + 2, kColour));
  CaptureOutput([&] { ASSERT_EQ(ShowImage(game, "wide.til", &image), 1); });
  EXPECT_EQ(WindowPixel(0, 0), kColour);
  EXPECT_EQ(WindowPixel(kAreaWidth + 39, kAreaHeight + 1), kColour);
  CaptureOutput([&] { CloseImage(game, &image); });
}

TEST_F(PictureViewTest, NamesOutsideTheDataSetAndMissingPicturesAreRefused) {
  ASSERT_NO_FATAL_FAILURE(WritePicture("sign.til", 10, 10, kColour));
  for (const char* name : {"..\\DATA1\\sign.til", "../DATA1/sign.til", "\\tmp\\sign.til", "", "missing.til"}) {
    printed = CaptureOutput([&] { EXPECT_EQ(ShowImage(game, name, &image), 0) << name; });
    EXPECT_EQ(ui.uiMode, 2) << name;
    EXPECT_EQ(picture.GetImage(), nullptr) << name;
  }
  printed = CaptureOutput([&] { EXPECT_EQ(ShowImage(game, "..\\sign.til", &image), 0); });
  EXPECT_NE(printed.find("ERROR (ShowImage): Invalid image name: ..\\sign.til"), std::string::npos) << printed;
  game->pictureView = nullptr;
  EXPECT_EQ(ShowImage(game, "sign.til", &image), 0);
  game->pictureView = &picture;
}

}  // namespace
