#pragma once

#include "model/user_interaction.h"
#include "i18n/translator.h"
#include "update/self_updater.h"
#include "update/update_check.h"
#include "update/update_download.h"

#include <QDialog>
#include <QPointer>
#include <QUrl>

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
struct WebAddresses;

// What the update check ended in.
enum class TUpdateOutcome {
    UpToDate,     // no newer version
    Started,      // the new program was started; this one should end
    NotAvailable, // no usable answer from the server
    Later,        // the user put the update off (or went to the download page)
    Failed,       // the download failed or did not match its checksum; the user was told
};

// Offers a newer version: its description, the download page, and "Update Now", which
// downloads the program, verifies it and hands over to it through the "setup" command line.
// When this user may not replace the program (the system's package manager installed it), the
// button opens the download page instead.
class TfmSelfUpdate : public QDialog, public ITranslatable
{
    Q_OBJECT
public:
    // The dialog's result after a failed download.
    static constexpr int Abort = 3;

    struct Offer {
        VersionInfo info;
        QUrl downloadUrl;
        QUrl pageUrl;
        QString programPath; // the program to replace
    };

    TfmSelfUpdate(const Offer &offer, IMessenger *messenger, QWidget *parent = nullptr);
    ~TfmSelfUpdate() override;

    // Checks the update server and, for a newer version, runs the dialog.
    static TUpdateOutcome DoUpdate(const WebAddresses &addresses, IMessenger *messenger, QWidget *parent = nullptr);

    // Where the download goes (the temporary folder by default) and who starts the new program.
    void setDownloadFolder(const QString &folder) { m_downloadFolder = folder; }
    void setProgramStarter(ProgramStarter starter) { m_starter = std::move(starter); }
    bool canReplaceProgram() const { return m_canReplace; }

    void btUpdateClick();
    void reject() override;

    QString GetTranslateSectionName() const override { return QStringLiteral("TfmSelfUpdate"); }
    void Translate(int iKey, const QString &value) override;
    void PostTranslate() override {}
    static QList<int> TranslatedTextIds();

    QLabel *laVersion;
    QLabel *laDescription;
    QPlainTextEdit *meDescription;
    QLabel *www;
    QLabel *laPackaged;
    QProgressBar *ProgressBar1;
    QPushButton *btUpdate;
    QPushButton *btLater;

private:
    void downloadFinished(UpdateDownload::Result result);
    void fail(const QString &text);

    Offer m_offer;
    IMessenger *m_messenger;
    bool m_canReplace;
    QString m_downloadFolder;
    ProgramStarter m_starter;
    QPointer<UpdateDownload> m_download;
    QString m_mismatchText;
    QString m_failedText;
};
