#pragma once

#include "i18n/translator.h"
#include "model/business_model.h"

#include <QDialog>

#include <array>
#include <functional>

class QComboBox;
class QDateEdit;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class TCalcEdit;
class Tdm;
class CategoryBox;

// The transaction editor: kind, date, category, notes and amount of one transaction. It reads the
// category lists of the data module and hands the edited record back; it never writes the file.
class TfmTransaction : public QDialog, public ITranslatable
{
    Q_OBJECT
public:
    // Opens the category editor for a new category of a type; answers the new id, or 0 or less
    // when none was made. Until the category editor exists nothing is made.
    using AddCategoryProc = std::function<int(int aType)>;

    TfmTransaction(Tdm &dm, QWidget *parent = nullptr);
    ~TfmTransaction() override;

    // Shows the editor modally on `T`. True when the user saved: `T` then holds the new values;
    // false leaves `T` as it was.
    static bool EditTransaction(TTransaction &T, Tdm &dm, QWidget *parent = nullptr,
                                const AddCategoryProc &addCategory = {});

    // The steps of a run, for callers that drive the editor themselves.
    void Load(const TTransaction &T);
    // Save: asks about a zero amount; true when the editor may close.
    bool ConfirmSave();
    // The record with the editor's values (the original's id, reference and recurring mark kept).
    TTransaction Result() const;
    void setAddCategoryProc(AddCategoryProc proc);

    QString GetTranslateSectionName() const override { return QStringLiteral("TfmTransaction"); }
    void Translate(int iKey, const QString &value) override;
    void PostTranslate() override {}

private:
    void kindSwitch(QRadioButton *rb);
    int currentType() const;

    Tdm &m_dm;
    TTransaction Transaction;
    int lastItemType = 0;
    // The category last chosen in each list (by category type), restored when its kind returns.
    std::array<int, 3> lastItemId{};

    QRadioButton *rbOutFlow = nullptr;
    QRadioButton *rbInFlow = nullptr;
    QRadioButton *rbRefund = nullptr;
    QLabel *laDate = nullptr;
    QDateEdit *edDate = nullptr;
    QLabel *laSecond = nullptr;
    QComboBox *cbCategory = nullptr;
    CategoryBox *m_categoryBox = nullptr;
    QLabel *Label5 = nullptr;
    QPlainTextEdit *edNotes = nullptr;
    QLabel *Label4 = nullptr;
    TCalcEdit *edAmount = nullptr;
    QPushButton *btSave = nullptr;
    QPushButton *btCancel = nullptr;
};
