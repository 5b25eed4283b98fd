/*
 * Drives the window with the keyboard to check that Enter never acts inside the window, that F1
 * opens help only without Shift, Ctrl or Alt, and that the combo boxes' dropped lists keep their
 * own Enter, F1 and Escape handling. The WindowKeys fixture shows and activates the window,
 * switches its controls on and fills a few fields. Each test then compares a State() snapshot
 * taken before the keys with one taken after. Help boxes are collected by MessageBoxCatcher. The
 * last test instead answers a real box with Enter from a timer.
 */
#include "app/qt/dialog_window.h"
#include "app/window_texts.h"
#include "tests/app/qt/fake_ports.h"
#include "tests/app/qt/message_box_catcher.h"
#include "tests/app/qt/qt_print.h"
#include "tests/support/case_name.h"
#include "text/messages.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

// The window shown and active, connected as far as its controls tell, with values in its fields.
class WindowKeys : public ::testing::Test {
protected:
    // Controls start switched off, so they are enabled first. The window must be shown and active
    // before focus and typed keys can reach it. The assertion ends the test if activation never
    // happens.
    void SetUp() override {
        m_dialog.Dlg().EnableControls(true);
        m_dialog.show();
        m_dialog.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&m_dialog));
        // The keys go to whichever widget took the focus, the way a user's typing would arrive in
        // the first rate box.
        Find<QComboBox>(1003)->setFocus();
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("9600"));
        // Selects the fourth offered rate in the second rate box, so State() shows a real index
        // there rather than -1.
        Find<QComboBox>(1012)->setCurrentIndex(3);
        Find<QLineEdit>(1038)->setText(QStringLiteral("11"));
        // A real mouse click checks this radio button, so the snapshot carries one " checked"
        // entry.
        QTest::mouseClick(Find<QRadioButton>(1005), Qt::LeftButton);
    }

    // Looks a control up by its object name, which is the id as decimal text. A missing id is
    // reported as a failure naming it, and the null pointer is still returned to the caller.
    template <typename Control = QWidget> Control* Find(int id) {
        auto* control = m_dialog.findChild<Control*>(QString::number(id));
        EXPECT_NE(control, nullptr) << id;
        return control;
    }

    // Everything a user could see change in the window.
    std::vector<std::string> State() const {
        // The first two entries catch the window being hidden or being given a result by a key.
        std::vector<std::string> state{m_dialog.isVisible() ? "shown" : "hidden",
                                       "result " + std::to_string(m_dialog.result())};
        // Widgets of no listed kind, such as the separator lines, contribute only their name and
        // enabled state. Snapshots compare entry by entry in the order of Controls().
        for (const QWidget* widget : m_dialog.Controls()) {
            QString text;
            if (const auto* label = qobject_cast<const QLabel*>(widget)) {
                text = label->text();
            } else if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
                text = button->text() + (button->isChecked() ? QStringLiteral(" checked") : QString());
            } else if (const auto* combo = qobject_cast<const QComboBox*>(widget)) {
                // The index and count are recorded as well as the text, so a key that moved the
                // selection shows even when the text stays the same. For example, the fourth of
                // ten items reads "x [3 of 10]".
                text = QStringLiteral("%1 [%2 of %3]")
                           .arg(combo->currentText())
                           .arg(combo->currentIndex())
                           .arg(combo->count());
            } else if (const auto* edit = qobject_cast<const QLineEdit*>(widget)) {
                text = edit->text();
            }
            // Unnamed controls come out as ": text". A disabled control gets " (disabled)"
            // appended, so a key that switched a control off also shows up.
            state.push_back(widget->objectName().toStdString() + ": " + text.toStdString() +
                            (widget->isEnabled() ? "" : " (disabled)"));
        }
        return state;
    }

    // A second port below the selected one, so that a key that moved in the port list would show.
    DialogWindow m_dialog{fake_ports::Tq73AndSerialPort};
};

