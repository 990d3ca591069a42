/*
 * Builds bank statement text in memory for benchmarks. It caches a list of 2,000 payees, draws
 * each transaction's fields from an mt19937 seeded by the caller, writes them as OFX in SGML or
 * XML form, as QIF with some split records, or as CSV, and returns UTF-8. A line's date and
 * reference come from its position and the seed, and its amount, payee and memo from the
 * generator, so the same style, count and seed give the same bytes.
 */
#include "support/statement_generator.h"

#include <QDate>

#include <random>

namespace {

QStringList makePayees()
{
    static const char16_t *shops[] = {u"Bakery", u"Market", u"Fuel Station", u"Pharmacy", u"Bookshop",
                                      u"Cafe", u"Hardware", u"Cinema", u"Railway", u"Telecom"};
    static const char16_t *places[] = {u"Main St", u"North", u"Harbour", u"Old Town", u"Airport",
                                       u"Station Rd", u"Hill", u"Bridge", u"Market Sq", u"West"};
    QStringList payees;
    int n = 0;
    // 2,000 distinct payees: ten kinds of shop in many places with branch numbers.
    for (int branch = 0; branch < 20; ++branch) {
        for (const char16_t *shop : shops) {
            for (const char16_t *place : places) {
                // Each name is shop, place and 100 + branch, e.g. "Cafe Harbour 103" for branch 3;
                // the three loops make 20 × 10 × 10 names.
                payees << QStringLiteral("%1 %2 %3").arg(QString::fromUtf16(shop), QString::fromUtf16(place))
                              .arg(100 + branch);
                ++n;
            }
        }
    }
    return payees;
}

struct Line {
    QDate date;
    int64_t cents;
    QString payee;
    QString reference;
    QString memo;
};

// Formats signed cents with two decimals and no grouping: -1234 gives "-12.34", and 5 gives
// "0.05".
QString amountText(int64_t cents)
{
    const int64_t magnitude = cents < 0 ? -cents : cents;
    return QStringLiteral("%1%2.%3").arg(cents < 0 ? QStringLiteral("-") : QString())
        .arg(magnitude / 100).arg(magnitude % 100, 2, 10, QChar(u'0'));
}

} // namespace

QStringList StatementPayees()
{
    // Built once, on the first call, and returned by value each time.
    static const QStringList payees = makePayees();
    return payees;
}

QByteArray GenerateStatement(StatementStyle style, int count, unsigned seed)
{
    std::mt19937 rng(seed);
    const QStringList &payees = StatementPayees();
    const QDate start(2024, 1, 1);
    QString out;
    out.reserve(static_cast<qsizetype>(count) * 220);
    const auto lineAt = [&](int i) {
        Line l;
        // Dates spread evenly over 2024 by position: with count 1000, i = 500 falls on day 182, 1
        // July 2024. std::max keeps the divisor non-zero.
        l.date = start.addDays(i * 365 / std::max(count, 1));
        const bool income = rng() % 10 == 0;
        // One line in ten is income of 10.00 to 3009.99; the rest are negative payments of 1.00 to
        // 200.99.
        l.cents = income ? int64_t(rng() % 300000) + 1000 : -(int64_t(rng() % 20000) + 100);
        l.payee = payees[static_cast<qsizetype>(rng() % payees.size())];
        // With seed 7 and i = 3 this gives "GEN7-00000003", unique per position within one
        // statement.
        l.reference = QStringLiteral("GEN%1-%2").arg(seed).arg(i, 8, 10, QChar(u'0'));
        l.memo = rng() % 2 ? QStringLiteral("Card 1234") : QString();
        return l;
    };

    switch (style) {
    case StatementStyle::OfxSgml:
    case StatementStyle::OfxXml: {
        const bool xml = style == StatementStyle::OfxXml;
        // The XML form starts with an XML declaration and an OFX processing instruction; the SGML
        // form starts with a colon-separated header block and a blank line.
        if (xml)
            out += u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<?OFX OFXHEADER=\"200\" VERSION=\"211\"?>\n";
        else
            out += u"OFXHEADER:100\nDATA:OFXSGML\nVERSION:102\nENCODING:USASCII\nCHARSET:1252\n\n";
        out += u"<OFX>\n<BANKMSGSRSV1>\n<STMTTRNRS>\n<TRNUID>1\n<STMTRS>\n<CURDEF>EUR\n"
               u"<BANKACCTFROM>\n<BANKID>12345\n<ACCTID>987654\n<ACCTTYPE>CHECKING\n</BANKACCTFROM>\n"
               u"<BANKTRANLIST>\n";
        // Writes one element per line; SGML leaves it unclosed, and XML adds the closing tag.
        const auto element = [&out, xml](const char16_t *tag, const QString &value) {
            out += u'<';
            out += tag;
            out += u'>';
            out += value;
            if (xml) {
                out += u"</";
                out += tag;
                out += u'>';
            }
            out += u'\n';
        };
        for (int i = 0; i < count; ++i) {
            const Line l = lineAt(i);
            out += u"<STMTTRN>\n";
            element(u"TRNTYPE", l.cents < 0 ? QStringLiteral("DEBIT") : QStringLiteral("CREDIT"));
            // Posting time and zone are the same fixed text for every transaction.
            element(u"DTPOSTED", l.date.toString(u"yyyyMMdd") + QStringLiteral("120000.000[-5:EST]"));
            element(u"TRNAMT", amountText(l.cents));
            element(u"FITID", l.reference);
            element(u"NAME", l.payee);
            if (!l.memo.isEmpty())
                element(u"MEMO", l.memo);
            out += u"</STMTTRN>\n";
        }
        out += u"</BANKTRANLIST>\n<LEDGERBAL>\n";
        element(u"BALAMT", QStringLiteral("1500.00"));
        element(u"DTASOF", QStringLiteral("20241231"));
        out += u"</LEDGERBAL>\n</STMTRS>\n</STMTTRNRS>\n</BANKMSGSRSV1>\n</OFX>\n";
        break;
    }
    case StatementStyle::QifWithSplits: {
        out += u"!Type:Bank\n";
        for (int i = 0; i < count; ++i) {
            const Line l = lineAt(i);
            out += u'D' + l.date.toString(u"MM/dd/yyyy") + u'\n';
            out += u'T' + amountText(l.cents) + u'\n';
            out += u'P' + l.payee + u'\n';
            out += u'M' + l.reference + u'\n';
            // Every tenth record is split in two; the lines count as transactions too.
            if (i % 10 == 9 && i + 2 < count) {
                // Split into cents / 2 and the remainder, so the parts add up exactly: -1235 gives
                // -6.17 and -6.18. i += 2 then skips two indices, so for count 20 the records are
                // 0–8, 9 (split, taking 9–11) and 12–19; at i = 19 no split fits.
                out += u"SFood\n$" + amountText(l.cents / 2) + u"\nSHome\n$" + amountText(l.cents - l.cents / 2) + u'\n';
                i += 2;
            } else {
                out += u"LGroceries\n";
            }
            out += u"^\n";
        }
        break;
    }
    case StatementStyle::Csv: {
        // The description is quoted; the other fields are not.
        out += u"Date,Description,Amount,Reference\n";
        for (int i = 0; i < count; ++i) {
            const Line l = lineAt(i);
            out += l.date.toString(u"MM/dd/yyyy") + u",\"" + l.payee + u"\"," + amountText(l.cents) + u','
                + l.reference + u'\n';
        }
        break;
    }
    }
    return out.toUtf8();
}
