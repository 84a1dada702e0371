#pragma once

#include "patch.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

namespace pw {

class Dialogs;
class TileDocument;

/// File > Create Patch and File > Apply Patch: the difference between an
/// original and the open file as Save would write it, as an IPS or BPS file,
/// and such a file applied to the open file's bytes.
class PatchController : public QObject {
    Q_OBJECT
public:
    /// open opens a file as File > Open does (asking about unsaved work
    /// first); it answers whether the file was opened.
    PatchController(TileDocument& document, Dialogs& dialogs, QWidget* parent,
                    std::function<bool(const QString&)> open);

    /// Asks for the original, whether to leave the header out and where to
    /// write, then writes the patch; false when nothing was written.
    bool createPatch();
    /// Asks for a patch, applies it to the open file's bytes, asks where the
    /// result goes, writes it there and opens it; false when nothing was written.
    bool applyPatch();

private:
    /// The file as Save would write it now; nullopt (the user told) on failure.
    std::optional<std::vector<std::uint8_t>> currentBytes();
    /// The original the user chooses; nullopt when cancelled or unreadable.
    std::optional<std::vector<std::uint8_t>> chooseOriginal();
    /// The patch's file and format; an empty path when cancelled.
    std::pair<QString, PatchFormat> choosePatchPath(const QString& suggested);
    /// Applies patch, asking about a file other than the one it was made for;
    /// nullopt (the user told) when refused or declined.
    std::optional<std::vector<std::uint8_t>> applyTo(const QString& patchName, Bytes patch, Bytes source);
    void noteOpened();
    QString fileName() const;

    TileDocument& m_doc;
    Dialogs& m_dialogs;
    QPointer<QWidget> m_parent;
    std::function<bool(const QString&)> m_open;
    /// The file as it was opened: saves change what the document keeps, and
    /// the untouched original is what a patch is usually made against.
    std::vector<std::uint8_t> m_opened;
    bool m_haveOpened = false;
};

} // namespace pw
