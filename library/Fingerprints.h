// Winnowing fingerprints (Schleimer, Wilkerson and Aiken) over hashes of consecutive reading
// words, compared by their keys as the Anywhere comparison compares them, so that any passage of
// at least kGuaranteeWords words shared by two texts gives both texts at least one equal
// fingerprint. The first library version took them over the article's own words with A to Z
// folded; those are still computed, to find what an older library stored when it is upgraded.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "UWords.h"

namespace vellora {

// Every passage of this many words or more shared by two texts yields a shared fingerprint.
inline constexpr int kGuaranteeWords = 8;
// Words per hashed gram (the noise threshold): grams this long are what the index looks up.
inline constexpr int kGramWords = 5;
// Grams per winnowing window: a passage of kGuaranteeWords words holds one whole window.
inline constexpr int kWinnowWindow = kGuaranteeWords - kGramWords + 1;

struct Article;
struct ReadingWords;

// The hash of a word's characters with letters A to Z folded: equal keys have equal hashes.
std::uint64_t WordKeyHash(std::u16string_view characters);

// One 64-bit hash per reading word, of its key.
std::vector<std::uint64_t> ReadingWordHashes(const ReadingWords& words);

// One 64-bit hash per word of an article's own list (letters A to Z folded, everything else
// exact): the words of the first library version.
std::vector<std::uint64_t> FoldedWordHashes(std::u16string_view text, const TListWords& words);

// Hash of each run of `length` consecutive word hashes, in text order (none when too few words).
std::vector<std::uint64_t> GramHashes(std::span<const std::uint64_t> wordHashes, int length);

// The winnowed fingerprints of a text's word hashes: in every window of kWinnowWindow
// consecutive grams, the smallest gram hash. Sorted, without repeats.
std::vector<std::uint64_t> Fingerprints(std::span<const std::uint64_t> wordHashes);

// Fingerprints of an article, over its reading words.
std::vector<std::uint64_t> ArticleFingerprints(const Article& article);

// Fingerprints of a text (an article's normalised text), over its reading words.
std::vector<std::uint64_t> TextFingerprints(std::u16string_view text);

// The fingerprints the first library version stored for a text, over the article's own words.
std::vector<std::uint64_t> FirstVersionFingerprints(std::u16string_view text);

}  // namespace vellora
