// CreateCreatureDef, DeleteCreatureDef and ApplyCreatureTempDefs.
#include <cstdint>
#include <cstdio>

#include "framework/text/text_console.h"
#include "gamedata/definitions/definitions.h"
#include "gamedata/definitions/keyword_tables.h"
#include "gamedata/objects/object_map.h"
#include "gamedata/objects/objects.h"
#include "script/commands/definitions/definition_commands.h"
#include "script/commands/definitions/definition_create.h"
#include "script/commands/definitions/definition_options.h"
#include "world/maps/map_entry.h"
#include "world/objects/creature_list.h"
#include "world/objects/object_tiles.h"

namespace {

using Def = CGCreatureDef;
using Option = DefinitionOption<Def>;

int SetTile(CScriptCall& call, CScriptArgs& args, const char* word, Def* def) {
  int32_t value = 0;
  if (!NextDefinitionNumber(call, args, word, &value)) return 0;
  def->head.tile = static_cast<uint16_t>(value);
  return 1;
}

int SetViewTile(CScriptCall& call, CScriptArgs& args, const char* word, Def* def) {
  int32_t value = 0;
  if (!NextDefinitionNumber(call, args, word, &value)) return 0;
  def->head.viewTile = static_cast<uint16_t>(value);
  return 1;
}

// Words as the object-definition file writes them, read by its own tables.
int SetMoveClass(CScriptCall& call, CScriptArgs& args, const char* word, Def* def) {
  const char* text = nullptr;
  if (!NextDefinitionText(call, args, word, &text)) return 0;
  def->moveClass = static_cast<uint16_t>(ParseTerrainType(text));
  return 1;
}

// count "d" sides "+" bonus; the parts the text lacks keep their values.
int SetDamage(CScriptCall& call, CScriptArgs& args, const char* word, Def* def) {
  const char* text = nullptr;
  if (!NextDefinitionText(call, args, word, &text)) return 0;
  unsigned short count = 0, sides = 0;
  short bonus = 0;
  const int read = sscanf(text, "%hud%hu+%hd", &count, &sides, &bonus);
  if (read < 1) return call.FailOption(word, "Could not set damage \"%s\"", text);
  def->damageCount = count;
  if (read > 1) def->damageSides = sides;
  if (read > 2) def->damageBonus = bonus;
  return 1;
}

int SetSaves(CScriptCall& call, CScriptArgs& args, const char* word, Def* def) {
  if (!args.Check(word, 3)) return call.FailQuiet();
  for (uint16_t& save : def->saves) save = static_cast<uint16_t>(args.NextIntNoCheck());
  return 1;
}

int SetFearless(CScriptCall&, CScriptArgs&, const char*, Def* def) {
  def->behaviourFlags |= kCreatureFearless;
  return 1;
}

int SetType(CScriptCall& call, CScriptArgs& args, const char* word, Def* def) {
  int32_t value = 0;
  if (!NextDefinitionNumber(call, args, word, &value)) return 0;
  def->typeValues[0] = static_cast<uint8_t>(value);
  return 1;
}

int SetTemporary(CScriptCall&, CScriptArgs&, const char*, Def* def) {
  def->defFlags |= kDefTemporary;
  return 1;
}

const Option kOptions[] = {
    {"-COPY", 1, nullptr},
    {"-REPLACE", 0, nullptr},
    {"-NOREV", 0, nullptr},
    {"-NOREPUPDATE", 0, nullptr},
    {"-APPLY", 0, nullptr},
    {"-NAME", 1, SetDefinitionName<Def>},
    {"-TILE", 1, SetTile},
    {"-VTILE", 1, SetViewTile},
    {"-TCAP", 1, SetMoveClass},
    {"-AI", 1, SetDefinitionAIMode<Def>},
    {"-HP", 1, SetDefinitionNumber<Def, &Def::hpMax>},
    {"-AC", 1, SetDefinitionNumber<Def, &Def::ac>},
    {"-AB", 1, SetDefinitionNumber<Def, &Def::attackBonus>},
    {"-DAMAGE", 1, SetDamage},
    {"-RANGE", 1, SetDefinitionNumber<Def, &Def::range>},
    {"-RANGEFX", 1, SetDefinitionNumber<Def, &Def::rangeFX>},
    {"-ADELAY", 1, SetDefinitionNumber<Def, &Def::attackDelay>},
    {"-SAVES", 3, SetSaves},
    {"-FEARLESS", 0, SetFearless},
    {"-XP", 1, SetDefinitionNumber<Def, &Def::xp>},
    {"-TREASURE", 1, SetDefinitionNumber<Def, &Def::killTreasure>},
    {"-EGROUP", 1, SetDefinitionNumber<Def, &Def::eGroup>},
    {"-AREFFECT", 1, SetDefinitionNumber<Def, &Def::attackEffect>},
    {"-EPOWER", 1, SetDefinitionNumber<Def, &Def::effectPower>},
    {"-RESISTANCE", 1, SetDefinitionNumber<Def, &Def::resistanceGroup>},
    {"-KILLSCRIPT", 1, SetDefinitionNumber<Def, &Def::killScript>},
    {"-TYPE", 1, SetType},
    {"-PLEVEL", 1, SetDefinitionNumber<Def, &Def::powerLevel>},
    {"-TEMPDEF", 0, SetTemporary},
};

const DefinitionKind<Def> kCreatureKind = {&CGame::creatureDefs, kTCRevCreatureDef, CopyCreatureDef, kOptions};

// Set to state 0 and applied as the map loader applies a creature. One
// already on the map leaves its cell first, so it never stands there twice.
int PlaceOnDefinition(CGame* game, CGCreature* creature, CGCreatureDef* def, int position) {
  if (creature->head.state != 1)
    RemoveKindFromCell(game, creature->head.x, creature->head.y, kQMapCreature, static_cast<uint16_t>(position));
  creature->head.state = 0;
  game->redrawNeeded = 1;
  return ApplyCreature(game, creature, def, static_cast<uint16_t>(position));
}

// The current map's creatures of the definition ID, in list order.
template <class Body>
void ForEachCreatureOf(CGame* game, uint16_t id, Body body) {
  for (int position = 1; game->creatures && position <= game->creatures->GetSize(); ++position) {
    auto* creature = ObjectAt<CGCreature>(game->creatures, position);
    if (creature && creature->defID == id) body(creature, position);
  }
}

}  // namespace

