// The recurring editor, the window's recurring commands and the approval window over a real
// budget file.

#include "recurring/schedule_kinds.h"
#include "support/budget_file.h"
#include "support/fake_interaction.h"
#include "support/next_dialog.h"
#include "support/test_home.h"
#include "ui/dialogs/form_approve_transactions.h"
#include "ui/dialogs/schedule.h"
#include "ui/main/calc_edit.h"
#include "ui/main/main_window.h"
#include "model/clock.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

class RecurringEditorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetTodayOverride(QDate(2024, 3, 15));
        file = home.path() + QStringLiteral("/recurring.tlwf");
        CreateTestBudgetFile(file);
        dm = OpenTestDataModule(file, nullptr, &messenger);
        TCategory rent;
        rent.Name = QStringLiteral("Rent");
        rentId = dm->AddCategory(rent, true);
    }
    void TearDown() override { SetTodayOverride({}); }

    int addItem(QDate next, int kind, bool hold = false, const char *notes = "")
    {
        TSchedule s;
        s.Date = next;
        s.ScheduleType = kind;
        s.TransactionType = ttExpense;
        s.Category = rentId;
        s.AmountOut = Money::fromWhole(100);
        s.Hold = hold;
        s.Notes = QString::fromLatin1(notes);
        return dm->AddScheduleToDB(s);
    }
    int transactionCount() { return dm->GetTransactionCount(QDate(2000, 1, 1), QDate(2100, 1, 1)); }

    TestHome home;
    QString file;
    RecordingMessenger messenger;
    std::unique_ptr<Tdm> dm;
    int rentId = 0;
};

} // namespace

TEST_F(RecurringEditorTest, SaveAndProcessFollowsTheStartAndEndDates)
{
    TfmSchedule dialog(*dm);
    dialog.Load(TSchedule{});
    auto *start = ChildNamed<QDateEdit>(dialog, "edDate");
    auto *end = ChildNamed<QDateEdit>(dialog, "edDateEnd");
    auto *ckEnd = ChildNamed<QCheckBox>(dialog, "ckEndDate");
    auto *process = ChildNamed<QPushButton>(dialog, "btSaveAndProcess");
    auto *save = ChildNamed<QPushButton>(dialog, "btSave");
    // A new item: today, no end date, expense, Daily; Save & Process enabled and the default.
    EXPECT_EQ(start->date(), Today());
    EXPECT_FALSE(ckEnd->isChecked());
    EXPECT_TRUE(ChildNamed<QRadioButton>(dialog, "rbOutFlow")->isChecked());
    EXPECT_EQ(ChildNamed<QComboBox>(dialog, "cbScheduleType")->currentText(), QStringLiteral("Daily"));
    EXPECT_TRUE(process->isEnabled() && process->isDefault());

    start->setDate(Today().addDays(1));
    EXPECT_FALSE(process->isEnabled());
    EXPECT_TRUE(save->isDefault());
    ChildNamed<QPushButton>(dialog, "SpeedButton1")->click(); // "Today"
    EXPECT_TRUE(process->isEnabled());

    // An end date before the start: ticking the box alone re-checks.
    end->setDate(Today().addDays(-3));
    EXPECT_TRUE(process->isEnabled());
    ckEnd->click();
    EXPECT_FALSE(process->isEnabled());
    ckEnd->click();
    EXPECT_TRUE(process->isEnabled());
    // Ticking it with a later date in the picker starts the end at today.
    end->setDate(Today().addMonths(1));
    ckEnd->click();
    EXPECT_EQ(end->date(), Today());
    EXPECT_EQ(dialog.Result().EndDate, Today());
}

