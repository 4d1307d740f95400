/*
 * Table models over vectors of library documents, check hits and document pairs. Each vector is
 * replaced whole by a Set call inside one model reset. Rows are flat: any valid parent has no rows
 * or columns. data gives display text, a tooltip with a document's source, and right alignment for
 * numeric columns. Header titles are translated on each call.
 */
#include "LibraryModels.h"

#include <algorithm>

#include <QCoreApplication>
#include <QDateTime>
#include <QLocale>

namespace vellora {

namespace {

// fromStdString reads the text as UTF-8.
QString Utf8(const std::string& text) {
  return QString::fromStdString(text);
}

}  // namespace

QString SharePercentText(const DuplicateShare& share) {
  // One decimal place: a Percent of 12.46 shows as "12.5%".
  return QString::number(share.Percent, 'f', 1) + QLatin1Char('%');
}

void LibraryDocumentModel::SetDocuments(std::vector<StoredDocument> documents) {
  // The reset makes views drop their rows and indexes. The vector is taken by value and moved in.
  beginResetModel();
  documents_ = std::move(documents);
  endResetModel();
}

int LibraryDocumentModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(documents_.size());
}

int LibraryDocumentModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : 4;
}

QVariant LibraryDocumentModel::data(const QModelIndex& index, int role) const {
  // Checks the row against the vector, so an index left over from before a reset gives an empty
  // value instead of reading out of range.
  if (!index.isValid() || index.row() >= rowCount()) return {};
  const StoredDocument& doc = documents_[static_cast<std::size_t>(index.row())];
  // The Words column is right-aligned; the others use the view's default.
  if (role == Qt::TextAlignmentRole && index.column() == 1) {
    return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
  }
  if (role == Qt::ToolTipRole && index.column() == 3) return Utf8(doc.Source);
  if (role != Qt::DisplayRole) return {};
  switch (index.column()) {
    case 0:
      return Utf8(doc.Title);
    case 1:
      // Returned as a number, not as text.
      return QVariant::fromValue<qlonglong>(doc.Words);
    case 2:
      // AddedMs is milliseconds since the epoch, shown in local time to the minute.
      return QDateTime::fromMSecsSinceEpoch(doc.AddedMs)
          .toString(QStringLiteral("yyyy-MM-dd hh:mm"));
    case 3:
      return Utf8(doc.Source);
  }
  return {};
}

QVariant LibraryDocumentModel::headerData(int section, Qt::Orientation orientation,
                                          int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  // Marked for extraction here and translated on each call, so the header follows the translator
  // installed at that moment.
  static const char* const titles[] = {
      QT_TRANSLATE_NOOP("LibraryDocumentModel", "Title"),
      QT_TRANSLATE_NOOP("LibraryDocumentModel", "Words"),
      QT_TRANSLATE_NOOP("LibraryDocumentModel", "Added"),
      QT_TRANSLATE_NOOP("LibraryDocumentModel", "Source"),
  };
  // A section outside 0..3 gives an empty value instead of indexing past the array.
  return section >= 0 && section < 4
             ? QCoreApplication::translate("LibraryDocumentModel", titles[section])
             : QVariant();
}

// pane and hits change inside the same reset, so views see both at once.
void LibraryCheckModel::SetHits(int pane, std::vector<CheckHit> hits) {
  beginResetModel();
  pane_ = pane;
  hits_ = std::move(hits);
  endResetModel();
}

int LibraryCheckModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(hits_.size());
}

int LibraryCheckModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : 6;
}

QVariant LibraryCheckModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  const CheckHit& hit = hits_[static_cast<std::size_t>(index.row())];
  // Every column except the document title is right-aligned.
  if (role == Qt::TextAlignmentRole && index.column() > 0) {
    return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
  }
  if (role == Qt::ToolTipRole && index.column() == 0) return Utf8(hit.Document.Source);
  if (role != Qt::DisplayRole) return {};
  switch (index.column()) {
    case 0:
      return Utf8(hit.Document.Title);
    case 1:
      return SharePercentText(hit.ArticleShare);
    case 2:
      return SharePercentText(hit.DocumentShare);
    case 3:
      return hit.LongestPassage;
    case 4:
      return hit.Blocks;
    case 5:
      return hit.ArticleShare.Marked;
  }
  return {};
}

