// A folder on a filesystem with no space left, for the tests of what a full disk does to a write:
// a small tmpfs mounted below the process's private folder, unmounted and removed when the object
// goes. Mounting needs root rights (as under CI); without them the folder is not made and reason()
// says why, for the test to skip. The test's thread owns it.
#pragma once
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include "KovaTestSupport.h"

namespace kovatest {

class FullFolder
{
public:
    explicit FullFolder(const QString& name = QStringLiteral("full-disk")) : mPath(tempRoot() + QLatin1Char('/') + name)
    {
        QDir().mkpath(mPath);
        if (::mount("tmpfs", QFile::encodeName(mPath).constData(), "tmpfs", MS_NOSUID | MS_NODEV, "size=256k") != 0) {
            mReason = QStringLiteral("cannot mount a small tmpfs at %1: %2 (needs root rights)")
                          .arg(mPath, QString::fromLocal8Bit(std::strerror(errno)));
            QDir().rmdir(mPath);
        }
    }
    ~FullFolder()
    {
        if (mReason.isEmpty())
            ::umount2(QFile::encodeName(mPath).constData(), MNT_DETACH);
        QDir().rmdir(mPath);
    }
    FullFolder(const FullFolder&) = delete;
    FullFolder& operator=(const FullFolder&) = delete;

    bool ok() const { return mReason.isEmpty(); }
    QString reason() const { return mReason; }
    QString path() const { return mPath; }

    // Takes the space that is left with one file, to the last byte, then gives roomLeft bytes of
    // it back (a disk that fills in the middle of a write); files written before stay as they
    // are, and new empty files can still be made (as on a full disk with free inodes).
    bool fill(qint64 roomLeft = 0) const
    {
        return takeAll() && (roomLeft <= 0 || giveBack(roomLeft));
    }

private:
    bool takeAll() const
    {
        const int fd = ::open(QFile::encodeName(mPath + QStringLiteral("/filler")).constData(),
                              O_WRONLY | O_CREAT | O_APPEND, 0600);
        if (fd < 0)
            return false;
        const QByteArray block(4096, 'x');
        while (::write(fd, block.constData(), block.size()) > 0) {
        }
        while (::write(fd, block.constData(), 1) > 0) {
        }
        const bool full = errno == ENOSPC;
        ::close(fd);
        return full;
    }
    bool giveBack(qint64 bytes) const
    {
        const QByteArray name = QFile::encodeName(mPath + QStringLiteral("/filler"));
        struct stat status;
        if (::stat(name.constData(), &status) != 0 || status.st_size < bytes)
            return false;
        return ::truncate(name.constData(), status.st_size - bytes) == 0;
    }

    QString mPath;
    QString mReason;
};

} // namespace kovatest
