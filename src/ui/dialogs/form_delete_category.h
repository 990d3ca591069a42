#pragma once

#include "i18n/translator.h"

#include <QDialog>

#include <functional>

class QComboBox;
class QLabel;
class QPushButton;
class TCategory;
class Tdm;
class CategoryBox;

// Asks which category takes over the transactions and recurring items of a category that is
// about to be deleted. It only answers the choice; moving and deleting are the caller's.
class TfmReplaceDeletingCategory : public QDialog, public ITranslatable
{
    Q_OBJECT
public:
    // Opens the category editor for a new category of a type; the new id, or 0 or less.
    using AddCategoryProc = std::function<int(int aType)>;

    TfmReplaceDeletingCategory(const Tdm &dm, AddCategoryProc addCategory, QWidget *parent = nullptr);
    ~TfmReplaceDeletingCategory() override;

    // True when the user confirmed a replacement; its id (0 for "Unknown") goes to newcatid.
    static bool ReplaceDeletingCategory(const Tdm &dm, int catid, int &newcatid, AddCategoryProc addCategory,
                                        QWidget *parent = nullptr);

    // The steps of a run, for tests that drive the dialog themselves.
    void Load(int catid);
    // The chosen replacement; -1 while none is chosen.
    int chosenId() const;

    QString GetTranslateSectionName() const override { return QStringLiteral("TfmReplaceDeletingCategory"); }
    void Translate(int iKey, const QString &value) override;
    void PostTranslate() override {}
    static QList<int> TranslatedTextIds();

private:
    void cbCategorySelect();
    void updateOk();

    const Tdm &m_dm;
    int categoryid = 0;
    int m_type = 1;
    const TCategory *Category = nullptr;

    QLabel *Label1 = nullptr;
    QLabel *laCategoryToBeDeleted = nullptr;
    QLabel *Label4 = nullptr;
    QLabel *Label2 = nullptr;
    QComboBox *cbCategory = nullptr;
    CategoryBox *m_categoryBox = nullptr;
    QPushButton *btOk = nullptr;
    QPushButton *btCancel = nullptr;
};
