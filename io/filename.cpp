/*
 * Moves file names between raw bytes and QString without losing any byte. decodeFileName reads
 * UTF-8 and turns each byte that does not start a valid character into a lone surrogate 0xDC00
 * plus the byte. encodeFileName reverses this, UTF-8 encoding the text between escapes and
 * emitting each escape as its byte. displayFileName replaces the escapes with U+FFFD for showing,
 * and recoverFileName goes back from such a lossy name by matching parts against folder entries.
 * absoluteFileName and canonicalFileName decode what the system returns, so the current folder and
 * resolved links keep their bytes.
 */
#include "filename.h"

#include <QDir>
#include <QFile>

#include <cstdlib>
#include <dirent.h>
#include <memory>
#include <unistd.h>

namespace pw {

namespace {

// Lone low surrogates stand for the bytes 0x80..0xFF that are not text.
constexpr char16_t kEscapeBase = 0xDC00;
constexpr char16_t kFirstEscape = 0xDC80;
constexpr char16_t kLastEscape = 0xDCFF;

/// The length of the UTF-8 character at data[i], or 0 where the bytes there
/// are no character (a stray continuation byte, one cut short, an overlong
/// form, a surrogate, beyond U+10FFFF).
int characterLength(const unsigned char* data, qsizetype size, qsizetype i, char32_t& code)
{
    const unsigned char lead = data[i];
    int length = 0;
    char32_t least = 0;
    // Leads 0xC0 and 0xC1 only ever start overlong two-byte forms, and leads from 0xF5 up would go
    // beyond U+10FFFF, so none of them start a character.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1F;
        least = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0F;
        least = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07;
        least = 0x10000;
    } else {
        return 0;
    }
    if (size - i < length)
        return 0;
    for (int k = 1; k < length; ++k) {
        if ((data[i + k] & 0xC0) != 0x80)
            return 0;
        code = (code << 6) | (data[i + k] & 0x3F);
    }
    // For example, E0 80 80 decodes to 0, below 0x800, so it is overlong; ED A0 80 decodes to
    // 0xD800, a surrogate; both are refused.
    if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return 0;
    return length;
}

bool isEscape(const QString& name, qsizetype i)
{
    const char16_t unit = name.at(i).unicode();
    // A low surrogate directly after a high one is half of a real character, not an escape; bytes
    // below 0x80 are always ASCII, so only 0xDC80..0xDCFF can be escapes.
    return unit >= kFirstEscape && unit <= kLastEscape && (i == 0 || !name.at(i - 1).isHighSurrogate());
}

} // namespace

QString decodeFileName(const QByteArray& bytes)
{
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qsizetype size = bytes.size();
    QString name;
    name.reserve(size);
    for (qsizetype i = 0; i < size;) {
        char32_t code = 0;
        if (data[i] < 0x80) {
            name.append(QChar(data[i]));
            ++i;
        } else if (const int length = characterLength(data, size, i, code); length > 0) {
            name.append(QString::fromUcs4(&code, 1));
            i += length;
        } else {
            // For example, a lone 0xC3 becomes U+DCC3.
            name.append(QChar(char16_t(kEscapeBase + data[i])));
            ++i;
        }
    }
    return name;
}

QByteArray encodeFileName(const QString& name)
{
    QByteArray bytes;
    bytes.reserve(name.size());
    qsizetype plain = 0; // where the text not yet encoded starts
    for (qsizetype i = 0; i < name.size(); ++i) {
        if (!isEscape(name, i))
            continue;
        // The text before the escape goes out as UTF-8 and then the escape as its single byte;
        // "a", U+DCFF, "b" encodes to 61 FF 62.
        bytes += QStringView(name).mid(plain, i - plain).toUtf8();
        bytes += char(name.at(i).unicode() - kEscapeBase);
        plain = i + 1;
    }
    bytes += QStringView(name).mid(plain).toUtf8();
    return bytes;
}

QString displayFileName(const QString& name)
{
    QString shown = name;
    for (qsizetype i = 0; i < shown.size(); ++i)
        if (isEscape(name, i))
            shown[i] = QChar::ReplacementCharacter;
    return shown;
}

QString displayFileNameOf(const QString& path)
{
    // With no slash, lastIndexOf gives -1, so the whole path is the name.
    return displayFileName(path.mid(path.lastIndexOf(QLatin1Char('/')) + 1));
}

QString recoverFileName(const QString& lossy)
{
    if (!lossy.contains(QChar::ReplacementCharacter))
        return lossy;
    // The path is absolute, so parts[0] is the empty text before the leading slash and is skipped.
    const QStringList parts = absoluteFileName(lossy).split(QLatin1Char('/'));
    QString path;
    for (qsizetype k = 1; k < parts.size(); ++k) {
        const QString& part = parts.at(k);
        QString found = part;
        if (part.contains(QChar::ReplacementCharacter)) {
            // While nothing has been built yet, the folder is the root.
            const QByteArray folder = encodeFileName(path.isEmpty() ? QStringLiteral("/") : path);
            // If the folder cannot be opened, dir is null, no entry matches, and the part stays as
            // typed.
            const std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.constData()), &::closedir);
            int matches = 0;
            while (dir) {
                const dirent* entry = ::readdir(dir.get());
                if (!entry)
                    break;
                const QByteArray entryName(entry->d_name);
                // QFile::decodeName shows the entry as Qt sees it; only the first match is taken,
                // but counting goes on so that an ambiguous part can be caught.
                if (QFile::decodeName(entryName) == part && ++matches == 1)
                    found = decodeFileName(entryName);
            }
            // Two entries that read alike: which one was meant cannot be told.
            // None: a new name, as typed.
            if (matches > 1)
                return lossy;
        }
        path += QLatin1Char('/') + found;
    }
    return path;
}

QString absoluteFileName(const QString& path)
{
    if (path.startsWith(QLatin1Char('/')))
        return QDir::cleanPath(path);
    // Read as bytes from getcwd, so that a current folder whose name is not UTF-8 keeps its bytes;
    // QDir::currentPath is used only when getcwd fails.
    const std::unique_ptr<char, void (*)(void*)> here(::getcwd(nullptr, 0), &std::free);
    if (!here)
        return QDir::cleanPath(QDir::currentPath() + QLatin1Char('/') + path);
    return QDir::cleanPath(decodeFileName(QByteArray(here.get())) + QLatin1Char('/') + path);
}

QString canonicalFileName(const QString& path)
{
    const std::unique_ptr<char, void (*)(void*)> real(::realpath(encodeFileName(path).constData(), nullptr),
                                                      &std::free);
    // realpath fails when any part of the path does not exist.
    return real ? decodeFileName(QByteArray(real.get())) : QString();
}

} // namespace pw
