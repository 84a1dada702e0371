#pragma once

#include "project.h"
#include "projectfile.h"

#include <QFuture>
#include <QFutureWatcher>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QUndoCommand>

#include <cstdint>
#include <optional>
#include <vector>

class QUndoStack;

namespace pw {

/// The open file's arrangements, as its project file keeps them. Every change
/// is an undo step on the document's stack; each arrangement has an id that
/// stays the same through renames, undo and redo, so a window showing it can
/// follow it.
class Arrangements : public QObject {
    Q_OBJECT
public:
    using Id = std::uint64_t;

    explicit Arrangements(QUndoStack& undo, QObject* parent = nullptr);

    const Project& project() const { return m_project; }
    int count() const { return int(m_project.arrangements.size()); }
    const Arrangement& at(int index) const { return m_project.arrangements[std::size_t(index)]; }
    Id idAt(int index) const { return m_ids[std::size_t(index)]; }
    /// The index of the arrangement with id, or -1 when there is none now.
    int indexOf(Id id) const;
    /// The index of the arrangement named name, or -1.
    int indexOfName(const QString& name) const;
    /// A name no arrangement has: base, or base with a number after it.
    QString freeName(const QString& base) const;

    // --- the project file ------------------------------------------------------
    /// Takes the arrangements kept beside the file at filePath; a missing,
    /// damaged or unreadable project file leaves none (lastRead() says which).
    /// Not an undo step: what is read is what is saved. The project file is
    /// read on a worker, so that a file with many arrangements opens as fast
    /// as one without; readFinished() tells when it has been taken.
    void load(const QString& filePath);
    /// Takes what the worker read, waiting for it if it is still reading.
    /// The document does this before handing the arrangements out, so that
    /// nothing ever sees them half loaded.
    void settle();
    /// No arrangements and no project file (a document with no file behind it).
    void clear();
    /// How the project file read by the last load() went.
    const Status& lastRead() const { return m_read.status; }
    /// Writes the arrangements beside the file at filePath, crash-safely, when
    /// there are any or a project file is already there; on success what is
    /// written counts as saved.
    Status save(const QString& filePath);
    /// Whether the arrangements differ from what the project file holds.
    bool isModified() const { return m_modified; }
    /// Puts back arrangements kept as unsaved work (after a crash) in place of
    /// the ones read. Not an undo step: they were never saved, and count as
    /// unsaved until they are; the project file is not touched.
    void restore(Project project);

    // --- edits (each one undo step) ---------------------------------------------
    /// Adds an arrangement at the end; false when its name is taken or empty.
    bool add(const Arrangement& arrangement);
    bool rename(int index, const QString& name);
    /// A copy after the original, under a free name; its index, or -1.
    int duplicate(int index);
    void remove(int index);
    /// Replaces an arrangement's cells or palettes (never its name); text
    /// names the step. Nothing is recorded when nothing changes.
    void change(int index, const Arrangement& after, const QString& text);

    /// One arrangement before and after a step: no before for one added, no
    /// after for one removed.
    struct Change {
        Id id = 0;
        int index = 0;
        std::optional<Arrangement> before;
        std::optional<Arrangement> after;
    };
    /// Used by the undo command only.
    void apply(const Change& change, bool forward);

signals:
    /// Arrangements were added, removed or renamed.
    void listChanged();
    /// The cells or palettes of the arrangement with id changed.
    void arrangementChanged(pw::Arrangements::Id id);
    /// Whether the arrangements differ from the file now.
    void modifiedChanged();
    /// The project file that load() asked for has been read: lastRead() says how.
    void readFinished();

private:
    void push(Change change, const QString& text);
    void updateModified();

    QUndoStack& m_undo;
    Project m_project;
    std::vector<Id> m_ids;
    Id m_nextId = 1;
    /// What the project file held at the last load or save, once the
    /// arrangements have changed since; until then they are that themselves,
    /// and no copy is made (most files are opened and closed unchanged).
    Project m_saved;
    bool m_savedIsProject = true;
    /// Called before every change of m_project.
    void keepSaved();
    bool m_modified = false;
    Result<Project> m_read;
    /// How long a read waits for the event loop to go idle, at most.
    static constexpr int kStartAtMostMs = 20;
    void startWhenIdle();
    static Result<Project> readProject(const QString& path, std::vector<Project> before);
    void startReading();
    /// The worker's read of the project file load() asked for, until settled.
    QFuture<Result<Project>> m_reading;
    QFutureWatcher<Result<Project>> m_readWatcher;
    /// A read is asked for and not yet taken; started, it is on the worker.
    bool m_pending = false;
    bool m_started = false;
    QString m_pendingPath;
    /// The arrangements of the file before, freed by the worker.
    std::vector<Project> m_before;
    QTimer m_startTimer;
};

/// The undo step of an arrangement change.
class ArrangementCommand : public QUndoCommand {
public:
    ArrangementCommand(Arrangements& arrangements, Arrangements::Change change, const QString& text);
    void undo() override { m_arrangements.apply(m_change, false); }
    void redo() override { m_arrangements.apply(m_change, true); }

private:
    Arrangements& m_arrangements;
    Arrangements::Change m_change;
};

} // namespace pw
