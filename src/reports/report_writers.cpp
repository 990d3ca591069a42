/*
 * Turns a ReportDocument into complete HTML and RTF documents as text, and writes such text to a
 * file. Both writers walk doc.lines once and switch on each line's kind. They share the column
 * list for widths and right alignment, and a missing cell prints as empty. Colours go through
 * rgbOf and reach both formats as "#rrggbb" text from ReportColorHex; ReportRtf parses that text
 * back into its colour table. Callers pass the paper choice to ReportRtf, typically from
 * UsesLetterPaper.
 */
#include "reports/report_writers.h"

#include "store/private_files.h"

namespace {

// The stored colour keeps red in the low byte. For example, 0x0000FF becomes 0xFF0000, so it
// prints as red.
int rgbOf(TColor color)
{
    // Any value with the system-colour flag set is a named colour and not literal RGB, so it
    // prints as white.
    if (color & colors::clSystemColor)
        return 0xFFFFFF;
    const int bgr = color & 0xFFFFFF;
    // Swaps the low and high bytes and keeps the middle one: 0x123456 becomes 0x563412.
    return ((bgr & 0xFF) << 16) | (bgr & 0xFF00) | ((bgr >> 16) & 0xFF);
}

QString escapeHtml(const QString &s)
{
    // Escapes the markup characters first, then turns line breaks into <br/>, so the inserted tags
    // are not escaped again.
    return s.toHtmlEscaped().replace(u'\n', QStringLiteral("<br/>"));
}

QString htmlCells(const ReportDocument &doc, const ReportLine &line, const char *tag)
{
    QString html;
    const QString open = QString::fromLatin1(tag);
    // Emits exactly one cell per report column. Cells beyond the column count are dropped, and
    // missing ones come out empty.
    for (size_t i = 0; i < doc.columns.size(); ++i) {
        const QString cell = static_cast<qsizetype>(i) < line.cells.size() ? line.cells.at(static_cast<qsizetype>(i)) : QString();
        // Right-aligned columns get class "num", which the style sheet in ReportHtml aligns right.
        html += u'<' + open + (doc.columns[i].right ? QStringLiteral(" class=\"num\"") : QString()) + u'>' + escapeHtml(cell)
                + QStringLiteral("</") + open + u'>';
    }
    return html;
}

// RTF text: 7-bit characters with the control characters escaped, the rest as \uN?.
QString escapeRtf(const QString &s)
{
    QString out;
    out.reserve(s.size());
    for (const QChar c : s) {
        const ushort u = c.unicode();
        if (u == u'\\' || u == u'{' || u == u'}') {
            out += u'\\';
            out += c;
        } else if (u == u'\n') {
            out += QStringLiteral("\\line ");
        } else if (u == u'\r' || u == u'\t') {
            out += u' ';
        } else if (u < 0x80) {
            out += c;
        } else {
            out += QStringLiteral("\\u%1?").arg(static_cast<short>(u));
        }
    }
    return out;
}

} // namespace

bool UsesLetterPaper(const QLocale &locale)
{
    // Only the territories listed here answer true; every other territory, including an unknown
    // one, gets A4.
    switch (locale.territory()) {
    case QLocale::UnitedStates:
    case QLocale::Canada:
    case QLocale::Mexico:
    case QLocale::Philippines:
    case QLocale::Chile:
    case QLocale::Colombia:
    case QLocale::Venezuela:
    case QLocale::PuertoRico:
        return true;
    default:
        return false;
    }
}

QString ReportColorHex(TColor color)
{
    // Pads to six lowercase hex digits, so 0x00FF00 becomes "#00ff00". ReportRtf relies on this
    // "#" plus six digits form when it parses the text back.
    return QStringLiteral("#%1").arg(rgbOf(color), 6, 16, QChar(u'0'));
}

