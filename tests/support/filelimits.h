#pragma once

#include <QString>
#include <QStringList>

#include <csignal>
#include <sys/resource.h>

namespace pw {

/// Whether this test runs as root, whom file modes do not stop.
bool runAsRoot();

/// Puts a "named pipe" or a "device" at path: for a device, a symbolic link to
/// a null device, the usual way to have something keep nothing (a node of its
/// own beside path when this test may make one, so that a fault never
/// replaces the system's). False when it cannot be made.
bool makeSpecialFile(const QString& kind, const QString& path);
/// Whether path is still what makeSpecialFile put there.
bool isSpecialFileStill(const QString& kind, const QString& path);

/// Runs program to its end; true when it exited normally with status 0.
bool runProgram(const QString& program, const QStringList& arguments);

/// Caps the size of files this process may write, for as long as it lives: any
/// write that reaches past the cap stops there, with "File too large". Needs no
/// privileges, and stops root too.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    /// Whether the cap is in force.
    bool ok() const { return m_ok; }
    /// Ends the cap before the limit goes out of scope.
    void lift();

private:
    rlimit m_old{};
    bool m_ok = false;
    void (*m_oldHandler)(int) = SIG_ERR;
};

} // namespace pw
