/*
 * ListenerReporter hands failures to the job's listener with the port's name when there is a
 * listener. Connection picks the shown or quiet reporter for its link and wraps the serial port in
 * tracing only when tracing is asked and a listener exists.
 */
#include "jobs/connection.h"

#include "link/tracing_serial_port.h"

void ListenerReporter::Show(const Report& report) {
    if (m_listener != nullptr) {
        m_listener->ShowFailure(m_port, report);
    }
}

// `shown` and `quiet` are declared before `link`, so they are built before `link` takes a
// reference to one.
Connection::Connection(const std::string& port, bool trace, Failures failures, JobListener* listener)
    : shown(port, listener),
      link(failures == Failures::Shown ? static_cast<Reporter&>(shown) : quiet,
           // Quiet connections are a batch's, which works on several ports at once.
           trace && listener != nullptr
               ? std::make_unique<TracingSerialPort>(
                     CreateSerialPort(), [listener](std::string_view line) { listener->Trace(line); },
                     failures == Failures::Quiet)
               : CreateSerialPort()) {}
