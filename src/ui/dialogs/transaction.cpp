/*
 * Builds and runs the transaction editor. The constructor lays out a row of three kind buttons,
 * then the date, category, notes and amount, wires the buttons and sets every caption through
 * Translate. Load copies a record into the widgets. kindSwitch keeps the category list in step
 * with the chosen kind and remembers the last pick of each list. Result merges the widgets back
 * into a copy of the loaded record through the data module. EditTransaction calls
 * setAddCategoryProc, Load, exec and Result in that order, and writes the caller's record only
 * when the dialog is accepted.
 */
#include "ui/dialogs/transaction.h"

#include "app/data_module.h"
#include "ui/category_box.h"
#include "model/clock.h"
#include "ui/dialogs/editor_mark.h"
#include "ui/main/calc_edit.h"
#include "ui/date_widgets.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

TfmTransaction::TfmTransaction(Tdm &dm, QWidget *parent)
    : QDialog(parent)
    , m_dm(dm)
{
    setObjectName(QStringLiteral("fmTransaction"));
    auto *grid = new QGridLayout(this);
    // A fixed size constraint makes the dialog take exactly the size its layout asks for, so the
    // user cannot resize it.
    grid->setSizeConstraint(QLayout::SetFixedSize);
    auto *kinds = new QHBoxLayout;
    auto *group = new QButtonGroup(this);
    kinds->addWidget(new TEditorMark(QColor(0x00, 0x99, 0x00), QColor(0x00, 0xFF, 0x00), this));
    // Each kind button carries its category list type in the "tag" property, which kindSwitch
    // reads. Refund is tagged with the expense type, so outflow and refund count as one list.
    const auto radio = [&](QRadioButton *&rb, const char *name, int tag) {
        rb = new QRadioButton(this);
        rb->setObjectName(QString::fromLatin1(name));
        rb->setProperty("tag", tag);
        group->addButton(rb);
        kinds->addWidget(rb);
        // Only clicked, not toggled, reaches kindSwitch, so a programmatic setChecked does not
        // switch the list; Load calls kindSwitch itself for that reason.
        connect(rb, &QRadioButton::clicked, this, [this, rb] { kindSwitch(rb); });
    };
    radio(rbOutFlow, "rbOutFlow", ttExpense);
    radio(rbInFlow, "rbInFlow", ttIncome);
    radio(rbRefund, "rbRefund", ttExpense);
    kinds->addStretch(1);
    grid->addLayout(kinds, 0, 0, 1, 2);

    const auto row = [&](QLabel *&label, const char *name, QWidget *buddy, int r) {
        label = new QLabel(this);
        label->setObjectName(QString::fromLatin1(name));
        label->setBuddy(buddy);
        // Row 3 holds the multi-line notes box, so its label sits at the top of the row instead of
        // centred.
        grid->addWidget(label, r, 0, r == 3 ? Qt::AlignTop : Qt::AlignVCenter);
        grid->addWidget(buddy, r, 1);
    };
    edDate = new QDateEdit(this);
    edDate->setObjectName(QStringLiteral("edDate"));
    edDate->setCalendarPopup(true);
    ShowInterfaceLanguageDates(edDate);
    row(laDate, "laDate", edDate, 1);
    cbCategory = new QComboBox(this);
    cbCategory->setObjectName(QStringLiteral("cbCategory"));
    cbCategory->setMaxVisibleItems(10);
    cbCategory->setMinimumWidth(220);
    m_categoryBox = new CategoryBox(cbCategory, m_dm);
    row(laSecond, "laSecond", cbCategory, 2);
    edNotes = new QPlainTextEdit(this);
    edNotes->setObjectName(QStringLiteral("edNotes"));
    edNotes->setTabChangesFocus(true);
    // The notes box is four text lines high plus a small margin.
    edNotes->setFixedHeight(edNotes->fontMetrics().lineSpacing() * 4 + 10);
    LimitNotesLength(edNotes, 198);
    row(Label5, "Label5", edNotes, 3);
    edAmount = new TCalcEdit(this);
    edAmount->setObjectName(QStringLiteral("edAmount"));
    row(Label4, "Label4", edAmount, 4);

    auto *buttons = new QDialogButtonBox(this);
    btSave = buttons->addButton(QString(), QDialogButtonBox::AcceptRole);
    btSave->setObjectName(QStringLiteral("btSave"));
    btSave->setDefault(true);
    btCancel = buttons->addButton(QString(), QDialogButtonBox::RejectRole);
    btCancel->setObjectName(QStringLiteral("btCancel"));
    grid->addWidget(buttons, 5, 0, 1, 2);
    connect(btSave, &QPushButton::clicked, this, [this] {
        if (ConfirmSave())
            accept();
    });
    connect(btCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Enter in the amount box runs the Save path. If ConfirmSave refuses, the dialog stays open
    // and focus moves on to the category box.
    connect(edAmount, &TCalcEdit::enterPressed, this, [this] {
        btSave->click();
        cbCategory->setFocus();
    });

    // Each caption first gets its English text, so every label has a value before the translator
    // applies the current language.
    for (const int id : {28001, 28002, 28003, 28004, 28005, 28006, 28007, 28008, 28009, 28010})
        Translate(id, EnglishText(GetTranslateSectionName(), id));
    GetTranslator().Translate(this);

    edDate->setDate(Today());
    // No list has a remembered choice yet; kindSwitch falls back to this id when a list's own
    // memory cannot be selected.
    lastItemId.fill(UnknownCategoryId);
}

TfmTransaction::~TfmTransaction()
{
    // Paired with the translator call in the constructor.
    GetTranslator().RemoveForm(this);
}

void TfmTransaction::Translate(int iKey, const QString &value)
{
    switch (iKey) {
    case 28001:
        setWindowTitle(value);
        break;
    case 28002:
        laDate->setText(value);
        break;
    case 28003:
        laSecond->setText(value);
        break;
    case 28004:
        Label4->setText(value);
        break;
    case 28005:
        Label5->setText(value);
        break;
    case 28006:
        btSave->setText(value);
        break;
    case 28007:
        btCancel->setText(value);
        break;
    case 28008:
        rbOutFlow->setText(value);
        break;
    case 28009:
        rbInFlow->setText(value);
        break;
    case 28010:
        rbRefund->setText(value);
        break;
    default:
        break;
    }
}

void TfmTransaction::Load(const TTransaction &T)
{
    // The unchanged record is kept so Result can keep the fields the editor does not show.
    Transaction = T;
    edDate->setDate(T.Date.isValid() ? T.Date : Today());
    TTransaction repaired = T;
    // The kind, category and amount are taken from a copy that the data module has passed through
    // FixTransactionType, so the radio choice matches the repaired type.
    m_dm.FixTransactionType(repaired);
    QRadioButton *rb = repaired.TransactionType == ttIncome ? rbInFlow
                       : repaired.TransactionType == ttRefund ? rbRefund
                                                              : rbOutFlow;
    rb->setChecked(true);
    kindSwitch(rb);
    // A category that is no longer in the list leaves the box empty.
    if (!m_categoryBox->selectId(repaired.Category))
        m_categoryBox->clearChoice();
    // Expense reads AmountOut; income and refund both read AmountIn.
    edAmount->setValue(repaired.TransactionType == ttExpense ? repaired.AmountOut : repaired.AmountIn);
    edNotes->setPlainText(repaired.Notes);
}

void TfmTransaction::kindSwitch(QRadioButton *rb)
{
    // When the tag differs from the previous kind, the current category is stored under the old
    // list's type and the new list's stored choice is tried. For example, switching from outflow
    // to income stores the expense pick and selects the remembered income pick, or the unknown
    // category if that one is not in the list.
    const int t = rb->property("tag").toInt();
    if (lastItemType > 0)
        lastItemId[static_cast<size_t>(lastItemType)] = m_categoryBox->currentId();
    // Expense and refund share one list: the choice stays. Otherwise the list's own last choice.
    m_categoryBox->setType(currentType());
    if (lastItemType != t && !m_categoryBox->selectId(lastItemId[static_cast<size_t>(t)]))
        m_categoryBox->selectId(UnknownCategoryId);
    lastItemType = t;
}

void TfmTransaction::setAddCategoryProc(AddCategoryProc proc)
{
    m_categoryBox->setAddCategoryProc(std::move(proc));
}

int TfmTransaction::currentType() const
{
    // The kind is read from the checked button, so Result always follows the radio state.
    if (rbInFlow->isChecked())
        return ttIncome;
    if (rbRefund->isChecked())
        return ttRefund;
    return ttExpense;
}

bool TfmTransaction::ConfirmSave()
{
    // A non-zero amount closes at once. A zero amount needs a Yes from the messenger, with No as
    // the default answer; without a messenger the editor stays open.
    if (!edAmount->value().isZero())
        return true;
    IMessenger *messenger = m_dm.messenger();
    return messenger
           && messenger->ShowMessage(TranslatedText(QStringLiteral("TfmMain"), 29118), MessageIcon::Warning,
                                     MessageButtons::YesNo, MessageAnswer::No)
                  == MessageAnswer::Yes;
}

TTransaction TfmTransaction::Result() const
{
    // The data module writes the edited fields over a copy of the loaded record.
    TTransaction t = Transaction;
    m_dm.AssignTransaction(t, edDate->date(), currentType(), m_categoryBox->currentId(), edAmount->value(),
                           edNotes->toPlainText());
    return t;
}

bool TfmTransaction::EditTransaction(TTransaction &T, Tdm &dm, QWidget *parent, const AddCategoryProc &addCategory)
{
    // The dialog lives on the stack, so its widgets are gone once the function returns.
    TfmTransaction dialog(dm, parent);
    dialog.setAddCategoryProc(addCategory);
    dialog.Load(T);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    T = dialog.Result();
    return true;
}
