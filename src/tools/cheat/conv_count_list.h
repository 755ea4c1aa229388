// The conversation-count tool's result list and its count files: how many
// creatures use each NPC definition that has something to say. A count file
// is plain text, "LIST: %d" with the list's number of pairs, then "%d: %d"
// (NPC definition id, count) per counted id in increasing id order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

struct CGConvCountPair {
  uint16_t id = 0;     // NPC definition id; 0 = a free pair
  int32_t count = 0;   // 32-bit: a scenario's total passes 16 bits long before its ids do
};

class CGConvCountResultList {
 public:
  // n free pairs; n below 1 or no memory: the message and 0.
  int Init(int n);
  // The pair of the id, else the first free pair (which takes the id); a
  // full list grows by 32 free pairs first. Null with the message when the
  // memory cannot be had.
  CGConvCountPair* FindOrAdd(uint16_t id);
  // The pair the id has taken, else null (always for 0, the mark of a free pair).
  CGConvCountPair* Find(uint16_t id);
  int GetSize() const { return static_cast<int>(pairs_.size()); }

 private:
  std::vector<CGConvCountPair> pairs_;  // the taken pairs first, then the free ones
  size_t taken_ = 0;
  // Where each taken id stands: a file of every 16-bit id is added up and
  // written in one pass, not in a search per line (minutes).
  std::unordered_map<uint16_t, size_t> positions_;
};

inline constexpr int kConvCountGrowth = 32;

// Every id from first to last that the list holds: "%d: %d" printed when
// show is set, and written to the file when a path is given (which is made
// anew, beginning with the LIST: line). 1; 0 with the message.
int OutputCGConvCountResultList(CGConvCountResultList* list, const char* path, int first, int last, int show);
// One count file added into the total list (made on the first file with
// the file's LIST: value as its size, at least 32); the smallest and largest
// id read widen *smallest and *largest. 1; 0 with the message on a missing
// file, an entry that is not a count of at least 1 or a failed add.
int TotalAccumConvCountFile(CGConvCountResultList* total, const char* path, int* smallest, int* largest);
