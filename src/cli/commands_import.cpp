// Statement commands: parse a statement file, import one into the budget file.

#include "cli/cli.h"

#include "store/app_paths.h"
#include "store/settings_store.h"
#include "import/category_import_patterns.h"
#include "import/csv_layouts.h"
#include "import/csv_recogniser.h"
#include "import/date_helper.h"
#include "import/import_session.h"
#include "import/import_parser.h"
#include "import/qif_parser.h"
#include "import/utils_csv.h"
#include "store/database.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>
#include <cstring>
#include <string_view>

namespace {

// Options shared by `parse` and `import`. `dateOrderGiven` separates a --date-order the user typed
// from the "m/d/y" default, so the CSV mapping overrides the file's own date order only when asked
// to. Both optional texts stay empty when their option is absent.
struct StatementOptions {
    QString file;
    QString dateOrder = QStringLiteral("m/d/y");
    bool dateOrderGiven = false;
    std::optional<QString> csvSeparator;
    std::optional<QString> csvMap;
};

// Reads the options from `args`, so both callers call it before `args.finish()`. The date order is
// lowered before it is checked against the known formats, so "D/M/Y" is accepted and stored as
// "d/m/y". An unknown order throws UsageError before any file is touched.
StatementOptions takeStatementOptions(CommandArgs &args)
{
    StatementOptions o;
    if (auto order = args.option(QStringLiteral("--date-order"))) {
        if (!TDateHelper::GetDefaultDateFormats().contains(order->toLower()))
            throw UsageError(QStringLiteral("--date-order must be m/d/y, d/m/y or y/m/d"));
        o.dateOrder = order->toLower();
        o.dateOrderGiven = true;
    }
    o.csvSeparator = args.option(QStringLiteral("--csv-separator"));
    o.csvMap = args.option(QStringLiteral("--csv-map"));
    return o;
}

// Null without the option: the file's lines show the separator.
QChar separatorOf(const std::optional<QString> &text)
{
    if (!text)
        return QChar();
    // Three spellings mean a tab: "tab" in any case, "[Tab]", and the two characters backslash and
    // t as typed in a shell.
    if (text->compare(u"tab", Qt::CaseInsensitive) == 0 || *text == u"[Tab]" || *text == u"\\t")
        return QChar(u'\t');
    // Any other separator must be exactly one character: ";" gives ';', while ",," or an empty
    // text is a usage error.
    if (text->size() != 1)
        throw UsageError(QStringLiteral("--csv-separator must be one character or \"tab\""));
    return text->front();
}

// The CSV mapping the file's columns suggest, with what --csv-map says instead. A --csv-map
// that names any column is the whole mapping; "sign=charges" (card exports whose charges are
// positive) and "sign=normal" are remembered for files with the same column names where they
// differ from what the file itself suggests.
class CliCsvMapping : public ICSVConfigProvider
{
public:
    // Keeps references to the options and the settings store, so both must outlive the mapping. In
    // `readStatement` and `runImport` they are locals of the enclosing scope.
    CliCsvMapping(const StatementOptions &options, SettingsStore &settings)
        : m_options(options), m_settings(settings)
    {
    }

