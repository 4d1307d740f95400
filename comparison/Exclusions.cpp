/*
 * Takes out of a finished comparison (any mode but In order) the matches that fall in quotations,
 * references sections or template text. ApplyExclusions first gives each Article 2 word a reason.
 * Template ranges come from comparing Article 2 with each template, then references sections and
 * quotations overwrite them in that order, so quotation wins. Each block's passages are then
 * split: word-by-word passages into runs of equal reason, smoothed by the minimum length, and
 * other passages whole by their majority reason. The pieces become counted and left-out blocks.
 * Words are recoloured, Article 1's counted colours are restored, and the shares and left-out
 * counts are recomputed from the new colours and blocks.
 */
#include "Exclusions.h"

#include <algorithm>
#include <array>

#include "Comparison.h"
#include "Quotations.h"
#include "ReferenceSections.h"
#include "UCompare.h"

namespace vellora {
namespace {

// Word indices in the outcome refer to the reading words' spans when the settings compare reading
// words, and to the article's own spans otherwise; both articles must use the same choice.
ArticleSpans& ComparedSpansToColour(Article& article, const ComparisonSettings& settings) {
  return ComparesReadingWords(settings) ? ReadingWordsOf(article).Spans : article.Spans;
}

// The quotations of an article: those its document gave and those its text shows.
std::vector<TextRange> QuotedRangesOf(const Article& article, const TListWords& words,
                                      std::int32_t maxWords) {
  // maxWords bounds how many words a quotation found in the text may hold. Block-quote lines and
  // the document's own ranges are added whatever their length, then all are merged.
  std::vector<TextRange> ranges = FindQuotations(article.Text, words, maxWords);
  for (const TextRange& range : FindBlockQuoteLines(article.Text)) ranges.push_back(range);
  for (const TextRange& range : article.QuotedRanges) ranges.push_back(range);
  return MergedRanges(std::move(ranges));
}

std::vector<TextRange> ReferenceRangesOf(const Article& article) {
  // The article's own headings are used when it has any; otherwise headings are looked for in
  // plain text.
  return FindReferenceSections(
      article.Text, article.Headings.empty() ? FindPlainHeadings(article.Text) : article.Headings);
}

// Overwrites any earlier reason, so the later call in ApplyExclusions wins. `inside` must be at
// least as long as `reasons`.
void Mark(std::vector<Exclusion>& reasons, const std::vector<bool>& inside, Exclusion reason) {
  for (std::size_t w = 0; w < reasons.size(); ++w) {
    if (inside[w]) reasons[w] = reason;
  }
}

struct Run {
  // Length counts words, and Reason is shared by every word of the run.
  std::int32_t Start;  // offset in the passage
  std::int32_t Length;
  Exclusion Reason;
};

// Consecutive words with the same reason form one run. Reasons N N Q Q Q N give {0,2,N}, {2,3,Q},
// {5,1,N}.
std::vector<Run> RunsOf(const std::vector<Exclusion>& reasons, std::int32_t first,
                        std::int32_t last) {
  std::vector<Run> runs;
  for (std::int32_t w = first; w <= last; ++w) {
    const Exclusion reason = reasons[static_cast<std::size_t>(w)];
    if (!runs.empty() && runs.back().Reason == reason) {
      ++runs.back().Length;
    } else {
      runs.push_back({w - first, 1, reason});
    }
  }
  return runs;
}

// Changing reasons can leave equal neighbours, which are merged here so that the next pass sees
// alternating runs.
void JoinEqualNeighbours(std::vector<Run>& runs) {
  std::vector<Run> joined;
  for (const Run& run : runs) {
    if (!joined.empty() && joined.back().Reason == run.Reason) {
      joined.back().Length += run.Length;
    } else {
      joined.push_back(run);
    }
  }
  runs = std::move(joined);
}

// The runs of one passage: a left-out run shorter than the minimum (a word in scare quotes)
// stays counted; then a counted run shorter than the minimum, which would not have been found
// alone, goes with a left-out neighbour.
std::vector<Run> PassageRuns(const std::vector<Exclusion>& reasons, std::int32_t first,
                             std::int32_t last, std::int32_t minimum) {
  std::vector<Run> runs = RunsOf(reasons, first, last);
  // A passage of one reason stays whole, even when it is shorter than the minimum.
  if (runs.size() == 1) return runs;
  for (Run& run : runs) {
    if (run.Reason != Exclusion::None && run.Length < minimum) run.Reason = Exclusion::None;
  }
  JoinEqualNeighbours(runs);
  // The size check keeps runs[r + 1] in range when r is 0. With minimum 3, runs N2 Q3 N1 keep Q3,
  // then N2 takes Q from its right and N1 from its left, giving one Q run of 6.
  for (std::size_t r = 0; r < runs.size() && runs.size() > 1; ++r) {
    if (runs[r].Reason != Exclusion::None || runs[r].Length >= minimum) continue;
    // The left neighbour's reason is preferred; only the first run takes its right neighbour's.
    runs[r].Reason = r > 0 ? runs[r - 1].Reason : runs[r + 1].Reason;
  }
  JoinEqualNeighbours(runs);
  return runs;
}

// The reason most of a passage's Article 2 words have, if more than half have one.
Exclusion MostWordsReason(const std::vector<Exclusion>& reasons, const SharedPassage& passage) {
  // Indexed by the Exclusion value, 0 to 3.
  std::array<std::int32_t, 4> counts{};
  for (std::int32_t w = passage.First2; w <= passage.Last2; ++w) {
    ++counts[static_cast<std::size_t>(reasons[static_cast<std::size_t>(w)])];
  }
  const std::int32_t words = passage.Last2 - passage.First2 + 1;
  for (std::size_t r = 1; r < counts.size(); ++r) {
    // Strictly more than half, so at most one reason can qualify. Of 5 words, 3 quoted gives
    // Quotation, and 2 quoted with 2 references gives None.
    if (counts[r] * 2 > words) return static_cast<Exclusion>(r);
  }
  return Exclusion::None;
}

// Recomputes totals and the longest passage from the passages kept. The bounds come from the first
// and last passage, so the part must hold at least one.
void FinishBlock(MatchBlock& block) {
  block.Words1 = 0;
  block.Words2 = 0;
  block.LongestPassage = 0;
  for (const SharedPassage& p : block.Passages) {
    block.Words1 += p.Last1 - p.First1 + 1;
    block.Words2 += p.Last2 - p.First2 + 1;
    block.LongestPassage = std::max(block.LongestPassage, p.Last2 - p.First2 + 1);
  }
  block.First1 = block.Passages.front().First1;
  block.Last1 = block.Passages.back().Last1;
  block.First2 = block.Passages.front().First2;
  block.Last2 = block.Passages.back().Last2;
}

std::int32_t CountCounted(const TListWords& words) {
  return static_cast<std::int32_t>(std::count_if(words.begin(), words.end(), [](const TWord& w) {
    // Counted means marked by a block and not greyed as left out.
    return w.Color != NoHighlight && w.Color != LeftOutColor;
  }));
}

// Words of one side in the left-out blocks of each reason, each counted once per reason.
void CountLeftOut(const std::vector<MatchBlock>& blocks, int side, std::int32_t wordCount,
                  LeftOutWords& counts) {
  for (const Exclusion reason :
       {Exclusion::Quotation, Exclusion::References, Exclusion::Template}) {
    // `seen` is reset per reason. A word that several passages cover (common on Article 1's side)
    // counts once, while a word may still count under two reasons.
    std::vector<bool> seen(static_cast<std::size_t>(wordCount), false);
    std::int32_t words = 0;
    for (const MatchBlock& block : blocks) {
      if (block.Excluded != reason) continue;
      for (const SharedPassage& p : block.Passages) {
        const std::int32_t first = side == 1 ? p.First1 : p.First2;
        const std::int32_t last = side == 1 ? p.Last1 : p.Last2;
        for (std::int32_t w = first; w <= last; ++w) {
          if (!seen[static_cast<std::size_t>(w)]) {
            seen[static_cast<std::size_t>(w)] = true;
            ++words;
          }
        }
      }
    }
    if (reason == Exclusion::Quotation) counts.Quotation = words;
    if (reason == Exclusion::References) counts.References = words;
    if (reason == Exclusion::Template) counts.Template = words;
  }
}

}  // namespace

std::vector<Article> MakeTemplateArticles(const std::vector<std::u16string>& texts) {
  std::vector<Article> articles;
  articles.reserve(texts.size());
  for (const std::u16string& text : texts) articles.push_back(MakeArticle(text));
  return articles;
}

std::vector<WordRange> TemplateWordRanges(const Article& article2, std::vector<Article>& templates,
                                          const ComparisonSettings& settings) {
  std::vector<WordRange> ranges;
  if (settings.Mode == MatchMode::InOrder) return ranges;
  // Without exclusions and with no gap, the template's shared passages of Article 2 come out
  // plain, under the same mode, unit and minimum.
  ComparisonSettings plain = settings;
  plain.Exclude = {};
  plain.Gap = 0;
  for (Article& templateArticle : templates) {
    Article copy = article2;  // the comparison colours the copy, not Article 2
    const CompareOutcome outcome = Compare(templateArticle, copy, plain);
    for (const MatchBlock& block : outcome.Blocks) {
      for (const SharedPassage& p : block.Passages) ranges.push_back({p.First2, p.Last2});
    }
  }
  // Sorted by First only; ranges may overlap or touch.
  std::sort(ranges.begin(), ranges.end(),
            [](const WordRange& a, const WordRange& b) { return a.First < b.First; });
  return ranges;
}

void ApplyExclusions(CompareOutcome& outcome, Article& article1, Article& article2) {
  const ComparisonSettings& settings = outcome.Settings;
  const ExclusionSettings& exclude = settings.Exclude;
  // Returns with the outcome and colours untouched when nothing was compared, the mode is In order
  // or no exclusion is on.
  if (!outcome.Compared || settings.Mode == MatchMode::InOrder || !exclude.Any()) return;
  ArticleSpans& spans1 = ComparedSpansToColour(article1, settings);
  ArticleSpans& spans2 = ComparedSpansToColour(article2, settings);
  const auto words2 = static_cast<std::size_t>(spans2.Words.Count());

  // Why each word of Article 2 is left out; a quotation says most, then a references section.
  std::vector<Exclusion> reasons(words2, Exclusion::None);
  if (!exclude.Templates.empty()) {
    // The templates are made into articles again on each call.
    std::vector<Article> templates = MakeTemplateArticles(exclude.Templates);
    for (const WordRange& range : TemplateWordRanges(article2, templates, settings)) {
      for (std::int32_t w = range.First; w <= range.Last; ++w) {
        reasons[static_cast<std::size_t>(w)] = Exclusion::Template;
      }
    }
  }
  if (exclude.References) {
    Mark(reasons, WordsInRanges(spans2.Words, ReferenceRangesOf(article2)), Exclusion::References);
  }
  if (exclude.Quotations) {
    // A negative limit counts as 0. With 0, no quotation found in the text qualifies, since it
    // needs 1 to maxWords words, and only block-quote lines and the document's ranges are left.
    const std::int32_t maxWords = std::max(exclude.QuoteMaxWords, 0);
    const std::vector<bool> quoted2 =
        WordsInRanges(spans2.Words, QuotedRangesOf(article2, spans2.Words, maxWords));
    const std::vector<bool> quoted1 =
        WordsInRanges(spans1.Words, QuotedRangesOf(article1, spans1.Words, maxWords));
    // Counts every quoted word, shared or not. Article 1's quoted words are counted but never
    // marked, since reasons follow Article 2 only.
    outcome.LeftOut2.Quoted =
        static_cast<std::int32_t>(std::count(quoted2.begin(), quoted2.end(), true));
    outcome.LeftOut1.Quoted =
        static_cast<std::int32_t>(std::count(quoted1.begin(), quoted1.end(), true));
    Mark(reasons, quoted2, Exclusion::Quotation);
  }

  // At least 1, so a run of one word already meets the minimum.
  const std::int32_t minimum = std::max(settings.MinLength, 1);
  std::vector<MatchBlock> counted;
  std::vector<MatchBlock> leftOut;
  for (const MatchBlock& block : outcome.Blocks) {
    // By reason, [0] the counted part; each keeps what else the block says (an edited
    // passage's similarity and pairs).
    std::array<MatchBlock, 4> parts;
    // Each part starts as a full copy of the block except its passages, so colour, similarity and
    // pairs carry over.
    for (MatchBlock& part : parts) {
      part = block;
      part.Passages.clear();
    }
    for (const SharedPassage& p : block.Passages) {
      // Only equal-length passages of words line up word for word on both sides. Any other passage
      // goes whole to its majority reason.
      const bool wordByWord =
          settings.UnitType == Unit::Words && p.Last1 - p.First1 == p.Last2 - p.First2;
      if (!wordByWord) {
        parts[static_cast<std::size_t>(MostWordsReason(reasons, p))].Passages.push_back(p);
        continue;
      }
      for (const Run& run : PassageRuns(reasons, p.First2, p.Last2, minimum)) {
        const std::int32_t last = run.Start + run.Length - 1;
        // A run's offset applies to both sides. A passage at 10 and 40 with a run at Start 2,
        // Length 3 gives {12, 14, 42, 44}.
        parts[static_cast<std::size_t>(run.Reason)].Passages.push_back(
            {p.First1 + run.Start, p.First1 + last, p.First2 + run.Start, p.First2 + last});
      }
    }
    for (std::size_t r = 0; r < parts.size(); ++r) {
      MatchBlock& part = parts[r];
      if (part.Passages.empty()) continue;
      part.Color = r == 0 ? block.Color : LeftOutColor;
      part.Excluded = static_cast<Exclusion>(r);
      FinishBlock(part);
      // Only the pairs of the part's own passages.
      std::erase_if(part.Pairs, [&part](const WordPair& pair) {
        return std::none_of(part.Passages.begin(), part.Passages.end(),
                            [&](const SharedPassage& p) {
                              return pair.Word2 >= p.First2 && pair.Word2 <= p.Last2;
                            });
      });
      (r == 0 ? counted : leftOut).push_back(std::move(part));
    }
  }
  // Stable, so pieces with the same First2 keep the order their blocks had.
  std::stable_sort(leftOut.begin(), leftOut.end(),
                   [](const MatchBlock& a, const MatchBlock& b) { return a.First2 < b.First2; });

  // Colours: left-out pieces in the left-out colour, then the counted blocks again in order, so
  // that in Article 1 the later counted block wins as before.
  std::vector<std::int32_t> before1;  // Article 1's colours as the engine left them
  // Snapshot taken before greying, so the counted blocks can give back exactly these colours.
  for (const TWord& word : spans1.Words) before1.push_back(word.Color);
  for (const MatchBlock& block : leftOut) {
    for (const SharedPassage& p : block.Passages) {
      for (std::int32_t w = p.First1; w <= p.Last1; ++w) spans1.Words[w].Color = LeftOutColor;
      for (std::int32_t w = p.First2; w <= p.Last2; ++w) spans2.Words[w].Color = LeftOutColor;
    }
  }
  // Only Article 1 is restored: Article 2's greyed words stay in the left-out colour.
  for (const MatchBlock& block : counted) {
    for (const SharedPassage& p : block.Passages) {
      // Only words a left-out piece greyed: the engine's own colours (tints) stay.
      for (std::int32_t w = p.First1; w <= p.Last1; ++w) {
        if (spans1.Words[w].Color == LeftOutColor) {
          spans1.Words[w].Color = before1[static_cast<std::size_t>(w)];
        }
      }
    }
  }
  // Counted blocks come first, then the left-out ones in Article 2 order.
  outcome.Blocks = std::move(counted);
  for (MatchBlock& block : leftOut) outcome.Blocks.push_back(std::move(block));

  // The shares are taken from the colours after greying, so left-out words no longer count.
  outcome.Share = ComputeDuplicateShare(CountCounted(spans2.Words), spans2.Words.Count());
  outcome.Share1 = ComputeDuplicateShare(CountCounted(spans1.Words), spans1.Words.Count());
  // Counts come from the left-out blocks of each reason.
  CountLeftOut(outcome.Blocks, 1, spans1.Words.Count(), outcome.LeftOut1);
  CountLeftOut(outcome.Blocks, 2, spans2.Words.Count(), outcome.LeftOut2);
  const auto leftOutColoured = [](const TListWords& words) {
    return static_cast<std::int32_t>(std::count_if(
        words.begin(), words.end(), [](const TWord& w) { return w.Color == LeftOutColor; }));
  };
  // Shared counts the words greyed in the end, after Article 1's counted colours won back their
  // own words.
  outcome.LeftOut1.Shared = leftOutColoured(spans1.Words);
  outcome.LeftOut2.Shared = leftOutColoured(spans2.Words);
}

}  // namespace vellora
