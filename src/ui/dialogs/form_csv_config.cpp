/*
 * Builds and runs the dialog that maps the columns of a CSV statement to transaction fields.
 * GetCSVConfig constructs the dialog and hands it the sign memory. It then calls prepareView,
 * which opens the file, fills each column box with a "do not use" entry plus the file's column
 * names, and applies the columns PreselectCSVColumns proposes; only after that is the dialog shown
 * modally. In every column box, entry i stands for column i-1 and entry 0 means unused, and Config
 * turns those entries back into column numbers over a copy of the proposal. Changing the separator
 * runs prepareView again, and a failed read there closes the dialog as cancelled.
 */
#include "ui/dialogs/form_csv_config.h"

#include "model/user_interaction.h"
#include "ui/dialogs/csv_table_model.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// The text ids Translate understands. The constructor sets the English text of each and then lets
// the translator apply the current language; TranslatedTextIds returns this same list.
const QList<int> kTextIds{16001, 16002, 16003, 16004, 16005, 16006, 16007, 16008, 16009, 16010, 16011, 16012,
                          16013};

// The entries of the separator box; "[Tab]" stands for the tab character.
const QStringList kSeparators{QStringLiteral(","), QStringLiteral(";"), QStringLiteral("[Tab]"),
                              QStringLiteral(":"), QStringLiteral("@")};

// Entry 0 is "do not use", so column c sits at entry c+1. A negative column, or one with no entry,
// falls back to entry 0: with 3 columns the box has 4 entries, so column 2 selects entry 3 and
// column 3 selects entry 0.
void setBoxColumn(QComboBox *box, int column)
{
    box->setCurrentIndex(column >= 0 && column + 1 < box->count() ? column + 1 : 0);
}

} // namespace

