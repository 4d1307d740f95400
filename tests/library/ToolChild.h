// The vellora-library program run as a child process, the way a user runs it: its output in
// files, its exit code, started with fork and exec and waited for by its pid.
#pragma once

#include <sys/types.h>

#include <QStringList>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "TempFolder.h"

namespace vellora::test {

struct ToolRun {
  int exitCode = -1;  // -1 when the program did not exit normally
  std::string out;
  std::string err;
};

QStringList Args(std::initializer_list<std::string> items);
std::string ReadAll(const std::filesystem::path& file);

class Child {
 public:
  // program is run with args; `asNobody` drops to an unprivileged user first when running as root;
  // `environment` holds NAME=VALUE settings added to the child's environment.
  Child(const std::string& program, const QStringList& args, bool asNobody = false,
        const std::vector<std::string>& environment = {});
  ~Child();
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  pid_t Pid() const { return pid_; }
  // True once the child has ended (without blocking).
  bool Finished();
  ToolRun Wait();
  bool Killed() const;

 private:
  TempFolder output_;
  std::filesystem::path out_;
  std::filesystem::path err_;
  pid_t pid_ = -1;
  int status_ = 0;
  bool finished_ = false;
};

// Runs vellora-library to the end.
ToolRun RunTool(const QStringList& args, const std::vector<std::string>& environment = {});

}  // namespace vellora::test
