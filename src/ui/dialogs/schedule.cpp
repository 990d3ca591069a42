/*
 * Builds and runs the editor of one recurring schedule: start date, optional end date, kind of
 * recurrence, expense or income side, category, notes, amount and a hold flag. EditSchedule
 * creates the dialog, copies a TSchedule into the controls through Load, runs it modally and,
 * after either save button, replaces the caller's schedule with Result. Result starts from the
 * loaded schedule and lets the data module's AssignSchedule write the edited values into it, so
 * fields the editor does not show keep their values. The Save and Process button is enabled only
 * when the dates allow processing now, and which save button is the default follows that state.
 */
#include "ui/dialogs/schedule.h"

#include "app/data_module.h"
#include "model/clock.h"
#include "recurring/schedule_kinds.h"
#include "ui/dialogs/editor_mark.h"
#include "ui/dialogs/transaction.h"
#include "ui/main/calc_edit.h"
#include "ui/category_box.h"
#include "ui/date_widgets.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>

namespace {

constexpr int kNotesLength = 198;

// Every date box gets a calendar popup and shows its dates in the interface language.
QDateEdit *dateEdit(QWidget *parent, const char *name)
{
    auto *edit = new QDateEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setCalendarPopup(true);
    ShowInterfaceLanguageDates(edit);
    return edit;
}

} // namespace

