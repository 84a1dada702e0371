// Saves a file again and again, each time with every tile changed, until it is
// killed: the subject of the kill test. With --in-place it writes the tiles
// over the old ones instead, as saving did before it became crash-safe.
#include "document.h"
#include "filestream.h"
#include "savefile.h"

#include <cstdio>
#include <cstring>

using namespace pw;

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: savekill FILE [--in-place]\n");
        return 2;
    }
    const QString path = QString::fromLocal8Bit(argv[1]);
    const bool inPlace = argc > 2 && std::strcmp(argv[2], "--in-place") == 0;
    RemoveSaveLeftovers(path);
    for (long round = 1;; ++round) {
        FileStream file;
        Document document;
        if (!file.open(path) || !document.open(file).opened())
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
                status = Status::failure(file.errorString());
        } else {
            status = SaveDocument(document, path, file);
        }
        if (!status) {
            std::fprintf(stderr, "savekill: %s\n", status.message.c_str());
            return 1;
        }
        std::printf("%ld\n", round);
        std::fflush(stdout);
    }
}
