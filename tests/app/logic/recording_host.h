#pragma once

#include "app/dialog_host.h"
#include "app/window_template.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

// A dialog host without a toolkit: it keeps what the window sets, item by item, and records the message boxes.
// It knows the template's ids only, so that a call with any other id fails the test.
class RecordingHost : public DialogHost {
public:
    struct Item {
        std::string text;
        bool enabled = true;
        bool checked = false;
        int limit = 0;
        std::vector<std::string> strings;
        int selection = -1;
    };

    RecordingHost() {
        for (const ControlTemplate& control : MainWindowTemplate().controls) {
            m_items[control.id].text = control.text;
        }
    }

    void SetItemText(int id, const std::string& text) override { At(id).text = text; }
    std::string GetItemText(int id) const override { return At(id).text; }
    void EnableItem(int id, bool enable) override { At(id).enabled = enable; }
    void CheckButton(int id, bool checked) override { At(id).checked = checked; }
    bool IsButtonChecked(int id) const override { return At(id).checked; }
    void LimitText(int id, int length) override { At(id).limit = length; }
    void ResetContent(int id) override {
        At(id).strings.clear();
        At(id).selection = -1;
    }
    void AddString(int id, const std::string& text) override { At(id).strings.push_back(text); }
    int GetCount(int id) const override { return static_cast<int>(At(id).strings.size()); }
    int GetCurSel(int id) const override { return At(id).selection; }
    void SetCurSel(int id, int index) override {
        Item& item = At(id);
        item.selection = index >= 0 && index < static_cast<int>(item.strings.size()) ? index : -1;
        item.text = item.selection >= 0 ? item.strings[static_cast<std::size_t>(item.selection)] : "";
    }

    // Runs the action given for the next box while it is open, as the user's event loop would.
    void MessageBox(const std::string& text) override {
        boxes.push_back(text);
        if (auto action = std::exchange(whileNextBoxIsOpen, nullptr)) {
            action();
        }
    }
    void CloseDropDowns() override { calls.push_back("CloseDropDowns"); }
    void OpenHelp() override { calls.push_back("OpenHelp"); }

    const Item& operator[](int id) const { return At(id); }

    std::vector<std::string> boxes;
    std::function<void()> whileNextBoxIsOpen;
    std::vector<std::string> calls;

private:
    Item& At(int id) {
        const auto found = m_items.find(id);
        if (found == m_items.end()) {
            ADD_FAILURE() << "no control " << id;
            return m_nowhere;
        }
        return found->second;
    }
    const Item& At(int id) const { return const_cast<RecordingHost*>(this)->At(id); }

    std::map<int, Item> m_items;
    Item m_nowhere;
};
