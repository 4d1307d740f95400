// The one hash mix and the one small hash table of the engine and the library: word, pair, gram
// and transition look-ups all probe the same kind of table, and every hash of a sequence is made
// the same way.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace vellora {

// Spreads a 64-bit value over all 64 bits: every input bit flips about half of the output bits.
// Fingerprints stored in libraries are made with it: it must never change.
constexpr std::uint64_t MixBits(std::uint64_t x) {
  x ^= x >> 30;
  x *= 0xBF58476D1CE4E5B9ull;
  x ^= x >> 27;
  x *= 0x94D049BB133111EBull;
  return x ^ (x >> 31);
}

// Start and step of a hash over a sequence (characters, chunks of a word, word ids). Stored
// fingerprints depend on these two as well.
inline constexpr std::uint64_t kSequenceHashStart = 0xCBF29CE484222325ull;
constexpr std::uint64_t SequenceHashStep(std::uint64_t hash, std::uint64_t value) {
  return (hash ^ value) * 0x100000001B3ull;
}

// Open addressing with linear probing over a power-of-two array of slots. A key's first slot is
// the high bits of the key times 2^64 / golden ratio: one multiplication, on the path of every
// look-up, spreads keys that differ in any bit (ids side by side, hashes of sequences). The
// caller's Slot type holds its key (or a tag of it) and its value side by side, so a probe
// touches one cache line; a default-made Slot is empty, and Slot::Empty() says whether a slot is.
// The table stays at most half full: either it is sized for its entries at the start (Reserve),
// or the caller asks Crowded() before filling an empty slot and lets it Grow.
template <typename Slot>
class HashTable {
 public:
  HashTable() = default;
  explicit HashTable(std::size_t leastSlots) { Reserve(0, leastSlots); }

  // Room for `entries` at most half full, with at least leastSlots slots; empties the table.
  void Reserve(std::size_t entries, std::size_t leastSlots) {
    std::size_t capacity = std::bit_ceil(leastSlots < 2 ? std::size_t{2} : leastSlots);
    while (capacity < entries * 2) capacity <<= 1;
    slots_.assign(capacity, Slot{});
    shift_ = 64 - std::countr_zero(capacity);
    used_ = 0;
  }

  bool Unsized() const { return slots_.empty(); }
  std::size_t SlotCount() const { return slots_.size(); }
  std::size_t MemoryBytes() const { return slots_.capacity() * sizeof(Slot); }

  // The first slot from the key's first slot on at which `stop` holds; stop must hold at an
  // empty slot, so that the walk ends.
  template <typename Stop>
  const Slot& Probe(std::uint64_t key, Stop stop) const {
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = Home(key);; i = (i + 1) & mask) {
      if (stop(slots_[i])) return slots_[i];
    }
  }
  template <typename Stop>
  Slot& Probe(std::uint64_t key, Stop stop) {
    return const_cast<Slot&>(static_cast<const HashTable&>(*this).Probe(key, stop));
  }

  // The tables outgrow the cache: a look-up a few steps ahead is started early.
  void Prefetch(std::uint64_t key) const { __builtin_prefetch(&slots_[Home(key)]); }

  // Before filling an empty slot: whether the table must Grow first to stay at most half full.
  bool Crowded() const { return (used_ + 1) * 2 > slots_.size(); }
  // Counts a slot just filled.
  void Filled() { ++used_; }
  // Doubles the slots and places every entry again; keyOf(slot) gives an entry's key.
  template <typename KeyOf>
  void Grow(KeyOf keyOf) {
    std::vector<Slot> old(slots_.size() * 2);
    old.swap(slots_);
    shift_ = 64 - std::countr_zero(slots_.size());
    for (const Slot& entry : old) {
      if (entry.Empty()) continue;
      Probe(keyOf(entry), [](const Slot& s) { return s.Empty(); }) = entry;
    }
  }

 private:
  std::size_t Home(std::uint64_t key) const {
    return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> shift_);
  }

  std::vector<Slot> slots_;
  int shift_ = 64;
  std::size_t used_ = 0;
};

// A table from a hash to a number, keyed by a 32-bit tag of the hash alone: for indexes that
// check every candidate they are led to, where two hashes rarely sharing a tag costs only a check
// that fails.
class TagTable {
 public:
  struct Slot {
    std::uint32_t Tag = 0;  // 0: empty
    std::int32_t Value = -1;
    bool Empty() const { return Tag == 0; }
  };

  // Room for `entries`, with at least 1024 slots.
  void Reserve(std::size_t entries) { table_.Reserve(entries, 1024); }
  bool Unsized() const { return table_.Unsized(); }
  std::size_t MemoryBytes() const { return table_.MemoryBytes(); }
  void Prefetch(std::uint64_t hash) const { table_.Prefetch(hash); }

  // The slot of the hash's tag, or nullptr.
  const Slot* Find(std::uint64_t hash) const {
    const std::uint32_t tag = TagOf(hash);
    const Slot& slot = table_.Probe(hash, TagOrEmpty{tag});
    return slot.Tag == tag ? &slot : nullptr;
  }
  // The slot of the hash's tag; a new one has its Value at -1. The table must have room.
  Slot& FindOrAdd(std::uint64_t hash) {
    const std::uint32_t tag = TagOf(hash);
    Slot& slot = table_.Probe(hash, TagOrEmpty{tag});
    if (slot.Empty()) {
      slot.Tag = tag;
      table_.Filled();
    }
    return slot;
  }

 private:
  // Both halves of the hash, so that hashes apart only in the bits that choose the slot differ.
  static std::uint32_t TagOf(std::uint64_t hash) {
    return static_cast<std::uint32_t>(hash ^ (hash >> 32)) | 1u;
  }
  struct TagOrEmpty {
    std::uint32_t tag;
    bool operator()(const Slot& s) const { return s.Tag == tag || s.Empty(); }
  };
  HashTable<Slot> table_;
};

}  // namespace vellora
