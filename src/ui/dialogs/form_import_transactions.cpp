/*
 * Reads a bank statement file into an import session, shows its transactions in a table for
 * checking, and adds the checked ones when the user confirms. All rows live in m_session.
 * ImportListModel shows them, and it must be told through syncRows or refreshAll after every
 * change to the session. ShowFile reads with the controls disabled and hooks
 * TImportLoadingProgress into the session's LoadProgress. It asks for a CSV mapping through
 * DialogCsvMapping. ShowForImport runs the dialog modally, hands the rows to AddTransProc only if
 * the user confirms, and stores the chosen date order in either case.
 */
#include "ui/dialogs/form_import_transactions.h"

#include "app/data_module.h"
#include "import/csv_layouts.h"
#include "import/date_helper.h"
#include "import/import_parser.h"
#include "import/statement_text.h"
#include "ui/category_box.h"
#include "ui/dialogs/form_csv_config.h"
#include "ui/dialogs/form_import_loading.h"
#include "ui/dialogs/import_list_model.h"
#include "ui/dialogs/transaction.h"
#include "ui/main/grid_view.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Texts handled by Translate. 21011 to 21016 are the list's column titles, in column order.
const QList<int> kTextIds{21001, 21002, 21003, 21004, 21005, 21006, 21007, 21008, 21009, 21010, 21011,
                          21012, 21013, 21014, 21015, 21016, 21017, 21018, 21019, 21020, 21021, 21022,
                          21023, 21024, 21025};

// Settings key of the date order choice. Any nonzero stored value is read as entry 1.
const QString kDateOrderKey = QStringLiteral("Import/QIFDateFormat");

// Both letter cases: file names are compared as written on this platform.
const QString kStatementPatterns = QStringLiteral(
    "*.QFX *.QBO *.OFX *.QIF *.OFC *.CSV *.qfx *.qbo *.ofx *.qif *.ofc *.csv");

// Both lambdas capture `dm` by reference, so it must outlive the session. The database is fetched
// on each call instead of once.
LedgerContext contextOf(Tdm &dm)
{
    return LedgerContext{[&dm] { return dm.db(); }, [&dm] { dm.MarkFileChanged(); }};
}

// The CSV mapping comes from the mapping dialog; `mapped` hears of a confirmed one. The sign
// switch of card exports is remembered per header layout in the settings.
class DialogCsvMapping : public ICSVConfigProvider
{
public:
    // `mapped` may be empty. It is then simply not called.
    DialogCsvMapping(Tdm &dm, QWidget *parent, std::function<void(const TCSVConfig &)> mapped)
        : m_dm(dm), m_parent(parent), m_mapped(std::move(mapped))
    {
    }
    // The sign memory reads and writes the charges-positive switch in dm's storage, keyed by the
    // file's column list. Only a complete mapping is reported to `mapped`, but every result is
    // returned to the reader.
    TCSVConfig GetCSVConfig(const QString &aFileName) override
    {
        TfmCSVConfig::SignMemory memory;
        memory.recall = [this](const QStringList &columns) { return RememberedChargesPositive(m_dm.Storage(), columns); };
        memory.keep = [this](const QStringList &columns, bool charges, bool proposed) {
            RememberChargesPositive(m_dm.Storage(), columns, charges, proposed);
        };
        TCSVConfig config = TfmCSVConfig::GetCSVConfig(aFileName, m_dm.messenger(), m_parent, memory);
        if (config.complete && m_mapped)
            m_mapped(config);
        return config;
    }

private:
    Tdm &m_dm;
    QWidget *m_parent;
    std::function<void(const TCSVConfig &)> m_mapped;
};

} // namespace

// A static callable that can be replaced. browse treats an empty one like a cancelled chooser.
TfmImportTransactions::FileChooser TfmImportTransactions::ChooseFile
    = [](QWidget *parent, const QString &title, const QString &filter) {
          return QFileDialog::getOpenFileName(parent, title, QString(), filter);
      };