TEST_F(RecurringEditorTest, KindsAndTypesOfAStoredItem)
{
    TSchedule refund;
    refund.Id = 7;
    refund.Date = QDate(2024, 3, 1);
    refund.ScheduleType = 99;
    refund.TransactionType = ttRefund;
    refund.AmountIn = Money::fromWhole(30);
    refund.Category = rentId;
    TfmSchedule dialog(*dm);
    dialog.Load(refund);
    EXPECT_EQ(ChildNamed<QComboBox>(dialog, "cbScheduleType")->currentText(), QStringLiteral("Monthly"));
    EXPECT_TRUE(ChildNamed<QRadioButton>(dialog, "rbOutFlow")->isChecked());
    EXPECT_EQ(ChildNamed<TCalcEdit>(dialog, "edAmount")->value(), Money::fromWhole(30));
    EXPECT_EQ(ChildNamed<QComboBox>(dialog, "cbCategory")->currentText(), QStringLiteral("Rent"));
    // A refund item stays a refund with its in-amount.
    TSchedule result = dialog.Result();
    EXPECT_EQ(result.Id, 7);
    EXPECT_EQ(result.ScheduleType, skMonthly);
    EXPECT_EQ(result.TransactionType, ttRefund);
    EXPECT_EQ(result.AmountIn, Money::fromWhole(30));
    EXPECT_EQ(result.AmountOut, Money());
    EXPECT_EQ(result.Category, rentId);
    // Switched to income it becomes income.
    ChildNamed<QRadioButton>(dialog, "rbInFlow")->click();
    EXPECT_EQ(dialog.Result().TransactionType, ttIncome);

    // A zero amount asks first; No keeps the editor open.
    ChildNamed<TCalcEdit>(dialog, "edAmount")->setValue(Money());
    EXPECT_FALSE(dialog.ConfirmSave());
    EXPECT_EQ(messenger.messages, QStringList{QStringLiteral("The recurring amount was not set. Continue?")});
}

// Save & Process of a held monthly item from the Recurring tab stores one transaction on its
// date and moves its next date one month on.
TEST_F(RecurringEditorTest, SaveAndProcessOfAHeldItemStoresOneTransaction)
{
    TfmMain window(*dm);
    window.pcMain()->setCurrentIndex(TfmMain::tabRecurring);
    AnswerNextDialog<TfmSchedule>([](TfmSchedule &dialog) {
        ChildNamed<QDateEdit>(dialog, "edDate")->setDate(QDate(2024, 3, 10));
        auto *kind = ChildNamed<QComboBox>(dialog, "cbScheduleType");
        kind->setCurrentIndex(kind->findText(QStringLiteral("Monthly")));
        ChildNamed<QComboBox>(dialog, "cbCategory")->setCurrentIndex(1);
        ChildNamed<TCalcEdit>(dialog, "edAmount")->setValue(Money::fromWhole(950));
        ChildNamed<QCheckBox>(dialog, "ckScheduleHold")->setChecked(true);
        ChildNamed<QPushButton>(dialog, "btSaveAndProcess")->click();
    });
    window.findChild<QAction *>(QStringLiteral("sbAddNewSchedule"))->trigger();

    EXPECT_EQ(transactionCount(), 1);
    ASSERT_EQ(dm->tmSchedule().rowCount(), 1);
    const ScheduleRow &row = dm->tmSchedule().row(0);
    EXPECT_EQ(row.tnext, QDate(2024, 4, 10));
    EXPECT_EQ(row.catid, rentId);
    EXPECT_EQ(window.pcMain()->currentIndex(), TfmMain::tabTransactions);
    ASSERT_NE(dm->tmTransactions().current(), nullptr);
    EXPECT_EQ(dm->tmTransactions().current()->tdate, QDate(2024, 3, 10));
    EXPECT_EQ(dm->tmTransactions().current()->outflow, Money::fromWhole(950));
}

