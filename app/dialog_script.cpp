#include "app/dialog_script.h"

#include <string_view>

namespace {

// A quoted resource-script string: the compiler reads "" as a quote and a backslash as the start of an escape.
std::string Quoted(std::string_view text) {
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '"') {
            quoted += "\"\"";
        } else if (c == '\\') {
            quoted += "\\\\";
        } else {
            quoted += c;
        }
    }
    return quoted + '"';
}

struct KindStyle {
    const char* windowClass;
    const char* style;
};

// The lists scroll and are not sorted; a rate field has no horizontal scrolling, so typing stops at its width;
// static texts never read & as a mnemonic, since some show what a device sent.
KindStyle StyleOf(ControlKind kind) {
    switch (kind) {
    case ControlKind::DropDownList:
        return {"COMBOBOX", "CBS_DROPDOWNLIST | WS_VSCROLL"};
    case ControlKind::DropDown:
        return {"COMBOBOX", "CBS_DROPDOWN | WS_VSCROLL"};
    case ControlKind::PushButton:
        return {"BUTTON", "BS_PUSHBUTTON"};
    case ControlKind::AutoRadioButton:
        return {"BUTTON", "BS_AUTORADIOBUTTON"};
    case ControlKind::Edit:
        return {"EDIT", "ES_LEFT | ES_AUTOHSCROLL | WS_BORDER"};
    case ControlKind::StaticText:
        return {"STATIC", "SS_LEFT | SS_NOPREFIX"};
    case ControlKind::EtchedHorzLine:
        return {"STATIC", "SS_ETCHEDHORZ"};
    }
    return {"STATIC", "0"};
}

std::string ControlLine(const ControlTemplate& control) {
    const KindStyle kind = StyleOf(control.kind);
    std::string style = kind.style;
    if (control.flags & kGroup) {
        style += " | WS_GROUP";
    }
    if (control.flags & kTabStop) {
        style += " | WS_TABSTOP";
    }
    return "    CONTROL " + Quoted(control.text) + ", " + std::to_string(control.id) + ", " + Quoted(kind.windowClass) +
           ", " + style + ", " + std::to_string(control.x) + ", " + std::to_string(control.y) + ", " +
           std::to_string(control.width) + ", " + std::to_string(control.height) + "\n";
}

} // namespace

std::string DialogScript(int id, const WindowTemplate& window) {
    // A framed window with a system menu and close box but no minimise or maximise box, centred, listed in the
    // task bar; the font in Japanese (SHIFTJIS_CHARSET), so that the system picks one with the window's
    // characters when this one is missing.
    std::string script = std::to_string(id) + " DIALOGEX 0, 0, " + std::to_string(window.width) + ", " +
                         std::to_string(window.height) + "\n";
    script += "STYLE DS_SETFONT | DS_MODALFRAME | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU\n";
    script += "EXSTYLE WS_EX_APPWINDOW\n";
    script += "CAPTION " + Quoted(window.caption) + "\n";
    script += "FONT 9, \"MS UI Gothic\", 0, 0, 0x80\n";
    script += "BEGIN\n";
    for (const ControlTemplate& control : window.controls) {
        script += ControlLine(control);
    }
    return script + "END\n";
}
