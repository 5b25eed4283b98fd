/*
 * Closes each message box that opens while a catcher exists. A 10 ms timer looks for a visible
 * modal QMessageBox, records what it shows, runs the pending one-time action, and then presses OK,
 * or rejects the box when it has no OK button.
 */
#include "tests/app/qt/message_box_catcher.h"

#include <QApplication>
#include <QPushButton>
#include <utility>

MessageBoxCatcher::MessageBoxCatcher() {
    // A box runs its own event loop, in which this timer goes on firing.
    m_timer.setInterval(10);
    QObject::connect(&m_timer, &QTimer::timeout, [this] { CloseOpenBox(); });
    m_timer.start();
}

void MessageBoxCatcher::CloseOpenBox() {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr || !box->isVisible()) {
        return;
    }
    m_boxes.push_back({box->windowTitle(), box->text(), box->icon(), box->standardButtons(), box->textFormat(),
                       box->parentWidget(), box->isModal()});
    // std::exchange clears the stored action before it runs, so each action applies to one box
    // only.
    if (const std::function<void()> action = std::exchange(m_whileNextBoxIsOpen, nullptr)) {
        action();
    }
    if (QAbstractButton* ok = box->button(QMessageBox::Ok)) {
        ok->click();
    } else {
        box->reject();
    }
}
