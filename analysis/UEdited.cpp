#include "UEdited.h"

#include <algorithm>
#include <cstdlib>
#include <unordered_set>

#include "UCompare.h"
#include "UHashTable.h"
#include "UWordIds.h"

namespace vellora {
namespace {

using Ids = std::vector<std::uint32_t>;

// How much further than twice its length so far a passage's sources may spread while it grows.
constexpr std::int32_t kEarlyStretch = 400;

struct Seed {
  std::int32_t i = 0;  // first word in Article 1
  std::int32_t j = 0;  // first word in Article 2
};

// A run of seeds joined across small gaps of Article 2, whose sources lie in one stretch of
// Article 1; seeds are in Article 2 order.
struct Chain {
  std::vector<Seed> seeds;
  std::vector<std::size_t> jumps;  // seeds that moved to another place of Article 1
  std::int32_t first2 = 0;
  std::int32_t last2 = 0;
  std::int32_t min1 = 0;
  std::int32_t max1 = 0;
};

std::uint64_t GramHash(const std::uint32_t* ids, std::int32_t words) {
  std::uint64_t h = kSequenceHashStart;
  for (std::int32_t t = 0; t < words; ++t) h = SequenceHashStep(h, ids[t]);
  return MixBits(h);
}

// Every run of `words` words of Article 1 by its hash, in an open-addressing table whose slots
// lead to chains of equal hashes, so that the runs of Article 2 are looked up without a scan of
// Article 1 and without a sort.
class GramIndex {
 public:
  GramIndex(const Ids& ids, std::int32_t words) {
    const auto n = static_cast<std::int32_t>(ids.size());
    std::size_t size = 16;
    while (size < 2 * static_cast<std::size_t>(std::max(n, 1))) size *= 2;
    slots_.assign(size, Slot{});
    next_.assign(static_cast<std::size_t>(std::max(n, 0)), -1);
    // From the end, so that each chain runs in text order.
    for (std::int32_t i = n - words; i >= 0; --i) {
      const std::uint64_t h = GramHash(&ids[static_cast<std::size_t>(i)], words);
      Slot& slot = slots_[SlotOf(h)];
      if (slot.head >= 0) next_[static_cast<std::size_t>(i)] = slot.head;
      slot.hash = h;
      slot.head = i;
    }
  }

  // Places of Article 1 whose run hashes to h, in text order; returns their number.
  template <typename Visit>
  std::int32_t Count(std::uint64_t h, Visit&& visit) const {
    std::int32_t count = 0;
    for (std::int32_t at = slots_[SlotOf(h)].head; at >= 0;
         at = next_[static_cast<std::size_t>(at)], ++count) {
      visit(at);
    }
    return count;
  }

 private:
  struct Slot {
    std::uint64_t hash = 0;
    std::int32_t head = -1;
  };
  // The slot of hash h, or the empty slot where it would go.
  std::size_t SlotOf(std::uint64_t h) const {
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t at = static_cast<std::size_t>(h) & mask;; at = (at + 1) & mask) {
      if (slots_[at].head < 0 || slots_[at].hash == h) return at;
    }
  }
  std::vector<Slot> slots_;
  std::vector<std::int32_t> next_;
};

class EditedSearch {
 public:
  EditedSearch(const Ids& s1, const Ids& s2, const EditedTolerances& t)
      : s1_(s1),
        s2_(s2),
        n1_(static_cast<std::int32_t>(s1.size())),
        n2_(static_cast<std::int32_t>(s2.size())),
        t_(t),
        index_(s1, t.SeedWords) {}

