#pragma once

#include <QString>

// Interface texts by language-file section and numeric id.
//
// Every text that the program shows and that has an id is looked up here, never written into
// code: TranslatedText("TDM", 30039) answers "Delete this record?" in English and the
// translation in the current language. The English file is built in (resources/lang/en.lng).
QString TranslatedText(const QString &section, int id);
