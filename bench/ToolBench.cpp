// Whole-process speed of vellora-compare against a peer, the similarity tester's sim_text, on
// the same generated article pairs: both match modes (Anywhere over reading words, and over the
// exact words for comparison) and the peer run side by side, pair by pair, several times each;
// prints medians and ratios, and the Anywhere share of Article 2 next to the exact share of
// Article 2's words that lie inside shared runs of the minimum length. Then the same for a pair
// of Chinese articles of 100,000 characters each, written without spaces, and the Edited mode on
// the same pairs with Article 2 reworded.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "ArticleGenerator.h"

// environ is passed to posix_spawnp, so every spawned command inherits this process's environment.
extern char** environ;

namespace {

namespace fs = std::filesystem;

struct Settings {
  std::string compare;   // path of vellora-compare
  std::string baseline;  // optional: an earlier vellora-compare, run alongside for before/after
  std::string sim = "sim_text";
  // pairs is the number of generated article pairs; repeats is how many timed runs each command
  // gets per pair.
  int pairs = 5;
  int repeats = 5;
  int words = 100000;
  // The minimum is passed both as vellora-compare's --min and as the peer's -r.
  int minimum = 8;
  // An empty folder means main makes a temporary one and removes it at the end.
  fs::path folder;
};

struct Timing {
  double wall = 0;  // seconds
  double cpu = 0;   // user + system seconds
  // Taken from the waited child's ru_maxrss.
  long peakKiB = 0;
};

// Runs the command with its output in outputFile; exits the benchmark when it fails.
Timing Run(const std::vector<std::string>& command, const fs::path& outputFile) {
  // argv points into the strings of command, which outlive the spawn. The const_cast only fits the
  // char* type that posix_spawn expects.
  std::vector<char*> argv;
  for (const std::string& a : command) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Only stdout is redirected and truncated on every run, so outputFile holds just the last
  // command's output; stderr still reaches the terminal.
  posix_spawn_file_actions_addopen(&actions, 1, outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  // The clock starts before the spawn, so the wall time includes process start-up and exit.
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  // posix_spawnp searches PATH for argv[0], so the peer can be given as a bare name such as the
  // default sim_text.
  if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
    std::cerr << "cannot start " << command[0] << "\n";
    std::exit(1);
  }
  int status = 0;
  rusage usage{};
  // wait4 returns the resource usage of this one child, which supplies the CPU times and the peak
  // resident size.
  wait4(pid, &status, 0, &usage);
  const auto end = std::chrono::steady_clock::now();
  posix_spawn_file_actions_destroy(&actions);
  // A nonzero exit or a death by signal stops the whole benchmark, so a failing command never
  // contributes a timing.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::cerr << command[0] << " failed (status " << status << ")\n";
    std::exit(1);
  }
  // For example, tv_sec 1 and tv_usec 250000 give 1.25 seconds.
  const auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
  return Timing{std::chrono::duration<double>(end - start).count(),
                seconds(usage.ru_utime) + seconds(usage.ru_stime), usage.ru_maxrss};
}

