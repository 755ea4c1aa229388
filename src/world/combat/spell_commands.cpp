// The spell commands: C casts the readied spell item (simple spells) or a
// known complex spell with spell points, M readies a spell item.
#include <algorithm>
#include <cctype>
#include <cstdio>

#include "display/maps/map.h"
#include "framework/app_shell.h"
#include "framework/containers/vp_list.h"
#include "framework/text/text_console.h"
#include "framework/utilities/checked_numbers.h"
#include "gamedata/character/character.h"
#include "gamedata/character/inventory.h"
#include "gamedata/maps/map_game_data.h"
#include "gamedata/objects/objects.h"
#include "gamedata/objects/word_lists.h"
#include "gamedata/rules/dice.h"
#include "gamedata/rules/rule_utilities.h"
#include "gamedata/scripts/script_file.h"
#include "gamedata/scripts/script_keywords.h"
#include "gamedata/tables/classes.h"
#include "gamedata/tables/complex_spells.h"
#include "world/game/script_runs.h"
#include "world/combat/attack.h"
#include "world/combat/combat_support.h"
#include "world/game/game.h"
#include "world/game/view/map_fx.h"
#include "world/game/view/map_view.h"
#include "world/maps/map_positions.h"
#include "world/maps/map_switch.h"
#include "world/objects/item_list.h"
#include "world/objects/object_list_support.h"
#include "world/objects/object_tiles.h"
#include "world/party/party_list.h"
#include "world/party/stats/status_panel.h"
#include "world/turns/light.h"
#include "world/turns/random_encounters.h"
#include "world/turns/turn_cycle.h"

