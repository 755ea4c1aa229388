// The cheat menu's codes, and the actions small enough to live beside their row.
#include "tools/cheat/cheat_codes.h"

#include <iterator>

#include "display/first_person/first_person_display.h"
#include "display/maps/map.h"
#include "display/overhead/map_display.h"
#include "framework/app_shell.h"
#include "framework/containers/vp_list.h"
#include "framework/text/text_console.h"
#include "framework/utilities/utilities.h"
#include "gamedata/character/character.h"
#include "gamedata/character/inventory.h"
#include "gamedata/character/pc_resistances.h"
#include "gamedata/character/point_counters.h"
#include "gamedata/definitions/definitions.h"
#include "gamedata/maps/map_game_data.h"
#include "gamedata/objects/byte_lists.h"
#include "gamedata/objects/objects.h"
#include "gamedata/rules/rule_utilities.h"
#include "gamedata/tables/complex_spells.h"
#include "platform/key_codes.h"
#include "tools/cheat/cheat_benchmarks.h"
#include "tools/cheat/cheat_character.h"
#include "tools/cheat/cheat_listings.h"
#include "tools/cheat/cheat_objects.h"
#include "tools/cheat/cheat_party.h"
#include "tools/cheat/cheat_world.h"
#include "tools/cheat/conv_count_tool.h"
#include "tools/consoles/consoles.h"
#include "world/combat/hostility.h"
#include "world/game/game.h"
#include "world/game/view/map_view.h"
#include "world/game/view/view_map.h"
#include "world/objects/creature_list.h"
#include "world/party/creation/character_creation.h"
#include "world/party/stats/status_panel.h"
#include "world/turns/light.h"
#include "world/zoom/battle_state.h"
#include "world/zoom/zm_enc_info.h"
#include "world/zoom/zm_group.h"
#include "world/zoom/zoom_encounter.h"