QVariant LibraryCheckModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal) return {};
  // pane_ 0, the value before any SetHits, gives "the article"; otherwise the number is named, so
  // pane 2 gives "Article 2".
  const QString article =
      pane_ == 0 ? QCoreApplication::translate("LibraryCheckModel", "the article")
                 : QCoreApplication::translate("LibraryCheckModel", "Article %1").arg(pane_);
  if (role == Qt::ToolTipRole) {
    switch (section) {
      case 1:
        return QCoreApplication::translate("LibraryCheckModel",
                                           "The share of %1 found in the document")
            .arg(article);
      case 2:
        return QCoreApplication::translate("LibraryCheckModel",
                                           "The share of the document found in %1")
            .arg(article);
      case 3:
        return QCoreApplication::translate("LibraryCheckModel",
                                           "The longest shared passage, in words");
      case 4:
        return QCoreApplication::translate("LibraryCheckModel", "The number of shared passages");
      case 5:
        return QCoreApplication::translate("LibraryCheckModel",
                                           "Words of %1 found in the document, common phrases "
                                           "left out")
            .arg(article);
    }
    // The document column, and any section out of range, has no tooltip.
    return {};
  }
  if (role != Qt::DisplayRole) return {};
  switch (section) {
    case 0:
      return QCoreApplication::translate("LibraryCheckModel", "Document");
    case 1:
      return pane_ == 0 ? QCoreApplication::translate("LibraryCheckModel", "Share of article")
                        : QCoreApplication::translate("LibraryCheckModel", "Share of Article %1")
                              .arg(pane_);
    case 2:
      return QCoreApplication::translate("LibraryCheckModel", "Share of document");
    case 3:
      return QCoreApplication::translate("LibraryCheckModel", "Longest passage");
    case 4:
      return QCoreApplication::translate("LibraryCheckModel", "Blocks");
    case 5:
      return QCoreApplication::translate("LibraryCheckModel", "Shared words");
  }
  return {};
}

void LibraryPairsModel::SetPairs(std::vector<PairHit> pairs) {
  beginResetModel();
  pairs_ = std::move(pairs);
  // Sorted by the larger Marked of the two shares, largest first: a pair with 30 and 80 sorts by
  // 80, ahead of one with 60 and 70. stable_sort keeps the incoming order among equal keys.
  std::stable_sort(pairs_.begin(), pairs_.end(), [](const PairHit& a, const PairHit& b) {
    return std::max(a.FirstShare.Marked, a.SecondShare.Marked) >
           std::max(b.FirstShare.Marked, b.SecondShare.Marked);
  });
  endResetModel();
}

int LibraryPairsModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(pairs_.size());
}

int LibraryPairsModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : 6;
}

QVariant LibraryPairsModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  const PairHit& pair = pairs_[static_cast<std::size_t>(index.row())];
  // The two title columns are left-aligned, and the numeric columns are right-aligned.
  if (role == Qt::TextAlignmentRole && index.column() > 1) {
    return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
  }
  // Each title column's tooltip is the source of the document in that column.
  if (role == Qt::ToolTipRole && index.column() < 2) {
    return Utf8(index.column() == 0 ? pair.First.Source : pair.Second.Source);
  }
  if (role != Qt::DisplayRole) return {};
  switch (index.column()) {
    case 0:
      return Utf8(pair.First.Title);
    case 1:
      return Utf8(pair.Second.Title);
    case 2:
      // Same key as the sort, so this column falls from the top row down.
      return std::max(pair.FirstShare.Marked, pair.SecondShare.Marked);
    case 3:
      return SharePercentText(pair.FirstShare);
    case 4:
      return SharePercentText(pair.SecondShare);
    case 5:
      return pair.LongestPassage;
  }
  return {};
}

QVariant LibraryPairsModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  static const char* const titles[] = {
      QT_TRANSLATE_NOOP("LibraryPairsModel", "First document"),
      QT_TRANSLATE_NOOP("LibraryPairsModel", "Second document"),
      QT_TRANSLATE_NOOP("LibraryPairsModel", "Shared words"),
      QT_TRANSLATE_NOOP("LibraryPairsModel", "Share of first"),
      QT_TRANSLATE_NOOP("LibraryPairsModel", "Share of second"),
      QT_TRANSLATE_NOOP("LibraryPairsModel", "Longest passage"),
  };
  return section >= 0 && section < 6
             ? QCoreApplication::translate("LibraryPairsModel", titles[section])
             : QVariant();
}

}  // namespace vellora