// The session is built from dm's stores in the initializer list, so dm must outlive this dialog.
TfmImportTransactions::TfmImportTransactions(Tdm &dm, QWidget *parent)
    : QDialog(parent)
    , m_dm(dm)
    , m_session(contextOf(dm), dm.categoryStore(), dm.transactionStore(), dm.CategoryImportPatterns())
{
    setObjectName(QStringLiteral("fmImportTransactions"));
    setSizeGripEnabled(true);
    auto *outer = new QVBoxLayout(this);
    // Every control sits in m_content, so ShowFile can disable them all while the dialog itself
    // stays enabled and can still be closed.
    m_content = new QWidget(this);
    outer->addWidget(m_content);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *layout = new QVBoxLayout(m_content);

    auto *fileRow = new QHBoxLayout;
    edFileName = new QLineEdit(m_content);
    edFileName->setObjectName(QStringLiteral("edFileName"));
    // eventFilter turns Enter in this box into "Read file".
    edFileName->installEventFilter(this);
    btBrowse = new QToolButton(m_content);
    btBrowse->setObjectName(QStringLiteral("btBrowse"));
    btBrowse->setText(QStringLiteral("..."));
    btReadFile = new QPushButton(m_content);
    btReadFile->setObjectName(QStringLiteral("btReadFile"));
    // The read button is not a default button, so Enter anywhere in the window still goes to
    // btProceed.
    btReadFile->setAutoDefault(false);
    fileRow->addWidget(edFileName, 1);
    fileRow->addWidget(btBrowse);
    fileRow->addWidget(btReadFile);
    layout->addLayout(fileRow);

    laTip = new QLabel(m_content);
    laTip->setObjectName(QStringLiteral("laTip"));
    laTip->setWordWrap(true);
    QPalette tipPalette = laTip->palette();
    tipPalette.setColor(QPalette::WindowText, Qt::red);
    laTip->setPalette(tipPalette);
    layout->addWidget(laTip);

    pcImport = new QTabWidget(m_content);
    pcImport->setObjectName(QStringLiteral("pcImport"));
    tsImportedTransactions = new QWidget;
    tsImportedTransactions->setObjectName(QStringLiteral("tsImportedTransactions"));
    auto *listLayout = new QVBoxLayout(tsImportedTransactions);
    listLayout->setContentsMargins(0, 0, 0, 0);
    lvImport = new QTableView(tsImportedTransactions);
    lvImport->setObjectName(QStringLiteral("lvImport"));
    lvImport->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvImport->setSelectionMode(QAbstractItemView::SingleSelection);
    lvImport->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvImport->setWordWrap(false);
    lvImport->setShowGrid(true);
    lvImport->setContextMenuPolicy(Qt::CustomContextMenu);
    lvImport->verticalHeader()->hide();
    // Fixed row heights keep a list of a hundred thousand rows quick to scroll.
    lvImport->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Each row is the font's height plus 6 pixels.
    lvImport->verticalHeader()->setDefaultSectionSize(lvImport->fontMetrics().height() + 6);
    // Sizing a column to its contents looks at only 200 rows, which keeps fitColumns fast on large
    // lists.
    lvImport->horizontalHeader()->setResizeContentsPrecision(200);
    lvImport->horizontalHeader()->setStretchLastSection(true);
    auto *delegate = new TGridDelegate(lvImport);
    delegate->setCategoryLookup([this](int id) -> const TCategory * { return m_dm.GetCategoryById(0, id); });
    lvImport->setItemDelegate(delegate);
    // The model reads m_session directly. It is not a copy.
    m_model = new ImportListModel(m_session, m_dm, this);
    lvImport->setModel(m_model);
    listLayout->addWidget(lvImport);
    pcImport->addTab(tsImportedTransactions, QString());
    tsImportFileSource = new QWidget;
    tsImportFileSource->setObjectName(QStringLiteral("tsImportFileSource"));
    auto *sourceLayout = new QVBoxLayout(tsImportFileSource);
    sourceLayout->setContentsMargins(0, 0, 0, 0);
    meFileSource = new QPlainTextEdit(tsImportFileSource);
    meFileSource->setObjectName(QStringLiteral("meFileSource"));
    meFileSource->setReadOnly(true);
    meFileSource->setLineWrapMode(QPlainTextEdit::NoWrap);
    sourceLayout->addWidget(meFileSource);
    pcImport->addTab(tsImportFileSource, QString());
    layout->addWidget(pcImport, 1);

    auto *bottom = new QHBoxLayout;
    ckSelectAll = new QCheckBox(m_content);
    ckSelectAll->setObjectName(QStringLiteral("ckSelectAll"));
    ckSelectAll->setChecked(true);
    ckLearn = new QCheckBox(m_content);
    ckLearn->setObjectName(QStringLiteral("ckLearn"));
    ckLearn->setChecked(true);
    laTotals = new QLabel(m_content);
    laTotals->setObjectName(QStringLiteral("laTotals"));
    laQIFDateFormat = new QLabel(m_content);
    laQIFDateFormat->setObjectName(QStringLiteral("laQIFDateFormat"));
    cbQIFDateFormat = new QComboBox(m_content);
    cbQIFDateFormat->setObjectName(QStringLiteral("cbQIFDateFormat"));
    // Two entries whose texts come from 21007 and 21008. The entry's index is the session's
    // DateOrderIndex.
    cbQIFDateFormat->addItems({QString(), QString()});
    laQIFDateFormat->setBuddy(cbQIFDateFormat);
    btProceed = new QPushButton(m_content);
    btProceed->setObjectName(QStringLiteral("btProceed"));
    btProceed->setDefault(true);
    btCancel = new QPushButton(m_content);
    btCancel->setObjectName(QStringLiteral("btCancel"));
    btCancel->setAutoDefault(false);
    bottom->addWidget(ckSelectAll);
    bottom->addWidget(ckLearn);
    bottom->addSpacing(12);
    bottom->addWidget(laTotals, 1);
    bottom->addWidget(laQIFDateFormat);
    bottom->addWidget(cbQIFDateFormat);
    bottom->addSpacing(12);
    bottom->addWidget(btProceed);
    bottom->addWidget(btCancel);
    layout->addLayout(bottom);
    // The date order controls appear only after a QIF or CSV file has been read.
    laQIFDateFormat->hide();
    cbQIFDateFormat->hide();

    pmCategory = new QMenu(this);
    pmCategory->setObjectName(QStringLiteral("pmCategory"));

    connect(btBrowse, &QToolButton::clicked, this, &TfmImportTransactions::browse);
    connect(btReadFile, &QPushButton::clicked, this, [this] { ShowFile(edFileName->text().trimmed()); });
    connect(btProceed, &QPushButton::clicked, this, &QDialog::accept);
    connect(btCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(ckSelectAll, &QCheckBox::clicked, this, &TfmImportTransactions::selectAllClick);
    connect(ckLearn, &QCheckBox::toggled, this, [this](bool on) { m_session.LearnEnabled = on; });
    connect(cbQIFDateFormat, &QComboBox::currentIndexChanged, this,
            [this](int index) { m_session.DateOrderIndex = std::max(index, 0); });
    connect(m_model, &ImportListModel::checksChanged, this, &TfmImportTransactions::updateTotals);
    // The file's text is loaded only when its tab is opened.
    connect(pcImport, &QTabWidget::currentChanged, this, [this] {
        if (pcImport->currentWidget() == tsImportFileSource)
            showSource();
    });
    connect(lvImport, &QTableView::doubleClicked, this, [this](const QModelIndex &index) {
        if (index.isValid())
            EditRow(index.row());
    });
    connect(lvImport, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        const QModelIndex index = lvImport->indexAt(pos);
        if (!index.isValid())
            return;
        // Selecting the row also makes it current, so BuildCategoryMenu's currentRow names the
        // clicked row.
        lvImport->selectRow(index.row());
        BuildCategoryMenu()->popup(lvImport->viewport()->mapToGlobal(pos));
    });

    for (const int id : kTextIds)
        Translate(id, EnglishText(GetTranslateSectionName(), id));
    GetTranslator().Translate(this);

    // m_storedDateOrder is kept so that SaveDateOrder writes only when the choice changes.
    m_storedDateOrder = m_dm.Storage().readInteger(kDateOrderKey, 0) != 0 ? 1 : 0;
    cbQIFDateFormat->setCurrentIndex(m_storedDateOrder);
    m_session.DateOrderIndex = m_storedDateOrder;
    m_dm.LoadCategoryImportPatterns();
    pcImport->setCurrentWidget(tsImportedTransactions);
    // With no rows yet, the totals show a count of 0.
    updateTotals();
    resize(900, 560);
}

