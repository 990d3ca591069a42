/*
 * Checks each code point of the text, spaces skipped, against the italic face and falls back to
 * the upright font at the first one it lacks.
 */
#include "ui/main/italic_text.h"

#include <QFontMetrics>
#include <QList>

QFont ItalicWhereItDraws(QFont font, const QString &text)
{
    QFont italic = font;
    italic.setItalic(true);
    const QFontMetrics metrics(italic);
    for (const uint c : text.toUcs4()) {
        if (!QChar::isSpace(c) && !metrics.inFontUcs4(c))
            return font;
    }
    return italic;
}
