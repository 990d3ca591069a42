#pragma once

#include "model/user_interaction.h"
#include "i18n/translator.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

// The filter of every file dialog that picks a budget file: "Tallowen Files (*.tlwf *.mdb)".
QString BudgetFileFilter();
// Asks for a budget file with the platform's file dialog, starting at `start` (a folder or a
// file); `save` asks for a new name. Answers the chosen path, empty when cancelled.
QString ChooseBudgetFileName(QWidget *parent, bool save, const QString &start);

// Describes one budget file: its alias, its file and whether the file is created, used as it
// is, or restored from a backup. Changes nothing on disk; the data module carries out the answer.
class TfmWelcome : public QDialog, public ITranslatable
{
    Q_OBJECT
public:
    // dialogType 2 adds a new file, 3 edits an existing one. `check` judges an answer on Proceed;
    // refusals are told through `messenger` (a message box when null).
    TfmWelcome(int dialogType, BudgetFileCheck check, IMessenger *messenger, QWidget *parent = nullptr);

    // Shows the dialog on the entry's file name and alias. On Proceed with an accepted answer
    // writes the trimmed names and the backup back and answers the action; otherwise Cancelled.
    static BudgetFileAction doWelcome(int dialogType, QString &fileName, QString &alias, QString &backup,
                                      const BudgetFileCheck &check, IMessenger *messenger, QWidget *parent = nullptr);

    QString GetTranslateSectionName() const override { return QStringLiteral("TfmWelcome"); }
    void Translate(int iKey, const QString &value) override;
    void PostTranslate() override {}
    static const QList<int> &TranslatedTextIds();

    BudgetFileAction action() const;
    void btProceedClick();

    QLabel *Label2;
    QRadioButton *rbCreate;
    QRadioButton *rbUse;
    QRadioButton *rbRestore;
    QLabel *laBackup;
    QLineEdit *edBackup;
    QToolButton *btBackup;
    QLabel *Label1;
    QLineEdit *edDatabase;
    QToolButton *btDatabase;
    QLabel *Label3;
    QLineEdit *edAlias;
    QPushButton *btProceed;
    QPushButton *btExit;

private:
    void rbClick();
    void ShowRefusal(BudgetFileRefusal refusal);

    int m_dialogType;
    BudgetFileCheck m_check;
    IMessenger *m_messenger;
};

// The desktop program's budget file dialog for the data module: TfmWelcome over the active window.
class DialogBudgetFilePrompt : public IBudgetFileDialog
{
public:
    explicit DialogBudgetFilePrompt(IMessenger *messenger) : m_messenger(messenger) {}
    BudgetFileAction GetBudgetFile(int dialogType, QString &fileName, QString &alias, QString &backupFile,
                                   const BudgetFileCheck &check) override;

private:
    IMessenger *m_messenger;
};
