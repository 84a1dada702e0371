/*
 * Turns a ProjectProblem into the clause shown after a project file's name and a colon: each kind
 * picks a fixed wording and fills in its line, version, key or arrangement name.
 */
#include "projectproblems.h"

namespace pw::messages {

QString projectProblem(const ProjectProblem& problem)
{
    using Kind = ProjectProblem::Kind;
    const QString name = QString::fromStdString(problem.arrangement);
    const QString key = QString::fromStdString(problem.key);
    switch (problem.kind) {
    case Kind::None: return {};
    case Kind::NotJson: return QStringLiteral("it is not JSON text (line %1)").arg(problem.line);
    case Kind::NotAProject: return QStringLiteral("it is not a Pixelwren project");
    case Kind::NewerVersion:
        return QStringLiteral("it was written by a newer Pixelwren (project version %1)").arg(problem.version);
    case Kind::BadValue:
        // A problem outside any arrangement has an empty name, so the clause leaves the
        // arrangement out.
        if (name.isEmpty())
            return QStringLiteral("line %1: the value of \"%2\" is missing or wrong").arg(problem.line).arg(key);
        return QStringLiteral("line %1: the value of \"%2\" in the arrangement \"%3\" is missing or wrong")
            .arg(problem.line)
            .arg(key, name);
    case Kind::DuplicateName:
        return QStringLiteral("line %1: two arrangements are named \"%2\"").arg(problem.line).arg(name);
    }
    // Reached only for a kind outside the cases above, which gets an empty clause, as None does.
    return {};
}

} // namespace pw::messages
