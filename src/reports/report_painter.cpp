/*
 * Paints a ReportDocument onto paged devices and writes reports to files. ReportPainter::paint
 * opens a QPainter, works out a point-to-pixel scale and the printable area, and hands both to
 * PageLayout. PageLayout precomputes column positions and line heights. Its paginate splits the
 * lines into page ranges, and paintPage draws each page's header, lines and footer in that order.
 * WriteReportPdf paints into an in-memory PDF and then saves it, and WriteReportFile chooses PDF,
 * HTML or RTF by the format text.
 */
#include "reports/report_painter.h"

#include "reports/report_writers.h"
#include "store/private_files.h"

#include <QBuffer>

#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>

#include <vector>

namespace {

// Fill colour of shaded detail rows.
const QColor kShade(0xC0, 0xC0, 0xC0);

QFont reportFont(qreal points, bool bold = false, bool italic = false)
{
    QFont f(QStringLiteral("Sans Serif"));
    f.setStyleHint(QFont::SansSerif);
    f.setPointSizeF(points);
    f.setBold(bold);
    f.setItalic(italic);
    return f;
}

QColor toQColor(TColor color)
{
    return QColor(ReportColorHex(color));
}

// Geometry in device pixels: `pt` turns points into pixels of the device.
class PageLayout
{
public:
    PageLayout(const ReportDocument &doc, QPainter &painter, const QRectF &page, qreal pt)
        : m_doc(doc)
        , m_painter(painter)
        , m_page(page)
        , m_pt(pt)
        , m_body(reportFont(8), painter.device())
        , m_bold(reportFont(8, true), painter.device())
        , m_bodyFont(reportFont(8))
        , m_boldFont(reportFont(8, true))
        , m_titleFont(reportFont(14, true, true))
        , m_periodFont(reportFont(9))
        , m_groupFont(reportFont(9, true, true))
        , m_subgroupFont(reportFont(8, true))
    {
        // Column widths are shares of the page. With shares 3.2, 0.8, 1.3, 1.3, 1.4, 1.4 and 1.4
        // (total 10.8), the first column gets 3.2/10.8 of the width, about 30 percent.
        double total = 0;
        for (const ReportColumn &c : doc.columns)
            total += c.width;
        qreal x = page.left();
        for (const ReportColumn &c : doc.columns) {
            const qreal w = page.width() * c.width / total;
            m_columns.push_back({x, w});
            x += w;
        }
        m_rowHeight = m_body.height() * 1.3;
        // A text shorter than its cell counted in the widest letters surely fits without shortening.
        m_widestChar = std::max(m_body.horizontalAdvance(QStringLiteral("W")), m_bold.horizontalAdvance(QStringLiteral("W")));
        const QFontMetricsF title(m_titleFont, painter.device());
        const QFontMetricsF period(m_periodFont, painter.device());
        // These heights must match what paintPage draws above and below the lines. paginate
        // subtracts them from the page height, so any change to the header drawing must be made
        // here as well.
        m_headerHeight = title.height() + period.height() + 6 * pt;
        if (doc.titlesOnEveryPage)
            m_headerHeight += titlesHeight(nullptr);
        m_footerHeight = m_body.height() + 6 * pt;
    }

    // The height a line takes on the page.
    qreal heightOf(const ReportLine &line) const
    {
        switch (line.kind) {
        case ReportLine::GroupHeader:
            return m_rowHeight * (line.level == 0 ? 1.6 : 1.4);
        case ReportLine::ColumnTitles:
            // Each height here must equal what paintLine advances, or lines run past the page. The
            // swatch's 14 points match the step paintLine takes before the titles.
            return titlesHeight(&line) + (line.swatch ? 14 * m_pt : 0);
        case ReportLine::Row:
            return m_rowHeight;
        case ReportLine::Total:
            return m_rowHeight + 2 * m_pt;
        }
        return m_rowHeight;
    }

