#include "support/qt_printers.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// The folders under src/ from the bottom up. A file may include its own folder and the folders
// below it, never one above: that keeps the core free of circles, so any part can be built and
// tested with only what lies beneath it. Windows (ui/ and files named form_*) sit above the core;
// the programs' entry folders sit on top and may include anything.
const QStringList kLayers{
    QStringLiteral("model"),  QStringLiteral("i18n"),   QStringLiteral("store"),
    QStringLiteral("recurring"), QStringLiteral("ledger"), QStringLiteral("import"),
    QStringLiteral("reports"), QStringLiteral("update"), QStringLiteral("app"),
    QStringLiteral("ui"),
};

bool IsProgramEntry(const QString &relativePath)
{
    return relativePath.startsWith(u"app/desktop/") || relativePath.startsWith(u"cli/");
}

// The layer of a source file, given by its path below src/; -1 for a folder not in the list.
int LayerOf(const QString &relativePath)
{
    if (QFileInfo(relativePath).fileName().startsWith(u"form_"))
        return int(kLayers.indexOf(QStringLiteral("ui")));
    return int(kLayers.indexOf(relativePath.section(u'/', 0, 0)));
}

} // namespace

TEST(SourceLayers, NoFolderIncludesAFolderAboveIt)
{
    const QString root = QStringLiteral(TALLOWEN_SOURCE_DIR);
    static const QRegularExpression include(QStringLiteral(R"re(^\s*#\s*include\s+"([^"]+)")re"),
                                            QRegularExpression::MultilineOption);
    QStringList upward;
    int files = 0;
    QDirIterator it(root, {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString relative = QDir(root).relativeFilePath(it.next());
        if (IsProgramEntry(relative))
            continue;
        ++files;
        const int layer = LayerOf(relative);
        if (layer < 0) {
            upward << relative + QStringLiteral(": folder not placed among the layers");
            continue;
        }
        QFile file(it.filePath());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << relative.toStdString();
        const QString text = QString::fromUtf8(file.readAll());
        for (auto m = include.globalMatch(text); m.hasNext();) {
            const QString target = m.next().captured(1);
            if (!target.contains(u'/'))
                continue; // a generated or local header
            if (IsProgramEntry(target) || LayerOf(target) > layer)
                upward << relative + QStringLiteral(" includes ") + target;
        }
    }
    EXPECT_GT(files, 50) << "no sources found under " << root.toStdString();
    EXPECT_EQ(upward, QStringList());
}
