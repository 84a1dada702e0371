/*
 * Words why a patch could not be made or applied. It picks the sentence by the status's code and
 * fills it from the status's numbers, shown as decimal sizes and offsets or as CRC-32 hex. Any
 * other code gives an empty string.
 */
#include "patchproblems.h"

#include <QCoreApplication>

namespace pw::messages {

QString crcText(std::uint32_t crc)
{
    // Pads to eight upper-case hex digits: 0x1a2b gives "00001A2B".
    return QStringLiteral("%1").arg(crc, 8, 16, QLatin1Char('0')).toUpper();
}

QString patchProblem(const Status& status)
{
    using Code = Status::Code;
    const auto& n = status.numbers;
    // Only the low 32 bits of numbers[i] are shown as the CRC.
    const auto crc = [&n](std::size_t i) { return crcText(std::uint32_t(n[i])); };
    // Sizes and offsets are kept as their bits.
    const auto number = [&n](std::size_t i) { return QString::number(std::uint64_t(n[i])); };
    switch (status.code) {
    case Code::PatchTooLargeForIps:
        return QCoreApplication::translate("PatchProblems",
                                           "a file of %1 bytes is larger than the 16 MiB an IPS patch can describe")
            .arg(number(0));
    case Code::NotAPatch:
        return QCoreApplication::translate(
            "PatchProblems", "it is neither an IPS patch (starting \"PATCH\") nor a BPS patch (starting \"BPS1\")");
    case Code::PatchTruncated:
        return QCoreApplication::translate("PatchProblems", "it is cut short: it ends inside the record at byte %1")
            .arg(number(0));
    case Code::PatchTrailingData:
        return QCoreApplication::translate("PatchProblems", "it has stray bytes after its end mark, at byte %1")
            .arg(number(0));
    case Code::PatchRecordPastEnd:
        return QCoreApplication::translate("PatchProblems",
                                           "the record at byte %1 reaches past the end of the file it reads or writes")
            .arg(number(0));
    case Code::PatchCrcMismatch:
        // numbers[0] holds the CRC the patch was written with and numbers[1] the one its bytes
        // give, hence the reversed order here.
        return QCoreApplication::translate("PatchProblems",
                                           "it is damaged: its bytes give the CRC32 %1, not the %2 it was written with")
            .arg(crc(1), crc(0));
    case Code::PatchSourceCrcMismatch:
        // numbers[0] is the source CRC the patch expects and numbers[1] this file's.
        return QCoreApplication::translate("PatchProblems",
                                           "it was made for a file with the CRC32 %1, and this file's CRC32 is %2")
            .arg(crc(0), crc(1));
    case Code::PatchTargetCrcMismatch:
        // numbers[0] is the target CRC the patch promises and numbers[1] the one the patched file
        // would have.
        return QCoreApplication::translate("PatchProblems",
                                           "the patched file would have the CRC32 %1, not the %2 the patch promises")
            .arg(crc(1), crc(0));
    case Code::PatchTargetTooLarge:
        return QCoreApplication::translate("PatchProblems",
                                           "it would make a file of %1 bytes, more than Pixelwren can hold")
            .arg(number(0));
    // An empty string tells the caller this code is not a patch problem.
    default: return {};
    }
}

} // namespace pw::messages
