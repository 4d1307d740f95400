/*
 * Turns a raw text into a PreparedText: the article is built, its reading words are segmented and
 * hashed, and each word's place is recorded. SortedRunHashes then turns those word hashes into
 * distinct, sorted hashes of word runs.
 */
#include "PreparedText.h"

#include <algorithm>

#include "Fingerprints.h"
#include "ReadingWords.h"

namespace vellora {

PreparedText PrepareText(std::u16string text) {
  PreparedText prepared;
  static_cast<Article&>(prepared) = MakeArticle(std::move(text));
  const ReadingWords words = SegmentReadingWords(prepared.Text, prepared.Spans);
  prepared.WordHashes = ReadingWordHashes(words);
  prepared.WordPlaces.reserve(prepared.WordHashes.size());
  for (const TWord& w : words.Spans.Words)
    prepared.WordPlaces.push_back({w.StartPos - 1, w.EndPos - 1});
  return prepared;
}

std::vector<std::uint64_t> SortedRunHashes(const std::vector<std::uint64_t>& wordHashes,
                                           std::int32_t length) {
  std::vector<std::uint64_t> runs = GramHashes(wordHashes, length);
  std::sort(runs.begin(), runs.end());
  runs.erase(std::unique(runs.begin(), runs.end()), runs.end());
  return runs;
}

}  // namespace vellora
