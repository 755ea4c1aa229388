// The steps CreateCreatureDef and CreateNPCDef share. The options are read
// twice: first every option is known and the control options noted (a value
// option's values are passed over); then the new definition is stored and
// recorded for the revert, and the value options are set on it in the order
// written, -APPLY giving it to the map's creatures at its place among them. A
// bad or missing value leaves the definition in its list with the values set
// before it.
#pragma once

#include <cstdint>
#include <memory>
#include <new>

#include "framework/containers/vp_list.h"
#include "framework/utilities/checked_numbers.h"
#include "script/dispatch/script_call.h"
#include "script/dispatch/script_options.h"
#include "world/game/game.h"
#include "world/maps/revert_list.h"
#include "world/objects/definition_binding.h"
#include "world/objects/object_list_support.h"

// What one Create command builds: the control options, read on the first
// pass, and the new definition the value options are set on in the second.
template <class Def>
struct DefinitionBuild {
  int32_t copyID = 0;  // whole: one outside 16 bits names no definition
  int replace = 0;
  int noRevert = 0;
  int noReplaceUpdate = 0;
  int apply = 0;
  int applied = 0;     // -APPLY placed the creatures in the second pass
  Def* def = nullptr;  // none on the first pass
};

// A definition command reads its numbers as decimal text held to 32 bits;
// each is then held to its field's width, never wrapped onto another ID or
// a small quantity.
inline int32_t DefinitionNumber(const CScriptOption& option, int value) { return ParseInt32(option.Text(value)); }

// -COPY: the definition the new one starts as a copy of.
template <class Def>
int SetDefinitionCopy(DefinitionBuild<Def>& build, CScriptOption& option) {
  build.copyID = DefinitionNumber(option, 0);
  return kOptionNext;
}

// A kind's option table. The control options (-COPY, -REPLACE, -NOREV,
// -NOREPUPDATE, -APPLY) store into the build on both passes; a value option
// acts only once there is a definition.
template <class Def>
using DefinitionOption = ScriptOptionRow<DefinitionBuild<Def>>;

// A value option's row: read on the second pass, its Values counted there.
template <class Def, int Values, auto Take>
constexpr DefinitionOption<Def> DefinitionValue(const char* word) {
  return {word, SecondPassOption<&DefinitionBuild<Def>::def, Values, Take>, 0};
}

// What differs between the two kinds.
template <class Def>
struct DefinitionKind {
  CVPList* CGame::* list;
  uint8_t revertKind;
  int (*copy)(const Def* source, Def* target);
  ScriptOptionTable<DefinitionBuild<Def>> options;
};

// The first pass: every option known, the controls read.
// 1, or the error path taken.
template <class Def>
int ReadDefinitionControls(CScriptCall& call, const DefinitionKind<Def>& kind, DefinitionBuild<Def>& build) {
  return ReadScriptOptions(call, kind.options, build, 1) ? 1 : 0;
}

// Steps up to the second pass: the new definition stands in its list when
// this gives 1 (and build.def points to it); on 0 the error path is taken and
// the list is as it was, except after a revert-entry failure or a failing
// value option (the new definition then stays, as every Create command
// leaves it). A definition the new one displaces, replaced or not, is kept
// for the revert unless -NOREV makes the change permanent; either way no
// creature is left on one that is gone.
template <class Def>
int StoreNewDefinition(CScriptCall& call, const DefinitionKind<Def>& kind, DefinitionBuild<Def>& build) {
  uint16_t id = 0;
  if (!call.Name(0, &id, "ID")) return 0;
  CVPList* list = call.game->*kind.list;
  std::unique_ptr<Def> def(new (std::nothrow) Def);
  if (!def || !list) return call.Fail("Could not create def object");
  if (build.copyID != 0) {
    uint16_t copyID = 0;
    const Def* source = FitName(build.copyID, &copyID) ? DefinitionByID<Def>(list, copyID) : nullptr;
    if (!source) return call.Fail("Could not get copy def %d", build.copyID);
    if (!kind.copy(source, def.get())) return call.Fail("Could not copy def %d", build.copyID);
  }
  def->head.id = id;
  Def* old = DefinitionByID<Def>(list, id);
  if (build.replace && !old) return call.Fail("Could not get replace def %d", id);
  if (id < 1 || id > list->GetSize() || !list->Set(id, def.get())) return call.Fail("Could not add def %d to list", id);
  build.def = def.release();
  int recorded = 1;
  if (build.noRevert) call.game->retiredDefs.Add(old);
  else recorded = RecordTCRevChange(&call.game->tcRevList, call.Name(), kind.revertKind, id, old);
  // Creatures on a definition that is gone take the one at its ID now.
  RebindCurrentCreatures(call.game);
  if (!recorded) return call.FailQuiet();
  return ReadScriptOptions(call, kind.options, build, 1) ? 1 : 0;
}
