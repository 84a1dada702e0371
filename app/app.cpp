#include "app.h"

#include "aboutwindow.h"
#include "actionregistry.h"
#include "arrangementscontroller.h"
#include "chrpicker.h"
#include "colorkeys.h"
#include "editingcontroller.h"
#include "editorstate.h"
#include "fileaccess.h"
#include "filecontroller.h"
#include "fonts.h"
#include "largepages.h"
#include "mainwindow.h"
#include "menubar.h"
#include "messages.h"
#include "openahead.h"
#include "pictures.h"
#include "prefs.h"
#include "prefsfile.h"
#include "prefswindow.h"
#include "problems.h"
#include "qtdialogs.h"
#include "recentfiles.h"
#include "savefile.h"
#include "signalwatcher.h"
#include "tiledocument.h"
#include "tilegroupscontroller.h"
#include "translations.h"
#include "version.h"
#include "viewmemory.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QThreadPool>

namespace pw {

App::App(int& argc, char** argv) : QApplication(argc, argv), m_qtDialogs(std::make_unique<QtDialogs>())
{
    setApplicationName(QStringLiteral("Pixelwren"));
    setApplicationVersion(QLatin1String(kVersion));
    installTranslations();
    UseLargePages();
    pw::setDialogs(m_qtDialogs.get());
    auto* watcher = new SignalWatcher(this);
    connect(watcher, &SignalWatcher::endRequested, this, [this](int signal) {
        // During start-up the signal comes inside a question's own event loop
        // (the recovery offer, an alert), before anything is the user's: the
        // recovery must stay for the next run, and no half-started editor may
        // go on. The process ends as the signal would have ended it.
        if (m_startingUp)
            SignalWatcher::endAsSignalled(signal);
        if (m_mainWindow)
            m_mainWindow->files().endBySignal();
        else
            QCoreApplication::exit(0);
    });
}

App::~App()
{
    closeWindows();
}

void App::setDialogs(Dialogs* dialogs)
{
    pw::setDialogs(dialogs ? dialogs : m_qtDialogs.get());
}

void App::closeWindows()
{
    if (m_viewMemory)
        m_viewMemory->saveNow();
    delete m_viewMemory;
    delete m_aboutWindow;
    delete m_prefsWindow;
    delete m_chrPicker;
    delete m_mainWindow;
    delete m_menuBar;
    delete m_actions;
    delete m_document;
    m_gridDefault = false;
    m_keys = {};
    m_prefFile.clear();
    m_prefsProblemTold = false;
    m_rememberedPalettes = {};
    m_palettesProblemTold = false;
}

MainWindow* App::mainWindow()
{
    if (!m_mainWindow) {
        m_mainWindow = new MainWindow(*document(), *actions(), ensureMenuBar());
        m_mainWindow->colorKeys().setKeys(&m_keys);
        connect(&m_mainWindow->files(), &FileController::fileOpened, this,
                [this](const QString& path) { recentFiles()->add(path); });
    }
    return m_mainWindow;
}

RecentFiles* App::recentFiles()
{
    if (!m_recentFiles) {
        // Lives with the menu bar that shows it.
        m_recentFiles = new RecentFiles(ensureMenuBar());
        m_recentFiles->load();
        m_recentFiles->attach(ensureMenuBar()->recentFilesMenu(), actions()->action(ActionId::FileClearRecent));
        actions()->onTriggered(ActionId::FileClearRecent, m_recentFiles.data(), &RecentFiles::clear);
        connect(m_recentFiles, &RecentFiles::chosen, this, [this](const QString& path) {
            if (!StateOfPath(path).exists) {
                dialogs().alert(mainWindow(), messages::recentFileGone(path));
                m_recentFiles->remove(path);
                return;
            }
            mainWindow()->files().openFromUser(path);
        });
    }
    return m_recentFiles;
}

ActionRegistry* App::actions()
{
    if (!m_actions) {
        m_actions = new ActionRegistry;
        m_actions->onTriggered(ActionId::AppleAbout, this, &App::showAbout);
        m_actions->onTriggered(ActionId::ApplePrefs, this, &App::showPrefs);
    }
    return m_actions;
}

MenuBar* App::ensureMenuBar()
{
    if (!m_menuBar)
        m_menuBar = new MenuBar(*actions());
    return m_menuBar;
}

TileDocument* App::document()
{
    if (!m_document) {
        m_document = new TileDocument;
        connect(m_document, &TileDocument::paletteChanged, this, &App::rememberPalettes);
    }
    return m_document;
}

CHRPicker* App::chrPicker()
{
    if (!m_chrPicker) {
        MainWindow* window = mainWindow();
        auto* picker = new CHRPicker(*document(), window->state());
        m_chrPicker = picker;
        // The menu's shortcuts are application-wide: they reach the browser
        // without being added to it.
        connect(picker, &CHRPicker::tilePicked, &window->editing(), &EditingController::pickIntoNextBox);
        // Arrange Selection makes a free arrangement of the picker's selection.
        actions()->onTriggered(ActionId::ViewArrangeSelection, picker, &CHRPicker::requestArrangeSelection);
        connect(picker, &CHRPicker::arrangeSelectionRequested, window,
                [window](const std::vector<std::int32_t>& tiles, int width) {
                    window->arrangements().arrange(width, tiles);
                });
        // The colour keys work while the browser has the focus, as they do in the window.
        window->colorKeys().serve(picker);
        connect(picker, &CHRPicker::fileDropped, &window->files(), &FileController::openFromUser);
        // What is done to the tiles selected in the browser.
        auto* groups = new TileGroupsController(*document(), window->state(), *actions(), picker);
        groups->setPicker(picker);
        connect(picker, &CHRPicker::tilesDragged, groups, &TileGroupsController::dragTiles);
        connect(picker, &CHRPicker::contextMenuRequested, groups, &TileGroupsController::showContextMenu);
        connect(picker, &CHRPicker::deleteRequested, groups, &TileGroupsController::deleteTiles);
        connect(groups, &TileGroupsController::tileToShow, picker, &CHRPicker::scrollToTile);
        // Wherever the user drags the main window, the browser goes along beside it.
        connect(window, &MainWindow::moved, picker,
                [picker, window] { picker->placeBeside(*window, CHRPicker::kFollowGap); });
        picker->show();
    }
    return m_chrPicker;
}

bool App::start(const QString& file)
{
    // The fonts, the pictures and the file are read while the windows are
    // being built, one after the other on a single worker: on a machine of
    // two cores, every thread that runs beside the main one takes time from
    // it, and a second worker cost the main thread more than it saved. They
    // come in the order the window needs them, and a file read from a slow
    // disk holds up nothing else.
    if (!m_aheadPool) {
        m_aheadPool = std::make_unique<QThreadPool>();
        m_aheadPool->setMaxThreadCount(1);
    }
    LoadFontsAhead(*m_aheadPool);
    LoadPicturesAhead(m_aheadPool.get());
    std::unique_ptr<OpenAhead> ahead = OpenAhead::start(file, m_aheadPool.get());
    MainWindow* window = mainWindow();
    if (const QPixmap picture = pw::icon(); !picture.isNull())
        setWindowIcon(QIcon(picture));
    window->files().setChosenFile(file);
    window->files().setOpenAhead(std::move(ahead));
    if (!m_viewMemory) {
        m_viewMemory = new ViewMemory(document()->viewOptions(), this);
        m_viewMemory->load();
    }
    m_viewMemory->placeMainWindow(*window);
    window->show();
    m_startingUp = true;
    const bool opened = openAtStartup();
    m_startingUp = false;
    return opened;
}

bool App::openAtStartup()
{
    FileController& files = mainWindow()->files();
    if (!files.openAtStartup())
        return false;
    // The preferences step also brings back the colours of the last run.
    prefsStep();
    // The document put tiles 1 to 4 in the boxes when it took the file.
    mainWindow()->state().setNextBox(0);
    browserStep();
    files.offerRecoveries();
    return true;
}

void App::browserStep()
{
    CHRPicker* picker = chrPicker();
    if (!m_viewMemory || !m_viewMemory->placePicker(*picker))
        picker->placeBeside(*mainWindow(), CHRPicker::kStartGap);
    picker->fitToRows();
    if (m_viewMemory)
        m_viewMemory->follow(*mainWindow(), *picker);
}

// --- preferences -------------------------------------------------------------

namespace {

QString& prefsFolderOverride()
{
    static QString folder;
    return folder;
}

// Far more than five key lines can ever need: a larger file was not written by
// us, and only its start is looked at.
constexpr qint64 kPrefsReadLimit = 64 * 1024;

// The palettes file is 15 lines of under 120 characters.
constexpr qint64 kPalettesReadLimit = 64 * 1024;

/// Writes a settings file crash-safely; the reason when that failed, else an empty string.
QString writeTextFile(const QString& path, const QByteArray& text)
{
    RemoveSaveLeftovers(path);
    const Status status = WriteNewFile(path, [&text](BinaryStream& out) {
        return out.write(reinterpret_cast<const std::uint8_t*>(text.constData()), text.size())
                   ? Status::success()
                   : Status::failure(Status::Code::FileNotWritten, out.errorString());
    });
    return status ? QString() : messages::problem(status);
}

void bringToFront(QWidget* window)
{
    window->show();
    window->raise();
    window->activateWindow();
}

} // namespace

QString App::prefsPath()
{
    const QString folder = prefsFolderOverride().isEmpty() ? userConfigFolder() : prefsFolderOverride();
    return folder.isEmpty() ? QString() : QDir(folder).filePath(QStringLiteral("pixelwren.prefs"));
}

QString App::palettesPath()
{
    return QFileInfo(prefsPath()).dir().filePath(QStringLiteral("pixelwren.palettes"));
}

void App::setPrefsFolder(const QString& folder)
{
    prefsFolderOverride() = folder;
}

void App::prefsStep()
{
    m_prefFile = prefsPath();
    if (!m_prefFile.isEmpty() && pathExists(m_prefFile))
        loadPrefs();
    else
        createPrefs();
    loadPalettes();
}

void App::loadPalettes()
{
    // A missing file is a first run: the defaults, and nothing written until
    // the user changes a colour.
    const QString path = palettesPath();
    PaletteSettings settings;
    if (pathExists(path)) {
        // Never waits on a pipe nor reads a device put at that name.
        QFile file;
        const Status opened = OpenRegularFile(path, file);
        QString problem = opened ? QString() : messages::fileReason(opened);
        const QByteArray text = problem.isEmpty() ? file.read(kPalettesReadLimit) : QByteArray();
        if (problem.isEmpty() && file.error() != QFileDevice::NoError)
            problem = file.errorString();
        if (problem.isEmpty()) {
            if (const Result<PaletteSettings> read = ParsePaletteSettings(text.toStdString()); !read)
                problem = messages::problem(read.status);
            else
                settings = read.value;
        }
        if (!problem.isEmpty())
            dialogs().alert(mainWindow(), messages::palettesUnreadable(path, problem));
    }
    // Taken as what the file holds, so that restoring them writes nothing.
    m_rememberedPalettes = settings;
    document()->restorePalette(settings);
}

void App::rememberPalettes()
{
    const PaletteSettings& now = document()->palette();
    if (now == m_rememberedPalettes)
        return;
    const QString path = palettesPath();
    const QByteArray text = QByteArray::fromStdString(FormatPaletteSettings(now));
    const QString folder = QFileInfo(path).absolutePath();
    QString problem;
    if (!QDir().mkpath(folder)) {
        problem = messages::folderNotCreated(folder);
    } else {
        // As the preferences: in place in one step.
        problem = writeTextFile(path, text);
        if (problem.isEmpty()) {
            m_rememberedPalettes = now;
            return;
        }
    }
    // Once per run: the colours still apply, and the user knows they won't stick.
    if (m_palettesProblemTold)
        return;
    m_palettesProblemTold = true;
    dialogs().alert(mainWindow(), messages::palettesNotRemembered(path, problem));
}

void App::tellPrefsProblem(const QString& what)
{
    // Once per run: the defaults serve, and the user knows why settings won't stick.
    if (m_prefsProblemTold)
        return;
    m_prefsProblemTold = true;
    dialogs().alert(mainWindow(), what);
}

void App::loadPrefs()
{
    PrefsData prefs = PrefsData::defaults();
    const PrefsText read = readPrefsText(m_prefFile, kPrefsReadLimit);
    if (read.problem.isEmpty()) {
        prefs = ParsePrefs(std::string_view(read.text.constData(), std::size_t(read.text.size())));
    } else {
        tellPrefsProblem(messages::prefsUnreadable(m_prefFile, read.problem));
    }
    takeSettings(prefs);
    // The grid shown starts as the setting says; from then on the editor
    // state is the one owner of what is shown.
    if (m_gridDefault)
        mainWindow()->state().setGridShown(true);
}

void App::takeSettings(const PrefsData& prefs)
{
    m_gridDefault = prefs.grid;
    for (int i = 0; i < 4; ++i)
        m_keys[i] = QString::fromStdString(prefs.keys[i]);
}

void App::createPrefs()
{
    takeSettings(PrefsData::defaults());
    const QString problem = savePrefsFile(m_gridDefault, m_keys);
    if (!problem.isEmpty())
        tellPrefsProblem(saveProblemText(problem, messages::defaultSettingsUsed()));
}

QString App::saveProblemText(const QString& problem, const QString& consequence) const
{
    return messages::prefsNotSaved(m_prefFile, problem, consequence);
}

bool App::writePrefs(bool grid, const std::array<QString, 4>& keys)
{
    // The settings are the user's last choice even when the file kept the old
    // one, so that saving again retries it rather than bringing back the old
    // flag. The grid shown changes at the next start.
    m_gridDefault = grid;
    setKeys(keys);
    const QString problem = savePrefsFile(grid, keys);
    if (problem.isEmpty())
        return true;
    // The user asked for this save, so a failure is always told.
    QWidget* parent = m_prefsWindow ? static_cast<QWidget*>(m_prefsWindow) : m_mainWindow.data();
    dialogs().alert(parent, saveProblemText(problem, m_prefFile.isEmpty() ? messages::newKeysThisRun()
                                                                          : messages::newKeysThisRunFileKept()));
    return false;
}

QString App::savePrefsFile(bool grid, const std::array<QString, 4>& keys)
{
    PrefsData prefs;
    prefs.grid = grid;
    for (int i = 0; i < 4; ++i)
        prefs.keys[i] = keys[i].toStdString();
    const QByteArray text = QByteArray::fromStdString(FormatPrefs(prefs));

    if (m_prefFile.isEmpty())
        return messages::noHomeFolder();
    // Replacing a pipe or a device (or what a link points to) with a file is
    // not ours to do; the user put it there.
    if (QString problem = notRegularFile(m_prefFile); !problem.isEmpty())
        return problem;
    const QString folder = QFileInfo(m_prefFile).absolutePath();
    if (!QDir().mkpath(folder))
        return messages::folderNotCreated(folder);
    // Written beside the old file and put in its place in one step: a failed
    // write leaves the old settings as they were.
    return writeTextFile(m_prefFile, text);
}

PrefsWindow* App::prefsWindow()
{
    if (!m_prefsWindow)
        m_prefsWindow = new PrefsWindow(*this, mainWindow());
    return m_prefsWindow;
}

AboutWindow* App::aboutWindow()
{
    if (!m_aboutWindow)
        m_aboutWindow = new AboutWindow;
    return m_aboutWindow;
}

void App::showPrefs()
{
    bringToFront(prefsWindow());
}

void App::showAbout()
{
    bringToFront(aboutWindow());
}

App* app()
{
    return qobject_cast<App*>(QCoreApplication::instance());
}
MainWindow* mainWindow()
{
    return app()->mainWindow();
}
CHRPicker* chrPicker()
{
    return app()->chrPicker();
}

} // namespace pw
