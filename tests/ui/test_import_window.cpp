// The import window: the CSV mapping dialog, the list over the import session, learning,
// already-imported rows, the progress window's Cancel, and statement files dropped on the
// main window.

#include "import/category_import_patterns.h"
#include "model/clock.h"
#include "support/budget_file.h"
#include "support/fake_interaction.h"
#include "support/test_home.h"
#include "ui/dialogs/form_csv_config.h"
#include "ui/dialogs/form_import_loading.h"
#include "ui/dialogs/form_import_transactions.h"
#include "ui/dialogs/import_list_model.h"
#include "ui/main/main_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

// Each test gets a fresh home folder and budget file with a Food expense category and a Salary
// income category; messages go to a recording messenger instead of the screen.
class ImportWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetTodayOverride(QDate(2024, 3, 15));
        file = home.path() + QStringLiteral("/import.tlwf");
        CreateTestBudgetFile(file);
        // Passing the messenger lets a test read the messages the data module would have shown, as
        // the unreadable-file test does.
        dm = OpenTestDataModule(file, nullptr, &messenger);
        TCategory food;
        food.Name = QStringLiteral("Food");
        foodId = dm->AddCategory(food, false);
        TCategory salary;
        salary.Name = QStringLiteral("Salary");
        salary.CategoryType = ctIncomeCategory;
        salaryId = dm->AddCategory(salary, true);
    }
    // Tests change two statics, the progress window's show delay and the file chooser; both are
    // put back here so later tests see the defaults.
    void TearDown() override
    {
        SetTodayOverride({});
        TImportLoadingProgress::ShowDelayMs = 500;
        TfmImportTransactions::ChooseFile = m_chooser;
    }

    // The path is returned even if the file could not be opened; the failed expectation is what
    // reports it, and the file is closed when f goes out of scope.
    QString write(const QString &name, const QByteArray &content) const
    {
        const QString path = home.path() + u'/' + name;
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
        return path;
    }

    // Counts every row in the transactions table, so it measures what an import actually stored.
    int storedCount() const { return dm->GetOne(QStringLiteral("select count(*) from transactions")).toInt(); }

    static QString cell(const QAbstractItemModel *model, int row, int column, int role = Qt::DisplayRole)
    {
        return model->index(row, column).data(role).toString();
    }
    // A row counts as checked only by the check state of its first column.
    static bool checked(const QAbstractItemModel *model, int row)
    {
        return model->index(row, 0).data(Qt::CheckStateRole).toInt() == Qt::Checked;
    }

    // Runs `action` once `ready` holds, polling while a modal loop runs.
    static void when(std::function<bool()> ready, std::function<void()> action)
    {
        // The timer has no parent and deletes itself once the action has run; because timers also
        // fire inside a modal dialog's own event loop, this must be called before the blocking
        // call that opens the dialog.
        auto *timer = new QTimer;
        QObject::connect(timer, &QTimer::timeout, [timer, ready, action] {
            if (!ready())
                return;
            // Stopping before the action matters: the action may click buttons that spin the event
            // loop again, and a zero-interval timer would otherwise fire a second time.
            timer->stop();
            timer->deleteLater();
            action();
        });
        // Every pass of the event loop looks, so a reader's first pause is enough.
        timer->start(0);
    }

    template <typename T>
    static T *modal()
    {
        // Gives nullptr when no modal widget is active or it is of another type, which lets the
        // ready checks use it directly.
        return qobject_cast<T *>(QApplication::activeModalWidget());
    }

    TestHome home;
    QString file;
    RecordingMessenger messenger;
    std::unique_ptr<Tdm> dm;
    int foodId = 0;
    int salaryId = 0;

private:
    // Captured when the fixture is built, before any test body replaces the chooser, so TearDown
    // restores the real one.
    TfmImportTransactions::FileChooser m_chooser = TfmImportTransactions::ChooseFile;
};

// Two rows share the payee "Coffee Shop" and one does not, so a category chosen for one coffee row
// can be seen spreading to its twin only.
const QByteArray kCoffeeQif = "!Type:Bank\n"
                              "D01/05/2024\nT-3.50\nPCoffee Shop\n^\n"
                              "D01/06/2024\nT-4.00\nPCoffee Shop\n^\n"
                              "D01/07/2024\nT-12.00\nPBook Store\n^\n";

} // namespace

