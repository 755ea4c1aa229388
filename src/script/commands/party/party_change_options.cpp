// The Party options that change the party: characters added, bodies moved
// and set up, deaths marked, the party split and the split turns ended.
#include <cstring>
#include <memory>
#include <string>

#include "framework/containers/vp_list.h"
#include "framework/text/text_console.h"
#include "framework/utilities/checked_numbers.h"
#include "framework/utilities/utilities.h"
#include "gamedata/character/character.h"
#include "gamedata/definitions/definitions.h"
#include "gamedata/definitions/keyword_tables.h"
#include "gamedata/maps/map_game_data.h"
#include "gamedata/objects/objects.h"
#include "gamedata/scripts/script_lines.h"
#include "script/commands/party/party_statement.h"
#include "script/commands/tiles/map_cells.h"
#include "script/dispatch/script_call.h"
#include "script/dispatch/script_options.h"
#include "script/engine/script_engine.h"
#include "world/game/game.h"
#include "world/game/view/map_view.h"
#include "world/party/party_active.h"
#include "world/party/stats/party_display.h"
#include "world/party/party_files.h"
#include "world/party/party_list.h"
#include "world/party/party_place.h"
#include "world/party/party_split.h"
#include "world/party/pc_loading.h"
#include "world/turns/party_turns.h"
#include "world/turns/turn_timers.h"

