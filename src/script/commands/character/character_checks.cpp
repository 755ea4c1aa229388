// Give, Check and CheckVehicle: experience, reputation and attributes, the
// general test of character and map values, and the test of the vehicle.
#include <cstring>

#include "display/maps/map.h"
#include "display/maps/tile.h"
#include "framework/text/text_console.h"
#include "framework/utilities/checked_numbers.h"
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
#include "script/dispatch/script_options.h"
#include "world/combat/experience.h"
#include "world/game/game.h"
#include "world/game/game_codes.h"
#include "world/game/view/map_view.h"
#include "world/objects/vehicle_list.h"
#include "world/party/creation/attribute_rules.h"
#include "world/party/party_list.h"
#include "world/party/stats/status_panel.h"
#include "world/travel/vehicle_boarding.h"

namespace {

// The attribute words of Give, in attribute order.
constexpr const char* kAttributeWords[] = {"STR", "AGI", "STA", "INT", "WIS", "CHA"};

// Each -SHOW prints the gain once.
int CountShow(int& shown, CScriptOption&) {
  // The count is the whole state of this option table, so two -SHOW words leave 2 here and GiveXP
  // prints its line twice.
  ++shown;
  return kOptionNext;
}

constexpr ScriptOptionRow<int> kXPOptions[] = {{"-SHOW", CountShow, 0}};

// Options start at argument 2, behind the type word and the amount. They are read before any
// experience is given, so a wrong option ends the command with the party unchanged.
int GiveXP(CScriptCall& call) {
  CGame* game = call.game;
  int shown = 0;
  if (!ReadScriptOptions(call, kXPOptions, shown, {.first = 2, .scope = "XP"})) return 0;
  const int32_t amount = call.Int(1);
  ApplyPartyXP(game, amount);
  // Must follow ApplyPartyXP, as the panel is given the character's new total and not the amount
  // gained.
  if (game->activeChar) UpdateStatusValue(game, kStatusExp, game->activeChar->experience);
  for (int i = 0; i < shown; ++i) TDPrintLine("You gain %d XP", amount);
  return 1;
}

}  // namespace

// XP has options of its own and goes to GiveXP; the other types take just the number in argument
// 1. The type words are matched exactly, case included.
int ScriptGive(CScriptCall& call) {
  CGame* game = call.game;
  const char* type = call.Text(0);
  if (strcmp(type, "XP") == 0) return GiveXP(call);
  if (strcmp(type, "REP") == 0) {
    // Without map data there is no reputation to change, and the command still succeeds so that
    // the script goes on.
    if (game->mapGameData) AddToField(game->mapGameData->pcRep, call.Int(1));
    return 1;
  }
  // The position in kAttributeWords is the attribute number handed to AdjustAttrib: "WIS" matches
  // at 4. Reordering the words would change a different attribute, and the bound 6 has to match
  // their number.
  for (int attribute = 0; attribute < 6; ++attribute) {
    if (strcmp(type, kAttributeWords[attribute]) != 0) continue;
    if (!AdjustAttrib(game, attribute, ClampShort(call.Int(1)))) return call.Fail("Could not change %s", type);
    return 1;
  }
  return call.Fail("Unknown type: %s", type);
}

