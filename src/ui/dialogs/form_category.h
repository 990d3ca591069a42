#pragma once

#include "model/user_interaction.h"
#include "i18n/translator.h"
#include "model/business_model.h"

#include <QDialog>

#include <vector>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TColorShape;

// The 27 colours of the category editor's palette: red, green and blue each 0x99, 0xCC or 0xFF,
// blue varying slowest. A category that takes one stores the value with its 0x04000000 mark.
constexpr int CategoryPaletteSize = 27;
TColor CategoryPaletteColor(int index);
// The palette position of a stored colour; -1 when it is not a palette colour.
int CategoryPaletteIndex(TColor color);

// The category editor: name, type, group and colour of one category. It checks the name against
// the list it is given and hands the record back; storing is the caller's.
class TfmCategory : public QDialog, public ITranslatable
{
    Q_OBJECT
public:
    // "Save & Add more" closes the editor with this result.
    static constexpr int SaveAndAddMore = 6;

    TfmCategory(IMessenger *messenger, QWidget *parent = nullptr);
    ~TfmCategory() override;

    // Shows the editor on `T`. Answers QDialog::Accepted for Save, SaveAndAddMore for
    // "Save & Add more" and QDialog::Rejected otherwise; on the first two `T` holds the new values.
    // ExistingList is every category (for the name check and the custom colours), Groups the
    // group names already in use.
    static int GetCategory(TCategory &T, const std::vector<TCategory *> &ExistingList, const QStringList &Groups,
                           bool isNew, IMessenger *messenger, QWidget *parent = nullptr);

    // The steps of a run, for callers and tests that drive the editor themselves.
    void Load(const TCategory &T, const std::vector<TCategory *> &ExistingList, const QStringList &Groups,
              bool isNew);
    // Checks the name; closes the editor with `result` when it is accepted.
    void TrySave(int result);
    TCategory Result() const;

    QString GetTranslateSectionName() const override { return QStringLiteral("TfmCategory"); }
    void Translate(int iKey, const QString &value) override;
    void PostTranslate() override {}
    static QList<int> TranslatedTextIds();

private:
    void ckColorClick();
    void selectPaletteSquare(int index);
    void shapeReleased();
    void setShapeFill(TColor color);

    IMessenger *m_messenger;
    TCategory m_category;
    std::vector<TCategory *> Categories;
    QString existingName;
    QString cName;
    bool m_isNew = true;

    QRadioButton *rbOutFlow = nullptr;
    QRadioButton *rbInFlow = nullptr;
    QLabel *laName = nullptr;
    QLineEdit *edName = nullptr;
    QLabel *laGroup = nullptr;
    QComboBox *edGroupName = nullptr;
    QLabel *laColor = nullptr;
    QCheckBox *ckColor = nullptr;
    TColorShape *shColor = nullptr;
    QButtonGroup *ColorGroup = nullptr;
    QPushButton *btSaveAndAddAnother = nullptr;
    QPushButton *btOk = nullptr;
    QPushButton *btCancel = nullptr;
};
