#include "script/commands/scriptval_command.h"

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "framework/containers/vp_list.h"
#include "framework/text/text_console.h"
#include "gamedata/character/character.h"
#include "gamedata/objects/byte_lists.h"
#include "gamedata/objects/objects.h"
#include "gamedata/rules/rule_utilities.h"
#include "script/commands/scriptval_refs.h"
#include "script/dispatch/script_call.h"
#include "script/engine/script_engine.h"
#include "world/game/game.h"
#include "world/party/party_active.h"

namespace {

// The working registers of one statement; nothing is written back unless an
// operation stores it.
struct Registers {
  CScriptRef ref;
  int32_t number = 0;
};

// A decimal number as "%d" reads it, kept inside 32 bits. 0 when the text
// does not begin with one.
int ReadNumber(const char* text, int32_t* value) {
  if (!text) return 0;
  char* end = nullptr;
  errno = 0;
  long long read = strtoll(text, &end, 10);
  if (end == text) return 0;
  if (read > INT32_MAX) read = INT32_MAX;
  if (read < INT32_MIN) read = INT32_MIN;
  *value = static_cast<int32_t>(read);
  return 1;
}

int32_t Wrapped(int64_t value) { return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(value))); }

// One operation: its word, how many values follow it, and what it does with
// them (the values start at index `at`).
struct Operation {
  const char* word;
  int values;
  int (*run)(CScriptCall& call, Registers& registers, int at);
};

int GetTargetVal(CScriptCall& call, Registers& r, int) {
  r.ref = CScriptRef();
  r.ref.object = call.game->scriptObject;
  return 1;
}

int SetTargetVal(CScriptCall& call, Registers& r, int) {
  if (r.ref.creature) return call.FailOption("-SETTARGETVAL", "A creature cannot be the script object");
  call.game->scriptObject = r.ref.object;
  return 1;
}

int GetCreatureVal(CScriptCall& call, Registers& r, int) {
  r.ref = CScriptRef();
  r.ref.creature = call.game->killedCreature;
  return 1;
}

int SetCreatureVal(CScriptCall& call, Registers& r, int) {
  if (!r.ref.creature && !r.ref.IsNone())
    return call.FailOption("-SETCREATUREVAL", "Reference is a %s, not a creature", r.ref.object.KindName());
  call.game->killedCreature = r.ref.creature;
  return 1;
}

int GetAChar(CScriptCall& call, Registers& r, int) {
  r.ref = CScriptRef();
  r.ref.object.Set(call.game->activeChar);
  return 1;
}

int IsPartyMember(const CGame* game, const CGPC* pc) {
  if (!pc) return 0;
  if (pc == game->activeChar) return 1;
  if (!game->party) return 0;
  for (int slot = 1; slot <= game->party->GetSize(); ++slot)
    if (game->party->Get(slot) == pc) return 1;
  return 0;
}

// Only a member of the party can be made the active character.
int SetAChar(CScriptCall& call, Registers& r, int) {
  CGPC* pc = r.ref.object.Get<CGPC>();
  if (!IsPartyMember(call.game, pc)) return call.FailOption("-SETACHAR", "Reference is no member of the party");
  if (pc != call.game->activeChar && !MakeActiveMember(call.game, pc))
    return call.FailOption("-SETACHAR", "Could not make the character active");
  return 1;
}

int SetDefO(CScriptCall& call, Registers& r, int at) {
  const uint16_t tag = call.UShort(at);
  const int index = call.Int(at + 1);
  const std::string handle = call.game->scriptRefs.Add(call.engine, r.ref);
  std::string text = handle;
  if (!call.engine->SetDefArg(tag, index, text.data(), 1)) {
    call.game->scriptRefs.Remove(handle);
    return call.FailOption("-SETDEFO", "Failed to set def command line %d arg %d to %s", tag, index, handle.c_str());
  }
  return 1;
}