  std::vector<Chain> Chains() {
    std::vector<Chain> chains;
    Chain open;
    bool isOpen = false;
    std::int32_t firstUnfit = -1;  // a seed after the open chain that did not fit it
    std::vector<std::int32_t> sources;
    std::int32_t j = 0;
    while (true) {
      if (isOpen && (j + t_.SeedWords > n2_ || j - (open.last2 + 1) > t_.GapWords)) {
        Close(std::move(open), chains);
        open = Chain{};
        isOpen = false;
        if (firstUnfit >= 0) {
          // That seed may start the next passage.
          j = firstUnfit;
          firstUnfit = -1;
          continue;
        }
      }
      if (j + t_.SeedWords > n2_) break;
      Sources(j, sources);
      if (sources.empty()) {
        ++j;
        continue;
      }
      if (!isOpen) {
        std::int32_t best = sources.front();
        std::int32_t bestRun = 0;
        for (const std::int32_t i : sources) {
          const std::int32_t run = Run(i, j, 256);
          if (run > bestRun) {
            best = i;
            bestRun = run;
          }
        }
        isOpen = true;
        open.first2 = j;
        open.min1 = best;
        open.max1 = best + t_.SeedWords - 1;
        Add(open, {best, j}, firstUnfit);
        ++j;
        continue;
      }
      const Seed last = open.seeds.back();
      const std::int32_t expected = last.i + (j - last.j);
      std::int32_t near = -1;
      for (const std::int32_t i : sources) {
        if (std::abs(i - expected) <= t_.GapWords + 1 &&
            (near < 0 || std::abs(i - expected) < std::abs(near - expected))) {
          near = i;
        }
      }
      if (near < 0 && j > open.last2) {
        // A moved sentence: another place in the same stretch of Article 1, anchored by a
        // longer run than a seed so that a common phrase does not join two passages.
        const std::int32_t length2 = j + t_.SeedWords - open.first2;
        std::int32_t bestRun = 0;
        for (const std::int32_t i : sources) {
          const std::int32_t lo = std::min(open.min1, i);
          const std::int32_t hi = std::max(open.max1, i + t_.SeedWords - 1);
          // Early in a passage its final length is not known yet: the stretch is checked again
          // when the passage is closed.
          if (hi - lo + 1 > 2 * length2 + t_.SeedWords + kEarlyStretch) continue;
          const std::int32_t run = Run(i, j, t_.JumpWords);
          if (run >= t_.JumpWords && run > bestRun) {
            near = i;
            bestRun = run;
          }
        }
      }
      if (near >= 0) {
        if (std::abs(near - expected) > t_.GapWords + 1) open.jumps.push_back(open.seeds.size());
        Add(open, {near, j}, firstUnfit);
      } else if (j > open.last2 && firstUnfit < 0) {
        firstUnfit = j;
      }
      ++j;
    }
    return chains;
  }

  // Grows a chain's ends over words paired across single edits (an edit must be followed by two
  // paired words, or by one at an end of Article 1), within Article 2 words low2 .. high2, and
  // pairs its words. Returns the pairs in Article 2 order.
  std::vector<WordPair> Pairs(Chain& chain, std::int32_t low2, std::int32_t high2) const {
    std::vector<WordPair> pairs;
    for (const Seed& s : chain.seeds) {
      for (std::int32_t t = 0; t < t_.SeedWords; ++t) pairs.push_back({s.i + t, s.j + t});
    }
    const Seed first = chain.seeds.front();
    const Seed last = chain.seeds.back();
    Extend(first.i, first.j, -1, low2, high2, pairs);
    Extend(last.i + t_.SeedWords - 1, last.j + t_.SeedWords - 1, 1, low2, high2, pairs);
    // One partner per word on each side: the first pair of a word in Article 2 order wins.
    std::stable_sort(pairs.begin(), pairs.end(),
                     [](const WordPair& a, const WordPair& b) { return a.Word2 < b.Word2; });
    std::vector<WordPair> unique;
    std::unordered_set<std::int32_t> taken1;
    for (const WordPair& p : pairs) {
      if (!unique.empty() && unique.back().Word2 == p.Word2) continue;
      if (!taken1.insert(p.Word1).second) continue;
      unique.push_back(p);
    }
    std::vector<std::int32_t> used1(taken1.begin(), taken1.end());
    std::sort(used1.begin(), used1.end());
    FillGaps(unique, used1);
    chain.first2 = unique.front().Word2;
    chain.last2 = unique.back().Word2;
    return unique;
  }

 private:
  // Places of Article 1 that share the seed-long run starting at word j of Article 2; none when
  // the run is too common in Article 1 to say where it came from.
  void Sources(std::int32_t j, std::vector<std::int32_t>& sources) const {
    sources.clear();
    for (std::int32_t t = 0; t < t_.SeedWords; ++t) {
      if (s2_[static_cast<std::size_t>(j + t)] == kAbsentWord) return;
    }
    const std::uint32_t* gram = &s2_[static_cast<std::size_t>(j)];
    const std::int32_t count = index_.Count(GramHash(gram, t_.SeedWords), [&](std::int32_t i) {
      if (std::equal(gram, gram + t_.SeedWords, &s1_[static_cast<std::size_t>(i)]))
        sources.push_back(i);
    });
    if (count > t_.MaxSources) sources.clear();
  }

