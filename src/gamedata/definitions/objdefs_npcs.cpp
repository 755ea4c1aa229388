// The NPC section of objdefs.dat: "N:" entries, what the NPC gives for
// offered gold ("OFFER:", "OFFERONCE:") and when talked to ("GIVE:").
#include <memory>
#include <new>

#include "framework/utilities/checked_numbers.h"
#include "gamedata/definitions/keyword_tables.h"
#include "gamedata/definitions/objdefs_sections.h"

namespace {

using Def = CGNPCDef;

// ID "name" AI-mode store "talk message"
void* ReadEntry(ObjDefFields& in, uint16_t* id) {
  Def* def = new (std::nothrow) Def;
  if (!def) return nullptr;
  ReadIDAndName(in, def->head);
  char word[kObjDefWordSize];
  if (in.Word(word)) def->aiMode = FitCode<uint8_t>(ParseAIMode(word));
  in.U16(&def->store);
  char* talk = nullptr;
  if (in.Quoted(&talk, 0)) ReplaceText(&def->talk, talk);
  *id = def->head.id;
  return def;
}

// kind ID amount minimum-gold chance required-flag "success" "refusal"
int ReadOffer(ObjDefFields& in, ObjDefState& state) {
  Def* def = CurrentRecord<Def>(state);
  if (!def) return kObjDefNoTarget;
  auto offer = std::unique_ptr<CGNPCOffer>(new (std::nothrow) CGNPCOffer);
  if (!offer) return kObjDefFail;
  char word[kObjDefWordSize];
  if (in.Word(word)) offer->kind = FitCode<uint16_t>(ParseOfferType(word));
  in.U16(&offer->id);
  in.Int(&offer->amount);
  in.Int(&offer->minGold);
  in.U8(&offer->chance);
  in.U16(&offer->requiredFlag);
  in.Quoted(&offer->successMessage, 0);
  in.Quoted(&offer->refusalMessage, 0);
  // The NPC's old offer, if any, is the current one: the new one takes its place.
  delete def->offer;
  def->offer = offer.release();
  state.offer = def->offer;
  return kObjDefDone;
}

// kind ID amount given-flag required-flag "success" "refusal"
int ReadGive(ObjDefFields& in, ObjDefState& state) {
  Def* def = CurrentRecord<Def>(state);
  if (!def) return kObjDefNoTarget;
  auto give = std::unique_ptr<CGNPCGive>(new (std::nothrow) CGNPCGive);
  if (!give) return kObjDefFail;
  char word[kObjDefWordSize];
  if (in.Word(word)) give->kind = FitCode<uint16_t>(ParseOfferType(word));
  in.U16(&give->id);
  in.Int(&give->amount);
  in.U16(&give->givenFlag);
  in.U16(&give->requiredFlag);
  in.Quoted(&give->successMessage, 0);
  in.Quoted(&give->refusalMessage, 0);
  delete def->give;
  def->give = give.release();
  return kObjDefDone;
}

const ObjDefKeyword kKeywords[] = {
    {"LOOK:", ReadLook<Def>, 0},
    {"OFFER:", ReadOffer, 0},
    {"OFFERONCE:", ReadNumbers<&CGNPCOffer::onceFlag>, 0},
    {"GIVE:", ReadGive, 0},
    {"CCONV:", ReadNumbers<&Def::convScript>, 0},
    {"ANCHOR:", ReadByteCodes<&Def::anchor>, 0},
    {"NOCHECKREP", SetBits<&Def::npcFlags, kNPCNoCheckRep>, 0},
    {"COMBATTALK", SetBits<&Def::npcFlags, kNPCCombatTalk>, 0},
    {"NOCOMBAT", SetBits<&Def::npcFlags, kNPCNoCombat>, 0},
    {"HIDENAME", SetBits<&Def::npcFlags, kNPCHideName>, 0},
    {"NOSETMET", SetBits<&Def::npcFlags, kNPCNoSetMet>, 0},
};

}  // namespace

const ObjDefSection kNPCSection = MakeObjDefSection<Def>('N', "NPC def", ReadEntry, FreeNPCDefList, kKeywords);
