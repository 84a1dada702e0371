#pragma once

#include "nespalette.h"
#include "numbers.h"
#include "screenimportchoice.h"
#include "sheet.h"

#include <QColor>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>

class QWidget;

namespace pw {

/// What the NES colour chooser answered.
struct NesColorChoice {
    enum class Kind { Cancelled, Number, Other };
    Kind kind = Kind::Cancelled;
    int number = 0; ///< $00-$3F, for Number
    QColor other; ///< a colour of the user's own, for Other

    static NesColorChoice cancelled() { return {}; }
    static NesColorChoice ofNumber(int number) { return {Kind::Number, number, {}}; }
    static NesColorChoice ofOther(const QColor& color) { return {Kind::Other, 0, color}; }
};

/// Everything that asks the user something or makes a sound goes through here,
/// so that tests can answer from a script instead of blocking on a real dialog.
class Dialogs {
public:
    /// Which tiles go to or come from an image: the first (1-based), how many,
    /// and their order on the sheet.
    struct SheetRange {
        std::int32_t first = 1;
        std::int32_t count = 1;
        SheetOrder order = SheetOrder::Tiles8x8;
    };

    /// The answer codes of a Yes/No question.
    enum Answer { Yes = 6, No = 7 };
    enum class SaveChoice { Save, Discard, Cancel };

    virtual ~Dialogs() = default;

    /// The open-file dialog over all files; an empty string when cancelled.
    virtual QString openFile(QWidget* parent) = 0;
    /// The save-file dialog with a suggested path; an empty string when cancelled.
    /// Choosing an existing file is confirmed inside the dialog.
    virtual QString saveFile(QWidget* parent, const QString& suggested) = 0;
    /// An open-file dialog titled title over the files filter names
    /// ("NES palettes (*.pal)"), and all files; empty when cancelled.
    virtual QString openFileOf(QWidget* parent, const QString& title, const QString& filter) = 0;
    /// A save-file dialog titled title with a suggested path, as openFileOf;
    /// replacing a file is confirmed inside it. Empty when cancelled.
    virtual QString saveFileOf(QWidget* parent, const QString& title, const QString& suggested, const QString& filter)
        = 0;
    /// A message box with one OK button.
    virtual void alert(QWidget* parent, const QString& text) = 0;
    /// A Yes/No question with a question icon, No the default; Yes or No.
    virtual int question(QWidget* parent, const QString& text) = 0;
    /// A Yes/No question with Yes the default, for an offer whose refusal
    /// would give something up; Yes or No.
    virtual int offer(QWidget* parent, const QString& text) = 0;
    /// Save, Discard or Cancel, for work that would be lost.
    virtual SaveChoice askToSave(QWidget* parent, const QString& text) = 0;
    /// The colour chooser; nullopt when cancelled.
    virtual std::optional<QColor> chooseColor(QWidget* parent, const QString& prompt, const QColor& initial) = 0;
    /// The NES colour chooser over the master palette, current marked; its
    /// "Other Color…" answers with a colour from chooseColor.
    virtual NesColorChoice chooseNesColor(QWidget* parent, const QString& title, const MasterPalette& palette,
                                          int current)
        = 0;
    /// Two pixel values to exchange, shown in their display colours; nullopt
    /// when cancelled.
    virtual std::optional<std::pair<int, int>> chooseValuePair(QWidget* parent, const QString& prompt,
                                                               const std::array<QColor, 4>& colors)
        = 0;
    /// A line of text with a prompt, initial filled in; nullopt when cancelled.
    virtual std::optional<QString> askText(QWidget* parent, const QString& prompt, const QString& initial) = 0;
    /// The system alert sound.
    /// A message with a button for each choice (the first is the default);
    /// the index of the one pressed, or -1 when the box was closed.
    virtual int choose(QWidget* parent, const QString& text, const QStringList& choices) = 0;
    virtual void beep() = 0;
    /// The open-file dialog over images; an empty string when cancelled.
    virtual QString openImage(QWidget* parent) = 0;
    /// The save-file dialog for a PNG image with a suggested path; an empty
    /// string when cancelled. Replacing a file is confirmed inside the dialog.
    virtual QString saveImage(QWidget* parent, const QString& suggested) = 0;
    /// Asks which tiles to export or import, starting from initial: the first
    /// from 1 to total, the count from 1 to maxCount, shown in the picker's
    /// number style and typed in either; nullopt when cancelled.
    virtual std::optional<SheetRange> chooseSheetRange(QWidget* parent, const QString& title, const SheetRange& initial,
                                                       std::int32_t total, std::int32_t maxCount, NumberStyle style)
        = 0;
    /// What Import Screen… shows while the options change.
    using ScreenPreviewer = std::function<ScreenImportPreview(const ScreenImportChoice&)>;
    /// The options of a screen's import, starting from initial, with a preview
    /// of each choice; patternTables is how many the bank holds and
    /// selectedTiles how many the picker has selected (0: blank tiles are
    /// used). Nullopt when cancelled.
    virtual std::optional<ScreenImportChoice> chooseScreenImport(QWidget* parent, const ScreenImportChoice& initial,
                                                                 int patternTables, std::int32_t selectedTiles,
                                                                 const ScreenPreviewer& preview)
        = 0;
};

/// The application's dialogs as they are at each call, for a controller that
/// keeps its Dialogs: tests install their own after the windows are built.
class ApplicationDialogs final : public Dialogs {
public:
    QString openFile(QWidget* parent) override;
    QString saveFile(QWidget* parent, const QString& suggested) override;
    QString openFileOf(QWidget* parent, const QString& title, const QString& filter) override;
    QString saveFileOf(QWidget* parent, const QString& title, const QString& suggested, const QString& filter) override;
    void alert(QWidget* parent, const QString& text) override;
    int question(QWidget* parent, const QString& text) override;
    int offer(QWidget* parent, const QString& text) override;
    SaveChoice askToSave(QWidget* parent, const QString& text) override;
    std::optional<QColor> chooseColor(QWidget* parent, const QString& prompt, const QColor& initial) override;
    NesColorChoice chooseNesColor(QWidget* parent, const QString& title, const MasterPalette& palette,
                                  int current) override;
    std::optional<std::pair<int, int>> chooseValuePair(QWidget* parent, const QString& prompt,
                                                       const std::array<QColor, 4>& colors) override;
    std::optional<QString> askText(QWidget* parent, const QString& prompt, const QString& initial) override;
    int choose(QWidget* parent, const QString& text, const QStringList& choices) override;
    void beep() override;
    QString openImage(QWidget* parent) override;
    QString saveImage(QWidget* parent, const QString& suggested) override;
    std::optional<SheetRange> chooseSheetRange(QWidget* parent, const QString& title, const SheetRange& initial,
                                               std::int32_t total, std::int32_t maxCount, NumberStyle style) override;
    std::optional<ScreenImportChoice> chooseScreenImport(QWidget* parent, const ScreenImportChoice& initial,
                                                         int patternTables, std::int32_t selectedTiles,
                                                         const ScreenPreviewer& preview) override;
};

/// The application's dialogs; set once at start-up (tests install their own).
Dialogs& dialogs();
void setDialogs(Dialogs* dialogs);

} // namespace pw
