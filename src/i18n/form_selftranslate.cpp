/*
 * Lets the user write or edit an interface translation: they pick either a new language or an
 * existing translation, the table shows each line of that language's file beside the matching text
 * from the base language, and Save writes the second column back as a language file. The
 * constructor fills both language lists and the table before it connects any signal, so filling
 * them never runs languageChosen. Each translation cell keeps its line's id under KeyRole, and
 * section headers keep kHeaderKey instead; writeFile rebuilds every line from that role. FDirty
 * marks edits to the translation column: Load asks before dropping them, and picking another
 * language reloads only when there are none. After a save the user may also send the file to the
 * upload address.
 */
#include "i18n/form_selftranslate.h"

#include "i18n/language_file.h"
#include "update/translation_upload.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMap>
#include <QPushButton>
#include <QRadioButton>
#include <QSaveFile>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Role of the second-column item that holds the text written before "=" when the file is saved.
constexpr int KeyRole = Qt::UserRole;
// Stored in place of an id on header and stray rows, so writeFile writes their text as it stands,
// without "=".
const QString kHeaderKey = QStringLiteral("[");

// Adds the captions and codes of `entries` sorted by caption.
void fillSorted(QComboBox *cb, const QMap<QString, QString> &entries)
{
    // QMap keys come out in plain code-point order; sorting them again with localeAwareCompare
    // puts accented captions where the user's locale expects them.
    QStringList captions = entries.keys();
    std::sort(captions.begin(), captions.end(),
              [](const QString &a, const QString &b) { return QString::localeAwareCompare(a, b) < 0; });
    for (const QString &caption : std::as_const(captions))
        cb->addItem(caption, entries.value(caption));
}

QList<QLocale> everyLocale()
{
    QList<QLocale> locales = QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory);
    // The C locale has no language of its own to offer.
    locales.removeIf([](const QLocale &l) { return l.language() == QLocale::C; });
    return locales;
}

// The key of a line for the lookup of base texts: section and id, so that equal ids in two
// sections (the credits' 1 and 2) do not mix.
QString lookupKey(const QString &section, const QString &id)
{
    // For example, section "[Credits]" and id "1 " give "[credits]", a newline, then "1", so the
    // same id in another section gets a different key.
    return section.toLower() + u'\n' + id.trimmed();
}

} // namespace

