// pixelwren arrangement list, export and import: the arrangements kept in
// FILE's project file, as pictures a build or a paint program can use. The
// tiles an import changes are written as import writes them; the project file
// itself is only read.
#include "commandline.h"

#include "arrangementimagefile.h"
#include "bytesfile.h"
#include "commandline_common.h"
#include "document.h"
#include "fileaccess.h"
#include "filestream.h"
#include "messages.h"
#include "problems.h"
#include "projectfile.h"
#include "savefile.h"
#include "sheetimagefile.h"

#include <cstdio>
#include <string>

namespace pw {

namespace {

using cli::fail;
using cli::fromLocal;
using cli::kDone;
using cli::local;

/// The project file of FILE, named as FILE was ("game.pixelwren" for "game.nes", not "./game.pixelwren").
QString projectPath(const QString& file)
{
    const QString path = ProjectFileFor(file);
    return path.startsWith(QStringLiteral("./")) && !file.startsWith(QStringLiteral("./")) ? path.mid(2) : path;
}

/// The project of FILE, read whole; on failure prints why and sets status.
std::optional<Project> readProject(const QString& file, int& status)
{
    const QString path = projectPath(file);
    Result<Project> read = ReadProjectFile(path);
    if (!read) {
        status = fail(path, messages::cli::projectNotRead(messages::cli::problem(read.status)));
        return std::nullopt;
    }
    return std::move(read.value);
}

/// The arrangement NAME of FILE's project; on failure prints why and sets status.
std::optional<Arrangement> findArrangement(const QString& file, const std::string& name, int& status)
{
    if (!pathExists(file)) {
        status = fail(file, messages::cli::noSuchFile());
        return std::nullopt;
    }
    const std::optional<Project> project = readProject(file, status);
    if (!project)
        return std::nullopt;
    if (const Arrangement* found = project->find(name))
        return *found;
    status = fail(file, messages::cli::noArrangement(name));
    return std::nullopt;
}

/// The colours every picture of an arrangement is made and read in: the
/// editor's starting sets, so that the same file gives the same picture on
/// every machine.
SetDisplayColours pictureColours()
{
    return SetDisplayColoursOf(PaletteSets::defaults(), DefaultMasterPalette());
}

} // namespace

int RunArrangementList(const cli::Invocation& invocation)
{
    const QString file = fromLocal(invocation.arguments.at(0));
    if (!pathExists(file))
        return fail(file, messages::cli::noSuchFile());
    int status = kDone;
    const std::optional<Project> project = readProject(file, status);
    if (!project)
        return status;
    std::string text;
    for (const Arrangement& a : project->arrangements)
        text += messages::cli::arrangementLine(a.name, a.kind == ArrangementKind::Nametable, a.width, a.height);
    std::fputs(text.c_str(), stdout);
    return kDone;
}

int RunArrangementExport(const cli::Invocation& invocation)
{
    const QString file = fromLocal(invocation.arguments.at(0));
    const std::string& name = invocation.arguments.at(1);
    const QString out = fromLocal(invocation.arguments.at(2));
    int status = kDone;
    const std::optional<Arrangement> arrangement = findArrangement(file, name, status);
    if (!arrangement)
        return status;
    if (SameFile(out, file) || SameFile(out, projectPath(file)))
        return fail(out, messages::cli::outputIsInput(local(SameFile(out, file) ? file : projectPath(file))));
    QFile readable;
    Document document;
    if (const std::string why = cli::openForReading(file, invocation.has("--prg-as-tiles"), readable, document);
        !why.empty())
        return fail(file, why);
    const Result<QByteArray> encoded = EncodeArrangementPng(*arrangement, document.bank(), pictureColours());
    if (!encoded)
        return fail(out, messages::cli::problem(encoded.status));
    const QByteArray& png = encoded.value;
    if (const Status written = WriteFileBytes(
            out, std::span(reinterpret_cast<const std::uint8_t*>(png.constData()), std::size_t(png.size())));
        !written)
        return fail(out, messages::cli::nothingWritten(messages::cli::problem(written) + "."));
    return kDone;
}

int RunArrangementImport(const cli::Invocation& invocation)
{
    const QString file = fromLocal(invocation.arguments.at(0));
    const std::string& name = invocation.arguments.at(1);
    const QString imagePath = fromLocal(invocation.arguments.at(2));
    const std::optional<std::string> outputName = invocation.value("--output");
    const QString output = outputName ? fromLocal(*outputName) : QString();
    const bool prgAsTiles = invocation.has("--prg-as-tiles");
    // The copy must replace neither the picture nor the project file.
    if (!output.isEmpty() && (SameFile(output, imagePath) || SameFile(output, projectPath(file))))
        return fail(output,
                    messages::cli::outputIsInput(local(SameFile(output, imagePath) ? imagePath : projectPath(file))));
    int status = kDone;
    const std::optional<Arrangement> arrangement = findArrangement(file, name, status);
    if (!arrangement)
        return status;
    if (!pathExists(imagePath))
        return fail(imagePath, messages::cli::noSuchFile());
    Result<QImage> decoded = ReadImageFile(imagePath);
    if (!decoded)
        return fail(imagePath, messages::cli::problem(decoded.status));
    QImage& image = decoded.value;

    const bool inPlace = output.isEmpty() || SameFile(output, file);
    Document document;
    FileStream writable;
    QFile readable;
    const std::string why = inPlace ? cli::openForWriting(file, prgAsTiles, writable, document)
                                    : cli::openForReading(file, prgAsTiles, readable, document);
    if (!why.empty())
        return fail(file, why);
    const Result<ArrangementImport> read
        = ImportArrangementImage(*arrangement, image, pictureColours(), document.bank());
    if (!read)
        return fail(imagePath, messages::cli::pictureNotArrangementSize(image.width(), image.height(), name,
                                                                        arrangement->width, arrangement->height));
    const ArrangementImport& imported = read.value;
    image = QImage();
    for (const auto& [tile, pixels] : imported.tiles)
        document.setTile(tile, pixels);
    if (const int written = cli::writeImported(document, file, inPlace ? QString() : output, writable);
        written != kDone)
        return written;
    if (imported.approximated > 0)
        std::fputs(messages::cli::setColoursApproximated(local(imagePath), imported.approximated).c_str(), stderr);
    if (imported.conflicts > 0)
        std::fputs(messages::cli::sharedTileConflicts(local(imagePath), imported.conflicts).c_str(), stderr);
    return kDone;
}

} // namespace pw