TEST_F(ImportWindowTest, SemicolonCsvWithDebitAndCreditIsMappedInTheDialog)
{
    // One row cannot be read.
    const QString csv = write(QStringLiteral("bank.csv"), "Date;Text;Debit;Credit;Ref\n"
                                                          "05/01/2024;Bakery;4,20;;B1\n"
                                                          "15/01/2024;Wages;;2500,00;B2\n"
                                                          "16/01/2024;Broken;abc;;B3\n");
    TfmImportTransactions window(*dm);
    // It starts true so the check after ShowFile passes only if the dialog really ran and found
    // Proceed disabled without a date column.
    bool proceedWithoutDate = true;
    when([] { return modal<TfmCSVConfig>() != nullptr; }, [&] {
        TfmCSVConfig *dialog = modal<TfmCSVConfig>();
        // The separator is chosen first; only then are the columns split, so the Debit and Credit
        // headers can be matched to the amount choices checked next.
        dialog->findChild<QComboBox *>(QStringLiteral("cbFieldSeparator"))->setCurrentText(QStringLiteral(";"));
        auto *twoAmounts = dialog->findChild<QCheckBox *>(QStringLiteral("ckTwoAmounts"));
        EXPECT_TRUE(twoAmounts->isChecked());
        EXPECT_EQ(dialog->findChild<QComboBox *>(QStringLiteral("cbAmountOut"))->currentText(), QStringLiteral("Debit"));
        EXPECT_EQ(dialog->findChild<QComboBox *>(QStringLiteral("cbAmountIn"))->currentText(), QStringLiteral("Credit"));
        // An unused column shows "Do not use" in red until one is chosen.
        auto *check = dialog->findChild<QComboBox *>(QStringLiteral("cbCheckNumber"));
        EXPECT_EQ(check->currentIndex(), 0);
        EXPECT_EQ(check->palette().color(QPalette::ButtonText), QColor(Qt::red));
        check->setCurrentText(QStringLiteral("Ref"));
        EXPECT_NE(check->palette().color(QPalette::ButtonText), QColor(Qt::red));
        // Index 0 puts the check number back to unused, so the Ref column is not imported.
        check->setCurrentIndex(0);
        dialog->findChild<QComboBox *>(QStringLiteral("cbDescription1"))->setCurrentText(QStringLiteral("Text"));
        auto *date = dialog->findChild<QComboBox *>(QStringLiteral("cbDate"));
        auto *proceed = dialog->findChild<QPushButton *>(QStringLiteral("btProceed"));
        // Clearing the date column shows that Proceed is disabled without it; a date is chosen
        // again before proceeding.
        date->setCurrentIndex(0);
        proceedWithoutDate = proceed->isEnabled();
        date->setCurrentText(QStringLiteral("Date"));
        ASSERT_TRUE(proceed->isEnabled());
        proceed->click();
    });
    // ShowFile opens the mapping dialog modally and returns only after the timer action has
    // clicked Proceed.
    window.ShowFile(csv);
    EXPECT_FALSE(proceedWithoutDate);

    const QAbstractItemModel *list = window.listModel();
    // All three rows are listed, the unreadable one included.
    ASSERT_EQ(list->rowCount(), 3);
    // The dates are day first, and the date choice says so; every row is of the one account read.
    EXPECT_EQ(window.findChild<QComboBox *>(QStringLiteral("cbQIFDateFormat"))->currentIndex(), 1);
    const auto &rows = window.session().Rows();
    ASSERT_TRUE(rows[0].account);
    EXPECT_TRUE(rows[1].account == rows[0].account && rows[2].account == rows[0].account);
    EXPECT_EQ(window.session().Rows()[0].record.Date, QDate(2024, 1, 5));
    EXPECT_EQ(cell(list, 0, ImportListModel::colOut), QStringLiteral("4.20"));
    EXPECT_EQ(cell(list, 0, ImportListModel::colNotes), QStringLiteral("Bakery"));
    // "2500,00" with a comma decimal is read as 2500 and shown with a thousands separator.
    EXPECT_EQ(cell(list, 1, ImportListModel::colIn), QStringLiteral("2,500.00"));
    // The unreadable row is unchecked, red, and shows the line as the file has it.
    EXPECT_TRUE(checked(list, 0));
    EXPECT_FALSE(checked(list, 2));
    EXPECT_EQ(cell(list, 2, ImportListModel::colNotes), QStringLiteral("16/01/2024;Broken;abc;;B3"));
    EXPECT_EQ(list->index(2, 0).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
    EXPECT_TRUE(cell(list, 2, 0, Qt::ToolTipRole).contains(u"could not be read"));
    // Clicking Select All twice runs it through both states; the unreadable row stays unchecked
    // either way.
    window.findChild<QCheckBox *>(QStringLiteral("ckSelectAll"))->click();
    window.findChild<QCheckBox *>(QStringLiteral("ckSelectAll"))->click();
    EXPECT_FALSE(checked(list, 2));

    EXPECT_EQ(window.AddImportedTransactions(dm->AddTransactionProc()) > 0, true);
    // Only the two checked, readable rows are stored.
    EXPECT_EQ(storedCount(), 2);
    // The flipped date order is kept for the next import.
    window.SaveDateOrder();
    EXPECT_EQ(dm->Storage().readInteger(QStringLiteral("Import/QIFDateFormat")), 1);
    TfmImportTransactions next(*dm);
    EXPECT_EQ(next.findChild<QComboBox *>(QStringLiteral("cbQIFDateFormat"))->currentIndex(), 1);
}

// Positive card charges: the mapping dialog's sign switch, proposed where the columns say
// "card", chosen by hand elsewhere and then remembered for files with the same columns.
TEST_F(ImportWindowTest, SignSwitchOfCardExportsIsProposedAndRemembered)
{
    // The card file's header mentions a card, so the sign switch should be ticked by itself; the
    // plain file's header does not.
    const QString card = write(QStringLiteral("card.csv"), "Merchant Name,Card Used For Transaction,Date,Time,Amount\n"
                                                           "COFFEE SHOP,1234,01/05/2024,08:15,3.20\n");
    const QString plain = write(QStringLiteral("plain.csv"), "Date,Shop,Amount\n01/05/2024,COFFEE SHOP,3.20\n");
    // Reads the file, ticking the switch when `tick`; tells whether it was ticked when the dialog
    // opened, and gives the first row's money out.
    const auto showWith = [&](const QString &csv, bool tick, Money *out) {
        bool proposed = false;
        when([] { return modal<TfmCSVConfig>() != nullptr; }, [&] {
            TfmCSVConfig *dialog = modal<TfmCSVConfig>();
            auto *sign = dialog->findChild<QCheckBox *>(QStringLiteral("ckChargesPositive"));
            // The state is read before any tick, so it tells what the dialog proposed on its own.
            proposed = sign->isChecked();
            EXPECT_TRUE(sign->isVisibleTo(dialog));
            if (tick)
                sign->setChecked(true);
            dialog->findChild<QPushButton *>(QStringLiteral("btProceed"))->click();
        });
        // The window is built after the timer is set up, because ShowFile blocks in the modal
        // mapping dialog.
        TfmImportTransactions window(*dm);
        window.ShowFile(csv);
        EXPECT_EQ(window.session().Rows().size(), 1u);
        // Guards the read, so an empty session fails only the size check above instead of reading
        // past the end.
        if (!window.session().Rows().empty())
            *out = window.session().Rows()[0].record.AmountOut;
        return proposed;
    };
    // The three calls depend on their order: the card file is proposed, the plain file is ticked
    // by hand the first time, and the third call sees the plain file's columns remembered from the
    // second; each time the positive 3.20 counts as money out.
    Money out;
    EXPECT_TRUE(showWith(card, false, &out));
    EXPECT_EQ(out, Money::fromCents(320));
    EXPECT_FALSE(showWith(plain, true, &out));
    EXPECT_EQ(out, Money::fromCents(320));
    EXPECT_TRUE(showWith(plain, false, &out)); // remembered for these columns
    EXPECT_EQ(out, Money::fromCents(320));
}

TEST_F(ImportWindowTest, ChosenCategoryIsLearnedSpreadAndProposedNextTime)
{
    const QString qif = write(QStringLiteral("coffee.qif"), kCoffeeQif);
    QStringList asked;
    // The chooser is replaced so no real file dialog opens; it records each title asked for,
    // checks that the filter lists OFX files in both cases and always answers with the coffee
    // statement.
    TfmImportTransactions::ChooseFile = [&](QWidget *, const QString &title, const QString &filter) {
        asked << title;
        EXPECT_TRUE(filter.contains(u"*.OFX") && filter.contains(u"*.ofx"));
        return qif;
    };
    // The chooser opens by itself; the category chosen for one row spreads to its twin.
    when([] { auto *w = modal<TfmImportTransactions>(); return w && w->listModel()->rowCount() == 3; }, [&] {
        TfmImportTransactions *w = modal<TfmImportTransactions>();
        const QAbstractItemModel *list = w->listModel();
        EXPECT_EQ(cell(list, 0, ImportListModel::colCategory), QStringLiteral("Unknown"));
        // Setting Food on the first Coffee Shop row also sets it on the second; the Book Store row
        // stays Unknown.
        w->SetCategoryItem(0, foodId);
        EXPECT_EQ(cell(list, 1, ImportListModel::colCategory), QStringLiteral("Food"));
        EXPECT_EQ(cell(list, 2, ImportListModel::colCategory), QStringLiteral("Unknown"));
        w->findChild<QPushButton *>(QStringLiteral("btProceed"))->click();
    });
    // Opens the window modally, asks for a file once through the replaced chooser and returns only
    // after Proceed; it gives a positive value here.
    const int last = TfmImportTransactions::ShowForImport(*dm, dm->AddTransactionProc());
    EXPECT_EQ(asked, QStringList{QStringLiteral("Select a file to import")});
    EXPECT_GT(last, 0);
    EXPECT_EQ(storedCount(), 3);
    // All three rows are stored, two of them as Food.
    EXPECT_EQ(dm->GetOne(QStringLiteral("select count(*) from transactions where catid=?"), {foodId}).toInt(), 2);

    // A later statement with a similar row gets the learned category at once.
    const QString later = write(QStringLiteral("later.qif"), "!Type:Bank\nD02/03/2024\nT-3.80\nPCoffee Shop Main St\n^\n");
    TfmImportTransactions window(*dm);
    window.ShowFile(later);
    ASSERT_EQ(window.listModel()->rowCount(), 1);
    EXPECT_EQ(cell(window.listModel(), 0, ImportListModel::colCategory), QStringLiteral("Food"));
}

TEST_F(ImportWindowTest, RowsAlreadyImportedAreGreyUncheckedAndStayOutOfSelectAll)
{
    // The OFX test file has three rows; after the first import only two are stored, the card
    // payment being left out.
    const QString ofx = QStringLiteral(TALLOWEN_TEST_DATA "/import/card.ofx");
    {
        TfmImportTransactions first(*dm);
        first.ShowFile(ofx);
        ASSERT_EQ(first.listModel()->rowCount(), 3);
        first.AddImportedTransactions(dm->AddTransactionProc());
    }
    const int stored = storedCount();
    ASSERT_EQ(stored, 2); // the card payment is left out
    TfmImportTransactions again(*dm);
    again.ShowFile(ofx);
    const QAbstractItemModel *list = again.listModel();
    ASSERT_EQ(list->rowCount(), 3);
    auto *selectAll = again.findChild<QCheckBox *>(QStringLiteral("ckSelectAll"));
    selectAll->click();
    selectAll->click();
    // The tip names the stored transaction the row was taken for.
    const char *storedAs[] = {"-12.50, Caf\u00e9 Mirabel: Card 2222", "-45.10, Fuel & Go"};
    for (int row : {0, 1}) {
        EXPECT_FALSE(checked(list, row)) << row;
        const QString tip = cell(list, row, 0, Qt::ToolTipRole);
        EXPECT_TRUE(tip.startsWith(QStringLiteral("This transaction is already imported\nStored transaction: ")));
        EXPECT_TRUE(tip.endsWith(QString::fromUtf8(storedAs[row]))) << tip.toStdString();
        // Already imported rows are drawn in the palette's disabled text colour.
        EXPECT_EQ(list->index(row, 0).data(Qt::ForegroundRole).value<QColor>(),
                  QApplication::palette().color(QPalette::Disabled, QPalette::Text));
    }
    // The payment was never stored: Select All offers it now.
    EXPECT_TRUE(checked(list, 2));
    EXPECT_EQ(again.AddImportedTransactions(dm->AddTransactionProc()) > 0, true);
    EXPECT_EQ(storedCount(), stored + 1);
}

TEST_F(ImportWindowTest, CancelWhileReadingStopsTheReaderAndStoresNothing)
{
    // Twenty thousand rows make the reading last long enough for the progress window to appear and
    // be cancelled.
    QByteArray qif = "!Type:Bank\n";
    for (int i = 0; i < 20000; ++i)
        qif += "D01/05/2024\nT-1.00\nPShop " + QByteArray::number(i) + "\n^\n";
    const QString path = write(QStringLiteral("big.qif"), qif);
    // A zero delay shows the progress window at once; TearDown puts the delay back to 500.
    TImportLoadingProgress::ShowDelayMs = 0;
    TfmImportTransactions window(*dm);
    bool sawProgressWindow = false;
    when([] { return QApplication::activeModalWidget() && qobject_cast<TfmImportLoading *>(QApplication::activeModalWidget()); },
         [&] {
             sawProgressWindow = true;
             modal<TfmImportLoading>()->findChild<QPushButton *>(QStringLiteral("btCancel"))->click();
         });
    window.ShowFile(path);
    EXPECT_TRUE(sawProgressWindow);
    // After Cancel the reader has stopped, having listed fewer than all the rows.
    EXPECT_FALSE(window.reading());
    EXPECT_LT(window.listModel()->rowCount(), 20000);
    // The progress window is gone with the reading.
    EXPECT_EQ(qobject_cast<TfmImportLoading *>(QApplication::activeModalWidget()), nullptr);
    EXPECT_EQ(storedCount(), 0);
    // Nothing was stored, and the catimle table stayed empty as well.
    EXPECT_EQ(dm->GetOne(QStringLiteral("select count(*) from catimle")).toInt(), 0);
}

TEST_F(ImportWindowTest, AFileThatCannotBeReadIsReported)
{
    TfmImportTransactions window(*dm);
    // A file that does not exist gives an empty list and exactly one message, which names the
    // file.
    window.ShowFile(home.path() + QStringLiteral("/missing.qif"));
    EXPECT_EQ(window.listModel()->rowCount(), 0);
    ASSERT_EQ(messenger.messages.size(), 1);
    EXPECT_TRUE(messenger.messages.front().contains(u"missing.qif"));
}

TEST_F(ImportWindowTest, DroppedStatementOpensTheImportWindowOnIt)
{
    const QString qif = write(QStringLiteral("dropped.qif"), kCoffeeQif);
    TfmMain main(*dm);
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(qif)});
    // The drag must be accepted on entering, otherwise the window would not take the drop that
    // follows.
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&main, &enter);
    EXPECT_TRUE(enter.isAccepted());
    int rowsShown = -1;
    // The action waits until reading is done and rows are listed; it records their count and then
    // proceeds.
    when([] { auto *w = modal<TfmImportTransactions>(); return w && !w->reading() && w->listModel()->rowCount() > 0; },
         [&] {
             TfmImportTransactions *w = modal<TfmImportTransactions>();
             rowsShown = w->listModel()->rowCount();
             w->findChild<QPushButton *>(QStringLiteral("btProceed"))->click();
         });
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&main, &drop);
    EXPECT_TRUE(drop.isAccepted());
    // Polls in 10 ms steps for up to about 10 seconds until the timer action has seen the import
    // window.
    for (int waited = 0; rowsShown < 0 && waited < 10000; waited += 10)
        QTest::qWait(10);
    EXPECT_EQ(rowsShown, 3);
    // Proceeding stores all three rows of the dropped statement.
    EXPECT_EQ(storedCount(), 3);
}
