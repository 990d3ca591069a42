// The main window's texts from the language file, section "TfmMain".

#include "ui/main/main_window.h"

#include "i18n/translator.h"
#include "ui/main/search_box.h"
#include "ui/main/total_shape.h"

#include <QAction>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>

namespace {

// Every id the window applies; the translator calls Translate for each line of the section.
constexpr int kTextIds[] = {29002, 29003, 29004, 29005, 29006, 29007, 29009, 29010, 29011, 29012, 29013,
                            29014, 29015, 29016, 29017, 29019, 29020, 29021, 29022, 29023, 29024, 29025, 29026,
                            29027, 29028, 29029, 29030, 29031, 29032, 29033, 29034, 29036, 29037, 29038, 29039, 29040, 29041,
                            29042, 29043, 29044, 29045, 29046, 29047, 29048, 29049, 29050, 29051, 29052,
                            29053, 29054, 29055, 29056, 29057, 29058, 29059, 29060, 29061, 29062, 29063,
                            29064, 29065, 29066, 29067, 29068, 29069, 29070, 29071, 29072, 29074, 29075,
                            29076, 29077, 29129, 29138, 29139, 29140, 29160};

// Appends a colon, so "Date" becomes "Date:".
QString withColon(const QString &text)
{
    return text + u':';
}

} // namespace

// The window's own ids followed by the report text ids.
QList<int> TfmMain::TranslatedTextIds()
{
    return QList<int>(std::begin(kTextIds), std::end(kTextIds)) + ReportTextIds();
}

// The English text is applied for each id first, so ids the language file lacks keep English. The
// translator's pass then overwrites the ids it finds.
void TfmMain::ApplyTexts()
{
    // The English texts first: a language file may lack some lines, and "default" reads none.
    for (const int id : kTextIds)
        Translate(id, EnglishText(GetTranslateSectionName(), id));
    GetTranslator().Translate(this);
}

// Accessible names are updated first. Then every action registered under this id gets the text,
// walking the equal keys from constFind; for id 29003 the "%s" placeholder is replaced by a fixed
// name.
void TfmMain::Translate(int id, const QString &text)
{
    TranslateAccessibleNames(id, text);
    // Actions (menu items, toolbar buttons, submenus) share their ids.
    for (auto it = m_actionTexts.constFind(id); it != m_actionTexts.cend() && it.key() == id; ++it)
        it.value()->setText(id == 29003 ? QString(text).replace(QStringLiteral("%s"), QStringLiteral("Tallowen")) : text);

    // Ids without a case here change only accessible names and actions.
    switch (id) {
    case 29002:
        m_todayText = text;
        break;
    case 29004:
        laActualSidebar->setText(text);
        laActualBottom->setText(text);
        break;
    case 29005:
        m_addNewCategoryText = text;
        break;
    case 29006:
        btAddSchedule->setText(text);
        break;
    case 29007:
        btAddTransaction->setText(text);
        break;
    case 29009:
        laAmount->setText(text);
        break;
    case 29012:
        m_pcMain->setTabText(tabCategories, text);
        break;
    case 29013:
        laSecond->setText(withColon(text));
        break;
    case 29019:
        laDate->setText(withColon(text));
        break;
    case 29026:
        laExpectedSidebar->setText(text);
        laExpectedBottom->setText(text);
        break;
    case 29027:
        rbOutFlow->setText(text);
        break;
    case 29028:
        pcCharts->setTabText(1, text);
        break;
    case 29029:
        for (QLabel *l : std::as_const(m_expensesCaptions))
            l->setText(text);
        break;
    case 29037:
        sbClose->setToolTip(text);
        break;
    case 29038:
        Memo1->setPlainText(text);
        break;
    case 29041:
        rbInFlow->setText(text);
        break;
    case 29042:
        for (QLabel *l : std::as_const(m_incomeCaptions))
            l->setText(text);
        break;
    case 29044:
        for (QLabel *l : std::as_const(m_netIncomeCaptions))
            l->setText(text);
        break;
    case 29046:
        laNotes->setText(withColon(text));
        break;
    case 29050:
        BitBtn2->setText(text);
        break;
    case 29051:
        m_pcMain->setTabText(tabOverview, text);
        break;
    // The text is stored so the due count can be added again later. With text T and m_dueCount 3
    // the tab reads "T (3)"; with a count of 0 it reads T alone.
    case 29055:
        m_recurringText = text;
        m_pcMain->setTabText(tabRecurring, m_dueCount > 0 ? QStringLiteral("%1 (%2)").arg(text).arg(m_dueCount) : text);
        break;
    case 29057:
        rbRefund->setText(text);
        break;
    case 29059:
        laRunningTotalSidebar->setText(text);
        laRunningTotalBottomLabel->setText(text);
        break;
    case 29074:
        pcCharts->setTabText(0, text);
        break;
    case 29075:
        m_pcMain->setTabText(tabTransactions, text);
        break;
    // All three search boxes share one hint.
    case 29129:
        for (TSearchBox *box : {edSearchTransactions, edSearchSchedule, edSearchCategories})
            box->setHint(text);
        break;
    default:
        break;
    }
}
