#include "arrangements.h"

#include "fileaccess.h"

#include <QAbstractEventDispatcher>
#include <QUndoStack>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <utility>

namespace pw {

Arrangements::Arrangements(QUndoStack& undo, QObject* parent) : QObject(parent), m_undo(undo)
{
    // The loop about to wait is the loop idle; the timer is for loops that
    // never wait (tests, nested loops that only poll).
    if (QAbstractEventDispatcher* loop = QAbstractEventDispatcher::instance(thread()))
        connect(loop, &QAbstractEventDispatcher::aboutToBlock, this, &Arrangements::startWhenIdle);
    m_startTimer.setSingleShot(true);
    m_startTimer.setInterval(kStartAtMostMs);
    connect(&m_startTimer, &QTimer::timeout, this, &Arrangements::startWhenIdle);
    // The watcher also says "finished" when it is set to no read at all: only
    // the end of the worker's read is taken.
    connect(&m_readWatcher, &QFutureWatcher<Result<Project>>::finished, this, [this] {
        if (m_started && m_reading.isFinished())
            settle();
    });
}

int Arrangements::indexOf(Id id) const
{
    const auto found = std::find(m_ids.begin(), m_ids.end(), id);
    return found == m_ids.end() ? -1 : int(found - m_ids.begin());
}

int Arrangements::indexOfName(const QString& name) const
{
    const std::string wanted = name.toStdString();
    for (int i = 0; i < count(); ++i)
        if (at(i).name == wanted)
            return i;
    return -1;
}

QString Arrangements::freeName(const QString& base) const
{
    if (indexOfName(base) < 0)
        return base;
    for (int n = 2;; ++n) {
        QString name = QStringLiteral("%1 %2").arg(base).arg(n);
        if (indexOfName(name) < 0)
            return name;
    }
}

void Arrangements::load(const QString& filePath)
{
    // A read still going for the file before is left to end on its own: the
    // watcher follows the new one only, and its result is dropped. The reader
    // frees the arrangements of the file before: on a large project that
    // costs as much as the rest of opening.
    std::vector<Project> before;
    before.push_back(std::exchange(m_project, {}));
    before.push_back(std::exchange(m_saved, {}));
    clear();
    // Most files have no project file: that is told at once, with no worker.
    const QString path = ProjectFileFor(filePath);
    if (!pathExists(path)) {
        emit readFinished();
        return;
    }
    m_pending = true;
    m_pendingPath = path;
    m_before = std::move(before);
    // The worker starts once the event loop has nothing left to do, the
    // file's windows painted: started at once, it shares the processor with
    // opening them, and the user waits for the arrangements as for the rest.
    // What asks for them sooner reads them there and then.
    m_startTimer.start();
}

void Arrangements::startWhenIdle()
{
    if (m_pending && !m_started)
        startReading();
}

Result<Project> Arrangements::readProject(const QString& path, std::vector<Project> before)
{
    before.clear();
    return ReadProjectFile(path);
}

void Arrangements::startReading()
{
    m_started = true;
    m_startTimer.stop();
    m_reading = QtConcurrent::run(&Arrangements::readProject, m_pendingPath, std::move(m_before));
    m_readWatcher.setFuture(m_reading);
}

void Arrangements::settle()
{
    if (!m_pending)
        return;
    m_pending = false;
    // Asked for before the worker was started: read here, at once.
    m_read = m_started ? m_reading.takeResult() : readProject(m_pendingPath, std::move(m_before));
    m_started = false;
    m_reading = {};
    m_before.clear();
    m_project = std::move(m_read.value);
    m_read.value = {};
    m_saved = {};
    m_savedIsProject = true;
    m_ids.clear();
    for (int i = 0; i < count(); ++i)
        m_ids.push_back(m_nextId++);
    // What was just read is what is saved: no need to compare the two.
    if (m_modified) {
        m_modified = false;
        emit modifiedChanged();
    }
    emit listChanged();
    emit readFinished();
}

void Arrangements::clear()
{
    m_pending = false;
    m_started = false;
    m_reading = {};
    m_readWatcher.setFuture(m_reading);
    m_read = {};
    m_project = {};
    m_saved = {};
    m_savedIsProject = true;
    m_ids.clear();
    updateModified();
    emit listChanged();
}

void Arrangements::restore(Project project)
{
    // What the worker read is the saved state they are compared with.
    settle();
    keepSaved();
    m_project = std::move(project);
    m_ids.clear();
    for (int i = 0; i < count(); ++i)
        m_ids.push_back(m_nextId++);
    updateModified();
    emit listChanged();
}

Status Arrangements::save(const QString& filePath)
{
    const QString path = ProjectFileFor(filePath);
    // A file with no arrangements gets no project file; one that is there is
    // brought up to date, so that arrangements deleted stay deleted.
    if (!m_project.arrangements.empty() || pathExists(path)) {
        if (Status status = WriteProjectFile(path, m_project); !status)
            return status;
    }
    m_saved = {};
    m_savedIsProject = true;
    m_read = {};
    updateModified();
    return Status::success();
}

bool Arrangements::add(const Arrangement& arrangement)
{
    const QString name = QString::fromStdString(arrangement.name);
    if (name.trimmed().isEmpty() || indexOfName(name) >= 0)
        return false;
    push({m_nextId++, count(), std::nullopt, arrangement}, tr("New Arrangement"));
    return true;
}

bool Arrangements::rename(int index, const QString& name)
{
    if (index < 0 || index >= count() || name.trimmed().isEmpty())
        return false;
    const int other = indexOfName(name);
    if (other == index)
        return true;
    if (other >= 0)
        return false;
    Arrangement after = at(index);
    after.name = name.toStdString();
    push({idAt(index), index, at(index), after}, tr("Rename Arrangement"));
    return true;
}

int Arrangements::duplicate(int index)
{
    if (index < 0 || index >= count())
        return -1;
    Arrangement copy = at(index);
    copy.name = freeName(QString::fromStdString(copy.name) + tr(" copy")).toStdString();
    push({m_nextId++, index + 1, std::nullopt, copy}, tr("Duplicate Arrangement"));
    return index + 1;
}

void Arrangements::remove(int index)
{
    if (index < 0 || index >= count())
        return;
    push({idAt(index), index, at(index), std::nullopt}, tr("Delete Arrangement"));
}

void Arrangements::change(int index, const Arrangement& after, const QString& text)
{
    if (index < 0 || index >= count() || at(index) == after)
        return;
    Arrangement kept = after;
    kept.name = at(index).name;
    push({idAt(index), index, at(index), std::move(kept)}, text);
}

void Arrangements::push(Change change, const QString& text)
{
    m_undo.push(new ArrangementCommand(*this, std::move(change), text));
}

void Arrangements::apply(const Change& change, bool forward)
{
    const std::optional<Arrangement>& from = forward ? change.before : change.after;
    const std::optional<Arrangement>& to = forward ? change.after : change.before;
    keepSaved();
    auto& list = m_project.arrangements;
    if (from && to) {
        const int index = indexOf(change.id);
        const bool renamed = list[std::size_t(index)].name != to->name;
        list[std::size_t(index)] = *to;
        updateModified();
        if (renamed)
            emit listChanged();
        else
            emit arrangementChanged(change.id);
        return;
    }
    if (to) {
        list.insert(list.begin() + change.index, *to);
        m_ids.insert(m_ids.begin() + change.index, change.id);
    } else {
        const int index = indexOf(change.id);
        list.erase(list.begin() + index);
        m_ids.erase(m_ids.begin() + index);
    }
    updateModified();
    emit listChanged();
}

void Arrangements::keepSaved()
{
    if (!m_savedIsProject)
        return;
    m_saved = m_project;
    m_savedIsProject = false;
}

void Arrangements::updateModified()
{
    const bool modified = !m_savedIsProject && m_project != m_saved;
    if (modified == m_modified)
        return;
    m_modified = modified;
    emit modifiedChanged();
}

ArrangementCommand::ArrangementCommand(Arrangements& arrangements, Arrangements::Change change, const QString& text)
    : m_arrangements(arrangements), m_change(std::move(change))
{
    setText(text);
}

} // namespace pw
