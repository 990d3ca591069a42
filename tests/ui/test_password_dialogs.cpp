/*
 * Drives the database password prompt and the set-password dialog through their static GetPassword
 * calls. Each dialog is acted on from a zero-delay timer that runs once the modal dialog is
 * showing, and the outcome is read from the return value and the password argument.
 */
#include "ui/dialogs/form_db_password.h"
#include "ui/dialogs/form_protect_database.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Runs `act` on the dialog of type T once it shows.
template <typename T>
void whenShown(std::function<void(T *)> act)
{
    // Looks among the top-level widgets for a visible dialog of type T, acts on the first one
    // found, and records a failure when none is showing.
    QTimer::singleShot(0, [act] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *d = qobject_cast<T *>(w); d && d->isVisible())
                return act(d);
        ADD_FAILURE() << "the dialog did not show";
    });
}

} // namespace

TEST(PasswordDialogs, PromptAnswersTheEnteredTextOnlyOnOk)
{
    QString password = QStringLiteral("unchanged");
    whenShown<TfmDBPassword>([](TfmDBPassword *d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Database is protected"));
        EXPECT_EQ(d->Edit1->echoMode(), QLineEdit::Password);
        d->Edit1->setText(QStringLiteral("typed"));
        // Button2 declines, so GetPassword returns false and the password keeps its old value.
        d->Button2->click();
    });
    EXPECT_FALSE(TfmDBPassword::GetPassword(password));
    EXPECT_EQ(password, QStringLiteral("unchanged"));

    whenShown<TfmDBPassword>([](TfmDBPassword *d) {
        d->Edit1->setText(QStringLiteral("typed"));
        d->Button1->click();
    });
    EXPECT_TRUE(TfmDBPassword::GetPassword(password));
    EXPECT_EQ(password, QStringLiteral("typed"));
}

TEST(PasswordDialogs, SetPasswordNeedsTwoEqualTextsAndTakesTwoEmptyOnes)
{
    QString password = QStringLiteral("unchanged");
    QString shownMessage;
    whenShown<TfmSetDBPassword>([&](TfmSetDBPassword *d) {
        d->Edit1->setText(QStringLiteral("Secret"));
        // The two texts differ only in the case of the first letter, so the comparison counts
        // case.
        d->Edit2->setText(QStringLiteral("secret"));
        // Queued before the click, this timer answers the mismatch message box that Button1 opens,
        // keeping its text and accepting it.
        QTimer::singleShot(0, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            ASSERT_TRUE(box);
            shownMessage = box->text();
            box->accept();
        });
        d->Button1->click(); // shows the mismatch message and stays open
        EXPECT_TRUE(d->isVisible());
        d->Edit1->clear();
        d->Edit2->clear();
        d->Button1->click();
    });
    EXPECT_TRUE(TfmSetDBPassword::GetPassword(password));
    EXPECT_EQ(shownMessage, QStringLiteral("Passwords in both text boxes should match."));
    // Two empty texts are accepted, and the password becomes empty.
    EXPECT_EQ(password, QString());
}
