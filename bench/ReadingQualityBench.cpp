// How well the Anywhere mode finds passages copied the ways real copies arrive, on real texts
// installed by Debian packages (manual pages in English, German, Russian, Chinese and Japanese,
// and two revisions of a public licence): passages of one page, transformed (letter case,
// typography, words hyphenated at line ends, or as written without spaces), are inserted into an
// unrelated page; per kind it reports the share of copied characters found, the blocks per
// passage and sim_text's share beside ours, then the share of words marked on unrelated pairs.
// Not a test: figures for bench/README.md.
#include <unicode/unistr.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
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

using vellora::bench::Capture;

constexpr int kMinimum = 8;

// The source package each installed package was built from (dpkg's status file).
std::map<std::string, std::string> SourcePackages() {
  std::map<std::string, std::string> sources;
  std::ifstream in("/var/lib/dpkg/status");
  std::string package;
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("Package: ", 0) == 0) {
      package = line.substr(9);
      sources[package] = package;
    } else if (line.rfind("Source: ", 0) == 0 && !package.empty()) {
      sources[package] = line.substr(8, line.find(' ', 8) - 8);
    }
  }
  return sources;
}

// The source package of the package that installed each file below a folder, from dpkg's lists
// of installed files: the packages built from one source share its wording.
std::map<std::string, std::string> PackagesOfFiles(const fs::path& folder) {
  const std::map<std::string, std::string> sources = SourcePackages();
  std::map<std::string, std::string> packages;
  const std::string prefix = folder.string() + "/";
  for (const auto& entry : fs::directory_iterator("/var/lib/dpkg/info")) {
    if (entry.path().extension() != ".list") continue;
    std::string package = entry.path().stem().string();
    package = package.substr(0, package.find(':'));
    if (const auto source = sources.find(package); source != sources.end()) {
      package = source->second;
    }
    std::ifstream in(entry.path());
    for (std::string line; std::getline(in, line);) {
      if (line.compare(0, prefix.size(), prefix) == 0) packages[line] = package;
    }
  }
  return packages;
}

// Up to `count` pages of a folder with at least 400 words each, spread over the folder in name
// order and each from a package of its own: pages of one package share its wording (its
// option texts, its translators' notes), which would make a source and its host related.
std::vector<std::u16string> Pages(const fs::path& folder, std::size_t count) {
  std::vector<fs::path> files;
  if (fs::is_directory(folder)) {
    for (const auto& entry : fs::directory_iterator(folder)) files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  std::vector<std::u16string> pages;
  const std::map<std::string, std::string> packageOf = PackagesOfFiles(folder);
  std::set<std::string> packages;
  const std::size_t stride = std::max<std::size_t>(1, files.size() / (count + 1));
  for (std::size_t start = 0; start < files.size() && pages.size() < count; start += stride) {
    for (std::size_t f = start; f < files.size(); ++f) {
      // A page reached through a link is another name of a page read already.
      if (fs::is_symlink(files[f])) continue;
      const auto known = packageOf.find(files[f].string());
      const std::string package = known == packageOf.end() ? files[f].string() : known->second;
      if (packages.count(package) > 0) continue;
      std::u16string text = vellora::bench::RenderManPage(files[f]);
      if (vellora::ReadingWordKeys(text).size() >= 400) {
        pages.push_back(std::move(text));
        packages.insert(package);
        break;
      }
    }
  }
  return pages;
}

std::u16string Upper(const std::u16string& text) {
  icu::UnicodeString s(text.data(), static_cast<std::int32_t>(text.size()));
  s.toUpper();
  return std::u16string(s.getBuffer(), static_cast<std::size_t>(s.length()));
}

// Straight quotes and apostrophes curled, hyphens between spaces as em dashes, three full stops
// as an ellipsis: what a word processor or a web page makes of a text.
std::u16string Typeset(const std::u16string& text) {
  std::u16string out;
  bool open = true;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c == u'"') {
      out += open ? u'\u201C' : u'\u201D';
      open = !open;
    } else if (c == u'\'') {
      out += u'\u2019';
    } else if (c == u'-' && i > 0 && text[i - 1] == u' ' && i + 1 < text.size() &&
               text[i + 1] == u' ') {
      out += u'\u2014';
    } else if (text.compare(i, 3, u"...") == 0) {
      out += u'\u2026';
      i += 2;
    } else {
      out += c;
    }
  }
  // Every passage gets quoted, as web pages and word processors quote.
  return u"\u201C" + out + u"\u201D";
}

