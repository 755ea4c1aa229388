// The party display beside the map: made at game start when the scenario
// allows a party, at the right edge of the window, and shown only while it
// does not overlap the map of the current mode.
#include <memory>
#include <new>

#include "framework/containers/array_set.h"
#include "framework/text/text_console.h"
#include "framework/text/text_display.h"
#include "ui/game_ui.h"
#include "world/game/game.h"
#include "world/party/party_active.h"
#include "world/party/stats/party_display.h"

namespace {
// The width in characters; with characters 8 pixels wide the display takes 88 pixels.
constexpr int kPartyColumns = 11;
constexpr int kPartyFontSize = 2;
}  // namespace

// The display is built in a local pointer and moved into partyDisplay_ as the last step, so a
// failure on the way frees it and leaves the member as it was. A party display that is not wanted
// counts as success.
int CGameUI::PDispSetup() {
  if (!config_.partyDisplayWanted) return 1;
  if (!frames_) {
    TDPrintLine("ERROR (PDispSetup): Frameset not created");
    return 0;
  }
  const int maxSize = GetPartyMaxSize(game_);
  const int columns = kPartyColumns;
  // A maximum of 0 or less still gets one row, so the window is never asked for with no height.
  const int rows = maxSize > 0 ? maxSize : 1;
  int clientWidth = 0, clientHeight = 0;
  if (!GetClientSize(&clientWidth, &clientHeight)) {
    TDPrintLine("ERROR (PDispSetup): Could not get screen size");
    return 0;
  }
  std::unique_ptr<CTextDisplay> display(new (std::nothrow) CTextDisplay());
  if (!display || !SetupTextWindow(display.get(), 0, 0, columns, rows, rows) ||
      !SetTextFont(display.get(), kPartyFontSize) || !display->CreateAttributeBuffer())
    return 0;
  int charWidth = 0, charHeight = 0;
  display->GetCharSize(&charWidth, &charHeight);
  // The character size depends on the font, so this has to follow SetTextFont. A client width of
  // 800 with 8-pixel characters gives 800 - 88 = 712.
  const int x = clientWidth - columns * charWidth;
  if (x <= 0) return 0;  // no room beside the map: the game goes without it
  display->SetOrigin(x, 0);
  partyDisplayX_ = x;
  int tileWidth = 0, tileHeight = 0, bytes = 0;
  frames_->GetSize(&tileWidth, &tileHeight, &bytes);
  // The whole text rows that fit in the map's height: scale 2, 9 tiles of 32 pixels and 16-pixel
  // characters give 576 / 16 = 36. A limit of 0 leaves the row count alone.
  const int rowLimit = charHeight > 0 ? config_.scale * config_.screenSizeY * tileHeight / charHeight : 0;
  if (rowLimit > 0 && rowLimit < rows) display->Resize(columns, rowLimit);
  partyDisplay_ = std::move(display);
  return 1;
}

// Works out the right edge of the map for the current mode and compares it with the display's left
// edge. On an error the shown flag keeps its last value.
int CGameUI::TDPDispAutoAdjust() {
  if (!partyDisplay_) return 1;
  int mapRight = 0;
  if (control_ && control_->uiMode == kUIModeFirstPerson) {
    if (!fpDisplay_) {
      TDPrintLine("ERROR (TDPDispAutoAdjust): FP display not created");
      return 0;
    }
    int x = 0, y = 0;
    GetDisplayPosition(&x, &y, config_.fpScale * fpImageWidth_, config_.fpScale * fpImageHeight_);
    mapRight = x + fpImageWidth_ * config_.fpScale;
  } else {
    if (!frames_) {
      TDPrintLine("ERROR (TDPDispAutoAdjust): Frameset not created");
      return 0;
    }
    int tileWidth = 0, tileHeight = 0, bytes = 0;
    frames_->GetSize(&tileWidth, &tileHeight, &bytes);
    mapRight = config_.screenPosX + config_.scale * config_.screenSizeX * tileWidth;
  }
  // Touching counts as overlapping: with the display at 712, a map ending at 711 leaves it shown
  // and one ending at 712 hides it.
  partyDisplayShown_ = mapRight < partyDisplayX_ ? 1 : 0;
  return 1;
}

void CGameUI::PlacePartyDisplay(int redraw) {
  if (!game_ || !partyDisplay_) return;
  TDPDispAutoAdjust();
  // The flag goes to the game before any drawing. With redraw 0, as when a party starts from the
  // creation menu, nothing is drawn here.
  SetPartyDisplayOn(game_, partyDisplayShown_);
  if (redraw && partyDisplayShown_) UpdatePartyDisplay(game_);
}
