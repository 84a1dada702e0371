#include "openahead.h"

#include <system_error>

namespace pw {

std::unique_ptr<OpenAhead> OpenAhead::start(const QString& path)
{
    if (path.isEmpty() || !StateOfPath(path).exists || isLocked(path))
        return nullptr;
    // Opened here, so that the file object belongs to this thread; the worker
    // only reads through it, and hands it back before anyone else touches it.
    auto stream = std::make_unique<FileStream>();
    if (!stream->open(path))
        return nullptr;
    std::unique_ptr<OpenAhead> ahead(new OpenAhead(path));
    try {
        ahead->m_work = std::async(std::launch::async, [stream = std::move(stream)]() mutable {
            Opened opened;
            opened.result = opened.document.open(*stream);
            opened.stream = std::move(stream);
            return opened;
        });
    } catch (const std::system_error&) {
        // No thread to be had: the window reads the file itself, as always.
        return nullptr;
    }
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
