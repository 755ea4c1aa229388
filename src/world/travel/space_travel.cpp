// TravelInSpace and LandFromOrbit (space_travel.h).
#include "world/travel/space_travel.h"

#include "display/maps/screen_image.h"
#include "framework/app_shell.h"
#include "framework/containers/vp_list.h"
#include "framework/files/image_array.h"
#include "framework/text/text_console.h"
#include "framework/text/text_display.h"
#include "framework/text/text_input.h"
#include "display/maps/map.h"
#include "framework/utilities/checked_numbers.h"
#include "gamedata/character/character.h"
#include "gamedata/character/inventory.h"
#include "gamedata/definitions/definitions.h"
#include "gamedata/objects/objects.h"
#include "gamedata/tables/space_objects.h"
#include "platform/key_codes.h"
#include "world/game/game.h"
#include "world/game/game_sound.h"
#include "world/game/game_ui_control.h"
#include "world/game/view/map_view.h"
#include "world/game/view/picture_view.h"
#include "world/maps/map_switch.h"
#include "world/party/stats/status_panel.h"
#include "world/travel/flight.h"
#include "world/travel/vehicle_boarding.h"
#include "world/turns/passability.h"

namespace {

// Runs a space trip from launch to landing as a loop of single key presses. TravelInSpace finds
// the starting place, shows the space picture and handles warps, and a landing switches to the
// body's map and hands over to LandFromOrbit, where the craft drifts until a key stops it. Both
// loops wait through WaitForSpaceKey, which differs only in what it does between polls. The UI
// mode and the game's picture are borrowed for the trip and given back on the ways out that let
// the game go on.
constexpr int kSpaceStepMs = 100;
constexpr uint16_t kSpaceBody = 1;
constexpr uint16_t kSpaceObstacle = 2;
constexpr int kCoordinateDigits = 11;

// The keys of the orbit that only say what they are.
struct CSpaceEcho {
  int key;
  const char* echo;
};
constexpr CSpaceEcho kSpaceEchoes[] = {
    {VK_SPACE, "CENTER"}, {VK_LEFT, "LEFT"}, {VK_UP, "CLIMB"}, {VK_RIGHT, "RIGHT"}, {VK_DOWN, "DIVE"}};

// Frees the list on every return from TravelInSpace, early ones included.
struct CSpaceList {
  CVPList* list = nullptr;
  ~CSpaceList() { FreeSpaceList(list); }
};

// One coordinate typed after its label; 0 for an empty line (cancelled).
int AskCoordinate(const char* label, int32_t* value) {
  TDPrint("%s", label);
  const char* text = TDInputString(kCoordinateDigits);
  // Only an empty line cancels, and it leaves the value untouched; a typed "0" is a real
  // coordinate.
  if (!text || !*text) return 0;
  *value = ParseInt32(text);
  return 1;
}

void SetUIMode(CGame* game, uint8_t mode) {
  if (game->ui) game->ui->uiMode = mode;
}

// The trip is over and the game with it: the picture goes dark and stays,
// the screen-image mode takes only quit and the cheat menu.
int EndOfTheGame(CGame* game, CBArray* image) {
  BlankSpaceImage(game, image);
  PressAnyKey();
  if (game->sidebarText) game->sidebarText->Blank();
  return 1;
}

// A warp for one unit of fuel to the place typed; 0 when cancelled.
int Warp(CGame* game, int32_t* fuel, CGItem* fuelItem, const CVPList* list, CBArray* image, CSpaceObject** current,
         int32_t* x, int32_t* y, int32_t* z) {
  TDPrintLine("WARP TO:");
  int32_t tx = 0, ty = 0, tz = 0;
  // The first empty line stops the questions, before fuel or position has changed.
  if (!AskCoordinate("XPOS=", &tx) || !AskCoordinate("YPOS=", &ty) || !AskCoordinate("ZPOS=", &tz)) return 0;
  if (*fuel <= 0) {
    TDPrintLine("NO FUEL!");
    return 0;
  }
  // The count starts as the item's quantity and falls with it, so once it reaches 0 the check
  // above returns before the fuel item is touched again.
  --*fuel;
  if (fuelItem) game->UseUpInvItem(fuelItem);
  *current = FindSpaceObjectAt(list, tx, ty, tz);
  *x = tx, *y = ty, *z = tz;
  TDPrintLine("PREPARE FOR WARP!");
  PlaySoundID(game, kSoundWarpPrepare, 0);
  TDPrintLine("WARP ENGAGED!");
  BlankSpaceImage(game, image);
  PlaySoundID(game, kSoundWarp, 0);
  ShowSpaceImage(game, image);
  ShowSpaceStatus(game, *fuel, tx, ty, tz);
  return 1;
}

}  // namespace

