/*
 * Adapts one combo box of the host to the PortList interface used by the refresh.
 */
#include "app/host_port_list.h"

HostPortList::HostPortList(DialogHost& host, int id) : m_host(host), m_id(id) {}

void HostPortList::Clear() {
    m_host.ResetContent(m_id);
}

void HostPortList::Append(const std::string& label) {
    m_host.AddString(m_id, label);
}

std::optional<std::size_t> HostPortList::SelectedIndex() const {
    const int index = m_host.GetCurSel(m_id);
    // The host's -1, meaning no selection, becomes nullopt.
    if (index < 0) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(index);
}

void HostPortList::Select(std::size_t index) {
    m_host.SetCurSel(m_id, static_cast<int>(index));
}

void HostPortList::SetEnabled(bool enabled) {
    m_host.EnableItem(m_id, enabled);
}
