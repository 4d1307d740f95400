// What leaving out references, quotations and template text does on real texts installed by
// Debian packages (manual pages and the licences under /usr/share/common-licenses): the share of
// words marked on pairs of unrelated texts with and without each rule, and a small class of
// essays made of real pages that share an assignment text, with copies planted between some of
// them: how much of the assignment is counted and how planted and clean pairs rank.
// Not a test: figures for bench/README.md.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "Comparison.h"
#include "ReadingWords.h"
#include "RealTexts.h"
#include "UPlainText.h"

namespace {

namespace fs = std::filesystem;
using vellora::Article;
using vellora::CompareOutcome;
using vellora::ComparisonSettings;

using vellora::bench::Capture;

constexpr int kMinimum = 8;

// The first `words` space-separated words of a text, as one paragraph.
std::u16string FirstWords(const std::u16string& text, std::size_t words) {
  std::u16string out;
  std::size_t taken = 0;
  std::size_t i = 0;
  while (i < text.size() && taken < words) {
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\n' || text[i] == u'\t')) ++i;
    std::size_t end = i;
    while (end < text.size() && text[end] != u' ' && text[end] != u'\n' && text[end] != u'\t') {
      ++end;
    }
    if (end > i) {
      if (!out.empty()) out += u' ';
      out += text.substr(i, end - i);
      ++taken;
    }
    i = end;
  }
  return out;
}

// English manual pages of at least 600 words, every 97th file of the folder in name order from
// `offset` on, so that neighbours (the variants of one tool) are not taken together.
std::vector<std::u16string> Pages(std::size_t count, std::size_t offset) {
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator("/usr/share/man/man1")) {
    files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  std::vector<std::u16string> pages;
  for (std::size_t f = offset; f < files.size() && pages.size() < count; f += 97) {
    std::u16string text = vellora::bench::RenderManPage(files[f], true);
    if (vellora::ReadingWordKeys(text).size() >= 600) pages.push_back(std::move(text));
  }
  return pages;
}

ComparisonSettings Settings(bool quotes, bool references) {
  ComparisonSettings settings{vellora::MatchMode::Anywhere, kMinimum, vellora::Unit::Words, 0};
  settings.Exclude.Quotations = quotes;
  settings.Exclude.References = references;
  return settings;
}

CompareOutcome CompareTexts(const std::u16string& a, const std::u16string& b,
                            const ComparisonSettings& settings) {
  Article article1 = vellora::MakeArticle(a);
  Article article2 = vellora::MakeArticle(b);
  return vellora::Compare(article1, article2, settings);
}

// The share of Article 2's words marked over every ordered pair of distinct texts.
void UnrelatedShares(const char* what, const std::vector<std::u16string>& texts) {
  const std::vector<std::pair<const char*, ComparisonSettings>> rules = {
      {"nothing left out", Settings(false, false)},
      {"references left out", Settings(false, true)},
      {"quotations left out", Settings(true, false)},
      {"both left out", Settings(true, true)}};
  for (const auto& [name, settings] : rules) {
    double marked = 0;
    double words = 0;
    for (std::size_t i = 0; i < texts.size(); ++i) {
      for (std::size_t j = 0; j < texts.size(); ++j) {
        if (i == j) continue;
        const CompareOutcome o = CompareTexts(texts[i], texts[j], settings);
        marked += o.Share.Marked;
        words += o.Share.Total;
      }
    }
    std::printf("%-44s %-22s %7.3f %% of words marked (%.0f of %.0f)\n", what, name,
                100.0 * marked / std::max(words, 1.0), marked, words);
  }
}

}  // namespace

