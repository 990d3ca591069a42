#pragma once

#include "model/user_interaction.h"
#include "i18n/translator.h"
#include "ledger/initial_categories.h"

#include <QDialog>

#include <vector>

class QCheckBox;
class QPushButton;
class QTreeWidget;

// Offers the default categories a budget file does not have yet, every one checked, and adds the
// checked ones in one step through the procedures it is handed.
class TfmInitialSetup : public QDialog, public ITranslatable
{
    Q_OBJECT
public:
    explicit TfmInitialSetup(QWidget *parent = nullptr);
    ~TfmInitialSetup() override;

    // Shows the defaults CheckCategoryProc does not find; tells "All default categories are
    // already added" instead when there are none. True when at least one category was added.
    static bool GetInitialCategories(const TAddCategoryProc &AddCategoryProc, const TCheckCategoryProc &CheckCategoryProc,
                                     IMessenger *messenger, QWidget *parent = nullptr);

    // The steps of a run, for tests that drive the dialog themselves.
    // Lists the defaults not found; answers how many are listed.
    int Fill(const TCheckCategoryProc &CheckCategoryProc);
    // Adds the checked entries in list order; true when any was added.
    bool AddChecked(const TAddCategoryProc &AddCategoryProc);
    const std::vector<TCategory> &offered() const { return m_items; }

    QString GetTranslateSectionName() const override { return QStringLiteral("TfmInitialSetup"); }
    void Translate(int iKey, const QString &value) override;
    void PostTranslate() override {}
    static QList<int> TranslatedTextIds();

private:
    void ckSelectAllClick(bool checked);

    std::vector<TCategory> m_items;
    QTreeWidget *lvCategories = nullptr;
    QCheckBox *ckSelectAll = nullptr;
    QPushButton *btAddSelected = nullptr;
    QPushButton *btClose = nullptr;
};

// The desktop program's initial category setup: the window above.
class DialogCategorySetup : public IInitialCategorySetup
{
public:
    DialogCategorySetup(IMessenger *messenger, QWidget *parent) : m_messenger(messenger), m_parent(parent) {}
    bool GetInitialCategories(const TAddCategoryProc &AddCategoryProc,
                              const TCheckCategoryProc &CheckCategoryProc) override;

private:
    IMessenger *m_messenger;
    QWidget *m_parent;
};
