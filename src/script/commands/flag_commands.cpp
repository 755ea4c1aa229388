#include "script/commands/flag_commands.h"

#include <cstdint>
#include <cstring>

#include "framework/text/text_console.h"
#include "framework/utilities/checked_numbers.h"
#include "gamedata/character/character.h"
#include "gamedata/objects/byte_lists.h"
#include "gamedata/rules/rule_utilities.h"
#include "script/dispatch/script_call.h"
#include "script/dispatch/script_options.h"
#include "script/engine/script_engine.h"
#include "world/game/game.h"

namespace {

CBList* Flags(const CScriptCall& call) {
  const CGame* game = call.game;
  return game->activeChar ? game->activeChar->flags : nullptr;
}

int GetFlag(const CScriptCall& call, int flag, uint8_t* value) {
  const CBList* flags = Flags(call);
  return flags && flags->Get(flag, value);
}

int SetFlag(const CScriptCall& call, int flag, uint8_t value) {
  CBList* flags = Flags(call);
  return flags && flags->Set(flag, value);
}

int IsSFlag(const char* word) { return word && strcmp(word, "SFLAG") == 0; }

// The value of the first argument: the SFLAG value for the word SFLAG, else the flag.
int GetFlagOrSFlag(const CScriptCall& call, uint8_t* value) {
  if (IsSFlag(call.Arg(0))) {
    *value = call.game->sflag;
    return 1;
  }
  return GetFlag(call, call.Int(0), value);
}

int StoreFlagOrSFlag(const CScriptCall& call, uint8_t value) {
  if (IsSFlag(call.Arg(0))) {
    call.game->sflag = value;
    return 1;
  }
  return SetFlag(call, call.Int(0), value);
}

// "lo-hi" or "n", each end an unsigned 16-bit word by the field rule (-1 is
// 65535, 65545 is held at 65535 and matches no flag); a high below the low
// is raised to it.
void ReadRange(const char* text, int* low, int* high) {
  uint16_t lo = 0, hi = 0;
  ParseFieldRange<FieldRule::kCode>(text, &lo, &hi);
  *low = lo;
  *high = hi;
}

// The byte's bit 1-8, 0 or 1.
int BitOf(int value, int bit) { return (value >> (bit - 1)) & 1; }

}  // namespace

int ScriptSetFlag(CScriptCall& call) {
  const int flag = call.Int(0);
  uint8_t value = 1;
  if (call.Count() > 1) {
    const char* text = call.Text(1);
    if (text[0] == '+' || text[0] == '-') {
      uint8_t old = 0;
      if (!GetFlag(call, flag, &old)) return call.Fail("Could not get value of flag %d", flag);
      value = AddClamped<uint8_t>(old, call.Int(1));
    } else {
      value = call.Byte(1);
    }
  }
  if (!SetFlag(call, flag, value)) return call.Fail("Could not set new value for flag %d", flag);
  return 1;
}

int ScriptSetSFlag(CScriptCall& call) {
  if (call.game) call.game->sflag = call.Byte(0);
  return 1;
}

int ScriptCheckFlag(CScriptCall& call) {
  const int flag = call.Int(0);
  uint8_t value = 0;
  if (!GetFlag(call, flag, &value)) return call.Fail("Could not get value of flag %d", flag);
  return value == call.Byte(1) ? call.JumpToText(2) : 1;
}

int ScriptCCheckFlag(CScriptCall& call) {
  uint8_t value = 0;
  if (!GetFlagOrSFlag(call, &value)) return call.Fail("Could not get value");
  const int withOperator = call.Count() >= 4;
  const char* op = withOperator ? call.Text(1) : nullptr;
  int low = 0, high = 0;
  ReadRange(call.Arg(withOperator ? 2 : 1), &low, &high);
  const ValueTest holds = CompareValueOp(value, op, low, high);
  if (holds == ValueTest::kUnknownOperator) return call.Fail("Unknown condition: %s", op);
  return holds == ValueTest::kHolds ? call.JumpToText(withOperator ? 3 : 2) : 1;
}

int ScriptCheckFlagSwitch(CScriptCall& call) {
  uint8_t value = 0;
  if (!GetFlagOrSFlag(call, &value)) return call.Fail("Could not get value");
  for (int index = 1; index < call.Count(); index += 2) {
    if (call.Byte(index) != value) continue;
    if (index + 1 >= call.Count()) return call.Underrun();
    return call.JumpToText(index + 1);
  }
  return 1;
}

namespace {

// The flag and bit of SetBFlag and CheckBFlag, with the flag's value. 1, or the error path.
int ReadFlagBit(CScriptCall& call, int* bit, uint8_t* value) {
  const int flag = call.Int(0);
  *bit = call.Int(1);
  if (*bit < 1 || *bit > 8) return call.Fail("Bit %d out of range", *bit);
  if (!GetFlag(call, flag, value)) return call.Fail("Could not get value of flag %d", flag);
  return 1;
}

}  // namespace

int ScriptSetBFlag(CScriptCall& call) {
  int bit = 0;
  uint8_t value = 0;
  if (!ReadFlagBit(call, &bit, &value)) return 0;
  const uint8_t mask = FitCode<uint8_t>(1 << (bit - 1));
  if (call.Count() > 2 && call.Text(2)[0] == '!') value ^= mask;
  else if (call.Count() > 2 && call.Int(2) == 0) value &= static_cast<uint8_t>(~mask);  // narrow: a mask of the record's own bits
  else value |= mask;
  if (!SetFlag(call, call.Int(0), value)) return call.Fail("Could not set new value for flag %d", call.Int(0));
  return 1;
}

