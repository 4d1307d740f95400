/*
 * Runs the vellora-library command line: RunLibraryTool parses the options into a Command and
 * rejects options that do not fit the named command, along with any password in an address. It
 * then dispatches to Init, Add, Remove, List, Check or Pairs. The handlers open the library
 * through Open, call the matching Library method, and print its report either as tab-separated
 * text or as JSON built by hand from JsonString, DocumentJson and PassagesJson. A UsageError
 * becomes exit code 2 with the usage text, and any other std::exception prints its message and
 * gives 1. Progress goes to Err as a redrawn ProgressBar when ProgressOnErr is set, or for the
 * pairs work as periodic ProgressLine messages. Pairs can read the named folders into a temporary
 * library when the opened one holds none of them, and can then write overviews as HTML or, through
 * the caller's OverviewPdf, as PDF.
 */
#include "LibraryTool.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <optional>

#include <QTemporaryDir>
#include "AddressArticles.h"
#include "Article.h"
#include "DefaultLibrary.h"
#include "DocumentImport.h"
#include "Fingerprints.h"
#include "JsonText.h"
#include "Library.h"
#include "LibraryError.h"
#include "LibraryLocation.h"
#include "PostgresLibrarySetup.h"
#include "ProgressBar.h"
#include "ReportFile.h"
#include "TextCodec.h"
#include "ToolCommandLine.h"
#include "Translations.h"
#include "UPlainText.h"