namespace {


// Ends the statement with success when there is no party, so the options after it can count on
// one.
int StopNone(PartyStatement& s, CScriptOption&) { return s.game->party ? kOptionNext : kOptionDone; }

// Only fills the slot register, with no range check here. -MOVEBYDEF reads it, and a statement
// without -STARTCHAR starts from slot 1.
int StartChar(PartyStatement& s, CScriptOption& option) {
  s.slot = option.Int(0);
  return kOptionNext;
}

// Reads the DEF line as column and row pairs and hands them out to the members from the slot
// register on. With "10 12 11 12" and slot 1, the first member found goes to column 10, row 12 and
// the next to column 11, row 12. The loop ends when either the pairs or the members run out, and
// neither case is an error.
int MoveByDef(PartyStatement& s, CScriptOption& option) {
  uint16_t tag = 0;
  const int named = option.Names(0, &tag);
  const CScriptLine* line = named && s.call.engine ? s.call.engine->GetLineByTag(tag) : nullptr;
  if (!line) return s.call.FailOption(option.word, "Invalid DEF tag %d", option.Int(0));
  const int count = line->GetArgCount();
  // An odd count would leave a column without its row: 3 arguments give a remainder of 1 and fail
  // here. An empty line has a count of 0 and fails the first test.
  if (count < 2 || count % 2 != 0) return s.call.FailOption(option.word, "Low or uneven number of args: %d", count);
  // Every cell is checked before anyone moves: the party never stands off the map.
  for (int pair = 0; pair + 1 < count; pair += 2)
    if (!CheckMapColumn(s.call, option.word, ParseInt32(line->GetArg(pair))) ||
        !CheckMapRow(s.call, option.word, ParseInt32(line->GetArg(pair + 1))))
      return kOptionFailed;
  int slot = s.slot;
  for (int pair = 0; pair + 1 < count && slot <= s.game->party->GetSize(); pair += 2) {
    CGPC* member = nullptr;
    int found = 0, wrapped = 0;
    if (!GetPartyMember(s.game->party, slot, &member, &found, &wrapped))
      return s.call.FailOption(option.word, "Get party member failed");
    // A wrapped search has gone past the last slot and come back to members before the starting
    // one. Going on would move someone who already has a cell, so the pairs left over are dropped.
    if (!member || wrapped) break;
    member->body->head.x = ClampShort(ParseInt32(line->GetArg(pair)));
    member->body->head.y = ClampShort(ParseInt32(line->GetArg(pair + 1)));
    // The search can pass over slots, so the next one starts after the member found, not after the
    // slot asked for. If slot 2 was asked and slot 4 was found, the next pair goes to slot 5 or
    // later; counting from 2 would find the same member again.
    slot = found + 1;
  }
  RequestRedraw(s.game);
  return kOptionNext;
}

// The character of -ADDPC SAVED: the one the script creature's definition
// carries (it gives it up), else the saved file of the ID. A load leaves
// *path set.
CGPC* TakeCarriedCharacter(CGame* game, uint16_t id, std::string* path) {
  // The caller has to make sure there is a script creature, as AddPC does, because the handle's
  // result is used at once.
  CGCreatureDef* def = game->scriptCreature.Get()->def;
  if (def && def->pc) {
    CGPC* pc = def->pc;
    // The pointer and the ownership bit are cleared together, so that the definition no longer
    // claims a character that now belongs to the caller.
    def->pc = nullptr;
    def->defFlags &= static_cast<uint8_t>(~kDefOwnsCharacter);  // narrow: a mask of the record's own bits
    return pc;
  }
  // A null result with the path set tells AddPC to load the character from that file.
  MakePCIDPath(game, path, id);
  return nullptr;
}

// Finds the character in one of two ways, SAVED or a named data file, then places it, adds it to
// the party and leaves it selected. The party is created first if there is none, which is why the
// row asks for no PartyHeld.
int AddPC(PartyStatement& s, CScriptOption& option) {
  CGame* game = s.game;
  if (!CreateParty(game) || !game->party) return s.call.FailOption(option.word, "Could not create party");
  const char* file = option.Text(0);
  uint16_t id = 0;
  if (!option.Name(1, &id, "ID")) return kOptionFailed;
  if (id == 0) return s.call.FailOption(option.word, "An ID is required");

  std::string path;
  CGPC* carried = nullptr;
  if (strcmp(file, "SAVED") == 0) {
    if (!game->scriptCreature.Get()) return s.call.FailQuiet();
    carried = TakeCarriedCharacter(game, id, &path);
  } else if (!DataSetFilePath(game->dataSet, file, &path)) {
    return s.call.FailOption(option.word, "Failed to load DATA%d\\%s", game->dataSet, file);
  }
  // Holds the character until the party accepts it, so each early return below frees it.
  std::unique_ptr<CGPC> pc(carried ? carried : LoadPCAside(game, path.c_str()));
  if (!pc) return s.call.FailOption(option.word, "Failed to load %s", path.c_str());

  // The members of a split party have cells of their own, so the newcomer's body is put on the
  // party's current cell before it joins.
  if (IsSplit(game) && pc->body) {
    pc->body->head.x = FitCode<int16_t>(game->partyColumn);
    pc->body->head.y = FitCode<int16_t>(game->partyRow);
  }
  // Add gets the bare pointer while pc still owns the character. If the party refuses it, the
  // message is printed and the statement ends as done, not as failed.
  if (!game->party->Add(nullptr, pc.get())) {
    TDPrintLine(
        "PARTY SYSTEM: Failed to add new character.  If you have reached this scenario's party maximum (%d), you "
        "may be able to remove a character and try again.",
        GetPartyMaxSize(game));
    if (s.call.engine) s.call.engine->SetState(kScriptInc);
    return kOptionDone;
  }
  pc->id = id;
  // The party holds the character from here on, so ownership is let go. Being selected, it can be
  // reached by later options of the same statement, such as -CTOPC with slot 0.
  s.selected = pc.release();
  UpdatePartyDisplay(game);
  return kOptionNext;
}

// Gives a member's body the definition and NPC IDs of a creature on the map; no other field of the
// body is written. A creature ID of 0 means the script creature.
int CToPC(PartyStatement& s, CScriptOption& option) {
  if (!s.game->party) return s.call.FailOption(option.word, "No party");
  const CGCreature* creature = PartyCreatureOf(s, option, option.Int(0));
  if (!creature) return kOptionFailed;
  const int slot = option.Int(1);
  // Slot 0 stands for the selected member, which may be none; other numbers are looked up as party
  // slots.
  CGPC* member = slot == 0 ? s.selected : GetPartyMemberByPos(s.game->party, slot);
  if (!member || !member->body) return s.call.FailOption(option.word, "Could not get party member: %d", slot);
  member->body->defID = creature->defID;
  member->body->npcID = creature->npcID;
  return kOptionNext;
}

// Passes the active body's icon and delay on to the game, and its cell too while the party is
// split. It is the counterpart of -UPDATEACHAR, which stores the running turn in the body, so that
// one belongs before a change of active character and this one after it. Without an active body
// there is nothing to set up and the statement goes on.
int SetUpAChar(PartyStatement& s, CScriptOption&) {
  const CGCreature* body = s.game->activeChar ? s.game->activeChar->body : nullptr;
  if (!body) return kOptionNext;
  ShowActiveBodyAsPartyIcon(s.game);
  SetAutoTurns(s.game, body->delay);
  if (IsSplit(s.game)) {
    SetPartyCellToBody(s.game, body);
  }
  return kOptionNext;
}

int UpdateAChar(PartyStatement& s, CScriptOption&) {
  KeepActiveTurnInBody(s.game);
  return kOptionNext;
}

// Adds one bit and keeps the others that earlier options may have set.
int SetCheckDeath(PartyStatement& s, CScriptOption&) {
  s.game->partyOptionBits |= kPartyOptionCheckDeaths;
  return kOptionNext;
}

// Lets the statement go on only for a member whose hit points have run out; for a living one it
// ends here with success. Options that deal with the death can therefore simply follow it.
int SetUpCharDeath(PartyStatement& s, CScriptOption&) {
  CGCreature* body = s.selected->body;
  if (!body || body->hp > 0) return kOptionDone;
  // Damage can leave the value below zero, so -7 becomes 0. The tests for death accept 0 as well,
  // and -CHARDEATHMESSAGE still works after this option.
  body->hp = 0;
  body->head.state = kObjectOffMap;
  ClearConditions(body);
  return kOptionNext;
}

// Uses the same test as -SETUPCHARDEATH, so the two can stand in either order.
int CharDeathMessage(PartyStatement& s, CScriptOption&) {
  const CGCreature* body = s.selected->body;
  if (!body || body->hp > 0) return kOptionDone;
  TDPrintLine("%s is dead!", MemberName(s.selected));
  return kOptionNext;
}

// N, E, S or W by the first letter, else a number (4: here).
int SplitDirection(const CGame* game, const char* word) {
  // The whole word is compared first; it stands for the border direction the game has stored.
  if (strcmp(word, "BORDER") == 0) return game->borderDirection;
  static const char kLetters[] = "NESW";
  // The position in the letters is the direction: N 0, E 1, S 2, W 3. strchr also matches the
  // closing zero of the text, so without the test an empty word would give 4, the code for staying
  // here.
  const char* at = word[0] ? strchr(kLetters, word[0]) : nullptr;
  return at ? static_cast<int>(at - kLetters) : ParseInt32(word);
}

// Tells an error (0) from a refused split by the message only; both fail the statement.
int Split(PartyStatement& s, CScriptOption& option) {
  const int result = SplitPartyAndRedraw(s.game, SplitDirection(s.game, option.Text(0)));
  if (result == 0) return s.call.FailOption(option.word, "Error in split");
  if (result == kSplitRefused) return s.call.FailOption(option.word, "Could not split party");
  return kOptionNext;
}

// The mode is kept in the map's game data, so without that data the option changes nothing and the
// statement goes on.
int SetSplit(PartyStatement& s, CScriptOption& option) {
  if (s.game->mapGameData)
    s.game->mapGameData->partySplit = FitCode<uint8_t>(ParseSplitMode(option.Text(0)));
  return kOptionNext;
}

int SplitEndTurns(PartyStatement& s, CScriptOption& option) {
  const int start = s.game->splitSlot;
  const int size = s.game->party ? s.game->party->GetSize() : 0;
  // The party size bounds the loop, because a start at slot 1 can never see a lower member slot.
  // The loop also stops once a turn's end has brought the party back together.
  for (int turn = 0; turn < size && IsSplit(s.game); ++turn) {
    if (!EndPlayerTurnPM(s.game)) return s.call.FailOption(option.word, "Error in EndPlayerTurnPM");
    TDPrintLine("(TURN ENDS)");
    // A slot below the first one means the round has come back to the start. From slot 2 in a
    // party of four, the slots may run 2, 3, 4 and then 1, which ends it.
    if (s.game->splitSlot < start) break;
  }
  return kOptionNext;
}

// Takes either P and a slot number, as in P3, and trades cells with that member, or a column and
// row. In the second form a member already on that cell gets the old cell of the selected one.
int SwapPos(PartyStatement& s, CScriptOption& option) {
  CGame* game = s.game;
  CGCreature* body = s.selected->body;
  const char* where = option.Text(0);
  if (!body) return kOptionNext;
  if (where[0] == 'P') {
    const int slot = ParseInt32(where + 1);
    CGPC* other = nullptr;
    int wrapped = 0;
    if (!GetPartyMember(game->party, slot, &other, nullptr, &wrapped) || !other || wrapped)
      return s.call.FailOption(option.word, "Could not get party member %d", slot);
    std::swap(body->head.x, other->body->head.x);
    std::swap(body->head.y, other->body->head.y);
  } else {
    // The table row asks for one argument, which is enough for the P form. The cell form has to
    // check for its second argument itself and report it through extra.
    if (option.At(1) >= s.call.Count()) return s.call.Underrun(option.word);
    option.extra = 1;
    // Checked as written: a number past 16 bits is off the map, not cut onto it.
    const int column = option.Int(0), row = option.Int(1);
    if (!CheckMapColumn(s.call, option.word, column) || !CheckMapRow(s.call, option.word, row)) return kOptionFailed;
    const auto x = FitCode<int16_t>(column), y = FitCode<int16_t>(row);
    CGPC* there = GetPartyMemberAt(game, x, y);
    // The other member must take the old cell before the selected body is moved, or both would end
    // up on the new one.
    if (there && there != s.selected) {
      there->body->head.x = body->head.x;
      there->body->head.y = body->head.y;
    }
    body->head.x = x;
    body->head.y = y;
  }
  // Either of the two may be the active character, so the party's cell is taken from the active
  // body after the move.
  if (game->activeChar) SetPartyCellToBody(game, game->activeChar->body);
  RequestRedraw(game);
  return kOptionNext;
}

// The function in a row is checked before its handler runs. Handlers such as SetUpCharDeath and
// SwapPos use s.selected without a test and rely on SelectedInParty here.
constexpr PartyOption kChangeOptions[] = {
    {"-STOPNONE", StopNone, 0},
    {"-MOVEBYDEF", MoveByDef, 1, PartyHeld},
    {"-STARTCHAR", StartChar, 1, nullptr, "-MOVEBYDEF"},
    {"-ADDPC", AddPC, 2},
    {"-CTOPC", CToPC, 2},
    {"-SETUPACHAR", SetUpAChar, 0},
    {"-UPDATEACHAR", UpdateAChar, 0},
    {"-SETCHECKDEATH", SetCheckDeath, 0},
    {"-SETUPCHARDEATH", SetUpCharDeath, 0, SelectedInParty},
    {"-CHARDEATHMESSAGE", CharDeathMessage, 0, SelectedInParty},
    {"-SPLIT", Split, 1, PartyHeld},
    {"-SETSPLIT", SetSplit, 1},
    {"-SPLITENDTURNS", SplitEndTurns, 0},
    {"-SWAPPOS", SwapPos, 1, SelectedInParty},
};

}  // namespace

std::span<const PartyOption> PartyChangeOptions() { return kChangeOptions; }