TfmImportTransactions::~TfmImportTransactions()
{
    GetTranslator().RemoveForm(this);
}

QList<int> TfmImportTransactions::TranslatedTextIds()
{
    return kTextIds;
}

void TfmImportTransactions::Translate(int iKey, const QString &value)
{
    switch (iKey) {
    case 21001:
        setWindowTitle(value);
        break;
    case 21002:
        laQIFDateFormat->setText(value);
        break;
    case 21003:
        btProceed->setText(value);
        break;
    case 21004:
        btCancel->setText(value);
        break;
    case 21005:
        ckSelectAll->setText(value);
        break;
    case 21006:
        ckLearn->setText(value);
        break;
    case 21007:
        cbQIFDateFormat->setItemText(0, value);
        break;
    case 21008:
        cbQIFDateFormat->setItemText(1, value);
        break;
    case 21009:
        laTip->setText(value);
        break;
    case 21010:
        btReadFile->setText(value);
        break;
    case 21011:
    case 21012:
    case 21013:
    case 21014:
    case 21015:
    case 21016:
        // The title list is grown to the column count on the first title. iKey - 21011 maps 21011
        // to column 0 and 21016 to column 5.
        if (m_titles.size() < ImportListModel::ColumnCount)
            m_titles.resize(ImportListModel::ColumnCount);
        m_titles[iKey - 21011] = value;
        m_model->setTitles(m_titles);
        break;
    case 21017:
        m_fileDialogTitle = value;
        edFileName->setAccessibleName(value);
        btBrowse->setAccessibleName(value);
        btBrowse->setToolTip(value);
        break;
    case 21018:
        m_model->setAlreadyImportedTip(value);
        break;
    case 21019:
        m_model->setUnreadableTip(value);
        break;
    case 21020:
        m_totalsText = value;
        break;
    case 21021:
        m_cannotReadText = value;
        break;
    case 21022:
        m_allFilesText = value;
        break;
    case 21023:
        pcImport->setTabText(0, value);
        lvImport->setAccessibleName(value);
        break;
    case 21024:
        pcImport->setTabText(1, value);
        meFileSource->setAccessibleName(value);
        break;
    case 21025:
        m_model->setMatchedTip(value);
        break;
    default:
        break;
    }
}

