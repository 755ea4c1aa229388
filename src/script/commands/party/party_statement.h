// What the options of one Party statement share: the member they selected
// and the slot register, and the table rows each option is run from.
#pragma once

#include <span>

#include "script/dispatch/script_options.h"

class CGame;
class CScriptCall;
struct CGCreature;
struct CGPC;

struct PartyStatement {
  CScriptCall& call;
  CGame* game;
  CGPC* selected = nullptr;  // none at the start of each statement
  int slot = 1;              // the slot register
};

// An option row. Its handler gives kOptionNext (the next option runs),
// kOptionDone (the statement ends with success) or kOptionFailed.
using PartyOption = ScriptOptionRow<PartyStatement>;

// What an option needs before it runs; without it the statement ends.
int PartyHeld(const PartyStatement& s);
int MemberSelected(const PartyStatement& s);
int SelectedInParty(const PartyStatement& s);

// The option rows of each group (party_*_options.cpp).
std::span<const PartyOption> PartySelectOptions();
std::span<const PartyOption> PartyTestOptions();
std::span<const PartyOption> PartyChangeOptions();

// A tag text with a leading "!" inverts the test; the jump, or kOptionNext
// when the (inverted) test does not hold. endAfterJump: kOptionDone after it.
int PartyJumpIf(PartyStatement& s, const CScriptOption& option, int holds, int tagIndex, int endAfterJump);

// The creature of a map ID, 0 for the script creature; none after the
// option's "Could not get creature: %d" and the error path.
CGCreature* PartyCreatureOf(PartyStatement& s, const CScriptOption& option, int id);
