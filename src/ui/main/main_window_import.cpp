// The main window's statement import: the "Import" command of the Transactions toolbar, Tools >
// "Import from a Bank Statement...", and statement files dropped on the window.

#include "ui/main/main_window.h"

#include "app/data_module.h"
#include "ui/dialogs/form_import_transactions.h"

#include <QAction>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QTimer>

namespace {

// The local files among dropped items.
QStringList droppedFiles(const QMimeData *mime)
{
    QStringList files;
    if (!mime || !mime->hasUrls())
        return files;
    for (const QUrl &url : mime->urls()) {
        if (url.isLocalFile() && QFileInfo(url.toLocalFile()).isFile())
            files << url.toLocalFile();
    }
    return files;
}

// Takes file drops for the main window. The import runs after the drop has been answered:
// a modal window inside the drop would hold up the program the files came from.
class StatementDropFilter : public QObject
{
public:
    explicit StatementDropFilter(TfmMain *window) : QObject(window), m_window(window) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_window)
            return false;
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            auto *drag = static_cast<QDropEvent *>(event);
            if (droppedFiles(drag->mimeData()).isEmpty())
                return false;
            drag->acceptProposedAction();
            return true;
        }
        case QEvent::Drop: {
            auto *drop = static_cast<QDropEvent *>(event);
            const QStringList files = droppedFiles(drop->mimeData());
            if (files.isEmpty())
                return false;
            drop->acceptProposedAction();
            QTimer::singleShot(0, m_window, [window = m_window, files] {
                for (const QString &file : files)
                    window->ImportStatement(file);
            });
            return true;
        }
        default:
            return false;
        }
    }

private:
    TfmMain *m_window;
};

} // namespace

void TfmMain::InitImport()
{
    sbImportTransactions->setEnabled(true);
    connect(sbImportTransactions, &QAction::triggered, this, [this] { ImportStatement(); });
    if (QAction *menuItem = m_actions.value(QStringLiteral("ImportfromaBankStatement1"))) {
        menuItem->setEnabled(true);
        connect(menuItem, &QAction::triggered, sbImportTransactions, &QAction::trigger);
    }
    setAcceptDrops(true);
    installEventFilter(new StatementDropFilter(this));
}

void TfmMain::ImportStatement(const QString &fileName)
{
    if (!EnsureConnected())
        return;
    const int id = TfmImportTransactions::ShowForImport(
        m_dm, m_dm.AddTransactionProc(), this, [this](int type) { return AddCategory(type); }, fileName);
    if (id <= 0)
        return;
    TTransaction t;
    if (m_dm.GetTransactionData(id, t))
        ChangeViewForTransaction(t);
    else
        MarkDirty(dfAll & ~dfRecurring);
}
