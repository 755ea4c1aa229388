/*
 * Runs one script statement as a small register machine with two registers, a reference and a
 * number. Both start from the game's script object and script number, and the operations then work
 * on them in the order written, each seeing what the one before it left. References travel between
 * the registers, the script object, the script creature, the active character and the arguments of
 * def command lines, where they are kept as text handles; numbers travel likewise, and also to
 * flags and keywords. A store takes effect in the game at once, so an operation that fails later
 * does not undo it.
 */
#include "script/commands/scriptval_command.h"

#include <climits>
#include <cstdint>
#include <string>

#include "framework/containers/vp_list.h"
#include "framework/text/text_console.h"
#include "framework/utilities/checked_numbers.h"
#include "gamedata/character/character.h"
#include "gamedata/character/container.h"
#include "gamedata/character/inventory.h"
#include "gamedata/objects/byte_lists.h"
#include "gamedata/objects/objects.h"
#include "gamedata/rules/rule_utilities.h"
#include "script/commands/scriptval_refs.h"
#include "script/dispatch/script_call.h"
#include "script/dispatch/script_options.h"
#include "script/dispatch/script_run_memory.h"
#include "script/engine/script_engine.h"
#include "world/game/game.h"
#include "world/party/party_active.h"
#include "world/party/party_place.h"

namespace {

// The working registers of one statement; nothing is written back unless an
// operation stores it.
struct Registers {
  // Meant to hold an object or a creature, not both: the getters clear the whole reference before
  // they fill one side, and the setters tell the two apart by which side is filled.
  CScriptRef ref;
  int32_t number = 0;
};

// A decimal number as "%d" reads it, kept inside 32 bits. 0 when the text
// does not begin with one.
int ReadNumber(const char* text, int32_t* value) {
  // The result goes through a local, so the caller's value stays as it was when nothing can be
  // read. SetN relies on that for its operand of 0.
  int64_t read = 0;
  if (!ParseBoundedNumber(text, INT32_MIN, INT32_MAX, &read)) return 0;
  *value = static_cast<int32_t>(read);
  return 1;
}

// Keeps the low 32 bits, so a sum past the range wraps round: 2147483647 + 1 becomes -2147483648.
int32_t Wrapped(int64_t value) { return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(value))); }

int GetTargetVal(Registers& r, CScriptOption& option) {
  // Without this reset a creature read earlier would stay in the reference, and a following
  // -SETTARGETVAL would be refused.
  r.ref = CScriptRef();
  r.ref.object = option.call.game->scriptObject;
  return 1;
}

int SetTargetVal(Registers& r, CScriptOption& option) {
  if (r.ref.creature.Get()) return option.call.FailOption(option.word, "A creature cannot be the script object");
  option.call.game->scriptObject = r.ref.object;
  return 1;
}

int GetCreatureVal(Registers& r, CScriptOption& option) {
  r.ref = CScriptRef();
  r.ref.creature = option.call.game->scriptCreature;
  return 1;
}

int SetCreatureVal(Registers& r, CScriptOption& option) {
  // Only a reference that holds an object is refused. One that is none passes and leaves the
  // script creature empty.
  if (!r.ref.creature.Get() && !r.ref.IsNone())
    return option.call.FailOption(option.word, "Reference is a %s, not a creature", r.ref.object.KindName());
  option.call.game->scriptCreature = r.ref.creature;
  return 1;
}

int GetAChar(Registers& r, CScriptOption& option) {
  r.ref = CScriptRef();
  r.ref.object.Set(option.call.game->activeChar);
  return 1;
}

int IsPartyMember(const CGame* game, const CGPC* pc) {
  if (!pc) return 0;
  // The active character counts even when there is no party list to find it in.
  if (pc == game->activeChar) return 1;
  if (!game->party) return 0;
  for (int slot = 1; slot <= game->party->GetSize(); ++slot)
    if (game->party->Get(slot) == pc) return 1;
  return 0;
}

