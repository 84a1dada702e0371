#pragma once

#include <QWidget>

class QLabel;

namespace pw {

class MainWindow;

/// The tile browser: every tile of the open file, numbered, eight to a row.
class CHRPicker : public QWidget {
    Q_OBJECT
public:
    explicit CHRPicker(MainWindow& main);

    QLabel* StatBar = nullptr;

private:
    MainWindow& m_main;
};

} // namespace pw