    // Builds the CSV configuration in a fixed order: open the table, preselect columns from its
    // header, overlay the remembered sign, then --csv-map, then --date-order, then check for
    // missing roles. Each later step can override the ones before it. If the file cannot be opened
    // or a required role has no column, it throws CommandError, and `complete` is set only once
    // every check has passed.
    TCSVConfig GetCSVConfig(const QString &aFileName) override
    {
        TCSVConfig config;
        QString error;
        std::unique_ptr<CsvTable> table = OpenCSVFile(aFileName, separatorOf(m_options.csvSeparator), &error);
        if (!table)
            throw CommandError(error);
        config.CSVDataset = std::move(table);
        PreselectCSVColumns(config);
        // Saved before the remembered value replaces it, so `applyMap` can hand
        // `RememberChargesPositive` what the file alone suggested.
        m_proposedCharges = config.ChargesPositive;
        // A sign remembered for these column names wins over the file's suggestion. When nothing
        // is remembered, `value_or` keeps the suggestion.
        config.ChargesPositive = RememberedChargesPositive(m_settings, config.CSVDataset->Columns)
                                     .value_or(config.ChargesPositive);
        // Runs after the remembered sign is applied, so a sign= item in --csv-map has the last
        // word.
        if (m_options.csvMap)
            applyMap(config);
        // Without --date-order, `config.DateOrder` keeps whatever the preselection left in it.
        if (m_options.dateOrderGiven)
            config.DateOrder = m_options.dateOrder;
        const QStringList missing = MissingCsvRoles(config);
        if (!missing.isEmpty())
            throw CommandError(missingMessage(config, missing));
        config.complete = true;
        return config;
    }

private:
    // Lists the columns numbered from 1, the same numbering `column()` accepts. For example, a
    // header of Date, Amount is listed as: 1 "Date", 2 "Amount".
    static QString missingMessage(const TCSVConfig &config, const QStringList &missing)
    {
        QStringList columns;
        for (qsizetype i = 0; i < config.CSVDataset->Columns.size(); ++i)
            columns.append(QStringLiteral("%1 \"%2\"").arg(i + 1).arg(config.CSVDataset->Columns.at(i)));
        return QStringLiteral("no %1 column found among the columns %2; name them with "
                              "--csv-map date=COLUMN,amount=COLUMN (or in=COLUMN,out=COLUMN), "
                              "COLUMN being a name or a number")
            .arg(missing.join(QStringLiteral(" or ")), columns.join(QStringLiteral(", ")));
    }

    // Resolves a column reference to a 0-based index. Text that parses as an integer is a 1-based
    // position: "2" gives 1, while "0" or a number past the last column is an error. Because
    // numbers are tried first, a column whose name is all digits can be reached only by its
    // position. Any other text is compared with the header names after trimming and ignoring case,
    // and the first match wins.
    static int column(const TCSVConfig &config, const QString &ref)
    {
        bool isNumber = false;
        const int n = ref.toInt(&isNumber);
        const QStringList &columns = config.CSVDataset->Columns;
        if (isNumber) {
            if (n < 1 || n > columns.size())
                throw UsageError(QStringLiteral("--csv-map: there is no column %1").arg(ref));
            return n - 1;
        }
        for (qsizetype i = 0; i < columns.size(); ++i) {
            if (columns.at(i).compare(ref.trimmed(), Qt::CaseInsensitive) == 0)
                return static_cast<int>(i);
        }
        throw UsageError(QStringLiteral("--csv-map: there is no column named \"%1\"").arg(ref));
    }

