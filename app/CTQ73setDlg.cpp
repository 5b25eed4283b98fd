#include "app/CTQ73setDlg.h"
#include "app/window_texts.h"

#include "app/combo_port_list.h"
#include "app/control_factory.h"
#include "app/control_ids.h"
#include "app/dialog_units.h"
#include "app/file_version.h"
#include "app/free_space.h"
#include "app/help.h"
#include "app/length_limit_validator.h"
#include "app/version_line.h"
#include "app/window_template.h"
#include "protocol/port_settings.h"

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

// The template's font is MS UI Gothic, which Linux lacks: IPAPGothic is proportional like it, so the labels
// keep the widths the layout was drawn for.
QFont DialogFont() {
    QFont font;
    font.setFamilies({QStringLiteral("MS UI Gothic"), QStringLiteral("IPAPGothic"), QStringLiteral("IPAGothic"),
                      QStringLiteral("Noto Sans CJK JP")});
    font.setPointSize(9);
    return font;
}

struct PanelIds {
    int labels[8];
    int rate;
    int rateInfo;
    int dataBits[2];
    int parity[3];
    int stopBits[2];
    int flow[3];
    int xon;
    int xoff;
};

constexpr PanelIds kPanelIds[2] = {
    {.labels = {IDC_RATE_LABEL_A, IDC_DATA_BITS_LABEL_A, IDC_PARITY_LABEL_A, IDC_STOP_BITS_LABEL_A, IDC_TITLE_A,
                IDC_FLOW_LABEL_A, IDC_XON_LABEL_A, IDC_XOFF_LABEL_A},
     .rate = IDC_RATE_A,
     .rateInfo = IDC_RATE_INFO_A,
     .dataBits = {IDC_DATA_8_A, IDC_DATA_7_A},
     .parity = {IDC_PARITY_NONE_A, IDC_PARITY_ODD_A, IDC_PARITY_EVEN_A},
     .stopBits = {IDC_STOP_1_A, IDC_STOP_2_A},
     .flow = {IDC_FLOW_NONE_A, IDC_FLOW_RTS_CTS_A, IDC_FLOW_XON_XOFF_A},
     .xon = IDC_XON_A,
     .xoff = IDC_XOFF_A},
    {.labels = {IDC_RATE_LABEL_B, IDC_DATA_BITS_LABEL_B, IDC_PARITY_LABEL_B, IDC_STOP_BITS_LABEL_B, IDC_TITLE_B,
                IDC_FLOW_LABEL_B, IDC_XON_LABEL_B, IDC_XOFF_LABEL_B},
     .rate = IDC_RATE_B,
     .rateInfo = IDC_RATE_INFO_B,
     .dataBits = {IDC_DATA_8_B, IDC_DATA_7_B},
     .parity = {IDC_PARITY_NONE_B, IDC_PARITY_ODD_B, IDC_PARITY_EVEN_B},
     .stopBits = {IDC_STOP_1_B, IDC_STOP_2_B},
     .flow = {IDC_FLOW_NONE_B, IDC_FLOW_RTS_CTS_B, IDC_FLOW_XON_XOFF_B},
     .xon = IDC_XON_B,
     .xoff = IDC_XOFF_B},
};

// The XON and XOFF fields take two hex digits.
constexpr int kFlowCharacterDigits = 2;

void SetPanelEnabled(const PortPanel& panel, bool enable) {
    for (QLabel* label : panel.labels) {
        label->setEnabled(enable);
    }
    panel.rateInfo->setEnabled(enable);
    panel.rate->setEnabled(enable);
    for (QRadioButton* button : panel.dataBits) {
        button->setEnabled(enable);
    }
    for (QRadioButton* button : panel.parity) {
        button->setEnabled(enable);
    }
    for (QRadioButton* button : panel.flow) {
        button->setEnabled(enable);
    }
    for (QRadioButton* button : panel.stopBits) {
        button->setEnabled(enable);
    }
    panel.xon->setEnabled(enable);
    panel.xoff->setEnabled(enable);
}

} // namespace

