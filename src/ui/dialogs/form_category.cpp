/*
 * Edits one category record: its type, name, group and colour. The colour is one of the 27 marked
 * palette colours, a colour from the colour dialog, or none. The fill of the TColorShape is the
 * one place the chosen colour lives: the palette squares, the check box and the colour dialog all
 * write it through setShapeFill, and Result reads it back. Load must run first to fill the widgets
 * and seed the colour dialog's custom colours. TrySave then checks the name and closes the dialog,
 * and Result builds the record; GetCategory runs these steps in that order.
 */
#include "ui/dialogs/form_category.h"

#include "ui/main/qt_colors.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include <algorithm>
#include <functional>

namespace {

// The longest name and group name that the two fields accept.
constexpr int kNameLength = 31;
constexpr TColor kPaletteMark = 0x04000000;
// Nine squares per row, so the 27 colours fill three rows.
constexpr int kPaletteColumns = 9;

} // namespace

// The rounded rectangle that shows the category's colours; a click on it opens the colour dialog.
class TColorShape : public QWidget
{
public:
    explicit TColorShape(QWidget *parent) : QWidget(parent)
    {
        setMouseTracking(true);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::NoFocus);
    }
    QSize sizeHint() const override { return {64, 22}; }
    TColor fill = colors::clWindow;
    TColor outline = colors::clWindowText;
    std::function<void()> released;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The outline is thicker while the pointer is over the shape; enterEvent and leaveEvent
        // repaint so the change shows at once.
        const int width = underMouse() ? 2 : 1;
        p.setPen(QPen(ToQColor(outline), width));
        p.setBrush(ToQColor(fill));
        // Inset by one pixel so that a two-pixel pen is not clipped at the edges.
        p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 4, 4);
    }
    void enterEvent(QEnterEvent *) override { update(); }
    void leaveEvent(QEvent *) override { update(); }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // Fires only when the button is released inside the shape, so dragging off it cancels the
        // click.
        if (rect().contains(event->position().toPoint()) && released)
            released();
    }
};

TColor CategoryPaletteColor(int index)
{
    static constexpr int parts[] = {0x99, 0xCC, 0xFF};
    // Out-of-range indexes give clWindow, the value this editor uses for no colour.
    if (index < 0 || index >= CategoryPaletteSize)
        return colors::clWindow;
    // Index 5 gives red parts[2] = 0xFF, green parts[1] = 0xCC and blue parts[0] = 0x99. Index 26
    // gives 0xFF on all three, which is white.
    return colors::rgb(parts[index % 3], parts[index / 3 % 3], parts[index / 9]) | kPaletteMark;
}

int CategoryPaletteIndex(TColor color)
{
    // Compares the full value, mark included, so a colour from the dialog with the same RGB as a
    // square returns -1.
    for (int i = 0; i < CategoryPaletteSize; ++i)
        if (CategoryPaletteColor(i) == color)
            return i;
    return -1;
}

