/*
 * GUI tests for the translation editor dialog, each in a fresh test home whose data folder is
 * registered as a translation path. The helpers find rows of `listTranslation` through column 1,
 * by the key stored under `Qt::UserRole` or by the shown text. The tests make a Finnish
 * translation from the English texts, edit it, and save it. They then check the file's bytes, the
 * multipart upload to a local HTTP server, and loading the file again as a language. Further tests
 * cover when Save is allowed, the main window's menu command, and a refused upload.
 */
#include "app/data_module.h"
#include "i18n/form_selftranslate.h"
#include "support/fake_interaction.h"
#include "support/local_http_server.h"
#include "support/test_home.h"
#include "ui/main/main_window.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTabWidget>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The row of an entry ("29002") or a header line ("[TfmMain]"); -1 when there is none.
int rowOf(const TfmSelfTranslate &editor, const QString &keyOrHeader)
{
    // Only column 1 is searched, and a row matches on its stored key or on its visible text, so
    // header rows that show "[TfmMain]" are found too; the first matching row wins.
    for (int row = 0; row < editor.listTranslation->rowCount(); ++row) {
        const QTableWidgetItem *item = editor.listTranslation->item(row, 1);
        if (item->data(Qt::UserRole).toString() == keyOrHeader || item->text() == keyOrHeader)
            return row;
    }
    return -1;
}

QString translationOf(const TfmSelfTranslate &editor, const QString &key)
{
    const int row = rowOf(editor, key);
    // An absent key gives an empty string, so a missing row and an empty translation look the same
    // to callers.
    return row < 0 ? QString() : editor.listTranslation->item(row, 1)->text();
}

void setTranslation(TfmSelfTranslate &editor, const QString &key, const QString &text)
{
    const int row = rowOf(editor, key);
    // A failed assertion here returns only from this helper, so the calling test is marked failed
    // but keeps running.
    ASSERT_GE(row, 0) << key.toStdString();
    editor.listTranslation->item(row, 1)->setText(text);
}

// Each test writes its language files into its own data folder and ends in the default language.
class TranslationEditorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The folder must exist before it is registered, since saved .lng files are written there
        // and later loaded as languages.
        QDir().mkpath(home.dataFolder());
        AddTranslationPath(home.dataFolder());
    }
    // Resetting the language keeps a language a test switched to, such as fi-fi or nl-be, from
    // reaching the next test.
    void TearDown() override { GetTranslator().ChangeLanguage(TVavozozTranslator::DefaultLanguage); }

    // An editor making a Finnish translation from the English texts, sending it to `server`.
    std::unique_ptr<TfmSelfTranslate> finnishEditor(const LocalHttpServer &server)
    {
        // The last address is the support address; the refused-upload test expects it in the error
        // message.
        auto editor = std::make_unique<TfmSelfTranslate>(QStringLiteral("tlw-pro"), QStringLiteral("1.9.3.0"),
                                                         server.baseUrl() + QStringLiteral("lib/translate.php"),
                                                         QStringLiteral("help@example.test"), &messenger);
        // These are EXPECT rather than ASSERT because the helper returns a value; a failed choice
        // is recorded and the editor is still handed back.
        EXPECT_TRUE(TfmSelfTranslate::SelectLanguage(editor->cbExistingLanguageLocale, QStringLiteral("en")));
        EXPECT_TRUE(TfmSelfTranslate::SelectLanguage(editor->cbLanguageLocale, QStringLiteral("fi-fi")));
        return editor;
    }

    TestHome home;
    RecordingMessenger messenger;
};

} // namespace

