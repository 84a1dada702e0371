// The least a Qt Widgets program does to show a window: one empty QMainWindow,
// ended after its first paint. The baseline of the start-up and memory figures.
#include <QApplication>
#include <QMainWindow>
#include <QTimer>

namespace {

class FirstPaint : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && watched->isWidgetType() && !m_ending) {
            m_ending = true;
            QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
        }
        return false;
    }

private:
    bool m_ending = false;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    FirstPaint watcher;
    app.installEventFilter(&watcher);
    QMainWindow window;
    window.show();
    return app.exec();
}
