/*
 * Gives the words of two prepared articles stem ids, so that words sharing a Snowball stem pair
 * up. AddStems collects each article's distinct case-folded keys, numbered by the prepared
 * dictionary's word ids and counted by occurrence. It takes the language from the caller or, when
 * that is empty, from Guess, which scores fixed stop-word lists against those counts. One stemmer
 * then stems each distinct key once. Article 1's stems are numbered first and Article 2's stems
 * are looked up among them, so both articles share one numbering and a stem found only in Article
 * 2 gets kAbsentWord.
 */
#include "EditedStems.h"

#include <libstemmer.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <memory>
#include <string_view>
#include <unordered_map>

#include "UWordIds.h"

namespace vellora {
namespace {

// The most frequent short words of each language, as case-folded keys: enough to tell the
// languages apart on a paragraph, and cheap to count.
struct StopWords {
  // The Snowball algorithm name this list scores for, as sb_stemmer_new takes it.
  const char* language;
  std::vector<std::string_view> words;
};

// Built once, on the first call. Order matters: Guess keeps the earlier list on a tie, so, for
// example, norwegian wins over danish when their shared words alone decide.
const std::vector<StopWords>& StopWordLists() {
  static const std::vector<StopWords> lists = {
      {"english", {"the", "and", "of",   "to",  "is", "that", "it", "for",   "with", "was",
                   "on",  "be",  "this", "are", "by", "not",  "or", "which", "you",  "have"}},
      {"german", {"der", "die", "und", "das",  "ist", "nicht", "mit", "den",  "von",    "sich",
                  "auf", "für", "ein", "eine", "zu",  "dem",   "im",  "auch", "werden", "wird"}},
      {"french", {"le",  "la",   "les", "et",  "des", "est",  "une", "du", "dans", "que",
                  "qui", "pour", "pas", "sur", "au",  "avec", "ce",  "il", "sont", "par"}},
      {"spanish", {"el",  "los", "las", "y",  "que", "en",   "es",  "por",  "con", "para",
                   "una", "del", "se",  "lo", "su",  "como", "más", "pero", "sus", "le"}},
      {"italian", {"il",  "di",  "che", "e",  "per", "un", "non",   "sono",   "della", "gli",
                   "nel", "con", "si",  "da", "al",  "è",  "anche", "questo", "delle", "alla"}},
      {"portuguese", {"o",   "os", "em", "um", "não",  "do",  "da",  "com", "uma", "dos",
                      "das", "no", "na", "ao", "mais", "mas", "foi", "ou",  "são", "pelo"}},
      {"dutch", {"de",  "het",  "een", "en",  "van", "dat", "niet",   "op",    "te",  "zijn",
                 "met", "voor", "er",  "die", "aan", "ook", "worden", "wordt", "bij", "naar"}},
      {"swedish", {"och",  "att", "det", "som", "på",  "är",  "av",  "för",   "med", "till",
                   "inte", "har", "om",  "ett", "jag", "men", "kan", "eller", "sig", "så"}},
      {"norwegian", {"og",  "det", "som", "på",    "er",  "av", "med", "til",  "ikke", "har",
                     "jeg", "men", "kan", "eller", "seg", "så", "vil", "skal", "være", "fra"}},
      {"danish", {"og",  "det", "at",  "til", "er",  "som", "på",    "med",  "af",   "ikke",
                  "der", "var", "mig", "sig", "har", "kan", "eller", "skal", "være", "fra"}},
      {"finnish", {"ja",  "on",   "ei",   "se",  "että", "oli",  "kun", "mutta", "ovat", "myös",
                   "tai", "joka", "niin", "hän", "jos",  "kuin", "ole", "sen",   "tämä", "voi"}},
      {"russian", {"и",  "в",   "не", "на",  "что", "с",  "по", "как", "это", "к",
                   "из", "для", "от", "или", "так", "но", "же", "то",  "его", "все"}},
      {"hungarian", {"az", "és",   "hogy", "nem",  "egy", "meg", "van",  "volt",  "csak", "már",
                     "ha", "mint", "ez",   "vagy", "ki",  "még", "kell", "pedig", "lesz", "amely"}},
      {"turkish",
       {"ve",    "bir",   "bu",  "için",  "ile",  "olarak", "çok", "daha", "gibi", "ama",
        "kadar", "sonra", "var", "değil", "olan", "veya",   "her", "ise",  "göre", "ya"}},
      {"romanian",
       {"și",  "în",   "cu", "nu",      "pe",   "este", "care", "din",   "pentru", "mai",
        "sau", "sunt", "ce", "această", "fost", "lui",  "dar",  "poate", "prin",   "cel"}},
  };
  return lists;
}

// The distinct keys of an article's reading words (A to Z folded, in UTF-8), how often each
// occurs, and per word the index of its key; numbered by the prepared article's word ids.
struct DistinctKeys {
  // Indexed by dictionary id: keys[id] is the folded key and counts[id] is how many words carry
  // that id.
  std::vector<std::string> keys;
  std::vector<std::int32_t> counts;
};

// Folds only ASCII A to Z by adding 32 ('A', 65, becomes 'a', 97); other letters such as 'É' or
// Cyrillic capitals stay as they are. The UnicodeString aliases `folded` read-only without copying
// it, and `folded` lives until the conversion ends.
std::string FoldedUtf8(std::u16string_view key) {
  std::u16string folded(key);
  for (char16_t& c : folded) {
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + 32);
  }
  std::string utf8;
  icu::UnicodeString(false, folded.data(), static_cast<std::int32_t>(folded.size()))
      .toUTF8String(utf8);
  return utf8;
}

// `ids` holds one dictionary id per word, and every id must be below `distinct`. Word w of `ids`
// must be word w of words.Keys, because the key text is read by that same index.
DistinctKeys KeysOf(const ReadingWords& words, const std::vector<std::uint32_t>& ids,
                    std::uint32_t distinct) {
  DistinctKeys keys;
  keys.keys.resize(distinct);
  keys.counts.assign(distinct, 0);
  const std::u16string_view text = words.KeyText;
  for (std::size_t w = 0; w < ids.size(); ++w) {
    const std::uint32_t id = ids[w];
    // Every occurrence is counted, but only the first word with an id converts its key, so each
    // distinct key is folded and converted once.
    if (keys.counts[id]++ > 0) continue;
    const TWord& key = words.Keys[static_cast<int>(w)];
    // StartPos is 1-based and EndPos is one past the end. StartPos 5 and EndPos 8 give the three
    // characters at offsets 4 to 6.
    keys.keys[id] = FoldedUtf8(text.substr(static_cast<std::size_t>(key.StartPos - 1),
                                           static_cast<std::size_t>(key.EndPos - key.StartPos)));
  }
  return keys;
}

// The map's string_views point into the sides' keys, which outlive it during the call. Counts of
// the same key from both sides add up: "the" 5 times in one text and 3 in the other gives english
// 8.
std::string Guess(const std::vector<const DistinctKeys*>& sides) {
  std::unordered_map<std::string_view, std::int64_t> frequency;
  for (const DistinctKeys* side : sides) {
    for (std::size_t k = 0; k < side->keys.size(); ++k) {
      // Keys longer than 12 bytes of UTF-8 are skipped, since no stop word is that long.
      if (side->keys[k].size() <= 12) frequency[side->keys[k]] += side->counts[k];
    }
  }
  std::string best = "english";
  std::int64_t bestScore = 0;
  for (const StopWords& list : StopWordLists()) {
    std::int64_t score = 0;
    for (const std::string_view word : list.words) {
      if (const auto it = frequency.find(word); it != frequency.end()) score += it->second;
    }
    // Strictly greater, so a list needs at least one occurrence to win. With no stop word found,
    // the result stays "english".
    if (score > bestScore) {
      best = list.language;
      bestScore = score;
    }
  }
  return best;
}

// Lets a unique_ptr free the stemmer. unique_ptr calls no deleter when sb_stemmer_new gave null.
struct StemmerDeleter {
  void operator()(sb_stemmer* stemmer) const { sb_stemmer_delete(stemmer); }
};

// The stem of each distinct key; each is stemmed once.
std::vector<std::string> StemsOf(sb_stemmer* stemmer, const DistinctKeys& keys) {
  std::vector<std::string> stems;
  stems.reserve(keys.keys.size());
  for (const std::string& key : keys.keys) {
    // libstemmer returns a pointer into the stemmer's own buffer, valid only until the next stem.
    // It is copied into a std::string at once, with sb_stemmer_length, before the next key is
    // stemmed. stems[k] stays in step with keys[k].
    const sb_symbol* out =
        stemmer == nullptr
            ? nullptr
            : sb_stemmer_stem(stemmer, reinterpret_cast<const sb_symbol*>(key.data()),
                              static_cast<int>(key.size()));
    // No stemmer, or no memory for the stem: the word stands for itself.
    stems.push_back(out == nullptr
                        ? key
                        : std::string(reinterpret_cast<const char*>(out),
                                      static_cast<std::size_t>(sb_stemmer_length(stemmer))));
  }
  return stems;
}

// Per word, the id of its stem in `ids` (which Article 1's stems fill; a stem of Article 2
// missing there is kAbsentWord).
std::vector<std::uint32_t> WordStemIds(const std::vector<std::string>& stems,
                                       const std::vector<std::uint32_t>& keyIds,
                                       std::unordered_map<std::string_view, std::uint32_t>& ids,
                                       bool addNew) {
  // ofKey maps a distinct key's index to its stem id. New ids are the map's size, so they run
  // densely from 0 in first-seen order. Stems "run", "walk", "run" give ids 0, 1, 0.
  std::vector<std::uint32_t> ofKey(stems.size());
  for (std::size_t k = 0; k < stems.size(); ++k) {
    const auto it = ids.find(stems[k]);
    if (it != ids.end()) {
      ofKey[k] = it->second;
    } else if (addNew) {
      ofKey[k] = static_cast<std::uint32_t>(ids.size());
      // The map keeps a view into stems[k]. New entries are added only for Article 1, whose stems
      // outlive the map in AddStems.
      ids.emplace(stems[k], ofKey[k]);
    } else {
      ofKey[k] = kAbsentWord;
    }
  }
  std::vector<std::uint32_t> words(keyIds.size());
  // Spreads the per-key stem ids back to every word through the word's dictionary id.
  for (std::size_t w = 0; w < keyIds.size(); ++w) words[w] = ofKey[keyIds[w]];
  return words;
}

}  // namespace

