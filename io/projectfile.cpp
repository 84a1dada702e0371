/*
 * Finds, reads and writes the project file that sits beside an opened file. Byte input and output
 * go to ReadFileBytes and WriteFileBytes, and the text goes through ParseProject and
 * FormatProject.
 */
#include "projectfile.h"

#include "bytesfile.h"
#include "fileaccess.h"

#include <QDir>
#include <QFileInfo>

#include <span>
#include <string_view>
#include <vector>

namespace pw {

QString ProjectFileFor(const QString& file)
{
    const QFileInfo info(file);
    // "/roms/game.v1.nes" gives the base "game.v1", so its project file is
    // "/roms/game.v1.pixelwren".
    return info.dir().filePath(info.completeBaseName() + QStringLiteral(".pixelwren"));
}

Result<Project> ReadProjectFile(const QString& path)
{
    // A missing project file gives a default Result, not a read failure.
    if (!pathExists(path))
        return {};
    Result<std::vector<std::uint8_t>> read = ReadFileBytes(path, kMaxProjectFileBytes);
    if (!read)
        return {std::move(read.status), {}};
    const std::vector<std::uint8_t>& bytes = read.value;
    // The bytes are parsed in place as text, with no copy.
    return ParseProject(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

Status WriteProjectFile(const QString& path, const Project& project)
{
    const std::string text = FormatProject(project);
    return WriteFileBytes(path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

} // namespace pw