    // Starts from a fresh configuration that keeps only the dataset, decimal mark, date order and
    // sign. Naming any column therefore drops every preselected column role. "date=1,amount=3"
    // leaves only DateField 0 and AmountInField 2 set. "sign=charges" on its own keeps the
    // preselected columns and changes only ChargesPositive.
    void applyMap(TCSVConfig &config) const
    {
        TCSVConfig named;
        named.CSVDataset = config.CSVDataset;
        named.DecimalMark = config.DecimalMark;
        named.DateOrder = config.DateOrder;
        named.ChargesPositive = config.ChargesPositive;
        bool anyColumn = false;
        for (const QString &item : m_options.csvMap->split(u',', Qt::SkipEmptyParts)) {
            const qsizetype eq = item.indexOf(u'=');
            // `eq` is -1 when an item has no '=' and 0 when the role is empty, as in "=3". Both
            // are rejected.
            if (eq <= 0)
                throw UsageError(QStringLiteral("--csv-map takes role=COLUMN pairs: ") + item);
            const QString role = item.first(eq).trimmed().toLower();
            const QString value = item.sliced(eq + 1).trimmed();
            if (role == u"sign") {
                if (value != u"charges" && value != u"normal")
                    throw UsageError(QStringLiteral("--csv-map: sign takes \"charges\" or \"normal\""));
                named.ChargesPositive = value == u"charges";
                // The sign is stored as soon as its item is read, before the remaining items are
                // checked.
                RememberChargesPositive(m_settings, config.CSVDataset->Columns, named.ChargesPositive,
                                        m_proposedCharges);
                continue;
            }
            // The column is resolved before the role is checked, so an item with a bad column
            // reports the column error even when its role is also unknown.
            const int col = column(config, value);
            anyColumn = true;
            // A role given twice keeps its last column. "in" and "out" switch on two-column
            // amounts, while "amount" uses the single in-field.
            if (role == u"date") named.DateField = col;
            else if (role == u"amount") named.AmountInField = col;
            else if (role == u"in") { named.AmountInField = col; named.TwoAmountFields = true; }
            else if (role == u"out") { named.AmountOutField = col; named.TwoAmountFields = true; }
            else if (role == u"type") named.TypeField = col;
            else if (role == u"payee") named.Description1Field = col;
            else if (role == u"memo") named.Description2Field = col;
            else if (role == u"check") named.CheckNumField = col;
            else if (role == u"reference") named.ReferenceField = col;
            else if (role == u"category") named.CategoryField = col;
            else if (role == u"account") named.AccountField = col;
            else throw UsageError(QStringLiteral("--csv-map: unknown role ") + role);
        }
        // With at least one column named, the map replaces the whole configuration. With only
        // sign= items, just the sign is carried over.
        if (anyColumn)
            config = named;
        else
            config.ChargesPositive = named.ChargesPositive;
    }

    const StatementOptions &m_options;
    SettingsStore &m_settings;
    bool m_proposedCharges = false; // what the file's columns and values say
};

// Runs the reader the file's content (or else its extension) calls for. Throws CommandError for
// a file that cannot be read.
int readStatement(const StatementOptions &o, const TImportCallbacks &callbacks, SettingsStore &settings)
{
    // Checked before detection, so a missing file gets this message rather than whatever the
    // detector would report.
    if (!QFileInfo::exists(o.file))
        throw CommandError(QStringLiteral("no such file: ") + o.file);
    // The kind decides the reader. Only CSV needs the column mapping; every other kind goes to
    // `ParseStatementFile` with the kind passed along.
    const QString kind = DetectStatementKind(o.file);
    try {
        if (kind == u"CSV") {
            CliCsvMapping mapping(o, settings);
            return ReadCSVStatement(o.file, o.dateOrder, callbacks, mapping);
        }
        return ParseStatementFile(o.file, kind, o.dateOrder, callbacks);
    } catch (const StatementFileError &e) {
        throw CommandError(QString::fromUtf8(e.what()));
    }
}

// The reference form of one parsed row. QJsonObject writes its keys sorted, and `appendParseLine`
// must produce the same text byte for byte. The investment keys are added only when an action,
// security name or security id is present.
QJsonObject toJson(const TParsedTransaction &t)
{
    QJsonObject o;
    o[u"row"] = t.Row;
    // An invalid date is written as an empty string rather than left out, so every line carries a
    // "date" key.
    o[u"date"] = t.Date().isValid() ? t.Date().date().toString(Qt::ISODate) : QString();
    o[u"in"] = t.AmountIn.toPlainString();
    o[u"out"] = t.AmountOut.toPlainString();
    o[u"payee"] = t.Payee;
    o[u"memo"] = t.Memo;
    o[u"reference"] = t.Reference;
    o[u"checkNumber"] = t.CheckNum;
    o[u"category"] = t.RawCategory;
    // Uses the account's label when there is an account with a non-empty label, and the
    // transaction's account name otherwise.
    o[u"account"] = t.Account() && !t.Account()->AccountLabel().isEmpty()
        ? t.Account()->AccountLabel() : t.AccountName();
    o[u"accountType"] = t.AccountType();
    o[u"type"] = t.TransactionType;
    if (!t.TransType.isEmpty())
        o[u"transType"] = t.TransType;
    if (t.SplitParent)
        o[u"splitParent"] = true;
    if (t.SplitPart) {
        o[u"splitPart"] = true;
        o[u"splitAmount"] = t.SplitAmount().toPlainString();
    }
    if (t.AmountUnreadable)
        o[u"amountUnreadable"] = true;
    if (t.DateUnreadable)
        o[u"dateUnreadable"] = true;
    if (!t.InvestmentAction.isEmpty() || !t.SecurityName.isEmpty() || !t.SecurityID.isEmpty()) {
        o[u"action"] = t.InvestmentAction;
        o[u"security"] = t.Security();
        o[u"quantity"] = t.Quantity;
        o[u"price"] = t.Price.toPlainString();
        o[u"commission"] = t.Commission.toPlainString();
        o[u"fees"] = t.Fees.toPlainString();
        o[u"markup"] = t.Markup.toPlainString();
    }
    return o;
}

// Detects UTF-16 surrogate halves, which only characters outside the Basic Multilingual Plane
// produce. `ParseLineWriter::string` encodes single UTF-16 units, so texts like these must go
// through QJsonDocument.
bool hasSurrogate(const QString &text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.isSurrogate(); });
}

