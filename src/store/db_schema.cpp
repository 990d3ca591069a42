#include "store/db_schema.h"

#include "store/database.h"

#include <QRegularExpression>

namespace {

// Column names in the file may differ in case from the schema's, so the column being rebuilt is
// matched without case.
bool sameText(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

struct FileColumn {
    QString name;
    QString declaredType;
    bool notNull = false;
    QVariant defaultValue;
    int primaryKeyPosition = 0;
};

// The columns come back in the table's own column order, which the rebuild keeps.
std::vector<FileColumn> readColumns(Database &db, const QString &table)
{
    // PRAGMA arguments cannot be bound; the table name is quoted as an identifier.
    Statement info(db, QStringLiteral("PRAGMA table_info(") + SqlIdentifier(table) + u')');
    std::vector<FileColumn> columns;
    while (info.step())
        columns.push_back({info.columnText(1), info.columnText(2), info.columnInt(3) != 0,
                           info.columnValue(4), info.columnInt(5)});
    return columns;
}

// A column is the rowid alias only if it is the sole key column and is declared exactly INTEGER.
// For example, a key (a INTEGER, b INTEGER) gives positions 1 and 2, so the count is 2 and the
// answer is false; a column declared INT also answers false.
bool isRowidPrimaryKey(const FileColumn &c, const std::vector<FileColumn> &all)
{
    if (c.primaryKeyPosition != 1 || c.declaredType.compare(u"INTEGER", Qt::CaseInsensitive) != 0)
        return false;
    return std::count_if(all.begin(), all.end(), [](const FileColumn &o) { return o.primaryKeyPosition > 0; }) == 1;
}

} // namespace

// A name such as account passes unquoted. Account is wrapped in double quotes, and any embedded
// quote is doubled, so my"t becomes "my""t".
QString SqlIdentifier(const QString &name)
{
    static const QRegularExpression plain(QStringLiteral("^[a-z_][a-z0-9_]*$"));
    if (plain.match(name).hasMatch())
        return name;
    QString quoted = name;
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

TSchema TDBSchema::GetTableStructures()
{
    TSchema result;
    for (const QString &name : GetTableNames()) {
        TTableStructure t(name);
        t.Name = name; // as the file has it; look-ups ignore case
        for (TFieldDescription &f : GetFieldNames(name))
            t.Fields.push_back(std::move(f));
        for (TIndexDescription &i : GetIndexNames(name))
            t.Indexes.push_back(std::move(i));
        result.Tables.push_back(std::move(t));
    }
    return result;
}

void TDBSchema::PerformCheck(const TSchema &schema)
{
    // The file is read once, before any change; every comparison below uses this snapshot, not the
    // file as it is altered.
    const TSchema file = GetTableStructures();
    for (const TTableStructure &wanted : schema.Tables) {
        const TTableStructure *actual = file.FindTable(wanted.Name);
        if (!actual) {
            // A file without one of its tables is not a budget file yet: the check fails.
            if (!CreateTable(wanted))
                throw DatabaseError(0, QStringLiteral("The table \"%1\" could not be created.").arg(wanted.Name));
            continue;
        }
        // A column is rebuilt when its kind differs, or when it is text and its size differs: a
        // file TEXT(30) against a wanted size of 50 is rebuilt. Decimals are not compared.
        for (const TFieldDescription &fd : wanted.Fields) {
            const TFieldDescription *have = actual->FindField(fd.Name);
            if (!have)
                AddDBField(actual->Name, fd);
            else if (have->FieldType != fd.FieldType
                     || (fd.FieldType == ctString && have->Size != fd.Size))
                AdjustDBField(actual->Name, fd);
        }
        // Indexes are matched by name, and a change shows as different definition text, which
        // leads to a drop and a fresh create.
        for (const TIndexDescription &id : wanted.Indexes) {
            const TIndexDescription *have = actual->FindIndex(id.Name);
            if (!have)
                AddDBIndex(actual->Name, id, false);
            else if (have->Definition != id.Definition)
                AddDBIndex(actual->Name, id, true);
        }
    }
}

void TDBSchema::AddDBIndex(const QString &aTableName, const TIndexDescription &id, bool recreate)
{
    if (recreate) {
        try {
            // A drop that fails is ignored; if the old index still exists, the create fails with
            // the engine's reason.
            DropDBIndex(aTableName, id.Name);
        } catch (const DatabaseError &) {
            // the create below reports what matters
        }
    }
    CreateDBIndex(aTableName, id);
}

TSQLiteDBSchema::TSQLiteDBSchema(Database &db)
    : m_db(db)
{
}

void TSQLiteDBSchema::SetStatementListener(std::function<void(const QString &)> listener)
{
    m_listener = std::move(listener);
}

void TSQLiteDBSchema::PerformCheck(const TSchema &schema)
{
    // If any step throws, the transaction's destructor rolls back; commit runs only after the base
    // check has finished.
    Transaction transaction(m_db);
    TDBSchema::PerformCheck(schema);
    transaction.commit();
}

int TSQLiteDBSchema::Execute(const QString &sql)
{
    // The listener hears the text before it runs, so a statement that fails is still reported.
    if (m_listener)
        m_listener(sql);
    Statement statement(m_db, sql);
    statement.execute();
    return m_db.changes();
}

QStringList TSQLiteDBSchema::GetTableNames()
{
    // The escaped underscore is literal, because a bare _ in LIKE matches any one character.
    // Internal tables such as sqlite_sequence are left out.
    Statement query(m_db, QStringLiteral(
        "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY rowid"));
    QStringList names;
    while (query.step())
        names << query.columnText(0);
    return names;
}

std::vector<TFieldDescription> TSQLiteDBSchema::GetFieldNames(const QString &aTable)
{
    // The whole column list is passed on so isRowidPrimaryKey can count the key columns.
    const std::vector<FileColumn> columns = readColumns(m_db, aTable);
    std::vector<TFieldDescription> result;
    for (const FileColumn &c : columns)
        result.push_back(ColumnFromDeclaredType(c.name, c.declaredType, isRowidPrimaryKey(c, columns)));
    return result;
}

std::vector<TIndexDescription> TSQLiteDBSchema::GetIndexNames(const QString &aTable)
{
    std::vector<TIndexDescription> result;
    // Only indexes made with CREATE INDEX (they have SQL text), in the order they were made; the
    // engine's own indexes for unique and primary-key constraints are not ours to compare.
    Statement list(m_db, QStringLiteral(
        "SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = ?1 AND sql IS NOT NULL ORDER BY rowid"));
    list.bind(1, aTable);
    QStringList names;
    while (list.step())
        names << list.columnText(0);
    for (const QString &name : names) {
        Statement info(m_db, QStringLiteral("PRAGMA index_info(") + SqlIdentifier(name) + u')');
        QStringList columns;
        while (info.step())
            columns << info.columnText(2);
        // Columns are joined by commas and lower-cased: an index on (Date, Account) gives
        // "date,account". The wanted definition must be written the same way to count as
        // unchanged.
        result.push_back({name.toLower(), columns.join(u',').toLower()});
    }
    return result;
}

TFieldDescription TSQLiteDBSchema::ColumnFromDeclaredType(const QString &name, const QString &declaredType,
                                                          bool rowidPrimaryKey)
{
    TFieldDescription fd;
    fd.Name = name;
    // The rowid alias is ctAutoNumber whatever its declared text says, and it has no size or
    // decimals.
    if (rowidPrimaryKey) {
        fd.FieldType = ctAutoNumber;
        return fd;
    }
    // Optional words, then an optional (n) or (n,m). "varchar(40)" gives VARCHAR and size 40;
    // "DECIMAL(10, 2)" gives decimals 2. A missing number reads as 0 because toInt of an empty
    // capture is 0.
    static const QRegularExpression pattern(
        QStringLiteral("^\\s*([A-Za-z ]*?)\\s*(?:\\(\\s*(\\d+)\\s*(?:,\\s*(\\d+)\\s*)?\\))?\\s*$"));
    const QRegularExpressionMatch m = pattern.match(declaredType);
    const QString base = m.hasMatch() ? m.captured(1).toUpper() : declaredType.toUpper();
    const int size = m.hasMatch() ? m.captured(2).toInt() : 0;
    const int decimals = m.hasMatch() ? m.captured(3).toInt() : 0;
    // The comparison is exact on the upper-cased words, interior spaces included, so "DOUBLE
    // PRECISION" matches but a double space between the words does not.
    const auto isOneOf = [&](std::initializer_list<const char16_t *> words) {
        for (const char16_t *w : words)
            if (base == QStringView(w))
                return true;
        return false;
    };
    if (isOneOf({u"TEXT", u"VARCHAR", u"CHAR", u"CHARACTER", u"NVARCHAR", u"NCHAR", u"CLOB",
                 u"VARYING CHARACTER", u"NATIVE CHARACTER"})) {
        fd.FieldType = ctString;
        fd.Size = size;
    } else if (isOneOf({u"TINYINT", u"SMALLINT", u"BYTE", u"INT2", u"BOOLEAN", u"BIT"})) {
        fd.FieldType = ctByte;
    } else if (isOneOf({u"INTEGER", u"INT", u"LONG", u"MEDIUMINT", u"INT4"})) {
        fd.FieldType = ctLongInteger;
    } else if (isOneOf({u"FLOAT", u"REAL", u"DOUBLE", u"DOUBLE PRECISION", u"SINGLE"})) {
        fd.FieldType = ctNumber;
        fd.Decimals = decimals;
    } else if (isOneOf({u"MONEY", u"CURRENCY", u"DECIMAL", u"NUMERIC"})) {
        fd.FieldType = ctCurrency;
        fd.Decimals = decimals;
    } else if (isOneOf({u"DATETIME", u"DATE", u"TIME", u"TIMESTAMP"})) {
        fd.FieldType = ctDateTime;
    }
    return fd;
}

QString TSQLiteDBSchema::ColumnClause(const TFieldDescription &fd)
{
    // Each kind is written in text that ColumnFromDeclaredType reads back as the same kind:
    // TINYINT gives ctByte and MONEY gives ctCurrency. ctUnknown is written as TEXT(10) and reads
    // back as ctString of size 10. Decimals are not written, so they read back as 0.
    QString kind;
    switch (fd.FieldType) {
    case ctUnknown:
        kind = QStringLiteral("TEXT(10)");
        break;
    case ctAutoNumber:
        kind = QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT");
        break;
    case ctLongInteger:
        kind = QStringLiteral("INTEGER");
        break;
    case ctByte:
        kind = QStringLiteral("TINYINT");
        break;
    case ctNumber:
        kind = QStringLiteral("FLOAT");
        break;
    case ctCurrency:
        kind = QStringLiteral("MONEY");
        break;
    case ctString:
        kind = QStringLiteral("TEXT(%1)").arg(fd.Size);
        break;
    case ctDateTime:
        kind = QStringLiteral("DATETIME");
        break;
    }
    return SqlIdentifier(fd.Name) + u' ' + kind;
}

void TSQLiteDBSchema::AddDBField(const QString &aTableName, const TFieldDescription &fd)
{
    Execute(QStringLiteral("ALTER TABLE ") + SqlIdentifier(aTableName) + QStringLiteral(" ADD COLUMN ")
            + ColumnClause(fd));
}

void TSQLiteDBSchema::AdjustDBField(const QString &aTableName, const TFieldDescription &fd)
{
    // The columns are read before the rebuild; the new table keeps them in this order.
    const std::vector<FileColumn> columns = readColumns(m_db, aTableName);
    // The table's own indexes and triggers, to be made again on the new table.
    QStringList dependents;
    {
        // DROP TABLE removes the table's indexes and triggers with it, so their SQL is kept first
        // and run again after the rename.
        Statement query(m_db, QStringLiteral(
            "SELECT sql FROM sqlite_master WHERE type IN ('index', 'trigger') AND tbl_name = ?1 "
            "AND sql IS NOT NULL ORDER BY rowid"));
        query.bind(1, aTableName);
        while (query.step())
            dependents << query.columnText(0);
    }
    std::optional<int64_t> sequence;
    {
        // sqlite_sequence exists only once some table uses AUTOINCREMENT; reading it without this
        // check would fail. Dropping the table removes its row there, so the value is kept to be
        // restored.
        Statement query(m_db, QStringLiteral("SELECT name FROM sqlite_master WHERE name = 'sqlite_sequence'"));
        if (query.step()) {
            Statement seq(m_db, QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name = ?1"));
            seq.bind(1, aTableName);
            if (seq.step())
                sequence = seq.columnInt64(0);
        }
    }

    const QString table = SqlIdentifier(aTableName);
    // A fixed prefix plus the lower-cased table name, quoted where needed, names the copy.
    const QString work = SqlIdentifier(QStringLiteral("tallowen_rebuild_") + aTableName.toLower());
    QStringList clauses;
    QStringList names;
    for (const FileColumn &c : columns) {
        names << SqlIdentifier(c.name);
        // The rebuilt column keeps the file's spelling of its name but takes its kind, size and
        // decimals from the wanted description.
        if (sameText(c.name, fd.Name)) {
            clauses << ColumnClause(TFieldDescription{c.name, fd.FieldType, fd.Size, fd.Decimals});
            continue;
        }
        QString clause = SqlIdentifier(c.name);
        if (!c.declaredType.isEmpty())
            clause += u' ' + c.declaredType;
        if (isRowidPrimaryKey(c, columns))
            clause += QStringLiteral(" PRIMARY KEY AUTOINCREMENT");
        if (c.notNull)
            clause += QStringLiteral(" NOT NULL");
        if (!c.defaultValue.isNull())
            clause += QStringLiteral(" DEFAULT ") + c.defaultValue.toString(); // the file's own SQL text
        clauses << clause;
    }
    // The same list is used on both sides of INSERT ... SELECT, so values move by column name, not
    // by position.
    const QString columnList = names.join(u',');

    // Inside PerformCheck this joins the outer transaction; on a throw the original table comes
    // back.
    Transaction transaction(m_db);
    Execute(QStringLiteral("CREATE TABLE ") + work + QStringLiteral(" (") + clauses.join(u',') + u')');
    Execute(QStringLiteral("INSERT INTO ") + work + QStringLiteral(" (") + columnList + QStringLiteral(") SELECT ")
            + columnList + QStringLiteral(" FROM ") + table);
    // The old table must go before the copy can take its name.
    Execute(QStringLiteral("DROP TABLE ") + table);
    Execute(QStringLiteral("ALTER TABLE ") + work + QStringLiteral(" RENAME TO ") + table);
    for (const QString &sql : dependents)
        Execute(sql);
    if (sequence) {
        // ids once handed out stay used, also when the newest rows were deleted
        const QString sql = QStringLiteral("UPDATE sqlite_sequence SET seq = max(seq, ?1) WHERE name = ?2");
        // This statement binds parameters, so it cannot go through Execute; the listener is called
        // here to keep its report complete.
        if (m_listener)
            m_listener(sql);
        Statement update(m_db, sql);
        // The copied rows move seq to their highest id; max keeps a higher old value. With rows up
        // to id 40 left and an old seq of 55, seq ends at 55.
        update.bindAll(*sequence, aTableName);
        update.execute();
    }
    transaction.commit();
}

void TSQLiteDBSchema::DropDBIndex(const QString &aTableName, const QString &aIndexName)
{
    Q_UNUSED(aTableName); // SQLite index names are unique in the whole file
    // An index with this name is never dropped here.
    if (aIndexName == u"primarykey")
        return;
    Execute(QStringLiteral("DROP INDEX ") + SqlIdentifier(aIndexName));
}

void TSQLiteDBSchema::CreateDBIndex(const QString &aTableName, const TIndexDescription &id)
{
    // Definition goes in as written, as the column list inside the parentheses, for example
    // date,account.
    Execute(QStringLiteral("CREATE INDEX ") + SqlIdentifier(id.Name) + QStringLiteral(" ON ")
            + SqlIdentifier(aTableName) + QStringLiteral(" (") + id.Definition + u')');
}

bool TSQLiteDBSchema::CreateTable(const TTableStructure &t)
{
    // A CREATE TABLE without columns is not valid SQL; PerformCheck turns this false into a
    // DatabaseError.
    if (t.Fields.empty())
        return false;
    QStringList clauses;
    for (const TFieldDescription &fd : t.Fields)
        clauses << ColumnClause(fd);
    // The engine's refusal reaches the caller with its reason.
    Execute(QStringLiteral("CREATE TABLE ") + SqlIdentifier(t.Name) + QStringLiteral(" (") + clauses.join(u',') + u')');
    // Indexes are made only after the table exists.
    for (const TIndexDescription &id : t.Indexes)
        CreateDBIndex(t.Name, id);
    return true;
}