TfmSchedule::TfmSchedule(Tdm &dm, QWidget *parent)
    : QDialog(parent)
    , m_dm(dm)
{
    setObjectName(QStringLiteral("fmSchedule"));
    auto *grid = new QGridLayout(this);
    grid->setSizeConstraint(QLayout::SetFixedSize);

    auto *kinds = new QHBoxLayout;
    auto *group = new QButtonGroup(this);
    auto *mark = new TEditorMark(QColor(0x00, 0x99, 0x99), QColor(0x00, 0xFF, 0xFF), this);
    mark->setFixedSize(14, 14);
    kinds->addWidget(mark);
    // Each radio carries its transaction type in the "tag" property that kindSwitch reads. The
    // handler is tied to clicked, which setChecked does not emit, so code that checks a radio must
    // call kindSwitch itself.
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
    // This does not set the category box's type; Load does that through kindSwitch.
    rbOutFlow->setChecked(true);
    kinds->addStretch(1);
    grid->addLayout(kinds, 0, 0, 1, 2);

    const auto label = [this](QLabel *&l, const char *name, QWidget *buddy) {
        l = new QLabel(this);
        l->setObjectName(QString::fromLatin1(name));
        if (buddy)
            l->setBuddy(buddy);
    };

    edDate = dateEdit(this, "edDate");
    SpeedButton1 = new QPushButton(this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setAutoDefault(false);
    auto *startRow = new QHBoxLayout;
    startRow->addWidget(edDate, 1);
    startRow->addWidget(SpeedButton1);
    label(laDate, "laDate", edDate);
    grid->addWidget(laDate, 1, 0);
    grid->addLayout(startRow, 1, 1);

    ckEndDate = new QCheckBox(this);
    ckEndDate->setObjectName(QStringLiteral("ckEndDate"));
    edDateEnd = dateEdit(this, "edDateEnd");
    Label2 = new QLabel(this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setEnabled(false);
    // The picker and the "no end date" text take turns in one place.
    auto *endStack = new QStackedWidget(this);
    endStack->addWidget(Label2);
    endStack->addWidget(edDateEnd);
    endStack->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto *endRow = new QHBoxLayout;
    endRow->addWidget(ckEndDate);
    endRow->addWidget(endStack, 1);
    label(Label1, "Label1", ckEndDate);
    grid->addWidget(Label1, 2, 0);
    grid->addLayout(endRow, 2, 1);
    // toggled also fires for changes made in code, so Load's setChecked switches the stack too;
    // index 0 is the disabled "no end" text, index 1 the picker.
    connect(ckEndDate, &QCheckBox::toggled, endStack, [endStack](bool on) { endStack->setCurrentIndex(on ? 1 : 0); });

    cbScheduleType = new QComboBox(this);
    cbScheduleType->setObjectName(QStringLiteral("cbScheduleType"));
    cbScheduleType->setMaxVisibleItems(12);
    label(laScheduleType, "laScheduleType", cbScheduleType);
    grid->addWidget(laScheduleType, 3, 0);
    grid->addWidget(cbScheduleType, 3, 1);

    cbCategory = new QComboBox(this);
    cbCategory->setObjectName(QStringLiteral("cbCategory"));
    cbCategory->setMaxVisibleItems(10);
    cbCategory->setMinimumWidth(240);
    m_categoryBox = new CategoryBox(cbCategory, m_dm);
    label(laSecond, "laSecond", cbCategory);
    grid->addWidget(laSecond, 4, 0);
    grid->addWidget(cbCategory, 4, 1);

    edNotes = new QPlainTextEdit(this);
    edNotes->setObjectName(QStringLiteral("edNotes"));
    edNotes->setTabChangesFocus(true);
    // Four text lines plus 10 pixels.
    edNotes->setFixedHeight(edNotes->fontMetrics().lineSpacing() * 4 + 10);
    LimitNotesLength(edNotes, kNotesLength);
    label(Label5, "Label5", edNotes);
    grid->addWidget(Label5, 5, 0, Qt::AlignTop);
    grid->addWidget(edNotes, 5, 1);

    edAmount = new TCalcEdit(this);
    edAmount->setObjectName(QStringLiteral("edAmount"));
    label(Label4, "Label4", edAmount);
    grid->addWidget(Label4, 6, 0);
    grid->addWidget(edAmount, 6, 1);

    ckScheduleHold = new QCheckBox(this);
    ckScheduleHold->setObjectName(QStringLiteral("ckScheduleHold"));
    grid->addWidget(ckScheduleHold, 7, 1);

    auto *buttons = new QDialogButtonBox(this);
    btSaveAndProcess = buttons->addButton(QString(), QDialogButtonBox::AcceptRole);
    btSaveAndProcess->setObjectName(QStringLiteral("btSaveAndProcess"));
    btSave = buttons->addButton(QString(), QDialogButtonBox::AcceptRole);
    btSave->setObjectName(QStringLiteral("btSave"));
    btCancel = buttons->addButton(QString(), QDialogButtonBox::RejectRole);
    btCancel->setObjectName(QStringLiteral("btCancel"));
    grid->addWidget(buttons, 8, 0, 1, 2);
    btSaveAndProcess->setDefault(true);
    // Save and Process ends the dialog with the SaveAndProcess code, Save with Accepted; both go
    // through trySave, so a zero amount can still be refused.
    connect(btSaveAndProcess, &QPushButton::clicked, this, [this] { trySave(SaveAndProcess); });
    connect(btSave, &QPushButton::clicked, this, [this] { trySave(QDialog::Accepted); });
    connect(btCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Enter in the amount box presses the default button, whichever that is now.
    connect(edAmount, &TCalcEdit::enterPressed, this,
            [this] { (btSaveAndProcess->isDefault() ? btSaveAndProcess : btSave)->click(); });

    connect(SpeedButton1, &QPushButton::clicked, this, [this] {
        edDate->setDate(Today());
        UpdateSaveAndProcess();
    });
    // Every date change works out again whether processing now is allowed.
    connect(edDate, &QDateEdit::dateChanged, this, &TfmSchedule::UpdateSaveAndProcess);
    connect(edDateEnd, &QDateEdit::dateChanged, this, &TfmSchedule::UpdateSaveAndProcess);
    // clicked, not toggled, so only the user's tick runs the clamp here; Load calls ckEndDateClick
    // itself.
    connect(ckEndDate, &QCheckBox::clicked, this, &TfmSchedule::ckEndDateClick);

    // Every control gets its English text first; the form is then handed to the translator, and
    // the destructor removes it from there again.
    for (const int id : TranslatedTextIds())
        Translate(id, EnglishText(GetTranslateSectionName(), id));
    GetTranslator().Translate(this);

    edDateEnd->setDate(Today());
    cbScheduleType->addItems(m_dm.ScheduleTypes());
    // No side has a remembered category yet, so each falls back to Unknown the first time it is
    // shown.
    lastItemId.fill(UnknownCategoryId);
}

TfmSchedule::~TfmSchedule()
{
    GetTranslator().RemoveForm(this);
}

QList<int> TfmSchedule::TranslatedTextIds()
{
    return {27001, 27002, 27003, 27004, 27005, 27006, 27007, 27008, 27009, 27010, 27011, 27012, 27013, 27014, 27015, 27016};
}

void TfmSchedule::Translate(int iKey, const QString &value)
{
    switch (iKey) {
    case 27001:
        setWindowTitle(value);
        break;
    case 27002:
        laDate->setText(value);
        break;
    case 27003:
        laSecond->setText(value);
        break;
    case 27004:
        Label4->setText(value);
        break;
    case 27005:
        Label5->setText(value);
        break;
    case 27006:
        laScheduleType->setText(value);
        break;
    case 27007:
        Label1->setText(value);
        // The check box has no text of its own, so it uses the label's text without colons as its
        // accessible name: "End date:" becomes "End date".
        ckEndDate->setAccessibleName(QString(value).remove(u':'));
        break;
    case 27008:
        Label2->setText(value);
        break;
    case 27009:
        SpeedButton1->setText(value);
        break;
    case 27010:
        btSave->setText(value);
        break;
    case 27011:
        btCancel->setText(value);
        break;
    case 27012:
        rbOutFlow->setText(value);
        break;
    case 27013:
        rbInFlow->setText(value);
        break;
    case 27014:
        ckScheduleHold->setText(value);
        break;
    case 27015:
        btSaveAndProcess->setToolTip(value);
        break;
    case 27016:
        btSaveAndProcess->setText(value);
        break;
    default:
        break;
    }
}

void TfmSchedule::Load(const TSchedule &T)
{
    Schedule = T;
    // An invalid date means none was set; the box then shows today.
    edDate->setDate(T.Date.isValid() ? T.Date : Today());
    ckEndDate->setChecked(T.EndDate.isValid());
    // This runs before the stored end date is put in the picker, so the clamp acts on the old
    // picker value and a stored end date in the future is still shown unchanged.
    ckEndDateClick();
    edDateEnd->setDate(T.EndDate.isValid() ? T.EndDate : Today());
    // Any type outside the range 1 to ttRefund is treated as an expense.
    if (Schedule.TransactionType <= 0 || Schedule.TransactionType > ttRefund)
        Schedule.TransactionType = ttExpense;
    // Only income uses the income radio; expenses and refunds show on the expense side. kindSwitch
    // is called directly because setChecked does not emit clicked.
    QRadioButton *rb = Schedule.TransactionType == ttIncome ? rbInFlow : rbOutFlow;
    rb->setChecked(true);
    kindSwitch(rb);
    // A category the box cannot select on the chosen side falls back to Unknown.
    if (!m_categoryBox->selectId(T.Category))
        m_categoryBox->selectId(UnknownCategoryId);
    // Income and refund amounts live in AmountIn, every other type's in AmountOut.
    const bool inAmount = Schedule.TransactionType == ttIncome || Schedule.TransactionType == ttRefund;
    edAmount->setValue(inAmount ? T.AmountIn : T.AmountOut);
    edNotes->setPlainText(T.Notes);
    ckScheduleHold->setChecked(T.Hold);
    const int position = GetScheduleIndexById(T.ScheduleType);
    // An unknown schedule kind is shown as monthly.
    cbScheduleType->setCurrentIndex(position >= 0 ? position : GetScheduleIndexById(skMonthly));
    UpdateSaveAndProcess();
}

void TfmSchedule::ckEndDateClick()
{
    // Ticking it never offers an end date in the future: the picker starts at today at the latest.
    if (ckEndDate->isChecked() && edDateEnd->date() > Today())
        edDateEnd->setDate(Today());
    UpdateSaveAndProcess();
}

void TfmSchedule::UpdateSaveAndProcess()
{
    const QDate start = edDate->date();
    const bool withEnd = ckEndDate->isChecked();
    // Processing is allowed when the start is today or earlier and, if an end date is used, the
    // start is not after it. Example: a start of tomorrow disables Save and Process and makes Save
    // the default; a start of yesterday with an end of last week disables it as well.
    const bool enabled = start <= Today() && (!withEnd || start <= edDateEnd->date());
    btSaveAndProcess->setEnabled(enabled);
    btSaveAndProcess->setDefault(enabled);
    btSave->setDefault(!enabled);
}

void TfmSchedule::kindSwitch(QRadioButton *rb)
{
    // The category chosen on the side being left is stored, and the one last chosen on the new
    // side is restored; lastItemType above zero means a side was shown before. Example: with
    // category 12 chosen on the expense side, switching to income stores 12 for expenses and
    // selects the income side's stored id, or Unknown.
    const int t = rb->property("tag").toInt();
    if (lastItemType > 0)
        lastItemId[static_cast<size_t>(lastItemType)] = m_categoryBox->currentId();
    m_categoryBox->setType(t);
    // A repeat click on the side already shown applies no stored id.
    if (lastItemType != t && !m_categoryBox->selectId(lastItemId[static_cast<size_t>(t)]))
        m_categoryBox->selectId(UnknownCategoryId);
    lastItemType = t;
}

void TfmSchedule::setAddCategoryProc(AddCategoryProc proc)
{
    m_categoryBox->setAddCategoryProc(std::move(proc));
}

int TfmSchedule::currentType() const
{
    if (rbInFlow->isChecked())
        return ttIncome;
    // The editor offers no refund choice; a refund item left on the expense side stays a refund.
    return Schedule.TransactionType == ttRefund ? ttRefund : ttExpense;
}

bool TfmSchedule::ConfirmSave()
{
    // A non-zero amount saves without asking; a zero amount needs Yes to a warning whose default
    // answer is No. Without a messenger a zero amount is never saved.
    if (!edAmount->value().isZero())
        return true;
    IMessenger *messenger = m_dm.messenger();
    return messenger
           && messenger->ShowMessage(TranslatedText(QStringLiteral("TfmMain"), 29117), MessageIcon::Warning,
                                     MessageButtons::YesNo, MessageAnswer::No)
                  == MessageAnswer::Yes;
}

void TfmSchedule::trySave(int result)
{
    // result is the code exec will return: Accepted or SaveAndProcess.
    if (ConfirmSave())
        done(result);
}

TSchedule TfmSchedule::Result() const
{
    TSchedule s = Schedule;
    // The end date goes in as an invalid QDate when the box is unticked, and the kind goes in as
    // the combo box's position.
    m_dm.AssignSchedule(s, edDate->date(), ckEndDate->isChecked() ? edDateEnd->date() : QDate(), currentType(),
                        cbScheduleType->currentIndex(), m_categoryBox->currentId(), edAmount->value(), edNotes->toPlainText(),
                        ckScheduleHold->isChecked());
    return s;
}

int TfmSchedule::EditSchedule(TSchedule &T, Tdm &dm, QWidget *parent, const AddCategoryProc &addCategory)
{
    // The dialog exists only for this call.
    TfmSchedule dialog(dm, parent);
    dialog.setAddCategoryProc(addCategory);
    dialog.Load(T);
    const int result = dialog.exec();
    // Any other code, as from Cancel or Escape, answers Rejected and leaves T unchanged.
    if (result != QDialog::Accepted && result != SaveAndProcess)
        return QDialog::Rejected;
    T = dialog.Result();
    return result;
}