// Only a member of the party can be made the active character.
int SetAChar(Registers& r, CScriptOption& option) {
  CScriptCall& call = option.call;
  CGPC* pc = r.ref.object.Get<CGPC>();
  if (!IsPartyMember(call.game, pc)) return call.FailOption(option.word, "Reference is no member of the party");
  // Naming the character who is already active succeeds without a switch.
  if (pc != call.game->activeChar && !MakeActiveMember(call.game, pc))
    return call.FailOption(option.word, "Could not make the character active");
  return 1;
}

int SetDefO(Registers& r, CScriptOption& option) {
  CScriptCall& call = option.call;
  uint16_t tag = 0;
  if (!option.Name(0, &tag, "tag")) return kOptionFailed;
  const int index = option.Int(1);
  // The handle must be registered first, since its text is what goes into the argument. If the
  // argument cannot be set, the handle is removed again, or the table would keep an entry that no
  // argument names.
  const std::string handle = call.game->runMemory->refs.Add(call.engine, r.ref);
  // SetDefArg takes a writable buffer, so it gets a copy; the handle itself is still needed for
  // the removal and the message.
  std::string text = handle;
  if (!call.engine->SetDefArg(tag, index, text.data(), 1)) {
    call.game->runMemory->refs.Remove(handle);
    return call.FailOption(option.word, "Failed to set def command line %d arg %d to %s", tag, index, handle.c_str());
  }
  return 1;
}

int GetDefO(Registers& r, CScriptOption& option) {
  CScriptCall& call = option.call;
  uint16_t tag = 0;
  if (!option.Name(0, &tag, "tag")) return kOptionFailed;
  const int index = option.Int(1);
  // A text that is no handle this run handed out is refused like a missing one.
  if (!call.game->runMemory->refs.Find(call.engine->GetDefArg(tag, index), &r.ref))
    return call.FailOption(option.word, "Failed to get value from def command line %d arg %d", tag, index);
  return 1;
}

// The lists of references a reference may point at: a character's
// inventory (element n: its stack of item definition n, when it holds
// any), the contents of a
// container item and a vehicle's cargo (element n: the n-th item, from 1,
// the latest put in first). An element that holds nothing makes the
// reference none, as a handle to nothing does.
CGItem* ListElement(const CScriptRef& ref, int n) {
  if (const CGPC* pc = ref.object.Get<CGPC>()) {
    CGItem* stack = pc->inventory && n >= 1 ? pc->inventory->GetChecked(n, 1) : nullptr;
    // A stack that has run down to 0 counts as an element that holds nothing.
    return stack && stack->quantity > 0 ? stack : nullptr;
  }
  CIContainer* list = nullptr;
  if (const CGItem* item = ref.object.Get<CGItem>()) list = item->GetContainer();
  else if (const CGVehicle* vehicle = ref.object.Get<CGVehicle>()) list = vehicle->cargo;
  int position = 0;
  // An n below 1 yields nothing instead of an error, as does an n on an item or vehicle without a
  // list.
  return list && list->items && n >= 1 ? list->GetNth(&position, 0, n) : nullptr;
}

// Looks at the kind alone: an item that is no container passes here, and its elements are then
// none rather than a failed statement.
int IsList(const CScriptRef& ref) {
  return ref.object.Holds<CGPC>() || ref.object.Holds<CGItem>() || ref.object.Holds<CGVehicle>();
}

int GetArrayVal(Registers& r, CScriptOption& option) {
  const int n = option.Short(0);
  if (!IsList(r.ref))
    return option.call.FailOption(option.word, "Reference is no list (%s, element %d)",
                                  r.ref.creature.Get() ? "creature" : r.ref.object.KindName(), n);
  // The element has to be fetched before the reference is cleared, because it is looked up through
  // it. The result can be indexed again: on a character, -GETARRAYVAL 5 -GETARRAYVAL 1 gives the
  // first item inside the container of definition 5.
  CGItem* element = ListElement(r.ref, n);
  r.ref = CScriptRef();
  r.ref.object.Set(element);
  return 1;
}

// Works on the game's script creature, not on the register: a creature held only in the reference
// must be stored with -SETCREATUREVAL first.
int CreatureToPos(Registers&, CScriptOption& option) {
  CScriptCall& call = option.call;
  const CGCreature* creature = call.game->scriptCreature.Get();
  if (!creature) return call.FailOption(option.word, "Creature value undefined");
  call.game->scriptTargetX = creature->head.x;
  call.game->scriptTargetY = creature->head.y;
  return 1;
}

