// The fair baseline of the start-up and memory figures: a trivial Qt Widgets
// program that shows the same kinds of widgets with text as the editor (a menu
// bar, group boxes with captions, buttons, a label, a second small window), so
// that loading the system's fonts is counted on both sides; it ends once both
// windows have painted.
#include "firstpaints.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>

namespace {

class FirstPaints : public QObject {
public:
    FirstPaints(QWidget* first, QWidget* second) : m_first(first), m_second(second) { }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && watched->isWidgetType()) {
            const QWidget* window = static_cast<QWidget*>(watched)->window();
            m_firstPainted = m_firstPainted || window == m_first;
            m_secondPainted = m_secondPainted || window == m_second;
            if (m_firstPainted && m_secondPainted && !m_ending) {
                m_ending = true;
                pw::bench::bothWindowsPainted();
            }
        }
        return false;
    }

private:
    QWidget* m_first;
    QWidget* m_second;
    bool m_firstPainted = false;
    bool m_secondPainted = false;
    bool m_ending = false;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    QMenu* file = window.menuBar()->addMenu(QStringLiteral("&File"));
    file->addAction(QStringLiteral("&Save"));
    window.menuBar()->addMenu(QStringLiteral("&Edit"))->addAction(QStringLiteral("&Undo"));
    window.menuBar()->addMenu(QStringLiteral("&View"))->addAction(QStringLiteral("Show &Grid"));
    auto* content = new QWidget;
    content->setFixedSize(496, 420);
    window.setCentralWidget(content);
    const char* captions[] = {"Editor:", "Upper Left:", "Upper Right:", "Lower Left:", "Lower Right:", "Viewer:"};
    int top = 14;
    for (const char* caption : captions) {
        auto* group = new QGroupBox(QString::fromLatin1(caption), content);
        group->setGeometry(20, top, 288, 60);
        auto* button = new QPushButton(QStringLiteral("Save"), group);
        button->move(10, 25);
        top += 66;
    }
    window.show();

    QWidget browser(nullptr, Qt::Tool);
    auto* status = new QLabel(QStringLiteral("130560 CHRs"), &browser);
    status->move(10, 10);
    browser.resize(352, 352);
    browser.show();

    FirstPaints watcher(&window, &browser);
    app.installEventFilter(&watcher);
    return app.exec();
}
