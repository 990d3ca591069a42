/*
 * Asks for a span of days with two calendar date pickers. GetBulkDeleteRange builds the dialog,
 * presets the span with SetRange and runs it modally. It returns both dates with ok set, or a
 * default TBulkDeleteRange whose ok is false when the dialog is cancelled.
 */
#include "ui/dialogs/form_bulk_delete.h"

#include "model/clock.h"
#include "ui/date_widgets.h"

#include <QDateEdit>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TfmBulkDelete::TfmBulkDelete(QWidget *parent)
    : QDialog(parent)
    , Label1(new QLabel(this))
    , Label2(new QLabel(this))
    , DateTimePicker1(new QDateEdit(this))
    , Label3(new QLabel(this))
    , DateTimePicker2(new QDateEdit(this))
    , Button1(new QPushButton(this))
    , Button2(new QPushButton(this))
{
    setObjectName(QStringLiteral("fmBulkDelete"));
    for (QDateEdit *picker : {DateTimePicker1, DateTimePicker2}) {
        picker->setCalendarPopup(true);
        ShowInterfaceLanguageDates(picker);
    }
    Label2->setBuddy(DateTimePicker1);
    Label3->setBuddy(DateTimePicker2);
    Button1->setDefault(true);
    auto *buttons = new QDialogButtonBox(this);
    // Button1 accepts and Button2 rejects; the box's signals then close the dialog with the
    // matching result.
    buttons->addButton(Button1, QDialogButtonBox::AcceptRole);
    buttons->addButton(Button2, QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *grid = new QGridLayout;
    grid->addWidget(Label2, 0, 0);
    grid->addWidget(DateTimePicker1, 0, 1);
    grid->addWidget(Label3, 1, 0);
    grid->addWidget(DateTimePicker2, 1, 1);
    grid->setColumnStretch(1, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addLayout(grid);
    layout->addWidget(buttons);
    // The dialog takes its layout's size and cannot be resized by the user.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    for (int id : TranslatedTextIds())
        Translate(id, TranslatedText(GetTranslateSectionName(), id));
}

const QList<int> &TfmBulkDelete::TranslatedTextIds()
{
    static const QList<int> ids{14001, 14002, 14003, 14004, 14005, 14006};
    return ids;
}

void TfmBulkDelete::Translate(int iKey, const QString &value)
{
    switch (iKey) {
    case 14001:
        setWindowTitle(value);
        break;
    case 14002:
        Label1->setText(value);
        break;
    case 14003:
        Label2->setText(value);
        break;
    case 14004:
        Label3->setText(value);
        break;
    case 14005:
        Button1->setText(value);
        break;
    case 14006:
        Button2->setText(value);
        break;
    default:
        break;
    }
}

void TfmBulkDelete::SetRange(const QDate &EarliestDate)
{
    // An earliest date in some year Y gives a span from that day to 31 December of Y, so the end
    // is not before the start when the dialog opens. An invalid date starts the span today.
    const QDate from = EarliestDate.isValid() ? EarliestDate : Today();
    DateTimePicker1->setDate(from);
    DateTimePicker2->setDate(QDate(from.year(), 12, 31));
}

TBulkDeleteRange TfmBulkDelete::GetBulkDeleteRange(const QDate &EarliestDate, QWidget *parent)
{
    TfmBulkDelete dialog(parent);
    dialog.SetRange(EarliestDate);
    // Closing the dialog or pressing Button2 gives the default range, with ok false and both dates
    // invalid.
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return {true, dialog.DateTimePicker1->date(), dialog.DateTimePicker2->date()};
}
