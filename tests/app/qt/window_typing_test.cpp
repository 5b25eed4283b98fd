/*
 * Checks how the Qt dialog limits what is typed into its XON and XOFF fields, and when a rate edit
 * clears a panel's info label, using simulated keys, mouse clicks and the clipboard.
 * FlowCharacterField runs each of its tests once for each flow-character field id and finds that
 * field in the window by its id. RateEdit runs one test over a table of edits, and each edit is
 * made on one panel's rate box. Together, the flow-field expectations describe one rule: an edit
 * by the user is kept only if the text stays at two characters or fewer, and setText is never
 * limited.
 */
#include "app/control_ids.h"
#include "app/qt/dialog_window.h"
#include "tests/app/qt/active_window.h"
#include "tests/app/qt/fake_ports.h"
#include "tests/app/qt/qt_print.h"
#include "tests/support/case_name.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <ostream>

namespace {

class WindowTyping : public ActiveWindow {
protected:
    // Every test in this file builds its window over fake_ports::None.
    WindowTyping() : ActiveWindow(fake_ports::None) {}
};

class FlowCharacterField : public WindowTyping, public ::testing::WithParamInterface<int> {
protected:
    // The test parameter is the control id, so each instantiation looks up a different line edit.
    QLineEdit* Field() { return Find<QLineEdit>(GetParam()); }
    void Type(const QString& keys) { QTest::keyClicks(Field(), keys); }
    void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(Field(), key, modifiers);
    }
};

TEST_P(FlowCharacterField, RefusesAThirdTypedCharacter) {
    Field()->setFocus();
    Type(QStringLiteral("1"));
    EXPECT_EQ(Field()->text(), QStringLiteral("1"));
    // Of "3F", only the 3 fits: once the field holds "13", the F would be a third character, so it
    // is dropped.
    Type(QStringLiteral("3F"));
    EXPECT_EQ(Field()->text(), QStringLiteral("13"));

    // Replacing a selection that leaves two characters is typing within the limit.
    Press(Qt::Key_Left, Qt::ShiftModifier);
    // Shift+Left has selected the final 3, so the 1 replaces it and the length stays at two.
    Type(QStringLiteral("1"));
    EXPECT_EQ(Field()->text(), QStringLiteral("11"));
}

TEST_P(FlowCharacterField, RefusesAPasteBeyondTwoCharacters) {
    Field()->setFocus();
    QApplication::clipboard()->setText(QStringLiteral("7F0"));
    // The three-character paste is refused whole rather than cut to "7F", so the field stays
    // empty.
    Field()->paste();
    EXPECT_EQ(Field()->text(), QString());
    QApplication::clipboard()->setText(QStringLiteral("7F"));
    Field()->paste();
    EXPECT_EQ(Field()->text(), QStringLiteral("7F"));
}

// A device may send more than two characters; they are shown whole, and the user can shorten them but not
// lengthen them.
TEST_P(FlowCharacterField, KeepsALongerLoadedTextWholeAndStillLimitsTyping) {
    Field()->setText(QStringLiteral("0x11"));
    EXPECT_EQ(Field()->text(), QStringLiteral("0x11"));

    Field()->setFocus();
    Press(Qt::Key_End);
    Type(QStringLiteral("2"));
    // Four characters are already over the limit, so typing is refused both at the end and at the
    // start.
    EXPECT_EQ(Field()->text(), QStringLiteral("0x11"));
    Press(Qt::Key_Home);
    Type(QStringLiteral("2"));
    EXPECT_EQ(Field()->text(), QStringLiteral("0x11"));

    Press(Qt::Key_Delete);
    // Delete at the start removes the 0; shortening is allowed even though three characters are
    // still too many.
    EXPECT_EQ(Field()->text(), QStringLiteral("x11"));
    Press(Qt::Key_End);
    Type(QStringLiteral("2"));
    EXPECT_EQ(Field()->text(), QStringLiteral("x11"));
    // Typing over a selection is typing too: the text would still be too long.
    Press(Qt::Key_Left, Qt::ShiftModifier);
    Type(QStringLiteral("2"));
    EXPECT_EQ(Field()->text(), QStringLiteral("x11"));
    Press(Qt::Key_End);
    Press(Qt::Key_Backspace);
    EXPECT_EQ(Field()->text(), QStringLiteral("x1"));
    Type(QStringLiteral("2"));
    // At two characters, typing would make three, so the 2 is still refused.
    EXPECT_EQ(Field()->text(), QStringLiteral("x1"));

    Press(Qt::Key_A, Qt::ControlModifier);
    // Ctrl+A selects all, the 1 replaces the selection, and the 3 then makes two characters, which
    // fits.
    Type(QStringLiteral("13"));
    EXPECT_EQ(Field()->text(), QStringLiteral("13"));

    // A second load is again set whole, after the user's typing.
    Field()->setText(QStringLiteral("ABCDEF"));
    EXPECT_EQ(Field()->text(), QStringLiteral("ABCDEF"));
    Type(QStringLiteral("0"));
    EXPECT_EQ(Field()->text(), QStringLiteral("ABCDEF"));
}

