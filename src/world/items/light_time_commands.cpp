// I and N: a light source ignited, and time negated by a NEGATE item.
#include "framework/text/text_console.h"
#include "framework/utilities/checked_numbers.h"
#include "gamedata/character/character.h"
#include "gamedata/character/inventory.h"
#include "gamedata/maps/map_game_data.h"
#include "gamedata/objects/objects.h"
#include "world/game/game.h"
#include "world/party/stats/status_panel.h"
#include "world/turns/light.h"
#include "world/turns/turn_cycle.h"
#include "world/turns/turn_timers.h"

namespace {

// The light item to ignite: the only one held, or the player's choice;
// none when the command has ended.
CGItem* ChooseLight(CGame* game) {
  int several = 0;
  CGItem* item = nullptr;
  game->activeChar->inventory->Find(&several, &item, kItemTypeLight);
  if (!several) {
    if (!item) RefuseCommand(game, "NONE OWNED!");
    return item;
  }
  TDPrintLine("IGNITE:");
  game->ListInvItems(1, kItemTypeLight);
  TDPrint("? ");
  int n = 0;
  if (!TDInputInt(&n)) return PromptCommand(game), nullptr;
  item = n > 0 ? game->GetListedInvItem(kItemTypeLight, n) : nullptr;
  if (!item) RefuseCommand(game, "Aborted!");
  return item;
}

// Outside an encounter's attack mode the turn ends; in it the prompt follows.
int EndItemCommand(CGame* game) {
  if (!game->zoomAttack) {
    EndPlayerTurn(game);
    return 1;
  }
  if (game->redrawNeeded && !game->RedrawAll()) return 0;
  return PromptCommand(game);
}

}  // namespace

int CGame::Ignite() {
  if (!playing) return 1;
  if (!activeChar || !activeChar->inventory) return 0;
  if (lightPoints > 0) {
    TDPrintLine("IGNITE");
    TDPrint("You already have an active light source (remaining: %d).  Are you sure you want to activate another? ",
            lightPoints);
    if (!AskYesNo()) return PromptCommand(this);
  }
  CGItem* light = ChooseLight(this);
  if (!light || !light->def) return 1;
  const uint8_t darkness = mapGameData ? mapGameData->dark : 0;
  if (darkness > 1 && light->def->strength < darkness) return RefuseCommand(this, "NO EFFECT!");
  UseUpInvItem(light);
  UpdateStatusForItem(this, light);
  LiftDarknessForLight(this, CDarknessLift::kWhenShownDark);
  StartLightSource(this, light->def->charges, FitCode<int16_t>(light->def->strength));
  TDPrintLine("IGNITE A %s", light->def->head.name ? light->def->head.name : "");
  return EndItemCommand(this);
}

int CGame::NegateTime() {
  if (!playing) return 1;
  TDPrintLine("NEGATE TIME");
  CGItem* item = activeChar && activeChar->inventory ? activeChar->inventory->FindTypeHeld(kItemTypeNegate) : nullptr;
  if (!item || !item->def || item->quantity < 1) return RefuseCommand(this, "NONE OWNED!");
  UseUpInvItem(item);
  SetExtraTurns(this, FitAmount<uint8_t>(item->def->charges));  // turns: 300 charges are 255, never 44
  if (item->def->message) {
    TDPrintLines(item->def->message);
    TDNewLine();
  }
  return EndItemCommand(this);
}