int main() {
  // 1. Unrelated essays with references sections: real pages as bodies, each followed by a list
  // of four works drawn from one shared list of eight (the licences' own titles and where
  // Debian installs them), as students citing the same sources would.
  const std::vector<std::u16string> bodies = Pages(16, 0);
  std::vector<std::u16string> citations;
  for (const char* licence :
       {"Apache-2.0", "Artistic", "GFDL-1.3", "GPL-2", "GPL-3", "LGPL-2.1", "MPL-2.0", "CC0-1.0"}) {
    const std::u16string text =
        vellora::bench::ReadUtf8File(fs::path("/usr/share/common-licenses") / licence);
    citations.push_back(FirstWords(text, 12) +
                        u". Installed by Debian as /usr/share/common-licenses/" +
                        vellora::FromUtf8(licence) + u".");
  }
  std::mt19937 rng(22);
  std::vector<std::u16string> essays;
  for (const std::u16string& body : bodies) {
    std::u16string essay = FirstWords(body, 700) + u"\n\nReferences\n";
    std::vector<std::size_t> order(citations.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::shuffle(order.begin(), order.end(), rng);
    for (std::size_t c = 0; c < 4; ++c) essay += citations[order[c]] + u"\n";
    essays.push_back(std::move(essay));
  }
  std::printf("%zu essays of real manual pages with four shared references each\n", essays.size());
  UnrelatedShares("unrelated essays with references", essays);
  std::vector<std::u16string> plain;
  for (const std::u16string& body : bodies) plain.push_back(FirstWords(body, 700));
  UnrelatedShares("the same pages without references", plain);

  // 2. The licences themselves, one of each family: quoted defined terms and boilerplate.
  std::vector<std::u16string> licences;
  for (const char* licence :
       {"Apache-2.0", "Artistic", "BSD", "CC0-1.0", "GFDL-1.3", "GPL-3", "MPL-2.0"}) {
    licences.push_back(
        vellora::bench::ReadUtf8File(fs::path("/usr/share/common-licenses") / licence));
  }
  UnrelatedShares("licences of different families", licences);

  // 3. A class: every essay starts with the assignment (a real page's first 120 words) and goes
  // on with 500 words of a page of its own; three essays copy 80 words of another's own text.
  const std::vector<std::u16string> own = Pages(13, 48);
  const std::u16string assignment = FirstWords(own.back(), 120);
  const std::size_t students = own.size() - 1;
  std::vector<std::u16string> answers;
  for (std::size_t s = 0; s < students; ++s) {
    answers.push_back(assignment + u"\n\n" + FirstWords(own[s], 500));
  }
  const std::vector<std::pair<std::size_t, std::size_t>> planted = {{1, 3}, {5, 7}, {2, 9}};
  for (const auto& [from, to] : planted) {
    // 80 words from the middle of the other essay's own text.
    const std::u16string body = FirstWords(own[from], 500);
    std::size_t at = body.size() / 2;
    while (at < body.size() && body[at] != u' ') ++at;
    answers[to] += u"\n\n" + FirstWords(body.substr(at), 80);
  }
  const std::size_t assignmentWords = vellora::ReadingWordKeys(assignment).size();
  for (const bool withTemplate : {false, true}) {
    ComparisonSettings settings = Settings(true, true);
    if (withTemplate) {
      settings.Exclude.Templates = (std::vector<std::u16string>{assignment});
    }
    double cleanMax = 0;
    double plantedMin = 100;
    double cleanSum = 0;
    int cleanPairs = 0;
    std::int64_t assignmentCounted = 0;
    std::int64_t pairs = 0;
    for (std::size_t i = 0; i < students; ++i) {
      for (std::size_t j = i + 1; j < students; ++j) {
        const CompareOutcome o = CompareTexts(answers[i], answers[j], settings);
        const double share = std::max(o.Share.Percent, o.Share1.Percent);
        const bool isPlanted =
            std::find_if(planted.begin(), planted.end(), [&](const auto& p) {
              return (p.first == i && p.second == j) || (p.first == j && p.second == i);
            }) != planted.end();
        if (isPlanted) {
          plantedMin = std::min(plantedMin, share);
        } else {
          cleanMax = std::max(cleanMax, share);
          cleanSum += share;
          ++cleanPairs;
        }
        // The assignment is Article 2's first words: how many of them still count.
        Article a1 = vellora::MakeArticle(answers[i]);
        Article a2 = vellora::MakeArticle(answers[j]);
        vellora::Compare(a1, a2, settings);
        const TListWords& words = vellora::ComparedSpans(a2, settings).Words;
        for (std::size_t w = 0; w < assignmentWords && w < static_cast<std::size_t>(words.Count());
             ++w) {
          const std::int32_t colour = words[static_cast<int>(w)].Color;
          if (colour != NoHighlight && colour != vellora::LeftOutColor) ++assignmentCounted;
        }
        ++pairs;
      }
    }
    std::printf(
        "class of %zu essays, %s: assignment words counted %.1f of %zu per pair; clean pairs "
        "mean %.2f %% max %.2f %%; planted pairs min %.2f %%; every planted pair above every "
        "clean one: %s\n",
        students, withTemplate ? "assignment as template" : "no template",
        static_cast<double>(assignmentCounted) / static_cast<double>(pairs), assignmentWords,
        cleanSum / std::max(cleanPairs, 1), cleanMax, plantedMin,
        plantedMin > cleanMax ? "yes" : "no");
  }
  return 0;
}