// The approval window: occurrences grouped by kind name, then by date, all checked; only the
// checked ones are stored and each item moves on past its last stored one.
TEST_F(RecurringEditorTest, ApprovalOfSomeOccurrencesOnly)
{
    const int weekly = addItem(QDate(2024, 3, 5), skWeekly, false, "paper");
    const int monthly = addItem(QDate(2024, 1, 1), skMonthly, false, "rent");
    TfmApproveTransactions dialog(*dm);
    const auto collect = [this](const TScheduleItemCallback &cb, int id) { return dm->TryProcessSchedule(cb, id); };
    ASSERT_EQ(dialog.Collect(collect, 0), 5);
    auto *list = ChildNamed<QTreeWidget>(dialog, "lvApprove");
    QStringList rows;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        rows << list->topLevelItem(i)->text(0) + u' ' + dialog.occurrences()[i].Date.toString(Qt::ISODate);
        EXPECT_EQ(list->topLevelItem(i)->checkState(0), Qt::Checked);
    }
    EXPECT_EQ(rows, (QStringList{QStringLiteral("Monthly 2024-01-01"), QStringLiteral("Monthly 2024-02-01"),
                                 QStringLiteral("Monthly 2024-03-01"), QStringLiteral("Weekly 2024-03-05"),
                                 QStringLiteral("Weekly 2024-03-12")}));
    EXPECT_EQ(list->topLevelItem(0)->text(2), QStringLiteral("Rent"));
    EXPECT_EQ(list->topLevelItem(0)->text(4), QStringLiteral("100.00"));

    // Keep only the first monthly and the first weekly occurrence.
    for (int i : {1, 2, 4})
        list->topLevelItem(i)->setCheckState(0, Qt::Unchecked);
    const int lastId = dialog.StoreChecked([this](TTransaction &t) { return dm->AddScheduledTransaction(t); });
    EXPECT_GT(lastId, 0);
    EXPECT_EQ(transactionCount(), 2);
    EXPECT_EQ(dm->GetSchedule(monthly)->Date, QDate(2024, 2, 1));
    EXPECT_EQ(dm->GetSchedule(weekly)->Date, QDate(2024, 3, 12));

    // "Select All" unticked leaves nothing to store.
    TfmApproveTransactions second(*dm);
    ASSERT_EQ(second.Collect(collect, 0), 3);
    ChildNamed<QCheckBox>(second, "ckSelectAll")->click();
    EXPECT_EQ(second.StoreChecked([this](TTransaction &t) { return dm->AddScheduledTransaction(t); }), 0);
    EXPECT_EQ(transactionCount(), 2);
}

// The window's own approver is the approval window: the first activation offers the due
// occurrences in it; Cancel stores nothing and offers them again next time.
TEST_F(RecurringEditorTest, FirstActivationOffersDueItemsInTheApprovalWindow)
{
    const int monthly = addItem(QDate(2024, 2, 15), skMonthly);
    {
        TfmMain window(*dm);
        AnswerNextDialog<TfmApproveTransactions>([](TfmApproveTransactions &dialog) {
            EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Approve Scheduled Transactions"));
            EXPECT_EQ(ChildNamed<QTreeWidget>(dialog, "lvApprove")->topLevelItemCount(), 2);
            ChildNamed<QPushButton>(dialog, "Button2")->click();
        });
        window.FormActivate();
        EXPECT_EQ(transactionCount(), 0);
        EXPECT_EQ(dm->GetSchedule(monthly)->Date, QDate(2024, 2, 15));
    }
    TfmMain window(*dm);
    AnswerNextDialog<TfmApproveTransactions>(
        [](TfmApproveTransactions &dialog) { ChildNamed<QPushButton>(dialog, "Button1")->click(); });
    window.FormActivate();
    EXPECT_EQ(transactionCount(), 2);
    EXPECT_EQ(dm->GetSchedule(monthly)->Date, QDate(2024, 4, 15));
    ASSERT_NE(dm->tmTransactions().current(), nullptr);
    EXPECT_EQ(dm->tmTransactions().current()->tdate, QDate(2024, 3, 15));
}

// "Process as Today" on an item that is not held stores today as its next date, then offers it.
TEST_F(RecurringEditorTest, ProcessAsTodayMovesTheDateThenAsks)
{
    const int later = addItem(QDate(2024, 5, 1), skMonthly);
    TfmMain window(*dm);
    window.pcMain()->setCurrentIndex(TfmMain::tabRecurring);
    ASSERT_TRUE(dm->tmSchedule().locate([later](const ScheduleRow &r) { return r.atid == later; }));
    messenger.answer = MessageAnswer::Yes;
    AnswerNextDialog<TfmApproveTransactions>(
        [](TfmApproveTransactions &dialog) { ChildNamed<QPushButton>(dialog, "Button2")->click(); });
    window.findChild<QAction *>(QStringLiteral("sbScheduleProcessToday"))->trigger();
    EXPECT_EQ(messenger.messages, QStringList{QStringLiteral("Set next schedule as today and process?")});
    EXPECT_EQ(dm->GetSchedule(later)->Date, Today());
    EXPECT_EQ(transactionCount(), 0);

    // Delete asks, then removes the item.
    messenger.messages.clear();
    window.findChild<QAction *>(QStringLiteral("sbDeleteSchedule"))->trigger();
    EXPECT_EQ(messenger.messages, QStringList{QStringLiteral("Delete selected item?")});
    EXPECT_FALSE(dm->GetSchedule(later).has_value());
    EXPECT_EQ(dm->tmSchedule().rowCount(), 0);
}