namespace {

// What a simple cast reports to CastSSpell. Failed prints an error and keeps the item, done spends
// the item and ends the turn, and stopped play spends the item without ending the turn.
constexpr int kSpellFailed = 0;
constexpr int kSpellDone = 1;
constexpr int kSpellStoppedPlay = 2;  // the kill check ended play (an encounter won)
constexpr int kAttribIntelligence = 3, kAttribWisdom = 4;
constexpr int kChoiceLength = 64;

// What a cast function gets. The cell stays -1, -1 unless the spell's kind asks for a target.
struct SimpleCast {
  CGame* game;
  const CGItemSpell* spell;
  int column;
  int row;
};

// Counts as done, so a spell that finds nothing to act on still costs its item and the turn.
int NoEffect() {
  TDPrintLine("NO EFFECT!");
  return kSpellDone;
}

// The kill check's 1 (a won encounter) means play went elsewhere.
int AfterKillCheck(EncounterResult result) {
  if (result == EncounterResult::kFailed) return kSpellFailed;
  return result == EncounterResult::kWon ? kSpellStoppedPlay : kSpellDone;
}

int CastLight(SimpleCast& c) {
  CGame* game = c.game;
  LiftDarknessForLight(game, CDarknessLift::kWhenShownDark);
  const int darkness = game->mapGameData ? game->mapGameData->dark : 0;
  // From darkness 2 upward the spell's light level must at least equal it: level 2 has no effect
  // in darkness 3, level 3 does. Darkness 0 or 1 takes any level.
  if (darkness >= 2 && c.spell->lightLevel < darkness) return NoEffect();
  StartLightSource(game, ClampShort(DiceRoll(c.spell->diceCount, c.spell->diceSides, c.spell->diceBonus)),
                   FitCode<int16_t>(c.spell->lightLevel));
  return kSpellDone;
}

int CastLevel(SimpleCast& c, uint16_t map) {
  // Map 0 means there is no level that way. Otherwise the party keeps its column and row on the
  // new map.
  if (!map) return NoEffect();
  return ChangeMapPos(c.game, map, c.game->partyColumn, c.game->partyRow, 0) ? kSpellDone : kSpellFailed;
}
int CastUp(SimpleCast& c) { return CastLevel(c, c.game->mapGameData ? c.game->mapGameData->upMap : 0); }
int CastDown(SimpleCast& c) { return CastLevel(c, c.game->mapGameData ? c.game->mapGameData->downMap : 0); }

int CastRandomPlace(SimpleCast& c) {
  // The active character is read unchecked, since CastSSpell returns early when there is none.
  const CGCreature* body = c.game->activeChar->body;
  int column = 0, row = 0;
  if (!FindRandomEncLocation(c.game, &column, &row, body && body->def ? body->def->moveClass : 0)) return NoEffect();
  return ChangeMapPos(c.game, 0, column, row, 0) ? kSpellDone : kSpellFailed;
}

int CastReturn(SimpleCast& c) {
  uint16_t map = 0;
  int16_t column = 0, row = 0;
  GetReturnPosition(c.game, &map, &column, &row);
  if (!map) return NoEffect();
  // Popped only once a position is known to exist, and before the map change, so it is used up
  // even if ChangeMapPos fails.
  PopReturnPosition(c.game);
  return ChangeMapPos(c.game, map, column, row, 0) ? kSpellDone : kSpellFailed;
}

int CastChangeTile(SimpleCast& c) {
  CGame* game = c.game;
  // The target may lie beyond the map's edge, so the cell is checked before it indexes mapTiles.
  if (!game->mapTiles || c.column < 0 || c.row < 0 || c.column >= game->mapWidth || c.row >= game->mapHeight)
    return NoEffect();
  // A reference into the map, row by row, so the assignment below changes the map itself. On a map
  // 20 wide, column 3 of row 2 is index 43.
  uint16_t& tile = game->mapTiles[c.column + c.row * game->mapWidth];
  // values[0] is the terrain the spell works on; values[1] and values[2] are the new tile for the
  // overhead and the first-person display, so a spell needs both filled in.
  if (GetTileTerrain(game, tile) != c.spell->values[0]) return NoEffect();
  tile = game->displayType == kDisplayFirstPerson ? c.spell->values[2] : c.spell->values[1];
  RequestRedraw(game);
  return kSpellDone;
}

int CastDamage(SimpleCast& c) {
  CGame* game = c.game;
  CGCreature* creature = GetPCAttackTarget(game, c.column, c.row, 0);
  // An empty cell is no failure: the item is still spent and the turn passes.
  if (!creature) return kSpellDone;
  TDPrint("--HIT!!!");
  ShowHitFX(game, creature);
  int64_t damage = DiceRoll(c.spell->diceCount, c.spell->diceSides, c.spell->diceBonus);
  if (!c.spell->pure) {
    const CGPC* pc = game->activeChar;
    // A spell that is not pure adds the caster's strength. With pcAttribMod 2, intelligence 14,
    // wisdom 11 and level 3 that is 2 + 25 / 2 + 3 = 17, the half rounded down.
    damage += int64_t{game->pcAttribMod} + (pc->attributes[kAttribIntelligence] + pc->attributes[kAttribWisdom]) / 2 + pc->level;
  }
  // A spell's damage below none (a negative bonus) takes nothing and heals nothing.
  damage = std::max<int64_t>(0, damage);
  // The subtraction clamps in 32 bits and the result again to a short, so huge damage cannot wrap
  // round into positive hit points.
  const int32_t left = AddClamped<int32_t>(creature->hp, -damage);
  creature->hp = ClampShort(left);
  const int percent = GetPercent(creature->hp, creature->def ? creature->def->hpMax : 0);
  // The HIT text left its line open. Verbosity 2 finishes it with the health percentage, the
  // others end it, and 3 and up add a line with the damage.
  if (game->verbosity == 2) {
    TDPrintLine(" (HP:%d%%)", percent);
  } else {
    TDNewLine();
    if (game->verbosity >= 3) TDPrintLine("Damage: %d  HP:%d%%", static_cast<int>(damage), percent);
  }
  return AfterKillCheck(CheckCreatureKilled(game, creature, nullptr));
}

int CastKill(SimpleCast& c) {
  CGCreature* creature = GetPCAttackTarget(c.game, c.column, c.row, 0);
  if (!creature) return kSpellDone;
  TDPrintLine("--HIT!!!");
  ShowHitFX(c.game, creature);
  // Only the hit points are set here; CheckCreatureKilled deals with the death, as it does for
  // damage.
  creature->hp = 0;
  return AfterKillCheck(CheckCreatureKilled(c.game, creature, nullptr));
}

int CastScript(SimpleCast& c) { return RunScriptByID(c.game, c.spell->values[0], 0) ? kSpellDone : kSpellFailed; }

// One row of the cast table. asksTarget has the player choose a cell before the cast; endsNameLine
// closes the line holding the spell's name first, and is false where the cast function writes on,
// as with "--HIT!!!".
struct SpellKind {
  uint16_t kind;
  int (*cast)(SimpleCast&);
  bool asksTarget;
  bool endsNameLine;
};

// Kinds 1 light ... 9 script; 6 to 8 act on a neighbouring cell.
constexpr SpellKind kSpellKinds[] = {
    {1, CastLight, false, true},      {2, CastUp, false, true},       {3, CastDown, false, true},
    {4, CastRandomPlace, false, true}, {5, CastReturn, false, true},  {6, CastChangeTile, true, true},
    {7, CastDamage, true, false},      {8, CastKill, true, false},    {9, CastScript, false, false},
};

// None for an unknown kind, which CastSSpell turns into a failed cast.
const SpellKind* FindSpellKind(uint16_t kind) {
  for (const SpellKind& entry : kSpellKinds)
    if (entry.kind == kind) return &entry;
  return nullptr;
}

// Always returns 0 to the command's caller, whereas CastFailed passes on whatever PromptCommand
// returns.
int SpellFailed(CGame* game) {
  TDPrintLine("Error (CastSSpell): Could not complete spell");
  PromptCommand(game);
  return 0;
}

int CastFailed(CGame* game) {
  TDPrintLine("Error (CastCSpell): Could not complete spell");
  return PromptCommand(game);
}

// The spells the character may cast: the class's list unless the class
// keeps a known-spell list per character.
void KnownSpells(const CGPC* pc, const uint16_t** known, int* count) {
  *known = nullptr, *count = 0;
  // Caster type 0 reads the class's list; any other type, or a character without a class, reads
  // the character's own. With neither, the count stays 0 and CastCSpell reports that no spells are
  // known. The pointer is borrowed from its owner.
  if (pc->classDef && pc->classDef->casterType == 0) {
    *known = pc->classDef->spells.get();
    *count = pc->classDef->spellCount;
  } else if (pc->knownSpells) {
    *known = pc->knownSpells->GetItems();
    *count = pc->knownSpells->GetCount();
  }
}

CGCSpell* ChooseSpell(const CGame* game, const uint16_t* known, int count, int limit, const char* answer) {
  // The first character decides: a digit makes the answer a number, anything else a name, so "-1"
  // is looked up as a name.
  if (!isdigit(static_cast<unsigned char>(answer[0])))  // narrow: a character of a text
    return FindSpellByName(game->spells, known, count, limit, answer);
  const int32_t number = ParseInt32(answer);
  // A spell ID past 16 bits is no spell, never the ID it would wrap to.
  if (game->castingMode == 1)
    return number <= UINT16_MAX ? FindKnownSpell(game->spells, known, count, limit, FitCode<uint16_t>(number))
                                : nullptr;
  // Outside casting mode 1 the number is a place in the list, so "3" means the third spell and not
  // the spell with ID 3.
  return GetNthSpell(game->spells, known, count, limit, number);
}

// The order matters: item and target are settled before the effect shows, the item is spent only
// after the cast has not failed, and the turn ends last.
int CastSSpell(CGame* game) {
  TDPrint("CAST-");
  CGPC* pc = game->activeChar;
  if (!pc || !pc->equipment.spell) {
    TDPrintLine("None");
    return PromptCommand(game);
  }
  const CGItemDef* def = DefinitionByID<const CGItemDef>(game->itemDefs, pc->equipment.spell);
  // The comma ends the open "CAST-" line before the error text is printed.
  if (!def) return TDNewLine(), SpellFailed(game);
  TDPrint("%s", def->head.name ? def->head.name : "");
  // The readied spell is just an ID, so the inventory is asked whether a unit is really held.
  CGItem* item = pc->inventory ? pc->inventory->GetChecked(def->head.id, 1) : nullptr;
  if (!item || item->quantity < 1) {
    TDNewLine();
    TDPrintLine("NO SPELL!");
    return PromptCommand(game);
  }
  const SpellKind* kind = def->spell ? FindSpellKind(def->spell->type) : nullptr;
  if (!def->spell) return TDNewLine(), SpellFailed(game);
  SimpleCast cast{game, def->spell, -1, -1};
  // Declining the target returns before the effect and the cost, so neither the item nor the turn
  // is lost.
  if (kind && kind->asksTarget && !PromptTargetPosition(game, &cast.column, &cast.row)) return PromptCommand(game);
  if (!kind || kind->endsNameLine) TDNewLine();
  DoFXAtParty(game, def->spell->fxType, def->spell->fxSound);
  const int result = kind ? kind->cast(cast) : kSpellFailed;
  if (result == kSpellFailed) return SpellFailed(game);
  // The spell item is spent whatever the spell did; the command's item is
  // looked up again, as a map change or a script may have moved it.
  if (CGItem* spent = pc->inventory ? pc->inventory->GetChecked(def->head.id, 1) : nullptr) game->UseUpInvItem(spent);
  // Play has already gone elsewhere, so ending the turn here would act on the wrong situation.
  if (result == kSpellStoppedPlay) return 1;
  EndPlayerTurn(game);
  return 1;
}

int CastCSpell(CGame* game) {
  // Pausing is off while the spell list prints. Both ways on from here call ResumeTextPause, and a
  // new early return would have to do so too.
  TDSetAutoPause(0);
  CGPC* pc = game->activeChar;
  const uint16_t* known = nullptr;
  int count = 0;
  if (pc) KnownSpells(pc, &known, &count);
  TDPrintLine("CAST:");
  if (!pc || count == 0) {
    game->ResumeTextPause();
    TDPrintLine("You do not know any spells!");
    return PromptCommand(game);
  }
  // The maximum, not the points left, limits the list; whether the spell can be paid for is tested
  // after the choice. ChooseSpell gets the same limit, so a typed number counts the spells listed.
  const int limit = pc->maxSpellPoints;
  if (game->castingMode == 1) {
    ListSpellsEx(game->spells, known, count, limit, 1);
    TDPrintLine("(displayed by ID)");
  } else {
    ListSpells(game->spells, known, count, limit);
  }
  game->ResumeTextPause();
  TDPrint("WHICH? ");
  const char* answer = TDInputString(kChoiceLength);
  if (!answer || !answer[0]) {
    TDPrintLine("NONE!");
    return PromptCommand(game);
  }
  const CGCSpell* spell = ChooseSpell(game, known, count, limit, answer);
  if (!spell) {
    TDPrintLine("NONE!");
    return PromptCommand(game);
  }
  if (spell->name) TDPrintLine("%s", spell->name);
  if (spell->spCost > pc->spellPoints) {
    TDPrintLine("NOT ENOUGH SP! (requires %d, have %d)", spell->spCost, pc->spellPoints);
    return PromptCommand(game);
  }
  // Scripts are cached by refID and read from disk only on a miss: data set 2 and refID 15 give
  // DATA2\script-spell-15.dat.
  CVPIList* script = game->spells->GetCachedScript(spell->refID);
  if (!script) {
    char path[64];
    snprintf(path, sizeof path, "DATA%d\\script-spell-%d.dat", game->dataSet, spell->refID);
    script = LoadScriptFile(path, game->dataSet);
    if (!script) {
      TDPrintLine("ERROR (CastCSpell): Could not load script %s", path);
      return CastFailed(game);
    }
    game->spells->CacheScript(spell->refID, script);
  }
  // Copied before the script runs, so nothing the script does to the spell data can alter the
  // price.
  const uint8_t cost = spell->spCost;
  // Set for this run alone and cleared before the outcome is tested, so the early returns leave it
  // at 0 too.
  game->sflag = spell->bValue;
  const int ran = RunScript(game, script);
  game->sflag = 0;
  // Neither an error nor an abort costs spell points or ends the turn; payment starts below these
  // two checks.
  if (!ran || game->lastScriptState == kScriptError) return CastFailed(game);
  if (game->lastScriptState == kScriptAbort) return PromptCommand(game);

  pc = game->activeChar;  // the script may have changed the active character
  if (!pc) return 0;
  // The points come off whoever is active after the run, who need not be the character checked
  // above.
  pc->spellPoints = SubtractClamped<int16_t>(pc->spellPoints, cost);
  // The script's own action stands in for the end of the turn: the flag is consumed, the shown
  // points are updated and EndPlayerTurn is skipped.
  if (game->scriptAction) {
    game->scriptAction = 0;
    UpdateStatusValue(game, kStatusSP, pc->spellPoints);
    return 1;
  }
  if (!game->zoomAttack) {
    EndPlayerTurn(game);
    return 1;
  }
  // A zoom attack redraws first, then updates the points, and only while play goes on and the
  // caster lives.
  if (game->redrawNeeded && !game->RedrawAll()) return 0;
  if (game->playing && IsMemberAlive(pc)) UpdateStatusValue(game, kStatusSP, pc->spellPoints);
  return EndCommandInPlace(game);
}

}  // namespace

// The presence of a complex spell table chooses the system, which is why CastCSpell uses spells
// without a check.
int CGame::Cast() {
  if (!playing) return 1;
  return spells ? CastCSpell(this) : CastSSpell(this);
}

// Only the definition is looked up, not whether the item is held; CastSSpell finds that out later.
int CGame::Magic() {
  if (!playing) return 1;
  TDPrint("READY SPELL #: ");
  int n = 0;
  TDInputInt(&n);
  // A window closed at the prompt is no answer: the spell stays and no turn passes.
  if (IsQuitPosted()) return 1;
  int found = 0;
  // Zero, a negative number or one without a matching definition readies no spell, yet still uses
  // the turn.
  const CGItemDef* def = n > 0 ? FindItemDefByCategory(this, kItemTypeSpell, n, &found) : nullptr;
  if (activeChar) activeChar->equipment.spell = def ? def->head.id : 0;
  TDPrintLine("SPELL READY => %s", def && def->head.name ? def->head.name : "None");
  EndPlayerTurn(this);
  return 1;
}
