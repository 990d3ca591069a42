/*
 * Dialog that picks the category taking over from one that is being deleted.
 * ReplaceDeletingCategory builds it, and Load shows the name and limits the CategoryBox to the
 * deleted category's type, starting on the Unknown category; then the dialog runs modally. The
 * choice is read from the combo's item data. OK is enabled only for a non-negative id that differs
 * from the deleted one, and the same check is made again on the answer.
 */
#include "ui/dialogs/form_delete_category.h"

#include "app/data_module.h"
#include "ui/category_box.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// m_dm is a reference, so dm must outlive the dialog.
TfmReplaceDeletingCategory::TfmReplaceDeletingCategory(const Tdm &dm, AddCategoryProc addCategory, QWidget *parent)
    : QDialog(parent)
    , m_dm(dm)
{
    setObjectName(QStringLiteral("fmReplaceDeletingCategory"));
    setSizeGripEnabled(true);
    auto *layout = new QVBoxLayout(this);
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    laCategoryToBeDeleted = new QLabel(this);
    laCategoryToBeDeleted->setObjectName(QStringLiteral("laCategoryToBeDeleted"));
    QFont bold = laCategoryToBeDeleted->font();
    bold.setBold(true);
    bold.setPointSize(12);
    laCategoryToBeDeleted->setFont(bold);
    Label4 = new QLabel(this);
    Label4->setObjectName(QStringLiteral("Label4"));
    Label4->setWordWrap(true);
    Label2 = new QLabel(this);
    Label2->setObjectName(QStringLiteral("Label2"));
    cbCategory = new QComboBox(this);
    cbCategory->setObjectName(QStringLiteral("cbCategory"));
    cbCategory->setMaxVisibleItems(12);
    m_categoryBox = new CategoryBox(cbCategory, m_dm);
    m_categoryBox->setAddCategoryProc(std::move(addCategory));
    Label2->setBuddy(cbCategory);
    layout->addWidget(Label1);
    layout->addWidget(laCategoryToBeDeleted);
    layout->addSpacing(6);
    layout->addWidget(Label4);
    layout->addWidget(Label2);
    layout->addWidget(cbCategory);
    layout->addStretch(1);

    auto *buttons = new QDialogButtonBox(this);
    btOk = buttons->addButton(QString(), QDialogButtonBox::AcceptRole);
    btOk->setObjectName(QStringLiteral("btOk"));
    btOk->setDefault(true);
    btCancel = buttons->addButton(QString(), QDialogButtonBox::RejectRole);
    btCancel->setObjectName(QStringLiteral("btCancel"));
    layout->addWidget(buttons);
    connect(btOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(btCancel, &QPushButton::clicked, this, &QDialog::reject);
    // activated fires for a choice by the user, even of the same entry. currentIndexChanged also
    // covers changes made in code, such as selectId.
    connect(cbCategory, &QComboBox::activated, this, &TfmReplaceDeletingCategory::cbCategorySelect);
    connect(cbCategory, &QComboBox::currentIndexChanged, this, &TfmReplaceDeletingCategory::updateOk);

    // The English texts are set first, and then the translator applies the current language.
    for (const int id : TranslatedTextIds())
        Translate(id, EnglishText(GetTranslateSectionName(), id));
    GetTranslator().Translate(this);
    resize(380, sizeHint().height());
}

TfmReplaceDeletingCategory::~TfmReplaceDeletingCategory()
{
    GetTranslator().RemoveForm(this);
}

QList<int> TfmReplaceDeletingCategory::TranslatedTextIds()
{
    return {18001, 18002, 18003, 18004, 18005, 18006, 18007, 18008};
}

void TfmReplaceDeletingCategory::Translate(int iKey, const QString &value)
{
    switch (iKey) {
    case 18001:
        setWindowTitle(value);
        break;
    case 18002:
        Label1->setText(value);
        break;
    case 18003:
        Label2->setText(value);
        break;
    case 18004:
        // The placeholder is only shown before Load has set an id and found a record. After that
        // the label holds the name, and translating again does not overwrite it.
        if (!Category && categoryid == 0)
            laCategoryToBeDeleted->setText(value);
        break;
    case 18005:
        Label4->setText(value);
        break;
    case 18006:
        btOk->setText(value);
        break;
    case 18007:
        btCancel->setText(value);
        break;
    default:
        break;
    }
}

void TfmReplaceDeletingCategory::Load(int catid)
{
    categoryid = catid;
    Category = m_dm.GetCategoryById(0, catid);
    // A missing record, and any type other than income, count as expense.
    m_type = Category && Category->CategoryType == ctIncomeCategory ? ctIncomeCategory : ctExpenseCategory;
    laCategoryToBeDeleted->setText(Category ? Category->Name
                                            : TranslatedText(GetTranslateSectionName(), 18008) + QString::number(catid));
    m_categoryBox->setType(m_type);
    // The box starts on the Unknown category. If that is the category being deleted, updateOk
    // leaves OK disabled.
    m_categoryBox->selectId(UnknownCategoryId);
    updateOk();
}

int TfmReplaceDeletingCategory::chosenId() const
{
    // "Add new..." (-1) is never a replacement.
    const QVariant id = cbCategory->currentData();
    // An entry without data gives -1.
    return id.isValid() ? id.toInt() : -1;
}

void TfmReplaceDeletingCategory::cbCategorySelect()
{
    // A new category reloads the lists: the deleted category's record is found again by id.
    Category = m_dm.GetCategoryById(0, categoryid);
    updateOk();
}

void TfmReplaceDeletingCategory::updateOk()
{
    const int id = chosenId();
    // For example, when deleting 7, choosing 7 or an entry without an id disables OK.
    btOk->setEnabled(id >= 0 && id != categoryid);
}

bool TfmReplaceDeletingCategory::ReplaceDeletingCategory(const Tdm &dm, int catid, int &newcatid,
                                                         AddCategoryProc addCategory, QWidget *parent)
{
    TfmReplaceDeletingCategory dialog(dm, std::move(addCategory), parent);
    dialog.Load(catid);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    const int id = dialog.chosenId();
    // The same rule as updateOk, applied to the answer, so true is only returned with a usable
    // replacement.
    if (id < 0 || id == catid)
        return false;
    newcatid = id;
    return true;
}