int ShowSpaceStatus(CGame* game, int32_t fuel, int32_t x, int32_t y, int32_t z) {
  CTextDisplay* display = game ? game->sidebarText : nullptr;
  if (!display) return 0;
  const char* labels[4] = {"FUEL=", "XPOS=", "YPOS=", "ZPOS="};
  const int32_t values[4] = {fuel, x, y, z};
  for (int row = 0; row < 4; ++row) {
    display->SetRow(row);
    // The number is drawn without a row of its own, so the cursor must be placed first.
    display->SetColumn(0);
    display->PrintClipped(labels[row], 0, 0);
    DrawStatusNumber(game, values[row]);
  }
  return 1;
}

int ShowSpaceImage(CGame* game, CBArray* image) { return ShowImage(game, "space.til", image); }

int BlankSpaceImage(CGame* game, CBArray* image) {
  if (!game || !image || !game->pictureView) return 0;
  image->Fill(0);
  return game->pictureView->Display();
}

namespace {

enum class [[nodiscard]] SpaceWait { kKey, kQuit, kIdleFailed };

// Waits for a key a step of the clock at a time; after each step without one
// the idle action runs (0 ends the wait).
template <class Idle>
SpaceWait WaitForSpaceKey(CTextInput* input, int* key, Idle idle) {
  input->BeginKeyPoll();
  // The key is polled before the sleep, so one already waiting is taken without delay.
  while (!input->PollKey(key)) {
    ASleep(kSpaceStepMs);
    // Quit is tested before the idle action, so the craft does not drift another step once the
    // game is closing.
    if (IsQuitPosted()) return SpaceWait::kQuit;
    if (!idle()) return SpaceWait::kIdleFailed;
  }
  return SpaceWait::kKey;
}

}  // namespace

int TravelInSpace(CGame* game, CGVehicle* vehicle) {
  if (!game || !vehicle || !vehicle->def || !game->activeChar) return 0;
  CSpaceList places;
  places.list = LoadScenarioSpaceList(game->dataSet);
  if (!places.list) return 0;
  // The map in the first exit point wins over the current one: with 7 stored there while the party
  // is on map 12, the trip starts at the place with ID 7.
  const uint16_t startID = game->exitPoints[0].map ? game->exitPoints[0].map : (game->map ? game->map->id : 0);
  CSpaceObject* current = FindSpaceObjectByID(places.list, startID);
  if (!current) return 0;
  const CGVehicleDef* def = vehicle->def;
  CGInventory* inventory = game->activeChar->inventory;
  // The definition's third item is the fuel. Without one, or without an inventory, the trip starts
  // with 0 units and cannot warp; a quantity of 5 allows five warps.
  CGItem* fuelItem = def->items[2] && inventory ? inventory->GetChecked(def->items[2], 1) : nullptr;
  int32_t fuel = fuelItem ? fuelItem->quantity : 0;
  int32_t x = current->x, y = current->y, z = current->z;
  TDPrintLine("PREPARE FOR LAUNCH!");
  ShowSpaceStatus(game, fuel, x, y, z);
  // Kept before the mode changes, so that leaving or landing can restore it.
  const uint8_t uiMode = game->ui ? game->ui->uiMode : 0;
  SetUIMode(game, kUIModeNone);
  game->ClearDisplay();
  TDPrintLine("WARP ENGAGED!");
  PlaySoundID(game, kSoundLaunch, 0);
  // The game's picture, so that the screen image stays valid when the trip
  // ends the game and leaves it up.
  if (!game->pictureImage) game->pictureImage = new CBArray();
  CBArray* image = game->pictureImage;
  ShowSpaceImage(game, image);
  SetUIMode(game, kUIModeScreenImage);
  // The second item must be worn as armour, and 0 asks for none. A mismatch ends the trip through
  // EndOfTheGame, which leaves the screen-image mode on.
  if (def->items[1] != 0 && game->activeChar->equipment.armour != def->items[1]) {
    TDPrintLine("YOUR CRAFT HAS EXPLODED!");
    return EndOfTheGame(game, image);
  }
  auto end = [&](int value) {
    PlaySoundID(game, kSoundEngine, kEngineSoundStop);
    SetUIMode(game, uiMode);
    // Blanking displays through the picture view, so it comes before the image is detached.
    BlankSpaceImage(game, image);
    if (game->pictureView) game->pictureView->Attach(nullptr);
    RequestRedraw(game);
    return value;
  };
  CTextInput* input = TDGetInput();
  if (!input) return end(0);
  TDPrintLine("IN ORBIT AROUND %s.", current->name ? current->name : "");
  PlaySoundID(game, kSoundEngine, kEngineSoundLooped);
  TDPrint("CMD: ");
  for (;;) {
    int key = 0;
    // This idle action never fails, so the wait ends without a key only on a quit.
    if (WaitForSpaceKey(input, &key, [] { return 1; }) != SpaceWait::kKey) return end(1);
    int printed = 0;
    for (const CSpaceEcho& echo : kSpaceEchoes)
      if (echo.key == key) TDPrintLine("%s", echo.echo), printed = 1;
    if (key == 'H') {
      printed = 1;
      // A cancelled warp or an empty tank returns 0 and leaves the craft at its old place.
      if (Warp(game, &fuel, fuelItem, places.list, image, &current, &x, &y, &z)) {
        if (current && current->kind == kSpaceBody) {
          TDPrintLine("IN ORBIT AROUND %s.", current->name ? current->name : "");
        } else if (current && current->kind == kSpaceObstacle) {
          TDPrintLine("COLLISION WITH %s!", current->name ? current->name : "");
          PlaySoundID(game, kSoundEngine, kEngineSoundStop);
          return EndOfTheGame(game, image);
        } else {
          TDPrintLine("NOTHING BUT EMPTY SPACE HERE.");
        }
      }
    } else if (key == 'L') {
      printed = 1;
      TDPrintLine("LAND");
      // A place's ID doubles as the ID of its surface map. After a warp into empty space there is
      // no current place, so L is turned down.
      if (current && current->id != 0) {
        PlaySoundID(game, kSoundEngine, kEngineSoundStop);
        if (!ChangeMapPos(game, current->id, 0, 0, 0)) return end(0);
        // With this cleared, the next launch starts from the current map, unless a new exit point
        // has been stored by then.
        game->exitPoints[0].map = 0;
        SetUIMode(game, uiMode);
        BlankSpaceImage(game, image);
        if (game->pictureView) game->pictureView->Attach(nullptr);
        // The cleanup above repeats most of end() but requests no redraw, because the landing
        // redraws everything itself.
        return LandFromOrbit(game, vehicle);
      }
      TDPrintLine("NOT HERE!");
    } else if (key == VK_F12 && game->cheatMode) {
      TDPrintLine("(DEBUG EXIT)");
      return end(1);
    }
    // Keys that printed nothing leave the old prompt standing.
    if (printed) TDPrint("CMD: ");
  }
}

