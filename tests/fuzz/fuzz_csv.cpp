// libFuzzer target: the CSV table and reader over arbitrary bytes, mapped by header names.
#include "import/csv_recogniser.h"
#include "import/statement_text.h"
#include "import/utils_csv.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    // The first byte picks the separator; every seed of corpus/csv starts with such a byte
    // (0 comma, 1 semicolon). The last choice has it found from the text, with the locale's list
    // separator as the fallback, as a file opened without one is.
    static const char16_t separators[] = {u',', u';', u'\t', u':', u'@', u'|', 0};
    QChar separator(separators[data[0] % 7]);
    const QString text = DecodeStatementBytes(
        QByteArray(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1)));
    if (separator.isNull())
        separator = DetectCsvSeparator(text);
    if (separator.isNull())
        separator = LocaleListSeparator();
    TCSVConfig config;
    config.CSVDataset = std::make_shared<CsvTable>(ParseCsvText(text, separator));
    PreselectCSVColumns(config);
    (void)MissingCsvRoles(config);
    // Without a date column in the header, try the first column so dates get exercised too.
    if (config.DateField < 0)
        config.DateField = 0;
    if (config.AmountInField < 0)
        config.AmountInField = 1;
    config.complete = true;
    std::vector<std::unique_ptr<TParsedTransaction>> rows;
    TImportCallbacks cb;
    cb.View = [&rows](std::unique_ptr<TParsedTransaction> t) { rows.push_back(std::move(t)); };
    cb.Reset = [&rows] { rows.clear(); };
    const int n = ReadCSVTable(config, QString(), QStringLiteral("m/d/y"), cb);
    if (n != int(rows.size()))
        __builtin_trap();
    return 0;
}
