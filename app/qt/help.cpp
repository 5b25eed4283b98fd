/*
 * Finds the manual relative to the program file and opens it only when the desktop has some HTML
 * viewer; otherwise, or when opening fails, a warning box is shown instead.
 */
#include "app/qt/help.h"

#include "app/qt/message_box.h"
#include "app/window_texts.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace {

// xdg-mime is a shell script that answers at once; a hung one must not hold F1 for long.
constexpr int kXdgMimeMilliseconds = 3000;

bool XdgMimeNamesAnHtmlViewer() {
    QProcess query;
    query.start(QStringLiteral("xdg-mime"),
                {QStringLiteral("query"), QStringLiteral("default"), QStringLiteral("text/html")});
    // On timeout the child is killed and waited for, so that no running process is left behind the
    // QProcess.
    if (!query.waitForFinished(kXdgMimeMilliseconds)) {
        query.kill();
        query.waitForFinished();
        return false;
    }
    // A crash, a failing exit code or blank output all count as naming no viewer.
    return query.exitStatus() == QProcess::NormalExit && query.exitCode() == 0 &&
           !query.readAllStandardOutput().trimmed().isEmpty();
}

} // namespace

QString ManualPath(const QString& programPath) {
    const QDir folder = QFileInfo(programPath).absoluteDir();
    for (const QString& candidate :
         {QStringLiteral("manual/index.html"), QStringLiteral("../share/tq73set/manual/index.html")}) {
        const QString manual = QDir::cleanPath(folder.filePath(candidate));
        if (QFileInfo(manual).isFile()) {
            return manual;
        }
    }
    return {};
}

bool CanShowHtml() {
    // The cheap checks come first, so that xdg-mime is started only when none of them finds a
    // viewer.
    if (!qEnvironmentVariableIsEmpty("BROWSER")) {
        return true;
    }
    for (const QString& browser : {QStringLiteral("x-www-browser"), QStringLiteral("www-browser")}) {
        if (!QStandardPaths::findExecutable(browser).isEmpty()) {
            return true;
        }
    }
    return XdgMimeNamesAnHtmlViewer();
}

void OpenHelp(const QString& manual, QWidget* owner) {
    // An empty path skips the viewer checks, and openUrl is tried only once a viewer is known.
    if (!manual.isEmpty() && CanShowHtml() && QDesktopServices::openUrl(QUrl::fromLocalFile(manual))) {
        return;
    }
    ShowMessageBox(owner, QMessageBox::Warning, QString::fromUtf8(msg::kHelpFailed));
}
