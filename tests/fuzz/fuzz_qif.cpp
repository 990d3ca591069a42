// libFuzzer target: the QIF reader over arbitrary bytes.
#include "import/qif_parser.h"
#include "import/statement_text.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    // The first byte picks the date order the reading starts with; every seed of corpus/qif
    // starts with such a byte (0 month first, 1 day first).
    static const char16_t *orders[] = {u"m/d/y", u"d/m/y", u"y/m/d", u""};
    const QString order = QString::fromUtf16(orders[data[0] % 4]);
    const QString text = DecodeStatementBytes(
        QByteArray(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1)));
    std::vector<std::unique_ptr<TParsedTransaction>> rows;
    TImportCallbacks cb;
    cb.View = [&rows](std::unique_ptr<TParsedTransaction> t) {
        (void)t->Notes();
        rows.push_back(std::move(t));
    };
    cb.Reset = [&rows] { rows.clear(); };
    const int n = TQIFParser::ParseLines(SplitStatementLines(text), QString(), cb, order);
    if (n != int(rows.size()))
        __builtin_trap();
    for (const auto &t : rows) {
        if (t->AmountIn.isNegative() || t->AmountOut.isNegative())
            __builtin_trap();
    }
    return 0;
}
