#pragma once

#include "app/dialog_host.h"
#include "ports/port_list.h"

// The window's port list, a combo box of the host, as the port list refresh sees it.
class HostPortList : public PortList {
public:
    HostPortList(DialogHost& host, int id);

    void Clear() override;
    void Append(const std::string& label) override;
    std::optional<std::size_t> SelectedIndex() const override;
    void Select(std::size_t index) override;
    void SetEnabled(bool enabled) override;

private:
    DialogHost& m_host;
    int m_id;
};
