#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <utility>

namespace pw {

class ActionRegistry;
class Dialogs;
class FileController;
class TileDocument;

/// Where the tiles shown start in the file: Go to Offset, the moves by a byte
/// or a tile, Tiles From Whole File, and PRG data shown as tiles. Owns its
/// menu items' handlers, check marks and enabled states.
class RegionController : public QObject {
    Q_OBJECT
public:
    RegionController(TileDocument& document, FileController& files, ActionRegistry& actions, Dialogs& dialogs,
                     QWidget* parent);

    /// Whether the region can start at another byte: for PRG data shown as
    /// tiles, and for the whole file.
    bool regionMovable() const;
    /// The first and the last byte the region may start at now; first > last
    /// when it cannot move.
    std::pair<std::int64_t, std::int64_t> regionStarts() const;
    /// Starts the region at location, after asking about work that would be
    /// lost. True when it shows the tiles from there now; a save the user
    /// asked for first moves it once the file is written.
    bool moveRegionTo(std::int64_t location);
    /// Moves the region's start by delta bytes, stopping at either end; a
    /// beep when it cannot move at all.
    void moveRegionBy(std::int64_t delta);
    /// View > Go to Offset.
    void goToOffset();
    /// View > Tiles From Whole File.
    void toggleWholeFile();
    /// Shows the tiles from location again for work kept from an earlier run;
    /// false (the user told) when this file has no tiles there now.
    bool restoreRegion(std::int64_t location);

private:
    /// Enables the region's menu items for the file and the region shown.
    void followRegion();
    /// Asks about work that showing other tiles would lose, then runs proceed
    /// (after a save, when the user asked for one); not when cancelled.
    void leaveRegionThen(std::function<void()> proceed);
    /// Shows the tiles from location; toWholeFile when from the whole file.
    bool showRegionFrom(std::int64_t location, bool toWholeFile);

    TileDocument& m_doc;
    FileController& m_files;
    ActionRegistry& m_actions;
    Dialogs& m_dialogs;
    QPointer<QWidget> m_parent;
    /// View > Tiles From Whole File is on.
    bool m_wholeFile = false;
};

} // namespace pw
