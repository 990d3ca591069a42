/*
 * Builds the about dialog in code and fills its texts by id through Translate. The constructor
 * lays out the widgets, gives each id its text from TranslatedText, and then hands the dialog to
 * the translator. The destructor takes it off the translator again. Id 10007 is kept as a format
 * rather than shown, and PostTranslate fills it with the name and contact from the current
 * language's credits. ShowAbout runs the dialog modally.
 */
#include "ui/dialogs/form_about.h"

#include "store/app_paths.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

TfmAbout::TfmAbout(const QString &homeUrl, QWidget *parent)
    : QDialog(parent)
    , laProduct(new QLabel(ProductDisplayName(), this))
    , laVersion(new QLabel(this))
    , laDescription(new QLabel(this))
    , laWebSite(new QLabel(this))
    , gbCredits(new QGroupBox(this))
    , laIcons(new QLabel(this))
    , laTranslator(new QLabel(this))
    , gbLicences(new QGroupBox(this))
    , tbLicences(new QTextBrowser(this))
    , btAboutQt(new QPushButton(this))
    , btOK(new QPushButton(this))
    , m_homeUrl(homeUrl)
{
    setObjectName(QStringLiteral("fmAbout"));
    QFont big = laProduct->font();
    // The product name is 1.6 times the normal size, so 9 pt becomes 14.4 pt.
    big.setPointSizeF(big.pointSizeF() * 1.6);
    big.setBold(true);
    laProduct->setFont(big);
    laDescription->setWordWrap(true);
    laWebSite->setTextFormat(Qt::RichText);
    // The link opens in the desktop's browser.
    laWebSite->setOpenExternalLinks(true);
    laWebSite->setTextInteractionFlags(Qt::TextBrowserInteraction);
    // A build without a web site shows no link that leads nowhere.
    laWebSite->setVisible(!homeUrl.isEmpty());
    laIcons->setWordWrap(true);
    laTranslator->setWordWrap(true);

    auto *credits = new QVBoxLayout(gbCredits);
    credits->addWidget(laIcons);
    credits->addWidget(laTranslator);

    tbLicences->setOpenExternalLinks(true);
    tbLicences->setSearchPaths({QStringLiteral(":/help")});
    // The licences page loads from the resources. The search path lets its relative links resolve
    // under :/help.
    tbLicences->setSource(QUrl(QStringLiteral("qrc:/help/licences.html")));
    tbLicences->setMinimumHeight(220);
    auto *licences = new QVBoxLayout(gbLicences);
    licences->addWidget(tbLicences);

    btOK->setDefault(true);
    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(btAboutQt, QDialogButtonBox::HelpRole);
    buttons->addButton(btOK, QDialogButtonBox::AcceptRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(btAboutQt, &QPushButton::clicked, this, [this] { QApplication::aboutQt(); });

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(laProduct);
    layout->addWidget(laVersion);
    layout->addWidget(laDescription);
    layout->addWidget(laWebSite);
    layout->addWidget(gbCredits);
    // The stretch of 1 gives all spare height to the licences box.
    layout->addWidget(gbLicences, 1);
    layout->addWidget(buttons);
    resize(560, 560);

    // Every id gets a text before the translator runs, so no label is left empty if the current
    // language lacks one.
    for (const int id : TranslatedTextIds())
        Translate(id, TranslatedText(GetTranslateSectionName(), id));
    GetTranslator().Translate(this);
}

TfmAbout::~TfmAbout()
{
    GetTranslator().RemoveForm(this);
}

QList<int> TfmAbout::TranslatedTextIds()
{
    return {10001, 10002, 10003, 10004, 10005, 10006, 10007, 10008, 10009, 10010};
}

void TfmAbout::Translate(int iKey, const QString &value)
{
    switch (iKey) {
    case 10001:
        // FormatText puts the product name into the title text.
        setWindowTitle(FormatText(value, {ProductDisplayName()}));
        break;
    case 10002:
        laVersion->setText(FormatText(value, {ApplicationVersion()}));
        break;
    case 10003:
        laDescription->setText(value);
        break;
    case 10004:
        // Both the address and the text are HTML-escaped because the label shows rich text, and an
        // & or < in either would otherwise be read as markup.
        laWebSite->setText(QStringLiteral("<a href=\"%1\">%2</a>").arg(m_homeUrl.toHtmlEscaped(), value.toHtmlEscaped()));
        laWebSite->setAccessibleName(value);
        break;
    case 10005:
        gbCredits->setTitle(value);
        break;
    case 10006:
        laIcons->setText(value);
        break;
    case 10007:
        // Only stored here. PostTranslate fills it with the translator's name and contact.
        m_translatorFormat = value;
        break;
    case 10008:
        gbLicences->setTitle(value);
        tbLicences->setAccessibleName(value);
        break;
    case 10009:
        btAboutQt->setText(value);
        break;
    case 10010:
        btOK->setText(value);
        break;
    default:
        break;
    }
}

void TfmAbout::PostTranslate()
{
    // The translator of the current language signs in the [credits] section of its file.
    const QString name = GetTranslator().Text(QStringLiteral("credits"), 1);
    const QString contact = GetTranslator().Text(QStringLiteral("credits"), 2);
    // With no name in the credits section the line is hidden. trimmed drops the spaces that an
    // empty contact leaves behind.
    laTranslator->setVisible(!name.isEmpty());
    laTranslator->setText(FormatText(m_translatorFormat, {name, contact}).trimmed());
}

void TfmAbout::ShowAbout(const QString &homeUrl, QWidget *parent)
{
    // A modal dialog on the stack, destroyed once exec returns.
    TfmAbout dialog(homeUrl, parent);
    dialog.exec();
}
