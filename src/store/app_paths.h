#pragma once

#include <QString>

#include <functional>

// "Tallowen Pro": the product's display name with its edition word (window caption, about box).
QString ProductDisplayName();
// "Tallowen": the application name given to the translator and used for folders.
QString ApplicationName();
// The version shown in the about box and by `tallowen-cli --version`.
QString ApplicationVersion();

// Asks the user for a folder when neither candidate can be created; answers an empty text when
// cancelled. The desktop program supplies a folder dialog; without one the last candidate stays.
using FolderPrompt = std::function<QString(const QString &prompt, const QString &startFolder)>;
void SetFolderPrompt(FolderPrompt prompt);

// The program's data folder: `<Documents>/<folderName>/`, else `<program folder>/<folderName>/`,
// else a folder the user picks. Always ends with a separator.
QString GetDataFolder(const QString &folderName, const QString &prompt);

// Full path of the settings file "marrowby.ini" in the per-user configuration folder.
QString SettingsFileName();

// Name of the local socket of the running desktop program: one per user and configuration folder.
QString InstanceServerName();