// Wrapped at 60 columns as a PDF's text comes out, long words in small letters hyphenated at the
// line end.
std::u16string HyphenatedLines(const std::u16string& text) {
  std::u16string out;
  std::size_t column = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    std::size_t end = text.find_first_of(u" \n", i);
    if (end == std::u16string::npos) end = text.size();
    const std::u16string word = text.substr(i, end - i);
    if (column + word.size() > 60 && column > 0) {
      const bool small = word.size() >= 7 && std::all_of(word.begin(), word.end(), [](char16_t c) {
                           return (c >= u'a' && c <= u'z') || (c >= 0x430 && c <= 0x44F) ||
                                  c == 0xDF || (c >= 0xE0 && c <= 0xFF);
                         });
      if (small) {
        const std::size_t half = word.size() / 2;
        out += u' ';
        out += word.substr(0, half) + u"-\n" + word.substr(half);
        column = word.size() - half;
      } else {
        out += u'\n';
        out += word;
        column = word.size();
      }
    } else {
      if (column > 0) out += u' ';
      out += word;
      column += word.size() + 1;
    }
    i = end + 1;
  }
  return out;
}

// Where the words of a text (runs between spaces and line breaks) start and end, for passages
// cut from it as they stand, line breaks and all.
std::vector<std::pair<std::size_t, std::size_t>> WordPlaces(const std::u16string& text) {
  std::vector<std::pair<std::size_t, std::size_t>> places;
  std::size_t i = 0;
  while (i < text.size()) {
    const std::size_t start = text.find_first_not_of(u" \n\t", i);
    if (start == std::u16string::npos) break;
    std::size_t end = text.find_first_of(u" \n\t", start);
    if (end == std::u16string::npos) end = text.size();
    places.push_back({start, end});
    i = end;
  }
  return places;
}

// Pieces of a text written without spaces, cut at characters.
std::u16string Piece(const std::u16string& text, std::mt19937& rng, std::size_t length) {
  const std::size_t at = rng() % (text.size() - length);
  return text.substr(at, length);
}

struct Planted {
  std::u16string text2;
  std::vector<std::pair<std::size_t, std::size_t>> passages;  // [start, end) in text2
};

// Article 2: the host page cut at line ends, with passages of the source put between its lines
// until they make about 30 % of it.
template <typename Make>
Planted Plant(const std::u16string& host, std::mt19937& rng, Make makePassage) {
  Planted planted;
  std::vector<std::u16string> lines;
  std::size_t i = 0;
  while (i < host.size()) {
    std::size_t end = host.find(u'\n', i);
    if (end == std::u16string::npos) end = host.size();
    lines.push_back(host.substr(i, end - i));
    i = end + 1;
  }
  std::size_t copied = 0;
  for (const std::u16string& line : lines) {
    planted.text2 += line;
    planted.text2 += u'\n';
    if (copied * 7 < planted.text2.size() * 3 && rng() % 12 == 0) {
      const std::u16string passage = makePassage();
      planted.text2 += u'\n';
      planted.passages.push_back({planted.text2.size(), planted.text2.size() + passage.size()});
      planted.text2 += passage;
      planted.text2 += u"\n\n";
      copied += passage.size();
    }
  }
  return planted;
}

struct Tally {
  double found = 0;   // characters of copied words found
  double marked = 0;  // characters of marked words anywhere in Article 2
  double copied = 0;
  int passages = 0;
  int blocks = 0;
  double sim = 0;  // sum of sim_text's shares
  double ours = 0;
  double planted = 0;  // sum of the copied share of Article 2, in percent
  int pairs = 0;
};

int SimShare(const fs::path& file2, const fs::path& file1) {
  return vellora::bench::SimTextShare(file2, file1, kMinimum);
}

void Measure(const std::u16string& source, const Planted& planted, const fs::path& folder,
             Tally& tally) {
  Article article1 = vellora::MakeArticle(source);
  Article article2 = vellora::MakeArticle(planted.text2);
  const vellora::ComparisonSettings settings{vellora::MatchMode::Anywhere, kMinimum};
  const CompareOutcome outcome = vellora::Compare(article1, article2, settings);
  const TListWords& words = vellora::ComparedSpans(article2, settings).Words;
  std::size_t copiedChars = 0;
  for (const auto& [start, end] : planted.passages) {
    const vellora::bench::PassageFinding finding =
        vellora::bench::FindingOfPassage(words, outcome.Blocks, start, end);
    tally.copied += finding.Copied;
    tally.found += finding.Found;
    tally.passages += 1;
    tally.blocks += finding.Blocks;
    copiedChars += end - start;
  }
  for (std::int32_t w = 0; w < words.Count(); ++w) {
    if (words[w].Color != NoHighlight) tally.marked += words[w].EndPos - words[w].StartPos;
  }
  vellora::bench::WriteUtf8File(folder / "article1.txt", source);
  vellora::bench::WriteUtf8File(folder / "article2.txt", planted.text2);
  tally.sim += SimShare(folder / "article2.txt", folder / "article1.txt");
  tally.ours += outcome.Share.Percent;
  tally.planted += 100.0 * static_cast<double>(copiedChars) / planted.text2.size();
  tally.pairs += 1;
}

}  // namespace

