/*
 * Changes the active character straight from the cheat menu: statistics, flags, inventory and
 * life. The functions read what they need from the console, check that character, body and
 * definition exist, then write the fields directly and refresh the status panel where they show a
 * changed number. Invincibility first tries a script of the data set and falls back on
 * GiveAllStackables. In general 1 means handled, an abandoned entry included, and 0 means that
 * something needed was absent or refused.
 */
#include "tools/cheat/cheat_character.h"

#include <cstdint>
#include <optional>
#include <string>

#include "framework/containers/vp_list.h"
#include "framework/text/text_console.h"
#include "framework/utilities/checked_numbers.h"
#include "gamedata/character/character.h"
#include "gamedata/character/inventory.h"
#include "gamedata/definitions/definitions.h"
#include "gamedata/objects/byte_lists.h"
#include "gamedata/objects/objects.h"
#include "gamedata/scripts/script_file.h"
#include "gamedata/tables/classes.h"
#include "script/runners/script_runners.h"
#include "world/combat/experience.h"
#include "world/game/game.h"
#include "world/party/party_place.h"
#include "world/party/stats/status_panel.h"

namespace {

// Null without an active character or without its body, so callers test one pointer for both.
CGCreature* ActiveBody(CGame* game) { return game->activeChar ? game->activeChar->body : nullptr; }

// The invincibility script's result with the weight check off while it
// runs; none when the script cannot be loaded.
std::optional<int> RunInvincibleScript(CGame* game) {
  const std::string path = "data" + std::to_string(game->dataSet) + "\\script-chtinv.dat";
  CVPIList* script = LoadScriptFile(path.c_str(), game->dataSet);
  if (!script) return std::nullopt;
  // Kept so that the setting the player had comes back after the script, whether it was on or off.
  const uint8_t encumbrance = game->encumbrance;
  game->encumbrance = 0;
  const int result = RunScript(game, script);
  FreeScript(script);
  DrawStatusPanel(game);
  game->encumbrance = encumbrance;
  if (encumbrance && game->activeChar)
    game->activeChar->carriedWeight += static_cast<uint32_t>(GetInventoryWeight(game->activeChar->inventory));
  return result;
}

}  // namespace

int CheatInvincible(CGame* game) {
  TDPrintLine("Invincible mode set");
  CGCreature* body = ActiveBody(game);
  if (!body || !body->def) return 0;
  body->def->ac = 10000;
  body->def->attackBonus = 10000;
  body->def->damageBonus = 10000;
  body->hp = 10000;
  // The optional tells a script that ran and returned 0 from one that could not be loaded; only
  // the second leads to the fallback below.
  if (const std::optional<int> result = RunInvincibleScript(game)) return *result;
  TDPrintLine("Invincible: No script");
  return GiveAllStackables(game);
}

int GiveAllStackables(CGame* game) {
  if (!game->itemDefs) return 0;
  CGPC* pc = game->activeChar;
  if (!pc || !pc->inventory) return 0;
  // Positions count from 1 while GetAt counts from 0, hence the - 1.
  for (int position = 1; position <= game->itemDefs->GetSize(); ++position) {
    const auto* def = static_cast<const CGItemDef*>(game->itemDefs->GetAt(position - 1));
    // Empty slots and items that cannot be picked up are passed over.
    if (!def || !(def->itemFlags & kItemFlagGet)) continue;
    CGItem* item = pc->inventory->GetOrCreate(def->head.id, def->head.id);
    // The item is put through ApplyIncInvItem before its quantity grows; one that is refused is
    // skipped and the rest go on, so the function still returns 1.
    if (!item || !game->ApplyIncInvItem(item, 0, 0, nullptr)) continue;
    AddToField(item->quantity, 10000);
  }
  return 1;
}

int CheatImprovePC(CGame* game) {
  TDPrint("Suffix? ");
  const int key = TDGetKeyEcho();
  TDNewLine();
  // Only printable ASCII may enter the file name, so Escape (27) or Return (13) cancels. An 'a'
  // gives "script-chtipca.dat".
  if (key < 32 || key > 126) {
    TDPrintLine("Canceled");
    return 1;
  }
  const std::string name = std::string("script-chtipc") + static_cast<char>(key) + ".dat";  // narrow: a character of a text
  RunScriptFile(game, name.c_str(), 0);
  return 1;
}

// Without a bit the value replaces the whole byte, 0 to 255. With one, the byte is read first so
// that its other seven bits survive: bit 3 has mask 4, so 17 becomes 21 when set and 21 becomes 17
// when cleared.
int SetCheatFlag(CBList* flags, int flag, int bit, int value) {
  if (!flags || value < 0 || value > 255) return 0;
  if (bit == kNoFlagBit) return flags->Set(flag, FitCode<uint8_t>(value));
  // Bits are counted from 1; a bit 0 would shift by -1.
  if (bit < 1 || bit > 8 || value > 1) return 0;
  uint8_t byte = 0;
  // A flag that cannot be read ends here, before anything is written.
  if (!flags->Get(flag, &byte)) return 0;
  const uint8_t mask = FitCode<uint8_t>(1u << (bit - 1));
  byte = FitCode<uint8_t>(value ? (byte | mask) : (byte & ~mask));
  return flags->Set(flag, byte);
}

