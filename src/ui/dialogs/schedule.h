#pragma once

#include "i18n/translator.h"
#include "model/business_model.h"

#include <QDialog>

#include <array>
#include <functional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class TCalcEdit;
class Tdm;
class CategoryBox;

// The recurring item editor: type, start and end date, kind, category, notes, amount and the hold
// mark of one recurring item. It hands the edited record back and says which save button was
// used; storing and processing are the caller's.
class TfmSchedule : public QDialog, public ITranslatable
{
    Q_OBJECT
public:
    // "Save & Process" closes the editor with this result; "Save" with QDialog::Accepted.
    static constexpr int SaveAndProcess = 6;
    // Opens the category editor for a new category of a type; the new id, or 0 or less.
    using AddCategoryProc = std::function<int(int aType)>;

    TfmSchedule(Tdm &dm, QWidget *parent = nullptr);
    ~TfmSchedule() override;

    // Shows the editor on `T`: QDialog::Accepted for Save, SaveAndProcess, or QDialog::Rejected.
    // On the first two `T` holds the entered values; otherwise it is left as it was.
    static int EditSchedule(TSchedule &T, Tdm &dm, QWidget *parent = nullptr, const AddCategoryProc &addCategory = {});

    // The steps of a run, for callers and tests that drive the editor themselves.
    void Load(const TSchedule &T);
    // Asks about a zero amount; true when the editor may close.
    bool ConfirmSave();
    TSchedule Result() const;
    void setAddCategoryProc(AddCategoryProc proc);

    QString GetTranslateSectionName() const override { return QStringLiteral("TfmSchedule"); }
    void Translate(int iKey, const QString &value) override;
    void PostTranslate() override {}
    static QList<int> TranslatedTextIds();

private:
    void kindSwitch(QRadioButton *rb);
    void ckEndDateClick();
    void UpdateSaveAndProcess();
    void trySave(int result);
    int currentType() const;

    Tdm &m_dm;
    TSchedule Schedule;
    int lastItemType = 0;
    // The category last chosen in each list (by category type), restored when its kind returns.
    std::array<int, 3> lastItemId{};

    QRadioButton *rbOutFlow = nullptr;
    QRadioButton *rbInFlow = nullptr;
    QLabel *laDate = nullptr;
    QDateEdit *edDate = nullptr;
    QPushButton *SpeedButton1 = nullptr;
    QLabel *Label1 = nullptr;
    QCheckBox *ckEndDate = nullptr;
    QLabel *Label2 = nullptr;
    QDateEdit *edDateEnd = nullptr;
    QLabel *laScheduleType = nullptr;
    QComboBox *cbScheduleType = nullptr;
    QLabel *laSecond = nullptr;
    QComboBox *cbCategory = nullptr;
    CategoryBox *m_categoryBox = nullptr;
    QLabel *Label5 = nullptr;
    QPlainTextEdit *edNotes = nullptr;
    QLabel *Label4 = nullptr;
    TCalcEdit *edAmount = nullptr;
    QCheckBox *ckScheduleHold = nullptr;
    QPushButton *btSaveAndProcess = nullptr;
    QPushButton *btSave = nullptr;
    QPushButton *btCancel = nullptr;
};
