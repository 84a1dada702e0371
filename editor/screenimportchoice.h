// What File > Import Screen… asks, and what it shows while asking.
#pragma once

#include <QImage>
#include <QString>

#include <cstdint>

namespace pw {

/// The options of a screen's import, as the screen command has them.
struct ScreenImportChoice {
    /// Each repeated tile stored once (and tiles the pattern table already
    /// holds reused); otherwise every cell gets a tile of its own.
    bool dedupe = true;
    /// Which pattern table (256 tiles each, 0 first) takes the new tiles when
    /// no tiles are selected in the picker.
    int patternTable = 0;
    /// The sets chosen from the picture's colours; otherwise the document's
    /// background sets 0-3.
    bool setsFromPicture = true;
    /// The master palette the picture's colours are matched in; empty: the document's.
    QString masterFile;

    bool operator==(const ScreenImportChoice&) const = default;
};

/// What a choice would give: the screen as it will show, the pixels that do
/// not show as drawn marked, and a sentence; or why it cannot be imported.
struct ScreenImportPreview {
    QImage picture;
    QString text;
    bool ok = false;
};

} // namespace pw
