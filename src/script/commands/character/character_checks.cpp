// Give, Check and CheckVehicle: experience, reputation and attributes, the
// general test of character and map values, and the test of the vehicle.
#include <cstring>

#include "display/maps/map.h"
#include "display/maps/tile.h"
#include "framework/text/text_console.h"
#include "framework/utilities/utilities.h"
#include "gamedata/character/character.h"
#include "gamedata/definitions/definitions.h"
#include "gamedata/maps/map_game_data.h"
#include "gamedata/objects/objects.h"
#include "gamedata/rules/dice.h"
#include "gamedata/rules/rule_utilities.h"
#include "gamedata/tables/classes.h"
#include "script/commands/character/character_commands.h"
#include "script/dispatch/script_call.h"
#include "world/combat/experience.h"
#include "world/game/game.h"
#include "world/objects/vehicle_list.h"
#include "world/party/attribute_rules.h"
#include "world/party/party_list.h"
#include "world/party/status_panel.h"
#include "world/travel/vehicle_boarding.h"

namespace {

// The attribute words of Give, in attribute order.
constexpr const char* kAttributeWords[] = {"STR", "AGI", "STA", "INT", "WIS", "CHA"};

int GiveXP(CScriptCall& call) {
  CGame* game = call.game;
  for (int index = 2; index < call.Count(); ++index)
    if (strcmp(call.Text(index), "-SHOW") != 0) return call.FailOption("XP", "Invalid option: %s", call.Text(index));
  const int32_t amount = call.Int(1);
  ApplyPartyXP(game, amount);
  if (game->activeChar) UpdateStatusValue(game, kStatusExp, game->activeChar->experience);
  for (int index = 2; index < call.Count(); ++index) TDPrintLine("You gain %d XP", amount);
  return 1;
}

}  // namespace

int ScriptGive(CScriptCall& call) {
  CGame* game = call.game;
  if (!game) return 1;
  const char* type = call.Text(0);
  if (strcmp(type, "XP") == 0) return GiveXP(call);
  if (strcmp(type, "REP") == 0) {
    if (game->mapGameData) game->mapGameData->pcRep = static_cast<int16_t>(game->mapGameData->pcRep + call.Int(1));
    return 1;
  }
  for (int attribute = 0; attribute < 6; ++attribute) {
    if (strcmp(type, kAttributeWords[attribute]) != 0) continue;
    if (!AdjustAttrib(game, attribute, call.Short(1))) return call.Fail("Could not change %s", type);
    return 1;
  }
  return call.Fail("Unknown type: %s", type);
}

namespace {

// The find-trap roll of Check FDTRAP; *message is printed only when the
// test holds.
int FindTrapValue(CGame* game, int given, const char** message) {
  CGPC* pc = game->activeChar;
  if (!pc || !pc->classDef || pc->classDef->traps == 0) return 0;
  const int roll = RandomInt(1, 100);
  DebugMsg("Find/disarm trap unmodified roll=%d", roll);
  if (roll == 100) {
    *message = "Find trap critical success!";
    return 32767;
  }
  if (roll == 1) return 0;
  const int value = roll + GetPMRating(pc) + GetSkillBonus(game, 0, pc);
  DebugMsg("Find/disarm trap roll=%d (%d)", value, given);
  *message = "Find trap success!";
  return value;
}

// One coordinate of Check DIST: a number, or the word that stands for the
// party's or the target's coordinate there.
int DistanceCoordinate(const CScriptCall& call, int index, const char* word, int wordValue) {
  return strcmp(call.Text(index), word) == 0 ? wordValue : call.Int(index);
}

struct CheckContext {
  CScriptCall& call;
  CGame* game;
  const CGPC* pc;
  const CGMapGameData* data;
  int given;                      // the value the statement compares with
  const char* message = nullptr;  // printed before the jump
};

struct CheckType {
  const char* word;
  int arguments;  // the statement's arguments it needs
  int (*value)(CheckContext& c);
};

int PCValue(const CheckContext& c, int32_t CGPC::*field) { return c.pc ? c.pc->*field : 0; }

const CheckType kCheckTypes[] = {
    {"GENDER", 4, [](CheckContext& c) { return c.pc ? int{c.pc->genderID} : 0; }},
    {"RACE", 4, [](CheckContext& c) { return c.pc ? int{c.pc->raceID} : 0; }},
    {"CLASS", 4, [](CheckContext& c) { return c.pc ? int{c.pc->classID} : 0; }},
    {"XP", 4, [](CheckContext& c) { return PCValue(c, &CGPC::experience); }},
    {"LEVEL", 4, [](CheckContext& c) { return PCValue(c, &CGPC::level); }},
    {"REP", 4, [](CheckContext& c) { return c.data ? int{c.data->pcRep} : 0; }},
    {"CREDIT", 4, [](CheckContext& c) { return c.game->killedCreature ? int{c.game->killedCreature->credit} : 0; }},
    {"DIR", 4, [](CheckContext& c) { return int{c.game->partyFacing}; }},
    {"ZMDIR", 4, [](CheckContext& c) { return int{c.game->zmSavedFacing}; }},
    {"FP", 4, [](CheckContext& c) { return c.game->displayType == kDisplayFirstPerson ? 1 : 0; }},
    {"NOWINDMAP", 4, [](CheckContext& c) { return c.data && c.data->wind == 0 ? 1 : 0; }},
    {"SAVE", 4, [](CheckContext& c) { return c.data ? int{c.data->save} : 0; }},
    {"ENCTAB", 4, [](CheckContext& c) { return c.data ? int{c.data->encTable} : 0; }},
    {"TILEDEFINED", 5,
     [](CheckContext& c) {
       return c.game->overheadTiles && c.game->overheadTiles->Find(c.call.UShort(4)) ? 1 : 0;
     }},
    {"SP", 4, [](CheckContext& c) { return c.pc ? int{c.pc->spellPoints} : 0; }},
    {"FEATURE-PARTY", 4, [](CheckContext&) { return 1; }},
    {"FDTRAP", 4, [](CheckContext& c) { return FindTrapValue(c.game, c.given, &c.message); }},
    {"SKILLVAL", 5, [](CheckContext& c) { return GetPMSkillValue(c.call.UShort(4), c.pc); }},
    {"DIST", 8,
     [](CheckContext& c) {
       const int x1 = DistanceCoordinate(c.call, 4, "PC", c.game->partyColumn);
       const int y1 = DistanceCoordinate(c.call, 5, "PC", c.game->partyRow);
       const int x2 = DistanceCoordinate(c.call, 6, "TARGET", c.game->scriptTargetX);
       const int y2 = DistanceCoordinate(c.call, 7, "TARGET", c.game->scriptTargetY);
       return ApproxDistance(x2 - x1, y2 - y1);
     }},
};

}  // namespace

