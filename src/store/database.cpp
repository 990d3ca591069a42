/*
 * Wraps the SQLite/SQLCipher C interface in owning C++ types that turn error codes into
 * DatabaseError exceptions. Database owns one connection, opens it with an optional key, checks
 * that the key works and sets the journal, sync and cache settings. It also caches prepared
 * Statements keyed by their SQL text. Statement binds and reads values, turning Qt dates to and
 * from "YYYY-MM-DD[ HH:mm:ss]" text. Transaction nests through savepoints when a transaction is
 * already open, and ProgressHook relays the engine's progress callback for the time it exists.
 */
#include "store/database.h"

#include <sqlcipher/sqlite3.h>

#include <atomic>

DatabaseError::DatabaseError(int code, const QString &message)
    : std::runtime_error(message.toStdString())
    , m_code(code)
{
}

bool DatabaseError::isNotADatabase() const
{
    // Extended result codes are switched on at open, and they carry the primary code in their low
    // byte, so masking also matches extended NOTADB codes.
    return (m_code & 0xFF) == SQLITE_NOTADB;
}

namespace {

[[noreturn]] void throwFor(sqlite3 *db, int rc)
{
    // The connection's message is the most specific; without a connection only the code's generic
    // text is available.
    const char *msg = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    throw DatabaseError(rc, QString::fromUtf8(msg ? msg : "unknown database error"));
}

} // namespace

void Database::Closer::operator()(sqlite3 *db) const
{
    sqlite3_close_v2(db);
}

Database::Database(std::unique_ptr<sqlite3, Closer> db, QString fileName)
    : m_db(std::move(db))
    , m_fileName(std::move(fileName))
{
}

Database::~Database() = default;

std::unique_ptr<Database> Database::open(const QString &fileName, const QByteArray &key, bool create)
{
    sqlite3 *raw = nullptr;
    const int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0);
    const int rc = sqlite3_open_v2(fileName.toUtf8().constData(), &raw, flags, nullptr);
    // Taken into ownership before the check, because the engine can hand back a handle even when
    // opening fails, and that handle must still be closed.
    std::unique_ptr<sqlite3, Closer> db(raw);
    if (rc != SQLITE_OK)
        throwFor(raw, rc);
    sqlite3_extended_result_codes(raw, 1);
    // Waits up to 5000 ms on a lock held by another connection before reporting busy.
    sqlite3_busy_timeout(raw, 5000);
    // An empty key opens the file unencrypted.
    if (!key.isEmpty()) {
        const int krc = sqlite3_key(raw, key.constData(), static_cast<int>(key.size()));
        if (krc != SQLITE_OK)
            throwFor(raw, krc);
    }
    // The constructor is called through new because make_unique cannot reach it here.
    std::unique_ptr<Database> result(new Database(std::move(db), fileName));
    // The first read tells a wrong key or a file that is not a database.
    result->exec(QStringLiteral("SELECT count(*) FROM sqlite_master"));
    // A rollback journal (not WAL) keeps a closed budget file one self-contained file; FULL sync
    // makes a committed write survive a power cut.
    result->exec(QStringLiteral("PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL; PRAGMA foreign_keys=OFF"));
    // A page cache of 16 MiB: a budget file of a million transactions has eight indexes on its
    // biggest table, and a bulk write (an import) touches pages all over them; the engine's
    // default of 2 MiB makes such a write read the same pages again and again. More than 16 MiB
    // made a 100,000-row import no faster and only held more memory.
    result->exec(QStringLiteral("PRAGMA cache_size=-16384"));
    return result;
}

void Database::exec(const QString &sql)
{
    char *err = nullptr;
    const int rc = sqlite3_exec(m_db.get(), sql.toUtf8().constData(), nullptr, nullptr, &err);
    if (rc != SQLITE_OK) {
        const QString message = QString::fromUtf8(err ? err : sqlite3_errmsg(m_db.get()));
        // The engine's message buffer is freed only after it has been copied into a QString.
        sqlite3_free(err);
        throw DatabaseError(rc, message);
    }
}