// Every widget must exist before the translation loop at the end, because Translate writes into
// them. The file is not read here; prepareView must run before the dialog is shown.
TfmCSVConfig::TfmCSVConfig(const QString &fileName, IMessenger *messenger, QWidget *parent)
    : QDialog(parent)
    , m_fileName(fileName)
    , m_messenger(messenger)
{
    setObjectName(QStringLiteral("fmCSVConfig"));
    auto *top = new QHBoxLayout(this);
    auto *left = new QVBoxLayout;
    auto *form = new QFormLayout;
    left->addLayout(form);
    top->addLayout(left);

    laFieldSeparator = new QLabel(QStringLiteral("Field Separator:"), this);
    cbFieldSeparator = new QComboBox(this);
    cbFieldSeparator->setObjectName(QStringLiteral("cbFieldSeparator"));
    cbFieldSeparator->setAccessibleName(QStringLiteral("Field Separator"));
    cbFieldSeparator->addItems(kSeparators);
    // The locale's list separator is preselected, and it is added to the box when it is none of
    // the fixed entries. A tab is written as "[Tab]" so findText can match it.
    const QChar localeSeparator = LocaleListSeparator();
    QString localeEntry = localeSeparator == u'\t' ? QStringLiteral("[Tab]") : QString(localeSeparator);
    if (cbFieldSeparator->findText(localeEntry) < 0)
        cbFieldSeparator->addItem(localeEntry);
    // This runs before the currentIndexChanged connection further down, so preselecting does not
    // read the file.
    cbFieldSeparator->setCurrentIndex(cbFieldSeparator->findText(localeEntry));
    laFieldSeparator->setBuddy(cbFieldSeparator);
    form->addRow(laFieldSeparator, cbFieldSeparator);

    // Creates a column box and its label through addColumnBox, which registers the box in
    // m_columnBoxes in form order, and adds them as one form row.
    const auto row = [&](const char *name, QLabel *&label) {
        QComboBox *box = addColumnBox(name, label);
        form->addRow(label, box);
        return box;
    };
    cbDate = row("cbDate", laDate);
    cbAccountNumber = row("cbAccountNumber", laAccountNumber);
    cbCheckNumber = row("cbCheckNumber", laCheckNumber);
    // When checked, the amount boxes become separate credit and debit columns; updateAmountLabel
    // relabels and shows or hides them.
    ckTwoAmounts = new QCheckBox(QStringLiteral("Credit/Debit"), this);
    ckTwoAmounts->setObjectName(QStringLiteral("ckTwoAmounts"));
    form->addRow(QString(), ckTwoAmounts);
    cbAmountIn = row("cbAmountIn", laAmountIn);
    laAmountIn->setObjectName(QStringLiteral("laAmountIn"));
    cbAmountOut = row("cbAmountOut", laAmountOut);
    laAmountOut->setObjectName(QStringLiteral("laAmountOut"));
    // Card exports list charges as positive amounts; one amount column cannot say so itself.
    ckChargesPositive = new QCheckBox(this);
    ckChargesPositive->setObjectName(QStringLiteral("ckChargesPositive"));
    form->addRow(QString(), ckChargesPositive);
    cbDescription1 = row("cbDescription1", laDescription1);
    cbDescription2 = row("cbDescription2", laDescription2);
    // Translate has no case for this label, so its text is set only here.
    laDescription2->setText(QStringLiteral("Description 2:"));
    cbReference = row("cbReference", laReference);
    cbCategory = row("cbCategory", laCategory);
    laCategory->setObjectName(QStringLiteral("laCategory"));
    left->addStretch(1);

    auto *buttons = new QDialogButtonBox(this);
    // The button texts start empty; Translate fills them from ids 16002 and 16003.
    btProceed = buttons->addButton(QString(), QDialogButtonBox::AcceptRole);
    btProceed->setObjectName(QStringLiteral("btProceed"));
    btProceed->setDefault(true);
    btCancel = buttons->addButton(QString(), QDialogButtonBox::RejectRole);
    btCancel->setObjectName(QStringLiteral("btCancel"));
    left->addWidget(buttons);
    // Proceed stays disabled until canProceed holds; updateState keeps it in step.
    connect(btProceed, &QPushButton::clicked, this, &QDialog::accept);
    connect(btCancel, &QPushButton::clicked, this, &QDialog::reject);

    CSVGrid = new QTableView(this);
    CSVGrid->setObjectName(QStringLiteral("CSVGrid"));
    CSVGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    CSVGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    CSVGrid->setWordWrap(false);
    CSVGrid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Rows have a fixed height of one text line plus 6 pixels.
    CSVGrid->verticalHeader()->setDefaultSectionSize(CSVGrid->fontMetrics().height() + 6);
    // Every column is 20 characters wide.
    CSVGrid->horizontalHeader()->setDefaultSectionSize(CSVGrid->fontMetrics().averageCharWidth() * 20);
    CSVGrid->setMinimumSize(520, 360);
    // The model is a child of the dialog; prepareView hands it each table that is read.
    m_model = new CsvTableModel(this);
    CSVGrid->setModel(m_model);
    top->addWidget(CSVGrid, 1);

    // Switching between one and two amount columns relabels the boxes and checks again whether
    // Proceed is allowed.
    connect(ckTwoAmounts, &QCheckBox::toggled, this, [this] {
        updateAmountLabel();
        updateState();
    });
    // A new separator reads the file again. If that fails, the error has already been shown and
    // the dialog closes as rejected, so Config reports complete as false.
    connect(cbFieldSeparator, &QComboBox::currentIndexChanged, this, [this] {
        if (!prepareView())
            reject();
    });

    // The English texts are set first, so every text has a value before the translator applies the
    // current language.
    for (const int id : kTextIds)
        Translate(id, EnglishText(GetTranslateSectionName(), id));
    GetTranslator().Translate(this);
    // Translate only stores the text for id 16006; this call puts it on the amount label.
    updateAmountLabel();
    resize(980, 520);
}

TfmCSVConfig::~TfmCSVConfig()
{
    // Takes the form off the translator before its widgets are destroyed.
    GetTranslator().RemoveForm(this);
}

QList<int> TfmCSVConfig::TranslatedTextIds()
{
    return kTextIds;
}

// The box starts empty and fillColumnBoxes gives it its entries. The label comes back through the
// reference so the caller's member points to it. Each later change of selection recolours the box
// and checks Proceed again.
QComboBox *TfmCSVConfig::addColumnBox(const char *name, QLabel *&label)
{
    auto *box = new QComboBox(this);
    box->setObjectName(QString::fromLatin1(name));
    box->setMinimumWidth(200);
    label = new QLabel(this);
    label->setBuddy(box);
    m_columnBoxes.append(box);
    connect(box, &QComboBox::currentIndexChanged, this, [this, box] { columnChosen(box); });
    return box;
}

