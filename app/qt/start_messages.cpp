#include "app/qt/start_messages.h"

#include "app/qt/program_name.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

namespace {

// A message with copies of its context's texts, which Qt's context only points at. A null text stays null:
// Qt's formatting tells a missing category from an empty one.
struct HeldMessage {
    QtMsgType type;
    QByteArray file;
    int line;
    QByteArray function;
    QByteArray category;
    QString text;
};

// Qt calls the handler from any thread.
std::mutex g_mutex;
QtMessageHandler g_previous = nullptr;
std::vector<HeldMessage> g_held;
std::string g_program;

const char* TextOrNull(const QByteArray& text) {
    return text.isNull() ? nullptr : text.constData();
}

// The display Qt tried, as the user set it; a control character would break the line.
std::string DisplayNamed() {
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0') {
        return "(DISPLAY is not set)";
    }
    std::string named = "at DISPLAY=\"";
    for (const char* c = display; *c != '\0'; ++c) {
        named += static_cast<unsigned char>(*c) < 0x20 ? '?' : *c;
    }
    return named + "\"";
}

void PassOnHeld() {
    for (const HeldMessage& message : g_held) {
        const QMessageLogContext context(TextOrNull(message.file), message.line, TextOrNull(message.function),
                                         TextOrNull(message.category));
        g_previous(message.type, context, message.text);
    }
    g_held.clear();
}

void Hold(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    const std::lock_guard lock(g_mutex);
    if (type != QtFatalMsg) {
        g_held.push_back({type, QByteArray(context.file), context.line, QByteArray(context.function),
                          QByteArray(context.category), text});
        return;
    }
    if (text.contains(QStringLiteral("platform plugin"))) {
        // What Qt held back says the same at length, and the abort that would follow reads as a crash.
        const std::string line = g_program + ": no display could be opened " + DisplayNamed() +
                                 "; run it in a desktop session or under xvfb-run\n";
        std::fputs(line.c_str(), stderr);
        std::_Exit(EXIT_FAILURE);
    }
    // Any other failure is Qt's own to tell, after what led up to it.
    PassOnHeld();
    g_previous(type, context, text);
}

} // namespace

StartMessages::StartMessages(const char* program) {
    const std::lock_guard lock(g_mutex);
    g_program = ProgramName(QString::fromLocal8Bit(program)).toStdString();
    g_previous = qInstallMessageHandler(Hold);
}

StartMessages::~StartMessages() {
    PassOn();
}

void StartMessages::PassOn() {
    const std::lock_guard lock(g_mutex);
    if (g_previous == nullptr) {
        return;
    }
    qInstallMessageHandler(g_previous);
    PassOnHeld();
    g_previous = nullptr;
}
