/*
 * Chooses the reader for a statement file and hands the file to it. DetectStatementKind weighs the
 * file's extension against what its first 8 KB hold (kindByContent), and the content wins when it
 * is plain; ParseStatementFile then sends the OFX variants to TOFXParser and QIF to TQIFParser,
 * and gives 0 for any other kind, CSV included.
 */
#include "import/import_parser.h"

#include "import/ofx_parser.h"
#include "import/qif_parser.h"
#include "import/statement_text.h"

#include <QFile>
#include <QFileInfo>

namespace {

bool isOfxKind(QStringView kind)
{
    // The extensions of the variants that the OFX reader handles.
    return kind == u"QFX" || kind == u"OFX" || kind == u"OFC" || kind == u"QBO";
}

// "OFX", "QIF" or empty, from the first lines of the file.
QString kindByContent(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // The headers sit at the top; a few kilobytes cover an XML prologue and blank lines too.
    const QString head = DecodeStatementBytes(file.read(8192));
    // Looked for anywhere in the head, not only at the start of a line.
    if (head.contains(u"<OFX>", Qt::CaseInsensitive) || head.contains(u"<?OFX", Qt::CaseInsensitive))
        return QStringLiteral("OFX");
    for (QStringView line : SplitStatementLines(head)) {
        line = line.trimmed();
        if (line.isEmpty())
            continue;
        if (line.startsWith(u"OFXHEADER", Qt::CaseInsensitive))
            return QStringLiteral("OFX");
        // Any of these QIF header lines marks the file, whatever came before it.
        if (line.startsWith(u"!Type:", Qt::CaseInsensitive) || line.startsWith(u"!Account", Qt::CaseInsensitive)
            || line.startsWith(u"!Option:", Qt::CaseInsensitive))
            return QStringLiteral("QIF");
    }
    return {};
}

} // namespace

int ParseStatementFile(const QString &fileName, const QString &kind, const QString &dateFormat,
                       const TImportCallbacks &callbacks)
{
    // Checked first, so a missing file gives 0 before any reader is called.
    if (!QFileInfo::exists(fileName))
        return 0;
    if (isOfxKind(kind))
        return TOFXParser::ParseFile(fileName, callbacks);
    if (kind == u"QIF")
        return TQIFParser::ParseFile(fileName, callbacks, dateFormat);
    return 0;
}

QString StatementKindOf(const QString &fileName)
{
    return QFileInfo(fileName).suffix().toUpper();
}

bool IsStatementKind(const QString &kind)
{
    return isOfxKind(kind) || kind == u"QIF" || kind == u"CSV";
}

QString DetectStatementKind(const QString &fileName)
{
    const QString byName = StatementKindOf(fileName);
    const QString byContent = kindByContent(fileName);
    if (byContent.isEmpty())
        return IsStatementKind(byName) ? byName : QStringLiteral("CSV");
    // An OFX file keeps its own variant's name (QFX, QBO, OFC).
    if (byContent == u"OFX" && isOfxKind(byName))
        return byName;
    return byContent;
}
