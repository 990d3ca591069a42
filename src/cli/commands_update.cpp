// The update check from a terminal: `tallowen-cli update-check [--server URL]`, with the same
// code as the desktop program's Help - Check for updates.

#include "store/app_paths.h"
#include "store/settings_store.h"
#include "app/web_addresses.h"
#include "cli/cli.h"
#include "update/update_check.h"

namespace {

int runUpdateCheck(CliContext &ctx, CommandArgs &args)
{
    // --server takes precedence over the settings' update server; an empty value from either
    // source counts as no server.
    QString server = args.option(QStringLiteral("--server")).value_or(QString());
    args.finish();
    if (server.isEmpty())
        server = WebAddresses::read(SettingsStore(SettingsFileName())).updateServer;
    if (server.isEmpty())
        throw CommandError(QStringLiteral("no update server is set"));

    const UpdateCheckResult result = CheckForNewVersion(VersionFileUrl(server), ApplicationVersion());
    // Each status is mapped to a fixed word, which is used both as the JSON "status" and as the
    // text shown to the user.
    const char *status = "";
    switch (result.status) {
    case UpdateStatus::UpToDate:
        status = "up to date";
        break;
    case UpdateStatus::Newer:
        status = "newer";
        break;
    case UpdateStatus::NotAvailable:
        status = "not available";
        break;
    }
    if (ctx.json()) {
        // JSON output always has all five fields, whatever the status, so a reader never has to
        // check whether a key is present.
        ctx.printJson({{QStringLiteral("status"), QString::fromLatin1(status)},
                       {QStringLiteral("current"), ApplicationVersion()},
                       {QStringLiteral("version"), result.info.version},
                       {QStringLiteral("description"), result.info.description},
                       {QStringLiteral("reason"), result.reason}});
    } else if (result.status == UpdateStatus::Newer) {
        ctx.out() << "newer: " << result.info.version << '\n';
        if (!result.info.description.isEmpty())
            ctx.out() << result.info.description << '\n';
    } else if (result.status == UpdateStatus::UpToDate) {
        ctx.out() << "up to date\n";
    } else {
        ctx.out() << "not available: " << result.reason << '\n';
    }
    // Only NotAvailable gives exit 1; "newer" counts as success and exits 0.
    return result.status == UpdateStatus::NotAvailable ? 1 : 0;
}

const CommandRegistrar registrar{
    {QStringLiteral("update-check"), QStringLiteral("[--server URL]"),
     QStringLiteral("ask the update server for a newer version: \"up to date\", \"newer: VERSION\" and its "
                    "description, or \"not available: REASON\" (exit 1); without --server the settings' "
                    "Web\\UpdateServer or the build's, and \"no update server is set\" (exit 1) when there is none"),
     runUpdateCheck},
};

} // namespace