int64_t Database::lastInsertRowId() const
{
    return sqlite3_last_insert_rowid(m_db.get());
}

int Database::changes() const
{
    return sqlite3_changes(m_db.get());
}

void Database::rekey(const QByteArray &key)
{
    // An empty key is passed as null, which tells the engine to remove the encryption.
    const int rc = sqlite3_rekey(m_db.get(), key.isEmpty() ? nullptr : key.constData(),
                                 static_cast<int>(key.size()));
    if (rc != SQLITE_OK)
        throwFor(m_db.get(), rc);
}

Statement &Database::cachedStatement(const QString &sql)
{
    // The map owns each Statement through a unique_ptr, so the returned reference stays valid
    // while the Database lives.
    auto it = m_cachedStatements.find(sql);
    if (it == m_cachedStatements.end())
        it = m_cachedStatements.emplace(sql, std::make_unique<Statement>(*this, sql)).first;
    // Every reuse starts fresh: the last run is reset and its bindings are cleared.
    it->second->reset();
    return *it->second;
}

Statement::Statement(Database &db, const QString &sql)
    : m_db(db)
{
    const QByteArray utf8 = sql.toUtf8();
    // Only the first statement of `sql` is compiled; any text after it is ignored.
    const int rc = sqlite3_prepare_v2(db.handle(), utf8.constData(), static_cast<int>(utf8.size()),
                                      &m_stmt, nullptr);
    if (rc != SQLITE_OK)
        throwFor(db.handle(), rc);
}

Statement::~Statement()
{
    sqlite3_finalize(m_stmt);
}

void Statement::check(int rc) const
{
    if (rc != SQLITE_OK)
        throwFor(m_db.handle(), rc);
}

// Parameter indexes start at 1, and each bind returns the Statement so calls can be chained.
Statement &Statement::bind(int index, std::nullptr_t)
{
    check(sqlite3_bind_null(m_stmt, index));
    return *this;
}

Statement &Statement::bind(int index, int value)
{
    check(sqlite3_bind_int(m_stmt, index, value));
    return *this;
}

Statement &Statement::bind(int index, int64_t value)
{
    check(sqlite3_bind_int64(m_stmt, index, value));
    return *this;
}

Statement &Statement::bind(int index, double value)
{
    check(sqlite3_bind_double(m_stmt, index, value));
    return *this;
}

Statement &Statement::bind(int index, const QString &value)
{
    const QByteArray utf8 = value.toUtf8();
    // TRANSIENT makes the engine copy the bytes, because the UTF-8 buffer is freed when this
    // function returns.
    check(sqlite3_bind_text(m_stmt, index, utf8.constData(), static_cast<int>(utf8.size()),
                            SQLITE_TRANSIENT));
    return *this;
}

Statement &Statement::bind(int index, const QDate &value)
{
    // An invalid date is stored as NULL rather than as empty text.
    if (!value.isValid())
        return bind(index, nullptr);
    return bind(index, DateToSql(value));
}

Statement &Statement::bind(int index, const QDateTime &value)
{
    if (!value.isValid())
        return bind(index, nullptr);
    return bind(index, DateTimeToSql(value));
}

Statement &Statement::bind(int index, const QVariant &value)
{
    if (value.isNull())
        return bind(index, nullptr);
    switch (value.typeId()) {
    case QMetaType::Int:
    // A bool is stored as 0 or 1.
    case QMetaType::Bool:
        return bind(index, value.toInt());
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return bind(index, static_cast<int64_t>(value.toLongLong()));
    case QMetaType::Double:
        return bind(index, value.toDouble());
    case QMetaType::QDate:
        return bind(index, value.toDate());
    case QMetaType::QDateTime:
        return bind(index, value.toDateTime());
    case QMetaType::QByteArray:
        return bindBlob(index, value.toByteArray());
    default:
        // Every other type is bound as its text form.
        return bind(index, value.toString());
    }
}

