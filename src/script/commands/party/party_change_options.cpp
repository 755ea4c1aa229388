// The Party options that change the party: characters added, bodies moved
// and set up, deaths marked, the party split and the split turns ended.
#include <cstring>
#include <memory>
#include <string>

#include "framework/containers/vp_list.h"
#include "framework/text/text_console.h"
#include "framework/utilities/utilities.h"
#include "gamedata/character/character.h"
#include "gamedata/definitions/definitions.h"
#include "gamedata/definitions/keyword_tables.h"
#include "gamedata/maps/map_game_data.h"
#include "gamedata/objects/objects.h"
#include "gamedata/scripts/script_lines.h"
#include "script/commands/party/party_statement.h"
#include "script/dispatch/script_call.h"
#include "world/game/game.h"
#include "world/party/party_active.h"
#include "world/party/party_display.h"
#include "world/party/party_files.h"
#include "world/party/party_list.h"
#include "world/party/party_split.h"
#include "world/party/pc_loading.h"
#include "world/turns/party_turns.h"

namespace {

int StopNone(PartyStatement& s, int) { return s.game->party ? kPartyGoOn : kPartyEnd; }

int StartChar(PartyStatement& s, int first) {
  s.slot = s.call.Int(first);
  return kPartyGoOn;
}

int MoveByDef(PartyStatement& s, int first) {
  const uint16_t tag = s.call.UShort(first);
  const CScriptLine* line = s.call.engine ? s.call.engine->GetLineByTag(tag) : nullptr;
  if (!line) return s.call.FailOption(s.option, "Invalid DEF tag %d", tag);
  const int count = line->GetArgCount();
  if (count < 2 || count % 2 != 0) return s.call.FailOption(s.option, "Low or uneven number of args: %d", count);
  int slot = s.slot;
  for (int pair = 0; pair + 1 < count && slot <= s.game->party->GetSize(); pair += 2) {
    CGPC* member = nullptr;
    int found = 0, wrapped = 0;
    if (!GetPartyMember(s.game->party, slot, &member, &found, &wrapped))
      return s.call.FailOption(s.option, "Get party member failed");
    if (!member || wrapped) break;
    member->body->head.x = static_cast<int16_t>(atoi(line->GetArg(pair) ? line->GetArg(pair) : ""));
    member->body->head.y = static_cast<int16_t>(atoi(line->GetArg(pair + 1) ? line->GetArg(pair + 1) : ""));
    slot = found + 1;
  }
  s.game->redrawNeeded = 1;
  return kPartyGoOn;
}

// The character of -ADDPC SAVED: the one the script creature's definition
// carries (it gives it up), else the saved file of the ID. A load leaves
// *path set.
CGPC* TakeCarriedCharacter(CGame* game, uint16_t id, std::string* path) {
  CGCreatureDef* def = game->killedCreature->def;
  if (def && def->pc) {
    CGPC* pc = def->pc;
    def->pc = nullptr;
    def->defFlags &= static_cast<uint8_t>(~kDefOwnsCharacter);
    return pc;
  }
  MakePCIDPath(game, path, id);
  return nullptr;
}

int AddPC(PartyStatement& s, int first) {
  CGame* game = s.game;
  if (!CreateParty(game) || !game->party) return s.call.FailOption(s.option, "Could not create party");
  const char* file = s.call.Text(first);
  const uint16_t id = s.call.UShort(first + 1);
  if (id == 0) return s.call.FailOption(s.option, "An ID is required");

  std::string path;
  CGPC* carried = nullptr;
  if (strcmp(file, "SAVED") == 0) {
    if (!game->killedCreature) return s.call.FailQuiet();
    carried = TakeCarriedCharacter(game, id, &path);
  } else if (!DataSetFilePath(game->dataSet, file, &path)) {
    return s.call.FailOption(s.option, "Failed to load DATA%d\\%s", game->dataSet, file);
  }
  std::unique_ptr<CGPC> pc(carried ? carried : LoadPCAside(game, path.c_str()));
  if (!pc) return s.call.FailOption(s.option, "Failed to load %s", path.c_str());

  if (IsSplit(game) && pc->body) {
    pc->body->head.x = static_cast<int16_t>(game->partyColumn);
    pc->body->head.y = static_cast<int16_t>(game->partyRow);
  }
  if (!game->party->Add(nullptr, pc.get())) {
    TDPrintLine(
        "PARTY SYSTEM: Failed to add new character.  If you have reached this scenario's party maximum (%d), you "
        "may be able to remove a character and try again.",
        GetPartyMaxSize(game));
    if (s.call.engine) s.call.engine->SetState(kScriptInc);
    return kPartyEnd;
  }
  pc->id = id;
  s.selected = pc.release();
  UpdatePartyDisplay(game);
  return kPartyGoOn;
}

int CToPC(PartyStatement& s, int first) {
  if (!s.game->party) return s.call.FailOption(s.option, "No party");
  const CGCreature* creature = PartyCreatureOf(s, s.call.Int(first));
  if (!creature) return kPartyFail;
  const int slot = s.call.Int(first + 1);
  CGPC* member = slot == 0 ? s.selected : GetPartyMemberByPos(s.game->party, slot);
  if (!member || !member->body) return s.call.FailOption(s.option, "Could not get party member: %d", slot);
  member->body->defID = creature->defID;
  member->body->npcID = creature->npcID;
  return kPartyGoOn;
}

int SetUpAChar(PartyStatement& s, int) {
  const CGCreature* body = s.game->activeChar ? s.game->activeChar->body : nullptr;
  if (!body) return kPartyGoOn;
  s.game->partyIcon = static_cast<int16_t>(body->def ? body->def->head.tile : 0);
  s.game->autoTurns = body->delay;
  if (IsSplit(s.game)) {
    s.game->partyColumn = body->head.x;
    s.game->partyRow = body->head.y;
  }
  return kPartyGoOn;
}

int UpdateAChar(PartyStatement& s, int) {
  CGCreature* body = s.game->activeChar ? s.game->activeChar->body : nullptr;
  if (!body) return kPartyGoOn;
  if (body->def) body->def->head.tile = static_cast<uint16_t>(s.game->partyIcon);
  body->head.x = static_cast<int16_t>(s.game->partyColumn);
  body->head.y = static_cast<int16_t>(s.game->partyRow);
  body->delay = s.game->autoTurns;
  return kPartyGoOn;
}

int SetCheckDeath(PartyStatement& s, int) {
  s.game->partyOptionBits |= kPartyOptionCheckDeaths;
  return kPartyGoOn;
}

int SetUpCharDeath(PartyStatement& s, int) {
  CGCreature* body = s.selected->body;
  if (!body || body->hp > 0) return kPartyEnd;
  body->hp = 0;
  body->head.state = kBodyOffMap;
  ClearConditions(body);
  return kPartyGoOn;
}

int CharDeathMessage(PartyStatement& s, int) {
  const CGCreature* body = s.selected->body;
  if (!body || body->hp > 0) return kPartyEnd;
  TDPrintLine("%s is dead!", MemberName(s.selected));
  return kPartyGoOn;
}

// N, E, S or W by the first letter, else a number (4: here).
int SplitDirection(const CGame* game, const char* word) {
  if (strcmp(word, "BORDER") == 0) return game->borderDirection;
  static const char kLetters[] = "NESW";
  const char* at = word[0] ? strchr(kLetters, word[0]) : nullptr;
  return at ? static_cast<int>(at - kLetters) : atoi(word);
}

int Split(PartyStatement& s, int first) {
  const int result = SplitPartyAndRedraw(s.game, SplitDirection(s.game, s.call.Text(first)));
  if (result == 0) return s.call.FailOption(s.option, "Error in split");
  if (result == kSplitRefused) return s.call.FailOption(s.option, "Could not split party");
  return kPartyGoOn;
}

int SetSplit(PartyStatement& s, int first) {
  if (s.game->mapGameData)
    s.game->mapGameData->partySplit = static_cast<uint8_t>(ParseSplitMode(s.call.Text(first)));
  return kPartyGoOn;
}

int SplitEndTurns(PartyStatement& s, int) {
  const int start = s.game->splitSlot;
  const int size = s.game->party ? s.game->party->GetSize() : 0;
  for (int turn = 0; turn < size && IsSplit(s.game); ++turn) {
    if (!EndPlayerTurnPM(s.game)) return s.call.FailOption(s.option, "Error in EndPlayerTurnPM");
    TDPrintLine("(TURN ENDS)");
    if (s.game->splitSlot < start) break;
  }
  return kPartyGoOn;
}

int SwapPos(PartyStatement& s, int first) {
  CGame* game = s.game;
  CGCreature* body = s.selected->body;
  const char* where = s.call.Text(first);
  if (!body) return kPartyGoOn;
  if (where[0] == 'P') {
    const int slot = atoi(where + 1);
    CGPC* other = nullptr;
    int wrapped = 0;
    if (!GetPartyMember(game->party, slot, &other, nullptr, &wrapped) || !other || wrapped)
      return s.call.FailOption(s.option, "Could not get party member %d", slot);
    std::swap(body->head.x, other->body->head.x);
    std::swap(body->head.y, other->body->head.y);
  } else {
    if (first + 1 >= s.call.Count()) return s.call.Underrun(s.option);
    s.extraValues = 1;
    const int16_t x = s.call.Short(first), y = s.call.Short(first + 1);
    CGPC* there = GetPartyMemberAt(game, x, y);
    if (there && there != s.selected) {
      there->body->head.x = body->head.x;
      there->body->head.y = body->head.y;
    }
    body->head.x = x;
    body->head.y = y;
  }
  if (game->activeChar && game->activeChar->body) {
    game->partyColumn = game->activeChar->body->head.x;
    game->partyRow = game->activeChar->body->head.y;
  }
  game->redrawNeeded = 1;
  return kPartyGoOn;
}

constexpr PartyOption kChangeOptions[] = {
    {"-STOPNONE", 0, 0, StopNone},
    {"-MOVEBYDEF", 1, kNeedsParty, MoveByDef},
    {"-STARTCHAR", 1, 0, StartChar, "-MOVEBYDEF"},
    {"-ADDPC", 2, 0, AddPC},
    {"-CTOPC", 2, 0, CToPC},
    {"-SETUPACHAR", 0, 0, SetUpAChar},
    {"-UPDATEACHAR", 0, 0, UpdateAChar},
    {"-SETCHECKDEATH", 0, 0, SetCheckDeath},
    {"-SETUPCHARDEATH", 0, kNeedsParty | kNeedsSelection, SetUpCharDeath},
    {"-CHARDEATHMESSAGE", 0, kNeedsParty | kNeedsSelection, CharDeathMessage},
    {"-SPLIT", 1, kNeedsParty, Split},
    {"-SETSPLIT", 1, 0, SetSplit},
    {"-SPLITENDTURNS", 0, 0, SplitEndTurns},
    {"-SWAPPOS", 1, kNeedsParty | kNeedsSelection, SwapPos},
};

}  // namespace

std::span<const PartyOption> PartyChangeOptions() { return kChangeOptions; }
