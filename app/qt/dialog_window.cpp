#include "app/qt/dialog_window.h"

#include "app/control_ids.h"
#include "app/free_space.h"
#include "app/panel_ids.h"
#include "app/qt/control_factory.h"
#include "app/qt/dialog_units.h"
#include "app/qt/help.h"
#include "app/qt/length_limit_validator.h"
#include "app/qt/message_box.h"
#include "app/window_template.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <optional>

namespace {

ItemRect Place(const QRect& geometry) {
    return {geometry.x(), geometry.y(), geometry.width(), geometry.height()};
}

// The template's font is MS UI Gothic, which Linux lacks: IPAPGothic is proportional like it, so the labels
// keep the widths the layout was drawn for.
QFont DialogFont() {
    QFont font;
    font.setFamilies({QStringLiteral("MS UI Gothic"), QStringLiteral("IPAPGothic"), QStringLiteral("IPAGothic"),
                      QStringLiteral("Noto Sans CJK JP")});
    font.setPointSize(9);
    return font;
}

QString Text(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// An item's text as the window hands it over: a device's in the system's code page, which QString's local 8-bit
// conversion stands for (UTF-8 on Linux, as link/system_code_page reads replies there).
QString ItemText(int id, const std::string& text) {
    if (ShowsDeviceText(id)) {
        return QString::fromLocal8Bit(text.data(), static_cast<qsizetype>(text.size()));
    }
    return Text(text);
}

std::string ItemText(int id, const QString& text) {
    const QByteArray bytes = ShowsDeviceText(id) ? text.toLocal8Bit() : text.toUtf8();
    return bytes.toStdString();
}

} // namespace

DialogWindow::DialogWindow(PortEnumeration enumerate, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_hIcon(QStringLiteral(":/tq73set.png")), m_dlg(*this, std::move(enumerate)) {
    const WindowTemplate& layout = MainWindowTemplate();
    setWindowTitle(QString::fromUtf8(layout.caption));
    setWindowIcon(m_hIcon);
    setFont(DialogFont());
    const DialogUnits units = DialogUnits::FromFont(font());
    setFixedSize(units.ToPixelsX(layout.width), units.ToPixelsY(layout.height));
    CreateControls(units);
    WidenTextsIntoFreeSpace();
    BindPanels();

    connect(Item<QPushButton>(IDC_CONNECT), &QPushButton::clicked, this, [this] { m_dlg.OnBnClickedConnect(); });
    connect(Item<QPushButton>(IDC_SET), &QPushButton::clicked, this, [this] { m_dlg.OnBnClickedSet(); });
    for (const auto& [id, handler] :
         {std::pair{IDC_RATE_A, &CTQ73setDlg::OnBaudChangedA}, std::pair{IDC_RATE_B, &CTQ73setDlg::OnBaudChangedB}}) {
        auto* rate = Item<QComboBox>(id);
        connect(rate, &QComboBox::activated, this, [this, handler] { (m_dlg.*handler)(); });
        connect(rate->lineEdit(), &QLineEdit::textEdited, this, [this, handler] { (m_dlg.*handler)(); });
    }
    connect(&m_quitSignals, &QuitSignals::Received, this, &DialogWindow::CloseOnRequest);
    WatchDeviceChanges();
    // Keys are looked at before the control that has the focus gets them, as PreTranslateMessage does.
    qApp->installEventFilter(this);

    m_dlg.OnInitDialog();
}

void DialogWindow::CreateControls(const DialogUnits& units) {
    // Widgets join the focus chain in the order they are created, so the tab order is the template order.
    QButtonGroup* radioGroup = nullptr;
    for (const ControlTemplate& control : MainWindowTemplate().controls) {
        QWidget* widget = CreateControl(control, units, this);
        m_controls.push_back(widget);
        if (control.id != IDC_STATIC) {
            m_items[control.id] = widget;
        }
        // As in a Windows dialog, radio buttons exclude each other from one group start to the next.
        if (control.flags & kGroup) {
            radioGroup = nullptr;
        }
        if (auto* radio = qobject_cast<QRadioButton*>(widget)) {
            if (radioGroup == nullptr) {
                radioGroup = new QButtonGroup(this);
            }
            radioGroup->addButton(radio);
        }
    }
}

void DialogWindow::WidenTextsIntoFreeSpace() {
    for (QWidget* widget : m_controls) {
        if (qobject_cast<QLabel*>(widget) == nullptr && qobject_cast<QRadioButton*>(widget) == nullptr) {
            continue;
        }
        std::vector<ItemRect> others;
        for (const QWidget* other : m_controls) {
            if (other != widget) {
                others.push_back(Place(other->geometry()));
            }
        }
        const ItemRect place =
            WidenIntoFreeSpace(Place(widget->geometry()), widget->sizeHint().width(), others, width());
        widget->setGeometry(place.x, place.y, place.width, place.height);
    }
}

// The panels' widgets by name, for those who look at the window from outside.
void DialogWindow::BindPanels() {
    for (int index = 0; index < 2; ++index) {
        ForEachControl([this]<typename Control>(int id, Control*& widget) { widget = Item<Control>(id); },
                       kPanelIds[index], m_panels[index]);
    }
}

template <typename Control> Control* DialogWindow::Item(int id) const {
    const auto found = m_items.find(id);
    return found != m_items.end() ? qobject_cast<Control*>(found->second) : nullptr;
}

// Each readable moment of the watcher's descriptor brings one event; more pending ones keep it readable.
void DialogWindow::WatchDeviceChanges() {
    if (m_watcher.Fd() < 0) {
        return;
    }
    m_watcherNotifier = std::make_unique<QSocketNotifier>(m_watcher.Fd(), QSocketNotifier::Read);
    connect(m_watcherNotifier.get(), &QSocketNotifier::activated, this, [this] {
        if (const std::optional<DeviceChange> change = m_watcher.ReadChange()) {
            m_dlg.OnDeviceChange(change->event, change->deviceType);
        }
    });
}

void DialogWindow::CloseOnRequest() {
    m_dlg.PrepareToEnd();
    for (QMessageBox* box : findChildren<QMessageBox*>(Qt::FindDirectChildrenOnly)) {
        box->done(QMessageBox::Ok);
    }
    reject();
}

void DialogWindow::done(int result) {
    m_dlg.OnDestroy();
    QDialog::done(result);
}

void DialogWindow::SetItemText(int id, const std::string& text) {
    QWidget* item = Item<QWidget>(id);
    if (auto* label = qobject_cast<QLabel*>(item)) {
        label->setText(ItemText(id, text));
    } else if (auto* button = qobject_cast<QAbstractButton*>(item)) {
        button->setText(ItemText(id, text));
    } else if (auto* edit = qobject_cast<QLineEdit*>(item)) {
        edit->setText(ItemText(id, text));
    } else if (auto* combo = qobject_cast<QComboBox*>(item)) {
        combo->setEditText(ItemText(id, text));
    }
}

std::string DialogWindow::GetItemText(int id) const {
    QWidget* item = Item<QWidget>(id);
    QString text;
    if (const auto* label = qobject_cast<QLabel*>(item)) {
        text = label->text();
    } else if (const auto* button = qobject_cast<QAbstractButton*>(item)) {
        text = button->text();
    } else if (const auto* edit = qobject_cast<QLineEdit*>(item)) {
        text = edit->text();
    } else if (const auto* combo = qobject_cast<QComboBox*>(item)) {
        text = combo->currentText();
    }
    return ItemText(id, text);
}

void DialogWindow::EnableItem(int id, bool enable) {
    if (QWidget* item = Item<QWidget>(id)) {
        item->setEnabled(enable);
    }
}

// An exclusive group never lets its checked button be unchecked, so exclusion is lifted while it is.
void DialogWindow::CheckButton(int id, bool checked) {
    auto* button = Item<QAbstractButton>(id);
    if (button == nullptr) {
        return;
    }
    QButtonGroup* group = button->group();
    const bool exclusive = group != nullptr && group->exclusive() && !checked;
    if (exclusive) {
        group->setExclusive(false);
    }
    button->setChecked(checked);
    if (exclusive) {
        group->setExclusive(true);
    }
}

bool DialogWindow::IsButtonChecked(int id) const {
    const auto* button = Item<QAbstractButton>(id);
    return button != nullptr && button->isChecked();
}

// A validator, which setText bypasses: text the window sets is set whole.
void DialogWindow::LimitText(int id, int length) {
    if (auto* edit = Item<QLineEdit>(id)) {
        edit->setValidator(new LengthLimitValidator(edit, length));
    }
}

void DialogWindow::ResetContent(int id) {
    if (auto* combo = Item<QComboBox>(id)) {
        combo->clear();
    }
}

void DialogWindow::AddString(int id, const std::string& text) {
    if (auto* combo = Item<QComboBox>(id)) {
        combo->addItem(ItemText(id, text));
    }
}

int DialogWindow::GetCount(int id) const {
    const auto* combo = Item<QComboBox>(id);
    return combo != nullptr ? combo->count() : 0;
}

int DialogWindow::GetCurSel(int id) const {
    const auto* combo = Item<QComboBox>(id);
    return combo != nullptr ? combo->currentIndex() : -1;
}

void DialogWindow::SetCurSel(int id, int index) {
    if (auto* combo = Item<QComboBox>(id)) {
        combo->setCurrentIndex(index);
    }
}

void DialogWindow::MessageBox(const std::string& text) {
    ShowMessageBox(this, QMessageBox::NoIcon, Text(text));
}

void DialogWindow::CloseDropDowns() {
    for (QComboBox* combo : findChildren<QComboBox*>(Qt::FindDirectChildrenOnly)) {
        combo->hidePopup();
    }
}

void DialogWindow::OpenHelp() {
    ::OpenHelp(ManualPath(QCoreApplication::applicationFilePath()), this);
}

bool DialogWindow::eventFilter(QObject* watched, QEvent* event) {
    if (auto* widget = qobject_cast<QWidget*>(watched); widget != nullptr && PreTranslateMessage(widget, event)) {
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// True when the key was handled here and must reach no control.
bool DialogWindow::PreTranslateMessage(QWidget* receiver, QEvent* event) {
    const bool keyPress = event->type() == QEvent::KeyPress;
    if ((!keyPress && event->type() != QEvent::ShortcutOverride) || !IsOwnWidget(receiver)) {
        return false;
    }
    auto* key = static_cast<QKeyEvent*>(event);
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter must neither press a button, nor close the window, nor pick an item of a dropped list. Qt offers a
        // key as a shortcut before it sends it as a key press, and a dropped list picks its item on that offer
        // already; accepted here, the offer ends with no shortcut taking the key, and the press is swallowed too.
        key->accept();
        return true;
    case Qt::Key_F1:
        if (!keyPress || (key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) != 0) {
            return false;
        }
        m_dlg.OnHelp();
        return true;
    default:
        return false;
    }
}

// The window's controls and the lists its combo boxes drop down, which are windows of their own; not the
// message boxes it owns.
bool DialogWindow::IsOwnWidget(const QWidget* widget) const {
    const QWidget* window = widget->window();
    if (window == this) {
        return true;
    }
    const QWidget* popupOwner = window->windowType() == Qt::Popup ? window->parentWidget() : nullptr;
    return popupOwner != nullptr && popupOwner->window() == this;
}
