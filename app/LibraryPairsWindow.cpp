/*
 * Builds a window with a status line above a read-only table that selects one row at a time and is
 * bound to the window's own pairs model. Show loads a report's pairs into that model and writes
 * the status text from the scope, the document count, the pair count and the minimum. A
 * double-click on a row emits PairChosen with the pair in the model's Pairs at that row number.
 */
#include "LibraryPairsWindow.h"

#include <QHeaderView>
#include <QLabel>
#include <QTableView>
#include <QVBoxLayout>

namespace vellora {

// Qt::Window makes the widget a separate top-level window even when it has a parent.
LibraryPairsWindow::LibraryPairsWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName(QStringLiteral("frmLibraryPairs"));
  setWindowTitle(tr("Pairs"));
  resize(820, 480);
  auto* layout = new QVBoxLayout(this);
  status_ = new QLabel(this);
  status_->setObjectName(QStringLiteral("lblPairsStatus"));
  status_->setWordWrap(true);
  table_ = new QTableView(this);
  table_->setObjectName(QStringLiteral("tblPairs"));
  table_->setModel(&model_);
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  table_->setSelectionMode(QAbstractItemView::SingleSelection);
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_->verticalHeader()->setVisible(false);
  table_->horizontalHeader()->setStretchLastSection(true);
  table_->horizontalHeader()->resizeSection(0, 200);
  table_->horizontalHeader()->resizeSection(1, 200);
  table_->setToolTip(tr("Double-click a pair to compare its two documents side by side"));
  layout->addWidget(status_);
  layout->addWidget(table_);
  connect(table_, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
    // The row is checked against the model's count before Pairs is indexed, so a click on a stale
    // or invalid index emits nothing.
    if (!index.isValid() || index.row() >= model_.rowCount()) return;
    emit PairChosen(model_.Pairs()[static_cast<std::size_t>(index.row())]);
  });
}

void LibraryPairsWindow::Show(const PairsReport& report, const QString& scope,
                              std::int32_t minimum) {
  minimum_ = minimum;
  model_.SetPairs(report.Pairs);
  QString text = tr("%1: %2 documents; %3 pairs share passages of %4 words or more.")
                     .arg(scope)
                     .arg(report.Documents)
                     .arg(report.Pairs.size())
                     .arg(minimum);
  // INT64_MAX marks a report with no common-phrase threshold. Only otherwise does the status add
  // the threshold and the number of pairs that share nothing but common phrases.
  if (report.CommonThreshold != INT64_MAX) {
    text += QLatin1Char(' ') + tr("Common phrases (held by more than %1 documents) are not "
                                  "counted; %2 more pairs share nothing else.")
                                   .arg(report.CommonThreshold)
                                   .arg(report.CommonPairs.size());
  }
  if (report.Cancelled) text += QLatin1Char(' ') + tr("Stopped: the pairs found so far.");
  text += QLatin1Char(' ') + tr("Double-click a pair to compare it.");
  status_->setText(text);
}

}  // namespace vellora
