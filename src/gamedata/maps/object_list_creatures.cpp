// The creature section (CLIST:) of a map file, with its DEFAULT: creature.
#include "gamedata/definitions/ai_modes.h"

#include "framework/files/read_notes.h"
#include "framework/utilities/checked_numbers.h"
#include "gamedata/definitions/definitions.h"
#include "gamedata/definitions/keyword_tables.h"
#include "gamedata/maps/object_list_rows.h"
#include "gamedata/objects/attack_targets.h"

namespace object_list {
namespace {

using CRow = Row<CGCreature>;

// The rows name a byte through these accessors, so that one row form can pair a function pointer
// with a mask to reach a single bit of any creature.
uint8_t* State(CGCreature* c) { return &c->head.state; }
uint8_t* Flags1(CGCreature* c) { return &c->flags1; }
uint8_t* Flags2(CGCreature* c) { return &c->flags2; }

// ATTACKTARGET: and its one-bit forms: each value sets or clears its bit,
// and the targets count as set.
constexpr uint8_t kTargetBits[] = {kTargetsParty, kTargetsAll, kTargetsPartyEnemies, kTargetsDefenders};

// Any nonzero value sets the bit and 0 clears it. With the targets at 6, turning bit 4 off gives 6
// & ~4 = 2, and then kTargetsSet is added. That mark is raised even when clearing, so targets that
// were all switched off still differ from targets never given.
void SetTargetBit(CGCreature* c, uint8_t bit, int on) {
  c->attackTargets = FitCode<uint8_t>(on ? c->attackTargets | bit : c->attackTargets & ~bit);
  c->attackTargets |= kTargetsSet;
}

// A keyword without a number leaves the bit as it was and only marks the targets as set.
template <uint8_t Bit>
void StoreTargetBit(CGCreature* c, const int* v, int got) {
  if (got > 0) SetTargetBit(c, Bit, v[0]);
  else c->attackTargets |= kTargetsSet;
}

// Each row ties a keyword to the way its values enter a creature and, where there is a load, come
// back out of it. AGRO: stores into the same field as AIDIST:, so the later of the two lines wins.
// It has no load, and neither do the one-bit ATTACKS... rows, whose bits are reported through
// ATTACKTARGET: instead.
constexpr CRow kCreatureRows[] = {
    {.keyword = "CSTATEOFF", .form = Form::kSetByte, .byte = State, .mask = 1},
    {.keyword = "ANCHOR:",
     .form = Form::kValues,
     .count = 2,
     .store =
         [](CGCreature* c, const int* v, int got) {
           // Only the values present on the line are stored: "ANCHOR: 12" changes X and leaves Y
           // as it was.
           if (got > 0) StoreCodeNoted(c->anchorX, v[0]);
           if (got > 1) StoreCodeNoted(c->anchorY, v[1]);
         },
     .load =
         [](const CGCreature* c, int* v) {
           v[0] = c->anchorX;
           v[1] = c->anchorY;
           // The result does not depend on the coordinates: a wandering creature anchored at 0 0
           // still reports them.
           return int{c->aiMode == ai_mode::kWander || c->aiDist != 0 || (c->npc && c->npc->anchor != 0)};
         }},
    {.keyword = "AIDIST:",
     .form = Form::kNumber,
     .store = StoreField<FieldRule::kAmount, &CGCreature::aiDist>,
     .load = LoadFieldWhenSet<&CGCreature::aiDist>},
    {.keyword = "AGRO:",
     .form = Form::kNumber,
     .store = StoreField<FieldRule::kAmount, &CGCreature::aiDist>},
    {.keyword = "RETREAT:",
     .form = Form::kNumber,
     .store = StoreField<FieldRule::kCode, &CGCreature::retreat>,
     .load =
         [](const CGCreature* c, int* v) {
           // The value is filled in under every mode, but the result is nonzero only while the
           // creature is in retreat mode.
           v[0] = c->retreat;
           return int{c->aiMode == ai_mode::kRetreat};
         }},
    {.keyword = "AIDIR:",
     .form = Form::kNumber,
     .store = StoreField<FieldRule::kCode, &CGCreature::aiDir>,
     .load = LoadFieldWhenSet<&CGCreature::aiDir>},
    {.keyword = "DELAY:",
     .form = Form::kNumber,
     .store = StoreField<FieldRule::kAmount, &CGCreature::delay>,
     .load = LoadFieldWhenSet<&CGCreature::delay>},
    {.keyword = "CONDITION:",
     .form = Form::kValues,
     .count = 4,
     .store =
         [](CGCreature* c, const int* v, int got) {
           if (got > 0) StoreAmountNoted(c->armsParalysed, v[0]);
           if (got > 1) StoreAmountNoted(c->legsParalysed, v[1]);
           if (got > 2) StoreCodeNoted(c->poisoned, v[2]);
           if (got > 3) StoreCodeNoted(c->asleep, v[3]);
         },
     .load =
         [](const CGCreature* c, int* v) {
           v[0] = c->armsParalysed;
           v[1] = c->legsParalysed;
           v[2] = c->poisoned;
           v[3] = c->asleep;
           // The values are known by position, so one nonzero value reports all four: a creature
           // that is only asleep, with the value 1, gives 0 0 0 1.
           return int{v[0] != 0 || v[1] != 0 || v[2] != 0 || v[3] != 0};
         }},
    {.keyword = "POISON:",
     .form = Form::kValues,
     .store = StoreField<FieldRule::kAmount, &CGCreature::poison>,
     .load = LoadFieldWhenSet<&CGCreature::poison>},
    {.keyword = "SLEEP:",
     .form = Form::kValues,
     .count = 2,
     .store =
         [](CGCreature* c, const int* v, int got) {
           if (got > 0) StoreAmountNoted(c->sleep[0], v[0]);
           if (got > 1) StoreAmountNoted(c->sleep[1], v[1]);
         },
     .load =
         [](const CGCreature* c, int* v) {
           v[0] = c->sleep[0];
           v[1] = c->sleep[1];
           // The asleep field, stored by the fourth value of CONDITION:, decides here and not the
           // two sleep values. A sleeper with 0 0 is reported, while values left on a creature
           // that is awake are not.
           return int{c->asleep != 0};
         }},
    {.keyword = "GROUPID:",
     .form = Form::kValues,
     .store = StoreField<FieldRule::kCode, &CGCreature::groupID>,
     .load = LoadFieldWhenSet<&CGCreature::groupID>},
    {.keyword = "TARGETGROUP:",
     .form = Form::kValues,
     .store = StoreField<FieldRule::kCode, &CGCreature::targetGroup>,
     .load = LoadFieldWhenSet<&CGCreature::targetGroup>},
    {.keyword = "CREDIT:",
     .form = Form::kValues,
     .store = StoreField<FieldRule::kAmount, &CGCreature::credit>,
     .load = LoadFieldWhenSet<&CGCreature::credit>},
    {.keyword = "ATTACKTARGET:",
     .form = Form::kValues,
     .count = 4,
     .store =
         [](CGCreature* c, const int* v, int got) {
           // The position of a value selects its bit, so got must not exceed the four entries of
           // kTargetBits. "1 0 1" sets the party bit, clears the all bit, sets the party enemies
           // bit and leaves the defenders bit alone.
           for (int i = 0; i < got; ++i) SetTargetBit(c, kTargetBits[i], v[i]);
           // Needed for a line without values, where the loop never runs and so never marks the
           // targets.
           c->attackTargets |= kTargetsSet;
         },
     .load =
         [](const CGCreature* c, int* v) {
           // Each bit is reduced to 0 or 1, in the same order in which the store reads them.
           for (int i = 0; i < 4; ++i) v[i] = (c->attackTargets & kTargetBits[i]) ? 1 : 0;
           return int{(c->attackTargets & kTargetsSet) != 0};
         }},
    {.keyword = "ATTACKSPCS:", .form = Form::kValues, .store = StoreTargetBit<2>},
    {.keyword = "ATTACKSPCENEMIES:", .form = Form::kValues, .store = StoreTargetBit<8>},
    {.keyword = "ATTACKSALL:", .form = Form::kValues, .store = StoreTargetBit<4>},
    {.keyword = "ATTACKSDEFENDERS:", .form = Form::kValues, .store = StoreTargetBit<16>},
    {.keyword = "DEFENDER", .form = Form::kFlag, .byte = Flags1, .mask = kCreatureFlagDefender},
    {.keyword = "AGROLOS", .form = Form::kFlag, .byte = Flags1, .mask = kCreatureFlagAgroLOS},
    {.keyword = "PEACEFUL", .form = Form::kFlag, .byte = Flags2, .mask = kCreaturePeaceful},
    {.keyword = "NOGROUPREWARDS", .form = Form::kFlag, .byte = Flags2, .mask = kCreatureNoGroupRewards},
    {.keyword = "TEMPDEF", .form = Form::kFlag, .byte = Flags2, .mask = kCreatureTempDef},
    {.keyword = "TEMPREPDEF", .form = Form::kFlag, .byte = Flags2, .mask = kCreatureTempRepDef},
    {.keyword = "MET", .form = Form::kFlag, .byte = Flags2, .mask = kCreatureMet},
    {.keyword = "SAVESPC", .form = Form::kFlag, .byte = Flags2, .mask = kCreatureSavesPC},
};

// The section templates take this type as their parameter and get from it the object type, the
// keyword, the rows and the steps that are particular to creatures.
struct CreatureKind {
  using Object = CGCreature;
  static constexpr const char* kObjectKeyword = "C:";
  static constexpr const char* kName = "creature";
  static constexpr const auto& kRows = kCreatureRows;

