// libFuzzer target: the settings-file reader over arbitrary bytes, read back key by key.
#include "store/settings_store.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray content(reinterpret_cast<const char *>(data), qsizetype(size));
    // No file behind it: nothing is ever saved.
    SettingsStore store(QString{});
    store.parse(content);
    // Read every "key=value" of the text through the path its section gives it.
    QString section;
    for (const QString &raw : QString::fromUtf8(content).split(u'\n')) {
        const QString line = raw.trimmed();
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            section = line.mid(1, line.size() - 2).trimmed();
            (void)store.readStringList(section);
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        if (eq <= 0 || section.isEmpty())
            continue;
        const QString path = section + u'\\' + line.left(eq).trimmed();
        const bool stored = store.valueStored(path);
        const QString sentinel = QStringLiteral("\x01absent");
        const QString value = store.readString(path, sentinel);
        if (!stored && value != sentinel)
            __builtin_trap();
        (void)store.readInteger(path, -7);
        (void)store.readBoolean(path, true);
        (void)store.readFloat(path, 0.5);
    }
    return 0;
}
