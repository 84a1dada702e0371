#include "arrangementscontroller.h"

#include "dialogs.h"
#include "editorstate.h"
#include "filename.h"
#include "messages.h"
#include "problems.h"
#include "projectfile.h"
#include "tiledocument.h"

namespace pw {

ArrangementsController::ArrangementsController(TileDocument& document, EditorState& state, Dialogs& dialogs,
                                               QWidget* parent)
    : QObject(parent), m_doc(document), m_state(state), m_dialogs(dialogs), m_parent(parent)
{
    connect(&m_doc, &TileDocument::fileAdopted, this, &ArrangementsController::reportRead);
}

ArrangementsController::~ArrangementsController() = default;

void ArrangementsController::reportRead()
{
    const ProjectFileRead& read = m_doc.arrangements().lastRead();
    QString why;
    switch (read.kind) {
    case ProjectFileRead::Kind::Absent:
    case ProjectFileRead::Kind::Read: return;
    case ProjectFileRead::Kind::Damaged: why = messages::projectProblem(read.problem); break;
    case ProjectFileRead::Kind::Unreadable: why = messages::problem(read.unread); break;
    }
    m_dialogs.alert(m_parent, messages::projectNotRead(displayFileNameOf(ProjectFileFor(m_doc.path())), why));
}

bool ArrangementsController::saveBeside(const QString& filePath)
{
    const Status status = m_doc.arrangements().save(filePath);
    if (!status)
        m_dialogs.alert(m_parent, messages::projectNotSaved(displayFileNameOf(ProjectFileFor(filePath)),
                                                            messages::problem(status)));
    return bool(status);
}

} // namespace pw