    // Pages as ranges of lines: a heading is never left alone at the bottom of a page.
    std::vector<std::pair<size_t, size_t>> paginate() const
    {
        std::vector<std::pair<size_t, size_t>> pages;
        const qreal room = m_page.height() - m_headerHeight - m_footerHeight;
        size_t start = 0;
        qreal used = 0;
        const auto &lines = m_doc.lines;
        for (size_t i = 0; i < lines.size(); ++i) {
            qreal need = heightOf(lines[i]);
            // A heading needs room for what follows it up to the first row.
            if (lines[i].kind == ReportLine::GroupHeader || lines[i].kind == ReportLine::ColumnTitles) {
                for (size_t j = i + 1; j < lines.size(); ++j) {
                    need += heightOf(lines[j]);
                    if (lines[j].kind == ReportLine::Row || lines[j].kind == ReportLine::Total)
                        break;
                }
            }
            // Example: with 100 of room and 90 used, a heading of 10 followed by titles of 12 and
            // a row of 10 needs 32, so it starts the next page. The i > start test still puts a
            // line taller than the room onto an empty page, so no page is left empty and the loop
            // always moves on.
            if (used + need > room && i > start) {
                pages.emplace_back(start, i);
                start = i;
                used = 0;
            }
            // Only the line's own height is counted here; the lines that follow are counted when
            // their turn comes.
            used += heightOf(lines[i]);
        }
        // The last range is added even when there are no lines, so there is always at least one
        // page.
        pages.emplace_back(start, lines.size());
        return pages;
    }

    void paintPage(size_t from, size_t to, int page, int pageCount)
    {
        QPainter &p = m_painter;
        qreal y = m_page.top();
        // Header: title and print time on one line, the period below.
        const QFontMetricsF title(m_titleFont, p.device());
        p.setFont(m_titleFont);
        // The title gets the left 70 percent of the width and is elided there. The print time is
        // drawn right-aligned in the same band.
        p.drawText(QRectF(m_page.left(), y, m_page.width() * 0.7, title.height()), Qt::AlignLeft | Qt::AlignVCenter,
                   title.elidedText(m_doc.title, Qt::ElideRight, m_page.width() * 0.7));
        p.setFont(m_periodFont);
        p.drawText(QRectF(m_page.left(), y, m_page.width(), title.height()), Qt::AlignRight | Qt::AlignVCenter, m_doc.printed);
        y += title.height();
        const QFontMetricsF period(m_periodFont, p.device());
        p.drawText(QRectF(m_page.left(), y, m_page.width(), period.height()), Qt::AlignLeft | Qt::AlignVCenter,
                   period.elidedText(m_doc.period, Qt::ElideRight, m_page.width()));
        y += period.height() + 6 * m_pt;
        if (m_doc.titlesOnEveryPage)
            y = paintTitles(nullptr, y);

        for (size_t i = from; i < to; ++i)
            y = paintLine(m_doc.lines[i], y);

        p.setFont(m_bodyFont);
        p.setPen(Qt::black);
        // The page number sits on the bottom edge, within the room m_footerHeight keeps free.
        p.drawText(QRectF(m_page.left(), m_page.bottom() - m_body.height(), m_page.width(), m_body.height()),
                   Qt::AlignRight | Qt::AlignVCenter, m_doc.pageFooter(page, pageCount));
    }

private:
    struct Column {
        qreal x;
        qreal width;
    };

    qreal titlesHeight(const ReportLine *line) const
    {
        int lines = 1;
        for (size_t i = 0; i < m_doc.columns.size(); ++i) {
            // Without a line, the document's column titles are used. With a line, its cells are
            // used, which titlesLine copies from those titles.
            const QString t = line ? line->cells.value(static_cast<qsizetype>(i)) : m_doc.columns[i].title;
            // A title holding one line break counts as 2 lines, giving twice the bold height plus
            // 4 points.
            lines = std::max(lines, static_cast<int>(t.count(u'\n')) + 1);
        }
        return m_bold.height() * lines + 4 * m_pt;
    }

