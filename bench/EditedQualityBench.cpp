// How well the Edited mode finds passages copied and then reworded, on real texts installed by
// Debian packages (English manual pages): passages of one page, edited (one word inserted,
// dropped or replaced every 6 to 12 words; sentences shuffled; or left verbatim), are put into an
// unrelated page. Per kind it reports, for the Edited and the Anywhere modes at a minimum of 8
// words, the share of copied characters found, the precision, the blocks per passage and the
// score of the text alignment shared task (F1 over characters divided by log2(1 + blocks per
// passage)), with sim_text's share beside them; then the words marked on unrelated pairs and
// real licence revisions. Not a test: figures for bench/README.md.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "ArticleGenerator.h"
#include "Comparison.h"
#include "ReadingWords.h"
#include "RealTexts.h"
#include "UPlainText.h"

namespace {

namespace fs = std::filesystem;
using vellora::Article;
using vellora::CompareOutcome;
using vellora::MatchMode;

using vellora::bench::Capture;

constexpr int kMinimum = 8;

// English manual pages of at least 400 words, rendered as a reader sees them.
std::vector<std::u16string> Pages(std::size_t count) {
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator("/usr/share/man/man1")) {
    files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  // Spread over the whole folder, so that neighbours of one package (which share their
  // boilerplate) do not make the "unrelated" pairs.
  const std::size_t stride = std::max<std::size_t>(1, files.size() / (200 * count));
  std::vector<std::u16string> pages;
  std::set<std::string> families;  // one page of each family of commands ("gcloud_...")
  for (std::size_t f = 0; f < files.size(); f += stride) {
    const fs::path& file = files[f];
    if (pages.size() >= count) break;
    const std::string name = file.filename().string();
    if (!families.insert(name.substr(0, name.find_first_of("_-."))).second) continue;
    std::u16string text = vellora::FromUtf8(Capture("MANWIDTH=80 man -E UTF-8 -P cat -l '" +
                                                    file.string() + "' 2>/dev/null | col -bx"));
    if (vellora::ReadingWordKeys(text).size() >= 400) pages.push_back(std::move(text));
  }
  return pages;
}

std::vector<std::u16string> Words(const std::u16string& text) {
  std::vector<std::u16string> words;
  std::size_t i = 0;
  while (i < text.size()) {
    const std::size_t start = text.find_first_not_of(u" \n\t", i);
    if (start == std::u16string::npos) break;
    std::size_t end = text.find_first_of(u" \n\t", start);
    if (end == std::u16string::npos) end = text.size();
    words.push_back(text.substr(start, end - start));
    i = end;
  }
  return words;
}

std::u16string Joined(const std::vector<std::u16string>& words) {
  std::u16string text;
  for (const std::u16string& w : words) text += (text.empty() ? u"" : u" ") + w;
  return text;
}

// One word inserted, dropped or replaced (by a word of the host page) every 6 to 12 words.
std::vector<std::u16string> LightlyEdited(std::vector<std::u16string> words,
                                          const std::vector<std::u16string>& host,
                                          std::mt19937& rng) {
  std::vector<std::u16string> out;
  std::size_t next = 6 + rng() % 7;
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (i + 1 == next) {
      next += 6 + rng() % 7;
      switch (rng() % 3) {
        case 0:
          out.push_back(words[i]);
          out.push_back(host[rng() % host.size()]);
          continue;
        case 1:
          continue;
        default:
          out.push_back(host[rng() % host.size()]);
          continue;
      }
    }
    out.push_back(words[i]);
  }
  return out;
}

// The passage's sentences (ended by a full stop, or else runs of 8 to 16 words) in another order.
std::vector<std::u16string> Shuffled(const std::vector<std::u16string>& words, std::mt19937& rng) {
  std::vector<std::vector<std::u16string>> sentences(1);
  for (const std::u16string& w : words) {
    sentences.back().push_back(w);
    if ((w.back() == u'.' && sentences.back().size() >= 4) || sentences.back().size() >= 16) {
      sentences.emplace_back();
    }
  }
  if (sentences.back().empty()) sentences.pop_back();
  if (sentences.size() > 1) {
    const auto original = sentences;
    while (sentences == original) std::shuffle(sentences.begin(), sentences.end(), rng);
  }
  std::vector<std::u16string> out;
  for (const auto& s : sentences) out.insert(out.end(), s.begin(), s.end());
  return out;
}

struct Planted {
  std::u16string text2;
  std::vector<std::pair<std::size_t, std::size_t>> passages;  // [start, end) in text2
};

