#include "import/csv_recogniser.h"

#include "import/date_helper.h"
#include "import/parser_helper.h"
#include "import/utils_csv.h"
#include "i18n/translator.h"

#include <QFile>
#include <QLocale>

#include <algorithm>

namespace {

// Enough rows to see what a column holds without reading a large file twice.
constexpr size_t kSampleRows = 200;

const char16_t *const kSectionNames[] = {
    u"date", u"amount", u"not amount", u"in", u"out", u"payee", u"memo", u"reference", u"check",
    u"category", u"account", u"balance", u"type", u"card",
};

// What the sampled values of one column look like.
struct ColumnFacts {
    int nonEmpty = 0;
    int dates = 0;
    int amounts = 0;
    int moneyLike = 0;   // amounts with decimals, a sign or a currency: not an id or a count
    int negatives = 0;
    int sideWords = 0;   // debit/credit words
    int cardNumbers = 0; // masked card numbers: "XXXX XXXX XXXX 1234", "************1234"
    int letters = 0;     // letters over all values
    int commaDecimal = 0;
    int dotDecimal = 0;
    QStringList dateTexts;

    bool mostly(int n) const { return nonEmpty > 0 && n * 10 >= nonEmpty * 9; }
    // A column without values in the sample (a file of column names only) is what its name says.
    bool allDates() const { return mostly(dates); }
    bool datesOrEmpty() const { return nonEmpty == 0 || allDates(); }
    // An amount column may be empty in the sample (no deposits in the first rows).
    bool amountsOrEmpty() const { return nonEmpty == 0 || amounts * 2 >= nonEmpty; }
};

bool isDateText(const QString &text)
{
    QDate date;
    QString order;
    return TDateHelper::ConvertDate(ExpandCompactDate(text), date, order);
}

// Which mark the text uses for decimals: +1 ',', -1 '.', 0 cannot tell ("1,234", "12").
int decimalVote(QStringView text)
{
    const qsizetype dot = text.lastIndexOf(u'.');
    const qsizetype comma = text.lastIndexOf(u',');
    if (dot >= 0 && comma >= 0)
        return comma > dot ? 1 : -1;
    const qsizetype at = std::max(dot, comma);
    if (at < 0)
        return 0;
    const QChar mark = text.at(at);
    if (text.count(mark) > 1)
        return mark == u',' ? -1 : 1; // "1.234.567": the repeated mark groups
    qsizetype digits = 0;
    for (qsizetype i = at + 1; i < text.size() && text.at(i).isDigit(); ++i)
        ++digits;
    if (digits == 0 || digits == 3)
        return 0;
    return mark == u',' ? 1 : -1;
}

bool hasMoneyLook(QStringView text)
{
    for (QChar c : text) {
        if (c == u'.' || c == u',' || c == u'-' || c == u'(' || c == u'+'
            || c.category() == QChar::Symbol_Currency)
            return true;
    }
    return false;
}

// Most of a card number hidden behind a mask, the last digits shown.
bool isMaskedCardNumber(QStringView text)
{
    int masked = 0;
    int digits = 0;
    for (QChar c : text) {
        if (c == u'X' || c == u'x' || c == u'*' || c == QChar(0x2022) || c == u'.')
            ++masked;
        else if (c.isDigit())
            ++digits;
        else if (c != u' ' && c != u'-')
            return false;
    }
    return masked >= 4 && digits >= 2 && digits <= 6 && text.back().isDigit();
}

// The date order of the locale's short date format: "d/m/y" for "dd.MM.yyyy".
QString localeDateOrder(const QLocale &locale)
{
    const QString format = locale.dateFormat(QLocale::ShortFormat);
    const qsizetype day = format.indexOf(u'd');
    const qsizetype month = format.indexOf(u'M');
    const qsizetype year = format.indexOf(u'y');
    if (day < 0 || month < 0 || year < 0)
        return {};
    const int index = year < month ? 2 : day < month ? 1 : 0;
    return TDateHelper::GetDateFormatByIndex(index);
}

// The titles of Tallowen's transactions export, normalised, in every language it may have been
// written in: the built-in ones, read once, and the current one (which may be the user's file).
bool IsTransactionsExportLayout(const QStringList &names)
{
    constexpr int kFirstTitle = 30003;
    constexpr int kTitles = 5;
    if (names.size() != kTitles)
        return false;
    const auto titlesOf = [](auto text) {
        QStringList titles;
        for (int id = kFirstTitle; id < kFirstTitle + kTitles; ++id)
            titles.append(CsvColumnRecogniser::NormalisedName(text(id)));
        return titles;
    };
    static const QList<QStringList> builtIn = [&titlesOf] {
        QList<QStringList> layouts;
        for (const QString &code : TVavozozTranslator::BuiltInLanguages()) {
            const LanguageFileContent content = TVavozozTranslator::BuiltInContent(code);
            layouts.append(titlesOf([&content](int id) { return content.text(QStringLiteral("TDM"), id); }));
        }
        return layouts;
    }();
    return builtIn.contains(names)
        || titlesOf([](int id) { return TranslatedText(QStringLiteral("TDM"), id); }) == names;
}

ColumnFacts factsOf(const CsvTable &table, int column, const CsvColumnRecogniser &words)
{
    ColumnFacts f;
    const size_t rows = std::min(table.Rows.size(), kSampleRows);
    for (size_t r = 0; r < rows; ++r) {
        const CsvRows::Row row = table.Rows[r];
        if (column >= row.size())
            continue;
        const QString value = row.at(column).trimmed().toString();
        if (value.isEmpty())
            continue;
        ++f.nonEmpty;
        if (isDateText(value)) {
            ++f.dates;
            f.dateTexts.append(value);
        } else if (const auto amount = ReadStatementAmount(value)) {
            // A date such as "31.03.2019" is no amount, whatever the digits would allow.
            ++f.amounts;
            f.negatives += *amount < Money() ? 1 : 0;
            f.moneyLike += hasMoneyLook(value) ? 1 : 0;
            const int vote = decimalVote(value);
            f.commaDecimal += vote > 0 ? 1 : 0;
            f.dotDecimal += vote < 0 ? 1 : 0;
        }
        f.sideWords += words.SideOfWord(value) != 0 ? 1 : 0;
        f.cardNumbers += isMaskedCardNumber(value) ? 1 : 0;
        for (QChar c : value)
            f.letters += c.isLetter() ? 1 : 0;
    }
    return f;
}

// The date order every sampled date reads in, when only one does; "." separated dates that
// fit several orders are day first, as nobody writes month-first dates with dots.
QString dateOrderOf(const QStringList &texts)
{
    if (texts.isEmpty())
        return {};
    QStringList fitting;
    for (const QString &order : TDateHelper::GetDefaultDateFormats()) {
        const QStringList only{order};
        const bool all = std::all_of(texts.begin(), texts.end(), [&only](const QString &t) {
            QDate date;
            QString used = only.front();
            return TDateHelper::ConvertDate(ExpandCompactDate(t), date, used, &only);
        });
        if (all)
            fitting.append(order);
    }
    if (fitting.size() == 1)
        return fitting.front();
    const QString dayFirst = TDateHelper::GetDateFormatByIndex(1);
    if (fitting.contains(dayFirst) && texts.front().contains(u'.'))
        return dayFirst;
    return {};
}

bool containsWords(const QString &name, const QString &words)
{
    qsizetype at = 0;
    while ((at = name.indexOf(words, at)) >= 0) {
        const qsizetype end = at + words.size();
        if ((at == 0 || name.at(at - 1) == u' ') && (end == name.size() || name.at(end) == u' '))
            return true;
        ++at;
    }
    return false;
}

} // namespace

