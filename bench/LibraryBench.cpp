// The library at scale, whole processes of the real program: 10,000 generated documents of
// 1,000 words added, articles of 1,000 and 100,000 words checked, recall of planted passages,
// database size per stored word, and the pairs of the whole library; in a library file, on one
// PostgreSQL server and on a coordinator with two shard servers (temporary servers on this
// machine, started by the benchmark), with one table of all three at the end.
//   vellora_library_bench [--documents N] [--folder DIR] [--backends file,server,shards]
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "ArticleGenerator.h"
#include "Library.h"
#include "LibraryLocation.h"
#include "PgCluster.h"
#include "UPlainText.h"

namespace {

using vellora::bench::CorpusGenerator;

// Where one passage of an article was copied from: the index of its document in the generated
// list, which is also the number in its file name, and its length in words; recall uses only the
// document.
struct Planted {
  int Document = 0;
  int Length = 0;
};

struct Timing {
  double Wall = 0;  // seconds
  double Cpu = 0;   // user and system seconds of the process
};

// Runs the program in args as a child with its standard output sent to outFile, waits for it and
// returns the elapsed time and the child's user and system time from wait4. Any failure of the
// child ends the whole benchmark with status 1, so every printed figure comes from a run that
// succeeded.
Timing RunTimed(const std::vector<std::string>& args, const std::string& outFile) {
  std::vector<char*> argv;
  // execv takes non-const char pointers, so the arguments are copied and the pointers are taken
  // from the copy, which lives until the exec.
  std::vector<std::string> copy = args;
  for (std::string& a : copy) argv.push_back(a.data());
  argv.push_back(nullptr);
  // Flushed before fork so that output still buffered here is not written a second time by the
  // child.
  std::fflush(stdout);
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    // Status 97 marks a failed redirection and 98 a failed exec; both reach the failure check in
    // the parent.
    if (!freopen(outFile.c_str(), "w", stdout)) _exit(97);
    execv(argv[0], argv.data());
    _exit(98);
  }
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  Timing timing;
  timing.Wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // Seconds and microseconds are summed separately; a microsecond sum over 1e6 still comes out
  // right once divided: 0.7 s plus 0.6 s gives 1,300,000 µs, which is 1.3 s.
  timing.Cpu = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
               static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    // args[3] is the subcommand (add, check, pairs or init), since every call builds its arguments
    // as tool, --library, library, subcommand.
    std::fprintf(stderr, "%s %s failed with status %d\n", args[0].c_str(), args[3].c_str(), status);
    std::exit(1);
  }
  return timing;
}

void WriteFile(const std::filesystem::path& file, const std::u16string& text) {
  std::ofstream out(file, std::ios::binary);
  out << vellora::ToUtf8(text);
}

// An article of about `words` words: fresh text with passages of 8 to 40 words planted from
// random documents (one passage in every 50 words).
std::u16string MakeArticle(CorpusGenerator& generator, const std::vector<std::vector<int>>& docs,
                           int words, std::mt19937& rng, std::vector<Planted>& planted) {
  // Each round adds 30 fresh words and one planted passage of 8 to 40, about 54 words on average,
  // so a 1,000-word article gets about 19 passages and can end up to 69 words past `words`.
  std::vector<int> ids;
  while (static_cast<int>(ids.size()) < words) {
    const std::vector<int> fresh = generator.Words(30);
    ids.insert(ids.end(), fresh.begin(), fresh.end());
    const int doc = static_cast<int>(rng() % docs.size());
    const int length = 8 + static_cast<int>(rng() % 33);
    // The start stays below the size minus 40, so even a 40-word passage ends inside its document:
    // with 1,000 words the latest start is 959 and the end is 999.
    const int from = static_cast<int>(rng() % (docs[static_cast<std::size_t>(doc)].size() - 40));
    const auto& source = docs[static_cast<std::size_t>(doc)];
    ids.insert(ids.end(), source.begin() + from, source.begin() + from + length);
    planted.push_back(Planted{doc, length});
  }
  return generator.Render(ids);
}

// The figures of one backend, as printed in its own lines and in the closing table.
struct Figures {
  std::string Name;
  Timing Add, Check1k, Check100k, Pairs;
  double Recall1k = 0, Recall100k = 0;
  double Megabytes = 0;
  std::string PairsLine;
};

// The percentage of planted passages whose source document is among the hits of one in-process
// check. A passage counts once for each time it was planted, so two passages from one found
// document add two. `ids` maps a generated document's index to its library id.
double Recall(vellora::Library& library, const std::u16string& article,
              const std::vector<Planted>& planted, const std::vector<vellora::DocumentId>& ids) {
  const vellora::CheckReport report = library.Check(article);
  std::set<vellora::DocumentId> found;
  for (const auto& hit : report.Hits) found.insert(hit.Document.Id);
  std::size_t hits = 0;
  for (const Planted& p : planted) hits += found.count(ids[static_cast<std::size_t>(p.Document)]);
  return 100.0 * static_cast<double>(hits) / static_cast<double>(planted.size());
}

}  // namespace