  // "id def x y; hp npc mode" (numbers held to their fields), read over a copy of the default creature.
  static std::unique_ptr<CGCreature> ReadObject(ListLoad* load, int* id) {
    auto creature = std::make_unique<CGCreature>();
    // The copy has to come before the line's own values are stored, since those override what the
    // default supplied.
    if (load->defaultCreature) CopyCreature(load->defaultCreature.get(), creature.get());
    const char* rest = load->reader->ReadLine();
    // Numbers are read wider than their fields, so that an oversized one is still whole when it is
    // fitted to its field below.
    long long v[6] = {};
    char mode[kDataFileTextSize] = "";
    const char* cursor = rest;
    // Here got counts the fields found in order. "5 12 3 4; 20 0 1" gives 4 before the semicolon,
    // 6 after the next two numbers and 7 with the mode. Without the semicolon it stays at 4.
    int got = ScanFieldsFrom(&cursor, &v[0], &v[1], &v[2], &v[3]);
    if (got < 4) NoteScanStop("C:", rest, got, 4);
    if (got == 4 && *cursor == ';') {
      ++cursor;
      const char* after = cursor;
      const int more = ScanFieldsFrom(&cursor, &v[4], &v[5]);
      if (more < 2) NoteScanStop("C:", after, more, 0);
      got += more;
      // The mode is read as a word and left to ParseAIMode. The width of 4095 needs a buffer of at
      // least 4096 characters, with the closing null.
      if (got == 6 && sscanf(cursor, "%4095s", mode) == 1) ++got;
    }
    // A saved list's line holds every field the writer writes.
    if (load->strict && got < 7) {
      TDPrintLine("ERROR (LoadObjectList): A saved creature line without its fields: C: %s", rest ? rest : "");
      return nullptr;
    }
    *id = got > 0 ? ClampTo<int>(v[0]) : 0;
    // A field beyond got keeps the value of the default creature. "5 12 3 4" therefore sets the
    // type and position but leaves hp, npcID and the mode alone.
    if (got > 1) StoreCodeNoted(creature->defID, v[1]);
    if (got > 2) StoreCodeNoted(creature->head.x, v[2]);
    if (got > 3) StoreCodeNoted(creature->head.y, v[3]);
    if (got > 4) StoreAmountNoted(creature->hp, v[4]);
    if (got > 5) StoreCodeNoted(creature->npcID, v[5]);
    if (got > 6) StoreCode(creature->aiMode, ParseAIMode(mode));
    // This tests the final value, so a line without a type passes when the default creature has
    // one.
    if (creature->defID == 0) {
      TDPrintLine("ERROR: Must define type ID");
      return nullptr;
    }
    return creature;
  }