namespace {

// The array is taken by reference so that its length is deduced, and a row added to a table is
// counted by itself. The set is built from the array itself, which is why the tables are constants
// at namespace scope.
template <size_t N>
constexpr CCheatCodeSet Codes(const CCheatCode (&codes)[N]) {
  return {codes, N};
}

CGCreature* ActiveBody(CGame* game) { return game->activeChar ? game->activeChar->body : nullptr; }

// A table row holds a plain function that takes only the game. Making the mode a template argument
// gives each mode such a function, so CheatObj can serve many rows.
template <int Mode>
int ObjectCheat(CGame* game) { return CheatObj(game, Mode); }

int AngerDefenders(CGame* game) { return ProvokeGroup(game, 0, 0); }

// Any value other than 0 counts as on, so the first toggle always lands on 0 or 1.
int ToggleAI(CGame* game) {
  game->npcAI = game->npcAI ? 0 : 1;
  TDPrintLine("NPC AI: %d", game->npcAI);
  return 1;
}

// Keeps a row selectable that has no action yet; it reports success so that the menu does not
// treat it as an error.
int NotYetImplemented(CGame*) {
  TDPrintLine("NYI");
  return 1;
}

// Without a map the tool gets map ID 0.
int ConvCount(CGame* game) { return ConvCountTool(game->creatures, game->map ? game->map->id : 0); }

// The redraw is requested after the change, so the new light state is what gets drawn.
int ToggleDark(CGame* game) {
  SetDark(game, game->dark ? 0 : 1);
  RequestRedraw(game);
  return 1;
}

// Having no spell table is no error here: nothing is done and 1 comes back.
int EmptySpellBuffer(CGame* game) {
  if (game->spells) game->spells->CacheScript(0, nullptr);
  return 1;
}

int ToggleEncumbrance(CGame* game) {
  game->encumbrance = game->encumbrance ? 0 : 1;
  TDPrintLine(game->encumbrance ? "ON" : "OFF");
  return 1;
}

int EmptyZMEncounters(CGame* game) {
  ForgetStoredGroups(game);
  return 1;
}

int ShowFlags(CGame* game) { return game->activeChar ? DisplayFlags(game->activeChar->flags, 1) : 0; }

// Writes the definition's saves, not the body, and leaves everything else that CheatInvincible
// changes alone.
int InvincibleSaves(CGame* game) {
  CGCreature* body = ActiveBody(game);
  if (!body || !body->def) return 0;
  for (uint16_t& save : body->def->saves) save = 1000;
  return 1;
}

// A missing list and an empty one both print "None"; Dump is called only when there is an entry.
int ListPointMods(CGame* game) {
  if (game->activeChar && game->activeChar->pointMods && game->activeChar->pointMods->GetHead())
    game->activeChar->pointMods->Dump();
  else
    TDPrintLine("None");
  return 1;
}

int ListResistances(CGame* game) {
  if (game->activeChar && game->activeChar->resistances) game->activeChar->resistances->Dump();
  else TDPrintLine("None");
  return 1;
}

int ListZMEncounters(CGame* game) {
  PrintZMEncList(game->zmEncounters);
  return 1;
}

// Every display type other than first person is reported as overhead.
int MapInfo(CGame* game) {
  if (!game->map) return 0;
  TDPrintLine("ID: %d", game->map->id);
  TDPrintLine(game->displayType == kDisplayFirstPerson ? "Display: FP" : "Display: OH");
  TDPrintLine("Start: %d %d %s", game->map->startX, game->map->startY, GetDirName(game->map->startFacing));
  return 1;
}

int ClearMorale(CGame* game) { return game->activeChar ? game->morale.Clear(game->activeChar) : 0; }

// The name is asked for even without a body, and the failure is then reported as text. The return
// value is 1 in each case, so the printed line is the only sign of the outcome.
int NameChange(CGame* game) {
  CGCreature* body = ActiveBody(game);
  TDPrint("Name? ");
  char* text = nullptr;
  if (!TDEditDefault(&text, nullptr)) return 1;
  if (body && body->def && body->def->head.SetName(text)) TDPrintLine("Done");
  else TDPrintLine("Set failed");
  return 1;
}

int ClearPointMods(CGame* game) {
  // RemoveAfter with null takes off the head, so the loop ends when the list is empty.
  if (game->activeChar && game->activeChar->pointMods)
    while (game->activeChar->pointMods->GetHead()) game->activeChar->pointMods->RemoveAfter(nullptr);
  return 1;
}

int Redraw(CGame* game) { return game->RedrawAll(); }

int RefreshScreen(CGame*) {
  RefreshWindow();
  SendPaint();
  return 1;
}

int RemoveAll(CGame* game) { return RemoveAllCreatures(game); }

// Replaces the carried weight with the sum over the inventory, so a second run changes nothing.
// This also undoes a weight typed in through the statistics cheat.
int RecalculateWeight(CGame* game) {
  CGPC* pc = game->activeChar;
  if (!pc) return 0;
  TDPrintLine("Current weight: %d", static_cast<int>(pc->carriedWeight));
  pc->carriedWeight = static_cast<uint32_t>(GetInventoryWeight(pc->inventory));
  TDPrintLine("New weight: %d", static_cast<int>(pc->carriedWeight));
  return 1;
}

int RunScriptCheat(CGame* game) {
  game->ResumeTextPause();
  return CheatRunScript(game);
}

// Sets the flag in the data of the current map only; without such data it fails.
int AllowSave(CGame* game) {
  if (!game->mapGameData) return 0;
  game->mapGameData->save = 1;
  return 1;
}

int TextDisplayLines(CGame*) {
  TDPrint("How many? ");
  int count = 0;
  if (!TDInputInt(&count)) return 1;
  // Prints one numbered line per count: 3 gives 3, 2, 1, and 0 or a negative count prints nothing.
  for (int remaining = count; remaining > 0; --remaining) TDPrintLine("Amount remaining: %d", remaining);
  return 1;
}

int ToggleVisibility(CGame* game) {
  game->visibility = game->visibility ? 0 : 1;
  RequestRedraw(game);
  return 1;
}

// Cheat mode 2 lasts while the view map is up; a view map that cannot be
// shown leaves cheat mode as it was.
int CheatViewMap(CGame* game) {
  const uint8_t before = game->cheatMode;
  // A cheat mode already on is left at its own value; only an inactive one is raised to 2.
  if (!before) game->cheatMode = 2;
  if (ShowViewMap(game)) return 1;
  game->cheatMode = before;
  TDPrintLine("- INVALID SELECTION");
  return 0;
}

// The kill target is counted as reached before the attack result is asked for, and that result
// decides the return value: won gives 1, an encounter that goes on gives the declined code, and a
// failure gives 0.
int ZoomWin(CGame* game) {
  CountKillTargetReached(game);
  switch (ZoomAttackResult(game, 1)) {
    case EncounterResult::kWon: return 1;
    case EncounterResult::kGoOn: return kCheatDeclined;  // no encounter to win here
    case EncounterResult::kFailed: break;
  }
  return 0;
}

// The three benchmarks here give 0 when the display they need is absent; the utility one needs
// none.
int OverheadBenchmark(CGame* game) { return game->overhead ? game->overhead->UIBenchmark() : 0; }
int FirstPersonBenchmark(CGame* game) { return game->firstPerson ? game->firstPerson->Benchmark() : 0; }
int UtilityBenchmark(CGame*) { return UtilityBenchmarks(); }

// ID 0 and an abandoned entry both leave the map alone and return 1; any other ID returns whatever
// ChangeMap reports.
int LoadMapByID(CGame* game) {
  TDPrintLine("Load Map");
  TDPrint("ID? ");
  uint16_t id = 0;
  if (TDInputWord(&id) && id != 0) return game->ChangeMap(id);
  TDNewLine();
  return 1;
}

int FullScreenCreation(CGame* game) {
  if (!game->activeChar) return 0;
  // Secondary statistics are set only after a finished creation. The panel and the screen are
  // redrawn either way, since leaving early must bring the game view back too.
  if (CreateCharInputTraditional(game, game->activeChar) == CharacterCreation::kDone)
    CreateCharSetSecStats(game, game->activeChar);
  DrawStatusPanel(game);
  return game->RedrawAll();
}

// The new line ends the one on which the menu echoed the key, so the console starts on a line of
// its own.
int ScriptConsoleCheat(CGame* game) {
  TDNewLine();
  return ScriptConsole(game);
}

int PluginConsoleCheat(CGame* game) {
  TDNewLine();
  return PluginConsole(game);
}

// A row is a key, the text that completes what the earlier keys have shown, an action or a further
// set, and flags. After the first key has shown "A", 'D' adds "NGER DEFENDERS" to make "ANGER
// DEFENDERS". Keys must be unique within a table, though other tables may use them again.
constexpr CCheatCode kA[] = {
    {'D', "NGER DEFENDERS", AngerDefenders, nullptr, 0},
    {'I', "I", ToggleAI, nullptr, 0},
    {'L', "LLEY, SET", ObjectCheat<5>, nullptr, 0},
    {'M', "I MOVE TYPE", NotYetImplemented, nullptr, 0},
    {'N', "NGER NPC", ObjectCheat<7>, nullptr, 0},
    {'T', "LTER TILE", CheatAlterTile, nullptr, 0},
};
// Each set has to be defined before the table that takes its address, so the deepest tables come
// first and kFirstKey last.
constexpr CCheatCodeSet kASet = Codes(kA);

constexpr CCheatCode kC[] = {
    {'I', "REATURE INFO", ObjectCheat<1>, nullptr, 0},
    {'O', "ONV COUNT TOOL", ConvCount, nullptr, 0},
    {'S', "REATURE STATS", ObjectCheat<0>, nullptr, 0},
};
constexpr CCheatCodeSet kCSet = Codes(kC);

constexpr CCheatCode kE[] = {
    {'C', "MPTY CSPELL BUFFER", EmptySpellBuffer, nullptr, 0},
    {'N', "NCUMBRANCE", ToggleEncumbrance, nullptr, 0},
    {'Z', "MPTY ZM ENC LIST", EmptyZMEncounters, nullptr, 0},
};
constexpr CCheatCodeSet kESet = Codes(kE);

// CheatInvincible raises the combat values and hit points, while the saving throws have their own
// row, so both codes are needed for the full effect.
constexpr CCheatCode kI[] = {
    {'N', "NVINSIBLE", CheatInvincible, nullptr, 0},
    {'P', "MPROVE PC", CheatImprovePC, nullptr, 0},
    {'S', "NVINSIBLE PC SAVING THROWS", InvincibleSaves, nullptr, 0},
};
constexpr CCheatCodeSet kISet = Codes(kI);

// The parent row shows "LIST " with its space, so the texts here are whole words, unlike those
// that go on from a single letter.
constexpr CCheatCode kL[] = {
    {'C', "CREATURES", CheatListCreatures, nullptr, 0},
    {'I', "ITEMS", CheatListItems, nullptr, 0},
    {'L', "LOCATIONS", CheatListLocations, nullptr, 0},
    {'T', "TRIGGERS", CheatListTriggers, nullptr, 0},
    {'V', "VEHICLES", CheatListVehicles, nullptr, 0},
    {'P', "POINT COUNTER MODIFIERS", ListPointMods, nullptr, 0},
    {'R', "PC RESISTANCE", ListResistances, nullptr, 0},
    {'Z', "ZM ENC LIST", ListZMEncounters, nullptr, 0},
};
constexpr CCheatCodeSet kLSet = Codes(kL);

// Third level of the menu: 'M', 'A', 'C' shows "M", "AKE " and "CREATURE", which reads "MAKE
// CREATURE".
constexpr CCheatCode kMA[] = {
    {'C', "CREATURE", CheatMakeCreature, nullptr, 0},
    {'I', "ITEM", CheatMakeItem, nullptr, 0},
    {'T', "TRIGGER", CheatMakeTrigger, nullptr, 0},
    {'V', "VEHICLE", CheatMakeVehicle, nullptr, 0},
};
constexpr CCheatCodeSet kMASet = Codes(kMA);

// A row that opens a further set has a null action, and one that acts has a null set; no row has
// both.
constexpr CCheatCode kM[] = {
    {'A', "AKE ", nullptr, &kMASet, 0},
    {'I', "AP INFO", MapInfo, nullptr, 0},
    {'O', "ORALE, CLEAR", ClearMorale, nullptr, 0},
};
constexpr CCheatCodeSet kMSet = Codes(kM);

// Reached by 'P' and then 'A'; the space that separates the words is at the end of the parent's
// "ARTY ".
constexpr CCheatCode kPA[] = {
    {'A', "ADD MEMBER", CheatPartyAddMember, nullptr, 0},
    {'C', "CREATE CHARACTER", CheatPartyCreateCharacter, nullptr, 0},
    {'M', "MAX SIZE", CheatPartyMaxSize, nullptr, 0},
    {'S', "SPLIT/UNSPLIT", CheatPartySplit, nullptr, 0},
};
constexpr CCheatCodeSet kPASet = Codes(kPA);

constexpr CCheatCode kP[] = {
    {'A', "ARTY ", nullptr, &kPASet, 0},
    {'M', "OINT COUNTER MOD, CLEAR", ClearPointMods, nullptr, 0},
};
constexpr CCheatCodeSet kPSet = Codes(kP);

// RemoveAll clears every creature at once, while the other two rows go through CheatObj with their
// own modes.
constexpr CCheatCode kRM[] = {
    {'A', "ALL CREATURES", RemoveAll, nullptr, 0},
    {'C', "CREATURE", ObjectCheat<3>, nullptr, 0},
    {'I', "ITEM", ObjectCheat<8>, nullptr, 0},
};
constexpr CCheatCodeSet kRMSet = Codes(kRM);

// Where two names compete for a second key, one takes another letter: 'S' runs a script, so
// resurrection is on 'U', and 'E' resets, so recalculation is on 'N'. The reset row carries the
// flag that ends the menu.
constexpr CCheatCode kR[] = {
    {'D', "EDRAW", Redraw, nullptr, 0},
    {'E', "ESET", CheatResetGame, nullptr, kCheatEndsMenu},
    {'F', "EFRESH", RefreshScreen, nullptr, 0},
    {'L', "ELOAD MAP", CheatReloadMap, nullptr, 0},
    {'M', "EMOVE ", nullptr, &kRMSet, 0},
    {'N', "ECALCULATE ENCUMBRANCE", RecalculateWeight, nullptr, 0},
    {'S', "UN SCRIPT", RunScriptCheat, nullptr, 0},
    {'U', "ESURRECT", CheatResurrect, nullptr, 0},
};
constexpr CCheatCodeSet kRSet = Codes(kR);

// 'S' twice leads to the statistics, which ask for a further key of their own inside CheatSetStat
// and not through a table.
constexpr CCheatCode kS[] = {
    {'A', "ET AI", CheatSetAI, nullptr, 0},
    {'C', "ET CREATURE HP", ObjectCheat<6>, nullptr, 0},
    {'F', "ET FLAG", CheatSetFlag, nullptr, 0},
    {'I', "ET INVENTORY", CheatSetInventory, nullptr, 0},
    {'L', "ET LIGHT", CheatSetLight, nullptr, 0},
    {'S', "TAT", CheatSetStat, nullptr, 0},
    {'V', "AVE, ALLOW", AllowSave, nullptr, 0},
    {'W', "ET WIND", CheatSetWind, nullptr, 0},
};
constexpr CCheatCodeSet kSSet = Codes(kS);

constexpr CCheatCode kT[] = {
    {'D', "EXT DISPLAY LINES", TextDisplayLines, nullptr, 0},
    {'E', "ELEPORT", CheatTeleport, nullptr, 0},
    {'I', "ILE INFO", CheatTileInfo, nullptr, 0},
};
constexpr CCheatCodeSet kTSet = Codes(kT);

// The view map row ends the menu; the other two leave it open.
constexpr CCheatCode kV[] = {
    {'A', "ARIABLES", CheatListGameVariables, nullptr, 0},
    {'I', "ISIBILITY", ToggleVisibility, nullptr, 0},
    {'M', "IEW MAP", CheatViewMap, nullptr, kCheatEndsMenu},
};
constexpr CCheatCodeSet kVSet = Codes(kV);

// Winning ends the menu, while entering does not. ZoomWin may also answer with the declined code
// when there is nothing to win.
constexpr CCheatCode kZ[] = {
    {'E', "OOM ENTER", CheatZoomEnter, nullptr, 0},
    {'W', "OOM WIN", ZoomWin, nullptr, kCheatEndsMenu},
};
constexpr CCheatCodeSet kZSet = Codes(kZ);

// The root of the tree. Letters either act at once or open a set. The digits and the two consoles
// have a null text, so whoever prints a row must allow for that. Plus and minus are matched by
// virtual key code, since these keys have no letter or digit code of their own.
constexpr CCheatCode kFirstKey[] = {
    {'A', "A", nullptr, &kASet, 0},
    {'B', "BALANCE", ObjectCheat<4>, nullptr, 0},
    {'C', "C", nullptr, &kCSet, 0},
    {'D', "DARK", ToggleDark, nullptr, 0},
    {'E', "E", nullptr, &kESet, 0},
    {'F', "FLAGS", ShowFlags, nullptr, 0},
    {'I', "I", nullptr, &kISet, 0},
    {'J', "JUMP-", CheatJump, nullptr, kCheatEchoOpen},
    {'K', "KILL CREATURE", ObjectCheat<2>, nullptr, 0},
    {'L', "LIST ", nullptr, &kLSet, 0},
    {'M', "M", nullptr, &kMSet, 0},
    {'N', "NAME CHANGE", NameChange, nullptr, 0},
    {'P', "P", nullptr, &kPSet, 0},
    {'R', "R", nullptr, &kRSet, 0},
    {'S', "S", nullptr, &kSSet, 0},
    {'T', "T", nullptr, &kTSet, 0},
    {'V', "V", nullptr, &kVSet, 0},
    {'X', "EXIT", CheatExitMap, nullptr, 0},
    {'Z', "Z", nullptr, &kZSet, 0},
    {'1', nullptr, CheatBenchmarks, nullptr, 0},
    {'2', nullptr, OverheadBenchmark, nullptr, 0},
    {'3', nullptr, FirstPersonBenchmark, nullptr, 0},
    {'4', nullptr, UtilityBenchmark, nullptr, 0},
    {'5', nullptr, LoadMapByID, nullptr, 0},
    {'6', nullptr, FullScreenCreation, nullptr, 0},
    {VK_OEM_PLUS, nullptr, ScriptConsoleCheat, nullptr, 0},
    {VK_OEM_MINUS, nullptr, PluginConsoleCheat, nullptr, 0},
};
constexpr CCheatCodeSet kFirstKeySet = Codes(kFirstKey);

}  // namespace

// The one way into the tables from outside. The reference is to a constant with static lifetime,
// so callers may keep it.
const CCheatCodeSet& CheatCodes() { return kFirstKeySet; }
