/*
 * Runs the application's start-up, InitInstance, with a timer that plays the user. The timer waits
 * for the modal window to show, records its caption, and closes it with Escape or with the close
 * box. The test then expects InitInstance to return false, the caption to be right, and no modal
 * window to remain.
 */
#include "app/qt/CTQ73setApp.h"
#include "tests/app/qt/qt_print.h"
#include "tests/support/case_name.h"

#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <ostream>

namespace {

struct CloseCase {
    const char* name;
    bool byEscape; // otherwise by the window's close box
    friend void PrintTo(const CloseCase& c, std::ostream* os) { *os << c.name; }
};

class StartUp : public ::testing::TestWithParam<CloseCase> {};

TEST_P(StartUp, RunsTheWindowUntilItIsClosedThenEnds) {
    // The test program's application object must be a CTQ73setApp; otherwise the test stops here.
    auto* app = dynamic_cast<CTQ73setApp*>(QCoreApplication::instance());
    ASSERT_NE(app, nullptr);
    QString caption;
    QTimer user;
    user.setInterval(10);
    // InitInstance does not return until the window is closed, so the closing has to happen from
    // this timer while the window is up.
    QObject::connect(&user, &QTimer::timeout, [&] {
        QWidget* window = QApplication::activeModalWidget();
        if (window == nullptr || !window->isVisible()) {
            return;
        }
        // The timer is stopped at once, so the window is closed only once.
        user.stop();
        caption = window->windowTitle();
        if (GetParam().byEscape) {
            QWidget* focus = QApplication::focusWidget();
            // Escape goes to the focused control when there is one, as a user's key press would.
            QTest::keyClick(focus != nullptr ? focus : window, Qt::Key_Escape);
        } else {
            window->close();
        }
    });
    user.start();
    EXPECT_FALSE(app->InitInstance());
    EXPECT_EQ(caption, QStringLiteral("TQ-73set"));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Closing, StartUp, ::testing::Values(CloseCase{"Escape", true}, CloseCase{"CloseBox", false}),
                         CaseName());

} // namespace
