#pragma once

#include "model/user_interaction.h"

#include <QElapsedTimer>

#include <memory>

class QProgressDialog;

// The desktop program's answer to the core's progress reports: a progress window over the active
// window (or on its own at start-up) that appears only when the work lasts more than half a
// second, and has no Cancel button since the work cannot be stopped.
class DialogProgressReport : public IProgressReport
{
public:
    DialogProgressReport();
    ~DialogProgressReport() override;

    void Start(const QString &text, int total) override;
    void Advance(int done) override;
    void Finish() override;

    // The window while it is shown (for tests); null before Start and after Finish.
    QProgressDialog *dialog() const { return m_dialog.get(); }

private:
    std::unique_ptr<QProgressDialog> m_dialog;
    QElapsedTimer m_lastUpdate;
};
