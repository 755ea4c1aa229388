// The picture view shown and closed.
#include "world/game/view/picture_view.h"

#include <algorithm>
#include <string>

#include "display/maps/screen_image.h"
#include "display/overhead/map_display.h"
#include "framework/files/image_array.h"
#include "framework/text/text_console.h"
#include "framework/utilities/checked_numbers.h"
#include "framework/utilities/utilities.h"
#include "world/game/game.h"
#include "world/game/game_ui_control.h"
#include "world/game/view/map_view.h"

namespace {

// The image's top-left corner in the window: centred on the overhead map
// area, never left of or above it.
void CentreOnMapArea(const CMDisplay& map, const CBArray& image, int* x, int* y, int* scale) {
  int columns = 0, rows = 0, frameWidth = 0, frameHeight = 0, bytes = 0, width = 0, height = 0;
  map.GetSize(&columns, &rows);
  map.GetFrameSize(&frameWidth, &frameHeight, &bytes);
  image.GetSize(&width, &height, &bytes);
  int areaX = 0, areaY = 0;
  map.GetScreenPos(&areaX, &areaY);
  *scale = map.GetScale();
  // Sizes from the map set and the picture: worked out wide, held to an int.
  *x = ClampToInt32(areaX + std::max<int64_t>(0, (int64_t{columns} * frameWidth - width) / 2) * *scale);
  *y = ClampToInt32(areaY + std::max<int64_t>(0, (int64_t{rows} * frameHeight - height) / 2) * *scale);
}
}  // namespace

int ShowImage(CGame* game, const char* file, CBArray* image) {
  if (!game || !game->pictureView || !game->overhead || !image) return 0;
  std::string path;
  // The name comes from a script: it must stay inside the data set.
  if (!DataSetFilePath(game->dataSet, file, &path)) {
    TDPrintLine("ERROR (ShowImage): Invalid image name: %s", file ? file : "");
    return 0;
  }
  if (!image->Load(path.c_str())) return 0;
  int x = 0, y = 0, scale = 1;
  CentreOnMapArea(*game->overhead, *image, &x, &y, &scale);
  game->ClearDisplay();
  game->pictureView->SetPos(x, y, scale);
  if (!game->pictureView->Attach(image) || !game->pictureView->Display()) {
    RequestRedraw(game);  // the map display was cleared for it
    return 0;
  }
  if (game->ui) game->ui->uiMode = kUIModeScreenImage;
  return 1;
}

int CloseImage(CGame* game, CBArray* image) {
  if (!game) return 0;
  if (image && game->pictureView && game->pictureView->GetImage() == image) {
    image->Fill(0);
    game->pictureView->Display();
    // The image is the caller's and goes after this; the view keeps no pointer to it.
    game->pictureView->Attach(nullptr);
  }
  SetMapDisplayMode(game);
  return game->RedrawAll();
}
