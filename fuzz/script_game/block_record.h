// The blocks a load made and still held when it ended, each with its size
// and its bytes: what the load left in memory. Later the record proves the
// load's result unchanged: every block is still held by the allocator, with
// its size and its bytes as recorded. Whatever changed it (a field written, a
// list grown, a block freed or put in another's place) shows, so the fuzz
// targets keep what a load read between games only while the record holds.
#pragma once

#include <sanitizer/allocator_interface.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

namespace game_fuzz {

namespace block_detail {

// The allocator's hooks see every block made and freed; while a record is
// taken they note it, in room made before (a hook must not allocate).
struct Event {
  const volatile void* block;
  size_t size;  // kFreed for a block freed
};
inline constexpr size_t kFreed = SIZE_MAX;
inline constexpr size_t kMostEvents = size_t{1} << 21;
inline std::vector<Event>* g_events = nullptr;
inline bool g_overflow = false;

inline void Note(const volatile void* block, size_t size) {
  if (!g_events) return;
  if (g_events->size() == g_events->capacity()) {
    g_overflow = true;
    return;
  }
  g_events->push_back({block, size});
}
inline void NoteMade(const volatile void* block, size_t size) { Note(block, size); }
inline void NoteFreed(const volatile void* block) { Note(block, kFreed); }

// A held block's bytes are read whole, with the parts the sanitizer keeps
// poisoned inside it (an array's count before its elements, a container's
// room past its end): they change only when written, as the rest does. Not
// traced for coverage either: a comparison of every byte, each reported to
// libFuzzer, cost more than the loads it spares. Blocks start aligned to 8,
// as their copies do; a word at a time.
#define TQ_FUZZ_UNTRACED __attribute__((no_sanitize("address", "coverage", "undefined")))
TQ_FUZZ_UNTRACED inline void CopyBlock(uint8_t* to, const uint8_t* from, size_t size) {
  size_t i = 0;
  for (; i + 8 <= size; i += 8) *reinterpret_cast<uint64_t*>(to + i) = *reinterpret_cast<const uint64_t*>(from + i);
  for (; i < size; ++i) to[i] = from[i];
}
TQ_FUZZ_UNTRACED inline const void* WordAt(const uint8_t* at) { return *reinterpret_cast<const void* const*>(at); }
TQ_FUZZ_UNTRACED inline bool SameBlock(const uint8_t* block, const uint8_t* copy, size_t size) {
  uint64_t differ = 0;
  size_t i = 0;
  for (; i + 8 <= size; i += 8)
    differ |= *reinterpret_cast<const uint64_t*>(block + i) ^ *reinterpret_cast<const uint64_t*>(copy + i);
  for (; i < size; ++i) differ |= static_cast<uint64_t>(block[i] ^ copy[i]);
  return differ == 0;
}
// The block (sorted by start) at points into, marked and put in pending
// unless it was; a lambda would not be untraced.
TQ_FUZZ_UNTRACED inline void Reach(const uint8_t* at, const uint8_t* const* starts, const uint8_t* const* ends,
                                   size_t count, uint8_t* reached, size_t* pending, size_t* waiting) {
  size_t low = 0, high = count;  // past the last start at or below at
  while (low < high) {
    const size_t middle = low + (high - low) / 2;
    if (starts[middle] <= at) low = middle + 1;
    else high = middle;
  }
  if (low == 0 || at >= ends[low - 1] || reached[low - 1]) return;
  reached[low - 1] = 1;
  pending[(*waiting)++] = low - 1;
}
// Marks every block a root points into, and every block a word of a marked
// block points into; pending has room for every block.
TQ_FUZZ_UNTRACED inline void Trace(const uint8_t* const* starts, const uint8_t* const* ends, size_t count,
                                   const void* const* roots, size_t rootCount, uint8_t* reached, size_t* pending) {
  size_t waiting = 0;
  for (size_t i = 0; i < rootCount; ++i)
    Reach(static_cast<const uint8_t*>(roots[i]), starts, ends, count, reached, pending, &waiting);
  while (waiting > 0) {
    const size_t block = pending[--waiting];
    for (const uint8_t* word = starts[block]; word + sizeof(void*) <= ends[block]; word += sizeof(void*))
      Reach(static_cast<const uint8_t*>(WordAt(word)), starts, ends, count, reached, pending, &waiting);
  }
}
#undef TQ_FUZZ_UNTRACED

}  // namespace block_detail

class BlockRecord {
 public:
  // Between Begin and End, the blocks made and freed are noted.
  void Begin() {
    static const bool hooked = __sanitizer_install_malloc_and_free_hooks(block_detail::NoteMade, block_detail::NoteFreed);
    if (!hooked) std::abort();
    Clear();
    events_.clear();
    events_.reserve(block_detail::kMostEvents);
    block_detail::g_overflow = false;
    block_detail::g_events = &events_;
  }
  // Of the blocks made and still held, those the roots reach: the roots'
  // own, and every block a word of a reached block points into, as a leak
  // checker traces them (what the load made for others, a queue of the
  // platform or a folder's listing, is left out).
  void End(const std::vector<const void*>& roots) {
    block_detail::g_events = nullptr;
    valid_ = !block_detail::g_overflow;
    std::unordered_map<const volatile void*, size_t> held;
    for (const block_detail::Event& event : events_) {
      if (event.size == block_detail::kFreed) held.erase(event.block);
      else held[event.block] = event.size;
    }
    events_.clear();
    std::vector<Block> made;
    made.reserve(held.size());
    for (const auto& [block, size] : held)
      made.push_back({static_cast<const uint8_t*>(const_cast<const void*>(block)), size, 0});
    std::sort(made.begin(), made.end(), [](const Block& a, const Block& b) { return a.start < b.start; });
    std::vector<const uint8_t*> starts, ends;
    for (const Block& block : made) starts.push_back(block.start), ends.push_back(block.start + block.size);
    std::vector<uint8_t> reached(made.size(), 0);
    std::vector<size_t> pending(made.size() + roots.size());
    block_detail::Trace(starts.data(), ends.data(), made.size(), roots.data(), roots.size(), reached.data(),
                        pending.data());
    for (size_t i = 0; i < made.size(); ++i)
      if (reached[i]) blocks_.push_back(made[i]);
    size_t total = 0;
    for (Block& block : blocks_) block.at = total, total += (block.size + 7) & ~size_t{7};
    bytes_.resize(total);
    for (const Block& block : blocks_)
      block_detail::CopyBlock(reinterpret_cast<uint8_t*>(bytes_.data()) + block.at, block.start, block.size);
  }
  void Clear() {
    blocks_.clear();
    bytes_.clear();
    valid_ = false;
  }

  // Every block still held, with its size and bytes as recorded.
  bool Unchanged() const {
    if (!valid_) return false;
    for (const Block& block : blocks_) {
      if (!__sanitizer_get_ownership(block.start) || __sanitizer_get_allocated_size(block.start) != block.size ||
          !block_detail::SameBlock(block.start, reinterpret_cast<const uint8_t*>(bytes_.data()) + block.at, block.size))
        return false;
    }
    return true;
  }

 private:
  struct Block {
    const uint8_t* start;
    size_t size;
    size_t at;  // in bytes_
  };
  std::vector<block_detail::Event> events_;
  std::vector<Block> blocks_;
  std::string bytes_;
  bool valid_ = false;
};

}  // namespace game_fuzz
