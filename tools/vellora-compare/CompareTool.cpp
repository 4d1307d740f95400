/*
 * Runs the vellora-compare command. ParseOptions turns the command line into ComparisonSettings
 * and the output choices, and throws UsageError for anything inconsistent. RunCompareTool then
 * reads any templates, reads and compares both files through CompareSources, counts the keyword,
 * and prints the result as text (PrintText) or as one JSON object (PrintJson). A --report file is
 * written last by SaveReport: HTML directly, or PDF through the extras module, which is loaded
 * only then. Usage errors end with code 2; unreadable files, failed reports and failed output end
 * with 1.
 */
#include "CompareTool.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <optional>

#include "CompareExtras.h"
#include "Comparison.h"
#include "ComparisonReport.h"
#include "EditedStems.h"
#include "Exclusions.h"
#include "ImportedArticle.h"
#include "JsonText.h"
#include "ReportFile.h"
#include "ToolCommandLine.h"
#include "Translations.h"
#include "UKeyword.h"
#include "UPlainText.h"
#include "USegment.h"

namespace vellora {
namespace {

// Holds the same text as the literal context in the QT_TRANSLATE_NOOP and ToolText calls below, so
// both look up the same translations.
constexpr char kContext[] = "vellora-compare";
// The default --min for --match edited when --min is not given: a reworded passage must be at
// least this many units long to be reported.
constexpr std::int32_t kEditedMinimum = 8;

// QT_TRANSLATE_NOOP only marks the text for collection and leaves it untranslated here; Usage
// translates it at run time through ToolText.
constexpr const char* kSynopsis = QT_TRANSLATE_NOOP(
    "vellora-compare",
    "usage: vellora-compare [--min N] [--unit words|sentences|paragraphs] "
    "[--match in-order|anywhere|edited] [--gap G] [--words reading|exact] [--language L] "
    "[--template FILE]... [--no-quotes] [--no-references] [--quote-max N] [--keyword PHRASE] "
    "[--json] "
    "[--report FILE] FILE1 FILE2\n");

// Each entry holds the option name, its help text (marked for translation) and the placeholder
// shown for its value. An empty placeholder, as for --json or --no-quotes, marks an option given
// without a value.
std::vector<ToolOption> OptionList() {
  return {
      {"min",
       QT_TRANSLATE_NOOP("vellora-compare",
                         "minimum length of a matching part, a whole number (default 1)"),
       "N"},
      {"unit",
       QT_TRANSLATE_NOOP(
           "vellora-compare",
           "unit of the minimum length: words, sentences or paragraphs (default words)"),
       "U"},
      {"match",
       QT_TRANSLATE_NOOP(
           "vellora-compare",
           "in-order (default): Article 1's windows in order; anywhere: every shared passage; "
           "edited: passages copied and then reworded"),
       "M"},
      {"gap",
       QT_TRANSLATE_NOOP(
           "vellora-compare",
           "with --match anywhere: units allowed between passages of one block (default 0)"),
       "G"},
      {"words",
       QT_TRANSLATE_NOOP(
           "vellora-compare",
           "with --match anywhere: reading (default) compares words as a reader "
           "reads them (any letter case, punctuation left out, Chinese, Japanese and "
           "Thai split into words); exact compares the words character for character"),
       "W"},
      {"template",
       QT_TRANSLATE_NOOP("vellora-compare",
                         "with --match anywhere: passages Article 2 shares with this text (an "
                         "assignment, a form) are not counted; may be given more than once"),
       "FILE"},
      {"no-quotes",
       QT_TRANSLATE_NOOP("vellora-compare",
                         "with --match anywhere: count passages inside quotation marks and block "
                         "quotations too (left out by default)"),
       ""},
      {"no-references",
       QT_TRANSLATE_NOOP("vellora-compare",
                         "with --match anywhere: count passages in a references section too (left "
                         "out by default)"),
       ""},
      {"quote-max",
       QT_TRANSLATE_NOOP("vellora-compare",
                         "with --match anywhere: the most words a quotation between marks may hold "
                         "to be left out (default 100)"),
       "N"},
      {"language",
       QT_TRANSLATE_NOOP("vellora-compare",
                         "with --match edited: the language whose word stems pair up (english, "
                         "german, french, russian, ...; default: guessed from the texts)"),
       "L"},
      {"keyword",
       QT_TRANSLATE_NOOP("vellora-compare",
                         "also count the phrase K and its density in each article"),
       "K"},
      {"json", QT_TRANSLATE_NOOP("vellora-compare", "print one JSON object instead of text"), ""},
      {"report",
       QT_TRANSLATE_NOOP("vellora-compare",
                         "also save the report as a web page (.html, .htm) or a PDF (.pdf)"),
       "FILE"},
  };
}

// The translated synopsis followed by the option help that ToolCommandLine builds from OptionList.
// It is printed for --help and after every usage error.
std::string Usage(const ToolCommandLine& line) {
  return ToolText(kContext, kSynopsis) + line.OptionsHelp();
}

// Holds everything the command line decides: settings go to the comparison and the rest shapes the
// output. templates holds file names, whose texts RunCompareTool later reads into
// settings.Exclude.Templates. files holds exactly two names once ParseOptions returns.
struct Options {
  ComparisonSettings settings;
  std::optional<std::u16string> keyword;
  bool json = false;
  std::optional<std::string> report;
  std::vector<std::string> templates;
  std::vector<std::string> files;
};

// Thrown by the parsing helpers and caught only in RunCompareTool, which prints the message with
// the usage text and returns 2.
struct UsageError {
  std::string message;
};

// Matching is exact and case-sensitive, so "Words" is refused and the error quotes it back.
Unit ParseUnit(const std::string& value) {
  if (value == "words") return Unit::Words;
  if (value == "sentences") return Unit::Sentences;
  if (value == "paragraphs") return Unit::Paragraphs;
  throw UsageError{FillIn(
      ToolText("vellora-compare", "--unit must be words, sentences or paragraphs, not \"%1\""),
      {value})};
}

// Any value other than the two names, including one in a different letter case, is a usage error.
WordForm ParseWords(const std::string& value) {
  if (value == "reading") return WordForm::Reading;
  if (value == "exact") return WordForm::Exact;
  throw UsageError{
      FillIn(ToolText("vellora-compare", "--words must be reading or exact, not \"%1\""), {value})};
}

MatchMode ParseMatch(const std::string& value) {
  if (value == "in-order") return MatchMode::InOrder;
  if (value == "anywhere") return MatchMode::Anywhere;
  if (value == "edited") return MatchMode::Edited;
  throw UsageError{FillIn(
      ToolText("vellora-compare", "--match must be in-order, anywhere or edited, not \"%1\""),
      {value})};
}

// Joins the stemming language names with ", " for the --language error; for example, {"english",
// "german"} gives "english, german", and an empty list gives an empty string.
std::string JoinedLanguages() {
  std::string joined;
  for (const std::string& name : StemmingLanguages()) joined += (joined.empty() ? "" : ", ") + name;
  return joined;
}

// Gives the name printed in the JSON "match" field. The order of kNames must follow the values of
// MatchMode; an index past the end prints as "in-order".
const char* MatchName(MatchMode mode) {
  constexpr const char* kNames[] = {"in-order", "anywhere", "edited"};
  const auto index = static_cast<std::size_t>(mode);
  return index < std::size(kNames) ? kNames[index] : kNames[0];
}

// The order of these steps matters. --match is read before --gap, --words and the edited default
// for --min are checked, and the default exclusions are set before --no-quotes, --no-references
// and --quote-max change them.
Options ParseOptions(ToolCommandLine& line) {
  Options options;
  // Reads a whole-number option between minimum and INT32_MAX. The default is 1 for --min and 0
  // for the others. The upper bound keeps the value within std::int32_t, so the cast keeps it
  // whole. When line.Integer fails, its error message becomes a usage error.
  const auto integer = [&](const QString& name, std::int64_t minimum) {
    const std::optional<std::int64_t> value =
        line.Integer(name, name == "min" ? 1 : 0, minimum, INT32_MAX);
    if (!value) throw UsageError{line.Error()};
    return static_cast<std::int32_t>(*value);
  };
  options.settings.MinLength = integer("min", INT32_MIN);
  if (line.IsSet("unit")) options.settings.UnitType = ParseUnit(line.Value("unit"));
  if (line.IsSet("match")) options.settings.Mode = ParseMatch(line.Value("match"));
  // The smallest reworded passage worth reporting.
  if (options.settings.Mode == MatchMode::Edited && !line.IsSet("min")) {
    options.settings.MinLength = kEditedMinimum;
  }
  // --gap is refused outside anywhere mode; for example, "--match edited --gap 2" stops with a
  // usage error before the 2 itself is checked.
  if (line.IsSet("gap")) {
    if (options.settings.Mode != MatchMode::Anywhere) {
      throw UsageError{ToolText("vellora-compare", "--gap works only with --match anywhere")};
    }
    options.settings.Gap = integer("gap", 0);
  }
  if (line.IsSet("words")) {
    if (options.settings.Mode != MatchMode::Anywhere) {
      throw UsageError{ToolText("vellora-compare", "--words works only with --match anywhere")};
    }
    options.settings.Words = ParseWords(line.Value("words"));
  }
  // Anywhere and edited both start from the default exclusions; in-order leaves Exclude as
  // ComparisonSettings starts it.
  if (options.settings.Mode != MatchMode::InOrder) {
    options.settings.Exclude = DefaultExclusions();
  }
  // These four options are refused only in in-order mode, so edited mode accepts them too.
  for (const char* name : {"template", "no-quotes", "no-references", "quote-max"}) {
    if (line.IsSet(name) && options.settings.Mode == MatchMode::InOrder) {
      throw UsageError{
          FillIn(ToolText("vellora-compare", "--%1 works only with --match anywhere"), {name})};
    }
  }
  // These settings override the defaults from DefaultExclusions, which is why they come after the
  // Exclude assignment above.
  if (line.IsSet("no-quotes")) options.settings.Exclude.Quotations = false;
  if (line.IsSet("no-references")) options.settings.Exclude.References = false;
  if (line.IsSet("quote-max")) options.settings.Exclude.QuoteMaxWords = integer("quote-max", 0);
  // Values keeps every --template in the order given, and is empty when none was given.
  options.templates = line.Values("template");
  // A language name is accepted only with edited mode and only if IsStemmingLanguage knows it.
  // Without --language, settings.Language keeps its default.
  if (line.IsSet("language")) {
    if (options.settings.Mode != MatchMode::Edited) {
      throw UsageError{ToolText("vellora-compare", "--language works only with --match edited")};
    }
    options.settings.Language = line.Value("language");
    if (!IsStemmingLanguage(options.settings.Language)) {
      throw UsageError{
          FillIn(ToolText("vellora-compare", "--language must be one of %1, not \"%2\""),
                 {JoinedLanguages(), options.settings.Language})};
    }
  }
  // The phrase is converted from UTF-8 to UTF-16 as given. It is trimmed of control characters and
  // spaces only where it is counted and printed.
  if (line.IsSet("keyword")) options.keyword = FromUtf8(line.Value("keyword"));
  options.json = line.IsSet("json");
  // The extension is checked here, so a bad --report name fails as a usage error (exit 2) before
  // any file is read. ReportFormatForPath tests false for names it does not know.
  if (line.IsSet("report")) {
    options.report = line.Value("report");
    if (!ReportFormatForPath(QString::fromStdString(*options.report))) {
      throw UsageError{FillIn(
          ToolText("vellora-compare", "--report must name a .html, .htm or .pdf file, not \"%1\""),
          {*options.report})};
    }
  }
  // Only the positional arguments left after the options are counted, so one or three files are
  // both usage errors.
  options.files = line.Positional();
  if (options.files.size() != 2)
    throw UsageError{ToolText("vellora-compare", "two article files are needed")};
  return options;
}

// Holds the number of times the keyword phrase occurs in one article and the density
// KeywordDensity derives from that count. Both stay zero when no --keyword is given.
struct KeywordCount {
  std::int32_t count = 0;
  double density = 0.0;
};

// Returns the shortest text that reads back as the same double; for example, 12.5 gives "12.5" and
// 100.0 gives "100". The JSON percents use it so that no digits are lost.
std::string ShortestDouble(double value) {
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

// Rounds through printf; for example, 3.14159 gives "3.14".
std::string TwoDecimals(double value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.2f", value);
  return buffer;
}

// A book-length article has hundreds of thousands of spans: they are formatted into one buffer
// and written at once, which streams formatting number by number would make the slowest step.
// The spans are the words compared: reading words, counted as "words_compared", in the modes that
// compare them.
void PrintJsonArticle(std::ostream& out, const Article& a, const ComparisonSettings& settings) {
  // The words, sentences and paragraphs counted here are all the article's spans, whichever spans
  // the mode compares.
  out << "{\"words\": " << a.Spans.Words.Count() << ", \"sentences\": " << a.Spans.Sentences.Count()
      << ", \"paragraphs\": " << a.Spans.Paragraphs.Count();
  // ComparedSpans picks the word spans that the settings compare. Their count is printed as
  // words_compared only when ComparesReadingWords reports that reading words are compared.
  const TListWords& words = ComparedSpans(a, settings).Words;
  if (ComparesReadingWords(settings)) out << ", \"words_compared\": " << words.Count();
  out << ", \"spans\": [";
  // At most 11 characters a number and 8 of punctuation a span.
  std::string spans(static_cast<std::size_t>(words.Count()) * 41, '\0');
  // put and number write without bounds checks. Each span needs at most 41 bytes, which the buffer
  // size above provides: three numbers of up to 11 characters, plus "[" or ", [", two ", " and
  // "]".
  char* at = spans.data();
  const auto put = [&at](std::string_view text) {
    std::memcpy(at, text.data(), text.size());
    at += text.size();
  };
  // to_chars is given 11 bytes, enough for any std::int32_t, including the minus sign of
  // -2147483648.
  const auto number = [&at](std::int32_t value) { at = std::to_chars(at, at + 11, value).ptr; };
  bool first = true;
  // Each span prints as [start, end, color]; for example, "[0, 5, 2]". Only the first span has no
  // leading ", ".
  for (const TWord& w : words) {
    put(first ? "[" : ", [");
    number(w.StartPos);
    put(", ");
    number(w.EndPos);
    put(", ");
    number(w.Color);
    put("]");
    first = false;
  }
  // Cuts off the zero-filled remainder so that only written bytes go out. With no words the buffer
  // is empty and the array prints as [].
  spans.resize(static_cast<std::size_t>(at - spans.data()));
  out.write(spans.data(), static_cast<std::streamsize>(spans.size()));
  out << "]}";
}

// Writes one JSON object on one line, in this order: both articles, the duplicate shares, the
// left-out counts, the keyword, the match name and the blocks.
void PrintJson(std::ostream& out, const Options& options, const Article* (&articles)[2],
               const KeywordCount (&keywords)[2], const CompareOutcome& outcome) {
  out << "{\"article1\": ";
  PrintJsonArticle(out, *articles[0], options.settings);
  out << ", \"article2\": ";
  PrintJsonArticle(out, *articles[1], options.settings);
  // When an article is blank nothing is compared, and the four share fields are written as null,
  // so the same keys appear either way.
  if (outcome.Compared) {
    out << ", \"duplicate_percent\": " << ShortestDouble(outcome.Share.Percent)
        << ", \"duplicate_shown\": " << outcome.Share.Shown
        << ", \"duplicate_percent_article1\": " << ShortestDouble(outcome.Share1.Percent)
        << ", \"duplicate_shown_article1\": " << outcome.Share1.Shown;
  } else {
    out << ", \"duplicate_percent\": null, \"duplicate_shown\": null"
        << ", \"duplicate_percent_article1\": null, \"duplicate_shown_article1\": null";
  }
  // What was left out is told, per article, whenever something could have been.
  if (outcome.Compared && options.settings.Mode != MatchMode::InOrder &&
      options.settings.Exclude.Any()) {
    out << ", \"left_out\": {";
    // Each article reports its left-out words by cause; the key "all" carries words.Shared.
    for (int i = 0; i < 2; ++i) {
      const LeftOutWords& words = i == 0 ? outcome.LeftOut1 : outcome.LeftOut2;
      out << (i == 0 ? "" : ", ") << "\"article" << i + 1 << "\": {\"quoted\": " << words.Quoted
          << ", \"all\": " << words.Shared << ", \"quotation\": " << words.Quotation
          << ", \"references\": " << words.References << ", \"template\": " << words.Template
          << "}";
    }
    out << "}";
  }
  // The text is the trimmed phrase, escaped by JsonString. Densities get two decimals, as in the
  // text output.
  if (options.keyword) {
    out << ", \"keyword\": {\"text\": "
        << JsonString(ToUtf8(TrimControlAndSpace(*options.keyword)));
    for (int i = 0; i < 2; ++i) {
      out << ", \"article" << i + 1 << "\": {\"count\": " << keywords[i].count
          << ", \"density\": " << TwoDecimals(keywords[i].density) << "}";
    }
    out << "}";
  }
  out << ", \"match\": \"" << MatchName(options.settings.Mode) << "\", \"blocks\": [";
  // A block's First and Last indices point into these compared word lists. Character ranges are
  // added only when reading words are compared, because only then are these the reading spans.
  const bool reading = ComparesReadingWords(options.settings);
  const TListWords& words1 = ComparedSpans(*articles[0], options.settings).Words;
  const TListWords& words2 = ComparedSpans(*articles[1], options.settings).Words;
  for (std::size_t b = 0; b < outcome.Blocks.size(); ++b) {
    const MatchBlock& block = outcome.Blocks[b];
    out << (b == 0 ? "" : ", ") << "{\"color\": " << block.Color << ", \"article1\": ["
        << block.First1 << ", " << block.Last1 << "], \"article2\": [" << block.First2 << ", "
        << block.Last2 << "]";
    if (reading) {
      // From the first word's first character to the last word's last, as the spans count them.
      out << ", \"chars1\": [" << words1[block.First1].StartPos << ", "
          << words1[block.Last1].EndPos << "], \"chars2\": [" << words2[block.First2].StartPos
          << ", " << words2[block.Last2].EndPos << "]";
    }
    // In edited mode each block also carries its similarity and the matched word pairs, as indices
    // Word1 and Word2.
    if (options.settings.Mode == MatchMode::Edited) {
      out << ", \"similarity\": " << TwoDecimals(block.Similarity) << ", \"pairs\": [";
      for (std::size_t p = 0; p < block.Pairs.size(); ++p) {
        out << (p == 0 ? "[" : ", [") << block.Pairs[p].Word1 << ", " << block.Pairs[p].Word2
            << "]";
      }
      out << "]";
    }
    // Blocks left out by an exclusion are still listed and are tagged with that exclusion's name.
    // Other blocks have no "excluded" key.
    if (block.Excluded != Exclusion::None) {
      out << ", \"excluded\": \"" << ExclusionName(block.Excluded) << "\"";
    }
    out << "}";
  }
  out << "]}\n";
}

// Prints the same counts, shares and keyword figures as PrintJson for a person to read; blocks
// appear only as counts, and spans not at all.
void PrintText(std::ostream& out, const Options& options, const Article* (&articles)[2],
               const KeywordCount (&keywords)[2], const CompareOutcome& outcome) {
  for (int i = 0; i < 2; ++i) {
    const ArticleSpans& s = articles[i]->Spans;
    out << "Article " << i + 1 << ": " << s.Words.Count() << " words, " << s.Sentences.Count()
        << " sentences, " << s.Paragraphs.Count() << " paragraphs";
    if (ComparesReadingWords(options.settings)) {
      out << " (" << ComparedSpans(*articles[i], options.settings).Words.Count()
          << " reading words compared)";
    }
    out << "\n";
  }
  if (outcome.Compared) {
    out << "Duplicate Content: " << outcome.Share.Shown << " %\n";
    out << "Duplicate Content of Article 1: " << outcome.Share1.Shown << " %\n";
    // Excluded blocks stay in outcome.Blocks, so they are counted apart. For example, 5 blocks of
    // which 2 are excluded print "Shared blocks: 3" and "Left-out blocks: 2".
    const auto leftOut =
        std::count_if(outcome.Blocks.begin(), outcome.Blocks.end(),
                      [](const MatchBlock& b) { return b.Excluded != Exclusion::None; });
    out << "Shared blocks: " << outcome.Blocks.size() - static_cast<std::size_t>(leftOut) << "\n";
    // The same condition as the JSON "left_out" object, so both outputs tell the left-out words in
    // the same runs.
    if (options.settings.Mode != MatchMode::InOrder && options.settings.Exclude.Any()) {
      for (int i = 0; i < 2; ++i) {
        const LeftOutWords& words = i == 0 ? outcome.LeftOut1 : outcome.LeftOut2;
        out << "Left out of Article " << i + 1 << ": " << words.Shared
            << " shared words (quotation " << words.Quotation << ", references " << words.References
            << ", template " << words.Template << "); " << words.Quoted << " words quoted\n";
      }
      out << "Left-out blocks: " << leftOut << "\n";
    }
  } else {
    // The article counts above are still printed in this case.
    out << "Duplicate Content: not compared, an article is blank\n";
  }
  if (options.keyword) {
    out << "Keyword phrase: " << ToUtf8(TrimControlAndSpace(*options.keyword)) << "\n";
    for (int i = 0; i < 2; ++i) {
      out << "  Article " << i + 1 << ": " << keywords[i].count << " occurrences, density "
          << TwoDecimals(keywords[i].density) << " %\n";
    }
  }
}

// Saves the report; the web page needs Qt Core only, the PDF Qt Gui, which is loaded with the
// extras only then.
bool SaveReport(const Options& options, const Article* (&articles)[2],
                const KeywordCount (&keywords)[2], const CompareOutcome& outcome,
                std::ostream& err) {
  const QString path = QString::fromStdString(*options.report);
  // The report names each article by its file name, without its folders.
  ComparisonReport report = MakeComparisonReport(
      std::filesystem::path(options.files[0]).filename().u16string(), *articles[0],
      std::filesystem::path(options.files[1]).filename().u16string(), *articles[1], outcome);
  report.Brand = ReportBrandName({});
  report.Version = VELLORA_VERSION;
  if (options.keyword) {
    report.Keyword = ReportKeyword{std::u16string(TrimControlAndSpace(*options.keyword)),
                                   {keywords[0].count, keywords[0].density},
                                   {keywords[1].count, keywords[1].density}};
  }
  // Only the PDF route loads the extras. If they cannot be loaded, the loader's message is
  // reported as a failed write, and RunCompareTool returns 1.
  if (ReportFormatForPath(path) == ReportFormat::Pdf) {
    const auto extras = LoadCompareExtras();
    const ReportResult written = extras.Ok()
                                     ? extras.Value->WritePdfReport(report, *options.report)
                                     : ReportResult::Failure(ReportError::Failed, extras.Message);
    if (!written.Ok()) err << "vellora-compare: " << written.Message << "\n";
    return written.Ok();
  }
  // The web page is written in this process; a failure prints its message and returns false.
  const ReportResult result = WriteHtmlReport(report, path);
  if (!result.Ok()) {
    err << "vellora-compare: " << result.Message << "\n";
    return false;
  }
  return true;
}

}  // namespace

// Parses, reads, compares and prints, in that order. Nothing is written to out unless both
// articles are read, or --help is asked.
int RunCompareTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  ToolCommandLine line(OptionList(), kContext);
  Options options;
  try {
    // Errors from Parse and from the checks in ParseOptions take the same path: message, usage
    // text, exit 2. --help is answered after Parse but before ParseOptions, so it prints even
    // when, for example, only one file is named.
    if (!line.Parse(args)) throw UsageError{line.Error()};
    if (line.HelpRequested()) {
      out << Usage(line);
      return 0;
    }
    options = ParseOptions(line);
  } catch (const UsageError& e) {
    err << "vellora-compare: " << e.message << "\n" << Usage(line);
    return 2;
  }

