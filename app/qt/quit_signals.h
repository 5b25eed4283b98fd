#pragma once

#include <QObject>

#include <csignal>

class QSocketNotifier;

// SIGTERM, SIGINT and SIGHUP would end the program on the spot, with the port left as the program had set it.
// They become a call on the window's thread instead: the handler only writes to a pipe that a notifier watches.
// The handlers found are put back when this goes.
class QuitSignals : public QObject {
    Q_OBJECT

public:
    explicit QuitSignals(QObject* parent = nullptr);
    ~QuitSignals() override;
    QuitSignals(const QuitSignals&) = delete;
    QuitSignals& operator=(const QuitSignals&) = delete;

signals:
    void Received();

private:
    void Drain();

    int m_readFd = -1;
    int m_writeFd = -1;
    int m_previousWriteFd = -1;
    struct sigaction m_previous[3] = {};
    QSocketNotifier* m_notifier = nullptr;
};
