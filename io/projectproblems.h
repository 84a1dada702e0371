#pragma once

#include "project.h"

#include <QString>

namespace pw::messages {

/// Why a project file was not read, as a clause to follow its name and a
/// colon. The window and the command line both say it, so it is written once,
/// below both.
QString projectProblem(const ProjectProblem& problem);

} // namespace pw::messages
