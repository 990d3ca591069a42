#pragma once

#include "store/schema_model.h"

// Table and column names of a budget file, for the stores' statements.
namespace tables {
inline const QString categories = QStringLiteral("categories");
inline const QString schedule = QStringLiteral("schedule");
inline const QString transactions = QStringLiteral("transactions");
inline const QString catimle = QStringLiteral("catimle");
} // namespace tables

// The four tables every budget file has. The schema check brings each opened file up to this.
class TApplicationSchema : public TSchema
{
public:
    TApplicationSchema();
};

// The one instance the program uses.
const TApplicationSchema &ApplicationSchema();