int LandFromOrbit(CGame* game, CGVehicle* vehicle) {
  if (!game || !vehicle || !vehicle->def) return 0;
  // The scan starts at column 0, row 0 of the map.
  if (!ChangeMapPos(game, 0, 0, 0, 0) || !game->RedrawAll()) return 0;
  CTextInput* input = TDGetInput();
  if (!input) return 0;
  if (game->mainText) game->mainText->SetAutoPause(0);
  TDPrint("CMD: ");
  // While no key comes the craft drifts south, column by column.
  auto drift = [game] {
    int column = game->partyColumn, row = game->partyRow + 1;
    // Past the last row the craft goes to the top of the next column: on a 64 by 64 map, column 5,
    // row 63 leads to column 6, row 0, and column 63 wraps to 0. The modulus is at least 1, which
    // avoids a division by zero.
    if (row >= game->mapHeight) row = 0, column = (column + 1) % (game->mapWidth > 0 ? game->mapWidth : 1);
    return ChangeMapPos(game, 0, column, row, 0) && game->RedrawAll();
  };
  for (;;) {
    int key = 0;
    const SpaceWait waited = WaitForSpaceKey(input, &key, drift);
    if (waited != SpaceWait::kKey) {
      game->ResumeTextPause();
      // A quit counts as a finished landing; only a failed drift step reports 0.
      return waited == SpaceWait::kQuit ? 1 : 0;
    }
    if (key == 'L') {
      // The landing class falls back to the movement class when the craft
      // has no flight terrain class, as a flyer's does.
      if (IsPositionBlocked(game, FitCode<uint16_t>(LandingClass(vehicle)), game->partyColumn, game->partyRow)) {
        // Coming down on a blocked cell costs the active character all hit points, yet the landing
        // still returns 1.
        if (game->activeChar->body) game->activeChar->body->hp = 0;
      } else {
        TDPrintLine("LAND %s.", vehicle->GetName() ? vehicle->GetName() : "");
      }
      game->ResumeTextPause();
      return 1;
    }
    if (key == VK_F12 && game->cheatMode) {
      TDPrintLine("(DEBUG EXIT)");
      game->ResumeTextPause();
      return 1;
    }
  }
}
