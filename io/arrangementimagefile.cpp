#include "arrangementimagefile.h"

#include "screenimagefile.h"

#include <QBuffer>
#include <QImageWriter>

namespace pw {

namespace {

constexpr QRgb kOpaque = 0xFF000000u;

} // namespace

SetDisplayColours SetDisplayColoursOf(const PaletteSets& sets, const MasterPalette& master)
{
    SetDisplayColours colours{};
    for (int s = 0; s < kPaletteSetCount; ++s) {
        const std::array<Rgb, kColoursPerSet> rgb = SetColours(sets, s, master);
        for (int v = 0; v < kColoursPerSet; ++v)
            colours[std::size_t(s)][std::size_t(v)] = std::uint32_t(rgb[std::size_t(v)].r) << 16
                                                      | std::uint32_t(rgb[std::size_t(v)].g) << 8
                                                      | rgb[std::size_t(v)].b;
    }
    return colours;
}

QImage ArrangementImage(const ArrangementPicture& picture, const SetDisplayColours& colours)
{
    if (picture.width <= 0 || picture.height <= 0)
        return {};
    QImage image(picture.width, picture.height, QImage::Format_Indexed8);
    for (int y = 0; y < picture.height; ++y)
        std::copy_n(picture.indices.data() + std::size_t(y) * std::size_t(picture.width), picture.width,
                    image.scanLine(y));
    QList<QRgb> table;
    for (const DisplayColours& set : colours)
        for (std::uint32_t colour : set)
            table.append(kOpaque | colour);
    table.append(qRgba(0, 0, 0, 0));
    image.setColorTable(table);
    return image;
}

Status EncodeArrangementPng(const ArrangementPicture& picture, const SetDisplayColours& colours, QByteArray& png)
{
    png.clear();
    const QImage image = ArrangementImage(picture, colours);
    if (image.isNull())
        return Status::failure(Status::Code::NoTilesToWrite);
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    if (!writer.write(image))
        return Status::failure(Status::Code::PngNotMade, writer.errorString().toStdString());
    return Status::success();
}

ArrangementImport ImportArrangementImage(const Arrangement& arrangement, const QImage& image,
                                         const SetDisplayColours& colours, const TileBank& bank)
{
    if (image.format() != QImage::Format_Indexed8) {
        QImage converted;
        return ImportArrangementPicture(arrangement, ArgbSource(image, converted), colours, bank);
    }
    const QList<QRgb> table = image.colorTable();
    static_assert(sizeof(QRgb) == sizeof(std::uint32_t));
    SourceImage source;
    source.kind = SourceImage::Kind::Indexed;
    source.width = image.width();
    source.height = image.height();
    source.pixels = image.constBits();
    source.bytesPerLine = std::size_t(image.bytesPerLine());
    source.palette = table.isEmpty() ? nullptr : reinterpret_cast<const std::uint32_t*>(table.constData());
    source.paletteSize = int(table.size());
    return ImportArrangementPicture(arrangement, source, colours, bank);
}

} // namespace pw
