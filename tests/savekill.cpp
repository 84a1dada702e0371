// Saves a file again and again, each time with every tile changed, until it is
// killed: the subject of the kill test. With --in-place it writes the tiles
// over the old ones instead, as saving did before it became crash-safe. With
// --recovery it edits as the window does and keeps its recovery after every
// edit; with --recovery-and-save it also saves every other round, as a second
// instance of the editor on the same file would.
#include "document.h"
#include "filestream.h"
#include "problems.h"
#include "recoverykeeper.h"
#include "savefile.h"
#include "tiledocument.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstring>

using namespace pw;

namespace {

int keepRecovery(const QString& path, bool alsoSave)
{
    auto file = std::make_unique<FileStream>();
    TileDocument document;
    if (!file->open(path) || !Opened(document.core().open(*file)))
        return 1;
    document.adoptFile(path, std::move(file));
    RecoveryKeeper keeper(document);
    // Each instance paints its own tile, so that the other's saves never make
    // its work the file's content.
    const int box = alsoSave ? 0 : 1;
    for (long round = 1;; ++round) {
        TilePixels pixels{};
        pixels.fill(std::uint8_t(round % 4));
        document.setBoxPixels(box, pixels, QStringLiteral("Paint"));
        document.commitBox(box);
        if (!keeper.writeNow())
            return 1;
        if (alsoSave && round % 2 == 0) {
            if (const Result<SaveOutcome> saved = SaveDocument(document.core(), path, *document.file()); !saved) {
                std::fprintf(stderr, "savekill: %s\n", qPrintable(messages::problem(saved.status)));
                return 1;
            }
            document.markSaved();
            keeper.writeNow();
        }
        std::printf("%ld\n", round);
        std::fflush(stdout);
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: savekill FILE [--in-place | --recovery | --recovery-and-save]\n");
        return 2;
    }
    const QString path = QString::fromLocal8Bit(argv[1]);
    const char* mode = argc > 2 ? argv[2] : "";
    if (std::strncmp(mode, "--recovery", 10) == 0) {
        QCoreApplication app(argc, argv);
        return keepRecovery(path, std::strcmp(mode, "--recovery-and-save") == 0);
    }
    const bool inPlace = std::strcmp(mode, "--in-place") == 0;
    RemoveSaveLeftovers(path);
    for (long round = 1;; ++round) {
        FileStream file;
        Document document;
        if (!file.open(path) || !Opened(document.open(file)))
            return 1;
        // Every tile flips to the other of the two versions the test expects.
        for (std::int32_t t = 1; t <= document.total(); ++t) {
            TileBytes bytes = document.bank().tileBytes(t);
            for (std::uint8_t& b : bytes)
                b ^= 0xFF;
            document.setTileBytes(t, bytes);
        }
        Status status;
        if (inPlace) {
            status = document.writeRegion(file);
            if (status && !file.flush())
                status = Status::failure(Status::Code::SaveNotSynced, file.errorString());
        } else {
            status = SaveDocument(document, path, file).status;
        }
        if (!status) {
            std::fprintf(stderr, "savekill: %s\n", qPrintable(messages::problem(status)));
            return 1;
        }
        std::printf("%ld\n", round);
        std::fflush(stdout);
    }
}
