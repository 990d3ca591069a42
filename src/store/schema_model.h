#pragma once

#include <QString>

#include <vector>

// The structure a budget file should have, independent of the database engine. The checker
// (db_schema.h) compares a file against it and adds what is missing; it never removes anything.

enum TColumnType {
    ctUnknown,
    ctAutoNumber,
    ctLongInteger,
    ctByte,
    ctNumber,
    ctCurrency,
    ctString,
    ctDateTime,
};

// One column. Names are kept in lower case.
struct TFieldDescription {
    QString Name;
    TColumnType FieldType = ctUnknown;
    int Size = 0;     // characters, for ctString only
    int Decimals = 0; // as the engine reports it; never compared
};

// One index. The definition is the column list of the create-index statement, "x,y", lower case.
struct TIndexDescription {
    QString Name;
    QString Definition;
};

// One table: columns and indexes in the order added. Look-ups ignore letter case.
class TTableStructure
{
public:
    TTableStructure() = default;
    explicit TTableStructure(const QString &name);

    QString Name;
    std::vector<TFieldDescription> Fields;
    std::vector<TIndexDescription> Indexes;

    void AddField(const QString &aName, TColumnType aFieldType, int aSize = 0, int aDecimals = 0);
    void AddField(TFieldDescription f);
    void AddIndex(const QString &aName, const QString &aDefinition);
    void AddIndex(TIndexDescription i);

    const TFieldDescription *FindField(const QString &name) const;
    const TIndexDescription *FindIndex(const QString &name) const;
};

// A whole database: its tables in the order added.
class TSchema
{
public:
    virtual ~TSchema() = default;

    std::vector<TTableStructure> Tables;

    void AddTable(TTableStructure t);
    const TTableStructure *FindTable(const QString &name) const;
};
