#pragma once

#include "i18n/translator.h"

#include <QDialog>
#include <QElapsedTimer>

#include <functional>
#include <memory>

class QLabel;
class QPushButton;

// The small window that shows how many transactions a statement reader has delivered, with a
// "Cancel" that stops the reading.
class TfmImportLoading : public QDialog, public ITranslatable
{
    Q_OBJECT
public:
    explicit TfmImportLoading(QWidget *parent = nullptr);
    ~TfmImportLoading() override;

    QString GetTranslateSectionName() const override { return QStringLiteral("TfmImportLoading"); }
    void Translate(int iKey, const QString &value) override;
    void PostTranslate() override {}
    static QList<int> TranslatedTextIds();

    void ShowProgress(int progress);
    // The user pressed "Cancel" or closed the window.
    bool StopLoading = false;

protected:
    void reject() override;

private:
    QLabel *laProgress = nullptr;
    QPushButton *btCancel = nullptr;
    QString m_progressText;
};

// One reading's progress, handed to the reader as its load callback. Window messages are
// processed while the reader works, so the windows stay alive and "Cancel" can be pressed; the
// progress window appears only when the reading takes longer than ShowDelayMs.
class TImportLoadingProgress
{
public:
    explicit TImportLoadingProgress(QWidget *parent);
    ~TImportLoadingProgress();

    // loadmode 0 starts, 1 reports `progress` (false once the user cancelled), 2 ends.
    bool Loading(int loadmode, int progress);
    bool cancelled() const { return m_cancelled; }
    TfmImportLoading *window() const { return m_window.get(); }
    // Runs just before pending messages are processed (the caller brings its views up to date).
    void setBeforeEvents(std::function<void()> f) { m_beforeEvents = std::move(f); }

    // How long a reading runs before the window shows, and how often the label changes.
    static inline int ShowDelayMs = 500;
    static constexpr int LabelIntervalMs = 500;
    // Messages are processed at most this often: a reader reports every line, and a
    // statement has hundreds of thousands.
    static constexpr int EventIntervalMs = 20;

private:
    void processEvents();

    QWidget *m_parent;
    std::unique_ptr<TfmImportLoading> m_window;
    std::function<void()> m_beforeEvents;
    QElapsedTimer m_started;
    qint64 m_lastLabel = -1;
    qint64 m_lastEvents = -1;
    bool m_cancelled = false;
};