TfmSelfTranslate::TfmSelfTranslate(const QString &AppInternalName, const QString &AppVersion, const QString &uploadUrl,
                                   const QString &supportEmail, IMessenger *messenger, QWidget *parent)
    : QDialog(parent)
    , rbCreateNewTranslation(new QRadioButton(this))
    , rbEditExistingTranslation(new QRadioButton(this))
    , cbLanguageLocale(new QComboBox(this))
    , laBasedOn(new QLabel(QStringLiteral("Based on:"), this))
    , cbExistingLanguageLocale(new QComboBox(this))
    , btLoad(new QPushButton(this))
    , laStep3(new QLabel(this))
    , listTranslation(new QTableWidget(0, 2, this))
    , btSave(new QPushButton(this))
    , AppName(AppInternalName)
    , AppVer(AppVersion)
    , m_uploadUrl(uploadUrl)
    , m_supportEmail(supportEmail)
    , m_messenger(messenger)
{
    setObjectName(QStringLiteral("fmSelfTranslate"));
    rbCreateNewTranslation->setChecked(true);
    laBasedOn->setBuddy(cbExistingLanguageLocale);
    cbExistingLanguageLocale->setAccessibleName(laBasedOn->text());
    laStep3->setBuddy(listTranslation);
    listTranslation->verticalHeader()->hide();
    listTranslation->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    listTranslation->setSelectionMode(QAbstractItemView::SingleSelection);
    listTranslation->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                     | QAbstractItemView::AnyKeyPressed);
    // eventFilter uses this to turn Enter into "edit this row" instead of pressing the default
    // Save button.
    listTranslation->installEventFilter(this);

    btSave->setDefault(true);
    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(btSave, QDialogButtonBox::ActionRole);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *choice = new QGridLayout;
    choice->addWidget(rbCreateNewTranslation, 0, 0);
    choice->addWidget(cbLanguageLocale, 0, 1);
    choice->addWidget(rbEditExistingTranslation, 1, 0);
    choice->addWidget(laBasedOn, 2, 0, Qt::AlignRight);
    choice->addWidget(cbExistingLanguageLocale, 2, 1);
    choice->addWidget(btLoad, 2, 2);
    choice->setColumnStretch(1, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(choice);
    layout->addWidget(laStep3);
    layout->addWidget(listTranslation, 1);
    layout->addWidget(buttons);
    resize(820, 600);

    // The lists are filled before LoadTranslation because it reads their current choices, and
    // before the connects below, so setting those choices triggers no reload.
    FillExistingLanguages(GetTranslator().Language());
    FillAllLanguages();
    LoadTranslation(GetBaseLanguage(), GetTargetLanguage());

    connect(rbCreateNewTranslation, &QRadioButton::toggled, this, &TfmSelfTranslate::modeChanged);
    connect(cbLanguageLocale, &QComboBox::currentIndexChanged, this, &TfmSelfTranslate::languageChosen);
    connect(cbExistingLanguageLocale, &QComboBox::currentIndexChanged, this, &TfmSelfTranslate::languageChosen);
    connect(btLoad, &QPushButton::clicked, this, &TfmSelfTranslate::btLoadClick);
    connect(btSave, &QPushButton::clicked, this, &TfmSelfTranslate::btSaveClick);
    // m_loading keeps the table's own filling from counting as an edit, and only the translation
    // column can make the form dirty.
    connect(listTranslation, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *item) {
        if (!m_loading && item->column() == 1)
            FDirty = true;
    });

    // Ids 32011 to 32015 are only stored in m_texts for later messages; the others set captions at
    // once.
    for (const int id : TranslatedTextIds())
        Translate(id, TranslatedText(GetTranslateSectionName(), id));
    GetTranslator().Translate(this);
}

TfmSelfTranslate::~TfmSelfTranslate()
{
    // Takes the form off the translator's list, because the dialog is destroyed when
    // ShowSelfTranslate returns.
    GetTranslator().RemoveForm(this);
}

QList<int> TfmSelfTranslate::TranslatedTextIds()
{
    return {32001, 32002, 32003, 32005, 32007, 32008, 32009, 32010, 32011, 32012, 32013, 32014, 32015};
}

// For example, 32008 replaces the header item of column 0, and 32013 is kept in m_texts for the
// upload failure message.
void TfmSelfTranslate::Translate(int iKey, const QString &value)
{
    switch (iKey) {
    case 32001:
        setWindowTitle(value);
        break;
    case 32002:
        rbCreateNewTranslation->setText(value);
        cbLanguageLocale->setAccessibleName(value);
        break;
    case 32003:
        rbEditExistingTranslation->setText(value);
        break;
    case 32005:
        laStep3->setText(value);
        listTranslation->setAccessibleName(value);
        break;
    case 32007:
        btLoad->setText(value);
        break;
    case 32008:
        listTranslation->setHorizontalHeaderItem(0, new QTableWidgetItem(value));
        break;
    case 32009:
        listTranslation->setHorizontalHeaderItem(1, new QTableWidgetItem(value));
        break;
    case 32010:
        btSave->setText(value);
        break;
    default:
        // These texts are used as follows: 32011 when writing fails, 32012 when an upload works,
        // 32013 when it fails, 32014 to offer the upload, 32015 to ask before dropping edits.
        if (iKey >= 32011 && iKey <= 32015)
            m_texts.insert(iKey, value);
        break;
    }
}

