/*
 * Builds two top-level windows over the document's arrangement list. One edits a single
 * arrangement through its canvas, and the other lists every arrangement and hands the current row
 * to the controller. Both keep a reference to the document and listen to its listChanged signal.
 * The single window closes itself once its id no longer resolves, and the list window rebuilds its
 * rows. The buttons in both only forward to ArrangementsController methods, and neither window
 * holds any arrangement data beyond an id.
 */
#include "arrangementwindow.h"

#include "arrangementcanvas.h"
#include "arrangementscontroller.h"
#include "tiledocument.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>

namespace pw {

namespace {

// Tab focus only, so a mouse click on the button does not move keyboard focus onto it.
QPushButton* button(QWidget* parent, const char* name, const QString& text)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setFocusPolicy(Qt::TabFocus);
    return b;
}

} // namespace

ArrangementWindow::ArrangementWindow(TileDocument& document, EditorState& state, ArrangementsController& controller,
                                     Arrangements::Id id, QWidget* parent)
    : QWidget(parent, Qt::Window), m_doc(document), m_id(id)
{
    setObjectName(QStringLiteral("ArrangementWindow"));
    // Makes the close() in the listChanged handler below also free the window.
    setAttribute(Qt::WA_DeleteOnClose);
    // Created without a parent; the scroll area takes ownership when setWidget is called further
    // down.
    m_canvas = new ArrangementCanvas(document, state, id);

    auto* zoom = new QSpinBox(this);
    zoom->setObjectName(QStringLiteral("ArrangementZoom"));
    zoom->setRange(kMinArrangementZoom, kMaxArrangementZoom);
    zoom->setSuffix(QStringLiteral("x"));
    // The value is set before the connect below, so this initial setValue does not call setZoom
    // back on the canvas.
    zoom->setValue(m_canvas->zoom());
    connect(zoom, &QSpinBox::valueChanged, m_canvas, &ArrangementCanvas::setZoom);
    auto* tileGrid = new QCheckBox(tr("Tile Grid"), this);
    tileGrid->setObjectName(QStringLiteral("ArrangementTileGrid"));
    tileGrid->setChecked(m_canvas->tileGrid());
    connect(tileGrid, &QCheckBox::toggled, m_canvas, &ArrangementCanvas::setTileGrid);
    auto* pixelGrid = new QCheckBox(tr("Pixel Grid"), this);
    pixelGrid->setObjectName(QStringLiteral("ArrangementPixelGrid"));
    pixelGrid->setChecked(m_canvas->pixelGrid());
    connect(pixelGrid, &QCheckBox::toggled, m_canvas, &ArrangementCanvas::setPixelGrid);

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(tr("Zoom:"), this));
    top->addWidget(zoom);
    top->addWidget(tileGrid);
    top->addWidget(pixelGrid);
    top->addStretch();

    auto* files = new QHBoxLayout;
    // Each button calls one controller member taking an id; the member pointer and id are copied
    // into the click handler, while the [&] captures are only used during this call.
    const auto add
        = [&](const char* name, const QString& text, bool (ArrangementsController::*handler)(Arrangements::Id)) {
              QPushButton* b = button(this, name, text);
              // The controller is the connection's context, so the handler is dropped if the
              // controller is destroyed first.
              connect(b, &QPushButton::clicked, &controller, [&controller, handler, id] { (controller.*handler)(id); });
              files->addWidget(b);
              return b;
          };
    add("ArrangementExportPng", tr("Export PNG..."), &ArrangementsController::exportPng);
    add("ArrangementImportPng", tr("Import PNG..."), &ArrangementsController::importPng);
    // indexOf gives a negative index for an unknown id, and then only the two PNG buttons appear.
    const int index = document.arrangements().indexOf(id);
    if (index >= 0 && document.arrangements().at(index).kind == ArrangementKind::Nametable) {
        add("ArrangementLoadNam", tr("Load .nam..."), &ArrangementsController::loadNam);
        add("ArrangementSaveNam", tr("Save .nam..."), &ArrangementsController::saveNam);
        add("ArrangementLoadAtr", tr("Load .atr..."), &ArrangementsController::loadAtr);
        add("ArrangementSaveAtr", tr("Save .atr..."), &ArrangementsController::saveAtr);
    }
    files->addStretch();

    auto* scroll = new QScrollArea(this);
    scroll->setWidget(m_canvas);
    scroll->setAlignment(Qt::AlignCenter);
    auto* keys = new QLabel(tr("Delete empties the cell under the pointer, [ and ] flip it, "
                               "Page Up and Page Down choose its palette set."),
                            this);
    keys->setWordWrap(true);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(scroll, 1);
    layout->addLayout(files);
    layout->addWidget(keys);
    // The window fits the canvas plus room for the controls, within 1100 by 800: a 512 by 480
    // canvas gives 572 by 630, and a 2048 by 1920 canvas gives 1100 by 800.
    resize(std::min(m_canvas->width() + 60, 1100), std::min(m_canvas->height() + 150, 800));

    // This window is the context, so the handler disconnects once the window is deleted; any list
    // change also refreshes the title in case of a rename.
    connect(&document.arrangements(), &Arrangements::listChanged, this, [this] {
        // The arrangement was deleted: its window goes with it.
        if (m_doc.arrangements().indexOf(m_id) < 0)
            close();
        else
            updateTitle();
    });
    updateTitle();
}

