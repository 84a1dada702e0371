#pragma once

#include "chr.h"
#include "guitest.h"

#include <deque>

namespace pw {

/// Base of the GUI tests that open a file the way the user does, change its
/// tiles, and save it.
class EditingTest : public GuiTest {
    Q_OBJECT
protected:
    /// Starts a fresh run on file through the open dialog, answering start-up's
    /// questions from answers in turn; reports whether the run came up. Answers
    /// left over are dropped, so that they cannot answer a later question.
    bool startWith(const QString& file, std::deque<int> answers = {});
    /// What the user does to change a tile: load it into a box, paint, press the box's Save.
    static void commit(std::int32_t tile, const TilePixels& pixels);
    /// File > Save.
    static void save();
    /// File > Save As, with target chosen in the save dialog.
    void saveAs(const QString& target);
};

} // namespace pw
