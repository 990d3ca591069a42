#pragma once

#include "i18n/translator.h"

#include <QDialog>

class QGroupBox;
class QLabel;
class QPushButton;
class QTextBrowser;

// The about box: the product name and version, the maker's web site, credits (icons and the
// translator of the current language) and the licences of the libraries Tallowen ships with.
class TfmAbout : public QDialog, public ITranslatable
{
    Q_OBJECT
public:
    // `homeUrl` is the maker's web site, shown as a link.
    explicit TfmAbout(const QString &homeUrl, QWidget *parent = nullptr);
    ~TfmAbout() override;

    static void ShowAbout(const QString &homeUrl, QWidget *parent = nullptr);

    QString GetTranslateSectionName() const override { return QStringLiteral("TfmAbout"); }
    void Translate(int iKey, const QString &value) override;
    void PostTranslate() override;
    static QList<int> TranslatedTextIds();

    QLabel *laProduct;
    QLabel *laVersion;
    QLabel *laDescription;
    QLabel *laWebSite;
    QGroupBox *gbCredits;
    QLabel *laIcons;
    QLabel *laTranslator;
    QGroupBox *gbLicences;
    QTextBrowser *tbLicences;
    QPushButton *btAboutQt;
    QPushButton *btOK;

private:
    QString m_homeUrl;
    QString m_translatorFormat;
};