// Article 2: the host page with passages put between its lines until they make about 30 % of it.
template <typename Make>
Planted Plant(const std::u16string& host, std::mt19937& rng, Make makePassage) {
  Planted planted;
  std::size_t copied = 0;
  std::size_t i = 0;
  while (i < host.size()) {
    std::size_t end = host.find(u'\n', i);
    if (end == std::u16string::npos) end = host.size();
    planted.text2 += host.substr(i, end - i) + u"\n";
    i = end + 1;
    if (copied * 7 < planted.text2.size() * 3 && rng() % 12 == 0) {
      const std::u16string passage = makePassage();
      planted.text2 += u'\n';
      planted.passages.push_back({planted.text2.size(), planted.text2.size() + passage.size()});
      planted.text2 += passage + u"\n\n";
      copied += passage.size();
    }
  }
  return planted;
}

struct Tally {
  double copied = 0;  // characters of words inside copied passages
  double found = 0;   // of them, marked
  double marked = 0;  // characters of marked words anywhere in Article 2
  int passages = 0;
  int detected = 0;  // passages with at least one block
  int blocks = 0;    // blocks touching detected passages
  double sim = 0;    // sum of sim_text's shares
  double planted = 0;
  int pairs = 0;

  double Recall() const { return copied > 0 ? found / copied : 0; }
  double Precision() const { return marked > 0 ? found / marked : 0; }
  double Granularity() const { return detected > 0 ? static_cast<double>(blocks) / detected : 1; }
  double Pan() const {
    const double r = Recall();
    const double p = Precision();
    return r + p > 0 ? 2 * r * p / (r + p) / std::log2(1 + Granularity()) : 0;
  }
};

int SimShare(const fs::path& file2, const fs::path& file1) {
  return vellora::bench::SimTextShare(file2, file1, kMinimum);
}

vellora::ComparisonSettings SettingsFor(MatchMode mode) {
  return vellora::ComparisonSettings{mode, kMinimum};
}

void Measure(const std::u16string& source, const Planted& planted, MatchMode mode, Tally& tally) {
  Article article1 = vellora::MakeArticle(source);
  Article article2 = vellora::MakeArticle(planted.text2);
  const CompareOutcome outcome = vellora::Compare(article1, article2, SettingsFor(mode));
  const TListWords& words = vellora::ComparedSpans(article2, SettingsFor(mode)).Words;
  for (const TWord& w : words) {
    if (w.Color != NoHighlight) tally.marked += w.EndPos - w.StartPos;
  }
  for (const auto& [start, end] : planted.passages) {
    const vellora::bench::PassageFinding finding =
        vellora::bench::FindingOfPassage(words, outcome.Blocks, start, end);
    tally.copied += finding.Copied;
    tally.found += finding.Found;
    tally.passages += 1;
    if (finding.Blocks > 0) tally.detected += 1;
    tally.blocks += finding.Blocks;
  }
  tally.pairs += 1;
}

double MarkedShare(const std::u16string& text1, const std::u16string& text2, MatchMode mode,
                   std::size_t* blocks = nullptr) {
  Article a1 = vellora::MakeArticle(text1);
  Article a2 = vellora::MakeArticle(text2);
  const CompareOutcome o = vellora::Compare(a1, a2, SettingsFor(mode));
  if (blocks != nullptr) *blocks = o.Blocks.size();
  return o.Share.Percent;
}

}  // namespace

