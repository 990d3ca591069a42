// libFuzzer target: the OFX reader over arbitrary bytes.
#include "import/ofx_parser.h"
#include "import/statement_text.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Decodes the bytes as OFX statement text and parses its split lines; every transaction handed
    // to View is kept, so the returned count can be checked against the rows actually delivered.
    const QString text = DecodeStatementBytes(
        QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)), StatementKind::Ofx);
    std::vector<std::unique_ptr<TParsedTransaction>> rows;
    TImportCallbacks cb;
    cb.View = [&rows](std::unique_ptr<TParsedTransaction> t) { rows.push_back(std::move(t)); };
    const int n = TOFXParser::ParseLines(SplitStatementLines(text), QString(), cb);
    // A count that disagrees with the delivered rows, a negative amount on either side or an
    // invalid date traps, which libFuzzer reports as a crash.
    if (n != int(rows.size()))
        __builtin_trap();
    for (const auto &t : rows) {
        if (t->AmountIn.isNegative() || t->AmountOut.isNegative() || !t->Date().isValid())
            __builtin_trap();
    }
    return 0;
}
