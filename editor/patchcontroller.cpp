/*
 * Runs Create Patch and Apply Patch for the open document. On the first fileBytesChanging after a
 * fileAdopted, it copies the file's bytes, so "the file as opened" still means those bytes after a
 * save has rewritten them. Creating a patch compares an original with the document written whole
 * into memory, and writes the result as IPS or BPS. Applying a patch reads a patch file and
 * applies it to the document's current bytes, retrying past an iNES header when the checksum does
 * not match. It opens the result in a fresh Document and hands that to the OpenUntitled callback,
 * which takes the open file's place.
 */
#include "patchcontroller.h"

#include "bytesfile.h"
#include "dialogs.h"
#include "filename.h"
#include "messages.h"
#include "patchproblems.h"
#include "problems.h"
#include "tiledocument.h"

#include <QDir>
#include <QFileInfo>
#include <QWidget>

#include <memory>

namespace pw {

namespace {

QString nameOf(const QString& path)
{
    return displayFileNameOf(path);
}

QString why(const Status& status)
{
    return messages::problem(status);
}

/// path with its extension replaced by suffix ("hack.nes" -> "hack.ips").
QString withSuffix(const QString& path, const QString& suffix)
{
    // Only the last suffix is replaced: "a/hack.v1.nes" becomes "a/hack.v1.ips".
    const QFileInfo info(path);
    return info.dir().filePath(info.completeBaseName() + suffix);
}

// The values are the indexes of the buttons in patchOriginalChoices and patchApplyWhereChoices.
// Any other answer, such as the cancel button, counts as cancelling.
enum OriginalChoice { AsOpened, OtherFile };
enum ApplyWhere { WholeFile, AfterHeader };

} // namespace

PatchController::PatchController(TileDocument& document, Dialogs& dialogs, QWidget* parent, OpenUntitled openUntitled)
    : QObject(parent), m_doc(document), m_dialogs(dialogs), m_parent(parent), m_openUntitled(std::move(openUntitled))
{
    // Dropping the copy here lets the next fileBytesChanging take a new one for the adopted file.
    connect(&m_doc, &TileDocument::fileAdopted, this, [this] {
        m_opened.clear();
        m_haveOpened = false;
    });
    connect(&m_doc, &TileDocument::fileBytesChanging, this, &PatchController::noteOpened);
}

void PatchController::noteOpened()
{
    // Kept only once a save is about to change them: most runs never pay for the copy.
    if (!m_haveOpened && m_doc.isOpen()) {
        m_opened = m_doc.core().fileBytes();
        m_haveOpened = true;
    }
}

QString PatchController::fileName() const
{
    return m_doc.displayName();
}

// Inserts " (patched)" before the last suffix: "roms/game.nes" gives "roms/game (patched).nes",
// and a name without a suffix just gets the words appended.
QString PatchController::patchedPath(const QString& path)
{
    const QFileInfo info(path);
    QString name = info.completeBaseName() + QStringLiteral(" (patched)");
    if (!info.suffix().isEmpty())
        name += QLatin1Char('.') + info.suffix();
    return info.dir().filePath(name);
}

std::optional<std::vector<std::uint8_t>> PatchController::currentBytes()
{
    MemoryStream out;
    // Writing the whole document in memory brings unsaved edits into the bytes. A failure is
    // reported here, so callers only stop.
    if (const Status written = m_doc.core().writeWhole(out); !written) {
        m_dialogs.alert(m_parent, messages::patchFileUnreadable(fileName(), why(written)));
        return std::nullopt;
    }
    return out.bytes();
}

std::optional<std::vector<std::uint8_t>> PatchController::chooseOriginal()
{
    bool uncommitted = false;
    for (int box = 0; box < kBoxCount; ++box)
        uncommitted = uncommitted || m_doc.boxUncommitted(box);
    const int choice = m_dialogs.choose(m_parent, messages::patchOriginal(fileName(), uncommitted),
                                        messages::patchOriginalChoices());
    if (choice == AsOpened)
        return m_haveOpened ? m_opened : m_doc.core().fileBytes();
    if (choice != OtherFile)
        return std::nullopt;
    const QString path = m_dialogs.openFile(m_parent);
    if (path.isEmpty())
        return std::nullopt;
    Result<std::vector<std::uint8_t>> read = ReadFileBytes(path, std::int64_t(kMaxPatchTarget));
    if (!read) {
        m_dialogs.alert(m_parent, messages::patchFileUnreadable(nameOf(path), why(read.status)));
        return std::nullopt;
    }
    return std::move(read.value);
}

std::pair<QString, PatchFormat> PatchController::choosePatchPath(const QString& suggested)
{
    const QString path = m_dialogs.saveFile(m_parent, suggested);
    if (path.isEmpty())
        return {};
    if (const std::optional<PatchFormat> format = PatchFormatOfName(path.toStdString()))
        return {path, *format};
    // Button 0 is IPS, 1 is BPS, and anything else cancels with an empty path.
    switch (m_dialogs.choose(m_parent, messages::patchFormat(nameOf(path)), messages::patchFormatChoices())) {
    case 0: return {path, PatchFormat::Ips};
    case 1: return {path, PatchFormat::Bps};
    default: return {};
    }
}

bool PatchController::createPatch()
{
    if (!m_doc.isOpen())
        return false;
    std::optional<std::vector<std::uint8_t>> original = chooseOriginal();
    if (!original)
        return false;
    const std::optional<std::vector<std::uint8_t>> modified = currentBytes();
    if (!modified)
        return false;
    PatchOptions options;
    // The header question is asked when either side has an iNES header, and the header is left out
    // only on Yes.
    if (HasInesHeader(*original) || HasInesHeader(*modified))
        options.skipHeader = m_dialogs.question(m_parent, messages::patchLeaveHeaderOut()) == Dialogs::Yes;
    auto [path, format] = choosePatchPath(withSuffix(m_doc.suggestedPath(), QStringLiteral(".ips")));
    if (path.isEmpty())
        return false;
    Result<std::vector<std::uint8_t>> made = CreatePatch(format, *original, *modified, options);
    if (made.status.code == Status::Code::PatchTooLargeForIps) {
        if (m_dialogs.question(m_parent, messages::patchTooLargeForIps(made.status)) != Dialogs::Yes)
            return false;
        // The new path is taken as BPS whatever its name says, since the patch is remade as BPS
        // below.
        path = m_dialogs.saveFile(m_parent, withSuffix(path, QStringLiteral(".bps")));
        if (path.isEmpty())
            return false;
        made = CreatePatch(PatchFormat::Bps, *original, *modified, options);
    }
    if (const Status written = WriteFileBytes(path, made.value); !written) {
        m_dialogs.alert(m_parent, messages::patchNotWritten(nameOf(path), why(written)));
        return false;
    }
    return true;
}

std::optional<std::vector<std::uint8_t>> PatchController::applyTo(const QString& patchName, Bytes patch, Bytes source)
{
    PatchOptions options;
    // Only IPS patches on a headered source ask where to apply, and BPS patches go by their
    // checksum below.
    if (HasInesHeader(source)) {
        if (DetectPatchFormat(patch) == PatchFormat::Ips) {
            const int where
                = m_dialogs.choose(m_parent, messages::patchApplyWhere(patchName), messages::patchApplyWhereChoices());
            if (where != WholeFile && where != AfterHeader)
                return std::nullopt;
            options.skipHeader = where == AfterHeader;
        }
    }
    Result<std::vector<std::uint8_t>> applied = ApplyPatch(patch, source, options);
    if (applied.status.code == Status::Code::PatchSourceCrcMismatch && HasInesHeader(source)) {
        // A BPS patch made without the header names the CRC of what follows it.
        PatchOptions afterHeader = options;
        afterHeader.skipHeader = true;
        // The header-less try replaces the first result unless it also mismatches, so its own
        // error, if any, is what gets reported.
        if (Result<std::vector<std::uint8_t>> second = ApplyPatch(patch, source, afterHeader);
            second.status.code != Status::Code::PatchSourceCrcMismatch) {
            applied = std::move(second);
        }
    }
    if (applied.status.code == Status::Code::PatchSourceCrcMismatch) {
        if (m_dialogs.question(m_parent, messages::patchForOtherFile(patchName, fileName(), applied.status))
            != Dialogs::Yes)
            return std::nullopt;
        options.ignoreSourceCrc = true;
        // Forcing past the checksum keeps the user's original options, not the header-less retry.
        applied = ApplyPatch(patch, source, options);
    }
    if (!applied) {
        m_dialogs.alert(m_parent, messages::patchRefused(patchName, messages::patchProblem(applied.status)));
        return std::nullopt;
    }
    return std::move(applied.value);
}

bool PatchController::readResult(const QString& patchName, std::vector<std::uint8_t> bytes, Document& into)
{
    MemoryStream stream(std::move(bytes));
    Result<Opening> result = into.open(stream);
    // The bytes are opened as a file would be, including the question before showing PRG banks as
    // tiles when there are no CHR banks.
    if (result.value.needsPrgConfirmation) {
        if (m_dialogs.question(m_parent, messages::noChrBanks()) != Dialogs::Yes)
            return false;
        result = into.open(stream, true);
    }
    if (!Opened(result)) {
        m_dialogs.alert(m_parent, messages::patchResultRefused(patchName, messages::problem(result.status)));
        return false;
    }
    return true;
}

bool PatchController::applyPatch()
{
    if (!m_doc.isOpen() || !m_openUntitled)
        return false;
    const QString patchPath = m_dialogs.openFile(m_parent);
    if (patchPath.isEmpty())
        return false;
    const Result<std::vector<std::uint8_t>> read = ReadFileBytes(patchPath, std::int64_t(kMaxPatchTarget));
    if (!read) {
        m_dialogs.alert(m_parent, messages::patchFileUnreadable(nameOf(patchPath), why(read.status)));
        return false;
    }
    const std::vector<std::uint8_t>& patch = read.value;
    const std::optional<std::vector<std::uint8_t>> source = currentBytes();
    if (!source)
        return false;
    const QString patchName = nameOf(patchPath);
    std::optional<std::vector<std::uint8_t>> result = applyTo(patchName, patch, *source);
    if (!result)
        return false;
    // Every refusal comes before the question about unsaved work: a patch
    // that cannot be used asks nothing more and changes nothing.
    Document patched;
    if (!readResult(patchName, std::move(*result), patched))
        return false;
    const QString sourceName = m_doc.displayName();
    // A patch on a result not saved yet is still that result, with its name.
    const bool untitled = m_doc.isUntitled();
    // Patching a result that was never saved keeps its name and suggested path, instead of nesting
    // "patched from" names.
    const QString name = untitled ? sourceName : messages::untitledPatched(sourceName);
    const QString suggested = untitled ? m_doc.suggestedPath() : patchedPath(m_doc.path());
    // The flag is shared with the callback, so the method reports true only when m_openUntitled
    // ran the callback before returning, that is, only when the patched document was actually
    // taken up.
    auto opened = std::make_shared<bool>(false);
    m_openUntitled(std::move(patched), name, suggested, [this, patchName, sourceName, opened] {
        *opened = true;
        m_doc.tellStatus(messages::patchAppliedUnsaved(patchName, sourceName));
    });
    return *opened;
}

} // namespace pw
