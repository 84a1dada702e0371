#include "patchproblems.h"

namespace pw::messages {

QString crcText(std::uint32_t crc)
{
    return QStringLiteral("%1").arg(crc, 8, 16, QLatin1Char('0')).toUpper();
}

QString patchProblem(const PatchResult& result)
{
    using Kind = PatchResult::Kind;
    const QString offset = QString::number(result.offset);
    switch (result.kind) {
    case Kind::Done: break;
    case Kind::TooLargeForIps:
        return QStringLiteral("a file of %1 bytes is larger than the 16 MiB an IPS patch can describe")
            .arg(result.size);
    case Kind::NotAPatch:
        return QStringLiteral("it is neither an IPS patch (starting \"PATCH\") nor a BPS patch (starting \"BPS1\")");
    case Kind::Truncated: return QStringLiteral("it is cut short: it ends inside the record at byte %1").arg(offset);
    case Kind::TrailingData: return QStringLiteral("it has stray bytes after its end mark, at byte %1").arg(offset);
    case Kind::RecordPastEnd:
        return QStringLiteral("the record at byte %1 reaches past the end of the file it reads or writes").arg(offset);
    case Kind::PatchCrcMismatch:
        return QStringLiteral("it is damaged: its bytes give the CRC32 %1, not the %2 it was written with")
            .arg(crcText(result.actual), crcText(result.expected));
    case Kind::SourceCrcMismatch:
        return QStringLiteral("it was made for a file with the CRC32 %1, and this file's CRC32 is %2")
            .arg(crcText(result.expected), crcText(result.actual));
    case Kind::TargetCrcMismatch:
        return QStringLiteral("the patched file would have the CRC32 %1, not the %2 the patch promises")
            .arg(crcText(result.actual), crcText(result.expected));
    case Kind::TargetTooLarge:
        return QStringLiteral("it would make a file of %1 bytes, more than Pixelwren can hold").arg(result.size);
    }
    return {};
}

} // namespace pw::messages
