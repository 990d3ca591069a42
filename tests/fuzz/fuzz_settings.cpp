// libFuzzer target: the settings-file reader over arbitrary bytes, read back key by key, then
// every list and value written again and the saved text read back: it must hold the same.
#include "store/settings_store.h"

#include <cstddef>
#include <cstdint>

namespace {

// The "key=value" paths and the section names of an INI text, in the order they appear.
struct Paths {
    QStringList values;
    QStringList sections;
};

Paths pathsOf(const QByteArray &content)
{
    Paths paths;
    QString section;
    for (const QString &raw : QString::fromUtf8(content).split(u'\n')) {
        const QString line = raw.trimmed();
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            section = line.mid(1, line.size() - 2).trimmed();
            paths.sections.append(section);
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        if (eq > 0 && !section.isEmpty())
            paths.values.append(section + u'\\' + line.left(eq).trimmed());
    }
    return paths;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray content(reinterpret_cast<const char *>(data), qsizetype(size));
    const Paths paths = pathsOf(content);
    // No file behind it: nothing is ever saved.
    SettingsStore store(QString{});
    store.parse(content);
    const QString sentinel = QStringLiteral("\x01absent");
    for (const QString &path : paths.values) {
        const bool stored = store.valueStored(path);
        const QString value = store.readString(path, sentinel);
        if (!stored && value != sentinel)
            __builtin_trap();
        (void)store.readInteger(path, -7);
        (void)store.readBoolean(path, true);
        (void)store.readFloat(path, 0.5);
    }

    // Write back what was read, lists first: a list write may drop items past its count.
    {
        SettingsStore::Batch batch(store);
        for (const QString &section : paths.sections)
            store.writeStringList(section, store.readStringList(section));
        for (const QString &path : paths.values) {
            if (store.valueStored(path))
                store.writeString(path, store.readString(path));
        }
    }
    SettingsStore saved(QString{});
    saved.parse(store.serialize());
    for (const QString &section : paths.sections) {
        if (saved.readStringList(section) != store.readStringList(section))
            __builtin_trap();
    }
    for (const QString &path : paths.values) {
        if (saved.valueStored(path) != store.valueStored(path)
            || saved.readString(path, sentinel) != store.readString(path, sentinel))
            __builtin_trap();
    }
    return 0;
}
