/*
 * Checks how Dlg().Show() presents a Report: one modal box on the window, with plain text, an OK
 * button and a title taken from the test program's file name, one box per report in call order.
 * MessageBoxCatcher records each box's text, format, title, icon, buttons, owner and modality.
 */
#include "app/qt/dialog_window.h"
#include "tests/app/qt/fake_ports.h"
#include "tests/app/qt/message_box_catcher.h"
#include "tests/app/qt/qt_print.h"
#include "text/messages.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

class WindowMessages : public ::testing::Test {
protected:
    DialogWindow m_dialog{fake_ports::None};
};

// The test program stands for the window's program renamed: the boxes follow the file's name, the window keeps
// its own caption.
TEST_F(WindowMessages, ShowsEachFailureInAPlainModalBoxNamedAfterTheProgram) {
    // The message text is formatted with the same number 5 that the report carries.
    const std::string failure = msg::Format(msg::kExchangeFailed, 5);
    MessageBoxCatcher user;
    m_dialog.Dlg().Show({Report::Kind::ExchangeFailed, 5, failure});
    ASSERT_EQ(user.Boxes().size(), 1u);
    const CaughtBox& box = user.Boxes()[0];
    EXPECT_EQ(box.text, QString::fromStdString(failure));
    EXPECT_EQ(box.title, QStringLiteral("app_tests"));
    // Failure reports carry no icon, unlike the help box, which is a warning.
    EXPECT_EQ(box.icon, QMessageBox::NoIcon);
    EXPECT_EQ(box.buttons, QMessageBox::Ok);
    EXPECT_EQ(box.owner, &m_dialog);
    EXPECT_TRUE(box.modal);
    // The window keeps its caption while the box takes the program's name.
    EXPECT_EQ(m_dialog.windowTitle(), QStringLiteral("TQ-73set"));
}

TEST_F(WindowMessages, NeverReadsATextAsMarkup) {
    MessageBoxCatcher user;
    // Tags and an entity in the report text, which rich text would render.
    m_dialog.Dlg().Show({Report::Kind::UnsupportedDevice, 0, "<b>TQ-73</b>&amp;"});
    ASSERT_EQ(user.Boxes().size(), 1u);
    // The box is set to plain text and shows the characters exactly as given.
    EXPECT_EQ(user.Boxes()[0].textFormat, Qt::PlainText);
    EXPECT_EQ(user.Boxes()[0].text, QStringLiteral("<b>TQ-73</b>&amp;"));
}

TEST_F(WindowMessages, EachReportOpensABoxOfItsOwnInTurn) {
    MessageBoxCatcher user;
    // Two reports of different kinds, shown one after the other.
    const std::vector<Report> reports = {{Report::Kind::TimedOut, -1, msg::kNothingReceived},
                                         {Report::Kind::UnsupportedDevice, 0, msg::kUnsupportedDevice}};
    for (const Report& report : reports) {
        m_dialog.Dlg().Show(report);
    }
    // Exactly one box per report, and the texts compared index by index prove the order.
    ASSERT_EQ(user.Boxes().size(), reports.size());
    for (std::size_t index = 0; index < reports.size(); ++index) {
        EXPECT_EQ(user.Boxes()[index].text, QString::fromStdString(reports[index].text));
    }
}

} // namespace