namespace vellora {
namespace {

// Translation context handed to ToolText and ToolCommandLine; most calls below spell the same
// string out literally, so a rename has to change them too.
constexpr char kContext[] = "vellora-library";

// QT_TRANSLATE_NOOP only marks the text for extraction; it is translated when usageText passes it
// through ToolText.
constexpr const char* kSynopsis = QT_TRANSLATE_NOOP(
    "vellora-library",
    "usage: vellora-library [--library FILE|ADDRESS] COMMAND [ARGUMENT...] [OPTIONS]\n"
    "Keeps a library of documents and checks articles against it. The library is a file, or a\n"
    "PostgreSQL database named by an address (postgresql://HOST/DATABASE or host=... dbname=...;\n"
    "passwords come from ~/.pgpass, PGPASSWORD or a service file, never the command line).\n");

constexpr const char* kCommands = QT_TRANSLATE_NOOP(
    "vellora-library",
    "Commands:\n"
    "  init [--shards ADDRESS...]\n"
    "                         create the library (on a server: its tables; with --shards, its\n"
    "                         postings spread over those servers, reached from this one)\n"
    "  add PATH...            add files, the article files of folders (recursively) and\n"
    "                         pages at http:// and https:// addresses\n"
    "  remove ID|PATH...      remove documents by id, or those from a file or folder\n"
    "  list                   list the documents\n"
    "  check FILE             the documents sharing passages with the article in FILE\n"
    "  pairs [PATH...]        pairs of documents (from under PATH, or all) sharing passages;\n"
    "                         with --report, an overview of them as a page or PDF\n");

// Not derived from std::exception, so the std::exception handler in RunLibraryTool never catches
// it; only the UsageError handler does, which answers with exit code 2 and the usage text.
struct UsageError {
  std::string Message;
};

// Two decimals through printf, e.g. 7.5 gives "7.50"; JSON output writes it unquoted, so it must
// stay a plain number.
std::string Percent(double value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.2f", value);
  return buffer;
}

// Turns milliseconds since the epoch into an ISO 8601 UTC time; integer division drops the
// milliseconds, so 1000 and 1999 give the same second. gmtime_r is the POSIX reentrant form.
std::string AddedTime(std::int64_t ms) {
  const std::time_t seconds = static_cast<std::time_t>(ms / 1000);
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char buffer[32];
  std::strftime(buffer, sizeof buffer, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return buffer;
}

// Builds one JSON object per stored document; strings are escaped by JsonString, the digest is
// written as hex, and the collection key appears only when the document's collection name is
// non-empty.
std::string DocumentJson(const StoredDocument& doc) {
  return "{\"id\": " + std::to_string(doc.Id) + ", \"title\": " + JsonString(doc.Title) +
         ", \"source\": " + JsonString(doc.Source) + ", \"words\": " + std::to_string(doc.Words) +
         ", \"added\": " + JsonString(AddedTime(doc.AddedMs)) +
         ", \"sha256\": " + JsonString(HexDigest(doc.Sha256)) +
         (doc.Collection.empty() ? "" : ", \"collection\": " + JsonString(doc.Collection)) + "}";
}

// Everything RunLibraryTool reads from the command line; the defaults come from library constants
// and option structs, so an option left unset behaves like the library's own default.
struct Command {
  std::string Name;
  std::vector<std::string> Arguments;
  std::string Location;  // a file or a server address
  CollectionScope Scope;
  bool Shards = false;
  bool Json = false;
  std::int32_t Minimum = kDefaultMinimumWords;
  std::int32_t Top = 0;
  int BatchSize = AddOptions{}.BatchSize;
  CommonPhraseRule Common;
  std::vector<std::string> Reports;  // pairs: the overview's page and PDF
  double ClusterPercent = ClassOverviewOptions{}.ClusterPercent;
};

// "40" (documents) or "2.5%" (of the documents checked against, at least 10).
std::optional<CommonPhraseRule> ParseCommonRule(const std::string& text) {
  // Default-constructed so that the field the text does not set (Documents or Percent) keeps its
  // default value.
  CommonPhraseRule rule;
  if (text.empty()) return std::nullopt;
  const bool percent = text.back() == '%';
  const std::string number = percent ? text.substr(0, text.size() - 1) : text;
  // Only digits are allowed (plus dots for a percentage), so signs, spaces and exponents are
  // refused before stod or stoll sees them; "2.5%" passes, "-3" and "5 %" do not.
  if (number.empty() ||
      number.find_first_not_of(percent ? "0123456789." : "0123456789") != std::string::npos) {
    return std::nullopt;
  }
  // stoll throws out_of_range on too many digits and stod throws invalid_argument on "."; both end
  // up as nullopt, which the caller turns into a usage error.
  try {
    if (percent) {
      rule.Percent = std::stod(number);
      // Percentages outside (0, 100] are refused, e.g. "0%" and "150%".
      if (!(rule.Percent > 0 && rule.Percent <= 100)) return std::nullopt;
    } else {
      rule.Documents = std::stoll(number);
      // A document count of 0 is refused; "40" gives Documents 40.
      if (rule.Documents < 1) return std::nullopt;
    }
  } catch (const std::exception&) {
    return std::nullopt;
  }
  return rule;
}

// INT64_MAX means that no common-phrase threshold applied; JSON shows it as null, and the text
// output of Check and Pairs tests the same value to skip the common-phrase line.
std::string ThresholdJson(std::int64_t threshold) {
  return threshold == INT64_MAX ? "null" : std::to_string(threshold);
}

// side1 names the Start1/End1 fields and side2 the Start2/End2 fields, so Check's
// "document","article" gives keys such as document_start and article_end; left_out is "common" for
// passages that were left out as common phrases.
std::string PassagesJson(const std::vector<LibraryPassage>& passages, const char* side1,
                         const char* side2) {
  std::string out = "[";
  for (std::size_t i = 0; i < passages.size(); ++i) {
    const LibraryPassage& p = passages[i];
    out += (i ? ", " : "");
    out += std::string("{\"") + side1 + "_start\": " + std::to_string(p.Start1) + ", \"" + side1 +
           "_end\": " + std::to_string(p.End1) + ", \"" + side2 +
           "_start\": " + std::to_string(p.Start2) + ", \"" + side2 +
           "_end\": " + std::to_string(p.End2) + ", \"words\": " + std::to_string(p.Words) +
           ", \"left_out\": " + (p.Common ? "\"common\"" : "null") + "}";
  }
  return out + "]";
}

void CreateParentFolder(const Command& command) {
  // A server library has no folder to create.
  if (IsServerAddress(command.Location)) return;
  const std::filesystem::path file(command.Location);
  if (!file.parent_path().empty()) {
    // The default library's folder may not exist yet.
    std::error_code ec;
    // Any error stays in ec and is not reported here.
    std::filesystem::create_directories(file.parent_path(), ec);
  }
}

// Opens the library. A library of an earlier version is upgraded first: the user is told why the
// opening takes long, and on a terminal how far it got.
Library Open(const Command& command, const LibraryToolStreams& io, bool create) {
  ProgressBar bar(io.Err);
  bool told = false;
  // The library may call this many times; told makes the explanation print on the first call only,
  // and nothing prints if no upgrade happens.
  const StoreProgress upgrade = [&](std::size_t done, std::size_t total) {
    if (!told) {
      io.Err << "vellora-library: "
             << ToolText("vellora-library",
                         "upgrading the library for this version: its fingerprints are taken "
                         "again from the stored texts")
             << "\n";
      told = true;
    }
    if (io.ProgressOnErr) bar.Show(done, total);
  };
  // Finish runs on both paths so the bar's line ends before the next message, and the catch
  // rethrows the original error unchanged.
  try {
    Library library = OpenLibrary(command.Location, command.Scope, create, upgrade);
    bar.Finish();
    return library;
  } catch (...) {
    bar.Finish();
    throw;
  }
}

// A file library is created simply by opening it with create set; a server library is set up by
// InitialiseServerLibrary, optionally with shards.
int Init(const Command& command, const LibraryToolStreams& io) {
  if (!IsServerAddress(command.Location)) {
    if (command.Shards)
      throw UsageError{
          ToolText("vellora-library", "--shards needs a server library (--library ADDRESS)")};
    if (!command.Arguments.empty())
      throw UsageError{ToolText("vellora-library", "init takes no arguments")};
    CreateParentFolder(command);
    Library library = Open(command, io, true);
    io.Out << "library \"" << command.Location << "\" is ready\n";
    return 0;
  }
  // On a server, arguments are accepted only as shard addresses after --shards.
  if (!command.Arguments.empty() && !command.Shards) {
    throw UsageError{
        ToolText("vellora-library", "init takes no arguments (shard addresses follow --shards)")};
  }
  if (command.Shards && command.Arguments.empty()) {
    throw UsageError{
        ToolText("vellora-library", "--shards needs the address of at least one shard")};
  }
  // Prints whatever text the server setup returns.
  io.Out << InitialiseServerLibrary(command.Location, command.Arguments) << "\n";
  return 0;
}

// Returns 1 when any file failed, even though the others were added.
int Add(const Command& command, const LibraryToolStreams& io) {
  if (command.Arguments.empty())
    throw UsageError{ToolText("vellora-library", "add needs at least one file or folder")};
  CreateParentFolder(command);
  Library library = Open(command, io, true);
  std::vector<std::filesystem::path> paths;
  for (const std::string& argument : command.Arguments) paths.push_back(argument);
  ProgressBar bar(io.Err);
  AddProgress progress;
  // Without a terminal, progress stays empty and nothing is drawn.
  if (io.ProgressOnErr)
    progress = [&](std::size_t done, std::size_t total) { bar.Show(done, total); };
  AddOptions options;
  options.BatchSize = command.BatchSize;
  AddReport report;
  // If Add throws, the bar is ended before the error goes up, so the error message does not share
  // a line with the bar.
  try {
    report = library.Add(paths, options, progress);
  } catch (...) {
    bar.Finish();
    throw;
  }
  bar.Finish();
  for (const AddFailure& failure : report.Failures)
    io.Err << "vellora-library: " << failure.Cause << "\n";
  io.Out << "added " << report.Added << ", replaced " << report.Replaced << ", unchanged "
         << report.Unchanged << ", failed " << report.Failures.size() << "\n";
  return report.Failures.empty() ? 0 : 1;
}

// Arguments are passed as given; Library::Remove resolves ids and paths. Each one that matched
// nothing gives a message on Err and makes the exit code 1.
int Remove(const Command& command, const LibraryToolStreams& io) {
  if (command.Arguments.empty())
    throw UsageError{ToolText("vellora-library", "remove needs at least one id or path")};
  Library library = Open(command, io, false);
  const RemoveReport report = library.Remove(command.Arguments);
  for (const StoredDocument& doc : report.Removed) {
    io.Out << "removed " << doc.Id << " " << doc.Source << "\n";
  }
  for (const std::string& message : report.NotFound)
    io.Err << "vellora-library: " << message << "\n";
  return report.NotFound.empty() ? 0 : 1;
}

int List(const Command& command, const LibraryToolStreams& io) {
  if (!command.Arguments.empty())
    throw UsageError{ToolText("vellora-library", "list takes no arguments")};
  Library library = Open(command, io, false);
  const std::vector<StoredDocument> docs = library.Documents();
  // JSON is one array with an object per line; the text form is tab-separated: id, word count,
  // added time, title, source.
  if (command.Json) {
    io.Out << "[";
    for (std::size_t i = 0; i < docs.size(); ++i)
      io.Out << (i ? ",\n " : "") << DocumentJson(docs[i]);
    io.Out << "]\n";
  } else {
    for (const StoredDocument& doc : docs) {
      io.Out << doc.Id << "\t" << doc.Words << " words\t" << AddedTime(doc.AddedMs) << "\t"
             << doc.Title << "\t" << doc.Source;
      // Reading several collections, each line says which one.
      if (command.Scope.All || command.Scope.Names.size() > 1) io.Out << "\t" << doc.Collection;
      io.Out << "\n";
    }
  }
  return 0;
}

// Imports the file with whatever document importer applies, turns an import failure into a
// LibraryError (exit code 1), and normalises the text before it is checked.
std::u16string ReadArticle(const std::string& file) {
  ImportResult imported = ImportDocument(std::filesystem::path(file));
  if (!imported.Ok()) throw LibraryError(imported.Message);
  return NormalizedArticleText(std::move(imported.Value.Text));
}

int Check(const Command& command, const LibraryToolStreams& io) {
  if (command.Arguments.size() != 1)
    throw UsageError{ToolText("vellora-library", "check needs exactly one article file")};
  Library library = Open(command, io, false);
  const std::u16string article = ReadArticle(command.Arguments.front());
  // Top is at least 1 when given and 0 otherwise (see RunLibraryTool); it is passed on as a
  // size_t.
  const CheckReport report = library.Check(article, command.Minimum,
                                           static_cast<std::size_t>(command.Top), command.Common);
  // Both the main hits and the hits sharing only common phrases use this same object shape.
  const auto hitJson = [&](const CheckHit& hit) {
    return "{\"document\": " + DocumentJson(hit.Document) +
           ", \"shared_words\": " + std::to_string(hit.ArticleShare.Marked) +
           ", \"article_percent\": " + Percent(hit.ArticleShare.Percent) +
           ", \"document_words_found\": " + std::to_string(hit.DocumentShare.Marked) +
           ", \"document_percent\": " + Percent(hit.DocumentShare.Percent) +
           ", \"longest_passage\": " + std::to_string(hit.LongestPassage) +
           ", \"blocks\": " + std::to_string(hit.Blocks) +
           ", \"common_words\": " + std::to_string(hit.CommonWords) +
           ", \"passages\": " + PassagesJson(hit.Passages, "document", "article") + "}";
  };
  if (command.Json) {
    io.Out << "{\"article\": " << JsonString(command.Arguments.front())
           << ", \"words\": " << report.ArticleWords << ", \"minimum\": " << command.Minimum
           << ", \"candidates\": " << report.Candidates << ", \"found\": " << report.Found
           << ", \"library_words_found\": " << report.LibraryShare.Marked
           << ", \"library_percent\": " << Percent(report.LibraryShare.Percent)
           << ", \"common_words\": " << report.CommonWords
           << ", \"common_threshold\": " << ThresholdJson(report.CommonThreshold)
           << ", \"common_out_of\": " << report.CommonOutOf
           << ", \"common_fingerprints\": " << report.CommonFingerprints << ", \"results\": [";
    for (std::size_t i = 0; i < report.Hits.size(); ++i)
      io.Out << (i ? ",\n  " : "") << hitJson(report.Hits[i]);
    io.Out << "], \"common_results\": [";
    for (std::size_t i = 0; i < report.CommonHits.size(); ++i)
      io.Out << (i ? ",\n  " : "") << hitJson(report.CommonHits[i]);
    io.Out << "]}\n";
  } else {
    io.Out << "Article: " << report.ArticleWords << " words; " << report.Found
           << " documents share passages of " << command.Minimum << " words or more";
    // Fewer hits than documents found means the list was cut; e.g. Found 12 with 5 hits adds "the
    // 5 sharing the most words are listed".
    if (report.Hits.size() < report.Found) {
      io.Out << "; the " << report.Hits.size() << " sharing the most words are listed";
    }
    io.Out << "\n";
    io.Out << "Found in the library: " << report.LibraryShare.Marked << " words, "
           << Percent(report.LibraryShare.Percent) << " % of the article\n";
    // Printed only when a common-phrase threshold was in force.
    if (report.CommonThreshold != INT64_MAX) {
      io.Out << "Common phrases (held by more than " << report.CommonThreshold << " of "
             << report.CommonOutOf << " documents), not counted: " << report.CommonWords
             << " words of the article\n";
    }
    const auto hitLine = [&](const CheckHit& hit) {
      io.Out << hit.ArticleShare.Marked << " shared words\t" << Percent(hit.ArticleShare.Percent)
             << " % of the article\t" << Percent(hit.DocumentShare.Percent)
             << " % of the document\tlongest " << hit.LongestPassage << "\t" << hit.Blocks
             << " blocks\t" << hit.Document.Id << "\t" << hit.Document.Title << "\t"
             << hit.Document.Source << "\n";
    };
    for (const CheckHit& hit : report.Hits) hitLine(hit);
    // Documents that share nothing but common phrases are listed apart, with only their
    // common-phrase word count.
    if (!report.CommonHits.empty()) {
      io.Out << "Sharing common phrases only:\n";
      for (const CheckHit& hit : report.CommonHits) {
        io.Out << hit.CommonWords << " words in common phrases\t" << hit.Document.Id << "\t"
               << hit.Document.Title << "\t" << hit.Document.Source << "\n";
      }
    }
  }
  return 0;
}

bool IsPdfPath(const std::string& path) {
  return ReportFormatForPath(QString::fromStdString(path)) == ReportFormat::Pdf;
}

// Runs before any library work, so a bad --report name fails at once with exit code 2 instead of
// after a long pairs run.
void CheckOverviewPaths(const Command& command, const LibraryToolStreams& io) {
  for (const std::string& path : command.Reports) {
    // An extension other than .html, .htm or .pdf gives no format.
    if (!ReportFormatForPath(QString::fromStdString(path))) {
      throw UsageError{FillIn(
          ToolText("vellora-library", "--report must name a .html, .htm or .pdf file, not \"%1\""),
          {path})};
    }
    // Writing a PDF depends on the caller supplying OverviewPdf.
    if (IsPdfPath(path) && !io.OverviewPdf) {
      throw UsageError{ToolText("vellora-library", "this program cannot write a PDF")};
    }
  }
}

// What the overview calls the documents: the folders asked for, or the library.
std::string OverviewTitle(const Command& command) {
  if (command.Arguments.empty()) return command.Location;
  std::string title;
  for (const std::string& argument : command.Arguments) {
    // Arguments "a" and "b" give the title "a, b".
    title += (title.empty() ? "" : ", ") + argument;
  }
  return title;
}

// Each report path is written on its own: a failure sets the exit code to 1, but the remaining
// paths are still tried.
int WriteOverviews(const Command& command, Library& library, const PairsReport& report,
                   const LibraryToolStreams& io) {
  ClassOverviewOptions options;
  options.Title = OverviewTitle(command);
  options.Minimum = command.Minimum;
  options.ClusterPercent = command.ClusterPercent;
  int exitCode = 0;
  for (const std::string& path : command.Reports) {
    OverviewResult result;
    if (IsPdfPath(path)) {
      // The PDF writer gets the report and options but not the library.
      result = io.OverviewPdf(report, options, path);
    } else {
      ProgressBar bar(io.Err);
      // Without a terminal, ProgressLine prints at most one line every five seconds.
      ProgressLine line(io.Err, "pair reports", std::chrono::seconds(5));
      result = WriteClassOverview(library, report, path, options,
                                  [&](std::size_t done, std::size_t total) {
                                    if (io.ProgressOnErr) {
                                      bar.Show(done, total);
                                    } else {
                                      line.Show(done, total);
                                    }
                                    return true;
                                  });
      bar.Finish();
    }
    if (!result.Ok) {
      io.Err << "vellora-library: " << result.Message << "\n";
      exitCode = 1;
    } else if (!IsPdfPath(path)) {
      io.Err << "vellora-library: wrote \"" << path << "\" and " << result.PairReports
             << " pair reports in \"" << PairReportFolder(path).string() << "\"\n";
    }
  }
  return exitCode;
}

int Pairs(const Command& command, const LibraryToolStreams& io) {
  CheckOverviewPaths(command, io);
  // Checked before the library is opened; a --min below kGuaranteeWords is refused.
  if (command.Minimum < kGuaranteeWords) {
    throw UsageError{FillIn(ToolText("vellora-library",
                                     "pairs needs --min of at least %1: shorter passages are not "
                                     "guaranteed to be found"),
                            {std::to_string(kGuaranteeWords)})};
  }
  std::vector<std::filesystem::path> under;
  for (const std::string& argument : command.Arguments) under.push_back(argument);
  // Folders whose documents the library does not hold (or no library at all) are read into a
  // library of their own for this run: a class's essays need not be added first.
  const bool onDisk =
      !under.empty() && std::all_of(under.begin(), under.end(), [](const auto& path) {
        std::error_code ec;
        return !IsPageAddress(path.string()) && std::filesystem::exists(path, ec);
      });
  std::optional<Library> opened;
  try {
    // A LibraryError on opening is tolerated only when the paths are on disk, because a scratch
    // library can then stand in; otherwise, and for any other exception, the error goes up.
    opened.emplace(Open(command, io, false));
  } catch (const LibraryError&) {
    if (!onDisk) throw;
  }
  std::optional<QTemporaryDir> scratch;
  // A stored document counts when its Source equals a path's SourceKey or lies below it, so a key
  // "/essays" matches "/essays/a.docx" but not "/essays2/a.docx".
  const auto holdsAny = [&](Library& library) {
    const std::vector<std::string> keys = [&] {
      std::vector<std::string> k;
      for (const auto& path : under) k.push_back(SourceKey(path));
      return k;
    }();
    for (const StoredDocument& doc : library.Documents()) {
      for (const std::string& key : keys) {
        if (doc.Source == key || doc.Source.starts_with(key + "/")) return true;
      }
    }
    return false;
  };
  // The scratch library is used when the paths are on disk and either no library opened or it
  // holds none of their documents.
  if (onDisk && (!opened || !holdsAny(*opened))) {
    scratch.emplace();
    if (!scratch->isValid()) throw LibraryError("cannot make a temporary folder for the documents");
    opened.emplace(Library::OpenFile(
        std::filesystem::path(scratch->path().toStdString()) / "pairs.sqlite", true));
    io.Err << "vellora-library: "
           << ToolText("vellora-library",
                       "the library holds no document from these paths: their files are read "
                       "for this run")
           << "\n";
    // Files that fail to read are reported, and the run goes on with the documents that were read.
    const AddReport added = opened->Add(under);
    for (const AddFailure& failure : added.Failures)
      io.Err << "vellora-library: " << failure.Cause << "\n";
  }
  Library& library = *opened;
  PairsOptions options;
  options.MinimumWords = command.Minimum;
  options.Common = command.Common;
  ProgressBar bar(io.Err);
  ProgressLine line(io.Err, "pairs", std::chrono::seconds(5));
  // The same choice as in WriteOverviews: a redrawn bar on a terminal, throttled lines otherwise.
  options.Progress = [&](std::size_t done, std::size_t total) {
    if (io.ProgressOnErr) {
      bar.Show(done, total);
    } else {
      line.Show(done, total);
    }
  };
  PairsReport report;
  try {
    // The paths limit the pairs to documents under them, also in the scratch library; with no
    // paths all documents are paired.
    report = library.Pairs(under, options);
  } catch (...) {
    bar.Finish();
    throw;
  }
  bar.Finish();
  const auto pairJson = [&](const PairHit& pair) {
    return "{\"first\": " + DocumentJson(pair.First) +
           ", \"second\": " + DocumentJson(pair.Second) +
           ", \"first_words_found\": " + std::to_string(pair.FirstShare.Marked) +
           ", \"first_percent\": " + Percent(pair.FirstShare.Percent) +
           ", \"second_words_found\": " + std::to_string(pair.SecondShare.Marked) +
           ", \"second_percent\": " + Percent(pair.SecondShare.Percent) +
           ", \"longest_passage\": " + std::to_string(pair.LongestPassage) +
           ", \"blocks\": " + std::to_string(pair.Blocks) +
           ", \"common_blocks\": " + std::to_string(pair.CommonBlocks) +
           ", \"passages\": " + PassagesJson(pair.Passages, "first", "second") + "}";
  };
  if (command.Json) {
    io.Out << "{\"documents\": " << report.Documents << ", \"candidates\": " << report.Candidates
           << ", \"minimum\": " << command.Minimum
           << ", \"common_threshold\": " << ThresholdJson(report.CommonThreshold)
           << ", \"common_fingerprints\": " << report.CommonFingerprints << ", \"pairs\": [";
    for (std::size_t i = 0; i < report.Pairs.size(); ++i)
      io.Out << (i ? ",\n  " : "") << pairJson(report.Pairs[i]);
    io.Out << "], \"common_pairs\": [";
    for (std::size_t i = 0; i < report.CommonPairs.size(); ++i)
      io.Out << (i ? ",\n  " : "") << pairJson(report.CommonPairs[i]);
    io.Out << "]}\n";
  } else {
    io.Out << report.Documents << " documents; " << report.Pairs.size()
           << " pairs share passages of " << command.Minimum << " words or more\n";
    // Only the text form reports that the run stopped early.
    if (report.Cancelled) io.Out << "Stopped before the end: the pairs found so far\n";
    if (report.CommonThreshold != INT64_MAX) {
      io.Out << "Common phrases (held by more than " << report.CommonThreshold
             << " documents) are not counted: " << report.CommonFingerprints << " fingerprints; "
             << report.CommonPairs.size() << " more pairs share nothing else\n";
    }
    for (const PairHit& pair : report.Pairs) {
      io.Out << Percent(pair.FirstShare.Percent) << " %\t" << Percent(pair.SecondShare.Percent)
             << " %\tlongest " << pair.LongestPassage << "\t" << pair.First.Id << " "
             << pair.First.Source << "\t" << pair.Second.Id << " " << pair.Second.Source << "\n";
    }
  }
  // The exit code comes from writing the overviews, so printed pairs followed by a failed overview
  // still give 1.
  return WriteOverviews(command, library, report, io);
}

}  // namespace

int RunLibraryTool(const std::vector<std::string>& args, const LibraryToolStreams& io) {
  // Each entry gives the option name, its help text marked for translation, and its value name;
  // the flags (all-collections, shards, json, no-common) have an empty value name.
  ToolCommandLine line(
      {
          {QStringLiteral("library"),
           QT_TRANSLATE_NOOP("vellora-library",
                             "the library file or server address (default: library.sqlite in the "
                             "user's data folder)"),
           QStringLiteral("FILE|ADDRESS")},
          {QStringLiteral("collection"),
           QT_TRANSLATE_NOOP("vellora-library",
                             "a collection of a server library (repeatable; default: default)"),
           QStringLiteral("NAME")},
          {QStringLiteral("all-collections"),
           QT_TRANSLATE_NOOP("vellora-library",
                             "list, check, pairs: every collection of a server library"),
           {}},
          {QStringLiteral("shards"),
           QT_TRANSLATE_NOOP("vellora-library", "init: the arguments are shard addresses"),
           {}},
          {QStringLiteral("json"),
           QT_TRANSLATE_NOOP("vellora-library", "list, check, pairs: print JSON"),
           {}},
          {QStringLiteral("min"),
           QT_TRANSLATE_NOOP("vellora-library",
                             "check, pairs: shortest shared passage in words (default 8)"),
           QStringLiteral("N")},
          {QStringLiteral("top"),
           QT_TRANSLATE_NOOP("vellora-library", "check: at most K documents"), QStringLiteral("K")},
          {QStringLiteral("common"),
           QT_TRANSLATE_NOOP("vellora-library",
                             "check, pairs: passages whose fingerprints more than N documents "
                             "(or P % of them, at least 10) hold are common phrases, not counted "
                             "(default 5%)"),
           QStringLiteral("N|P%")},
          {QStringLiteral("no-common"),
           QT_TRANSLATE_NOOP("vellora-library", "check, pairs: count common phrases too"),
           {}},
          {QStringLiteral("report"),
           QT_TRANSLATE_NOOP("vellora-library",
                             "pairs: also write an overview: a web page (.html, with the report "
                             "of each pair in a folder beside it) or a PDF (.pdf); repeatable"),
           QStringLiteral("FILE")},
          {QStringLiteral("cluster"),
           QT_TRANSLATE_NOOP("vellora-library",
                             "pairs: the share in % at which a pair links two documents into a "
                             "cluster of the overview (default 20)"),
           QStringLiteral("P")},
          {QStringLiteral("batch-size"),
           QT_TRANSLATE_NOOP("vellora-library", "add: documents per transaction (256)"),
           QStringLiteral("N")},
      },
      kContext);
  const auto usageText = [&] {
    return ToolText(kContext, kSynopsis) + ToolText(kContext, kCommands) +
           ToolText("vellora-library", "Options:\n") + line.OptionsHelp();
  };
  // Prints the message and the full usage text to Err and returns exit code 2.
  const auto usage = [&](const std::string& message) {
    io.Err << "vellora-library: " << message << "\n" << usageText();
    return 2;
  };
  if (!line.Parse(args)) return usage(line.Error());
  // Help goes to Out and counts as success.
  if (line.HelpRequested()) {
    io.Out << usageText();
    return 0;
  }
  Command command;
  try {
    std::vector<std::string> positional = line.Positional();
    if (positional.empty()) throw UsageError{ToolText("vellora-library", "a command is needed")};
    command.Name = positional.front();
    command.Arguments.assign(positional.begin() + 1, positional.end());
    // Without --library, the default library file is used, which is why Add and Init create its
    // parent folder.
    command.Location = line.IsSet(QStringLiteral("library")) ? line.Value(QStringLiteral("library"))
                                                             : DefaultLibraryFile().string();
    command.Scope.All = line.IsSet(QStringLiteral("all-collections"));
    if (line.IsSet(QStringLiteral("collection"))) {
      command.Scope.Names = line.Values(QStringLiteral("collection"));
    }
    command.Shards = line.IsSet(QStringLiteral("shards"));
    // The command line is seen by every user of the machine (ps): no password on it.
    const bool passwordGiven =
        AddressHoldsPassword(command.Location) ||
        std::any_of(command.Arguments.begin(), command.Arguments.end(),
                    [&](const std::string& argument) {
                      // Arguments are checked as addresses only under --shards, since otherwise
                      // they are paths or ids.
                      return command.Shards && AddressHoldsPassword(argument);
                    });
    if (passwordGiven) {
      throw UsageError{ToolText(
          "vellora-library",
          "a password does not go on the command line: put it in ~/.pgpass, PGPASSWORD or a "
          "service file, where the server connection finds it")};
    }
    command.Json = line.IsSet(QStringLiteral("json"));
    // The range 1..INT32_MAX makes the cast to int32 lossless and refuses 0, e.g. "--min 0".
    const auto number = [&](const char* name, std::int64_t fallback) {
      const std::optional<std::int64_t> value =
          line.Integer(QString::fromLatin1(name), fallback, 1, INT32_MAX);
      if (!value) throw UsageError{line.Error()};
      return static_cast<std::int32_t>(*value);
    };
    command.Minimum = number("min", kDefaultMinimumWords);
    // Top is read only when given, so it stays 0 otherwise.
    command.Top = line.IsSet(QStringLiteral("top")) ? number("top", 0) : 0;
    command.BatchSize = number("batch-size", command.BatchSize);
    if (line.IsSet(QStringLiteral("common"))) {
      const std::optional<CommonPhraseRule> rule =
          ParseCommonRule(line.Value(QStringLiteral("common")));
      if (!rule) {
        throw UsageError{FillIn(ToolText("vellora-library",
                                         "--common takes a number of documents or a percentage "
                                         "such as 5%, not \"%1\""),
                                {line.Value(QStringLiteral("common"))})};
      }
      command.Common = *rule;
    }
    // Set after the rule is parsed so that --no-common switches off even the default rule; passing
    // both options is refused below.
    command.Common.Enabled = !line.IsSet(QStringLiteral("no-common"));
    if (line.IsSet(QStringLiteral("report")))
      command.Reports = line.Values(QStringLiteral("report"));
    // Read as a whole percentage from 1 to 100 and stored as a double, e.g. "--cluster 35" gives
    // 35.0.
    if (line.IsSet(QStringLiteral("cluster"))) {
      const std::optional<std::int64_t> percent =
          line.Integer(QStringLiteral("cluster"), 20, 1, 100);
      if (!percent) throw UsageError{line.Error()};
      command.ClusterPercent = static_cast<double>(*percent);
    }
    const std::string& name = command.Name;
    // The same three commands also accept several collections, so this flag is reused for the
    // scope checks below.
    const bool json = name == "list" || name == "check" || name == "pairs";
    if (command.Json && !json)
      throw UsageError{ToolText("vellora-library", "--json applies to list, check and pairs")};
    if (line.IsSet(QStringLiteral("top")) && name != "check")
      throw UsageError{ToolText("vellora-library", "--top applies to check")};
    if (line.IsSet(QStringLiteral("min")) && name != "check" && name != "pairs") {
      throw UsageError{ToolText("vellora-library", "--min applies to check and pairs")};
    }
    if ((line.IsSet(QStringLiteral("common")) || line.IsSet(QStringLiteral("no-common"))) &&
        name != "check" && name != "pairs") {
      throw UsageError{
          ToolText("vellora-library", "--common and --no-common apply to check and pairs")};
    }
    if (line.IsSet(QStringLiteral("common")) && line.IsSet(QStringLiteral("no-common"))) {
      throw UsageError{ToolText("vellora-library", "--common and --no-common exclude each other")};
    }
    if ((line.IsSet(QStringLiteral("report")) || line.IsSet(QStringLiteral("cluster"))) &&
        name != "pairs") {
      throw UsageError{ToolText("vellora-library", "--report and --cluster apply to pairs")};
    }
    if (line.IsSet(QStringLiteral("batch-size")) && name != "add") {
      throw UsageError{ToolText("vellora-library", "--batch-size applies to add")};
    }
    if (command.Scope.All && !json) {
      throw UsageError{
          ToolText("vellora-library", "--all-collections applies to list, check and pairs")};
    }
    if (command.Scope.All && line.IsSet(QStringLiteral("collection"))) {
      throw UsageError{
          ToolText("vellora-library", "--collection and --all-collections exclude each other")};
    }
    // Only list, check and pairs may name more than one --collection.
    if (command.Scope.Names.size() > 1 && !json) {
      throw UsageError{
          FillIn(ToolText("vellora-library", "%1 works on one collection at a time"), {name})};
    }
    for (const std::string& collection : command.Scope.Names) {
      if (collection.empty())
        throw UsageError{ToolText("vellora-library", "a collection needs a name")};
    }
    if (command.Shards && name != "init")
      throw UsageError{ToolText("vellora-library", "--shards applies to init")};
    // Option checks come first, so "frob --top 3" reports "--top applies to check" rather than the
    // unknown command.
    if (name == "init") return Init(command, io);
    if (name == "add") return Add(command, io);
    if (name == "remove") return Remove(command, io);
    if (name == "list") return List(command, io);
    if (name == "check") return Check(command, io);
    if (name == "pairs") return Pairs(command, io);
    throw UsageError{FillIn(ToolText("vellora-library", "unknown command \"%1\""), {name})};
  } catch (const UsageError& e) {
    return usage(e.Message);
  } catch (const std::exception& e) {
    // Other failures print their message alone, without the usage text, and give exit code 1.
    io.Err << "vellora-library: " << e.what() << "\n";
    return 1;
  }
}

}  // namespace vellora