namespace {

// The find-trap roll of Check FDTRAP; *message is printed only when the
// test holds.
int FindTrapValue(CGame* game, int given, const char** message) {
  CGPC* pc = game->activeChar;
  // No roll is made for a character whose class has no trap skill. The 0 is still compared like
  // any other value, so a statement testing for a low number can hold here.
  if (!pc || !pc->classDef || pc->classDef->traps == 0) return 0;
  const int roll = RandomInt(1, 100);
  DebugMsg("Find/disarm trap unmodified roll=%d", roll);
  // A bare 100 skips the bonuses and gives the largest signed 16-bit number, which beats any
  // ordinary difficulty.
  if (roll == 100) {
    *message = "Find trap critical success!";
    return 32767;
  }
  // A bare 1 gives 0 however high the bonuses are, so this has to come before they are added.
  if (roll == 1) return 0;
  // Summed in 64 bits and then brought back to int, so large bonuses cannot wrap. A roll of 40
  // with rating 15 and bonus 5 gives 60.
  const int value = ClampToInt32(int64_t{roll} + GetPMRating(pc) + GetSkillBonus(game, 0, pc));
  DebugMsg("Find/disarm trap roll=%d (%d)", value, given);
  *message = "Find trap success!";
  return value;
}

// One coordinate of Check DIST: a number, or the word that stands for the
// party's or the target's coordinate there.
int DistanceCoordinate(const CScriptCall& call, int index, const char* word, int wordValue) {
  return strcmp(call.Text(index), word) == 0 ? wordValue : call.Int(index);
}

// Made once per Check statement and handed to the row's value function. The function returns its
// number and may leave a message; pc and data can be null, which the rows have to allow for.
struct CheckContext {
  CScriptCall& call;
  CGame* game;
  const CGPC* pc;
  const CGMapGameData* data;
  int given;                      // the value the statement compares with
  const char* message = nullptr;  // printed before the jump
};

// The argument count covers the whole statement: type, operator, value and tag make 4. Rows that
// read more, from argument 4 on, must ask for more, as nothing else checks that those arguments
// exist.
struct CheckType {
  const char* word;
  int arguments;  // the statement's arguments it needs
  int (*value)(CheckContext& c);
};

// A missing character reads as 0, the same as a field that holds 0.
int PCValue(const CheckContext& c, int32_t CGPC::*field) { return c.pc ? c.pc->*field : 0; }

// Where a row guards against a missing character, map or creature, it yields 0 and no error, so a
// comparison with 0 also holds when there is none. Yes-or-no rows yield 1 or 0 and go through the
// same comparison.
const CheckType kCheckTypes[] = {
    {"GENDER", 4, [](CheckContext& c) { return c.pc ? int{c.pc->genderID} : 0; }},
    {"RACE", 4, [](CheckContext& c) { return c.pc ? int{c.pc->raceID} : 0; }},
    {"CLASS", 4, [](CheckContext& c) { return c.pc ? int{c.pc->classID} : 0; }},
    {"XP", 4, [](CheckContext& c) { return PCValue(c, &CGPC::experience); }},
    {"LEVEL", 4, [](CheckContext& c) { return PCValue(c, &CGPC::level); }},
    {"REP", 4, [](CheckContext& c) { return c.data ? int{c.data->pcRep} : 0; }},
    {"CREDIT", 4, [](CheckContext& c) { return c.game->scriptCreature.Get() ? int{c.game->scriptCreature.Get()->credit} : 0; }},
    {"DIR", 4, [](CheckContext& c) { return int{c.game->partyFacing}; }},
    {"ZMDIR", 4, [](CheckContext& c) { return int{c.game->zmSavedFacing}; }},
    {"FP", 4, [](CheckContext& c) { return c.game->displayType == kDisplayFirstPerson ? 1 : 0; }},
    {"NOWINDMAP", 4, [](CheckContext& c) { return c.data && c.data->wind == kWindNone ? 1 : 0; }},
    {"SAVE", 4, [](CheckContext& c) { return c.data ? int{c.data->save} : 0; }},
    {"ENCTAB", 4, [](CheckContext& c) { return c.data ? int{c.data->encTable} : 0; }},
    {"TILEDEFINED", 5,
     [](CheckContext& c) {
       // The range is tested before the number is taken as 16 bits, so an id too large for the
       // field counts as not defined and cannot be mistaken for another tile.
       return c.game->overheadTiles && FitsField<uint16_t>(c.call.Int(4)) && c.game->overheadTiles->Find(c.call.UShort(4)) ? 1 : 0;
     }},
    {"SP", 4, [](CheckContext& c) { return c.pc ? int{c.pc->spellPoints} : 0; }},
    {"FEATURE-PARTY", 4, [](CheckContext&) { return 1; }},
    {"FDTRAP", 4, [](CheckContext& c) { return FindTrapValue(c.game, c.given, &c.message); }},
    {"SKILLVAL", 5, [](CheckContext& c) { return FitsField<uint16_t>(c.call.Int(4)) ? GetPMSkillValue(c.call.UShort(4), c.pc) : 0; }},
    {"DIST", 8,
     [](CheckContext& c) {
       // Arguments 4 and 5 are the first point, 6 and 7 the second. PC is known only in the first
       // pair and TARGET only in the second; each coordinate is chosen by itself, so a word and a
       // number can be mixed.
       const int x1 = DistanceCoordinate(c.call, 4, "PC", c.game->partyColumn);
       const int y1 = DistanceCoordinate(c.call, 5, "PC", c.game->partyRow);
       const int x2 = DistanceCoordinate(c.call, 6, "TARGET", c.game->scriptTargetX);
       const int y2 = DistanceCoordinate(c.call, 7, "TARGET", c.game->scriptTargetY);
       return ApproxDistance(SubtractWide(x2, x1), SubtractWide(y2, y1));
     }},
};

}  // namespace

