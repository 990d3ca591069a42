#pragma once

#include <QList>
#include <QString>

// The ids one participant (a window or the data module) reads from its section of the language
// file. Every participant declares them in a static list, so a test can prove that the built-in
// English file holds each one and no window can show a missing text.
struct TranslatedTextIds {
    QString section;
    QList<int> ids;
};

// The declared ids the built-in English file lacks or leaves empty.
QList<int> MissingEnglishTexts(const TranslatedTextIds &declared);
