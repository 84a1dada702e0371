/*
 * Keeps the one application-wide Dialogs instance behind a global pointer and forwards every
 * ApplicationDialogs call to whichever instance is installed at the moment of the call. Because
 * the lookup happens on each call, a controller holding an ApplicationDialogs uses a replacement
 * installed later, such as a test's scripted dialogs. Nothing is owned here: setDialogs only
 * stores the pointer, so the installed object must outlive its use.
 */
#include "dialogs.h"

#include <cassert>

namespace pw {

namespace {
// Null until setDialogs is called; the object it points to is not owned here.
Dialogs* g_dialogs = nullptr;
}

Dialogs& dialogs()
{
    // Precondition: setDialogs must have installed an instance first; the assert checks this only
    // in builds without NDEBUG.
    assert(g_dialogs && "no Dialogs installed");
    return *g_dialogs;
}

void setDialogs(Dialogs* dialogs)
{
    // Replaces any earlier instance without deleting it; passing nullptr makes later dialogs()
    // calls break the precondition above.
    g_dialogs = dialogs;
}

QString ApplicationDialogs::openFile(QWidget* parent)
{
    // Each forwarder resolves dialogs() afresh instead of keeping a reference, which is what lets
    // an instance installed later take effect.
    return dialogs().openFile(parent);
}

QString ApplicationDialogs::saveFile(QWidget* parent, const QString& suggested)
{
    return dialogs().saveFile(parent, suggested);
}

QString ApplicationDialogs::openFileOf(QWidget* parent, const QString& title, const QString& filter)
{
    return dialogs().openFileOf(parent, title, filter);
}

QString ApplicationDialogs::saveFileOf(QWidget* parent, const QString& title, const QString& suggested,
                                       const QString& filter)
{
    return dialogs().saveFileOf(parent, title, suggested, filter);
}

void ApplicationDialogs::alert(QWidget* parent, const QString& text)
{
    dialogs().alert(parent, text);
}

int ApplicationDialogs::question(QWidget* parent, const QString& text)
{
    return dialogs().question(parent, text);
}

int ApplicationDialogs::offer(QWidget* parent, const QString& text)
{
    return dialogs().offer(parent, text);
}

// The return type needs Dialogs:: because it comes before the ApplicationDialogs:: qualifier,
// while parameter types are looked up in the class scope.
Dialogs::SaveChoice ApplicationDialogs::askToSave(QWidget* parent, const QString& text)
{
    return dialogs().askToSave(parent, text);
}

std::optional<QColor> ApplicationDialogs::chooseColor(QWidget* parent, const QString& prompt, const QColor& initial)
{
    return dialogs().chooseColor(parent, prompt, initial);
}

// The chooser's answer is returned unchanged; a cancel comes back as Kind::Cancelled rather than
// as an empty optional.
NesColorChoice ApplicationDialogs::chooseNesColor(QWidget* parent, const QString& title, const MasterPalette& palette,
                                                  int current)
{
    return dialogs().chooseNesColor(parent, title, palette, current);
}

std::optional<std::pair<int, int>> ApplicationDialogs::chooseValuePair(QWidget* parent, const QString& prompt,
                                                                       const std::array<QColor, 4>& colors)
{
    return dialogs().chooseValuePair(parent, prompt, colors);
}

std::optional<QString> ApplicationDialogs::askText(QWidget* parent, const QString& prompt, const QString& initial)
{
    return dialogs().askText(parent, prompt, initial);
}

int ApplicationDialogs::choose(QWidget* parent, const QString& text, const QStringList& choices)
{
    return dialogs().choose(parent, text, choices);
}

void ApplicationDialogs::beep()
{
    dialogs().beep();
}

QString ApplicationDialogs::openImage(QWidget* parent)
{
    return dialogs().openImage(parent);
}

QString ApplicationDialogs::saveImage(QWidget* parent, const QString& suggested)
{
    return dialogs().saveImage(parent, suggested);
}

std::optional<Dialogs::SheetRange> ApplicationDialogs::chooseSheetRange(QWidget* parent, const QString& title,
                                                                        const SheetRange& initial, std::int32_t total,
                                                                        std::int32_t maxCount, NumberStyle style)
{
    return dialogs().chooseSheetRange(parent, title, initial, total, maxCount, style);
}

std::optional<ScreenImportChoice> ApplicationDialogs::chooseScreenImport(QWidget* parent,
                                                                         const ScreenImportChoice& initial,
                                                                         int patternTables, std::int32_t selectedTiles,
                                                                         const ScreenPreviewer& preview)
{
    return dialogs().chooseScreenImport(parent, initial, patternTables, selectedTiles, preview);
}

} // namespace pw
