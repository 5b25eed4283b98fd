/*
 * Widens left-aligned static texts and auto radio buttons whose text, in the dialog's font, is
 * wider than their box. Item places are gathered once in client coordinates; each too-narrow item
 * gets a new place from WidenIntoFreeSpace, given the other items and the client's right edge, and
 * the new place is stored so later items avoid it.
 */
#include "app/win32/widen_texts.h"

#include "app/free_space.h"
#include "app/win32/window_text.h"

#include <string>
#include <vector>

namespace {

struct Item {
    HWND window;
    ItemRect place;
};

std::vector<Item> ItemsOf(HWND dialog) {
    std::vector<Item> items;
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        RECT rect;
        GetWindowRect(child, &rect);
        // Screen coordinates to the dialog's client area, the RECT read as two POINTs.
        MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&rect), 2);
        items.push_back({child, {rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top}});
    }
    return items;
}

// The width the item's text needs, 0 for items without text of their own to fit.
int NeededWidth(HWND item, HDC dc) {
    wchar_t className[16] = {};
    GetClassNameW(item, className, 16);
    const LONG style = GetWindowLongW(item, GWL_STYLE);
    // The SS_TYPEMASK compare leaves out centred, right-aligned and picture statics.
    const bool isText = lstrcmpiW(className, L"Static") == 0 && (style & SS_TYPEMASK) == SS_LEFT;
    const bool isRadio = lstrcmpiW(className, L"Button") == 0 && (style & BS_TYPEMASK) == BS_AUTORADIOBUTTON;
    if (!isText && !isRadio) {
        return 0;
    }
    const std::wstring text = WindowText(item);
    SIZE size{};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    // A radio button's circle and the gap after it come before its text.
    return isRadio ? size.cx + GetSystemMetrics(SM_CXMENUCHECK) + GetSystemMetrics(SM_CXEDGE) * 2 : size.cx;
}

} // namespace

void WidenTextsIntoFreeSpace(HWND dialog) {
    std::vector<Item> items = ItemsOf(dialog);
    RECT client;
    GetClientRect(dialog, &client);
    HDC dc = GetDC(dialog);
    // A fresh DC holds the system font; texts are measured in the font the items show.
    HGDIOBJ previous = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(dialog, WM_GETFONT, 0, 0)));
    for (Item& item : items) {
        const int needed = NeededWidth(item.window, dc);
        // Items NeededWidth gives 0 always fit and are left alone.
        if (needed <= item.place.width) {
            continue;
        }
        std::vector<ItemRect> others;
        for (const Item& other : items) {
            if (other.window != item.window) {
                others.push_back(other.place);
            }
        }
        item.place = WidenIntoFreeSpace(item.place, needed, others, client.right);
        // FALSE: the item is moved without a repaint.
        MoveWindow(item.window, item.place.x, item.place.y, item.place.width, item.place.height, FALSE);
    }
    SelectObject(dc, previous);
    ReleaseDC(dialog, dc);
}