  // A closed chain whose sources spread over more than twice its length in Article 1 is cut at
  // its jumps into the chains between them.
  void Close(Chain chain, std::vector<Chain>& chains) const {
    if (chain.max1 - chain.min1 + 1 <= 2 * (chain.last2 - chain.first2 + 1) + t_.SeedWords ||
        chain.jumps.empty()) {
      chains.push_back(std::move(chain));
      return;
    }
    chain.jumps.push_back(chain.seeds.size());
    std::size_t from = 0;
    for (const std::size_t to : chain.jumps) {
      Chain part;
      part.seeds.assign(chain.seeds.begin() + static_cast<std::ptrdiff_t>(from),
                        chain.seeds.begin() + static_cast<std::ptrdiff_t>(to));
      part.first2 = part.seeds.front().j;
      part.min1 = part.seeds.front().i;
      part.max1 = part.seeds.front().i;
      for (const Seed& seed : part.seeds) {
        part.last2 = std::max(part.last2, seed.j + t_.SeedWords - 1);
        part.min1 = std::min(part.min1, seed.i);
        part.max1 = std::max(part.max1, seed.i + t_.SeedWords - 1);
      }
      chains.push_back(std::move(part));
      from = to;
    }
  }

  // Words paired one to one from (i, j) on, at most `limit`.
  std::int32_t Run(std::int32_t i, std::int32_t j, std::int32_t limit) const {
    std::int32_t run = 0;
    while (run < limit && i + run < n1_ && j + run < n2_ && Same(i + run, j + run)) ++run;
    return run;
  }

  bool Same(std::int32_t i, std::int32_t j) const {
    return s1_[static_cast<std::size_t>(i)] == s2_[static_cast<std::size_t>(j)];
  }

  void Add(Chain& chain, Seed seed, std::int32_t& firstUnfit) const {
    chain.seeds.push_back(seed);
    chain.last2 = std::max(chain.last2, seed.j + t_.SeedWords - 1);
    chain.min1 = std::min(chain.min1, seed.i);
    chain.max1 = std::max(chain.max1, seed.i + t_.SeedWords - 1);
    if (firstUnfit >= 0 && firstUnfit <= chain.last2) firstUnfit = -1;
  }

  // From the paired words (i, j) outward in direction step (-1 or 1): equal words, and single
  // edits (a replaced, inserted or dropped word) followed by two equal words.
  void Extend(std::int32_t i, std::int32_t j, std::int32_t step, std::int32_t low2,
              std::int32_t high2, std::vector<WordPair>& pairs) const {
    const auto inside = [&](std::int32_t a, std::int32_t b) {
      return a >= 0 && a < n1_ && b >= low2 && b <= high2 && b >= 0 && b < n2_;
    };
    while (true) {
      while (inside(i + step, j + step) && Same(i + step, j + step)) {
        i += step;
        j += step;
        pairs.push_back({i, j});
      }
      bool moved = false;
      static constexpr std::int32_t kSkips[3][2] = {{1, 1}, {0, 1}, {1, 0}};
      for (const auto& skip : kSkips) {
        const std::int32_t ni = i + step * (1 + skip[0]);
        const std::int32_t nj = j + step * (1 + skip[1]);
        // At an end of Article 1 there is nothing to run on into: one paired word will do.
        const bool sourceEnds = ni + step < 0 || ni + step >= n1_;
        if (inside(ni, nj) && Same(ni, nj) &&
            (sourceEnds || (inside(ni + step, nj + step) && Same(ni + step, nj + step)))) {
          i = ni;
          j = nj;
          pairs.push_back({i, j});
          moved = true;
          break;
        }
      }
      if (!moved) return;
    }
  }

  // Pairs the words left between two paired words of Article 2 with the unpaired words between
  // their partners in Article 1 (after the first partner when the second lies before it: a
  // moved sentence), by the longest common subsequence.
  void FillGaps(std::vector<WordPair>& pairs, std::vector<std::int32_t>& used1) const {
    std::vector<WordPair> added;
    constexpr std::int32_t kMaxGap = 16;
    for (std::size_t p = 0; p + 1 < pairs.size(); ++p) {
      const WordPair a = pairs[p];
      const WordPair b = pairs[p + 1];
      const std::int32_t count2 = b.Word2 - a.Word2 - 1;
      if (count2 <= 0 || count2 > kMaxGap) continue;
      std::int32_t from1 = a.Word1 + 1;
      std::int32_t to1 = b.Word1 > a.Word1 ? b.Word1 - 1 : std::min(n1_ - 1, a.Word1 + count2 + 1);
      if (to1 - from1 + 1 > kMaxGap) to1 = from1 + kMaxGap - 1;
      std::vector<std::int32_t> free1;
      for (std::int32_t i = from1; i <= to1; ++i) {
        if (!std::binary_search(used1.begin(), used1.end(), i)) free1.push_back(i);
      }
      if (free1.empty()) continue;
      Align(free1, a.Word2 + 1, b.Word2 - 1, added);
    }
    if (added.empty()) return;
    pairs.insert(pairs.end(), added.begin(), added.end());
    std::sort(pairs.begin(), pairs.end(),
              [](const WordPair& x, const WordPair& y) { return x.Word2 < y.Word2; });
    for (const WordPair& p : added) used1.push_back(p.Word1);
    std::sort(used1.begin(), used1.end());
  }

