#pragma once

#include "model/user_interaction.h"
#include "i18n/translator.h"

#include <QDialog>
#include <QHash>

class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTableWidget;

// The translation editor: every line of a language file in a two-column grid, the text of a
// base language on the left and the editable translation on the right. A new translation
// starts from an existing language; an existing one is edited in place. Saving writes the
// language file to the user's language folder (the first folder the translator searches) and
// can send it to the maker for a future release.
class TfmSelfTranslate : public QDialog, public ITranslatable
{
    Q_OBJECT
public:
    // `uploadUrl` is where a saved file may be sent (empty: sending is not offered);
    // `supportEmail` is named when sending fails.
    TfmSelfTranslate(const QString &AppInternalName, const QString &AppVersion, const QString &uploadUrl,
                     const QString &supportEmail, IMessenger *messenger, QWidget *parent = nullptr);
    ~TfmSelfTranslate() override;

    // Runs the editor on the current language `aLanguage`; answers the language of the file it
    // saved, or `aLanguage` when nothing was saved.
    static QString ShowSelfTranslate(const QString &aLanguage, const QString &AppInternalName, const QString &AppVersion,
                                     const QString &uploadUrl, const QString &supportEmail, IMessenger *messenger,
                                     QWidget *parent = nullptr);
    // Sends a saved language file; tells the user the server's answer or how else to send it.
    bool SendLanguageFile(const QString &aLanguage, const QString &aFileName);

    QString GetBaseLanguage() const;
    // The new language in create mode, the edited one in edit mode; empty when none is chosen.
    QString GetTargetLanguage() const;
    void LoadTranslation(const QString &base, const QString &target);
    // "Load": asks first when the grid holds edits.
    void btLoadClick();
    // "Save": writes the file (offering another place when that fails) and offers sending it.
    void btSaveClick();
    bool isDirty() const { return FDirty; }
    // Chooses the entry of `code` in a language list; false when the list has none.
    static bool SelectLanguage(QComboBox *cb, const QString &code);

    QString GetTranslateSectionName() const override { return QStringLiteral("TfmSelfTranslate"); }
    void Translate(int iKey, const QString &value) override;
    void PostTranslate() override {}
    static QList<int> TranslatedTextIds();

    QRadioButton *rbCreateNewTranslation;
    QRadioButton *rbEditExistingTranslation;
    QComboBox *cbLanguageLocale;
    QLabel *laBasedOn;
    QComboBox *cbExistingLanguageLocale;
    QPushButton *btLoad;
    QLabel *laStep3;
    QTableWidget *listTranslation;
    QPushButton *btSave;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    static QString GetSelectedLanguage(const QComboBox *cb);
    void FillExistingLanguages(const QString &current);
    void FillAllLanguages();
    void modeChanged();
    void languageChosen();
    void updateSaveState();
    bool writeFile(const QString &fileName) const;

    QString AppName;
    QString AppVer;
    QString m_uploadUrl;
    QString m_supportEmail;
    IMessenger *m_messenger;
    bool FDirty = false;
    bool m_loading = false;
    QHash<int, QString> m_texts; // messages by id
};
