#pragma once

#include "reports/report_document.h"

#include <QLocale>
#include <QString>

// The report as a web page and as a word-processor document, with the same lines as the
// printed pages. Both are whole documents as text: the HTML is well-formed XML (XHTML), the RTF
// is plain 7-bit text with Unicode escapes.
QString ReportHtml(const ReportDocument &doc);
QString ReportRtf(const ReportDocument &doc, bool letterPaper);

// Paper of the locale's region: Letter in North America and a few other places, A4 elsewhere.
bool UsesLetterPaper(const QLocale &locale);

// The red, green and blue of a stored colour; the window colour (and other named system
// colours) print as white.
QString ReportColorHex(TColor color);

// Writes UTF-8 text to a file, replacing it only once all is written; false with `error` set.
bool WriteReportTextFile(const QString &fileName, const QString &text, QString *error);
