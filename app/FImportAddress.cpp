/*
 * Runs the window that checks a typed web address, downloads the page with the fetcher and turns
 * the download into article text. A click checks the address first, so a malformed one only sets
 * the status label; a click during a running download is ignored. Progress signals drive the bar
 * and label, and the finished signal clears the busy state before the outcome is read. Cancelling
 * sets a flag before stopping the fetcher, so a finish that arrives afterwards neither shows an
 * error nor accepts.
 */
#include "FImportAddress.h"

#include <QLocale>
#include <QPushButton>

#include "ui_FImportAddress.h"

TfrmImportAddress::TfrmImportAddress(QWidget* parent, const vellora::FetchSettings& settings)
    : QDialog(parent), ui(std::make_unique<Ui::TfrmImportAddress>()), fetcher_(settings) {
  ui->setupUi(this);
  ui->prgDownload->setVisible(false);
  connect(ui->btnFetch, &QPushButton::clicked, this, &TfrmImportAddress::btnFetchClick);
  connect(ui->btnCancel, &QPushButton::clicked, this, &TfrmImportAddress::reject);
  connect(&fetcher_, &vellora::PageFetcher::Progress, this, &TfrmImportAddress::ShowProgress);
  connect(&fetcher_, &vellora::PageFetcher::Finished, this, &TfrmImportAddress::FetchFinished);
}

TfrmImportAddress::~TfrmImportAddress() = default;

QString TfrmImportAddress::Address() const {
  return ui->edtAddress->text();
}

void TfrmImportAddress::OfferAddress(const QString& address) {
  ui->edtAddress->setText(address);
}

void TfrmImportAddress::btnFetchClick() {
  if (fetcher_.Running()) return;
  const auto address = vellora::ParsePageAddress(ui->edtAddress->text());
  if (!address.Ok()) {
    ui->lblStatus->setText(QString::fromStdString(address.Message));
    return;
  }
  ui->lblStatus->setText(tr("Connecting..."));
  // A range of 0 to 0 shows the bar as busy until the first progress report gives a size.
  ui->prgDownload->setRange(0, 0);
  SetBusy(true);
  fetcher_.Start(ui->edtAddress->text());
}

void TfrmImportAddress::reject() {
  closing_ = true;
  fetcher_.Cancel();
  QDialog::reject();
}

void TfrmImportAddress::SetBusy(bool busy) {
  ui->prgDownload->setVisible(busy);
  ui->edtAddress->setEnabled(!busy);
  ui->btnFetch->setEnabled(!busy);
}

void TfrmImportAddress::ShowProgress(qint64 received, qint64 total) {
  const QString got = QLocale().formattedDataSize(received);
  if (total > 0) {
    // The bar counts kibibytes, so that pages past 2 GiB of int range cannot overflow it.
    ui->prgDownload->setRange(0, static_cast<int>(total / 1024) + 1);
    ui->prgDownload->setValue(static_cast<int>(received / 1024));
  } else {
    ui->prgDownload->setRange(0, 0);  // busy: the size is not known
  }
  ui->lblStatus->setText(tr("Downloading... %1 received").arg(got));
}

void TfrmImportAddress::FetchFinished() {
  SetBusy(false);
  if (closing_) return;
  auto text = vellora::ArticleFromDownload(fetcher_.Outcome());
  if (!text.Ok()) {
    ui->lblStatus->setText(QString::fromStdString(text.Message));
    ui->edtAddress->setFocus();
    return;
  }
  articleText_ = std::move(text.Value);
  ui->lblStatus->clear();
  accept();
}