  // Templates are read as the articles are; one that cannot be read stops the comparison.
  if (!options.templates.empty()) {
    // Each template is read through ReadImportedArticle, so any document kind or address works.
    // The first unreadable template ends the run with 1 before the articles are read.
    std::vector<std::u16string> texts;
    for (const std::string& file : options.templates) {
      ReadOutcome<std::u16string> text = ReadImportedArticle(file);
      if (!text.Ok()) {
        err << "vellora-compare: " << text.Message << "\n";
        return 1;
      }
      texts.push_back(std::move(text.Value));
    }
    options.settings.Exclude.Templates = std::move(texts);
  }

  // Each file is read as Import reads it; the counts are printed even when nothing is compared.
  const auto source = [](const std::string& file) {
    // The inner lambda captures file by reference, so each source must be used while options.files
    // lives; that holds through CompareSources here.
    return DocumentSource([&file] { return ReadImportedDocument(file); });
  };
  const SourcedComparison compared =
      CompareSources(source(options.files[0]), source(options.files[1]), options.settings);
  // Failed is nonzero when a file could not be read, and Error then carries the message printed.
  if (compared.Failed != 0) {
    err << "vellora-compare: " << compared.Error << "\n";
    return 1;
  }
  // articles points into compared, which outlives the printing and the report below.
  const Article* articles[2] = {&compared.Article1, &compared.Article2};
  KeywordCount keywords[2];
  // Both articles use the same trimmed phrase. KeywordDensity combines the count, the article's
  // word count and its text.
  if (options.keyword) {
    const std::u16string_view keyword = TrimControlAndSpace(*options.keyword);
    for (int i = 0; i < 2; ++i) {
      const Article& a = *articles[i];
      keywords[i].count =
          static_cast<std::int32_t>(FindAllKeywordOccurrences(a.Text, keyword).size());
      keywords[i].density = KeywordDensity(keywords[i].count, a.Spans.Words.Count(), a.Text);
    }
  }
  if (options.json) {
    PrintJson(out, options, articles, keywords, compared.Outcome);
  } else {
    PrintText(out, options, articles, keywords, compared.Outcome);
  }
  // A failed report gives exit 1 even though the output has already been printed.
  if (options.report && !SaveReport(options, articles, keywords, compared.Outcome, err)) return 1;
  // If out is in a failed state after a write error, a successful run still ends with 1.
  return out ? 0 : 1;
}

}  // namespace vellora