TfmCategory::TfmCategory(IMessenger *messenger, QWidget *parent)
    : QDialog(parent)
    , m_messenger(messenger)
{
    setObjectName(QStringLiteral("fmCategory"));
    auto *grid = new QGridLayout(this);
    grid->setSizeConstraint(QLayout::SetFixedSize);

    auto *kinds = new QHBoxLayout;
    rbOutFlow = new QRadioButton(this);
    rbOutFlow->setObjectName(QStringLiteral("rbOutFlow"));
    rbOutFlow->setProperty("tag", ctExpenseCategory);
    rbInFlow = new QRadioButton(this);
    rbInFlow->setObjectName(QStringLiteral("rbInFlow"));
    rbInFlow->setProperty("tag", ctIncomeCategory);
    rbOutFlow->setChecked(true);
    kinds->addWidget(rbOutFlow);
    kinds->addWidget(rbInFlow);
    kinds->addStretch(1);
    grid->addLayout(kinds, 0, 1);

    laName = new QLabel(this);
    laName->setObjectName(QStringLiteral("laName"));
    edName = new QLineEdit(this);
    edName->setObjectName(QStringLiteral("edName"));
    edName->setMaxLength(kNameLength);
    edName->setMinimumWidth(240);
    laName->setBuddy(edName);
    grid->addWidget(laName, 1, 0);
    grid->addWidget(edName, 1, 1);

    laGroup = new QLabel(this);
    laGroup->setObjectName(QStringLiteral("laGroup"));
    edGroupName = new QComboBox(this);
    edGroupName->setObjectName(QStringLiteral("edGroupName"));
    edGroupName->setEditable(true);
    // Typed group text stays in the edit field and is read from currentText; it is never added to
    // the list.
    edGroupName->setInsertPolicy(QComboBox::NoInsert);
    edGroupName->lineEdit()->setMaxLength(kNameLength);
    laGroup->setBuddy(edGroupName);
    grid->addWidget(laGroup, 2, 0);
    grid->addWidget(edGroupName, 2, 1);

    laColor = new QLabel(this);
    laColor->setObjectName(QStringLiteral("laColor"));
    auto *colorRow = new QHBoxLayout;
    ckColor = new QCheckBox(this);
    ckColor->setObjectName(QStringLiteral("ckColor"));
    shColor = new TColorShape(this);
    shColor->setObjectName(QStringLiteral("shColor"));
    shColor->released = [this] { shapeReleased(); };
    colorRow->addWidget(ckColor);
    colorRow->addWidget(shColor, 1);
    laColor->setBuddy(ckColor);
    grid->addWidget(laColor, 3, 0);
    grid->addLayout(colorRow, 3, 1);

    auto *palette = new QGridLayout;
    palette->setSpacing(2);
    ColorGroup = new QButtonGroup(this);
    ColorGroup->setExclusive(true);
    // Each square's id in the group is its palette index, which checkedId, button() and idClicked
    // all rely on.
    for (int i = 0; i < CategoryPaletteSize; ++i) {
        auto *square = new QToolButton(this);
        const TColor color = CategoryPaletteColor(i);
        square->setObjectName(QStringLiteral("ColorGroup%1").arg(i));
        square->setCheckable(true);
        square->setAutoRaise(true);
        square->setFixedSize(14, 14);
        square->setFocusPolicy(Qt::TabFocus);
        const QString hex = ToQColor(color).name(QColor::HexRgb).toUpper();
        square->setAccessibleName(hex);
        square->setToolTip(hex);
        // The hex text colours the square through the style sheet, and a checked square gets a
        // thicker black border.
        square->setStyleSheet(QStringLiteral("QToolButton { background: %1; border: 1px solid #808080; }"
                                             "QToolButton:checked { border: 2px solid #000000; }")
                                  .arg(hex));
        ColorGroup->addButton(square, i);
        palette->addWidget(square, i / kPaletteColumns, i % kPaletteColumns);
    }
    grid->addLayout(palette, 4, 1, Qt::AlignLeft);
    connect(ColorGroup, &QButtonGroup::idClicked, this, &TfmCategory::selectPaletteSquare);
    connect(ckColor, &QCheckBox::clicked, this, &TfmCategory::ckColorClick);

    auto *buttons = new QDialogButtonBox(this);
    btSaveAndAddAnother = buttons->addButton(QString(), QDialogButtonBox::ActionRole);
    btSaveAndAddAnother->setObjectName(QStringLiteral("btSaveAndAddAnother"));
    btSaveAndAddAnother->setProperty("tag", 1);
    btOk = buttons->addButton(QString(), QDialogButtonBox::AcceptRole);
    btOk->setObjectName(QStringLiteral("btOk"));
    btOk->setDefault(true);
    btCancel = buttons->addButton(QString(), QDialogButtonBox::RejectRole);
    btCancel->setObjectName(QStringLiteral("btCancel"));
    grid->addWidget(buttons, 5, 0, 1, 2);
    // Both save buttons go through TrySave, which closes the dialog only when the name passes;
    // each passes the result that GetCategory will see.
    connect(btOk, &QPushButton::clicked, this, [this] { TrySave(QDialog::Accepted); });
    connect(btSaveAndAddAnother, &QPushButton::clicked, this, [this] { TrySave(SaveAndAddMore); });
    connect(btCancel, &QPushButton::clicked, this, &QDialog::reject);

    // English texts are set first, so every widget has a text before the translator's pass.
    for (const int id : TranslatedTextIds())
        Translate(id, EnglishText(GetTranslateSectionName(), id));
    GetTranslator().Translate(this);
}