// Only the record's coordinates move; the object map keeps the creature.
int PosToCreature(Registers&, CScriptOption& option) {
  CScriptCall& call = option.call;
  CGCreature* creature = call.game->scriptCreature.Get();
  if (!creature) return call.FailOption(option.word, "Creature value undefined");
  creature->head.x = call.game->scriptTargetX;
  creature->head.y = call.game->scriptTargetY;
  return 1;
}

// A leading sign makes the change relative: from 10, "+5" gives 15, "-3" gives 7 and "3" gives 3.
// So "-3" subtracts and does not assign minus three.
int SetN(Registers& r, CScriptOption& option) {
  const char* value = option.Text(0);
  // Stays 0 when no number can be read: a plain word then sets the number to 0, and a sign with no
  // number after it changes nothing.
  int32_t operand = 0;
  if (value[0] == '+' || value[0] == '-') {
    ReadNumber(value + 1, &operand);
    // Added in 64 bits, where neither the sum nor the negation of -2147483648 can overflow;
    // Wrapped then brings it back to 32.
    r.number = Wrapped(int64_t{r.number} + (value[0] == '+' ? int64_t{operand} : -int64_t{operand}));
  } else {
    ReadNumber(value, &operand);
    r.number = operand;
  }
  return 1;
}

int GetNumberVal(Registers& r, CScriptOption& option) {
  r.number = option.call.game->scriptNumber;
  return 1;
}

int SetNumberVal(Registers& r, CScriptOption& option) {
  option.call.game->scriptNumber = r.number;
  return 1;
}

int GetAmountVal(Registers& r, CScriptOption& option) {
  r.number = option.call.game->scriptAmount;
  return 1;
}

int SetAmountVal(Registers& r, CScriptOption& option) {
  option.call.game->scriptAmount = r.number;
  return 1;
}

int SetDefN(Registers& r, CScriptOption& option) {
  uint16_t tag = 0;
  if (!option.Name(0, &tag, "tag")) return kOptionFailed;
  const int index = option.Int(1);
  // Stored as decimal text, the form GetDefN reads back.
  std::string text = std::to_string(r.number);
  if (!option.call.engine->SetDefArg(tag, index, text.data(), 1))
    return option.call.FailOption(option.word, "Failed to set def command line %d arg %d to %s", tag, index,
                                  text.c_str());
  return 1;
}

int GetDefN(Registers& r, CScriptOption& option) {
  uint16_t tag = 0;
  if (!option.Name(0, &tag, "tag")) return kOptionFailed;
  const int index = option.Int(1);
  if (!ReadNumber(option.call.engine->GetDefArg(tag, index), &r.number))
    return option.call.FailOption(option.word, "Failed to get value from def command line %d arg %d", tag, index);
  return 1;
}

// Null without an active character, which makes both flag operations fail with their message.
CBList* Flags(CGame* game) { return game->activeChar ? game->activeChar->flags : nullptr; }

int GetFlag(Registers& r, CScriptOption& option) {
  uint8_t value = 0;
  CBList* flags = Flags(option.call.game);
  if (!flags || !flags->Get(option.Int(0), &value)) return option.call.FailOption(option.word, "Could not get value");
  r.number = value;
  return 1;
}

int SetFlag(Registers& r, CScriptOption& option) {
  const int flag = option.Int(0);
  CBList* flags = Flags(option.call.game);
  // A flag is one byte, so a number such as 300 cannot come back unchanged through -GETFLAG.
  if (!flags || !flags->Set(flag, FitCode<uint8_t>(r.number)))
    return option.call.FailOption(option.word, "Could not set new value for flag %d", flag);
  return 1;
}

int GetKeyWord(Registers& r, CScriptOption& option) {
  r.number = option.call.engine->FindKeyWord(option.Text(0));
  return 1;
}

int SetKeyWord(Registers& r, CScriptOption& option) {
  const char* keyword = option.Text(0);
  uint16_t tag = 0;
  // Tags are 16 bits wide; a number that does not fit is refused before any keyword is added.
  if (!FitName(r.number, &tag)) return option.call.FailOption(option.word, "Invalid tag %d", r.number);
  if (!option.call.engine->AddKeyWord(keyword, tag))
    return option.call.FailOption(option.word, "Could not add keyword \"%s\"", keyword);
  return 1;
}

