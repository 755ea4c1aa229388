/*
 * Decides whether a container may be opened: its item script runs first, then its lock is tried,
 * then its trap. A script either settles the result itself or lets the check go on to lock and
 * trap. Scripts and trap effects can free the item, change the active character or take the party
 * to another map, so the item is held through references that are asked again after each such
 * call. An item whose map was left is still checked when that map is held whole, and the result
 * then tells the caller where the item lies.
 */
#include "world/items/container_checks.h"

#include <optional>

#include "framework/text/text_console.h"
#include "framework/utilities/checked_numbers.h"
#include "framework/utilities/life_marks.h"
#include "framework/utilities/utilities.h"
#include "gamedata/character/character.h"
#include "gamedata/character/inventory.h"
#include "gamedata/objects/objects.h"
#include "gamedata/scripts/script_keywords.h"
#include "gamedata/tables/classes.h"
#include "gamedata/tables/effects.h"
#include "world/combat/powers.h"
#include "world/game/game.h"
#include "world/game/game_sound.h"
#include "world/game/own_map_work.h"
#include "world/game/script_context.h"
#include "world/game/script_runs.h"
#include "world/party/creation/attribute_rules.h"
#include "world/party/party_list.h"
#include "world/party/stats/status_panel.h"

namespace {

inline constexpr uint16_t kDisarmSound = 8;

const char* PowerName(const CGCreaturePower* power) { return power->name ? power->name : ""; }

// The item's script first; none when the opening goes on (*offMap 1 when
// the script took the party off the item's map, which still holds it).
std::optional<ContainerCheck> RunItemScript(CGame* game, const CGItem* item, int* offMap, CChestOnDisk* onDisk) {
  // The script can read this value only while it runs; it is cleared below before the result is
  // looked at, so a failed run leaves nothing behind.
  game->containerState = LowByte(item->refID2);
  // Copied because the item may be freed by the time the error line prints the number.
  const uint16_t script = item->refID;
  // Two references answer two questions after the script: held whether the item is still on the
  // current map, anywhere whether it still exists at all.
  const CLiveRef<const CGItem> held(item);
  const CCarriedRef<const CGItem> anywhere(item);
  // Where the leaving keeps the chest's map on disk only, asked while the
  // map is current and the chest still on it.
  CChestOnDisk leftOnDisk;
  // The identity is noted now, since the item can no longer be read once its map has been dropped
  // from memory.
  leftOnDisk.id = FitCode<uint16_t>(item->id);
  leftOnDisk.defID = item->defID;
  // The callback writes into leftOnDisk, so that must be declared first and outlive this object.
  // It looks at the map only while the item is still there; an item already destroyed leaves kept
  // unset, and the result is then kGone.
  COwnMapWork leaving(game, [&leftOnDisk, held](CGame* owner) {
    if (held.Get()) leftOnDisk.kept = MapKeptOnDiskAtLeaving(owner);
    return 1;
  });
  const int ran = RunScriptByID(game, script, kScriptTypeNone);
  game->containerState = 0;
  if (!ran) {
    TDPrintLine("ERROR (PreprocessGetContainer): Item script failed (%d)", script);
    return ContainerCheck::kError;
  }
  if (!held.Get()) {
    // Its map was left. Where that map is held whole the item lives on,
    // and a script that ended so that the opening goes on has it opened
    // there; any other end, or a map kept only on disk, leaves it alone.
    const uint8_t state = game->lastScriptState;
    // ERROR, ABORT, RESTART and END all give kGone here, unlike on the item's own map, where each
    // has a result of its own.
    const int goesOn = state == kScriptNorm || state == kScriptTrm || state == kScriptInc;
    if (!goesOn) return ContainerCheck::kGone;
    if (!anywhere.Get()) {
      const int kept = leftOnDisk.kept.inSave || leftOnDisk.kept.inGroupBuffer;
      if (!onDisk || !kept) return ContainerCheck::kGone;
      *onDisk = leftOnDisk;
      // Lock and trap are not checked on this path, so the caller needs the script's end to know
      // whether they still apply.
      onDisk->scriptState = state;
      return ContainerCheck::kOpenOnDisk;
    }
    // INC skips lock and trap here as it does on the item's own map; NORM and TRM go on to them
    // with offMap set.
    if (state == kScriptInc) return ContainerCheck::kOpenOffMap;
    *offMap = 1;
    return std::nullopt;
  }
  switch (game->lastScriptState) {
    case kScriptError:
    case kScriptAbort: return ContainerCheck::kAborted;
    case kScriptInc: return ContainerCheck::kOpen;
    case kScriptRestart: return ContainerCheck::kRestart;
    case kScriptEnd: return ContainerCheck::kEnded;
    default: return std::nullopt;
  }
}

// The finding roll of a character who looks for the trap.
enum class [[nodiscard]] DisarmRoll { kError, kGoesOff, kDisarmed };
// A natural 100 disarms and a natural 1 sets the trap off, whatever the bonuses. Otherwise the
// skill bonus and rating are added and the sum must reach the power's save: a roll of 60 with 10
// and 5 makes 75, which disarms against a save of 75 but not 76.
DisarmRoll TryDisarm(CGame* game, CGPC* pc, uint16_t trap) {
  const CGCreaturePower* power = GetEffectPower(game, trap);
  if (!power) {
    TDPrintLine("ERROR (PreprocessGetContainer): Power for trap %d undefined", trap);
    return DisarmRoll::kError;
  }
  const int roll = RandomInt(1, 100);
  if (roll == 100) {
    DebugMsg("Find/disarm trap critical success (roll=%d)", roll);
    TDPrintLine("%s found and disarmed! (critical success)", PowerName(power));
    return DisarmRoll::kDisarmed;
  }
  if (roll == 1) {
    DebugMsg("Find/disarm trap critical failure (roll=%d)", roll);
    return DisarmRoll::kGoesOff;
  }
  DebugMsg("Find/disarm trap unmodified roll=%d", roll);
  // Summed in 64 bits and clamped, so large bonuses cannot wrap around to a negative roll.
  const int modified = ClampToInt32(int64_t{roll} + GetSkillBonus(game, 0, pc) + GetPMRating(pc));
  DebugMsg("Find/disarm trap roll=%d (%d)", modified, power->save);
  if (game->verbosity >= 3) TDPrintLine("Find/disarm trap roll: %d  Modified: %d", roll, modified);
  if (modified < power->save) return DisarmRoll::kGoesOff;
  TDPrintLine("%s found and disarmed!", PowerName(power));
  return DisarmRoll::kDisarmed;
}

}  // namespace

