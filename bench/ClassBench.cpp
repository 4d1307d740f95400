// The library's pairs and checks on real documents: the copyright files under /usr/share/doc
// (many holding the same licence texts) and manual pages rendered as text, about 2,000 in all.
// Times `vellora-library pairs` (wall clock and peak memory of the process) with the
// common-phrase rule off and on (with the overview page), and checks an article made of three
// of the documents and a licence paragraph: where its real sources rank, rule off and on.
//
//   vellora_class_bench [--tool PATH] [--documents N] [--corpus FOLDER] [--off-limit SECONDS]
//
// The corpus is written once into FOLDER (default: a folder under /tmp) and kept for later runs.
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Run {
  int exitCode = -1;
  bool stopped = false;  // ran past its limit and was ended
  double seconds = 0;
  long peakKb = 0;
  std::string out;
};

// Runs the program with its output in a file; wall time and the child's peak resident memory.
Run RunProgram(const std::vector<std::string>& args, const fs::path& outFile,
               double limitSeconds = 0) {
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    std::FILE* out = std::fopen(outFile.c_str(), "w");
    if (out) dup2(fileno(out), STDOUT_FILENO);
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  Run run;
  int status = 0;
  rusage usage{};
  while (wait4(pid, &status, WNOHANG, &usage) == 0) {
    const double elapsed =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (limitSeconds > 0 && elapsed > limitSeconds && !run.stopped) {
      kill(pid, SIGTERM);
      run.stopped = true;
    }
    usleep(100'000);
  }
  run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  run.peakKb = usage.ru_maxrss;
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream in(outFile);
  run.out.assign(std::istreambuf_iterator<char>(in), {});
  return run;
}

std::string Capture(const std::string& command) {
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[65536];
    std::size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    pclose(pipe);
  }
  return out;
}

std::vector<std::string> WordsOf(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

std::string Join(const std::vector<std::string>& words, std::size_t from, std::size_t count) {
  std::string out;
  for (std::size_t i = from; i < std::min(words.size(), from + count); ++i) {
    if (!out.empty()) out += ' ';
    out += words[i];
  }
  return out;
}

// The text of a manual page's source, roughly as it reads: requests are dropped but for the
// text they set (headings, bold and italic words), escapes are removed. Rendering every page
// with man takes minutes; this takes a second and keeps the words.
std::string RoffText(const std::string& source) {
  std::string out;
  std::istringstream in(source);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && (line[0] == '.' || line[0] == '\'')) {
      const std::size_t space = line.find(' ');
      const std::string request = line.substr(1, space == std::string::npos ? space : space - 1);
      static const char* const kept[] = {"SH", "SS", "B", "I", "BR", "IR", "RB", "RI", "BI", "IB"};
      if (space == std::string::npos ||
          std::find(std::begin(kept), std::end(kept), request) == std::end(kept)) {
        continue;
      }
      line = line.substr(space + 1);
      line.erase(std::remove(line.begin(), line.end(), '"'), line.end());
    }
    std::string clean;
    for (std::size_t i = 0; i < line.size(); ++i) {
      if (line[i] != '\\' || i + 1 >= line.size()) {
        clean += line[i];
        continue;
      }
      const char next = line[++i];
      if (next == 'f' && i + 1 < line.size()) {
        ++i;  // a font change: \fB, \fI, \fR, \fP
      } else if (next == '(' && i + 2 < line.size()) {
        i += 2;  // a special character: \(em and the like
      } else if (next == '-' || next == 'e') {
        clean += next == '-' ? '-' : '\\';
      }
    }
    out += clean + "\n";
  }
  return out;
}

// Copyright files first, then manual pages until `count` documents.
std::size_t MakeCorpus(const fs::path& folder, std::size_t count) {
  fs::create_directories(folder / "copyright");
  fs::create_directories(folder / "man");
  std::size_t made = 0;
  std::vector<fs::path> copyrights;
  for (const auto& entry : fs::directory_iterator("/usr/share/doc")) {
    const fs::path file = entry.path() / "copyright";
    if (fs::is_regular_file(file)) copyrights.push_back(file);
  }
  std::sort(copyrights.begin(), copyrights.end());
  for (const fs::path& file : copyrights) {
    if (made >= count) break;
    const fs::path target =
        folder / "copyright" / (file.parent_path().filename().string() + ".txt");
    if (!fs::exists(target)) fs::copy_file(file, target);
    ++made;
  }
  std::vector<fs::path> pages;
  for (const auto& entry : fs::directory_iterator("/usr/share/man/man1"))
    pages.push_back(entry.path());
  std::sort(pages.begin(), pages.end());
  for (const fs::path& page : pages) {
    if (made >= count) break;
    const fs::path target = folder / "man" / (page.stem().stem().string() + ".txt");
    if (!fs::exists(target)) {
      if (page.extension() != ".gz") continue;
      const std::string text = RoffText(Capture("zcat '" + page.string() + "' 2>/dev/null"));
      if (WordsOf(text).size() < 100) continue;
      std::ofstream(target) << text;
    }
    ++made;
  }
  return made;
}

