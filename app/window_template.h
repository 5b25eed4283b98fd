#pragma once

#include <span>

// The main window's layout as a table of controls in dialog units, in template order (which is also the tab
// order). It mirrors the Windows window template the window was designed with.

enum class ControlKind {
    DropDownList,    // combo box whose list is the only choice
    DropDown,        // editable combo box; typing stops at the field's width (no horizontal scrolling)
    PushButton,      // ordinary button, never the default one
    AutoRadioButton, // checks itself when clicked and unchecks the others of its group
    Edit,            // bordered single-line field that scrolls horizontally
    StaticText,      // left-aligned plain text
    EtchedHorzLine,  // separator
};

enum ControlFlag : unsigned {
    kGroup = 1u << 0,   // starts a group: radio buttons exclude each other up to the next group start
    kTabStop = 1u << 1, // reached with the Tab key
    // Shows what a device sent, as read: its text is in the system's code page rather than UTF-8 (the two
    // differ on Windows, where replies are read in the ANSI code page).
    kDeviceText = 1u << 2,
};

struct ControlTemplate {
    int id; // of app/control_ids.h
    ControlKind kind;
    const char* text; // UTF-8
    int x;
    int y;
    int width;
    int height; // for combo boxes: the height of the dropped list
    unsigned flags;
};

struct WindowTemplate {
    int width;
    int height;
    const char* caption;
    std::span<const ControlTemplate> controls;
};

const WindowTemplate& MainWindowTemplate();

// Whether the main window's item `id` carries kDeviceText.
bool ShowsDeviceText(int id);
