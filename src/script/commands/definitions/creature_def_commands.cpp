// CreateCreatureDef, DeleteCreatureDef and ApplyCreatureTempDefs.
#include <cstdint>

#include "framework/text/text_console.h"
#include "framework/utilities/checked_numbers.h"
#include "gamedata/definitions/definitions.h"
#include "gamedata/definitions/keyword_tables.h"
#include "gamedata/objects/object_map.h"
#include "gamedata/objects/objects.h"
#include "script/commands/definitions/definition_commands.h"
#include "script/commands/definitions/definition_create.h"
#include "script/commands/definitions/definition_options.h"
#include "world/game/view/map_view.h"
#include "world/objects/definition_binding.h"
#include "world/maps/map_entry.h"
#include "script/dispatch/script_call.h"
#include "script/dispatch/script_options.h"
#include "world/objects/creature_list.h"
#include "world/objects/object_tiles.h"

namespace {

using Def = CGCreatureDef;
using Build = DefinitionBuild<Def>;
using Option = DefinitionOption<Def>;

int SetTile(Build& build, CScriptOption& option) {
  if (build.def) StoreClamped(build.def->head.tile, DefinitionNumber(option, 0));
  return kOptionNext;
}

int SetViewTile(Build& build, CScriptOption& option) {
  if (build.def) StoreClamped(build.def->head.viewTile, DefinitionNumber(option, 0));
  return kOptionNext;
}

// Words as the object-definition file writes them, read by its own tables.
int SetMoveClass(Build& build, CScriptOption& option) {
  if (build.def) build.def->moveClass = FitCode<uint16_t>(ParseTerrainType(option.Text(0)));
  return kOptionNext;
}

// count "d" sides "+" bonus, each held to its field; the parts the text
// lacks keep their values.
int SetDamage(Build& build, CScriptOption& option) {
  if (!build.def) return kOptionNext;
  const char* text = option.Text(0);
  int64_t values[3] = {};
  const char* at = text;
  int read = 0;
  for (const char separator : {'\0', 'd', '+'}) {
    if (separator && *at++ != separator) break;
    if (!ParseBoundedNumber(at, INT64_MIN, INT64_MAX, &values[read], &at)) break;
    ++read;
  }
  if (read < 1) return option.call.FailOption(option.word, "Could not set damage \"%s\"", text);
  StoreClamped(build.def->damageCount, values[0]);
  if (read > 1) StoreClamped(build.def->damageSides, values[1]);
  if (read > 2) StoreClamped(build.def->damageBonus, values[2]);
  return kOptionNext;
}

int SetSaves(Build& build, CScriptOption& option) {
  if (!build.def) return kOptionNext;
  int value = 0;
  for (uint16_t& save : build.def->saves) StoreClamped(save, DefinitionNumber(option, value++));
  return kOptionNext;
}

int SetFearless(Build& build, CScriptOption&) {
  if (build.def) build.def->behaviourFlags |= kCreatureFearless;
  return kOptionNext;
}

int SetType(Build& build, CScriptOption& option) {
  if (build.def) StoreClamped(build.def->typeValues[0], DefinitionNumber(option, 0));
  return kOptionNext;
}

int SetTemporary(Build& build, CScriptOption&) {
  if (build.def) build.def->defFlags |= kDefTemporary;
  return kOptionNext;
}

// Set to state 0 and applied as the map loader applies a creature. One
// already on the map leaves its cell first, so it never stands there twice.
int PlaceOnDefinition(CGame* game, CGCreature* creature, CGCreatureDef* def, int position) {
  if (creature->head.state != kObjectOffMap)
    RemoveKindFromCell(game, creature->head.x, creature->head.y, kQMapCreature, FitCode<uint16_t>(position));
  creature->head.state = kObjectOnMap;
  RequestRedraw(game);
  return ApplyCreature(game, creature, def, FitCode<uint16_t>(position));
}

// The current map's creatures of the definition ID, in list order.
template <class Body>
void ForEachCreatureOf(CGame* game, uint16_t id, Body body) {
  for (int position = 1; game->creatures && position <= game->creatures->GetSize(); ++position) {
    auto* creature = ObjectAt<CGCreature>(game->creatures, position);
    if (creature && creature->defID == id) body(creature, position);
  }
}

// -APPLY at its place in the second pass: the creatures of the definition
// placed on it as the map loader would, so that the options after it still
// change what they use. On a map restored from memory they are only bound,
// at the end.
int ApplyAtItsPlace(Build& build, CScriptOption& option) {
  build.apply = 1;
  CGame* game = option.call.game;
  if (!build.def || (game->mapBits & kMapBitRestored)) return kOptionNext;
  build.applied = 1;
  Def* def = build.def;
  ForEachCreatureOf(game, def->head.id, [&](CGCreature* creature, int position) {
    PlaceOnDefinition(game, creature, def, position);
  });
  return kOptionNext;
}

constexpr Option kOptions[] = {
    {"-COPY", SetDefinitionCopy<Def>, 1},
    {"-REPLACE", SetOptionFlag<&Build::replace>, 0},
    {"-NOREV", SetOptionFlag<&Build::noRevert>, 0},
    {"-NOREPUPDATE", SetOptionFlag<&Build::noReplaceUpdate>, 0},
    {"-APPLY", ApplyAtItsPlace, 0},
    DefinitionValue<Def, 1, SetDefinitionName<Def>>("-NAME"),
    DefinitionValue<Def, 1, SetTile>("-TILE"),
    DefinitionValue<Def, 1, SetViewTile>("-VTILE"),
    DefinitionValue<Def, 1, SetMoveClass>("-TCAP"),
    DefinitionValue<Def, 1, SetDefinitionAIMode<Def>>("-AI"),
    DefinitionValue<Def, 1, SetDefinitionNumber<Def, &Def::hpMax>>("-HP"),
    DefinitionValue<Def, 1, SetDefinitionNumber<Def, &Def::ac>>("-AC"),
    DefinitionValue<Def, 1, SetDefinitionNumber<Def, &Def::attackBonus>>("-AB"),
    DefinitionValue<Def, 1, SetDamage>("-DAMAGE"),
    DefinitionValue<Def, 1, SetDefinitionNumber<Def, &Def::range>>("-RANGE"),
    DefinitionValue<Def, 1, SetDefinitionNumber<Def, &Def::rangeFX>>("-RANGEFX"),
    DefinitionValue<Def, 1, SetDefinitionNumber<Def, &Def::attackDelay>>("-ADELAY"),
    DefinitionValue<Def, 3, SetSaves>("-SAVES"),
    DefinitionValue<Def, 0, SetFearless>("-FEARLESS"),
    DefinitionValue<Def, 1, SetDefinitionNumber<Def, &Def::xp>>("-XP"),
    DefinitionValue<Def, 1, SetDefinitionNumber<Def, &Def::killTreasure>>("-TREASURE"),
    DefinitionValue<Def, 1, SetDefinitionNumber<Def, &Def::eGroup>>("-EGROUP"),
    DefinitionValue<Def, 1, SetDefinitionNumber<Def, &Def::attackEffect>>("-AREFFECT"),
    DefinitionValue<Def, 1, SetDefinitionNumber<Def, &Def::effectPower>>("-EPOWER"),
    DefinitionValue<Def, 1, SetDefinitionNumber<Def, &Def::resistanceGroup>>("-RESISTANCE"),
    DefinitionValue<Def, 1, SetDefinitionNumber<Def, &Def::killScript>>("-KILLSCRIPT"),
    DefinitionValue<Def, 1, SetType>("-TYPE"),
    DefinitionValue<Def, 1, SetDefinitionNumber<Def, &Def::powerLevel>>("-PLEVEL"),
    DefinitionValue<Def, 0, SetTemporary>("-TEMPDEF"),
};

const DefinitionKind<Def> kCreatureKind = {&CGame::creatureDefs, kTCRevCreatureDef, CopyCreatureDef, kOptions};

}  // namespace

