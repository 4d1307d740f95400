/*
 * Runs Library::Pairs on a worker thread against a library it opens itself, passing cancel_ and a
 * throttled progress callback in a copy of the options. Progress and the outcome come back as
 * calls queued to this object's thread. Finished clears running_, so Start refuses a new search
 * until the outcome has been delivered.
 */
#include "LibraryPairsJob.h"

#include <QMetaObject>
#include <chrono>

#include "LibraryError.h"
#include "LibraryLocation.h"

namespace vellora {

LibraryPairsJob::LibraryPairsJob(QObject* parent) : QObject(parent) {
  // Registered so PairsReport can travel in queued signals.
  qRegisterMetaType<vellora::PairsReport>();
}

LibraryPairsJob::~LibraryPairsJob() {
  cancel_ = true;
  if (thread_.joinable()) thread_.join();
}

bool LibraryPairsJob::Start(std::filesystem::path library, std::vector<std::filesystem::path> under,
                            PairsOptions options) {
  if (running_) return false;
  // A worker that has already sent its outcome is joined before its handle is reused, because
  // assigning to a joinable std::thread would call std::terminate.
  if (thread_.joinable()) thread_.join();
  running_ = true;
  cancel_ = false;
  thread_ = std::thread([this, library = std::move(library), under = std::move(under), options] {
    PairsReport report;
    QString error;
    PairsOptions run = options;
    run.Cancel = &cancel_;
    // A tenth of a second between reports keeps the window's queue short on large libraries.
    auto last = std::chrono::steady_clock::now() - std::chrono::seconds(1);
    run.Progress = [this, &last](std::size_t done, std::size_t total) {
      const auto now = std::chrono::steady_clock::now();
      // A report less than 100 ms after the last sent one is dropped unless done has reached
      // total, so the final count is never dropped.
      if (done < total && now - last < std::chrono::milliseconds(100)) return;
      last = now;
      QMetaObject::invokeMethod(
          this, [this, done, total] { emit Progress(done, total); }, Qt::QueuedConnection);
    };
    try {
      Library opened = OpenLibrary(library.string(), {}, false);
      report = opened.Pairs(under, run);
    } catch (const LibraryError& e) {
      // LibraryError messages pass through as they are; other exceptions get the library path in
      // front.
      error = QString::fromStdString(e.what());
    } catch (const std::exception& e) {
      error = QString::fromStdString(library.string() + ": " + e.what());
    }
    QMetaObject::invokeMethod(
        this,
        [this, report = std::move(report), error] {
          // Cleared here, on this object's thread, so Running and Start see it change only after
          // the outcome has been delivered.
          running_ = false;
          emit Finished(report, error);
        },
        Qt::QueuedConnection);
  });
  return true;
}

}  // namespace vellora