const CsvColumnRecogniser &CsvColumnRecogniser::BuiltIn()
{
    static const CsvColumnRecogniser recogniser = [] {
        QFile f(QStringLiteral(":/lang/csv_columns.txt"));
        const QString text = f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
        return CsvColumnRecogniser(text);
    }();
    return recogniser;
}

CsvColumnRecogniser::CsvColumnRecogniser(QStringView wordList)
{
    enum { None = -1, DebitWords = -2, CreditWords = -3 };
    int section = None;
    for (QStringView line : wordList.split(u'\n')) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            const QStringView name = line.sliced(1, line.size() - 2).trimmed();
            section = name == u"debit words" ? DebitWords : name == u"credit words" ? CreditWords : None;
            for (int r = 0; r < RoleCount; ++r) {
                if (name == kSectionNames[r])
                    section = r;
            }
            continue;
        }
        Word w;
        w.anyStart = line.startsWith(u'*');
        w.anyEnd = line.endsWith(u'*') && line.size() > 1;
        w.text = NormalisedName(line.sliced(w.anyStart ? 1 : 0, line.size() - (w.anyStart ? 1 : 0) - (w.anyEnd ? 1 : 0)));
        if (w.text.isEmpty())
            continue;
        if (section == DebitWords)
            m_debitWords.insert(w.text);
        else if (section == CreditWords)
            m_creditWords.insert(w.text);
        else if (section >= 0)
            m_words[static_cast<size_t>(section)].push_back(w);
    }
}

