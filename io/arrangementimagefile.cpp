/*
 * Turns an arrangement into an indexed PNG and reads an image back into the tiles the
 * arrangement's cells show. SetDisplayColoursOf packs each set's screen colours into 0xRRGGBB, and
 * the same colours then serve as the PNG's palette and as the reference for reading an image back.
 * The local helper renders the arrangement and copies its indices row by row into an 8-bit indexed
 * QImage, which EncodeArrangementPng passes to EncodePng. ImportArrangementImage hands an indexed
 * image's raw indices and palette to ImportArrangementPicture, and any other format goes in
 * through ArgbSource instead.
 */
#include "arrangementimagefile.h"

#include "screenimagefile.h"
#include "sheetimagefile.h"

namespace pw {

SetDisplayColours SetDisplayColoursOf(const PaletteSets& sets, const MasterPalette& master)
{
    SetDisplayColours colours{};
    for (int s = 0; s < kPaletteSetCount; ++s) {
        const std::array<Rgb, kColoursPerSet> rgb = SetColours(sets, s, master);
        for (int v = 0; v < kColoursPerSet; ++v) {
            const Rgb& c = rgb[std::size_t(v)];
            // For example, r 0x12, g 0x34, b 0x56 packs to 0x123456.
            colours[std::size_t(s)][std::size_t(v)] = std::uint32_t(c.r) << 16 | std::uint32_t(c.g) << 8 | c.b;
        }
    }
    return colours;
}

namespace {

QImage arrangementImage(const Arrangement& arrangement, const TileBank& bank, const SetDisplayColours& colours)
{
    const ArrangementPicture picture = RenderArrangement(arrangement, bank);
    // An arrangement that renders to nothing gives a null image, and EncodePng decides what that
    // means.
    if (picture.width <= 0 || picture.height <= 0)
        return {};
    QImage image(picture.width, picture.height, QImage::Format_Indexed8);
    QList<QRgb> table;
    for (const DisplayColours& set : colours)
        for (std::uint32_t colour : set)
            table.push_back(0xFF000000u | colour);
    // Appended after every set colour, so set s value v keeps index s * kColoursPerSet + v; the
    // others get alpha 0xFF to be fully opaque.
    table.push_back(0x00000000u);
    image.setColorTable(table);
    for (int y = 0; y < picture.height; ++y)
        std::copy_n(picture.indices.begin() + std::ptrdiff_t(y) * picture.width, picture.width, image.scanLine(y));
    return image;
}

} // namespace

Result<QByteArray> EncodeArrangementPng(const Arrangement& arrangement, const TileBank& bank,
                                        const SetDisplayColours& colours)
{
    return EncodePng(arrangementImage(arrangement, bank, colours));
}

Result<ArrangementImport> ImportArrangementImage(const Arrangement& arrangement, const QImage& image,
                                                 const SetDisplayColours& colours, const TileBank& bank)
{
    // An indexed image keeps its indices, which name the set and the value
    // in a picture exported from here; any other is read by colour.
    if (image.format() == QImage::Format_Indexed8) {
        const QList<QRgb> table = image.colorTable();
        SourceImage source;
        source.kind = SourceImage::Kind::Indexed;
        source.width = image.width();
        source.height = image.height();
        source.pixels = image.constBits();
        // Rows in the image may be padded, so the reader is given the real stride.
        source.bytesPerLine = std::size_t(image.bytesPerLine());
        // Points into table, which outlives the call below; QRgb is a 32-bit unsigned value.
        source.palette = reinterpret_cast<const std::uint32_t*>(table.constData());
        source.paletteSize = int(table.size());
        return ImportArrangementPicture(arrangement, source, colours, bank);
    }
    // Declared here so that whatever ArgbSource keeps in it lives until the import returns.
    QImage converted;
    return ImportArrangementPicture(arrangement, ArgbSource(image, converted), colours, bank);
}

} // namespace pw
