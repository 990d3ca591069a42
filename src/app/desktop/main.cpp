// The desktop program: one window per user over the data module.

#include "app/budget_file_argument.h"
#include "app/data_module.h"
#include "app/desktop/desktop_session.h"
#include "app/desktop/shutdown_signals.h"
#include "app/desktop/single_instance.h"
#include "app/desktop/widget_messenger.h"
#include "store/app_paths.h"
#include "ui/dialogs/form_db_password.h"
#include "ui/dialogs/form_welcome.h"
#include "ui/dialogs/progress_report.h"
#include "ui/main/main_window.h"
#include "update/self_updater.h"

#include <QApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <QSessionManager>

#include <cstdio>
#include <exception>

namespace {

bool displayAvailable()
{
    const QString platform = qEnvironmentVariable("QT_QPA_PLATFORM");
    if (platform == u"offscreen" || platform == u"minimal" || platform == u"vnc")
        return true;
    return qEnvironmentVariableIsSet("DISPLAY") || qEnvironmentVariableIsSet("WAYLAND_DISPLAY");
}

int run(QApplication &app)
{
    const QStringList arguments = app.arguments().mid(1);
    // The self-update hand-over: exactly "setup" and a target path (case matters). Once the new
    // program is in place and started, this copy ends before it takes the single-instance guard:
    // holding it even briefly would make the started program hand over to this one and end.
    if (arguments.size() == 2 && arguments.at(0) == u"setup") {
        if (SelfUpdaterCopy(QCoreApplication::applicationFilePath(), arguments.at(1))
            && SelfUpdaterStart(arguments.at(1)))
            return 0;
    }
    // A budget file opened from the file manager: handed to a running instance, else opened here.
    const std::optional<QString> budgetFile = BudgetFileArgument(arguments);
    if (budgetFile && !QFileInfo(*budgetFile).isFile()) {
        std::fprintf(stderr, "tallowen: no such budget file: %s\n", qPrintable(*budgetFile));
        return 2;
    }
    QApplication::setApplicationDisplayName(ProductDisplayName());

    SingleInstanceGuard guard;
    WidgetMessenger messenger;
    SetFolderPrompt(WidgetMessenger::askForFolder);
    Tdm::Options options;
    options.instanceGuard = &guard;
    options.messenger = &messenger;
    DialogPasswordPrompt passwordPrompt;
    options.passwordPrompt = &passwordPrompt;
    DialogBudgetFilePrompt budgetFileDialog(&messenger);
    options.budgetFileDialog = &budgetFileDialog;
    DialogProgressReport progress;
    options.progress = &progress;
    options.arguments = budgetFile ? QStringList{*budgetFile} : arguments;
    if (budgetFile)
        options.budgetFileOverride = *budgetFile;
    Tdm dm(options);
    switch (dm.DataModuleCreate()) {
    case Tdm::CreateResult::AnotherInstance:
        return 0;
    case Tdm::CreateResult::NoBudgetFile:
        return 1;
    case Tdm::CreateResult::Ready:
        break;
    }
    if (budgetFile)
        dm.CurrentBudgetFile = RegisterBudgetFile(dm.BudgetFiles(), *budgetFile);

    TfmMain window(dm);
    QObject::connect(&guard, &SingleInstanceGuard::activationRequested, &window,
                     [&dm, &window](const QStringList &handed) {
                         window.BringToFront();
                         if (const std::optional<QString> file = BudgetFileArgument(handed))
                             SwitchToBudgetFile(dm, window, *file);
                     });
    // kill, Ctrl+C and the end of the desktop session close the program as its window's close does.
    ShutdownSignals shutdownSignals;
    QObject::connect(&shutdownSignals, &ShutdownSignals::shutdownRequested, &window,
                     [&window] { CloseForShutdown(window); });
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &window,
                     [&window](QSessionManager &) { CloseForShutdown(window); });
    window.show();
    const int rc = app.exec();
    dm.DataModuleDestroy();
    return rc;
}

} // namespace

int main(int argc, char *argv[])
{
    if (!displayAvailable()) {
        std::fputs("tallowen: no display available (set DISPLAY, or run under xvfb-run)\n", stderr);
        return 1;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(ApplicationName());
    QApplication::setApplicationVersion(ApplicationVersion());
    try {
        return run(app);
    } catch (const std::exception &e) {
        WidgetMessenger::reportUnexpected(QString::fromUtf8(e.what()));
        return 1;
    }
}
