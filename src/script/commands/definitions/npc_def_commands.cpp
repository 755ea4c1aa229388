// CreateNPCDef and DeleteNPCDef.
#include <cstdint>

#include "framework/utilities/utilities.h"
#include "gamedata/definitions/definitions.h"
#include "gamedata/definitions/keyword_tables.h"
#include "gamedata/objects/object_map.h"
#include "gamedata/objects/objects.h"
#include "script/commands/definitions/definition_commands.h"
#include "script/commands/definitions/definition_create.h"
#include "script/commands/definitions/definition_options.h"
#include "world/objects/creature_list.h"
#include "world/objects/object_tiles.h"

namespace {

using Def = CGNPCDef;
using Option = DefinitionOption<Def>;

int SetLook(CScriptCall& call, CScriptArgs& args, const char* word, Def* def) {
  const char* text = nullptr;
  if (!NextDefinitionText(call, args, word, &text)) return 0;
  if (!UpdateAllocString(&def->head.look, text)) return call.FailOption(word, "Could not set look field");
  return 1;
}

int SetSimpleConversation(CScriptCall& call, CScriptArgs& args, const char* word, Def* def) {
  const char* text = nullptr;
  if (!NextDefinitionText(call, args, word, &text)) return 0;
  if (!UpdateAllocString(&def->talk, text)) return call.FailOption(word, "Could not set simple conv");
  return 1;
}

template <uint8_t Bit>
int SetFlag(CScriptCall&, CScriptArgs&, const char*, Def* def) {
  def->npcFlags |= Bit;
  return 1;
}

const Option kOptions[] = {
    {"-COPY", 1, nullptr},
    {"-REPLACE", 0, nullptr},
    {"-NOREV", 0, nullptr},
    {"-APPLY", 0, nullptr},
    {"-NAME", 1, SetDefinitionName<Def>},
    {"-LOOK", 1, SetLook},
    {"-SCONV", 1, SetSimpleConversation},
    {"-CCONV", 1, SetDefinitionNumber<Def, &Def::convScript>},
    {"-STORE", 1, SetDefinitionNumber<Def, &Def::store>},
    {"-AI", 1, SetDefinitionAIMode<Def>},
    {"-ANCHOR", 1, SetDefinitionNumber<Def, &Def::anchor>},
    {"-NOCHECKREP", 0, SetFlag<kNPCNoCheckRep>},
    {"-COMBATTALK", 0, SetFlag<kNPCCombatTalk>},
    {"-NOCOMBAT", 0, SetFlag<kNPCNoCombat>},
    {"-HIDENAME", 0, SetFlag<kNPCHideName>},
    {"-NOSETMET", 0, SetFlag<kNPCNoSetMet>},
};

const DefinitionKind<Def> kNPCKind = {&CGame::npcDefs, kTCRevNPCDef, CopyNPCDef, kOptions};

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
    if (creature->head.state != 1)
      RemoveKindFromCell(game, creature->head.x, creature->head.y, kQMapCreature, static_cast<uint16_t>(position));
    creature->head.state = 0;
    game->redrawNeeded = 1;
    ApplyCreature(game, creature, def, static_cast<uint16_t>(position));
  }
  return 1;
}

}  // namespace

int ScriptCreateNPCDef(CScriptCall& call) {
  if (!call.Need(1)) return 0;
  DefinitionControls controls;
  if (!CheckDefinitionOptions<Def>(call, kOptions, &controls)) return 0;
  Def* def = nullptr;
  if (!StoreNewDefinition(call, kNPCKind, controls, &def)) return 0;
  if (controls.apply && !ApplyToCreatures(call, def->head.id)) return 0;
  if (controls.replace) {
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
  const uint16_t id = call.UShort(0);
  if (!RetireNPCDef(call.game, id)) return call.Fail("Could not delete ID %d", id);
  // Its creatures go on as plain creatures until a definition stands at the ID again.
  RebindCurrentCreatures(call.game);
  return 1;
}