    qreal paintTitles(const ReportLine *line, qreal y)
    {
        QPainter &p = m_painter;
        const qreal h = titlesHeight(line);
        p.setFont(m_boldFont);
        p.setPen(Qt::black);
        for (size_t i = 0; i < m_columns.size(); ++i) {
            const QString t = line ? line->cells.value(static_cast<qsizetype>(i)) : m_doc.columns[i].title;
            // Bottom alignment within h minus 2 points puts titles of different line counts on one
            // bottom edge above the rule.
            p.drawText(cellRect(i, 1, y, h - 2 * m_pt), alignment(i) | Qt::AlignBottom, t);
        }
        p.setPen(QPen(Qt::black, 0.75 * m_pt));
        p.drawLine(QPointF(m_page.left(), y + h - m_pt), QPointF(m_page.right(), y + h - m_pt));
        return y + h;
    }

    qreal paintLine(const ReportLine &line, qreal y)
    {
        QPainter &p = m_painter;
        const qreal h = heightOf(line);
        switch (line.kind) {
        case ReportLine::GroupHeader:
            p.setFont(line.level == 0 ? m_groupFont : m_subgroupFont);
            p.setPen(Qt::black);
            // Bottom alignment leaves the extra height of a header as space above its text.
            p.drawText(QRectF(m_page.left() + 2 * m_pt, y, m_page.width(), h), Qt::AlignLeft | Qt::AlignBottom, line.text);
            return y + h;
        case ReportLine::ColumnTitles:
            if (line.swatch) {
                p.setPen(QPen(Qt::black, 0.75 * m_pt));
                p.setBrush(toQColor(*line.swatch));
                p.drawRect(QRectF(m_page.left() + 2 * m_pt, y + 3 * m_pt, 30 * m_pt, 10 * m_pt));
                p.setBrush(Qt::NoBrush);
                y += 14 * m_pt;
            }
            return paintTitles(&line, y);
        case ReportLine::Row:
            if (line.shaded)
                p.fillRect(QRectF(m_page.left(), y, m_page.width(), h), kShade);
            p.setFont(m_bodyFont);
            p.setPen(Qt::black);
            paintCells(line, y, h, m_body);
            return y + h;
        case ReportLine::Total:
            p.setPen(QPen(Qt::black, 0.75 * m_pt));
            p.drawLine(QPointF(m_page.left(), y + m_pt), QPointF(m_page.right(), y + m_pt));
            p.setFont(m_boldFont);
            // The rule takes the first 2 points, so the cells are drawn below it.
            paintCells(line, y + 2 * m_pt, h - 2 * m_pt, m_bold);
            return y + h;
        }
        return y + h;
    }

    // A cell's text may run on into the empty cells after it (the labels of the totals).
    void paintCells(const ReportLine &line, qreal y, qreal h, const QFontMetricsF &metrics)
    {
        const size_t count = m_columns.size();
        for (size_t i = 0; i < count; ++i) {
            const QString text = line.cells.value(static_cast<qsizetype>(i));
            if (text.isEmpty())
                continue;
            size_t span = 1;
            // A non-empty cell in a left-aligned column widens over the empty cells that follow
            // it; a right-aligned column never widens. The cells it covers are empty, so the
            // isEmpty test skips them.
            while (i + span < count && line.cells.value(static_cast<qsizetype>(i + span)).isEmpty() && !m_doc.columns[i].right)
                ++span;
            const QRectF r = cellRect(i, span, y, h);
            // Amounts fit their columns; only texts may need shortening.
            const bool fits = m_doc.columns[i].right || text.size() * m_widestChar < r.width();
            m_painter.drawText(r, alignment(i) | Qt::AlignVCenter,
                               fits ? text : metrics.elidedText(text, Qt::ElideRight, r.width()));
        }
    }

