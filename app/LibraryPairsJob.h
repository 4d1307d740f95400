// Finds the pairs of a library's documents (all, or those from under some folders) in a worker
// thread of its own, reporting progress and the outcome back through queued signals; it can be
// cancelled.
#pragma once

#include <QObject>
#include <atomic>
#include <filesystem>
#include <thread>
#include <vector>

#include "Library.h"

namespace vellora {

class LibraryPairsJob : public QObject {
  Q_OBJECT

 public:
  explicit LibraryPairsJob(QObject* parent = nullptr);
  // Cancels a search still running and waits for its thread.
  ~LibraryPairsJob() override;

  // The worker opens the library with a connection of its own. Returns false while an earlier
  // search is still running.
  bool Start(std::filesystem::path library, std::vector<std::filesystem::path> under,
             PairsOptions options);
  void Cancel() { cancel_ = true; }
  bool Running() const { return running_; }

 signals:
  void Progress(qulonglong done, qulonglong total);
  // Error is empty when the search ran to its end or was cancelled (report.Cancelled).
  void Finished(const vellora::PairsReport& report, const QString& error);

 private:
  std::thread thread_;
  std::atomic<bool> cancel_{false};
  bool running_ = false;
};

}  // namespace vellora

Q_DECLARE_METATYPE(vellora::PairsReport)