// Ids that are not listed fall to default and are ignored. 16006 is stored rather than shown,
// because updateAmountLabel chooses between it and "Credit (In):". 16010 renames entry 0 of boxes
// that are already filled and is kept for later fills.
void TfmCSVConfig::Translate(int iKey, const QString &value)
{
    switch (iKey) {
    case 16001:
        setWindowTitle(value);
        CSVGrid->setAccessibleName(value);
        break;
    case 16002:
        btProceed->setText(value);
        break;
    case 16003:
        btCancel->setText(value);
        break;
    case 16004:
        laDate->setText(value);
        break;
    case 16005:
        laAccountNumber->setText(value);
        break;
    case 16006:
        m_amountText = value;
        break;
    case 16007:
        laDescription1->setText(value);
        break;
    case 16008:
        laCheckNumber->setText(value);
        break;
    case 16009:
        laReference->setText(value);
        break;
    case 16010:
        m_doNotUseText = value;
        for (QComboBox *box : std::as_const(m_columnBoxes)) {
            if (box->count() > 0)
                box->setItemText(0, value);
        }
        break;
    case 16011:
        laCategory->setText(value);
        break;
    case 16012:
        laAmountOut->setText(value);
        break;
    case 16013:
        ckChargesPositive->setText(value);
        break;
    default:
        break;
    }
}

bool TfmCSVConfig::prepareView()
{
    QString error;
    // The first time the separator the file shows is taken; afterwards the one chosen.
    const QChar separator = m_table ? GetFieldSeparator(cbFieldSeparator->currentText()) : QChar();
    std::unique_ptr<CsvTable> table = OpenCSVFile(m_fileName, separator, &error);
    // On failure the previous table, model and boxes stay as they were.
    if (!table) {
        if (m_messenger)
            m_messenger->ShowMessage(error, MessageIcon::Error);
        return false;
    }
    // The table is shared by the dialog, the model and, through Config, the caller.
    m_table = std::move(table);
    m_model->setTable(m_table);
    // Signals are blocked during the fill, so columnChosen does not run for each box until the
    // loop further down.
    fillColumnBoxes();
    // Only on the first read: the separator found in the file is shown in the box. Signals are
    // blocked so that showing it does not start prepareView again.
    if (separator.isNull() && !m_table->Separator.isNull()) {
        const QString entry = m_table->Separator == u'\t' ? QStringLiteral("[Tab]") : QString(m_table->Separator);
        if (cbFieldSeparator->findText(entry) < 0)
            cbFieldSeparator->addItem(entry);
        const QSignalBlocker block(cbFieldSeparator);
        cbFieldSeparator->setCurrentIndex(cbFieldSeparator->findText(entry));
    }

    // The columns the import core proposes; what the dialog does not show is kept as proposed.
    TCSVConfig &proposal = m_proposal;
    // Resetting the proposal means nothing from an earlier read survives; PreselectCSVColumns
    // fills it from the dataset.
    proposal = TCSVConfig();
    proposal.CSVDataset = m_table;
    PreselectCSVColumns(proposal);
    {
        // Blocked so the toggled handler does not run yet; the label and state are updated at the
        // end.
        const QSignalBlocker block(ckTwoAmounts);
        ckTwoAmounts->setChecked(proposal.TwoAmountFields);
    }
    // A switch remembered for these exact column names wins over the proposed one. Without a
    // recall function, the proposal is used.
    const std::optional<bool> remembered
        = m_signMemory.recall ? m_signMemory.recall(m_table->Columns) : std::optional<bool>();
    ckChargesPositive->setChecked(remembered.value_or(proposal.ChargesPositive));
    setBoxColumn(cbDate, proposal.DateField);
    setBoxColumn(cbAccountNumber, proposal.AccountField);
    setBoxColumn(cbCheckNumber, proposal.CheckNumField);
    setBoxColumn(cbAmountIn, proposal.AmountInField);
    setBoxColumn(cbAmountOut, proposal.AmountOutField);
    setBoxColumn(cbDescription1, proposal.Description1Field);
    setBoxColumn(cbDescription2, proposal.Description2Field);
    setBoxColumn(cbReference, proposal.ReferenceField);
    setBoxColumn(cbCategory, proposal.CategoryField);
    // A box set to entry 0 still had index 0 from the fill, so no signal ran for it; this loop
    // colours every box and updates Proceed.
    for (QComboBox *box : std::as_const(m_columnBoxes))
        columnChosen(box);
    updateAmountLabel();
    updateState();
    return true;
}

