/*
 * Shows how far a statement reader has got in a small modal window and lets the user cancel it.
 * The reader calls TImportLoadingProgress::Loading with mode 0 at the start, mode 1 for each
 * report, and any other mode at the end. Loading creates the TfmImportLoading window only once
 * ShowDelayMs have passed, changes its label at most every LabelIntervalMs and processes pending
 * events at most every EventIntervalMs. "Cancel" only sets StopLoading. The next report sees it
 * and returns false, and the end mode destroys the window.
 */
#include "ui/dialogs/form_import_loading.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The window title, the text in front of the count and the button caption, in the order
// Translate's switch handles them.
const QList<int> kTextIds{20001, 20002, 20003};

} // namespace

TfmImportLoading::TfmImportLoading(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("fmImportLoading"));
    setWindowModality(Qt::ApplicationModal);
    auto *layout = new QVBoxLayout(this);
    laProgress = new QLabel(this);
    laProgress->setObjectName(QStringLiteral("laProgress"));
    laProgress->setMinimumWidth(260);
    layout->addWidget(laProgress);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btCancel = new QPushButton(this);
    btCancel->setObjectName(QStringLiteral("btCancel"));
    btCancel->setDefault(true);
    buttons->addWidget(btCancel);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    connect(btCancel, &QPushButton::clicked, this, &TfmImportLoading::reject);

    // The English texts are set first, then the translator is asked to apply the current language
    // over them.
    for (const int id : kTextIds)
        Translate(id, EnglishText(GetTranslateSectionName(), id));
    GetTranslator().Translate(this);
    // The label starts as the progress text followed by 0, so it is never blank.
    ShowProgress(0);
}

TfmImportLoading::~TfmImportLoading()
{
    GetTranslator().RemoveForm(this);
}

QList<int> TfmImportLoading::TranslatedTextIds()
{
    return kTextIds;
}

void TfmImportLoading::Translate(int iKey, const QString &value)
{
    switch (iKey) {
    case 20001:
        setWindowTitle(value);
        break;
    case 20002:
        m_progressText = value;
        break;
    case 20003:
        btCancel->setText(value);
        btCancel->setAccessibleName(value);
        break;
    default:
        break;
    }
}

void TfmImportLoading::ShowProgress(int progress)
{
    // The count is formatted by the current locale, so 12345 shows as "12,345" under an English
    // locale.
    laProgress->setText(m_progressText + u' ' + QLocale().toString(progress));
}

void TfmImportLoading::reject()
{
    // The window stays until the reader has stopped; the reading's end closes it.
    StopLoading = true;
    // QDialog::reject is not called, so the window stays open. Disabling the button makes further
    // presses do nothing until Loading's end mode destroys the window.
    btCancel->setEnabled(false);
}

TImportLoadingProgress::TImportLoadingProgress(QWidget *parent)
    : m_parent(parent)
{
}

TImportLoadingProgress::~TImportLoadingProgress() = default;

bool TImportLoadingProgress::Loading(int loadmode, int progress)
{
    // Mode 0 resets the timer and both stamps. Any mode other than 0 or 1 destroys the window and
    // reports that reading may go on.
    switch (loadmode) {
    case 0:
        m_started.start();
        m_lastLabel = -1;
        m_lastEvents = -1;
        m_cancelled = false;
        processEvents();
        return true;
    case 1:
        break;
    default:
        m_window.reset();
        return true;
    }
    // If a reader reports without starting first, the clock starts at its first report.
    if (!m_started.isValid())
        m_started.start();
    const qint64 now = m_started.elapsed();
    // With ShowDelayMs at 500, a report at 300 ms creates no window, and the first report at 500
    // ms or later creates it.
    if (now >= ShowDelayMs && !m_window) {
        m_window = std::make_unique<TfmImportLoading>(m_parent);
        m_window->show();
    }
    // A stamp of -1 makes the first report after the window appears update the label at once.
    if (m_window && (m_lastLabel < 0 || now - m_lastLabel >= LabelIntervalMs)) {
        m_window->ShowProgress(progress);
        m_lastLabel = now;
    }
    if (m_lastEvents < 0 || now - m_lastEvents >= EventIntervalMs) {
        processEvents();
        // The stamp is taken after processing, so time spent handling events does not count toward
        // the next interval.
        m_lastEvents = m_started.elapsed();
    }
    // Once set, m_cancelled stays true until the next mode 0.
    if (m_window && m_window->StopLoading)
        m_cancelled = true;
    return !m_cancelled;
}

void TImportLoadingProgress::processEvents()
{
    if (m_beforeEvents)
        m_beforeEvents();
    QApplication::processEvents();
}