// Each field by its name: XonA, XoffA, XonB, XoffB.
std::string FieldName(const ::testing::TestParamInfo<int>& info) {
    // Any id other than the two XON ids is named Xoff, so this gives the right names only for the
    // four values passed below; IDC_XOFF_B, for example, gives "Xoff" and then "B".
    const std::string name = info.param == IDC_XON_A || info.param == IDC_XON_B ? "Xon" : "Xoff";
    return name + (info.param == IDC_XON_A || info.param == IDC_XOFF_A ? "A" : "B");
}

INSTANTIATE_TEST_SUITE_P(XonAndXoffOfBothPorts, FlowCharacterField,
                         ::testing::Values(IDC_XON_A, IDC_XOFF_A, IDC_XON_B, IDC_XOFF_B), FieldName);

struct RateEditCase {
    const char* name;
    int panel;
    std::function<void(QComboBox*)> edit;
    bool resetsInfo; // only what the user does counts as a change of rate
    friend void PrintTo(const RateEditCase& c, std::ostream* os) { *os << c.name; }
};

// Each case chooses a panel, 0 or 1, and an edit to make on that panel's rate box.
class RateEdit : public WindowTyping, public ::testing::WithParamInterface<RateEditCase> {};

TEST_P(RateEdit, ResetsOnlyItsOwnPanelsInfoLabel) {
    const QString figures = QStringLiteral("bps (0.16 %)");
    for (int index = 0; index < 2; ++index) {
        // Both panels start with the same rate and the same figures, so a reset on the wrong panel
        // shows up in the second expectation.
        m_dialog.Panel(index).rate->setEditText(QStringLiteral("115200"));
        m_dialog.Panel(index).rateInfo->setText(figures);
    }
    const int panel = GetParam().panel;
    QComboBox* rate = m_dialog.Panel(panel).rate;
    rate->setFocus();
    GetParam().edit(rate);

    // A reset leaves only "bps"; a change made by the program keeps the figures.
    EXPECT_EQ(m_dialog.Panel(panel).rateInfo->text(), GetParam().resetsInfo ? QStringLiteral("bps") : figures);
    // With panels numbered 0 and 1, 1 - panel is the panel that was not edited.
    EXPECT_EQ(m_dialog.Panel(1 - panel).rateInfo->text(), figures);
}

void TypeADigit(QComboBox* rate) {
    QTest::keyClick(rate->lineEdit(), Qt::Key_0);
}

void DeleteADigit(QComboBox* rate) {
    QTest::keyClick(rate->lineEdit(), Qt::Key_Backspace);
}

void PickWithTheArrowKey(QComboBox* rate) {
    // In an editable combo box, the Down key steps to the next item, which is the keyboard's way
    // of picking one.
    QTest::keyClick(rate->lineEdit(), Qt::Key_Down);
}

void PickFromTheList(QComboBox* rate) {
    rate->showPopup();
    QAbstractItemView* list = rate->view();
    // Row 6 of the open popup is clicked at its centre; the check below expects it to read 9600.
    const QRect item = list->visualRect(rate->model()->index(6, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, item.center());
    EXPECT_EQ(rate->currentText(), QStringLiteral("9600"));
}

void SetByTheProgram(QComboBox* rate) {
    rate->setEditText(QStringLiteral("9600"));
    // Both calls change the text and the selection from code, and neither may reset the info
    // label.
    rate->setCurrentIndex(3);
}

INSTANTIATE_TEST_SUITE_P(Edits, RateEdit,
                         ::testing::Values(RateEditCase{"TypingInA", 0, TypeADigit, true},
                                           RateEditCase{"TypingInB", 1, TypeADigit, true},
                                           RateEditCase{"DeletingInA", 0, DeleteADigit, true},
                                           RateEditCase{"ArrowKeyInB", 1, PickWithTheArrowKey, true},
                                           RateEditCase{"ListInA", 0, PickFromTheList, true},
                                           RateEditCase{"ListInB", 1, PickFromTheList, true},
                                           RateEditCase{"ProgramInA", 0, SetByTheProgram, false},
                                           RateEditCase{"ProgramInB", 1, SetByTheProgram, false}),
                         CaseName());

} // namespace
