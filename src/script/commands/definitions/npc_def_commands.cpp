// CreateNPCDef and DeleteNPCDef.
#include <cstdint>

#include "framework/utilities/checked_numbers.h"
#include "framework/utilities/utilities.h"
#include "gamedata/definitions/definitions.h"
#include "gamedata/definitions/keyword_tables.h"
#include "gamedata/objects/object_map.h"
#include "gamedata/objects/objects.h"
#include "script/commands/definitions/definition_commands.h"
#include "script/commands/definitions/definition_create.h"
#include "script/commands/definitions/definition_options.h"
#include "script/dispatch/script_call.h"
#include "script/dispatch/script_options.h"
#include "world/game/view/map_view.h"
#include "world/objects/creature_list.h"
#include "world/objects/object_tiles.h"

namespace {

using Def = CGNPCDef;
using Build = DefinitionBuild<Def>;
using Option = DefinitionOption<Def>;

int SetLook(Build& build, CScriptOption& option) {
  if (!build.def) return kOptionNext;
  if (!UpdateAllocString(&build.def->head.look, option.Text(0)))
    return option.call.FailOption(option.word, "Could not set look field");
  return kOptionNext;
}

int SetSimpleConversation(Build& build, CScriptOption& option) {
  if (!build.def) return kOptionNext;
  if (!UpdateAllocString(&build.def->talk, option.Text(0)))
    return option.call.FailOption(option.word, "Could not set simple conv");
  return kOptionNext;
}

template <uint8_t Bit>
int SetFlag(Build& build, CScriptOption&) {
  if (build.def) build.def->npcFlags |= Bit;
  return kOptionNext;
}

// Every creature of the NPC definition set to state 0 and applied with its
// own creature definition, which binds it to the new NPC definition. One
// already on the map leaves its cell first.
int ApplyToCreatures(CScriptCall& call, uint16_t id) {
  CGame* game = call.game;
  for (int position = 1; game->creatures && position <= game->creatures->GetSize(); ++position) {
    auto* creature = ObjectAt<CGCreature>(game->creatures, position);
    if (!creature || creature->npcID != id) continue;
    auto* def = DefinitionByID<CGCreatureDef>(game->creatureDefs, creature->defID);
    if (!def) return call.FailOption("-APPLY", "Could not get definition %d", creature->defID);
    if (creature->head.state != kObjectOffMap)
      RemoveKindFromCell(game, creature->head.x, creature->head.y, kQMapCreature, FitCode<uint16_t>(position));
    creature->head.state = kObjectOnMap;
    RequestRedraw(game);
    ApplyCreature(game, creature, def, FitCode<uint16_t>(position));
  }
  return 1;
}

// -APPLY at its place in the second pass; a failure leaves the definition
// in its list with what the options before it set.
int ApplyAtItsPlace(Build& build, CScriptOption& option) {
  build.apply = 1;
  if (!build.def) return kOptionNext;
  return ApplyToCreatures(option.call, build.def->head.id) ? kOptionNext : kOptionFailed;
}

constexpr Option kOptions[] = {
    {"-COPY", SetDefinitionCopy<Def>, 1},
    {"-REPLACE", SetOptionFlag<&Build::replace>, 0},
    {"-NOREV", SetOptionFlag<&Build::noRevert>, 0},
    {"-APPLY", ApplyAtItsPlace, 0},
    DefinitionValue<Def, 1, SetDefinitionName<Def>>("-NAME"),
    DefinitionValue<Def, 1, SetLook>("-LOOK"),
    DefinitionValue<Def, 1, SetSimpleConversation>("-SCONV"),
    DefinitionValue<Def, 1, SetDefinitionNumber<Def, &Def::convScript>>("-CCONV"),
    DefinitionValue<Def, 1, SetDefinitionNumber<Def, &Def::store>>("-STORE"),
    DefinitionValue<Def, 1, SetDefinitionAIMode<Def>>("-AI"),
    DefinitionValue<Def, 1, SetDefinitionNumber<Def, &Def::anchor>>("-ANCHOR"),
    DefinitionValue<Def, 0, SetFlag<kNPCNoCheckRep>>("-NOCHECKREP"),
    DefinitionValue<Def, 0, SetFlag<kNPCCombatTalk>>("-COMBATTALK"),
    DefinitionValue<Def, 0, SetFlag<kNPCNoCombat>>("-NOCOMBAT"),
    DefinitionValue<Def, 0, SetFlag<kNPCHideName>>("-HIDENAME"),
    DefinitionValue<Def, 0, SetFlag<kNPCNoSetMet>>("-NOSETMET"),
};

const DefinitionKind<Def> kNPCKind = {&CGame::npcDefs, kTCRevNPCDef, CopyNPCDef, kOptions};

}  // namespace

int ScriptCreateNPCDef(CScriptCall& call) {
  if (!call.Need(1)) return 0;
  Build build;
  if (!ReadDefinitionControls(call, kNPCKind, build)) return 0;
  if (!StoreNewDefinition(call, kNPCKind, build)) return 0;
  Def* def = build.def;
  if (build.replace) {
    CVPList* creatures = call.game->creatures;
    for (int position = 1; creatures && position <= creatures->GetSize(); ++position) {
      auto* creature = ObjectAt<CGCreature>(creatures, position);
      if (creature && creature->npcID == def->head.id) creature->npc = def;
    }
  }
  return 1;
}

int ScriptDeleteNPCDef(CScriptCall& call) {
  if (!call.Need(1)) return 0;
  uint16_t id = 0;
  if (!call.Name(0, &id, "ID")) return 0;
  if (!RetireNPCDef(call.game, id)) return call.Fail("Could not delete ID %d", id);
  // Its creatures go on as plain creatures, and are saved as such: a list
  // line that names a missing NPC definition holds its creature off the map.
  MakeNPCsPlain(call.game, id);
  RebindCurrentCreatures(call.game);
  return 1;
}