int main(int argc, char** argv) {
  int documents = 10'000;
  std::filesystem::path folder = std::filesystem::temp_directory_path() / "vellora-library-bench";
  std::string backends = "file,server,shards";
  // Options come as flag and value pairs; an unknown flag still consumes the next argument, and a
  // flag left without a value is ignored.
  for (int i = 1; i + 1 < argc; i += 2) {
    if (!std::strcmp(argv[i], "--documents")) documents = std::atoi(argv[i + 1]);
    if (!std::strcmp(argv[i], "--folder")) folder = argv[i + 1];
    if (!std::strcmp(argv[i], "--backends")) backends = argv[i + 1];
  }
  const std::string tool = VELLORA_LIBRARY_TOOL;
  // The folder is emptied first, so the file library and the documents start fresh on every run.
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder / "docs");

  CorpusGenerator generator(2026);
  std::mt19937 rng(7);
  std::vector<std::vector<int>> docs;
  for (int i = 0; i < documents; ++i) docs.push_back(generator.Words(1000));
  // One document in a hundred copies a passage of 20 to 200 words from another, for pairs.
  for (int i = 0; i < documents / 100; ++i) {
    // Target and source are drawn independently and may be the same document or be drawn again.
    // The source range 100 to 299 and the target range 500 to 699 never overlap, and a later copy
    // into the same target replaces an earlier one.
    auto& to = docs[static_cast<std::size_t>(rng() % docs.size())];
    const auto& from = docs[static_cast<std::size_t>(rng() % docs.size())];
    const int length = 20 + static_cast<int>(rng() % 181);
    std::copy(from.begin() + 100, from.begin() + 100 + length, to.begin() + 500);
  }
  std::int64_t totalWords = 0;
  for (int i = 0; i < documents; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "d%05d.txt", i);
    WriteFile(folder / "docs" / name, generator.Render(docs[static_cast<std::size_t>(i)]));
    // Every document is generated with exactly 1,000 words; the total divides the database size
    // into bytes per stored word, so 10,000 documents in 500 MB give 50 bytes.
    totalWords += 1000;
  }
  std::vector<Planted> planted1k, planted100k;
  WriteFile(folder / "article-1k.txt", MakeArticle(generator, docs, 1000, rng, planted1k));
  WriteFile(folder / "article-100k.txt", MakeArticle(generator, docs, 100'000, rng, planted100k));
  ::sync();
  // The articles are read back from their files, so recall checks the same text that the tool
  // checks after the UTF-8 round trip.
  std::ifstream in1(folder / "article-1k.txt"), in2(folder / "article-100k.txt");
  const std::u16string article1k =
      vellora::FromUtf8(std::string((std::istreambuf_iterator<char>(in1)), {}));
  const std::u16string article100k =
      vellora::FromUtf8(std::string((std::istreambuf_iterator<char>(in2)), {}));

  std::printf(
      "%d documents of 1,000 words in %s (wall: elapsed time; cpu: user and system time "
      "of the vellora-library process, not of the servers)\n",
      documents, folder.c_str());

  // One library: added, checked, recall, size, pairs.
  const auto measure = [&](const std::string& name, const std::string& lib,
                           const std::function<double()>& megabytes) {
    Figures f;
    f.Name = name;
    std::printf("\n%s\n", name.c_str());
    f.Add = RunTimed({tool, "--library", lib, "add", (folder / "docs").string()},
                     (folder / "add.out").string());
    std::printf("add: wall %.2f s, cpu %.2f s (%.0f documents/s of wall time)\n", f.Add.Wall,
                f.Add.Cpu, documents / f.Add.Wall);
    // Runs check `runs` times and keeps the run with the median wall time, found by index size/2
    // after sorting: the fifth of 9 or the second of 3. Its cpu figure is that run's, not a median
    // of its own.
    const auto median = [&](const std::string& article, int runs) {
      std::vector<Timing> timings;
      for (int i = 0; i < runs; ++i) {
        timings.push_back(RunTimed({tool, "--library", lib, "check", (folder / article).string()},
                                   (folder / (article + ".out")).string()));
      }
      std::sort(timings.begin(), timings.end(),
                [](const Timing& a, const Timing& b) { return a.Wall < b.Wall; });
      return timings[timings.size() / 2];
    };
    f.Check1k = median("article-1k.txt", 9);
    std::printf("check, 1,000-word article, whole process: median wall %.1f ms, cpu %.1f ms\n",
                f.Check1k.Wall * 1000, f.Check1k.Cpu * 1000);
    f.Check100k = median("article-100k.txt", 3);
    std::printf("check, 100,000-word article, whole process: median wall %.2f s, cpu %.2f s\n",
                f.Check100k.Wall, f.Check100k.Cpu);
    {
      // Opened in this process inside a block, so the library object is destroyed before the size
      // is read and pairs runs.
      vellora::Library library = vellora::OpenLibrary(lib, {}, false);
      std::vector<vellora::DocumentId> ids;
      // Planted indices are looked up in this list, so it relies on the documents coming back in
      // file name order; the five-digit zero-padded names keep that order equal to the generation
      // order up to 99,999 documents.
      for (const auto& doc : library.Documents()) ids.push_back(doc.Id);  // in file name order
      f.Recall1k = Recall(library, article1k, planted1k, ids);
      f.Recall100k = Recall(library, article100k, planted100k, ids);
      std::printf("recall: %.1f%% of %zu and %.1f%% of %zu planted passages of 8 to 40 words\n",
                  f.Recall1k, planted1k.size(), f.Recall100k, planted100k.size());
    }
    f.Megabytes = megabytes();
    std::printf("database: %.1f MB, %.2f bytes per stored word\n", f.Megabytes,
                f.Megabytes * 1e6 / static_cast<double>(totalWords));
    // Only the first line the pairs command writes is kept, as a summary for the printed line.
    f.Pairs = RunTimed({tool, "--library", lib, "pairs"}, (folder / "pairs.out").string());
    std::ifstream pairsOut(folder / "pairs.out");
    std::getline(pairsOut, f.PairsLine);
    std::printf("pairs of the whole library: wall %.2f s, cpu %.2f s (%s)\n", f.Pairs.Wall,
                f.Pairs.Cpu, f.PairsLine.c_str());
    std::fflush(stdout);
    return f;
  };
  // The size of a server database, as the server counts it.
  const auto serverMegabytes = [](vellora::test::PgCluster& server, const std::string& database) {
    // pg_database_size gives bytes; dividing by 1e6 gives decimal megabytes, the same unit as for
    // the file.
    return std::stod(server.Value(database, "SELECT pg_database_size(current_database())")) / 1e6;
  };
  // Runs a setup command; its timing is discarded.
  const auto run = [&](const std::vector<std::string>& args) {
    RunTimed(args, (folder / "init.out").string());
  };

  std::vector<Figures> all;
  // Backends are matched as substrings of the option, so their order and separator do not matter.
  if (backends.find("file") != std::string::npos) {
    const std::filesystem::path lib = folder / "library.sqlite";
    all.push_back(measure("library file (SQLite)", lib.string(),
                          [&] { return std::filesystem::file_size(lib) / 1e6; }));
  }
  if (backends.find("server") != std::string::npos) {
    vellora::test::PgCluster server;
    const std::string database = server.NewSchema();
    const std::string lib = server.Address(database);
    // The server library is set up with init before it is measured, unlike the file library, which
    // is given to add directly.
    run({tool, "--library", lib, "init"});
    all.push_back(
        measure("one PostgreSQL server", lib, [&] { return serverMegabytes(server, database); }));
  }
  if (backends.find("shards") != std::string::npos) {
    vellora::test::PgCluster coordinator, first, second;
    const std::string database = coordinator.NewSchema();
    const std::string lib = coordinator.Address(database);
    const std::string shard1 = first.NewSchema(), shard2 = second.NewSchema();
    // The coordinator is given both shard addresses at init, and the size of this backend sums all
    // three databases.
    run({tool, "--library", lib, "init", "--shards", first.Address(shard1),
         second.Address(shard2)});
    all.push_back(measure("coordinator and two shard servers", lib, [&] {
      return serverMegabytes(coordinator, database) + serverMegabytes(first, shard1) +
             serverMegabytes(second, shard2);
    }));
  }

  std::printf(
      "\n| library | add %d documents | check 1,000 words (median) | check 100,000 words "
      "(median) | pairs | recall | size |\n|---|---|---|---|---|---|---|\n",
      documents);
  // One row per measured backend, in the order file, server, shards, and only for those chosen.
  for (const Figures& f : all) {
    std::printf(
        "| %s | %.1f s (cpu %.1f s) | %.1f ms (cpu %.1f ms) | %.2f s (cpu %.2f s) | %.2f s "
        "| %.0f%% / %.0f%% | %.0f MB |\n",
        f.Name.c_str(), f.Add.Wall, f.Add.Cpu, f.Check1k.Wall * 1000, f.Check1k.Cpu * 1000,
        f.Check100k.Wall, f.Check100k.Cpu, f.Pairs.Wall, f.Recall1k, f.Recall100k, f.Megabytes);
  }
  return 0;
}