int ScriptCheck(CScriptCall& call) {
  CGame* game = call.game;
  if (!game) return 1;
  const char* type = call.Text(0);
  const CheckType* found = nullptr;
  for (const CheckType& row : kCheckTypes)
    if (strcmp(type, row.word) == 0) found = &row;
  if (!found) return call.Fail("Unknown type: %s", type);
  if (call.Count() < found->arguments) return call.FailOption(type, "Argument underrun");

  const int given = call.Int(2);
  CheckContext context{call, game, game->activeChar, game->mapGameData, given};
  const int value = found->value(context);
  const int holds = CompareValueOp(value, call.Text(1), given, given);
  if (holds < 0) return call.Fail("Unknown condition: %s", call.Text(1));
  if (!holds) return 1;
  if (context.message) TDPrintLine("%s", context.message);
  return call.JumpToText(3);
}

namespace {

// One test of CheckVehicle on the vehicle (none allowed); *index stands on
// its last value afterwards. -1 for a word that is no test.
int VehicleTest(CScriptCall& call, const CGVehicle* vehicle, const char* word, int* index, int last) {
  const CGVehicleDef* def = vehicle ? vehicle->def : nullptr;
  if (strcmp(word, "NONE") == 0) return vehicle == nullptr;
  if (strcmp(word, "HASHP") == 0) return def && def->hpMax > 0;
  const int takesValue = strcmp(word, "VTYPE") == 0 || strcmp(word, "HP") == 0 || strcmp(word, "DEFID") == 0;
  if (!takesValue) return -1;
  if (*index + 1 >= last) return -2;
  const char* text = call.Text(++*index);
  const int number = call.Int(*index);
  if (!vehicle) return 0;
  if (strcmp(word, "VTYPE") == 0) return def && def->head.type == number;
  if (strcmp(word, "DEFID") == 0) return vehicle->defID == number;
  if (text[0] && text[strlen(text) - 1] == '%')
    return def && vehicle->hp >= PercentOf(static_cast<unsigned short>(number), def->hpMax);
  return vehicle->hp >= number;
}

}  // namespace

int ScriptCheckVehicle(CScriptCall& call) {
  CGame* game = call.game;
  if (!game) return 1;
  const char* which = call.Text(0);
  CGVehicle* vehicle = nullptr;
  if (strcmp(which, "PC") == 0) {
    vehicle = game->activeChar ? game->activeChar->vehicle : nullptr;
  } else if (strcmp(which, "CURRENT") == 0) {
    if (!call.TakeScriptObject(&vehicle)) return 0;
  } else if (strcmp(which, "CPOS") == 0) {
    vehicle = GetVehicleAt(game, game->partyColumn, game->partyRow, 1);
  } else {
    return call.Fail("Invalid vehicle: %s", which);
  }

  const int last = call.Count() - 1;  // the tag
  for (int index = 1; index < last; ++index) {
    const char* word = call.Text(index);
    if (strcmp(word, "-FORCEBOARD") == 0) {
      const int boarded = ForceBoard(game);
      if (boarded == 0) return call.FailQuiet();
      if (boarded == 2) {
        vehicle = game->activeChar ? game->activeChar->vehicle : nullptr;
        game->redrawNeeded = 1;
        DrawStatusPanel(game);
      }
      continue;
    }
    if (strcmp(word, "-INCZM") == 0) {
      if (!vehicle) vehicle = game->parkedVehicle;
      continue;
    }
    const int inverted = word[0] == '!';
    const int result = VehicleTest(call, vehicle, word + inverted, &index, last);
    if (result == -1) return call.InvalidOption(word);
    if (result == -2) return call.FailOption(word + inverted, "Argument underrun");
    if (result != inverted) return call.JumpToNumber(last);
  }
  return 1;
}