int GetDefO(CScriptCall& call, Registers& r, int at) {
  const uint16_t tag = call.UShort(at);
  const int index = call.Int(at + 1);
  // A text that is no handle this run handed out is refused like a missing one.
  if (!call.game->scriptRefs.Find(call.engine->GetDefArg(tag, index), &r.ref))
    return call.FailOption("-GETDEFO", "Failed to get value from def command line %d arg %d", tag, index);
  return 1;
}

// No reference the program hands out is a list of references.
int GetArrayVal(CScriptCall& call, Registers& r, int at) {
  return call.FailOption("-GETARRAYVAL", "Reference is no list (%s, element %d)",
                         r.ref.creature ? "creature" : r.ref.object.KindName(), call.Short(at));
}

int CreatureToPos(CScriptCall& call, Registers&, int) {
  const CGCreature* creature = call.game->killedCreature;
  if (!creature) return call.FailOption("-CREATURETOPOS", "Creature value undefined");
  call.game->scriptTargetX = creature->head.x;
  call.game->scriptTargetY = creature->head.y;
  return 1;
}

// Only the record's coordinates move; the object map keeps the creature.
int PosToCreature(CScriptCall& call, Registers&, int) {
  CGCreature* creature = call.game->killedCreature;
  if (!creature) return call.FailOption("-POSTOCREATURE", "Creature value undefined");
  creature->head.x = call.game->scriptTargetX;
  creature->head.y = call.game->scriptTargetY;
  return 1;
}

int SetN(CScriptCall& call, Registers& r, int at) {
  const char* value = call.Text(at);
  int32_t operand = 0;
  if (value[0] == '+' || value[0] == '-') {
    ReadNumber(value + 1, &operand);
    r.number = Wrapped(int64_t{r.number} + (value[0] == '+' ? int64_t{operand} : -int64_t{operand}));
  } else {
    ReadNumber(value, &operand);
    r.number = operand;
  }
  return 1;
}

int GetNumberVal(CScriptCall& call, Registers& r, int) {
  r.number = call.game->scriptNumber;
  return 1;
}

int SetNumberVal(CScriptCall& call, Registers& r, int) {
  call.game->scriptNumber = r.number;
  return 1;
}

int GetAmountVal(CScriptCall& call, Registers& r, int) {
  r.number = call.game->scriptAmount;
  return 1;
}

int SetAmountVal(CScriptCall& call, Registers& r, int) {
  call.game->scriptAmount = r.number;
  return 1;
}

int SetDefN(CScriptCall& call, Registers& r, int at) {
  const uint16_t tag = call.UShort(at);
  const int index = call.Int(at + 1);
  std::string text = std::to_string(r.number);
  if (!call.engine->SetDefArg(tag, index, text.data(), 1))
    return call.FailOption("-SETDEFN", "Failed to set def command line %d arg %d to %s", tag, index, text.c_str());
  return 1;
}

int GetDefN(CScriptCall& call, Registers& r, int at) {
  const uint16_t tag = call.UShort(at);
  const int index = call.Int(at + 1);
  if (!ReadNumber(call.engine->GetDefArg(tag, index), &r.number))
    return call.FailOption("-GETDEFN", "Failed to get value from def command line %d arg %d", tag, index);
  return 1;
}

CBList* Flags(CGame* game) { return game->activeChar ? game->activeChar->flags : nullptr; }

int GetFlag(CScriptCall& call, Registers& r, int at) {
  uint8_t value = 0;
  CBList* flags = Flags(call.game);
  if (!flags || !flags->Get(call.Int(at), &value)) return call.FailOption("-GETFLAG", "Could not get value");
  r.number = value;
  return 1;
}

int SetFlag(CScriptCall& call, Registers& r, int at) {
  const int flag = call.Int(at);
  CBList* flags = Flags(call.game);
  if (!flags || !flags->Set(flag, static_cast<uint8_t>(r.number)))
    return call.FailOption("-SETFLAG", "Could not set new value for flag %d", flag);
  return 1;
}

