/*
 * Keeps the view settings in a file beside the preferences and applies them at start. load parses
 * the file into m_loaded, copies it to m_written and pushes the option fields into ViewOptions;
 * placeMainWindow and placePicker then read m_loaded. After follow, window moves and resizes and
 * option changes restart a one-second single-shot timer whose timeout calls saveNow, so a burst of
 * changes ends in one write. saveNow writes only a state that differs from m_written, and updates
 * m_written after a successful write.
 */
#include "viewmemory.h"

#include "app.h"
#include "fileaccess.h"
#include "savefile.h"
#include "viewoptions.h"

#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>

namespace pw {

namespace {

// A handful of short lines; a larger file was not written by us.
constexpr qint64 kReadLimit = 4096;
// Long enough that dragging a window writes once, at the end.
constexpr int kSaveDelayMs = 1000;

// A place counts as on a screen when its top-left corner lies on one; the rest of the window is
// not checked.
bool onAScreen(const WindowPlace& place)
{
    return QGuiApplication::screenAt(QPoint(place.x, place.y)) != nullptr;
}

} // namespace

ViewMemory::ViewMemory(ViewOptions& options, QObject* parent) : QObject(parent), m_options(options)
{
    m_delay = new QTimer(this);
    m_delay->setSingleShot(true);
    m_delay->setInterval(kSaveDelayMs);
    connect(m_delay, &QTimer::timeout, this, &ViewMemory::saveNow);
}

ViewMemory::~ViewMemory() = default;

QString ViewMemory::filePath()
{
    const QString prefs = App::prefsPath();
    return prefs.isEmpty() ? QString() : QFileInfo(prefs).absoluteDir().filePath(QStringLiteral("pixelwren.view"));
}

void ViewMemory::load()
{
    QFile file;
    // Only a regular file: a pipe at that name would block the start.
    if (!filePath().isEmpty() && OpenRegularFile(filePath(), file).ok())
        m_loaded = ParseViewState(file.read(kReadLimit).toStdString());
    // Because m_written starts as what was read, a run that changes nothing leaves the file
    // untouched.
    m_written = m_loaded;
    m_options.setNumberStyle(m_loaded.numbers);
    m_options.setSpritePairs(m_loaded.spritePairs);
    m_options.setPickerColumns(m_loaded.pickerColumns);
    m_options.setPickerZoom(m_loaded.pickerZoom);
}

void ViewMemory::placeMainWindow(QWidget& window) const
{
    if (m_loaded.mainWindow && onAScreen(*m_loaded.mainWindow))
        window.move(m_loaded.mainWindow->x, m_loaded.mainWindow->y);
}

bool ViewMemory::placePicker(QWidget& picker) const
{
    // The height is applied whatever happens to the place, so it holds even when this answers
    // false.
    if (m_loaded.pickerHeight > 0)
        picker.resize(picker.width(), m_loaded.pickerHeight);
    if (!m_loaded.picker || !onAScreen(*m_loaded.picker))
        return false;
    picker.move(m_loaded.picker->x, m_loaded.picker->y);
    return true;
}

void ViewMemory::follow(QWidget& mainWindow, QWidget& picker)
{
    m_mainWindow = &mainWindow;
    m_picker = &picker;
    mainWindow.installEventFilter(this);
    picker.installEventFilter(this);
    // With UniqueConnection, a second call to follow still leaves one connection, so an option
    // change is not scheduled twice.
    connect(&m_options, &ViewOptions::changed, this, &ViewMemory::scheduleSave, Qt::UniqueConnection);
}

bool ViewMemory::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Move || event->type() == QEvent::Resize)
        scheduleSave();
    // The event is passed on, so the windows still handle every move and resize themselves.
    return QObject::eventFilter(watched, event);
}

void ViewMemory::scheduleSave()
{
    // start() on a running single-shot timer restarts it: a drag with many moves writes once, a
    // second after the last.
    m_delay->start();
}

ViewState ViewMemory::current() const
{
    // Starting from m_written keeps fields this run cannot see, such as the place of a hidden
    // window, as the file holds them.
    ViewState state = m_written;
    state.numbers = m_options.numberStyle();
    state.spritePairs = m_options.spritePairs();
    state.pickerColumns = m_options.pickerColumns();
    state.pickerZoom = m_options.pickerZoom();
    if (m_mainWindow && m_mainWindow->isVisible())
        state.mainWindow = WindowPlace{m_mainWindow->x(), m_mainWindow->y()};
    if (m_picker && m_picker->isVisible()) {
        state.picker = WindowPlace{m_picker->x(), m_picker->y()};
        state.pickerHeight = m_picker->height();
    }
    return state;
}

void ViewMemory::saveNow()
{
    // Stopping the timer keeps a direct call from being followed by a second, redundant save a
    // moment later.
    m_delay->stop();
    const ViewState state = current();
    const QString path = filePath();
    if (state == m_written || path.isEmpty() || !QDir().mkpath(QFileInfo(path).absolutePath()))
        return;
    // A convenience, as the recent files are: a failure to keep it costs
    // nothing now and is not worth a message.
    const QByteArray text = QByteArray::fromStdString(FormatViewState(state));
    RemoveSaveLeftovers(path);
    const Status written = WriteNewFile(path, [&text](BinaryStream& out) {
        return out.write(reinterpret_cast<const std::uint8_t*>(text.constData()), text.size())
                   ? Status::success()
                   : Status::failure(Status::Code::FileNotWritten, out.errorString());
    });
    // m_written changes only on success, so after a failed write the next change tries again.
    if (written)
        m_written = state;
}

} // namespace pw
