#include "app/qt/help.h"

#include "app/qt/message_box.h"
#include "app/window_texts.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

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

void OpenHelp(const QString& manual, QWidget* owner) {
    if (!manual.isEmpty() && QDesktopServices::openUrl(QUrl::fromLocalFile(manual))) {
        return;
    }
    ShowMessageBox(owner, QMessageBox::Warning, QString::fromUtf8(msg::kHelpFailed));
}