TEST_F(WindowKeys, EnterInAnyControlChangesNothing) {
    // Spies on the Connect and Set buttons, so a button pressed by Enter is caught even if the
    // press changed nothing visible.
    QSignalSpy connectClicks(Find<QPushButton>(1001), &QPushButton::clicked);
    QSignalSpy setClicks(Find<QPushButton>(1033), &QPushButton::clicked);
    // No field may even see the key.
    std::vector<std::unique_ptr<QSignalSpy>> returnsPressed;
    // findChildren also returns the line edits inside the two editable rate boxes. So the six
    // counted are the four Xon and Xoff fields plus those two.
    for (QLineEdit* edit : m_dialog.findChildren<QLineEdit*>()) {
        returnsPressed.push_back(std::make_unique<QSignalSpy>(edit, &QLineEdit::returnPressed));
    }
    ASSERT_EQ(returnsPressed.size(), 6u);
    // One snapshot serves for every control, so changes cannot build up unnoticed from one control
    // to the next.
    const std::vector<std::string> before = State();
    int focusable = 0;
    for (QWidget* widget : m_dialog.Controls()) {
        // Labels and separator lines take no focus and are skipped.
        if (widget->focusPolicy() == Qt::NoFocus) {
            continue;
        }
        ++focusable;
        widget->setFocus();
        // Makes sure the key really lands in this control; a control that refused the focus would
        // let the key go elsewhere.
        ASSERT_TRUE(widget->hasFocus()) << widget->objectName().toStdString();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        // Both the main Return key and the keypad Enter are sent, the latter with the keypad
        // modifier a real keypad adds.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter, Qt::KeypadModifier);
        EXPECT_EQ(State(), before) << "Enter in " << widget->objectName().toStdString();
    }
    EXPECT_GE(focusable, 17); // at least the tab stops
    EXPECT_EQ(connectClicks.count(), 0);
    EXPECT_EQ(setClicks.count(), 0);
    for (const auto& spy : returnsPressed) {
        EXPECT_EQ(spy->count(), 0);
    }
}

// One modifier combination for F1 and whether it should open help. PrintTo makes gtest print the
// case by its name.
struct HelpKeyCase {
    const char* name;
    Qt::KeyboardModifiers modifiers;
    bool opensHelp;
    friend void PrintTo(const HelpKeyCase& c, std::ostream* os) { *os << c.name; }
};

// Reuses the WindowKeys set-up, so the window is active and its controls are enabled before each
// F1.
class HelpKey : public WindowKeys, public ::testing::WithParamInterface<HelpKeyCase> {};

// No manual lies beside the test program, so help shows its failure.
TEST_P(HelpKey, OpensHelpOnlyWithoutShiftCtrlOrAlt) {
    // Taken before any box opens, to show afterwards that help left the window as it was.
    const std::vector<std::string> before = State();
    MessageBoxCatcher user;
    // The port list, the first rate box, the first Xon field and the Set button: one of each kind
    // of control that takes the focus. With help opening, each gives one box, so four boxes in
    // all.
    for (int id : {1000, 1003, 1038, 1033}) {
        // A box takes the focus away from the window; keys go to the control the user would have in it.
        QWidget* control = Find(id);
        // An editable combo box receives typed keys in its inner line edit, so the key is sent
        // there.
        if (auto* combo = qobject_cast<QComboBox*>(control); combo != nullptr && combo->isEditable()) {
            control = combo->lineEdit();
        }
        QTest::keyClick(control, Qt::Key_F1, GetParam().modifiers);
    }
    // With any modifier held, none of the four controls may open a box.
    if (!GetParam().opensHelp) {
        EXPECT_TRUE(user.Boxes().empty());
        return;
    }
    ASSERT_EQ(user.Boxes().size(), 4u);
    for (const CaughtBox& box : user.Boxes()) {
        // Help always fails here, so every box must be the same warning: modal on the dialog and
        // titled with the test program's file name.
        EXPECT_EQ(box.text, QString::fromUtf8(msg::kHelpFailed));
        EXPECT_EQ(box.icon, QMessageBox::Warning);
        EXPECT_EQ(box.title, QStringLiteral("app_tests"));
        EXPECT_EQ(box.buttons, QMessageBox::Ok);
        EXPECT_EQ(box.owner, &m_dialog);
        EXPECT_TRUE(box.modal);
    }
    EXPECT_EQ(State(), before);
}

