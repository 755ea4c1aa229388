// The bitmap conversion (<name>.bmp to <name>.til) and the image viewer.
#include "tools/authoring/bitmap_conversion.h"

#include <memory>
#include <string>
#include <vector>

#include "display/maps/screen_image.h"
#include "framework/app_shell.h"
#include "framework/files/image_array.h"
#include "framework/text/text_console.h"
#include "gamedata/saves/save_area.h"
#include "platform/bitmap_reader.h"
#include "tools/authoring/authoring_tools.h"

namespace {

constexpr int kShownScale = 4;

// A line typed after the prompt; "" for none.
std::string AskName(const char* question) {
  // The text goes through "%s" so that a percent sign in it is printed and not read as a format.
  TDPrintLine("%s", question);
  TDPrint("> ");
  const char* line = TDInputString(kConsoleLineLimit);
  // A null line becomes "", since a std::string must not be built from null; both callers take ""
  // as the wish to leave.
  return line ? line : "";
}

}  // namespace

// The caller owns the picture returned and must delete it; UIBitmapConversion puts it straight
// into a unique_ptr.
CBArray* ConvertBitmap(const char* file) {
  int width = 0, height = 0;
  std::vector<unsigned char> pixels;
  if (!plat::LoadBitmapPixels(file, &width, &height, &pixels)) return nullptr;
  auto image = std::make_unique<CBArray>();
  // CopyFromBytes gets a bare pointer and no length, so the sizes are compared first; a picture
  // whose size differs from the pixel bytes read is dropped and null returned.
  if (!image->Create(width, height, kPictureBytesPerPixel) || image->ByteSize() != pixels.size() ||
      !image->CopyFromBytes(pixels.data()))
    return nullptr;
  // The result is ignored: a failed display here does not fail the conversion.
  DisplayBArray(image.get(), 0, 0, kShownScale);  // for the author to see while it converts
  return image.release();
}

void UIBitmapConversion() {
  TDPrintLine("*** Bitmap Conversion ***");
  for (;;) {
    const std::string name = AskName("Enter filename (no extension)");
    // Tested after the prompt, because a quit can be posted while the input waits.
    if (name.empty() || IsQuitPosted()) return;
    const std::string bitmap = name + ".bmp";
    TDPrint("Converting bitmap ... ");
    std::unique_ptr<CBArray> image(ConvertBitmap(bitmap.c_str()));
    if (!image) {
      TDPrintLine("ERROR: Could not convert %s", bitmap.c_str());
      continue;
    }
    TDPrintLine("DONE");
    PressAnyKey();
    RefreshWindow();  // wipes the enlarged copy
    TDPrint("Displaying converted image ... ");
    if (!DisplayBArray(image.get(), 0, 0, kShownScale)) {
      TDPrintLine("ERROR: Could not display");
      // A picture that cannot be displayed is not saved either; the loop asks for the next name.
      continue;
    }
    TDPrintLine("DONE");
    const std::string picture = name + ".til";
    // "hero" reads hero.bmp and writes hero.til. When the check refuses the name, Save is not
    // tried and the error below is not printed.
    if (CheckNoSaveReplaced(picture.c_str(), "ConvertBitmaps") && !image->Save(picture.c_str()))
      TDPrintLine("ERROR: Could not save converted image");
  }
}

void UIImageViewer() {
  TDPrintLine("*** Image Viewer ***");
  for (;;) {
    const std::string name = AskName("Enter filename or <return> to exit");
    // Here the name is used as typed, extension included.
    if (name.empty() || IsQuitPosted()) return;
    CBArray image;
    if (!image.Load(name.c_str())) {
      TDPrintLine("ERROR: Could not load %s", name.c_str());
      continue;
    }
    // Only 32-bit pictures can be shown; the display refuses any other cell size.
    if (!DisplayBArray(&image, 0, 0, kShownScale)) TDPrintLine("ERROR: Could not display image");
  }
}