TfmCategory::~TfmCategory()
{
    GetTranslator().RemoveForm(this);
}

QList<int> TfmCategory::TranslatedTextIds()
{
    return {15001, 15002, 15003, 15004, 15005, 15006, 15007, 15008, 15009, 15010, 15011, 15012, 15013, 15014, 15015};
}

void TfmCategory::Translate(int iKey, const QString &value)
{
    switch (iKey) {
    case 15001:
        setWindowTitle(value);
        break;
    case 15002:
        laName->setText(value);
        break;
    case 15003:
        laColor->setText(value);
        // The accessible name drops the & mnemonic marker and the colon from the label text.
        ckColor->setAccessibleName(QString(value).remove(u'&').remove(u':'));
        break;
    case 15004:
        shColor->setToolTip(value);
        shColor->setAccessibleName(value);
        break;
    case 15005:
        laGroup->setText(value);
        break;
    case 15006:
        btOk->setText(value);
        break;
    case 15007:
        btCancel->setText(value);
        break;
    case 15008:
        rbOutFlow->setText(value);
        break;
    case 15009:
        rbInFlow->setText(value);
        break;
    case 15010:
        btSaveAndAddAnother->setText(value);
        break;
    case 15011:
        // A hint only: it is shown in the empty box and never becomes a group.
        edGroupName->lineEdit()->setPlaceholderText(value);
        break;
    // Only one of 15014 and 15015 sets the title, chosen by m_isNew.
    case 15014:
        if (m_isNew)
            setWindowTitle(value);
        break;
    case 15015:
        if (!m_isNew)
            setWindowTitle(value);
        break;
    default:
        break;
    }
}

void TfmCategory::Load(const TCategory &T, const std::vector<TCategory *> &ExistingList, const QStringList &Groups,
                       bool isNew)
{
    m_category = T;
    m_isNew = isNew;
    // Set here as well, because the constructor's translation ran while m_isNew still had its
    // default of true.
    setWindowTitle(TranslatedText(GetTranslateSectionName(), isNew ? 15014 : 15015));
    btSaveAndAddAnother->setVisible(isNew);
    (T.CategoryType == ctExpenseCategory ? rbOutFlow : rbInFlow)->setChecked(true);
    QString name = T.Name;
    // Trailing blanks are dropped so that existingName equals the name TrySave produces when the
    // user leaves the name alone.
    while (!name.isEmpty() && name.back().isSpace())
        name.chop(1);
    existingName = name;
    Categories = ExistingList;

    // The colour dialog offers the colours the other categories already use, each once.
    QList<TColor> taken;
    for (const TCategory *c : ExistingList) {
        // clWindow stands for no colour and is skipped, as are repeats; at most 16 colours go in.
        if (c->BackColor == colors::clWindow || taken.contains(c->BackColor))
            continue;
        if (taken.size() == 16)
            break;
        QColorDialog::setCustomColor(static_cast<int>(taken.size()), ToQColor(c->BackColor));
        taken.append(c->BackColor);
    }
    // Leftover slots are set to white, so colours from an earlier run do not remain;
    // QColorDialog's custom colours are shared by the whole application.
    for (int i = static_cast<int>(taken.size()); i < QColorDialog::customCount(); ++i)
        QColorDialog::setCustomColor(i, QColor(Qt::white));

    edName->setText(T.Name);
    edGroupName->clear();
    edGroupName->addItems(Groups);
    edGroupName->setEditText(T.GroupName);

    ckColor->setChecked(T.BackColor != colors::clWindow);
    shColor->outline = T.Color;
    setShapeFill(T.BackColor);
    // A colour from the colour dialog has no palette index, so it leaves every square unchecked.
    const int square = CategoryPaletteIndex(T.BackColor);
    if (square >= 0)
        ColorGroup->button(square)->setChecked(true);
    edName->setFocus();
}

