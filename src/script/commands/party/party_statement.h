// What the options of one Party statement share: the member they selected
// and the slot register, and the table row each option is run from.
#pragma once

#include <cstdint>
#include <span>

class CGame;
class CScriptCall;
struct CGCreature;
struct CGPC;

struct PartyStatement {
  CScriptCall& call;
  CGame* game;
  CGPC* selected = nullptr;  // none at the start of each statement
  int slot = 1;              // the slot register
  const char* option = "";   // the option running, for its messages
  int extraValues = 0;       // values an option took beyond its row's count
};

// What an option gives back to the statement.
inline constexpr int kPartyFail = 0;    // the error path was taken
inline constexpr int kPartyGoOn = 1;    // the next option runs
inline constexpr int kPartyEnd = 2;     // the statement ends with success

// What an option needs before it runs; without it the statement ends.
inline constexpr uint8_t kNeedsParty = 1;
inline constexpr uint8_t kNeedsSelection = 2;

struct PartyOption {
  const char* word;
  int values;  // the arguments after the option word
  uint8_t needs;
  // first: the index of its first value.
  int (*run)(PartyStatement& s, int first);
  // The option its underrun message names, when not its own word.
  const char* underrunWord = nullptr;
};

// The option rows of each group (party_*_options.cpp).
std::span<const PartyOption> PartySelectOptions();
std::span<const PartyOption> PartyTestOptions();
std::span<const PartyOption> PartyChangeOptions();

// A tag text with a leading "!" inverts the test; the jump, or kPartyGoOn
// when the (inverted) test does not hold. endAfterJump: kPartyEnd after it.
int PartyJumpIf(PartyStatement& s, int holds, int tagIndex, int endAfterJump);

// The creature of a map ID, 0 for the script creature; none after the
// option's "Could not get creature: %d" and the error path.
CGCreature* PartyCreatureOf(PartyStatement& s, int id);
