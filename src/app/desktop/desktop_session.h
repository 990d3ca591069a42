#pragma once

#include <QString>

class Tdm;
class TfmMain;

// What the desktop program does between its start and its end beyond the main window's own work.

// Ends the program as the user's close of the main window does (the window writes its settings;
// the data module's end then makes the automatic backup), leaving every event loop, also those of
// open dialogs, with exit code 0.
void CloseForShutdown(TfmMain &window);

// Registers `fileName` when it is not known and makes it the open budget file, bracketed as every
// file operation of the window is. A file that is already open is left as it is.
void SwitchToBudgetFile(Tdm &dm, TfmMain &window, const QString &fileName);
