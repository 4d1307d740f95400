#include "Fingerprints.h"

#include <algorithm>
#include <deque>

#include "Article.h"
#include "ReadingWords.h"
#include "UHashTable.h"

namespace vellora {
namespace {

constexpr char16_t Fold(char16_t c) {
  return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c;
}

// The characters of a word in a list (1-based places, the end just after the word).
std::u16string_view WordIn(std::u16string_view text, const TWord& w) {
  const auto start = std::min(static_cast<std::size_t>(std::max(w.StartPos - 1, 0)), text.size());
  const auto end = std::min(static_cast<std::size_t>(std::max(w.EndPos - 1, 0)), text.size());
  return text.substr(start, end > start ? end - start : 0);
}

}  // namespace

std::uint64_t WordKeyHash(std::u16string_view characters) {
  std::uint64_t h = kSequenceHashStart;
  for (const char16_t c : characters) h = SequenceHashStep(h, Fold(c));
  return MixBits(h ^ characters.size());
}

std::vector<std::uint64_t> ReadingWordHashes(const ReadingWords& words) {
  // A key that is the word's own text apart from the case of A to Z points into the text; the
  // fold above makes it the same key as one written out.
  std::vector<std::uint64_t> hashes;
  hashes.reserve(static_cast<std::size_t>(words.Keys.Count()));
  for (const TWord& key : words.Keys) hashes.push_back(WordKeyHash(WordIn(words.KeyText, key)));
  return hashes;
}

std::vector<std::uint64_t> FoldedWordHashes(std::u16string_view text, const TListWords& words) {
  std::vector<std::uint64_t> hashes;
  hashes.reserve(static_cast<std::size_t>(words.Count()));
  for (const TWord& w : words) hashes.push_back(WordKeyHash(WordIn(text, w)));
  return hashes;
}

std::vector<std::uint64_t> GramHashes(std::span<const std::uint64_t> wordHashes, int length) {
  std::vector<std::uint64_t> grams;
  const auto k = static_cast<std::size_t>(std::max(length, 1));
  if (wordHashes.size() < k) return grams;
  grams.reserve(wordHashes.size() - k + 1);
  for (std::size_t i = 0; i + k <= wordHashes.size(); ++i) {
    std::uint64_t h = 0x9E3779B97F4A7C15ull;
    for (std::size_t j = 0; j < k; ++j) h = MixBits(h ^ wordHashes[i + j]) + j;
    grams.push_back(h);
  }
  return grams;
}

std::vector<std::uint64_t> Fingerprints(std::span<const std::uint64_t> wordHashes) {
  const std::vector<std::uint64_t> grams = GramHashes(wordHashes, kGramWords);
  std::vector<std::uint64_t> selected;
  if (grams.empty()) return selected;
  const std::size_t window = std::min<std::size_t>(kWinnowWindow, grams.size());
  selected.reserve(grams.size() / 2 + 1);
  // Monotone queue of gram indices whose hashes increase: the front is the window's minimum.
  std::deque<std::size_t> queue;
  for (std::size_t i = 0; i < grams.size(); ++i) {
    while (!queue.empty() && grams[queue.back()] >= grams[i]) queue.pop_back();
    queue.push_back(i);
    if (queue.front() + window <= i) queue.pop_front();
    if (i + 1 >= window) selected.push_back(grams[queue.front()]);
  }
  std::sort(selected.begin(), selected.end());
  selected.erase(std::unique(selected.begin(), selected.end()), selected.end());
  return selected;
}

std::vector<std::uint64_t> ArticleFingerprints(const Article& article) {
  return Fingerprints(ReadingWordHashes(SegmentReadingWords(article.Text, article.Spans)));
}

std::vector<std::uint64_t> TextFingerprints(std::u16string_view text) {
  return ArticleFingerprints(MakeArticle(std::u16string(text)));
}

std::vector<std::uint64_t> FirstVersionFingerprints(std::u16string_view text) {
  const Article article = MakeArticle(std::u16string(text));
  return Fingerprints(FoldedWordHashes(article.Text, article.Spans.Words));
}

}  // namespace vellora
