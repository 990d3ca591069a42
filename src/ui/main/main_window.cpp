#include "ui/main/main_window.h"

#include "app/app_paths.h"
#include "app/data_module.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QSplitter>
#include <QTabWidget>

TfmMain::TfmMain(Tdm &dm, QWidget *parent)
    : QMainWindow(parent)
    , m_dm(dm)
{
    setObjectName(QStringLiteral("fmMain"));
    auto *splitter = new QSplitter(Qt::Horizontal, this);
    m_sidebar = new QWidget(splitter);
    m_sidebar->setObjectName(QStringLiteral("paLeft"));
    m_sidebar->setMinimumWidth(200);
    m_pcMain = new QTabWidget(splitter);
    m_pcMain->setObjectName(QStringLiteral("pcMain"));
    const QString names[] = {tr("Transactions"), tr("Recurring"), tr("Categories"), tr("Overview")};
    const char *objectNames[] = {"tsTransactions", "tsSchedule", "tsCategories", "tsOverview"};
    for (int i = 0; i < 4; ++i) {
        auto *page = new QWidget(m_pcMain);
        page->setObjectName(QString::fromLatin1(objectNames[i]));
        m_pcMain->addTab(page, names[i]);
    }
    splitter->setStretchFactor(1, 1);
    setCentralWidget(splitter);
    resize(1100, 720);
    UpdateCaption();
}

TfmMain::~TfmMain() = default;

void TfmMain::UpdateCaption()
{
    setWindowTitle(ProductDisplayName());
}

void TfmMain::BringToFront()
{
    if (isMinimized())
        showNormal();
    show();
    raise();
    activateWindow();
}

void TfmMain::closeEvent(QCloseEvent *event)
{
    m_dm.Storage().writeBoolean(QStringLiteral("Maximized"), isMaximized());
    event->accept();
}