// A Chinese-like article of about `characters` characters: words of one to three common
// characters with Zipf frequencies, commas and full stops, no spaces.
std::u16string ChineseArticle(std::mt19937& rng, std::size_t characters) {
  // The pools are filled only on the first call, with their own fixed seed, so every article
  // shares one vocabulary and only rng changes the text.
  static const std::u16string common =
      u"的一是不了人我在有他这为之大来以个中上们到说国和地也子时道出而要于就下得可你年生自会那后"
      u"能对着事其里所去行过家十用发天如然作方成者多日都三小军二无同么经法当起与好看学进种将还分此"
      u"心前面又定见只主没公从知使但已开长把机两点现因它新文问力理尔老实向样手应产加变信意全";
  static std::vector<std::u16string> vocabulary;
  static std::vector<double> cumulative;
  if (vocabulary.empty()) {
    std::mt19937 words(4242);
    double total = 0;
    // There are 3000 words of one to three characters. The word at index i gets weight 1/(i+1),
    // and the weights are summed into cumulative, whose first totals are 1, 1.5 and 1.833.
    for (int i = 0; i < 3000; ++i) {
      std::u16string word;
      for (int n = 1 + static_cast<int>(words() % 3); n > 0; --n) {
        word += common[words() % common.size()];
      }
      vocabulary.push_back(word);
      total += 1.0 / (i + 1);
      cumulative.push_back(total);
    }
  }
  // A uniform draw on [0, total] is mapped by lower_bound to the first total not below it. For
  // example, 1.2 lands on index 1 (1 < 1.2 ≤ 1.5), so index 0 is picked with probability 1/total.
  std::uniform_real_distribution<double> pick(0, cumulative.back());
  std::u16string text;
  int inSentence = 0;
  // The length is checked only between words, so the text can end a few characters past the
  // target.
  while (text.size() < characters) {
    const auto at = std::lower_bound(cumulative.begin(), cumulative.end(), pick(rng));
    text += vocabulary[static_cast<std::size_t>(at - cumulative.begin())];
    // Once a clause has more than six words, each further word ends it with chance 1 in 5. One in
    // three such ends is a full stop and the rest are commas, and one in twenty also breaks the
    // line.
    if (++inSentence > 6 && rng() % 5 == 0) {
      text += rng() % 3 == 0 ? u"。" : u"，";
      if (rng() % 20 == 0) text += u'\n';
      inSentence = 0;
    }
  }
  return text;
}

// Article 2 of the Chinese pair: its own text with passages of 20 to 300 characters of
// Article 1, taken from random places, making about 30 % of it.
std::u16string WithCopiedPassages(std::mt19937& rng, const std::u16string& from,
                                  std::size_t characters) {
  std::u16string text;
  while (text.size() < characters) {
    // Three draws in ten copy a passage of 20 + (0..280) characters, that is 20 to 300. Its start
    // is drawn below from.size() - length, so the whole passage lies inside from; this needs from
    // to be longer than the passage.
    if (rng() % 10 < 3) {
      const std::size_t length = 20 + rng() % 281;
      text += from.substr(rng() % (from.size() - length), length);
      text += u"。";
    } else {
      // The fresh chunks come from the same rng and the same static vocabulary as Article 1.
      text += ChineseArticle(rng, 200);
    }
  }
  return text;
}

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Returns the number that follows the first occurrence of marker, or -1 if the marker is absent.
// strtod skips leading spaces and yields 0 when nothing parses. For example, "duplicate_percent":
// 31.25, gives 31.25.
double NumberAfter(const std::string& text, const std::string& marker) {
  const auto at = text.find(marker);
  if (at == std::string::npos) return -1;
  return std::strtod(text.c_str() + at + marker.size(), nullptr);
}

// The vector is taken by value, so sorting leaves the caller's copy alone. It needs at least one
// value. For example, {3,1,2} gives 2 and {4,1,3,2} gives 2.5.
double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Wall and CPU times are kept per run for medians; for memory only the highest peak is kept.
struct Series {
  std::vector<double> wall, cpu;
  long peakKiB = 0;
  void Add(const Timing& t) {
    wall.push_back(t.wall);
    cpu.push_back(t.cpu);
    peakKiB = std::max(peakKiB, t.peakKiB);
  }
};

// Generates and writes the pair, and measures its exact shared-run share, in a child process:
// the peak memory the kernel reports for a command started later includes the memory of the
// process that started it, so this one stays small.
double GenerateInChild(const Settings& settings, std::uint32_t seed, const fs::path& file1,
                       const fs::path& file2) {
  // The pipe carries one double, the exact share, from the child back to the parent; -1 means the
  // files were not written.
  int channel[2];
  if (pipe(channel) != 0) std::exit(1);
  const pid_t child = fork();
  if (child == 0) {
    close(channel[0]);
    const auto pair = vellora::bench::GenerateArticlePair(settings.words, 0.3, seed, 0.1);
    double exact = -1;
    if (vellora::bench::WriteUtf8File(file1, pair.text1) &&
        vellora::bench::WriteUtf8File(file2, pair.text2)) {
      exact = vellora::bench::SharedRunPercent(pair.text1, pair.text2, settings.minimum);
    }
    const bool sent = write(channel[1], &exact, sizeof exact) == sizeof exact;
    // _exit skips exit handlers and stdio flushing, so buffers copied from the parent at fork are
    // not written a second time.
    _exit(sent ? 0 : 1);
  }
  // Closing the parent's write end means that if the child exits without writing, read returns 0
  // instead of waiting forever.
  close(channel[1]);
  double exact = -1;
  const bool received = read(channel[0], &exact, sizeof exact) == sizeof exact;
  close(channel[0]);
  int status = 0;
  // The child is reaped here, before any timed command is started.
  waitpid(child, &status, 0);
  // Either a short read or the child's -1 ends the program.
  if (!received || exact < 0) {
    std::cerr << "cannot write the articles into " << settings.folder << "\n";
    std::exit(1);
  }
  return exact;
}

