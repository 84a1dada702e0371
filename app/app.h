#pragma once

#include "menubar.h"
#include "palettesettings.h"
#include <QApplication>

#include <QPointer>

#include <array>
#include <memory>

class QThreadPool;

namespace pw {

class ViewMemory;

class ActionRegistry;

class AboutWindow;
struct PrefsData;
class CHRPicker;
class Dialogs;
class MainWindow;
class MenuBar;
class PrefsWindow;
class RecentFiles;
class TileDocument;

/// The application object: the settings, the menu bar and the windows.
class App : public QApplication {
    Q_OBJECT
public:
    App(int& argc, char** argv);
    ~App() override;

    /// The preferences file of this run; empty when there is none to keep.
    QString prefFile() const { return m_prefFile; }
    /// The colour keys as last read or chosen (an empty one picks nothing).
    const std::array<QString, 4>& keys() const { return m_keys; }
    /// Takes keys as the colour keys for the rest of the run, without saving them.
    void setKeys(const std::array<QString, 4>& keys) { m_keys = keys; }
    /// The path of the preferences file in the user's configuration folder;
    /// empty when the user has no usable home folder to keep it in.
    static QString prefsPath();
    /// Puts the preferences file in folder instead (tests); empty restores the
    /// user's configuration folder.
    static void setPrefsFolder(const QString& folder);
    /// The file that remembers the colours between runs, beside the preferences file.
    static QString palettesPath();
    /// Writes the grid default and the keys to the preferences file, replacing it in one
    /// step; false (after telling the user) when that failed and the old file
    /// was kept.
    bool writePrefs(bool grid, const std::array<QString, 4>& keys);
    /// The grid default as last read or chosen, which the Preferences window
    /// shows.
    bool gridDefault() const { return m_gridDefault; }

    MenuBar* menuBar() const { return m_menuBar; }
    /// Every command of the program, created on first use; the menus show them.
    ActionRegistry* actions();
    /// The files opened last, and File > Open Recent.
    RecentFiles* recentFiles();
    /// The open file, created on first use.
    TileDocument* document();
    MainWindow* mainWindow();
    CHRPicker* chrPicker();
    /// The Preferences window, created with the current settings when none is open.
    PrefsWindow* prefsWindow();
    /// The About window, created when none is open.
    AboutWindow* aboutWindow();
    /// The Preferences and About commands: show the window, or bring the open one
    /// to the front as it is.
    void showPrefs();
    void showAbout();

    /// Runs start-up with the given file (or the open dialog when empty).
    /// False when the run ended during loading.
    bool start(const QString& file = QString());

    /// Deletes the windows and the menu bar; the next request creates them afresh
    /// with the settings reset, as at the start of a run.
    void closeWindows();

    /// Replaces the real dialogs (tests script them).
    void setDialogs(Dialogs* dialogs);

private:
    /// Reads the preferences file into the settings and the View > Show Grid check mark.
    void loadPrefs();
    /// Writes the preferences file with the defaults and takes them as the settings.
    void createPrefs();
    /// The menu bar, created on first use.
    MenuBar* ensureMenuBar();
    /// Loads the file, then the preferences and colours, then the browser, and
    /// offers what earlier runs left unsaved; false when loading ended the run.
    bool openAtStartup();
    void prefsStep();
    /// The settings from the file's form (the one place keys change type).
    void takeSettings(const PrefsData& prefs);
    void browserStep();
    void tellPrefsProblem(const QString& what);
    /// Writes the file; the reason when that failed, else an empty string.
    QString savePrefsFile(bool grid, const std::array<QString, 4>& keys);
    /// The message for a failed save: what failed, why, and what follows.
    QString saveProblemText(const QString& problem, const QString& consequence) const;
    /// Gives the document the colours of the last run, or the defaults.
    void loadPalettes();
    /// Writes the palettes file when the document's colours differ from it.
    void rememberPalettes();

    // Settings, kept in the preferences file.
    bool m_gridDefault = false;
    std::array<QString, 4> m_keys;
    QString m_prefFile;

    std::unique_ptr<Dialogs> m_qtDialogs;
    QPointer<ActionRegistry> m_actions;
    QPointer<MenuBar> m_menuBar;
    QPointer<TileDocument> m_document;
    QPointer<RecentFiles> m_recentFiles;
    QPointer<MainWindow> m_mainWindow;
    QPointer<CHRPicker> m_chrPicker;
    QPointer<PrefsWindow> m_prefsWindow;
    QPointer<AboutWindow> m_aboutWindow;
    QPointer<ViewMemory> m_viewMemory;
    bool m_prefsProblemTold = false;
    /// What the palettes file holds, as far as this run knows.
    PaletteSettings m_rememberedPalettes;
    bool m_palettesProblemTold = false;
    /// From start() until the file is open and its recovery offered.
    bool m_startingUp = false;
    /// The one worker that reads the fonts, the pictures and the chosen file at start.
    std::unique_ptr<QThreadPool> m_aheadPool;
};

/// The application object.
App* app();
/// The main window, created on first use.
MainWindow* mainWindow();
/// The tile browser, created on first use.
CHRPicker* chrPicker();

} // namespace pw