int ScriptCheckBFlag(CScriptCall& call) {
  int bit = 0;
  uint8_t value = 0;
  if (!ReadFlagBit(call, &bit, &value)) return 0;
  return BitOf(value, bit) == call.Byte(2) ? call.JumpToText(3) : 1;
}

namespace {

// The working state of one Flag statement.
struct CFlagProgram {
  int value = 0;     // the whole value, or the bit range's part of it
  int holds = 0;     // the condition mark
  int lowBit = 0;    // 0: no bit range
  int mask = 0;      // the range's bits in the whole value
  int otherBits = 0; // the whole value's bits outside the range
};

// The working value put back into the whole value when a bit range is active.
int WholeValue(const CFlagProgram& program) {
  if (!program.lowBit) return program.value;
  return program.otherBits | ((program.value << (program.lowBit - 1)) & program.mask);
}

int StoreWhole(CScriptOption& option, const CFlagProgram& program) {
  if (StoreFlagOrSFlag(option.call, FitCode<uint8_t>(WholeValue(program)))) return kOptionNext;
  return option.call.FailOption(option.word, "Could not set new value for flag %d", option.call.Int(0));
}

// A bit number and a 0/1 value, checked with the option's messages.
int ReadBitAndValue(CScriptOption& option, int* bit, int* value) {
  *bit = option.Int(0);
  *value = option.Int(1);
  if (*bit < 1 || *bit > 8) return option.call.FailOption(option.word, "Invalid bit %d (must be 1-8)", *bit);
  if (*value < 0 || *value > 1) return option.call.FailOption(option.word, "Invalid value %d (must be 0-1)", *value);
  return 1;
}

// -TAG: the jump when the condition mark is set.
int FlagTag(CFlagProgram& program, CScriptOption& option) {
  CScriptCall& call = option.call;
  if (program.holds && !(call.engine && call.engine->Goto(option.Text(0))))
    return call.FailOption(option.word, "Invalid tag %s", option.Text(0));
  return kOptionNext;
}

int FlagCheck(CFlagProgram& program, CScriptOption& option) {
  const char* op = option.Text(0);
  int low = 0, high = 0;
  ReadRange(option.call.Arg(option.At(1)), &low, &high);
  const ValueTest holds = CompareValueOp(program.value, op, low, high);
  if (holds == ValueTest::kUnknownOperator) return option.call.FailOption(option.word, "Unknown condition: %s", op);
  if (holds == ValueTest::kHolds) program.holds = 1;
  return kOptionNext;
}

int FlagSet(CFlagProgram& program, CScriptOption& option) {
  const char* text = option.Text(0);
  const int number = option.Int(0);
  program.value = LowByte((text[0] == '+' || text[0] == '-') ? AddWide(program.value, number) : number);
  // Within a bit range the part stays the working value; the whole value,
  // with the other bits merged back, is what is stored.
  return StoreWhole(option, program);
}

int FlagCheckBit(CFlagProgram& program, CScriptOption& option) {
  int bit = 0, value = 0;
  if (!ReadBitAndValue(option, &bit, &value)) return kOptionFailed;
  if (BitOf(program.value, bit) == value) program.holds = 1;
  return kOptionNext;
}

int FlagSetBit(CFlagProgram& program, CScriptOption& option) {
  int bit = 0, value = 0;
  if (!ReadBitAndValue(option, &bit, &value)) return kOptionFailed;
  if (value) program.value |= 1 << (bit - 1);
  else program.value &= ~(1 << (bit - 1));
  program.value &= 0xFF;
  // Within a bit range the other bits are merged back as -SET does, so
  // they are never lost.
  return StoreWhole(option, program);
}

int FlagBitRange(CFlagProgram& program, CScriptOption& option) {
  CScriptCall& call = option.call;
  const int low = option.Int(0), high = option.Int(1);
  if (low < 1 || low > 8) return call.FailOption(option.word, "Invalid lower bit %d (must be 1-8)", low);
  if (high < 1 || high > 8) return call.FailOption(option.word, "Invalid upper bit %d (must be 1-8)", high);
  if (low > high)
    return call.FailOption(option.word, "Invalid lower bit %d (may not be greater than upper bit %d)", low, high);
  const int whole = WholeValue(program);
  program.mask = ((1 << high) - 1) & ~((1 << (low - 1)) - 1);
  program.otherBits = whole & ~program.mask;
  program.value = (whole & program.mask) >> (low - 1);
  program.lowBit = low;
  return kOptionNext;
}

int FlagDisplay(CFlagProgram& program, CScriptOption&) {
  TDPrint("%d", program.value);
  return kOptionNext;
}

constexpr ScriptOptionRow<CFlagProgram> kFlagOptions[] = {
    {"-TAG", FlagTag, 1},
    {"-CHECK", FlagCheck, 2},
    {"-SET", FlagSet, 1},
    {"-CHECKBIT", FlagCheckBit, 2},
    {"-SETBIT", FlagSetBit, 2},
    {"-BRANGE", FlagBitRange, 2},
    {"-NOT", ToggleOptionFlag<&CFlagProgram::holds>, 0},
    {"-DISPLAY", FlagDisplay, 0},
};

}  // namespace

int ScriptFlag(CScriptCall& call) {
  uint8_t start = 0;
  if (!GetFlagOrSFlag(call, &start)) return call.Fail("Could not get value");
  CFlagProgram program;
  program.value = start;
  return ReadScriptOptions(call, kFlagOptions, program, 1) ? 1 : 0;
}