std::vector<std::string> StemmingLanguages() {
  std::vector<std::string> names;
  // sb_stemmer_list returns a null-terminated array of names.
  for (const char** name = sb_stemmer_list(); *name != nullptr; ++name) names.emplace_back(*name);
  return names;
}

bool IsStemmingLanguage(const std::string& name) {
  // Builds the whole list on every call and searches it linearly.
  const std::vector<std::string> names = StemmingLanguages();
  return std::find(names.begin(), names.end(), name) != names.end();
}

// Needs no prepared article. Every word's key is pushed with count 1, duplicates included; Guess
// sums them, so the totals match those of distinct keys.
std::string GuessStemmingLanguage(const ReadingWords& words1, const ReadingWords& words2) {
  DistinctKeys sides[2];
  const ReadingWords* words[2] = {&words1, &words2};
  for (int s = 0; s < 2; ++s) {
    for (int w = 0; w < words[s]->Keys.Count(); ++w) {
      const TWord& key = words[s]->Keys[w];
      sides[s].keys.push_back(
          FoldedUtf8(std::u16string_view(words[s]->KeyText)
                         .substr(static_cast<std::size_t>(key.StartPos - 1),
                                 static_cast<std::size_t>(key.EndPos - key.StartPos))));
      sides[s].counts.push_back(1);
    }
  }
  return Guess({&sides[0], &sides[1]});
}

