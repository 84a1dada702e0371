#include "chrpicker.h"

#include "mainwindow.h"

#include <QLabel>

namespace pw {

CHRPicker::CHRPicker(MainWindow& main)
    : QWidget(nullptr, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_main(main)
{
    setWindowTitle(QStringLiteral("CHR Picker"));
    resize(352, 352);
    StatBar = new QLabel(QStringLiteral("0 CHRs"), this);
    StatBar->setObjectName(QStringLiteral("StatBar"));
    StatBar->setGeometry(0, 337, 336, 16);
    StatBar->setAlignment(Qt::AlignCenter);
}

} // namespace pw
