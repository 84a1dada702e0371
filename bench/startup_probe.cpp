// Start-up as a whole process: the application comes up with the given file as
// the chosen one and ends as soon as the main window and the tile browser have
// each painted once. Timed by startup_clock against trivial_probe.
#include "app.h"
#include "chrpicker.h"
#include "firstpaints.h"
#include "mainwindow.h"

#include <cstdio>

namespace {

class FirstPaints : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && watched->isWidgetType()) {
            const QWidget* window = static_cast<QWidget*>(watched)->window();
            m_main = m_main || qobject_cast<const pw::MainWindow*>(window);
            m_browser = m_browser || qobject_cast<const pw::CHRPicker*>(window);
            if (m_main && m_browser && !m_ending) {
                m_ending = true;
                pw::bench::bothWindowsPainted();
            }
        }
        return false;
    }

private:
    bool m_main = false;
    bool m_browser = false;
    bool m_ending = false;
};

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: startup_probe FILE\n");
        return 2;
    }
    pw::App app(argc, argv);
    FirstPaints watcher;
    app.installEventFilter(&watcher);
    if (!app.start(QString::fromLocal8Bit(argv[1])))
        return 1;
    return app.exec();
}