// Writes one line of `parse` output straight into the output's bytes: room for the longest
// line the texts can make is set aside first, and what is left over is given back at the end.
class ParseLineWriter
{
public:
    // Grows `out` to `start + room` and points the writer at `start`. Every write goes through
    // `m_p` into that reserved area, so nothing else may append to or resize `out` while the
    // writer is alive, and the room must cover every byte written.
    ParseLineWriter(QByteArray &out, qsizetype room) : m_out(out)
    {
        // For example, with a capacity of 1000, a size of 990 and a room of 100, it reserves
        // max(1090, 2000) = 2000, so repeated lines do not reallocate on every row.
        const qsizetype start = out.size();
        // Grown by doubling, as appending would.
        if (out.capacity() < start + room)
            out.reserve(std::max(start + room, 2 * out.capacity()));
        out.resize(start + room);
        m_p = out.data() + start;
    }
    // Shrinks the array to the bytes actually written, which drops the unused part of the room.
    ~ParseLineWriter() { m_out.resize(m_p - m_out.constData()); }
    // A copy would resize the same array a second time from a stale pointer, so copying is ruled
    // out.
    ParseLineWriter(const ParseLineWriter &) = delete;
    ParseLineWriter &operator=(const ParseLineWriter &) = delete;

    // The room a string of `size` UTF-16 characters may need: "\u00XX" for a control.
    static qsizetype roomFor(qsizetype size) { return 2 + 6 * size; }

    void raw(std::string_view s)
    {
        std::memcpy(m_p, s.data(), s.size());
        m_p += s.size();
    }

    void bytes(const QByteArray &s)
    {
        std::memcpy(m_p, s.constData(), static_cast<size_t>(s.size()));
        m_p += s.size();
    }

    // `text` as a JSON string, UTF-8, escaped as QJsonDocument does. The text holds no
    // surrogates (those lines take the document's road).
    void string(QStringView text)
    {
        static constexpr char kHex[] = "0123456789abcdef";
        *m_p++ = '"';
        for (const QChar qc : text) {
            const char16_t c = qc.unicode();
            if (c >= 0x80) {
                if (c < 0x800) {
                    *m_p++ = static_cast<char>(0xC0 | (c >> 6));
                } else {
                    *m_p++ = static_cast<char>(0xE0 | (c >> 12));
                    *m_p++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
                }
                *m_p++ = static_cast<char>(0x80 | (c & 0x3F));
                continue;
            }
            switch (c) {
            case u'"': raw("\\\""); break;
            case u'\\': raw("\\\\"); break;
            case u'\b': raw("\\b"); break;
            case u'\f': raw("\\f"); break;
            case u'\n': raw("\\n"); break;
            case u'\r': raw("\\r"); break;
            case u'\t': raw("\\t"); break;
            default:
                if (c < 0x20) {
                    raw("\\u00");
                    *m_p++ = kHex[c >> 4];
                    *m_p++ = kHex[c & 0xF];
                } else {
                    *m_p++ = static_cast<char>(c);
                }
            }
        }
        *m_p++ = '"';
    }

