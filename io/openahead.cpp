#include "openahead.h"

#include <QThreadPool>

#include <exception>

namespace pw {

std::unique_ptr<OpenAhead> OpenAhead::start(const QString& path, QThreadPool* pool)
{
    if (path.isEmpty() || !StateOfPath(path).exists || isLocked(path))
        return nullptr;
    // Opened here, so that the file object belongs to this thread; the worker
    // only reads through it, and hands it back before anyone else touches it.
    auto stream = std::make_unique<FileStream>();
    if (!stream->open(path))
        return nullptr;
    std::unique_ptr<OpenAhead> ahead(new OpenAhead(path));
    auto promise = std::make_shared<std::promise<Opened>>();
    ahead->m_work = promise->get_future();
    auto reading = std::make_shared<std::unique_ptr<FileStream>>(std::move(stream));
    (pool ? pool : QThreadPool::globalInstance())->start([promise, reading] {
        try {
            Opened opened;
            opened.result = opened.document.open(**reading);
            opened.stream = std::move(*reading);
            promise->set_value(std::move(opened));
        } catch (...) {
            promise->set_exception(std::current_exception());
        }
    });
    return ahead;
}

OpenAhead::~OpenAhead()
{
    if (m_work.valid())
        m_work.wait();
}

OpenAhead::Opened OpenAhead::take()
{
    return m_work.get();
}

} // namespace pw