// The totals label is built only in updateTotals, so a new m_totalsText shows only after this
// call.
void TfmImportTransactions::PostTranslate()
{
    updateTotals();
}

// FirstTime ensures the chooser opens on the first show only. The zero-delay timer lets the window
// appear before the file dialog opens over it.
void TfmImportTransactions::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!FirstTime)
        return;
    FirstTime = false;
    // The chooser opens by itself once the window is on screen, unless a file came with it.
    if (edFileName->text().isEmpty())
        QTimer::singleShot(0, this, &TfmImportTransactions::browse);
}

// Ignored while a file is being read, because events are still processed during reading.
void TfmImportTransactions::browse()
{
    if (m_reading)
        return;
    // The first filter entry lists the statement patterns. The second matches every file, under
    // the translated caption.
    const QString filter = QStringLiteral("Quicken, MSMoney, CSV (QFX,OFX,QIF,QBO,OFC,CSV) (%1);;%2 (*)")
                               .arg(kStatementPatterns, m_allFilesText);
    const QString fileName = ChooseFile ? ChooseFile(this, m_fileDialogTitle, filter) : QString();
    if (fileName.isEmpty())
        return;
    edFileName->setText(fileName);
    ShowFile(fileName);
}

// Guarded against nested calls, because reading processes events. The previous rows are cleared
// before the file is checked, so a failed read leaves an empty list.
void TfmImportTransactions::ShowFile(const QString &aFileName)
{
    if (m_reading || aFileName.isEmpty())
        return;
    if (edFileName->text() != aFileName)
        edFileName->setText(aFileName);
    m_session.Clear();
    m_model->syncRows();
    m_shownFile.clear();
    m_sourceShownFor.clear();
    meFileSource->clear();
    // A missing or unreadable file only shows an error and the empty totals.
    if (!QFileInfo(aFileName).isFile() || !QFileInfo(aFileName).isReadable()) {
        showError(FormatText(m_cannotReadText, {aFileName}));
        updateTotals();
        return;
    }
    const QString kind = DetectStatementKind(aFileName);

    // m_reading makes browse and this method do nothing and turns reject into a stop request until
    // the reading ends.
    m_reading = true;
    m_stopRequested = false;
    m_content->setEnabled(false);
    // The progress object lives only for this reading. Its window is destroyed with it at the
    // latest.
    TImportLoadingProgress progress(this);
    // Rows show up in the list while the file is read, a few times a second: the list's
    // bookkeeping grows with its rows, and a statement has hundreds of thousands.
    QElapsedTimer sinceSync;
    // The first call syncs at once, because the timer has not started yet. Later calls sync at
    // most once every RowSyncIntervalMs.
    progress.setBeforeEvents([this, &sinceSync] {
        if (sinceSync.isValid() && sinceSync.elapsed() < RowSyncIntervalMs)
            return;
        m_model->syncRows();
        sinceSync.start();
    });
    // Reading goes on only while the progress window has not been cancelled and the dialog has not
    // been asked to close.
    m_session.LoadProgress = [this, &progress](int mode, int count) {
        const bool go = progress.Loading(mode, count);
        return go && !m_stopRequested;
    };
    m_session.DateOrderIndex = std::max(cbQIFDateFormat->currentIndex(), 0);
    // Dates the mapping found in one order are read in it; a restart flips from there.
    DialogCsvMapping mapping(m_dm, this, [this](const TCSVConfig &config) {
        // The mapping's date order is looked up among the default formats. Only positions 0 and 1
        // match the combo box's entries, and any other position leaves the session's order as it
        // was. For example, a match at 1 makes the box show entry 1 after reading.
        const qsizetype order = TDateHelper::GetDefaultDateFormats().indexOf(config.DateOrder);
        if (order == 0 || order == 1)
            m_session.DateOrderIndex = static_cast<int>(order);
    });
    QString error;
    // The mapping dialog of a CSV file wants the normal cursor.
    const bool busyCursor = kind != u"CSV";
    if (busyCursor)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    // An exception from reading becomes the error text. The session is then cleared, so no partly
    // read rows remain.
    try {
        m_session.ShowFile(aFileName, mapping);
    } catch (const std::exception &e) {
        error = QString::fromUtf8(e.what());
    }
    if (busyCursor)
        QApplication::restoreOverrideCursor();
    // Cleared because the callback captures `progress`, which goes out of scope when this method
    // returns.
    m_session.LoadProgress = {};
    if (!error.isEmpty())
        m_session.Clear();
    m_model->syncRows();
    m_model->refreshAll();
    {
        // Shows the session's order without feeding it back through the combo box's signal.
        const QSignalBlocker block(cbQIFDateFormat);
        cbQIFDateFormat->setCurrentIndex(m_session.DateOrderIndex);
    }
    // Only QIF and CSV files have a date order to choose.
    const bool datesMatter = kind == u"QIF" || kind == u"CSV";
    laQIFDateFormat->setVisible(datesMatter);
    cbQIFDateFormat->setVisible(datesMatter);
    m_content->setEnabled(true);
    // The list had lost the focus while it was disabled, and the progress window the activation.
    if (isVisible()) {
        activateWindow();
        lvImport->setFocus(Qt::OtherFocusReason);
    }
    // Cleared only after the controls are enabled again, so a close request during reading is
    // still turned into a stop.
    m_reading = false;
    m_shownFile = aFileName;
    // The select-all box starts checked for each new list.
    ckSelectAll->setChecked(true);
    fitColumns();
    updateTotals();
    // If the source tab is already open, it shows the new file's text at once.
    if (pcImport->currentWidget() == tsImportFileSource)
        showSource();
    if (!error.isEmpty())
        showError(error);
}

