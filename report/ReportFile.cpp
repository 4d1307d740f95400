/*
 * Writes a comparison report to disk, in the format chosen by the path's extension. WriteReport
 * sends .html and .htm to WriteHtmlReport and .pdf to WritePdfReport. WritePdfReport paints pages
 * through a QPdfWriter into a QSaveFile, so the file at path is replaced only when commit
 * succeeds. A false return from the progress callback, or a write error, discards the temporary
 * output instead.
 */
#include "ReportFile.h"

#include <QGuiApplication>
#include <QPdfWriter>
#include <QSaveFile>

#include "PdfReport.h"

namespace vellora {

namespace {

ReportResult Failure(const QString& path, const QString& cause) {
  return ReportWriteFailure(path, cause);
}

}  // namespace

ReportResult WritePdfReport(const ComparisonReport& report, const QString& path,
                            const ReportProgress& progress) {
  // Laying out a PDF needs fonts from a GUI application. A plain QCoreApplication therefore fails
  // here, before any file is opened.
  if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) {
    return Failure(path, QStringLiteral("a PDF needs the graphical application to be running"));
  }
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return Failure(path, file.errorString());
  bool cancelled = false;
  // Wraps the caller's callback so that a false return is remembered in cancelled. Once cancelled
  // is set, every later call also returns false. The failure branch below uses cancelled to report
  // Cancelled instead of a write error.
  const std::function<bool(int)> watch = [&](int percent) {
    if (progress && !progress(percent)) cancelled = true;
    return !cancelled;
  };
  bool painted = false;
  {
    QPdfWriter writer(&file);
    writer.setCreator(QString::fromStdString(report.Brand));
    writer.setTitle(QStringLiteral("%1 report").arg(QString::fromStdString(report.Brand)));
    writer.setResolution(300);
    writer.setPageSize(ReportPageSize());
    writer.setPageMargins(QMarginsF(18, 18, 18, 12), QPageLayout::Millimeter);
    painted = PaintReport(report, writer, watch);
  }
  // A file error takes precedence as the cause. cancelWriting drops the temporary output, so the
  // file at path is never touched on failure.
  if (!painted || file.error() != QFileDevice::NoError) {
    const QString cause = file.error() != QFileDevice::NoError
                              ? file.errorString()
                              : QStringLiteral("the pages could not be painted");
    file.cancelWriting();
    if (cancelled) return ReportResult::Failure(ReportError::Cancelled, {});
    return Failure(path, cause);
  }
  if (!file.commit()) return Failure(path, file.errorString());
  return {};
}

ReportResult WriteReport(const ComparisonReport& report, const QString& path,
                         const ReportProgress& progress) {
  const auto format = ReportFormatForPath(path);
  if (!format) {
    return Failure(path, QStringLiteral("a report must end in .html, .htm or .pdf"));
  }
  if (*format == ReportFormat::Html) {
    // HTML has no steps to report. 0 is sent before writing so the caller can still cancel, and
    // 100 is sent only on success. The return value of the final call is ignored.
    if (progress && !progress(0)) return ReportResult::Failure(ReportError::Cancelled, {});
    ReportResult result = WriteHtmlReport(report, path);
    if (progress && result.Ok()) progress(100);
    return result;
  }
  return WritePdfReport(report, path, progress);
}

}  // namespace vellora