    void number(uint64_t v)
    {
        // Twenty digits hold the largest uint64_t value. The digits are collected least
        // significant first and written in reverse, and the do-while writes "0" for zero.
        char digits[20];
        int n = 0;
        do {
            digits[n++] = static_cast<char>('0' + v % 10);
            v /= 10;
        } while (v > 0);
        while (n > 0)
            *m_p++ = digits[--n];
    }

    void number(int v)
    {
        if (v < 0)
            *m_p++ = '-';
        // The negation is done in 64 bits so that INT_MIN, whose magnitude does not fit in an int,
        // is printed correctly.
        number(static_cast<uint64_t>(v < 0 ? -static_cast<int64_t>(v) : v));
    }

    // Money::toPlainString() as a JSON string: "-1234.50", four decimals when there are
    // fractions of a cent.
    void amount(Money m)
    {
        const int64_t units = m.units();
        // The magnitude is taken in unsigned arithmetic, so the most negative int64_t still works.
        const uint64_t magnitude = units < 0 ? 0 - static_cast<uint64_t>(units) : static_cast<uint64_t>(units);
        const uint64_t fraction = magnitude % Money::Scale;
        *m_p++ = '"';
        if (units < 0)
            *m_p++ = '-';
        number(magnitude / Money::Scale);
        *m_p++ = '.';
        const bool exact = m.hasSubCents();
        // Prints four fraction digits when the amount has sub-cent parts, otherwise the fraction
        // divided by 100 as two digits. For example, whole 1234 with fraction 5000 and a negative
        // sign gives "-1234.50"; whole 1 with fraction 2345 and sub-cents gives "1.2345". The
        // minus sign is written separately, so a negative amount under one unit keeps it.
        const uint64_t shown = exact ? fraction : fraction / 100;
        for (uint64_t div = exact ? 1000 : 10; div > 0; div /= 10)
            *m_p++ = static_cast<char>('0' + shown / div % 10);
        *m_p++ = '"';
    }

    // The next key in QJsonObject's order, which is sorted.
    void key(std::string_view name, bool first = false)
    {
        // Only the first key goes without a comma. Callers must write the keys in sorted order to
        // match QJsonObject's output.
        raw(first ? std::string_view("\"") : std::string_view(",\""));
        raw(name);
        raw("\":");
    }

private:
    QByteArray &m_out;
    char *m_p = nullptr;
};

// What repeats from row to row of one statement, written once: the account's text (its label
// is formatted anew on every call) and the date.
struct ParseLineCache {
    // The three account fields compared to notice an account change. `accountKnown` stays false
    // until the first row fills them in.
    QString accountId, accountName, accountRawType;
    bool hasAccount = false;
    bool accountKnown = false;
    QString account;
    // Empty after a surrogate was found in the account text. `appendParseLine` reads an empty
    // value as a reason to take the document's road.
    QByteArray accountJson;
    QDate day;
    // The JSON text of `day`. It is rebuilt only when the day changes, so rows on the same day
    // reuse it.
    QByteArray dateJson;
};

