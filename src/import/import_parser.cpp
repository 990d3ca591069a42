#include "import/import_parser.h"

#include "import/ofx_parser.h"
#include "import/qif_parser.h"

#include <QFileInfo>

int ParseStatementFile(const QString &fileName, const QString &kind, const QString &dateFormat,
                       const TImportCallbacks &callbacks)
{
    if (!QFileInfo::exists(fileName))
        return 0;
    if (kind == u"QFX" || kind == u"OFX" || kind == u"OFC" || kind == u"QBO")
        return TOFXParser::ParseFile(fileName, callbacks);
    if (kind == u"QIF")
        return TQIFParser::ParseFile(fileName, callbacks, dateFormat);
    return 0;
}

QString StatementKindOf(const QString &fileName)
{
    return QFileInfo(fileName).suffix().toUpper();
}
