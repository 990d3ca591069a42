#pragma once

#include "reports/report_document.h"

#include <QString>

class QPagedPaintDevice;

// Paints a report page by page with QPainter: the same drawing serves the print preview, the
// printer and PDF files, so the pages look the same everywhere. Lives in a small library of its
// own because it needs Qt Gui (fonts and painting), which the core does not link.
class ReportPainter
{
public:
    explicit ReportPainter(const ReportDocument &doc) : m_doc(doc) {}
    // Lays the report out on the device's pages and paints every page; answers the page count.
    int paint(QPagedPaintDevice *device);

private:
    const ReportDocument &m_doc;
};

// The report as a PDF file on the paper of the user's region. False with `error` set when the
// file cannot be written.
bool WriteReportPdf(const ReportDocument &doc, const QString &fileName, QString *error);
// The report in a file of the given format: "pdf", "html" or "rtf".
bool WriteReportFile(const ReportDocument &doc, const QString &format, const QString &fileName, QString *error);