// Keeps the account's text as `toJson` gives it, and as JSON unless it holds surrogates.
void updateAccount(const TParsedTransaction &t, ParseLineCache &cache)
{
    const TParsedAccount *a = t.Account().get();
    // Returns early when the account's presence and its id, name and raw type all match the cached
    // ones.
    if (cache.accountKnown && cache.hasAccount == (a != nullptr)
        && (!a || (a->AccountID == cache.accountId && a->AccountName == cache.accountName
                   && a->AccountRawType == cache.accountRawType)))
        return;
    cache.accountKnown = true;
    cache.hasAccount = a != nullptr;
    cache.accountId = a ? a->AccountID : QString();
    cache.accountName = a ? a->AccountName : QString();
    cache.accountRawType = a ? a->AccountRawType : QString();
    // Makes the same label-or-name choice as `toJson`, so both roads print the same account text.
    cache.account = a && !a->AccountLabel().isEmpty() ? a->AccountLabel() : t.AccountName();
    cache.accountJson.clear();
    if (!hasSurrogate(cache.account)) {
        ParseLineWriter w(cache.accountJson, ParseLineWriter::roomFor(cache.account.size()));
        w.string(cache.account);
    }
}

// One line of `parse` output, the same text QJsonDocument writes for toJson(t), without building
// a document per row. Rows of investment accounts (and texts with surrogates, whose escaping is
// the document's business) take the document's road.
void appendParseLine(QByteArray &out, const TParsedTransaction &t, ParseLineCache &cache)
{
    // Runs before the fallback test, so the cache stays current even for rows that QJsonDocument
    // writes.
    updateAccount(t, cache);
    const bool investment = !t.InvestmentAction.isEmpty() || !t.SecurityName.isEmpty() || !t.SecurityID.isEmpty();
    if (investment || cache.accountJson.isEmpty() || hasSurrogate(t.Payee) || hasSurrogate(t.Memo)
        || hasSurrogate(t.Reference) || hasSurrogate(t.CheckNum) || hasSurrogate(t.RawCategory)
        || hasSurrogate(t.TransType)) {
        out += QJsonDocument(toJson(t)).toJson(QJsonDocument::Compact);
        out += '\n';
        return;
    }
    // An invalid date gives "" as in `toJson`. Clearing `day` makes the next valid date build its
    // text again.
    if (!t.Date().isValid()) {
        cache.dateJson = "\"\"";
        cache.day = QDate();
    } else if (const QDate day = t.Date().date(); day != cache.day || cache.dateJson.isEmpty()) {
        cache.day = day;
        cache.dateJson.clear();
        const QString text = DateToSql(day);
        ParseLineWriter w(cache.dateJson, ParseLineWriter::roomFor(text.size()));
        w.string(text);
    }
    // Fixed keys, numbers and amounts fit in 400 bytes.
    const qsizetype room = 400 + cache.accountJson.size() + cache.dateJson.size()
        + ParseLineWriter::roomFor(t.RawCategory.size() + t.CheckNum.size() + t.Memo.size()
                                   + t.Payee.size() + t.Reference.size() + t.TransType.size());
    // The writer lives until the function returns and only then trims `out`, so nothing else may
    // touch `out` in between.
    ParseLineWriter w(out, room);
    w.raw("{");
    w.key("account", true);
    w.bytes(cache.accountJson);
    // Keys follow QJsonObject's sorted order: account, accountType, amountUnreadable, category,
    // checkNumber, date, dateUnreadable, in, memo, out, payee, reference, row, splitAmount,
    // splitParent, splitPart, transType, type.
    w.key("accountType");
    w.number(t.AccountType());
    if (t.AmountUnreadable) {
        w.key("amountUnreadable");
        w.raw("true");
    }
    w.key("category");
    w.string(t.RawCategory);
    w.key("checkNumber");
    w.string(t.CheckNum);
    w.key("date");
    w.bytes(cache.dateJson);
    if (t.DateUnreadable) {
        w.key("dateUnreadable");
        w.raw("true");
    }
    w.key("in");
    w.amount(t.AmountIn);
    w.key("memo");
    w.string(t.Memo);
    w.key("out");
    w.amount(t.AmountOut);
    w.key("payee");
    w.string(t.Payee);
    w.key("reference");
    w.string(t.Reference);
    w.key("row");
    w.number(t.Row);
    if (t.SplitPart) {
        w.key("splitAmount");
        w.amount(t.SplitAmount());
    }
    if (t.SplitParent) {
        w.key("splitParent");
        w.raw("true");
    }
    // SplitPart is tested a second time because "splitParent" sorts between "splitAmount" and
    // "splitPart".
    if (t.SplitPart) {
        w.key("splitPart");
        w.raw("true");
    }
    if (!t.TransType.isEmpty()) {
        w.key("transType");
        w.string(t.TransType);
    }
    w.key("type");
    w.number(t.TransactionType);
    w.raw("}\n");
}

