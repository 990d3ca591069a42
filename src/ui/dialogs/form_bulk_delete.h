#pragma once

#include "i18n/translator.h"

#include <QDate>
#include <QDialog>

class QDateEdit;
class QLabel;
class QPushButton;

// The answer of the bulk delete dialog: the first and the last day to delete, both included.
struct TBulkDeleteRange {
    bool ok = false;
    QDate fromDate;
    QDate toDate;
};

// Asks for the date range whose transactions "Delete Transactions" deletes.
class TfmBulkDelete : public QDialog, public ITranslatable
{
    Q_OBJECT
public:
    explicit TfmBulkDelete(QWidget *parent = nullptr);

    // The range starts on `EarliestDate` (today when it is not valid: no transactions) and ends on
    // 31 December of that year.
    static TBulkDeleteRange GetBulkDeleteRange(const QDate &EarliestDate, QWidget *parent = nullptr);
    void SetRange(const QDate &EarliestDate);

    QString GetTranslateSectionName() const override { return QStringLiteral("TfmBulkDelete"); }
    void Translate(int iKey, const QString &value) override;
    void PostTranslate() override {}
    static const QList<int> &TranslatedTextIds();

    QLabel *Label1;
    QLabel *Label2;
    QDateEdit *DateTimePicker1;
    QLabel *Label3;
    QDateEdit *DateTimePicker2;
    QPushButton *Button1;
    QPushButton *Button2;
};
