/*
 * Fills the schema with the four tables of a budget file: categories, scheduled entries,
 * transactions and category matching patterns. Each table is built field by field with its type
 * and, for strings, a length, given its indexes, and then moved into the schema. ApplicationSchema
 * holds the single instance, which is built on first use.
 */
#include "store/application_schema.h"

TApplicationSchema::TApplicationSchema()
{
    TTableStructure categories(tables::categories);
    categories.AddField(QStringLiteral("catid"), ctAutoNumber);
    categories.AddField(QStringLiteral("name"), ctString, 31);
    categories.AddField(QStringLiteral("typeid"), ctByte);
    categories.AddField(QStringLiteral("color"), ctString, 31);
    categories.AddField(QStringLiteral("backcolor"), ctString, 31);
    categories.AddField(QStringLiteral("groupname"), ctString, 31);
    categories.AddIndex(QStringLiteral("groupname"), QStringLiteral("groupname"));
    AddTable(std::move(categories));

    TTableStructure schedule(tables::schedule);
    schedule.AddField(QStringLiteral("atid"), ctAutoNumber);
    schedule.AddField(QStringLiteral("tnext"), ctDateTime);
    schedule.AddField(QStringLiteral("tend"), ctDateTime);
    schedule.AddField(QStringLiteral("stype"), ctByte);
    schedule.AddField(QStringLiteral("inflow"), ctCurrency);
    schedule.AddField(QStringLiteral("outflow"), ctCurrency);
    schedule.AddField(QStringLiteral("catid"), ctLongInteger);
    schedule.AddField(QStringLiteral("typeid"), ctByte);
    schedule.AddField(QStringLiteral("notes"), ctString, 200);
    schedule.AddField(QStringLiteral("hold"), ctByte);
    AddTable(std::move(schedule));

    TTableStructure transactions(tables::transactions);
    transactions.AddField(QStringLiteral("tid"), ctAutoNumber);
    transactions.AddField(QStringLiteral("tdate"), ctDateTime);
    transactions.AddField(QStringLiteral("inflow"), ctCurrency);
    transactions.AddField(QStringLiteral("outflow"), ctCurrency);
    transactions.AddField(QStringLiteral("catid"), ctLongInteger);
    transactions.AddField(QStringLiteral("typeid"), ctByte);
    transactions.AddField(QStringLiteral("atid"), ctLongInteger);
    transactions.AddField(QStringLiteral("notes"), ctString, 200);
    transactions.AddField(QStringLiteral("reference"), ctString, 63);
    transactions.AddField(QStringLiteral("account"), ctString, 24);
    transactions.AddField(QStringLiteral("stamp"), ctDateTime);
    // Each listed column gets its own single-column index, with the column name passed as both
    // arguments.
    for (const char16_t *column : {u"tdate", u"catid", u"typeid", u"atid", u"reference", u"stamp"})
        transactions.AddIndex(QString::fromUtf16(column), QString::fromUtf16(column));
    AddTable(std::move(transactions));

    TTableStructure catimle(tables::catimle);
    catimle.AddField(QStringLiteral("cilid"), ctAutoNumber);
    catimle.AddField(QStringLiteral("patterntype"), ctByte);
    catimle.AddField(QStringLiteral("pattern"), ctString, 200);
    catimle.AddField(QStringLiteral("catid"), ctLongInteger);
    catimle.AddField(QStringLiteral("vorder"), ctLongInteger);
    AddTable(std::move(catimle));
}

const TApplicationSchema &ApplicationSchema()
{
    // A function-local static is built on the first call, and C++ makes that first build
    // thread-safe.
    static const TApplicationSchema schema;
    return schema;
}
