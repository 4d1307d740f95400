#include "Comparison.h"

#include <exception>
#include <thread>

#include "EditedStems.h"
#include "Exclusions.h"
#include "OtherCore.h"
#include "UCompare.h"
#include "UPreparedComparison.h"
#include "USegment.h"

namespace vellora {
namespace {

bool Blank(const Article& article) {
  return TrimControlAndSpace(article.Text).empty();
}

// The window shows each share of the word count in its field, which the user may have typed
// over; the marked words are the comparison's. Shares of reading words are of the reading words,
// which the window does not count.
void TakeSharesOf(CompareOutcome& outcome, const ShareBases& bases) {
  if (!outcome.Compared || ComparesReadingWords(outcome.Settings)) return;
  if (bases.Words2) outcome.Share = ComputeDuplicateShare(outcome.Share.Marked, *bases.Words2);
  if (bases.Words1) outcome.Share1 = ComputeDuplicateShare(outcome.Share1.Marked, *bases.Words1);
}

// An article's half of the comparison, over the words these settings compare.
void Prepare(std::optional<PreparedArticle>& prepared, ArticleSide side, Article& article,
             const ComparisonSettings& settings) {
  if (ComparesReadingWords(settings)) {
    ReadingWords& reading = ReadingWordsOf(article);
    prepared.emplace(side, reading.KeyText, reading.Keys, reading.Spans, settings);
  } else {
    prepared.emplace(side, article.Text, article.Spans, settings);
  }
}

// The Edited mode pairs words by their stems, in the language of both texts together.
void StemForEdited(Article& article1, PreparedArticle& prepared1, Article& article2,
                   PreparedArticle& prepared2, const ComparisonSettings& settings) {
  if (settings.Mode != MatchMode::Edited) return;
  AddStems(ReadingWordsOf(article1), prepared1, ReadingWordsOf(article2), prepared2,
           settings.Language);
}

struct Loaded {
  bool ok = false;
  std::string error;
  std::exception_ptr failure;
};

// Reads one article, makes it and prepares its half of the comparison.
Loaded Load(const DocumentSource& source, ArticleSide side, const ComparisonSettings& settings,
            Article& article, std::optional<PreparedArticle>& prepared) {
  Loaded loaded;
  try {
    ReadOutcome<SourceText> text = source();
    if (!text.Ok()) {
      loaded.error = std::move(text.Message);
      return loaded;
    }
    article = MakeArticle(std::move(text.Value));
    Prepare(prepared, side, article, settings);
    loaded.ok = true;
  } catch (...) {
    loaded.failure = std::current_exception();
  }
  return loaded;
}

}  // namespace

CompareOutcome Compare(Article& article1, Article& article2, const ComparisonSettings& settings,
                       const ShareBases& bases) {
  if (Blank(article1) || Blank(article2)) {
    CompareOutcome outcome;
    outcome.Settings = settings;
    return outcome;
  }
  // Equal to segmenting both texts again: the lists were segmented from them.
  ClearWordColors(article1);
  ClearWordColors(article2);
  std::optional<PreparedArticle> prepared1;
  std::optional<PreparedArticle> prepared2;
  Prepare(prepared1, ArticleSide::First, article1, settings);
  Prepare(prepared2, ArticleSide::Second, article2, settings);
  StemForEdited(article1, *prepared1, article2, *prepared2, settings);
  CompareOutcome outcome = ComparePreparedArticles(*prepared1, *prepared2, settings);
  ApplyExclusions(outcome, article1, article2);
  TakeSharesOf(outcome, bases);
  return outcome;
}

SourcedComparison CompareSources(const ArticleSource& source1, const ArticleSource& source2,
                                 const ComparisonSettings& settings) {
  const auto document = [](const ArticleSource& source) {
    return DocumentSource([&source]() -> ReadOutcome<SourceText> {
      ReadOutcome<std::u16string> text = source();
      if (!text.Ok()) return ReadOutcome<SourceText>::Failure(text);
      return ReadOutcome<SourceText>::Success(SourceText{std::move(text.Value), {}, {}});
    });
  };
  return CompareSources(document(source1), document(source2), settings);
}

SourcedComparison CompareSources(const DocumentSource& source1, const DocumentSource& source2,
                                 const ComparisonSettings& settings) {
  SourcedComparison result;
  std::optional<PreparedArticle> prepared[2];
  Loaded loaded[2];
  std::thread second([&] {
    AllowEveryCore();
    loaded[1] = Load(source2, ArticleSide::Second, settings, result.Article2, prepared[1]);
  });
  MoveToAnotherCore(second);
  loaded[0] = Load(source1, ArticleSide::First, settings, result.Article1, prepared[0]);
  second.join();
  // A second thread that ended before it was moved has no kernel thread left, and moving it
  // moves the caller instead: the caller gets every core back.
  AllowEveryCore();
  for (int i = 0; i < 2; ++i) {
    if (loaded[i].failure) std::rethrow_exception(loaded[i].failure);
    if (!loaded[i].ok) {
      result.Failed = i + 1;
      result.Error = std::move(loaded[i].error);
      return result;
    }
  }
  StemForEdited(result.Article1, *prepared[0], result.Article2, *prepared[1], settings);
  result.Outcome = ComparePreparedArticles(*prepared[0], *prepared[1], settings);
  ApplyExclusions(result.Outcome, result.Article1, result.Article2);
  return result;
}

}  // namespace vellora
