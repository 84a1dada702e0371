#pragma once

#include "chr.h"
#include "filestream.h"
#include "tilepicture.h"

#include <QMainWindow>
#include <QPointer>

#include <array>
#include <functional>
#include <memory>
#include <vector>

class QAction;
class QCheckBox;
class QGroupBox;
class QMenuBar;
class QPushButton;

namespace pw {

class Canvas;

inline constexpr int kBoxCount = 4;
inline constexpr int kEditScale = 16;
inline constexpr int kPreviewScale = 2;

/// What differs between the four edit boxes: the name prefix of their controls
/// and the words of their captions and help tags.
struct BoxInfo {
    const char* prefix; ///< "UL", "UR", "LL", "LR"
    const char* place;  ///< "Upper Left", ...
};
inline constexpr std::array<BoxInfo, kBoxCount> kBoxes{{
    {"UL", "Upper Left"},
    {"UR", "Upper Right"},
    {"LL", "Lower Left"},
    {"LR", "Lower Right"},
}};

/// The editor's document window: the open file, its tile bank, the four edit
/// boxes and the palette, with every control of the fixed layout.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    /// menuBar is the application's menu bar, which this window adopts.
    explicit MainWindow(QMenuBar* menuBar = nullptr);
    ~MainWindow() override;

    // --- start-up -------------------------------------------------------
    /// A file chosen before start-up (from the command line): the open dialog is skipped.
    void setChosenFile(const QString& path) { m_chosenFile = path; }
    /// The steps of start-up that belong to the application shell.
    void setStartupSteps(std::function<void()> prefsStep, std::function<void()> browserStep);
    /// The colour shortcut keys, index = pixel value; owned by the caller.
    void setKeyControl(const std::array<QString, 4>* keys) { m_keys = keys; }
    /// What the About and Preferences commands open.
    void setWindowCommands(std::function<void()> about, std::function<void()> prefs);

    /// Runs start-up: load the file, preferences, palette, boxes, browser.
    /// False when loading ended the run (the caller then quits).
    bool Event_Open();
    /// Asks for the file, recognises it and decodes it into the bank. False when
    /// the run must end (cancelled, refused, or declined).
    bool LoadData();

    // --- tile bank --------------------------------------------------------
    const TileBank& CHRData() const { return m_chrData; }
    std::int32_t CHRLocation() const { return m_chrLocation; }
    std::int32_t CHRTotal() const { return m_chrData.total(); }
    QString TheROM() const { return m_theROM; }
    /// Picture of bank tile `tile` at `scale`; a tile outside the bank renders empty.
    QImage CHRPicture(std::int32_t tile, int scale) const;

    // --- boxes ------------------------------------------------------------
    const TilePixels& TempCHRData(int box) const { return m_tempCHRData[box]; }
    std::int32_t TempCHRID(int box) const { return m_tempCHRID[box]; }
    int NextBox = 0;
    /// Copies bank tile `tile` into `box` and shows it. A tile outside the bank
    /// leaves the box empty and bound to no tile.
    void LoadTemp(std::int32_t tile, int box);
    /// Commits the box's working pixels into the bank at its tile.
    void Save(int box);
    QImage TempCHRPicture(int box, int scale) const;
    /// Replaces a box's working pixels (paste) and repaints it.
    void setBoxPixels(int box, const TilePixels& pixels);
    bool boxEnabled(int box) const;

    // --- palette ----------------------------------------------------------
    const Palette& Colors() const { return m_colors; }
    int CurrentColor = 0;
    void ColorChange(bool repaintBoxes, bool updatePen);

    // --- clipboard ----------------------------------------------------------
    void CopyToClipboard(int box);
    void PasteToBox(int box);

    // --- commands -----------------------------------------------------------
    void FileQuit_Action();
    void ViewGrid_Action();
    void FileSave_Action();
    void FileSaveAs_Action();
    void AppleAbout_Action();
    void ApplePrefs_Action();
    void Event_EnableMenuItems();
    /// The typed key; always answers false (not handled).
    bool Event_KeyDown(const QString& key);
    void Event_Moved();

    // --- per-box control handlers ---------------------------------------------
    void BoxSave_Action(int box);
    void BoxRevert_Action(int box);
    void BoxCopy_Action(int box);
    void BoxPaste_Action(int box);
    void BoxEnabled_Action(int box);
    bool Edit_MouseDown(int box, int x, int y);
    void Edit_MouseDrag(int box, int x, int y);
    void Edit_Paint(int box, QPainter& painter, const QRect& area);
    void Preview_Paint(int box, QPainter& painter);
    bool LoadInto_MouseDown(int x, int y);
    void LoadInto_Paint(QPainter& painter);
    bool ColorPicker_MouseDown(int x, int y, bool contextual);
    void ColorPicker_Paint(QPainter& painter);

    /// A control of this window by its name ("ULEdit", "LRSave", ...).
    template <class T = QWidget> T* control(const QString& name) const { return findChild<T*>(name); }
    /// A menu item of this window's menu bar by its name ("ViewGrid", ...).
    QAction* menuItem(const QString& name) const;
    /// Whether the grid is drawn: the check mark of View > Show Grid.
    bool gridShown() const;

    /// Whether the bank holds committed tiles that the file does not have yet.
    bool hasUnsavedTiles() const;

signals:
    /// The tile count text for the browser's status line.
    void statusTextChanged(const QString& text);
    /// The window has been moved by the user.
    void moved();

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    void buildControls();
    void buildBox(int box);
    void AddMenuHandlers();
    void setColors(const Palette& colors);
    void repaintBox(int box);
    void paintPixel(int box, int column, int row);
    bool failLoading(const QString& message);
    bool writeTo(FileStream& stream, const QString& path);
    /// Save and Save As; false when nothing was saved (failed or cancelled).
    bool saveToOpenFile();
    bool saveCopy();
    /// Asks whether to save committed tiles before they would be lost; false
    /// when the user cancels.
    bool confirmDiscard();

    Canvas* editCanvas(int box) const;
    Canvas* previewCanvas(int box) const;

    QString m_chosenFile;
    std::function<void()> m_prefsStep;
    std::function<void()> m_browserStep;
    std::function<void()> m_showAbout;
    std::function<void()> m_showPrefs;
    const std::array<QString, 4>* m_keys = nullptr;

    QString m_theROM;
    std::unique_ptr<FileStream> m_fileIn;
    std::int32_t m_chrLocation = 0;
    TileBank m_chrData;
    /// The tile region as last read from or written to the file (16 bytes a
    /// tile, a quarter of the bank's size), to tell whether Quit loses work.
    std::vector<std::uint8_t> m_savedRegion;

    std::array<TilePixels, kBoxCount> m_tempCHRData{};
    std::array<std::int32_t, kBoxCount> m_tempCHRID{};
    /// Last pixel painted in each box's stroke, for joining fast drags; x < 0 when none.
    std::array<QPoint, kBoxCount> m_lastPainted{};
    /// Looked up once: a drag needs them at every pixel, and a lookup by name
    /// walks every control of the window.
    std::array<Canvas*, kBoxCount> m_editCanvases{};
    std::array<Canvas*, kBoxCount> m_previewCanvases{};
    QPointer<QAction> m_viewGrid;

    Palette m_colors{};
    bool m_quitting = false;
};

} // namespace pw