// Entry 0 is the "do not use" text and the columns follow in file order, which is where the +1
// offset comes from.
void TfmCSVConfig::fillColumnBoxes()
{
    for (QComboBox *box : std::as_const(m_columnBoxes)) {
        const QSignalBlocker block(box);
        // With signals blocked, clearing does not call columnChosen with index -1.
        box->clear();
        box->addItem(m_doNotUseText);
        box->addItems(m_table->Columns);
    }
}

void TfmCSVConfig::columnChosen(QComboBox *box)
{
    // "Do not use" shows in red, so an unmapped column stands out.
    QPalette palette = this->palette();
    // Starting from the dialog's palette means a box that moves from "do not use" to a column
    // loses its red. Index -1, an empty box, counts as unused too.
    if (box->currentIndex() <= 0) {
        palette.setColor(QPalette::ButtonText, Qt::red);
        palette.setColor(QPalette::Text, Qt::red);
    }
    box->setPalette(palette);
    updateState();
}

void TfmCSVConfig::updateAmountLabel()
{
    // With two amount columns the first box is the credit column. Otherwise it is the single
    // amount column, labelled with the text from id 16006.
    const bool two = ckTwoAmounts->isChecked();
    laAmountIn->setText(two ? QStringLiteral("Credit (In):") : m_amountText);
    laAmountOut->setVisible(two);
    cbAmountOut->setVisible(two);
    // Credit and debit columns say which way the money went.
    ckChargesPositive->setVisible(!two);
}

bool TfmCSVConfig::canProceed() const
{
    // Index 0 is unused. For example, date at entry 1 and amount at entry 0 blocks Proceed; with
    // two amounts the debit box must be past entry 0 as well.
    if (cbDate->currentIndex() <= 0 || cbAmountIn->currentIndex() <= 0)
        return false;
    return !ckTwoAmounts->isChecked() || cbAmountOut->currentIndex() > 0;
}

void TfmCSVConfig::updateState()
{
    // The column boxes are connected before this button is created, so the null check is needed.
    if (btProceed)
        btProceed->setEnabled(canProceed());
}

TCSVConfig TfmCSVConfig::Config() const
{
    // Starting from the proposal keeps the fields the dialog does not show as they were proposed.
    // Each box index minus one gives the column: a date box at entry 3 gives DateField 2, and
    // entry 0 gives -1.
    TCSVConfig c = m_proposal;
    // The result is also Rejected when a separator change could not read the file.
    c.complete = result() == QDialog::Accepted;
    c.DateField = cbDate->currentIndex() - 1;
    c.AccountField = cbAccountNumber->currentIndex() - 1;
    c.CheckNumField = cbCheckNumber->currentIndex() - 1;
    c.TwoAmountFields = ckTwoAmounts->isChecked();
    c.AmountInField = cbAmountIn->currentIndex() - 1;
    // The debit column only counts with two amounts; otherwise it is -1, whatever the hidden box
    // shows.
    c.AmountOutField = c.TwoAmountFields ? cbAmountOut->currentIndex() - 1 : -1;
    c.Description1Field = cbDescription1->currentIndex() - 1;
    c.Description2Field = cbDescription2->currentIndex() - 1;
    c.ReferenceField = cbReference->currentIndex() - 1;
    c.CategoryField = cbCategory->currentIndex() - 1;
    // The switch only applies to a single amount column, since it is hidden otherwise.
    c.ChargesPositive = !c.TwoAmountFields && ckChargesPositive->isChecked();
    c.CSVDataset = m_table;
    return c;
}

// The dialog lives on the stack for one run. If the first read fails, a default TCSVConfig comes
// back without the dialog being shown. On cancel the dataset is dropped.
TCSVConfig TfmCSVConfig::GetCSVConfig(const QString &aFileName, IMessenger *messenger, QWidget *parent,
                                      const SignMemory &signMemory)
{
    TfmCSVConfig dialog(aFileName, messenger, parent);
    dialog.setSignMemory(signMemory);
    if (!dialog.prepareView())
        return {};
    dialog.exec();
    TCSVConfig config = dialog.Config();
    if (!config.complete) {
        config.CSVDataset.reset();
        return config;
    }
    // The choice is only kept for single-column layouts, where the switch is shown. keep gets the
    // column names, the switch as chosen and as proposed.
    if (signMemory.keep && !config.TwoAmountFields)
        signMemory.keep(config.CSVDataset->Columns, config.ChargesPositive, dialog.m_proposal.ChargesPositive);
    return config;
}