  void Align(const std::vector<std::int32_t>& free1, std::int32_t from2, std::int32_t to2,
             std::vector<WordPair>& added) const {
    const auto rows = free1.size();
    const auto cols = static_cast<std::size_t>(to2 - from2 + 1);
    std::vector<std::int32_t> table((rows + 1) * (cols + 1), 0);
    const auto at = [&](std::size_t r, std::size_t c) -> std::int32_t& {
      return table[r * (cols + 1) + c];
    };
    for (std::size_t r = rows; r-- > 0;) {
      for (std::size_t c = cols; c-- > 0;) {
        at(r, c) = Same(free1[r], from2 + static_cast<std::int32_t>(c))
                       ? at(r + 1, c + 1) + 1
                       : std::max(at(r + 1, c), at(r, c + 1));
      }
    }
    std::size_t r = 0;
    std::size_t c = 0;
    while (r < rows && c < cols) {
      if (Same(free1[r], from2 + static_cast<std::int32_t>(c))) {
        added.push_back({free1[r], from2 + static_cast<std::int32_t>(c)});
        ++r;
        ++c;
      } else if (at(r + 1, c) >= at(r, c + 1)) {
        ++r;
      } else {
        ++c;
      }
    }
  }

  const Ids& s1_;
  const Ids& s2_;
  std::int32_t n1_;
  std::int32_t n2_;
  EditedTolerances t_;
  GramIndex index_;
};

// Marks a passage's extent on one side: paired words in its colour, the others in its tint.
void MarkExtent(TListWords& words, std::int32_t first, std::int32_t last,
                const std::vector<WordPair>& pairs, bool side1, std::int32_t color) {
  const std::int32_t tint = UnpairedTint(color);
  for (std::int32_t w = first; w <= last; ++w) words[w].Color = tint;
  for (const WordPair& p : pairs) words[side1 ? p.Word1 : p.Word2].Color = color;
}

}  // namespace

std::int32_t UnpairedTint(std::int32_t color) {
  std::int32_t tint = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    const std::int32_t channel = (color >> shift) & 0xFF;
    // Two thirds of the way to white, and never all the way: white means unmarked.
    tint |= std::min(0xF4, channel + (0xFF - channel) * 2 / 3) << shift;
  }
  return tint;
}

std::vector<MatchBlock> CompareEdited(ArticleSpans& article1, ArticleSpans& article2,
                                      const std::vector<std::uint32_t>& stems1,
                                      const std::vector<std::uint32_t>& stems2,
                                      std::int32_t minLength, const EditedTolerances& tolerances) {
  if (minLength == 0) return {};
  minLength = std::max(minLength, 1);
  EditedSearch search(stems1, stems2, tolerances);
  std::vector<Chain> chains = search.Chains();
  std::vector<MatchBlock> blocks;
  std::int32_t taken2 = -1;  // last Article 2 word of the passages before
  for (std::size_t c = 0; c < chains.size(); ++c) {
    const std::int32_t high2 = c + 1 < chains.size() ? chains[c + 1].first2 - 1
                                                     : static_cast<std::int32_t>(stems2.size()) - 1;
    Chain& chain = chains[c];
    std::vector<WordPair> pairs = search.Pairs(chain, taken2 + 1, high2);
    const std::int32_t extent = chain.last2 - chain.first2 + 1;
    const double similarity = 100.0 * static_cast<double>(pairs.size()) / extent;
    if (extent < minLength || similarity < tolerances.MinSimilarity) continue;
    taken2 = chain.last2;
    MatchBlock block;
    block.Color = PaletteColor(static_cast<std::int32_t>(blocks.size() % 6) + 1);
    block.First2 = chain.first2;
    block.Last2 = chain.last2;
    block.First1 = pairs.front().Word1;
    block.Last1 = pairs.front().Word1;
    for (const WordPair& p : pairs) {
      block.First1 = std::min(block.First1, p.Word1);
      block.Last1 = std::max(block.Last1, p.Word1);
    }
    block.Words1 = block.Last1 - block.First1 + 1;
    block.Words2 = extent;
    block.LongestPassage = extent;
    block.Passages.push_back({block.First1, block.Last1, block.First2, block.Last2});
    block.Similarity = similarity;
    block.Pairs = std::move(pairs);
    MarkExtent(article1.Words, block.First1, block.Last1, block.Pairs, true, block.Color);
    MarkExtent(article2.Words, block.First2, block.Last2, block.Pairs, false, block.Color);
    blocks.push_back(std::move(block));
  }
  return blocks;
}

}  // namespace vellora
