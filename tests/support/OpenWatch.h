/*
 * Collects the names of files opened or read in one folder on Linux, through a non-blocking
 * inotify descriptor that the constructor creates and the destructor closes. opened() drains the
 * events queued since the previous call, so a second call without new activity returns nothing. A
 * name appears once per event. On other systems the list is always empty.
 */
#pragma once
// Names of the files opened or read inside one folder while a watch lives
// (Linux inotify; elsewhere it sees nothing).

#include <QFile>
#include <QString>
#include <QStringList>

#ifdef Q_OS_LINUX
#include <sys/inotify.h>
#include <unistd.h>
#endif

namespace quibra::test {

class OpenWatch {
public:
    explicit OpenWatch(const QString& folder)
    {
#ifdef Q_OS_LINUX
        fd_ = inotify_init1(IN_NONBLOCK);
        inotify_add_watch(fd_, QFile::encodeName(folder).constData(), IN_OPEN | IN_ACCESS);
#else
        (void)folder;
#endif
    }
    ~OpenWatch()
    {
#ifdef Q_OS_LINUX
        ::close(fd_);
#endif
    }
    // Copies are forbidden because both would close the same descriptor.
    OpenWatch(const OpenWatch&) = delete;
    OpenWatch& operator=(const OpenWatch&) = delete;

    QStringList opened() const
    {
        QStringList names;
#ifdef Q_OS_LINUX
        alignas(inotify_event) char buffer[4096];
        ssize_t n;
        while ((n = ::read(fd_, buffer, sizeof buffer)) > 0) {
            for (char* p = buffer; p < buffer + n;) {
                const auto* e = reinterpret_cast<const inotify_event*>(p);
                // Events about the watched folder itself carry no name (len 0), and events about
                // subfolders carry IN_ISDIR; both are skipped.
                if (e->len > 0 && !(e->mask & IN_ISDIR))
                    names.append(QString::fromLocal8Bit(e->name));
                // Each record is the fixed header followed by len bytes of padded name, so this
                // steps to the next record.
                p += sizeof(inotify_event) + e->len;
            }
        }
#endif
        return names;
    }

private:
    int fd_ = -1;
};

}  // namespace quibra::test
