#include "UWordIndex.h"

#include "UGramHash.h"
#include "UHashTable.h"

#include <algorithm>
#include <cstring>
#include <numeric>
#include <string>

namespace vellora {
namespace {

std::uint64_t PairKey(std::uint32_t first, std::uint32_t second) {
  return std::uint64_t{first} << 32 | second;
}

std::uint32_t FindRoot(std::vector<std::uint32_t>& parent, std::uint32_t i) {
  std::uint32_t root = i;
  while (parent[root] != root) root = parent[root];
  while (parent[i] != root) {
    const std::uint32_t next = parent[i];
    parent[i] = root;
    i = next;
  }
  return root;
}

}  // namespace

WordIndex::WordIndex(std::u16string_view text1, const TListWords& words1, std::u16string_view text2,
                     const TListWords& words2, std::int32_t gramWords)
    : gramWords_(gramWords >= 4 ? gramWords : 0) {
  idCount_ = AssignWordIds(text1, words1, text2, words2, ids1_, ids2_);
  BuildLists();
  BuildGramHashes1();
}

WordIndex::WordIndex(std::vector<std::uint32_t> ids2, std::uint32_t idCount, std::int32_t gramWords)
    : ids2_(std::move(ids2)), idCount_(idCount), gramWords_(gramWords >= 4 ? gramWords : 0) {
  BuildLists();
}

void WordIndex::SetIds1(std::vector<std::uint32_t> ids1) {
  ids1_ = std::move(ids1);
  BuildGramHashes1();
}

// Past the end of Article 2 the id is idCount_, which sorts after every real id.
std::uint32_t WordIndex::IdAfter(std::uint32_t place, std::uint32_t offset) const {
  return place + offset < ids2_.size() ? ids2_[place + offset] : idCount_;
}

// Stable counting sort by the id `offset` words after each place.
std::vector<std::uint32_t> WordIndex::SortedByIdAfter(const std::vector<std::uint32_t>& in,
                                                      std::uint32_t offset) const {
  std::vector<std::uint32_t> start(idCount_ + 2, 0);
  for (const std::uint32_t j : in) ++start[IdAfter(j, offset) + 1];
  std::partial_sum(start.begin(), start.end(), start.begin());
  std::vector<std::uint32_t> out(in.size());
  for (const std::uint32_t j : in) out[start[IdAfter(j, offset)]++] = j;
  return out;
}

void WordIndex::BuildLists() {
  const auto n = static_cast<std::uint32_t>(ids2_.size());
  // Stable counting sorts, least significant key first, give every list its order: by id, then
  // by the following ids, then by place.
  std::vector<std::uint32_t> byPlace(n);
  std::iota(byPlace.begin(), byPlace.end(), 0u);
  lists_[0].places = SortedByIdAfter(byPlace, 0);
  groupStart_.assign(idCount_ + 1, 0);
  for (const std::uint32_t id : ids2_) ++groupStart_[id + 1];
  std::partial_sum(groupStart_.begin(), groupStart_.end(), groupStart_.begin());
  if (gramWords_ > 0) {
    BuildGramList();
  } else {
    BuildPairLists(byPlace);
  }
  for (OrderedList& list : lists_) {
    if (list.places.empty()) continue;
    list.slot.resize(n);
    for (std::uint32_t i = 0; i < n; ++i) list.slot[list.places[i]] = i;
    list.skip.resize(n + 1);
    std::iota(list.skip.begin(), list.skip.end(), 0u);
  }
}

void WordIndex::BuildPairLists(const std::vector<std::uint32_t>& byPlace) {
  const auto n = static_cast<std::uint32_t>(ids2_.size());
  std::vector<std::uint32_t> byNext = SortedByIdAfter(byPlace, 1);
  lists_[1].places = SortedByIdAfter(byNext, 0);
  lists_[2].places = SortedByIdAfter(SortedByIdAfter(SortedByIdAfter(byPlace, 2), 1), 0);
  std::vector<std::uint32_t>().swap(byNext);

  nextIds_.resize(n);
  thirdIds_.resize(n);
  for (std::uint32_t i = 0; i < n; ++i) {
    nextIds_[i] = IdAfter(lists_[1].places[i], 1);
    thirdIds_[i] = IdAfter(lists_[2].places[i], 2);
  }
  // One table entry per distinct pair, at most half full.
  std::size_t pairs = 0;
  for (std::uint32_t i = 0; i < n; ++i)
    pairs += (i == 0 || nextIds_[i] != nextIds_[i - 1] ||
              ids2_[lists_[1].places[i]] != ids2_[lists_[1].places[i - 1]]);
  pairTable_.Reserve(pairs, 16);
  for (std::uint32_t i = 0; i < n;) {
    const std::uint32_t first = ids2_[lists_[1].places[i]];
    const std::uint32_t second = nextIds_[i];
    std::uint32_t end = i + 1;
    while (end < n && nextIds_[end] == second && ids2_[lists_[1].places[end]] == first) ++end;
    pairTable_.Probe(PairKey(first, second), [](const PairSlot& s) { return s.Empty(); }) =
        PairSlot{first, second, i, end};
    i = end;
  }
  std::vector<std::uint32_t>().swap(nextIds_);  // the table answers pair look-ups from here on
}

// Every gram of Article 2 gets the group of its hash, in order of first occurrence; a counting
// sort by group lists each group's places in increasing order. Places too near the end for a
// whole gram join no group: a window that long cannot match there.
void WordIndex::BuildGramList() {
  const auto n = static_cast<std::uint32_t>(ids2_.size());
  const std::vector<std::uint64_t> hashes2 = GramHashes(ids2_, gramWords_);
  gramGroups_.Reserve(hashes2.size());
  std::vector<std::uint32_t> groupOf(hashes2.size());
  std::uint32_t groups = 0;
  constexpr std::size_t kAhead = 8;  // the table is larger than the cache
  for (std::size_t j = 0; j < hashes2.size(); ++j) {
    if (j + kAhead < hashes2.size()) gramGroups_.Prefetch(hashes2[j + kAhead]);
    TagTable::Slot& slot = gramGroups_.FindOrAdd(hashes2[j]);
    if (slot.Value < 0) slot.Value = static_cast<std::int32_t>(groups++);
    groupOf[j] = static_cast<std::uint32_t>(slot.Value);
  }
  gramGroupStart_.assign(groups + 1, 0);
  for (const std::uint32_t g : groupOf) ++gramGroupStart_[g + 1];
  std::partial_sum(gramGroupStart_.begin(), gramGroupStart_.end(), gramGroupStart_.begin());
  std::vector<std::uint32_t> next(gramGroupStart_.begin(), gramGroupStart_.end() - 1);
  OrderedList& list = lists_[kGramList];
  list.places.resize(n);
  for (std::uint32_t j = 0; j < groupOf.size(); ++j) list.places[next[groupOf[j]]++] = j;
  // The places without a gram close the list, outside every group.
  for (auto j = static_cast<std::uint32_t>(groupOf.size()); j < n; ++j) {
    list.places[j] = j;
  }
}

// Article 1's grams: one with a word Article 2 lacks cannot occur there.
void WordIndex::BuildGramHashes1() {
  if (gramWords_ == 0) return;
  gramHashes1_ = GramHashes(ids1_, gramWords_);
  std::int32_t absent = 0;
  for (std::size_t i = 0; i < ids1_.size(); ++i) {
    absent += ids1_[i] == kAbsent;
    if (i >= static_cast<std::size_t>(gramWords_)) absent -= ids1_[i - gramWords_] == kAbsent;
    if (i + 1 >= static_cast<std::size_t>(gramWords_) && absent > 0) {
      gramHashes1_[i + 1 - gramWords_] = kNoGram;
    }
  }
}

WordIndex::Range WordIndex::GramPlacesOf(std::int32_t s1) const {
  const auto i = static_cast<std::size_t>(s1);
  if (i >= gramHashes1_.size() || gramHashes1_[i] == kNoGram) return Range{kGramList, 0, 0};
  const TagTable::Slot* slot = gramGroups_.Find(gramHashes1_[i]);
  if (slot == nullptr) return Range{kGramList, 0, 0};
  const auto group = static_cast<std::size_t>(slot->Value);
  return Range{kGramList, gramGroupStart_[group], gramGroupStart_[group + 1]};
}

void WordIndex::PrefetchGram(std::int32_t s1) const {
  const auto i = static_cast<std::size_t>(s1);
  if (i >= gramHashes1_.size() || gramHashes1_[i] == kNoGram) return;
  gramGroups_.Prefetch(gramHashes1_[i]);
}

WordIndex::Range WordIndex::PlacesOf(std::int32_t s1, int leadingWords) const {
  const std::uint32_t first = Id1(s1);
  if (first >= idCount_) return {};
  Range range{0, groupStart_[first], groupStart_[first + 1]};
  for (int k = 1; k < leadingWords && range.list < 2; ++k) range = Extend(range, s1);
  return range;
}

// A pair comes from the table. Lists 1 and 2 are both grouped by the first two ids, so a pair's
// stretch is the same in list 2, where a binary search on the third id narrows it.
WordIndex::Range WordIndex::Extend(const Range& range, std::int32_t s1) const {
  if (range.begin >= range.end) return Range{range.list + 1, 0, 0};
  if (range.list == 0) return FindPair(Id1(s1), Id1(s1 + 1));
  const std::uint32_t third = Id1(s1 + 2);
  const auto [lo, hi] =
      std::equal_range(thirdIds_.begin() + range.begin, thirdIds_.begin() + range.end, third);
  return Range{2, static_cast<std::uint32_t>(lo - thirdIds_.begin()),
               static_cast<std::uint32_t>(hi - thirdIds_.begin())};
}

void WordIndex::Prefetch(std::int32_t s1) const {
  if (s1 < 0 || static_cast<std::size_t>(s1) + 1 >= ids1_.size() || pairTable_.Unsized()) return;
  pairTable_.Prefetch(PairKey(Id1(s1), Id1(s1 + 1)));
}

inline WordIndex::Range WordIndex::FindPair(std::uint32_t first, std::uint32_t second) const {
  const PairSlot& entry = pairTable_.Probe(PairKey(first, second), [&](const PairSlot& s) {
    return s.Empty() || (s.first == first && s.second == second);
  });
  return entry.Empty() ? Range{1, 0, 0} : Range{1, entry.begin, entry.end};
}

std::uint32_t WordIndex::LowerBound(const Range& range, std::int32_t from) const {
  const auto& places = lists_[range.list].places;
  const auto target = static_cast<std::uint32_t>(std::max(from, 0));
  return static_cast<std::uint32_t>(
      std::lower_bound(places.begin() + range.begin, places.begin() + range.end, target) -
      places.begin());
}

std::uint32_t WordIndex::NextUnmarked(const Range& range, std::uint32_t i) {
  return FindRoot(lists_[range.list].skip, i);
}

void WordIndex::MarkPlace(std::int32_t place) {
  const auto j = static_cast<std::size_t>(place);
  for (OrderedList& list : lists_) {
    if (!list.slot.empty()) list.skip[list.slot[j]] = list.slot[j] + 1;
  }
}

std::size_t WordIndex::MemoryBytes() const {
  std::size_t units = ids1_.capacity() + ids2_.capacity() + groupStart_.capacity() +
                      nextIds_.capacity() + thirdIds_.capacity() + gramGroupStart_.capacity() +
                      2 * gramHashes1_.capacity();
  for (const OrderedList& list : lists_) {
    units += list.places.capacity() + list.slot.capacity() + list.skip.capacity();
  }
  return units * sizeof(std::uint32_t) + gramGroups_.MemoryBytes() + pairTable_.MemoryBytes();
}

}  // namespace vellora
