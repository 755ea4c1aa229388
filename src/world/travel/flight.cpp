// FlyVehicle (flight.h).
#include "world/travel/flight.h"

#include <cstdint>

#include "framework/app_shell.h"
#include "framework/text/text_console.h"
#include "framework/text/text_display.h"
#include "framework/text/text_input.h"
#include "framework/utilities/checked_numbers.h"
#include "gamedata/definitions/definitions.h"
#include "gamedata/objects/objects.h"
#include "platform/key_codes.h"
#include "world/game/game.h"
#include "world/game/view/screen_lock.h"
#include "world/turns/party_movement.h"
#include "world/turns/passability.h"

namespace {

constexpr int kFlightStepMs = 250;

struct CFlightKey {
  int key;
  int dx, dy;
  const char* echo;
};
// Rows count downward, so north is a dy of -1.
constexpr CFlightKey kFlightKeys[] = {
    {VK_LEFT, -1, 0, "WEST"}, {VK_UP, 0, -1, "NORTH"}, {VK_RIGHT, 1, 0, "EAST"}, {VK_DOWN, 0, 1, "SOUTH"}};

// FlyVehicle silences the move sound and turns off the text pause; its exits after that point
// return through here, so both are put back whatever the result.
int EndFlight(CGame* game, const CGVehicle* vehicle, int result) {
  game->moveSound = FitCode<int16_t>(vehicle->def->sounds[0]);
  game->ResumeTextPause();
  return result;
}

}  // namespace

unsigned LandingClass(const CGVehicle* vehicle) {
  if (!vehicle || !vehicle->def) return 0;
  return vehicle->def->flightClass ? vehicle->def->flightClass : vehicle->def->moveClass;
}

int FlyVehicle(CGame* game, CGVehicle* vehicle) {
  if (!game || !vehicle || !vehicle->def) return 0;
  ClearScreenLocking(game);
  if (game->mainText) game->mainText->SetAutoPause(0);
  const auto landingClass = FitCode<uint16_t>(LandingClass(vehicle));
  game->moveSound = 0;
  CTextInput* input = TDGetInput();
  if (!input) return EndFlight(game, vehicle, 0);
  // The flight heads north until a direction key is pressed.
  int dx = 0, dy = -1;
  TDPrint("CMD: ");
  for (;;) {
    input->BeginKeyPoll();
    int key = 0;
    // Each pass without a key flies one cell and then waits, so the vehicle never hovers. A posted
    // quit is looked for before the step and again after the wait, so that no further cell is
    // flown once it is seen; it counts as a normal end, 1.
    while (!input->PollKey(&key)) {
      if (IsQuitPosted()) return EndFlight(game, vehicle, 1);
      if (!MovePCUnchecked(game, dx, dy)) return EndFlight(game, vehicle, 0);
      ASleep(kFlightStepMs);
      if (IsQuitPosted()) return EndFlight(game, vehicle, 1);
    }
    int turned = 0;
    for (const CFlightKey& entry : kFlightKeys) {
      if (entry.key != key) continue;
      dx = entry.dx, dy = entry.dy, turned = 1;
      TDPrintLine("%s", entry.echo);
      TDPrint("CMD: ");
    }
    if (turned) continue;
    if (key == 'L') {
      // The steps are made unchecked, so the party may be over a cell the vehicle cannot stand on.
      // Landing is tested only here, and a refusal flies on in the same direction.
      if (IsPositionBlocked(game, landingClass, game->partyColumn, game->partyRow)) {
        TDPrintLine("LAND--NOT HERE!");
        TDPrint("CMD: ");
        continue;
      }
      TDPrintLine("LAND %s.", vehicle->GetName() ? vehicle->GetName() : "");
      return EndFlight(game, vehicle, 1);
    }
    if (key == VK_F12 && game->cheatMode) {
      TDPrintLine("(DEBUG EXIT)");
      return EndFlight(game, vehicle, 1);
    }
  }
}
