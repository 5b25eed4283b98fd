/*
 * Strips a path to its file name without the last suffix, so a.b.exe gives a.b.
 */
#include "app/qt/program_name.h"

#include <QCoreApplication>
#include <QFileInfo>

QString ProgramName(const QString& programPath) {
    return QFileInfo(programPath).completeBaseName();
}

QString ApplicationName() {
    return ProgramName(QCoreApplication::applicationFilePath());
}
