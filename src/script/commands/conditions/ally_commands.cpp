// SelectCreateAlly and CreateAlly: the player picks a free neighbouring
// cell, and an ally of the party is made there.
#include <cstdint>

#include "framework/text/text_console.h"
#include "framework/utilities/checked_numbers.h"
#include "gamedata/definitions/ai_modes.h"
#include "gamedata/definitions/definitions.h"
#include "gamedata/definitions/keyword_tables.h"
#include "gamedata/objects/attack_targets.h"
#include "gamedata/objects/objects.h"
#include "script/commands/conditions/condition_target_commands.h"
#include "script/dispatch/script_call.h"
#include "script/dispatch/script_options.h"
#include "gamedata/definitions/ai_modes.h"
#include "world/game/game.h"
#include "world/game/view/map_view.h"
#include "world/maps/map_positions.h"
#include "world/objects/creature_list.h"
#include "world/objects/object_list_support.h"
#include "world/turns/random_encounters.h"

namespace {

// Two commands joined by the script target. The first prompts for a cell, tests it against the
// move class of the wanted creature and stores it in scriptTargetX and scriptTargetY; the second
// creates the creature at the cell those fields hold. The second does not prompt, so a cell has to
// be stored before it runs. In the first, refusals and a cancelled prompt jump to the tag in
// argument 1, while an unknown creature number fails the call.
constexpr char kNpcID[] = "NPC ID";

struct AllyOptions {
  uint16_t npc = 0;
  int setTarget = 0;
  int setHostile = 0;
};

constexpr ScriptOptionRow<AllyOptions> kAllyOptions[] = {
    {"-NPC", SetOptionName<&AllyOptions::npc, kNpcID>, 1},
    {"-SETTARGET", SetOptionFlag<&AllyOptions::setTarget>, 0},
    {"-SETHOSTILE", SetOptionFlag<&AllyOptions::setHostile>, 0},
};

}  // namespace

int ScriptSelectCreateAlly(CScriptCall& call) {
  CGame* game = call.game;
  const char* kind = call.Text(0);
  uint16_t moveClass = 0;
  int64_t definition = 0;
  const char* end = nullptr;
  // "C12" takes the move class of creature 12. With text left after the number, as in "C12x", the
  // whole word is read as a terrain type instead.
  if (kind[0] == 'C' && ParseBoundedNumber(kind + 1, INT64_MIN, INT64_MAX, &definition, &end) && *end == '\0') {
    // A number outside 16 bits names no creature, never another one.
    uint16_t id = 0;
    const CGCreatureDef* def =
        FitName(definition, &id) ? DefinitionByID<CGCreatureDef>(game->creatureDefs, id) : nullptr;
    if (!def) return call.Fail("Could not get creature %lld", static_cast<long long>(definition));
    moveClass = def->moveClass;
  } else {
    moveClass = FitCode<uint16_t>(ParseTerrainType(kind));
  }
  if (!game->closestTarget) {
    TDPrintLine("-NOT HERE!");
    return call.JumpToTag(call.Int(1));
  }
  int column = 0, row = 0;
  if (!PromptTargetPosition(game, &column, &row)) return call.JumpToTag(call.Int(1));
  if (IsEncLocationBlocked(game, moveClass, column, row)) {
    TDPrintLine("-BLOCKED!");
    return call.JumpToTag(call.Int(1));
  }
  TDNewLine();
  // Stored only once every test has passed, so a refused or cancelled pick keeps the previous
  // script target.
  game->scriptTargetX = FitCode<int16_t>(column);
  game->scriptTargetY = FitCode<int16_t>(row);
  return 1;
}

int ScriptCreateAlly(CScriptCall& call) {
  CGame* game = call.game;
  uint16_t definition = 0;
  if (!call.Names(0, &definition)) return call.Fail("Failed to create and apply creature to map");
  AllyOptions o;
  if (!ReadScriptOptions(call, kAllyOptions, o, 1)) return 0;
  CGCreature* ally = CreateApplyCreature(game, definition, game->scriptTargetX, game->scriptTargetY, o.npc);
  if (!ally) return call.Fail("Failed to create and apply creature to map");
  // Its own setting, which leaves the party alone and fights the party's enemies.
  ally->attackTargets = FitCode<uint8_t>((ally->attackTargets | kTargetsSet | kTargetsPartyEnemies) & ~kTargetsParty);
  if (o.setHostile) ally->aiMode = ai_mode::kHostile;
  RequestRedraw(game);
  // Later commands that take -TARGET, such as Heal and Cure, then act on the ally.
  if (o.setTarget) game->scriptCreature = ally;
  return 1;
}