    QRectF cellRect(size_t column, size_t span, qreal y, qreal h) const
    {
        const qreal pad = 2 * m_pt;
        const Column &first = m_columns[column];
        const Column &last = m_columns[column + span - 1];
        // 2 points of padding are kept on each side, and a span runs from the first column's left
        // edge to the last column's right edge.
        return QRectF(first.x + pad, y, last.x + last.width - first.x - 2 * pad, h);
    }

    Qt::Alignment alignment(size_t column) const
    {
        return m_doc.columns[column].right ? Qt::AlignRight : Qt::AlignLeft;
    }

    const ReportDocument &m_doc;
    QPainter &m_painter;
    QRectF m_page;
    qreal m_pt;
    // These metrics are made for the painter's device, so they measure in device pixels, like the
    // rest of the layout.
    QFontMetricsF m_body;
    QFontMetricsF m_bold;
    QFont m_bodyFont;
    QFont m_boldFont;
    QFont m_titleFont;
    QFont m_periodFont;
    QFont m_groupFont;
    QFont m_subgroupFont;
    std::vector<Column> m_columns;
    qreal m_rowHeight = 0;
    qreal m_widestChar = 0;
    qreal m_headerHeight = 0;
    qreal m_footerHeight = 0;
};

} // namespace

int ReportPainter::paint(QPagedPaintDevice *device)
{
    QPainter painter;
    // Zero pages tells the caller that nothing was painted, and WriteReportPdf treats that as
    // failure.
    if (!painter.begin(device))
        return 0;
    // At 300 dots per inch, one point is 300/72, about 4.17 pixels.
    const qreal pt = device->logicalDpiY() / 72.0;
    // The painter's origin is the printable area's corner; the layout's margins are inside it.
    const QRectF page = device->pageLayout().paintRectPixels(device->logicalDpiX());
    const QRectF area(0, 0, page.width(), page.height());
    PageLayout layout(m_doc, painter, area, pt);
    const auto pages = layout.paginate();
    const int pageCount = static_cast<int>(pages.size());
    for (int i = 0; i < pageCount; ++i) {
        // The device starts on its first page, so a new page is asked for only before the second
        // and later ones.
        if (i > 0)
            device->newPage();
        layout.paintPage(pages[static_cast<size_t>(i)].first, pages[static_cast<size_t>(i)].second, i + 1, pageCount);
    }
    painter.end();
    return pageCount;
}

bool WriteReportPdf(const ReportDocument &doc, const QString &fileName, QString *error)
{
    // error may be null; each failure fills it only when it is given.
    if (!QFileInfo(fileName).absoluteDir().exists()) {
        if (error)
            *error = QStringLiteral("No such folder");
        return false;
    }
    // Painted into memory and written as a whole, so the file is owner-only like every report.
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    int pages = 0;
    {
        // The writer lives only inside this block, so it is gone before the buffer's bytes are
        // taken.
        QPdfWriter writer(&pdf);
        writer.setResolution(300);
        writer.setTitle(doc.title);
        writer.setCreator(QStringLiteral("Tallowen"));
        // Letter paper where the locale uses it and A4 elsewhere, with 10 millimetre margins on
        // every side.
        writer.setPageLayout(QPageLayout(QPageSize(UsesLetterPaper(QLocale()) ? QPageSize::Letter : QPageSize::A4),
                                         QPageLayout::Portrait, QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter));
        pages = ReportPainter(doc).paint(&writer);
    }
    if (pages == 0) {
        if (error)
            *error = QStringLiteral("The file cannot be written");
        return false;
    }
    return WritePrivateFile(fileName, pdf.data(), error);
}

bool WriteReportFile(const ReportDocument &doc, const QString &format, const QString &fileName, QString *error)
{
    if (format == u"pdf")
        return WriteReportPdf(doc, fileName, error);
    if (format == u"html")
        return WriteReportTextFile(fileName, ReportHtml(doc), error);
    // Any format other than "pdf" and "html" is written as RTF.
    return WriteReportTextFile(fileName, ReportRtf(doc, UsesLetterPaper(QLocale())), error);
}