// Does nothing when the id no longer resolves, so the previous title stays.
void ArrangementWindow::updateTitle()
{
    const int index = m_doc.arrangements().indexOf(m_id);
    if (index >= 0)
        setWindowTitle(tr("%1 \u2014 Arrangement").arg(QString::fromStdString(m_doc.arrangements().at(index).name)));
}

ArrangementListWindow::ArrangementListWindow(TileDocument& document, ArrangementsController& controller,
                                             QWidget* parent)
    : QWidget(parent, Qt::Window), m_doc(document)
{
    setObjectName(QStringLiteral("ArrangementListWindow"));
    setWindowTitle(tr("Arrangements"));
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("ArrangementList"));
    // Activation opens the current row rather than the item passed by the signal.
    connect(m_list, &QListWidget::itemActivated, this, [this, &controller] { controller.open(chosen()); });

    auto* buttons = new QVBoxLayout;
    const auto add = [&](const char* name, const QString& text, auto handler) {
        QPushButton* b = button(this, name, text);
        connect(b, &QPushButton::clicked, this, handler);
        buttons->addWidget(b);
    };
    add("ArrangementNew", tr("New..."), [&controller] { controller.newArrangement(); });
    add("ArrangementOpen", tr("Open"), [this, &controller] { controller.open(chosen()); });
    add("ArrangementRename", tr("Rename..."), [this, &controller] { controller.rename(chosen()); });
    add("ArrangementDuplicate", tr("Duplicate"), [this, &controller] { controller.duplicate(chosen()); });
    add("ArrangementDelete", tr("Delete"), [this, &controller] { controller.remove(chosen()); });
    buttons->addStretch();

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(m_list, 1);
    layout->addLayout(buttons);
    connect(&document.arrangements(), &Arrangements::listChanged, this, &ArrangementListWindow::refill);
    refill();
}

// A negative row, meaning none is current, is passed to the controller as it is.
int ArrangementListWindow::chosen() const
{
    return m_list->currentRow();
}

void ArrangementListWindow::refill()
{
    // Saved before clear(), which drops the current row.
    const int row = m_list->currentRow();
    m_list->clear();
    const Arrangements& all = m_doc.arrangements();
    for (int i = 0; i < all.count(); ++i) {
        const Arrangement& a = all.at(i);
        const QString shape = a.kind == ArrangementKind::Nametable
                                  ? tr("nametable, tiles from %1").arg(a.patternBase + 1)
                                  : QStringLiteral("%1x%2").arg(a.width).arg(a.height);
        m_list->addItem(QStringLiteral("%1 (%2)").arg(QString::fromStdString(a.name), shape));
    }
    // Keeps the old row where it still exists: row 3 with three entries left becomes row 2, and an
    // empty list gives -1, so nothing is selected.
    m_list->setCurrentRow(std::min(row, all.count() - 1));
}

} // namespace pw