Settings ParseArguments(int argc, char** argv) {
  Settings s;
  // The default path is vellora-compare beside this executable; for example,
  // build/vellora_tool_bench gives build/vellora-compare.
  s.compare = (fs::path(argv[0]).parent_path() / "vellora-compare").string();
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // value() takes the next argument and advances i past it; a flag at the end with no value
    // exits with status 2.
    const auto value = [&]() -> std::string {
      if (i + 1 >= argc) {
        std::cerr << arg << " needs a value\n";
        std::exit(2);
      }
      return argv[++i];
    };
    if (arg == "--compare") {
      s.compare = value();
    } else if (arg == "--sim") {
      s.sim = value();
    } else if (arg == "--pairs") {
      s.pairs = std::stoi(value());
    } else if (arg == "--repeats") {
      s.repeats = std::stoi(value());
    } else if (arg == "--words") {
      s.words = std::stoi(value());
    } else if (arg == "--min") {
      s.minimum = std::stoi(value());
    } else if (arg == "--baseline") {
      s.baseline = value();
    } else if (arg == "--keep") {
      s.folder = value();
    } else {
      std::cerr << "usage: vellora_tool_bench [--compare PATH] [--sim PATH] [--pairs N] "
                   "[--repeats N] [--words N] [--min N] [--keep FOLDER] [--baseline PATH]\n";
      // --help prints the usage and exits with 0; any other unknown argument exits with 2.
      std::exit(arg == "--help" ? 0 : 2);
    }
  }
  return s;
}

}  // namespace