// Five cases, and only the one without modifiers opens help.
INSTANTIATE_TEST_SUITE_P(Modifiers, HelpKey,
                         ::testing::Values(HelpKeyCase{"None", Qt::NoModifier, true},
                                           HelpKeyCase{"Shift", Qt::ShiftModifier, false},
                                           HelpKeyCase{"Ctrl", Qt::ControlModifier, false},
                                           HelpKeyCase{"Alt", Qt::AltModifier, false},
                                           HelpKeyCase{"CtrlShift", Qt::ControlModifier | Qt::ShiftModifier, false}),
                         CaseName());

TEST_F(WindowKeys, HelpClosesADroppedList) {
    auto* rate = Find<QComboBox>(1012);
    rate->setFocus();
    // The list is opened before the catcher starts, so only the box from F1 is counted.
    rate->showPopup();
    ASSERT_TRUE(rate->view()->isVisible());
    MessageBoxCatcher user;
    // The dropped list is a window of its own and has the keyboard.
    QTest::keyClick(rate->view(), Qt::Key_F1);
    // F1 both closes the list and opens exactly one box.
    EXPECT_FALSE(rate->view()->isVisible());
    ASSERT_EQ(user.Boxes().size(), 1u);
    EXPECT_EQ(user.Boxes()[0].text, QString::fromUtf8(msg::kHelpFailed));
}

// A combo box to open, given by its id, with the name gtest prints for the case.
struct DroppedListCase {
    const char* name;
    int id;
    friend void PrintTo(const DroppedListCase& c, std::ostream* os) { *os << c.name; }
};

class DroppedList : public WindowKeys, public ::testing::WithParamInterface<DroppedListCase> {};

// The dropped list is a window of its own, and Qt's list picks its item on Enter already when the key is offered
// as a shortcut, before it arrives as a key press.
TEST_P(DroppedList, EnterPicksNothingAndLeavesTheListOpen) {
    auto* combo = Find<QComboBox>(GetParam().id);
    combo->setFocus();
    // Captured before the list opens, so the snapshot holds only the window's own controls.
    const std::vector<std::string> before = State();
    combo->showPopup();
    QAbstractItemView* list = combo->view();
    ASSERT_TRUE(list->isVisible());
    const int shown = list->currentIndex().row();
    // Moving down makes an Enter that picked an item change the selection. The assertion also
    // proves the list had a next item and received the key.
    QTest::keyClick(list, Qt::Key_Down);
    ASSERT_EQ(list->currentIndex().row(), shown + 1) << "Down moves to the next item";

    QTest::keyClick(list, Qt::Key_Return);
    QTest::keyClick(list, Qt::Key_Enter, Qt::KeypadModifier);
    // Neither Enter closes the list or changes the selection, the rate text or the window's
    // result.
    EXPECT_TRUE(list->isVisible());
    EXPECT_EQ(State(), before);

    // Escape is sent to the list, so it must close the list alone while the window stays shown
    // with result 0.
    QTest::keyClick(list, Qt::Key_Escape);
    EXPECT_FALSE(list->isVisible());
    EXPECT_EQ(State(), before) << "Escape closes the list, not the window";
}

INSTANTIATE_TEST_SUITE_P(Lists, DroppedList,
                         ::testing::Values(DroppedListCase{"Port", 1000}, DroppedListCase{"RateA", 1003},
                                           DroppedListCase{"RateB", 1012}),
                         CaseName());

// The message box is not part of the window: Enter there presses its OK button.
TEST_F(WindowKeys, EnterStillAnswersAMessageBox) {
    // Show() does not return until its box is closed, so a timer polls every 10 ms for the box
    // while Show() blocks.
    bool answered = false;
    QTimer user;
    user.setInterval(10);
    QObject::connect(&user, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box != nullptr && box->isVisible()) {
            // Stopped first, so the box is answered only once.
            user.stop();
            // Return goes to the box's focused button, or to the box itself when it has none. The
            // flag becomes true only if that key closed the box.
            QTest::keyClick(box->focusWidget() != nullptr ? box->focusWidget() : box, Qt::Key_Return);
            answered = !box->isVisible();
        }
    });
    // The timer must run before Show(), because Show() blocks until the box is answered.
    user.start();
    m_dialog.Dlg().Show({Report::Kind::TimedOut, -1, "受信できませんでした。"});
    EXPECT_TRUE(answered);
}

} // namespace
