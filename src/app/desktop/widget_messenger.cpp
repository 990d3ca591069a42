/*
 * Shows the core's messages and questions in Qt message boxes, asks for a folder with the standard
 * folder dialog, and reports unexpected errors both in a log file and in a critical box.
 * ShowMessage maps the core's icon and button choices onto QMessageBox, and maps the clicked
 * button back onto MessageAnswer. The two static helpers need no instance.
 */
#include "app/desktop/widget_messenger.h"

#include "store/app_paths.h"
#include "store/private_files.h"

#include <QDateTime>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>

MessageAnswer WidgetMessenger::ShowMessage(const QString &text, MessageIcon icon,
                                           MessageButtons buttons, MessageAnswer defaultButton)
{
    QMessageBox box;
    box.setWindowTitle(QString());
    box.setText(text);
    switch (icon) {
    case MessageIcon::Information:
        box.setIcon(QMessageBox::Information);
        break;
    case MessageIcon::Warning:
        box.setIcon(QMessageBox::Warning);
        break;
    case MessageIcon::Question:
        box.setIcon(QMessageBox::Question);
        break;
    case MessageIcon::Error:
        box.setIcon(QMessageBox::Critical);
        break;
    }
    if (buttons == MessageButtons::YesNo) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        // Any default other than No, Ok included, makes Yes the default button.
        box.setDefaultButton(defaultButton == MessageAnswer::No ? QMessageBox::No : QMessageBox::Yes);
        // Any result other than Yes counts as No.
        return box.exec() == QMessageBox::Yes ? MessageAnswer::Yes : MessageAnswer::No;
    }
    // Every other button choice shows OK alone and answers Ok however the box is closed.
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
    return MessageAnswer::Ok;
}

QString WidgetMessenger::askForFolder(const QString &prompt, const QString &startFolder)
{
    return QFileDialog::getExistingDirectory(nullptr, prompt, startFolder);
}

void WidgetMessenger::reportUnexpected(const QString &message)
{
    QFile log(GetDataFolder(ApplicationName(), QString()) + QStringLiteral("tallowen-errors.log"));
    // When the log cannot be opened the line is dropped, but the box below still shows the
    // message.
    if (OpenPrivateFile(log, QIODevice::Append | QIODevice::Text))
        log.write((QDateTime::currentDateTime().toString(Qt::ISODate) + u' ' + message + u'\n').toUtf8());
    QMessageBox::critical(nullptr, QString(), message);
}
