/*
 * Builds the test texts from seeded mt19937 generators, so the same seed gives the same words on
 * every run. Join, Slice and Concat assemble articles from word lists, and TypesetText dresses the
 * words as a word processor would.
 */
#include "LibraryTestText.h"

#include <cctype>
#include <random>

namespace vellora::test {

Words RandomWords(std::uint32_t seed, std::size_t count) {
  std::mt19937 rng(seed);
  Words words;
  words.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    std::string word;
    // Each word has 4 to 9 lowercase letters from a to z.
    const int letters = 4 + static_cast<int>(rng() % 6);
    for (int l = 0; l < letters; ++l) word += static_cast<char>('a' + rng() % 26);
    words.push_back(word);
  }
  return words;
}

Words SmallVocabularyWords(std::uint32_t seed, std::size_t count, int vocabulary) {
  std::mt19937 rng(seed);
  Words words;
  for (std::size_t i = 0; i < count; ++i) {
    const int w = static_cast<int>(rng() % static_cast<unsigned>(vocabulary));
    std::string word = "w" + std::to_string(w);
    // Each word takes a second draw from the generator, and about one word in five gets a capital
    // W.
    if (rng() % 5 == 0) word[0] = 'W';
    words.push_back(word);
  }
  return words;
}

std::string Join(const Words& words) {
  std::string text;
  for (std::size_t i = 0; i < words.size(); ++i) {
    // A full stop comes before every thirteenth word, so word 13 follows ". ", and a final full
    // stop ends the text.
    if (i) text += (i % 13 == 0) ? ". " : " ";
    text += words[i];
  }
  return text + ".";
}

// Nothing checks the bounds, so the caller must keep first + count within words.size().
Words Slice(const Words& words, std::size_t first, std::size_t count) {
  return Words(words.begin() + static_cast<long>(first),
               words.begin() + static_cast<long>(first + count));
}

Words Concat(std::initializer_list<Words> parts) {
  Words all;
  for (const Words& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

std::string TypesetText(std::uint32_t seed, std::size_t count) {
  const Words words = RandomWords(seed, count);
  std::string text;
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (i) text += i % 40 == 0 ? "\n" : " ";
    std::string word = words[i];
    // The rules overlap by position. Word 10, for example, is put in capitals (10 % 7 == 3) and
    // gets a comma (10 % 3 == 1). Quotes are added before the comma, so a comma always falls
    // outside the closing quote.
    if (i % 7 == 3) {
      for (char& c : word) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    if (i % 5 == 2) word = "\xe2\x80\x9c" + word + "\xe2\x80\x9d";
    if (i % 3 == 1) word += ",";
    text += word;
  }
  return text;
}

}  // namespace vellora::test
