#include "ui/dialogs/transaction.h"

#include "app/data_module.h"
#include "model/clock.h"
#include "ui/dialogs/editor_mark.h"
#include "ui/main/calc_edit.h"
#include "ui/main/grid_view.h"
#include "ui/main/qt_colors.h"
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

void FillCategoryCombo(QComboBox *combo, const Tdm &dm, int aType)
{
    const QSignalBlocker block(combo);
    combo->clear();
    const TCategoryList *list = dm.GetCategoryList(aType);
    if (!list)
        return;
    const int last = static_cast<int>(list->size()) - 1;
    for (int i = 0; i <= last; ++i) {
        const TCategory *c = list->at(i);
        combo->addItem(c->Name, c->Id);
        // The placeholders at both ends get no swatch.
        if (i > 0 && i < last)
            combo->setItemData(i, c->Id, GridRole::CategoryId);
    }
    combo->setCurrentIndex(-1);
}

int CategoryListActivated(QComboBox *combo, const Tdm &dm, int type, int index, int lastFirstItemIndex,
                          const std::function<int(int aType)> &addCategory)
{
    if (index != combo->count() - 1)
        return index;
    const int newId = addCategory ? addCategory(type) : 0;
    const int newIndex = newId > 0 ? dm.GetCategoryIndex(type, newId) : -1;
    if (newIndex < 0) {
        combo->setCurrentIndex(lastFirstItemIndex);
        return lastFirstItemIndex;
    }
    FillCategoryCombo(combo, dm, combo->property("tag").toInt());
    combo->setCurrentIndex(newIndex);
    return newIndex;
}

TfmTransaction::TfmTransaction(Tdm &dm, QWidget *parent)
    : QDialog(parent)
    , m_dm(dm)
{
    setObjectName(QStringLiteral("fmTransaction"));
    auto *grid = new QGridLayout(this);
    grid->setSizeConstraint(QLayout::SetFixedSize);
    auto *kinds = new QHBoxLayout;
    auto *group = new QButtonGroup(this);
    kinds->addWidget(new TEditorMark(QColor(0x00, 0x99, 0x00), QColor(0x00, 0xFF, 0x00), this));
    const auto radio = [&](QRadioButton *&rb, const char *name, int tag) {
        rb = new QRadioButton(this);
        rb->setObjectName(QString::fromLatin1(name));
        rb->setProperty("tag", tag);
        group->addButton(rb);
        kinds->addWidget(rb);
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
    auto *swatches = new TGridDelegate(cbCategory);
    swatches->setCategoryLookup([this](int id) { return m_dm.GetCategoryById(0, id); });
    cbCategory->setItemDelegate(swatches);
    row(laSecond, "laSecond", cbCategory, 2);
    edNotes = new QPlainTextEdit(this);
    edNotes->setObjectName(QStringLiteral("edNotes"));
    edNotes->setTabChangesFocus(true);
    edNotes->setFixedHeight(edNotes->fontMetrics().lineSpacing() * 4 + 10);
    connect(edNotes, &QPlainTextEdit::textChanged, this, [this] {
        // At most 198 characters, as the notes box always allowed.
        const QString text = edNotes->toPlainText();
        if (text.size() > 198) {
            edNotes->setPlainText(text.left(198));
            edNotes->moveCursor(QTextCursor::End);
        }
    });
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
    connect(edAmount, &TCalcEdit::enterPressed, this, [this] {
        btSave->click();
        cbCategory->setFocus();
    });
    connect(cbCategory, &QComboBox::activated, this, &TfmTransaction::categoryActivated);

    for (const int id : {28001, 28002, 28003, 28004, 28005, 28006, 28007, 28008, 28009, 28010})
        Translate(id, EnglishText(GetTranslateSectionName(), id));
    GetTranslator().Translate(this);

    edDate->setDate(Today());
    lastItemIndex.fill(0);
}

TfmTransaction::~TfmTransaction()
{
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
    Transaction = T;
    edDate->setDate(T.Date.isValid() ? T.Date : Today());
    TTransaction repaired = T;
    m_dm.FixTransactionType(repaired);
    QRadioButton *rb = repaired.TransactionType == ttIncome ? rbInFlow
                       : repaired.TransactionType == ttRefund ? rbRefund
                                                              : rbOutFlow;
    rb->setChecked(true);
    kindSwitch(rb);
    const int index = m_dm.GetCategoryIndex(rb->property("tag").toInt(), repaired.Category);
    // A category that is no longer in the list leaves the box empty.
    cbCategory->setCurrentIndex(index > 0 && index < cbCategory->count() - 1 ? index : (index == 0 ? 0 : -1));
    edAmount->setValue(repaired.TransactionType == ttExpense ? repaired.AmountOut : repaired.AmountIn);
    edNotes->setPlainText(repaired.Notes);
}

void TfmTransaction::kindSwitch(QRadioButton *rb)
{
    const int t = rb->property("tag").toInt();
    const int previous = cbCategory->property("tag").toInt();
    if (previous > 0)
        lastItemIndex[previous] = cbCategory->currentIndex();
    cbCategory->setProperty("tag", t);
    const int keep = cbCategory->currentIndex();
    FillCategoryCombo(cbCategory, m_dm, t);
    // Expense and refund share one list: the selection stays. Otherwise the list's own last choice.
    int restore = lastItemType > 0 ? lastItemIndex[t] : 0;
    if (lastItemType == t)
        restore = keep;
    restore = std::max(restore, 0);
    lastItemType = t;
    if (restore < cbCategory->count() && cbCategory->currentIndex() < 0)
        cbCategory->setCurrentIndex(restore);
    lastFirstItemIndex = cbCategory->currentIndex();
}

void TfmTransaction::categoryActivated(int index)
{
    lastFirstItemIndex = CategoryListActivated(cbCategory, m_dm, currentType(), index, lastFirstItemIndex, m_addCategory);
}

int TfmTransaction::currentType() const
{
    if (rbInFlow->isChecked())
        return ttIncome;
    if (rbRefund->isChecked())
        return ttRefund;
    return ttExpense;
}

bool TfmTransaction::ConfirmSave()
{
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
    TTransaction t = Transaction;
    const int index = cbCategory->currentIndex() < cbCategory->count() - 1 ? cbCategory->currentIndex() : -1;
    m_dm.AssignTransaction(t, edDate->date(), currentType(), index, edAmount->value(), edNotes->toPlainText());
    return t;
}

bool TfmTransaction::EditTransaction(TTransaction &T, Tdm &dm, QWidget *parent, const AddCategoryProc &addCategory)
{
    TfmTransaction dialog(dm, parent);
    dialog.setAddCategoryProc(addCategory);
    dialog.Load(T);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    T = dialog.Result();
    return true;
}
