/*
 * Builds one Qt widget per template control. It picks the widget class by the control's kind and
 * sets the geometry in dialog units converted to pixels. The widget is named by its id for lookup,
 * and controls without a tab stop are dropped from tab order. Combo boxes get a height from their
 * own size hint, and the rest of the template's height sets how many rows the drop-down shows.
 */
#include "app/qt/control_factory.h"

#include "app/control_ids.h"

#include "app/qt/fit_width_validator.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>

namespace {

QComboBox* CreateEditableComboBox(QWidget* parent) {
    auto* combo = new QComboBox(parent);
    combo->setEditable(true);
    // Typed text stays in the edit field and is never added to the list.
    combo->setInsertPolicy(QComboBox::NoInsert);
    // A Windows drop-down combo box never completes what is typed into it from its list.
    combo->setCompleter(nullptr);
    // The validator is parented to the line edit, which therefore owns it and deletes it with the
    // edit.
    combo->setValidator(new FitWidthValidator(combo->lineEdit()));
    return combo;
}

QWidget* CreateWidget(const ControlTemplate& control, QWidget* parent) {
    const QString text = QString::fromUtf8(control.text);
    switch (control.kind) {
    case ControlKind::DropDownList:
        // A drop-down list is not editable: only listed items can be chosen.
        return new QComboBox(parent);
    case ControlKind::DropDown:
        return CreateEditableComboBox(parent);
    case ControlKind::PushButton: {
        auto* button = new QPushButton(text, parent);
        // Without this, a focused button would become the dialog's default and Enter would press
        // it.
        button->setAutoDefault(false);
        return button;
    }
    case ControlKind::AutoRadioButton:
        return new QRadioButton(text, parent);
    case ControlKind::Edit:
        return new QLineEdit(parent);
    case ControlKind::StaticText: {
        // Plain text always: some labels show what the device sends, which must never be read as markup.
        auto* label = new QLabel(parent);
        // With PlainText, a device string containing markup is shown literally.
        label->setTextFormat(Qt::PlainText);
        label->setText(text);
        return label;
    }
    case ControlKind::EtchedHorzLine: {
        auto* line = new QFrame(parent);
        line->setFrameShape(QFrame::HLine);
        line->setFrameShadow(QFrame::Sunken);
        return line;
    }
    }
    return nullptr;
}

void Place(QWidget* widget, const ControlTemplate& control, const DialogUnits& units) {
    QRect rect = units.ToPixels(QRect(control.x, control.y, control.width, control.height));
    if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        // The template's height spans the field and its dropped list, whose rows are the font's height.
        const int height = combo->sizeHint().height();
        combo->setMaxVisibleItems(std::max(1, (rect.height() - height) / combo->fontMetrics().height()));
        rect.setHeight(height);
    }
    widget->setGeometry(rect);
}

} // namespace

QWidget* CreateControl(const ControlTemplate& control, const DialogUnits& units, QWidget* parent) {
    QWidget* widget = CreateWidget(control, parent);
    Place(widget, control, units);
    // Controls with IDC_STATIC are never looked up, so they get no object name.
    if (control.id != IDC_STATIC) {
        widget->setObjectName(QString::number(control.id));
    }
    if ((control.flags & kTabStop) == 0) {
        // Only the tab bit is cleared, so clicking still focuses the control.
        widget->setFocusPolicy(static_cast<Qt::FocusPolicy>(widget->focusPolicy() & ~Qt::TabFocus));
    }
    return widget;
}