QString ReportHtml(const ReportDocument &doc)
{
    // Column widths are relative weights; each <col> gets its share of the total as a rounded
    // percentage. For example, weights 3 and 1 give 75% and 25%.
    double total = 0;
    for (const ReportColumn &c : doc.columns)
        total += c.width;
    const int columnCount = static_cast<int>(doc.columns.size());
    QString html = QStringLiteral(
        "<!DOCTYPE html>\n<html xmlns=\"http://www.w3.org/1999/xhtml\">\n<head>\n<meta charset=\"utf-8\"/>\n<title>%1</title>\n"
        "<style>\nbody { font-family: sans-serif; font-size: 10pt; }\n"
        "h1 { font-size: 14pt; font-style: italic; margin: 0; }\n"
        ".printed { float: right; }\n.period { margin: 2pt 0 8pt 0; }\n"
        "table { border-collapse: collapse; width: 100%; }\n"
        "td, th { padding: 1pt 4pt; text-align: left; vertical-align: top; }\n"
        ".num { text-align: right; }\nth { font-weight: bold; border-bottom: 1px solid black; }\n"
        "tr.shaded td { background: #c0c0c0; }\ntr.total td { font-weight: bold; border-top: 1px solid black; }\n"
        "tr.group0 td { font-weight: bold; font-style: italic; padding-top: 6pt; }\n"
        "tr.group1 td { font-weight: bold; padding-top: 4pt; }\n"
        ".swatch { display: inline-block; width: 30pt; height: 10pt; border: 1px solid black; }\n"
        "</style>\n</head>\n<body>\n")
                       .arg(escapeHtml(doc.title));
    html += QStringLiteral("<div class=\"printed\">%1</div>\n<h1>%2</h1>\n<div class=\"period\">%3</div>\n")
                .arg(escapeHtml(doc.printed), escapeHtml(doc.title), escapeHtml(doc.period));
    html += QStringLiteral("<table>\n<colgroup>");
    for (const ReportColumn &c : doc.columns)
        html += QStringLiteral("<col style=\"width: %1%\"/>").arg(qRound(100 * c.width / total));
    html += QStringLiteral("</colgroup>\n");
    // The column titles go into a <thead> only when they belong on every page; otherwise only the
    // lines' own ColumnTitles rows show titles.
    if (doc.titlesOnEveryPage) {
        ReportLine titles;
        for (const ReportColumn &c : doc.columns)
            titles.cells << c.title;
        html += QStringLiteral("<thead><tr>") + htmlCells(doc, titles, "th") + QStringLiteral("</tr></thead>\n");
    }
    html += QStringLiteral("<tbody>\n");
    for (const ReportLine &line : doc.lines) {
        switch (line.kind) {
        case ReportLine::GroupHeader:
            // A group header spans all columns in one cell, and its level picks the group0 or
            // group1 style.
            html += QStringLiteral("<tr class=\"group%1\"><td colspan=\"%2\">%3</td></tr>\n")
                        .arg(line.level).arg(columnCount).arg(escapeHtml(line.text));
            break;
        case ReportLine::ColumnTitles:
            // The colour swatch gets a spanning row of its own just above the titles it belongs
            // to.
            if (line.swatch) {
                html += QStringLiteral("<tr class=\"group1\"><td colspan=\"%1\"><span class=\"swatch\" style=\"background: %2\"></span></td></tr>\n")
                            .arg(columnCount).arg(ReportColorHex(*line.swatch));
            }
            html += QStringLiteral("<tr>") + htmlCells(doc, line, "th") + QStringLiteral("</tr>\n");
            break;
        case ReportLine::Row:
            html += (line.shaded ? QStringLiteral("<tr class=\"shaded\">") : QStringLiteral("<tr>")) + htmlCells(doc, line, "td")
                    + QStringLiteral("</tr>\n");
            break;
        case ReportLine::Total:
            html += QStringLiteral("<tr class=\"total\">") + htmlCells(doc, line, "td") + QStringLiteral("</tr>\n");
            break;
        }
    }
    html += QStringLiteral("</tbody>\n</table>\n</body>\n</html>\n");
    return html;
}