void TfmImportTransactions::showSource()
{
    // The text is loaded when the tab is first looked at: a large statement would otherwise
    // hold up the list.
    if (m_shownFile.isEmpty() || m_sourceShownFor == m_shownFile)
        return;
    m_sourceShownFor = m_shownFile;
    QString text;
    const QString kind = DetectStatementKind(m_shownFile);
    // CSV and QIF files are read as plain text. Every other kind is read as OFX.
    if (ReadStatementFile(m_shownFile, kind == u"CSV" || kind == u"QIF" ? StatementKind::Plain : StatementKind::Ofx,
                          text))
        meFileSource->setPlainText(text);
}

// The last column stretches and is skipped. The category column is not sized to its contents, but
// it is kept at least 150 pixels wide.
void TfmImportTransactions::fitColumns()
{
    QHeaderView *header = lvImport->horizontalHeader();
    for (int c = 0; c < ImportListModel::ColumnCount - 1; ++c) {
        if (c != ImportListModel::colCategory)
            lvImport->resizeColumnToContents(c);
    }
    header->resizeSection(ImportListModel::colCategory, std::max(header->sectionSize(ImportListModel::colCategory), 150));
}

void TfmImportTransactions::showError(const QString &text)
{
    // Without a messenger the error is not shown.
    if (IMessenger *messenger = m_dm.messenger())
        messenger->ShowMessage(text, MessageIcon::Error);
}