// Finds the row for the type word, lets it work out a value, compares that with argument 2 by the
// operator in argument 1, and jumps to the tag in argument 3 if the comparison holds.
int ScriptCheck(CScriptCall& call) {
  CGame* game = call.game;
  const char* type = call.Text(0);
  const CheckType* found = nullptr;
  for (const CheckType& row : kCheckTypes)
    if (strcmp(type, row.word) == 0) found = &row;
  if (!found) return call.Fail("Unknown type: %s", type);
  // Has to come before arguments 1 to 3 and the row's extra ones are read.
  if (call.Count() < found->arguments) return call.FailOption(type, "Argument underrun");

  const int given = call.Int(2);
  CheckContext context{call, game, game->activeChar, game->mapGameData, given};
  // The value is worked out before the operator is known to be valid, so FDTRAP rolls its dice
  // even in a statement that then fails.
  const int value = found->value(context);
  // Check has one number to compare with, so it fills both of the last two parameters.
  const ValueTest holds = CompareValueOp(value, call.Text(1), given, given);
  if (holds == ValueTest::kUnknownOperator) return call.Fail("Unknown condition: %s", call.Text(1));
  // A test that does not hold is no failure: the command succeeds without a jump.
  if (holds != ValueTest::kHolds) return 1;
  if (context.message) TDPrintLine("%s", context.message);
  return call.JumpToText(3);
}