TEST_F(TranslationEditorTest, CreateEditSaveUploadAndLoadAgain)
{
    LocalHttpServer server;
    server.setResponse("/lib/translate.php", {200, "thank you"});
    const std::unique_ptr<TfmSelfTranslate> finnish = finnishEditor(server);
    TfmSelfTranslate &editor = *finnish;
    // The target language follows the choice in `cbLanguageLocale`.
    EXPECT_EQ(editor.GetTargetLanguage(), QStringLiteral("fi-fi"));

    // A new language starts with the base texts on both sides; headers cannot be edited, credits can.
    const int today = rowOf(editor, QStringLiteral("29002"));
    ASSERT_GE(today, 0);
    // A new language starts with the base text copied into the translation column as well.
    EXPECT_EQ(editor.listTranslation->item(today, 0)->text(), QStringLiteral("Today"));
    EXPECT_EQ(editor.listTranslation->item(today, 1)->text(), QStringLiteral("Today"));
    const int header = rowOf(editor, QStringLiteral("[TfmMain]"));
    ASSERT_GE(header, 0);
    // Section headers are read-only, while the credits entry "1" stays editable.
    EXPECT_FALSE(editor.listTranslation->item(header, 1)->flags() & Qt::ItemIsEditable);
    EXPECT_TRUE(editor.listTranslation->item(rowOf(editor, QStringLiteral("1")), 1)->flags() & Qt::ItemIsEditable);

    setTranslation(editor, QStringLiteral("29002"), QStringLiteral("Tänään"));
    setTranslation(editor, QStringLiteral("1"), QStringLiteral("Kääntäjä"));
    // Edits mark the editor dirty, and this is what makes Load ask before replacing rows.
    EXPECT_TRUE(editor.isDirty());
    // Neither another list choice nor a refused "Load" throws the edits away.
    ASSERT_TRUE(TfmSelfTranslate::SelectLanguage(editor.cbLanguageLocale, QStringLiteral("fi")));
    // Answering No to the Load question must keep the edited rows, and that question must be the
    // only message.
    messenger.answer = MessageAnswer::No;
    editor.btLoadClick();
    EXPECT_EQ(translationOf(editor, QStringLiteral("29002")), QStringLiteral("Tänään"));
    ASSERT_EQ(messenger.messages.size(), 1);
    // Switching back to fi-fi makes the save target the language the edits were meant for.
    ASSERT_TRUE(TfmSelfTranslate::SelectLanguage(editor.cbLanguageLocale, QStringLiteral("fi-fi")));

    // Yes answers the question whether to send the saved file.
    messenger.answer = MessageAnswer::Yes; // send the file
    editor.btSaveClick();
    EXPECT_EQ(editor.result(), QDialog::Accepted);
    QFile file(home.dataFolder() + QStringLiteral("fi-fi.lng"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray written = file.readAll();
    // The file starts with a UTF-8 byte order mark and the [credits] section, and the edited texts
    // are written as UTF-8.
    EXPECT_TRUE(written.startsWith("\xEF\xBB\xBF[credits]\n1=K\xC3\xA4\xC3\xA4nt\xC3\xA4j\xC3\xA4\n"));
    EXPECT_TRUE(written.contains("\n[TfmMain]\n"));
    EXPECT_TRUE(written.contains("\n29002=T\xC3\xA4n\xC3\xA4\xC3\xA4n\n"));

    // The upload: one multipart POST with the three fields and the file.
    const QList<LocalHttpServer::Request> requests = server.requests();
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].method, "POST");
    // The upload is multipart form data, so each field appears as a `name="..."` part followed by
    // a blank line.
    EXPECT_TRUE(requests[0].headers.value("content-type").startsWith("multipart/form-data; boundary="));
    const QByteArray &body = requests[0].body;
    for (const QByteArray &field : {QByteArray("name=\"type\"\r\n\r\ntlw-pro\r\n"), QByteArray("name=\"version\"\r\n\r\n1.9.3.0\r\n"),
                                    QByteArray("name=\"language\"\r\n\r\nfi-fi\r\n"),
                                    QByteArray("name=\"file\"; filename=\"fi-fi.lng\"")})
        EXPECT_TRUE(body.contains(field)) << field.toStdString();
    // The uploaded file part carries exactly the bytes that were saved to disk.
    EXPECT_TRUE(body.contains(written));
    // On success the last message quotes the server's reply body.
    EXPECT_EQ(messenger.messages.last(), QStringLiteral("Received response:\nthank you"));

    // The saved file is a language of its own now, and edit mode loads it.
    GetTranslator().ChangeLanguage(QStringLiteral("fi-fi"));
    EXPECT_EQ(TranslatedText(QStringLiteral("TfmMain"), 29002), QStringLiteral("Tänään"));
    // With no upload address or support address given, this editor is only used for loading.
    TfmSelfTranslate again(QStringLiteral("tlw-pro"), QStringLiteral("1.9.3.0"), QString(), QString(), &messenger);
    // In edit mode, choosing a language in `cbExistingLanguageLocale` loads its file, and the
    // target language follows that choice.
    again.rbEditExistingTranslation->setChecked(true);
    ASSERT_TRUE(TfmSelfTranslate::SelectLanguage(again.cbExistingLanguageLocale, QStringLiteral("fi-fi")));
    EXPECT_EQ(translationOf(again, QStringLiteral("29002")), QStringLiteral("Tänään"));
    EXPECT_EQ(again.GetTargetLanguage(), QStringLiteral("fi-fi"));
}