// Answers -1 when the table has no current row.
int TfmImportTransactions::currentRow() const
{
    const QModelIndex index = lvImport->currentIndex();
    return index.isValid() ? index.row() : -1;
}

void TfmImportTransactions::selectAllClick(bool checked)
{
    m_session.SelectAll(checked);
    m_model->refreshAll();
    updateTotals();
}

// Sums the incoming and outgoing amounts of the checked rows only. For example, two checked rows
// of 10 in and 4 out give count 2, in 10 and out 4. They fill m_totalsText's placeholders in that
// order.
void TfmImportTransactions::updateTotals()
{
    int count = 0;
    Money in;
    Money out;
    for (const TImportSession::Row &r : m_session.Rows()) {
        if (!r.checked)
            continue;
        ++count;
        in += r.record.AmountIn;
        out += r.record.AmountOut;
    }
    const QLocale locale;
    laTotals->setText(FormatText(m_totalsText, {locale.toString(count), in.format(locale), out.format(locale)}));
}

void TfmImportTransactions::SetCategoryItem(int row, int catid)
{
    // Row indexes out of range are ignored. An example is -1, from a menu built with no current
    // row.
    if (row < 0 || row >= static_cast<int>(m_session.Rows().size()))
        return;
    m_session.SetCategoryItem(row, catid);
    m_model->refreshAll();
    updateTotals();
}

