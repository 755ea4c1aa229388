// The digest of a live game: its party, packs, purse, flags, trigger marks,
// cells and vehicles, one line each, read from the objects themselves.
#include "world/checks/game_digest.h"

#include <cstdio>
#include <string>

#include "framework/containers/vp_list.h"
#include "framework/containers/vpi_list.h"
#include "framework/files/image_array.h"
#include "gamedata/character/character.h"
#include "gamedata/character/inventory.h"
#include "gamedata/definitions/definitions.h"
#include "gamedata/maps/trigger_list.h"
#include "gamedata/objects/byte_lists.h"
#include "gamedata/objects/objects.h"
#include "display/maps/map.h"
#include "world/game/game.h"

namespace {

// FNV-1a over bytes: a change of any cell changes it.
uint64_t Hash(const unsigned char* bytes, size_t size) {
  uint64_t hash = 1469598103934665603ull;
  for (size_t i = 0; i < size; ++i) hash = (hash ^ bytes[i]) * 1099511628211ull;
  return hash;
}

std::string PackOf(const CGPC* pc) {
  std::string pack;
  const CVPList* items = pc->inventory ? pc->inventory->items : nullptr;
  for (int position = 1; items && position <= items->GetSize(); ++position) {
    const auto* item = static_cast<const CGItem*>(items->GetAt(position - 1));
    if (!item || item->quantity == 0) continue;
    pack += " " + std::to_string(item->defID) + "x" + std::to_string(item->quantity) + "/" +
            std::to_string(item->charges);
  }
  return pack.empty() ? " nothing" : pack;
}

std::string FlagsOf(const CGPC* pc) {
  std::string flags;
  for (int position = 1; pc->flags && position <= pc->flags->GetSize(); ++position) {
    uint8_t value = 0;
    if (pc->flags->Get(position, &value) && value != 0)
      flags += " " + std::to_string(position) + "=" + std::to_string(value);
  }
  return flags.empty() ? " none" : flags;
}

void AddMember(const std::string& name, const CGPC* pc, CGameDigest* digest) {
  const std::string pack = PackOf(pc);
  digest->packs.push_back(name + pack);
  digest->lines.push_back(name + " pack:" + pack);
  const CGEquipment& worn = pc->equipment;
  digest->lines.push_back(name + " readied: " + std::to_string(worn.weapon) + " " + std::to_string(worn.armour) +
                          " " + std::to_string(worn.shield) + " " + std::to_string(worn.ammo) + " " +
                          std::to_string(worn.spell));
  digest->lines.push_back(name + " flags:" + FlagsOf(pc));
  digest->lines.push_back(name + " points: level " + std::to_string(pc->level) + ", experience " +
                          std::to_string(pc->experience) + ", HP " +
                          std::to_string(pc->body ? pc->body->hp : 0) + ", SP " + std::to_string(pc->spellPoints));
}

}  // namespace

CGameDigest TakeGameDigest(const CGame* game) {
  CGameDigest digest;
  if (!game || !game->activeChar) return digest;
  if (game->party) {
    for (int slot = 0; slot < game->party->GetSize(); ++slot)
      if (const auto* pc = static_cast<const CGPC*>(game->party->GetAt(slot)))
        AddMember("member " + std::to_string(slot) + " (" + std::to_string(pc->id) + ")", pc, &digest);
  } else {
    AddMember("the character", game->activeChar, &digest);
  }
  const CGItem* currency =
      game->activeChar->inventory ? game->activeChar->inventory->FindType(kItemTypeCurrency) : nullptr;
  digest.purse = currency ? currency->quantity : 0;
  digest.lines.push_back("purse: " + std::to_string(digest.purse));
  const int mapID = game->map ? game->map->id : -1;
  digest.where = "map " + std::to_string(mapID) + " at " + std::to_string(game->partyColumn) + " " +
                 std::to_string(game->partyRow);
  digest.lines.push_back(digest.where);
  digest.activeID = game->activeChar->id;
  for (int slot = 0; game->triggers && slot < game->triggers->GetSize(); ++slot) {
    const auto* trigger = static_cast<const CGTrigger*>(game->triggers->GetAt(slot));
    if (trigger && (trigger->flags & kTriggerFired))
      digest.lines.push_back("trigger " + std::to_string(game->triggers->GetIDAt(slot)) + " of map " +
                             std::to_string(mapID) + ": fired");
  }
  // The cells go into a save only when a script marked the map changed
  // (MAPCHANGED); a tile altered without it is the map's own until it is
  // set up again, and a load sets it up.
  if (game->mapChanged && game->mapCells && game->mapCells->GetBuffer()) {
    int width = 0, height = 0, bytes = 0;
    game->mapCells->GetSize(&width, &height, &bytes);
    if (width > 0 && height > 0 && bytes > 0) {
      char text[32];
      std::snprintf(text, sizeof text, "%016llx",
                    static_cast<unsigned long long>(
                        Hash(game->mapCells->GetBuffer(), static_cast<size_t>(width) * height * bytes)));
      digest.lines.push_back("cells of map " + std::to_string(mapID) + ": " + text);
    }
  }
  for (int position = 1; game->vehicles && position <= game->vehicles->GetSize(); ++position) {
    const auto* vehicle = static_cast<const CGVehicle*>(game->vehicles->GetAt(position - 1));
    if (vehicle)
      digest.lines.push_back("vehicle " + std::to_string(vehicle->head.id) + ": kind " +
                             std::to_string(vehicle->defID) + " at " + std::to_string(vehicle->head.x) + " " +
                             std::to_string(vehicle->head.y) + ", HP " + std::to_string(vehicle->hp));
  }
  return digest;
}

std::string FirstDigestDifference(const CGameDigest& before, const CGameDigest& after) {
  const size_t count = before.lines.size() > after.lines.size() ? before.lines.size() : after.lines.size();
  for (size_t i = 0; i < count; ++i) {
    const std::string& was = i < before.lines.size() ? before.lines[i] : std::string("nothing");
    const std::string& is = i < after.lines.size() ? after.lines[i] : std::string("nothing");
    if (was != is) return "\"" + was + "\" before, \"" + is + "\" after";
  }
  return "";
}