CTQ73setDlg::CTQ73setDlg(PortEnumeration enumerate, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_strVersion(QString::fromStdString(VersionLine(ProgramFileVersion()))), m_hIcon(QStringLiteral(":/tq73set.png")),
      m_enumerate(std::move(enumerate)) {
    const WindowTemplate& layout = MainWindowTemplate();
    setWindowTitle(QString::fromUtf8(layout.caption));
    setFont(DialogFont());
    const DialogUnits units = DialogUnits::FromFont(font());
    setFixedSize(units.ToPixelsX(layout.width), units.ToPixelsY(layout.height));
    CreateControls(units);
    WidenTextsIntoFreeSpace();
    DoDataExchange();

    connect(m_panels[0].rate, &QComboBox::activated, this, &CTQ73setDlg::OnBaudChangedA);
    connect(m_panels[0].rate->lineEdit(), &QLineEdit::textEdited, this, &CTQ73setDlg::OnBaudChangedA);
    connect(m_panels[1].rate, &QComboBox::activated, this, &CTQ73setDlg::OnBaudChangedB);
    connect(m_panels[1].rate->lineEdit(), &QLineEdit::textEdited, this, &CTQ73setDlg::OnBaudChangedB);
    connect(m_connectButton, &QPushButton::clicked, this, &CTQ73setDlg::OnBnClickedConnect);
    connect(m_setButton, &QPushButton::clicked, this, &CTQ73setDlg::OnBnClickedSet);
    connect(&m_quitSignals, &QuitSignals::Received, this, &CTQ73setDlg::CloseOnRequest);
    WatchDeviceChanges();
    // Keys are looked at before the control that has the focus gets them, as PreTranslateMessage does.
    qApp->installEventFilter(this);

    OnInitDialog();
}

void CTQ73setDlg::CreateControls(const DialogUnits& units) {
    // Widgets join the focus chain in the order they are created, so the tab order is the template order.
    QButtonGroup* radioGroup = nullptr;
    for (const ControlTemplate& control : MainWindowTemplate().controls) {
        QWidget* widget = CreateControl(control, units, this);
        m_controls.push_back(widget);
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

// The template was drawn for MS UI Gothic; with another font some texts need more room than it gives them.
void CTQ73setDlg::WidenTextsIntoFreeSpace() {
    for (QWidget* widget : m_controls) {
        if (qobject_cast<QLabel*>(widget) == nullptr && qobject_cast<QRadioButton*>(widget) == nullptr) {
            continue;
        }
        std::vector<QRect> others;
        for (const QWidget* other : m_controls) {
            if (other != widget) {
                others.push_back(other->geometry());
            }
        }
        widget->setGeometry(WidenIntoFreeSpace(widget->geometry(), widget->sizeHint().width(), others, width()));
    }
}

// Binds the members to their controls by id, once, when the window is built.
void CTQ73setDlg::DoDataExchange() {
    Bind(IDC_PORT_LIST, m_portList);
    Bind(IDC_CONNECT, m_connectButton);
    Bind(IDC_FIRMWARE, m_firmwareText);
    Bind(IDC_SET, m_setButton);
    Bind(IDC_VERSION, m_versionText);
    for (int index = 0; index < 2; ++index) {
        const PanelIds& ids = kPanelIds[index];
        PortPanel& panel = m_panels[index];
        for (int label = 0; label < 8; ++label) {
            Bind(ids.labels[label], panel.labels[label]);
        }
        Bind(ids.rate, panel.rate);
        Bind(ids.rateInfo, panel.rateInfo);
        for (int button = 0; button < 2; ++button) {
            Bind(ids.dataBits[button], panel.dataBits[button]);
            Bind(ids.stopBits[button], panel.stopBits[button]);
        }
        for (int button = 0; button < 3; ++button) {
            Bind(ids.parity[button], panel.parity[button]);
            Bind(ids.flow[button], panel.flow[button]);
        }
        Bind(ids.xon, panel.xon);
        Bind(ids.xoff, panel.xoff);
    }
}

void CTQ73setDlg::OnInitDialog() {
    setWindowIcon(m_hIcon);
    m_versionText->setText(m_strVersion);
    for (const PortPanel& panel : m_panels) {
        for (int rate : kOfferedRates) {
            panel.rate->addItem(QString::number(rate));
        }
        // The first item added became the current one; the rate shows only once a device is loaded.
        panel.rate->setCurrentIndex(-1);
    }
    m_firmwareText->clear();
    RefreshPortList();
    for (const PortPanel& panel : m_panels) {
        panel.xon->setValidator(new LengthLimitValidator(panel.xon, kFlowCharacterDigits));
        panel.xoff->setValidator(new LengthLimitValidator(panel.xoff, kFlowCharacterDigits));
    }
    EnableControls(false);
}

void CTQ73setDlg::EnableControls(bool enable) {
    for (const PortPanel& panel : m_panels) {
        SetPanelEnabled(panel, enable);
    }
    if (!enable) {
        m_firmwareText->clear();
        for (const PortPanel& panel : m_panels) {
            panel.rateInfo->setText(QString::fromUtf8(msg::kRateInfoIdle));
        }
    }
    m_setButton->setEnabled(enable);
}

// Each readable moment of the watcher's descriptor brings one event; more pending ones keep it readable.
void CTQ73setDlg::WatchDeviceChanges() {
    if (m_watcher.Fd() < 0) {
        return;
    }
    m_watcherNotifier = std::make_unique<QSocketNotifier>(m_watcher.Fd(), QSocketNotifier::Read);
    connect(m_watcherNotifier.get(), &QSocketNotifier::activated, this, [this] {
        if (const std::optional<DeviceChange> change = m_watcher.ReadChange()) {
            OnDeviceChange(change->event, change->deviceType);
        }
    });
}

void CTQ73setDlg::OnDeviceChange(std::uint32_t event, std::uint32_t deviceType) {
    if (deviceType != kDbtDevTypPort) {
        return;
    }
    if (event == kDbtDeviceArrival) {
        RefreshPortList();
    } else if (event == kDbtDeviceRemoveComplete) {
        // Any serial port going away disconnects: the one in use may be it.
        if (m_link.IsConnected()) {
            OnBnClickedConnect();
        }
        RefreshPortList();
    }
}

void CTQ73setDlg::RefreshPortList() {
    ComboPortList list(m_portList);
    ::RefreshPortList(m_portTable, list, m_enumerate);
}

void CTQ73setDlg::OnBaudChangedA() {
    ResetRateInfo(0);
}

void CTQ73setDlg::OnBaudChangedB() {
    ResetRateInfo(1);
}

// The figures shown belong to the rate the device has, no longer to the one in the field.
void CTQ73setDlg::ResetRateInfo(int panel) {
    m_panels[panel].rateInfo->setText(QString::fromUtf8(msg::kRateInfoIdle));
}

void CTQ73setDlg::Show(const Report& report) {
    // A workflow that a message box held up goes on once the box closes; nobody is there to read its failures.
    if (m_bEnding) {
        return;
    }
    m_reporter->Show(report);
}

void CTQ73setDlg::CloseOnRequest() {
    m_bEnding = true;
    for (QMessageBox* box : findChildren<QMessageBox*>(Qt::FindDirectChildrenOnly)) {
        box->done(QMessageBox::Ok);
    }
    reject();
}

void CTQ73setDlg::done(int result) {
    if (m_link.IsConnected()) {
        m_link.ClosePort();
    }
    QDialog::done(result);
}

void CTQ73setDlg::SetReporter(Reporter& reporter) {
    m_reporter = &reporter;
}

bool CTQ73setDlg::eventFilter(QObject* watched, QEvent* event) {
    if (auto* widget = qobject_cast<QWidget*>(watched); widget != nullptr && PreTranslateMessage(widget, event)) {
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// True when the key was handled here and must reach no control.
bool CTQ73setDlg::PreTranslateMessage(QWidget* receiver, QEvent* event) {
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
        CloseDropDownLists();
        OpenHelp(HelpFilePath(QCoreApplication::applicationFilePath()), this);
        return true;
    default:
        return false;
    }
}

// The window's controls and the lists its combo boxes drop down, which are windows of their own; not the
// message boxes it owns.
bool CTQ73setDlg::IsOwnWidget(const QWidget* widget) const {
    const QWidget* window = widget->window();
    if (window == this) {
        return true;
    }
    const QWidget* popupOwner = window->windowType() == Qt::Popup ? window->parentWidget() : nullptr;
    return popupOwner != nullptr && popupOwner->window() == this;
}

void CTQ73setDlg::CloseDropDownLists() {
    for (QComboBox* combo : findChildren<QComboBox*>(Qt::FindDirectChildrenOnly)) {
        combo->hidePopup();
    }
}