int runParse(CliContext &ctx, CommandArgs &args)
{
    StatementOptions o = takeStatementOptions(args);
    o.file = args.positional(QStringLiteral("FILE"));
    args.finish();
    // Each row becomes its line as it is delivered. The CSV and QIF readers may start again
    // with the other date order, and only their last pass counts: their lines are printed once
    // the reading is over. The other readers' lines go out as they come.
    const QString kind = DetectStatementKind(o.file);
    // CSV and QIF readers may call Reset and deliver every row again with the other date order.
    // Their output is therefore held back until reading is over.
    const bool mayStartOver = kind == u"CSV" || kind == u"QIF";
    QByteArray lines;
    ParseLineCache cache;
    int unreadable = 0;
    TImportCallbacks callbacks;
    callbacks.View = [&](std::unique_ptr<TParsedTransaction> t) {
        appendParseLine(lines, *t, cache);
        unreadable += t->AmountUnreadable ? 1 : 0;
        // For readers that never start over, the output is flushed each time it passes 1 << 20
        // bytes (1 MiB), which keeps memory bounded on large files.
        if (!mayStartOver && lines.size() > (1 << 20)) {
            ctx.writeRaw(lines);
            lines.clear();
        }
    };
    // Throws away the rows and the unreadable count of an abandoned pass. The account and date
    // cache can stay, because it is checked against every row.
    callbacks.Reset = [&lines, &unreadable] {
        lines.clear();
        unreadable = 0;
    };
    // Parsing needs no budget file, only the remembered CSV layouts of the settings.
    SettingsStore settings(SettingsFileName());
    readStatement(o, callbacks, settings);
    // Writes the last pass in full, or the remainder after the last flush.
    ctx.writeRaw(lines);
    // The warning goes to the error stream, so the JSON lines on standard output stay parseable.
    if (unreadable > 0)
        ctx.err() << QStringLiteral("%1 amounts could not be read and count as 0").arg(unreadable) << Qt::endl;
    return 0;
}

