#include "ui/dialogs/progress_report.h"

#include <QApplication>
#include <QProgressBar>
#include <QProgressDialog>

DialogProgressReport::DialogProgressReport() = default;
DialogProgressReport::~DialogProgressReport() = default;

void DialogProgressReport::Start(const QString &text, int total)
{
    // No Cancel button: its text is empty.
    m_dialog = std::make_unique<QProgressDialog>(text, QString(), 0, total, QApplication::activeWindow());
    m_dialog->setWindowTitle(QString());
    m_dialog->setWindowModality(Qt::ApplicationModal);
    m_dialog->setAutoClose(false);
    m_dialog->setAutoReset(false);
    m_dialog->setMinimumDuration(500);
    m_dialog->setAccessibleName(text);
    if (auto *bar = m_dialog->findChild<QProgressBar *>())
        bar->setAccessibleName(text);
    m_dialog->setValue(0);
    m_lastUpdate.start();
}

void DialogProgressReport::Advance(int done)
{
    if (!m_dialog)
        return;
    // A modal progress window lets the program handle its events at every new value; some
    // twenty-five times a second keeps it lively without slowing the work down.
    if (done < m_dialog->maximum() && m_lastUpdate.elapsed() < 40)
        return;
    m_lastUpdate.restart();
    m_dialog->setValue(done);
}

void DialogProgressReport::Finish()
{
    m_dialog.reset();
}
