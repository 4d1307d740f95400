/*
 * Prepares each article alone and then compares a pair. The constructors build the word dictionary
 * and, depending on side and mode, Article 2's ordered word index for In order or Article 1's
 * tiling source for Anywhere. ComparePreparedArticles reuses what was built when it fits the
 * settings and rebuilds it otherwise. It hands that part to the mode's comparison and resets it,
 * so the comparison writes colours into the lists and the shares are then counted from those
 * colours.
 */
#include "UPreparedComparison.h"

#include "UEdited.h"
#include "USegment.h"

namespace vellora {
namespace {

// Anywhere runs only with a nonzero minimum length and a unit in the words-to-paragraphs range;
// otherwise it yields no blocks.
bool AnywhereCompares(const ComparisonSettings& settings) {
  const std::int32_t unit = UnitIndex(settings.UnitType);
  return settings.MinLength != 0 && unit >= UnitWords && unit <= UnitParagraphs;
}

// Each word's id in the other article's numbering: the dictionary's distinct words are looked up
// once, then every word takes its word's answer, in place of its own id.
std::vector<std::uint32_t> IdsInOther(WordDictionary& own, const WordDictionary& other) {
  const std::vector<std::uint32_t> mapped = own.MapInto(other);
  std::vector<std::uint32_t> ids = own.TakeIds();
  // mapped is indexed by this article's ids, so each word takes its distinct word's id in the
  // other numbering.
  for (std::uint32_t& id : ids) id = mapped[id];
  return ids;
}

}  // namespace

PreparedArticle::PreparedArticle(ArticleSide side, std::u16string_view text, ArticleSpans& spans,
                                 const ComparisonSettings& settings)
    : PreparedArticle(side, text, spans.Words, spans, settings) {}

PreparedArticle::PreparedArticle(ArticleSide side, std::u16string_view keyText,
                                 const TListWords& keys, ArticleSpans& spans,
                                 const ComparisonSettings& settings)
    : side_(side), spans_(spans), blank_(TrimControlAndSpace(keyText).empty()) {
  // A blank article builds nothing; ComparePreparedArticles returns before reading any of its
  // members.
  if (blank_) return;
  dictionary_ = WordDictionary(keyText, keys);
  // Built ahead only for the side and mode that need it; any other combination is left for
  // ComparePreparedArticles to build.
  if (side_ == ArticleSide::Second && settings.Mode == MatchMode::InOrder) {
    places_.emplace(
        dictionary_.Ids(), dictionary_.Size(),
        DuplicateComparison::GramWordsFor(settings.MinLength, UnitIndex(settings.UnitType)));
  } else if (side_ == ArticleSide::First && settings.Mode == MatchMode::Anywhere &&
             AnywhereCompares(settings)) {
    source_ = std::make_unique<AnywhereSource>(spans, dictionary_.Ids(),
                                               UnitIndex(settings.UnitType), settings.MinLength);
  }
}

PreparedArticle::~PreparedArticle() = default;

void PreparedArticle::SetStems(std::vector<std::uint32_t> stems) {
  if (!blank_) stems_ = std::move(stems);
}

CompareOutcome ComparePreparedArticles(PreparedArticle& article1, PreparedArticle& article2,
                                       const ComparisonSettings& settings) {
  CompareOutcome outcome;
  outcome.Settings = settings;
  // Compared stays false, with no blocks and zero shares.
  if (article1.blank_ || article2.blank_) return outcome;
  ArticleSpans& spans1 = article1.spans_;
  ArticleSpans& spans2 = article2.spans_;
  if (settings.Mode == MatchMode::Anywhere) {
    if (AnywhereCompares(settings)) {
      // A source prepared for another unit or minimum length cannot serve these settings, so it is
      // rebuilt.
      if (!article1.source_ ||
          !article1.source_->Serves(UnitIndex(settings.UnitType), settings.MinLength)) {
        article1.source_ = std::make_unique<AnywhereSource>(
            spans1, article1.dictionary_.Ids(), UnitIndex(settings.UnitType), settings.MinLength);
      }
      // Article 1's numbering: a word it lacks keeps kAbsentWord, which none of its words has.
      outcome.Blocks = article1.source_->Compare(
          spans1, spans2, IdsInOther(article2.dictionary_, article1.dictionary_), settings.Gap);
      article1.source_.reset();
    }
  } else if (settings.Mode == MatchMode::Edited) {
    // Stems count only when both sides have them; with one set missing, both sides fall back to
    // word keys, since the two numberings cannot be mixed.
    if (article1.stems_ && article2.stems_) {
      outcome.Blocks =
          CompareEdited(spans1, spans2, *article1.stems_, *article2.stems_, settings.MinLength);
    } else {
      outcome.Blocks =
          CompareEdited(spans1, spans2, article1.dictionary_.Ids(),
                        IdsInOther(article2.dictionary_, article1.dictionary_), settings.MinLength);
    }
  } else {
    // Article 2's numbering, in which its lists are ordered.
    const std::int32_t gramWords =
        DuplicateComparison::GramWordsFor(settings.MinLength, UnitIndex(settings.UnitType));
    // The index is rebuilt when it is missing or when its gram length differs from the one these
    // settings derive.
    if (!article2.places_ || article2.places_->GramWords() != gramWords) {
      article2.places_.emplace(article2.dictionary_.Ids(), article2.dictionary_.Size(), gramWords);
    }
    article2.places_->SetIds1(IdsInOther(article1.dictionary_, article2.dictionary_));
    DuplicateComparison comparison(spans1.Words, spans1.Sentences, spans1.Paragraphs, spans2.Words,
                                   std::move(*article2.places_), settings.MinLength,
                                   UnitIndex(settings.UnitType));
    // The index was moved into the comparison, so the leftover is cleared and a later call
    // rebuilds it.
    article2.places_.reset();
    comparison.Run();
    outcome.Blocks = comparison.Blocks();
  }
  outcome.Compared = true;
  // Counted from the colours the chosen mode has just written into the word lists.
  outcome.Share = ComputeDuplicateShare(CountMarkedWords(spans2.Words), spans2.Words.Count());
  outcome.Share1 = ComputeDuplicateShare(CountMarkedWords(spans1.Words), spans1.Words.Count());
  return outcome;
}

}  // namespace vellora
