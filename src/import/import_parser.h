#pragma once

#include "import/parsed_transaction.h"

// Hands a QIF or OFX (QFX, QBO, OFC) statement to its reader by `kind`, the file's extension
// without the dot in upper case; CSV files take the mapped road (utils_csv.h). 0 when the file
// does not exist or the kind is not one of these. `dateFormat` is the date order QIF starts with.
int ParseStatementFile(const QString &fileName, const QString &kind, const QString &dateFormat,
                       const TImportCallbacks &callbacks);

// "OFX" for "/x/Statement.ofx".
QString StatementKindOf(const QString &fileName);
// The reader a file calls for: "OFX" or "QIF" when its beginning plainly is one (an OFX header
// or "<OFX>", a QIF "!Type:" line), whatever its name says; otherwise the kind of a statement
// extension ("QFX", "CSV", …), and "CSV" for any other name. Banks and tools name OFX files
// ".xml" or ".sgml", and some save one format under another's extension.
QString DetectStatementKind(const QString &fileName);
// True for the extensions of statement files: QIF, OFX, QFX, QBO, OFC, CSV.
bool IsStatementKind(const QString &kind);
