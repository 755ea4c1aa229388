// The steps CreateCreatureDef and CreateNPCDef share. The options are read
// twice: first every option is checked (known, its values there) and the
// control options noted; then the value options are set, in the order
// written, on the new definition before it enters its list, so that a bad
// value leaves the list as it was. Only then is it stored, recorded for the
// revert and, with -APPLY, given to the map's creatures.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <span>

#include "framework/containers/vp_list.h"
#include "script/dispatch/script_args.h"
#include "script/dispatch/script_call.h"
#include "world/game/game.h"
#include "world/maps/revert_list.h"
#include "world/objects/definition_binding.h"
#include "world/objects/object_list_support.h"

// A value option: its word, how many values follow it, and the setter that
// reads them through the reader (which prints its underrun message) and
// stores them; null for the control options, which the command reads itself.
template <class Def>
struct DefinitionOption {
  const char* word;
  int values;
  int (*set)(CScriptCall& call, CScriptArgs& args, const char* word, Def* def);
};

struct DefinitionControls {
  uint16_t copyID = 0;
  int replace = 0;
  int noRevert = 0;
  int noReplaceUpdate = 0;
  int apply = 0;
};

// What differs between the two kinds.
template <class Def>
struct DefinitionKind {
  CVPList* CGame::* list;
  uint8_t revertKind;
  int (*copy)(const Def* source, Def* target);
  std::span<const DefinitionOption<Def>> options;
};

template <class Def>
const DefinitionOption<Def>* FindDefinitionOption(std::span<const DefinitionOption<Def>> options, const char* word) {
  for (const DefinitionOption<Def>& option : options)
    if (strcmp(word, option.word) == 0) return &option;
  return nullptr;
}

// First pass. 1, or the error path taken.
template <class Def>
int CheckDefinitionOptions(CScriptCall& call, std::span<const DefinitionOption<Def>> options,
                           DefinitionControls* controls) {
  int index = 1;
  CScriptArgs args;
  args.Init(call.Name(), call.Count(), call.line, &index);
  for (; index < call.Count(); ++index) {
    const char* word = call.Text(index);
    const DefinitionOption<Def>* option = FindDefinitionOption(options, word);
    if (!option) return call.InvalidOption(word);
    if (strcmp(word, "-COPY") == 0) {
      int32_t id = 0;
      if (!args.NextInt(word, &id)) return call.FailQuiet();
      controls->copyID = static_cast<uint16_t>(id);
      continue;
    }
    if (strcmp(word, "-REPLACE") == 0) controls->replace = 1;
    else if (strcmp(word, "-NOREV") == 0) controls->noRevert = 1;
    else if (strcmp(word, "-NOREPUPDATE") == 0) controls->noReplaceUpdate = 1;
    else if (strcmp(word, "-APPLY") == 0) controls->apply = 1;
    if (option->values > 0) {
      if (!args.Check(word, option->values)) return call.FailQuiet();
      index += option->values;
    }
  }
  return 1;
}

// Second pass, on the new definition. 1, or the error path taken.
template <class Def>
int SetDefinitionValues(CScriptCall& call, std::span<const DefinitionOption<Def>> options, Def* def) {
  int index = 1;
  CScriptArgs args;
  args.Init(call.Name(), call.Count(), call.line, &index);
  for (; index < call.Count(); ++index) {
    const char* word = call.Text(index);
    const DefinitionOption<Def>* option = FindDefinitionOption(options, word);
    if (option->set) {
      if (!option->set(call, args, word, def)) return 0;
    } else {
      index += option->values;
    }
  }
  return 1;
}

// Steps up to the revert entry: the new definition stands in its list when
// this gives 1 (and *made points to it); on 0 the error path is taken and
// the list is as it was, except after a revert-entry failure (the new
// definition then stays, as every Create command leaves it). A definition
// the new one displaces, replaced or not, is kept for the revert unless
// -NOREV makes the change permanent; either way no creature is left on one
// that is gone.
template <class Def>
int StoreNewDefinition(CScriptCall& call, const DefinitionKind<Def>& kind, const DefinitionControls& controls,
                       Def** made) {
  const uint16_t id = call.UShort(0);
  CVPList* list = call.game ? call.game->*kind.list : nullptr;
  std::unique_ptr<Def> def(new (std::nothrow) Def);
  if (!def || !list) return call.Fail("Could not create def object");
  if (controls.copyID != 0) {
    const Def* source = DefinitionByID<Def>(list, controls.copyID);
    if (!source) return call.Fail("Could not get copy def %d", controls.copyID);
    if (!kind.copy(source, def.get())) return call.Fail("Could not copy def %d", controls.copyID);
  }
  def->head.id = id;
  if (!SetDefinitionValues(call, kind.options, def.get())) return 0;
  Def* old = DefinitionByID<Def>(list, id);
  if (controls.replace && !old) return call.Fail("Could not get replace def %d", id);
  if (id < 1 || id > list->GetSize() || !list->Set(id, def.get())) return call.Fail("Could not add def %d to list", id);
  *made = def.release();
  int recorded = 1;
  if (controls.noRevert) call.game->retiredDefs.Add(old);
  else recorded = RecordTCRevChange(&call.game->tcRevList, call.Name(), kind.revertKind, id, old);
  // Creatures on a definition that is gone take the one at its ID now.
  RebindCurrentCreatures(call.game);
  return recorded ? 1 : call.FailQuiet();
}