int main() {
  char pattern[] = "/tmp/vellora-edited-bench-XXXXXX";
  if (mkdtemp(pattern) == nullptr) return 1;
  const fs::path folder = pattern;
  const std::vector<std::u16string> pages = Pages(24);
  std::printf("%zu English manual pages of at least 400 words from /usr/share/man/man1\n",
              pages.size());
  std::map<std::string, std::map<MatchMode, Tally>> kinds;
  double unrelated[2] = {0, 0};
  double unrelatedWords = 0;
  std::mt19937 rng(20261213);
  // Each page of the first half is copied into the page half the folder away.
  const std::size_t half = pages.size() / 2;
  for (std::size_t p = 0; p < half; ++p) {
    const std::u16string& source = pages[p];
    const std::u16string& host = pages[p + half];
    // Unrelated: this page against every page of the other half.
    for (std::size_t q = half; q < pages.size(); ++q) {
      Article a1 = vellora::MakeArticle(source);
      Article a2 = vellora::MakeArticle(pages[q]);
      for (const MatchMode mode : {MatchMode::Anywhere, MatchMode::Edited}) {
        const CompareOutcome o = vellora::Compare(a1, a2, SettingsFor(mode));
        unrelated[mode == MatchMode::Edited ? 1 : 0] += o.Share.Marked;
        if (mode == MatchMode::Edited) unrelatedWords += o.Share.Total;
      }
    }
    const std::vector<std::u16string> words = Words(source);
    const std::vector<std::u16string> hostWords = Words(host);
    const auto passage = [&](auto transform) {
      return [&, transform] {
        const std::size_t length = 20 + rng() % 181;
        const std::size_t at = rng() % (words.size() - std::min(words.size() - 1, length));
        const std::vector<std::u16string> cut(
            words.begin() + static_cast<std::ptrdiff_t>(at),
            words.begin() + static_cast<std::ptrdiff_t>(std::min(words.size(), at + length)));
        return Joined(transform(cut));
      };
    };
    const std::vector<std::pair<std::string, Planted>> planted = {
        {"verbatim", Plant(host, rng, passage([](const auto& w) { return w; }))},
        {"light edits (1 in 6-12 words)", Plant(host, rng, passage([&](const auto& w) {
                                                  return LightlyEdited(w, hostWords, rng);
                                                }))},
        {"sentences shuffled",
         Plant(host, rng, passage([&](const auto& w) { return Shuffled(w, rng); }))},
    };
    for (const auto& [kind, pair] : planted) {
      for (const MatchMode mode : {MatchMode::Anywhere, MatchMode::Edited}) {
        Measure(source, pair, mode, kinds[kind][mode]);
      }
      vellora::bench::WriteUtf8File(folder / "article1.txt", source);
      vellora::bench::WriteUtf8File(folder / "article2.txt", pair.text2);
      Tally& edited = kinds[kind][MatchMode::Edited];
      edited.sim += SimShare(folder / "article2.txt", folder / "article1.txt");
      std::size_t copiedChars = 0;
      for (const auto& [start, end] : pair.passages) copiedChars += end - start;
      edited.planted += 100.0 * static_cast<double>(copiedChars) / pair.text2.size();
    }
  }
  std::printf("\n%-30s | %-8s | %6s | %8s | %6s | %9s | %6s | %6s | %s\n", "kind", "mode", "pairs",
              "passages", "found", "precision", "blocks", "PAN", "sim_text share (copied)");
  for (const auto& [kind, modes] : kinds) {
    for (const auto& [mode, t] : modes) {
      std::printf("%-30s | %-8s | %6d | %8d | %6.3f | %9.3f | %6.2f | %6.3f |", kind.c_str(),
                  mode == MatchMode::Edited ? "edited" : "anywhere", t.pairs, t.passages,
                  t.Recall(), t.Precision(), t.Granularity(), t.Pan());
      if (mode == MatchMode::Edited) {
        std::printf(" %5.1f %% (%.1f %%)", t.sim / std::max(1, t.pairs),
                    t.planted / std::max(1, t.pairs));
      }
      std::printf("\n");
    }
  }
  std::printf("\n%zu unrelated pairs, Article 2's words marked: anywhere %.3f %%, edited %.3f %%\n",
              half * (pages.size() - half),
              unrelatedWords > 0 ? 100.0 * unrelated[0] / unrelatedWords : 0.0,
              unrelatedWords > 0 ? 100.0 * unrelated[1] / unrelatedWords : 0.0);

  // Real revisions of public licences: the share of the newer text found in the older.
  const std::vector<std::pair<std::string, std::string>> revisions = {
      {"LGPL-2", "LGPL-2.1"}, {"GFDL-1.2", "GFDL-1.3"}, {"MPL-1.1", "MPL-2.0"}, {"GPL-2", "GPL-3"}};
  std::printf("\n%-22s | %15s | %15s | %s\n", "revision", "anywhere (blocks)", "edited (blocks)",
              "sim_text");
  for (const auto& [older, newer] : revisions) {
    const fs::path a = "/usr/share/common-licenses/" + older;
    const fs::path b = "/usr/share/common-licenses/" + newer;
    if (!fs::exists(a) || !fs::exists(b)) continue;
    std::size_t blocks[2] = {0, 0};
    const double anywhere =
        MarkedShare(vellora::bench::ReadUtf8File(a), vellora::bench::ReadUtf8File(b),
                    MatchMode::Anywhere, &blocks[0]);
    const double edited =
        MarkedShare(vellora::bench::ReadUtf8File(a), vellora::bench::ReadUtf8File(b),
                    MatchMode::Edited, &blocks[1]);
    std::printf("%-22s | %7.2f %% (%4zu) | %7.2f %% (%4zu) | %d %%\n",
                (older + " -> " + newer).c_str(), anywhere, blocks[0], edited, blocks[1],
                SimShare(b, a));
  }
  fs::remove_all(folder);
  return 0;
}