// Returns the target language after a save, which is the only path that calls accept(), or an
// empty string when the dialog is closed any other way.
QString TfmSelfTranslate::ShowSelfTranslate(const QString &aLanguage, const QString &AppInternalName,
                                            const QString &AppVersion, const QString &uploadUrl,
                                            const QString &supportEmail, IMessenger *messenger, QWidget *parent)
{
    TfmSelfTranslate editor(AppInternalName, AppVersion, uploadUrl, supportEmail, messenger, parent);
    // A user who runs the program in the language of their own locale most likely edits it.
    if (aLanguage == GetTranslator().GetDefaultLanguage())
        editor.rbEditExistingTranslation->setChecked(true);
    if (editor.exec() != QDialog::Accepted)
        return {};
    return editor.GetTargetLanguage();
}

QString TfmSelfTranslate::GetSelectedLanguage(const QComboBox *cb)
{
    // With no entry chosen (index -1), the result is empty, which IsLanguageCode then rejects.
    return cb->currentIndex() < 0 ? QString() : cb->currentData().toString();
}

QString TfmSelfTranslate::GetBaseLanguage() const
{
    return GetSelectedLanguage(cbExistingLanguageLocale);
}

QString TfmSelfTranslate::GetTargetLanguage() const
{
    // The base language always comes from the list of existing translations; the target comes from
    // whichever list the chosen mode uses.
    return GetSelectedLanguage(rbCreateNewTranslation->isChecked() ? cbLanguageLocale : cbExistingLanguageLocale);
}

bool TfmSelfTranslate::SelectLanguage(QComboBox *cb, const QString &code)
{
    // findData gives -1 when no entry holds `code`, and the current choice is then left unchanged.
    const int index = cb->findData(code);
    if (index < 0)
        return false;
    cb->setCurrentIndex(index);
    return true;
}

void TfmSelfTranslate::FillExistingLanguages(const QString &current)
{
    const TVavozozTranslator &translator = GetTranslator();
    QMap<QString, QString> entries;
    for (const QLocale &locale : everyLocale()) {
        // Each locale is tried without and then with its country. The first locale to produce a
        // caption keeps it, and only codes that already have a translation are listed.
        for (const bool withCountry : {false, true}) {
            const TMyLocaleInfo info = TVavozozTranslator::GetMyLocaleInfo(locale, withCountry);
            if (!entries.contains(info.Caption) && translator.IsTranslationAvailable(info.CountryLanguage))
                entries.insert(info.Caption, info.CountryLanguage);
        }
    }
    fillSorted(cbExistingLanguageLocale, entries);
    // "default" is the built-in English.
    if (!SelectLanguage(cbExistingLanguageLocale, current))
        SelectLanguage(cbExistingLanguageLocale, QStringLiteral("en"));
}

void TfmSelfTranslate::FillAllLanguages()
{
    QMap<QString, QString> entries;
    for (const QLocale &locale : everyLocale()) {
        for (const bool withCountry : {false, true}) {
            const TMyLocaleInfo info = TVavozozTranslator::GetMyLocaleInfo(locale, withCountry);
            // Only codes that can name a language file.
            if (!entries.contains(info.Caption) && TVavozozTranslator::IsLanguageCode(info.CountryLanguage))
                entries.insert(info.Caption, info.CountryLanguage);
        }
    }
    fillSorted(cbLanguageLocale, entries);
    // Starts on the language GetDefaultLanguage gives, if it is in the list.
    SelectLanguage(cbLanguageLocale, GetTranslator().GetDefaultLanguage());
}

