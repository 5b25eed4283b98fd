#pragma once

#include <windows.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// Message boxes are modal: they return only once closed. A watch closes each box that `owner` opens, with OK,
// from a thread of its own, and keeps what it showed.
class MessageBoxWatch {
public:
    struct Box {
        std::wstring caption;
        std::wstring text;
        bool hasIcon;
    };

    explicit MessageBoxWatch(HWND owner);
    ~MessageBoxWatch();
    MessageBoxWatch(const MessageBoxWatch&) = delete;
    MessageBoxWatch& operator=(const MessageBoxWatch&) = delete;

    // The boxes closed so far; read once the thread that opened them is past them.
    std::vector<Box> Boxes() const;

private:
    void Watch();

    HWND m_owner;
    std::atomic<bool> m_stop = false;
    mutable std::mutex m_lock;
    std::vector<Box> m_boxes;
    std::thread m_thread;
};