// 1-based rank of each source among the results (0: not listed).
std::vector<int> Ranks(const std::string& json, const std::vector<fs::path>& sources) {
  const QJsonArray results = QJsonDocument::fromJson(QByteArray::fromStdString(json))
                                 .object()[QStringLiteral("results")]
                                 .toArray();
  std::vector<int> ranks;
  for (const fs::path& source : sources) {
    int rank = 0;
    for (int i = 0; i < results.size(); ++i) {
      const QString found = results[i]
                                .toObject()[QStringLiteral("document")]
                                .toObject()[QStringLiteral("source")]
                                .toString();
      if (fs::path(found.toStdString()).filename() == source.filename()) {
        rank = i + 1;
        break;
      }
    }
    ranks.push_back(rank);
  }
  return ranks;
}

}  // namespace

int main(int argc, char** argv) {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  std::string tool = (fs::path(argv[0]).parent_path() / "vellora-library").string();
  std::size_t documents = 2000;
  fs::path corpus = "/tmp/vellora-class-bench-corpus";
  double offLimit = 0;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string option = argv[i];
    if (option == "--tool") tool = argv[i + 1];
    if (option == "--documents") documents = std::stoul(argv[i + 1]);
    if (option == "--corpus") corpus = argv[i + 1];
    if (option == "--off-limit") offLimit = std::stod(argv[i + 1]);
  }
  const std::size_t made = MakeCorpus(corpus, documents);
  const fs::path work =
      fs::temp_directory_path() / ("vellora-class-bench-" + std::to_string(getpid()));
  fs::create_directories(work);
  const std::string lib = (work / "bench.sqlite").string();
  const fs::path out = work / "out.txt";
  Run add = RunProgram({tool, "--library", lib, "add", corpus.string()}, out);
  std::printf("corpus: %zu documents in %s; add: %.1f s, %ld MB (exit %d)\n", made, corpus.c_str(),
              add.seconds, add.peakKb / 1024, add.exitCode);

  const auto pairsCount = [](const std::string& json) {
    return QJsonDocument::fromJson(QByteArray::fromStdString(json))
        .object()[QStringLiteral("pairs")]
        .toArray()
        .size();
  };
  Run on = RunProgram({tool, "--library", lib, "pairs", "--json"}, out);
  std::printf("pairs, rule on: %.1f s, %ld MB, %lld pairs (exit %d)\n", on.seconds,
              on.peakKb / 1024, static_cast<long long>(pairsCount(on.out)), on.exitCode);
  Run page = RunProgram(
      {tool, "--library", lib, "pairs", "--report", (work / "class.html").string()}, out);
  std::printf("pairs, rule on, with the overview page and pair reports: %.1f s, %ld MB (exit %d)\n",
              page.seconds, page.peakKb / 1024, page.exitCode);

  // The article: 40 words from each of three manual pages, then a licence paragraph (71 words)
  // that many copyright files hold: without the rule every holder of the licence shares more
  // words with the article than its real sources do.
  std::vector<fs::path> sources;
  for (const char* name : {"man/chrt.txt", "man/debconf.txt", "man/dh_movefiles.txt"}) {
    if (fs::exists(corpus / name)) sources.push_back(corpus / name);
  }
  if (sources.size() < 3) {
    std::vector<fs::path> pages;
    for (const auto& entry : fs::directory_iterator(corpus / "man")) pages.push_back(entry.path());
    std::sort(pages.begin(), pages.end());
    sources.clear();
    for (std::size_t i = 1; i <= 3 && !pages.empty(); ++i) {
      sources.push_back(pages[std::min(pages.size() - 1, i * pages.size() / 4)]);
    }
  }
  std::string article;
  for (const fs::path& source : sources) {
    std::ifstream in(source);
    const std::string text{std::istreambuf_iterator<char>(in), {}};
    article += Join(WordsOf(text), 60, 40) + "\n\n";
  }
  article +=
      "This program is free software; you can redistribute it and/or modify it under the terms "
      "of the GNU General Public License as published by the Free Software Foundation; either "
      "version 2 of the License, or (at your option) any later version. This program is "
      "distributed in the hope that it will be useful, but WITHOUT ANY WARRANTY; without even "
      "the implied warranty of MERCHANTABILITY or FITNESS FOR A PARTICULAR PURPOSE.\n";
  std::ofstream(work / "article.txt") << article;
  for (const bool rule : {false, true}) {
    std::vector<std::string> args{
        tool, "--library", lib, "check", (work / "article.txt").string(), "--json"};
    if (!rule) args.push_back("--no-common");
    const Run check = RunProgram(args, out);
    const std::vector<int> ranks = Ranks(check.out, sources);
    std::printf("check, rule %s: %.2f s; ranks of the three sources:", rule ? "on" : "off",
                check.seconds);
    for (std::size_t i = 0; i < ranks.size(); ++i) {
      std::printf(" %s %d", sources[i].filename().c_str(), ranks[i]);
    }
    std::printf("\n");
  }
  // Without the rule, last: on a loaded machine it can take many minutes, so it may be ended
  // after --off-limit seconds (the progress lines on standard error say how far it got).
  Run off = RunProgram({tool, "--library", lib, "pairs", "--json", "--no-common"}, out, offLimit);
  if (off.stopped) {
    std::printf("pairs, rule off: ended after %.0f s (limit), %ld MB so far\n", off.seconds,
                off.peakKb / 1024);
  } else {
    std::printf("pairs, rule off: %.1f s, %ld MB, %lld pairs (exit %d)\n", off.seconds,
                off.peakKb / 1024, static_cast<long long>(pairsCount(off.out)), off.exitCode);
  }
  fs::remove_all(work);
  return 0;
}