int GetKeyWord(CScriptCall& call, Registers& r, int at) {
  r.number = call.engine->FindKeyWord(call.Text(at));
  return 1;
}

int SetKeyWord(CScriptCall& call, Registers& r, int at) {
  const char* keyword = call.Text(at);
  if (!call.engine->AddKeyWord(keyword, static_cast<uint16_t>(r.number)))
    return call.FailOption("-SETKEYWORD", "Could not add keyword \"%s\"", keyword);
  return 1;
}

// "low-high", "n" or "-n": a high below the low is raised to it.
void ReadRange(const char* text, int32_t* low, int32_t* high) {
  *low = *high = 0;
  char* end = nullptr;
  long long first = strtoll(text, &end, 10);
  if (end == text) return;
  *low = static_cast<int32_t>(first < INT32_MIN ? INT32_MIN : first > INT32_MAX ? INT32_MAX : first);
  if (*end == '-') ReadNumber(end + 1, high);
  if (*high < *low) *high = *low;
}

int CheckN(CScriptCall& call, Registers& r, int at) {
  const char* op = call.Text(at);
  int32_t low = 0, high = 0;
  ReadRange(call.Text(at + 1), &low, &high);
  const int holds = CompareValueOp(r.number, op, low, high);
  if (holds < 0) return call.FailOption("-CHECKN", "Unknown condition: %s", op);
  // The jump takes effect when the statement ends; the operations after it run.
  if (holds && !call.engine->Goto(call.Text(at + 2)))
    return call.FailOption("-CHECKN", "Invalid tag %s", call.Text(at + 2));
  return 1;
}

int DisplayN(CScriptCall&, Registers& r, int) {
  TDPrint("%d", r.number);
  return 1;
}

constexpr Operation kOperations[] = {
    {"-GETTARGETVAL", 0, GetTargetVal},   {"-SETTARGETVAL", 0, SetTargetVal},
    {"-GETCREATUREVAL", 0, GetCreatureVal}, {"-SETCREATUREVAL", 0, SetCreatureVal},
    {"-GETACHAR", 0, GetAChar},           {"-SETACHAR", 0, SetAChar},
    {"-SETDEFO", 2, SetDefO},             {"-GETDEFO", 2, GetDefO},
    {"-GETARRAYVAL", 1, GetArrayVal},     {"-CREATURETOPOS", 0, CreatureToPos},
    {"-POSTOCREATURE", 0, PosToCreature}, {"-SETN", 1, SetN},
    {"-GETNUMBERVAL", 0, GetNumberVal},   {"-SETNUMBERVAL", 0, SetNumberVal},
    {"-GETAMOUNTVAL", 0, GetAmountVal},   {"-SETAMOUNTVAL", 0, SetAmountVal},
    {"-SETDEFN", 2, SetDefN},             {"-GETDEFN", 2, GetDefN},
    {"-GETFLAG", 1, GetFlag},             {"-SETFLAG", 1, SetFlag},
    {"-GETKEYWORD", 1, GetKeyWord},       {"-SETKEYWORD", 1, SetKeyWord},
    {"-CHECKN", 3, CheckN},               {"-DISPLAYN", 0, DisplayN},
};

}  // namespace

int ScriptScriptVal(CScriptCall& call) {
  if (!call.game || !call.engine) return 1;
  Registers registers;
  registers.ref.object = call.game->scriptObject;
  registers.number = call.game->scriptNumber;
  for (int i = 0; i < call.Count(); ++i) {
    const char* word = call.Text(i);
    const Operation* operation = nullptr;
    for (const Operation& row : kOperations)
      if (!strcmp(row.word, word)) operation = &row;
    if (!operation) return call.InvalidOption(word);
    if (i + operation->values >= call.Count()) return call.Underrun(operation->word);
    if (!operation->run(call, registers, i + 1)) return 0;
    i += operation->values;
  }
  return 1;
}
