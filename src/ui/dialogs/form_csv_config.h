#pragma once

#include "i18n/translator.h"
#include "import/utils_csv.h"

#include <QDialog>

#include <functional>
#include <optional>

class IMessenger;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QTableView;
class CsvTableModel;

// Asks which column of a CSV statement holds what. The file is shown as a table split at the
// separator it shows; the columns are pre-selected as the import core proposes, and the user can
// change the field separator, which reads the file again.
class TfmCSVConfig : public QDialog, public ITranslatable
{
    Q_OBJECT
public:
    TfmCSVConfig(const QString &fileName, IMessenger *messenger, QWidget *parent = nullptr);
    ~TfmCSVConfig() override;

    // Where the sign switch of a header layout is remembered; the caller holds the settings.
    struct SignMemory {
        // The switch the user chose before for these column names; nothing when none.
        std::function<std::optional<bool>(const QStringList &columns)> recall;
        // Called on "Proceed" with the switch as chosen and as the file's columns proposed it.
        std::function<void(const QStringList &columns, bool charges, bool proposed)> keep;
    };

    // Shows the dialog for a file. `complete` is false when the user cancelled or the file
    // could not be opened (then its error was shown through `messenger`).
    static TCSVConfig GetCSVConfig(const QString &aFileName, IMessenger *messenger, QWidget *parent = nullptr,
                                   const SignMemory &signMemory = {});
    void setSignMemory(SignMemory memory) { m_signMemory = std::move(memory); }

    // Opens the file with the chosen separator and pre-selects the columns; false (with the
    // error shown) when the file cannot be read.
    bool prepareView();
    // The mapping as chosen, with the table.
    TCSVConfig Config() const;
    // "Proceed" needs a date and an amount column (or both credit and debit).
    bool canProceed() const;

    QString GetTranslateSectionName() const override { return QStringLiteral("TfmCSVConfig"); }
    void Translate(int iKey, const QString &value) override;
    void PostTranslate() override { updateAmountLabel(); }
    static QList<int> TranslatedTextIds();

private:
    QComboBox *addColumnBox(const char *name, QLabel *&label);
    void fillColumnBoxes();
    void columnChosen(QComboBox *box);
    void updateAmountLabel();
    void updateState();

    QString m_fileName;
    IMessenger *m_messenger;
    std::shared_ptr<CsvTable> m_table;
    TCSVConfig m_proposal;
    SignMemory m_signMemory;
    CsvTableModel *m_model = nullptr;
    QString m_amountText;
    QString m_doNotUseText;

    QLabel *laFieldSeparator = nullptr;
    QComboBox *cbFieldSeparator = nullptr;
    QLabel *laDate = nullptr;
    QComboBox *cbDate = nullptr;
    QLabel *laAccountNumber = nullptr;
    QComboBox *cbAccountNumber = nullptr;
    QLabel *laCheckNumber = nullptr;
    QComboBox *cbCheckNumber = nullptr;
    QCheckBox *ckTwoAmounts = nullptr;
    QLabel *laAmountIn = nullptr;
    QComboBox *cbAmountIn = nullptr;
    QLabel *laAmountOut = nullptr;
    QComboBox *cbAmountOut = nullptr;
    QCheckBox *ckChargesPositive = nullptr;
    QLabel *laDescription1 = nullptr;
    QComboBox *cbDescription1 = nullptr;
    QLabel *laDescription2 = nullptr;
    QComboBox *cbDescription2 = nullptr;
    QLabel *laReference = nullptr;
    QComboBox *cbReference = nullptr;
    QLabel *laCategory = nullptr;
    QComboBox *cbCategory = nullptr;
    QTableView *CSVGrid = nullptr;
    QPushButton *btProceed = nullptr;
    QPushButton *btCancel = nullptr;
    QList<QComboBox *> m_columnBoxes;
};