QString CsvColumnRecogniser::NormalisedName(QStringView name)
{
    const QString decomposed = name.toString().normalized(QString::NormalizationForm_KD);
    QString out;
    out.reserve(decomposed.size());
    bool blank = false;
    for (QChar c : decomposed) {
        if (c.category() == QChar::Mark_NonSpacing)
            continue;
        if (c.isLetterOrNumber()) {
            if (blank && !out.isEmpty())
                out += u' ';
            blank = false;
            out += c.toLower();
        } else {
            blank = true;
        }
    }
    // "ß" has no decomposition; German exports spell it "ss" as often as not.
    out.replace(QChar(0x00DF), QStringLiteral("ss"));
    return out;
}

int CsvColumnRecogniser::SideOfWord(QStringView value) const
{
    const QString word = NormalisedName(value);
    if (m_debitWords.contains(word))
        return -1;
    if (m_creditWords.contains(word))
        return 1;
    return 0;
}

int CsvColumnRecogniser::nameScore(Role role, const QString &name) const
{
    const std::vector<Word> &words = m_words[role];
    const int count = static_cast<int>(words.size());
    for (int i = 0; i < count; ++i) {
        if (!words[i].anyStart && !words[i].anyEnd && name == words[i].text)
            return 2 * count - i + 1000;
    }
    for (int i = 0; i < count; ++i) {
        const Word &w = words[i];
        bool hit = false;
        if (w.anyStart || w.anyEnd) {
            for (QStringView part : QStringView(name).split(u' ')) {
                hit = hit || ((!w.anyStart || part.endsWith(w.text)) && (!w.anyEnd || part.startsWith(w.text))
                              && part.size() > w.text.size());
            }
        } else {
            hit = containsWords(name, w.text);
        }
        if (hit)
            return count - i;
    }
    return 0;
}