void AddStems(const ReadingWords& words1, PreparedArticle& prepared1, const ReadingWords& words2,
              PreparedArticle& prepared2, const std::string& language) {
  // A blank article on either side leaves both without stems.
  if (prepared1.Blank() || prepared2.Blank()) return;
  const DistinctKeys keys1 =
      KeysOf(words1, prepared1.Dictionary().Ids(), prepared1.Dictionary().Size());
  const DistinctKeys keys2 =
      KeysOf(words2, prepared2.Dictionary().Ids(), prepared2.Dictionary().Size());
  // A name libstemmer does not know makes sb_stemmer_new return null. StemsOf then leaves every
  // key as its own stem.
  const std::string chosen = language.empty() ? Guess({&keys1, &keys2}) : language;
  // "UTF_8" matches the keys, which FoldedUtf8 produced in UTF-8.
  const std::unique_ptr<sb_stemmer, StemmerDeleter> stemmer(
      sb_stemmer_new(chosen.c_str(), "UTF_8"));
  const std::vector<std::string> stems1 = StemsOf(stemmer.get(), keys1);
  const std::vector<std::string> stems2 = StemsOf(stemmer.get(), keys2);
  // `ids` holds views into stems1's strings and is declared after stems1, so it is destroyed
  // before the strings it points into.
  std::unordered_map<std::string_view, std::uint32_t> ids;
  ids.reserve(stems1.size());
  // Article 1 must go first: it fills the numbering that Article 2 only looks up.
  prepared1.SetStems(WordStemIds(stems1, prepared1.Dictionary().Ids(), ids, true));
  prepared2.SetStems(WordStemIds(stems2, prepared2.Dictionary().Ids(), ids, false));
}

}  // namespace vellora
