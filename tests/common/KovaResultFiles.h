// The files a run wrote, read back whole for comparison: tests that hold a run's results to
// another run's, byte for byte. Test thread only.
#pragma once
#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QString>
#include <gtest/gtest.h>
#include <string>

#include "KOVA_SIMU_Words.h"

namespace kovatest {

// Every file under the folder, sub-folders too, by its path there; the run conditions are left
// out (they give the run's wall-clock times).
inline QMap<QString, QByteArray> resultFiles(const QString& folder)
{
    QMap<QString, QByteArray> files;
    if (folder.isEmpty() || !QDir(folder).exists())
        return files;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (it.fileName() == gSimuWords.mConditionFileName)
            continue;
        QFile file(path);
        files.insert(QDir(folder).relativeFilePath(path), file.open(QIODevice::ReadOnly) ? file.readAll() : "?");
    }
    return files;
}

// Expects the same files with the same bytes; a difference names the file and its first
// differing line. `run` says which run `now` came from.
inline void expectSameFiles(const QMap<QString, QByteArray>& first, const QMap<QString, QByteArray>& now,
                            const std::string& run)
{
    EXPECT_EQ(now.keys(), first.keys()) << run;
    for (auto it = first.constBegin(); it != first.constEnd(); ++it) {
        const QByteArray content = now.value(it.key());
        if (content == it.value())
            continue;
        const QList<QByteArray> a = it.value().split('\n');
        const QList<QByteArray> b = content.split('\n');
        int line = 0;
        while (line < a.size() && line < b.size() && a.at(line) == b.at(line))
            ++line;
        ADD_FAILURE() << it.key().toStdString() << " of " << run << " differs from the first run's at line " << line + 1
                      << ":\n  " << a.value(line).toStdString() << "\n  " << b.value(line).toStdString();
    }
}

} // namespace kovatest