void CsvColumnRecogniser::Recognise(TCSVConfig &config) const
{
    config.DateField = config.AccountField = config.CheckNumField = -1;
    config.AmountInField = config.AmountOutField = config.TypeField = -1;
    config.Description1Field = config.Description2Field = -1;
    config.ReferenceField = config.CategoryField = -1;
    config.TwoAmountFields = false;
    config.DecimalMark = QChar();
    config.DateOrder.clear();
    if (!config.CSVDataset)
        return;
    const CsvTable &table = *config.CSVDataset;
    const int columns = static_cast<int>(table.Columns.size());
    QStringList names;
    std::vector<ColumnFacts> facts;
    for (int c = 0; c < columns; ++c) {
        names.append(NormalisedName(table.Columns.at(c)));
        facts.push_back(factsOf(table, c, *this));
    }
    const bool ownExport = IsTransactionsExportLayout(names);
    if (ownExport) {
        // Date, category, notes, money in, money out: as Tallowen wrote them.
        config.DateField = 0;
        config.CategoryField = 1;
        config.Description1Field = 2;
        config.TwoAmountFields = true;
        config.AmountInField = 3;
        config.AmountOutField = 4;
    } else {
        std::vector<bool> taken(static_cast<size_t>(columns), false);
        // The best column for a role among those not taken whose values pass `fits`.
        const auto best = [&](Role role, auto fits) {
            int found = -1;
            int foundScore = 0;
            for (int c = 0; c < columns; ++c) {
                if (taken[c] || !fits(c))
                    continue;
                int score = nameScore(role, names.at(c));
                if (score > 0 && role == rAmount && (nameScore(rNotAmount, names.at(c)) > 0 || nameScore(rBalance, names.at(c)) > 0))
                    score = 1; // only when nothing better is there
                if (score > foundScore) {
                    found = c;
                    foundScore = score;
                }
            }
            if (found >= 0)
                taken[found] = true;
            return found;
        };
        const auto any = [](int) { return true; };
        const auto isBalance = [&](int c) { return nameScore(rBalance, names.at(c)) > 0 || nameScore(rNotAmount, names.at(c)) > 0; };

        // Dates: by name when the values agree, else the first column of dates.
        config.DateField = best(rDate, [&](int c) { return facts[c].datesOrEmpty(); });
        if (config.DateField < 0) {
            for (int c = 0; c < columns && config.DateField < 0; ++c) {
                if (facts[c].allDates()) {
                    config.DateField = c;
                    taken[c] = true;
                }
            }
        }

        // Amounts: a pair of money-in and money-out columns, else one amount column.
        const auto amountsOrEmpty = [&](int c) { return facts[c].amountsOrEmpty(); };
        const int in = best(rIn, amountsOrEmpty);
        const int out = best(rOut, amountsOrEmpty);
        if (in >= 0 && out >= 0) {
            config.TwoAmountFields = true;
            config.AmountInField = in;
            config.AmountOutField = out;
        } else {
            for (int c : {in, out}) {
                if (c >= 0)
                    taken[c] = false;
            }
            config.AmountInField = best(rAmount, amountsOrEmpty);
            if (config.AmountInField < 0) {
                // By the values: the first column of money amounts that is not a balance.
                for (int pass = 0; pass < 2 && config.AmountInField < 0; ++pass) {
                    for (int c = 0; c < columns && config.AmountInField < 0; ++c) {
                        if (!taken[c] && facts[c].mostly(facts[c].amounts) && facts[c].moneyLike > 0
                            && (pass == 1 || !isBalance(c))) {
                            config.AmountInField = c;
                            taken[c] = true;
                        }
                    }
                }
            }
            // Amounts without a sign take it from a column of debit/credit words; by name first,
            // then any such column. Signed amounts need none.
            if (config.AmountInField >= 0 && facts[config.AmountInField].negatives == 0) {
                const auto sideWords = [&](int c) { return facts[c].mostly(facts[c].sideWords); };
                config.TypeField = best(rType, sideWords);
                for (int c = 0; c < columns && config.TypeField < 0; ++c) {
                    if (!taken[c] && sideWords(c)) {
                        config.TypeField = c;
                        taken[c] = true;
                    }
                }
            }
        }
        for (int c = 0; c < columns; ++c) {
            if (isBalance(c) && nameScore(rBalance, names.at(c)) > 0)
                taken[c] = true; // a balance is never a description either
        }

        config.Description1Field = best(rPayee, any);
        config.Description2Field = best(rMemo, any);
        config.ReferenceField = best(rReference, any);
        config.CheckNumField = best(rCheck, any);
        config.CategoryField = best(rCategory, any);
        config.AccountField = best(rAccount, any);
        if (config.Description1Field < 0) {
            // No name says where the description is: the column with the most text.
            int most = 0;
            for (int c = 0; c < columns; ++c) {
                if (!taken[c] && facts[c].letters > most && facts[c].letters >= 3 * facts[c].nonEmpty) {
                    most = facts[c].letters;
                    config.Description1Field = c;
                }
            }
        }
    }

    // The decimal mark all amount columns agree on; without agreement each value decides.
    int comma = 0;
    int dot = 0;
    for (int c : {config.AmountInField, config.TwoAmountFields ? config.AmountOutField : -1}) {
        if (c >= 0) {
            comma += facts[c].commaDecimal;
            dot += facts[c].dotDecimal;
        }
    }
    if (comma > 0 && dot == 0)
        config.DecimalMark = u',';
    else if (dot > 0 && comma == 0)
        config.DecimalMark = u'.';
    if (config.DateField >= 0)
        config.DateOrder = dateOrderOf(facts[config.DateField].dateTexts);
    // Tallowen writes the dates in the short format of the locale it runs under.
    if (ownExport && config.DateOrder.isEmpty())
        config.DateOrder = localeDateOrder(QLocale());

    // Card statements list charges as positive amounts: a card (by a column's name, or a
    // column of masked card numbers) and mostly positive amounts in the one amount column.
    config.ChargesPositive = false;
    if (!config.TwoAmountFields && config.TypeField < 0 && config.AmountInField >= 0) {
        const ColumnFacts &amounts = facts[config.AmountInField];
        bool card = false;
        for (int c = 0; c < columns && !card; ++c)
            card = nameScore(rCard, names.at(c)) > 0 || facts[c].mostly(facts[c].cardNumbers);
        config.ChargesPositive = card && amounts.amounts > 0 && amounts.negatives * 2 < amounts.amounts;
    }
}