// "low-high", "n" or "-n": a high below the low is raised to it.
void ReadRange(const char* text, int32_t* low, int32_t* high) {
  // The high starts at 0: a lone negative n is the range n to 0.
  int64_t lo = 0, hi = 0;
  const char* end = nullptr;
  // The end is looked at only after a successful read, being null until then. "3-7" stops at the
  // dash and gives 3 to 7; "5" has no dash, so the high of 0 is raised and gives 5 to 5; "-4--2"
  // gives -4 to -2.
  if (ParseBoundedNumber(text, INT32_MIN, INT32_MAX, &lo, &end) && *end == '-')
    ParseBoundedNumber(end + 1, INT32_MIN, INT32_MAX, &hi);
  *low = static_cast<int32_t>(lo);
  *high = static_cast<int32_t>(hi < lo ? lo : hi);
}

int CheckN(Registers& r, CScriptOption& option) {
  CScriptCall& call = option.call;
  const char* op = option.Text(0);
  int32_t low = 0, high = 0;
  ReadRange(option.Text(1), &low, &high);
  const ValueTest holds = CompareValueOp(r.number, op, low, high);
  // An unknown operator fails the statement, while a test that does not hold simply goes on. The
  // tag is looked at only when the test holds, so an invalid one stays unnoticed until then.
  if (holds == ValueTest::kUnknownOperator) return call.FailOption(option.word, "Unknown condition: %s", op);
  // The jump takes effect when the statement ends; the operations after it run.
  if (holds == ValueTest::kHolds && !call.engine->Goto(option.Text(2)))
    return call.FailOption(option.word, "Invalid tag %s", option.Text(2));
  return 1;
}

int DisplayN(Registers& r, CScriptOption&) {
  TDPrint("%d", r.number);
  return 1;
}

// The last column is the number of arguments a word takes and must cover the highest index its
// function reads: CheckN reads up to Text(2), hence 3.
constexpr ScriptOptionRow<Registers> kOperations[] = {
    {"-GETTARGETVAL", GetTargetVal, 0},
    {"-SETTARGETVAL", SetTargetVal, 0},
    {"-GETCREATUREVAL", GetCreatureVal, 0},
    {"-SETCREATUREVAL", SetCreatureVal, 0},
    {"-GETACHAR", GetAChar, 0},
    {"-SETACHAR", SetAChar, 0},
    {"-SETDEFO", SetDefO, 2},
    {"-GETDEFO", GetDefO, 2},
    {"-GETARRAYVAL", GetArrayVal, 1},
    {"-CREATURETOPOS", CreatureToPos, 0},
    {"-POSTOCREATURE", PosToCreature, 0},
    {"-SETN", SetN, 1},
    {"-GETNUMBERVAL", GetNumberVal, 0},
    {"-SETNUMBERVAL", SetNumberVal, 0},
    {"-GETAMOUNTVAL", GetAmountVal, 0},
    {"-SETAMOUNTVAL", SetAmountVal, 0},
    {"-SETDEFN", SetDefN, 2},
    {"-GETDEFN", GetDefN, 2},
    {"-GETFLAG", GetFlag, 1},
    {"-SETFLAG", SetFlag, 1},
    {"-GETKEYWORD", GetKeyWord, 1},
    {"-SETKEYWORD", SetKeyWord, 1},
    {"-CHECKN", CheckN, 3},
    {"-DISPLAYN", DisplayN, 0},
};

}  // namespace

int ScriptScriptVal(CScriptCall& call) {
  // The operations use the engine without testing it, so they depend on this return; without an
  // engine the statement succeeds and does nothing.
  if (!call.engine) return 1;
  Registers registers;
  // Only the object side is filled at the start. With a script object set, -SETCREATUREVAL
  // therefore fails unless an earlier operation has replaced the reference.
  registers.ref.object = call.game->scriptObject;
  registers.number = call.game->scriptNumber;
  return ReadScriptOptions(call, kOperations, registers) ? 1 : 0;
}
