#include "gamedata/scripts/script_keywords.h"

#include <cstdlib>
#include <cstring>

namespace {

struct ScriptKeyword {
  const char* keyword;
  uint16_t id;
};

// 187 keywords for the IDs 1 to 186 (none gives 99; M and Message share 6,
// CM and CMessage 23). No two keywords are equal, so the order is free.
constexpr ScriptKeyword kScriptKeywords[] = {
    {"NOOP", 1}, {"BREAK", 2}, {"GOTO", 3}, {"WaitTurns", 4}, {"WaitTime", 5}, {"M", 6}, {"Message", 6},
    {"DBG", 7}, {"AddKeyWords", 8}, {"DoKeyWord", 9}, {"DoConvInput", 10}, {"DoKeyInput", 11},
    {"DoStringInput", 12}, {"Verify", 13}, {"Pause", 14}, {"Random", 15}, {"CRandom", 16}, {"CheckState", 17},
    {"SetSafety", 18}, {"InitKWList", 19}, {"Def", 20}, {"Time", 21}, {"PING", 22}, {"CM", 23}, {"CMessage", 23},
    {"Sound", 24}, {"FX", 25}, {"TileFX", 26}, {"DrawTiles", 27}, {"Teleport", 28}, {"AutoSave", 29},
    {"CheckPos", 30}, {"CCheckPos", 31}, {"CheckMoveAction", 32}, {"AlterTiles", 33}, {"CAlterTiles", 34},
    {"ReplaceTile", 35}, {"CheckTile", 36}, {"Pos", 37}, {"PosItem", 38}, {"AlterPCTile", 39},
    {"CheckCollision", 40}, {"CheckPCTerrainCollision", 41}, {"CheckPCTerrain", 42}, {"PlaceMapObj", 43},
    {"PlaceMapItem", 44}, {"RemoveMapObj", 45}, {"MakeMapObj", 46}, {"MoveMapObj", 47}, {"CheckCreature", 48},
    {"CheckCreatureEx", 49}, {"CheckCreatures", 50}, {"CheckMapItemEx", 51}, {"SetCreature", 52},
    {"SetMapCreatures", 53}, {"SetItem", 54}, {"Anger", 55}, {"CheckCombat", 56}, {"CheckZoom", 57},
    {"CheckZM", 58}, {"InitZMEnemies", 59}, {"ExitZM", 60}, {"CreateZMEnemies", 61}, {"VerifyRE", 62},
    {"CheckExitMapBuffer", 63}, {"EnterZM", 64}, {"SetZMRetreat", 65}, {"Trap", 66}, {"Damage", 67},
    {"CreatureDamage", 68}, {"AbilCheck", 69}, {"CreatureAbilCheck", 70}, {"SetFlag", 71}, {"SetSFlag", 72},
    {"CheckFlag", 73}, {"CCheckFlag", 74}, {"CheckFlagSwitch", 75}, {"SetBFlag", 76}, {"CheckBFlag", 77},
    {"Flag", 78}, {"SetLightSource", 79}, {"SetDarkness", 80}, {"CheckDarkness", 81}, {"CheckVis", 82},
    {"SetWind", 83}, {"SetWindCount", 84}, {"Image", 85}, {"CheckCondition", 86}, {"Heal", 87},
    {"HealVehicle", 88}, {"SelectTarget", 89}, {"SelectTargetEx", 90}, {"RangeFX", 91},
    {"SetAttackTargetCreature", 92}, {"DamageSelectedTarget", 93}, {"DoEffectSelectedTarget", 94},
    {"SelectCreateAlly", 95}, {"CreateAlly", 96}, {"Effect", 97}, {"ScriptVal", 98},
    {"StartCircleIterator", 100}, {"SetTargetCircleIterator", 101}, {"EndCircleIterator", 102},
    {"CheckTarget", 103}, {"FXCircleIterator", 104}, {"FXCircleIteratorEx", 105}, {"StartSLineIterator", 106},
    {"SetTargetSLineIterator", 107}, {"CheckIncap", 108}, {"Cure", 109}, {"GiveSP", 110}, {"GiveItem", 111},
    {"TakeItem", 112}, {"TakeItemEx", 113}, {"Pay", 114}, {"PMessage", 115}, {"CheckItem", 116},
    {"CCheckItem", 117}, {"AccumOfferItem", 118}, {"CheckStoredValue", 119}, {"AdjustStoredValue", 120},
    {"Treasure", 121}, {"Move", 122}, {"Pass", 123}, {"Win", 124}, {"Look", 125}, {"View", 126}, {"Ready", 127},
    {"Wear", 128}, {"Buy", 129}, {"Get", 130}, {"SelectAmount", 131}, {"UseContainer", 132}, {"GiveCargo", 133},
    {"SelectCargo", 134}, {"SellSelectedCargo", 135}, {"GivePCMB", 136}, {"GivePointCM", 137},
    {"RemovePointCM", 138}, {"GiveCSpells", 139}, {"GiveCSpellsEx", 140}, {"CheckSPCost", 141},
    {"GivePCRes", 142}, {"PCRes", 143}, {"Give", 144}, {"Check", 145}, {"CheckVehicle", 146},
    {"CheckScriptType", 147}, {"CheckMapLoadType", 148}, {"CheckTriggerDone", 149}, {"RemoveTrigger", 150},
    {"SetTrigger", 151}, {"CheckTriggers", 152}, {"PlaceTriggers", 153}, {"Trigger", 154}, {"Set", 155},
    {"SetRedraw", 156}, {"NeedRedraw", 157}, {"SetView", 158}, {"TurnResults", 159}, {"Util", 160},
    {"CreateFrame", 161}, {"CreateTile", 162}, {"EditFrame", 163}, {"DeleteFrame", 164}, {"DeleteTile", 165},
    {"CreateSound", 166}, {"DeleteSound", 167}, {"CreateCreatureDef", 168}, {"DeleteCreatureDef", 169},
    {"ApplyCreatureTempDefs", 170}, {"CreateNPCDef", 171}, {"DeleteNPCDef", 172}, {"CreateVFrame", 173},
    {"EditVFrame", 174}, {"DeleteVFrame", 175}, {"CreateVTile", 176}, {"DeleteVTile", 177},
    {"SwapCreatureID", 178}, {"Script", 179}, {"RunCommands", 180}, {"RunTemplateCommands", 181},
    {"InventorySelect", 182}, {"PICMD", 183}, {"PartyIterator", 184}, {"Party", 185}, {"Test", 186}
};

struct StateName {
  const char* name;
  uint8_t state;
};

constexpr StateName kScriptStates[] = {{"NORM", 0}, {"ERROR", 1},   {"ABORT", 2}, {"INC", 3},
                                       {"TRM", 4},  {"RESTART", 5}, {"END", 6}};

int FoldLetter(unsigned char c) { return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c; }

}  // namespace

uint16_t GetScriptCommandID(const char* keyword) {
  if (!keyword) return 0;
  for (const ScriptKeyword& entry : kScriptKeywords)
    if (strcmp(keyword, entry.keyword) == 0) return entry.id;
  return 0;
}

uint8_t GetScriptStateID(const char* text) {
  if (!text) return 0;
  for (const StateName& entry : kScriptStates)
    if (strcmp(text, entry.name) == 0) return entry.state;
  return static_cast<uint8_t>(strtol(text, nullptr, 10));
}

int MatchKeyWord(const char* input, const char* keyword) {
  if (!input || !keyword) return 0;
  for (;; ++input, ++keyword) {
    if (*keyword == '*') return 1;
    if (!*input) return *keyword ? 0 : 1;
    if (!*keyword) return 0;
    if (FoldLetter(static_cast<unsigned char>(*input)) != FoldLetter(static_cast<unsigned char>(*keyword)))
      return 0;
  }
}
