#pragma once

#include "project.h"
#include "status.h"

#include <QString>

namespace pw::messages {

/// What went wrong, in the words the user reads: a whole sentence where the
/// failure stands alone (a sheet, a range, a palette file), a clause where a
/// caller names the file first. The window and the command line both say it,
/// so it is written once, below both.
QString problem(const Status& status);

/// Why an image file could not be written: as problem(), but every failure of
/// the file's own save ends in a full stop, as the other image failures do.
QString imageWriteProblem(const Status& status);

/// Why a project file was not taken, as a clause after its name.
QString projectProblem(const ProjectProblem& problem);

} // namespace pw::messages
