// Unlocking: a door item opened with its own key, or with any key that is
// then used up; a locked door of the terrain takes no key.
#include <cstdint>

#include "framework/containers/vp_list.h"
#include "framework/text/text_console.h"
#include "gamedata/character/character.h"
#include "gamedata/character/inventory.h"
#include "gamedata/definitions/definitions.h"
#include "gamedata/objects/objects.h"
#include "gamedata/rules/rule_utilities.h"
#include "gamedata/tables/effects.h"
#include "world/combat/hostility.h"
#include "world/combat/powers.h"
#include "world/game/game.h"
#include "world/game/view/map_view.h"
#include "world/look/look.h"
#include "world/objects/item_list.h"
#include "world/objects/object_tiles.h"
#include "world/turns/turn_cycle.h"

namespace {

// The door leaves its place in the item list and on the cell away. 1 / 0.
int RemoveDoor(CGame* game, CGItem* door) {
  if (!game->items || door->id < 1 || door->id > game->items->GetSize() || game->items->Get(door->id) != door)
    return 0;
  if (!game->items->Set(door->id, nullptr)) return 0;
  if (!RemoveTopObjectAt(game, door->x, door->y)) {
    game->items->Set(door->id, door);  // still on the map: it stays listed
    return 0;
  }
  delete door;
  return 1;
}

}  // namespace

int DoUnlock(CGame* game, int column, int row) {
  if (!game) return 0;
  CGItem* door = GetItemAt(game, column, row, 1);
  if (!door) {
    CGEffect* effect = GetTerrainEffectAt(game, column, row);
    CGEffect* lock = nullptr;
    if (effect && !GetEffectByGID(&lock, effect, kEffectLockedDoor, game->effects)) return 0;
    return RefuseCommand(game, lock ? "NO KEY WILL FIT!" : "NOTHING TO UNLOCK THERE!");
  }
  if (!door->def || door->def->head.type != kItemTypeDoor) return RefuseCommand(game, "NOTHING TO UNLOCK THERE!");

  const CGInventory* inventory = game->activeChar ? game->activeChar->inventory : nullptr;
  const uint16_t keyID = door->refID ? door->refID : door->def->refID;
  CGItem* key = nullptr;
  if (inventory) key = keyID ? inventory->GetChecked(keyID, 1) : inventory->FindTypeHeld(kItemTypeKey);
  if (!key || key->quantity == 0) return RefuseCommand(game, keyID ? "NO KEY WILL FIT!" : "NO KEY!");

  if (!keyID) game->UseUpInvItem(key);
  if (door->defender) {
    ProvokeGroup(game, door->defender, 0);
    AdjustMapReputation(game, door->defender, -1);
  }
  if (keyID) TDPrintLine("Unlocked with %s", key->def && key->def->head.name ? key->def->head.name : "");
  if (!RemoveDoor(game, door)) return 0;
  RequestRedraw(game);
  EndPlayerTurn(game);
  return 1;
}
