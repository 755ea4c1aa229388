// Encounter groups, egroup<n>.dat of the data set: per group a primary
// entry (P:, the creature the group is named for) and secondary entries
// (S:), each a fixed amount, dice or a percentage of the primary, and an
// adjusted total (ADJTOTAL:). FILEIDREF: sends a group to another file.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class CDataFile;
class CZMEncSpecList;

// CEGroupEntry::type
inline constexpr uint8_t kEGroupFixed = 1, kEGroupDice = 2, kEGroupPercent = 3;
// FILEIDREF: redirections followed before a group is refused.
inline constexpr int kMaxEGroupDepth = 8;

struct CEGroupEntry {
  uint8_t type = 0;
  uint8_t subtractive = 0;
  uint16_t chance = 0;  // percent; 0 and 100 or more always
  uint16_t defID = 0;
  int16_t bonus = 0;  // the fixed amount, or the dice bonus
  int16_t count = 0;
  int16_t sides = 0;
};

class CEGroup {
 public:
  explicit CEGroup(int slots) : slots(slots) {}
  int slots = 0;
  std::vector<CEGroupEntry> entries;  // [0] the primary
  int16_t adjBonus = 0, adjCount = 0, adjSides = 0;
};

// The group of that ID from "DATA%d\egroup%d.dat"; none when absent or
// refused (with its message). depth counts redirections from 0.
std::unique_ptr<CEGroup> LoadEGroup(int dataSet, int fileNumber, uint16_t groupID, int depth);
std::unique_ptr<CEGroup> LoadEGroup(CDataFile& file, int dataSet, uint16_t groupID, int depth);

// One entry's amount (0 when its chance failed); the primary's is kept in
// *primaryAmount for the percentages after it. 1 / 0 with a message.
int GetAmount(int* primaryAmount, const CEGroupEntry& entry, int isPrimary, int* amount);
// A new entry list of the group and its total; ownDefID stands for a
// primary without an ID. 1 / 0 (also for a total of 0).
int ProcessEGroup(std::unique_ptr<CZMEncSpecList>* specs, int* total, const CEGroup* group, uint16_t ownDefID);
