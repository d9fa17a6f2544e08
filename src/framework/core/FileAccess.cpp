/*
 * Tells whether a file is held by another process or by an office suite, and clears office locks
 * whose writer is gone. RimuoviBloccoOfficeOrfano reads the office lock beside the file and checks
 * its host. It also checks the running soffice command lines to decide whether the lock's owner
 * may still live. When none can, it deletes the lock together with the directory's lu*.tmp files.
 * MotivoAccessoNegato first runs that cleanup. It then probes the file with flock and fcntl and
 * returns a reason text, which is empty when nothing holds the file.
 */
#include "FileAccess.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

QString BloccoOffice(const QString& fileName) {
    const QFileInfo info(fileName);
    // For example, "/data/a.ods" gives "/data/.~lock.a.ods#".
    return info.absolutePath() + QStringLiteral("/.~lock.") + info.fileName() + '#';
}

namespace {
QString LockFileOf(const QFileInfo& info) {
    return BloccoOffice(info.filePath());
}

/// Command lines of this host's office processes.
QList<QByteArray> OfficeCommandLines() {
    QList<QByteArray> lines;
    // Only all-digit entries are processes.
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool number = false;
        entry.toLongLong(&number);
        if (!number)
            continue;
        QFile f(QStringLiteral("/proc/") + entry + QStringLiteral("/cmdline"));
        if (!f.open(QIODevice::ReadOnly))
            continue;
        QByteArray line = f.readAll();
        // The arguments in cmdline are separated by NUL bytes. Joining them with blanks lets the
        // checks below search the whole command line.
        line.replace('\0', ' ');
        if (line.contains("soffice"))
            lines << line;
    }
    return lines;
}

bool SameHost(const QString& host) {
    // A lock that names no host is taken as written on this host.
    return host.isEmpty() || host.compare(QSysInfo::machineHostName(), Qt::CaseInsensitive) == 0;
}
} // namespace

bool RimuoviBloccoOfficeOrfano(const QString& fileName) {
    const QFileInfo info(fileName);
    const QString lockName = LockFileOf(info);
    QFile lock(lockName);
    if (!lock.open(QIODevice::ReadOnly))
        return false;
    // ",<user>,<host>,<date>,<profile URL>;"
    const QStringList fields = QString::fromUtf8(lock.readAll()).trimmed().split(',');
    lock.close();
    const QString ownPrefix =
        QStringLiteral("/zelm-office-%1-").arg(QCoreApplication::applicationPid());
    bool live = false;
    // Fewer than five fields would leave fields[2] and fields[4] out of range.
    if (fields.size() < 5) {
        // Cut short by the death of the office that was writing it: the private offices write
        // theirs whole, so it is stale unless the user's own office runs on this host.
        for (const QByteArray& line : OfficeCommandLines())
            live = live || !line.contains("-env:UserInstallation=");
    } else {
        // An office on another host cannot be seen in /proc, so its lock is left in place.
        if (!SameHost(fields[2]))
            return false;
        QString profile = fields[4].trimmed();
        if (profile.endsWith(';'))
            profile.chop(1);
        const QByteArray url = profile.toUtf8();
        // A lock whose profile belongs to this process's own private offices skips the scan. It is
        // always removed.
        if (!profile.contains(ownPrefix))
            for (const QByteArray& line : OfficeCommandLines()) {
                const bool privateProfile = line.contains("-env:UserInstallation=");
                // A private office keeps the lock only if its command line names the lock's
                // profile URL. An office without its own profile keeps any lock that does not come
                // from a private profile.
                if ((privateProfile && line.contains(url)) ||
                    (!privateProfile && !profile.contains(QStringLiteral("/zelm-office-"))))
                    live = true;
            }
    }
    if (live)
        return false;
    QFile::remove(lockName);
    // Every lu*.tmp in the directory is removed, not only those that belong to this file.
    for (const QString& tmp :
         QDir(info.absolutePath())
             .entryList({QStringLiteral("lu*.tmp")}, QDir::Files | QDir::Hidden))
        QFile::remove(info.absolutePath() + '/' + tmp);
    return true;
}

QString MotivoAccessoNegato(const QString& fileName) {
    const QFileInfo info(fileName);
    RimuoviBloccoOfficeOrfano(fileName);
    QString reason;
    // A file that cannot be opened for reading and writing reports the system's error text as the
    // reason.
    const int fd = ::open(QFile::encodeName(info.absoluteFilePath()).constData(), O_RDWR);
    if (fd < 0)
        return QString::fromLocal8Bit(std::strerror(errno));
    // There are no share modes here: a lock of another process (flock or fcntl) stands for one.
    struct flock probe {};
    probe.l_type = F_WRLCK;
    probe.l_whence = SEEK_SET;
    // The non-blocking exclusive flock fails while another process holds one. F_GETLK reports any
    // conflicting fcntl lock by leaving l_type other than F_UNLCK.
    if (flock(fd, LOCK_EX | LOCK_NB) != 0 ||
        (fcntl(fd, F_GETLK, &probe) == 0 && probe.l_type != F_UNLCK))
        reason =
            QCoreApplication::translate("FileAccess", "Il file è bloccato da un altro processo");
    else if (QFileInfo::exists(LockFileOf(info)))
        reason = QCoreApplication::translate("FileAccess", "Il file è aperto in LibreOffice");
    // This releases the probe's own flock before closing.
    flock(fd, LOCK_UN);
    ::close(fd);
    return reason;
}