Statement &Statement::bindBlob(int index, const QByteArray &value)
{
    check(sqlite3_bind_blob(m_stmt, index, value.constData(), static_cast<int>(value.size()),
                            SQLITE_TRANSIENT));
    return *this;
}

// Returns true for each result row and false once the statement is finished; any other code
// throws.
bool Statement::step()
{
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    throwFor(m_db.handle(), rc);
}

void Statement::execute()
{
    // Runs a statement to its end, discarding any rows.
    while (step()) {
    }
}

void Statement::reset()
{
    sqlite3_reset(m_stmt);
    sqlite3_clear_bindings(m_stmt);
}

int Statement::columnCount() const
{
    return sqlite3_column_count(m_stmt);
}

QString Statement::columnName(int col) const
{
    return QString::fromUtf8(sqlite3_column_name(m_stmt, col));
}

bool Statement::isNull(int col) const
{
    return sqlite3_column_type(m_stmt, col) == SQLITE_NULL;
}

int Statement::columnInt(int col) const
{
    return sqlite3_column_int(m_stmt, col);
}

int64_t Statement::columnInt64(int col) const
{
    return sqlite3_column_int64(m_stmt, col);
}

double Statement::columnDouble(int col) const
{
    return sqlite3_column_double(m_stmt, col);
}

QString Statement::columnText(int col) const
{
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, col));
    const int bytes = sqlite3_column_bytes(m_stmt, col);
    // A NULL column gives a null QString, which is different from an empty one.
    return text ? QString::fromUtf8(text, bytes) : QString();
}

Money Statement::columnMoney(int col) const
{
    // Money is stored as a whole number of units.
    return Money::fromUnits(sqlite3_column_int64(m_stmt, col));
}

QDate Statement::columnDate(int col) const
{
    // Read straight from the engine's bytes: month lists read thousands of days at a time.
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, col));
    const int bytes = sqlite3_column_bytes(m_stmt, col);
    if (!text || bytes < 10)
        return {};
    const auto digits = [text](int from, int count) {
        int value = 0;
        for (int i = from; i < from + count; ++i) {
            if (text[i] < '0' || text[i] > '9')
                return -1;
            value = value * 10 + (text[i] - '0');
        }
        return value;
    };
    // Accepts a time part after the date only when it is separated by a space or 'T'.
    if (text[4] != '-' || text[7] != '-' || (bytes > 10 && text[10] != ' ' && text[10] != 'T'))
        return {};
    const int year = digits(0, 4);
    const int month = digits(5, 2);
    const int day = digits(8, 2);
    if (year < 0 || month < 0 || day < 0)
        return {};
    return QDate(year, month, day); // invalid for a day that does not exist
}