TEST_F(TranslationEditorTest, SaveNeedsLinesAndATargetLanguage)
{
    TfmSelfTranslate editor(QStringLiteral("tlw-pro"), QStringLiteral("1.9.3.0"), QString(), QString(), &messenger);
    EXPECT_TRUE(editor.btSave->isEnabled());
    // Unknown languages load no rows, and Save is disabled with an empty list.
    editor.LoadTranslation(QStringLiteral("xx"), QStringLiteral("yy"));
    EXPECT_EQ(editor.listTranslation->rowCount(), 0);
    EXPECT_FALSE(editor.btSave->isEnabled());
    // Load brings the rows back, which enables Save again.
    editor.btLoadClick();
    EXPECT_TRUE(editor.btSave->isEnabled());
    // Clearing the language list leaves no target language, which disables Save on its own.
    editor.cbLanguageLocale->setCurrentIndex(-1);
    EXPECT_TRUE(editor.GetTargetLanguage().isEmpty());
    EXPECT_FALSE(editor.btSave->isEnabled());
    editor.btSaveClick();
    // Clicking Save anyway must not write a file named only by the ".lng" extension.
    EXPECT_FALSE(QFile::exists(home.dataFolder() + QStringLiteral(".lng")));
}

// The menu command opens the editor and the program switches to the saved language at once.
TEST_F(TranslationEditorTest, MenuCommandSwitchesToTheSavedLanguage)
{
    Tdm::Options options;
    options.messenger = &messenger;
    Tdm dm(options);
    // The main window needs a data module that reached the Ready state.
    ASSERT_EQ(dm.DataModuleCreate(), Tdm::CreateResult::Ready);
    // Registering the data folder again after the data module is created means the window's
    // language switch can find the saved file.
    AddTranslationPath(home.dataFolder());
    TfmMain window(dm);
    auto *command = window.findChild<QAction *>(QStringLiteral("mnAddEditTranslation"));
    ASSERT_NE(command, nullptr);
    EXPECT_TRUE(command->isEnabled());

    LocalHttpServer proxy;
    // Every request goes through the proxy, so any upload attempt would show up in its request
    // list.
    ProxiedThrough everyRequest(proxy);
    // `trigger()` blocks while the editor runs modally, so a zero-delay timer drives the dialog
    // from inside its event loop.
    QTimer::singleShot(0, [&] {
        auto *editor = qobject_cast<TfmSelfTranslate *>(QApplication::activeModalWidget());
        ASSERT_NE(editor, nullptr);
        editor->rbCreateNewTranslation->setChecked(true);
        TfmSelfTranslate::SelectLanguage(editor->cbExistingLanguageLocale, QStringLiteral("en"));
        TfmSelfTranslate::SelectLanguage(editor->cbLanguageLocale, QStringLiteral("nl-be"));
        setTranslation(*editor, QStringLiteral("29075"), QStringLiteral("Transacties"));
        editor->btSave->click();
    });
    command->trigger();
    // Once the command returns, the program already uses the saved language, and visible texts
    // such as the tab title are retranslated.
    EXPECT_EQ(GetTranslator().Language(), QStringLiteral("nl-be"));
    EXPECT_EQ(window.pcMain()->tabText(TfmMain::tabTransactions), QStringLiteral("Transacties"));
    // The upload address defaults to the maker's site, but the messenger declined: nothing sent.
    EXPECT_TRUE(QFile::exists(home.dataFolder() + QStringLiteral("nl-be.lng")));
    // `value(0)` gives an empty request when the list is empty, so the failure message is safe to
    // build in either case.
    EXPECT_TRUE(proxy.requests().isEmpty()) << proxy.requests().value(0).method.toStdString();
}

// A server that refuses the file: the file stays saved, and the message gives the address to
// send it to instead of a reply.
TEST_F(TranslationEditorTest, RefusedUploadNamesTheSupportAddress)
{
    LocalHttpServer server;
    // A 500 status counts as a refusal; its body "broken" must not be shown to the user.
    server.setResponse("/lib/translate.php", {500, "broken"});
    const std::unique_ptr<TfmSelfTranslate> finnish = finnishEditor(server);
    TfmSelfTranslate &editor = *finnish;
    setTranslation(editor, QStringLiteral("29002"), QStringLiteral("Tänään"));
    messenger.answer = MessageAnswer::Yes;
    editor.btSaveClick();
    EXPECT_TRUE(QFile::exists(home.dataFolder() + QStringLiteral("fi-fi.lng")));
    // The file is sent exactly once, with no retry after the refusal.
    EXPECT_EQ(server.requests().size(), 1);
    ASSERT_FALSE(messenger.messages.isEmpty());
    EXPECT_TRUE(messenger.messages.last().contains(QStringLiteral("help@example.test"))) << messenger.messages.last().toStdString();
    EXPECT_FALSE(messenger.messages.last().contains(QStringLiteral("broken")));
}