  // ReadObject only hands the ID back through its id argument; it is put into the creature
  // separately, because an ID of 0 on the line is replaced by an automatic one.
  static void SetID(CGCreature* creature, uint16_t id) { creature->head.id = id; }

  // DEFAULT: <word> makes (or keeps) the default creature current; DEFAULT: DEL deletes it.
  static bool Special(ListLoad* load, const char* keyword, CGCreature** current) {
    // False means the keyword is not handled here, and no argument has been read for it.
    if (strcmp(keyword, "DEFAULT:") != 0) return false;
    const char* word = load->reader->ReadArg();
    if (word && strcmp(word, "DEL") == 0) {
      // The current pointer must be dropped before the reset frees the creature it may point to.
      // If an ordinary creature is current, it stays so.
      if (*current == load->defaultCreature.get()) *current = nullptr;
      load->defaultCreature.reset();
      return true;
    }
    // An existing default is kept with its fields, so a second DEFAULT: line adds to it. A missing
    // word counts as any word other than DEL.
    if (!load->defaultCreature) load->defaultCreature = std::make_unique<CGCreature>();
    *current = load->defaultCreature.get();
    return true;
  }

  // Writes the seven fields that ReadObject demands of a saved line, in its order and with the
  // semicolon after y, for example "C: 5 12 3 4; 20 0 1". A change to one of the two needs the
  // same change in the other.
  static void WriteObject(FILE* file, const CGCreature* c) {
    fprintf(file, "C: %d %d %d %d; %d %d %d\n", c->head.id, c->defID, c->head.x, c->head.y, c->hp, c->npcID,
            c->aiMode);
  }
};

}  // namespace

// These plain functions give the templates addresses that the table of kinds can hold.
int LoadCreatureSection(ListLoad* load, CVPList* list) { return LoadSection<CreatureKind>(load, list); }
void SaveCreatureSection(FILE* file, const CVPList* list) { SaveSection<CreatureKind>(file, list); }

}  // namespace object_list
