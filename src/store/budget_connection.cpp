#include "store/budget_connection.h"

#include "i18n/translator.h"
#include "store/application_schema.h"
#include "store/db_schema.h"
#include "store/private_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {

constexpr int kHeaderSize = 100;
const QByteArray kSqliteMagic("SQLite format 3\0", 16);

quint32 bigEndian(const QByteArray &bytes, int offset, int size)
{
    quint32 value = 0;
    for (int i = 0; i < size; ++i)
        value = (value << 8) | static_cast<quint8>(bytes.at(offset + i));
    return value;
}

// An unfinished transaction's journal rewrites the file when it is opened; its size then says
// nothing yet.
bool hasHotJournal(const QString &fileName)
{
    return QFileInfo(fileName + QStringLiteral("-journal")).size() > 0;
}

} // namespace

BudgetFileKind ProbeBudgetFile(const QString &fileName)
{
    QFile file(fileName);
    if (!file.exists())
        return BudgetFileKind::Missing;
    if (!file.open(QIODevice::ReadOnly))
        return BudgetFileKind::NotADatabase;
    const qint64 size = file.size();
    const QByteArray head = file.read(kHeaderSize);
    // the Jet engine writes its format name at byte 4 of the first page
    if (head.mid(4, 15) == QByteArrayLiteral("Standard Jet DB") || head.mid(4, 15) == QByteArrayLiteral("Standard ACE DB"))
        return BudgetFileKind::JetDatabase;
    if (head.startsWith(kSqliteMagic)) {
        if (head.size() < kHeaderSize)
            return BudgetFileKind::NotADatabase;
        quint32 pageSize = bigEndian(head, 16, 2);
        if (pageSize == 1)
            pageSize = 65536;
        const quint32 pageCount = bigEndian(head, 28, 4);
        const bool countValid = bigEndian(head, 92, 4) == bigEndian(head, 24, 4);
        if (countValid && !hasHotJournal(fileName) && qint64(pageSize) * pageCount > size)
            return BudgetFileKind::NotADatabase; // cut short
        return BudgetFileKind::PlainDatabase;
    }
    // A protected file is pages of noise: its size is a whole number of pages and its first bytes
    // (the salt) are not text.
    if (size < 512 || size % 512 != 0)
        return BudgetFileKind::NotADatabase;
    const QByteArray start = head.left(64);
    const bool allText = std::all_of(start.begin(), start.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u == '\t' || u == '\n' || u == '\r' || (u >= 0x20 && u < 0x7f);
    });
    if (allText)
        return BudgetFileKind::NotADatabase;
    return BudgetFileKind::MaybeEncrypted;
}

QString NotABudgetFileMessage(const QString &fileName)
{
    return QStringLiteral("The file \"%1\" is not a budget file, or it is damaged. It was not opened and "
                          "nothing was written to it.").arg(QDir::toNativeSeparators(fileName));
}

QString JetDatabaseMessage(const QString &fileName)
{
    return FormatText(TranslatedText(QStringLiteral("TDM"), 30009), {QDir::toNativeSeparators(fileName)});
}

BudgetConnection::OpenStatus BudgetConnection::Open(const QString &fileName, IPasswordPrompt *prompt)
{
    Close();
    m_errorText.clear();
    const BudgetFileKind kind = ProbeBudgetFile(fileName);
    switch (kind) {
    case BudgetFileKind::Missing:
        return OpenStatus::FileMissing;
    case BudgetFileKind::NotADatabase:
        m_errorText = NotABudgetFileMessage(fileName);
        return OpenStatus::NotABudgetFile;
    case BudgetFileKind::JetDatabase:
        m_errorText = JetDatabaseMessage(fileName);
        return OpenStatus::NotABudgetFile;
    case BudgetFileKind::PlainDatabase:
    case BudgetFileKind::MaybeEncrypted:
        break;
    }
    for (;;) {
        try {
            // a file with a readable header has no password, whatever the last file had
            m_db = Database::open(fileName, kind == BudgetFileKind::PlainDatabase ? QByteArray() : KeyFor(m_password));
            return OpenStatus::Opened;
        } catch (const DatabaseError &e) {
            if (!e.isNotADatabase()) {
                m_errorText = e.message();
                return OpenStatus::Failed;
            }
            if (kind == BudgetFileKind::PlainDatabase) {
                // readable header, yet the engine refuses it: damaged, not protected
                m_errorText = NotABudgetFileMessage(fileName);
                return OpenStatus::NotABudgetFile;
            }
        }
        QString entered;
        if (!prompt || !prompt->GetPassword(fileName, entered))
            return OpenStatus::PasswordNotGiven;
        m_password = entered;
    }
}

void BudgetConnection::Close()
{
    m_db.reset();
}

bool CreateEmptyDatabaseFile(const QString &fileName, QString *error)
{
    if (QFileInfo::exists(fileName)) {
        if (error)
            *error = QStringLiteral("The file \"%1\" exists already.").arg(QDir::toNativeSeparators(fileName));
        return false;
    }
    {
        // The engine would create the file with its own mode; an empty file is an empty database.
        QFile file(fileName);
        if (!OpenPrivateFile(file, QIODevice::WriteOnly | QIODevice::NewOnly)) {
            if (error)
                *error = file.errorString();
            return false;
        }
    }
    try {
        std::unique_ptr<Database> db = Database::open(fileName);
        // writes the header, so that the new file is a database and not an empty file
        db->exec(QStringLiteral("PRAGMA user_version = 1"));
        return true;
    } catch (const DatabaseError &e) {
        if (error)
            *error = e.message();
        QFile::remove(fileName);
        return false;
    }
}

bool CreateBudgetFileWithSchema(const QString &fileName, QString *error, const TSchema *schema)
{
    if (!CreateEmptyDatabaseFile(fileName, error))
        return false;
    try {
        std::unique_ptr<Database> db = Database::open(fileName);
        TSQLiteDBSchema(*db).PerformCheck(schema ? *schema : ApplicationSchema());
        return true;
    } catch (const DatabaseError &e) {
        if (error)
            *error = e.message();
    }
    // A file without its tables is no budget file: it is not left behind to be opened later.
    QFile::remove(fileName);
    return false;
}
