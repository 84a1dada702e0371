#pragma once

#include "document.h"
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
    /// Puts a document with no file behind it in place of the open one, as
    /// File > Open does (asking about unsaved work first): the bytes, the name
    /// it is shown by and the path Save suggests; then runs once they are in
    /// place (not when the user cancelled), which may be after a save.
    using OpenUntitled = std::function<void(Document&& bytes, const QString& name, const QString& suggestedPath,
                                            std::function<void()> then)>;

    PatchController(TileDocument& document, Dialogs& dialogs, QWidget* parent, OpenUntitled openUntitled);

    /// Asks for the original, whether to leave the header out and where to
    /// write, then writes the patch; false when nothing was written.
    bool createPatch();
    /// Asks for a patch, applies it to the open file's bytes and opens the
    /// result as a new, unsaved document; the open file is never changed.
    /// False when the result is not open now: refused, cancelled, or waiting
    /// for a save the user asked for first.
    bool applyPatch();

    /// Where Save suggests putting a patch's result applied to the file at
    /// path: beside it, "game.nes" -> "game (patched).nes".
    static QString patchedPath(const QString& path);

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
    /// The patched bytes read as a file is at opening; false (the user told)
    /// when refused or declined.
    bool readResult(const QString& patchName, std::vector<std::uint8_t> bytes, Document& into);
    void noteOpened();
    QString fileName() const;

    TileDocument& m_doc;
    Dialogs& m_dialogs;
    QPointer<QWidget> m_parent;
    OpenUntitled m_openUntitled;
    /// The file as it was opened: saves change what the document keeps, and
    /// the untouched original is what a patch is usually made against.
    std::vector<std::uint8_t> m_opened;
    bool m_haveOpened = false;
};

} // namespace pw
