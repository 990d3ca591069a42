#pragma once

#include "i18n/translator.h"
#include "ledger/transaction_row.h"

#include <QDate>
#include <QDialog>

#include <functional>
#include <memory>

class QAction;
class QPushButton;
class QToolBar;
class TMainGrid;
class TSearchBox;
class Tdm;
class TransactionsModel;

// What the list's Edit and Delete do: the main window's own transaction commands, so that an
// edit or a deletion here is the same as one in the main window.
struct TTransactionViewCommands {
    std::function<int(TransactionTable &table)> edit; // 1 when the current row's transaction was saved
    std::function<bool(TMainGrid *grid)> remove;      // true when anything was deleted
};

// The transactions of one category (or of all, or of none) over a month or the year to date,
// with a search box, Edit and Delete.
class TfmTransactionView : public QDialog, public ITranslatable
{
    Q_OBJECT
public:
    TfmTransactionView(Tdm &dm, TTransactionViewCommands commands, QWidget *parent = nullptr);
    ~TfmTransactionView() override;

    // CategoryId: -1 every category, 0 transactions without one, > 0 that category. Both days
    // are included. Does nothing when no budget file is open.
    static void ShowTransactionView(Tdm &dm, const QDate &aFromDate, const QDate &aToDate, int CategoryId,
                                    const TTransactionViewCommands &commands, QWidget *parent = nullptr);
    // viewRange 1: the month of aDate; 2: 1 January of its year to the end of its month.
    static void ShowTransactionView(Tdm &dm, const QDate &aDate, int viewRange, int CategoryId,
                                    const TTransactionViewCommands &commands, QWidget *parent = nullptr);
    static std::pair<QDate, QDate> RangeOf(const QDate &aDate, int viewRange);

    // Loads the rows and sets the title; false when no budget file is open.
    bool Open(const QDate &aFromDate, const QDate &aToDate, int CategoryId);

    QString GetTranslateSectionName() const override { return QStringLiteral("TfmTransactionView"); }
    void Translate(int iKey, const QString &value) override;
    void PostTranslate() override {}
    static const QList<int> &TranslatedTextIds();

    void btTransactionEditClick();
    void btTransactionDeleteClick();
    TransactionTable &table() const { return *m_table; }

    QToolBar *ToolBar2;
    QAction *btTransactionEdit;
    QAction *btTransactionDelete;
    TSearchBox *edSearchTransactions;
    TMainGrid *grTransactionsView;
    QPushButton *Button1;

private:
    void ApplySearch(const QString &text);
    // Reads the rows again and moves back to the transaction that is current now.
    void RequeryDataset();

    Tdm &m_dm;
    TTransactionViewCommands m_commands;
    QDate fromDate;
    QDate toDate;
    int m_categoryId = -1;
    QString searchString;
    std::unique_ptr<TransactionTable> m_table;
    TransactionsModel *m_model = nullptr;
};
