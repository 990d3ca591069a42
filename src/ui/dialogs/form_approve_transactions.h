#pragma once

#include "i18n/translator.h"
#include "model/business_model.h"
#include "recurring/schedule_approval.h"

#include <QDialog>

#include <functional>
#include <vector>

class QCheckBox;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class Tdm;

// Lists the due occurrences of recurring items, every one checked, and lets the user choose
// which become transactions. It knows the data module only through the two procedures it is
// handed, and the transaction editor for changing an occurrence before it is stored.
class TfmApproveTransactions : public QDialog, public ITranslatable
{
    Q_OBJECT
public:
    // What "Add new..." of the transaction editor runs (see TfmTransaction::AddCategoryProc).
    using AddCategoryProc = std::function<int(int aType)>;

    TfmApproveTransactions(Tdm &dm, QWidget *parent = nullptr);
    ~TfmApproveTransactions() override;

    // Offers the occurrences DMProc hands over for item `atid` (0 = every item) and stores the
    // checked ones through AddTransProc in list order. Shows nothing when nothing is due. Answers
    // the id of the last transaction stored, or 0.
    static int ShowForApprove(Tdm &dm, const TProcessScheduleProc &DMProc, const TAddTransactionProc &AddTransProc,
                              int atid, QWidget *parent = nullptr, const AddCategoryProc &addCategory = {});

    // The steps of a run, for tests that drive the dialog themselves.
    // Collects the occurrences; answers how many are listed.
    int Collect(const TProcessScheduleProc &DMProc, int atid);
    // Stores every checked occurrence; the id of the last one stored, or 0.
    int StoreChecked(const TAddTransactionProc &AddTransProc);
    const std::vector<TTransaction> &occurrences() const { return m_items; }
    void setAddCategoryProc(AddCategoryProc proc) { m_addCategory = std::move(proc); }

    QString GetTranslateSectionName() const override { return QStringLiteral("TfmApproveTransactions"); }
    void Translate(int iKey, const QString &value) override;
    void PostTranslate() override {}
    static QList<int> TranslatedTextIds();

private:
    void fillRow(QTreeWidgetItem *item, const TTransaction &t) const;
    void editOccurrence(QTreeWidgetItem *item);
    void ckSelectAllClick(bool checked);

    Tdm &m_dm;
    AddCategoryProc m_addCategory;
    // The occurrences in list order; row i of the list shows m_items[i].
    std::vector<TTransaction> m_items;

    QTreeWidget *lvApprove = nullptr;
    QCheckBox *ckSelectAll = nullptr;
    QPushButton *Button1 = nullptr;
    QPushButton *Button2 = nullptr;
};

// The desktop program's approval of due recurring items: the window above over the active window.
class DialogApprover : public IApproveTransactions
{
public:
    explicit DialogApprover(Tdm &dm, QWidget *parent = nullptr,
                            TfmApproveTransactions::AddCategoryProc addCategory = {})
        : m_dm(dm), m_parent(parent), m_addCategory(std::move(addCategory)) {}
    int ShowForApprove(const TProcessScheduleProc &DMProc, const TAddTransactionProc &AddTransProc,
                       int atid) override;

private:
    Tdm &m_dm;
    QWidget *m_parent;
    TfmApproveTransactions::AddCategoryProc m_addCategory;
};
