// Test entry: the Qt application object that Qt's locale, paths and (for widget tests) widgets
// need, then GoogleTest.
#include <gtest/gtest.h>

#include <cstdio>

#ifdef TALLOWEN_WIDGET_TESTS
#include "support/next_dialog.h"

#include <QApplication>
using TestApplication = QApplication;

namespace {

// A test that waited for a dialog which never opened has passed its checks without the dialog's
// part: that fails the run.
class UnansweredDialogs : public ::testing::EmptyTestEventListener
{
public:
    void OnTestEnd(const ::testing::TestInfo &test) override
    {
        if (const int count = DropUnansweredDialogs(); count > 0) {
            std::fprintf(stderr, "%s.%s: %d dialogs it answers never opened\n", test.test_suite_name(), test.name(), count);
            failed = true;
        }
    }
    bool failed = false;
};

} // namespace
#else
#include <QCoreApplication>
using TestApplication = QCoreApplication;
#endif

int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // Tests never need a screen: windows are drawn offscreen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TestApplication app(argc, argv);
#ifdef TALLOWEN_WIDGET_TESTS
    auto *unanswered = new UnansweredDialogs;
    ::testing::UnitTest::GetInstance()->listeners().Append(unanswered); // owned by the list
    const int rc = RUN_ALL_TESTS();
    return unanswered->failed ? 1 : rc;
#else
    return RUN_ALL_TESTS();
#endif
}