int ScriptCreateCreatureDef(CScriptCall& call) {
  if (!call.Need(1)) return 0;
  DefinitionControls controls;
  if (!CheckDefinitionOptions<Def>(call, kOptions, &controls)) return 0;
  Def* def = nullptr;
  if (!StoreNewDefinition(call, kCreatureKind, controls, &def)) return 0;
  CGame* game = call.game;
  const uint16_t id = def->head.id;
  if (controls.apply && !(game->mapBits & kMapBitRestored)) {
    // Placed as the map loader would; the replacement update is not made.
    ForEachCreatureOf(game, id, [&](CGCreature* creature, int position) {
      PlaceOnDefinition(game, creature, def, position);
    });
  } else if (controls.replace && !controls.noReplaceUpdate) {
    ForEachCreatureOf(game, id, [&](CGCreature* creature, int) {
      creature->def = def;
      if (!(creature->flags2 & kCreatureTempRepDef)) {
        creature->hp = static_cast<int16_t>(def->hpMax);
        creature->flags2 |= kCreatureTempRepDef;
      }
    });
    def->defFlags |= kDefTempReplacement;
  } else if (controls.apply) {
    // On a map restored from memory its creatures are only bound again.
    ForEachCreatureOf(game, id, [&](CGCreature* creature, int) { creature->def = def; });
  }
  return 1;
}

int ScriptDeleteCreatureDef(CScriptCall& call) {
  if (!call.Need(1)) return 0;
  const uint16_t id = call.UShort(0);
  if (!RetireCreatureDef(call.game, id)) return call.Fail("Could not delete ID %d", id);
  // Its creatures take what stands at the ID now: nothing, so they leave the map.
  RebindCurrentCreatures(call.game);
  return 1;
}

int ScriptApplyCreatureTempDefs(CScriptCall& call) {
  CGame* game = call.game;
  if (!game || !game->creatures) return 1;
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
