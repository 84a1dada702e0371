#include "app.h"

#include "chrpicker.h"
#include "mainwindow.h"
#include "menubar.h"
#include "prefs.h"
#include "qtdialogs.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QSaveFile>
#include <QStandardPaths>

namespace pw {

App::App(int& argc, char** argv) : QApplication(argc, argv), m_qtDialogs(std::make_unique<QtDialogs>())
{
    setApplicationName(QStringLiteral("Pixelwren"));
    setApplicationVersion(QStringLiteral("1.3"));
    pw::setDialogs(m_qtDialogs.get());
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
    delete m_chrPicker;
    delete m_mainWindow;
    delete m_menuBar;
    ViewTheGrid = false;
    KeyControl = {};
    PrefFile.clear();
    m_prefsProblemTold = false;
}

MainWindow* App::mainWindow()
{
    if (!m_mainWindow) {
        if (!m_menuBar)
            m_menuBar = new MenuBar1;
        m_mainWindow = new MainWindow(m_menuBar);
        m_mainWindow->setKeyControl(&KeyControl);
        m_mainWindow->setStartupSteps([this] { prefsStep(); }, [this] { browserStep(); });
        connect(m_mainWindow, &MainWindow::statusTextChanged, this,
                [this](const QString& text) { chrPicker()->StatBar->setText(text); });
    }
    return m_mainWindow;
}

CHRPicker* App::chrPicker()
{
    if (!m_chrPicker) {
        m_chrPicker = new CHRPicker(*mainWindow());
        m_chrPicker->show();
    }
    return m_chrPicker;
}

bool App::start(const QString& file)
{
    MainWindow* window = mainWindow();
    window->setChosenFile(file);
    window->show();
    return window->Event_Open();
}

void App::browserStep()
{
    CHRPicker* picker = chrPicker();
    MainWindow* window = mainWindow();
    picker->move(window->geometry().right() + 1 + 10, window->geometry().top());
}

// --- preferences -------------------------------------------------------------

QString App::prefsPath()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .filePath(QStringLiteral("pixelwren.prefs"));
}

void App::prefsStep()
{
    PrefFile = prefsPath();
    if (QFileInfo::exists(PrefFile))
        LoadPrefs();
    else
        CreatePrefs();
}

void App::tellPrefsProblem(const QString& what)
{
    // Once per run: the defaults serve, and the user knows why settings won't stick.
    if (m_prefsProblemTold)
        return;
    m_prefsProblemTold = true;
    dialogs().alert(mainWindow(), what);
}

void App::LoadPrefs()
{
    QFile file(PrefFile);
    PrefsData prefs = PrefsData::defaults();
    if (file.open(QIODevice::ReadOnly)) {
        prefs = ParsePrefs(file.readAll().toStdString());
    } else {
        tellPrefsProblem(QStringLiteral("The preferences file \"%1\" could not be read:\n%2\n"
                                        "The default settings are used for now.")
                             .arg(QDir::toNativeSeparators(PrefFile), file.errorString()));
    }
    ViewTheGrid = prefs.grid;
    if (ViewTheGrid)
        if (auto* item = m_menuBar ? m_menuBar->findChild<QAction*>(QStringLiteral("ViewGrid")) : nullptr)
            item->setChecked(true);
    for (int i = 0; i < 4; ++i)
        KeyControl[i] = QString::fromStdString(prefs.keys[i]);
}

void App::CreatePrefs()
{
    const PrefsData defaults = PrefsData::defaults();
    ViewTheGrid = defaults.grid;
    for (int i = 0; i < 4; ++i)
        KeyControl[i] = QString::fromStdString(defaults.keys[i]);
    writePrefs(ViewTheGrid, KeyControl);
}

bool App::writePrefs(bool grid, const std::array<QString, 4>& keys)
{
    PrefsData prefs;
    prefs.grid = grid;
    for (int i = 0; i < 4; ++i)
        prefs.keys[i] = keys[i].toStdString();
    const QByteArray text = QByteArray::fromStdString(FormatPrefs(prefs));

    QDir().mkpath(QFileInfo(PrefFile).absolutePath());
    QSaveFile file(PrefFile);
    if (file.open(QIODevice::WriteOnly) && file.write(text) == text.size() && file.commit())
        return true;
    tellPrefsProblem(QStringLiteral("The preferences could not be saved to \"%1\":\n%2\n"
                                    "The settings apply for this run only.")
                         .arg(QDir::toNativeSeparators(PrefFile), file.errorString()));
    return false;
}

App* app() { return qobject_cast<App*>(QCoreApplication::instance()); }
MainWindow* mainWindow() { return app()->mainWindow(); }
CHRPicker* chrPicker() { return app()->chrPicker(); }

} // namespace pw