// A matching key opens the container at once, without a look at the trap. Without one it stays
// shut unless there is a trap and the player chooses to bypass the lock; from then on the trap
// alone decides.
ContainerCheck CheckContainerLockAndTrap(CGame* game, CGItem* item, CGPC* pc) {
  const CLiveRef<CGItem> held(item);
  ContainerCheck result = ContainerCheck::kOpen;
  if (item->refType == kRefKey && item->refID != 0) {
    TDPrint("Locked!  ");
    const CGItem* key = pc->inventory ? pc->inventory->GetChecked(item->refID, 1) : nullptr;
    if (key && key->quantity > 0) {
      TDPrintLine("Unlocked with %s", key->def && key->def->head.name ? key->def->head.name : "");
      PressAnyKey();
      return ContainerCheck::kOpen;
    }
    TDPrintLine("No key will fit.");
    result = ContainerCheck::kShut;
  }
  // The item's own trap comes before its definition's effect. A locked item uses refID for its
  // key, so its trap can only come from the definition.
  const uint16_t trap = item->refType == kRefTrap && item->refID != 0 ? item->refID : item->def ? item->def->effect : 0;
  if (trap == 0) return result;
  if (result == ContainerCheck::kShut) {
    TDPrint("Bypass lock? ");
    if (!AskYesNo()) return ContainerCheck::kShut;
  }
  const CGEffect* effect = GetEffect(game, trap);
  if (!effect) {
    TDPrintLine("ERROR (PreprocessGetContainer): Trap %d undefined", trap);
    return ContainerCheck::kError;
  }
  const int skilled = pc->classDef && pc->classDef->traps != 0;
  // Classes with the trap skill always get the finding roll. Others get it by a percentage: with
  // trapUnskilled at 25, a first roll of 1 to 25 allows the attempt, and 0 rules it out.
  if (skilled || (game->trapUnskilled != 0 && RandomInt(1, 100) <= game->trapUnskilled)) {
    const DisarmRoll found = TryDisarm(game, pc, trap);
    if (found == DisarmRoll::kError) return ContainerCheck::kError;
    if (found == DisarmRoll::kDisarmed) {
      PlaySoundID(game, kDisarmSound, 0);
      PressAnyKey();
      return ContainerCheck::kOpen;
    }
  }
  // The trap goes off.
  const int encounterBefore = game->encounterKillsToWin != 0;
  const uint8_t trapFlags = effect->flags;
  // The effect may free the creature, so its hit points are compared afterwards through this
  // reference and not through pc.
  const CLiveRef<CGCreature> heldBody(pc->body);
  const int16_t hpBefore = pc->body ? pc->body->hp : 0;
  const PowerResult applied = DoEffect(game, trap, nullptr, pc->body, nullptr);
  if (applied == PowerResult::kError) {
    TDPrintLine("ERROR (PreprocessGetContainer): Effect %d failed", trap);
    return ContainerCheck::kError;
  }
  if (!held.Get()) return ContainerCheck::kGone;
  const CGCreature* body = heldBody.Get();
  if (body && body->hp != hpBefore) {
    UpdateStatusValue(game, 1, body->hp);
    if (body->hp <= 0) return ContainerCheck::kShut;
  }
  // A multi trap keeps the container shut when the save failed. Another trap does so only when it
  // started an encounter; one already under way before the trap does not count.
  if (trapFlags & kEffectTrapMulti) {
    if (applied == PowerResult::kFailedSave) return ContainerCheck::kShut;
  } else if (!encounterBefore && game->encounterKillsToWin != 0) {
    return ContainerCheck::kShut;
  }
  PressAnyKey();
  return ContainerCheck::kOpen;
}

ContainerCheck PreprocessGetContainer(CGame* game, CGItem* item) { return PreprocessGetContainer(game, item, nullptr); }

// The character is read again after the script, and none left means shut. Only kOpen is turned
// into kOpenOffMap; shut, gone and error results pass unchanged.
ContainerCheck PreprocessGetContainer(CGame* game, CGItem* item, CChestOnDisk* onDisk) {
  if (!game || !item || !game->activeChar) return ContainerCheck::kError;
  CGPC* pc = game->activeChar;
  int offMap = 0;
  if (item->refType == kRefScript) {
    if (const std::optional<ContainerCheck> ended = RunItemScript(game, item, &offMap, onDisk)) return *ended;
    pc = game->activeChar;  // the script may have changed the party
    if (!pc) return ContainerCheck::kShut;
  }
  const ContainerCheck checked = CheckContainerLockAndTrap(game, item, pc);
  return offMap && checked == ContainerCheck::kOpen ? ContainerCheck::kOpenOffMap : checked;
}