int CheatSetFlag(CGame* game) {
  TDPrint("Flag? ");
  char* text = nullptr;
  if (!TDInputDefault(&text, nullptr)) return 1;
  int32_t flag = 0, bit = kNoFlagBit;
  // "12 3" means bit 3 of flag 12, and "12" alone the whole flag.
  const int fields = ScanFields(text, &flag, &bit);
  if (fields < 1) return 1;
  // Puts the marker back whatever the scan left in the second field, so a missing or unreadable
  // bit means the whole flag.
  if (fields < 2) bit = kNoFlagBit;
  TDPrint("Value? ");
  int value = 0;
  if (!TDInputInt(&value)) return 1;
  // SetCheatFlag refuses a null list, so a missing character needs no test of its own.
  return SetCheatFlag(game->activeChar ? game->activeChar->flags : nullptr, flag, bit, value);
}

namespace {

// A stat's new value read whole: each field below holds it at its edge.
int AskValue(int64_t* value) {
  TDPrint("Value? ");
  return TDInputWide(value);
}

}  // namespace

int CheatSetStat(CGame* game) {
  static const char* const kLines[] = {"B: AB", "C: AC", "H: HP", "S: SP", "L: XP (additional) and levels (additional)",
                                       "X: XP (additional)", "W: Weight (in milliunits)"};
  for (const char* line : kLines) TDPrintLine("%s", line);
  TDPrint("? ");
  const int key = TDGetKeyEcho();
  TDNewLine();
  CGPC* pc = game->activeChar;
  CGCreature* body = ActiveBody(game);
  if (!pc || !body || !body->def) return 0;
  int64_t value = 0;
  switch (key) {
    // Sorts out unknown keys before a value is asked for; a new statistic needs its key here as
    // well as a case in the second switch.
    case 'B': case 'C': case 'H': case 'S': case 'W': case 'X': case 'L': break;
    default: return 1;
  }
  if (!AskValue(&value)) return 1;
  switch (key) {
    case 'B': body->def->attackBonus = ClampShort(value); break;
    case 'C': body->def->ac = ClampShort(value); break;
    case 'H':
      // While the character has a vehicle with hit points left, the value goes to the vehicle and
      // the body keeps its own.
      if (pc->vehicle && pc->vehicle->hp > 0) {
        pc->vehicle->hp = ClampShort(value);
        UpdateStatusValue(game, kStatusVehicleHP, pc->vehicle->hp);
      } else {
        body->hp = ClampShort(value);
        UpdateStatusValue(game, kStatusHP, body->hp);
      }
      break;
    case 'S':
      pc->spellPoints = ClampShort(value);
      UpdateStatusValue(game, kStatusSP, pc->spellPoints);
      break;
    case 'W': pc->carriedWeight = ClampTo<uint32_t>(value); break;
    case 'X':
      // The amount is handed to ApplyXP instead of being stored, and the panel then shows the
      // resulting total.
      ApplyXP(game, pc, ClampToInt32(value));
      UpdateStatusValue(game, kStatusExp, pc->experience);
      break;
    case 'L': {
      TDPrint("Levels? ");
      int levels = 0;
      if (!TDInputInt(&levels) || levels < 1) return 1;
      // Experience is given only once the level count is in, so leaving that question changes
      // nothing. A value of 0 or below gives none, but the level checks still run.
      if (value > 0) ApplyXP(game, pc, ClampToInt32(value));
      for (int i = 1; i < levels; ++i) {
        if (!pc->classDef || !pc->classDef->CheckLevelUp(pc, 0)) {
          TDPrintLine("Error (CheatSetStat): Could not check level up");
          return 0;
        }
      }
      UpdateStatusValue(game, kStatusExp, pc->experience);
      break;
    }
  }
  return 1;
}

// Full hit points alone are not enough: the game is also marked as playing again and the party
// icon is set. Without a body or definition none of this happens.
int CheatResurrect(CGame* game) {
  TDPrintLine("RESURRECTED!");
  CGCreature* body = ActiveBody(game);
  if (!body || !body->def) return 0;
  body->hp = ClampShort(body->def->hpMax);
  game->playing = 1;
  SetPartyIcon(game, 1);
  return 1;
}

int CheatSetInventory(CGame* game) {
  TDPrint("Index? ");
  uint16_t id = 0;
  if (!TDInputWord(&id)) return 1;
  TDPrint("Quantity? ");
  int quantity = 0;
  if (!TDInputInt(&quantity)) return 1;
  CGItem* item = game->GetInvItemObj(id);
  // The item must pass ApplyIncInvItem before its count is written, and the panel is updated last
  // so that it shows the new count. The number typed replaces the old quantity; it is not added.
  if (!item || !game->ApplyIncInvItem(item, 0, 0, nullptr)) return 0;
  item->quantity = quantity < 0 ? 0 : quantity;  // a count below none is none
  UpdateStatusForItem(game, item);
  return 1;
}