namespace {

// What CheckVehicle tests: the vehicle (none allowed) and, at the end, the tag.
struct VehicleCheck {
  CGVehicle* vehicle = nullptr;
  int tagIndex = 0;
};

// Any result other than failed or boarded leaves the vehicle as it was. After boarding it is read
// again from the active character, so that tests later in the same statement see the new one.
int ForceBoardVehicle(VehicleCheck& check, CScriptOption& option) {
  CGame* game = option.call.game;
  const ForceBoardResult boarded = ForceBoard(game);
  if (boarded == ForceBoardResult::kFailed) return option.call.FailQuiet();
  if (boarded == ForceBoardResult::kBoarded) {
    check.vehicle = game->activeChar ? game->activeChar->vehicle : nullptr;
    RequestRedraw(game);
    DrawStatusPanel(game);
  }
  return kOptionNext;
}

// -INCZM: the vehicle parked for the zoom map stands in for none.
int IncludeParkedVehicle(VehicleCheck& check, CScriptOption& option) {
  // Options work in written order: "-INCZM NONE" tests with the parked vehicle counted, while
  // "NONE -INCZM" has already tested without it.
  if (!check.vehicle) check.vehicle = option.call.game->parkedVehicle;
  return kOptionNext;
}

// A test that holds (or, written with "!", fails) jumps to the tag and ends the statement.
int VehicleJumpIf(VehicleCheck& check, CScriptOption& option, int holds, int inverted) {
  // Both values must be exactly 0 or 1. With no vehicle, NONE compares 1 with 0 and jumps; !NONE
  // compares 1 with 1 and goes on to the next word.
  if (holds == inverted) return kOptionNext;
  // The first test that jumps stops the reading, so several tests in one statement work as "or".
  return option.call.JumpToTag(option.call.Int(check.tagIndex)) ? kOptionDone : kOptionFailed;
}

template <int Inverted>
int TestNoVehicle(VehicleCheck& check, CScriptOption& option) {
  return VehicleJumpIf(check, option, check.vehicle == nullptr, Inverted);
}

// No vehicle, or one without a definition, counts as having no hit points, so !HASHP jumps for it.
template <int Inverted>
int TestHasHP(VehicleCheck& check, CScriptOption& option) {
  const CGVehicleDef* def = check.vehicle ? check.vehicle->def : nullptr;
  return VehicleJumpIf(check, option, def && def->hpMax > 0, Inverted);
}

// The type comes from the definition; without a vehicle or definition the plain test fails and
// !VTYPE jumps.
template <int Inverted>
int TestVehicleType(VehicleCheck& check, CScriptOption& option) {
  const CGVehicleDef* def = check.vehicle ? check.vehicle->def : nullptr;
  return VehicleJumpIf(check, option, check.vehicle && def && def->head.type == option.Int(0), Inverted);
}

template <int Inverted>
int TestDefinition(VehicleCheck& check, CScriptOption& option) {
  return VehicleJumpIf(check, option, check.vehicle && check.vehicle->defID == option.Int(0), Inverted);
}

// HP n, or HP n% of the definition's most.
template <int Inverted>
int TestHitPoints(VehicleCheck& check, CScriptOption& option) {
  const CGVehicle* vehicle = check.vehicle;
  const char* text = option.Text(0);
  const int number = option.Int(0);
  int holds = 0;
  // The test of text[0] keeps strlen(text) - 1 from reaching before an empty text. For HP 50% and
  // an hpMax of 80, the vehicle needs 40 hp or more.
  if (vehicle && text[0] && text[strlen(text) - 1] == '%')
    holds = vehicle->def && vehicle->hp >= PercentOf(FitAmount<unsigned short>(number), vehicle->def->hpMax);
  else if (vehicle)
    holds = vehicle->hp >= number;
  // Without a vehicle holds is still 0, so "HP 10" goes on and "!HP 10" jumps.
  return VehicleJumpIf(check, option, holds, Inverted);
}

// The two option words change which vehicle is tested and so belong before the tests they should
// affect. Each "!" row uses the function of its plain row with 1 as template argument.
constexpr ScriptOptionRow<VehicleCheck> kVehicleTests[] = {
    {"-FORCEBOARD", ForceBoardVehicle, 0},
    {"-INCZM", IncludeParkedVehicle, 0},
    {"NONE", TestNoVehicle<0>, 0},
    {"!NONE", TestNoVehicle<1>, 0},
    {"HASHP", TestHasHP<0>, 0},
    {"!HASHP", TestHasHP<1>, 0},
    {"VTYPE", TestVehicleType<0>, 1},
    {"!VTYPE", TestVehicleType<1>, 1, nullptr, "VTYPE"},
    {"HP", TestHitPoints<0>, 1},
    {"!HP", TestHitPoints<1>, 1, nullptr, "HP"},
    {"DEFID", TestDefinition<0>, 1},
    {"!DEFID", TestDefinition<1>, 1, nullptr, "DEFID"},
};

}  // namespace

// Argument 0 picks the vehicle, the last argument is the tag, and the words between are options
// and tests. Finding no vehicle for PC or CPOS is no error, since NONE tests for just that.
int ScriptCheckVehicle(CScriptCall& call) {
  CGame* game = call.game;
  const char* which = call.Text(0);
  VehicleCheck check;
  if (strcmp(which, "PC") == 0) {
    check.vehicle = game->activeChar ? game->activeChar->vehicle : nullptr;
  } else if (strcmp(which, "CURRENT") == 0) {
    if (!call.TakeScriptObject(&check.vehicle)) return 0;
  } else if (strcmp(which, "CPOS") == 0) {
    check.vehicle = GetVehicleAt(game, game->partyColumn, game->partyRow, 1);
  } else {
    return call.Fail("Invalid vehicle: %s", which);
  }
  // Set before the options run, because the tests jump through it. In "PC NONE 20" it is 2, and as
  // the end of the reading it keeps the 20 from being taken for an option.
  check.tagIndex = call.Count() - 1;
  return ReadScriptOptions(call, kVehicleTests, check, {.first = 1, .end = check.tagIndex}) ? 1 : 0;
}