int main() {
  char pattern[] = "/tmp/vellora-reading-bench-XXXXXX";
  if (mkdtemp(pattern) == nullptr) return 1;
  const fs::path folder = pattern;
  const std::map<std::string, fs::path> languages = {{"en", "/usr/share/man/man1"},
                                                     {"de", "/usr/share/man/de/man1"},
                                                     {"ru", "/usr/share/man/ru/man1"},
                                                     {"zh", "/usr/share/man/zh_CN/man1"},
                                                     {"ja", "/usr/share/man/ja/man1"}};
  std::map<std::string, Tally> kinds;
  double unrelatedMarked = 0;
  double unrelatedWords = 0;
  std::mt19937 rng(20261213);
  for (const auto& [language, path] : languages) {
    const std::vector<std::u16string> pages = Pages(path, 12);
    std::printf("%s: %zu pages of at least 400 words from %s\n", language.c_str(), pages.size(),
                path.c_str());
    const bool withoutSpaces = language == "zh" || language == "ja";
    for (std::size_t p = 0; p + 1 < pages.size(); p += 2) {
      const std::u16string& source = pages[p];
      const std::u16string& host = pages[p + 1];
      {  // unrelated: nothing planted
        Article a1 = vellora::MakeArticle(source);
        Article a2 = vellora::MakeArticle(host);
        const CompareOutcome o = vellora::Compare(a1, a2, {vellora::MatchMode::Anywhere, kMinimum});
        unrelatedMarked += o.Share.Marked;
        unrelatedWords += o.Share.Total;
      }
      const auto words = WordPlaces(source);
      const auto passage = [&](auto transform) {
        return [&, transform] {
          const std::size_t length = 20 + rng() % 181;
          const std::size_t at = rng() % (words.size() - std::min(words.size() - 1, length));
          const std::size_t last = std::min(words.size(), at + length) - 1;
          return transform(source.substr(words[at].first, words[last].second - words[at].first));
        };
      };
      if (withoutSpaces) {
        // Few packages have pages in these languages: each pair is planted four times over.
        for (int round = 0; round < 4; ++round) {
          Measure(source, Plant(host, rng, [&] { return Piece(source, rng, 60 + rng() % 240); }),
                  folder, kinds["no spaces (" + language + ")"]);
        }
        continue;
      }
      Measure(source, Plant(host, rng, passage([](const std::u16string& t) { return t; })), folder,
              kinds["exact copy"]);
      Measure(source, Plant(host, rng, passage(Upper)), folder, kinds["upper case"]);
      Measure(source, Plant(host, rng, passage(Typeset)), folder, kinds["typography"]);
      Measure(source, Plant(host, rng, passage(HyphenatedLines)), folder,
              kinds["hyphenated line ends"]);
    }
  }
  std::printf("\n%-24s | %6s | %8s | %6s | %9s | %11s | %8s | %s\n", "kind", "pairs", "passages",
              "found", "precision", "blocks each", "share", "sim_text share (copied)");
  for (const auto& [kind, t] : kinds) {
    std::printf("%-24s | %6d | %8d | %6.3f | %9.3f | %11.2f | %6.1f %% | %6.1f %% (%.1f %%)\n",
                kind.c_str(), t.pairs, t.passages, t.copied > 0 ? t.found / t.copied : 0.0,
                t.marked > 0 ? t.found / t.marked : 1.0,
                t.passages > 0 ? static_cast<double>(t.blocks) / t.passages : 0.0,
                t.ours / std::max(1, t.pairs), t.sim / std::max(1, t.pairs),
                t.planted / std::max(1, t.pairs));
  }
  std::printf("\nunrelated pairs: %.3f %% of Article 2's words marked\n",
              unrelatedWords > 0 ? 100.0 * unrelatedMarked / unrelatedWords : 0.0);

  // Two real revisions of one licence: the share of the newer found in the older.
  const fs::path older = "/usr/share/common-licenses/MPL-1.1";
  const fs::path newer = "/usr/share/common-licenses/MPL-2.0";
  if (fs::exists(older) && fs::exists(newer)) {
    const auto read = [](const fs::path& file) {
      std::ifstream in(file, std::ios::binary);
      return vellora::FromUtf8(std::string(std::istreambuf_iterator<char>(in), {}));
    };
    for (const vellora::WordForm form : {vellora::WordForm::Reading, vellora::WordForm::Exact}) {
      Article a1 = vellora::MakeArticle(read(older));
      Article a2 = vellora::MakeArticle(read(newer));
      const CompareOutcome o = vellora::Compare(
          a1, a2, {vellora::MatchMode::Anywhere, kMinimum, vellora::Unit::Words, 0, form});
      std::printf("MPL-2.0 found in MPL-1.1, %s words: %.2f %%\n",
                  form == vellora::WordForm::Reading ? "reading" : "exact", o.Share.Percent);
    }
    std::printf("sim_text -r %d -p MPL-2.0 MPL-1.1: %d %%\n", kMinimum, SimShare(newer, older));
  }
  fs::remove_all(folder);
  return 0;
}
