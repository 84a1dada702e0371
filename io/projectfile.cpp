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
    return info.dir().filePath(info.completeBaseName() + QStringLiteral(".pixelwren"));
}

ProjectFileRead ReadProjectFile(const QString& path)
{
    ProjectFileRead result;
    if (!pathExists(path))
        return result;
    std::vector<std::uint8_t> bytes;
    if (const Status read = ReadFileBytes(path, bytes, kMaxProjectFileBytes); !read) {
        result.kind = ProjectFileRead::Kind::Unreadable;
        result.unread = read;
        return result;
    }
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    std::optional<Project> project = ParseProject(text, &result.problem);
    if (!project) {
        result.kind = ProjectFileRead::Kind::Damaged;
        return result;
    }
    result.kind = ProjectFileRead::Kind::Read;
    result.project = std::move(*project);
    return result;
}

Status WriteProjectFile(const QString& path, const Project& project)
{
    const std::string text = FormatProject(project);
    return WriteFileBytes(path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

} // namespace pw
