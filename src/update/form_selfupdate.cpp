/*
 * Checks the update server and offers a newer version in a dialog. DoUpdate runs the check under a
 * wait cursor and returns early when there is nothing newer. Otherwise it builds an Offer for the
 * running program and runs the dialog. "Update" either opens the download page, when the program
 * may not be replaced, or starts an UpdateDownload. That download feeds the progress bar, and its
 * finished signal hands a verified file to the program starter. The dialog's result (accepted,
 * rejected or Abort) becomes the TUpdateOutcome.
 */
#include "update/form_selfupdate.h"

#include "app/app_paths.h"
#include "app/web_addresses.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

TfmSelfUpdate::TfmSelfUpdate(const Offer &offer, IMessenger *messenger, QWidget *parent)
    : QDialog(parent)
    , laVersion(new QLabel(this))
    , laDescription(new QLabel(this))
    , meDescription(new QPlainTextEdit(this))
    , www(new QLabel(this))
    , laPackaged(new QLabel(this))
    , ProgressBar1(new QProgressBar(this))
    , btUpdate(new QPushButton(this))
    , btLater(new QPushButton(this))
    , m_offer(offer)
    , m_messenger(messenger)
    , m_canReplace(CanReplaceProgram(offer.programPath))
    , m_starter(DefaultProgramStarter())
{
    setObjectName(QStringLiteral("fmSelfUpdate"));
    QFont big = laVersion->font();
    big.setPointSize(11);
    big.setBold(true);
    laVersion->setFont(big);
    meDescription->setReadOnly(true);
    meDescription->setPlainText(offer.info.description);
    laDescription->setBuddy(meDescription);
    const QString page = offer.pageUrl.toDisplayString();
    // The link target uses the full URL and the shown text its display form; both are HTML-escaped
    // because the label renders rich text.
    www->setText(QStringLiteral("<a href=\"%1\">%2</a>").arg(offer.pageUrl.toString().toHtmlEscaped(), page.toHtmlEscaped()));
    www->setOpenExternalLinks(true);
    www->setTextInteractionFlags(Qt::TextBrowserInteraction);
    www->setAccessibleName(page);
    laPackaged->setWordWrap(true);
    laPackaged->setVisible(!m_canReplace);
    ProgressBar1->setRange(0, 100);
    ProgressBar1->hide();

    btUpdate->setDefault(true);
    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(btUpdate, QDialogButtonBox::ActionRole);
    buttons->addButton(btLater, QDialogButtonBox::RejectRole);
    connect(btUpdate, &QPushButton::clicked, this, &TfmSelfUpdate::btUpdateClick);
    connect(buttons, &QDialogButtonBox::rejected, this, &TfmSelfUpdate::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(laVersion);
    layout->addWidget(laDescription);
    layout->addWidget(meDescription, 1);
    layout->addWidget(www);
    layout->addWidget(laPackaged);
    layout->addWidget(ProgressBar1);
    layout->addWidget(buttons);
    resize(460, 320);

    // Ids 31004 and 31009 both offer btUpdate a text, and only the one matching m_canReplace sets
    // it. Ids 31010 and 31011 are stored for later error messages rather than shown.
    for (const int id : TranslatedTextIds())
        Translate(id, TranslatedText(GetTranslateSectionName(), id));
    GetTranslator().Translate(this);
}

TfmSelfUpdate::~TfmSelfUpdate()
{
    GetTranslator().RemoveForm(this);
}

QList<int> TfmSelfUpdate::TranslatedTextIds()
{
    return {31001, 31002, 31003, 31004, 31005, 31006, 31007, 31008, 31009, 31010, 31011};
}

void TfmSelfUpdate::Translate(int iKey, const QString &value)
{
    switch (iKey) {
    case 31001:
        setWindowTitle(value);
        ProgressBar1->setAccessibleName(value);
        break;
    case 31002:
        // The version string fills the placeholder in the translated text, so a language change
        // rebuilds the title line with the same version.
        laVersion->setText(FormatText(value, {m_offer.info.version}));
        break;
    case 31003:
        laDescription->setText(value);
        meDescription->setAccessibleName(value);
        break;
    case 31004:
        if (m_canReplace)
            btUpdate->setText(value);
        break;
    case 31005:
        btLater->setText(value);
        break;
    case 31008:
        laPackaged->setText(value);
        break;
    case 31009:
        if (!m_canReplace)
            btUpdate->setText(value);
        break;
    case 31010:
        m_mismatchText = value;
        break;
    case 31011:
        m_failedText = value;
        break;
    default:
        break;
    }
}

void TfmSelfUpdate::btUpdateClick()
{
    if (!m_canReplace) {
        // Files the package manager owns are not ours to replace: the user installs the new
        // version from the download page.
        QDesktopServices::openUrl(m_offer.pageUrl);
        QDialog::reject();
        return;
    }
    // m_download is a QPointer, so it reads null if the download object is destroyed; while it is
    // set, a repeated click starts no second download.
    if (m_download)
        return;
    btUpdate->setEnabled(false);
    ProgressBar1->setValue(0);
    ProgressBar1->show();
    // The dialog is the download's parent, so the download goes with the dialog. The checksum is
    // passed so the download can report Verified or Mismatch.
    m_download = new UpdateDownload(m_offer.downloadUrl, m_offer.info.sha256, m_downloadFolder, this);
    connect(m_download, &UpdateDownload::progress, ProgressBar1, &QProgressBar::setValue);
    connect(m_download, &UpdateDownload::finished, this, &TfmSelfUpdate::downloadFinished);
    m_download->start();
}

void TfmSelfUpdate::reject()
{
    // "Later", Escape or closing the window: a running download stops and leaves nothing behind.
    if (m_download && m_download->isRunning())
        m_download->cancel();
    QDialog::reject();
}

void TfmSelfUpdate::downloadFinished(UpdateDownload::Result result)
{
    switch (result) {
    case UpdateDownload::Result::Verified: {
        const QString file = m_download->fileName();
        // The starter gets the downloaded file and the setup arguments for the program being
        // replaced. On success the dialog is accepted, which DoUpdate reports as Started. If the
        // start fails, the file is removed and the message names it.
        if (m_starter(file, SetupArguments(m_offer.programPath))) {
            accept();
            return;
        }
        QFile::remove(file);
        fail(FormatText(m_failedText, {file}));
        return;
    }
    // In this file a cancel is started only from reject(), which closes the dialog itself, so
    // nothing more is done here.
    case UpdateDownload::Result::Cancelled:
        return;
    case UpdateDownload::Result::Mismatch:
        fail(m_mismatchText);
        return;
    case UpdateDownload::Result::Failed:
        fail(FormatText(m_failedText, {m_download->errorText()}));
        return;
    }
}

void TfmSelfUpdate::fail(const QString &text)
{
    // The messenger may be null; the dialog still ends with Abort (3). DoUpdate's default branch
    // maps that to Failed.
    if (m_messenger)
        m_messenger->ShowMessage(text, MessageIcon::Error);
    done(Abort);
}

TUpdateOutcome TfmSelfUpdate::DoUpdate(const WebAddresses &addresses, IMessenger *messenger, QWidget *parent)
{
    // The check blocks, so the wait cursor covers it. It is restored before the switch, so both
    // early returns leave the normal cursor.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const UpdateCheckResult check = CheckForNewVersion(VersionFileUrl(addresses.updateServer), ApplicationVersion());
    QApplication::restoreOverrideCursor();
    switch (check.status) {
    case UpdateStatus::UpToDate:
        return TUpdateOutcome::UpToDate;
    case UpdateStatus::NotAvailable:
        return TUpdateOutcome::NotAvailable;
    case UpdateStatus::Newer:
        break;
    }
    // programPath is the running executable. This decides the files that CanReplaceProgram tests
    // and that the setup arguments name.
    const Offer offer{check.info, ProgramDownloadUrl(addresses.updateServer), DownloadPageUrl(addresses.updateServer),
                      QCoreApplication::applicationFilePath()};
    TfmSelfUpdate dialog(offer, messenger, parent);
    // Accepted comes only from a successful start and Abort only from fail(). Any other result,
    // including Abort, ends in the default branch.
    switch (dialog.exec()) {
    case QDialog::Accepted:
        return TUpdateOutcome::Started;
    case QDialog::Rejected:
        return TUpdateOutcome::Later;
    default:
        return TUpdateOutcome::Failed;
    }
}