void TfmSelfTranslate::LoadTranslation(const QString &base, const QString &target)
{
    const TVavozozTranslator &translator = GetTranslator();
    // A base language with no translation gives no base texts, so every first-column cell falls
    // back to the target's own text.
    const QStringList baseLines = translator.IsTranslationAvailable(base) ? translator.GetLanguageFile(base) : QStringList();
    QHash<QString, QString> baseTexts;
    QString section;
    for (const QString &line : baseLines) {
        const qsizetype eq = line.indexOf(u'=');
        // A line with "[" and no "=" starts a section. A line with "=" at position 0 has no id and
        // is skipped here.
        if (line.contains(u'[') && eq < 0)
            section = line;
        else if (eq > 0)
            baseTexts.insert(lookupKey(section, line.left(eq)), LanguageFileContent::trimBlanksAndControls(line.mid(eq + 1)));
    }
    QStringList lines = translator.IsTranslationAvailable(target) ? translator.GetLanguageFile(target) : QStringList();
    // A target with no file yet starts as a copy of the base lines, so a new translation opens
    // with the base texts to overwrite.
    if (lines.isEmpty())
        lines = baseLines;

    m_loading = true;
    listTranslation->setRowCount(0);
    section.clear();
    for (const QString &line : std::as_const(lines)) {
        // Blank lines get no row, so they are not written back on save.
        if (line.trimmed().isEmpty())
            continue;
        const int row = listTranslation->rowCount();
        listTranslation->insertRow(row);
        const qsizetype eq = line.indexOf(u'=');
        // Headers and stray lines get only the Enabled flag in both columns, so they can be
        // neither selected nor edited. The copy in column 1 carries kHeaderKey so that it is saved
        // as it stands.
        if (eq < 0) {
            // A section header or a stray line: shown, kept, never edited.
            if (line.contains(u'['))
                section = line;
            auto *original = new QTableWidgetItem(line);
            original->setFlags(Qt::ItemIsEnabled);
            QFont bold = original->font();
            bold.setBold(true);
            original->setFont(bold);
            auto *copy = new QTableWidgetItem(*original);
            copy->setData(KeyRole, kHeaderKey);
            listTranslation->setItem(row, 0, original);
            listTranslation->setItem(row, 1, copy);
            continue;
        }
        const QString id = line.left(eq);
        const QString text = LanguageFileContent::trimBlanksAndControls(line.mid(eq + 1));
        // The lookup uses the current section's key. When the base has no text for it, or the text
        // is empty, both columns show the target's text.
        const QString baseText = baseTexts.value(lookupKey(section, id));
        auto *original = new QTableWidgetItem(baseText.isEmpty() ? text : baseText);
        original->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        auto *translation = new QTableWidgetItem(text);
        translation->setData(KeyRole, id);
        listTranslation->setItem(row, 0, original);
        listTranslation->setItem(row, 1, translation);
    }
    m_loading = false;
    // The number of rows may have changed, so the Save button is enabled or disabled again.
    updateSaveState();
}

void TfmSelfTranslate::btLoadClick()
{
    // Asks only when there are unsaved edits and there is a messenger; No is the default, and any
    // answer but Yes keeps the edits. With no messenger, the reload goes ahead without asking.
    if (FDirty && m_messenger
        && m_messenger->ShowMessage(m_texts.value(32015), MessageIcon::Question, MessageButtons::YesNo,
                                    MessageAnswer::No) != MessageAnswer::Yes)
        return;
    FDirty = false;
    LoadTranslation(GetBaseLanguage(), GetTargetLanguage());
}

void TfmSelfTranslate::modeChanged()
{
    const bool create = rbCreateNewTranslation->isChecked();
    // The "Based on" label and the list of new languages are shown only in create mode.
    laBasedOn->setVisible(create);
    cbLanguageLocale->setVisible(create);
    updateSaveState();
}

void TfmSelfTranslate::languageChosen()
{
    // Edits are never thrown away by a choice in a list; "Load" asks.
    if (!FDirty)
        LoadTranslation(GetBaseLanguage(), GetTargetLanguage());
    updateSaveState();
}

void TfmSelfTranslate::updateSaveState()
{
    // Nothing to write, or no language to name the file after: saving cannot succeed.
    btSave->setEnabled(listTranslation->rowCount() > 0 && TVavozozTranslator::IsLanguageCode(GetTargetLanguage()));
}