QString ExpandCompactDate(const QString &text)
{
    if (text.size() != 8 || !std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return text;
    const QDate date(text.first(4).toInt(), text.sliced(4, 2).toInt(), text.sliced(6).toInt());
    if (!date.isValid() || date.year() < 1900)
        return text;
    return text.first(4) + u'-' + text.sliced(4, 2) + u'-' + text.sliced(6);
}

QChar DetectCsvSeparator(QStringView text)
{
    constexpr char16_t kCandidates[] = {u',', u';', u'\t', u'|'};
    constexpr int kLines = 20;
    std::array<std::vector<int>, std::size(kCandidates)> counts;
    bool quoted = false;
    std::array<int, std::size(kCandidates)> line{};
    bool lineHasText = false;
    int lines = 0;
    for (qsizetype i = 0; i <= text.size() && lines < kLines; ++i) {
        const QChar c = i < text.size() ? text[i] : QChar(u'\n');
        if (c == u'"') {
            quoted = !quoted;
            lineHasText = true;
        } else if (!quoted && (c == u'\n' || c == u'\r')) {
            if (lineHasText) {
                for (size_t k = 0; k < std::size(kCandidates); ++k)
                    counts[k].push_back(line[k]);
                ++lines;
            }
            line.fill(0);
            lineHasText = false;
        } else if (!quoted) {
            for (size_t k = 0; k < std::size(kCandidates); ++k)
                line[k] += c == kCandidates[k] ? 1 : 0;
            lineHasText = lineHasText || !c.isSpace();
        }
    }
    QChar found;
    int foundCount = 0;
    for (size_t k = 0; k < std::size(kCandidates); ++k) {
        const std::vector<int> &n = counts[k];
        if (n.empty() || n.front() == 0 || !std::all_of(n.begin(), n.end(), [&n](int x) { return x == n.front(); }))
            continue;
        if (n.front() > foundCount) {
            found = QChar(kCandidates[k]);
            foundCount = n.front();
        }
    }
    return found;
}

bool LooksLikeDataRow(const QStringList &fields)
{
    bool anyLetter = false;
    for (const QString &f : fields) {
        const QString t = f.trimmed();
        if (isDateText(t))
            return true;
        anyLetter = anyLetter || std::any_of(t.begin(), t.end(), [](QChar c) { return c.isLetter(); });
    }
    return !anyLetter;
}

QStringList MissingCsvRoles(const TCSVConfig &config)
{
    const int columns = config.CSVDataset ? static_cast<int>(config.CSVDataset->Columns.size()) : 0;
    const auto isColumn = [columns](int c) { return c >= 0 && c < columns; };
    QStringList missing;
    if (!isColumn(config.DateField))
        missing.append(QStringLiteral("date"));
    const bool amount = config.TwoAmountFields
        ? isColumn(config.AmountInField) || isColumn(config.AmountOutField)
        : isColumn(config.AmountInField);
    if (!amount)
        missing.append(QStringLiteral("amount"));
    return missing;
}
