#pragma once

#include <QFont>
#include <QString>

// `font` in italic when its italic face has every character of `text`, else `font` unchanged.
// Some fonts' oblique faces lack scripts their upright face has (Arabic, Chinese), and Qt then
// draws boxes instead of falling back to another font.
QFont ItalicWhereItDraws(QFont font, const QString &text);