bool TfmSelfTranslate::writeFile(const QString &fileName) const
{
    QSaveFile file(fileName);
    // QSaveFile writes to a temporary file, so the existing language file is replaced only when
    // commit() succeeds.
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QByteArray content("\xEF\xBB\xBF");
    for (int row = 0; row < listTranslation->rowCount(); ++row) {
        const QTableWidgetItem *item = listTranslation->item(row, 1);
        const QString key = item->data(KeyRole).toString();
        QString line = key == kHeaderKey ? item->text() : key + u'=' + item->text();
        // Carriage returns are dropped and newlines become spaces, so a translation pasted over
        // several lines stays on one line: "a\r\nb" becomes "a b".
        line.remove(u'\r').replace(u'\n', u' ');
        content += line.toUtf8() + '\n';
    }
    // Commits only when every byte was written; otherwise the QSaveFile discards its output and
    // the old file is left intact.
    return file.write(content) == content.size() && file.commit();
}

void TfmSelfTranslate::btSaveClick()
{
    const QString target = GetTargetLanguage();
    if (listTranslation->rowCount() == 0 || !TVavozozTranslator::IsLanguageCode(target))
        return;
    // First tries "<target>.lng" in the translator's write folder. On each failure it shows 32011
    // and asks for another name, until a write succeeds or the user cancels the file dialog.
    QString fileName = QDir(GetTranslator().GetPathToWrite()).filePath(target + QStringLiteral(".lng"));
    while (!writeFile(fileName)) {
        if (m_messenger)
            m_messenger->ShowMessage(m_texts.value(32011), MessageIcon::Error);
        fileName = QFileDialog::getSaveFileName(this, QStringLiteral("Save the language file"), fileName,
                                                QStringLiteral("*.lng"));
        if (fileName.isEmpty())
            return;
    }
    FDirty = false;
    // Offers the upload only when there is an upload address, the file is on disk, a messenger can
    // ask, and the user answers Yes. The dialog closes after a save whether or not the file is
    // sent or the upload works.
    if (!m_uploadUrl.isEmpty() && QFile::exists(fileName) && m_messenger
        && m_messenger->ShowMessage(m_texts.value(32014), MessageIcon::Question, MessageButtons::YesNo,
                                    MessageAnswer::No) == MessageAnswer::Yes)
        SendLanguageFile(target, fileName);
    accept();
}

bool TfmSelfTranslate::SendLanguageFile(const QString &aLanguage, const QString &aFileName)
{
    // The upload call is made synchronously, so the wait cursor is shown until it returns.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const NetworkAnswer answer = UploadLanguageFile(
        QUrl(m_uploadUrl),
        {{QStringLiteral("type"), AppName}, {QStringLiteral("version"), AppVer}, {QStringLiteral("language"), aLanguage}},
        aFileName);
    QApplication::restoreOverrideCursor();
    if (m_messenger) {
        // A successful upload shows 32012 followed by the server's reply body; a failed one shows
        // 32013 with the support address filled in.
        const QString text = answer.ok ? m_texts.value(32012) + u'\n' + QString::fromUtf8(answer.body)
                                       : FormatText(m_texts.value(32013), {m_supportEmail});
        m_messenger->ShowMessage(text, MessageIcon::Information);
    }
    return answer.ok;
}

bool TfmSelfTranslate::eventFilter(QObject *watched, QEvent *event)
{
    // Enter on a line starts editing its translation rather than pressing "Save". (While a cell
    // is edited, its editor has the keys.)
    if (watched == listTranslation && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            QTableWidgetItem *item = listTranslation->item(listTranslation->currentRow(), 1);
            if (item && (item->flags() & Qt::ItemIsEditable))
                listTranslation->editItem(item);
            // Enter is consumed even when the row has nothing to edit, such as a header row, so it
            // never reaches the default Save button.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
