#pragma once

#include "document.h"
#include "filestream.h"

#include <QString>

#include <future>
#include <memory>

class QThreadPool;

namespace pw {

/// The file named at start-up, read on a worker thread while the windows are
/// being built; the window that opens that file takes what the read came to
/// instead of reading it again. Only a file that opens for writing is read
/// ahead: anything else takes the usual way, with its questions.
class OpenAhead {
public:
    struct Opened {
        std::unique_ptr<FileStream> stream;
        Document document;
        Result<Opening> result;
    };

    /// Starts reading path on pool's worker (the application's pool when
    /// null); nullptr where that cannot be done ahead (a file that is locked
    /// or will not open).
    static std::unique_ptr<OpenAhead> start(const QString& path, QThreadPool* pool = nullptr);
    OpenAhead(const OpenAhead&) = delete;
    OpenAhead& operator=(const OpenAhead&) = delete;
    /// Waits for the worker: what it read is dropped.
    ~OpenAhead();

    const QString& path() const { return m_path; }
    /// Waits for the read to end and hands over what it came to; once.
    Opened take();

private:
    explicit OpenAhead(QString path) : m_path(std::move(path)) { }

    QString m_path;
    std::future<Opened> m_work;
};

} // namespace pw