int main(int argc, char** argv) {
  Settings settings = ParseArguments(argc, argv);
  // keep is decided before the folder is filled in, so only a folder given with --keep is left in
  // place.
  const bool keep = !settings.folder.empty();
  if (!keep) {
    // mkdtemp rewrites the XXXXXX in place and creates the directory, so the pattern must be a
    // writable array.
    char pattern[] = "/tmp/vellora-tool-bench-XXXXXX";
    if (mkdtemp(pattern) == nullptr) return 1;
    settings.folder = pattern;
  }
  // This creates a --keep folder that does not exist yet; for the mkdtemp folder it does nothing.
  fs::create_directories(settings.folder);
  const std::string minimum = std::to_string(settings.minimum);
  std::printf("%d pairs of %d words, %d runs of each command per pair, minimum %d\n",
              settings.pairs, settings.words, settings.repeats, settings.minimum);
  std::printf("%-5s | %-23s | %-23s | %-15s | %-13s | %-11s | %s\n", "pair", "in-order wall/cpu ms",
              "anywhere wall/cpu ms", "sim wall/cpu ms", "wall ratio in/any", "exact share",
              "anywhere, in-order, sim share");

  std::vector<double> allInOrder, allAnywhere, allSim, ratioInOrder, ratioAnywhere, shareGap;
  std::vector<double> beforeInOrder, beforeAnywhere, allExactWords, cpuExactWords;
  std::vector<double> cpuInOrder, cpuAnywhere, cpuSim, cpuRatioInOrder, cpuRatioAnywhere;
  // Index 0 is in-order, 1 is anywhere and 2 is the peer; each holds the highest peak over all
  // pairs.
  long peak[3] = {0, 0, 0};
  for (int p = 0; p < settings.pairs; ++p) {
    const fs::path file1 = settings.folder / ("pair" + std::to_string(p) + "-article1.txt");
    const fs::path file2 = settings.folder / ("pair" + std::to_string(p) + "-article2.txt");
    // The seed 1000 + p gives pair p the same articles on every run of the benchmark.
    const double exact =
        GenerateInChild(settings, static_cast<std::uint32_t>(1000 + p), file1, file2);
    // Every command of every pair writes to this one file, replacing what was there.
    const fs::path out = settings.folder / "output.txt";
    // Timed in text mode, which prints a few lines as the peer does; the JSON, which lists every
    // word, is read once per mode for the exact shares.
    const std::vector<std::string> inOrder = {settings.compare, "--min", minimum, "--match",
                                              "in-order",       file1,   file2};
    const std::vector<std::string> anywhere = {settings.compare, "--min", minimum, "--match",
                                               "anywhere",       file1,   file2};
    std::vector<std::string> anywhereExact = anywhere;
    // Inserted right after the program path, this gives {compare, --words, exact, --min, ...}.
    anywhereExact.insert(anywhereExact.begin() + 1, {"--words", "exact"});
    // The command is taken by copy, so the timed commands stay in text mode.
    const auto withJson = [](std::vector<std::string> command) {
      command.insert(command.begin() + 1, "--json");
      return command;
    };
    // Article 2 first: the peer reports the share of its first file found in the second.
    const std::vector<std::string> sim = {settings.sim, "-r", minimum, "-p", file2, file1};
    Series s[3];
    Series exactWords;
    Series baseline[2];
    // Index 0 is the in-order JSON share, 1 the anywhere JSON share and 2 the peer's share.
    double shares[3] = {0, 0, 0};
    // The JSON runs are untimed; their Timing is discarded.
    Run(withJson(inOrder), out);
    shares[0] = NumberAfter(ReadAll(out), "\"duplicate_percent\": ");
    Run(withJson(anywhere), out);
    shares[1] = NumberAfter(ReadAll(out), "\"duplicate_percent\": ");
    for (int r = 0; r < settings.repeats; ++r) {
      s[0].Add(Run(inOrder, out));
      s[1].Add(Run(anywhere, out));
      exactWords.Add(Run(anywhereExact, out));
      s[2].Add(Run(sim, out));
      // The share is read at once, because the next Run overwrites the output; the last repeat's
      // value is kept.
      shares[2] = NumberAfter(ReadAll(out), "consists for ");
      // The baseline runs the same arguments with only the program path replaced, interleaved with
      // the others in each repeat.
      if (!settings.baseline.empty()) {
        std::vector<std::string> before = inOrder;
        before[0] = settings.baseline;
        baseline[0].Add(Run(before, out));
        before = anywhere;
        before[0] = settings.baseline;
        baseline[1].Add(Run(before, out));
      }
    }
    const double wall[3] = {Median(s[0].wall), Median(s[1].wall), Median(s[2].wall)};
    const double cpu[3] = {Median(s[0].cpu), Median(s[1].cpu), Median(s[2].cpu)};
    for (int k = 0; k < 3; ++k) peak[k] = std::max(peak[k], s[k].peakKiB);
    allInOrder.push_back(wall[0]);
    allAnywhere.push_back(wall[1]);
    allSim.push_back(wall[2]);
    // A ratio below 1 means vellora-compare took less wall time than the peer; for example, 0.2 s
    // against 0.5 s gives 0.4.
    ratioInOrder.push_back(wall[0] / wall[2]);
    ratioAnywhere.push_back(wall[1] / wall[2]);
    cpuInOrder.push_back(cpu[0]);
    cpuAnywhere.push_back(cpu[1]);
    cpuSim.push_back(cpu[2]);
    cpuRatioInOrder.push_back(cpu[0] / cpu[2]);
    cpuRatioAnywhere.push_back(cpu[1] / cpu[2]);
    // The gap is in percentage points; for example, 30.4 − 30.1 gives 0.3.
    shareGap.push_back(shares[1] - exact);
    std::printf(
        "%-5d | %10.1f / %10.1f | %10.1f / %10.1f | %6.1f / %6.1f | %5.2f / %5.2f | %9.2f %% | "
        "%.2f %%, %.2f %%, %.0f %%\n",
        p, wall[0] * 1e3, cpu[0] * 1e3, wall[1] * 1e3, cpu[1] * 1e3, wall[2] * 1e3, cpu[2] * 1e3,
        wall[0] / wall[2], wall[1] / wall[2], exact, shares[1], shares[0], shares[2]);
    allExactWords.push_back(Median(exactWords.wall));
    cpuExactWords.push_back(Median(exactWords.cpu));
    std::printf("  anywhere --words exact: %.1f / %.1f ms\n", Median(exactWords.wall) * 1e3,
                Median(exactWords.cpu) * 1e3);
    if (!settings.baseline.empty()) {
      // The baseline is summarised by its median CPU time only.
      const double before[2] = {Median(baseline[0].cpu), Median(baseline[1].cpu)};
      beforeInOrder.push_back(before[0]);
      beforeAnywhere.push_back(before[1]);
      std::printf("  baseline CPU ms: in-order %.1f, anywhere %.1f\n", before[0] * 1e3,
                  before[1] * 1e3);
    }
  }
  std::printf(
      "\nmedian whole-process wall time: in-order %.1f ms, anywhere %.1f ms, sim_text %.1f ms\n",
      Median(allInOrder) * 1e3, Median(allAnywhere) * 1e3, Median(allSim) * 1e3);
  std::printf(
      "median ratio to sim_text: in-order %.2f, anywhere %.2f (goal at most 0.5, at least below "
      "1)\n",
      Median(ratioInOrder), Median(ratioAnywhere));
  std::printf(
      "median whole-process CPU time: in-order %.1f ms, anywhere %.1f ms, sim_text %.1f ms\n",
      Median(cpuInOrder) * 1e3, Median(cpuAnywhere) * 1e3, Median(cpuSim) * 1e3);
  std::printf("median CPU ratio to sim_text: in-order %.2f, anywhere %.2f\n",
              Median(cpuRatioInOrder), Median(cpuRatioAnywhere));
  std::printf("median anywhere --words exact: wall %.1f ms, CPU %.1f ms\n",
              Median(allExactWords) * 1e3, Median(cpuExactWords) * 1e3);
  if (!settings.baseline.empty()) {
    std::printf("median baseline CPU time: in-order %.1f ms, anywhere %.1f ms\n",
                Median(beforeInOrder) * 1e3, Median(beforeAnywhere) * 1e3);
  }
  std::printf("peak memory: in-order %ld KiB, anywhere %ld KiB, sim_text %ld KiB\n", peak[0],
              peak[1], peak[2]);
  // This assumes at least one pair, as do the medians above.
  const auto [low, high] = std::minmax_element(shareGap.begin(), shareGap.end());
  std::printf("anywhere share minus exact shared-run share: %.2f to %.2f points (goal within 1)\n",
              *low, *high);

  // The Edited mode on the same pairs with Article 2 reworded: one word inserted, dropped or
  // replaced every 6 to 12 words, against sim_text on the same files.
  {
    std::vector<double> edited, editedCpu, simEdited, simEditedCpu, ratioEdited;
    // The fixed seed makes the rewording the same on every run.
    std::mt19937 editRng(612);
    for (int p = 0; p < settings.pairs; ++p) {
      const fs::path file1 = settings.folder / ("pair" + std::to_string(p) + "-article1.txt");
      const fs::path file2 = settings.folder / ("pair" + std::to_string(p) + "-article2.txt");
      const fs::path reworded = settings.folder / ("pair" + std::to_string(p) + "-edited2.txt");
      // Article 2 is read back as whitespace-separated words, so its line breaks are lost; the
      // words are rewritten fifteen to a line.
      std::istringstream words(ReadAll(file2));
      std::ofstream written(reworded, std::ios::binary);
      // next is the 1-based position of the next word to edit, and the gaps are 6 to 12 words.
      std::size_t next = 6 + editRng() % 7;
      std::size_t at = 0;
      for (std::string word; words >> word; ++at) {
        // at counts from 0, so next = 8 edits the word at index 7 and then moves next to between
        // 14 and 20.
        if (at + 1 == next) {
          next += 6 + editRng() % 7;
          // Kind 0 keeps the word and adds "plus", kind 1 drops it, and kind 2 replaces it with
          // "other".
          const int kind = static_cast<int>(editRng() % 3);
          if (kind == 1) continue;  // dropped
          written << (kind == 0 ? word + " plus " : std::string("other "));
          continue;
        }
        written << word << (at % 15 == 14 ? "\n" : " ");
      }
      // Closing flushes the file before the commands read it.
      written.close();
      const fs::path out = settings.folder / "output.txt";
      // No --min is passed, so the edited mode uses the program's own default minimum.
      const std::vector<std::string> command = {settings.compare, "--match", "edited", file1,
                                                reworded};
      const std::vector<std::string> sim = {settings.sim, "-r", minimum, "-p", reworded, file1};
      Series e;
      Series peer;
      for (int r = 0; r < settings.repeats; ++r) {
        e.Add(Run(command, out));
        peer.Add(Run(sim, out));
      }
      edited.push_back(Median(e.wall));
      editedCpu.push_back(Median(e.cpu));
      simEdited.push_back(Median(peer.wall));
      simEditedCpu.push_back(Median(peer.cpu));
      // The ratio is taken between the two medians of each pair.
      ratioEdited.push_back(Median(e.wall) / Median(peer.wall));
      std::printf("edited pair %d: edited %.1f / %.1f ms, sim_text %.1f / %.1f ms (wall / CPU)\n",
                  p, Median(e.wall) * 1e3, Median(e.cpu) * 1e3, Median(peer.wall) * 1e3,
                  Median(peer.cpu) * 1e3);
    }
    std::printf(
        "median on reworded pairs: edited %.1f ms wall, %.1f ms CPU; sim_text %.1f ms wall, %.1f "
        "ms CPU; wall ratio %.2f (goal at most 2, below 1)\n",
        Median(edited) * 1e3, Median(editedCpu) * 1e3, Median(simEdited) * 1e3,
        Median(simEditedCpu) * 1e3, Median(ratioEdited));
  }

  // A Chinese pair of 100,000 characters each: reading words need the dictionary here.
  std::mt19937 rng(2026);
  const std::u16string chinese1 = ChineseArticle(rng, 100000);
  // Article 2 draws from the same rng after Article 1, so it depends on how many draws Article 1
  // used.
  const std::u16string chinese2 = WithCopiedPassages(rng, chinese1, 100000);
  const fs::path zh1 = settings.folder / "zh-article1.txt";
  const fs::path zh2 = settings.folder / "zh-article2.txt";
  if (!vellora::bench::WriteUtf8File(zh1, chinese1) ||
      !vellora::bench::WriteUtf8File(zh2, chinese2)) {
    std::cerr << "cannot write the Chinese pair into " << settings.folder << "\n";
    return 1;
  }
  const fs::path out = settings.folder / "output.txt";
  // For the Chinese pair only the anywhere mode is timed against the peer.
  const std::vector<std::string> zhAnywhere = {settings.compare, "--min", minimum, "--match",
                                               "anywhere",       zh1,     zh2};
  const std::vector<std::string> zhSim = {settings.sim, "-r", minimum, "-p", zh2, zh1};
  Series zh[2];
  for (int r = 0; r < settings.repeats; ++r) {
    zh[0].Add(Run(zhAnywhere, out));
    zh[1].Add(Run(zhSim, out));
  }
  std::vector<std::string> zhJson = zhAnywhere;
  zhJson.insert(zhJson.begin() + 1, "--json");
  // The share runs come after the timed loop and are untimed; the peer is run again because the
  // JSON run overwrote its output.
  Run(zhJson, out);
  const double zhShare = NumberAfter(ReadAll(out), "\"duplicate_percent\": ");
  Run(zhSim, out);
  const double zhSimShare = NumberAfter(ReadAll(out), "consists for ");
  std::printf(
      "\nChinese pair, 100,000 characters each: anywhere %.1f / %.1f ms, sim_text %.1f / %.1f ms "
      "(wall / CPU); wall ratio %.2f, CPU ratio %.2f (goal at most 2); shares %.2f %%, sim %.0f "
      "%%\n",
      Median(zh[0].wall) * 1e3, Median(zh[0].cpu) * 1e3, Median(zh[1].wall) * 1e3,
      Median(zh[1].cpu) * 1e3, Median(zh[0].wall) / Median(zh[1].wall),
      Median(zh[0].cpu) / Median(zh[1].cpu), zhShare, zhSimShare);
  // Only a temporary folder is removed; a --keep folder keeps the articles, the reworded files and
  // the last output.
  if (!keep) fs::remove_all(settings.folder);
  return 0;
}
