/*
 * Runs Library::Add on a worker thread of its own and sends progress and the outcome back to this
 * object's thread as queued calls. Start opens the library inside the worker, and the destructor
 * sets cancel_ and joins the thread.
 */
#include "LibraryAddJob.h"

#include <QMetaObject>
#include <QPointer>

#include "LibraryError.h"
#include "LibraryLocation.h"

namespace vellora {

LibraryAddJob::LibraryAddJob(QObject* parent) : QObject(parent) {
  // Registered so AddReport can travel in queued signals.
  qRegisterMetaType<vellora::AddReport>();
}

LibraryAddJob::~LibraryAddJob() {
  cancel_ = true;
  if (thread_.joinable()) thread_.join();
}

bool LibraryAddJob::Start(std::filesystem::path libraryFile,
                          std::vector<std::filesystem::path> paths, AddOptions options) {
  // running_ is cleared only by the queued Finished call, so the job stays busy until its outcome
  // has reached this object's thread.
  if (running_) return false;
  // Assigning a new thread to a joinable std::thread would call std::terminate, so a finished
  // worker is joined first.
  if (thread_.joinable()) thread_.join();
  running_ = true;
  cancel_ = false;
  thread_ = std::thread([this, libraryFile = std::move(libraryFile), paths = std::move(paths),
                         options] {
    AddReport report;
    QString error;
    try {
      Library library = OpenLibrary(libraryFile.string(), {}, true);
      report = library.Add(
          paths, options,
          [this](std::size_t done, std::size_t total) {
            // Every progress step is queued, with no throttling.
            QMetaObject::invokeMethod(
                this, [this, done, total] { emit Progress(done, total); }, Qt::QueuedConnection);
          },
          &cancel_);
    } catch (const LibraryError& e) {
      // LibraryError messages pass through as they are; other exceptions get the library path in
      // front.
      error = QString::fromStdString(e.what());
    } catch (const std::exception& e) {
      error = QString::fromStdString(libraryFile.string() + ": " + e.what());
    }
    // Queued to this object: the destructor joins the thread first, so `this` outlives it, and
    // the call is dropped when the object is gone.
    QMetaObject::invokeMethod(
        this,
        [this, report = std::move(report), error] {
          running_ = false;
          emit Finished(report, error);
        },
        Qt::QueuedConnection);
  });
  return true;
}

}  // namespace vellora
