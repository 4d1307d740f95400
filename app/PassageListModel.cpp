/*
 * Presents the compared blocks as a read-only table with one row per block, reading every cell
 * from blocks_ each time a view asks. Reload resets the model so that attached views read all rows
 * again after the blocks change. ShowPassagesIn binds a table view to the model and sizes its rows
 * and columns from the view's font.
 */
#include "PassageListModel.h"

#include <QBrush>
#include <QColor>
#include <QCoreApplication>
#include <QHeaderView>
#include <QTableView>

#include "ArticlePane.h"
#include "ComparedBlocks.h"

namespace vellora {

PassageListModel::PassageListModel(const ComparedBlocks& blocks, QObject* parent)
    : QAbstractTableModel(parent), blocks_(blocks) {}

void PassageListModel::Reload() {
  // Nothing changes inside the model. The reset tells attached views that any row may have
  // changed, so they call rowCount and data again.
  beginResetModel();
  endResetModel();
}

int PassageListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : blocks_.Count();
}

int PassageListModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : ColumnCount;
}

QVariant PassageListModel::data(const QModelIndex& index, int role) const {
  // Rejects an index that points past the current block count, such as one left over from before
  // the blocks changed.
  if (!index.isValid() || index.row() >= blocks_.Count()) return {};
  const MatchBlock& block = blocks_.Block(index.row());
  switch (role) {
    case Qt::DisplayRole:
      switch (index.column()) {
        case ColumnBlock:
          // Blocks are numbered from 1 for the user, so row 0 shows 1.
          return index.row() + 1;
        case ColumnWords1:
          return block.Words1;
        case ColumnWords2:
          return block.Words2;
        case ColumnSimilarity:
          // A block with no word pairs shows an empty similarity cell rather than a value.
          if (block.Pairs.empty()) return {};
          // The value is shown with two decimals. For example, 87.456 appears as "87.46 %".
          return QStringLiteral("%1 %").arg(block.Similarity, 0, 'f', 2);
        case ColumnFirstWords:
          return QString::fromStdU16String(blocks_.FirstWords(index.row()));
        default:
          return {};
      }
    case Qt::BackgroundRole:
      // The block's own highlight colour, with the black the panes write on it.
      if (index.column() == ColumnBlock) return QBrush(ColorFromBgr(block.Color));
      return {};
    case Qt::ForegroundRole:
      if (index.column() == ColumnBlock) return QBrush(QColor(Qt::black));
      return {};
    case Qt::TextAlignmentRole:
      if (index.column() == ColumnFirstWords)
        return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
      return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    case Qt::ToolTipRole:
      return QCoreApplication::translate(
                 "PassageListModel", "Block %1: %2 word(s) in Article 1, %3 word(s) in Article 2")
          .arg(index.row() + 1)
          .arg(block.Words1)
          .arg(block.Words2);
    default:
      return {};
  }
}

QVariant PassageListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  // Only horizontal labels are given. The vertical header is hidden by ShowPassagesIn.
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  switch (section) {
    case ColumnBlock:
      return QCoreApplication::translate("PassageListModel", "Block");
    case ColumnWords1:
      return QCoreApplication::translate("PassageListModel", "Article 1 words");
    case ColumnWords2:
      return QCoreApplication::translate("PassageListModel", "Article 2 words");
    case ColumnSimilarity:
      return QCoreApplication::translate("PassageListModel", "Similarity");
    case ColumnFirstWords:
      return QCoreApplication::translate("PassageListModel", "First words in Article 2");
    default:
      return {};
  }
}

}  // namespace vellora

namespace vellora {

void ShowPassagesIn(QTableView& view, PassageListModel& model) {
  view.setModel(&model);
  QHeaderView& rows = *view.verticalHeader();
  rows.hide();
  rows.setSectionResizeMode(QHeaderView::Fixed);
  // Rows have a fixed height of the font's height plus 4 pixels, so every block row is the same
  // size.
  rows.setDefaultSectionSize(view.fontMetrics().height() + 4);
  QHeaderView& columns = *view.horizontalHeader();
  columns.setSectionResizeMode(QHeaderView::Interactive);
  columns.setStretchLastSection(true);
  columns.setHighlightSections(false);
  // The Block column is as wide as six digits.
  const int digits = view.fontMetrics().horizontalAdvance(QStringLiteral("000000"));
  columns.resizeSection(PassageListModel::ColumnBlock, digits);
  for (const int column : {PassageListModel::ColumnWords1, PassageListModel::ColumnWords2,
                           PassageListModel::ColumnSimilarity}) {
    // Each count column is as wide as its header followed by four digits, for example
    // "Similarity0000", so the label and a value of up to four digits fit.
    columns.resizeSection(
        column, view.fontMetrics().horizontalAdvance(
                    model.headerData(column, Qt::Horizontal).toString() + QStringLiteral("0000")));
  }
}

}  // namespace vellora