void TfmCategory::setShapeFill(TColor color)
{
    shColor->fill = color;
    shColor->update();
}

void TfmCategory::selectPaletteSquare(int index)
{
    // Also called from ckColorClick and shapeReleased, so it checks the square itself rather than
    // relying on a click.
    ColorGroup->button(index)->setChecked(true);
    setShapeFill(CategoryPaletteColor(index));
    ckColor->setChecked(true);
}

void TfmCategory::ckColorClick()
{
    // Unticking stores clWindow but keeps the checked square, so ticking again brings back that
    // square's colour. With no square checked, the last square, white, is chosen.
    if (!ckColor->isChecked()) {
        setShapeFill(colors::clWindow);
        return;
    }
    const int selected = ColorGroup->checkedId();
    if (selected < 0)
        selectPaletteSquare(CategoryPaletteSize - 1);
    else
        setShapeFill(CategoryPaletteColor(selected));
}

void TfmCategory::shapeReleased()
{
    // With colour off, the last square is chosen first so the dialog starts from it. A cancelled
    // dialog then still leaves that square chosen and the box ticked.
    if (!ckColor->isChecked())
        selectPaletteSquare(CategoryPaletteSize - 1);
    const QColor chosen = QColorDialog::getColor(ToQColor(shColor->fill), this);
    if (!chosen.isValid())
        return;
    // A colour of the dialog is stored as it is, without the palette mark.
    setShapeFill(colors::rgb(chosen.red(), chosen.green(), chosen.blue()));
    ckColor->setChecked(true);
}

void TfmCategory::TrySave(int result)
{
    QString name = edName->text();
    // Only trailing whitespace is removed; leading spaces stay part of the name.
    while (!name.isEmpty() && name.back().isSpace())
        name.chop(1);
    if (name.isEmpty()) {
        if (m_messenger)
            m_messenger->ShowMessage(TranslatedText(GetTranslateSectionName(), 15012), MessageIcon::Information);
        edName->setFocus();
        return;
    }
    // A name that is unchanged is not checked again.
    if (name != existingName) {
        // The category's own entry does not count: a change of letter case only is a rename.
        const bool taken = std::any_of(Categories.begin(), Categories.end(), [&](const TCategory *c) {
            return c->Id != m_category.Id && c->Name.compare(name, Qt::CaseInsensitive) == 0;
        });
        if (taken) {
            if (m_messenger)
                m_messenger->ShowMessage(
                    TranslatedText(GetTranslateSectionName(), 15013).replace(QStringLiteral("%s"), name),
                    MessageIcon::Information);
            edName->setFocus();
            return;
        }
    }
    // Kept for Result, which is meaningful only after TrySave has accepted the name.
    cName = name;
    done(result);
}

TCategory TfmCategory::Result() const
{
    // Starts from the loaded record, so fields the editor does not show, such as Id, are carried
    // over.
    TCategory t = m_category;
    t.Name = cName;
    // The group is trimmed at both ends, while the name keeps its leading spaces.
    t.GroupName = edGroupName->currentText().trimmed();
    t.CategoryType = rbOutFlow->isChecked() ? ctExpenseCategory : ctIncomeCategory;
    // This is clWindow when the colour box is off.
    t.BackColor = shColor->fill;
    t.Color = shColor->outline;
    return t;
}

int TfmCategory::GetCategory(TCategory &T, const std::vector<TCategory *> &ExistingList, const QStringList &Groups,
                             bool isNew, IMessenger *messenger, QWidget *parent)
{
    TfmCategory dialog(messenger, parent);
    dialog.Load(T, ExistingList, Groups, isNew);
    const int result = dialog.exec();
    // Any other result, such as closing the window, counts as Rejected, and T is left untouched.
    if (result != QDialog::Accepted && result != SaveAndAddMore)
        return QDialog::Rejected;
    T = dialog.Result();
    return result;
}
