#pragma once

#include "model/money.h"

#include <QString>
#include <QStringView>

#include <optional>

// Text conventions shared by the statement readers.

// Amounts of QIF and CSV files. Banks write them in every local style, so the text decides:
// a currency sign or code before or after the number and blanks anywhere are ignored; brackets
// mean a negative amount; a sign may lead or trail. With both '.' and ',' the later one is the
// decimal mark ("1,234.56" and "1.234,56"); a lone ',' followed by exactly one or two final
// digits is a decimal comma ("-12,50"), otherwise ',' groups thousands ("1,234"). An apostrophe
// groups thousands too ("11'373.94"); a trailing "DR" means money out, "CR" money in. Empty
// text or anything else unreadable gives nullopt. A `decimalMark` of '.' or ',' (what a whole
// column shows) decides the mark instead of the text: "1.234" is 1234 when it is ','.
std::optional<Money> ReadStatementAmount(QStringView text, QChar decimalMark = {});
// The same, with 0 for what cannot be read.
Money TextToAmount(QStringView text);

// OFX amounts: no thousands separators, and the decimal mark may be '.' or ','
// ("12,50" is 12.50). Lenient with "1,234.50", which some banks write anyway.
std::optional<Money> ReadOfxAmount(QStringView text);

// Every "&amp;" (any case) becomes "&"; nothing else is decoded.
QString DecodeAmpersand(const QString &s);
// &, <, >, " and ' as entities, in one pass.
QString EscapeXML(const QString &s);