QString ReportRtf(const ReportDocument &doc, bool letterPaper)
{
    // Colour table: 1 silver (shaded rows), then one entry per swatch colour in order of use.
    QStringList swatchColors;
    // Each distinct colour is listed once, in order of first use, so equal swatches share a table
    // entry.
    for (const ReportLine &line : doc.lines) {
        if (line.swatch && !swatchColors.contains(ReportColorHex(*line.swatch)))
            swatchColors << ReportColorHex(*line.swatch);
    }
    // The empty entry before the first ';' is colour 0, so silver is index 1 and the swatches
    // start at index 2.
    QString colorTable = QStringLiteral("{\\colortbl;\\red192\\green192\\blue192;");
    for (const QString &hex : std::as_const(swatchColors)) {
        const int rgb = hex.mid(1).toInt(nullptr, 16);
        colorTable += QStringLiteral("\\red%1\\green%2\\blue%3;").arg((rgb >> 16) & 0xFF).arg((rgb >> 8) & 0xFF).arg(rgb & 0xFF);
    }
    colorTable += u'}';

    // Sizes are in twips, as RTF measures them. With A4 the body is 11906 - 2*567 = 10772 wide.
    const int paperWidth = letterPaper ? 12240 : 11906;
    const int paperHeight = letterPaper ? 15840 : 16838;
    const int margin = 567; // 10 mm
    const int bodyWidth = paperWidth - 2 * margin;
    double total = 0;
    for (const ReportColumn &c : doc.columns)
        total += c.width;
    QList<int> rights;
    double x = 0;
    // \cellx takes each cell's right edge, so the widths are summed as they go. For example,
    // weights 3 and 1 on A4 give edges 8079 and 10772. The last edge always lands on bodyWidth.
    for (const ReportColumn &c : doc.columns) {
        x += c.width;
        rights << qRound(bodyWidth * x / total);
    }

    QString rtf = QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1{\\fonttbl{\\f0\\fswiss Arial;}}") + colorTable
                  + QStringLiteral("\n\\paperw%1\\paperh%2\\margl%3\\margr%3\\margt%3\\margb%3\\fs18\n")
                        .arg(paperWidth).arg(paperHeight).arg(margin);
    rtf += QStringLiteral("{\\header\\pard\\qr\\fs16 %1\\par}\n").arg(escapeRtf(doc.printed));
    rtf += QStringLiteral("{\\footer\\pard\\qr\\fs16 %1 {\\field{\\*\\fldinst PAGE}{\\fldrslt 1}} %2 "
                          "{\\field{\\*\\fldinst NUMPAGES}{\\fldrslt 1}}\\par}\n")
               .arg(escapeRtf(doc.pageText), escapeRtf(doc.ofText));
    rtf += QStringLiteral("\\pard\\plain\\fs28\\b\\i %1\\b0\\i0\\par\n\\pard\\plain\\fs18 %2\\par\\par\n")
               .arg(escapeRtf(doc.title), escapeRtf(doc.period));

    // Builds one table row: a cell definition per column with its border or shading, then the text
    // of each cell. Cells that are missing print empty through value().
    const auto row = [&](const QStringList &cells, const QString &cellFormat, const QString &textFormat, bool header) -> QString {
        // \trhdr marks a header row, which RTF repeats at the top of each page.
        QString r = QStringLiteral("\\trowd\\trgaph70") + (header ? QStringLiteral("\\trhdr") : QString());
        for (int i = 0; i < rights.size(); ++i)
            r += cellFormat + QStringLiteral("\\cellx%1").arg(rights[i]);
        r += u'\n';
        for (int i = 0; i < rights.size(); ++i) {
            r += QStringLiteral("\\pard\\intbl") + (doc.columns[static_cast<size_t>(i)].right ? QStringLiteral("\\qr") : QStringLiteral("\\ql"))
                 + u' ' + textFormat + escapeRtf(cells.value(i)) + QStringLiteral("\\cell\n");
        }
        return r + QStringLiteral("\\row\n");
    };
    // With no line, it builds the titles from the columns and marks them as a repeating header. A
    // ColumnTitles line uses its own cells and is not repeated.
    const auto titles = [&](const ReportLine *line) -> QString {
        QStringList cells;
        if (line)
            cells = line->cells;
        else
            for (const ReportColumn &c : doc.columns)
                cells << c.title;
        return row(cells, QStringLiteral("\\clbrdrb\\brdrs\\brdrw10"), QStringLiteral("\\b "), !line);
    };
    if (doc.titlesOnEveryPage)
        rtf += titles(nullptr);
    for (const ReportLine &line : doc.lines) {
        switch (line.kind) {
        case ReportLine::GroupHeader:
            // Level 0 group headers are bold italic and deeper levels only bold; \sb120 adds space
            // before the heading.
            rtf += QStringLiteral("\\pard\\plain\\fs18\\sb120%1 %2\\b0\\i0\\par\n")
                       .arg(line.level == 0 ? QStringLiteral("\\b\\i") : QStringLiteral("\\b"), escapeRtf(line.text));
            break;
        case ReportLine::ColumnTitles:
            if (line.swatch) {
                // indexOf finds the entry collected above, and +2 skips the automatic colour and
                // silver.
                const int index = static_cast<int>(swatchColors.indexOf(ReportColorHex(*line.swatch))) + 2;
                rtf += QStringLiteral("\\trowd\\trgaph70\\clcbpat%1\\clbrdrt\\brdrs\\clbrdrl\\brdrs\\clbrdrb\\brdrs\\clbrdrr\\brdrs"
                                      "\\cellx600\n\\pard\\intbl \\cell\n\\row\n")
                           .arg(index);
            }
            rtf += titles(&line);
            break;
        case ReportLine::Row:
            // Shaded rows fill each cell with colour 1, the silver entry.
            rtf += row(line.cells, line.shaded ? QStringLiteral("\\clcbpat1") : QString(), QString(), false);
            break;
        case ReportLine::Total:
            rtf += row(line.cells, QStringLiteral("\\clbrdrt\\brdrs\\brdrw10"), QStringLiteral("\\b "), false);
            break;
        }
    }
    rtf += QStringLiteral("\\pard\\par\n}\n");
    return rtf;
}

bool WriteReportTextFile(const QString &fileName, const QString &text, QString *error)
{
    // Encodes the text as UTF-8 and hands the bytes to WritePrivateFile, which also reports any
    // failure.
    return WritePrivateFile(fileName, text.toUtf8(), error);
}
