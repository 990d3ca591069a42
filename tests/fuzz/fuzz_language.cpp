// libFuzzer target: the language-file reader over arbitrary bytes.
#include "i18n/language_file.h"

#include <QSet>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const LanguageFileContent content = LanguageFileContent::fromUtf8(
        QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    QSet<QString> seen;
    for (const LanguageFileContent::Section &section : content.sections()) {
        if (section.lines.isEmpty())
            __builtin_trap(); // a section without entry lines is dropped
        // Only the first section of a name answers lookups by that name.
        const bool first = !seen.contains(section.name.toUpper());
        seen.insert(section.name.toUpper());
        for (const QString &line : section.lines) {
            const LanguageFileContent::Entry entry = LanguageFileContent::parseEntry(line);
            bool found = false;
            const QString text = content.text(section.name, entry.id, &found);
            if (first && !found)
                __builtin_trap();
            if (!found && !text.isEmpty())
                __builtin_trap();
        }
        if (first && content.sectionLines(section.name) != section.lines)
            __builtin_trap();
    }
    return 0;
}