QDateTime Statement::columnDateTime(int col) const
{
    return QDateTime::fromString(columnText(col), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QVariant Statement::columnValue(int col) const
{
    switch (sqlite3_column_type(m_stmt, col)) {
    case SQLITE_INTEGER:
        return QVariant::fromValue<qlonglong>(sqlite3_column_int64(m_stmt, col));
    case SQLITE_FLOAT:
        return sqlite3_column_double(m_stmt, col);
    case SQLITE_TEXT:
        return columnText(col);
    case SQLITE_BLOB: {
        const auto *data = static_cast<const char *>(sqlite3_column_blob(m_stmt, col));
        return QByteArray(data, sqlite3_column_bytes(m_stmt, col));
    }
    default:
        return {};
    }
}

Transaction::Transaction(Database &db)
    : m_db(db)
{
    // One counter is shared by every connection, so savepoint names never repeat within a process.
    static std::atomic<int> counter{0};
    // In autocommit mode no transaction is open: this one is the outermost and takes the write
    // lock at once; otherwise it nests as a savepoint.
    if (sqlite3_get_autocommit(db.handle())) {
        db.exec(QStringLiteral("BEGIN IMMEDIATE"));
        return;
    }
    m_savepoint = QStringLiteral("sp%1").arg(++counter);
    db.exec(QStringLiteral("SAVEPOINT ") + m_savepoint);
}

Transaction::~Transaction()
{
    // A committed transaction is left alone; an unfinished one is rolled back when it is
    // destroyed.
    if (m_done)
        return;
    try {
        if (m_savepoint.isEmpty()) {
            m_db.exec(QStringLiteral("ROLLBACK"));
        } else {
            // ROLLBACK TO leaves the savepoint open, so RELEASE is needed to remove it from the
            // stack.
            m_db.exec(QStringLiteral("ROLLBACK TO ") + m_savepoint);
            m_db.exec(QStringLiteral("RELEASE ") + m_savepoint);
        }
    } catch (...) {
        // a failed rollback leaves the engine to roll back when the connection closes
    }
}

void Transaction::commit()
{
    if (m_savepoint.isEmpty())
        m_db.exec(QStringLiteral("COMMIT"));
    else
        m_db.exec(QStringLiteral("RELEASE ") + m_savepoint);
    m_done = true;
}

ProgressHook::ProgressHook(Database &db, int steps, std::function<void()> tick)
    : m_db(db)
    , m_tick(std::move(tick))
{
    // The engine keeps one handler per connection: a second hook replaces the first, and either
    // destructor clears it.
    sqlite3_progress_handler(db.handle(), steps, &ProgressHook::call, this);
}

ProgressHook::~ProgressHook()
{
    sqlite3_progress_handler(m_db.handle(), 0, nullptr, nullptr);
}

int ProgressHook::call(void *hook)
{
    // The statement goes on in every case (0); an exception must not cross the engine's frames.
    try {
        static_cast<ProgressHook *>(hook)->m_tick();
    } catch (...) {
    }
    // A non-zero return would interrupt the running statement.
    return 0;
}

namespace {

// Writes `value` as `width` digits at `out`; bulk writes format a date for every row, and the
// locale-aware formatter costs more than the row's other work on this side.
void putDigits(char16_t *out, int value, int width)
{
    // Fills the digits from right to left and pads with leading zeros; for example, 7 with width 2
    // gives "07".
    for (int i = width - 1; i >= 0; --i) {
        out[i] = static_cast<char16_t>(u'0' + value % 10);
        value /= 10;
    }
}

} // namespace

QString DateToSql(const QDate &date)
{
    // Years outside 1 to 9999 do not fit four digits, so Qt's own formatting is used for them.
    if (!date.isValid() || date.year() < 1 || date.year() > 9999)
        return date.toString(Qt::ISODate);
    // All 10 characters are written below, so the uninitialized buffer is fully filled.
    QString text(10, Qt::Uninitialized);
    char16_t *d = reinterpret_cast<char16_t *>(text.data());
    putDigits(d, date.year(), 4);
    d[4] = u'-';
    putDigits(d + 5, date.month(), 2);
    d[7] = u'-';
    putDigits(d + 8, date.day(), 2);
    return text;
}

QDate SqlToDate(const QString &text)
{
    // Day columns hold "YYYY-MM-DD"; a time part from an older writer is ignored.
    return QDate::fromString(text.left(10), Qt::ISODate);
}

QString DateTimeToSql(const QDateTime &dateTime)
{
    const QDate date = dateTime.date();
    if (!date.isValid() || date.year() < 1 || date.year() > 9999)
        return dateTime.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    const QTime time = dateTime.time();
    QString text = DateToSql(date);
    // Extends the 10-character date to 19 characters; positions 10 to 18 are filled below.
    text.resize(19);
    char16_t *d = reinterpret_cast<char16_t *>(text.data());
    d[10] = u' ';
    putDigits(d + 11, time.hour(), 2);
    d[13] = u':';
    putDigits(d + 14, time.minute(), 2);
    d[16] = u':';
    putDigits(d + 17, time.second(), 2);
    return text;
}