int runImport(CliContext &ctx, CommandArgs &args)
{
    StatementOptions o = takeStatementOptions(args);
    // Flags and options are taken before the positional FILE and before `finish()`.
    const bool dryRun = args.flag(QStringLiteral("--dry-run"));
    const bool noLearn = args.flag(QStringLiteral("--no-learn"));
    const bool all = args.flag(QStringLiteral("--all"));
    o.file = args.positional(QStringLiteral("FILE"));
    args.finish();
    if (!QFileInfo::exists(o.file))
        throw CommandError(QStringLiteral("no such file: ") + o.file);

    Tdm &dm = ctx.dm();
    // The session gets the database and the change marker as callbacks, so it reaches `dm` only
    // through them.
    const LedgerContext context{[&dm] { return dm.db(); }, [&dm] { dm.MarkFileChanged(); }};
    // Loaded before the session is built, because the session takes the loaded patterns.
    dm.LoadCategoryImportPatterns();
    TImportSession session(context, dm.categoryStore(), dm.transactionStore(), dm.CategoryImportPatterns());
    session.LearnEnabled = !noLearn;
    // Here the remembered CSV sign lives in the budget's storage, not in the settings file that
    // `parse` uses.
    CliCsvMapping mapping(o, dm.Storage());
    try {
        session.ShowFile(o.file, mapping, o.dateOrder);
    } catch (const StatementFileError &e) {
        throw CommandError(QString::fromUtf8(e.what()));
    }
    // Passes true to `SelectAll` once the file is shown and before any counting or storing, so the
    // counts include the rows it selects.
    if (all)
        session.SelectAll(true);

    // A row counts as categorised by pattern when it has a category that did not come from the
    // file. `offered` is the number of checked rows and is reported as "would store".
    int byPattern = 0;
    int offered = 0;
    for (const TImportSession::Row &r : session.Rows()) {
        if (r.record.Category > 0 && !r.categoryFromFile)
            ++byPattern;
        offered += r.checked ? 1 : 0;
    }
    int stored = 0;
    if (!dryRun) {
        const TAddTransactionProc add = dm.AddTransactionProc();
        // Counts each transaction handed to the store's add procedure and returns that procedure's
        // result unchanged.
        session.AddImportedTransactions([&add, &stored](TTransaction &t) {
            ++stored;
            return add(t);
        });
    }
    // `read` counts every row the session shows, including rows already imported and rows not
    // selected.
    const int read = static_cast<int>(session.Rows().size());
    const int unreadableRows = session.UnreadableRowCount();
    if (ctx.json()) {
        QJsonObject result;
        result[u"read"] = read;
        result[u"alreadyImported"] = session.AlreadyImportedCount();
        // Zero in a dry run, since nothing was passed to the store.
        result[u"stored"] = dryRun ? 0 : stored;
        result[u"wouldStore"] = offered;
        result[u"categorisedByFile"] = session.CategorisedFromFileCount();
        result[u"categorisedByPattern"] = byPattern;
        result[u"unreadableRows"] = unreadableRows;
        // Which statement row (counted from 1) was taken for which stored transaction.
        QJsonArray matches;
        // Row numbers are the session's row indexes plus 1. Only rows with a positive `matchedId`
        // are listed.
        for (size_t i = 0; i < session.Rows().size(); ++i) {
            if (const int id = session.Rows()[i].matchedId; id > 0)
                matches.append(QJsonObject{{QStringLiteral("row"), static_cast<int>(i + 1)}, {QStringLiteral("id"), id}});
        }
        result[u"matches"] = matches;
        ctx.printJson(result);
    } else {
        QTextStream &out = ctx.out();
        out << "read: " << read << '\n'
            << "already imported: " << session.AlreadyImportedCount() << '\n'
            << (dryRun ? "would store: " : "stored: ") << (dryRun ? offered : stored) << '\n'
            << "categorised by file category: " << session.CategorisedFromFileCount() << '\n'
            << "categorised by learned pattern: " << byPattern << '\n';
        if (unreadableRows > 0)
            out << "rows with an unreadable date or amount (not stored): " << unreadableRows << '\n';
    }
    return 0;
}

// Registers `parse` and `import` with their usage lines and help texts.
const CommandRegistrar registrar{
    {QStringLiteral("parse"),
     QStringLiteral("FILE [--date-order m/d/y|d/m/y|y/m/d] [--csv-separator C] "
                    "[--csv-map date=COL,amount=COL,in=COL,out=COL,type=COL,payee=COL,memo=COL,check=COL,"
                    "reference=COL,category=COL,sign=charges|normal]"),
     QStringLiteral("print every transaction of a statement file as one JSON object per line"),
     runParse},
    {QStringLiteral("import"),
     QStringLiteral("FILE [--date-order m/d/y|d/m/y|y/m/d] [--csv-separator C] [--csv-map …] "
                    "[--dry-run] [--no-learn] [--all]"),
     QStringLiteral("import a statement file as the import window would on \"Proceed\"; "
                    "--all also takes card payments"),
     runImport},
};

} // namespace
