/*
 * Runs a program as a child process. Child forks, then sends the child's stdout and stderr to two
 * files in its own temporary folder, applies the extra environment settings and execs. Finished
 * polls without blocking and Wait blocks; both record the status once. Wait then reads both files
 * into a ToolRun. A Child destroyed before it finishes kills the process with SIGKILL and reaps
 * it.
 */
#include "ToolChild.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

namespace vellora::test {

QStringList Args(std::initializer_list<std::string> items) {
  QStringList list;
  for (const std::string& item : items) list << QString::fromStdString(item);
  return list;
}

std::string ReadAll(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

Child::Child(const std::string& program, const QStringList& args, bool asNobody,
             const std::vector<std::string>& environment)
    : out_(output_ / "out"), err_(output_ / "err") {
  // argv owns the strings, and pointers points into them, so argv must stay alive until execvp.
  // The null at the end ends the list that execvp expects.
  std::vector<std::string> argv{program};
  for (const QString& arg : args) argv.push_back(arg.toStdString());
  std::vector<char*> pointers;
  for (std::string& arg : argv) pointers.push_back(arg.data());
  pointers.push_back(nullptr);
  // The child gets its own copy of this vector after fork; putenv keeps the pointer it is given,
  // so the strings must outlive the exec.
  std::vector<std::string> settings = environment;
  pid_ = ::fork();
  if (pid_ == 0) {
    const int out = ::open(out_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = ::open(err_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(out, 1);
    ::dup2(err, 2);
    for (std::string& setting : settings) ::putenv(setting.data());
    // The ids are dropped only when running as root; a failed drop exits with 99, and a failed
    // exec exits with 98.
    if (asNobody && ::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) {
      ::_exit(99);
    }
    ::execvp(pointers[0], pointers.data());
    ::_exit(98);
  }
}

Child::~Child() {
  if (pid_ > 0 && !finished_) {
    ::kill(pid_, SIGKILL);
    Wait();
  }
}

bool Child::Finished() {
  if (!finished_ && ::waitpid(pid_, &status_, WNOHANG) == pid_) finished_ = true;
  return finished_;
}

ToolRun Child::Wait() {
  if (!finished_ && ::waitpid(pid_, &status_, 0) == pid_) finished_ = true;
  // A child that was killed by a signal reports -1; the output files are read whatever the
  // outcome.
  return ToolRun{WIFEXITED(status_) ? WEXITSTATUS(status_) : -1, ReadAll(out_), ReadAll(err_)};
}

bool Child::Killed() const {
  return finished_ && WIFSIGNALED(status_) && WTERMSIG(status_) == SIGKILL;
}

ToolRun RunTool(const QStringList& args, const std::vector<std::string>& environment) {
  return Child(VELLORA_LIBRARY_TOOL, args, false, environment).Wait();
}

}  // namespace vellora::test