int ScriptCreateCreatureDef(CScriptCall& call) {
  if (!call.Need(1)) return 0;
  Build build;
  if (!ReadDefinitionControls(call, kCreatureKind, build)) return 0;
  if (!StoreNewDefinition(call, kCreatureKind, build)) return 0;
  Def* def = build.def;
  CGame* game = call.game;
  const uint16_t id = def->head.id;
  if (build.applied) {
    // Placed in the second pass; the replacement update is not made.
  } else if (build.replace && !build.noReplaceUpdate) {
    ForEachCreatureOf(game, id, [&](CGCreature* creature, int) {
      creature->def = def;
      if (!(creature->flags2 & kCreatureTempRepDef)) {
        creature->hp = ClampShort(def->hpMax);
        creature->flags2 |= kCreatureTempRepDef;
      }
    });
    def->defFlags |= kDefTempReplacement;
  } else if (build.apply) {
    // On a map restored from memory its creatures are only bound again.
    ForEachCreatureOf(game, id, [&](CGCreature* creature, int) { creature->def = def; });
  }
  return 1;
}

int ScriptDeleteCreatureDef(CScriptCall& call) {
  if (!call.Need(1)) return 0;
  uint16_t id = 0;
  if (!call.Name(0, &id, "ID")) return 0;
  // Its creatures keep the deleted definition until the map is next set up,
  // even if a new one is made at the ID meanwhile.
  if (!DeleteCreatureDefKeepingCreatures(call.game, id)) return call.Fail("Could not delete ID %d", id);
  return 1;
}

int ScriptApplyCreatureTempDefs(CScriptCall& call) {
  CGame* game = call.game;
  if (!game->creatures) return 1;
  for (int position = 1; position <= game->creatures->GetSize(); ++position) {
    auto* creature = ObjectAt<CGCreature>(game->creatures, position);
    if (!creature || !(creature->flags2 & kCreatureTempDef)) continue;
    auto* def = DefinitionByID<Def>(game->creatureDefs, creature->defID);
    if (!def) {
      TDPrintLine("SCRIPT ERROR (%s): Could not get definition %d", call.Name(), creature->defID);
      continue;
    }
    PlaceOnDefinition(game, creature, def, position);
  }
  return 1;
}