void TfmImportTransactions::EditRow(int row)
{
    if (row < 0 || row >= static_cast<int>(m_session.Rows().size()))
        return;
    // The row is changed only if the edit is confirmed. Cancelling leaves it as it was.
    TImportSession::Row &r = m_session.Rows()[static_cast<size_t>(row)];
    TTransaction edited = r.record;
    if (!TfmTransaction::EditTransaction(edited, m_dm, this, m_addCategory))
        return;
    // Checked before the record is replaced, because Unreadable looks at the row.
    const bool wasUnreadable = TImportSession::Unreadable(r);
    r.record = edited;
    r.categoryFromFile = false;
    // The user has given the row a date and an amount of its own.
    if (wasUnreadable) {
        r.unreadableText.clear();
        r.checked = true;
    }
    // The edited record is learnt from, and the rules are applied to the row again with its new
    // notes.
    m_session.Learn(r.record);
    m_session.ApplyRules(row, r.record.Notes);
    m_model->refreshAll();
    updateTotals();
}

QMenu *TfmImportTransactions::BuildCategoryMenu()
{
    // The menu is rebuilt on every use. `row` is captured now, so a choice applies to this row
    // even if the selection moves later.
    pmCategory->clear();
    const int row = currentRow();
    for (const int type : {ctExpenseCategory, ctIncomeCategory}) {
        const int before = static_cast<int>(pmCategory->actions().size());
        AddCategoryMenuItems(pmCategory, m_dm, type, [this, row](int id) { SetCategoryItem(row, id); });
        // A separator follows a category type only if that type added items.
        if (pmCategory->actions().size() > before)
            pmCategory->addSeparator();
    }
    QAction *addNew = pmCategory->addAction(TranslatedText(QStringLiteral("TfmMain"), 29083));
    addNew->setObjectName(QStringLiteral("mnAddNewCategory"));
    // Disabled when no add-category procedure was given. A new category is assigned only if its id
    // is above 0.
    addNew->setEnabled(static_cast<bool>(m_addCategory));
    connect(addNew, &QAction::triggered, this, [this, row] {
        const int id = m_addCategory ? m_addCategory(ctExpenseCategory) : 0;
        if (id > 0)
            SetCategoryItem(row, id);
    });
    return pmCategory;
}

// Errors from adding are shown, and 0 is returned as if nothing was added.
int TfmImportTransactions::AddImportedTransactions(const TAddTransactionProc &AddTransProc)
{
    try {
        return m_session.AddImportedTransactions(AddTransProc);
    } catch (const std::exception &e) {
        showError(QString::fromUtf8(e.what()));
        return 0;
    }
}

// Stores the box's choice, with -1 read as 0, but only when it differs from the last stored value.
void TfmImportTransactions::SaveDateOrder()
{
    const int chosen = std::max(cbQIFDateFormat->currentIndex(), 0);
    if (chosen != m_storedDateOrder) {
        m_dm.Storage().writeInteger(kDateOrderKey, chosen);
        m_storedDateOrder = chosen;
    }
}

// While reading, the next progress report sees the flag and stops the reading. The dialog stays
// open with the rows read so far.
void TfmImportTransactions::reject()
{
    // Closing the window while a file is read stops the reading first.
    if (m_reading) {
        m_stopRequested = true;
        return;
    }
    QDialog::reject();
}

bool TfmImportTransactions::eventFilter(QObject *watched, QEvent *event)
{
    // Enter in the file box loads the file instead of confirming the window.
    if (watched == edFileName && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            btReadFile->click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// A given file is read by the zero-delay timer once exec's event loop runs. Its name is set first,
// so showEvent skips the chooser. The answer is the session's result from adding, or 0 when the
// user cancels. The date order is saved either way.
int TfmImportTransactions::ShowForImport(Tdm &dm, const TAddTransactionProc &AddTransProc, QWidget *parent,
                                         const AddCategoryProc &addCategory, const QString &fileName)
{
    TfmImportTransactions window(dm, parent);
    window.setAddCategoryProc(addCategory);
    if (!fileName.isEmpty()) {
        window.edFileName->setText(fileName);
        QTimer::singleShot(0, &window, [&window, fileName] { window.ShowFile(fileName); });
    }
    const bool confirmed = window.exec() == QDialog::Accepted;
    const int last = confirmed ? window.AddImportedTransactions(AddTransProc) : 0;
    window.SaveDateOrder();
    return last;
}
